#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorla
{

namespace
{
constexpr float kPi = 3.14159265358979f;

bool isLadderType(int t)
{
    return t == kLadder || t == kCem3320 || t == kSsm2040 || t == kJupiter;
}

bool isDelayType(int t)
{
    return t == kComb || t == kWaveguides || t == kReverb;
}
} // namespace

TptEngine::TptEngine()
{
    smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (sampleRate * 0.01)));
    svStates.reset();
    allPassStates.shifter.design(sampleRate);
}

void TptEngine::setType(int t)
{
    t = std::clamp(t, 0, kNumEngineTypes - 1);
    if (t == type) return;
    type = t;
    pairsRebuild = takesDampedSection(t) || takesUndampedSection(t);
    if (isDelayType(t)) delayWritten = true;
    cutoffCache = -1.0f;
    // The stage count depends on the type; recompute it so that a type set after the
    // slope never runs more stages than the new type has room for.
    setSlope(slope);
}

void TptEngine::switched()
{
    if (starting) return;
    moveHold = kMoveHold;
    // The gain was found for the other signal path, whose level may lie far from this one's:
    // from here it lifts nothing until it has measured the new one.
    gain = std::min(gain, 1.0f);
}

void TptEngine::setMode(int m)
{
    const int previous = mode;
    if (m != mode) switched();
    mode = m;
    // The stage spread of "Kilo AP" and the corners of "Chebyshev" depend on the mode.
    if (type == kKiloAp || (type == kChebyshev && m != previous)) cutoffCache = -1.0f;
}

void TptEngine::setSlope(int s)
{
    if (std::clamp(s, 0, 3) != slope) switched();
    slope = std::clamp(s, 0, 3);
    const int previous = stages;
    switch (type)
    {
    case kSvf:
    case kSem:
    case kBitcrush:
    case kComb:
    case kMs20:
    case kWavefolder:
    case kCs80:
    case kEdpWasp:
    case kButterworth:
    case kChebyshev:
    case kBessel:
    case kElliptic:
        stages = 1 << slope;
        poles = 2 * stages;
        break;
    case kLadder:
    case kCem3320:
    case kSsm2040:
    case kJupiter:
        stages = std::array<int, 4>{1, 1, 2, 4}[static_cast<std::size_t>(slope)];
        poles = 4 * stages;
        break;
    case kDiode:
        stages = 1;
        poles = 4;
        break;
    case kApPhaser:
    case kKiloAp:
    case kPhasedArray:
        stages = 2 << slope;
        poles = 2 * stages;
        break;
    case kWaveguides:
        stages = 1 << slope;
        poles = 2 * stages;
        if (stages != previous) delayStates.clearLines();
        break;
    case kNyquistAA:
        stages = std::array<int, 4>{2, 4, 6, 8}[static_cast<std::size_t>(slope)];
        poles = 2 * stages;
        if (stages != previous) formantStates.clearLowPass();
        break;
    default:
        stages = 1;
        poles = 2;
        break;
    }
    foldRoot = 1.0 / static_cast<double>(stages);
    if (stages >= 2)
    {
        const double octaves = std::log2(static_cast<double>(stages));
        qScale = static_cast<float>(std::pow(0.6, octaves));
        feedbackScale = static_cast<float>(std::pow(0.7, octaves));
    }
    else
    {
        qScale = feedbackScale = 1.0f;
    }
    cutoffCache = -1.0f;
}

void TptEngine::prepare(double fs)
{
    sampleRate = fs;
    smoothing = static_cast<float>(1.0 - std::exp(-1.0 / (fs * 0.01)));
    startLength = std::max(kStartHold, static_cast<int>(0.03 * fs));
    allPassStates.shifter.design(sampleRate);
    reset();
    moveHold = 0;
    starting = true;
}

void TptEngine::reset()
{
    svStates.reset();
    ladderStates.reset();
    classicStates.reset();
    formantStates.reset();
    allPassStates.reset();
    if (delayWritten)
    {
        delayStates.reset();
        delayWritten = isDelayType(type);
    }
    inputPower = outputPower = inputReference = recentOutputPower = 0.0f;
    gain = 1.0f;
    startHold = startLength;
    smoothedCutoff = cutoffTarget;
    smoothedQ = resonanceTarget;
    q = smoothedQ;
    cutoffCache = -1.0f;
}

