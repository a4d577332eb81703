// The framework's entry points for this member.
#include "KeshEQ2Plugin.hpp"
#include "KeshEQ2UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshEQ2Plugin();
}
UI* createUI()
{
    return new KeshEQ2UI();
}

END_NAMESPACE_DISTRHO
