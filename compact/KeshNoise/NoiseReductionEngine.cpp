/*
 * Measures a noise power spectrum from recorded samples and attenuates later blocks against it,
 * bin by bin. process() either fills the ring and calls captureNoiseProfile(), or goes through
 * applySpectralGain() to filterPiece(), which transforms, scales and transforms back. The two
 * paths meet in fNoiseMin and fNoiseMax, read through noisePower(). The gain comes from
 * mmseGain(), which rests on Bessel functions evaluated as Chebyshev series. Gains and powers
 * carry over from piece to piece, so pieces must be filtered in order and not concurrently on one
 * engine.
 */
#include "NoiseReductionEngine.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// Chebyshev coefficients of exp(-x) I0(x) on [0, 8] and of exp(-x) sqrt(x) I0(x) on (8, inf).
const double kI0A[30] = {
    -4.41534164647933937950E-18, 3.33079451882223809783E-17,  -2.43127984654795469359E-16,
    1.71539128555513303061E-15,  -1.16853328779934516808E-14, 7.67618549860493561688E-14,
    -4.85644678311192946090E-13, 2.95505266312963983461E-12,  -1.72682629144155570723E-11,
    9.67580903537323691224E-11,  -5.18979560163526290666E-10, 2.65982372468238665035E-9,
    -1.30002500998624804212E-8,  6.04699502254191894932E-8,   -2.67079385394061173391E-7,
    1.11738753912010371815E-6,   -4.41673835845875056359E-6,  1.64484480707288970893E-5,
    -5.75419501008210370398E-5,  1.88502885095841655729E-4,   -5.76375574538582365885E-4,
    1.63947561694133579842E-3,   -4.32430999505057594430E-3,  1.05464603945949983183E-2,
    -2.37374148058994688156E-2,  4.93052842396707084878E-2,   -9.49010970480476444210E-2,
    1.71620901522208775349E-1,   -3.04682672343198398683E-1,  6.76795274409476084995E-1};
// Coefficients run from the highest order to the lowest, as chebyshevSeries() needs, and the count
// passed in besselI0() must match the array size.
const double kI0B[25] = {
    -7.23318048787475395456E-18, -4.83050448594418207126E-18, 4.46562142029675999901E-17,
    3.46122286769746109310E-17,  -2.82762398051658348494E-16, -3.42548561967721913462E-16,
    1.77256013305652638360E-15,  3.81168066935262242075E-15,  -9.55484669882830764870E-15,
    -4.15056934728722208663E-14, 1.54008621752140982691E-14,  3.85277838274214270114E-13,
    7.18012445138366623367E-13,  -1.79417853150680611778E-12, -1.32158118404477131188E-11,
    -3.14991652796324136454E-11, 1.18891471078464383424E-11,  4.94060238822496958910E-10,
    3.39623202570838634515E-9,   2.26666899049817806459E-8,   2.04891858946906374183E-7,
    2.89137052083475648297E-6,   6.88975834691682398426E-5,   3.36911647825569408990E-3,
    8.04490411014108831608E-1};
// The same for I1 (exp(-x) I1(x) / x on [0, 8], exp(-x) sqrt(x) I1(x) above).
const double kI1A[29] = {
    2.77791411276104639959E-18,  -2.11142121435816608115E-17, 1.55363195773620046921E-16,
    -1.10559694773538630805E-15, 7.60068429473540693410E-15,  -5.04218550472791168711E-14,
    3.22379336594557470981E-13,  -1.98397439776494371520E-12, 1.17361862988909016308E-11,
    -6.66348972350202774223E-11, 3.62559028155211703701E-10,  -1.88724975172282928790E-9,
    9.38153738649577178388E-9,   -4.44505912879632808065E-8,  2.00329475355213526229E-7,
    -8.56872026469545474066E-7,  3.47025130813767847674E-6,   -1.32731636560394358279E-5,
    4.78156510755005422638E-5,   -1.61760815825896745588E-4,  5.12285956168575772895E-4,
    -1.51357245063125314899E-3,  4.15642294431288815669E-3,   -1.05640848946261981558E-2,
    2.47264490306265168283E-2,   -5.29459812080949914269E-2,  1.02643658689847095384E-1,
    -1.76416518357834055153E-1,  2.52587186443633654823E-1};
