// The framework's entry points for this member.
#include "KeshMultiCompX2Plugin.hpp"
#include "KeshMultiCompX2UI.hpp"

START_NAMESPACE_DISTRHO

Plugin* createPlugin()
{
    return new KeshMultiCompX2Plugin();
}
UI* createUI()
{
    return new KeshMultiCompX2UI();
}

END_NAMESPACE_DISTRHO
