/*
 * Tests the stereo head filter by comparing its output with the response tables that it reads
 * from. member() builds an activated plugin and waits until its direction is ready, so that the
 * audio tests start from a settled filter. Impulses expose single responses and the width mix,
 * while seeded noise serves for level and block size comparisons. The editor tests go through
 * UiHarness, as a host would.
 */
#include "KeshHeadX2Plugin.hpp"
#include "ArtworkChecks.hpp"
#include "KeshHeadX2Art.hpp"
#include "KeshHeadX2UI.hpp"

#include "CompactTestSupport.hpp"
#include "CompactUiSupport.hpp"

namespace
{
// Points to the plugin created last and does not own it: the PluginExporter deletes the plugin,
// after which this pointer must not be used.
DISTRHO::KeshHeadX2Plugin* gPlugin = nullptr;
}

START_NAMESPACE_DISTRHO
Plugin* createPlugin()
{
    return gPlugin = new KeshHeadX2Plugin();
}
UI* createUI()
{
    return kesh_test::gLastUI = new KeshHeadX2UI();
}
END_NAMESPACE_DISTRHO

using namespace kesh_test;
using Head = DISTRHO::KeshHeadX2Plugin;

namespace
{

const std::vector<ParamRow> kTable = {
    {0, "Azimuth", "az", " ", -120, 120, 0},
    {0, "Elevation", "elev", " ", -30, 90, 0},
    {A, "Width", "width", " ", 0, 2.5f, 1},
};

// Pairs the owning exporter with a direct pointer to the same plugin, for calls that the exporter
// does not offer. head is valid only as long as p lives.
struct Member
{
    std::unique_ptr<PluginExporter> p;
    Head* head;
};

Member member(double rate, std::initializer_list<std::pair<uint32_t, float>> settings, uint32_t block = 512)
{
    Member m;
    m.p = makeMember(rate, block);
    // Must be read right after makeMember, because creating another plugin overwrites gPlugin.
    // Tests that hold two members at once depend on this copy.
    m.head = gPlugin;
    for (auto [i, v] : settings) m.p->setParameterValue(i, v);
    m.p->activate();
    // Rendering before the requested direction is ready could compare audio made with another
    // filter, so the wait comes before the member is handed out.
    m.head->waitForDirection();
    return m;
}

// Repeatable noise: equal seeds give equal samples. The generator relies on unsigned wrap-around.
std::vector<float> noise(size_t n, uint32_t seed, float amp = 0.5f)
{
    std::vector<float> v(n);
    for (float& x : v)
    {
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; dividing by 2^24 gives 0 up to but not including
        // 1, which is then stretched to -1..1 and scaled by amp.
        x = (float(seed >> 8) / float(1 << 24) * 2.0f - 1.0f) * amp;
    }
    return v;
}

// Finds a response inside a flat table: elevation picks the outer block, azimuth the run of taps
// within it. Table 0 belongs to the first output, table 1 to the second. The indices are not
// checked here.
const float* cell(int table, int elevation, int azimuth)
{
    return kesh::headTable(table) + size_t(elevation) * kesh::kHeadElevationStride +
           size_t(azimuth) * kesh::kHeadTaps;
}

TEST(KeshHeadX2, DescriptorTablesAndProgram)
{
    auto p = makeMember();
    expectDescriptor(*p, "KeshHeadX2", "HRTF acoustic filtering plugin for directional sound.", "KHD2");
    EXPECT_STREQ(DISTRHO_PLUGIN_VST3_CATEGORIES, "Fx|EQ|Stereo");
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_INPUTS, 2);
    EXPECT_EQ(DISTRHO_PLUGIN_NUM_OUTPUTS, 2);
    expectPorts(*p, -1);
    expectParameterTable(*p, kTable);
    ASSERT_EQ(p->getProgramCount(), 1u);
    EXPECT_STREQ(p->getProgramName(0).buffer(), "Zero");
    for (uint32_t i = 0; i < kTable.size(); ++i) EXPECT_FLOAT_EQ(p->getParameterValue(i), kTable[i].def);
    p->setParameterValue(Head::kWidth, 2.0f);
    p->setParameterValue(Head::kAzimuth, 50.0f);
    p->loadProgram(0);
    EXPECT_FLOAT_EQ(p->getParameterValue(Head::kWidth), 1.0f);
    EXPECT_FLOAT_EQ(p->getParameterValue(Head::kAzimuth), 0.0f);
    // Index 3 is one past the last parameter and must read as 0.
    EXPECT_EQ(p->getParameterValue(3), 0.0f);
    // The reported latency has to equal the delay that the impulse tests measure, one partition.
    EXPECT_EQ(p->getLatency(), Head::kPartition);
}

