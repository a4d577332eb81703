/*
 * Turns stereo blocks into a distorted amp sound, one frame at a time. The callback handed to
 * runAmpFrames takes the dry pair through three gain stages, with a lowpassBank stage before each,
 * and derives their bias and smoothing speed from the signal itself. The channels then meet at one
 * shared body delay, so the per-channel work is split into loops before, during and after it.
 * Channel memories, the delay, the bank and the tail are members and carry over from one call to
 * the next. Coefficients are worked out before the first frame and stay fixed for the call.
 */
#include "FaelmPlam.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::FaelmPlam
{
TAVIR_REGISTER_EFFECT(
    FaelmPlam, amplifiers::kAmpSimsCategory, 37, true,
    "FaelmPlam is a clean amp sim meant to work like a loud Twin or something of that nature.", "2022-11-21",
    {"Latest"})

namespace
{
// Row k: the linear and the level coefficient of history value k (k = 1..87).
constexpr amplifiers::KernelRow kCabinetKernel[] = {
    {1.3181968080140456, 0.00362521700518292},    {1.3773828412612792, 0.14134596126256205},
    {1.0995763722531162, 0.33199581815501555},    {0.6202535889965626, 0.3747604204208814},
    {0.12926194402137478, 0.2470265556840676},    {-0.289279850113676, 0.13289168298307708},
    {-0.5651814633903345, 0.11026641793526121},   {-0.5984320069681507, 0.1013990923215427},
    {-0.45219971861789204, 0.1331335525590316},   {-0.3252049003233135, 0.29009061730364216},
    {-0.2977313187244291, 0.4530749535699667},    {-0.31738895975218867, 0.4319859195892892},
    {-0.33336150604703757, 0.2424041285027403},   {-0.3246163844204215, 0.02779297492397464},
    {-0.2781282947378777, -0.15565718905032455},  {-0.19413454458668097, -0.320876935351886},
    {-0.12378036344480114, -0.3773657595679416},  {-0.12550494837257106, -0.255938111427223},
    {-0.17725736033713696, -0.07708896413593636}, {-0.2202369964770067, 0.01600371273599124},
    {-0.21987645486953747, -0.00973336938352798}, {-0.15014276479707978, -0.11602269600138954},
    {-0.0517652020307356, -0.20383164255692698},  {-0.04276687165294867, -0.17785002166834518},
    {-0.15951546388137597, -0.06748854885822464}, {-0.30211952144352616, 0.03440494237025149},
    {-0.36462803375134506, 0.05874284362202409},  {-0.3228396021937754, -0.01189623197958362},
    {-0.1924517866335072, -0.1108885838371299},   {0.0068158956334959, -0.1631425096345766},
    {0.20927798345622584, -0.16952981620487462},  {0.25638846543430976, -0.11462562122281153},
    {0.04584495673888605, 0.0466967122980419},    {-0.2522156197818766, 0.1925075874170376},
    {-0.35662801992424953, 0.12244680002787561},  {-0.21498114329314663, -0.12152120956991189},
    {0.00968605571673376, -0.3059781251285856},   {0.1802911987061462, -0.3156938646857678},
    {0.22744437185251629, -0.18028438460422197},  {0.09725687638959078, 0.05479918522830433},
    {-0.17970389267353537, 0.29222750363124067},  {-0.4237196970476302, 0.34924957781842314},
    {-0.43313266755788055, 0.11503731970288061},  {-0.221781656278518, -0.25002925550036226},
    {-0.00410198176852576, -0.43283281457037676}, {0.09072426344812032, -0.35318250460706446},
    {0.0840583918396514, -0.16936391987143717},   {-0.01110419756114383, 0.01247164991313877},
    {-0.18593334646855278, 0.14513260199423966},  {-0.33665010871497486, 0.14456206192169668},
    {-0.3264496849143938, -0.01594380759082303},  {-0.1485543767948543, -0.23555511219002742},
    {0.05113019250820622, -0.355566171265952},    {0.12915754942362243, -0.285716718257503},
    {0.07406865846069306, -0.10543886479975995},  {-0.0366957381419398, 0.03194267657582078},
    {-0.13429103278009327, 0.06145796486786051},  {-0.1788402174997464, 0.00156626902982124},
    {-0.1613821222517824, -0.09402070836837134},  {-0.1086702824525752, -0.15407963447815898},
    {-0.06312416389213464, -0.11241095544179526}, {-0.05826376574081994, 0.03635253545701986},
    {-0.07991631148258237, 0.18041947557579863},  {-0.077773975325065, 0.20817156738202205},
    {-0.03812528734394271, 0.13679963125162486},  {0.00204900323943951, 0.04009000730101046},
    {0.01779599498119764, -0.04218637577942354},  {0.00950301949319113, -0.07908911305044238},
    {-0.04283600714814891, -0.02716262334097985}, {-0.14478320837041933, 0.08823515277628832},
    {-0.23250267035795688, 0.15334197814956568},  {-0.22369031446225857, 0.08550989980799503},
    {-0.11142757883989868, -0.0832148292825966},  {0.02752318631713307, -0.2525290609921297},
    {0.1194002841472749, -0.34358127205009553},   {0.12702057126698307, -0.31808560130583663},
    {0.03639067777025356, -0.17970282734717846},  {-0.11389848143835518, -0.00470616711331971},
    {-0.2302407297937431, 0.09772245468884058},   {-0.243890150611126, 0.09600959885615798},
    {-0.16680269075295703, 0.05194978963662898},  {-0.05108041495077725, 0.01796071525570735},
    {0.06489835353859555, -0.00808013770331126},  {0.15481511440233464, -0.02674063848284838},
    {0.18620867857907253, -0.01786423699465214},  {0.13879832139055756, 0.01584446839973597},
    {0.04878235109120615, 0.02962866516075816},
};
} // namespace

template <typename T> void FaelmPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    // The controls are copied into locals here, so a control moved while the block runs is not
    // seen until the next call.
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    // startTail has to run before the frame loop, because runAmpFrames takes the settings it
    // returns together with the same tail.
    const TailSettings settings = startTail(tail, rate, dryWet, output, 0.05, 0.05);

    // Dividing by the rate keeps the smoothing time roughly equal at different rates. Tone 1 gives
    // 0.5 at 44100 and 0.25 at 88200.
    const double toneCoef = tone / rate * 22050.0;
    const double toneComplement = 1.0 - toneCoef;
    // At Tone 0 toneCoef is 0, and a one-pole moving by it would hold its last value for good.
    // This release is passed to the tone-driven memories so that they let go instead.
    const StoppedMemoryRelease toneStopped = StoppedMemoryRelease::forCoefficient(toneCoef, rate);
    // Works out to 1.5 * Gain * (1 + Tone), so Gain 1 gives 1.5 at Tone 0 and 3 at Tone 1. It
    // multiplies the signal before each of the three gain stages, so a change here compounds.
    const double clipGain = (tone * (gain * 3.0) + gain * 3.0) * 0.5;
    const double bodyLevel = output / 6.0;
    // Output sets the speed of the body filters as well as the body level. At 44100 the
    // coefficient equals bodyLevel, so Output 1 gives about 0.167.
    const double bodyCoef = bodyLevel / rate * 44100.0;
    // Held within 0..126: the two reads stay inside the buffers at any rate.
    int32 bodyTap = truncateToInt(rate * 0.0006092985);
    // At 44100 the product is about 26.87 and truncates to 26. The upper limit starts to act a
    // little above 208 kHz, and 126 leaves room for the second read at bodyTap + 1.
    if (bodyTap > 126) bodyTap = 126;
    if (bodyTap < 0) bodyTap = 0;
    // Tone 0 asks for a corner of 15000 and Tone 1 for 25000. The corner is set before the frames
    // run, since the six bank stages used below depend on it.
    lowpassBank.setCorner(LowpassBank::fraction(tone * 10000.0 + 15000.0, rate));

    runAmpFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings, kCabinetKernel,
                    [&](const double* dry, const double* r, double* a)
                    {
                        // s4 and kb carry each channel's chain output and body coefficient across
                        // the shared delay to the last loop of the same frame.
                        double s4[2];
                        double kb[2];
                        for (int c = 0; c < 2; ++c)
                        {
                            Channel& ch = channel[c];
                            const double s0 = lowpassBank.apply(1, dry[c], c);
                            // Bias: the frame-to-frame change of the first stage.
                            const double delta = s0 - ch.bank1Prev;
                            // Stored after delta is taken. If these two steps were swapped, delta
                            // would be 0 on every frame.
                            ch.bank1Prev = s0;
                            // Multiplying by s0 makes the bias 0 whenever the filtered input is 0,
                            // so silence is not shifted.
                            const double bias = skewSine(delta) * s0;
                            const double s1 = lowpassBank.apply(2, s0, c);
                            // First gain stage: 0.8 of the input's low band out, 0.6 of the output's.
                            double v = s1 * clipGain;
                            // Louder input makes the smoothing faster. With toneCoef 0.5 the
                            // argument is 0.5 in silence and reaches 1 at |v| = 1, which moves k1
                            // from 0.25 to 0.5.
                            const double level = unitRange(std::fabs(v) * toneCoef + toneComplement);
                            const double k1 = level * toneCoef;
                            onePole(ch.stage1InLow, v, k1, toneStopped);
                            // The low state is updated first, so the cut includes the current
                            // sample. A steady input, once the state has settled on it, passes at
                            // 0.2 of its size.
                            v = v - ch.stage1InLow * 0.8;
                            const double c1 = biasSineShape(v, bias);
                            onePole(ch.stage1OutLow, c1, k1, toneStopped);
                            const double y1 = c1 - ch.stage1OutLow * 0.6;
                            // Second gain stage, a double sine.
                            const double z = lowpassBank.apply(3, y1, c) * clipGain;
                            // The bias is divided again at each later stage: b2 is used here and
                            // b3 is derived from b2, so a change to this line reaches the third
                            // stage too.
                            const double b2 = bias / kQuarterTurn;
                            const double y2 = nestedSineShape(z, b2);
                            // This low state moves at the fixed toneCoef and does not follow
                            // level. It must be updated before the next step, which subtracts 0.4
                            // of it.
                            movedOrReleased(ch.stage2CutLow, toneComplement * ch.stage2CutLow + y2 * toneCoef,
                                            toneStopped);
                            // Averaging level with 1 halves its influence on the speed. With
                            // toneCoef 0.5 and level 0.5, k1 is 0.25 while k2 is 0.375.
                            const double k2 = ((level + 1.0) * 0.5) * toneCoef;
                            movedOrReleased(ch.stage2OutLow,
                                            (y2 - ch.stage2CutLow * 0.4) * k2 + (1.0 - k2) * ch.stage2OutLow,
                                            toneStopped);
                            // Third gain stage.
                            const double w = lowpassBank.apply(4, ch.stage2OutLow, c) * clipGain;
                            const double b3 = b2 / kQuarterTurn;
                            // The third stage is smoothed without a low cut, at the fixed tone
                            // speed. The stored state itself feeds bank stage 5.
                            movedOrReleased(ch.stage3OutLow,
                                            toneComplement * ch.stage3OutLow +
                                                singleSineShape(w, b3) * toneCoef,
                                            toneStopped);
                            s4[c] = lowpassBank.apply(5, ch.stage3OutLow, c);
                            // The feed of the body delay.
                            kb[c] = ((level + 1.0) * 0.5) * bodyCoef;
                            ch.bodyFeed = kb[c] * s4[c] + (1.0 - kb[c]) * ch.bodyFeed;
                        }
                        // Body delay, one position for both channels.
                        const int32 p = body.claim();
                        double sum[2];
                        for (int c = 0; c < 2; ++c)
                        {
                            const double* b = body.of(c);
                            body.write(c, p, channel[c].bodyFeed);
                            sum[c] = b[p + bodyTap + 1] + b[p + bodyTap];
                        }
                        body.step(p);
                        for (int c = 0; c < 2; ++c)
                        {
                            Channel& ch = channel[c];
                            // Body mix and the output sine.
                            onePole(ch.bodyLow, sum[c], kb[c]);
                            const double m = ch.bodyLow * bodyLevel + s4[c];
                            // boostLow takes in the current m before it is added to m below. For a
                            // steady m it settles at m, so low content reaches the sine at up to
                            // twice its size.
                            ch.boostLow = (1.0 - kb[c]) * ch.boostLow + m * kb[c];
                            // No clamp comes before the sine, so the result stays within -1..1 but
                            // folds back when overdriven: an argument of 1 gives 0.84, 2 gives
                            // 0.91 and 3 gives 0.14.
                            const double o = std::sin((m + ch.boostLow) * output);
                            // The seed-weighted one-pole and the last bank stage.
                            a[c] = lowpassBank.apply(6, finalLowStep(ch.finalLow, o, r[c], 0.047, output), c);
                        }
                        // Called once per frame after both channels have finished, because the
                        // delay is shared.
                        body.toggle();
                    });
}

// The template body lives in this source file, so other units can link only against the sample
// types instantiated here. Another sample type needs its own line.
template void FaelmPlam::processSamples<float>(float**, float**, int32);
template void FaelmPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::FaelmPlam
