/*
 * Runs the wet path one step at a time: the input plus the previous step's echo is filtered,
 * saturated and laid on the tape, and the value under the moved head feeds both the networks and
 * the next step's regeneration. processSamples must set the block's working values first, since a
 * step divides by speed and wraps by wrapLength. The effect is also registered here.
 */
#include "dKrikvoulKN.h"

#include "host/TavirRegistry.h"
#include "host/effects/shared/OnePole.h"

namespace taviromnivar::dKrikvoulKN
{
void dKrikvoulKN::engine(double inL, double inR, double& wetL, double& wetR)
{
    const double uL = regenGain * tapeOutL + (scaleInput ? inL * inGain : inL);
    const double uR = regenGain * tapeOutR + (scaleInput ? inR * inGain : inR);
    const double newL = biquadC.stepL(intoTape(uL, iirInL, cut));
    const double newR = biquadC.stepR(intoTape(uR, iirInR, cut));

    // The head moves down by the speed; every position it passes gets the ramp from the
    // last written value towards the new one, the one under the new head is left alone.
    const int32 start = truncateToInt(std::floor(tapePosition));
    tapePosition -= speed;
    // With 44100 positions and speed 11, a head at 5 goes to -6 and then to 44094; the loop below
    // fills 5 down to 0, then 44099 down to 44095.
    if (tapePosition < 0.0) tapePosition += wrapLength;
    // A rate that leaves fewer positions than the head moves wraps it as often as needed.
    if (tapePosition < 0.0)
        tapePosition = std::fmod(tapePosition, static_cast<double>(wrapLength)) + wrapLength;
    if (tapePosition >= wrapLength) tapePosition = 0.0;
    tapeIndex = start < kTapeLength ? start : kTapeLength - 1;
    const double stepL = (newL - tapeLastInL) / speed;
    const double stepR = (newR - tapeLastInR) / speed;
    tapeL[tapeIndex] = tapeLastInL;
    tapeR[tapeIndex] = tapeLastInR;
    const double head = std::floor(tapePosition);
    for (int32 guard = 0; static_cast<double>(tapeIndex) != head && guard <= kTapeLength; ++guard)
    {
        tapeL[tapeIndex] = tapeLastInL;
        tapeR[tapeIndex] = tapeLastInR;
        tapeLastInL += stepL;
        tapeLastInR += stepR;
        --tapeIndex;
        if (tapeIndex < 0) tapeIndex += wrapLength;
    }
    // Set exactly, because a fractional speed such as 11.5 passes 11 or 12 positions and leaves
    // the ramp short of the new value or beyond it.
    tapeLastInL = newL;
    tapeLastInR = newR;

    tapeIndex = truncateToInt(head);
    tapeOutL = tapeL[tapeIndex];
    tapeOutR = tapeR[tapeIndex];

    onePoleToward(iirOutL, tapeOutL, cut);
    onePoleToward(iirOutR, tapeOutR, cut);
    const double hL = tapeOutL - iirOutL;
    const double hR = tapeOutR - iirOutR;
    const double fL = biquadB.stepL(hL);
    const double fR = biquadB.stepR(hR);
    const double aL = (fL + lastTapeBandL) * 0.5;
    const double aR = (fR + lastTapeBandR) * 0.5;
    lastTapeBandL = fL;
    lastTapeBandR = fR;
    const double xL = (aL + lastTapeAvgL) * 0.5;
    const double xR = (aR + lastTapeAvgR) * 0.5;
    lastTapeAvgL = aL;
    lastTapeAvgR = aR;

    double netL = 0.0;
    double netR = 0.0;
    networks.process(xL, xR, netL, netR);

    // The level carries over between steps: it rises while the levelled signal is within 0.25, and
    // falls above that because sin(4) is negative, by about 0.047 at 0.5.
    wetL = levelAndSmooth(netL, outLevelL, lastOutL, lastOutAvgL);
    wetR = levelAndSmooth(netR, outLevelR, lastOutR, lastOutAvgR);
}

TAVIR_REGISTER_EFFECT(dKrikvoulKN, ambience::kAmbienceCategory, 11, false,
                      "dKrikvoulKN is a take on tape echo into chamber echo.", "2023-05-13", {"Latest"})
} // namespace taviromnivar::dKrikvoulKN
