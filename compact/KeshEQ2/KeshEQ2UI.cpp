#include "KeshEQ2UI.hpp"
#include "KeshEQ2Art.hpp"

#include <complex>

START_NAMESPACE_DISTRHO

namespace
{
// Knob of parameter k (0..9).
constexpr kesh::KnobSpec kKnobSpecs[10] = {
    {91, 172, -20.0f, 20.0f, 0.0f, 1.0f, false},      {91, 122, 0.7f, 2.5f, 1.5f, 0.1f, false},
    {23, 144, 200.0f, 2500.0f, 1000.0f, 10.0f, true}, {567, 172, -20.0f, 20.0f, 0.0f, 1.0f, false},
    {567, 122, 0.7f, 2.5f, 1.5f, 0.1f, false},        {499, 144, 600.0f, 7000.0f, 3000.0f, 10.0f, true},
    {91, 52, -20.0f, 20.0f, 0.0f, 1.0f, false},       {23, 23, 40.0f, 600.0f, 250.0f, 10.0f, true},
    {567, 53, -20.0f, 20.0f, 0.0f, 1.0f, false},      {499, 24, 1500.0f, 22000.0f, 8000.0f, 10.0f, true},
};
} // namespace

KeshEQ2UI::KeshEQ2UI() : UI(kWidth, kHeight, false), fImgBackground(kesh::makeImage(KeshEQ2Art::background))
{
    const OpenGLImage knob = kesh::makeImage(KeshEQ2Art::knob);
    for (uint k = 0; k < 10; ++k) fKnobs[k] = kesh::makeKnob(this, knob, this, k, kKnobSpecs[k]);
    fOutput = kesh::makeSlider(this, kesh::makeImage(KeshEQ2Art::sliderHandle), this, P::kOutputGain,
                               {211, 204, 288, 204, -12.0f, 12.0f, 0.0f, 0.0f, false});
    programLoaded(0);
}

void KeshEQ2UI::parameterChanged(uint32_t index, float value)
{
    if (index < 10)
        fKnobs[index]->setValue(value, false);
    else if (index == P::kOutputGain)
        fOutput->setValue(value, false);
    else
        return;
    repaint();
}

void KeshEQ2UI::programLoaded(uint32_t index)
{
    if (index >= 4) return;
    for (uint k = 0; k < 10; ++k) fKnobs[k]->setValue(P::kPrograms[index].values[k], false);
    fOutput->setValue(P::kPrograms[index].values[P::kOutputGain], false);
    repaint();
}

void KeshEQ2UI::currentValues(float (&values)[P::kParameterCount]) const noexcept
{
    for (uint k = 0; k < 10; ++k) values[k] = fKnobs[k]->getValue();
    values[P::kOutputGain] = fOutput->getValue();
    values[P::kInputGain] = 0.0f;
}

void KeshEQ2UI::calcResponseCurve(const float* values, float fs, Vertex (&out)[kVertices]) noexcept
{
    // 1. The sections exactly as the plug-in designs them.
    const P::Sections s = P::design(values, fs);
    const kesh::Biquad* sections[4] = {&s.lowShelf, &s.highShelf, &s.peak1, &s.peak2};
    // 2.-3. A logarithmic x axis; vertex i sits at 10 (i + 0.005) Hz. The axis is stretched so
    // that the first vertex lands on the graph's left edge and the last on its right edge: at
    // 1.5 / log10(fs + 1) per decade the curve would end some way short of the right edge, by
    // more the higher the sample rate.
    const double l = 5000.0 / fs;
    const double z = static_cast<float>((10000.0 / fs + 1.0) / (l * l * 1000.0)) + 1.0;
    const double first = std::log10(z), span = std::log10(z + (kVertices - 1)) - first;
    for (int i = 0; i < kVertices; ++i)
    {
        const double p = (std::log10(z + i) - first) / span;
        const double w = -(i + 0.005) * 62.83185307179587 / fs;
        const std::complex<double> e1 = std::polar(1.0, w), e2 = std::polar(1.0, 2.0 * w);
        // 4. The mean of the four sections' reciprocal responses, in dB.
        std::complex<double> sum = 0.0;
        for (const kesh::Biquad* c : sections)
            sum += (c->a0 + c->a1 * e1 + c->a2 * e2) / (c->b0 + c->b1 * e1 + c->b2 * e2);
        const double lg = std::log10(std::abs(sum) * 0.25);
        const double level = (lg < -5.0 || !std::isfinite(lg)) ? -100.0 : 20.0 * lg;
        // 5.-6. Height, shifted by the output gain.
        const double q = std::min(level, 100.0) * 0.2 + 0.5 - values[P::kOutputGain] * 0.041666668;
        out[i] = {static_cast<int>(kGraphX + kGraphW * p), static_cast<int>(kGraphY + kGraphH * q)};
    }
}

void KeshEQ2UI::onDisplay()
{
    fImgBackground.draw(getGraphicsContext());
    float values[P::kParameterCount];
    currentValues(values);
    calcResponseCurve(values, static_cast<float>(getSampleRate()), fCurve);

    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(2.0f);
    glColor4f(1.0f, 1.0f, 0.235f, 1.0f);
    const auto inside = [](int y) { return y > kGraphY && y < kGraphY + kGraphH; };
    glBegin(GL_LINES);
    for (int i = 0; i + 1 < kVertices; ++i)
    {
        if (!inside(fCurve[i].y) || !inside(fCurve[i + 1].y)) continue;
        glVertex2i(fCurve[i].x, fCurve[i].y);
        glVertex2i(fCurve[i + 1].x, fCurve[i + 1].y);
    }
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
}

END_NAMESPACE_DISTRHO
