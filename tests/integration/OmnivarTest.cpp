// Tavirro Omnivar as a host sees it: its parameters, bypass, renders through the default
// effect, state round trips, hostile states and its editor.
#include "EffectCatalogue.h"
#include "IntegrationSupport.h"

#include <filesystem>

using namespace integration;
using tavirrohost::HostedPlugin;
using tavirrohost::Layout;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{
// The parameter value that stands for 0 dB. The gain is the value cubed times 7.943 (+18 dB), so
// unity is the cube root of 1/7.943, about 0.50119.
constexpr float kUnityLevel = 0.5011872f;

// Asks for the layout first and then prepares for it. A failed ASSERT returns from this helper
// only: the test that called it is marked as failed but carries on with an unprepared plug-in, so
// further failures in that test may just be consequences.
void prepareOrFail(HostedPlugin& plugin, double rate, int block, Precision precision,
                   Layout layout = Layout::stereo)
{
    std::string error;
    ASSERT_TRUE(plugin.setLayout(layout, error)) << error;
    ASSERT_TRUE(plugin.prepare(rate, block, precision, error)) << error;
}

// Uses EXPECT because ASSERT works only in functions that return void. After a failed render the
// caller gets a Signal with no channels, so check numChannels before indexing into the result.
Signal renderOrFail(HostedPlugin& plugin, const Signal& input, int block = 0)
{
    std::string error;
    auto output = plugin.render(input, block, error);
    EXPECT_TRUE(output.has_value()) << error;
    return output.value_or(Signal{});
}

// Looks the parameter up by text id, because its index can shift when the framework adds
// parameters of its own. An unknown id gives -1 and stops here, before setParameter is reached.
void setById(HostedPlugin& plugin, const std::string& id, float value)
{
    const int index = indexOfId(plugin, id);
    ASSERT_GE(index, 0) << id;
    ASSERT_TRUE(plugin.setParameter(index, value));
}
} // namespace

TEST(OmnivarParameters, FourteenParametersWithTheirIdsInOrder)
{
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);

    // The framework's VST3 layer may add parameters of its own; ours keep their order.
    int previous = -1;
    for (const auto& id : omnivarIds())
    {
        // Indices must rise strictly but may have gaps, so parameters from the framework can sit
        // between ours. Starting from -1 lets the first one have index 0.
        const int index = indexOfId(*plugin, id);
        ASSERT_GE(index, 0) << "no parameter with id " << id;
        EXPECT_GT(index, previous) << id << " is out of order";
        previous = index;
    }
    // A lower bound for the same reason: the framework's own parameters count here too.
    EXPECT_GE(plugin->numParameters(), 14);

    const std::map<std::string, std::string> names = {{"bypass", "Bypass"},
                                                      {"inlev", "Input Level"},
                                                      {"outlev", "Output Level"},
                                                      {"monoBehaviour", "Mono Behaviour"}};
    for (const auto& [id, name] : names) EXPECT_EQ(plugin->parameterName(indexOfId(*plugin, id)), name);

    // Fresh instance: bypass off, both levels at unity (0 dB).
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "bypass")), 0.0f);
    EXPECT_NEAR(plugin->parameterValue(indexOfId(*plugin, "inlev")), kUnityLevel, 1e-6);
    EXPECT_NEAR(plugin->parameterValue(indexOfId(*plugin, "outlev")), kUnityLevel, 1e-6);
    EXPECT_EQ(plugin->parameterText(indexOfId(*plugin, "outlev")), "0.00 dB");
}

// A host that puts a knob back to its default puts it where the chosen effect starts, not
// where the effect the plug-in opened with starts; a slot the effect leaves unused has 0.
TEST(OmnivarParameters, TheDefaultsAHostSeesAreTheChosenEffectsStartValues)
{
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    // The first effect comes round again at the end, so defaults left over from Traflour would be
    // noticed as well as defaults stuck at the first choice.
    for (const char* name : {"Keflork2", "Traflour", "Keflork2"})
    {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(tavirrohost::selectEffect(*plugin, name, error)) << error;
        const tavirrohost::EffectEntry* entry = tavirrohost::findEffect(name);
        ASSERT_NE(entry, nullptr);
        // Taken anew after each selection, because the list is a snapshot and its defaultValue
        // fields belong to the effect chosen at that moment. The lookup below relies on the list
        // being in index order.
        const auto parameters = plugin->parameters();
        for (int i = 0; i < 10; ++i)
        {
            const int index = indexOfId(*plugin, "ctrl_" + std::to_string(i));
            ASSERT_GE(index, 0);
            EXPECT_FLOAT_EQ(parameters[static_cast<std::size_t>(index)].defaultValue,
                            entry->defaults[static_cast<std::size_t>(i)])
                << "slot " << i;
        }
    }
}

