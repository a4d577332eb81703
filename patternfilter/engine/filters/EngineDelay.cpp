/*
 * Runs one sample at a time through delay lines in three structures: a chain of combs, a chain of
 * lines each closed through a low-pass section, and a network of four lines that feed into each
 * other. A line is read through an interpolated tap first, then written, and then its index moves
 * on, as feedback needs the read value before the write. Delay lengths follow the cutoff in the
 * two chains and the room in the network. The pair entry points run the same steps for two
 * engines, whose states stay apart.
 */
#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

DelayTap TptEngine::delayTap(float delay)
{
    const int e = static_cast<int>(delay);
    const float frac = delay - static_cast<float>(e);
    // A delay of 100.25 gives 100 whole samples and a fraction of 0.25, so the coefficient is 0.75
    // / 1.25 = 0.6.
    return {e, (1.0f - frac) / (1.0f + frac)};
}

float TptEngine::readTap(const float* line, int mask, int write, float& memory, DelayTap tap)
{
    // First-order all-pass interpolation between two neighbouring taps.
    const int e = tap.whole;
    // The memory is this tap's previous output, so each line needs its own and is read once per
    // sample. The mask wraps indices below zero, which needs a length that is a power of two.
    const float r = tap.eta * (line[(write - e) & mask] - memory) + line[(write - e - 1) & mask];
    memory = r;
    return r;
}

float TptEngine::readDelay(const float* line, int mask, int write, float& memory, float delay) const
{
    return readTap(line, mask, write, memory, delayTap(delay));
}

namespace
{
// The longest delay the comb and waveguide lines hold; reading one sample beyond the
// integer part must stay inside the line.
constexpr float kMaxLineDelay = static_cast<float>(DelayStates::kLineMask - 1);

// At 48 kHz a 1 kHz cutoff gives 48 samples. The lower limit of one keeps the tap's nearer sample
// off the write slot, which still holds the oldest value when the line is read.
float periodDelay(double fs, float cutoff)
{
    const float fc = std::clamp(cutoff, 20.0f, 20000.0f);
    return std::clamp(static_cast<float>(fs) / fc, 1.0f, kMaxLineDelay);
}
} // namespace

float TptEngine::processComb(float x)
{
    std::array<float, 1> lane{x};
    combLanes<1>({this}, lane);
    return lane[0];
}

void TptEngine::processCombPair(TptEngine& other, float& x0, float& x1)
{
    std::array<float, 2> lanes{x0, x1};
    combLanes<2>({this, &other}, lanes);
    x0 = lanes[0];
    x1 = lanes[1];
}

// The comb chains of N engines side by side, each with its own arithmetic in its own
// order, so that their tanh chains overlap.
template <std::size_t N>
void TptEngine::combLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs)
{
    std::array<float, N> D{}, fb{};
    std::size_t longest = 0;
    for (std::size_t l = 0; l < N; ++l)
    {
        const TptEngine& e = *engines[l];
        D[l] = periodDelay(e.sampleRate, e.smoothedCutoff);
        // A q of 0.1 gives no feedback and a q of 10 gives 0.95, still below one.
        fb[l] = 0.95f * (e.q - 0.1f) / 9.9f;
        if (e.mode == 1 || e.mode == 3) fb[l] = -fb[l];
        longest = std::max(longest, static_cast<std::size_t>(e.stages));
    }
    for (std::size_t i = 0; i < longest; ++i)
        for (std::size_t l = 0; l < N; ++l)
        {
            TptEngine& e = *engines[l];
            // Stage counts may differ: a shorter chain keeps its finished output in xs while the
            // other goes on.
            if (i >= static_cast<std::size_t>(e.stages)) continue;
            DelayStates& st = e.delayStates;
            float* line = st.lines[i].data();
            const float r = e.readDelay(line, DelayStates::kLineMask, st.write[i], st.interpolation[i], D[l]);
            float y = xs[l] + fb[l] * r;
            // Modes 0 and 1 store the output, so echoes recirculate, and the tanh bounds what the
            // line holds. Modes 2 and 3 store the input, which gives one echo per stage.
            if (e.mode < 2)
            {
                y = exactTanh(y);
                line[st.write[i]] = y;
            }
            else
            {
                line[st.write[i]] = xs[l];
            }
            st.write[i] = (st.write[i] + 1) & DelayStates::kLineMask;
            xs[l] = y;
        }
}

float TptEngine::processWaveguides(float x)
{
    return waveguideStages(x);
}

