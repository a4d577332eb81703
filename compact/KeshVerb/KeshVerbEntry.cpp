// The framework's entry points for this member.
#include "KeshVerbPlugin.hpp"
#include "KeshVerbUI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshVerbPlugin();
}
UI* createUI()
{
    return new KeshVerbUI();
}

END_NAMESPACE_DISTRHO
