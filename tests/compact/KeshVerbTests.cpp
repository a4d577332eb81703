/*
 * Tests a stereo convolution reverb plugin and its editor. createPlugin keeps a pointer to the
 * newest plugin in gPlugin, because the tests need waitForRoom and roomBuilds as well as the
 * exporter's calls. Rooms are built away from the audio, so member() sets parameters, activates
 * and then waits; rendering without that wait would make results depend on timing. The output is
 * one partition of 512 frames late, and the comparisons shift by that amount. The editor test
 * presses and drags widgets at window positions and checks the values they send.
 */
#include "KeshVerbPlugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshVerbArt.hpp"
#include "KeshVerbUI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

#include <thread>

namespace
{
// Does not own the plugin. Each createPlugin call overwrites it, so it must be copied before
// another instance is made, and it dangles once that instance's exporter is gone.
DISTRHO::KeshVerbPlugin* gPlugin = nullptr;
}

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return gPlugin = new KeshVerbPlugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshVerbUI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Verb = DISTRHO::KeshVerbPlugin;

namespace
{

constexpr uint32_t I = 0x04;
const std::vector<ParamRow> kTable = {
    {A, "Master level", "master", "dB", -30, 30, 0},
    {A, "Wet / Dry", "wetdry", "%", 0, 100, 50},
    {I, "Room", "room", " ", 0, 6, 0},
};

// The exporter owns the plugin that verb points to, so verb is valid only as long as p lives.
// Moving a Member keeps the pointer good, because the plugin itself does not move.
struct Member
{
    std::unique_ptr<PluginExporter> p;
    Verb* verb;
};

Member member(double rate, std::initializer_list<std::pair<uint32_t, float>> settings, uint32_t block = 512)
{
    Member m;
    m.p = makeMember(rate, block);
    m.verb = gPlugin;
    // Settings go in before activate, so the first room built is already the requested one. A room
    // set afterwards would cost a second build and change the build counts.
    for (auto [i, v] : settings) m.p->setParameterValue(i, v);
    m.p->activate();
    m.verb->waitForRoom();
    return m;
}

// Gives the same samples for the same seed, so two instances can be fed identical input. The seed
// wraps at 32 bits by design. Its upper 24 bits fit a float exactly and are mapped to the range
// from -amp up to, but not including, amp.
std::vector<float> noise(size_t n, uint32_t seed, float amp = 0.5f)
{
    std::vector<float> v(n);
    for (float& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        x = (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f) * amp;
    }
    return v;
}

// Renders in blocks whose sizes cycle through the list.
std::vector<std::vector<float>> renderBlocks(PluginExporter& p, const std::vector<std::vector<float>>& in,
                                             const std::vector<uint32_t>& sizes)
{
    const size_t n = in[0].size();
    std::vector<std::vector<float>> out(2, std::vector<float>(n));
    size_t pos = 0;
    for (size_t k = 0; pos < n; ++k)
    {
        // The last block is cut to the frames that remain. A size of 0 in the list makes a run
        // call with no frames and leaves pos where it is, so at least one size must be above zero
        // or the loop would not end.
        const uint32_t len = uint32_t(std::min<size_t>(sizes[k % sizes.size()], n - pos));
        const float* ins[2] = {in[0].data() + pos, in[1].data() + pos};
        float* outs[2] = {out[0].data() + pos, out[1].data() + pos};
        p.run(ins, outs, len);
        pos += len;
    }
    return out;
}

TEST(KeshVerb, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshVerb", "Convolution Reverb effect", "KVRB");
    EXPECT_EQ(p->getUniqueId(), 0x4B565242);
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|Reverb|Stereo");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 2);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Default");
    for (uint32_t i = 0; i < kTable.size(); ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def);
    p->setParameterValue(Verb::kMaster, 12.0f);
    p->setParameterValue(Verb::kRoom, 4.0f);
    p->loadProgram(0);
    EXPECT_FLOAT_EQ(p->getParameterValue(Verb::kMaster), 0.0f);
    EXPECT_FLOAT_EQ(p->getParameterValue(Verb::kRoom), 0.0f);
    // Index 3 is one past the last parameter: reading it gives 0 and writing it has no effect.
    EXPECT_EQ(p->getParameterValue(3), 0.0f);
    p->setParameterValue(3, 5.0f);
    EXPECT_EQ(p->getParameterValue(3), 0.0f);
}

