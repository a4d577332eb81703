/*
 * For each sample the detector input passes two band-pass stages, the gain computer turns its
 * level into a smoothed reduction, and that reduction becomes the gain of one equaliser section,
 * redesigned on the spot and applied to the main input. Detector coefficients and the section
 * choice are fixed per block, while filter memories, envelopes and the target glide carry over
 * between blocks. activate clears all of that carried state, and loadProgram ends with it, so a
 * new program starts from rest.
 */
#include "KeshDynamicEQPlugin.hpp"

#include <algorithm>
#include <cmath>

START_NAMESPACE_DISTRHO

using kesh::sanitizeDenormal;

// The defaults go in first, then program 0 overwrites all of them. The two differ: the Peak
// default is 0, but the program sets it to 1, so a new instance starts with the peak section.
KeshDynamicEQPlugin::KeshDynamicEQPlugin() : Plugin(kParameterCount, 3, 0)
{
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    loadProgram(0);
}

void KeshDynamicEQPlugin::initAudioPort(bool input, uint32_t index, AudioPort& port)
{
    Plugin::initAudioPort(input, index, port);
    kesh::markSidechainPort(input, index, 1, port);
}

void KeshDynamicEQPlugin::initProgramName(uint32_t index, String& programName)
{
    if (index < 3) programName = kPrograms[index].name;
}

float KeshDynamicEQPlugin::getParameterValue(uint32_t index) const
{
    return index < kParameterCount ? fParams[index] : 0.0f;
}

void KeshDynamicEQPlugin::setParameterValue(uint32_t index, float value)
{
    if (index >= kParameterCount) return;
    fParams[index] = value;
    // A new section type or direction starts its filter from rest.
    if (index == kLowShelf || index == kPeak || index == kHighShelf || index == kBoostCut) clearSections();
}

void KeshDynamicEQPlugin::loadProgram(uint32_t index)
{
    // An index out of range changes nothing and does not reset the filters either.
    if (index >= 3) return;
    const Program& p = kPrograms[index];
    fParams[kAttack] = p.attack;
    fParams[kRelease] = p.release;
    fParams[kKnee] = p.knee;
    fParams[kRatio] = p.ratio;
    fParams[kThreshold] = p.threshold;
    fParams[kMaxBoostCut] = p.maxBoostCut;
    fParams[kSlew] = p.slew;
    fParams[kSidechain] = 0.0f;
    fParams[kLowShelf] = 0.0f;
    fParams[kPeak] = 1.0f;
    fParams[kHighShelf] = 0.0f;
    fParams[kDetectFrequency] = 1000.0f;
    fParams[kTargetFrequency] = 1000.0f;
    fParams[kTargetWidth] = 1.0f;
    fParams[kBoostCut] = 0.0f;
    fParams[kControlGain] = 0.0f;
    activate();
}

void KeshDynamicEQPlugin::clearSections() noexcept
{
    for (SectionState& s : fSections) s = SectionState{};
}

void KeshDynamicEQPlugin::activate()
{
    fYl = fY1 = fLy = 0.0f;
    for (kesh::Biquad& c : fCoeffs) c = kesh::Biquad{};
    clearSections();
    for (auto& pass : fIc) pass[0] = pass[1] = 0.0f;
    // A frequency of 0 makes the next block take its target straight from the settings instead of
    // gliding to it.
    fTargetHz = fTargetHzGoal = fTargetWidth = fTargetWidthGoal = 0.0f;
    fTargetGlideLeft = 0;
}

float KeshDynamicEQPlugin::belowHalfTheRate(float hz, float fs) noexcept
{
    // At a rate of 22050 Hz, for example, a setting of 16000 Hz is held at about 10804 Hz.
    return std::min(hz, 0.49f * fs);
}

kesh::Biquad KeshDynamicEQPlugin::designSection(Section s, double gainDb, double targetHz, double widthOct,
                                                double fs, bool singlePrecisionPeak) noexcept
{
    const double w0 = 2.0 * M_PI * targetHz * (1.0 / fs);
    switch (s)
    {
    case Section::lowShelf:
        return kesh::lowShelfCoefficients(gainDb, w0, kesh::kShelfSlope);
    case Section::peak:
        // The third argument is the gain at the band edges, half the peak's in dB: a cut of 6 dB
        // at the centre is 3 dB there.
        return kesh::peakCoefficients(1.0, kesh::dbToGain(gainDb), kesh::dbToGain(0.5 * gainDb), w0,
                                      kesh::peakBandwidth(targetHz, fs, widthOct), singlePrecisionPeak);
    default:
        return kesh::highShelfCoefficients(gainDb, w0, kesh::kShelfSlope);
    }
}

