// The framework's entry points for this member.
#include "KeshCompX2Plugin.hpp"
#include "KeshCompX2UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshCompX2Plugin();
}
UI* createUI()
{
    return new KeshCompX2UI();
}

END_NAMESPACE_DISTRHO
