#include "GlaelPlam.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::GlaelPlam
{
TAVIR_REGISTER_EFFECT(GlaelPlam, amplifiers::kAmpSimsCategory, 36, true,
                      "GlaelPlam is a tiny amp sim, like a little bitty practice amp without that much gain.",
                      "2022-11-21", {"Latest"})

namespace
{
// Row k: the linear and the level coefficient of history value k (k = 1..82).
constexpr amplifiers::KernelRow kCabinetKernel[] = {
    {1.4213307061985523, -0.182709038131045},     {1.4720968617187382, -0.27954009590498585},
    {1.346480113312653, -0.4717834355630196},     {0.8213380403612458, -0.41060189990353935},
    {0.216280571204669, -0.26062442734317454},    {-0.3030671608287788, -0.10067648425439185},
    {-0.6948431317853188, 0.09655574841702286},   {-0.8832082235698083, 0.26501644327144314},
    {-0.8132614702942372, 0.31115926837054075},   {-0.5672875904906922, 0.23304233545561287},
    {-0.33340326645198737, 0.1236136138824018},   {-0.20280263733605616, 0.03531960962500105},
    {-0.15864533788751345, -0.00355160825317868}, {-0.1254476748055512, -0.019790104231765},
    {-0.06666788902658917, -0.00188830739903378}, {0.02977793355081072, 0.02304216615605394},
    {0.12821526330916558, 0.026362383767778},     {0.19933812710210136, -0.02932657234709721},
    {0.18346460191225772, -0.1285958195508063},   {-0.00088697526755385, -0.15855257539277415},
    {-0.2890428671209676, -0.06226286786982616},  {-0.49133546282552537, 0.06512851581813534},
    {-0.5290801303076305, 0.13606992188523465},   {-0.45897241332311706, 0.15527194946346906},
    {-0.3553593862992435, 0.1363477194170344},    {-0.26185269405237693, 0.08736651482771546},
    {-0.19997351944186473, 0.01714565029656306},  {-0.18894054145105646, -0.0455761270574005},
    {-0.24043993691153928, -0.05267500387081067}, {-0.2919185287382267, -0.01922151122971644},
    {-0.2939978343058776, 0.02238952856106585},   {-0.2666221915529416, 0.07760819463416335},
    {-0.2088120666712222, 0.1193001735447964},    {-0.12916658879944876, 0.11798638949823513},
    {-0.07678815166012012, 0.06826864734598684},  {-0.08568505484529348, 0.00510459741104792},
    {-0.13613615872486634, -0.02288223583971244}, {-0.17426657494209266, -0.0272373722029644},
    {-0.1734361926100903, -0.01412920547179825},  {-0.14548368977428555, 0.02640418940455951},
    {-0.10485295885802372, 0.06334665781931498},  {-0.06632268974717079, 0.05960343688612868},
    {-0.0691569203988204, 0.03541337869596061},   {-0.11889611687783583, 0.02250608307287119},
    {-0.14598456370320673, -0.00280345943128246}, {-0.12312084125613143, -0.04947283933434576},
    {-0.11379940289994711, -0.06590080966570636}, {-0.12963290754003182, -0.02597647654256477},
    {-0.12723837402978638, 0.04942071966927938},  {-0.09185015882996231, 0.10420810015956679},
    {-0.04011592913036545, 0.10234174227772008},  {0.00992597785057113, 0.05674042373836896},
    {0.04921452178306781, -0.0022269886711108},   {0.06096504883783566, -0.04040426549982253},
    {0.041135307187242, -0.0419014359304996},     {0.0129269901765465, -0.01121994018532499},
    {-0.0043712313243187, 0.02482497612289103},   {-0.02090571264211918, 0.03732746039260295},
    {-0.04749751678612051, 0.02960060937328099},  {-0.07675095194206227, 0.02241927084099648},
    {-0.08879414028581609, 0.01144281133042115},  {-0.0737885497499953, -0.02518742701599147},
    {-0.04677309194488959, -0.08984657372223502}, {-0.02911874044176449, -0.14202665940555093},
    {-0.02103564720234969, -0.14640411976171003}, {-0.0194062642910194, -0.10867274382865903},
    {-0.03965401793931531, -0.04775225375522835}, {-0.08102486457314527, 0.03204447425666343},
    {-0.11794849372825778, 0.1275566738269679},   {-0.11946469076758266, 0.20151394599125422},
    {-0.07404630324668053, 0.21300634351769704},  {-0.00477584437144086, 0.16864707684978708},
    {0.0592482201437722, 0.0939465144510945},     {0.1006098990745737, 0.00419196431884887},
    {0.10817907203844988, -0.07459664480796091},  {0.08701102204768002, -0.1112947743763056},
    {0.05673785623180162, -0.10638640242375266},  {0.02944190197442081, -0.08499792583420167},
    {0.01570145445652971, -0.0619045684346532},   {0.02770233032476748, -0.0457371313686548},
    {0.0541716045917536, -0.03965651064634598},   {0.06080831637644498, -0.02909500789113911},
};
} // namespace

template <typename T> void GlaelPlam::processSamples(T** inputs, T** outputs, int32 sampleFrames)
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
    settings.cabinetSeedScaleL = 0.085;
    settings.cabinetSeedScaleR = 0.085;

    const double clipGain = gain * 6.0;
    // Formed in single precision, as the tone has always been voiced.
    const double toneCoef = static_cast<double>(param[kTone] / sampleRate * 22050.0f);
    const double toneComplement = 1.0 - toneCoef;
    const double biasScale = std::pow(tone, 2.0) * output;
    lowpassBank.setCorner(LowpassBank::fraction(tone * 10000.0 + 15000.0, rate));

    runAmpFrames<T>(inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR, tail, settings, kCabinetKernel,
                    [&](const double* dry, const double* r, double* a)
                    {
                        const int letter = parityFlip ? 0 : 1;
                        for (int c = 0; c < 2; ++c)
                        {
                            Channel& ch = channel[c];
                            const double s0 = lowpassBank.apply(1, dry[c], c);
                            // Bias, the same for all three gain stages of this frame.
                            const double delta = s0 - ch.bank1Prev;
                            ch.bank1Prev = s0;
                            const double bias = (skewSine(delta) * s0) * biasScale;
                            // First gain stage.
                            double v = (s0 * tone) * clipGain;
                            const double level = unitRange(std::fabs(v) * toneCoef + toneComplement);
                            const double k1 = level * toneCoef;
                            ch.stage1InLow = k1 * v + (1.0 - k1) * ch.stage1InLow;
                            v = v - ch.stage1InLow;
                            ch.stage1OutLow = k1 * biasSineShape(v, bias) + (1.0 - k1) * ch.stage1OutLow;
                            // Second gain stage.
                            double w = lowpassBank.apply(2, ch.stage1OutLow, c) * clipGain;
                            const double k2 = (level + 1.0) * 0.5 * toneCoef;
                            onePole(ch.stage2InLow, w, k2);
                            w = w - ch.stage2InLow;
                            onePole(ch.stage2OutLow, biasSineShape(w, bias), k2);
                            // The mean of this frame and the frames 2, 4 and 6 back.
                            double* h = ch.parity[letter];
                            const double mean = (((ch.stage2OutLow + h[0]) + h[1]) + h[2]) * 0.25;
                            h[2] = h[1];
                            h[1] = h[0];
                            h[0] = ch.stage2OutLow;
                            // Third gain stage.
                            const double z = lowpassBank.apply(3, mean, c) * clipGain;
                            ch.stage3OutLow =
                                toneComplement * ch.stage3OutLow + fixedSineShape(z, bias) * toneCoef;
                            // Output sine, the seed-weighted one-pole and the last bank stage.
                            const double s3 = lowpassBank.apply(4, ch.stage3OutLow, c);
                            const double s4 = lowpassBank.apply(5, std::sin(s3 * output), c);
                            a[c] =
                                lowpassBank.apply(6, finalLowStep(ch.finalLow, s4, r[c], 0.034, output), c);
                        }
                        parityFlip = !parityFlip;
                    });
}

template void GlaelPlam::processSamples<float>(float**, float**, int32);
template void GlaelPlam::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::GlaelPlam