const double kI1B[25] = {
    7.51729631084210481353E-18,  4.41434832307170791151E-18,  -4.65030536848935832153E-17,
    -3.20952592199342395980E-17, 2.96262899764595013876E-16,  3.30820231092092828324E-16,
    -1.88035477551078244854E-15, -3.81440307243700780478E-15, 1.04202769841288027642E-14,
    4.27244001671195135429E-14,  -2.10154184277266431302E-14, -4.08355111109219731823E-13,
    -7.19855177624590851209E-13, 2.03562854414708950722E-12,  1.41258074366137813316E-11,
    3.25260358301548823856E-11,  -1.89749581235054123450E-11, -5.58974346219658380687E-10,
    -3.83538038596423702205E-9,  -2.63146884688951950684E-8,  -2.51223623787020892529E-7,
    -3.88256480887769039346E-6,  -1.10588938762623716291E-4,  -9.76109749136146840777E-3,
    7.78576235018280120474E-1};

// Returns 2 * kSize zeroed floats with the alignment FFTW wants for SIMD. The caller owns them and
// must release them with fftwf_free(), not delete or free().
float* allocateFloats()
{
    auto* p = static_cast<float*>(fftwf_malloc(sizeof(float) * 2 * NoiseReductionEngine::kSize));
    std::fill(p, p + 2 * NoiseReductionEngine::kSize, 0.0f);
    return p;
}

} // namespace

NoiseReductionEngine::NoiseReductionEngine(int sampleRate)
    : fSampleRate(sampleRate), fTime(allocateFloats()), fSpectrum(allocateFloats()),
      fProfile(allocateFloats()), fProfileSpectrum(allocateFloats())
{
    // Has to come before the first plan: FFTW's planner works on shared state, and other instances
    // may be planning at the same time.
    kesh::makeFftPlannerThreadSafe();
    // Each plan is tied to the buffers given here, so these must stay allocated as long as the
    // plans are used. In the half-complex layout the real part of bin k is at index k and its
    // imaginary part at kSize - k.
    fForward = fftwf_plan_r2r_1d(kSize, fTime, fSpectrum, FFTW_R2HC, FFTW_ESTIMATE);
    fInverse = fftwf_plan_r2r_1d(kSize, fSpectrum, fTime, FFTW_HC2R, FFTW_ESTIMATE);
    fProfilePlan = fftwf_plan_r2r_1d(kSize, fProfile, fProfileSpectrum, FFTW_R2HC, FFTW_ESTIMATE);
    std::fill(std::begin(fWindow), std::end(fWindow), 0.0);
    for (int i = 0; i < kSize; ++i) fWindow[i] = windowValue(i, kSize, 0);
    // With a zero profile noisePower() returns 0 and filterPiece() leaves the bins alone, so
    // nothing is reduced before the first capture.
    std::fill(std::begin(fNoiseMax), std::end(fNoiseMax), 0.0f);
    std::fill(std::begin(fNoiseMin), std::end(fNoiseMin), 0.0f);
    // Cleared last: until here process() would only copy, because the member starts at 1.
    fBypass = 0;
}

NoiseReductionEngine::~NoiseReductionEngine()
{
    fBypass = 1;
    fftwf_destroy_plan(fForward);
    fftwf_destroy_plan(fInverse);
    fftwf_destroy_plan(fProfilePlan);
    fftwf_free(fTime);
    fftwf_free(fSpectrum);
    fftwf_free(fProfile);
    fftwf_free(fProfileSpectrum);
}

void NoiseReductionEngine::process(const float* input, float* output, float* ring, uint32_t frames,
                                   int capture, float amount)
{
    if (fBypass)
    {
        if (output != input) std::memmove(output, input, sizeof(float) * frames);
        return;
    }
    if (capture != 1)
    {
        applySpectralGain(input, output, frames, amount);
        return;
    }
    for (uint32_t i = 0; i < frames; ++i)
    {
        const float x = input[i];
        // The ring belongs to the caller and must hold at least kRingLength floats. The position
        // persists between calls, so a recording spans blocks of any size.
        ring[fRingPosition] = x;
        ++fRingPosition;
        // Starting from position 0 with blocks of 512, a profile is taken at the end of the fourth
        // block (2048) and of the eighth (4096). At the halfway point the second half of the ring
        // still holds older samples, or zeros after a clear.
        if (fRingPosition >= kRingLength)
        {
            fRingPosition = 0;
            captureNoiseProfile(ring);
        }
        else if (fRingPosition % (kRingLength / 2) == 0)
            captureNoiseProfile(ring);
        output[i] = x;
    }
}

