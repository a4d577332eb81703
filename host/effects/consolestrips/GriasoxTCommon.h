// The GriasoxT console strips: one control surface of 37 parameters and one chain. The
// input is split into air (top), fire (middle) and stone (bottom), each with its level;
// fire and stone each have a compressor and a gate; four resonant band-pass bands are
// added in parallel; a six-pole highpass and lowpass are spread over the chain; pan and
// fader lead into a top stage that clips at a level set by Top dB and delays the signal
// by an amount that follows its level. The buss opens with the golden decode, the
// channel closes with the golden encode, the pre strip has neither.
#pragma once

#include "StripBlocks.h"
#include "host/LibraryMath.h"
#include "host/effects/shared/BiquadDesigns.h"
#include "host/effects/shared/Constants.h"
#include "host/effects/shared/PredictorGain.h"

namespace taviromnivar::strips
{
enum
{
    // The order has to match kGriasoxTParams. From Tr Freq on, each band takes three slots in a
    // row for frequency, level and resonance, because processSamples steps through them by 3.
    kTHighpas,
    kTLowpass,
    kTAir,
    kTFire,
    kTStone,
    kTRange,
    kTFcThrs,
    kTScThrs,
    kTFcRati,
    kTScRati,
    kTFcAtk,
    kTScAtk,
    kTFcRls,
    kTScRls,
    kTFgThrs,
    kTSgThrs,
    kTFgRati,
    kTSgRati,
    kTFgSust,
    kTSgSust,
    kTFgRls,
    kTSgRls,
    kTTrFreq,
    kTTreble,
    kTTrReso,
    kTHmFreq,
    kTHighMid,
    kTHmReso,
    kTLmFreq,
    kTLowMid,
    kTLmReso,
    kTBsFreq,
    kTBass,
    kTBsReso,
    kTTopDb,
    kTPan,
    kTFader,
    kTParamCount
};

inline double topDbShown(double v)
{
    // The knob's 0 to 1 shows as 70 to 140; topDbFromText is the exact reverse, so a typed 105
    // gives 0.5. The same formula is written out again in processSamples, and the two must agree.
    return v * 70.0 + 70.0;
}
inline double topDbFromText(double n)
{
    return (n - 70.0) / 70.0;
}

inline constexpr EffectParam kGriasoxTParams[] = {
    numberParam("Highpas", "", 0.0f),
    numberParam("Lowpass", "", 0.0f),
    numberParam("Air", "", 0.5f),
    numberParam("Fire", "", 0.5f),
    numberParam("Stone", "", 0.5f),
    numberParam("Range", "", 0.5f),
    numberParam("FC Thrs", "", 1.0f),
    numberParam("SC Thrs", "", 1.0f),
    numberParam("FC Rati", "", 1.0f),
    numberParam("SC Rati", "", 1.0f),
    numberParam("FC Atk", "", 0.5f),
    numberParam("SC Atk", "", 0.5f),
    numberParam("FC Rls", "", 0.5f),
    numberParam("SC Rls", "", 0.5f),
    numberParam("FG Thrs", "", 0.0f),
    numberParam("SG Thrs", "", 0.0f),
    numberParam("FG Rati", "", 1.0f),
    numberParam("SG Rati", "", 1.0f),
    numberParam("FG Sust", "", 0.5f),
    numberParam("SG Sust", "", 0.5f),
    numberParam("FG Rls", "", 0.5f),
    numberParam("SG Rls", "", 0.5f),
    numberParam("Tr Freq", "", 0.5f),
    numberParam("Treble", "", 0.5f),
    numberParam("Tr Reso", "", 0.5f),
    numberParam("HM Freq", "", 0.5f),
    numberParam("HighMid", "", 0.5f),
    numberParam("HM Reso", "", 0.5f),
    numberParam("LM Freq", "", 0.5f),
    numberParam("LowMid", "", 0.5f),
    numberParam("LM Reso", "", 0.5f),
    numberParam("Bs Freq", "", 0.5f),
    numberParam("Bass", "", 0.5f),
    numberParam("Bs Reso", "", 0.5f),
    numberParam("Top dB", "dB", 0.5f, topDbShown, topDbFromText),
    numberParam("Pan", "", 0.5f),
    numberParam("Fader", "", 0.5f),
};

// Chosen at compile time. It decides the golden curve at either end, the cutoff laws and whether
// they glide, and the fader scale.
enum class TStrip
{
    Buss,
    Channel,
    Pre,
};

// One resonant band: three band-pass sections whose gain follows the band's own input.
struct TBand
{
    double frequency = 0.0, q = 0.0, gain = 0.0, modulation = 0.0;
    double coef[3][3] = {}; // per section: a0, b1, b2
    double state[3][2][2] = {};
    double out[2] = {};

