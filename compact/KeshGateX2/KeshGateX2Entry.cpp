// The framework's entry points for this member.
#include "KeshGateX2Plugin.hpp"
#include "KeshGateX2UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshGateX2Plugin();
}
UI* createUI()
{
    return new KeshGateX2UI();
}

END_NAMESPACE_DISTRHO