// Inline: processWaveguides and the pair step take it.
[[gnu::always_inline]] inline float TptEngine::waveguideStages(float x)
{
    DelayStates& st = delayStates;
    const float D = periodDelay(sampleRate, smoothedCutoff);
    const float o = 0.99f * (q - 0.1f) / 9.9f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
    {
        float* line = st.lines[i].data();
        const float r = readDelay(line, DelayStates::kLineMask, st.write[i], st.interpolation[i], D);
        // The section filters the delayed signal, not the input, so it sits inside the loop. h is
        // its high-pass value already multiplied by g.
        const float h = (r - (2.0f * R + g) * st.s1[i] - st.s2[i]) * d * g;
        const float bp = st.s1[i] + h;
        st.s1[i] = bp + h;
        const float lp = st.s2[i] + g * bp;
        st.s2[i] = lp + g * bp;
        // This has to precede the update of x below, because the line takes the stage's input and
        // not its output.
        line[st.write[i]] = exactTanh(lp * o + x);
        st.write[i] = (st.write[i] + 1) & DelayStates::kLineMask;
        x = mode == 0 ? lp : 0.5f * lp + 0.5f * x;
    }
    return x;
}

namespace
{
struct Room
{
    float baseMs, diffusion, damping;
};
constexpr std::array<Room, 4> kRooms = {
    {{20.0f, 0.35f, 0.3f}, {60.0f, 0.5f, 0.55f}, {120.0f, 0.65f, 0.75f}, {30.0f, 0.7f, 0.15f}}};
} // namespace

float TptEngine::processReverb(float x)
{
    return reverbStep(x);
}

// This engine's type picks the routine for both, so the two must share it.
void TptEngine::processDelayPair(TptEngine& other, float& x0, float& x1)
{
    // Each engine's lines as its routine's, one engine after the other.
    if (type == kReverb)
    {
        x0 = reverbStep(x0);
        x1 = other.reverbStep(x1);
        return;
    }
    x0 = waveguideStages(x0);
    x1 = other.waveguideStages(x1);
}

// Inline: processReverb and the pair step take it.
[[gnu::always_inline]] inline float TptEngine::reverbStep(float x)
{
    DelayStates& st = delayStates;
    // 1. Room.
    const Room& room = kRooms[static_cast<std::size_t>(std::clamp(slope, 0, 3))];
    // 2. Input filter with the fixed reverb damping.
    const float hp = (x - (2.0f * R + g) * st.inputS1 - st.inputS2) * d;
    const float bp = st.inputS1 + g * hp;
    st.inputS1 = bp + g * hp;
    const float lp = st.inputS2 + g * bp;
    st.inputS2 = lp + g * bp;
    const float u = mode == 0 ? lp : (mode == 1 ? bp : (mode == 2 ? hp : x));
    // 3. Diffuser.
    auto allPass = [](float& s, float c, float in)
    {
        // A one-pole low-pass l, doubled, minus the input: only the phase changes. With a steady
        // input s settles at that input, w is zero and the input comes out as it was.
        const float w = (in - s) * c;
        const float l = w + s;
        s = l + w;
        return 2.0f * l - in;
    };
    const float c2 = std::clamp(1.18f * room.diffusion, 0.0f, 0.85f);
    const float a = allPass(st.diffuser2, c2, allPass(st.diffuser1, room.diffusion, u));
    // 4.-5. Read and damp the four lines.
    const float B = room.baseMs / 1000.0f * static_cast<float>(sampleRate);
    // A 20 ms room at 48 kHz has a base of 960 samples. The initial base of -1 matches no room, so
    // the first call makes the taps.
    if (B != st.reverbTapsBase)
    {
        for (std::size_t j = 0; j < 4; ++j)
            st.reverbTaps[j] = delayTap(
                std::clamp(B * kReverbRatios[j], 1.0f, static_cast<float>(DelayStates::kReverbMask)));
        st.reverbTapsBase = B;
    }
    std::array<float, 4> y{};
    for (std::size_t j = 0; j < 4; ++j)
    {
        const float r = readTap(st.reverb[j].data(), DelayStates::kReverbMask, st.reverbWrite[j],
                                st.reverbInterpolation[j], st.reverbTaps[j]);
        st.reverbDamping[j] = room.damping * st.reverbDamping[j] + (1.0f - room.damping) * r;
        y[j] = st.reverbDamping[j];
    }
    // 6. Mix.
    const std::array<float, 4> L = {(y[0] + y[1] + y[2] + y[3]) * 0.5f, (y[0] - y[1] + y[2] - y[3]) * 0.5f,
                                    (y[0] + y[1] - y[2] - y[3]) * 0.5f, (y[0] - y[1] - y[2] + y[3]) * 0.5f};
    // 7. Feedback and write.
    const float fb = 0.98f * (q - 0.1f) / 9.9f;
    // The mix matrix has orthogonal rows of length one, so it keeps the summed squares of the four
    // lines. The loop's decay is therefore left to fb and the damping: fb is 0.98 at a q of 10,
    // and the new input is then scaled by 0.02.
    for (std::size_t j = 0; j < 4; ++j)
    {
        st.reverb[j][static_cast<std::size_t>(st.reverbWrite[j])] = L[j] * fb + (1.0f - fb) * a;
        st.reverbWrite[j] = (st.reverbWrite[j] + 1) & DelayStates::kReverbMask;
    }
    // 8. Output.
    return (L[0] + L[1] + L[2] + L[3]) * 0.25f + 0.5f * x;
}

} // namespace vorla