    void blockStart(double pf, double pg, double pr, double span, double base, double sampleRate,
                    double highest)
    {
        // The cube gives the low end of the knob more travel: the treble band at 0.5 sits at 0.125
        // * 14500 + 1500 = 3312.5 Hz. The limits keep the fraction of the rate between 0.0001 and
        // highest.
        frequency = std::max((pf * pf * pf * span + base) / sampleRate, 0.0001);
        frequency = std::min(frequency, highest);
        modulation = pg;
        // The middle of the knob is 0 and mutes the band. Below it the gain is negative down to
        // -1, so the band is subtracted from the chain; above it the doubling takes it up to 2.
        gain = 2.0 * pg - 1.0;
        if (gain > 0.0) gain += gain;
        // The terms add up to sqrt(frequency) + pg + (1 - pr) squared, so a higher Reso lowers q.
        // For pg of 0 or more it stays at 0.01 or above, because the frequency has a floor.
        q = (((std::sqrt(frequency) + 0.5 * pg + 0.5) - (1.0 - (1.0 - pr) * (1.0 - pr))) + 0.5) + 0.5 * pg;
        const double K = bilinearK(frequency);
        for (int s = 0; s < 3; ++s)
        {
            const BiquadCoefficients c = bilinearBandpass(K, q * kSixPoleQ[s]);
            coef[s][0] = c.a0;
            coef[s][1] = c.b1;
            coef[s][2] = c.b2;
        }
    }

    void run(int ch, double x)
    {
        // The gain acts on the way in and again on the way out, with its sign kept by the second:
        // a gain of 1 stays 1, while 2 gives 2 * 2 * 2 = 8 through the extra factor at the end.
        double e = x * std::fabs(gain);
        for (int s = 0; s < 3; ++s)
        {
            // The feed coefficient moves with the signed input of this section, so the two halves
            // of a wave are treated differently. It is limited to 1 to bound the drive on loud
            // input.
            const double a = std::min(1.0, std::fabs((modulation * e + 1.0) * coef[s][0]));
            double(&z)[2] = state[s][ch];
            const double y = a * e + z[0];
            z[0] = z[1] - coef[s][1] * y;
            z[1] = -a * e - coef[s][2] * y;
            e = y;
        }
        double o = e * gain;
        if (gain > 1.0) o *= gain;
        out[ch] = o;
    }
};

// The air split of one channel: a predicted history whose difference from the input is
// the air; the rest (the lows) goes on to the fire/stone crossover.
struct AirSplit
{
    double hist[4] = {}; // newest first
    double lowsPrev = 0.0;
    double blend = 0.0;