// Each pass solves its two integrators together: e1 is the band-pass and e2 the low-pass output,
// and the fM weights select e1. At the centre frequency a pass multiplies by 1 / fK = 4, so both
// give 16, about 24 dB, and the threshold is compared with that raised level.
float KeshDynamicEQPlugin::detect(float u) noexcept
{
    for (auto& ic : fIc)
    {
        const float e3 = u - ic[1];
        const float e1 = fA1 * ic[0] + fA2 * e3;
        const float e2 = ic[1] + fA2 * ic[0] + fA3 * e3;
        ic[0] = 2.0f * e1 - ic[0];
        ic[1] = 2.0f * e2 - ic[1];
        u = fM0 * u + fM1 * e1 + fM2 * e2;
    }
    return u;
}

float KeshDynamicEQPlugin::gainComputer(float d, float fs) noexcept
{
    // One-pole coefficient for a time in ms: 10 ms at 48 kHz is 480 samples, giving exp(-1/480),
    // about 0.9979.
    float attackCoeff = std::exp(-1000.0f / (fParams[kAttack] * fs));
    const float releaseCoeff = std::exp(-1000.0f / (fParams[kRelease] * fs));
    // The added 0.01 dB keeps the knee width above zero when the knob is at 0.
    const float width = 6.0f * fParams[kKnee] + 0.01f;
    const float lx = sanitizeDenormal(kesh::levelDb(d));
    const float threshold = fParams[kThreshold];
    kesh::KneeRegion region;
    const float ly = kesh::kneeCurve(lx, threshold, fParams[kRatio], width, &region);
    // Close to the threshold and not falling, the attack slows down by the slew amount.
    if (region == kesh::KneeRegion::knee && 2.0f * std::fabs(lx - threshold) <= 1.8f && ly >= fLy)
        attackCoeff = std::exp(-1000.0f / ((fParams[kAttack] + 2.0f * (fParams[kSlew] - 1.0f)) * fs));
    const float reduction = lx - ly;
    const float y1 = sanitizeDenormal(fY1);
    const float yl = sanitizeDenormal(fYl);
    // The first stage jumps up to a larger reduction at once and falls back at the release rate;
    // the second smooths the result with the attack. A step from 0 to 6 dB makes fY1 6
    // immediately, while fYl creeps towards it.
    fY1 = sanitizeDenormal(std::max(releaseCoeff * y1 + (1.0f - releaseCoeff) * reduction, reduction));
    fYl = sanitizeDenormal(attackCoeff * yl + (1.0f - attackCoeff) * fY1);
    fLy = ly;
    // The constant is ln(10) / 20, turning dB into a factor: a reduction of 6 dB scales the sample
    // by about 0.501.
    return d * std::exp(-0.115129254758358f * fYl);
}

