// A loudness maximiser: boost, then a clip level that sinks a little at each peak over
// it and recovers slowly, with a soft corner against the previous output. What was
// clipped off is kept in a ring and fed back as treble and bass enhancement.
#pragma once

#include "SaturationCurves.h"
#include "host/LibraryMath.h"

namespace taviromnivar::MQHork7
{
inline const char* const kModes[] = {"Normal", "Atten", "Clips"};

inline constexpr EffectParam kParams[] = {
    numberParam(
        "Boost", "dB", 0.0f, [](double v) { return v * 18.0; }, [](double x) { return x / 18.0; }),
    numberParam("Soften", "", 0.5f),
    numberParam("Enhance", "", 0.5f),
    modeParam("Mode", 0.0f, kModes),
};

class MQHork7 : public EffectFrame<MQHork7, kParams>
{
public:
    static constexpr const char* effectName = "MQHork7";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    enum
    {
        kBoost,
        kSoften,
        kEnhance,
        kMode,
        kParamCount
    };

    static constexpr int32 kRingHalf = 11020;
    static constexpr int32 kRingSize = 22200;
    // The furthest a tap may reach past the write position and stay inside the ring.
    static constexpr int32 kFurthestTap = kRingSize - 1 - kRingHalf - 127;

    struct Channel
    {
        double previous = 0.0;
        double bass = 0.0;
        double bassSmoothA = 0.0;
        double bassSmoothB = 0.0;
        double clipLevel = 0.99;
        float excessRing[kRingSize] = {};
        // How many entries of the ring are not zero. Every entry is +0 or above (the
        // excess is at least +0, never a NaN), so at 0 every tap reads +0.
        int32 nonzeroExcess = 0;
    };

    // The constants of one block.
    struct Block
    {
        double inputGain;
        double softness;
        double hardness;
        double trebleAmount;
        double trebleGain;
        double bassAmount;
        double g;
        double h;
        // At Enhance 0 the bass smoothers' share g is 0 and they stop where a higher Enhance
        // left them: the Clips mode, which adds the bass whatever Enhance, then held that as an
        // offset for ever (0.9 after full-scale noise). They let go instead (StoppedMemory.h);
        // held at 0 from the start they stay at 0.
        StoppedMemoryRelease smootherRelease;
        int mode;
        int offA, offB, offC;
        double fA, fB, fC;
        int32 s1, s2;
    };

    Block startBlock() const;
    static void channelFrame(double& xL, double& xR, Channel& l, Channel& r, int32 p, const Block& b);

