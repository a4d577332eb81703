// The prime-tap ambience: the mono sum runs into one long ring read by up to 163 taps
// at prime multiples of a common spacing, each placed by its prime's last digit and
// scaled by the prime. Every tap's share is truncated to a whole number before it is
// summed, which gives the wet signal its coarse grain; the taps creep outwards while a
// block plays, and a short box-filtered difference brightens the sum.
#pragma once

#include "AmbienceFrame.h"
#include "host/StereoPair.h"
#include "host/effects/shared/HeldScale.h"

#include <cstdint>
#include <iterator>
#include <immintrin.h>

namespace taviromnivar::ambience
{
inline constexpr EffectParam kPrimeTapParams[] = {
    numberParam("Sustain", "", 1.0f),
    numberParam("Grain", "", 0.7f),
    numberParam("Dry/Wet", "", 0.2f),
};

// Reduced: the engine runs at the reduced rate, and the kernel is normalised by its
// length in double rather than in single precision.
template <class Derived, bool Reduced> class PrimeTapAmbience : public EffectFrame<Derived, kPrimeTapParams>
{
public:
    static constexpr int32 kRingTop = 22050; // positions 0..22050; each write is mirrored 22050 above
    static constexpr int32 kTapTop = 164;

    PrimeTapAmbience()
    {
        primeTable[0] = 1;
        int32 count = 1;
        for (int32 n = 11; n <= 997; n += 2)
        {
            bool prime = true;
            for (int32 d = 3; d * d <= n; d += 2)
                if (n % d == 0) prime = false;
            if (prime) primeTable[count++] = n;
        }
        primeTable[165] = 998;
        primeTable[166] = 999;
        for (int32 k = 0; k <= kTapTop; ++k)
        {
            tapOffset[k] = primeTable[k];
            const double v = primeTable[k];
            switch (primeTable[k] % 10)
            {
            case 1:
                tapGainL[k] = 0.0;
                tapGainR[k] = v;
                break;
            case 3:
                tapGainL[k] = 0.25 * v;
                tapGainR[k] = 0.75 * v;
                break;
            case 7:
                tapGainL[k] = 0.75 * v;
                tapGainR[k] = 0.25 * v;
                break;
            default:
                tapGainL[k] = v;
                tapGainR[k] = 0.0;
                break;
            }
            tapGains[k] = _mm_set_pd(tapGainR[k], tapGainL[k]);
        }
    }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        if constexpr (Reduced) reduced.begin(this->sampleRate);
        // Outside 0..1 the taps would leave the ring and the drift walk past the tables.
        const double sustain = unitRange(this->param[0]);
        const double grain = unitRange(this->param[1]);
        tapCount = static_cast<int32>(grain * grain * 156.0 + 7.0);
        tapSpacing = static_cast<float>(sustain * sustain * (3280.0 / tapCount) + 2.0);
        wetDivisor = static_cast<float>(std::sqrt(static_cast<double>(tapCount)) * (tapCount * 4));
        carryGrainState(sumScale.ratioTo(wetDivisor));
        const float grainLength = static_cast<float>((1.0 - grain) * 9.0 + 1.0);
        float rem = grainLength;
        for (int i = 0; i < 10; ++i)
        {
            if (rem > 1.0f)
            {
                grainKernel[i] = 1.0;
                rem = static_cast<float>(rem - 1.0f);
            }
            else
            {
                grainKernel[i] = rem;
                rem = 0.0f;
            }
        }
        const double norm = Reduced ? std::fmax(1.0, (1.0 - grain) * 9.0 + 1.0)
                                    : std::fmax(1.0, static_cast<double>(grainLength));
        for (int i = 0; i < 10; ++i) grainKernel[i] /= norm;
        const double wet = this->param[2];
        const double dry = static_cast<float>(1.0 - static_cast<double>(this->param[2]));
        returnTaps();

        processFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                      [&](double& sampleL, double& sampleR)
                      {
                          double wetL = 0.0;
                          double wetR = 0.0;
                          if constexpr (Reduced)
                              reduced.step(wetL, wetR,
                                           [&](double& wL, double& wR) { engine(sampleL, sampleR, wL, wR); });
                          else
                              engine(sampleL, sampleR, wetL, wetR);
                          sampleL = dry * sampleL + wet * wetL;
                          sampleR = dry * sampleR + wet * wetR;
                      });
    }