TEST(KeshVerb, ReportsOnePartitionOfLatency)
{
    auto m = member(48000.0, {});
    EXPECT_EQ(m.p->getLatency(), Verb::kPartition);
    EXPECT_EQ(Verb::kPartition, 512u);
}

// Wet/dry 0: the input, one partition late, times the master gain; 100: only the convolution.
TEST(KeshVerb, MixEndpoints)
{
    const size_t n = 8192;
    const auto l = noise(n, 1), r = noise(n, 2);
    for (float master : {0.0f, -30.0f, 6.0f})
    {
        auto m = member(48000.0, {{Verb::kWetDry, 0.0f}, {Verb::kMaster, master}});
        const auto out = render(*m.p, {l, r});
        const float g = std::exp(master * kesh::kDbToLn);
        if (master == -30.0f)
        {
            // Checks the gain against a plain number, because g comes from the same constant the
            // plugin side may use: -30 dB is 10^(-1.5), about 0.0316.
            EXPECT_NEAR(g, 0.0316f, 1e-4f);
        }
        for (size_t i = 0; i < n; ++i)
        {
            const float el = i < 512 ? 0.0f : l[i - 512] * g;
            const float er = i < 512 ? 0.0f : r[i - 512] * g;
            ASSERT_FLOAT_EQ(out[0][i], el) << master << " " << i;
            ASSERT_FLOAT_EQ(out[1][i], er) << master << " " << i;
        }
    }

    // Wet only: what the engine gives for the same input at -16 dB, with no dry part.
    auto m = member(48000.0, {{Verb::kWetDry, 100.0f}});
    const auto out = render(*m.p, {l, r});
    kesh::ConvolutionEngine e(kesh::kRoomSource);
    // Preset "0" matches the plugin's default room. Rate, channels and block size match the member
    // above too, so the two outputs can be compared sample by sample.
    e.configure("convolution.ir.preset", "0");
    ASSERT_EQ(e.initialize(48000, 2, 2, 512), 0);
    std::vector<float> w0(512), w1(512);
    // Engine block b is compared with plugin block b + 1 because of the latency. With n = 8192
    // there are 16 blocks, so the loop stops after b = 14; the result of the last input block
    // would fall beyond the rendered output.
    for (size_t b = 0; b + 1 < n / 512; ++b)
    {
        const float* ins[2] = {l.data() + b * 512, r.data() + b * 512};
        float* outs[2] = {w0.data(), w1.data()};
        ASSERT_EQ(e.process(ins, outs, 2, 2, 512, 0.15848932f), 512);
        for (size_t i = 0; i < 512; ++i)
        {
            ASSERT_FLOAT_EQ(out[0][(b + 1) * 512 + i], w0[i]) << b << " " << i;
            ASSERT_FLOAT_EQ(out[1][(b + 1) * 512 + i], w1[i]) << b << " " << i;
        }
    }
}

// Short, odd and varying host blocks give the same output as whole partitions.
TEST(KeshVerb, AnySequenceOfBlockSizes)
{
    // 20000 is not a multiple of 512 (39 * 512 = 19968), so the run ends inside a partition.
    const size_t n = 20000;
    const auto l = noise(n, 3), r = noise(n, 4);
    auto ref = member(44100.0, {});
    const auto expected = render(*ref.p, {l, r}, 512);
    double energy = 0.0;
    for (float v : expected[0]) energy += double(v) * v;
    // Makes sure the reference is real sound; otherwise silent outputs would compare as equal.
    EXPECT_GT(energy, 1.0);
    // Covers single frames, sizes that do not divide 512, blocks of several partitions and an
    // empty block. The 8192 in the last list is also larger than the block size of 4096 the member
    // is made with.
    const std::vector<std::vector<uint32_t>> sequences = {{1}, {7}, {100}, {4096}, {64, 1, 333, 8192, 0, 5}};
    for (const auto& seq : sequences)
    {
        auto m = member(44100.0, {}, 4096);
        const auto out = renderBlocks(*m.p, {l, r}, seq);
        for (size_t i = 0; i < n; ++i)
        {
            ASSERT_EQ(out[0][i], expected[0][i]) << "block " << seq[0] << " frame " << i;
            ASSERT_EQ(out[1][i], expected[1][i]) << "block " << seq[0] << " frame " << i;
        }
    }
}

