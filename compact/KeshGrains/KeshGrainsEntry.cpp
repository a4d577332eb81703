// The framework's entry points for this member.
#include "KeshGrainsPlugin.hpp"
#include "KeshGrainsUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshGrainsPlugin();
}
UI* createUI()
{
    return new KeshGrainsUI();
}

END_NAMESPACE_DISTRHO
