// A channel strip: a gate whose hold follows the signal's own zero crossings, a
// six-stage highpass, a compressor that follows the positive and the negative half of
// the waveform apart, a three-band equaliser whose band gains drive a sine-shaped
// saturation, a fractional time lag of up to 700 samples, a six-stage lowpass and an
// output gain. Several stages alternate between two state sets on alternate samples,
// and the equaliser's first stages rotate through three, one per sample.
#pragma once

#include "host/effects/shared/UnlistedCommon.h"

namespace taviromnivar::RKiafolt
{

enum
{
    kTreble,
    kMid,
    kBass,
    kLowpass,
    kTrebFrq,
    kBassFrq,
    kHipass,
    kGate,
    kCompres,
    kCompSpd,
    kTimeLag,
    kOutGain,
    kParamCount
};

// The squares of the frequency displays are formed in single precision.
inline double squared(double v)
{
    const float f = static_cast<float>(v);
    return static_cast<double>(f * f);
}
inline double bandDb(double v)
{
    return v * 24.0 - 12.0;
}
inline double bandFromDb(double x)
{
    return (x + 12.0) / 24.0;
}
inline double kiloHertz(double v)
{
    return squared(v) * 15.0 + 1.0;
}
inline double fromKiloHertz(double x)
{
    return std::sqrt(std::max(0.0, (x - 1.0) / 15.0));
}
inline double hertz(double v)
{
    return squared(v) * 1570.0 + 30.0;
}
inline double fromHertz(double x)
{
    return std::sqrt(std::max(0.0, (x - 30.0) / 1570.0));
}
inline double outDb(double v)
{
    return v * 36.0 - 18.0;
}
inline double fromOutDb(double x)
{
    return (x + 18.0) / 36.0;
}

inline constexpr EffectParam kParams[] = {
    numberParam("Treble", "dB", 0.5f, bandDb, bandFromDb),
    numberParam("Mid", "dB", 0.5f, bandDb, bandFromDb),
    numberParam("Bass", "dB", 0.5f, bandDb, bandFromDb),
    numberParam("Lowpass", "Khz", 1.0f, kiloHertz, fromKiloHertz),
    numberParam("TrebFrq", "Khz", 0.4f, kiloHertz, fromKiloHertz),
    numberParam("BassFrq", "hz", 0.4f, hertz, fromHertz),
    numberParam("Hipass", "hz", 0.0f, hertz, fromHertz),
    numberParam("Gate", "", 0.0f),
    numberParam("Compres", "", 0.0f),
    numberParam("CompSpd", "", 0.0f),
    numberParam("TimeLag", "", 0.0f),
    numberParam("OutGain", "dB", 0.5f, outDb, fromOutDb),
};

inline constexpr int32 kLagSpan = 2048;
inline constexpr double kLongestLag = 700.0;

// The per-channel state of the strip.
struct Channel
{
    double lastInput = 0.0;
    double prevInput = 0.0;
    // Equaliser one-poles: the first stages by phase, the second by flip set.
    double trebleStage1[3] = {};
    double trebleStage2[2] = {};
    double bassStage1[3] = {};
    double bassStage2[2] = {};
    double trebleStage3 = 0.0;
    double bassStage3 = 0.0;
    double trebleSlew[3] = {};
    double trebleSlewTerm = 0.0;
    double lowpassFlip[5][2] = {};
    double lowpassFinal = 0.0;
    double hipassFlip[4][2] = {};
    double hipassFinal[2] = {};
    ZeroCrossingGate gate;
    double lagBuffer[2 * kLagSpan + 3] = {};
    // Ratios per flip set: positive side, negative side.
    double compRatio[2][2] = {{1.0, 1.0}, {1.0, 1.0}};
    double compPosAver = 1.0;
    double compNegAver = 1.0;
    double compPosPrev = 0.0;
    double compNegPrev = 0.0;
};

// What the block start derives from the parameters.
struct BlockSettings
{
    double a = 0.0, b = 0.0, c = 0.0; // band excesses
    bool eqActive = false;
    double g = 1.0;
    bool lowpassActive = false;
    double e = 0.0, f = 0.0;
    bool hipassActive = false;
    double d = 0.0;
    double threshold = 0.0, openThreshold = 0.0;
    bool gateActive = false;
    int32 lagWhole = 0;
    double lagFraction = 0.0;
    bool lagActive = false;
    double drive = 1.0, makeup = 1.0;
    bool compActive = false;
    double o = 0.0, u = 1.0;
    double outFactor = 1.0;
};

class RKiafolt : public EffectFrame<RKiafolt, kParams>
{
public:
    static constexpr const char* effectName = "RKiafolt";

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

    Channel channel[2];
    bool flip = false;
    int32 eqPhase = 0;
    int32 lagPos = 0;

private:
    BlockSettings blockStart() const;
    static void highpass(Channel& ch, double& x, int set, double d);
    static void compress(Channel& ch, double& x, int set, const BlockSettings& s);
    void equalise(Channel& ch, double& x, int set, const BlockSettings& s) const;
    static void lowpass(Channel& ch, double& x, int set, double g);
};
} // namespace taviromnivar::RKiafolt