void NoiseReductionEngine::captureNoiseProfile(const float* ring)
{
    // Starting from 0 and infinity lets the first power replace both limits. Bin 0 is not measured
    // and keeps them, which makes noisePower(0) NaN after a capture; callers must stay within bins
    // 1 to kSize / 2.
    for (int k = 0; k < kSize; ++k)
    {
        fNoiseMax[k] = 0.0f;
        fNoiseMin[k] = std::numeric_limits<float>::infinity();
    }
    for (int i = 0; i < kSize; ++i) fProfile[i] = float(ring[i] * fWindow[i]);
    fftwf_execute(fProfilePlan);
    for (int k = 1; k <= kSize / 2; ++k)
    {
        const float re = fProfileSpectrum[k];
        // The bin at kSize / 2 is purely real; there kSize - k equals k and would read the real
        // part a second time.
        const float im = k < kSize / 2 ? fProfileSpectrum[kSize - k] : 0.0f;
        float p = re * re + im * im;
        // A NaN in the capture would otherwise stay in the profile until the next capture.
        if (!std::isfinite(p)) p = 0.0f;
        // Each capture adds one spectrum after the reset, so both limits end up equal to p and
        // noisePower() returns p itself.
        fNoiseMin[k] = std::min(fNoiseMin[k], p);
        fNoiseMax[k] = std::max(fNoiseMax[k], p);
    }
}

// For example, 10000 frames become pieces of 4096, 4096 and 1808.
void NoiseReductionEngine::applySpectralGain(const float* input, float* output, uint32_t frames, float amount)
{
    // Longer blocks are filtered in pieces of the transform size, each on its own.
    for (uint32_t pos = 0; pos < frames; pos += kSize)
        filterPiece(input + pos, output + pos, std::min<uint32_t>(kSize, frames - pos), amount);
}

void NoiseReductionEngine::filterPiece(const float* input, float* output, uint32_t frames, float amount)
{
    // The input is copied completely before any output is written, so both may be the same buffer.
    std::copy(input, input + frames, fTime);
    // fTime still holds the previous inverse transform; without the zeros its tail would leak into
    // a short piece.
    std::fill(fTime + frames, fTime + kSize, 0.0f);
    fftwf_execute(fForward);
    for (int k = 1; k <= kSize / 2; ++k)
    {
        const float n = noisePower(k);
        // Avoids dividing by zero where no noise was measured. The negated test also skips a NaN,
        // which n <= 0 would let through.
        if (!(n > 0.0f)) continue;
        const float re = fSpectrum[k];
        const float im = k < kSize / 2 ? fSpectrum[kSize - k] : 0.0f;
        const float p = re * re + im * im;
        const float ratio = p / n;
        // Excess of the bin over the noise, floored at zero: a power of 3n gives 2, and 0.5n gives
        // 0.
        const double d = ratio > 1.0f ? double(ratio - 1.0f) : 0.0;
        // Blends the previous piece's cleaned power with the current excess, which steadies the
        // gain over time. With a previous gain of 0.5, a previous power of 4n and d = 2 it is 0.95
        // * 0.25 * 4 + 0.05 * 2 = 1.05. The first piece has no predecessor and uses d alone.
        const double xi = fWarmedUp ? kAlpha * double(fPrevGain[k]) * double(fPrevGain[k]) *
                                              double(fPrevPower[k]) / double(n) +
                                          (1.0 - kAlpha) * d
                                    : d;
        const double g = mmseGain(xi, d);
        // A non-finite block must not carry into the next one through the previous-frame terms.
        fPrevGain[k] = std::isfinite(g) ? float(g) : 0.0f;
        fPrevPower[k] = std::isfinite(p) ? p : 0.0f;
        // Moves from no change at amount 0 to the full gain at amount 1: g = 0.2 with amount 0.5
        // gives 0.6. The clamp keeps a g above 1 from amplifying the bin.
        const float h = 1.0f - std::min(std::max((1.0f - float(g)) * amount, 0.0f), 1.0f);
        // Both parts of the bin get the same factor, so its phase is kept.
        fSpectrum[k] *= h;
        if (k < kSize / 2) fSpectrum[kSize - k] *= h;
    }
    fftwf_execute(fInverse);
    // FFTW does not normalise, so a forward and an inverse transform together multiply the signal
    // by kSize.
    const float scale = 1.0f / float(kSize);
    for (uint32_t i = 0; i < frames; ++i) output[i] = fTime[i] * scale;
    fWarmedUp = 1;
}