    double lows(double x, double airLimit, double airCoef)
    {
        const double p = (((hist[0] - 2.0 * hist[1]) + hist[2]) - 0.5 * hist[3]) - 0.5 * x;
        // Half of the old blend plus half of the prediction error, held at airLimit: the worse the
        // prediction fits, the more of it enters the history.
        blend = std::min(airLimit, 0.5 * std::fabs(x - p) + 0.5 * blend);
        hist[3] = hist[2];
        hist[2] = hist[1];
        hist[1] = hist[0];
        // The history stores the input with the blended prediction added, so later predictions
        // build on earlier ones. The older slots must have moved down first.
        hist[0] = x + blend * p;
        const double m = x - (airCoef * x + 0.5 * p);
        // The mean of two neighbouring values cancels a tone at half the sample rate. The caller
        // takes the input minus this result as air, so that tone lands in the air part.
        const double result = 0.5 * (m + lowsPrev);
        lowsPrev = m;
        return result;
    }
};

// The fire/stone crossover of one channel; returns the stone part.
inline double fireStoneSplit(double (&z)[11], double lows, double keep, double r)
{
    // With Range at 0, r is 0 and nothing new enters the stone part, so the lows pass to fire.
    const double v = lows * r * 0.777;
    const double w = v * r;
    // Slots 0, 3 and 6 are the history, newest first; 7, 4 and 1 hold its smoothed differences, 5
    // and 2 the differences of those, and 8 the next order. These lines must run in this order and
    // before the history moves.
    z[7] = 0.5 * ((z[6] - z[3]) + z[7]);
    z[4] = 0.5 * ((z[3] - z[0]) + z[4]);
    z[1] = 0.5 * ((z[0] - w) + z[1]);
    z[5] = 0.5 * ((z[7] - z[4]) + z[5]);
    z[2] = 0.5 * ((z[4] - z[1]) + z[2]);
    z[8] = 0.5 * ((z[5] - z[2]) + z[8]);
    const double q = 0.5 * (((z[0] + z[4]) + z[8]) + z[10]);
    // The blend grows with the distance between input and prediction and is held at half of keep,
    // so a wide Range leaves less room for the prediction.
    z[9] = std::min(0.5 * keep, 0.5 * (8.0 * keep * std::fabs(v - q) + z[9]));
    z[10] = (1.0 - (0.157 * keep + 0.68)) * v + q;
    z[6] = z[3];
    z[3] = z[0];
    z[0] = clampSample((1.0 - z[9]) * v + z[9] * z[10], -1.0, 1.0);
    return 0.777 * z[10];
}

struct TDynamicsLaw
{
    double threshold = 0.0, ratio = 0.0, attack = 0.0, release = 0.0;
    double gateThreshold = 0.0, gateDepth = 0.0, gateHold = 0.0, gateRelease = 0.0;
};

// Turns the eight knobs of one part into thresholds, mix amounts and steps per sample. The fourth
// powers give the thresholds fine control near silence: 0.5 becomes 0.0625.
inline TDynamicsLaw tDynamicsLaw(double thrs, double rati, double atk, double rls, double gThrs, double gRati,
                                 double gSust, double gRls, double scale)
{
    TDynamicsLaw law;
    law.threshold = std::pow(thrs, 4.0);
    law.ratio = 1.0 - (1.0 - rati) * (1.0 - rati);
    // The reciprocal of a time in samples: a knob at 0.5 means 1125 samples for the attack and
    // 2062.5 for the release at a scale of 1.
    law.attack = 1.0 / ((atk * atk * atk * 5000.0 + 500.0) * scale);
    law.release = 1.0 / ((std::pow(rls, 5.0) * 50000.0 + 500.0) * scale);
    law.gateThreshold = std::pow(gThrs, 4.0);
    law.gateDepth = 1.0 - (1.0 - gRati) * (1.0 - gRati);
    // Held as a multiple of kHalfPi, the point where the gate starts to close. With Sust and Rls
    // at 0.5 and a scale of 1 it starts at 5.0625 times that and takes about 26150 quiet samples
    // to get there.
    law.gateHold = std::pow(gSust + 1.0, 4.0) * kHalfPi;
    law.gateRelease = 1.0 / ((std::pow(gRls, 5.0) * 500000.0 + 500.0) * scale);
    return law;
}

// A linked stereo compressor and a shared gate for one part (fire or stone). Returns the
// gate gain, or 1 while the gate is fully open.
struct TPartDynamics
{
    double gain[2] = {1.0, 1.0};
    double gate = 1.0;