TEST(KeshHeadX2, DirectionToTableCells)
{
    struct Case
    {
        float degrees;
        int elevation, azimuth;
    };
    // Each angle goes to both functions. Azimuth cells are 10 degrees wide and cut downwards from
    // -120: 119 gives 239 / 10 = 23 and 9.99 still gives 12. Angles outside a control's range stay
    // on the end cells, 0 to 49 for elevation and 0 to 24 for azimuth.
    const Case cases[] = {{0, 12, 12},   {90, 49, 21},    {-30, 0, 9},  {119, 49, 23},
                          {120, 49, 24}, {-120, 0, 0},    {5, 14, 12},  {200, 49, 24},
                          {-500, 0, 0},  {9.99f, 16, 12}, {10, 16, 13}, {-29, 0, 9}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Head::elevationIndex(c.degrees), c.elevation) << c.degrees;
        EXPECT_EQ(Head::azimuthIndex(c.degrees), c.azimuth) << c.degrees;
    }
    // NaN fails every ordered comparison and has no defined conversion to an integer, so it needs
    // a fixed, valid cell.
    EXPECT_EQ(Head::elevationIndex(std::numeric_limits<float>::quiet_NaN()), 0);
    // Ties the literal offset used in the next test to cell (12, 12); a change in table layout
    // shows up here first.
    EXPECT_EQ(12 * kesh::kHeadElevationStride + 12 * kesh::kHeadTaps, 62400u);
}

// Straight ahead, an impulse on both inputs comes out of each output as that ear's response of cell
// (12, 12) (offset 62400), one partition late, at the engine's path gain and +6 dB.
TEST(KeshHeadX2, StraightAheadUsesCellTwelveTwelve)
{
    auto m = member(48000.0, {});
    std::vector<float> impulse(1024, 0.0f);
    // A single 1 at sample 0 makes each output a copy of its filter, tap by tap, scaled by g,
    // which is about 0.998.
    impulse[0] = 1.0f;
    const auto out = render(*m.p, {impulse, impulse});
    const float g = 0.5f * 1.9952623f; // path gain, +6 dB
    for (int table = 0; table < 2; ++table)
    {
        const float* h = kesh::headTable(table) + 62400;
        for (size_t i = 0; i < kesh::kHeadTaps; ++i)
            ASSERT_NEAR(out[size_t(table)][Head::kPartition + i], h[i] * g, 1e-6f) << table << " " << i;
        // Nothing may come out before the partition delay has passed, so these samples are
        // compared with exactly zero.
        for (size_t i = 0; i < Head::kPartition; ++i) ASSERT_EQ(out[size_t(table)][i], 0.0f);
    }
}

// A source swept from left to right: the level difference between the outputs follows it.
TEST(KeshHeadX2, LevelDifferenceFollowsTheSource)
{
    // One noise signal feeds both inputs at each azimuth, so a difference between the outputs can
    // come from the direction alone.
    const auto s = noise(16384, 9);
    double previous = -1e9;
    for (float az : {-60.0f, -40.0f, -20.0f, 0.0f, 20.0f, 40.0f, 60.0f})
    {
        auto m = member(48000.0, {{Head::kAzimuth, az}});
        const auto out = render(*m.p, {s, s});
        double el = 0.0, er = 0.0;
        // Leaves out the first 1024 samples, where the delay and the filter's start would distort
        // the energy sums.
        for (size_t i = 1024; i < s.size(); ++i)
        {
            el += double(out[0][i]) * out[0][i];
            er += double(out[1][i]) * out[1][i];
        }
        // Energy ratio of right to left in dB: positive when the right output is louder. It has to
        // rise strictly from one azimuth to the next.
        const double ild = 10.0 * std::log10(er / el);
        EXPECT_GT(ild, previous) << az;
        if (az == 0.0f)
        {
            EXPECT_NEAR(ild, 0.0, 0.1);
        }
        if (az == -60.0f)
        {
            EXPECT_LT(ild, -6.0);
        }
        if (az == 60.0f)
        {
            EXPECT_GT(ild, 6.0);
        }
        previous = ild;
    }
}

