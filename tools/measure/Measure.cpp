/*
 * Takes readings from sample buffers (levels, sine fits, decay, lag, spectra, corner frequencies),
 * makes test signals and renders them through a hosted plug-in. The readings are free functions
 * without shared state; those that take a start and a count first clip that stretch to the buffer,
 * so a stretch beyond the end reads as empty. Bench::open loads and sets up the plug-in and keeps
 * its state from just before it is prepared. Bench::run puts that state back before each render,
 * then feeds the signal to the inputs the Feed names. viewsOf splits a rendered signal into
 * buffers that the readings accept.
 */
#include "Measure.h"

#include "EffectCatalogue.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>

namespace tavirromeasure
{
namespace
{
std::size_t clippedCount(const Samples& x, std::size_t start, std::size_t count)
{
    // start is compared first because the subtraction is unsigned and would wrap. With 100
    // samples, start 90 and count 20 give 10, and start 100 gives 0.
    return start >= x.size() ? 0 : std::min(count, x.size() - start);
}

// Solves the 3x3 system a·v = b by Cramer's rule; a singular system gives zeros.
std::array<double, 3> solve3(const std::array<std::array<double, 3>, 3>& a, const std::array<double, 3>& b)
{
    const auto det = [](const std::array<std::array<double, 3>, 3>& m)
    {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    if (std::fabs(d) < 1e-300) return {0.0, 0.0, 0.0};
    std::array<double, 3> v{};
    for (int c = 0; c < 3; ++c)
    {
        // Each unknown needs the untouched matrix with only its own column replaced by b, hence a
        // new copy per column.
        auto m = a;
        for (int r = 0; r < 3; ++r) m[r][c] = b[r];
        v[c] = det(m) / d;
    }
    return v;
}

// An in-place radix-2 transform of n = 2^k complex values (re, im), forward.
void transform(std::vector<double>& re, std::vector<double>& im)
{
    // The length must be a power of two and im as long as re; neither is checked here.
    // bandSpectrum picks its n by doubling from 1.
    const std::size_t n = re.size();
    // Puts the values in bit-reversed order, which the passes below need to work in place. j
    // counts with its carry running from the top bit down: for n = 8 it goes 4, 2, 6 as i goes 1,
    // 2, 3. Swapping only when i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i)
    {
        std::size_t bit = n >> 1;
        for (; (j & bit) != 0; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j)
        {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
    }
    for (std::size_t length = 2; length <= n; length <<= 1)
    {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        for (std::size_t i = 0; i < n; i += length)
            for (std::size_t k = 0; k < length / 2; ++k)
            {
                // Each twiddle from its own angle: no drift along long transforms.
                const double wr = std::cos(angle * static_cast<double>(k));
                const double wi = std::sin(angle * static_cast<double>(k));
                const std::size_t a = i + k, b = i + k + length / 2;
                const double tr = re[b] * wr - im[b] * wi;
                const double ti = re[b] * wi + im[b] * wr;
                // The b half is written first because it needs the old value of a, which the next
                // two lines overwrite.
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
    }
}
} // namespace

// For ratios of amplitudes, not of powers: 0.5 gives about -6.02 dB. Zero, negative and NaN ratios
// all give minus infinity.
double toDb(double ratio)
{
    return ratio > 0.0 ? 20.0 * std::log10(ratio) : -std::numeric_limits<double>::infinity();
}

double fromDb(double db)
{
    return std::pow(10.0, db / 20.0);
}

// An empty stretch gives 0. A NaN sample is passed over, since std::max keeps its first argument
// when the comparison fails.
double peakOf(const Samples& x, std::size_t start, std::size_t count)
{
    count = clippedCount(x, start, count);
    double peak = 0.0;
    for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(x[start + i]));
    return peak;
}

// The mean is not removed, so an offset counts towards the level. The sum is divided by the
// clipped count, so a stretch running past the end is not read too low. A full-scale sine reads
// about 0.707 over whole periods.
double rmsOf(const Samples& x, std::size_t start, std::size_t count)
{
    count = clippedCount(x, start, count);
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += x[start + i] * x[start + i];
    return std::sqrt(sum / static_cast<double>(count));
}

// Fits amplitude * cos(w * i + phase) + offset at the given frequency, which is not searched for.
// The index i counts from start, so the phase belongs to the stretch and not to the buffer; a
// plain sine starting there reads -pi/2.
SineFit fitSine(const Samples& x, std::size_t start, std::size_t count, double frequency, double sampleRate)
{
    count = clippedCount(x, start, count);
    SineFit fit;
    // Three unknowns need at least three samples; a shorter stretch returns the fit as
    // constructed.
    if (count < 3) return fit;
    // Least squares on cos, sin and a constant; the normal equations are summed with the
    // phase advanced by rotation, which stays exact over long stretches.
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    std::array<std::array<double, 3>, 3> a{};
    std::array<double, 3> b{};
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = w * static_cast<double>(i);
        const double basis[3] = {std::cos(t), std::sin(t), 1.0};
        const double v = x[start + i];
        for (int r = 0; r < 3; ++r)
        {
            b[r] += basis[r] * v;
            for (int c = 0; c < 3; ++c) a[r][c] += basis[r] * basis[c];
        }
    }
    // At frequency 0 the cosine and the constant are the same column, the system is singular and
    // the zeros from solve3 make the residual the level of the whole signal.
    const auto v = solve3(a, b);
    fit.amplitude = std::hypot(v[0], v[1]);
    fit.phase = std::atan2(-v[1], v[0]);
    fit.offset = v[2];
    // A second pass, since the residual needs the finished fit. It holds whatever is neither the
    // sine nor the offset, such as harmonics and noise.
    double residual = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = w * static_cast<double>(i);
        const double e = x[start + i] - (v[0] * std::cos(t) + v[1] * std::sin(t) + v[2]);
        residual += e * e;
    }
    fit.residualRms = std::sqrt(residual / static_cast<double>(count));
    return fit;
}

// Gives two independent readings of the fall after stopFrame: the time until the windowed level
// stays 60 dB below the level just before the stop, and a time extrapolated from the slope of the
// integrated energy. Either keeps its initial value when the signal does not show it.
Decay measureDecay(const Samples& y, std::size_t stopFrame, double sampleRate, double referenceSeconds,
                   double windowSeconds)
{
    Decay decay;
    const auto reference = static_cast<std::size_t>(std::max(1.0, std::round(referenceSeconds * sampleRate)));
    const auto window = static_cast<std::size_t>(std::max(1.0, std::round(windowSeconds * sampleRate)));
    if (stopFrame > y.size()) return decay;
    // When fewer frames than the reference length precede the stop, those there are used. A stop
    // at frame 0 leaves none, so the level is 0 and the function returns below.
    decay.referenceRms =
        rmsOf(y, stopFrame >= reference ? stopFrame - reference : 0, std::min(reference, stopFrame));
    if (decay.referenceRms <= 0.0) return decay;

    const double mark = decay.referenceRms * fromDb(-60.0);
    std::optional<std::size_t> lastLoud;
    std::size_t end = stopFrame;
    // Only whole windows are read. Keeping the last loud window, not the first quiet one, means
    // that a tail that dips and swells again is timed to its last return.
    for (std::size_t at = stopFrame; at + window <= y.size(); at += window)
    {
        if (rmsOf(y, at, window) > mark) lastLoud = at;
        end = at + window;
    }
    // If the last window read is still loud, the signal ended before the fall did and no time is
    // given. Otherwise the time runs to the end of the last loud window: at 48 kHz with a stop at
    // 48000, a window of 480 and the last loud one at 52800, that is 5280 frames or 0.11 s.
    const bool fellAtTheEnd = !lastLoud || *lastLoud + window < end;
    if (fellAtTheEnd)
        decay.secondsTo60 = lastLoud ? static_cast<double>(*lastLoud + window - stopFrame) / sampleRate : 0.0;

    // Energy integrated backwards from the end of the signal.
    const std::size_t tail = y.size() - stopFrame;
    // One entry more than the tail, so the sum can start from a zero past the end. The integrated
    // energy never rises with time, which gives the -5 and -35 dB marks a clear first crossing
    // even in a fluctuating tail.
    std::vector<double> energy(tail + 1, 0.0);
    for (std::size_t i = tail; i-- > 0;) energy[i] = energy[i + 1] + y[stopFrame + i] * y[stopFrame + i];
    // A silent tail has no level to refer to, and the logarithms below divide by energy[0].
    if (energy[0] <= 0.0) return decay;
    std::optional<std::size_t> at5, at35;
    for (std::size_t i = 0; i < tail; ++i)
    {
        const double level = 10.0 * std::log10(std::max(energy[i], 1e-300) / energy[0]);
        if (!at5 && level <= -5.0) at5 = i;
        if (!at35 && level <= -35.0)
        {
            at35 = i;
            break;
        }
    }
    // Two different frames are needed, or the denominator of the slope would be zero.
    if (at5 && at35 && *at35 > *at5)
    {
        // The least-squares slope of the level between the two marks.
        double sx = 0.0, sy = 0.0, sxx = 0.0, sxy = 0.0;
        double n = 0.0;
        for (std::size_t i = *at5; i <= *at35; ++i)
        {
            const double t = static_cast<double>(i) / sampleRate;
            const double level = 10.0 * std::log10(std::max(energy[i], 1e-300) / energy[0]);
            sx += t;
            sy += level;
            sxx += t * t;
            sxy += t * level;
            n += 1.0;
        }
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        // The slope is in dB per second, so -120 dB/s gives 0.5 s. The 60 dB are extrapolated from
        // the 30 dB between the marks.
        if (slope < 0.0) decay.fittedSeconds = -60.0 / slope;
    }
    return decay;
}

// Tries each delay of the output against the input from 0 to maxLag and returns the one with the
// strongest normalised correlation. Negative lags are not tried.
Lag correlationLag(const Samples& input, const Samples& output, std::size_t start, std::size_t count,
                   int maxLag)
{
    Lag best;
    count = clippedCount(output, start, count);
    // Below any magnitude, so that lag 0 is taken even when nothing correlates; the coefficient is
    // then 0.
    double bestMagnitude = -1.0;
    const double outputEnergy = std::pow(rmsOf(output, start, count), 2.0) * static_cast<double>(count);
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        // A larger lag would reach before the first input sample, and the unsigned subtraction
        // would wrap. To test all lags, start must be at least maxLag.
        if (static_cast<std::size_t>(lag) > start) break;
        const std::size_t from = start - static_cast<std::size_t>(lag);
        double sum = 0.0, inputEnergy = 0.0;
        for (std::size_t i = 0; i < count && from + i < input.size(); ++i)
        {
            sum += output[start + i] * input[from + i];
            inputEnergy += input[from + i] * input[from + i];
        }
        const double norm = std::sqrt(outputEnergy * inputEnergy);
        const double c = norm > 0.0 ? sum / norm : 0.0;
        // Magnitudes are compared but the signed value is kept, so a polarity-inverted output is
        // found too, with a coefficient near -1. The strict comparison keeps the smaller lag on a
        // tie.
        if (std::fabs(c) > bestMagnitude)
        {
            bestMagnitude = std::fabs(c);
            best = {lag, c};
        }
    }
    return best;
}

