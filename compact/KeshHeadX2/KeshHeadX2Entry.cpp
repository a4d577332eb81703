// The framework's entry points for this member.
#include "KeshHeadX2Plugin.hpp"
#include "KeshHeadX2UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshHeadX2Plugin();
}
UI* createUI()
{
    return new KeshHeadX2UI();
}

END_NAMESPACE_DISTRHO
