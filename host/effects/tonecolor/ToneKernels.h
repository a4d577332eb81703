// The level-dependent tone kernels of the colour effects: the tap tables (a linear and
// a level weight per tap), the kernel that runs one of them over a channel's history,
// and the sine soft clipper and the randomised one-sample smear that follow it in
// several effects. The same tables are the colour models of the buss console.
#pragma once

#include "ToneColorCommon.h"
#include "host/FrameChunks.h"
#include "host/LibraryMath.h"
#include "host/StereoPair.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace taviromnivar::tonecolor
{
// Tap i weighs its history entry h by p + q |h| (the colour adders) or by p + q depth
// (the buss console).
struct KernelTap
{
    double p;
    double q;
};

template <std::size_t N> using ToneTable = std::array<KernelTap, N>;

// Blysvaedrysk
inline constexpr std::array<KernelTap, 33> kBlysvaedryskKernel = {{
    {0.09299870608542582, -9.582362368873e-05}, {-0.1194784771074101, 4.50089160277e-05},
    {0.09071606264761795, 5.639498984741e-05},  {-0.0856198277083698, 4.964855606916e-05},
    {0.06440549220820363, 2.428052139507e-05},  {-0.05987991812840746, -1.0186708229e-06},
    {0.03980233135839382, 3.312430049041e-05},  {-0.03648402630896925, 2.116186381142e-05},
    {0.01826860869525248, 3.115110025396e-05},  {-0.01723968622495364, 2.450634121718e-05},
    {0.00187588812316724, 2.838206198968e-05},  {-0.00381796423957237, 3.155815499462e-05},
    {-0.00852092214496733, 1.702651162392e-05}, {0.00315560292270588, 2.547861676047e-05},
    {-0.01258630914496868, 4.555319243213e-05}, {0.00536435648963575, 1.812393657101e-05},
    {-0.01272975658159178, 4.103775306121e-05}, {0.00403818975172755, 3.764615492871e-05},
    {-0.01042617366897483, 3.605210426041e-05}, {0.00126599583390057, 4.305458668852e-05},
    {-0.00747876207688339, 3.731207018977e-05}, {-0.00149873689175324, 5.086601800791e-05},
    {-0.00503221309488033, 3.636086782783e-05}, {-0.00342998224655821, 4.103091180506e-05},
    {-0.00355585977903117, 3.6989821454e-05},   {-0.00437201792934817, 2.720235666939e-05},
    {-0.00299217874451556, 4.446954727956e-05}, {-0.00457924652487249, 3.85906577886e-05},
    {-0.00298182934892027, 2.064710931733e-05}, {-0.00438838441540584, 5.223008424866e-05},
    {-0.00323984218794705, 3.397987535887e-05}, {-0.00407693981307314, 3.935772436894e-05},
    {-0.00350435348467321, 5.525463935338e-05},
}};

// Skoudwalm
inline constexpr std::array<KernelTap, 33> kSkoudwalmKernel = {{
    {-0.23505923670562212, 0.00028312859289245}, {0.08188436704577637, -8.817721351341e-05},
    {-0.05075798481700617, 0.00018817166632483}, {-0.00455811821873093, -1.922902995296e-05},
    {-0.0002761052143366, 0.00013252525469291},  {-0.03529246280346626, 2.772989223299e-05},
    {0.01784111585586136, 0.00010230276997291},  {-0.04394950700298298, 5.910607126944e-05},
    {0.01990770780547606, 7.640328340556e-05},   {-0.04073629569741782, 7.71232711709e-05},
    {0.01349648572795252, 5.959130575917e-05},   {-0.03191590248003717, 8.418000575151e-05},
    {0.00348795527924766, 5.489156318238e-05},   {-0.02198496281481767, 8.471601187581e-05},
    {-0.00504771152505089, 5.525060587917e-05},  {-0.01391075698598491, 7.929630732607e-05},
    {-0.01142762504081717, 5.967036737742e-05},  {-0.00893541815021255, 7.535697758141e-05},
    {-0.01459704973464936, 5.969199602841e-05},  {-0.00694755135226282, 6.930127097865e-05},
    {-0.01516695630808575, 6.365800069826e-05},  {-0.00705917318113651, 6.497209096539e-05},
    {-0.01420501209177591, 6.555654576113e-05},  {-0.00815905656808701, 6.105622534761e-05},
    {-0.01274326525552961, 6.542652857017e-05},  {-0.00937146927845488, 6.051267868722e-05},
    {-0.01146573981165209, 6.381511607749e-05},  {-0.01021294359409007, 5.930397856398e-05},
    {-0.01065217095323532, 6.371505438319e-05},  {-0.01058751196699751, 6.042857480233e-05},
    {-0.01026557827762401, 6.007776163871e-05},  {-0.01060929183604604, 6.114703012726e-05},
    {-0.01014533525058528, 5.963567932887e-05},
}};

// Loutwoarv
inline constexpr std::array<KernelTap, 33> kLoutwoarvKernel = {{
    {0.6128328894220132, 0.00024011410669522},   {-0.24036380659761222, 0.00020789518206241},
    {0.09104669761717916, 0.00012829642741548},  {-0.02378290768554025, 0.0001767364647044},
    {-0.02832818490275965, 0.00013536187747384}, {0.03268797679215937, 0.00015035126653359},
    {-0.04024464202655586, 0.00015034923056735}, {0.01864890074318696, 0.00014513281680642},
    {-0.01632731954100322, 0.00015509089075614}, {-0.00318907090555589, 0.0001478481207655},
    {-0.00208573465221869, 0.00015350520779465}, {-0.00907033901519614, 0.0001544296415725},
    {-0.00199458794148013, 0.00015595640046297}, {-0.00705979153201755, 0.00015730069418051},
    {-0.00429488975412722, 0.00015743697943505}, {-0.00497724878704936, 0.00016014760011861},
    {-0.00506059305562353, 0.00016194824072466}, {-0.00483432223285621, 0.00016329050124225},
    {-0.00495100420886005, 0.00016297509798749}, {-0.00489319520555115, 0.00016472839684661},
    {-0.00489177657970308, 0.0001679187586663},  {-0.00487900894707044, 0.00016755993898534},
    {-0.00486234009335561, 0.00016968157345446}, {-0.00485737490288736, 0.00017180713324431},
    {-0.00484106070563455, 0.00017251073661092}, {-0.0048321942940841, 0.00017321683790891},
    {-0.0048201359743755, 0.00017392186866488},  {-0.00480949628051497, 0.00017569098775602},
    {-0.00479992055604049, 0.00017746046369449}, {-0.00478750757986987, 0.00017745630047554},
    {-0.0047782865118574, 0.00017958043287604},  {-0.00476906544384494, 0.00018170456527653},
    {-0.00475700712413634, 0.00018099144598088},
}};

// Diavraelt
inline constexpr std::array<KernelTap, 33> kDiavraeltKernel = {{
    {-0.2064160269316795, 0.00078952185394898},  {0.07601816702459827, 0.00022786334179951},
    {-0.03929765560019285, 0.00054517993246352}, {-0.00298333157711103, 0.00033083756545638},
    {0.0072400628230461, 0.00045483683460812},   {-0.03073108963506036, 0.00038190060537423},
    {0.02332434692533051, 0.00040347288688932},  {-0.03792606869061214, 0.00039673687335892},
    {0.02437059376675688, 0.00037221210539535},  {-0.03416764311979521, 0.00040314850796953},
    {0.01761669868102127, 0.00035989484330131},  {-0.02538237753523052, 0.00040149119125394},
    {0.00770737340728377, 0.00035462118723555},  {-0.01580706228482803, 0.00037563141307594},
    {-0.00055119240005586, 0.00035409299268971}, {-0.00818552143438768, 0.0003650766104218},
    {-0.00661842703548304, 0.00034550528559056}, {-0.00362447476272098, 0.0003555301276124},
    {-0.00957098027225745, 0.00034091691045338}, {-0.0019362177401666, 0.00034554529131668},
    {-0.01005433027357935, 0.00033878223153845}, {-0.00221712428802004, 0.00033481410137711},
    {-0.00911255639207995, 0.00033263425232666}, {-0.00339667169034909, 0.0003263442803843},
    {-0.00774096948249924, 0.00032599868802996}, {-0.00463907626773794, 0.00032131993173361},
    {-0.00658222997260378, 0.00032014977430211}, {-0.00550347079924993, 0.00031557153256653},
    {-0.00588754981375325, 0.00032041307242303}, {-0.00590293898419892, 0.00030457857428714},
    {-0.005589520104418, 0.00030448053548086},   {-0.00598183557634295, 0.00030715064323181},
    {-0.00555223929714115, 0.00030319367948553},
}};

// Kymos
inline constexpr std::array<KernelTap, 33> kKymosKernel = {{
    {0.5918844027455189, -8.361469668405e-05},  {-0.24439750948076133, -2.651678396848e-05},
    {0.1410987610320562, -8.40487181372e-06},   {-0.10053507128157971, -1.768100964598e-05},
    {0.05859287880626238, -3.61398065989e-06},  {-0.0433740688982366, -7.35941182117e-06},
    {0.01589900680531097, 2.07347387987e-06},   {-0.01087234854973281, -7.32123412029e-06},
    {-0.00845782429679176, 1.33058605071e-06},  {0.00662278586618295, -4.24594730611e-06},
    {-0.02000592193760155, -6.32896879068e-06}, {0.01321157777167565, -1.42117159257e-05},
    {-0.02249955362988238, -1.63937127317e-06}, {0.01196492077581504, -5.35385220676e-06},
    {-0.01905917427000097, -1.2167288203e-06},  {0.00761909482108073, -3.26242895115e-06},
    {-0.01362744780256239, -3.59274216003e-06}, {0.00200183122683721, -8.9207452791e-07},
    {-0.00833042637239315, -9.46767677294e-06}, {-0.00258481175207224, 8.7429351464e-07},
    {-0.00459744479712244, 4.9519758701e-07},   {-0.0053427703099382, -3.97547847155e-06},
    {-0.00272332919605675, -4.0077229097e-07},  {-0.00637243782359372, 1.39419072176e-06},
    {-0.00233001590327504, -4.20129915747e-06}, {-0.00623296727793041, -1.9010664856e-07},
    {-0.00276177096376805, -5.80301901385e-06}, {-0.00559184754866264, -8.0597287792e-07},
    {-0.00343180144395919, 2.43701142085e-06},  {-0.00493325428861701, -3.009857409e-06},
    {-0.00396140827680823, 5.1459681789e-07},   {-0.00448497879902493, -7.44412841743e-06},
    {-0.00425146888772076, 8.2346016542e-07},
}};

// Zikviam
inline constexpr std::array<KernelTap, 23> kZikviamKernel = {{
    {0.38856694371895023, 0.1400117783011549},   {-0.1746948898454611, -0.05204541941091459},
    {0.11643521461774288, -0.01193121216518472}, {-0.08874416268268183, 0.05867502375036486},
    {0.07222999223073785, -0.08519974113692971}, {-0.06103207678880003, 0.0923067498344915},
    {0.05277389277465404, -0.08487342372497046}, {-0.04631144388636078, 0.06976851898821038},
    {0.04102721072495113, -0.05337974329110802}, {-0.03656047655964371, 0.03990914278458497},
    {0.03268677450573373, -0.03090433934018759}, {-0.02926012259262895, 0.02585223214266682},
    {0.02618257163789973, -0.02326667039588473}, {-0.02338568277879992, 0.02167067760829789},
    {0.02082142324645262, -0.02013392273267951}, {-0.01845525966656259, 0.01833038930966512},
    {0.01626113504980445, -0.01631893218593511}, {-0.01422084088669267, 0.01427828125219885},
    {0.01231993595709338, -0.01233991521342998}, {-0.01054774630451013, 0.01054774630542346},
    {0.00889548162355088, -0.00889548162263755}, {-0.00735749099304526, 0.0073574909939586},
    {0.00592812350468, -0.00592812350376666},
}};

// Keprult
inline constexpr std::array<KernelTap, 33> kKeprultKernel = {{
    {-0.258679353586565, 0.00045755657070112},   {0.11509367290253694, -0.00017494270657228},
    {-0.06709853575891785, 0.00058913102597723}, {0.01871006356851681, -3.387358004645e-05},
    {-0.00794797957360465, 0.00044224784691203}, {-0.0195692181739422, 6.718936750076e-05},
    {0.01682120257195205, 0.0003285744629223},   {-0.03401069039824205, 0.00013634182872897},
    {0.02369950268232634, 0.00023112685751657},  {-0.03477071178117132, 0.000180297922316},
    {0.02024369717958201, 0.00017337813374202},  {-0.02819087729102172, 0.0002143853866542},
    {0.01147946743141303, 0.00014424066034649},  {-0.01894777011468867, 0.00021549146262408},
    {0.00301370330346873, 0.00013527460148394},  {-0.01067147835815486, 0.00020960689910868},
    {-0.00402715397506384, 0.0001442158271247},  {-0.00502221703392005, 0.00019805767015024},
    {-0.00808788533308497, 0.00016095444141931}, {-0.00232696588842683, 0.00018384470981829},
    {-0.00943950821324531, 0.00017098987347593}, {-0.00193709517200834, 0.00018151995939591},
    {-0.00899713952612659, 0.00017385835059948}, {-0.00280584331659089, 0.0001774216416247},
    {-0.0078038100195497, 0.00018002500755708},  {-0.00400370310490333, 0.00017471691087957},
    {-0.00661527728186928, 0.00018137323370347}, {-0.00496545526864518, 0.00017681872601767},
    {-0.00580728820997532, 0.0001818622038979},  {-0.00549309984725666, 0.00017722985399075},
    {-0.00542194777529239, 0.00018486900185338}, {-0.00565992080998939, 0.00018005824393118},
    {-0.00532121562846656, 0.00018643189636216},
}};

// Rock
inline constexpr std::array<KernelTap, 33> kRockKernel = {{
    {0.6788791618527406, 0.00068787552301086},   {-0.25671050678827934, -0.0001769174945449},
    {0.1513583989661528, 7.481480365043e-05},    {-0.11813512969090802, -5.191138121359e-05},
    {0.08329104347166429, 1.871054659794e-05},   {-0.07663817456103936, -2.751359071705e-05},
    {0.05477586152148759, 7.44843212679e-06},    {-0.05547314737187786, -1.025289931145e-05},
    {0.03822948356540711, -2.49791561457e-06},   {-0.04199383340841713, 6.7328840674e-07},
    {0.02695796542339694, -7.96704606548e-06},   {-0.03228715059431878, 5.79711816722e-06},
    {0.01846929689819187, -9.8401780495e-06},    {-0.02528050435045951, 7.01189792484e-06},
    {0.01207844846859765, -1.522630289356e-05},  {-0.01894464378378515, 1.20545637208e-05},
    {0.00667804407593324, -1.343604283817e-05},  {-0.0140841804547313, 1.246443581504e-05},
    {0.00228696509481569, -1.506764046927e-05},  {-0.01006277891348454, 9.70723079112e-06},
    {-0.00132368373546377, -1.188847238761e-05}, {-0.00676615715578373, 1.209129844861e-05},
    {-0.00426288438418556, -1.286836943559e-05}, {-0.00408897698639688, 1.102542567911e-05},
    {-0.00662040619382751, -1.206328529063e-05}, {-0.00196101294183599, 9.50703614981e-06},
    {-0.00845620581010342, -1.279970295678e-05}, {-0.00032595215043616, 9.20518241371e-06},
    {-0.00982957737435458, -1.177745362317e-05}, {0.00086920573760513, 9.13758382404e-06},
    {-0.01079020871452061, -9.00750153697e-06},  {0.0016761360633446, 7.32769151038e-06},
    {-0.01138050011044332, -9.46908207442e-06},
}};

// The same table with every weight negated.
template <std::size_t N> constexpr ToneTable<N> negated(const ToneTable<N>& table)
{
    ToneTable<N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {-table[i].p, -table[i].q};
    return out;
}

// Twehoagizz's colour: the Diavraelt table turned over.
inline constexpr auto kTwehoagizzKernel = negated(kDiavraeltKernel);

// A channel's kernel history: entry 0 the newest; entries 1..N take part in the sum.
using KernelHistory = double[35];

// One frame of the kernel at strength c: the history moves up by one, x c enters at
// entry 0 (it only feeds the next frame), and the output is x plus every tap's term in
// order of increasing i. At a strength not above 0 the kernel is skipped and the
// history keeps its contents.
template <std::size_t N>
inline double toneKernel(double x, double c, KernelHistory& h, const ToneTable<N>& taps)
{
    static_assert(N <= 34);
    if (!(c > 0.0)) return x;
    for (std::size_t i = N; i >= 1; --i) h[i] = h[i - 1];
    h[0] = x * c;
    keepFinite(h[0]);
    double y = x;
    for (std::size_t i = 1; i <= N; ++i) y += (taps[i - 1].p + taps[i - 1].q * std::fabs(h[i])) * h[i];
    return y;
}

// The kernel of both channels over the frames of a chunk, one lane each. A frame's sum
// reads only the entries of earlier frames, never an earlier output, so once the chunk's
// entries are in, the sums of neighbouring frames do not wait for each other and run
// together. The entries lie in one line in time order (the oldest first): the history's
// N + 1, then the chunk's, and each sum reads its N in a row. Every sum has the terms of
// toneKernel in its order, at a strength above 0 (the caller skips the kernel otherwise).
template <std::size_t N> class PairedToneKernel
{
public:
    PairedToneKernel(const KernelHistory& left, const KernelHistory& right)
    {
        for (std::size_t k = 0; k <= N; ++k) line[N - k] = pairOf(left[k], right[k]);
    }

    void store(KernelHistory& left, KernelHistory& right) const
    {
        for (std::size_t k = 0; k <= N; ++k)
        {
            left[k] = line[N - k][0];
            right[k] = line[N - k][1];
        }
    }

    // The chunk's kernel inputs x in place into its outputs.
    void run(StereoPair* x, int32 count, double c, const ToneTable<N>& taps)
    {
        StereoPair* entries = line + N + 1;
        for (int32 t = 0; t < count; ++t) entries[t] = pairFiniteOrZero(x[t] * c);
        sumAll(x, entries, count, taps);
    }

    // The same for the chunk's samples times gain g, each product kept as the kernel input
    // (in the pass that makes the entries), and then(from, to) handed the frames from up to
    // before to, in order, as soon as their outputs are in: work on the outputs that runs
    // frame after frame overlaps the sums of the frames that follow.
    template <class Then>
    void runScaled(StereoPair* x, int32 count, double g, double c, const ToneTable<N>& taps, Then&& then)
    {
        StereoPair* entries = line + N + 1;
        for (int32 t = 0; t < count; ++t)
        {
            x[t] *= g;
            entries[t] = pairFiniteOrZero(x[t] * c);
        }
        sumAll(x, entries, count, taps, then);
    }

private:
    static constexpr int32 kTogether = 4;

    template <class Then>
    void sumAll(StereoPair* x, const StereoPair* entries, int32 count, const ToneTable<N>& taps, Then&& then)
    {
        int32 t = wideLanes() ? sumsWide(x, entries, count, taps, then) : 0;
        for (; t + kTogether <= count; t += kTogether)
        {
            sums<kTogether>(x + t, entries + t, taps);
            then(t, t + kTogether);
        }
        for (; t < count; ++t)
        {
            sums<1>(x + t, entries + t, taps);
            then(t, t + 1);
        }
        std::copy(line + count, line + count + N + 1, line);
    }
    void sumAll(StereoPair* x, const StereoPair* entries, int32 count, const ToneTable<N>& taps)
    {
        sumAll(x, entries, count, taps, [](int32, int32) {});
    }

    // The sums of K neighbouring frames, the first one's entry at entry[0].
    template <int32 K> static void sums(StereoPair* x, const StereoPair* entry, const ToneTable<N>& taps)
    {
        StereoPair y[K];
        for (int32 k = 0; k < K; ++k) y[k] = x[k];
        for (std::size_t i = 1; i <= N; ++i)
        {
            const double p = taps[i - 1].p;
            const double q = taps[i - 1].q;
            for (int32 k = 0; k < K; ++k)
            {
                const StereoPair h = entry[k - static_cast<int32>(i)];
                y[k] += (p + q * pairMagnitude(h)) * h;
            }
        }
        for (int32 k = 0; k < K; ++k) x[k] = y[k];
    }

    // The sums of the chunk's whole groups of eight frames, two frames' pairs in each wide
    // register, every lane with its frame's operations in order: the same sums. Register k
    // holds frames k and k + 4 of the group, so at tap i it reads the entries k - i and
    // k + 4 - i, which register k - 1 read at the tap before: each tap loads one new value
    // and its magnitude, and the others slide along the registers. Returns how many
    // frames it took.
    template <class Then>
    [[gnu::target("avx")]] static int32 sumsWide(StereoPair* x, const StereoPair* entries, int32 count,
                                                 const ToneTable<N>& taps, Then& then)
    {
        constexpr int32 kWide = 4;
        // Each tap's weights in all four lanes, read from memory by the operations.
        WidePair wideP[N];
        WidePair wideQ[N];
        for (std::size_t i = 0; i < N; ++i)
        {
            wideP[i] = WidePair{taps[i].p, taps[i].p, taps[i].p, taps[i].p};
            wideQ[i] = WidePair{taps[i].q, taps[i].q, taps[i].q, taps[i].q};
        }
        int32 first = 0;
        for (; first + 2 * kWide <= count; first += 2 * kWide)
        {
            StereoPair* out = x + first;
            const StereoPair* entry = entries + first;
            WidePair y[kWide];
            WidePair h[kWide];
            WidePair m[kWide];
            for (int32 k = 0; k < kWide; ++k)
            {
                y[k] = wideOf(out[k], out[k + kWide]);
                h[k] = wideOf(entry[k - 1], entry[k + kWide - 1]);
                m[k] = magnitudeWide(h[k]);
            }
#pragma GCC unroll 34
            for (std::size_t i = 1; i <= N; ++i)
            {
                if (i > 1)
                {
                    for (int32 k = kWide - 1; k > 0; --k)
                    {
                        h[k] = h[k - 1];
                        m[k] = m[k - 1];
                    }
                    const int32 back = static_cast<int32>(i);
                    h[0] = wideOf(entry[-back], entry[kWide - back]);
                    m[0] = magnitudeWide(h[0]);
                }
                for (int32 k = 0; k < kWide; ++k) y[k] += (wideP[i - 1] + wideQ[i - 1] * m[k]) * h[k];
                // The four sums kept in step tap by tap (an empty statement that the
                // compiler may not split): the window's values are used while they are in
                // registers, not loaded ahead and kept on the stack.
                asm("" : "+x"(y[0]), "+x"(y[1]), "+x"(y[2]), "+x"(y[3]));
            }
            for (int32 k = 0; k < kWide; ++k)
            {
                out[k] = lowHalf(y[k]);
                out[k + kWide] = highHalf(y[k]);
            }
            then(first, first + 2 * kWide);
        }
        return first;
    }

    StereoPair line[N + 1 + kFrameChunk];
};

// The sine soft clipper above threshold T: the excess is bent by a sine of slope f,
// whose argument stops at cap.
struct SoftClipper
{
    double threshold;
    double cap;
    double slope;
};

inline SoftClipper softClipper(float hardness)
{
    const double t = static_cast<double>(hardness);
    return {t, (1.0 - t * 0.5) * 3.14159265358979, t < 1.0 ? 1.0 / (1.0 - t) : 1e21};
}

inline double softClip(double y, const SoftClipper& clip)
{
    const double magnitude = std::fabs(y);
    if (!(magnitude > clip.threshold)) return y;
    const double bent =
        std::sin(inlineFmin(clip.cap, (magnitude - clip.threshold) * clip.slope)) / clip.slope +
        clip.threshold;
    return y > 0.0 ? bent : -bent;
}

// The soft clipper of each lane. A pair with neither lane above the threshold (a lane
// that is not a number is not above it) comes back as it is, as from softClip.
inline StereoPair softClipBoth(StereoPair y, const SoftClipper& clip)
{
    if (!anyLane(pairMagnitude(y) > clip.threshold)) return y;
    return pairOf(softClip(y[0], clip), softClip(y[1], clip));
}

// The soft clipper of each lane over a chunk's pairs. A chunk with no lane above the
// threshold comes back as it is, which one pass over its magnitudes finds without a
// branch per frame.
inline void softClipChunk(StereoPair* y, int32 count, const SoftClipper& clip)
{
    const StereoPair threshold = splat<StereoPair>(clip.threshold);
    decltype(threshold > threshold) above = {};
    for (int32 t = 0; t < count; ++t) above |= pairMagnitude(y[t]) > threshold;
    if (!anyLane(above)) return;
    for (int32 t = 0; t < count; ++t) y[t] = softClipBoth(y[t], clip);
}

// The share of the previous sample that the smear mixes in: a random fraction of depth,
// drawn from the channel's seed before the frame's advance.
inline double smearShare(uint32 seed, double depth)
{
    return seedToUnit(seed) * depth;
}

// Both channels' shares, one lane each.
inline StereoPair smearShares(uint32 seedL, uint32 seedR, double depth)
{
    return pairOf(smearShare(seedL, depth), smearShare(seedR, depth));
}

// Both channels' shares from their seeds given as doubles side by side: the same.
inline StereoPair smearShares(StereoPair seeds, double depth)
{
    return pairSeedsToUnit(seeds) * depth;
}

// a, squared when it exceeds 1.
inline double squaredAboveOne(double a)
{
    return a > 1.0 ? a * a : a;
}
} // namespace taviromnivar::tonecolor
