#include "HoaRiplas5.h"

#include "host/TavirRegistry.h"

#include <algorithm>
#include <cmath>

namespace taviromnivar::HoaRiplas5
{
TAVIR_REGISTER_EFFECT(HoaRiplas5, tape::kTapeCategory, 426, true,
                      "HoaRiplas5 is the old school, heavily colored Tavirro tape emulation.", "2022-11-21",
                      {})

double tapeFromIps(double ips)
{
    const double b = std::max((ips - 1.5) / 148.5, 0.0);
    const double x = std::pow(b, 0.25);
    return x > 1.0 ? 1.0 : (x < 0.0 ? 0.0 : x);
}

namespace
{
// The flutter reads reach p + 2 × depth + 1, which must stay inside the 100-entry ring;
// deeper settings (typed values, or rates above about 1.5 MHz) are held there.
constexpr double kMaxFlutterDepth = 34.0;

double sineClip(double x)
{
    const double s = std::sin(std::min(std::fabs(x), 1.57079633));
    return x > 0.0 ? s : -s;
}

double ips(float value)
{
    const float squared = value * value;
    const double speed = (static_cast<double>(squared * squared) * 148.5 + 1.5) * 1.1;
    return (speed < 1.0 || speed > 200.0) ? 33.0 : speed;
}

double headTapSum(const double* d)
{
    double acc = d[116] + d[130] + d[112] + d[110] + d[106] + d[104] + d[100] + d[92] + d[86];
    acc = acc * 0.5 + d[82] + d[76] + d[74] + d[70] + d[64] + d[62] + d[56] + d[50] + d[46] + d[44] + d[40] +
          d[34] + d[32];
    acc = acc * 0.5 + d[26] + d[22] + d[20] + d[16] + d[14];
    acc = acc * 0.5 + d[10] + d[8] + d[6];
    acc = acc * 0.5 + d[5] + d[4];
    return acc * 0.0078125;
}
} // namespace

template <typename T> void HoaRiplas5::processSamples(T** inputs, T** outputs, int32 sampleFrames)
{
    const double scale = overallScale(sampleRate);
    const double inputGain = std::pow(10.0, (static_cast<double>(param[kInputTrim]) * 36.0 - 18.0) / 20.0);
    const double outputGain = std::pow(10.0, (static_cast<double>(param[kOutputTrim]) * 36.0 - 18.0) / 20.0);
    const double highIps = ips(param[kTapeHigh]);
    const double lowIps = ips(param[kTapeLow]);
    const double noiseWidth = 0.11 / std::sqrt(highIps) + 0.04;
    double highpassAmount = lowIps / 430.0;
    double slowTerm = 2.0 / (lowIps * lowIps);
    double fastTerm = highIps / 15.0;
    double headGain = 5.0 / highIps;
    if (scale != 0.0)
    {
        highpassAmount /= scale;
        slowTerm /= scale;
        fastTerm /= scale;
        headGain *= scale;
    }
    const double fastDivisor = fastTerm + 1.0;
    const double slowDivisor = slowTerm + 1.0;
    const double flutterDepth =
        std::min(std::pow(static_cast<double>(param[kFlutter]), 2.0) * scale, kMaxFlutterDepth);
    const double flutterFreq = 0.00581 / scale;
    const double flutterGrowth = flutterDepth * 0.0005 / scale;
    const double glide = 0.006 / scale;
    const double wet = static_cast<double>(param[kInvDryWet]) * 2.0 - 1.0;
    const double dry = wet > 0.0 ? 1.0 - wet : 1.0;
    const double noiseAmount = static_cast<double>(param[kNoise]) * 0.5;

    processFrames<T>(
        inputs, outputs, sampleFrames, ditherSeedL, ditherSeedR,
        [&](double& left, double& right)
        {
            const double r = seedToUnit(ditherSeedL);
            if (flutterIndex < 0 || flutterIndex > kFlutterSpan - 1) flutterIndex = kFlutterSpan - 1;
            const int32 p = flutterIndex;
            channelL.flutterBuf[p] = channelL.flutterBuf[p + kFlutterSpan] = left;
            channelR.flutterBuf[p] = channelR.flutterBuf[p + kFlutterSpan] = right;
            const double offset = (std::sin(sweep) + 1.0) * flutterDepth;
            const double base = std::floor(offset);
            const double frac = offset - base;
            const int32 i = p + truncateToInt(base);
            nextMax = nextMax * (1.0 - glide) + nextMaxTarget * glide;
            const double t = sweep + nextMax * flutterFreq;
            sweep = t + t * flutterGrowth;
            if (sweep >= 6.283185307179586)
            {
                sweep = 0.0;
                nextMaxTarget = r * 0.98 + 0.02;
            }
            --flutterIndex;

            if (headPosition < 0 || headPosition > kHeadSpan) headPosition = kHeadSpan;
            const int32 g = headPosition;
            // Highpass, saturator and tape head of one channel.
            auto head = [&](Channel& c)
            {
                const double flut = c.flutterBuf[i] * (1.0 - frac) + c.flutterBuf[i + 1] * frac;
                double& iir = flip ? c.iirSampleA : c.iirSampleB;
                iir = iir * (1.0 - highpassAmount) + flut * highpassAmount;
                const double x = sineClip((flut - iir) * inputGain);
                c.headRing[g] = c.headRing[g + kHeadSpan] = x;
                double& fast = flip ? c.fastIIRA : c.fastIIRB;
                double& slow = flip ? c.slowIIRA : c.slowIIRB;
                fast = fast / fastDivisor + c.headRing[g];
                slow = slow / slowDivisor + headTapSum(c.headRing + g);
                return sineClip(((fast - slow / slowDivisor) / fastDivisor) / headGain);
            };
            const double yL = head(channelL);
            const double yR = head(channelR);
            --headPosition;
            flip = !flip;

            const double blendAmount =
                (seedToUnit(ditherSeedR) * noiseWidth + (noiseWidth + 0.55)) * noiseAmount;
            const double outL = yL * (1.0 - blendAmount) + channelL.lastSample * blendAmount;
            const double outR = yR * (1.0 - blendAmount) + channelR.lastSample * blendAmount;
            channelL.lastSample = left;
            channelR.lastSample = right;
            left = outL * outputGain * wet + left * dry;
            right = outR * outputGain * wet + right * dry;
        },
        tape::kFiniteFrame);
}

template void HoaRiplas5::processSamples<float>(float**, float**, int32);
template void HoaRiplas5::processSamples<double>(double**, double**, int32);
} // namespace taviromnivar::HoaRiplas5