    double run(double (&part)[2], const TDynamicsLaw& law, double amount, double cap)
    {
        const double level[2] = {std::fabs(part[0]), std::fabs(part[1])};
        for (int ch = 0; ch < 2; ++ch)
        {
            // The gain glides toward threshold / level, so a level of 0.25 over a threshold of
            // 0.0625 aims at 0.25. The level is above a threshold of at least 0 here, so it cannot
            // be 0 in the division.
            if (level[ch] > law.threshold)
                gain[ch] = gain[ch] - gain[ch] * law.attack + (law.threshold / level[ch]) * law.attack;
            else
                gain[ch] = gain[ch] * (1.0 - law.release) + law.release;
        }
        // Links the channels: the higher gain is drawn down by one attack step, which keeps the
        // stereo image from leaning. The second test sees the result of the first.
        if (gain[0] > gain[1]) gain[0] = gain[0] - gain[0] * law.attack;
        if (gain[1] > gain[0]) gain[1] = gain[1] - gain[1] * law.attack;
        // Either channel over the threshold opens the gate for both.
        if (level[0] > law.gateThreshold || level[1] > law.gateThreshold)
            gate = law.gateHold;
        else
            gate = gate * (1.0 - law.gateRelease);
        if (gate < 0.0) gate = 0.0;
        for (int ch = 0; ch < 2; ++ch)
        {
            gain[ch] = inlineFmax(inlineFmin(gain[ch], 1.0), 0.0);
            // Mixes the compressed part at its full level with an uncompressed one whose level
            // stops at cap. With a ratio of 0.75, a gain of 0.5, an amount of 2 and a cap of 1 the
            // factor is 0.75 + 0.25 = 1.
            part[ch] *= law.ratio * gain[ch] * amount + (1.0 - law.ratio) * cap;
        }
        // A quarter sine closes the gate without a corner, down to 1 - gateDepth. The caller
        // compares the result with exactly 1.0 to skip its work.
        if (gate < kHalfPi) return std::sin(gate) * law.gateDepth + (1.0 - law.gateDepth);
        return 1.0;
    }
};

// The top stage of one channel: a clip at +-0.222 into a 90-slot ring read back at a
// distance that follows the level.
struct TopStage
{
    double ring[95] = {};
    double level = 0.0;
    int32 write = 1;

