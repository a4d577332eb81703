/*
 * Turns the selector into an algorithm and a word length once per block, then runs each sample
 * through one switch. The word-length reducers work on samples scaled to whole steps and are
 * scaled back afterwards; the monitors take and return the sample at its own level. Both channels
 * use the same code through a bundle of references to their state, while the pattern counter and
 * the flip are common to both and advance by frame.
 */
#include "Nebretoalt.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/WideLanes.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar::Nebretoalt
{
TAVIR_REGISTER_EFFECT(
    Nebretoalt, dithers::kDithersCategory, 168, true,
    "Nebretoalt is a switchable selection of dithers in 16 and 24 bit, plus monitoring tools.", "2023-04-12",
    {})

const char* typeLabel(int position)
{
    // These edges at 10 and 21 are the ones processSamples uses to choose the word length, so they
    // have to move together.
    if (position <= 10) return "16";
    if (position <= 21) return "24";
    if (position <= 23) return "s";
    return "evaerk";
}

namespace
{
// Counts from 1 in the order of the selector's words, since the algorithm is computed from the
// position; reordering one without the other would select the wrong process.
enum Algorithm
{
    kTrunc = 1,
    kFlat,
    kTpdf,
    kJeing,
    kBrJeing,
    kGiask,
    kKoTraet,
    kLudrerk,
    kNoaseik,
    kBryrodr,
    kGttz,
    kKwelmTu,
    kGraemTu,
    kTreidwa
};

double limitUnit(double x)
{
    return inlineFmax(inlineFmin(x, 1.0), -1.0);
}

// The gain after low-pass stage k: 1 + 0.315 * 0.75^k, and 1 after the last.
double stageGain(int k)
{
    return k < kLowpassStages - 1 ? 1.0 + 0.315 * std::pow(0.75, k) : 1.0;
}
} // namespace

template <typename T> void Nebretoalt::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    // The factor just under 25 keeps a setting of 1.0 at position 24. The default 0.86 gives
    // 21.499, so position 21, algorithm 11 (kGttz) at 24 bits; position 11 comes back to algorithm
    // 1.
    const int32 position = truncateToInt(static_cast<double>(param[kType]) * 24.999);
    const int32 algorithm = position <= 10 ? position + 1 : position - 10;
    const bool bits24 = position >= 11 && position <= 21;
    const bool wordLength = algorithm <= kGttz;
    const double iirAmount = kLowpassBase / overallScale(sampleRate);
    // Worked out ahead of the frames, as the powers would otherwise be taken for every stage of
    // every sample.
    double gains[kLowpassStages];
    for (int k = 0; k < kLowpassStages; ++k) gains[k] = stageGain(k);

    // The bundle is const but its members are references and pointers, so assignments through it
    // change the effect's own state.
    const auto channel = [&](const Channel& ch, double dry, int32 step)
    {
        double x = dry;
        if (wordLength)
        {
            // The carried error is in input units, so it comes off before the scaling.
            if (algorithm == kLudrerk) x = dry - ch.noiseShaping;
            x *= dithers::kSteps16;
            if (bits24) x *= 256.0;
        }
        // A copy: cases that are given s leave the stored seed alone, while those given ch.seed
        // can advance it.
        const uint32 s = ch.seed;
        switch (algorithm)
        {
        case kTrunc:
            x = std::floor(x);
            break;
        case kFlat:
            // With x at 3.2, a draw of 0.9 floors 3.6 to 3 and a draw of 0.2 floors 2.9 to 2.
            x = std::floor((dithers::fraction(s) + x) - 0.5);
            break;
        case kTpdf:
        {
            // The second value needs a seed of its own, or it would equal the first and the sum
            // would no longer be triangular.
            const uint32 s1 = xorshift32(s);
            ch.seed = s1;
            x = std::floor(((dithers::fraction(s) + x) + dithers::fraction(s1)) - 1.0);
            break;
        }
        case kJeing:
        {
            // Here lastSample holds the previous uniform value, not audio as it does for kKwelmTu.
            const double current = dithers::fraction(s);
            x = std::floor((current + x) - ch.lastSample);
            ch.lastSample = current;
            break;
        }
        case kBrJeing:
            x = std::floor(dithers::nineTapNoise(s, ch.groove.noiseStages) + x);
            break;
        case kGiask:
            x = dithers::fourBackRound(x, dithers::fraction(s), ch.groove.noiseStages + 1);
            break;
        case kKoTraet:
            x = std::floor(static_cast<double>(step) + x);
            break;
        case kLudrerk:
            x = dithers::grooveRound(x, ch.seed, ch.groove);
            break;
        case kNoaseik:
            x = dithers::noaseikexRound(dithers::noaseikexBias(x), ch.seed, ch.lastFraction, flip);
            break;
        case kBryrodr:
            x = dithers::benfordBiasedRound(x, ch.digitCounts, s, ch.digitRun);
            break;
        case kGttz:
        {
            bool full = false;
            x = dithers::benfordChoose(x, ch.digitCounts, dithers::DigitLift::FiveSteps, false, full,
                                       ch.digitRun);
            ch.digitCounts[10] *= 0.5;
            break;
        }
        case kKwelmTu:
        {
            // Shows the change between samples, so a constant input gives 0; a jump of about 0.434
            // or more reaches the limit.
            const double d = x - ch.lastSample;
            ch.lastSample = x;
            x = limitUnit(d * kSlewGain);
            break;
        }
        case kGraemTu:
            x *= kLowpassDrive;
            for (int k = 0; k < kLowpassStages; ++k)
            {
                // The stage keeps its value before the gain, so the gain feeds the next stage but
                // never builds up in this one's memory.
                onePoleToward(ch.lowpassStages[k], x, iirAmount);
                x = ch.lowpassStages[k] * gains[k];
            }
            x = limitUnit(x);
            break;
        case kTreidwa:
            x = dithers::outlineNoiseStep(x, ch.lastSample, ch.lastOut, ch.seed);
            break;
        default:
            break; // beyond the positions: the guarded input passes
        }
        // Undoes the scaling by 256 exactly, the factor being a power of two.
        if (bits24) x *= 0.00390625;
        if (wordLength) x *= dithers::kStep16;
        if (algorithm == kLudrerk)
        {
            // The float operation measures its error against the input as a float holds it.
            const double measured =
                std::is_same_v<T, float> ? static_cast<double>(static_cast<float>(dry)) : dry;
            // What remains is the error of the last reduction alone. In steps: 3.4 coming out as 3
            // leaves -0.4, so the next 3.4 enters as 3.8; if that comes out as 4, 0.2 is left.
            ch.noiseShaping = (x - measured) + ch.noiseShaping;
        }
        return x;
    };

    // Declared before the bundles that refer to them, and started afresh for each block.
    dithers::DigitRun runL, runR;
    // Filled by position in the order of the struct's members; two doubles swapped here would
    // still compile.
    const Channel left{digitCountsL, noiseShapingL,  lastFractionL, grooveL, lastSampleL,
                       lastOutL,     lowpassStagesL, ditherSeedL,   runL};
    const Channel right{digitCountsR, noiseShapingR,  lastFractionR, grooveR, lastSampleR,
                        lastOutR,     lowpassStagesR, ditherSeedR,   runR};
    inWideLanesWherePresent(
        [&]
        {
            processFrames<T>(
                inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
                [&](double& sampleL, double& sampleR)
                {
                    // Asked for once per frame so both channels get the same step, and only for
                    // kKoTraet, so other positions leave the pattern where it was.
                    const int32 step = algorithm == kKoTraet ? dithers::patternStep(patternCounter, flip) : 0;
                    sampleL = channel(left, sampleL, step);
                    sampleR = channel(right, sampleR, step);
                    // Turns after both channels, whichever algorithm runs, so left and right see
                    // the same flip within a frame.
                    flip = !flip;
                },
                kUnditheredSilencingFrame);
        });
}

// The template's body is in this source file, so both sample types are instantiated here for
// callers elsewhere to link against.
template void Nebretoalt::processSamples<float>(float**, float**, int32);
template void Nebretoalt::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::Nebretoalt
