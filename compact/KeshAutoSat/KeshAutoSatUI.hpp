// The saturator's editor: its background only.
#pragma once

#include "DistrhoUI.hpp"
#include "KeshEditor.hpp"

START_NAMESPACE_DISTRHO

class KeshAutoSatUI : public UI
{
public:
    // The constructor hands this size to the UI base; the background is drawn without being scaled
    // to it.
    static constexpr uint kWidth = 212;
    static constexpr uint kHeight = 93;

    KeshAutoSatUI();

protected:
    // There are no parameters to show.
    void parameterChanged(uint32_t, float) override {}
    void onDisplay() override;

private:
    OpenGLImage fImgBackground;

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshAutoSatUI)
};

END_NAMESPACE_DISTRHO
