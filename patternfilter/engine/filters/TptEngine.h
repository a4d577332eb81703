#pragma once

// The multi-mode engine behind "ftype" 10 to 37. It holds the state of every engine type
// inside the object (nothing is allocated while processing), smooths its cutoff and
// resonance itself, rebuilds coefficients only when they move, and compensates the level
// of most types automatically. Single precision except the sample rate and the folder.

#include "engine/filters/EngineAllPass.h"
#include "engine/filters/EngineClassic.h"
#include "engine/filters/EngineDelay.h"
#include "engine/filters/EngineFormant.h"
#include "engine/filters/EngineLadder.h"
#include "engine/filters/EngineStateVariable.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorla
{

enum EngineType
{
    kSvf = 0,
    kLadder = 1,
    kDiode = 2,
    kSem = 3,
    kBitcrush = 4,
    kFormant = 5,
    kComb = 6,
    kMs20 = 7,
    kApPhaser = 8,
    kWavefolder = 9,
    kReverb = 10,
    kKiloAp = 11,
    kCem3320 = 12,
    kSsm2040 = 13,
    kCs80 = 14,
    kJupiter = 15,
    kEdpWasp = 16,
    kButterworth = 17,
    kChebyshev = 18,
    kBessel = 19,
    kElliptic = 20,
    kVactrol = 21,
    kResonator = 22,
    kWaveguides = 23,
    kFShifter = 24,
    kMorph2D = 25,
    kPhasedArray = 26,
    kNyquistAA = 27,
    kNumEngineTypes = 28
};

class TptEngine
{
public:
    TptEngine();

    void setType(int t);
    void setMode(int m);
    void setSlope(int s);
    // Inline: the processor sets both for each engine at every sample.
    void setCutoff(float fc) { takeTarget(cutoffTarget, std::clamp(fc, 20.0f, 20000.0f)); }
    void setResonance(float qIn) { takeTarget(resonanceTarget, std::max(qIn, 0.1f)); }
    void setRampLength(int) {}
    void prepare(double sampleRate);
    void reset();
    // Inline, as the setters: the processor ticks each engine at every sample.
    void tick()
    {
        starting = false;
        smoothControls();
        if (!moved()) return;
        q = smoothedQ;
        rebuild();
        cutoffCache = smoothedCutoff;
    }
    // tick() of this engine and `right`: where both move and take the section's
    // coefficients, the two rebuilds run side by side, each lane with its own engine's
    // operations.
    void tickPair(TptEngine& right);
    float processSample(float x);
    // The left and right channel through this engine and `right` (set to the same type),
    // in place: what processSample gives for each, the two computed side by side where
    // the type's chain of saturators is the cost.
    void processPair(TptEngine& right, float& left, float& rightSample);

    int getType() const { return type; }
    int getMode() const { return mode; }
    int getSlope() const { return slope; }
    int getStages() const { return stages; }
    int getPoles() const { return poles; }
    float getQScale() const { return qScale; }
    float getFeedbackScale() const { return feedbackScale; }
    double getSampleRate() const { return sampleRate; }
    float getCutoffTarget() const { return cutoffTarget; }
    float getResonanceTarget() const { return resonanceTarget; }
    float getSmoothedCutoff() const { return smoothedCutoff; }
    float getSmoothedQ() const { return smoothedQ; }
    float getBuiltQ() const { return q; }
    float getCutoffCache() const { return cutoffCache; }
    float getG() const { return g; }
    float getBigG() const { return G; }
    float getR() const { return R; }
    float getD() const { return d; }
    float getK() const { return k; }
    float getLevels() const;
    float getGain() const { return gain; }
    const ClassicStates& classic() const { return classicStates; }
    const FormantStates& formant() const { return formantStates; }
    const AllPassStates& allPass() const { return allPassStates; }
    const StateVariableStates& stateVariable() const { return svStates; }
    const LadderStates& ladder() const { return ladderStates; }
    const DelayStates& delay() const { return delayStates; }

    // Line length ratios of the reverb.
    static constexpr std::array<float, 4> kReverbRatios = {1.0f, 1.313f, 1.637f, 1.911f};

private:
    // How far above the input's recent power the compensated output may go while the
    // filter moves (9 dB), and for how many samples after a move the ceiling holds.
    static constexpr float kMoveCeiling = 8.0f;
    static constexpr int kMoveHold = 8192;
    // How far above the input's recent power the output may go while the level compensation
    // starts from no lift (13 dB: "Resonator" at its defaults, its partials piled up at the
    // top of the band, goes a little over 12 dB above it in its first milliseconds, and that
    // is its sound), and the samples the start lasts at the least: at a rate where they make
    // less than 30 ms, three time constants of the glide from the starting cutoff and
    // resonance, it lasts those.
    static constexpr float kStartCeiling = 20.0f;
    static constexpr int kStartHold = 4096;
    // The input's power below which nothing starts (-100 dBFS): what plays then is a ring
    // playing out, which the start's ceiling leaves alone.
    static constexpr float kSilentInput = 1e-10f;

    // A target that changes is a move: the level compensation keeps to its ceiling through
    // it. The first targets after construction or a new rate are not one (the engine glides
    // to them from its starting values as it starts).
    void takeTarget(float& target, float value)
    {
        if (value != target && !starting) moveHold = kMoveHold;
        target = value;
    }
    // A mode or a slope changed while running.
    void switched();
    // The gain held so that, while the filter moves, the output stays within the ceiling of
    // the input's recent power.
    void holdGainThroughMove();
    // The gain brought down where a start goes far above the input.
    void holdGainThroughStart();

    // tick's steps: the cutoff and the resonance smoothed on, each toward its target on every
    // sample; and whether either has moved far enough from what the coefficients were last
    // made of to make them again. The resonance is measured from the Q they were made for, as
    // the cutoff from its cache: a glide whose steps are small arrives all the same, in
    // rebuilds 0.001 apart, instead of stopping short of its target by as much as a step of
    // 0.001 leaves (some 1e-5 of the rate: a Q of 0.96 at 96 kHz, 7.7 at 768 kHz).
    void smoothControls()
    {
        smoothedCutoff += (cutoffTarget - smoothedCutoff) * smoothing;
        smoothedQ += (resonanceTarget - smoothedQ) * smoothing;
    }
    bool moved() const
    {
        return !(std::abs(smoothedCutoff - cutoffCache) < 0.01f && std::abs(smoothedQ - q) < 0.001f);
    }
    void rebuild();
    // The rate at and above which a corner of 20 kHz lies where the types were made to take
    // it: twice 44.1 kHz, the processor's rate at the lowest usual host rate; and its rate at
    // 48 kHz.
    static constexpr double kFullBandRate = 88200.0, kReferenceRate = 96000.0;
    // The highest corner rebuild gives, below fmax. "MS-20" takes its feedback from the
    // sample before, which delays it more the closer the corner comes to half the rate: from
    // there it sings at lower resonances and its asymmetric saturator leaves an offset. Below
    // kFullBandRate its corner stops at the share of the rate 20 kHz takes at kReferenceRate.
    float cornerCeiling(float fmax) const;
    // The part of rebuild after the section's coefficients: what each type makes of them.
    void rebuildTypeTail();
    // rebuild of this engine and `other`, both of one type that tickPair pairs, which takes the
    // section's coefficients: their divisions in one register.
    void rebuildSectionPair(TptEngine& other);
    static bool takesDampedSection(int t);
    // The ladders and "AP Phaser": their section takes g and G alone.
    static bool takesUndampedSection(int t)
    {
        return t == kLadder || t == kCem3320 || t == kSsm2040 || t == kJupiter || t == kApPhaser;
    }
    float levelCompensated(float y);

    // One trapezoidal state-variable section with the shared g, R, d; output by mode.
    float section(float x, float& s1, float& s2) const;

    // Engine-type groups, one source file each.
    float processStateVariable(float x);
    // "Wavefolder": the sections, each with its folder.
    float foldStages(float x);
    void processFolderPair(TptEngine& other, float& x0, float& x1);
    float crush(float x);
    // The crusher's amplitude levels for the smoothed q.
    static float levelsFor(float q);
    void processSaturatedSectionPair(TptEngine& other, float& x0, float& x1);
    // "SVF" and "Bitcrush" (the held values in) of both engines side by side.
    void processSectionPair(TptEngine& other, float& x0, float& x1);
    // "EDP Wasp" of both engines side by side, each as processStateVariable's.
    void processWaspPair(TptEngine& other, float& x0, float& x1);
    template <std::size_t N>
    static void saturatedSectionLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs);
    float processLadder(float x);
    void processLadderPair(TptEngine& other, float& x0, float& x1);
    template <std::size_t N>
    static void ladderLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs);
    void rebuildDiode(float fmax);
    float processDiode(float x);
    void processDiodePair(TptEngine& other, float& x0, float& x1);
    template <std::size_t N>
    static void diodeLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs);
    void rebuildClassic(float fmax);
    float processClassic(float x);
    // Section i of the classic designs on x, as processClassic takes it.
    float classicSection(std::size_t i, float x);
    // The two engines' chains side by side, each as processClassic's.
    void processClassicPair(TptEngine& other, float& x0, float& x1);
    void rebuildFormant();
    // The gate's attack and release coefficients of "Vactrol LPG".
    void rebuildVactrol(float fs);
    float processFormant(float x);
    void processFormantPair(TptEngine& other, float& x0, float& x1);
    float processVactrol(float x);
    void processVactrolPair(TptEngine& other, float& x0, float& x1);
    template <std::size_t N>
    static void vactrolLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs);
    void rebuildResonator(float fmax);
    float processResonator(float x);
    float processNyquist(float x);
    // The two engines' chains side by side, each as processNyquist's.
    void processNyquistPair(TptEngine& other, float& x0, float& x1);
    float processApPhaser(float x);
    // The two engines' chains side by side, each as processApPhaser's.
    void processApPhaserPair(TptEngine& other, float& x0, float& x1);
    void rebuildKilo(float fmax);
    float processKilo(float x);
    // The two section chains side by side, each lane's arithmetic as processKilo's.
    void processKiloPair(TptEngine& other, float& x0, float& x1);
    float processShifter(float x);
    void processShifterPair(TptEngine& other, float& x0, float& x1);
    // The shifter's saturated input with its feedback, and its output from the quadrature pair.
    float shifterInput(float x) const;
    float shifterOutputOf(float I, float Qs);
    void rebuildMorph(float fmax);
    float processMorph(float x);
    // Both engines at one mode: the two chains side by side, each as processMorph's.
    void processMorphPair(TptEngine& other, float& x0, float& x1);
    float processPhasedArray(float x);
    void processPhasedArrayPair(TptEngine& other, float& x0, float& x1);
    template <std::size_t N>
    static void phasedArrayLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs);
    float processComb(float x);
    void processCombPair(TptEngine& other, float& x0, float& x1);
    template <std::size_t N>
    static void combLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs);
    float processWaveguides(float x);
    float processReverb(float x);
    float waveguideStages(float x);
    float reverbStep(float x);
    // "Reverb" or "Waveguides" (the type of both engines) of both engines.
    void processDelayPair(TptEngine& other, float& x0, float& x1);
    float readDelay(const float* line, int mask, int write, float& memory, float delay) const;
    static DelayTap delayTap(float delay);
    static float readTap(const float* line, int mask, int write, float& memory, DelayTap tap);

    double sampleRate = 44100.0;
    int type = 0;
    int mode = 0;
    int slope = 0;
    int stages = 1;
    int poles = 2;
    float qScale = 1.0f;
    float feedbackScale = 1.0f;
    // "Wavefolder": the root of its drive each stage takes, 1 / stages.
    double foldRoot = 1.0;

    float cutoffTarget = 1000.0f;
    float resonanceTarget = 0.707f;
    float smoothedCutoff = 1000.0f;
    float smoothedQ = 0.707f;
    float cutoffCache = -1.0f;
    float smoothing = 0.0f;

    float g = 0.0f, G = 0.0f, R = 0.0f, d = 0.0f, k = 0.0f;
    float levels = 65536.0f;
    // The crusher reads its levels only when it takes a new value, mostly many samples
    // apart: a rebuild keeps the q they follow, and they are made from it when read.
    float levelsQ = 0.0f;
    bool levelsPending = false;
    // The Q the coefficients were last made for, which the type routines read.
    float q = 0.707f;

    float inputPower = 0.0f;
    float outputPower = 0.0f;
    float gain = 1.0f;
    // What the ceiling of a move compares: the input's recent power, which falls no faster
    // than the gain can follow, and the output's power over about 50 samples.
    float inputReference = 0.0f;
    float recentOutputPower = 0.0f;
    // Samples left in which the ceiling holds; no sample processed yet since construction or
    // a new rate.
    int moveHold = 0;
    bool starting = true;
    // The samples a start lasts at this rate, and those left of the one under way: each reset
    // starts one, and so does an output that has fallen silent (the gain drifts back to no
    // lift there).
    int startLength = kStartHold;
    int startHold = kStartHold;

    // Whether the delay memories may hold anything but zeros. Only "Comb", "Waveguides" and
    // "Reverb" write them, so an engine that has had none of those types since they were last
    // cleared has nothing there to clear: its reset leaves their megabytes alone.
    bool delayWritten = false;
    // Whether the type takes the section's coefficients that tickPair rebuilds side by side
    // (set with the type; "SVF", the first type, does).
    bool pairsRebuild = true;

    StateVariableStates svStates;
    LadderStates ladderStates;
    ClassicStates classicStates;
    FormantStates formantStates;
    AllPassStates allPassStates;
    DelayStates delayStates;
};

// Whether rebuild gives the type the section's g, G, R and d, R from the resonance.
inline bool TptEngine::takesDampedSection(int t)
{
    switch (t)
    {
    case kSvf:
    case kSem:
    case kBitcrush:
    case kMs20:
    case kWavefolder:
    case kCs80:
    case kEdpWasp:
    case kWaveguides:
    case kPhasedArray:
    case kNyquistAA:
        return true;
    default:
        return false;
    }
}

// Inline, as tick: the processor's pair step takes it at every sample.
inline void TptEngine::tickPair(TptEngine& right)
{
    if (!(pairsRebuild && right.pairsRebuild && type == right.type))
    {
        tick();
        right.tick();
        return;
    }
    starting = right.starting = false;
    smoothControls();
    right.smoothControls();
    const bool moves0 = moved();
    const bool moves1 = right.moved();
    if (moves0) q = smoothedQ;
    if (moves1) right.q = right.smoothedQ;
    if (moves0 && moves1)
        rebuildSectionPair(right);
    else if (moves0)
        rebuild();
    else if (moves1)
        right.rebuild();
    if (moves0) cutoffCache = smoothedCutoff;
    if (moves1) right.cutoffCache = right.smoothedCutoff;
}

} // namespace vorla
