/*
 * Shapes a mono block sample by sample with the header's static curve; no state passes between
 * blocks.
 */
#include "KeshAutoSatPlugin.hpp"

START_NAMESPACE_DISTRHO

KeshAutoSatPlugin::KeshAutoSatPlugin() : MemberPlugin(0, 0, 0) {}

void KeshAutoSatPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const float* in = inputs[0];
    float* out = outputs[0];
    for (uint32_t i = 0; i < frames; ++i) out[i] = saturate(in[i]);
}

END_NAMESPACE_DISTRHO
