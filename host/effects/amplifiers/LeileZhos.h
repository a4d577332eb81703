// A bass amp for two pickups: each input runs its own chain (the left one through four
// nested sine stages and a body delay, the right one through biased sine stages and a
// comb of alternate frames), each into its own cabinet, and the two are mixed into one
// signal that a clip with recovery keeps within full scale.
#pragma once

#include "AmpBlocks.h"

namespace taviromnivar::LeileZhos
{
enum
{
    kDrive,
    kTone,
    kParamCount
};
inline constexpr EffectParam kParams[] = {
    numberParam("Drive", "", 0.5f),
    numberParam("Tone", "", 0.5f),
};

class LeileZhos : public EffectFrame<LeileZhos, kParams>
{
public:
    static constexpr const char* effectName = "LeileZhos";
    static constexpr std::size_t kLeftTaps = 81;
    static constexpr std::size_t kRightTaps = 82;

    template <typename T> void processSamples(T** inputs, T** outputs, int32 sampleFrames);

protected:
    double recoveryClip(double x);

    amplifiers::LowpassBank lowpassBank;
    double slewLastL = 0.0;
    double slewLastR = 0.0;
    double stage2PreL = 0.0;
    double stage2PostL = 0.0;
    double stage3LowL = 0.0;
    double stage3OutL = 0.0;
    double stage4LowL = 0.0;
    double stage4OutL = 0.0;
    double stage5LowL = 0.0;
    double stage5OutL = 0.0;
    double bodyLowL = 0.0;
    double bodyOutL = 0.0;
    amplifiers::BodyDelay body; // the left chain's, in its left buffers
    double inputLowR = 0.0;
    double inputOutR = 0.0;
    double stage2LowR = 0.0;
    double stage2OutR = 0.0;
    double stage3OutR = 0.0;
    double combHistory[2][4] = {}; // A and B, newest first
    amplifiers::Cabinet<kLeftTaps> cabinetL;
    amplifiers::Cabinet<kRightTaps> cabinetR;
    amplifiers::RateTail rateL;
    amplifiers::RateTail rateR;
    int32 rateCounter = 0;
    double clipLast = 0.0;
    bool wasPosClip = false;
    bool wasNegClip = false;
};
} // namespace taviromnivar::LeileZhos