[[gnu::always_inline]] inline void TptEngine::rebuildTypeTail()
{
    switch (type)
    {
    case kBitcrush:
        levelsQ = q;
        levelsPending = true;
        break;
    case kLadder:
    case kCem3320:
    case kJupiter:
        k = (q - 0.1f) * 4.5f / 9.9f * feedbackScale;
        break;
    case kSsm2040:
        k = (q - 0.1f) * 5.0f / 9.9f * feedbackScale;
        break;
    case kWavefolder:
    {
        // The drive is shared out over the stages; one stage takes it whole (any number to the
        // power one is itself).
        const double drive = 1.0 + 9.0 * (q - 0.1f) / 9.9;
        svStates.foldDrive = stages == 1 ? drive : std::pow(drive, foldRoot);
        break;
    }
    default:
        break;
    }
}

float TptEngine::cornerCeiling(float fmax) const
{
    if (type != kMs20 || sampleRate >= kFullBandRate) return fmax;
    return std::min(fmax, static_cast<float>(sampleRate * (20000.0 / kReferenceRate)));
}

void TptEngine::rebuild()
{
    const float fs = static_cast<float>(sampleRate);
    const float fmax = 0.45f * fs;
    switch (type)
    {
    case kDiode:
        rebuildDiode(fmax);
        return;
    case kFormant:
        rebuildFormant();
        return;
    case kResonator:
        rebuildResonator(fmax);
        return;
    case kKiloAp:
        rebuildKilo(fmax);
        return;
    case kMorph2D:
        rebuildMorph(fmax);
        return;
    case kButterworth:
    case kChebyshev:
    case kBessel:
    case kElliptic:
        rebuildClassic(fmax);
        return;
    // "Comb", "FShifter" and "Vactrol LPG" read none of the section's coefficients (the comb
    // and the shifter follow the cutoff themselves, the gate takes its own tangent), so
    // their rebuild makes none: a tangent per sample that would reach no output.
    case kComb:
    case kFShifter:
        return;
    case kVactrol:
        rebuildVactrol(fs);
        return;
    default:
        break;
    }

    const float fc = std::clamp(smoothedCutoff, 20.0f, cornerCeiling(fmax));
    g = exactTan(kPi * fc / fs);
    G = g / (1.0f + g);
    if (type == kReverb)
    {
        // A fixed Q of 1.2 whatever the resonance.
        R = 0.41666666f;
        d = 1.0f / (0.8333333f * g + 1.0f + g * g);
    }
    else if (!isLadderType(type) && type != kApPhaser)
    {
        const float t = (type == kMs20 || type == kCs80) ? 1.0f : qScale;
        R = 1.0f / (2.0f * t * q);
        d = 1.0f / (1.0f + 2.0f * R * g + g * g);
    }
    rebuildTypeTail();
}

void TptEngine::rebuildSectionPair(TptEngine& other)
{
    using floatmath::FloatLanes;
    const float fs0 = static_cast<float>(sampleRate), fs1 = static_cast<float>(other.sampleRate);
    const float g0 = exactTan(kPi * std::clamp(smoothedCutoff, 20.0f, cornerCeiling(0.45f * fs0)) / fs0);
    const float g1 =
        exactTan(kPi * std::clamp(other.smoothedCutoff, 20.0f, other.cornerCeiling(0.45f * fs1)) / fs1);
    g = g0;
    other.g = g1;
    if (!takesDampedSection(type))
    {
        // The ladders and "AP Phaser": G alone.
        const FloatLanes quotients =
            FloatLanes{g0, g1, 0.0f, 0.0f} / FloatLanes{1.0f + g0, 1.0f + g1, 1.0f, 1.0f};
        G = quotients[0];
        other.G = quotients[1];
    }
    else
    {
        const float t0 = (type == kMs20 || type == kCs80) ? 1.0f : qScale;
        const float t1 = (other.type == kMs20 || other.type == kCs80) ? 1.0f : other.qScale;
        // G and R of both engines in one division, then d of both in another.
        const FloatLanes quotients = FloatLanes{g0, g1, 1.0f, 1.0f} /
                                     FloatLanes{1.0f + g0, 1.0f + g1, 2.0f * t0 * q, 2.0f * t1 * other.q};
        const FloatLanes Rv = __builtin_shufflevector(quotients, quotients, 2, 3, 2, 3);
        const FloatLanes gv = {g0, g1, g0, g1};
        const FloatLanes ds = 1.0f / (1.0f + 2.0f * Rv * gv + gv * gv);
        G = quotients[0];
        R = quotients[2];
        d = ds[0];
        other.G = quotients[1];
        other.R = quotients[3];
        other.d = ds[1];
    }
    rebuildTypeTail();
    other.rebuildTypeTail();
}

