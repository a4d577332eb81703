// The looped-tape echo: each channel records into a loop of 88200 tape positions
// through a head that moves a variable number of positions a frame, so the echo lasts
// 88200 over the speed. What is recorded is the input plus regeneration through a
// resonant band-pass; what is played back passes a second band-pass at the same
// frequency. One member wobbles the speed with a phase that follows the signal's
// energy; the other plays back through two crossfading heads that drift at a set rate,
// shifting the pitch of every repeat. Both run at the reduced rate at high sample rates.
#pragma once

#include "AmbienceFrame.h"
#include "host/effects/shared/TransposedStateCarry.h"

namespace taviromnivar::ambience
{
inline constexpr double kTwoPiTape = 6.283185307179586;

// Pitch: the drifting heads in place of the flutter.
template <bool Pitch>
inline constexpr EffectParam kTapeLoopParams[] = {
    numberParam("Time", "", 1.0f),
    numberParam("Regen", "", 0.0f),
    numberParam("Freq", "", 0.5f),
    numberParam("Reso", "", 0.0f),
    Pitch ? numberParam("Pitch", "", 0.5f) : numberParam("Flutter", "", 0.0f),
    numberParam("Dry/Wet", "", 1.0f),
};

template <class Derived, bool Pitch> class TapeLoopEcho : public EffectFrame<Derived, kTapeLoopParams<Pitch>>
{
public:
    static constexpr int32 kTape = 88200;

    TapeLoopEcho() { reduced.doubledNew = true; }

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames)
    {
        const int32 cycleEnd = reduced.begin(this->sampleRate);
        // Every control but the mix is held to 0..1: beyond it the head would outrun the
        // loop, the filters would turn unstable or the regeneration would run away.
        const double time = unitRange(this->param[0]);
        const double regen = unitRange(this->param[1]);
        const double freq = unitRange(this->param[2]);
        const double reso = unitRange(this->param[3]);
        const double fourth = unitRange(this->param[4]);
        speedBase = std::pow(time, 4.0) * (Pitch ? 20.0 : 25.0) + 1.0;
        const double f = std::pow(freq, 3.0) * 0.4 + 0.0001;
        const double q = reso * reso + 0.01;
        left.setFilters(f, q);
        right.setFilters(f, q);
        if constexpr (Pitch)
        {
            left.regen = regen * (3.0 - std::fabs(2.0 * left.regenSource));
            right.regen = regen * (3.0 - std::fabs(2.0 * right.regenSource));
            const double p = (fourth - 0.5) * 61.8;
            pitchStep = p * 0.0001;
            depth = std::fabs(p) * 20.0 * speedBase + 1.0;
        }
        else
        {
            left.regen = regen * regen;
            right.regen = left.regen;
            flutterDepth = std::pow(fourth, 5.0) * speedBase * (f * 0.09 + 0.025);
        }
        const double dryWet = this->param[5];
        const double wet = std::fmax(0.0, std::fmin(1.0, dryWet * 2.0));
        const double dry = std::fmax(0.0, std::fmin(1.0, 2.0 - dryWet * 2.0));

        processFrames(inputs, outputs, sampleFrames, this->ditherSeedL, this->ditherSeedR,
                      [&](double& sampleL, double& sampleR)
                      {
                          const double inL = admitFinite(sampleL);
                          const double inR = admitFinite(sampleR);
                          double vL = 0.0;
                          double vR = 0.0;
                          reduced.step(vL, vR,
                                       [&](double& wL, double& wR)
                                       {
                                           double speedL = speedBase;
                                           double speedR = speedBase;
                                           if constexpr (!Pitch)
                                           {
                                               speedL = left.flutterSpeed(inL, flutterDepth, speedBase);
                                               speedR = right.flutterSpeed(inR, flutterDepth, speedBase);
                                           }
                                           wL = left.process(inL, speedL, pitchStep, depth);
                                           wR = right.process(inR, speedR, pitchStep, depth);
                                       });
                          vL = averageCascade(vL, cycleEnd, left.average);
                          vR = averageCascade(vR, cycleEnd, right.average);
                          sampleL = inL * dry + vL * wet;
                          sampleR = inR * dry + vR * wet;
                      });
    }

protected:
    struct Channel
    {
        double tape[88210] = {};
        double lastWrite = 0.0;
        double regenSource = 0.0;
        double tapePos = 0.0;
        double phase = 0.0; // the flutter phase, or the read heads' phase
        BandPass loop;
        BandPass out;
        double average[3] = {};
        double regen = 0.0;

