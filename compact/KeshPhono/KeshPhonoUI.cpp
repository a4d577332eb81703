/*
 * Builds the phono equaliser's window with a slider for the characteristic and a switch for the
 * direction, and updates both when the host changes a parameter or loads a program.
 */
#include "KeshPhonoUI.hpp"
#include "KeshPhonoArt.hpp"

START_NAMESPACE_DISTRHO

KeshPhonoUI::KeshPhonoUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshPhonoArt::background))
{
    fType = kesh::makeSlider(this, kesh::makeImage(KeshPhonoArt::sliderHandle), this, P::kType,
                             {255, 73, 255, 125, 0.0f, 4.0f, 1.0f, 3.0f, false});
    fDirection = kesh::makeSwitch(this, kesh::makeImage(KeshPhonoArt::switchOff),
                                  kesh::makeImage(KeshPhonoArt::switchOn), this, P::kDirection, 10, 168);
    // Sets the initial positions, so both controls must already exist.
    programLoaded(0);
}

void KeshPhonoUI::parameterChanged(uint32_t index, float value)
{
    if (index == P::kDirection)
        fDirection->setDown(value > 0.5f);
    else if (index == P::kType)
        fType->setValue(value, false);
}

void KeshPhonoUI::programLoaded(uint32_t)
{
    // The program index is ignored; type 3 and direction off match what the plug-in's
    // loadProgram() stores.
    fType->setValue(3.0f, false);
    fDirection->setDown(false);
}

void KeshPhonoUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
