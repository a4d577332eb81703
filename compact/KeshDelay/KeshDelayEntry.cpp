// The framework's entry points for this member.
#include "KeshDelayPlugin.hpp"
#include "KeshDelayUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshDelayPlugin();
}
UI* createUI()
{
    return new KeshDelayUI();
}

END_NAMESPACE_DISTRHO