    double run(double x, double topScale)
    {
        const double c = clampSample(x, -0.222, 0.222);
        ring[write] = c;
        // Half of the old level is kept, so a steady input settles at twice the new term. The
        // squared part makes negative samples count slightly more than positive ones.
        level = std::fabs((0.25 * c - 0.5) * c * 0.5) + 0.5 * level;
        const double d = 90.0 * level;
        // Finite levels stay below 0.124 (12 slots back); anything else reads the newest slots.
        const int32 i = d >= 0.0 && d < 88.0 ? truncateToInt(d) : 0;
        // The fraction blends two neighbouring slots so that the distance moves smoothly: 5.4
        // takes 0.6 of the slot 5 back and 0.4 of the slot 6 back.
        const double f = d >= 0.0 && d < 88.0 ? d - static_cast<double>(i) : 0.0;
        int32 a = write - i;
        int32 b = write - i - 1;
        // The ring wraps at 90: with write at 2, five slots back is -3 and becomes 87.
        if (a < 0) a += 90;
        if (b < 0) b += 90;
        const double y = (1.0 - f) * ring[a] + f * ring[b];
        write = write + 1;
        if (write < 0 || write >= 90) write = 0;
        // Undoes the caller's multiplication by topScale, so the stage changes the clip point and
        // delay but not the level of quiet sound.
        return y / topScale;
    }
};

template <class Derived, TStrip Kind>
class GriasoxTStrip : public StripEffect<Derived, kGriasoxTParams, StripDither::Both>
{
public:
    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const float* p = this->param;
        const double rate = static_cast<double>(this->sampleRate);
        const double scale = overallScale(this->sampleRate);
        const double highpas = p[kTHighpas];
        const double lowpass = p[kTLowpass];
        const bool hpOn = highpas != 0.0;
        const bool lpOn = lowpass != 0.0;
        // Cutoffs and band centres are held below half the rate, where the sections stay
        // stable; that only changes anything below about 40 kHz.
        constexpr double kHighest = 0.495;
        if constexpr (Kind == TStrip::Buss)
            passFilters.retarget(std::min((highpas * highpas * highpas * 24000.0 + 10.0) / rate, kHighest),
                                 std::min((std::pow(1.0 - lowpass, 3.0) * 24000.0 + 10.0) / rate, kHighest));
        else
            passFilters.setFixed(
                std::min((highpas * 330.0 + 20.0) / rate, kHighest),
                std::min(((1.0 - lowpass) * (1.0 - lowpass) * 17000.0 + 3000.0) / rate, kHighest));
        airValue.shift(static_cast<double>(p[kTAir]) * 2.0);
        fireValue.shift(static_cast<double>(p[kTFire]) * 2.0);
        stoneValue.shift(static_cast<double>(p[kTStone]) * 2.0);
        const double range = p[kTRange];
        // Range 0.5 at a scale of 1 gives a keep of 0.75 and an r of 0.25; these two drive the
        // fire/stone crossover.
        const double keep = 1.0 - range * range / scale;
        const double r = 1.0 - keep;
        const TDynamicsLaw fireLaw = tDynamicsLaw(p[kTFcThrs], p[kTFcRati], p[kTFcAtk], p[kTFcRls],
                                                  p[kTFgThrs], p[kTFgRati], p[kTFgSust], p[kTFgRls], scale);
        const TDynamicsLaw stoneLaw = tDynamicsLaw(p[kTScThrs], p[kTScRati], p[kTScAtk], p[kTScRls],
                                                   p[kTSgThrs], p[kTSgRati], p[kTSgSust], p[kTSgRls], scale);
        static constexpr double kSpan[4] = {14500.0, 6400.0, 2200.0, 570.0};
        static constexpr double kBase[4] = {1500.0, 600.0, 200.0, 30.0};
        for (int b = 0; b < 4; ++b)
            bands[b].blockStart(p[kTTrFreq + 3 * b], p[kTTreble + 3 * b], p[kTTrReso + 3 * b], kSpan[b],
                                kBase[b], rate, kHighest);
        // A higher Top dB lowers the ceiling, because the clip works on the scaled signal. At a
        // scale of 1 the knob at 0.5 gives about 0.0133, which clips at 0.222 / 0.0133 or about
        // 16.6; at 1 it gives 0.75 and clips at 0.296.
        const double topScale =
            std::pow(10.0, (static_cast<double>(p[kTTopDb]) * 70.0 + 70.0) / 20.0) * 7.5e-8 * scale;
        panAngle.shift(static_cast<double>(p[kTPan]) * kQuarterTurn);
        faderValue.shift(static_cast<double>(p[kTFader]) * 2.0);
        const double airLimit = predictorGainCap(scale);
        const double airCoef = 0.457 - 0.017 * scale;
        const double faderScale = Kind == TStrip::Buss ? 1.527864045000421 : 0.763932022500211;

