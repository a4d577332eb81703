#include "engine/filters/TptEngine.h"

#include "engine/FloatMath.h"

#include <algorithm>
#include <cmath>

namespace vorla
{

float TptEngine::levelsFor(float q)
{
    return std::pow(2.0f, 16.0f - 14.0f * (q - 0.1f) / 9.9f);
}

float TptEngine::getLevels() const
{
    return levelsPending ? levelsFor(levelsQ) : levels;
}

float TptEngine::crush(float x)
{
    // The cutoff sets the hold rate, the resonance the amplitude resolution.
    StateVariableStates& st = svStates;
    st.holdPhase += smoothedCutoff / static_cast<float>(sampleRate);
    if (st.holdPhase >= 1.0f)
    {
        st.holdPhase -= std::floor(st.holdPhase);
        if (levelsPending)
        {
            levels = levelsFor(levelsQ);
            levelsPending = false;
        }
        st.held = std::round(levels * x) / levels;
    }
    return st.held;
}

namespace
{
float byMode(int mode, float lp, float bp, float hp)
{
    switch (mode)
    {
    case 0:
        return lp;
    case 1:
        return bp;
    case 2:
        return hp;
    default:
        return lp + hp;
    }
}

// Integrator limit of the "SEM" sections (about +30 dB above full scale).
constexpr float kSemRail = 32.0f;

float wasp(float v)
{
    return v >= 0.0f ? v / (1.0f + 3.0f * v) : v / (1.0f - 1.5f * v);
}
} // namespace

inline float TptEngine::section(float x, float& s1, float& s2) const
{
    const float hp = (x - (2.0f * R + g) * s1 - s2) * d;
    const float bp = s1 + g * hp;
    s1 = bp + g * hp;
    const float lp = s2 + g * bp;
    s2 = lp + g * bp;
    return byMode(mode, lp, bp, hp);
}

// Inline: processStateVariable and the pair step take it.
[[gnu::always_inline]] inline float TptEngine::foldStages(float x)
{
    // Each section feeds a sine folder with first-order antiderivative anti-aliasing.
    StateVariableStates& st = svStates;
    for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
    {
        const double w = static_cast<double>(section(x, st.s1[i], st.s2[i])) * st.foldDrive;
        const double wp = st.foldInput[i];
        double out;
        if (std::abs(w - wp) < 1e-5)
            out = std::sin(wp) + 0.5 * std::cos(wp) * (w - wp);
        else
            out = (-std::cos(w) - st.foldAnti[i]) / (w - wp);
        st.foldInput[i] = w;
        st.foldAnti[i] = -std::cos(w);
        x = static_cast<float>(out);
    }
    return x;
}

void TptEngine::processFolderPair(TptEngine& other, float& x0, float& x1)
{
    // Each engine's folder chain as processStateVariable's, one after the other: the
    // library's sines and cosines take them one at a time.
    x0 = foldStages(x0);
    x1 = other.foldStages(x1);
}

float TptEngine::processStateVariable(float x)
{
    StateVariableStates& st = svStates;
    switch (type)
    {
    case kSem:
    case kMs20:
    case kCs80:
    {
        std::array<float, 1> lane{x};
        saturatedSectionLanes<1>({this}, lane);
        return lane[0];
    }
    case kWavefolder:
        return foldStages(x);
    case kEdpWasp:
    {
        // Saturating state updates; the outputs are taken before the saturation.
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
        {
            const float hp = (x - (2.0f * R + g) * st.s1[i] - st.s2[i]) * d;
            const float bp = st.s1[i] + g * hp;
            const float lp = g * bp + st.s2[i];
            st.s1[i] = wasp(bp + g * hp);
            st.s2[i] = wasp(g * bp + lp);
            x = byMode(mode, lp, bp, hp);
        }
        return x;
    }
    default:
        // "SVF" and "Bitcrush" (whose input is already the held value).
        for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i) x = section(x, st.s1[i], st.s2[i]);
        return x;
    }
}

void TptEngine::processSectionPair(TptEngine& other, float& x0, float& x1)
{
    // The two chains of sections side by side, each as processStateVariable's.
    const std::array<TptEngine*, 2> engines{this, &other};
    std::array<float, 2> x{x0, x1};
    const auto longest = static_cast<std::size_t>(std::max(stages, other.stages));
    for (std::size_t i = 0; i < longest; ++i)
        for (std::size_t l = 0; l < 2; ++l)
        {
            TptEngine& e = *engines[l];
            if (i >= static_cast<std::size_t>(e.stages)) continue;
            x[l] = e.section(x[l], e.svStates.s1[i], e.svStates.s2[i]);
        }
    x0 = x[0];
    x1 = x[1];
}

