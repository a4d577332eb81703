// The framework's entry points for this member.
#include "KeshMultiCompPlugin.hpp"
#include "KeshMultiCompUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshMultiCompPlugin();
}
UI* createUI()
{
    return new KeshMultiCompUI();
}

END_NAMESPACE_DISTRHO
