// The framework's entry points for this member.
#include "KeshTubePlugin.hpp"
#include "KeshTubeUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshTubePlugin();
}
UI* createUI()
{
    return new KeshTubeUI();
}

END_NAMESPACE_DISTRHO