void TptEngine::processWaspPair(TptEngine& other, float& x0, float& x1)
{
    if (other.stages != stages || other.mode != mode)
    {
        x0 = processStateVariable(x0);
        x1 = other.processStateVariable(x1);
        return;
    }
    // The "EDP Wasp" chain of processStateVariable with this engine in the first lane and
    // the other in the second; the last two lanes carry zeros and go unused. A lane's
    // saturator divides by the denominator of its own sign, as wasp does.
    using floatmath::FloatLanes;
    using floatmath::IntLanes;
    auto waspLanes = [](FloatLanes v)
    {
        const IntLanes rising = v >= 0.0f;
        return v / floatmath::select(rising, 1.0f + 3.0f * v, 1.0f - 1.5f * v);
    };
    StateVariableStates& a = svStates;
    StateVariableStates& b = other.svStates;
    const FloatLanes gv = {g, other.g, 0.0f, 0.0f};
    const FloatLanes Rv = {R, other.R, 0.0f, 0.0f};
    const FloatLanes dv = {d, other.d, 0.0f, 0.0f};
    FloatLanes x = {x0, x1, 0.0f, 0.0f};
    for (std::size_t i = 0; i < static_cast<std::size_t>(stages); ++i)
    {
        const FloatLanes s1 = {a.s1[i], b.s1[i], 0.0f, 0.0f};
        const FloatLanes s2 = {a.s2[i], b.s2[i], 0.0f, 0.0f};
        const FloatLanes hp = (x - (2.0f * Rv + gv) * s1 - s2) * dv;
        const FloatLanes bp = s1 + gv * hp;
        const FloatLanes lp = gv * bp + s2;
        const FloatLanes next1 = waspLanes(bp + gv * hp);
        const FloatLanes next2 = waspLanes(gv * bp + lp);
        a.s1[i] = next1[0];
        b.s1[i] = next1[1];
        a.s2[i] = next2[0];
        b.s2[i] = next2[1];
        switch (mode)
        {
        case 0:
            x = lp;
            break;
        case 1:
            x = bp;
            break;
        case 2:
            x = hp;
            break;
        default:
            x = lp + hp;
            break;
        }
    }
    x0 = x[0];
    x1 = x[1];
}

void TptEngine::processSaturatedSectionPair(TptEngine& other, float& x0, float& x1)
{
    std::array<float, 2> lanes{x0, x1};
    saturatedSectionLanes<2>({this, &other}, lanes);
    x0 = lanes[0];
    x1 = lanes[1];
}

// "SEM", "MS-20" and "CS-80" of N engines side by side, stage by stage, each engine with
// its own arithmetic in its own order, so that their saturators' chains overlap.
template <std::size_t N>
void TptEngine::saturatedSectionLanes(const std::array<TptEngine*, N>& engines, std::array<float, N>& xs)
{
    int longest = 0;
    for (const TptEngine* e : engines) longest = std::max(longest, e->stages);
    for (int stage = 0; stage < longest; ++stage)
        for (std::size_t l = 0; l < N; ++l)
        {
            TptEngine& e = *engines[l];
            if (stage >= e.stages) continue;
            StateVariableStates& st = e.svStates;
            const auto i = static_cast<std::size_t>(stage);
            const float g = e.g, R = e.R;
            float& x = xs[l];
            switch (e.type)
            {
            case kSem:
            {
                // The damping path saturates. Its share of the implicit solution is scaled by
                // the saturator's slope: with the damping left out of the denominator entirely
                // the section has a pole outside the unit circle at high cutoffs and low Q.
                float& s1 = st.s1[i];
                float& s2 = st.s2[i];
                const float t = exactTanh(s1);
                const float c = 1.0f / (1.0f + 2.0f * R * g * (1.0f - t * t) + g * g);
                const float hp = (x - 2.0f * R * t - g * s1 - s2) * c;
                const float bp = hp * g + s1;
                s1 = hp * g + bp;
                const float lp = bp * g + s2;
                s2 = bp * g + lp;
                // Rails: once the damping has saturated nothing else limits a cascade of
                // resonant sections, so the integrators stop at levels normal use never reaches.
                s1 = std::clamp(s1, -kSemRail, kSemRail);
                s2 = std::clamp(s2, -kSemRail, kSemRail);
                x = byMode(e.mode, lp, bp, hp);
                break;
            }
            case kMs20:
            {
                // Two one-poles per stage with saturating, DC-blocked feedback from the second.
                const float G = e.G;
                const float kk = (e.q - 0.1f) * 2.5f / 9.9f;
                const float f = kk * st.ms2[i];
                st.msBlocked[i] = f - st.msPrevious[i] + 0.9995f * st.msBlocked[i];
                st.msPrevious[i] = f;
                const float h = st.msBlocked[i];
                const float fb = exactTanh((h > 0.0f ? 1.5f : 0.8f) * h);
                const float w1 = (x - fb - st.ms1[i]) * G;
                const float lp1 = w1 + st.ms1[i];
                st.ms1[i] = lp1 + w1;
                const float w2 = (lp1 - st.ms2[i]) * G;
                const float lp2 = w2 + st.ms2[i];
                st.ms2[i] = lp2 + w2;
                switch (e.mode)
                {
                case 0:
                    x = lp2;
                    break;
                case 1:
                    x = lp1 - lp2;
                    break;
                case 2:
                    x = x - lp1;
                    break;
                default:
                    x = x - lp1 + lp2;
                    break;
                }
                break;
            }
            case kCs80:
            default:
            {
                const float in = exactTanh((1.0f + 0.2f * e.q) * x);
                const float hp = (in - (2.0f * R + g) * st.s1[i] - st.s2[i]) * e.d;
                const float bp = st.s1[i] + g * hp;
                st.s1[i] = bp + g * hp;
                const float lp = st.s2[i] + g * bp;
                st.s2[i] = lp + g * bp;
                x = e.mode == 0 ? lp : (e.mode == 2 ? hp : lp + hp);
                break;
            }
            }
        }
}

} // namespace vorla
