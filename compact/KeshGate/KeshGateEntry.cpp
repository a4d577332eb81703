// The framework's entry points for this member.
#include "KeshGatePlugin.hpp"
#include "KeshGateUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshGatePlugin();
}
UI* createUI()
{
    return new KeshGateUI();
}

END_NAMESPACE_DISTRHO
