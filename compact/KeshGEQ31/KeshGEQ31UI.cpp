/*
 * Builds the equaliser's controls and keeps them in step with the host. Host changes arrive by
 * parameter index and are set on the matching widget without a callback, so they are not sent back
 * as edits.
 */
#include "KeshGEQ31UI.hpp"
#include "KeshGEQ31Art.hpp"

START_NAMESPACE_DISTRHO

KeshGEQ31UI::KeshGEQ31UI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshGEQ31Art::background))
{
    fMaster = kesh::makeKnob(this, kesh::makeImage(KeshGEQ31Art::knob), this, P::kMaster,
                             {103, 122, -20.0f, 20.0f, 0.0f, 1.0f, false});
    const OpenGLImage handle = kesh::makeImage(KeshGEQ31Art::sliderHandle);
    // Parameter 0 is the master, hence id b + 1. Equal start and end x make the slider vertical.
    for (uint b = 0; b < P::kBands; ++b)
        fSliders[b] = kesh::makeSlider(
            this, handle, this, b + 1,
            {kSliderX[b], kSliderTop, kSliderX[b], kSliderBottom, -12.0f, 12.0f, 0.0f, 0.0f, true});
    // Needs every widget to exist already, as it sets each one.
    programLoaded(0);
}

void KeshGEQ31UI::parameterChanged(uint32_t index, float value)
{
    if (index == P::kMaster)
        fMaster->setValue(value, false);
    else if (index <= P::kBands)
        fSliders[index - 1]->setValue(value, false);
}

void KeshGEQ31UI::programLoaded(uint32_t index)
{
    if (index != 0) return;
    fMaster->setValue(0.0f, false);
    for (auto& s : fSliders) s->setValue(0.0f, false);
}

void KeshGEQ31UI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
