// The framework's entry points for this member.
#include "KeshAutoSatPlugin.hpp"
#include "KeshAutoSatUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshAutoSatPlugin();
}
UI* createUI()
{
    return new KeshAutoSatUI();
}

END_NAMESPACE_DISTRHO
