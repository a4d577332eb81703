// The framework's entry points for this member.
#include "KeshGEQ31Plugin.hpp"
#include "KeshGEQ31UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshGEQ31Plugin();
}
UI* createUI()
{
    return new KeshGEQ31UI();
}

END_NAMESPACE_DISTRHO
