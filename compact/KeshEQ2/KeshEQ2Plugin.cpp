/*
 * Filters one channel through four second-order sections between an input and an output gain.
 * Parameter changes only land in fParams; run picks them up at the start of a block, carries them
 * to fDesigned and has design turn that into coefficients. Frequencies alone take a detour,
 * gliding to a new setting sample by sample with a redesign at each step. activate clears the
 * filter memory and makes the next block start at its settings without a glide.
 */
#include "KeshEQ2Plugin.hpp"

#include <algorithm>
#include <iterator>

START_NAMESPACE_DISTRHO

using kesh::sanitizeDenormal;

KeshEQ2Plugin::KeshEQ2Plugin() : Plugin(kParameterCount, 4, 0)
{
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    loadProgram(0);
}

void KeshEQ2Plugin::initProgramName(uint32_t index, String& programName)
{
    if (index < 4) programName = kPrograms[index].name;
}

float KeshEQ2Plugin::getParameterValue(uint32_t index) const
{
    // The programs' values beyond a range are used, reported and saved as they stand; the framework
    // hands the host the normalised value, which stays inside the range.
    return index < kParameterCount ? fParams[index] : 0.0f;
}

void KeshEQ2Plugin::setParameterValue(uint32_t index, float value)
{
    if (index < kParameterCount) fParams[index] = value;
}

// A program change ends in activate, so it jumps to the new frequencies with cleared filter
// memory, where a change of a single frequency would glide.
void KeshEQ2Plugin::loadProgram(uint32_t index)
{
    if (index >= 4) return;
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kPrograms[index].values[i];
    activate();
}

void KeshEQ2Plugin::activate()
{
    for (SectionState& s : fStates) s = SectionState{};
    // Every coefficient cleared, the Nyquist gains with them.
    for (kesh::Biquad* c :
         {static_cast<kesh::Biquad*>(&fSections.lowShelf), &fSections.highShelf,
          static_cast<kesh::Biquad*>(&fSections.peak1), static_cast<kesh::Biquad*>(&fSections.peak2)})
        c->b0 = c->b1 = c->b2 = c->a0 = c->a1 = c->a2 = 0.0;
    fSections.peak1.G1 = fSections.peak2.G1 = 0.0;
    fStarted = false;
    for (int32_t& left : fGlideLeft) left = 0;
}

KeshEQ2Plugin::Sections KeshEQ2Plugin::design(const float* v, float fs) noexcept
{
    const double rate = fs;
    // The third gain is half the boost in dB: a +12 dB band passes the gain of +6 dB there. The
    // shelves below take their boost in dB, unconverted.
    const auto peak = [rate](float gain, float octaves, float f)
    {
        return kesh::peakCoefficients(1.0, kesh::dbToGain(gain), kesh::dbToGain(0.5 * gain),
                                      2.0 * M_PI * f / rate, kesh::peakBandwidth(f, rate, octaves));
    };
    Sections s;
    s.peak1 = peak(v[kBoost1], v[kBandwidth1], v[kFrequency1]);
    s.peak2 = peak(v[kBoost2], v[kBandwidth2], v[kFrequency2]);
    s.lowShelf =
        kesh::lowShelfCoefficients(v[kBoostLow], 2.0 * M_PI * v[kFrequencyLow] / rate, kesh::kShelfSlope);
    s.highShelf =
        kesh::highShelfCoefficients(v[kBoostHigh], 2.0 * M_PI * v[kFrequencyHigh] / rate, kesh::kShelfSlope);
    return s;
}

// a0 is left out, so the coefficients must come normalised to a0 = 1. x2 and y2 take the old
// values before x1 and y1 are overwritten.
double KeshEQ2Plugin::step(const kesh::Biquad& c, SectionState& s, double x) noexcept
{
    const double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

void KeshEQ2Plugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    const float fs = static_cast<float>(getSampleRate());
    // The first block after activate starts at the settings; a later change of frequency glides
    // there from where the section stands.
    for (uint32_t k = 0; k < kParameterCount; ++k)
        if (!fStarted ||
            std::find(std::begin(kFrequencies), std::end(kFrequencies), k) == std::end(kFrequencies))
            fDesigned[k] = fParams[k];
    bool gliding = false;
    for (int g = 0; g < 4; ++g)
    {
        const uint32_t k = kFrequencies[g];
        if (!fStarted)
            fGlideTarget[g] = fParams[k];
        else if (fParams[k] != fGlideTarget[g])
        {
            fGlideTarget[g] = fParams[k];
            // The glide multiplies, so both ends must be positive for the ratio and its root;
            // otherwise the frequency jumps. From 1000 to 2000 Hz at 48 kHz it takes 960 samples
            // with a factor of about 1.00072. A change in mid-glide starts anew from the frequency
            // reached, which fDesigned holds.
            if (fDesigned[k] > 0.0f && fParams[k] > 0.0f)
            {
                fGlideLeft[g] = std::max<int32_t>(1, static_cast<int32_t>(kFrequencyGlideSeconds * fs));
                fGlideFactor[g] =
                    std::pow(fParams[k] / fDesigned[k], 1.0f / static_cast<float>(fGlideLeft[g]));
            }
            else
            {
                fDesigned[k] = fParams[k];
                fGlideLeft[g] = 0;
            }
        }
        gliding = gliding || fGlideLeft[g] > 0;
    }
    fStarted = true;
    fSections = design(fDesigned, fs);
    const double inputGain = kesh::dbToGain(fParams[kInputGain]);
    const double outputGain = kesh::dbToGain(fParams[kOutputGain]);

    for (uint32_t i = 0; i < frames; ++i)
    {
        if (gliding)
        {
            // Worked out again each sample, so that the redesign stops once the last glide has
            // ended.
            gliding = false;
            for (int g = 0; g < 4; ++g)
                if (fGlideLeft[g] > 0)
                {
                    float& f = fDesigned[kFrequencies[g]];
                    // The last step takes the target itself: repeated float multiplication could
                    // end slightly beside it, and no later block would correct that.
                    f = --fGlideLeft[g] == 0 ? fGlideTarget[g] : f * fGlideFactor[g];
                    gliding = gliding || fGlideLeft[g] > 0;
                }
            fSections = design(fDesigned, fs);
        }
        // 1. Input gain; every state guarded before it is used.
        const double x = sanitizeDenormal(static_cast<double>(inputs[0][i]) * inputGain);
        for (SectionState& s : fStates)
        {
            s.x1 = sanitizeDenormal(s.x1);
            s.x2 = sanitizeDenormal(s.x2);
            s.y1 = sanitizeDenormal(s.y1);
            s.y2 = sanitizeDenormal(s.y2);
        }
        // 2. The cascade.
        const double u1 = step(fSections.lowShelf, fStates[0], x);
        const double u2 = step(fSections.highShelf, fStates[1], u1);
        const double u3 = step(fSections.peak1, fStates[2], u2);
        const double u4 = step(fSections.peak2, fStates[3], u3);
        // 3. The last section remembers its output as the plug-in hands it on, in single precision.
        const float narrowed = static_cast<float>(u4);
        // step has already stored the double; this replaces it, so the next sample's feedback uses
        // the rounded value. The output gain comes after and stays out of the loop.
        fStates[3].y1 = narrowed;
        outputs[0][i] = static_cast<float>(narrowed * outputGain);
    }
}

END_NAMESPACE_DISTRHO
