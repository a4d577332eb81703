#include "PizzPlam.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::PizzPlam
{
TAVIR_REGISTER_EFFECT(PizzPlam, amplifiers::kAmpSimsCategory, 38, true,
                      "PizzPlam is a very flexible amplike thing with a taste for the bizarre.", "2022-11-21",
                      {"Latest"})

namespace
{
// Row k: the linear and the level coefficient of history value k (k = 1..81).
constexpr amplifiers::KernelRow kCabinetKernel[] = {
    {1.3547203140549424, 0.00220914099195157},    {1.63534207755253, -0.11406232654509685},
    {1.8233457569152587, -0.42647194712964054},   {1.8615638623540587, -0.7674418788758659},
    {1.673327393388526, -0.9516199732429301},     {1.2505413079489902, -0.9841043351457286},
    {0.7004912104728174, -0.8737561211071899},    {0.1529179144808156, -0.6119526602451905},
    {-0.37301992914152693, -0.16755422915252094}, {-0.7656853922849843, 0.28554435228965386},
    {-0.9572656874993737, 0.6165971916280605},    {-1.0127355219391103, 0.8182728840794395},
    {-0.9392010811723445, 0.8007711186420587},    {-0.7983189883295397, 0.6581475033969441},
    {-0.6420008810045231, 0.4613583300123262},    {-0.4880730280282213, 0.15506178974799034},
    {-0.3654517150194798, -0.1612610376937672},   {-0.31469581455759105, -0.3225087003905395},
    {-0.368935348179458, -0.25409418897237473},   {-0.41092557722975687, -0.131147304888783},
    {-0.38584044480710594, -0.06825323739722661}, {-0.3337843400717867, -0.04144255489164217},
    {-0.26144203061699706, -0.06031313105098152}, {-0.258183420009205, -0.03642289242586355},
    {-0.2809601849882266, -0.00976973667327174},  {-0.25845682019095384, -0.02749015358080831},
    {-0.26655607865953096, 0.0032983967545569},   {-0.3059008502693852, 0.07375043215328811},
    {-0.328756839164709, 0.12454134857516502},    {-0.3816664318050656, 0.1997391142860999},
    {-0.490681869372896, 0.34785166842136384},    {-0.6027475386762278, 0.48685038872711034},
    {-0.6594467862709064, 0.4984465788597552},    {-0.6448895580871729, 0.4051440649980699},
    {-0.5581873035343435, 0.28029870614987346},   {-0.43110859113387556, 0.15373504582939335},
    {-0.3772689496609627, 0.11570983506028532},   {-0.39953242355200935, 0.17879231130484088},
    {-0.36726676379100875, 0.22013553023983223},  {-0.27187029469227386, 0.18461171768478427},
    {-0.21109334552321635, 0.1449748131808357},   {-0.19808797405293213, 0.1491657992818694},
    {-0.1628792678549567, 0.15146098461120627},   {-0.1108662147716336, 0.13182973443924018},
    {-0.0753104323689056, 0.08062172796472888},   {-0.01747364473230771, -0.02201865873632456},
    {0.03080279125662693, -0.087217562409721},    {0.02354148659185142, -0.06376361763053796},
    {-0.02835772372098715, -0.00589978513642627}, {-0.08983370744565244, 0.02350960427706536},
    {-0.1414894762005538, 0.03329826628693369},   {-0.1757650267457258, 0.0650754665124188},
    {-0.1716886566657386, 0.07734801128437317},   {-0.14107027738292105, 0.03136459344220402},
    {-0.12287163395380074, -0.01933408169185258}, {-0.12276622398112971, -0.01983508766241737},
    {-0.12349721440213673, 0.01111031415304768},  {-0.08649454142716655, -0.02252815645513927},
    {-0.00953083685474757, -0.13778878548343007}, {0.06045983158868478, -0.23966318224935096},
    {0.09053229817093242, -0.27190119941572544},  {0.08112662178843048, -0.22456862606452327},
    {0.0750352568624373, -0.14330154410548213},   {0.07372595404399729, -0.06185193766408734},
    {0.06073789200080433, 0.01261857435786178},   {0.04616712695742254, 0.05851771967084609},
    {0.010362355103459, 0.08286534414423796},     {-0.03708389413229191, 0.06695282381039531},
    {-0.07092204876981217, 0.01915829199112784},  {-0.09443579589460312, -0.01210082455316246},
    {-0.07824038577769601, -0.06121988546065113}, {-0.00854730633079399, -0.14468518752295506},
    {0.06845589924191028, -0.18902431382592944},  {0.10351569998375465, -0.13204443060279647},
    {0.1051336875853218, -0.02993199294485649},   {0.08896978950235003, 0.04074499273825906},
    {0.0369753773405098, 0.09217751130846838},    {-0.04014322441280276, 0.14062297149365666},
    {-0.10505934581398618, 0.16988861157275814},  {-0.13937661651676272, 0.15083294570551492},
    {-0.1318345884510844, 0.06657454442471208},
};
} // namespace

template <typename T> void PizzPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double gain = param[kGain];
    const double tone = param[kTone];
    const double output = param[kOutput];
    const double dryWet = param[kDryWet];

    TailSettings settings;
    settings.rateDivisor = divisorForRate(rate);
    limitCounter(tail.rateCounter, settings.rateDivisor);
    settings.dryWet = dryWet;
    settings.output = output;
    settings.cabinetSeedScaleL = 0.05;
    settings.cabinetSeedScaleR = 0.05;

    const double preGain = gain * 3.0;
    const double toneCoef = tone / rate * 22050.0;
    const double halfTone = tone * 0.5;
    const double quarterTone = halfTone * 0.5;
    const double bodyLevel = output * 0.0625;
    const double bodyCoef = bodyLevel / rate * 22050.0;
    const BodyTaps taps = bodyTapsFor(rate);
    lowpassBank.setCorner(LowpassBank::fraction(tone * 10000.0 + 15000.0, rate));

    runAmpFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings, kCabinetKernel,
        [&](const double* dry, const double* r, double* a)
        {
            double c5[2];
            for (int c = 0; c < 2; ++c)
            {
                Channel& ch = channel[c];
                // Skew: the bias of the gain stages.
                double y = lowpassBank.apply(1, dry[c], c);
                const double d = y - ch.skewLast;
                ch.skewLast = y;
                const double sp = skewSine(d) * y;
                const double skew = (sp * tone + sp) * 0.5;
                // Tone trim.
                y = lowpassBank.apply(2, y * tone, c);
                // Gain stage 1, between level-following low cuts.
                double aa = y * preGain;
                const double lim = unitRange(std::fabs(aa) * toneCoef + (1.0 - toneCoef));
                const double c1 = lim * toneCoef;
                onePole(ch.lowCutIn, aa, c1);
                const double k1 = skew;
                double v = nestedSineShape(aa - ch.lowCutIn * tone, k1);
                onePole(ch.lowCutOut, v, c1);
                y = v - ch.lowCutOut * tone;
                // Gain stage 2.
                y = lowpassBank.apply(3, y, c);
                aa = preGain * y;
                const double k2 = k1 * 0.5;
                const double lim2 = (lim + 1.0) * 0.5;
                const double c2 = lim2 * toneCoef;
                v = nestedSineShape(aa, k2);
                onePole(ch.stageTwoLow, v, c2);
                ch.stageTwoOut = (v - halfTone * ch.stageTwoLow) * c2 + (1.0 - c2) * ch.stageTwoOut;
                // Gain stage 3.
                y = lowpassBank.apply(4, ch.stageTwoOut, c);
                aa = y * preGain;
                const double k3 = k2 * 0.5;
                const double lim3 = (lim2 + 1.0) * 0.5;
                const double c3 = lim3 * toneCoef;
                v = nestedSineShape(aa, k3);
                onePole(ch.stageThreeLow, v, c3);
                ch.stageThreeOut = (v - quarterTone * ch.stageThreeLow) * c3 + (1.0 - c3) * ch.stageThreeOut;
                // Gain stage 4 and the feed of the body delay.
                y = lowpassBank.apply(5, ch.stageThreeOut, c);
                aa = y * preGain;
                const double k4 = k3 * 0.5;
                const double lim4 = (lim3 + 1.0) * 0.5;
                const double c4 = lim4 * toneCoef;
                onePole(ch.stageFourOut, singleSineShape(aa, k4), c4);
                c5[c] = lim4 * bodyCoef;
                onePole(ch.bodyFeed, ch.stageFourOut, c5[c]);
            }
            // Body delay, one position for both channels.
            const int32 p = body.claim();
            double sum[2];
            for (int c = 0; c < 2; ++c)
            {
                body.write(c, p, channel[c].bodyFeed);
                sum[c] = body.sumThree(c, p, taps);
            }
            body.step(p);
            for (int c = 0; c < 2; ++c)
            {
                Channel& ch = channel[c];
                // Body mix and low boost.
                onePole(ch.bodyLow, sum[c], c5[c]);
                const double m = ch.bodyLow * bodyLevel + ch.stageFourOut;
                onePole(ch.boostLow, m, c5[c]);
                // Output sine and the seed-weighted one-pole.
                finalLowStep(ch.finalLow, std::sin((ch.boostLow * gain + m) * output), r[c], 0.04, output);
                a[c] = lowpassBank.apply(6, ch.finalLow, c);
            }
            body.toggle();
        });
}

template void PizzPlam::processSamples<float>(float**, float**, int32);
template void PizzPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::PizzPlam