TEST(KeshVerb, EveryRoomSoundsDifferentAndDecays)
{
    std::vector<double> tails;
    for (int room = 0; room < 7; ++room)
    {
        auto m = member(48000.0, {{Verb::kRoom, float(room)}, {Verb::kWetDry, 100.0f}});
        std::vector<float> impulse(48000 * 3, 0.0f);
        impulse[0] = 1.0f;
        const auto out = render(*m.p, {impulse, impulse});
        double early = 0.0, late = 0.0;
        for (size_t i = 0; i < 24000; ++i) early += double(out[0][i]) * out[0][i];
        // Compares the last 0.1 s of a 3 s render with the first 0.5 s. The limit of 1e-6 in
        // energy is 60 dB, so a room whose tail did not die away would fail.
        for (size_t i = out[0].size() - 4800; i < out[0].size(); ++i) late += double(out[0][i]) * out[0][i];
        EXPECT_GT(early, 1e-4) << room;
        EXPECT_LT(late, early * 1e-6) << room;
        tails.push_back(early);
    }
    // Compares every pair of rooms by their early energy. Two room numbers that led to the same
    // impulse response would give identical sums.
    for (size_t a = 0; a < tails.size(); ++a)
        for (size_t b = a + 1; b < tails.size(); ++b) EXPECT_NE(tails[a], tails[b]) << a << " " << b;
}

// Building a room takes tens of milliseconds at most rates (the stored rooms are resampled): an
// instance that is made but never started, as the framework's descriptor and edit-controller
// instances are, builds none.
TEST(KeshVerb, BuildsNoRoomUntilStarted)
{
    auto p = makeMember(44100.0);
    Verb* verb = gPlugin;
    // Waiting before the count gives a build that was wrongly started the time to finish and be
    // counted. With none requested, the call must simply return.
    verb->waitForRoom();
    EXPECT_EQ(verb->roomBuilds(), 0u);
    p->activate();
    verb->waitForRoom();
    EXPECT_EQ(verb->roomBuilds(), 1u);
}

// A room change only posts a request: the new room is built away from the audio and taken over at
// the start of a later block. Setting the current room again still rebuilds.
TEST(KeshVerb, RoomChangesRebuildOffTheAudioThread)
{
    auto m = member(48000.0, {});
    const uint32_t before = m.verb->roomBuilds();
    m.p->setParameterValue(Verb::kRoom, 3.0f);
    // Waiting after each request lets its build finish before the next is posted, so the two
    // requests are counted separately.
    m.verb->waitForRoom();
    EXPECT_EQ(m.verb->roomBuilds(), before + 1);
    m.p->setParameterValue(Verb::kRoom, 3.0f);
    m.verb->waitForRoom();
    EXPECT_EQ(m.verb->roomBuilds(), before + 2);
    m.p->setParameterValue(Verb::kMaster, 3.0f);
    m.p->setParameterValue(Verb::kWetDry, 30.0f);
    m.verb->waitForRoom();
    EXPECT_EQ(m.verb->roomBuilds(), before + 2);
}