        this->runFrames(inputs, outputs, sampleFrames,
                        [&](double& L, double& R, int32 framesAfter)
                        {
                            if constexpr (Kind == TStrip::Buss) passFilters.blend(framesAfter, sampleFrames);
                            const double angle = panAngle.at(framesAfter, sampleFrames);
                            const double panGain[2] = {std::sin(kQuarterTurn - angle), std::sin(angle)};
                            const double fader = bend(faderValue.at(framesAfter, sampleFrames)) * faderScale;
                            const double air = bend(airValue.at(framesAfter, sampleFrames));
                            const double fire = bend(fireValue.at(framesAfter, sampleFrames));
                            const double stone = bend(stoneValue.at(framesAfter, sampleFrames));
                            const double fireCap = std::min(1.0, fire);
                            const double stoneCap = std::min(1.0, stone);

                            // The three filter stages are spread over the chain and each runs once
                            // per sample: here on the input, then on the recombined parts, and
                            // last on the output.
                            passFilters.runStage(0, L, R, hpOn, lpOn);
                            double s[2] = {L, R};
                            if constexpr (Kind == TStrip::Buss)
                                for (double& v : s) v = goldenPowerCurve(v, kPhiInverse) * kPhi;
                            for (int ch = 0; ch < 2; ++ch)
                                for (TBand& band : bands) band.run(ch, s[ch]);
                            double airPart[2], firePart[2], stonePart[2];
                            for (int ch = 0; ch < 2; ++ch)
                            {
                                const double lows = airSplit[ch].lows(s[ch], airLimit, airCoef);
                                // Air and fire are both taken as remainders, so at unity levels
                                // and with idle dynamics the three parts add back up to the input.
                                airPart[ch] = (s[ch] - lows) * air;
                                stonePart[ch] = fireStoneSplit(fireStone[ch], lows, keep, r);
                                firePart[ch] = lows - stonePart[ch];
                            }
                            // The compressor has already acted inside run(); the returned gate
                            // gain is spread to what shares this range, the air and the two upper
                            // bands. The stone gate does the same for the two lower bands.
                            const double fireGate = fireDynamics.run(firePart, fireLaw, fire, fireCap);
                            if (fireGate != 1.0)
                                for (int ch = 0; ch < 2; ++ch)
                                {
                                    bands[0].out[ch] *= fireGate;
                                    bands[1].out[ch] *= fireGate;
                                    airPart[ch] *= fireGate;
                                    firePart[ch] *= fireGate;
                                }
                            const double stoneGate = stoneDynamics.run(stonePart, stoneLaw, stone, stoneCap);
                            if (stoneGate != 1.0)
                                for (int ch = 0; ch < 2; ++ch)
                                {
                                    bands[2].out[ch] *= stoneGate;
                                    bands[3].out[ch] *= stoneGate;
                                    stonePart[ch] *= stoneGate;
                                }
                            double main[2];
                            for (int ch = 0; ch < 2; ++ch)
                                main[ch] = (stonePart[ch] + firePart[ch]) + airPart[ch];
                            // The bands join after this stage, so they miss the middle filter
                            // section.
                            passFilters.runStage(1, main[0], main[1], hpOn, lpOn);
                            double out[2];
                            for (int ch = 0; ch < 2; ++ch)
                            {
                                double sum;
                                if constexpr (Kind == TStrip::Pre)
                                    sum = (((bands[1].out[ch] + bands[0].out[ch]) + bands[2].out[ch]) +
                                           bands[3].out[ch]) +
                                          main[ch];
                                else
                                    sum = (((bands[0].out[ch] + bands[1].out[ch]) + bands[2].out[ch]) +
                                           bands[3].out[ch]) +
                                          main[ch];
                                // Pan and fader come before the clip, so pushing the fader drives
                                // the top stage harder and lengthens its delay.
                                double y = top[ch].run(sum * panGain[ch] * fader * topScale, topScale);
                                // The encode follows the top stage, so the last filter stage works
                                // on the encoded signal.
                                if constexpr (Kind == TStrip::Channel)
                                    y = goldenPowerCurve(y * kGriasox9ChannelScale, kPhi);
                                out[ch] = y;
                            }
                            passFilters.runStage(2, out[0], out[1], hpOn, lpOn);
                            L = out[0];
                            R = out[1];
                        });
    }

    SixPolePair passFilters; // ramped across the block in the buss, set per block otherwise
    AirSplit airSplit[2];
    double fireStone[2][11] = {};
    TPartDynamics fireDynamics;
    TPartDynamics stoneDynamics;
    SmoothingPair airValue{0.5, 0.5};
    SmoothingPair fireValue{0.5, 0.5};
    SmoothingPair stoneValue{0.5, 0.5};
    TBand bands[4]; // treble, high mid, low mid, bass
    TopStage top[2];
    SmoothingPair panAngle{0.5, 0.5};
    SmoothingPair faderValue{1.0, 1.0};
};
} // namespace taviromnivar::strips