void TptEngine::rebuildVactrol(float fs)
{
    // A time that holds still (the attack moves with the rate and slope only) keeps the
    // coefficient it made.
    FormantStates& st = formantStates;
    const float attack = fs * (slope == 0 ? 0.001f : (slope == 1 ? 0.005f : 0.02f));
    const float release = fs * (0.05f + 1.95f * (q - 0.1f) / 9.9f);
    if (attack != st.attackTime)
    {
        st.attackTime = attack;
        st.attackCoefficient = -exactExpm1(-1.0f / attack);
    }
    if (release != st.releaseTime)
    {
        st.releaseTime = release;
        st.releaseCoefficient = -exactExpm1(-1.0f / release);
    }
}

// The gain follows the level over about 2000 samples. A move can make the output many times
// louder within a few (the cutoff glides up out of a quiet low-pass, a mode or slope opens the
// path), and a gain found for the quieter setting would lift it by up to 15 times for as long
// as the gain takes to come down. While the filter moves, it comes down at once as far as
// keeps the output within the ceiling of the input's power, but no lower than its floor.
void TptEngine::holdGainThroughMove()
{
    --moveHold;
    if (gain * gain * recentOutputPower > kMoveCeiling * inputReference)
        gain = std::max(std::sqrt(kMoveCeiling * inputReference / recentOutputPower), std::min(gain, 0.1f));
}

// At a start the gain lifts nothing and follows the level over about 2000 samples, while the
// engine glides from its starting cutoff and resonance to its settings. At a resonant setting
// that wants the gain far below no lift, or in a glide through settings louder still, the
// output would go up to 34 dB above what the setting gives once the gain has found it. Where
// a start goes more than 13 dB above the input's recent power, the gain comes down at once to
// what brings the output to that power, however far below its floor, and follows the level
// from there.
void TptEngine::holdGainThroughStart()
{
    --startHold;
    if (gain * gain * recentOutputPower > kStartCeiling * inputReference)
        gain = std::sqrt(inputReference / recentOutputPower);
}

// Inline: each engine takes it at every sample, in the processor's pair of engines as alone.
[[gnu::always_inline]] inline float TptEngine::levelCompensated(float y)
{
    outputPower = 0.005f * y * y + 0.995f * outputPower;
    const float target =
        outputPower > 1e-8f ? std::clamp(std::sqrt((inputPower + 1e-8f) / (outputPower + 1e-8f)), 0.1f, 15.0f)
                            : 1.0f;
    gain = 0.0005f * target + 0.9995f * gain;
    inputReference = std::max(inputPower, 0.999f * inputReference);
    recentOutputPower = 0.02f * y * y + 0.98f * recentOutputPower;
    if (moveHold > 0) holdGainThroughMove();
    // A silent output leaves the gain nothing to measure: what sounds next starts anew. Not
    // before the input sounds again: a ring that outlives the input, quiet for a while and
    // then louder again (a loop that sings up from its residue), is no start, and held to the
    // ceiling of an input power that falls by 9 dB every thousand samples it was cut to nothing
    // at a time that moved with the rate.
    if (outputPower <= 1e-8f) startHold = startLength;
    if (startHold > 0 && inputPower > kSilentInput) holdGainThroughStart();
    if (type == kSvf) return y;

    // Self-oscillating types hand the level back to the filter near full resonance.
    float h = -1.0f;
    switch (type)
    {
    case kLadder:
    case kCem3320:
    case kJupiter:
        h = k / 4.5f;
        break;
    case kSsm2040:
        h = k / 5.0f;
        break;
    case kDiode:
        h = (q - 0.707f) / 9.293f;
        break;
    default:
        break;
    }
    if (h > 0.85f)
    {
        const float m = std::clamp((std::min(h, 1.0f) - 0.85f) * 10.0f, 0.0f, 1.0f);
        gain = (1.0f - 0.01f * m) * gain + 0.01f * m;
        return y * ((1.0f - m) * gain + m);
    }
    return y * gain;
}