// Finds where the curve crosses referenceDb - dropDb, going in a straight line in dB over the
// logarithm of frequency. With 0 dB at 1000 Hz, -6 dB at 2000 Hz and the mark at -3 dB, share is
// 0.5 and the corner about 1414 Hz.
std::vector<Corner> cornersOf(const std::vector<double>& frequencies, const std::vector<double>& gainsDb,
                              double referenceDb, double dropDb)
{
    std::vector<Corner> corners;
    const double mark = referenceDb - dropDb;
    for (std::size_t i = 1; i < frequencies.size() && i < gainsDb.size(); ++i)
    {
        const double a = gainsDb[i - 1] - mark;
        const double b = gainsDb[i] - mark;
        // A point exactly on the mark counts as above it, so a crossing there is reported once.
        // Passing this test also means a and b differ, which the division below needs.
        if ((a < 0.0) == (b < 0.0)) continue;
        const double share = a / (a - b);
        const double logF =
            std::log(frequencies[i - 1]) + share * (std::log(frequencies[i]) - std::log(frequencies[i - 1]));
        corners.push_back({std::exp(logF), b >= 0.0});
    }
    return corners;
}

double meanOf(const Samples& x, std::size_t start, std::size_t count)
{
    count = clippedCount(x, start, count);
    if (count == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) sum += x[start + i];
    return sum / static_cast<double>(count);
}

