// The framework's entry points for this member.
#include "KeshMaximX2Plugin.hpp"
#include "KeshMaximX2UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshMaximX2Plugin();
}
UI* createUI()
{
    return new KeshMaximX2UI();
}

END_NAMESPACE_DISTRHO