// Width 0 sends (L + R) / 2 to both ears; width 1 sends L to the first (the left ear) and R to the
// second; beyond 1 each ear also hears the other side's signal inverted.
TEST(KeshHeadX2, WidthStage)
{
    struct Case
    {
        float width;
        float toFirst, toSecond; // how much of an impulse on L reaches each engine input
    };
    // The values follow from mid plus or minus width times side. For L = 1 and R = 0 both are 0.5,
    // so width 2 gives 0.5 + 1 = 1.5 and 0.5 - 1 = -0.5.
    const Case cases[] = {{0.0f, 0.5f, 0.5f}, {1.0f, 1.0f, 0.0f}, {2.0f, 1.5f, -0.5f}};
    for (const Case& c : cases)
    {
        auto m = member(48000.0, {{Head::kWidth, c.width}});
        std::vector<float> l(1024, 0.0f), r(1024, 0.0f);
        l[0] = 1.0f;
        const auto out = render(*m.p, {l, r});
        const float g = 0.5f * 1.9952623f; // path gain, +6 dB
        for (size_t i = 0; i < kesh::kHeadTaps; ++i)
        {
            // The offset of 64 is the one-partition delay. Each ear's filter is fixed by the
            // direction, so width changes just its scale.
            ASSERT_NEAR(out[0][64 + i], cell(0, 12, 12)[i] * g * c.toFirst, 1e-6f) << c.width << " " << i;
            ASSERT_NEAR(out[1][64 + i], cell(1, 12, 12)[i] * g * c.toSecond, 1e-6f) << c.width << " " << i;
        }
    }
}

TEST(KeshHeadX2, RebuildsOnlyWhenTheCellChangesOrTheHostDemands)
{
    auto m = member(48000.0, {});
    const uint32_t before = m.head->directionBuilds();
    m.p->setParameterValue(Head::kAzimuth, 5.0f);
    m.p->setParameterValue(Head::kWidth, 2.0f);
    // The wait matters even though no build is expected: one that was still pending would
    // otherwise escape the count.
    m.head->waitForDirection();
    EXPECT_EQ(m.head->directionBuilds(), before) << "azimuth 5 stays in cell 12";
    // (15 + 120) / 10 = 13.5, so the azimuth moves on to cell 13 while elevation stays at 12.
    m.p->setParameterValue(Head::kAzimuth, 15.0f);
    m.head->waitForDirection();
    EXPECT_EQ(m.head->directionBuilds(), before + 1);
    m.p->setBufferSize(256, true);
    m.head->waitForDirection();
    EXPECT_EQ(m.head->directionBuilds(), before + 2) << "a new block size rebuilds the same direction";
    m.p->setSampleRate(96000.0, true);
    m.head->waitForDirection();
    EXPECT_EQ(m.head->directionBuilds(), before + 3);
}

// Output must not depend on how the host cuts the stream. Sizes 1, 7 and 100 do not line up with
// the reference's 64, and 4096 leaves a shorter last block of 1904 samples. The comparison is
// exact, so the arithmetic itself must be the same for all block sizes.
TEST(KeshHeadX2, AnySequenceOfBlockSizes)
{
    const size_t n = 6000;
    const auto l = noise(n, 3), r = noise(n, 4);
    auto ref = member(96000.0, {{Head::kAzimuth, 70.0f}, {Head::kElevation, 30.0f}});
    const auto expected = render(*ref.p, {l, r}, 64);
    for (uint32_t block : {1u, 7u, 100u, 4096u})
    {
        // The plugin is prepared for 4096 samples, the largest block rendered in this loop.
        auto m = member(96000.0, {{Head::kAzimuth, 70.0f}, {Head::kElevation, 30.0f}}, 4096);
        const auto out = render(*m.p, {l, r}, block);
        for (size_t i = 0; i < n; ++i)
        {
            ASSERT_EQ(out[0][i], expected[0][i]) << block << " " << i;
            ASSERT_EQ(out[1][i], expected[1][i]) << block << " " << i;
        }
    }
}