// Finds the smallest k for which every sample is a whole multiple of 2^-k: 0.75 is 3 * 2^-2 and
// gives 2, while 4.0 gives -2. The result is empty when the samples are all zero, and also as soon
// as one is not finite.
std::optional<int> gridExponent(const Samples& x, std::size_t start, std::size_t count)
{
    count = clippedCount(x, start, count);
    std::optional<int> finest;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double v = x[start + i];
        if (!std::isfinite(v)) return std::nullopt;
        // Zero lies on every grid and has no lowest set bit to read.
        if (v == 0.0) continue;
        // v = m * 2^(e - 53) with 2^52 <= |m| < 2^53; its lowest set bit sets its grid.
        int e = 0;
        const double m = std::ldexp(std::frexp(std::fabs(v), &e), 53);
        const auto whole = static_cast<std::uint64_t>(m);
        const int exponent = 53 - e - std::countr_zero(whole);
        finest = finest ? std::max(*finest, exponent) : exponent;
    }
    return finest;
}

// Averages the power spectra of windowed segments that overlap by half, then sums the bins into
// the bands between successive edges. The segment length is the largest power of two that fits
// both segment and count: 4096 asked of 3000 samples gives 2048.
Spectrum bandSpectrum(const Samples& x, std::size_t start, std::size_t count, double sampleRate,
                      const std::vector<double>& edges, std::size_t segment)
{
    count = clippedCount(x, start, count);
    Spectrum spectrum;
    std::size_t n = 1;
    while (n * 2 <= std::min(segment, count)) n *= 2;
    if (count < 2 || n < 2) return spectrum;
    std::vector<double> window(n), bins(n / 2 + 1, 0.0);
    double windowPower = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        window[i] =
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
        windowPower += window[i] * window[i];
    }
    // The offset is taken away first: it is read as the mean, and its leak into the lowest
    // bins would stand for a floor there.
    const double mean = meanOf(x, start, count);
    int segments = 0;
    std::vector<double> re(n), im(n);
    // Since n is at most count, at least one segment is read and the later division has a nonzero
    // count. Samples after the last whole segment do not enter the spectrum.
    for (std::size_t at = 0; at + n <= count; at += n / 2)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            re[i] = (x[start + at + i] - mean) * window[i];
            im[i] = 0.0;
        }
        transform(re, im);
        for (std::size_t k = 0; k <= n / 2; ++k)
        {
            // One-sided: the bins between 0 and half the rate count twice.
            const double weight = k == 0 || k == n / 2 ? 1.0 : 2.0;
            // Scaled so that the bins add up to the mean square of the signal, whatever the
            // segment length: a sine of amplitude 1 gives about 0.5 in total.
            bins[k] += weight * (re[k] * re[k] + im[k] * im[k]) / (windowPower * static_cast<double>(n));
        }
        ++segments;
    }
    spectrum.binWidth = sampleRate / static_cast<double>(n);
    for (auto& b : bins)
    {
        b /= static_cast<double>(segments);
        spectrum.totalPower += b;
    }
    // The strongest tone: the loudest bin above 0 Hz, placed between its neighbours by the
    // vertex of the parabola through the logarithms of their powers.
    std::size_t loudest = 1;
    for (std::size_t k = 1; k < bins.size(); ++k)
        if (bins[k] > bins[loudest]) loudest = k;
    double offset = 0.0;
    // The parabola needs a neighbour on both sides and a logarithm of each power; otherwise the
    // tone stays at the centre of its bin.
    if (loudest + 1 < bins.size() && bins[loudest - 1] > 0.0 && bins[loudest + 1] > 0.0 &&
        bins[loudest] > 0.0)
    {
        const double a = std::log(bins[loudest - 1]), b = std::log(bins[loudest]),
                     c = std::log(bins[loudest + 1]);
        const double bend = a - 2.0 * b + c;
        // Only a downward bend has a peak. With logarithms 1, 3 and 2 the bend is -3 and the
        // offset +1/6 of a bin, towards the louder neighbour.
        if (bend < 0.0) offset = std::clamp(0.5 * (a - c) / bend, -0.5, 0.5);
    }
    spectrum.strongestTone = (static_cast<double>(loudest) + offset) * spectrum.binWidth;
    for (std::size_t e = 1; e < edges.size(); ++e)
    {
        Band band{edges[e - 1], edges[e], 0.0, 0};
        // A band that ends at half the rate holds the bin there too: a tone that changes
        // sign every sample lands in it.
        const bool top = band.high >= sampleRate / 2.0;
        for (std::size_t k = 0; k < bins.size(); ++k)
        {
            const double f = static_cast<double>(k) * spectrum.binWidth;
            // The lower edge belongs to the band and the upper one to the next, so a bin on a
            // shared edge is not counted twice.
            if (f >= band.low && (f < band.high || (top && f <= band.high)))
            {
                band.power += bins[k];
                // The count tells a band too narrow to hold a bin from one that holds no power.
                ++band.bins;
            }
        }
        spectrum.bands.push_back(band);
    }
    return spectrum;
}

