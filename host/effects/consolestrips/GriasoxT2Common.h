// What the GriasoxT2 channel and pre strips share: their first sixteen controls and the
// front of their chain, the stepped trim, the More stage and the four-band equaliser.
#pragma once

#include "StripBlocks.h"

namespace taviromnivar::strips
{
enum
{
    kT2Trim,
    kT2More,
    kT2High,
    kT2HMid,
    kT2LMid,
    kT2Bass,
    kT2HighF,
    kT2HMidF,
    kT2LMidF,
    kT2BassF,
    kT2Thresh,
    kT2Attack,
    kT2Release,
    kT2Gate,
    kT2Lowpass,
    kT2Hipass,
};

#define TAVIR_T2_FRONT_PARAMS                                                                                \
    strips::typedTrimParam(), numberParam("More", "", 0.0f), numberParam("High", "eq", 0.5f),                \
        numberParam("HMid", "", 0.5f), numberParam("LMid", "", 0.5f), numberParam("Bass", "", 0.5f),         \
        numberParam("HighF", "freq", 0.5f), numberParam("HMidF", "", 0.5f), numberParam("LMidF", "", 0.5f),  \
        numberParam("BassF", "", 0.5f), numberParam("Thresh", "dyn", 1.0f), numberParam("Attack", "", 0.5f), \
        numberParam("Release", "", 0.5f), numberParam("Gate", "", 0.0f),                                     \
        numberParam("Lowpass", "fltr", 1.0f), numberParam("Hipass", "", 0.0f)

// Block values of the channel and pre strips' dynamics.
struct T2Dynamics
{
    double compBoost = 0.0;
    double gateLevel = 0.0;
    double attackStep = 0.0;
    double releaseStep = 0.0;
};

inline T2Dynamics t2Dynamics(const float* param, double scale)
{
    T2Dynamics d;
    d.compBoost = std::pow(1.0 - param[kT2Thresh], 4.0) * 8.0;
    d.releaseStep = std::min(std::max(std::pow(1.0 - param[kT2Release], 4.0) / scale, 0.0001), 1.0);
    d.gateLevel = std::pow(static_cast<double>(param[kT2Gate]), 4.0);
    d.attackStep = std::min(std::max(std::pow(1.0 - param[kT2Attack], 4.0) / scale, 0.0001), 1.0);
    return d;
}

// Trim, More stage, equaliser and the pass filters' block start; the compressor and the
// output side are each strip's own.
struct T2Front
{
    FourBandEq eq;
    StripPassFilters passFilters;
    MoreStage more;
    bool moreOn = false;
    double inputGain = 1.0;
    double drive = 0.00001;
    double scale = 1.0;
    int depth = 2;

    void blockStart(const float* param, float sampleRate)
    {
        scale = overallScale(sampleRate);
        depth = averageDepth(scale);
        moreOn = param[kT2More] != 0.0f;
        inputGain = stripInputGain(param[kT2Trim], param[kT2More]);
        drive = moreDrive(param[kT2More], scale);
        eq.blockStart(param[kT2High], param[kT2HMid], param[kT2LMid], param[kT2Bass], param[kT2HighF],
                      param[kT2HMidF], param[kT2LMidF], param[kT2BassF], static_cast<double>(sampleRate));
        passFilters.blockStart(param[kT2Lowpass], param[kT2Hipass], scale);
    }

    void run(double& L, double& R)
    {
        L *= inputGain;
        R *= inputGain;
        if (moreOn) more.run(L, R, scale, drive, depth);
        L = eq.run(0, L);
        R = eq.run(1, R);
    }
};
} // namespace taviromnivar::strips
