/*
 * Carries one stereo frame through a low-pass, four parallel allpass diffusers and eight tank
 * lines, then averages, filters and bends the tank's output into the wet signal. Filters and
 * lengths are set beforehand through setFilters and setLengths. Within a frame the tank lines are
 * fed from the feedback of the frame before, and only then read and coupled into the feedback for
 * the next.
 */
#include "HapryskCommon.h"
#include "host/effects/shared/Constants.h"

namespace taviromnivar::haprysk
{
namespace
{

// The slot after the position, found the way an advance would, without moving it.
template <class Line> int32 nextPosition(const Line& line)
{
    const int32 next = line.position + 1;
    return (next < 0 || next > line.length) ? 0 : next;
}

// An allpass of coefficient 0.5 whose delay is the line's length, both channels at once.
template <class Line> StereoPair diffuse(Line& line, StereoPair in)
{
    // The oldest value is needed before the write, hence the look ahead without moving. An impulse
    // of 1 into an empty line gives 0.5 at once and, one line length later, 0.5 * -0.5 + 1 = 0.75.
    const int32 next = nextPosition(line);
    const StereoPair v = in - (0.5 * line.slots[next]);
    line.slots[line.position] = v;
    line.advance();
    return (0.5 * v) + line.slots[line.position];
}

template <class Line> void tankRead(const Line& line, bool interpolated, double d, double& outL, double& outR)
{
    StereoPair r = line.slots[line.position];
    // The next slot was written one frame later than the current one, so the blend averages
    // neighbours in time and dulls the highs. With d = 0.125 the weights are 0.875 and 0.125.
    if (interpolated) r = ((1.0 - d) * r) + (d * line.slots[nextPosition(line)]);
    outL = r[0];
    outR = r[1];
}
} // namespace

void Network::setFilters(double filter, float sampleRate)
{
    double frequency = (100.0 + (9900.0 * (filter * filter))) / static_cast<double>(sampleRate);
    // The frequency is a share of the sample rate: filter 1 at 44100 gives about 0.227. The cap
    // matters because the tangent below grows without bound towards 0.5; the negated test also
    // sends a NaN to it.
    if (!(frequency < kHighestFrequency)) frequency = kHighestFrequency;
    const double k = std::tan(kPi * frequency);
    biquadA.setLowpass(frequency, 0.6180339887498949, k);
    // This resonance follows the control, from about 0.118 at 0 to about 0.618 at 1, where it
    // meets the first filter's.
    biquadB.setLowpass(frequency, (0.5 * filter) + 0.11803398874989485, k);
    biquadC.setLowpass(frequency, 0.5, k);
}

void Network::setLengths(double sizeFactor)
{
    // One factor scales all twelve lines, so the requested lengths keep the proportions of the
    // primes at any size.
    tank1.setLength(sizeFactor * kTankPrimes[0]);
    tank2.setLength(sizeFactor * kTankPrimes[1]);
    tank3.setLength(sizeFactor * kTankPrimes[2]);
    tank4.setLength(sizeFactor * kTankPrimes[3]);
    tank5.setLength(sizeFactor * kTankPrimes[4]);
    tank6.setLength(sizeFactor * kTankPrimes[5]);
    tank7.setLength(sizeFactor * kTankPrimes[6]);
    tank8.setLength(sizeFactor * kTankPrimes[7]);
    diffuser1.setLength(sizeFactor * kDiffuserPrimes[0]);
    diffuser2.setLength(sizeFactor * kDiffuserPrimes[1]);
    diffuser3.setLength(sizeFactor * kDiffuserPrimes[2]);
    diffuser4.setLength(sizeFactor * kDiffuserPrimes[3]);
}

void Network::frame(double& sampleL, double& sampleR, const Settings& settings)
{
    const double dryL = sampleL;
    const double dryR = sampleR;

    const double inL = biquadA.left(dryL) * settings.diffuserInput;
    const double inR = biquadA.right(dryR) * settings.diffuserInput;

    // The four diffusers run in parallel on the same input.
    const StereoPair in = pairOf(inL, inR);
    StereoPair diffused[kDiffusers];
    diffused[0] = diffuse(diffuser1, in);
    diffused[1] = diffuse(diffuser2, in);
    diffused[2] = diffuse(diffuser3, in);
    diffused[3] = diffuse(diffuser4, in);
    // The blend uses the raw dry sample, past neither the input filter nor its gain. An allpass of
    // 0.25 gives a quarter diffused and three quarters dry.
    if (settings.allpass != 1.0)
        for (int k = 0; k < kDiffusers; ++k)
            diffused[k] = (diffused[k] * settings.allpass) + ((1.0 - settings.allpass) * pairOf(dryL, dryR));

    const auto feed = [&](auto& line, int k)
    {
        const int source = settings.tankSource[k];
        // Left feedback sits at k and right at kTankLines + k. It dates from the frame before, so
        // an undamped trip round a line takes its length plus one frame.
        line.slots[line.position] =
            (settings.feedbackScale * pairOf(tankFeedback[k], tankFeedback[kTankLines + k])) +
            diffused[source];
        line.advance();
    };
    feed(tank1, 0), feed(tank2, 1), feed(tank3, 2), feed(tank4, 3);
    feed(tank5, 4), feed(tank6, 5), feed(tank7, 6), feed(tank8, 7);

    double rL[kTankLines];
    double rR[kTankLines];
    const double d = settings.damping;
    tankRead(tank1, settings.interpolated[0], d, rL[0], rR[0]);
    tankRead(tank2, settings.interpolated[1], d, rL[1], rR[1]);
    tankRead(tank3, settings.interpolated[2], d, rL[2], rR[2]);
    tankRead(tank4, settings.interpolated[3], d, rL[3], rR[3]);
    tankRead(tank5, settings.interpolated[4], d, rL[4], rR[4]);
    tankRead(tank6, settings.interpolated[5], d, rL[5], rR[5]);
    tankRead(tank7, settings.interpolated[6], d, rL[6], rR[6]);
    tankRead(tank8, settings.interpolated[7], d, rL[7], rR[7]);

    // Each group's first line follows its own level, the other three the dry sample's.
    const auto couple = [](const double* r, double dry, double* feedback)
    {
        for (int group = 0; group < kTankLines; group += 4)
        {
            const double* g = r + group;
            feedback[group + 0] = (g[0] - (g[1] + g[2] + g[3])) * levelGain(g[0]);
            feedback[group + 1] = (g[1] - (g[0] + g[2] + g[3])) * levelGain(dry);
            feedback[group + 2] = (g[2] - (g[0] + g[1] + g[3])) * levelGain(dry);
            feedback[group + 3] = (g[3] - (g[0] + g[1] + g[2])) * levelGain(dry);
        }
    };
    couple(rL, dryL, tankFeedback);
    couple(rR, dryR, tankFeedback + kTankLines);

    const auto output = [&](const double* r, bool left)
    {
        double m = (r[0] + r[1] + r[2] + r[3] + r[4] + r[5] + r[6] + r[7]) * 0.125;
        m = left ? biquadB.left(m) : biquadB.right(m);
        // The arcsine is defined only from -1 to 1 and would return NaN outside. It lifts peaks
        // most: 0.5 becomes about 0.524, and 1 about 1.571.
        if (m > 1.0) m = 1.0;
        if (m < -1.0) m = -1.0;
        m = std::asin(m);
        return left ? biquadC.left(m) : biquadC.right(m);
    };
    double wL = output(rL, true);
    double wR = output(rR, false);
    // At full wet the blend would change nothing, so it is skipped.
    if (settings.wet != 1.0)
    {
        wL = ((1.0 - settings.wet) * dryL) + (settings.wet * wL);
        wR = ((1.0 - settings.wet) * dryR) + (settings.wet * wR);
    }
    sampleL = wL;
    sampleR = wR;
}
} // namespace taviromnivar::haprysk
