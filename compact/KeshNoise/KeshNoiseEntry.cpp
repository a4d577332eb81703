// The framework's entry points for this member.
#include "KeshNoisePlugin.hpp"
#include "KeshNoiseUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshNoisePlugin();
}
UI* createUI()
{
    return new KeshNoiseUI();
}

END_NAMESPACE_DISTRHO