        // A new tuning takes what the filters hold along with it: a jump of Freq or Reso
        // is heard as the repeats changing colour, not as the old state rung through the
        // new tuning.
        void setFilters(double f, double q)
        {
            const BiquadCoefficients loopBefore = loop.c;
            const BiquadCoefficients outBefore = out.c;
            loop.set(f, q);
            out.set(f, q * 1.618033988749895);
            carryTransposedState(loopBefore, loop.c, loop.stateL[0], loop.stateL[1]);
            carryTransposedState(outBefore, out.c, out.stateL[0], out.stateL[1]);
        }

        double flutterSpeed(double in, double flutterDepth, double base)
        {
            // Without flutter the sine is multiplied by a zero: one more than a sine is a
            // finite value not below zero, so the product is that zero, as one times it is.
            // (An infinite phase keeps its call: its sine is not a number.)
            const double swing = flutterDepth == 0.0 && std::isfinite(phase) ? 1.0 : std::sin(phase) + 1.0;
            const double speed = swing * flutterDepth + base;
            phase += 0.05 * in * in;
            if (phase > kTwoPiTape) phase -= kTwoPiTape;
            return speed;
        }

        double process(double in, double speed, double pitchStep, double depth)
        {
            // Recording: every position the head passes gets a straight ramp from the last
            // recorded value towards the new one; the one it stops on is not written.
            int32 i = static_cast<int32>(std::floor(tapePos));
            const double x = Pitch ? regen * regenSource + in : regen * tape[i] + in;
            const double y = loop.stepL(x);
            tapePos -= speed;
            if (tapePos < 0.0) tapePos += kTape;
            if (!(tapePos >= 0.0 && tapePos < kTape)) tapePos = 0.0;
            tape[i] = lastWrite;
            const double step = (y - lastWrite) / speed;
            const int32 head = static_cast<int32>(std::floor(tapePos));
            for (int32 guard = 0; i != head && guard < kTape; ++guard)
            {
                tape[i] = lastWrite;
                lastWrite += step;
                --i;
                if (i < 0) i = kTape - 1;
            }
            lastWrite = y;
            if constexpr (!Pitch)
                return out.stepL(tape[head]);
            else
            {
                phase += pitchStep;
                if (phase < 0.0) phase += kTwoPiTape;
                if (phase > kTwoPiTape) phase -= kTwoPiTape;
                double phaseB = phase + M_PI;
                if (phaseB > kTwoPiTape) phaseB -= kTwoPiTape;
                double readA = tapePos - phase * depth;
                double readB = tapePos - phaseB * depth;
                if (readA < 0.0) readA += kTape;
                if (readB < 0.0) readB += kTape;
                const double gainA = (std::sin(phase + 4.71238898038469) + 1.0) * 0.25;
                const double gainB = (std::sin(phaseB + 4.71238898038469) + 1.0) * 0.25;
                const double sum = gainA * tape[static_cast<int32>(std::floor(readA))] +
                                   gainB * tape[static_cast<int32>(std::floor(readB))];
                regenSource = std::sin(sum);
                return out.stepL(sum);
            }
        }
    };

    Channel left;
    Channel right;
    ReducedRate reduced;
    // The block's working values.
    double speedBase = 1.0;
    double flutterDepth = 0.0;
    double pitchStep = 0.0;
    double depth = 1.0;
};
} // namespace taviromnivar::ambience
