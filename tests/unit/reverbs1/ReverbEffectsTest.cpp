// What the reverbs share with every effect of their family: the registry record, the
// parameter texts, and the outer processing loop with its guard and seeds.
#include "unit/EffectTestSupport.h"

#include "host/TavirRegistry.h"
#include "host/effects/reverbs1/Dravazz.h"
#include "host/effects/reverbs1/Dravazz2.h"
#include "host/effects/reverbs1/Dravazz3.h"
#include "host/effects/reverbs1/Haprysk.h"
#include "host/effects/reverbs1/Haprysk2.h"
#include "host/effects/reverbs1/Krikvoul.h"
#include "host/effects/reverbs1/Krikvoul2.h"
#include "host/effects/reverbs1/Sifozz.h"
#include "host/effects/reverbs1/Sifozz2.h"
#include "host/effects/reverbs1/TweizhoangSnaska.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace taviromnivar::testing
{
namespace
{
// Drives both the registry test and the out-of-range index test, so a reverb left out of this
// table is silently skipped by both. The count after the flag is the number of parameters. It
// bounds the valid indices, and must agree with the rows for the same name in the two tables
// below: Dravazz has 5, hence rows 0 to 4. The list in braces names the collections the effect
// belongs to, and an empty list means it belongs to none of them. The typed suite further down
// takes its effects from a type list instead, so a new reverb has to be entered in both places.
const RecordCase kRecords[] = {
    {"Dravazz",
     "Reverb",
     353,
     false,
     5,
     "2022-11-21",
     {"Basic", "Recommended"},
     "Dravazz is a super-reverb designed specially for pads and space ambient."},
    {"Krikvoul",
     "Reverb",
     358,
     true,
     5,
     "2022-11-21",
     {"Basic", "Recommended"},
     "Krikvoul is a feedforward reverb based on the golden ratio."},
    {"Dravazz2",
     "Reverb",
     354,
     false,
     4,
     "2023-04-23",
     {"Latest"},
     "Dravazz2 is a super-reverb REdesigned specially for pads and space ambient."},
    {"Dravazz3",
     "Reverb",
     339,
     false,
     6,
     "2024-10-13",
     {"Latest"},
     "Dravazz3 is exactly Dravazz again, but with better undersampling."},
    {"Krikvoul2",
     "Reverb",
     357,
     false,
     4,
     "2023-02-04",
     {"Latest"},
     "Krikvoul2 is a feedforward reverb, a blur delay, and a glitch topping!"},
    {"Haprysk",
     "Reverb",
     362,
     true,
     4,
     "2022-11-21",
     {},
     "Haprysk is a SkifazzSnaerk specifically designed to sustain and layer sounds forever."},
    {"Haprysk2",
     "Reverb",
     359,
     true,
     6,
     "2022-11-21",
     {"Latest"},
     "Haprysk2 expands Haprysk with more tone shaping and a much-requested kill-switch!"},
    {"Sifozz",
     "Reverb",
     356,
     true,
     4,
     "2022-11-21",
     {},
     "Sifozz is a dual-mono reverb, which uses feedforward reverb topology."},
    {"Sifozz2",
     "Reverb",
     352,
     false,
     4,
     "2023-02-05",
     {"Latest"},
     "Sifozz2 adds stereo crossmodulation and expands Sifozz's feedforward reverb topology."},
    {"TweizhoangSnaska",
     "Reverb",
     364,
     true,
     4,
     "2022-11-21",
     {},
     "TweizhoangSnaska is my popular old special effects reverbs plugin!"},
};

// The effects whose every parameter is a number shown and typed as it is stored, with
// their parameter counts.
struct NumberEffect
{
    // Must match a registered name exactly, because create() looks the effect up by it.
    const char* name;
    // Indices 0 to params - 1 are tested. A count too small leaves the last parameters unchecked
    // without any failure. One too large fails, because an index outside the range reads back as
    // 0.
    int32 params;
};
// TweizhoangSnaska is absent because its parameter 0 displays a word and takes no typed text. The
// tests that walk this table handle its parameters 1 to 3 in a loop of their own.
const NumberEffect kNumberEffects[] = {
    {"Dravazz", 5}, {"Dravazz2", 4}, {"Dravazz3", 6}, {"Krikvoul", 5}, {"Krikvoul2", 4},
    {"Haprysk", 4}, {"Haprysk2", 6}, {"Sifozz", 4},   {"Sifozz2", 4},
};

// Looks at each effect from two sides: the raw list of pending registrations, and the registry
// that groups effects by collection.
TEST(ReverbRecords, EachEffectRegistersItsRecord)
{
    for (const RecordCase& c : kRecords)
    {
        // Counts matches instead of stopping at the first one, so a missing record (0) and a name
        // registered twice (2) both fail.
        int found = 0;
        for (const TavirRegistry::tqReg& record : TavirRegistry::pendingRegistrations())
        {
            if (record.name != c.name) continue;
            ++found;
            expectRecordFields(record, c);
            EXPECT_EQ(record.alphaIndex, -1);
        }
        EXPECT_EQ(found, 1) << c.name;

        // The module's registry offers it under its name, in its collections only.
        expectRegistered(c);
        expectFactoryBuilds(c);
        for (const char* collection : {"Basic", "Recommended", "Latest"})
        {
            // Membership is checked in both directions. Haprysk lists no collection, so it must be
            // missing from all three, while Dravazz must be in Basic and Recommended but not in
            // Latest.
            const bool listed =
                std::find(c.collections.begin(), c.collections.end(), collection) != c.collections.end();
            EXPECT_EQ(TavirRegistry::registry().fxByCollection[collection].count(c.name), listed ? 1u : 0u)
                << c.name << " " << collection;
        }
    }
}

// Each instance is a temporary that lives until the end of its own statement, so the helper can
// use the reference during the call but must not keep it.
TEST(ReverbRecords, ProductStrings)
{
    expectTemplateTexts(*std::make_unique<Dravazz::Dravazz>(), "tavirro Dravazz");
    expectTemplateTexts(*std::make_unique<Krikvoul::Krikvoul>(), "tavirro Krikvoul");
    expectTemplateTexts(*std::make_unique<Dravazz2::Dravazz2>(), "tavirro Dravazz2");
    expectTemplateTexts(*std::make_unique<Dravazz3::Dravazz3>(), "tavirro Dravazz3");
    expectTemplateTexts(*std::make_unique<Krikvoul2::Krikvoul2>(), "tavirro Krikvoul2");
    expectTemplateTexts(*std::make_unique<Haprysk::Haprysk>(), "tavirro Haprysk");
    expectTemplateTexts(*std::make_unique<Haprysk2::Haprysk2>(), "tavirro Haprysk2");
    expectTemplateTexts(*std::make_unique<Sifozz::Sifozz>(), "tavirro Sifozz");
    expectTemplateTexts(*std::make_unique<Sifozz2::Sifozz2>(), "tavirro Sifozz2");
    expectTemplateTexts(*std::make_unique<TweizhoangSnaska::TweizhoangSnaska>(), "tavirro TweizhoangSnaska");
}

// Each row gives the effect, the index, the name, the label, the default, the default as
// displayed, and whether typed text is accepted. Numbers are shown with four decimals, padded on
// the left to eight characters, so 0.5 takes two leading blanks. Changing a default means changing
// both the value and its text here. The false in the Type row matches the refusal checked in the
// typed-text test.
const ParamCase kParamCases[] = {
    {"Dravazz", 0, "Replace", "", 0.5f, "  0.5000", true},
    {"Dravazz", 1, "Brightness", "", 0.5f, "  0.5000", true},
    {"Dravazz", 2, "Detune", "", 0.5f, "  0.5000", true},
    {"Dravazz", 3, "Bigness", "", 1.0f, "  1.0000", true},
    {"Dravazz", 4, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Krikvoul", 0, "Bigness", "", 0.35f, "  0.3500", true},
    {"Krikvoul", 1, "Longness", "", 0.35f, "  0.3500", true},
    {"Krikvoul", 2, "Liteness", "", 0.35f, "  0.3500", true},
    {"Krikvoul", 3, "Darkness", "", 0.35f, "  0.3500", true},
    {"Krikvoul", 4, "Wetness", "", 0.35f, "  0.3500", true},
    {"Dravazz2", 0, "Drive", "", 0.5f, "  0.5000", true},
    {"Dravazz2", 1, "Sustain", "", 0.5f, "  0.5000", true},
    {"Dravazz2", 2, "Darken", "", 0.5f, "  0.5000", true},
    {"Dravazz2", 3, "Wetness", "", 1.0f, "  1.0000", true},
    {"Dravazz3", 0, "Replace", "", 0.5f, "  0.5000", true},
    {"Dravazz3", 1, "Brightns", "", 0.5f, "  0.5000", true},
    {"Dravazz3", 2, "Detune", "", 0.5f, "  0.5000", true},
    {"Dravazz3", 3, "Poarkviark", "", 1.0f, "  1.0000", true},
    {"Dravazz3", 4, "Bigness", "", 1.0f, "  1.0000", true},
    {"Dravazz3", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Krikvoul2", 0, "Delay", "", 0.34f, "  0.3400", true},
    {"Krikvoul2", 1, "Regen", "", 0.31f, "  0.3100", true},
    {"Krikvoul2", 2, "Thick", "", 0.28f, "  0.2800", true},
    {"Krikvoul2", 3, "Wet", "", 0.25f, "  0.2500", true},
    {"Haprysk", 0, "Filter", "", 1.0f, "  1.0000", true},
    {"Haprysk", 1, "Damping", "", 0.0f, "  0.0000", true},
    {"Haprysk", 2, "Size", "", 0.5f, "  0.5000", true},
    {"Haprysk", 3, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Haprysk2", 0, "Filter", "", 1.0f, "  1.0000", true},
    {"Haprysk2", 1, "Size", "", 0.5f, "  0.5000", true},
    {"Haprysk2", 2, "Damping", "", 0.0f, "  0.0000", true},
    {"Haprysk2", 3, "Allpass", "", 1.0f, "  1.0000", true},
    {"Haprysk2", 4, "Feedback", "", 1.0f, "  1.0000", true},
    {"Haprysk2", 5, "Dry/Wet", "", 1.0f, "  1.0000", true},
    {"Sifozz", 0, "Bigness", "", 0.25f, "  0.2500", true},
    {"Sifozz", 1, "Longness", "", 0.0f, "  0.0000", true},
    {"Sifozz", 2, "Darkness", "", 0.25f, "  0.2500", true},
    {"Sifozz", 3, "Wetness", "", 0.25f, "  0.2500", true},
    {"Sifozz2", 0, "RmSize", "", 0.5f, "  0.5000", true},
    {"Sifozz2", 1, "Sustain", "", 0.5f, "  0.5000", true},
    {"Sifozz2", 2, "Mulch", "", 0.5f, "  0.5000", true},
    {"Sifozz2", 3, "Wetness", "", 1.0f, "  1.0000", true},
    {"TweizhoangSnaska", 0, "Type", "", 0.0f, "Chamber", false},
    {"TweizhoangSnaska", 1, "Size", "", 0.5f, "  0.5000", true},
    {"TweizhoangSnaska", 2, "Gating", "", 0.0f, "  0.0000", true},
    {"TweizhoangSnaska", 3, "Dry/Wet", "", 0.5f, "  0.5000", true},
};

// Builds an instance through the factory of the first record with this name, and the caller owns
// it. An unknown name gives null, and the tests dereference the result without checking, so only
// registered names may be passed.
std::unique_ptr<TavirOmnivarBase> create(const char* name)
{
    for (const TavirRegistry::tqReg& record : TavirRegistry::pendingRegistrations())
        if (record.name == name) return record.factory();
    return nullptr;
}

TEST(ReverbParameters, NamesLabelsDefaultsAndDefaultDisplays)
{
    expectParameters(kParamCases);
}

struct DisplayCase
{
    float value;
    const char* text;
};

// The values go beyond 0 to 1 on purpose: 2.5, -0.125 and 123.456 must be stored and shown as they
// are, which rules out clamping and scaling. 0.12345 shows the rounding to four decimals, and
// 123.456 fills the eight characters without padding.
TEST(ReverbParameters, DisplayShowsTheStoredValueUnscaled)
{
    const DisplayCase cases[] = {
        {0.0f, "  0.0000"}, {0.5f, "  0.5000"},    {1.0f, "  1.0000"},     {0.12345f, "  0.1235"},
        {2.5f, "  2.5000"}, {-0.125f, " -0.1250"}, {123.456f, "123.4560"},
    };
    for (const NumberEffect& e : kNumberEffects)
    {
        const auto effect = create(e.name);
        for (int32 index = 0; index < e.params; ++index)
            for (const DisplayCase& c : cases)
            {
                effect->setParameter(index, c.value);
                // Exact equality holds because the float is expected back unchanged, with no
                // arithmetic in between.
                EXPECT_EQ(effect->getParameter(index), c.value);
                char text[32];
                effect->getParameterDisplay(index, text);
                EXPECT_STREQ(text, c.text) << e.name << " " << index;
            }
    }
    // The multi-type reverb's numbers, after its room-type word.
    const auto tweizhoang = create("TweizhoangSnaska");
    // Starts at 1 because parameter 0 displays a room type instead of a number.
    for (int32 index = 1; index < 4; ++index)
        for (const DisplayCase& c : cases)
        {
            tweizhoang->setParameter(index, c.value);
            char text[32];
            tweizhoang->getParameterDisplay(index, text);
            EXPECT_STREQ(text, c.text) << index;
        }
}

struct TypedCase
{
    const char* text;
    bool accepted;
    float value; // stored when accepted
};

// Reading is lenient about what surrounds a number and strict about its value. Leading blanks and
// trailing letters are tolerated, so "  12abc" gives 12. Text without a number, an empty text,
// "nan" and "inf" are refused, and so is 1e39, which is beyond the largest float (about 3.4e38).
TEST(ReverbParameters, TypedTextIsStoredAsReadWithoutScalingOrClamping)
{
    const TypedCase cases[] = {
        {"0.25", true, 0.25f},  {"2.5", true, 2.5f},  {"  12abc", true, 12.0f}, {"-0.75", true, -0.75f},
        {"1e-3", true, 0.001f}, {"abc", false, 0.0f}, {"", false, 0.0f},        {"1e39", false, 0.0f},
        {"nan", false, 0.0f},   {"inf", false, 0.0f},
    };
    // Shared by the table-driven effects and the numeric parameters of TweizhoangSnaska, so both
    // are held to the same cases.
    const auto check = [&cases](TavirOmnivarBase& effect, int32 index, const char* name)
    {
        EXPECT_TRUE(effect.canConvertParameterTextToValue(index)) << name << " " << index;
        for (const TypedCase& c : cases)
        {
            // None of the accepted cases yields -7, so finding it afterwards proves that a refused
            // text left the caller's variable alone.
            float value = -7.0f;
            EXPECT_EQ(effect.parameterTextToValue(index, c.text, &value), c.accepted)
                << name << " " << c.text;
            EXPECT_EQ(value, c.accepted ? c.value : -7.0f) << name << " " << c.text;
        }
    };
    for (const NumberEffect& e : kNumberEffects)
    {
        const auto effect = create(e.name);
        for (int32 index = 0; index < e.params; ++index) check(*effect, index, e.name);
    }
    const auto tweizhoang = create("TweizhoangSnaska");
    for (int32 index = 1; index < 4; ++index) check(*tweizhoang, index, "TweizhoangSnaska");
    // The room type takes no typed text.
    EXPECT_FALSE(tweizhoang->canConvertParameterTextToValue(0));
    float value = -7.0f;
    // The same kind of text is accepted for a numeric parameter, so the refusal here comes from
    // the parameter and not from the text.
    EXPECT_FALSE(tweizhoang->parameterTextToValue(0, "0.3", &value));
    EXPECT_EQ(value, -7.0f);
}

// Reads outside the range give 0, writes are dropped, and the text getters leave the caller's
// buffer as it was.
TEST(ReverbParameters, IndicesOutsideTheTableAreIgnored)
{
    for (const RecordCase& r : kRecords)
    {
        const char* name = r.name;
        const int32 count = r.paramCount;
        const auto effect = create(name);
        // The count itself is the first index past the end, which catches a bound that is off by
        // one. The other two cover a negative index and one far outside.
        for (int32 index : {count, -1, 1000})
        {
            EXPECT_EQ(effect->getParameter(index), 0.0f);
            // No parameter in the tables defaults to 0.75. If one of these writes landed on a real
            // parameter, the loop at the end of the test would find the value there. A new default
            // of 0.75 would break that check.
            effect->setParameter(index, 0.75f);
            EXPECT_EQ(effect->getParameter(index), 0.0f);
            char text[32] = "untouched";
            effect->getParameterName(index, text);
            effect->getParameterLabel(index, text);
            effect->getParameterDisplay(index, text);
            EXPECT_STREQ(text, "untouched");
            float value = -7.0f;
            EXPECT_FALSE(effect->parameterTextToValue(index, "0.5", &value));
            EXPECT_EQ(value, -7.0f);
            EXPECT_FALSE(effect->canConvertParameterTextToValue(index));
        }
        // The in-range values are as they were.
        for (int32 index = 0; index < count; ++index) EXPECT_NE(effect->getParameter(index), 0.75f);
    }
}

// The frame behaviours, for each reverb, with the setting that passes the dry signal
// alone (its index), how many empty calls bring it to a steady state, and whether its
// output is independent of how the input is split into blocks.
template <class Effect> struct Traits;
// The defaults describe a reverb that needs no settling and whose output does not depend on the
// block sizes, so most specialisations name only their dry index. Traits itself is declared
// without a body, so adding a reverb to the type list without a specialisation fails to compile
// instead of running with wrong settings.
template <int32 DryIndex, int SettlingCalls = 0, bool SplitsExactly = true> struct TraitValues
{
    static constexpr int32 dryOnly = DryIndex;
    static constexpr int settlingCalls = SettlingCalls;
    static constexpr bool splitsExactly = SplitsExactly;
};
template <> struct Traits<Dravazz::Dravazz> : TraitValues<4> // Dry/Wet 0: wet is 0
{
};
template <> struct Traits<Krikvoul::Krikvoul> : TraitValues<4> // Wetness 0: dry 1, wet 0
{
};
// The mix glides from the previous call's value, so it is dry only from the second call
// on, and the glide depends on the length of each block.
template <> struct Traits<Dravazz2::Dravazz2> : TraitValues<3, 2, false>
{
};
template <> struct Traits<Dravazz3::Dravazz3> : TraitValues<5>
{
};
template <> struct Traits<Krikvoul2::Krikvoul2> : TraitValues<3>
{
};
template <> struct Traits<Haprysk::Haprysk> : TraitValues<3>
{
};
template <> struct Traits<Haprysk2::Haprysk2> : TraitValues<5>
{
};
template <> struct Traits<Sifozz::Sifozz> : TraitValues<3>
{
};
template <> struct Traits<Sifozz2::Sifozz2> : TraitValues<3>
{
};
// One line is resized per call: after 26 calls every length is set.
template <> struct Traits<TweizhoangSnaska::TweizhoangSnaska> : TraitValues<3, 26>
{
};

// Makes the empty calls that the effect's traits ask for, and does nothing where the count is 0.
// Parameters have to be set beforehand, since the calls are there to let the effect reach the
// state those settings lead to.
template <class Effect> void settle(Probe<Effect>& effect)
{
    for (int call = 0; call < Traits<Effect>::settlingCalls; ++call) runEmpty(effect);
}

// Carries no state. It only gives the typed tests a suite that is instantiated once for each
// reverb in the list below.
template <class Effect> class ReverbFrameOf : public ::testing::Test
{
};
using Reverbs = ::testing::Types<Dravazz::Dravazz, Dravazz2::Dravazz2, Dravazz3::Dravazz3, Krikvoul::Krikvoul,
                                 Krikvoul2::Krikvoul2, Haprysk::Haprysk, Haprysk2::Haprysk2, Sifozz::Sifozz,
                                 Sifozz2::Sifozz2, TweizhoangSnaska::TweizhoangSnaska>;
TYPED_TEST_SUITE(ReverbFrameOf, Reverbs);

struct GuardCase
{
    double input;
    bool replaced;
};

// The cases bracket the threshold: 1.17e-23 is replaced and 1.18e-23 passes untouched, for either
// sign. The replacement is the channel's seed times 1.18e-17, and it is positive even for a
// negative input. With the left seed 0x12345678 (305419896), the first frame becomes about 3.6e-9.
TYPED_TEST(ReverbFrameOf, NearZeroInputsBecomeTheChannelSeedScaled)
{
    const GuardCase cases[] = {
        {0.0, true},       {-0.0, true},       {1.17e-23, true}, {-1.17e-23, true}, {1e-30, true},
        {1.18e-23, false}, {-1.18e-23, false}, {1.2e-23, false}, {-0.5, false},     {0.25, false},
    };
    auto effect = makeAt<Probe<TypeParam>>(44100.0f);
    // With only the dry signal passing, the output is the guarded input itself, so it can be
    // compared exactly. This comes before settling because Dravazz2 glides to the new mix over the
    // following calls.
    effect->setParameter(Traits<TypeParam>::dryOnly, 0.0f);
    settle(*effect);
    const uint32 seedL = 0x12345678u, seedR = 0x9abcdef0u;
    effect->setSeeds(seedL, seedR);
    Stereo<double> buffers = filled<double>(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        buffers.left[i] = cases[i].input;
        // The negated input gives each channel the opposite sign in the same frame, so a guard
        // that looked at one channel for both, or mixed up the seeds, would show.
        buffers.right[i] = -cases[i].input;
    }
    processInPlace(*effect, buffers);
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        // Each frame uses the seeds as they are before its own advance.
        const double guardL = static_cast<double>(advancedBy(seedL, i)) * 1.18e-17;
        const double guardR = static_cast<double>(advancedBy(seedR, i)) * 1.18e-17;
        EXPECT_EQ(buffers.left[i], cases[i].replaced ? guardL : cases[i].input) << i;
        EXPECT_EQ(buffers.right[i], cases[i].replaced ? guardR : -cases[i].input) << i;
    }
    // The seeds advance once per frame whether or not the sample was replaced: ten cases, ten
    // steps in each channel.
    EXPECT_EQ(effect->seedL(), advancedBy(seedL, std::size(cases)));
    EXPECT_EQ(effect->seedR(), advancedBy(seedR, std::size(cases)));
}

// A sample that is no number, or infinite, enters as silence: everything after it is as
// if it had been 0, and nothing stays undefined in the tail.
TYPED_TEST(ReverbFrameOf, ANonFiniteInputEntersAsSilence)
{
    // Run 0 has a plain zero where run 1 has the bad value. Both use the same seeds, because a
    // zero is itself replaced by a value made from the seed, and different seeds would make the
    // outputs differ.
    const std::vector<double> input = noise(4000, 41u);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()})
    {
        Stereo<double> outputs[2];
        for (int run = 0; run < 2; ++run)
        {
            auto effect = makeAt<Probe<TypeParam>>(44100.0f);
            effect->setSeeds(kSeedL, kSeedR);
            outputs[run] = filled<double>(input.size());
            outputs[run].left = outputs[run].right = input;
            // The two channels are hit at different frames, so each has to deal with its own bad
            // sample while the other is receiving ordinary noise.
            outputs[run].left[100] = run == 0 ? 0.0 : bad;
            outputs[run].right[200] = run == 0 ? 0.0 : bad;
            processInPlace(*effect, outputs[run]);
        }
        // NaN never compares equal to itself, so this equality also fails if an undefined value is
        // left anywhere in the output.
        EXPECT_EQ(outputs[1].left, outputs[0].left) << bad;
        EXPECT_EQ(outputs[1].right, outputs[0].right) << bad;
    }
}

TYPED_TEST(ReverbFrameOf, NoFramesTouchNoSampleAndAdvanceNoSeed)
{
    // A negative count is treated as no frames. The lowest int32 is included because negating or
    // decrementing it would overflow.
    for (int32 frames : {0, -1, -4096, std::numeric_limits<int32>::min()})
    {
        auto effect = makeAt<Probe<TypeParam>>(44100.0f);
        effect->setSeeds(77777u, 88888u);
        float samples[2] = {0.5f, -0.5f};
        float* channels[2] = {&samples[0], &samples[1]};
        // Both precisions are called on the same instance, so the seed checks at the end cover the
        // two entry points together.
        effect->processReplacing(channels, channels, frames);
        double wide[2] = {0.5, -0.5};
        double* wideChannels[2] = {&wide[0], &wide[1]};
        effect->processDoubleReplacing(wideChannels, wideChannels, frames);
        EXPECT_EQ(samples[0], 0.5f);
        EXPECT_EQ(samples[1], -0.5f);
        EXPECT_EQ(wide[0], 0.5);
        EXPECT_EQ(wide[1], -0.5);
        EXPECT_EQ(effect->seedL(), 77777u);
        EXPECT_EQ(effect->seedR(), 88888u);
    }
}

TYPED_TEST(ReverbFrameOf, InPlaceProcessingMatchesSeparateBuffers)
{
    const std::vector<double> left = noise(3000, 11u), right = noise(3000, 12u);
    auto inPlace = makeAt<Probe<TypeParam>>(96000.0f);
    auto separate = makeAt<Probe<TypeParam>>(96000.0f);
    inPlace->setSeeds(1234567u, 7654321u);
    separate->setSeeds(1234567u, 7654321u);

    Stereo<float> buffers = filled<float>(left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        buffers.left[i] = static_cast<float>(left[i]);
        buffers.right[i] = static_cast<float>(right[i]);
    }
    // Copied before the in-place run, which overwrites the buffers it reads from.
    Stereo<float> input = buffers;
    // Filled with 99 so that a sample the effect failed to write stands out in the comparison.
    Stereo<float> output = filled<float>(left.size(), 99.0f);
    processInPlace(*inPlace, buffers);
    float* in[2] = {input.left.data(), input.right.data()};
    float* out[2] = {output.left.data(), output.right.data()};
    separate->processReplacing(in, out, static_cast<int32>(left.size()));
    EXPECT_EQ(buffers.left, output.left);
    EXPECT_EQ(buffers.right, output.right);
}

TYPED_TEST(ReverbFrameOf, BothPrecisionsRunTheSameAlgorithmAndLeaveTheSameSeeds)
{
    const std::vector<double> left = noise(5000, 21u), right = noise(5000, 22u);
    auto single = makeAt<Probe<TypeParam>>(48000.0f);
    auto wide = makeAt<Probe<TypeParam>>(48000.0f);
    single->setSeeds(0xdeadbeefu, 0x0badf00du);
    wide->setSeeds(0xdeadbeefu, 0x0badf00du);
    Stereo<float> floats = filled<float>(left.size());
    Stereo<double> doubles = filled<double>(left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        floats.left[i] = static_cast<float>(left[i]);
        floats.right[i] = static_cast<float>(right[i]);
        // The doubles are made from the rounded floats and not from the original noise. Both
        // instances therefore start from the same input values, and the difference left over comes
        // from the float output.
        doubles.left[i] = static_cast<double>(floats.left[i]);
        doubles.right[i] = static_cast<double>(floats.right[i]);
    }
    processInPlace(*single, floats);
    processInPlace(*wide, doubles);
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        // Rounding to float plus a dither of less than one unit in the last place.
        const double spacingL = 2.0 * std::ldexp(1.0, std::ilogb(std::fabs(doubles.left[i]) + 1e-30) - 23);
        // The exponent from ilogb, less 23, gives the step between neighbouring floats at that
        // size, and the tolerance takes two of them. For 0.75 the exponent is -1, so the step is
        // 2^-24 and the spacing about 1.2e-7. The added 1e-30 keeps ilogb from being called on
        // zero, where it has no usable exponent.
        const double spacingR = 2.0 * std::ldexp(1.0, std::ilogb(std::fabs(doubles.right[i]) + 1e-30) - 23);
        ASSERT_NEAR(floats.left[i], doubles.left[i], spacingL + 6e-8) << i;
        ASSERT_NEAR(floats.right[i], doubles.right[i], spacingR + 6e-8) << i;
    }
    EXPECT_EQ(single->seedL(), wide->seedL());
    EXPECT_EQ(single->seedR(), wide->seedR());
    // Ties the shared result to the expected count of one advance per frame. Comparing the two
    // instances alone would also pass if both advanced wrongly.
    EXPECT_EQ(single->seedL(), advancedBy(0xdeadbeefu, left.size()));
}

TYPED_TEST(ReverbFrameOf, OutputDoesNotDependOnHowTheInputIsSplitIntoBlocks)
{
    if (!Traits<TypeParam>::splitsExactly) GTEST_SKIP() << "glides across each block";
    const std::vector<double> left = noise(6000, 31u), right = noise(6000, 32u);
    // The higher rates matter because a network may then run only on some of the frames. Blocks of
    // 1 or 3 frames cut such a cycle in the middle, so its position and the ramp in progress must
    // carry over from call to call.
    for (float rate : {44100.0f, 96000.0f, 132300.0f, 192000.0f})
    {
        auto whole = makeAt<Probe<TypeParam>>(rate);
        auto split = makeAt<Probe<TypeParam>>(rate);
        // Needed before the comparison because TweizhoangSnaska resizes one line per call. The
        // split instance makes many more calls than the whole one, so without settling the two
        // would run with different line lengths.
        settle(*whole);
        settle(*split);
        whole->setSeeds(5u << 20, 6u << 20);
        split->setSeeds(5u << 20, 6u << 20);
        Stereo<double> a = filled<double>(left.size()), b = filled<double>(left.size());
        a.left = b.left = left;
        a.right = b.right = right;
        processInPlace(*whole, a);
        // The sizes include a block of zero frames, which must not disturb the state between its
        // neighbours. The results are compared bit for bit, so even a rounding difference at a
        // block boundary fails.
        processInBlocks(*split, b, {1, 3, 0, 7, 2, 64, 5, 513});
        EXPECT_EQ(a.left, b.left) << rate;
        EXPECT_EQ(a.right, b.right) << rate;
    }
}
} // namespace
} // namespace taviromnivar::testing
