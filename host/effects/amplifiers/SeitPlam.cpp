/*
 * Turns stereo blocks into amp sound in two passes per chunk: the whole chunk first runs through a
 * cascade of sine stages, then a frame-by-frame loop adds tone, body delay, low boost and the last
 * clip. Coefficients are worked out once per call from the parameters and the sample rate, and the
 * bank's corner is set before any chunk runs. runAmpChunks drives the work, handing the lambda its
 * dry frames and taking the filled array back, with the kernel table passed alongside. What must
 * survive from one chunk or call to the next sits in the object's members, so frames have to
 * arrive in order.
 */
#include "SeitPlam.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::SeitPlam
{
TAVIR_REGISTER_EFFECT(SeitPlam, amplifiers::kAmpSimsCategory, 33, true,
                      "SeitPlam is an amp sim with a clear, penetrating, vocal tone.", "2022-11-21",
                      {"Latest"})

namespace
{
// The bank stage in front of each sine stage (0: none).
constexpr int kBankBefore[SeitPlam::kStages] = {1, 2, 3, 0, 4, 0, 5, 0, 6, 0, 0};

// Row k: the linear and the level coefficient of history value k (k = 1..85).
constexpr amplifiers::KernelRow kCabinetKernel[] = {
    {1.3040658477616744, -0.01410622186823351},   {1.0935097415437356, 0.34478044709202327},
    {0.5228551005993826, 0.8422584283736357},     {-0.00018126260714707, 1.0244653798905812},
    {-0.34943699771860115, 0.8409470956779002},   {-0.5306804840793728, 0.49231169327705593},
    {-0.486316694067924, 0.0896511176622361},     {-0.2809920194701413, -0.23921137841068607},
    {-0.10333290012666248, -0.3505896268732148},  {-0.06605032198166226, -0.23447405567823365},
    {-0.1048580866126173, -0.05025985449763527},  {-0.1323119097301491, 0.05484648240248013},
    {-0.12926184767180304, 0.04054223744746116},  {-0.1380269673983946, -0.01876754906568237},
    {-0.16548980700926913, -0.0677213075877117},  {-0.14469310965751475, -0.1059092884097878},
    {-0.0783845739609331, -0.13120101199677947},  {-0.05123031606187391, -0.13883400806512292},
    {-0.0890610348193985, -0.07840461228402337},  {-0.1393926552262524, -0.01194366471800457},
    {-0.14957600717294034, -0.07687598594361914}, {-0.1411270865404709, -0.20118461131186977},
    {-0.14961020766492997, -0.30005716443826147}, {-0.1613038222465227, -0.40459872030013055},
    {-0.15679868471080052, -0.47292767226083465}, {-0.16456530552807727, -0.4518212147166648},
    {-0.16852385701909278, -0.38272684270752266}, {-0.1331756276096685, -0.2882958027367077},
    {-0.09396196532150952, -0.18886898332071317}, {-0.10133496956734221, -0.11158788414137354},
    {-0.16097596389376778, -0.02621299102374547}, {-0.21419006394821866, 0.03585678078834797},
    {-0.21273234570555244, 0.02574469802924526},  {-0.1693494879870783, -0.01354331184333835},
    {-0.11970436472852493, -0.04242183865883427}, {-0.09329023656747724, -0.06890873292358397},
    {-0.10255328436608116, -0.11482972519137427}, {-0.1388322335279681, -0.1801601443143884},
    {-0.16532844286979087, -0.24521957638633446}, {-0.16254607738965438, -0.2566947209757248},
    {-0.15353207135544752, -0.1504806468291273},  {-0.13039046390746015, 0.00200335414623601},
    {-0.06707245032180627, 0.06498125592578702},  {0.01427326441869788, 0.01940451360783622},
    {0.06151238306578224, -0.07335755969763329},  {0.04685840498892526, -0.14258849371688248},
    {-0.00950136304466093, -0.1437935470766513},  {-0.06245771575493557, -0.0763971858634611},
    {-0.07159593175777741, 0.00595536565276915},  {-0.03167929390245019, 0.03856769526301793},
    {0.01890898565110766, 0.00760539424271147},   {0.0492616113783224, -0.0641101443005339},
    {0.05768814623421683, -0.15068618173358578},  {0.06144258297076708, -0.212006363291203},
    {0.06348341960185613, -0.19620269813094307},  {0.04877736350310589, -0.11864999881200111},
    {0.01010950997574472, -0.02630070679113791},  {-0.02929178864801191, 0.04439260202207482},
    {-0.03484517126321562, 0.04508635396034735},  {-0.0054717678043761, 0.00205637806941426},
    {0.02278296865283977, -0.00063732526427685},  {0.02688982591366477, 0.05333738901586284},
    {0.01942012754957055, 0.10942832669749143},   {0.01572585258756565, 0.11189204189054594},
    {0.01490550715016034, 0.04449822818925343},   {0.01715683226376727, -0.06944648050933899},
    {0.02822659878011318, -0.1784365216013282},   {0.03758307610456144, -0.21986013433664692},
    {0.03275008021608433, -0.1586987867611217},   {0.01855749786752354, -0.02337224995718105},
    {0.00217095395782931, 0.10971764224593601},   {-0.01851381451105007, 0.17214910008793413},
    {-0.04722574936345419, 0.14341588977845254},  {-0.07151540514482006, 0.04684695724814321},
    {-0.06827195484995092, -0.07022207121861397}, {-0.03290227240464227, -0.16328400808152735},
    {0.01043861198275382, -0.2018448612607628},   {0.03236563559476477, -0.1712582130638092},
    {0.02040121529932702, -0.09103660189829657},  {-0.00509649513318102, -0.01170360991547489},
    {-0.01388353426600228, 0.03588955538451771},  {-0.00523671715033842, 0.07068798057534148},
    {0.00665852487721137, 0.11666210640054926},   {0.0159354083293929, 0.15844892856402149},
    {0.02080509201836796, 0.1718627442006585},
};
} // namespace

// Parameters and rate are copied into locals first, so one set of coefficients holds for the whole
// call. Both sample types share this body, and the arithmetic in it is done in double.
template <typename T> void SeitPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    const TailSettings settings = startTail(tail, rate, dryWet, output, 0.079, 0.079);

    // Dividing by the rate and multiplying by 22050 keeps the smoothing speed about the same in
    // time at different rates: a gain of 1 gives 0.05 at 44100 Hz and 0.025 at 88200 Hz.
    const double stageSmoothCoef = (gain / 10.0) / rate * 22050.0;
    const double toneCoef = tone / rate * 22050.0;
    // Tone and Gain at 0 stop the memories they drive: those let go of what they held.
    const ToneShare toneShare{toneCoef, StoppedMemoryRelease::forCoefficient(toneCoef, rate)};
    const StoppedMemoryRelease gainStopped = StoppedMemoryRelease::forCoefficient(stageSmoothCoef, rate);
    // Tone also opens the bank: 0 asks for 15000 and 1 for 25000, before the rate is taken into
    // account.
    const double bankFrequency = LowpassBank::fraction(tone * 10000.0 + 15000.0, rate);
    // Output does more than set a level: it scales the body mix, sets the speed of the body and
    // boost one-poles, and drives the final clip. At Output 1 and 44100 Hz the level is 0.0625 and
    // the coefficient 0.03125.
    const double bodyLevel = output * 0.0625;
    const double bodyCoef = bodyLevel / rate * 22050.0;
    const BodyTaps taps = bodyTapsFor(rate);
    // The share of the smoothed signal each stage subtracts. Gain 1 gives a base of 0.99, so stage
    // 0 removes 0.9801 of it and stage 10 about 0.886; a gain of 0 leaves the share at 0.99 in
    // every stage.
    const double lowCutBase = 1.0 - (gain / 10.0) * (gain / 10.0);
    double stageLowCut[kStages];
    double stageDrive[kStages];
    stageLowCut[0] = lowCutBase * 0.99;
    for (int k = 1; k < kStages; ++k) stageLowCut[k] = lowCutBase * stageLowCut[k - 1];
    stageDrive[0] = gain;
    // Each drive moves an eighth of the remaining way to 1. A gain of 0.5 gives 0.5, 0.5625,
    // 0.6172 and so on up to about 0.87 at stage 10, while a gain of 1 stays at 1 throughout.
    for (int k = 1; k < kStages; ++k) stageDrive[k] = (stageDrive[k - 1] * 7.0 + 1.0) * 0.125;
    lowpassBank.setCorner(bankFrequency);

    // One sine stage k of channel c on its running value x.
    const auto sineStage = [&](int k, int c, double x)
    {
        Channel& ch = channel[c];
        // Each nonzero bank number occurs once in the table, so no two sine stages share a bank
        // stage's memory. The interleaved order below depends on that.
        if (kBankBefore[k] != 0) x = lowpassBank.apply(kBankBefore[k], x, c);
        const double d = x * stageDrive[k];
        // The smoother is stepped before it is subtracted, so the low cut already includes the
        // current sample.
        onePole(ch.stageSmooth[k], d, stageSmoothCoef, gainStopped);
        const double t = d - stageLowCut[k] * ch.stageSmooth[k];
        double clipped;
        if (k == 0)
        {
            clipped = sineClip(t);
        }
        else
        {
            // The sine rises only up to a quarter turn and folds back beyond it. Holding the value
            // keeps loud input at full level: 3.0 would otherwise give about 0.14, but held it
            // gives 1.
            double held = t > kQuarterTurn ? kQuarterTurn : t;
            held = held < -kQuarterTurn ? -kQuarterTurn : held;
            clipped = std::sin(held);
        }
        // Summing with the previous clipped value is a two-point lowpass: a steady 1 comes out as
        // 2, while 1, -1, 1 cancels to 0. The sum is not halved, so a held stage can pass up to 2
        // in magnitude to the next. The memory must keep the clipped value, not the sum, or the
        // stage would become recursive.
        const double next = clipped + ch.stageLast[k];
        ch.stageLast[k] = clipped;
        return next;
    };

    runAmpChunks<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings, kCabinetKernel,
                    [&](const double(&dry)[2][kFrameChunk], const double(&r)[2][kFrameChunk],
                        double(&a)[2][kFrameChunk], int32 count)
                    {
                        // Eleven sine stages: the first a plain sine clip, the rest a sine of
                        // the value held within a quarter turn. Each stage (and the bank
                        // stage before it) keeps its state to itself and takes the stage
                        // before's value of the same frame, so over the chunk stage k takes
                        // frame n at turn n + k, and a turn's stages run side by side.
                        double x[2][kFrameChunk];
                        // The stages rewrite their buffer in place, so they work on a copy and
                        // leave the dry input untouched.
                        for (int c = 0; c < 2; ++c)
                            for (int32 n = 0; n < count; ++n) x[c][n] = dry[c][n];
                        staggeredTurns(kStages, count,
                                       [&](int32 first, int32 last, int32 turn)
                                       {
                                           // Turn 3, for example, runs stage 0 on frame 3, stage 1
                                           // on frame 2, stage 2 on frame 1 and stage 3 on frame
                                           // 0. The frames within a turn differ, so the in-place
                                           // writes don't collide, and each frame still meets the
                                           // stages in rising order. The bounds first and last
                                           // must keep turn - k within 0 to count - 1.
                                           for (int32 k = first; k <= last; ++k)
                                               for (int c = 0; c < 2; ++c)
                                                   x[c][turn - k] = sineStage(k, c, x[c][turn - k]);
                                       });
                        // Starts only after the cascade has finished the chunk, since x then holds
                        // the last stage's output for every frame.
                        for (int32 n = 0; n < count; ++n)
                        {
                            // Tone, then the body delay, one position for both channels.
                            double sum[2];
                            // Takes both channels in one call and has to come before the channel
                            // loop, because sum has no value until then.
                            toneIntoBody(channel, x[0][n], x[1][n], toneShare, bodyCoef, body, taps, sum);
                            for (int c = 0; c < 2; ++c)
                            {
                                Channel& ch = channel[c];
                                // Body mix, low boost, and the final clip driven by Output.
                                onePoleToward(ch.bodyLow, sum[c], bodyCoef);
                                const double m = ch.bodyLow * bodyLevel + ch.toneLow;
                                // The boost follows the mix slowly and is added back scaled by
                                // gain. For a steady m it settles at m, so z approaches m * (1 +
                                // gain), twice the level at gain 1, while fast changes gain
                                // little.
                                onePoleToward(ch.boostLow, m, bodyCoef);
                                const double z = ch.boostLow * gain + m;
                                a[c][n] = finalLowStep(ch.finalLow, sineClip(z * output, z), r[c][n], 0.084,
                                                       output);
                            }
                            // Kept outside the channel loop so that the position changes once per
                            // frame, after both channels have used it.
                            body.toggle();
                        }
                    });
}

// The template's body is visible only in this source file, so callers elsewhere link against these
// two instantiations. Another sample type would need its own line here.
template void SeitPlam::processSamples<float>(float**, float**, int32);
template void SeitPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::SeitPlam