std::vector<double> bandEdges(double low, double high, double perOctave)
{
    std::vector<double> edges;
    // Written as a negation so that NaN arguments are refused as well.
    if (!(low > 0.0 && high > low && perOctave > 0.0)) return edges;
    // The first band starts at low, however wide the step: a band of fewer octaves than one
    // step is the whole stretch.
    edges.push_back(low);
    // With low 100 and one band per octave, high 1000 gives 100, 200, 400, 800, 1000. With high
    // 850 the limit is about 793, so 800 is dropped and the last band runs from 400 to 850.
    for (int k = 1;; ++k)
    {
        const double f = low * std::pow(2.0, static_cast<double>(k) / perOctave);
        // A band narrower than a tenth of its neighbours' is folded into the last one.
        if (f >= high / std::pow(2.0, 0.1 / perOctave)) break;
        edges.push_back(f);
    }
    edges.push_back(high);
    return edges;
}

std::vector<double> logFrequencies(double low, double high, double perOctave)
{
    std::vector<double> f;
    const double octaves = std::log2(high / low);
    // Rounded up, so the points lie at least as close as asked: 20 Hz to 20 kHz at 3 per octave is
    // 29.9 steps, hence 30 steps and 31 points. The small subtraction keeps a whole number with
    // rounding error from gaining a step.
    const int steps = std::max(1, static_cast<int>(std::ceil(octaves * perOctave - 1e-9)));
    for (int i = 0; i <= steps; ++i) f.push_back(low * std::pow(high / low, static_cast<double>(i) / steps));
    return f;
}