TEST(OmnivarParameters, LevelsFollowTypedTextAndRejectNonNumbers)
{
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    const int level = indexOfId(*plugin, "inlev");
    ASSERT_GE(level, 0);

    ASSERT_TRUE(plugin->setParameterText("Input Level", "-6 dB", error)) << error;
    // Inverts the cubic level scale. For -6 dB the gain is 10^(-0.3) = 0.5012; divided by 7.943
    // that is 0.0631, and its cube root is about 0.3981.
    EXPECT_NEAR(plugin->parameterValue(level), std::cbrt(std::pow(10.0, -6.0 / 20.0) / 7.943282347242815),
                1e-6);
    EXPECT_EQ(plugin->parameterText(level), "-6.00 dB");
    // Kept as the reference for the rejected texts below. It differs from the default of about
    // 0.5012, so falling back to the default would also show as a change.
    const float minusSix = plugin->parameterValue(level);

    // The plug-in keeps its level on texts it cannot read, and the host reports them.
    for (const char* text : {"nan", "nan dB", "loud", ""})
    {
        // Both halves matter: the host must report the failure, and the value must stay exactly
        // the same, hence EXPECT_EQ without a tolerance.
        EXPECT_FALSE(plugin->setParameterText("Input Level", text, error)) << text;
        EXPECT_EQ(plugin->parameterValue(level), minusSix) << "text \"" << text << "\" changed the level";
    }

    // Minus infinity is a valid level, unlike the texts above: it means a gain of zero, which the
    // cubic scale places at value 0.
    ASSERT_TRUE(plugin->setParameterText("Input Level", "-inf", error)) << error;
    EXPECT_EQ(plugin->parameterValue(level), 0.0f);
    EXPECT_EQ(plugin->parameterText(level), "-inf");
}

//==============================================================================
struct BypassCase
{
    Layout layout;
    Precision precision;
};

class OmnivarBypass : public testing::TestWithParam<BypassCase>
{
};

