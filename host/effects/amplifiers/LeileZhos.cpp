#include "LeileZhos.h"

#include "host/TavirRegistry.h"

#include <cmath>

namespace taviromnivar::LeileZhos
{
TAVIR_REGISTER_EFFECT(LeileZhos, amplifiers::kAmpSimsCategory, 34, false,
                      "LeileZhos is a flexible but aggressive bass tone for dual pickups.", "2023-09-17",
                      {"Latest"})

namespace
{
constexpr double kClipCeiling = 0.9549925859;

// Tap k (k = 1..): the linear and the level coefficient; tap 0 is the plain newest value.
constexpr amplifiers::KernelRow kLeftKernel[] = {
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
constexpr amplifiers::KernelRow kRightKernel[] = {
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

// A clip that eases into and out of its ceiling over the following samples; it sends
// out the value of the previous call.
double LeileZhos::recoveryClip(double x)
{
    if (wasPosClip)
    {
        if (x < clipLast)
            clipLast = 0.7058208 + x * 0.2609148;
        else
            clipLast = 0.2491717 + clipLast * 0.7390851;
    }
    wasPosClip = false;
    if (x > kClipCeiling)
    {
        wasPosClip = true;
        x = 0.7058208 + clipLast * 0.2609148;
    }
    if (wasNegClip)
    {
        if (x > clipLast)
            clipLast = x * 0.2609148 - 0.7058208;
        else
            clipLast = clipLast * 0.7390851 - 0.2491717;
    }
    wasNegClip = false;
    if (x < -kClipCeiling)
    {
        wasNegClip = true;
        x = clipLast * 0.2609148 - 0.7058208;
    }
    const double result = clipLast;
    clipLast = x;
    return result;
}

template <typename T> void LeileZhos::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    using namespace amplifiers;
    const double rate = sampleRate;
    const double drive = param[kDrive];
    const double tone = param[kTone];

    const int32 rateDivisor = divisorForRate(rate);
    limitCounter(rateCounter, rateDivisor);
    const double gainL = std::pow(drive + 0.5, 2.0);
    const double gainR = gainL * 4.0;
    const double toneR = tone * 0.6 + 0.2;
    const double toneL = toneR * 0.618;
    const double toneRSquared = std::pow(toneR, 2.0);
    const double coefR = toneR / rate * 22050.0;
    const double coefL = toneL / rate * 22050.0;
    const double bodyCoef = 0.0625 / rate * 22050.0;
    const BodyTaps taps = bodyTapsFor(rate);
    lowpassBank.setCorner(LowpassBank::fraction(toneR * 10000.0 + 15000.0, rate));

    T* inL = inputs[0];
    T* inR = inputs[1];
    T* outL = outputs[0];
    T* outR = outputs[1];
    for (int32 i = 0; i < sampleFrames; ++i)
    {
        const double inputL = readInput(inL[i], ditherSeedL);
        const double inputR = readInput(inR[i], ditherSeedR);

        // Left chain.
        const double a = lowpassBank.apply(1, inputL, 0);
        const double slewL = a - slewLastL;
        slewLastL = a;
        const double pl = skewSine(slewL) * a;
        const double biasL = (pl * toneL + pl) * 0.5;
        double x = lowpassBank.apply(2, a * toneL, 0);
        x = x * gainL;
        const double levelL = unitRange(std::fabs(x) * coefL + (1.0 - coefL));
        double c = coefL * levelL;
        onePole(stage2PreL, x, c);
        double z = nestedSineShape(x - stage2PreL * toneL, biasL);
        onePole(stage2PostL, z, c);
        const double out = z - stage2PostL * toneL;
        x = lowpassBank.apply(3, out, 0) * gainL;
        const double level3 = (levelL + 1.0) * 0.5;
        c = coefL * level3;
        z = nestedSineShape(x, biasL * 0.5);
        onePole(stage3LowL, z, c);
        onePole(stage3OutL, z - stage3LowL * toneL, c);
        x = lowpassBank.apply(4, stage3OutL, 0) * gainL;
        const double level4 = (level3 + 1.0) * 0.5;
        c = coefL * level4;
        z = nestedSineShape(x, biasL * 0.25);
        onePole(stage4LowL, z, c);
        onePole(stage4OutL, z - stage4LowL * toneL, c);
        x = lowpassBank.apply(5, stage4OutL, 0) * gainL;
        const double level5 = (level4 + 1.0) * 0.5;
        c = coefL * level5;
        const double cb = bodyCoef * level5;
        z = singleSineShape(x, biasL * 0.125);
        onePole(stage5LowL, z, c);
        onePole(stage5OutL, stage5LowL, cb);
        const int32 n = body.claim();
        body.write(0, n, stage5OutL);
        const double t = body.sumThree(0, n, taps);
        body.step(n);
        onePole(bodyLowL, t, cb);
        const double q = bodyLowL * 0.0625 + stage5LowL;
        onePole(bodyOutL, q, cb);
        const double chainL = lowpassBank.apply(6, std::sin(q + bodyOutL), 0);

        // Right chain.
        const double b = lowpassBank.apply(1, inputR, 1);
        const double slewR = b - slewLastR;
        slewLastR = b;
        const double biasR = skewSine(slewR) * b * toneRSquared;
        x = b * toneR * gainR;
        const double levelR = unitRange(std::fabs(x) * coefR + (1.0 - coefR));
        c = coefR * levelR;
        onePole(inputLowR, x, c);
        onePole(inputOutR, biasSineShape(x - inputLowR, biasR), c);
        x = lowpassBank.apply(2, inputOutR, 1) * gainR;
        const double c2 = coefR * (levelR + 1.0) * 0.5;
        onePole(stage2LowR, x, c2);
        onePole(stage2OutR, biasSineShape(x - stage2LowR, biasR), c2);
        double* h = combHistory[body.flip ? 0 : 1];
        h[3] = h[2];
        h[2] = h[1];
        h[1] = h[0];
        h[0] = stage2OutR;
        const double m = (h[0] + h[1] + h[2] + h[3]) * 0.25;
        x = lowpassBank.apply(3, m, 1) * gainR;
        onePole(stage3OutR, fixedSineShape(x, biasR), coefR);
        const double y = std::sin(lowpassBank.apply(4, stage3OutR, 1));
        const double chainR = lowpassBank.apply(6, lowpassBank.apply(5, y, 1), 1);

        // Divided rate: both cabinets on the frame that completes the cycle.
        body.toggle();
        const int32 k = rateCounter;
        rateCounter = k + 1;
        double vL;
        double vR;
        if (rateCounter != rateDivisor)
        {
            vL = rateL.slots[k + 1];
            vR = rateR.slots[k + 1];
        }
        else
        {
            rateL.fill(rateDivisor, cabinetL.run(chainL, kLeftKernel));
            rateR.fill(rateDivisor, cabinetR.run(chainR, kRightKernel));
            rateCounter = 0;
            vL = rateL.slots[0];
            vR = rateR.slots[0];
        }
        vL = rateL.average(rateDivisor, vL);

        // The two chains in equal parts, limited, then the recovering clip.
        double mix = vR * 0.5 + vL * 0.5;
        mix = mix > 4.0 ? 4.0 : mix;
        mix = mix < -4.0 ? -4.0 : mix;
        const double result = recoveryClip(mix);

        advanceSeeds(ditherSeedL, ditherSeedR);
        outL[i] = static_cast<T>(finishSample<T>(result, ditherSeedL));
        outR[i] = static_cast<T>(finishSample<T>(result, ditherSeedR));
    }
}

template void LeileZhos::processSamples<float>(float**, float**, int32);
template void LeileZhos::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::LeileZhos
