// The framework's entry points for this member.
#include "KeshCompPlugin.hpp"
#include "KeshCompUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshCompPlugin();
}
UI* createUI()
{
    return new KeshCompUI();
}

END_NAMESPACE_DISTRHO
