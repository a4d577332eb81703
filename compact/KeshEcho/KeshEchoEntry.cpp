// The framework's entry points for this member.
#include "KeshEchoPlugin.hpp"
#include "KeshEchoUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshEchoPlugin();
}
UI* createUI()
{
    return new KeshEchoUI();
}

END_NAMESPACE_DISTRHO
