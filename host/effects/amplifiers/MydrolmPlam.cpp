/*
 * Drives each channel through two limited input stages and a chain of four-tap blends, then a sine
 * clip and the cabinet tail. The first blend's output takes two paths: through the second input
 * stage into the later blends, and into a side chain that supplies the weights for blends 3 to 9.
 * The side chain's last value also joins the final clip. Each blend number owns one history slot
 * per channel, so fourTapBlend must be called once per number, channel and frame.
 */
#include "MydrolmPlam.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

#include <cmath>

namespace taviromnivar::MydrolmPlam
{
TAVIR_REGISTER_EFFECT(MydrolmPlam, amplifiers::kAmpSimsCategory, 31, true,
                      "MydrolmPlam is a heavier amp sim for many purposes.", "2022-11-21", {"Latest"})

namespace
{
// Within −1..1: the upper bound first.
double clampUnit(double v)
{
    v = 1.0 < v ? 1.0 : v;
    return -1.0 > v ? -1.0 : v;
}

// Row k: the linear and the level coefficient of history value k (k = 1..83).
constexpr amplifiers::KernelRow kCabinetKernel[] = {
    {1.2955048161047513, 0.19713872057074355},    {1.4230256989546262, 0.30599505521284787},
    {1.2872819580419756, 0.23168333460446133},    {0.8855378429082269, 0.14263256172918892},
    {0.3712905491843232, 0.0015004094420592},     {-0.1215095941255632, -0.3277627362056911},
    {-0.44900065463203775, -0.7410121492529882},  {-0.5405878190818648, -1.0782170745900839},
    {-0.4936196640179139, -1.235401090148505},    {-0.39819495093078133, -1.1124721373091775},
    {-0.3137927998543552, -0.803303603596383},    {-0.30744359242808555, -0.42132528876858205},
    {-0.33943170284673974, -0.09183418349389982}, {-0.3383877511928639, 0.06453051658561271},
    {-0.30682305697961665, 0.09549380253249232},  {-0.23408741339295336, 0.08083404732361277},
    {-0.10411746814025019, -0.0025365128124578},  {0.00133623776084696, -0.0444726787086582},
    {0.02461903992114161, 0.0753067173265555},    {0.02086715842475373, 0.227958602368049},
    {0.02761433637100917, 0.26108320417844094},   {0.04475285369162533, 0.19160705011061663},
    {0.09447338372862381, 0.03681550508743799},   {0.1344589034372228, -0.13713036462146147},
    {0.1387286894508812, -0.2240124237329819},    {0.1491565009743455, -0.2671880498152637},
    {0.12766643217091783, -0.2774566479566043},   {0.03675849788393101, -0.1833827817355068},
    {-0.06307306864232835, -0.06089480869040766}, {-0.14947389348962944, -0.0464210305479848},
    {-0.25235266566401526, -0.08423062596460507}, {-0.3349634404867968, -0.09808328256677995},
    {-0.36590030482175445, -0.1062265088895818},  {-0.3501519701146437, -0.08982043516016047},
    {-0.2680843758566509, -0.00735561860229533},  {-0.1162431854329122, 0.07142484314510467},
    {0.05617084165377551, 0.11785854050350089},   {0.20540028692589385, 0.20479174663329586},
    {0.3045541500304382, 0.2907486458009685},     {0.33810750937829476, 0.291823079213168},
    {0.3193613336527743, 0.26535537727394987},    {0.27388548321981876, 0.1973504999053835},
    {0.21454597517994098, 0.06415909270247236},   {0.15001045817707717, -0.03831118543404573},
    {0.07283437284653138, -0.09281952429543777},  {-0.03917872184241358, -0.1430629146139881},
    {-0.16695932032148642, -0.19138995946950504}, {-0.2705585446690946, -0.22531296466343192},
    {-0.3325635730757827, -0.23305840475692102},  {-0.3345977011683444, -0.2409182261891757},
    {-0.2715668723633809, -0.24062938573512443},  {-0.17197093288412094, -0.1908308509199342},
    {-0.06738628195910543, -0.10268609751019808}, {0.0022242921820429, 0.01439664435720548},
    {0.01346992803494091, 0.15947137113534526},   {-0.02038911881377448, 0.2676317075241616},
    {-0.08233579178189687, 0.29415931086406055},  {-0.15447855089824883, 0.2648918699084081},
    {-0.20518281113362655, 0.1613538225752286},   {-0.22244686050232007, -0.00847180390247432},
    {-0.21849243134998034, -0.1446059524575374},  {-0.20256105734574054, -0.18932793221831667},
    {-0.186040700542954, -0.17250665610927965},   {-0.1722284432205823, -0.12992472027850357},
    {-0.14447856616566443, -0.09089219002147308}, {-0.10385520794251019, -0.08600465834570559},
    {-0.07124435678265063, -0.09071532210549428}, {-0.05216857461197572, -0.06794061706070262},
    {-0.05235381920184123, -0.02818101717909346}, {-0.07569701245553526, 0.00634228544764946},
    {-0.10320125382718826, 0.02751486906644141},  {-0.12122120969079088, 0.05434007312178933},
    {-0.13438969117200902, 0.09135218559713874},  {-0.1353439043752998, 0.10437672041458675},
    {-0.11424128854188388, 0.08693450726462598},  {-0.08166894518596159, 0.0694998943147512},
    {-0.04293976378555305, 0.05718625137421843},  {0.00933076320644409, 0.01728285211520138},
    {0.06450430362918153, -0.02492994833691022},  {0.10187400687649277, -0.03578455940532403},
    {0.1103976329409457, -0.03995523517573508},   {0.08557960776024547, -0.03482514309492527},
    {0.02730881850805332, -0.00514750108411127},
};
} // namespace

// The new value, the previous one, the one before weighted (1 + w) / 2 and the one
// before that weighted w. Inline: the module is built position-independent, so a plain
// definition stays a call on every frame.
inline double MydrolmPlam::Channel::fourTapBlend(int j, double v, double w)
{
    const int i = j - 1;
    const double p1 = stagePrev1[i];
    const double p2 = stagePrev2[i];
    const double p3 = stagePrev3[i];
    // A w of 0 gives v + p1 + p2 / 2 and a w of 1 the plain sum of all four, so for values within
    // −1..1 and w up to 1 the result stays within −4..4.
    const double out = (((w + 1.0) * 0.5 * p2 + p1) + w * p3) + v;
    // Moved oldest first. The input v is stored, not the result, so a blend has no feedback and
    // forgets a value after three further frames.
    stagePrev3[i] = p2;
    stagePrev2[i] = p1;
    stagePrev1[i] = v;
    return out;
}

template <typename T> void MydrolmPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    const TailSettings settings = startTail(tail, rate, dryWet, output, 0.044, 0.04);
    lowpassBank.setCorner(LowpassBank::fraction(tone * 1000.0 + 18000.0, rate));

