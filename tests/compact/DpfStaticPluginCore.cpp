// The framework's plug-in core, built into a test executable without a plug-in format, so that a
// test can create a member the way a host wrapper does.
#define DISTRHO_PLUGIN_TARGET_STATIC 1
#include "DistrhoPluginMain.cpp"