Samples sine(double frequency, double amplitude, std::size_t frames, double sampleRate)
{
    Samples x(frames);
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    for (std::size_t i = 0; i < frames; ++i) x[i] = amplitude * std::sin(w * static_cast<double>(i));
    return x;
}

// The same seed repeats the same noise with the same standard library; the standard does not fix
// the algorithm of normal_distribution. rms is the expected level, which a finite stretch only
// approaches, and peaks can go well above it.
Samples whiteNoise(double rms, std::size_t frames, std::uint32_t seed)
{
    std::mt19937 engine(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    Samples x(frames);
    for (auto& v : x) v = rms * normal(engine);
    return x;
}

std::optional<Feed> parseFeed(const std::string& text)
{
    // "mid" is a second spelling of both, so feedName gives it back as "both".
    if (text == "both" || text == "mid") return Feed::both;
    if (text == "left") return Feed::left;
    if (text == "right") return Feed::right;
    if (text == "side") return Feed::side;
    return std::nullopt;
}

std::string feedName(Feed feed)
{
    switch (feed)
    {
    case Feed::both:
        return "both";
    case Feed::left:
        return "left";
    case Feed::right:
        return "right";
    case Feed::side:
        return "side";
    }
    return "both";
}

// Names and signals run in parallel by index. With more than one channel the first two are taken
// as left and right, and the right must be as long as the left.
Views viewsOf(const tavirrohost::Signal& output)
{
    Views v;
    if (output.numChannels() == 1)
    {
        v.names = {"out"};
        v.signals = {output.channels[0]};
        return v;
    }
    v.names = {"L", "R", "M", "S"};
    const auto& l = output.channels[0];
    const auto& r = output.channels[1];
    Samples mid(l.size()), side(l.size());
    for (std::size_t i = 0; i < l.size(); ++i)
    {
        // The halves keep the level of equal channels: 0.5 on both sides gives a mid of 0.5 and a
        // side of 0.
        mid[i] = 0.5 * (l[i] + r[i]);
        side[i] = 0.5 * (l[i] - r[i]);
    }
    v.signals = {l, r, std::move(mid), std::move(side)};
    return v;
}

namespace
{
std::string trimmedText(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
} // namespace

bool applyMeasureSetting(tavirrohost::HostedPlugin& plugin, const std::string& assignment, std::string& error)
{
    const auto equals = assignment.find('=');
    // Anything not of the form Name=shown:Text goes to the plug-in's own parser. In "Mode=shown:A"
    // the equals sign is at 4, the colon at 10 and the text starts at 11; the length is tested
    // before the colon is read.
    if (equals == std::string::npos || assignment.compare(equals + 1, 5, "shown") != 0 ||
        assignment.size() <= equals + 6 || assignment[equals + 6] != ':')
        return plugin.applySetting(assignment, error);
    // Name=shown:Text: the middle of the stretch of travel over which the control shows
    // Text, for choices whose texts the plug-in's parser does not read back.
    const std::string name = assignment.substr(0, equals);
    const std::string wanted = assignment.substr(equals + 7);
    const auto index = plugin.findParameter(name);
    if (!index)
    {
        error = "no parameter \"" + name + "\"";
        return false;
    }
    constexpr int kSteps = 2000;
    int first = -1, last = -1;
    // Moves the real control through 2001 positions and stops after the first unbroken stretch
    // that shows the text. The shown text is trimmed but the wanted one is not, so it must be
    // given without outer spaces.
    for (int k = 0; k <= kSteps; ++k)
    {
        plugin.setParameter(*index, static_cast<float>(k) / kSteps);
        const bool shows = trimmedText(plugin.parameterText(*index)) == wanted;
        if (shows && first < 0) first = k;
        if (shows) last = k;
        if (!shows && first >= 0) break;
    }
    if (first < 0)
    {
        error = "\"" + name + "\" never shows \"" + wanted + "\"";
        return false;
    }
    // The middle keeps the setting away from the borders to the neighbouring choices: first 500
    // and last 1000 give 1500 / 4000 = 0.375.
    plugin.setParameter(*index, static_cast<float>(first + last) / (2.0f * kSteps));
    return true;
}

std::unique_ptr<Bench> Bench::open(const BenchSetup& setup, std::string& error)
{
    auto bench = std::unique_ptr<Bench>(new Bench);
    bench->config = setup;
    bench->plugin = tavirrohost::HostedPlugin::load(setup.bundle, error);
    if (bench->plugin == nullptr) return nullptr;
    if (!bench->plugin->setLayout(setup.layout, error)) return nullptr;
    if (!setup.effect.empty() && !tavirrohost::selectEffect(*bench->plugin, setup.effect, error))
        return nullptr;
    // Settings come after the effect is selected, so they act on its parameters, and in the order
    // given, so a later one can override an earlier one.
    for (const auto& s : setup.settings)
        if (!applyMeasureSetting(*bench->plugin, s, error)) return nullptr;
    // Taken once the effect and its settings are in place, because run restores this state and
    // does not apply them again.
    bench->freshState = bench->plugin->state();
    if (!bench->plugin->prepare(setup.sampleRate, setup.blockSize, setup.precision, error)) return nullptr;
    return bench;
}

int Bench::numInputs() const
{
    return plugin->numInputs();
}

int Bench::numOutputs() const
{
    return plugin->numOutputs();
}

int Bench::reportedLatency() const
{
    return plugin->latencySamples();
}

std::vector<tavirrohost::ParameterInfo> Bench::parameters() const
{
    return plugin->parameters();
}

// Each call prepares the plug-in anew from freshState, so a tail or a moved parameter from one
// render is not carried into the next through the restored state.
std::optional<tavirrohost::Signal> Bench::run(const Samples& signal, Feed feed, std::string& error)
{
    if (config.reopened)
    {
        // A session reopened: a new instance of the plug-in takes the state before the host
        // prepares it, so the effect is built before it learns the session's rate.
        plugin = tavirrohost::HostedPlugin::load(config.bundle, error);
        if (plugin == nullptr || !plugin->setLayout(config.layout, error)) return std::nullopt;
        plugin->setState(freshState);
    }
    else
    {
        // A fresh instance of the effect: the restored state builds it anew.
        plugin->release();
        plugin->setState(freshState);
    }
    if (!plugin->prepare(config.sampleRate, config.blockSize, config.precision, error)) return std::nullopt;

    tavirrohost::Signal input;
    input.sampleRate = config.sampleRate;
    const int inputs = plugin->numInputs();
    Samples silent(signal.size(), 0.0), inverted(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) inverted[i] = -signal[i];
    // A plug-in with one input gets the signal itself and feed is ignored; otherwise two channels
    // are built. Side sends the signal and its inverse, whose mid is zero.
    if (inputs == 1)
        input.channels = {signal};
    else
        switch (feed)
        {
        case Feed::both:
            input.channels = {signal, signal};
            break;
        case Feed::left:
            input.channels = {signal, silent};
            break;
        case Feed::right:
            input.channels = {silent, signal};
            break;
        case Feed::side:
            input.channels = {signal, inverted};
            break;
        }
    return plugin->render(input, config.blockSize, error);
}
} // namespace tavirromeasure