protected:
    // The last tap sum and the grain stage's differences stand at the scale of the tap
    // count they were summed with, and leave divided by its divisor. When Grain changes
    // the count, they are carried to the new divisor: read on the new one as they stand,
    // the newest difference of a jump from 163 taps to 7 would come out some 40 dB above
    // either setting.
    void carryGrainState(double ratio)
    {
        if (ratio == 1.0) return;
        constexpr double kCeiling = 2147483647.0; // the reach of a 32-bit tap sum
        carryScaled(&lastSumL, 1, ratio, kCeiling);
        carryScaled(&lastSumR, 1, ratio, kCeiling);
        carryScaled(grainHistoryL, std::size(grainHistoryL), ratio, kCeiling);
        carryScaled(grainHistoryR, std::size(grainHistoryR), ratio, kCeiling);
    }

    void returnTaps()
    {
        for (int32 k = 1; k <= kTapTop; ++k)
            tapOffset[k] = static_cast<int32>(static_cast<float>(primeTable[k]) * tapSpacing);
    }

    // The grain stage of one channel: the tap sum plus its newest difference plus the
    // box-filtered difference, over the divisor.
    double grainStage(int32 tapSum, double& lastSum, double* history) const
    {
        const double s = static_cast<double>(tapSum);
        const double diff = s - lastSum;
        lastSum = s;
        for (int i = 9; i > 0; --i) history[i] = history[i - 1];
        history[0] = static_cast<double>(static_cast<float>(diff));
        float acc = static_cast<float>(grainKernel[0] * history[0]);
        for (int i = 1; i < 10; ++i) acc = static_cast<float>(acc + grainKernel[i] * history[i]);
        acc = static_cast<float>(acc + diff);
        return (static_cast<double>(acc) + s) / static_cast<double>(wetDivisor);
    }

    static int32 saturated(int64_t sum)
    {
        if (sum > INT32_MAX) return INT32_MAX;
        if (sum < INT32_MIN) return INT32_MIN;
        return static_cast<int32>(sum);
    }

    void engine(double inL, double inR, double& wetL, double& wetR)
    {
        if (writeIndex < 0 || writeIndex > kRingTop) writeIndex = kRingTop;
        const double m = inR + inL;
        delayRing[writeIndex] = m;
        delayRing[writeIndex + kRingTop] = m;
        ++sweepCounter;
        --writeIndex;
        if (static_cast<float>(sweepCounter) > tapSpacing)
        {
            sweepCounter = 1;
            tapOffset[sweepIndex] += sweepDirection;
            ++sweepIndex;
            if (sweepIndex > tapCount)
            {
                sweepIndex = 1;
                if (sweepDirection == 1)
                {
                    if (static_cast<float>(tapOffset[1]) > tapSpacing * 11.0f + 1000.0f) sweepDirection = -1;
                }
                else if (tapSpacing * 11.0f > static_cast<float>(tapOffset[1]))
                {
                    sweepDirection = 1;
                    returnTaps();
                }
            }
        }
        // Every tap truncated and summed, both channels at once.
        __m128d sum = _mm_setzero_pd();
        if (tapCount >= 1 && tapCount <= kTapTop) sum = wideLanes() ? wideTapSums() : tapSums();
        const int64_t sumL = static_cast<int64_t>(_mm_cvtsd_f64(sum));
        const int64_t sumR = static_cast<int64_t>(_mm_cvtsd_f64(_mm_unpackhi_pd(sum, sum)));
        wetR = grainStage(saturated(sumR), lastSumR, grainHistoryR);
        wetL = grainStage(saturated(sumL), lastSumL, grainHistoryL);
    }

    // The products and the sums are held inside 32 bits (a non-number adds nothing).
    // Both channels' products of a tap are truncated side by side, as truncateToInt
    // would: held to the 32-bit range, a non-number made 0, then cut toward zero. The
    // whole numbers are summed in doubles, exactly (164 of them stay far below 2^53), so
    // in any order: here in two running sums that take alternate taps.
    __m128d tapSums() const
    {
        const __m128d lowest = _mm_set1_pd(-2147483648.0);
        const __m128d highest = _mm_set1_pd(2147483647.0);
        const auto truncated = [&](int32 k)
        {
            const __m128d product =
                _mm_mul_pd(_mm_set1_pd(delayRing[tapOffset[k] + writeIndex]), tapGains[k]);
            const __m128d held = _mm_min_pd(_mm_max_pd(product, lowest), highest);
            const __m128d number = _mm_and_pd(held, _mm_cmpeq_pd(product, product));
            return _mm_cvtepi32_pd(_mm_cvttpd_epi32(number));
        };
        __m128d sumOdd = _mm_setzero_pd();
        __m128d sumEven = _mm_setzero_pd();
        int32 k = 1;
        for (; k + 1 <= tapCount; k += 2)
        {
            sumOdd = _mm_add_pd(sumOdd, truncated(k));
            sumEven = _mm_add_pd(sumEven, truncated(k + 1));
        }
        if (k <= tapCount) sumOdd = _mm_add_pd(sumOdd, truncated(k));
        return _mm_add_pd(sumOdd, sumEven);
    }

    // Taps k and k + 1 of both channels, truncated as tapSums truncates each.
    [[gnu::target("avx"), gnu::always_inline]] __m256d wideTruncated(int32 k, __m256d lowest,
                                                                     __m256d highest) const
    {
        const __m256d taps = _mm256_set_m128d(_mm_set1_pd(delayRing[tapOffset[k + 1] + writeIndex]),
                                              _mm_set1_pd(delayRing[tapOffset[k] + writeIndex]));
        const __m256d product =
            _mm256_mul_pd(taps, _mm256_loadu_pd(reinterpret_cast<const double*>(&tapGains[k])));
        const __m256d held = _mm256_min_pd(_mm256_max_pd(product, lowest), highest);
        const __m256d number = _mm256_and_pd(held, _mm256_cmp_pd(product, product, _CMP_EQ_OQ));
        return _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(number));
    }

    // The same with two taps to a wide value, each lane with the operations of its tap
    // and channel, in two running sums of tap pairs.
    [[gnu::target("avx")]] __m128d wideTapSums() const
    {
        const __m256d lowest = _mm256_set1_pd(-2147483648.0);
        const __m256d highest = _mm256_set1_pd(2147483647.0);
        __m256d sumA = _mm256_setzero_pd();
        __m256d sumB = _mm256_setzero_pd();
        int32 k = 1;
        for (; k + 3 <= tapCount; k += 4)
        {
            sumA = _mm256_add_pd(sumA, wideTruncated(k, lowest, highest));
            sumB = _mm256_add_pd(sumB, wideTruncated(k + 2, lowest, highest));
        }
        if (k + 1 <= tapCount)
        {
            sumA = _mm256_add_pd(sumA, wideTruncated(k, lowest, highest));
            k += 2;
        }
        const __m256d both = _mm256_add_pd(sumA, sumB);
        __m128d sum = _mm_add_pd(_mm256_castpd256_pd128(both), _mm256_extractf128_pd(both, 1));
        if (k <= tapCount)
        {
            const __m128d product =
                _mm_mul_pd(_mm_set1_pd(delayRing[tapOffset[k] + writeIndex]), tapGains[k]);
            const __m128d held = _mm_min_pd(_mm_max_pd(product, _mm256_castpd256_pd128(lowest)),
                                            _mm256_castpd256_pd128(highest));
            const __m128d number = _mm_and_pd(held, _mm_cmpeq_pd(product, product));
            sum = _mm_add_pd(sum, _mm_cvtepi32_pd(_mm_cvttpd_epi32(number)));
        }
        return sum;
    }

    ReducedRate reduced;
    HeldScale sumScale; // the divisor the tap sums held were last summed for
    double delayRing[45102] = {};
    int32 writeIndex = 0;
    int32 primeTable[171] = {};
    int32 tapOffset[171] = {};
    double tapGainL[171] = {};
    double tapGainR[171] = {};
    // Each tap's left and right gains side by side.
    __m128d tapGains[171] = {};
    int32 sweepIndex = 2;
    int32 sweepDirection = 1;
    int32 sweepCounter = 1;
    double grainHistoryL[11] = {};
    double grainHistoryR[11] = {};
    double grainKernel[11] = {};
    double lastSumL = 0.0;
    double lastSumR = 0.0;
    // The block's working values.
    int32 tapCount = 7;
    float tapSpacing = 2.0f;
    float wetDivisor = 1.0f;
};
} // namespace taviromnivar::ambience
