// The framework's entry points for this member.
#include "KeshPhonoPlugin.hpp"
#include "KeshPhonoUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshPhonoPlugin();
}
UI* createUI()
{
    return new KeshPhonoUI();
}

END_NAMESPACE_DISTRHO