float TptEngine::processSample(float x)
{
    if (!std::isfinite(x)) x = 0.0f;
    // 1. The crusher's held value stands in for the input.
    if (type == kBitcrush) x = crush(x);
    // 2. Input power.
    inputPower = 0.005f * x * x + 0.995f * inputPower;
    // 3. Type routine.
    float y;
    switch (type)
    {
    case kSvf:
    case kSem:
    case kBitcrush:
    case kMs20:
    case kWavefolder:
    case kCs80:
    case kEdpWasp:
        y = processStateVariable(x);
        break;
    case kLadder:
    case kCem3320:
    case kSsm2040:
    case kJupiter:
        y = processLadder(x);
        break;
    case kDiode:
        y = processDiode(x);
        break;
    case kButterworth:
    case kChebyshev:
    case kBessel:
    case kElliptic:
        y = processClassic(x);
        break;
    case kFormant:
        y = processFormant(x);
        break;
    case kVactrol:
        y = processVactrol(x);
        break;
    case kResonator:
        y = processResonator(x);
        break;
    case kNyquistAA:
        y = processNyquist(x);
        break;
    case kApPhaser:
        y = processApPhaser(x);
        break;
    case kKiloAp:
        y = processKilo(x);
        break;
    case kFShifter:
        y = processShifter(x);
        break;
    case kMorph2D:
        y = processMorph(x);
        break;
    case kPhasedArray:
        y = processPhasedArray(x);
        break;
    case kComb:
        y = processComb(x);
        break;
    case kReverb:
        y = processReverb(x);
        break;
    case kWaveguides:
    default:
        y = processWaveguides(x);
        break;
    }
    // 4.-5. Level compensation.
    return levelCompensated(y);
}

void TptEngine::processPair(TptEngine& right, float& left, float& rightSample)
{
    // The type's step of both chains side by side; none for the types that take one channel
    // at a time.
    using PairStep = void (TptEngine::*)(TptEngine&, float&, float&);
    PairStep step = nullptr;
    if (type == right.type)
    {
        switch (type)
        {
        case kDiode:
            step = &TptEngine::processDiodePair;
            break;
        case kSem:
        case kMs20:
        case kCs80:
            step = &TptEngine::processSaturatedSectionPair;
            break;
        case kSvf:
        case kBitcrush:
            step = &TptEngine::processSectionPair;
            break;
        case kVactrol:
            step = &TptEngine::processVactrolPair;
            break;
        case kPhasedArray:
            step = &TptEngine::processPhasedArrayPair;
            break;
        case kComb:
            step = &TptEngine::processCombPair;
            break;
        case kKiloAp:
            step = &TptEngine::processKiloPair;
            break;
        case kApPhaser:
            step = &TptEngine::processApPhaserPair;
            break;
        case kFShifter:
            step = &TptEngine::processShifterPair;
            break;
        case kMorph2D:
            if (mode == right.mode) step = &TptEngine::processMorphPair;
            break;
        case kFormant:
            step = &TptEngine::processFormantPair;
            break;
        case kWavefolder:
            step = &TptEngine::processFolderPair;
            break;
        case kReverb:
        case kWaveguides:
            step = &TptEngine::processDelayPair;
            break;
        case kButterworth:
        case kChebyshev:
        case kBessel:
        case kElliptic:
            step = &TptEngine::processClassicPair;
            break;
        case kNyquistAA:
            step = &TptEngine::processNyquistPair;
            break;
        case kEdpWasp:
            step = &TptEngine::processWaspPair;
            break;
        case kLadder:
        case kCem3320:
        case kSsm2040:
        case kJupiter:
            step = &TptEngine::processLadderPair;
            break;
        default:
            break;
        }
    }
    if (step == nullptr)
    {
        left = processSample(left);
        rightSample = right.processSample(rightSample);
        return;
    }
    // Steps 1 and 2 of processSample, for each engine.
    for (auto [engine, x] : {std::pair<TptEngine*, float*>{this, &left}, {&right, &rightSample}})
    {
        if (!std::isfinite(*x)) *x = 0.0f;
        if (engine->type == kBitcrush) *x = engine->crush(*x);
        engine->inputPower = 0.005f * *x * *x + 0.995f * engine->inputPower;
    }
    (this->*step)(right, left, rightSample);
    // "SVF" returns its output unscaled. The processor's engines keep their type for life (a
    // new type builds a new model), so the level a pair of SVFs would follow reaches no output.
    if (type == kSvf) return;
    left = levelCompensated(left);
    rightSample = right.levelCompensated(rightSample);
}

} // namespace vorla
