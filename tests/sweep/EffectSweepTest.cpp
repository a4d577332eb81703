// Every registered effect driven hard at legal settings, as a user might: controls all at
// 0, all at 1, all at 0.5, alternating and at a few fixed random values, fed full-scale
// noise, a full-scale low and a full-scale high sine, each followed by silence. Whatever
// the settings, the output stays finite and below a level a user could live with (higher
// only for the effects built to reach beyond it), and, unless an effect is built to
// sustain or to make sound of its own, it falls back toward silence once the input stops:
// no loop runs away, none holds itself up, and none keeps an offset.
#include "SweepSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace taviromnivar::sweep
{
namespace
{
std::vector<Setting> settings()
{
    std::vector<Setting> all = {{"all 0", {0.0f}},
                                {"all 1", {1.0f}},
                                {"all 0.5", {0.5f}},
                                {"0 and 1 in turn", {0.0f, 1.0f}},
                                {"1 and 0 in turn", {1.0f, 0.0f}}};
    // Fixed random settings: the same on every run.
    uint32 seed = 0x12345u;
    for (const char* name : {"random 1", "random 2", "random 3"})
    {
        Setting s{name, {}};
        for (int i = 0; i < 10; ++i)
        {
            seed = xorshift32(seed);
            s.values.push_back(static_cast<float>((seed >> 8) / 16777216.0));
        }
        all.push_back(s);
    }
    return all;
}

// The input: one second of the signal at full scale, then ten seconds of silence.
constexpr double kSignalSeconds = 1.0;
constexpr double kTailSeconds = 10.0;

class EffectSweep : public ::testing::TestWithParam<std::string>
{
};

TEST_P(EffectSweep, LoudInputStaysBoundedAndFallsSilentAfter)
{
    if (const KnownFault* known = knownFaultOf(GetParam())) GTEST_SKIP() << known->measured;
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    const TavirRegistry::tqReg& record = *subject.record;

    for (const Setting& setting : settings())
        for (const Source& source :
             {Source{Source::Noise}, Source{Source::LowSine}, Source{Source::HighSine}})
        {
            const double rate = 44100.0;
            const Take take = render(record, rate, source, kSignalSeconds, kTailSeconds, setting.values);
            const std::string what = describe(record, setting, rate) + ", " + nameOf(source);
            expectSoundAtAFixedSetting(subject, take, setting.values, what);
        }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectSweep, ::testing::ValuesIn(namesOfEffects()), effectParamName);
} // namespace
} // namespace taviromnivar::sweep