TEST_P(OmnivarBypass, PassesTheInputBitExact)
{
    const auto [layout, precision] = GetParam();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    // Levels away from unity: bypass must skip them too.
    setById(*plugin, "inlev", 0.3f);
    // On the cubic scale 0.3 is about -13.4 dB and 0.8 about +12.2 dB. Together they change the
    // signal by about -1.2 dB, so levels still at work during bypass would break the exact
    // comparison.
    setById(*plugin, "outlev", 0.8f);
    setById(*plugin, "bypass", 1.0f);
    // The parameters are set before preparing, so bypass is already on when the first block
    // arrives and no switch-over falls inside the compared audio.
    prepareOrFail(*plugin, 48000.0, 256, precision, layout);

    // A length that ends in a partial block.
    const Signal input = noise(plugin->numInputs(), 256 * 11 + 37, 48000.0);
    const Signal output = renderOrFail(*plugin, input);
    ASSERT_EQ(output.numChannels(), plugin->numOutputs());
    // The loop below walks the input's length and indexes the output with it, so equal lengths are
    // a precondition. It also means bypass may not add or drop frames.
    ASSERT_EQ(output.numFrames(), input.numFrames());

    for (int ch = 0; ch < output.numChannels(); ++ch)
    {
        // A mono input feeds both outputs of a mono-in, stereo-out layout.
        const auto& source = input.channels[static_cast<std::size_t>(std::min(ch, input.numChannels() - 1))];
        const auto& result = output.channels[static_cast<std::size_t>(ch)];
        int mismatches = 0;
        for (std::size_t i = 0; i < source.size(); ++i)
        {
            // In single precision the samples travel as floats, so the best possible result is the
            // input rounded to float. In double precision every bit must survive; the noise uses
            // the full mantissa, so a detour through float would show.
            const double expected = precision == Precision::twice
                                        ? source[i]
                                        : static_cast<double>(static_cast<float>(source[i]));
            // The counter rises on every mismatch, but only the first three are printed, so a
            // wholly wrong channel of 2853 frames does not flood the log. The total is reported
            // after the loop.
            if (result[i] != expected && mismatches++ < 3)
                ADD_FAILURE() << "channel " << ch << " frame " << i << ": " << result[i]
                              << " != " << expected;
        }
        EXPECT_EQ(mismatches, 0) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, OmnivarBypass,
                         testing::Values(BypassCase{Layout::stereo, Precision::single},
                                         BypassCase{Layout::stereo, Precision::twice},
                                         BypassCase{Layout::mono, Precision::single},
                                         BypassCase{Layout::mono, Precision::twice},
                                         BypassCase{Layout::monoToStereo, Precision::single},
                                         BypassCase{Layout::monoToStereo, Precision::twice}),
                         [](const testing::TestParamInfo<BypassCase>& param)
                         {
                             std::string name = tavirrohost::layoutName(param.param.layout) + "_" +
                                                precisionName(param.param.precision);
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so a dash in a layout's name has to be replaced.
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

//==============================================================================
struct RenderCase
{
    double rate;
    Precision precision;
};

class OmnivarDefaultEffect : public testing::TestWithParam<RenderCase>
{
};

TEST_P(OmnivarDefaultEffect, RenderIsFiniteAndNotSilent)
{
    const auto [rate, precision] = GetParam();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    // Checks the name and the visible parameters, because a state could name an effect that is not
    // there to run. Without Dravazz the audio checks below say nothing about it, so the test skips
    // instead of failing.
    if (!effectParametersShown(*plugin) || currentEffect(*plugin) != "Dravazz")
        GTEST_SKIP() << "the default effect is not in this build (current: \"" << currentEffect(*plugin)
                     << "\")";

    prepareOrFail(*plugin, rate, 512, precision);
    // A tone, then a noise burst, then silence for the tail.
    Signal input = tavirrohost::makeSine(440.0, 0.5, rate, 2, 0.4);
    // A tenth of a second, so 4800 frames at 48 kHz. Its length follows the rate, which keeps the
    // signal's shape in time the same in each case.
    const Signal burst = noise(2, static_cast<int>(rate * 0.1), rate, 99u, 0.3);
    for (int ch = 0; ch < 2; ++ch)
    {
        auto& channel = input.channels[static_cast<std::size_t>(ch)];
        const auto& extra = burst.channels[static_cast<std::size_t>(ch)];
        channel.insert(channel.end(), extra.begin(), extra.end());
        // Appends 0.4 seconds of zeros, 19200 frames at 48 kHz. The size is read after the insert,
        // so the silence follows the burst.
        channel.resize(channel.size() + static_cast<std::size_t>(rate * 0.4), 0.0);
    }
    const Signal output = renderOrFail(*plugin, input);
    ASSERT_EQ(output.numChannels(), 2);
    EXPECT_TRUE(allFinite(output));
    for (int ch = 0; ch < 2; ++ch)
    {
        const auto& out = output.channels[static_cast<std::size_t>(ch)];
        const auto& in = input.channels[static_cast<std::size_t>(ch)];
        // Measured over the whole channel, silent tail included. The tone and burst are loud
        // enough to keep a working effect far above this floor.
        EXPECT_GT(rms(out), 1e-3) << "channel " << ch << " is silent";
        double difference = 0.0;
        // Keeps the largest difference at a single frame. One clearly changed sample is enough to
        // show that the effect is in the path and the output is no plain copy.
        for (std::size_t i = 0; i < out.size(); ++i)
            difference = std::max(difference, std::abs(out[i] - in[i]));
        EXPECT_GT(difference, 1e-3) << "channel " << ch << " passes the input unchanged";
    }
}

INSTANTIATE_TEST_SUITE_P(
    RatesAndPrecisions, OmnivarDefaultEffect,
    testing::Values(RenderCase{44100.0, Precision::single}, RenderCase{44100.0, Precision::twice},
                    RenderCase{48000.0, Precision::single}, RenderCase{48000.0, Precision::twice},
                    RenderCase{96000.0, Precision::single}, RenderCase{96000.0, Precision::twice}),
    [](const testing::TestParamInfo<RenderCase>& param) {
        // The cast to int matters: std::to_string on the double would give 44100.000000, and a dot
        // is not allowed in a test name.
        return std::to_string(static_cast<int>(param.param.rate)) + "_" +
               precisionName(param.param.precision);
    });

struct BlockCase
{
    // The cases use 1 frame, 7 frames (odd, no power of two) and 4096 frames, to reach both ends
    // of what an effect's block handling has to cope with.
    int block;
    Layout layout;
};

class OmnivarOddBlocks : public testing::TestWithParam<BlockCase>
{
};

TEST_P(OmnivarOddBlocks, MonoLayoutsStayFiniteAndAudible)
{
    const auto [block, layout] = GetParam();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    if (!effectParametersShown(*plugin)) GTEST_SKIP() << "no effect in this build";
    prepareOrFail(*plugin, 48000.0, block, Precision::single, layout);
    // One input channel suits both layouts; only the number of outputs differs. The 12000 frames
    // are no multiple of 7 or 4096, so those cases end in a short block of 2 or 3808 frames.
    const Signal output = renderOrFail(*plugin, noise(1, 12000, 48000.0, 21u, 0.5));
    ASSERT_EQ(output.numChannels(), plugin->numOutputs());
    EXPECT_TRUE(allFinite(output));
    // Checks each output, so in the mono-to-stereo layout a right channel left empty fails too.
    for (const auto& channel : output.channels) EXPECT_GT(rms(channel), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Blocks, OmnivarOddBlocks,
                         testing::Values(BlockCase{1, Layout::mono}, BlockCase{7, Layout::mono},
                                         BlockCase{4096, Layout::mono}, BlockCase{1, Layout::monoToStereo},
                                         BlockCase{7, Layout::monoToStereo},
                                         BlockCase{4096, Layout::monoToStereo}),
                         [](const testing::TestParamInfo<BlockCase>& param)
                         {
                             std::string name = std::to_string(param.param.block) + "_" +
                                                tavirrohost::layoutName(param.param.layout);
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

//==============================================================================
// Sets every parameter a state carries to a value away from its default.
void moveAwayFromDefaults(HostedPlugin& plugin)
{
    for (int i = 0; i < 10; ++i)
    {
        // Slots are found by id again for each call, since their names depend on the effect that
        // is currently selected.
        const int index = indexOfId(plugin, "ctrl_" + std::to_string(i));
        const std::string name = plugin.parameterName(index);
        // Slots the effect leaves unused show an empty name or a dash and are left alone. The
        // others get distinct values, 0.15 for slot 0 up to 0.78 for slot 9, so two swapped slots
        // would show in a comparison.
        if (!name.empty() && name != "-") plugin.setParameter(index, 0.15f + 0.07f * static_cast<float>(i));
    }
    std::string error;
    // Minus 3 dB is a value of about 0.4467, close to the default of 0.5012 but well outside the
    // exact comparisons made later.
    ASSERT_TRUE(plugin.setParameterText("Input Level", "-3 dB", error)) << error;
    setById(plugin, "outlev", 0.3f); // about -13 dB
    // The middle of the integer choices 0 to 2, so this stands for 1. Bypass is not touched here,
    // so the effect and the levels stay audible.
    setById(plugin, "monoBehaviour", 0.5f);
}

class OmnivarStateRoundTrip : public testing::TestWithParam<bool>
{
};

TEST_P(OmnivarStateRoundTrip, AnotherInstanceGetsTheSameValuesAndOutput)
{
    // Decides only whether the restored instance has already rendered audio when the state
    // arrives.
    const bool restoreWhileRunning = GetParam();
    auto source = loadOmnivar();
    auto restored = loadOmnivar();
    // The control: it gets no state, so its output shows how far the saved values move the sound.
    // Without it, a plug-in that ignored its values would pass the level comparison.
    auto untouched = loadOmnivar();
    ASSERT_TRUE(source && restored && untouched);
    moveAwayFromDefaults(*source);

    const auto path = (std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "omnivar-state.bin").string();
    std::string error;
    // Saved before any instance is prepared, so the file holds the values as they were set, with
    // no audio processed in between.
    ASSERT_TRUE(source->saveState(path, error)) << error;

    for (auto* p : {source.get(), restored.get(), untouched.get()})
        prepareOrFail(*p, 48000.0, 512, Precision::single);
    const Signal input = noise(2, 48000, 48000.0, 7u, 0.5);
    // Uses a different seed from the compared input and leaves the instance with used buffers and
    // effect memory, which the load then has to cope with.
    if (restoreWhileRunning) renderOrFail(*restored, noise(2, 4096, 48000.0, 3u));
    ASSERT_TRUE(restored->loadState(path, error)) << error;

    // Compared before the values, because the generic slots mean something different under another
    // effect.
    EXPECT_EQ(currentEffect(*restored), currentEffect(*source));
    const auto expected = omnivarValues(*source);
    const auto actual = omnivarValues(*restored);
    // omnivarValues leaves out ids it cannot find, so this count keeps a missing parameter from
    // shortening the comparison below unnoticed.
    ASSERT_EQ(expected.size(), 14u);
    // The values must come back exactly, with no tolerance: a round trip through the file may not
    // lose any precision of the float.
    for (const auto& [id, value] : expected) EXPECT_EQ(actual.at(id), value) << id;

    // All three get the same input, and each renders it once, so the level differences come from
    // their state and not from the signal.
    const Signal a = renderOrFail(*source, input);
    const Signal b = renderOrFail(*restored, input);
    const Signal c = renderOrFail(*untouched, input);
    ASSERT_EQ(a.numChannels(), 2);
    ASSERT_EQ(b.numChannels(), 2);
    ASSERT_EQ(c.numChannels(), 2);
    EXPECT_TRUE(allFinite(a) && allFinite(b));
    // The level comparison needs an effect that is really running; otherwise the stricter test in
    // the else branch applies.
    if (effectParametersShown(*source))
    {
        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            // Effects may seed their dither and modulation afresh in each instance, so the
            // outputs are compared by level; the saved levels alone move it by about 16 dB.
            const double restoredDb = 20.0 * std::log10(rms(b.channels[ch]) / rms(a.channels[ch]));
            // The ratio is taken against the source, whose levels sit at about -3 and -13.4 dB. An
            // untouched instance should therefore come out roughly 16 dB louder, before the
            // effect's own settings count.
            const double untouchedDb = 20.0 * std::log10(rms(c.channels[ch]) / rms(a.channels[ch]));
            // A quarter of a decibel allows for random dither and modulation while still catching
            // a level that was restored wrongly.
            EXPECT_NEAR(restoredDb, 0.0, 0.25) << "channel " << ch;
            // Well below the expected 16 dB, because the changed effect parameters may shift the
            // loudness as well. The sign does not matter.
            EXPECT_GT(std::abs(untouchedDb), 6.0) << "the saved values do not reach the audio";
        }
    }
    else
    {
        // With no effect to run the plug-in is deterministic.
        for (std::size_t ch = 0; ch < 2; ++ch) EXPECT_EQ(a.channels[ch], b.channels[ch]) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(WhenRestored, OmnivarStateRoundTrip, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("WhileRunning") : std::string("BeforePrepare");
                         });

class OmnivarStateSwitch : public testing::TestWithParam<bool>
{
};

TEST_P(OmnivarStateSwitch, StateNamingAnotherEffectSwitchesToItWithItsNames)
{
    const bool whileRunning = GetParam();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    if (whileRunning)
    {
        // Running in double precision here, while the round-trip test uses single, so restoring a
        // state is covered in both.
        prepareOrFail(*plugin, 48000.0, 512, Precision::twice);
        renderOrFail(*plugin, noise(2, 2048, 48000.0));
    }
    // Krikvoul shows five parameters, yet the state also carries 0.9 for a sixth slot, tqp_5. That
    // surplus value is there on purpose and is checked at the end. Both levels are at unity.
    plugin->setComponentState(tavirrohost::wrapXmlAsBinary(
        R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar streamingVersion="8524" )"
        R"(currentProcessorName="Krikvoul" tqp_0="0.2" tqp_1="0.4" tqp_2="0.6" tqp_3="0.8" tqp_4="0.1" )"
        R"(tqp_5="0.9" inlev="0.5011872336272724" outlev="0.5011872336272724" monoBehaviour="0"/>)"));
    // Read back from the plug-in's own saved state, so the test goes on only if the switch really
    // took place.
    if (currentEffect(*plugin) != "Krikvoul")
        GTEST_SKIP() << "the mono fallback effect is not in this build (current: \"" << currentEffect(*plugin)
                     << "\")";

    // The host sees the new effect's parameter names, and the saved values over its defaults.
    const std::vector<std::string> names = {"Bigness", "Longness", "Liteness", "Darkness", "Wetness"};
    const std::vector<float> values = {0.2f, 0.4f, 0.6f, 0.8f, 0.1f};
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        const int index = indexOfId(*plugin, "ctrl_" + std::to_string(i));
        EXPECT_EQ(plugin->parameterName(index), names[i]);
        // The saved numbers are compared exactly with float literals, so this fails if the new
        // effect's defaults are loaded after the saved values and overwrite them.
        EXPECT_EQ(plugin->parameterValue(index), values[i]) << names[i];
    }
    // The sixth slot has no parameter in this effect and must show the dash, not a name left from
    // the effect before.
    EXPECT_EQ(plugin->parameterName(indexOfId(*plugin, "ctrl_5")), "-");

    // In the other case the plug-in is prepared only now, with the new effect already selected, so
    // the effect has to take its sample rate from this call.
    if (!whileRunning) prepareOrFail(*plugin, 48000.0, 512, Precision::twice);
    const Signal output = renderOrFail(*plugin, noise(2, 24000, 48000.0, 11u, 0.5));
    EXPECT_TRUE(allFinite(output));
    EXPECT_GT(rms(output.channels[0]), 1e-3);
    // Its own state names it and holds only its five values.
    const std::string xml = pluginXml(*plugin);
    EXPECT_EQ(xmlAttribute(xml, "currentProcessorName").value_or(""), "Krikvoul");
    // The incoming 0.9 must have been dropped, because the slot is unused. The fallback of -1
    // makes a missing attribute fail as well.
    EXPECT_EQ(std::stod(xmlAttribute(xml, "tqp_5").value_or("-1")), 0.0);
}

INSTANTIATE_TEST_SUITE_P(WhenRestored, OmnivarStateSwitch, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("WhileRunning") : std::string("BeforePrepare");
                         });

//==============================================================================
// A hostile or damaged state blob handed to the plug-in as its component state.
struct BadState
{
    std::string name;
    std::vector<std::uint8_t> blob;
    // Separates states that must be refused whole from those the reader may partly accept. The
    // second kind is held only to finite values from 0 to 1, finite audio and an unchanged effect.
    bool ignored; // true: nothing may change; false: the values may change but stay sound
};

std::vector<std::uint8_t> bytesOf(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Builds each case from a real saved state or from valid XML with one thing broken, so a failure
// points at one check. The wrapper is four bytes of magic, a four-byte little-endian length and
// then the text from byte 8.
std::vector<BadState> badStates(const std::vector<std::uint8_t>& good)
{
    using tavirrohost::wrapXmlAsBinary;
    std::vector<BadState> cases;
    const auto truncated = [&good](std::size_t n)
    {
        // The count is limited to the state's size, so asking for more bytes than there are gives
        // the whole state and no iterator past its end.
        return std::vector<std::uint8_t>(good.begin(),
                                         good.begin() + static_cast<long>(std::min(n, good.size())));
    };
    cases.push_back({"empty", {}, true});
    // The next three cuts walk along the header: 4 bytes hold only the magic, 8 bytes hold the
    // whole header without text, and 9 bytes add a single character of it.
    cases.push_back({"truncated to 4 bytes", truncated(4), true});
    cases.push_back({"truncated to 8 bytes", truncated(8), true});
    cases.push_back({"truncated to 9 bytes", truncated(9), true});
    // The framework's XML reader accepts an element cut off between attributes: what was
    // read applies and the rest counts as absent.
    cases.push_back({"truncated to half", truncated(good.size() / 2), false});

    std::vector<std::uint8_t> garbage(2000);
    // A xorshift generator with a fixed start gives the same bytes on each run, so a failure can
    // be repeated. The start must not be zero, or all the bytes would be zero.
    std::uint32_t x = 2463534242u;
    for (auto& b : garbage)
    {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    cases.push_back({"garbage", garbage, true});
    auto magicGarbage = garbage;
    // With the right first four bytes the data passes the magic check, so the random length and
    // text behind it get read as well.
    std::copy(good.begin(), good.begin() + 4, magicGarbage.begin());
    cases.push_back({"garbage after the magic", magicGarbage, true});

    // These values differ from those of moveAwayFromDefaults, for example 0.7 against 0.3 for
    // outlev. If a state that must be ignored were applied, the comparison would notice.
    const std::string valid =
        R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar streamingVersion="8524" currentProcessorName="" )"
        R"(tqp_0="0.25" inlev="0.45" outlev="0.7" monoBehaviour="1"/>)";
    auto wrongMagic = wrapXmlAsBinary(valid);
    // Flips one bit of the first byte and leaves everything else valid, so only the magic can be
    // the reason for refusing it.
    wrongMagic[0] ^= 0x01;
    cases.push_back({"wrong magic", wrongMagic, true});
    auto bigEndianMagic = wrapXmlAsBinary(valid);
    std::reverse(bigEndianMagic.begin(), bigEndianMagic.begin() + 4);
    cases.push_back({"magic in big-endian order", bigEndianMagic, true});
    // Here the text itself starts at byte 0, so its first characters stand where the magic and the
    // length belong.
    cases.push_back({"XML without the binary wrapper", bytesOf(valid), true});

    auto zeroLength = wrapXmlAsBinary(valid);
    // Bytes 4 to 7 are the length. The text behind it is intact, but a length of zero says there
    // is none.
    std::fill(zeroLength.begin() + 4, zeroLength.begin() + 8, std::uint8_t{0});
    cases.push_back({"length zero", zeroLength, true});
    auto topBit = wrapXmlAsBinary(valid);
    // Byte 7 is the highest byte of the length, so a reader that takes it as a signed 32-bit
    // number sees a negative value.
    topBit[7] = 0x80;
    cases.push_back({"length with the top bit set", topBit, true});
    auto huge = wrapXmlAsBinary(valid);
    huge[4] = huge[5] = huge[6] = 0xff;
    // Makes the length 0x7fffffff, the largest positive signed 32-bit value. A reader may refuse
    // it or limit it to the bytes present and use the intact text, so both outcomes are accepted.
    huge[7] = 0x7f;
    cases.push_back({"length far beyond the data", huge, false});

    // Wraps the attributes in a correct header and element, so in the cases built with it only the
    // attribute contents are at fault.
    const auto attrs = [](const std::string& a)
    { return wrapXmlAsBinary("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <tqomnivar " + a + "/>"); };
    cases.push_back(
        {"unknown effect name",
         attrs(R"(currentProcessorName="NoSuchEffectAnywhere" tqp_0="0.25" inlev="0.45" outlev="0.7")"),
         false});
    cases.push_back({"non-numeric attributes",
                     attrs(R"(tqp_0="abc" tqp_1="0x" inlev="loud" outlev="--" monoBehaviour="zzz")"), false});
    cases.push_back({"not-a-number attributes",
                     attrs(R"(tqp_0="nan" inlev="NaN" outlev="nan" monoBehaviour="nan")"), false});
    // 1e999 is too large for a double and becomes infinity when parsed, so these reach the same
    // trouble as the spelled-out inf.
    cases.push_back({"infinite attributes",
                     attrs(R"(tqp_0="inf" tqp_1="-inf" inlev="1e999" outlev="-1e999" monoBehaviour="1e999")"),
                     false});
    cases.push_back({"out-of-range attributes",
                     attrs(R"(tqp_0="7" tqp_1="-3" inlev="2" outlev="-1" monoBehaviour="7")"), false});
    cases.push_back({"another tag", wrapXmlAsBinary(R"(<somethingelse tqp_0="0.9" outlev="0.1"/>)"), true});
    // Only the end of the element is missing; both attributes are complete, so the reader may
    // apply them, as with the state cut in half.
    cases.push_back({"unterminated XML", wrapXmlAsBinary(R"(<tqomnivar tqp_0="0.9" outlev="0.1")"), false});
    // The missing quote makes the first value run on to the quote after outlev=, and the rest no
    // longer parses as an attribute.
    cases.push_back({"unbalanced quotes", wrapXmlAsBinary(R"(<tqomnivar tqp_0="0.9 outlev="0.1/>)"), true});
    cases.push_back({"bad header", wrapXmlAsBinary(R"(<?xml version="1.0" <tqomnivar tqp_0="0.9"/>)"), true});
    return cases;
}

TEST(OmnivarBadState, LeavesThePluginRunningWithItsEffect)
{
    std::vector<std::uint8_t> good;
    {
        auto donor = loadOmnivar();
        ASSERT_NE(donor, nullptr);
        // The donor lives only in this block: its bytes are copied out and the instance is gone
        // before the cases run.
        good = donor->componentState();
        ASSERT_TRUE(tavirrohost::unwrapBinaryXml(good).has_value())
            << "the plug-in's state is not wrapped XML";
    }

    for (const auto& bad : badStates(good))
    {
        SCOPED_TRACE(bad.name);
        // Each case gets a fresh instance, so damage done by one state cannot hide or cause a
        // failure in the next.
        auto plugin = loadOmnivar();
        ASSERT_NE(plugin, nullptr);
        moveAwayFromDefaults(*plugin);
        prepareOrFail(*plugin, 48000.0, 256, Precision::single);
        // Audio has already run when the bad state arrives, as it would in a host with an open
        // session.
        renderOrFail(*plugin, noise(2, 2048, 48000.0, 5u));
        const std::string effect = currentEffect(*plugin);
        // Taken after the values were moved and just before the state is set. Because they are not
        // the defaults, a reset to defaults also counts as a change.
        const auto before = omnivarValues(*plugin);

        plugin->setComponentState(bad.blob);

        const Signal output = renderOrFail(*plugin, noise(2, 4096, 48000.0, 6u));
        ASSERT_EQ(output.numChannels(), 2);
        EXPECT_TRUE(allFinite(output));
        // Holds for every case, including those whose values may change: a damaged state or an
        // unknown name must leave the current effect in place.
        EXPECT_EQ(currentEffect(*plugin), effect);
        const auto after = omnivarValues(*plugin);
        for (const auto& [id, value] : after)
        {
            // The host's range for a parameter is 0 to 1, so an attribute such as 7 or -3 must not
            // come through as written.
            EXPECT_TRUE(std::isfinite(value) && value >= 0.0f && value <= 1.0f) << id << " = " << value;
            if (bad.ignored)
            {
                EXPECT_EQ(value, before.at(id)) << id;
            }
        }
        if (bad.ignored)
        {
            // Checked only for ignored states, because one whose values apply may rightly turn the
            // output level down to nothing.
            EXPECT_GT(rms(output.channels[0]), 1e-3) << "the plug-in went silent";
        }
    }
}

TEST(OmnivarBadState, NumbersThatAreNotFiniteCountAsAbsent)
{
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    // Moves the values first, so the results below show a reset and not values that were there all
    // along.
    moveAwayFromDefaults(*plugin);
    plugin->setComponentState(tavirrohost::wrapXmlAsBinary(
        R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar tqp_0="1e999" inlev="1e999" outlev="-1e999" monoBehaviour="7"/>)"));
    // The level returns to its default. Clamping the infinity would have given 1, and keeping the
    // old value about 0.4467.
    EXPECT_NEAR(plugin->parameterValue(indexOfId(*plugin, "inlev")), kUnityLevel, 1e-6);
    EXPECT_NEAR(plugin->parameterValue(indexOfId(*plugin, "outlev")), kUnityLevel, 1e-6);
    // An unreadable effect slot becomes 0, neither the 1 that clamping would give nor the value
    // set before.
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "ctrl_0")), 0.0f);
    // The integer assignment clamps 7 to the top of 0..2.
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "monoBehaviour")), 1.0f);
}

//==============================================================================
TEST(OmnivarEditor, ScreenshotShowsAPaintedEditor)
{
    // Opening an editor needs a display, so on a machine without one the test is skipped and not
    // counted as a failure.
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    const auto path =
        (std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "screenshots" / "omnivar-editor.png").string();
    std::string error;
    ASSERT_TRUE(plugin->saveEditorScreenshot(path, error)) << error;
    const auto summary = tavirrohost::summarisePng(path);
    ASSERT_TRUE(summary.has_value()) << "not a readable PNG: " << path;
    EXPECT_GE(summary->width, 100);
    EXPECT_GE(summary->height, 100);
    // An unpainted window has one colour or very few, so more than eight different ones show that
    // something was drawn.
    EXPECT_GT(summary->distinctColours, 8) << "the editor looks blank";

    // The plug-in keeps processing after its editor has closed.
    prepareOrFail(*plugin, 48000.0, 512, Precision::single);
    EXPECT_TRUE(allFinite(renderOrFail(*plugin, noise(2, 2048, 48000.0))));
}
