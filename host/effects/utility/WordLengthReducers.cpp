#include "WordLengthReducers.h"

#include "TruncateToInt.h"

#include <cmath>
#include <type_traits>

namespace taviromnivar
{
namespace
{
constexpr double kReferenceCounts[10] = {0.0, 301.0, 176.0, 125.0, 97.0, 79.0, 67.0, 58.0, 51.0, 46.0};
constexpr double kTrialLimit = 982.0;
constexpr double kBinDecay = 0.99;
constexpr double kDigitFloor = 1e-7;
constexpr int kNoDigit = 10;

// The whole numbers are held as 32-bit integers; a value beyond their range is held
// at the nearest end, and a non-number counts as zero.
int32 wholeNumber(double v)
{
    return truncateToInt(v);
}

int32 limitDepth(int32 depth)
{
    if (depth < 1) return 1;
    if (depth > kSnoumMaxDepth) return kSnoumMaxDepth;
    return depth;
}

// Scores one candidate: the bins' distance from the reference counts with the
// candidate counted, or 0 for a candidate without a leading digit.
double trialTotal(double candidate, double* bins, int& digit, bool& cut)
{
    digit = leadingDigit(candidate);
    if (digit < 1 || digit > 9)
    {
        digit = kNoDigit;
        return 0.0;
    }
    bins[digit] += 1.0;
    if (bins[digit] > kTrialLimit) cut = true;
    double total = 0.0;
    for (int d = 1; d <= 9; ++d) total += kReferenceCounts[d] - bins[d];
    bins[digit] -= 1.0;
    return total;
}

template <typename H> float meanStep(const H* history, int32 depth)
{
    float s = 0.0f;
    if constexpr (std::is_same_v<H, float>)
        for (int32 k = 0; k < depth; ++k) s = s + (history[k + 1] - history[k]);
    else
        for (int32 k = 0; k < depth; ++k)
            s = static_cast<float>(static_cast<double>(s) + (history[k + 1] - history[k]));
    return s / static_cast<float>(depth);
}

template <typename H> double snoumReduceWith(double x, H* history, int32 depth)
{
    depth = limitDepth(depth);
    const int32 qA = wholeNumber(std::floor(x));
    const int32 qB = wholeNumber(std::floor(x + 1.0));
    float eA = 0.0f;
    float eB = 0.0f;
    if constexpr (std::is_same_v<H, float>)
    {
        const float m = meanStep(history, depth);
        eA = std::fabs((history[0] - static_cast<float>(qA)) - m);
        eB = std::fabs((history[0] - static_cast<float>(qB)) - m);
    }
    else
    {
        const double m = static_cast<double>(meanStep(history, depth));
        eA = static_cast<float>(std::fabs((history[0] - static_cast<double>(qA)) - m));
        eB = static_cast<float>(std::fabs((history[0] - static_cast<double>(qB)) - m));
    }
    const int32 q = eB > eA ? qA : qB;
    for (int32 k = depth; k >= 0; --k) history[k + 1] = history[k];
    history[0] = static_cast<H>(q);
    return static_cast<double>(q);
}
} // namespace

int leadingDigit(double v)
{
    // An infinite value would never leave the first loop, and a non-number has no digit.
    if (!std::isfinite(v)) return 0;
    double t = v;
    while (t >= 1.0) t = t / 10.0;
    while (t < 1.0 && t > kDigitFloor) t = t * 10.0;
    return static_cast<int>(std::floor(t));
}

double benfordReduce(double x0, double* bins, double& noiseShaping)
{
    const double x = x0 - noiseShaping;
    bool cut = false;
    int digitA = 0;
    int digitB = 0;
    const double totalA = trialTotal(std::floor(x), bins, digitA, cut);
    const double totalB = trialTotal(std::ceil(x), bins, digitB, cut);
    double q = 0.0;
    if (totalA < totalB)
    {
        bins[digitA] += 1.0;
        q = std::floor(x);
    }
    else
    {
        bins[digitB] += 1.0;
        q = std::floor(x + 1.0);
    }
    if (cut)
        for (int d = 1; d <= kNoDigit; ++d) bins[d] *= kBinDecay;
    noiseShaping += q - x0;
    const double limit = std::fabs(x);
    if (noiseShaping > limit) noiseShaping = limit;
    if (noiseShaping < -limit) noiseShaping = -limit;
    // A non-finite sample must not stay in the error for the rest of the channel's life.
    if (!std::isfinite(noiseShaping)) noiseShaping = 0.0;
    return q;
}

int32 snoumDepth(double overallScale)
{
    const int32 depth = wholeNumber(overallScale * 17.0);
    if (depth < kSnoumMinDepth) return kSnoumMinDepth;
    if (depth > kSnoumMaxDepth) return kSnoumMaxDepth;
    return depth;
}

double snoumReduce(double x, float* history, int32 depth)
{
    return snoumReduceWith(x, history, depth);
}

double snoumReduce(double x, double* history, int32 depth)
{
    return snoumReduceWith(x, history, depth);
}

double skawVorbulShapeChannel(double x, double& shapeEven, double& shapeOdd, double& shapeError,
                              bool shapeFlip, double* history, int32 depth)
{
    const double e = shapeError;
    const double even = shapeEven * kSkawVorbulDecay;
    const double odd = shapeOdd * kSkawVorbulDecay;
    if (shapeFlip)
    {
        shapeEven = e + even;
        shapeOdd = odd - e;
        x = shapeEven + x;
    }
    else
    {
        shapeEven = even - e;
        shapeOdd = e + odd;
        x = shapeOdd + x;
    }
    const double q = snoumReduce(x, history, depth);
    double error = (std::floor(x) - q) * kSkawVorbulDecay;
    // Within the integer range the error is 0 or one step down; a value that had to be
    // held at the range's end, or was not a number, leaves no error behind.
    if (!(std::fabs(error) <= 1.0)) error = 0.0;
    shapeError = error;
    return q;
}

void skawVorbulShape(double& xL, double& xR, double& shapeEvenL, double& shapeOddL, double& shapeErrorL,
                     double& shapeEvenR, double& shapeOddR, double& shapeErrorR, bool& shapeFlip,
                     double* historyL, double* historyR, int32 depth)
{
    xL = skawVorbulShapeChannel(xL, shapeEvenL, shapeOddL, shapeErrorL, shapeFlip, historyL, depth);
    xR = skawVorbulShapeChannel(xR, shapeEvenR, shapeOddR, shapeErrorR, shapeFlip, historyR, depth);
    shapeFlip = !shapeFlip;
}
} // namespace taviromnivar
