// An effect at the sample rates a host may run, 22.05 to 384 kHz: a fresh instance by
// name with its controls set, fed full-scale noise and then silence in host-sized
// blocks, and what came out: whether it stayed finite, its peak, and how loud it still
// is at the end of the silence.
#pragma once

#include "unit/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
inline constexpr float kHostRates[] = {22050.0f, 32000.0f,  44100.0f,  48000.0f, 88200.0f,
                                       96000.0f, 176400.0f, 192000.0f, 384000.0f};

struct NoiseThenSilence
{
    bool finite = true;
    double peak = 0.0;
    // Over the last tenth of a second: the level of what moves (RMS about the mean, of
    // both channels) and the larger of the two channels' means.
    double endRms = 0.0;
    double endOffset = 0.0;
};

inline double decibels(double level)
{
    return 20.0 * std::log10(level + 1e-300);
}

// A controls setting: every control at `all`, then the listed ones as given.
struct HostSetting
{
    float all = 0.5f;
    std::vector<std::pair<int32, float>> controls = {};
};

inline std::string describeSetting(const HostSetting& setting)
{
    std::string text = "all at " + std::to_string(setting.all);
    for (const auto& [index, value] : setting.controls)
        text += ", #" + std::to_string(index) + " at " + std::to_string(value);
    return text;
}

// The record of an effect the module builds, offered or not.
inline const TavirRegistry::tqReg* builtRecordOf(const std::string& name)
{
    if (const TavirRegistry::tqReg* offered = recordOf(name)) return offered;
    for (const TavirRegistry::tqReg& record : TavirRegistry::pendingRegistrations())
        if (record.name == name) return &record;
    return nullptr;
}

// Full-scale noise (the same for every run) for noiseFrames, then silence to `frames`.
inline Stereo<double> noiseThenSilenceInput(std::size_t noiseFrames, std::size_t frames)
{
    Stereo<double> buffers{noise(noiseFrames, 0x2545f491u), noise(noiseFrames, 0x9e3779b9u)};
    buffers.left.resize(frames, 0.0);
    buffers.right.resize(frames, 0.0);
    return buffers;
}

// What an effect gave for noise then silence: whether it stayed finite, its peak, and what
// is left over the last tenth of a second.
inline NoiseThenSilence measuredNoiseThenSilence(const Stereo<double>& buffers, float rate)
{
    NoiseThenSilence result;
    const std::size_t frames = buffers.left.size();
    for (std::size_t n = 0; n < frames; ++n)
    {
        if (!std::isfinite(buffers.left[n]) || !std::isfinite(buffers.right[n]))
            result.finite = false;
        else
            result.peak = std::max({result.peak, std::fabs(buffers.left[n]), std::fabs(buffers.right[n])});
    }
    const std::size_t window = std::min<std::size_t>(frames, static_cast<std::size_t>(0.1 * rate));
    double meanL = 0.0;
    double meanR = 0.0;
    for (std::size_t n = frames - window; n < frames; ++n)
    {
        meanL += buffers.left[n];
        meanR += buffers.right[n];
    }
    meanL /= static_cast<double>(window);
    meanR /= static_cast<double>(window);
    double sum = 0.0;
    for (std::size_t n = frames - window; n < frames; ++n)
        sum += (buffers.left[n] - meanL) * (buffers.left[n] - meanL) +
               (buffers.right[n] - meanR) * (buffers.right[n] - meanR);
    result.endRms = std::sqrt(sum / (2.0 * static_cast<double>(window)));
    result.endOffset = std::max(std::fabs(meanL), std::fabs(meanR));
    return result;
}

// A fresh instance of the named effect (offered or not) at the rate with the setting; none
// where the module does not build it.
inline std::unique_ptr<TavirOmnivarBase> effectAtSetting(const std::string& name, float rate,
                                                         const HostSetting& setting)
{
    const TavirRegistry::tqReg* record = builtRecordOf(name);
    EXPECT_NE(record, nullptr) << name;
    if (record == nullptr) return nullptr;
    restartLegacyRand();
    std::unique_ptr<TavirOmnivarBase> fx = makeEffectAt(*record, rate);
    for (int32 i = 0; i < record->paramCount; ++i) fx->setParameter(i, setting.all);
    for (const auto& [index, value] : setting.controls) fx->setParameter(index, value);
    return fx;
}

// The named effect, built at the rate with the setting, through the double operation.
inline NoiseThenSilence noiseThenSilence(const std::string& name, float rate, const HostSetting& setting,
                                         double noiseSeconds, double silenceSeconds)
{
    const std::unique_ptr<TavirOmnivarBase> fx = effectAtSetting(name, rate, setting);
    if (fx == nullptr) return {};

    const std::size_t noiseFrames = static_cast<std::size_t>(noiseSeconds * rate);
    Stereo<double> buffers =
        noiseThenSilenceInput(noiseFrames, noiseFrames + static_cast<std::size_t>(silenceSeconds * rate));
    processInBlocks(*fx, buffers, {512});
    return measuredNoiseThenSilence(buffers, rate);
}
} // namespace taviromnivar::testing
