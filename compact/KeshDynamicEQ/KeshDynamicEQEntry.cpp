// The framework's entry points for this member.
#include "KeshDynamicEQPlugin.hpp"
#include "KeshDynamicEQUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshDynamicEQPlugin();
}
UI* createUI()
{
    return new KeshDynamicEQUI();
}

END_NAMESPACE_DISTRHO