double KeshDynamicEQPlugin::runBiquad(const kesh::Biquad& c, SectionState& s, double x) noexcept
{
    // State and result are rounded to single precision on the way through, although the sum itself
    // is formed in double.
    const auto f = [](double v) { return static_cast<double>(sanitizeDenormal(static_cast<float>(v))); };
    s.x1 = f(s.x1);
    s.x2 = f(s.x2);
    s.y1 = f(s.y1);
    s.y2 = f(s.y2);
    x = f(x);
    const double y = f(c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 + 1e-20 - c.a1 * s.y1 - c.a2 * s.y2);
    // The older value has to be moved before the newer one is overwritten.
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

void KeshDynamicEQPlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    // 1.-2. Sample rate and the detector's band-pass (Q = 4) at the detect frequency.
    const float fs = static_cast<float>(getSampleRate());
    fG = std::tan(static_cast<float>(M_PI) * belowHalfTheRate(fParams[kDetectFrequency], fs) / fs);
    // This is the damping, 1 / Q.
    fK = 0.25f;
    fA1 = 1.0f / (1.0f + fG * (fG + fK));
    fA2 = fG * fA1;
    fA3 = fG * fA2;
    fM0 = 0.0f;
    fM1 = 1.0f;
    fM2 = 0.0f;

    const bool boost = fParams[kBoostCut] > 0.5f;
    const float maxGain = fParams[kMaxBoostCut];
    const Section section = sectionFor(fParams[kLowShelf], fParams[kPeak]);
    const int sectionIndex = static_cast<int>(section);
    // Declared outside the loop because the meter reads the last sample's gain after it.
    float gain = 0.0f;

    // The target: the first block after activate starts at the settings; a later change glides
    // there from where the section is, the frequency by the same factor every sample and the
    // width by the same step.
    const float goalHz = belowHalfTheRate(fParams[kTargetFrequency], fs);
    const float goalWidth = fParams[kTargetWidth];
    if (fTargetHz == 0.0f)
    {
        fTargetHz = fTargetHzGoal = goalHz;
        fTargetWidth = fTargetWidthGoal = goalWidth;
    }
    else if (goalHz != fTargetHzGoal || goalWidth != fTargetWidthGoal)
    {
        // About 960 samples at 48 kHz, and at least 1 because the next two lines divide by it. A
        // change during a glide starts a full new one from the values reached so far.
        fTargetGlideLeft = std::max<int32_t>(1, static_cast<int32_t>(kTargetGlideSeconds * fs));
        // An equal factor per sample moves evenly in octaves: 1000 to 2000 Hz over 960 samples
        // multiplies by about 1.00072 each time.
        fTargetHzFactor = std::pow(goalHz / fTargetHz, 1.0f / static_cast<float>(fTargetGlideLeft));
        fTargetWidthStep = (goalWidth - fTargetWidth) / static_cast<float>(fTargetGlideLeft);
        fTargetHzGoal = goalHz;
        fTargetWidthGoal = goalWidth;
    }

    for (uint32_t i = 0; i < frames; ++i)
    {
        // 1.-3. Main input, detector input and the detector.
        const float x = sanitizeDenormal(inputs[0][i]);
        const float s = sanitizeDenormal(fParams[kSidechain] >= 0.5f ? inputs[1][i] : inputs[0][i]);
        const float d = detect(s);

        // 4.-5. Gain computer; the reduction in dB (a silent detector reads 0).
        const float c = gainComputer(d, fs);
        const float r = sanitizeDenormal(20.0f * std::log10(c / d));

        // 6. Control gain: a cut or a boost, never beyond the maximum.
        if (boost)
        {
            // r is the negated reduction, so a reduction of 4 dB gives a boost of 4 dB, and one of
            // 12 dB with a maximum of 10 gives 10.
            gain = r > 0.0f ? 0.0f : -r;
            if (-r > maxGain) gain = maxGain;
        }
        else
        {
            gain = r > 0.0f ? 0.0f : r;
            if (r < -maxGain) gain = -maxGain;
        }

        // 7.-8. One section designed for this sample's gain, applied to the main input.
        if (fTargetGlideLeft > 0)
        {
            // The last step takes the goals themselves, so rounding from the repeated steps does
            // not remain. The glide also advances while the gain is 0.
            if (--fTargetGlideLeft == 0)
            {
                fTargetHz = fTargetHzGoal;
                fTargetWidth = fTargetWidthGoal;
            }
            else
            {
                fTargetHz *= fTargetHzFactor;
                fTargetWidth += fTargetWidthStep;
            }
        }
        double y = x;
        // At 0 dB the input passes unchanged, and neither the design nor the section's memory is
        // updated.
        if (gain != 0.0f)
        {
            // Coefficients and memory are indexed by section type, so the three types do not share
            // history.
            fCoeffs[sectionIndex] = designSection(section, gain, fTargetHz, fTargetWidth, fs, true);
            y = runBiquad(fCoeffs[sectionIndex], fSections[sectionIndex], y);
        }
        outputs[0][i] = static_cast<float>(y);
    }

    // The host sees the amount of the gain change inside the meter's range (-10..0 dB); the editor
    // takes its direction from the Boost / Cut switch.
    fParams[kControlGain] = kesh::meterValue(kParams, kControlGain, -std::fabs(gain));
}

END_NAMESPACE_DISTRHO