// Spectral-amplitude gain from the estimated signal-to-noise ratio xi and the excess d. Since d is
// at least 0, gamma is at least 1 and the division is defined. For xi = 1 and d = 1, gamma is 2, v
// is 1 and the gain is about 0.62; xi = 0 gives 0.
double NoiseReductionEngine::mmseGain(double xi, double d)
{
    const double gamma = d + 1.0;
    const double v = xi / (1.0 + xi) * gamma;
    return 0.886226925 * std::sqrt(xi / ((1.0 + xi) * gamma)) * mmseCorrection(v);
}

// Uses the Bessel expression for small v and a fitted power law above. The law is needed for large
// v, where exp(-v / 2) underflows while the Bessel values overflow, and their product would be
// NaN. At the switch both sides are close to 3.0.
double NoiseReductionEngine::mmseCorrection(double v)
{
    if (v < 7.389056) return std::exp(-v / 2.0) * (1.0 + v * (besselI0(v / 2.0) + besselI1(v / 2.0)));
    return std::exp(0.50447 * std::log(v) + 0.09379);
}

// Clenshaw's recurrence, from the highest order down. The argument must lie in [-2, 2], twice the
// usual Chebyshev variable, and the last coefficient counts by half. At least one coefficient is
// required.
double NoiseReductionEngine::chebyshevSeries(double x, const double* c, int count)
{
    double b0 = c[0];
    double b1 = 0.0;
    double b2 = 0.0;
    for (int i = 1; i < count; ++i)
    {
        b2 = b1;
        b1 = b0;
        b0 = x * b1 - b2 + c[i];
    }
    return (b0 - b2) * 0.5;
}

// a / 2 - 2 maps [0, 8] to [-2, 2], and 32 / a - 2 maps larger values into the same range; at a =
// 8 both give 2. The tables hold values scaled by exp(-x), which the factor exp(a) undoes.
double NoiseReductionEngine::besselI0(double x)
{
    const double a = std::fabs(x);
    if (a <= 8.0) return std::exp(a) * chebyshevSeries(a / 2.0 - 2.0, kI0A, 30);
    return std::exp(a) * chebyshevSeries(32.0 / a - 2.0, kI0B, 25) / std::sqrt(a);
}

// Works on the magnitude and restores the sign at the end, since I1 is odd. The lower table holds
// I1(x) / x, hence the extra factor a.
double NoiseReductionEngine::besselI1(double x)
{
    const double a = std::fabs(x);
    double z;
    if (a <= 8.0)
        z = chebyshevSeries(a / 2.0 - 2.0, kI1A, 29) * a * std::exp(a);
    else
        z = std::exp(a) * chebyshevSeries(32.0 / a - 2.0, kI1B, 25) / std::sqrt(a);
    return x < 0.0 ? -z : z;
}

// Shape 0 is a Blackman window, 1 a flat top with Blackman tapers, and any other value a Hann
// window. The constructor uses shape 0. The divisions by n - 1 need n above 1.
double NoiseReductionEngine::windowValue(int i, int n, int shape)
{
    const double pi = 3.14159265358979323846;
    switch (shape)
    {
    case 0:
    {
        const double x = double(i) / double(n - 1);
        return 0.42 - 0.5 * std::cos(2.0 * pi * x) + 0.08 * std::cos(4.0 * pi * x);
    }
    case 1:
    {
        const int q = n / 8;
        const int m = n / 4;
        if (i >= q && i < 7 * n / 8) return 1.0;
        // Joins the two tapers into one window of m points. For n = 4096 the flat part covers 512
        // to 3583; index 511 maps to 511 and index 3584 to 512, so the fall continues where the
        // rise stopped.
        const int j = i < q ? i : i - 3 * n / 4;
        const double x = double(j) / double(m - 1);
        return 0.42 - 0.5 * std::cos(2.0 * pi * x) + 0.08 * std::cos(4.0 * pi * x);
    }
    default:
    {
        const double x = double(i) / double(n - 1);
        return 0.5 * (1.0 - std::cos(2.0 * pi * x));
    }
    }
}