    Channel left;
    Channel right;
    int32 excessRingPos = 0;
};

// The two channels share nothing but the ring position and the block, so each step is
// taken for both side by side: their long chains of taps overlap instead of following
// one another.
inline void MQHork7::channelFrame(double& xL, double& xR, Channel& l, Channel& r, int32 p, const Block& b)
{
    using saturation::signedUnless;
    Channel* const ch[2] = {&l, &r};
    double x[2] = {xL, xR};
    // 1. Boost.
    if (b.inputGain != 1.0)
        for (double& v : x) v *= b.inputGain;
    // 2. The excess over the clip level the previous frame left.
    double excess[2];
    for (int c = 0; c < 2; ++c) excess[c] = std::max(0.0, std::fabs(x[c]) - ch[c]->clipLevel);
    // 3. Into the ring, twice, so that reads ahead of p never wrap.
    for (int c = 0; c < 2; ++c)
    {
        const float entry = static_cast<float>(excess[c]);
        for (float* slot : {&ch[c]->excessRing[p], &ch[c]->excessRing[p + kRingHalf]})
        {
            ch[c]->nonzeroExcess += static_cast<int32>(entry != 0.0f) - static_cast<int32>(*slot != 0.0f);
            *slot = entry;
        }
    }
    // 4. Treble from three fractional taps, each a blend of three entries with a
    //    curvature correction computed in single precision.
    double treble[2] = {0.0, 0.0};
    if (b.trebleAmount > 0.0)
    {
        const auto q = [](float a, float bb, float c) { return ((a - bb) - (bb - c)) / 50.0f; };
        const auto tap = [&](const float* ring, int off, double frac, double sign)
        {
            const float a = ring[p + off], bb = ring[p + off + 1], c = ring[p + off + 2];
            return sign * static_cast<double>(a) * (1.0 - frac) + sign * static_cast<double>(bb) +
                   sign * static_cast<double>(c) * frac - sign * static_cast<double>(q(a, bb, c));
        };
        for (int c = 0; c < 2; ++c)
        {
            const float* ring = ch[c]->excessRing;
            const double termC = tap(ring, b.offC, b.fC, -1.0);
            const double termB = tap(ring, b.offB, b.fB, 1.0);
            const double termA = tap(ring, b.offA, b.fA, -1.0);
            treble[c] = ((termC * b.trebleGain + termB) * b.trebleGain + termA) * b.trebleGain;
        }
    }
    // 5. Treble shaping.
    for (double& t : treble) t = signedUnless(sineSkippingZero(std::fabs(t) * b.hardness), t);
    // 6. Bass from prime-spaced taps at two spacings.
    if (b.bassAmount > 0.0 && l.nonzeroExcess == 0 && r.nonzeroExcess == 0)
    {
        // Every tap reads +0: taking +0 away leaves any value as it was, and adding it
        // does too once the sum is not -0, so the taps' 32 additions give what one gives.
        for (Channel* c : ch) c->bass = (((b.h * c->bass) * b.h) * b.h + 0.0) * b.h;
    }
    else if (b.bassAmount > 0.0)
    {
        static constexpr int32 kPrimes[] = {127, 113, 109, 107, 103, 101, 97, 89, 83, 79, 73,
                                            71,  67,  61,  59,  53,  47,  43, 41, 37, 31, 29,
                                            23,  19,  17,  13,  11,  7,   5,  3,  2,  1};
        const float* ringL = l.excessRing;
        const float* ringR = r.excessRing;
        double bassL = b.h * l.bass;
        double bassR = b.h * r.bass;
        for (const int32 k : kPrimes)
        {
            bassL -= static_cast<double>(ringL[p + b.s1 + k]);
            bassR -= static_cast<double>(ringR[p + b.s1 + k]);
        }
        bassL *= b.h;
        bassR *= b.h;
        bassL *= b.h;
        bassR *= b.h;
        for (const int32 k : kPrimes)
        {
            bassL += static_cast<double>(ringL[p + b.s2 + k]);
            bassR += static_cast<double>(ringR[p + b.s2 + k]);
        }
        l.bass = bassL * b.h;
        r.bass = bassR * b.h;
    }
    // 7. Bass shaping through two smoothers.
    double s[2];
    for (int c = 0; c < 2; ++c)
        s[c] = signedUnless(sineSkippingZero(std::fabs(ch[c]->bass) * b.softness), ch[c]->bass);
    const bool smoothersLetGo = b.smootherRelease.releases();
    for (int c = 0; c < 2; ++c)
    {
        if (smoothersLetGo)
            b.smootherRelease.apply(ch[c]->bassSmoothA);
        else
            ch[c]->bassSmoothA = s[c] * b.g + (1.0 - b.g) * ch[c]->bassSmoothA;
    }
    for (int c = 0; c < 2; ++c)
        s[c] = signedUnless(sineSkippingZero(std::fabs(ch[c]->bassSmoothA)), ch[c]->bassSmoothA);
    for (int c = 0; c < 2; ++c)
    {
        if (smoothersLetGo)
            b.smootherRelease.apply(ch[c]->bassSmoothB);
        else
            ch[c]->bassSmoothB = s[c] * b.g + (1.0 - b.g) * ch[c]->bassSmoothB;
    }
    for (int c = 0; c < 2; ++c)
        ch[c]->bass = 2.0 * signedUnless(sineSkippingZero(std::fabs(ch[c]->bassSmoothB)), ch[c]->bassSmoothB);
    for (int c = 0; c < 2; ++c)
    {
        Channel& h = *ch[c];
        double& v = x[c];
        // 8. Enhancement.
        if (b.trebleAmount > 0.0) v = v + (1.0 - std::fabs(v * b.hardness)) * treble[c];
        if (b.bassAmount > 0.0) v = v + (1.0 - std::fabs(v * b.softness)) * h.bass;
        // 9. The clip level sinks at a peak while above 0.9 and recovers slowly.
        double level = h.clipLevel;
        if (v > level && level > 0.9) level -= 0.01;
        if (v < -level && level > 0.9) level -= 0.01;
        if (level < 0.99) level += 0.00001;
        h.clipLevel = level;
        // 10. Soft corner against the previous output.
        double prev = h.previous;
        if (prev >= level) prev = (v < level) ? level * b.hardness + v * b.softness : level;
        if (prev <= -level) prev = (v > -level) ? v * b.softness - level * b.hardness : -level;
        if (v > level) v = (level > prev) ? prev * b.softness + level * b.hardness : level;
        if (v < -level) v = (prev > -level) ? prev * b.softness - level * b.hardness : -level;
        h.previous = v;
        // 11. Mode.
        if (b.mode == 1)
            v = v / b.inputGain;
        else if (b.mode == 2)
            v = (excess[c] + treble[c]) + h.bass;
        // 12. Every mode is limited to the clip level.
        if (v > level) v = level;
        if (v < -level) v = -level;
    }
    xL = x[0];
    xR = x[1];
}

inline MQHork7::Block MQHork7::startBlock() const
{
    using saturation::clampedIndex;
    const double scale = overallScale(sampleRate);
    Block b{};
    b.inputGain = saturation::dbToGain(static_cast<double>(param[kBoost]) * 18.0);
    b.softness = static_cast<double>(param[kSoften]) * 0.3819660112501051;
    b.hardness = 1.0 - b.softness;
    b.trebleAmount = static_cast<double>(param[kEnhance]) * 0.307;
    b.trebleGain = b.trebleAmount * b.trebleAmount * b.trebleAmount * 0.416;
    b.bassAmount = static_cast<double>(param[kEnhance]) * 0.796;
    b.g = b.bassAmount / 53.0;
    b.h = 2.0 * b.g + 0.81;
    b.smootherRelease = StoppedMemoryRelease::forCoefficient(b.g, sampleRate);
    b.mode = modeIndex(param[kMode], 2.999);
    // The taps stay inside the ring whatever the rate; up to 398,233 Hz none needs the
    // limit.
    const auto fractional = [&](double distance, int& off, double& frac)
    {
        const double whole = std::floor(distance);
        off = clampedIndex(whole, 0, kFurthestTap - 2);
        frac = distance - whole;
    };
    const double dA = scale * 1.84;
    fractional(dA, b.offA, b.fA);
    fractional(dA * 1.9, b.offB, b.fB);
    fractional(dA * 2.7, b.offC, b.fC);
    b.s1 = clampedIndex(std::floor(scale * 612.0), 0, kFurthestTap);
    b.s2 = clampedIndex(std::floor((scale * 612.0) * 2.0), 0, kFurthestTap);
    return b;
}

template <typename T> void MQHork7::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const Block b = startBlock();
    saturation::processFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                                 [&](double& sampleL, double& sampleR)
                                 {
                                     int32 p = excessRingPos;
                                     if (p < 0 || p > kRingHalf)
                                     {
                                         p = kRingHalf;
                                         excessRingPos = kRingHalf;
                                     }
                                     excessRingPos = p - 1;
                                     channelFrame(sampleL, sampleR, left, right, p, b);
                                 });
}
} // namespace taviromnivar::MQHork7