TEST(KeshHeadX2, NaNInputDoesNotPoisonTheConvolver)
{
    auto m = member(48000.0, {});
    // Infinity is enough to produce NaN, since sums inside a convolution can meet inf - inf. A NaN
    // that entered the filter's history could then stay there.
    std::vector<float> bad(300, std::numeric_limits<float>::infinity());
    render(*m.p, {bad, bad});
    const auto out = render(*m.p, {noise(2048, 1), noise(2048, 2)});
    // The first 512 samples may still carry the bad input; from there on the output must have
    // recovered.
    for (size_t i = 512; i < out[0].size(); ++i) ASSERT_TRUE(std::isfinite(out[0][i])) << i;
}

TEST(KeshHeadX2, SetValuesReadBackWithoutAudio)
{
    auto p = makeMember();
    expectSetValuesReadBack(*p, kTable);
}

TEST(KeshHeadX2, Robustness)
{
    runRobustnessMatrix(kTable);
}

TEST(KeshHeadX2Editor, LayoutAndDrag)
{
    if (!UiHarness::haveDisplay()) GTEST_SKIP() << "no X display";
    UiHarness h;
    ASSERT_NE(h.ui, nullptr);
    EXPECT_EQ(h.ui->getWidth(), 332u);
    EXPECT_EQ(h.ui->getHeight(), 229u);
    struct KnobCase
    {
        int x, y;
        uint id;
        float min, max, def, scroll;
        int rotation;
    };
    const KnobCase knobs[] = {{229, 33, 0, -120, 120, 0, 10, 240},
                              {62, 78, 1, -30, 90, 0, 10, 120},
                              {45, 170, 2, 0, 2.5f, 1, 0.1f, 300}};
    for (const KnobCase& k : knobs)
    {
        auto* w = h.widgetAt<DGL::KeshKnob>(k.x, k.y);
        ASSERT_NE(w, nullptr) << k.x << "," << k.y;
        EXPECT_EQ(w->getId(), k.id);
        EXPECT_FLOAT_EQ(w->getMinimum(), k.min);
        EXPECT_FLOAT_EQ(w->getMaximum(), k.max);
        EXPECT_FLOAT_EQ(w->getValue(), k.def);
        EXPECT_FLOAT_EQ(w->getDefault(), k.def);
        EXPECT_FLOAT_EQ(w->getScrollStep(), k.scroll);
        EXPECT_EQ(w->getRotationAngle(), k.rotation);
        EXPECT_EQ(w->getOrientation(), int(DGL::KeshKnob::Vertical));
        EXPECT_TRUE(w->hasLabel());
    }
    // 100 pixels up on the azimuth knob: half its 240-degree range.
    dragKnob(h.widgetAt<DGL::KeshKnob>(229, 33), 100);
    ASSERT_EQ(h.values.size(), 1u);
    EXPECT_EQ(h.values[0].first, 0u);
    EXPECT_FLOAT_EQ(h.values[0].second, 120.0f);
    // One drag produces two edit notices, a start and an end, which hosts use to group the changes
    // between them.
    ASSERT_EQ(h.edits.size(), 2u);
    EXPECT_EQ(h.edits[1], std::make_pair(0u, false));
    h.exporter->parameterChanged(Head::kElevation, 45.0f);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(62, 78)->getValue(), 45.0f);
    // A change that comes from the host moves the knob but must not be reported back, so the count
    // stays at the one value from the drag.
    EXPECT_EQ(h.values.size(), 1u);
    h.exporter->programLoaded(0);
    EXPECT_FLOAT_EQ(h.widgetAt<DGL::KeshKnob>(62, 78)->getValue(), 0.0f);
    const Picture pic = screenshot(h, "KeshHeadX2");
    EXPECT_EQ(pic.width, 332u);
    EXPECT_EQ(pic.height, 229u);
}

TEST(KeshHeadX2Artwork, Images)
{
    expectImage(KeshHeadX2Art::background, 332, 229, DGL::kImageFormatBGR, "background");
    expectImage(KeshHeadX2Art::knob, 42, 42, DGL::kImageFormatBGRA, "knob");
}

} // namespace

#include "CompactLayoutCheck.hpp"

KESH_LAYOUT_TEST(KeshHeadX2)
