#include "Glouzhialm.h"

#include "host/FrameChunks.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"

namespace taviromnivar::Glouzhialm
{
using namespace equalisers;

namespace
{
double stepFor(double control, double scale)
{
    const double slow = 1.0 - control;
    return std::min(1.0, std::max(0.00001, slow * slow * slow * slow * slow * slow / scale));
}

// Both channels' envelopes side by side, one lane each, held for a block.
struct EnvelopePair
{
    StereoPair newest, middle, oldest, sum, phase, envelope;

    static EnvelopePair load(const EnvelopeCurve& l, const EnvelopeCurve& r)
    {
        return {pairOf(l.newest, r.newest), pairOf(l.middle, r.middle), pairOf(l.oldest, r.oldest),
                pairOf(l.sum, r.sum),       pairOf(l.phase, r.phase),   pairOf(l.envelope, r.envelope)};
    }
    void store(EnvelopeCurve& l, EnvelopeCurve& r) const
    {
        l = {newest[0], middle[0], oldest[0], sum[0], phase[0], envelope[0]};
        r = {newest[1], middle[1], oldest[1], sum[1], phase[1], envelope[1]};
    }
};

// The larger and the smaller of two pairs lane by lane, as std::max(a, b) and
// std::min(a, b) give them: b where a < b (or b < a), a otherwise (a non-number in either
// included).
inline StereoPair pairMax(StereoPair a, StereoPair b)
{
    return reinterpret_cast<StereoPair>(
        _mm_max_pd(reinterpret_cast<__m128d>(b), reinterpret_cast<__m128d>(a)));
}
inline StereoPair pairMin(StereoPair a, StereoPair b)
{
    return reinterpret_cast<StereoPair>(
        _mm_min_pd(reinterpret_cast<__m128d>(b), reinterpret_cast<__m128d>(a)));
}

// The envelopes' curve values for one frame: the peak detector with its linear release,
// the block sums moving down the three values as a lane's block ends, and the Bezier
// curve through them.
inline StereoPair follow(EnvelopePair& e, StereoPair x, double attackStep, double releaseStep)
{
    e.envelope = pairMax(e.envelope - releaseStep, pairMagnitude(x));
    e.phase += attackStep;
    e.sum += e.envelope * attackStep;
    const auto ends = e.phase > 1.0;
    if (anyLane(ends))
    {
        e.oldest = ends ? e.middle : e.oldest;
        e.middle = ends ? e.newest : e.middle;
        e.newest = ends ? e.sum : e.newest;
        e.phase = ends ? e.phase - 1.0 : e.phase;
        e.sum = ends ? splat<StereoPair>(0.0) : e.sum;
    }
    const StereoPair t = e.phase;
    return 0.5 * (((1.0 - t) * e.oldest + t * e.middle) * (1.0 - t) + e.middle +
                  ((1.0 - t) * e.middle + t * e.newest) * t);
}
} // namespace

template <typename T> void Glouzhialm::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    settings.retarget(param[kBaseFrq], param[kBaseRes], param[kOutput], scale);
    const ResonantSettings& s = settings;
    const double attackStep = stepFor(param[kAttack], scale);
    const double releaseStep = stepFor(param[kRelease], scale);
    const double moveFreqAmount = 2.0 * static_cast<double>(param[kMoveFrq]) - 1.0;
    const double moveResAmount = 1.0 - 2.0 * static_cast<double>(param[kMoveRes]);
    const double freqFloor = 0.004 / scale;

    // Both channels side by side, one lane each: the envelopes and the filters held in
    // pairs for the block, both sines taken one after the other. The frames are read,
    // guarded, stepped and dithered as pairs, and the whole takes the AVX forms where the
    // processor has them.
    EnvelopePair envelopes = EnvelopePair::load(envL, envR);
    StereoPair lowHeld = pairOf(filterL.low, filterR.low);
    StereoPair bandHeld = pairOf(filterL.band, filterR.band);
    const StereoPair freqCeiling = splat<StereoPair>(1.225);
    const StereoPair freqLeast = splat<StereoPair>(freqFloor);
    const StereoPair resoCeiling = splat<StereoPair>(1.0);
    const StereoPair resoLeast = splat<StereoPair>(0.001);
    inWideLanesWherePresent(
        [&]
        {
            // The envelopes and the filters in locals for the loop, so that they stay in
            // registers, not in the frame of the caller.
            EnvelopePair env = envelopes;
            StereoPair low = lowHeld;
            StereoPair band = bandHeld;
            // The frames left and the block's length as doubles, as glidePosition reads
            // them: a whole number steps down by one exactly.
            double framesLeft = static_cast<double>(sampleFrames);
            const double blockFrames = static_cast<double>(sampleFrames);
            const StereoPair glideFrom = pairOf(s.freqFrom, s.resoFrom);
            const StereoPair glideTo = pairOf(s.freqTo, s.resoTo);
            const bool dampingFalls = s.dampingFalls();
            double dampingBefore = s.resoFrom;
            const auto steps = [&](StereoPair& x)
            {
                framesLeft -= 1.0;
                const double t = framesLeft / blockFrames;
                // The frequency and the resonance glide side by side, each lane as glide
                // makes it.
                const StereoPair glided = glideFrom * t + glideTo * (1.0 - t);
                const double freq = glided[0];
                const double reso = glided[1];
                const double gain = s.gainAt(t, reso);
                if (dampingFalls) dampingBefore = carriedToDamping(dampingBefore, reso, low, band);
                const StereoPair curve = follow(env, x, attackStep, releaseStep);
                const StereoPair f = pairMin(freqCeiling, pairMax(freqLeast, curve * moveFreqAmount + freq));
                const StereoPair q = pairMin(resoCeiling, pairMax(resoLeast, curve * moveResAmount + reso));
                low = low + f * band;
                band = band + f * ((q * x - low) - q * band);
                const StereoPair half = band * 0.5;
                x = (low - pairOf(std::sin(half[0]), std::sin(half[1]))) * gain;
            };
            // The seeds carried as unsigned lanes, so that one copy of them lives across the
            // sines' calls.
            processFramePairs<T, decltype(steps)&, SeedLanes>(inputs, outputs, sampleFrames, ditherSeedL,
                                                              ditherSeedR, steps, kStandardFrame);
            envelopes = env;
            lowHeld = low;
            bandHeld = band;
        });
    envelopes.store(envL, envR);
    filterL.low = lowHeld[0];
    filterR.low = lowHeld[1];
    filterL.band = bandHeld[0];
    filterR.band = bandHeld[1];
}

template void Glouzhialm::processSamples<float>(float**, float**, int32);
template void Glouzhialm::processSamples<double>(double**, double**, int32);

TAVIR_REGISTER_EFFECT(Glouzhialm, kFilterCategory, 255, true,
                      "Glouzhialm is in loving memory of a dear friend.", "2026-03-14", {"Latest"})
} // namespace taviromnivar::Glouzhialm