    // Applied in both input stages, so a gain of 0.5 scales by 0.25 twice, apart from the limits
    // and blends.
    const double stageGain = std::pow(gain, 2.0);
    const double toneBase = (1.1 - tone) / 50.0 + 0.165;
    // The 1.1 keeps this above zero at full tone: it runs from about 0.92 at tone 0 to 0.08 at
    // tone 1.
    const double toneDepth = (1.1 - tone) / 1.2;
    // At 44100 Hz a tone of 0.5 gives about 0.048 here and 0.21 for sideCoef, so the side chain
    // moves over four times as fast as the high-pass.
    const double hpCoef = (toneBase - toneDepth / 6.1) / rate * 22050.0;
    const double sideCoef = (toneDepth / 2.1 + toneBase) / rate * 22050.0;
    // Raising the tone drives the side chain harder, with a factor from about 1.58 to 2.42, while
    // sideCoef falls and slows it.
    const double sideGain = (2.5 - toneDepth) * kQuarterTurn;

    runAmpFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings, kCabinetKernel,
                    [&](const double* dry, const double* r, double* a)
                    {
                        for (int c = 0; c < 2; ++c)
                        {
                            Channel& ch = channel[c];
                            // Two input stages: a squared gain, a gentle high-pass, a hard limit.
                            double y = lowpassBank.apply(1, dry[c], c);
                            ch.inputPole[0] = (1.0 - hpCoef) * ch.inputPole[0] + (y * stageGain) * hpCoef;
                            // Taking off 0.92 of the low part leaves 8 percent of a steady input;
                            // the second stage takes off 0.79 and leaves 21 percent.
                            y = clampUnit(y * stageGain - ch.inputPole[0] * 0.92);
                            // The sample's own size is the weight, so loud samples draw in more of
                            // the older values; the limit above keeps it at 1 or less.
                            const double t1 = ch.fourTapBlend(1, y, std::fabs(y));
                            y = lowpassBank.apply(2, t1, c);
                            ch.inputPole[1] = (y * stageGain) * hpCoef + (1.0 - hpCoef) * ch.inputPole[1];
                            y = clampUnit(y * stageGain - ch.inputPole[1] * 0.79);
                            const double t2 = ch.fourTapBlend(2, y, std::fabs(y));
                            // The side chain: seven one-poles, each followed by a sine clip, whose
                            // sines weight the next seven blends.
                            double w[kSideStages];
                            // Starts from the first blend, not from t2, so the second input stage
                            // has no effect on the weights.
                            double side = t1;
                            for (int k = 0; k < kSideStages; ++k)
                            {
                                onePoleToward(ch.sidePole[k], side, sideCoef);
                                const double s = ch.sidePole[k] * sideGain;
                                w[k] = std::sin(boundQuarter(std::fabs(s)));
                                // The weight stays without a sign while the sign of s goes back on
                                // the signal for the next one-pole, so the chain keeps its
                                // polarity.
                                side = s > 0.0 ? w[k] : -w[k];
                            }
                            // Nine further blends with the bank between some of them.
                            double t = lowpassBank.apply(3, ch.fourTapBlend(3, clampUnit(t2), w[0]), c);
                            t = lowpassBank.apply(4, ch.fourTapBlend(4, clampUnit(t), w[1]), c);
                            const double t5 = ch.fourTapBlend(5, clampUnit(t), w[2]);
                            t = lowpassBank.apply(5, ch.fourTapBlend(6, clampUnit(t5), w[3]), c);
                            const double t7 = ch.fourTapBlend(7, clampUnit(t), w[4]);
                            t = lowpassBank.apply(6, ch.fourTapBlend(8, clampUnit(t7), w[5]), c);
                            const double t9 = ch.fourTapBlend(9, clampUnit(t), w[6]);
                            // From here on nothing is limited and the weight can pass 1: a t9 that
                            // stays at 2 settles at 2 + 2 + 3 + 4 = 11.
                            const double t10 = ch.fourTapBlend(10, t9, std::fabs(t9));
                            const double t11 = ch.fourTapBlend(11, t10, std::fabs(t10));
                            // The final clip: its sign from p, its size from p × Output.
                            const double half = side * 0.5;
                            // toneDepth sets how much of the blends counts against the fixed half
                            // of the side chain, so a high tone leaves mostly the side chain.
                            const double p = t11 * toneDepth + half;
                            // The divisor grows with the share of the blends and is never below 1
                            // for a tone within 0..1.
                            const double v = (half + sineClip(p * output, p)) / (toneDepth + 1.0);
                            a[c] = finalLowStep(ch.finalLow, v, r[c], 0.061, output);
                        }
                    });
}

// The template's body is in this source file, so the two sample types that callers elsewhere link
// against have to be instantiated here.
template void MydrolmPlam::processSamples<float>(float**, float**, int32);
template void MydrolmPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::MydrolmPlam
