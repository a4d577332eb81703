// The framework's editor core, built into a test executable without a plug-in format.
#define DISTRHO_PLUGIN_TARGET_STATIC 1
#include "DistrhoUIMain.cpp"
