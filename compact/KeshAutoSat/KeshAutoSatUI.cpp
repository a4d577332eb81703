/*
 * Draws one fixed background image at each repaint; no control or meter is involved.
 */
#include "KeshAutoSatUI.hpp"
#include "KeshAutoSatArt.hpp"

START_NAMESPACE_DISTRHO

KeshAutoSatUI::KeshAutoSatUI()
    : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshAutoSatArt::background))
{
}

void KeshAutoSatUI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
}

END_NAMESPACE_DISTRHO
