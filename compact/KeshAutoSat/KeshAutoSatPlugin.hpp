// A fixed, memoryless saturation: gain 2 for small signals, unity at full scale.
#pragma once

#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshAutoSatPlugin : public kesh::MemberPlugin
{
public:
    KeshAutoSatPlugin();

    // y = 2x (1 - |x| / 2), in double precision.
    static float saturate(float x) noexcept
    {
        // An input of 0.5 gives 2 * 0.5 * 0.75 = 0.75, and 1 gives 1. The absolute value keeps the
        // curve odd, so -0.5 gives -0.75. Beyond full scale it falls again: 1.5 gives 0.75.
        const double d = x;
        return static_cast<float>(2.0 * d * (1.0 - std::fabs(d) / 2.0));
    }

protected:
    const char* getLabel() const override { return "KeshAutoSat"; }
    const char* getDescription() const override
    {
        return "An automatic saturation plugin, has been known to provide smooth levelling to live mic "
               "channels.\nYou can apply this plugin generously without affecting the tone.";
    }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KSAT"); }

    // The constructor declares no parameters, so the three parameter overrides have nothing to
    // store or report.
    void initParameter(uint32_t, Parameter&) override {}
    float getParameterValue(uint32_t) const override { return 0.0f; }
    void setParameterValue(uint32_t, float) override {}
    // The curve has no memory to clear.
    void deactivate() override {}
    void run(const float** inputs, float** outputs, uint32_t frames) override;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshAutoSatPlugin)
};

END_NAMESPACE_DISTRHO
