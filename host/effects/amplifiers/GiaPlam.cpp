/*
 * Drives stereo audio through a chain of kStages cubic gain stages, then through tone, body delay,
 * sine clip and low boost. Work is done in chunks: the gain chain runs over the whole chunk first,
 * in an interleaved order, and the rest follows frame by frame. If the chain yields a value that
 * is not finite, the chunk is redone in plain frame order, where the failing channel can restart.
 * Stage memories, bank, delay and tail are members and carry over between calls, while the
 * coefficients and per-stage tables are rebuilt at the start of each call.
 */
#include "GiaPlam.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::GiaPlam
{
TAVIR_REGISTER_EFFECT(GiaPlam, amplifiers::kAmpSimsCategory, 32, true,
                      "GiaPlam is a bright, loud, tubey amp sim for leads and dirt guitar.", "2022-11-21",
                      {"Latest"})

namespace
{
// Row k: the linear and the level coefficient of history value k (k = 1..84).
constexpr amplifiers::KernelRow kCabinetKernel[] = {
    {1.316982503133084, -0.08140616497621633},    {1.4722901694991533, -0.27680278993637253},
    {1.3041010908604496, -0.3562911343204649},    {0.8176621047455126, -0.26808782337659753},
    {0.19868872545506663, -0.11105517193919669},  {-0.3911590913256704, 0.1263062200268268},
    {-0.7688189155934357, 0.4087984950040314},    {-0.8714686178268034, 0.595295604880006},
    {-0.7950457593256367, 0.608770475516118},     {-0.6165301762240631, 0.47662851438557335},
    {-0.40718195794382067, 0.24955839378539713},  {-0.31794900040616203, 0.04169792259600613},
    {-0.41075032540217843, -0.0036848399607628},  {-0.5690135292217067, 0.11027360805893105},
    {-0.6244322239188926, 0.22198075154245228},   {-0.534628567231292, 0.22933544545324852},
    {-0.34441703361995046, 0.12956809502269492},  {-0.13947052337867882, -0.00339775055962799},
    {0.03771252648928484, -0.10863931549251718},  {0.18280210770271693, -0.17413646599296417},
    {0.24621986701761467, -0.14547053270435095},  {0.2234707514273736, -0.02493869490104031},
    {0.14346348482123716, 0.11284054747963246},   {0.00834364862916028, 0.24284684053733926},
    {-0.11559740296078347, 0.3262305443530454},   {-0.1806760456128306, 0.3231148155112248},
    {-0.22927997789035612, 0.26991539052832925},  {-0.28487666578669446, 0.22437227250279349},
    {-0.3199297303715384, 0.15289876100963865},   {-0.35174606303520733, 0.05656293023086628},
    {-0.36894898011375254, -0.04333925421463558}, {-0.32567576055307507, -0.14594589410921388},
    {-0.27440135050585784, -0.1552966739812252},  {-0.2199897378507809, -0.05083553737157104},
    {-0.10323624876862457, 0.04651829594199963},  {0.02091603687851074, 0.12000046818439322},
    {0.11344930914138468, 0.17697142512225839},   {0.22766779627643968, 0.13645102964003858},
    {0.3837830995363823, -0.01997653307333791},   {0.5278940080456808, -0.21409137428422448},
    {0.5544463029693828, -0.32331980931576626},   {0.423332376692646, -0.2685584746304428},
    {0.21942831522035078, -0.12051365248820624},  {-0.00584169427830633, 0.03706970171280329},
    {-0.2427979912466035, 0.17296440491477982},   {-0.40173760787507085, 0.2171798983516335},
    {-0.43930035724188155, 0.164259284813782},    {-0.4106776593404181, 0.10390115786636855},
    {-0.34409235547165967, 0.0726815937741192},   {-0.2654288312256815, 0.05483457497365785},
    {-0.220247547761388, 0.06484897950087598},    {-0.20394367993632415, 0.0874630973195218},
    {-0.17565242431124092, 0.0761130953807876},   {-0.10116623231246825, 0.00642818706295112},
    {-0.00782648272053632, -0.08004141267685004}, {0.05059046006747323, -0.1243667638754849},
    {0.06241531553254467, -0.11530779547021434},  {0.04952694587101836, -0.08340945324333944},
    {0.00843873294401687, -0.03279659052562903},  {-0.05161338949440241, 0.03428181149163798},
    {-0.08165520146902012, 0.0819674609228311},   {-0.0663953284993532, 0.0979746278189633},
    {-0.02953430910661621, 0.09175612938515763},  {0.00741058547442938, 0.05442091048731967},
    {0.01832866125391727, 0.00306243693643687},   {0.00526964230373573, -0.0436410266113641},
    {-0.003009843738482, -0.0974273784127888},    {-0.00413616769576694, -0.14380661694523073},
    {-0.00588769034931419, -0.16012843578892538}, {-0.00688588239450581, -0.14074464279305798},
    {-0.02277307992926315, -0.07914752191801366}, {-0.04627166091180877, 0.00192787268067208},
    {-0.05562045897455786, 0.05932868727665747},  {-0.05134243784922165, 0.0824533479886809},
    {-0.04719409472239919, 0.07498680629253825},  {-0.05889738914266415, 0.06116127018043697},
    {-0.09428363535111127, 0.06535868867863834},  {-0.15181756953225126, 0.08982979655234427},
    {-0.2087896945603667, 0.10761070891499538},   {-0.2264788558181379, 0.08462542510349125},
    {-0.19723482443646323, 0.02665160920736287},  {-0.16441643451155163, -0.02314691954338197},
    {-0.15201914054931515, -0.04424903493886839}, {-0.15454370641307855, -0.04223203797913008},
};
} // namespace

template <typename T> void GiaPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    // Must come before runAmpChunks, which takes these settings along with the same tail.
    const TailSettings settings = startTail(tail, rate, dryWet, output, 0.057, 0.057);

    const double bankFrequency = LowpassBank::fraction(tone * 10000.0 + 15000.0, rate);
    const double bodyLevel = output * 0.0625;
    // The taps depend on the rate alone, so they are worked out once here and passed unchanged for
    // each frame.
    const BodyTaps taps = bodyTapsFor(rate);
    const double toneCoef = (tone / rate) * 22050.0;
    // Gain sets how fast the low memory in each stage follows. Gain 1 at 44100 gives 0.03125, and
    // Gain 0 stops it, which is the case gainStopped covers.
    const double stageSmoothCoef = ((gain * 0.0625) / rate) * 22050.0;
    // Tone and Gain at 0 stop the memories they drive: those let go of what they held.
    const ToneShare toneShare{toneCoef, StoppedMemoryRelease::forCoefficient(toneCoef, rate)};
    const StoppedMemoryRelease gainStopped = StoppedMemoryRelease::forCoefficient(stageSmoothCoef, rate);
    // The share of low content removed by a stage falls slightly as Gain rises. Gain 1 gives a
    // base of 0.99609, so the first stage removes about 0.976 and the second about 0.972. At Gain
    // 0 the base is 1 and every stage uses 0.98.
    const double lowCutBase = 1.0 - (gain * 0.0625) * (gain * 0.0625);
    double stageLowCut[kStages];
    double stageDrive[kStages];
    stageLowCut[0] = lowCutBase * 0.98;
    for (int k = 1; k < kStages; ++k) stageLowCut[k] = stageLowCut[k - 1] * lowCutBase;
    const double bodyCoef = (bodyLevel / rate) * 22050.0;
    stageDrive[0] = gain;
    // Each drive moves an eighth of the way from the previous one towards 1. Gain 0.5 gives 0.5,
    // 0.5625, 0.6172 and so on, while Gain 1 stays at 1 throughout. At Gain 0 the first drive is
    // 0, so no input gets past the first stage.
    for (int k = 1; k < kStages; ++k) stageDrive[k] = (stageDrive[k - 1] * 7.0 + 1.0) * 0.125;
    lowpassBank.setCorner(bankFrequency);

    // Gain stage k of channel c on its running value x: the bank stage before it (the
    // input filter and limit before the first), then the cubic stage.
    const auto gainStage = [&](int k, int c, double x)
    {
        Channel& ch = channel[c];
        if (k == 0)
        {
            x = lowpassBank.apply(1, x, c);
            // The limit to -1..1 applies to the filtered input alone. Later stages take whatever
            // the stage before them returns.
            x = x > 1.0 ? 1.0 : x;
            x = x < -1.0 ? -1.0 : x;
        }
        else if (k % 2 == 0)
            x = lowpassBank.apply(k / 2 + 1, x, c);
        const double d = x * stageDrive[k];
        onePole(ch.stageSmooth[k], d, stageSmoothCoef, gainStopped);
        // Subtracts most of the smoothed low part, which already includes this sample. What is
        // left of a steady signal is small, about 0.024 of it in the first stage at Gain 1.
        const double t = d - stageLowCut[k] * ch.stageSmooth[k];
        const double s = std::fabs(t) * 0.654;
        // This is t - 0.4277 * t^3. It peaks near 0.589 at |t| = 0.883 and returns to 0 at about
        // 1.529. Beyond that the sign flips and the size grows quickly: t = 2 gives about -1.42
        // and t = 3 about -8.5, which is how a chain can run away.
        const double clipped = t - (t * s) * s;
        // Adds the previous clipped value to the current one, which doubles steady content and
        // cancels content that alternates from frame to frame. stageLast must be read before it is
        // overwritten, and it stores clipped, not the sum.
        const double next = clipped + ch.stageLast[k];
        ch.stageLast[k] = clipped;
        return next;
    };
    // The stages of one frame of channel c. A stage chain driven past its range can run
    // away; it starts again from rest rather than holding infinities for good.
    const auto frameStages = [&](int c, double x)
    {
        for (int k = 0; k < kStages; ++k) x = gainStage(k, c, x);
        // Checking after the last stage is enough here, because an infinity or NaN leaving one
        // stage does not become finite again in the stages after it.
        if (!std::isfinite(x))
        {
            Channel& ch = channel[c];
            // Clears both memories of all stages in this channel. The other channel keeps its own,
            // and this frame goes on as 0.
            for (int k = 0; k < kStages; ++k) ch.stageLast[k] = ch.stageSmooth[k] = 0.0;
            x = 0.0;
        }
        return x;
    };

    runAmpChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings, kCabinetKernel,
                    [&](const double(&dry)[2][kFrameChunk], const double(&r)[2][kFrameChunk],
                        double(&a)[2][kFrameChunk], int32 count)
                    {
                        // Each stage (and the bank stage before it) keeps its state to itself and takes
                        // the stage before's value of the same frame, so over the chunk stage k takes
                        // frame n at turn n + k, and a turn's stages run side by side. A chain that ran
                        // away restarts, which the frames after it must see: then the chunk runs again
                        // frame by frame.
                        double x[2][kFrameChunk];
                        // The stages overwrite their values in place and dry is const, so they
                        // work on a copy.
                        for (int c = 0; c < 2; ++c)
                            for (int32 n = 0; n < count; ++n) x[c][n] = dry[c][n];
                        // The second attempt has to start from the input and state that held
                        // before the first. The values in x, both channels and the bank are passed
                        // here for that, so any new state that gainStage changes must belong to
                        // one of those objects.
                        chunkOrFrameByFrame(
                            x[0], x[1], count,
                            [&](double* left, double* right, int32 frames)
                            {
                                double* xs[2] = {left, right};
                                staggeredTurns(kStages, frames,
                                               [&](int32 first, int32 last, int32 turn)
                                               {
                                                   // At turn 3, stage 0 handles frame 3, stage 1 frame
                                                   // 2 and stage 2 frame 1. The frames within a turn
                                                   // differ, so the stages do not disturb one another,
                                                   // and each frame still meets its stages in rising
                                                   // order. The range first..last must keep turn - k
                                                   // within 0..frames - 1.
                                                   for (int32 k = first; k <= last; ++k)
                                                       for (int c = 0; c < 2; ++c)
                                                           xs[c][turn - k] = gainStage(k, c, xs[c][turn - k]);
                                               });
                                // One bad value in either channel rejects the chunk for both. By
                                // then later frames may have been computed from broken memories,
                                // so replacing the single value would not be enough.
                                for (int32 n = 0; n < frames; ++n)
                                    if (!std::isfinite(left[n]) || !std::isfinite(right[n])) return false;
                                return true;
                            },
                            [&](double& left, double& right)
                            {
                                // The slower path goes through frameStages, which resets a channel
                                // on the failing frame, so the next frame already starts from
                                // rest.
                                left = frameStages(0, left);
                                right = frameStages(1, right);
                            },
                            channel[0], channel[1], lowpassBank);
                        for (int32 n = 0; n < count; ++n)
                        {
                            // Tone, then the body delay, one position for both channels.
                            double sum[2];
                            // Fills sum from the delay and brings toneLow up to date. Both are
                            // read in the channel loop below, so this call has to come first.
                            toneIntoBody(channel, x[0][n], x[1][n], toneShare, bodyCoef, body, taps, sum);
                            for (int c = 0; c < 2; ++c)
                            {
                                Channel& ch = channel[c];
                                // Body mix and the sine clip driven by Output.
                                onePoleToward(ch.bodyLow, sum[c], bodyCoef);
                                // The direct tone signal passes at full level and the body is
                                // added at a sixteenth of Output, so Output 1 adds 0.0625 of
                                // bodyLow.
                                const double m = ch.bodyLow * bodyLevel + ch.toneLow;
                                const double clipped = sineClip(m * output, m);
                                // Low boost and the seed-weighted one-pole.
                                onePoleToward(ch.boostLow, clipped, bodyCoef);
                                // The boost is taken from the clipped signal and added after the
                                // clip, so the clip does not limit the sum. Its weight is Gain
                                // times Output: 0.5 and 0.8 add 0.4 of boostLow.
                                a[c][n] = finalLowStep(ch.finalLow, ((ch.boostLow * gain) * output) + clipped,
                                                       r[c][n], 0.053, output);
                            }
                            // Belongs to the frame and not to a channel: it runs once, after both
                            // have used the shared delay.
                            body.toggle();
                        }
                    });
}

// These two lines create the float and double versions that other units link against, since the
// template body is defined in this source file.
template void GiaPlam::processSamples<float>(float**, float**, int32);
template void GiaPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GiaPlam