// Rooms changed from another thread while audio runs: the audio keeps going and stays finite.
TEST(KeshVerb, RoomChangesWhileAudioRuns)
{
    auto m = member(48000.0, {{Verb::kWetDry, 100.0f}});
    std::atomic<bool> stop{false};
    std::thread ui(
        [&]
        {
            for (int i = 0; i < 12 && !stop.load(); ++i)
            {
                m.p->setParameterValue(Verb::kRoom, float(i % 7));
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    // 102400 frames in blocks of 256, half a partition, so room changes can arrive while a
    // partition is only partly filled.
    const auto l = noise(512 * 200, 5);
    const auto out = render(*m.p, {l, l}, 256);
    stop.store(true);
    // The thread uses m and stop by reference, so it must end before they go out of scope. The
    // assertions wait until after the join: a failed ASSERT returns from the test, and destroying
    // a thread that was not joined terminates the program.
    ui.join();
    for (float v : out[0]) ASSERT_TRUE(std::isfinite(v));
}

TEST(KeshVerb, NaNInputDoesNotPoisonTheRoom)
{
    auto m = member(48000.0, {{Verb::kWetDry, 100.0f}});
    // 1000 frames end inside a partition (512 + 488), so the first frames of the next render share
    // a partition with NaN. That partition is heard one partition later, which is why the check
    // starts at frame 1024.
    std::vector<float> bad(1000, std::numeric_limits<float>::quiet_NaN());
    render(*m.p, {bad, bad});
    const auto out = render(*m.p, {noise(8192, 7), noise(8192, 8)});
    for (size_t i = 1024; i < out[0].size(); ++i) ASSERT_TRUE(std::isfinite(out[0][i])) << i;
}

TEST(KeshVerb, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshVerb, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshVerbEditor, LayoutDragAndSlider)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 313u);
    EXPECT_EQ(h.ui->getHeight(), 163u);
    struct KnobCase
    {
        int x, y;
        float min, max, def;
    };
    // Master sits below wet/dry in the window, the reverse of their parameter order.
    const KnobCase knobs[] = {{27, 85, -30, 30, 0}, {27, 23, 0, 100, 50}};
    for (const KnobCase& k : knobs)
    {
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr) << k.x << "," << k.y;
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), 1.0f);
        EXPECT_EQ(w->getRotationAngle(), 240);
        EXPECT_TRUE(w->hasLabel());
    }
    // Master: 50 pixels up adds a quarter of its 60 dB range.
    dragKnob(h.widgetAt<DGL::KeshKnob>(27, 85), 50);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, Verb::kMaster);
    EXPECT_FLOAT_EQ(h.values[0].second, 15.0f);
    // One drag must report exactly two edit events, the first of them marking the start on the
    // master parameter, so that a host can treat the drag as one gesture.
    ASSERT_EQ(h.edits.size(), 2u);
    EXPECT_EQ(h.edits[0], std::make_pair(uint32_t(Verb::kMaster), true));
    // Downwards, 20 of the 200 pixels for a full range take 10 from the default of 50.
    dragKnob(h.widgetAt<DGL::KeshKnob>(27, 23), -20);
    EXPECT_EQ(h.values.back().first, Verb::kWetDry);
    EXPECT_FLOAT_EQ(h.values.back().second, 40.0f);

    // The room slider runs from (225, 27) to (225, 97) with a 37 x 23 handle: a press at the bottom
    // of its travel picks the last room, at the top the first.
    DGL::OpenGLImageSlider* slider = nullptr;
    for (DGL::SubWidget* w : h.ui->getChildren())
        if (auto* s = dynamic_cast<DGL::OpenGLImageSlider*>(w)) slider = s;
    ASSERT_NE(slider, nullptr);
    struct SliderAccess : DGL::OpenGLImageSlider
    {
        using DGL::OpenGLImageSlider::onMouse;
    };
    // onMouse is not open to outside callers, but a derived struct may name it. The pointer formed
    // this way has the base class's type, so it works on the existing slider without casting that
    // object.
    bool (DGL::OpenGLImageSlider::*press)(const DGL::Widget::MouseEvent&) = &SliderAccess::onMouse;
    const auto click = [&](double x, double y)
    {
        DGL::Widget::MouseEvent ev;
        ev.button = DGL::kMouseButtonLeft;
        ev.press = true;
        ev.pos = DGL::Point<double>(x, y);
        ev.absolutePos = ev.pos;
        // Only the result of the press is returned. The release is still sent, so that the slider
        // does not remain in a drag when the next click arrives.
        const bool handled = (slider->*press)(ev);
        ev.press = false;
        (slider->*press)(ev);
        return handled;
    };
    h.values.clear();
    // The handle is 23 pixels high, so at the lower end of its travel, y = 97, its last row is 97
    // + 22 = 119. The press at 28 is one pixel below the upper end.
    EXPECT_TRUE(click(240, 119));
    ASSERT_FALSE(h.values.empty());
    EXPECT_EQ(h.values.back().first, Verb::kRoom);
    EXPECT_FLOAT_EQ(h.values.back().second, 6.0f);
    EXPECT_TRUE(click(240, 28));
    EXPECT_FLOAT_EQ(h.values.back().second, 0.0f);
    EXPECT_FALSE(click(200, 60)) << "left of the slider";

    h.exporter->parameterChanged(Verb::kWetDry, 75.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(27, 23)->getValue(), 75.0f);
    h.exporter->parameterChanged(Verb::kRoom, 4.0f);
    EXPECT_FLOAT_EQ(slider->getValue(), 4.0f);
    const Picture pic = screenshot(h, "KeshVerb");
    EXPECT_EQ(pic.width, 313u);
    EXPECT_EQ(pic.height, 163u);
}

TEST(KeshVerbArtwork, Images)
{
    using namespace KeshVerbArt;
    // The background has the size of the editor window. The click positions in the editor test
    // rely on the 37 by 23 size of the slider handle.
    expectImage(background, 313, 163, DGL::kImageFormatBGR, "background");
    expectImage(knob, 42, 42, DGL::kImageFormatBGRA, "knob");
    expectImage(slider, 37, 23, DGL::kImageFormatBGRA, "slider handle");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshVerb)
