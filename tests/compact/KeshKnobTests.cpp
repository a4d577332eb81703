/*
 * Tests the shared knob widget by handing it made-up mouse, motion and scroll events instead of
 * real input. The fixture keeps one application, window and parent widget for the whole suite, and
 * gives each test a current graphics context and a fresh Recorder. knob() builds the widget under
 * test, and Recorder collects the callbacks it sends.
 */
#include "KeshWidgets.hpp"

#include "Application.hpp"
#include "TopLevelWidget.hpp"
#include "Window.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace DGL;

namespace
{

// Counts the knob's callbacks. googletest makes a new fixture for each test, so counts start at
// zero there, but several knobs made within one test add to the same record.
struct Recorder : KeshKnob::Callback
{
    int started = 0, finished = 0;
    std::vector<float> values;
    void imageKnobDragStarted(KeshKnob*) override { ++started; }
    void imageKnobDragFinished(KeshKnob*) override { ++finished; }
    void imageKnobValueChanged(KeshKnob*, float v) override { values.push_back(v); }
};

// A bare parent for the knobs. onDisplay has to be overridden because it is pure virtual; there is
// nothing to draw.
struct Host : TopLevelWidget
{
    explicit Host(Window& w) : TopLevelWidget(w) {}
    void onDisplay() override {}
};

// One window with a top-level widget hosts the knobs of every test; needs an X display.
struct KnobFixture : ::testing::Test
{
    static inline std::unique_ptr<Application> app;
    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Host> top;
    // Held in an optional because it can be made only once the window exists. Knobs are created
    // and destroyed while it is alive.
    std::optional<Window::ScopedGraphicsContext> context;
    // Image data handed over by pointer, so it is kept in the fixture to outlive the knob. Another
    // call to knob() refills it; the loops below have dropped the previous knob by then.
    std::vector<char> pixels;
    Recorder rec;

    static void SetUpTestSuite()
    {
        // Leaves top null, which SetUp takes as the sign to skip each test.
        if (std::getenv("DISPLAY") == nullptr) return;
        app = std::make_unique<Application>();
        window = std::make_unique<Window>(*app);
        top = std::make_unique<Host>(*window);
        window->setSize(200, 200);
    }

    static void TearDownTestSuite()
    {
        // Reverse order of creation: the widget refers to the window and the window to the
        // application.
        top.reset();
        window.reset();
        app.reset();
    }

    void SetUp() override
    {
        if (top == nullptr) GTEST_SKIP() << "no X display";
        context.emplace(*window);
    }

    void TearDown() override { context.reset(); }

    std::unique_ptr<KeshKnob> knob(uint w, uint h, float min, float max, float value)
    {
        pixels.assign(size_t(w) * h * 4, 0);
        auto k = std::make_unique<KeshKnob>(top.get(), OpenGLImage(pixels.data(), w, h, kImageFormatBGRA),
                                            KeshKnob::Vertical);
        // The range comes before the value, so that the value is judged against the right limits.
        // The callback is attached last, which keeps these setup calls out of the record.
        k->setRange(min, max);
        k->setValue(value);
        k->setCallback(&rec);
        return k;
    }

    static Widget::MouseEvent press(double x, double y, uint mods = 0)
    {
        Widget::MouseEvent ev;
        ev.button = kMouseButtonLeft;
        ev.press = true;
        ev.mod = mods;
        ev.pos = Point<double>(x, y);
        return ev;
    }
    static Widget::MotionEvent motion(double x, double y, uint mods = 0)
    {
        Widget::MotionEvent ev;
        ev.mod = mods;
        ev.pos = Point<double>(x, y);
        return ev;
    }
};

TEST_F(KnobFixture, FramesFromImageShape)
{
    struct Case
    {
        uint w, h;
        int frames;
        uint fw, fh;
    };
    // A square image is one frame. Otherwise the short side gives the frame size and the long side
    // the count, 420 / 42 = 10, whichever way the strip runs.
    const Case cases[] = {{42, 42, 1, 42, 42}, {42, 420, 10, 42, 42}, {420, 42, 10, 42, 42}};
    for (const Case& c : cases)
    {
        auto k = knob(c.w, c.h, 0, 1, 0.5f);
        EXPECT_EQ(k->getImageLayerCount(), c.frames);
        EXPECT_EQ(k->getWidth(), c.fw);
        EXPECT_EQ(k->getHeight(), c.fh);
    }
}

TEST_F(KnobFixture, DragUpwardsAddsRangeOver200PixelsOr2000WithControl)
{
    struct Case
    {
        uint mods;
        float expected;
    };
    // The pointer goes from y 30 to -70, which is 100 pixels up as y grows downwards. Over a range
    // of 60 that adds 60 * 100 / 200 = 30, or 60 * 100 / 2000 = 3 with Control.
    for (const Case& c : {Case{0, 30.0f}, Case{kModifierControl, 3.0f}})
    {
        auto k = knob(42, 42, -30, 30, 0.0f);
        EXPECT_TRUE(k->onMouse(press(10, 30, c.mods)));
        // The pointer has left the widget by now; a drag that has begun goes on following it.
        EXPECT_TRUE(k->onMotion(motion(10, -70, c.mods)));
        EXPECT_NEAR(k->getValue(), c.expected, 1e-4);
        Widget::MouseEvent up = press(10, -70);
        up.press = false;
        EXPECT_TRUE(k->onMouse(up));
    }
    EXPECT_EQ(rec.started, 2);
    EXPECT_EQ(rec.finished, 2);
    ASSERT_EQ(rec.values.size(), 2u);
}

TEST_F(KnobFixture, OrientationPicksTheDragAxis)
{
    struct Case
    {
        int orientation;
        double dx, dy;
        bool handled;
        float value;
    };
    // Horizontal: rightwards increases; vertical: upwards increases; any other orientation ignores motion.
    const Case cases[] = {{0, 20, 0, true, 0.6f},
                          {0, 0, -20, false, 0.5f},
                          {1, 0, -20, true, 0.6f},
                          {1, 20, 0, false, 0.5f},
                          {2, 20, -20, false, 0.5f}};
    for (const Case& c : cases)
    {
        auto k = knob(42, 42, 0, 1, 0.5f);
        k->setOrientation(c.orientation);
        k->onMouse(press(10, 30));
        EXPECT_EQ(k->onMotion(motion(10 + c.dx, 30 + c.dy)), c.handled) << c.orientation;
        EXPECT_NEAR(k->getValue(), c.value, 1e-6) << c.orientation;
    }
}

TEST_F(KnobFixture, DragLimitsToRangeAndIgnoresZeroMovement)
{
    auto k = knob(42, 42, 0, 10, 9.0f);
    k->onMouse(press(5, 5));
    EXPECT_FALSE(k->onMotion(motion(5, 5)));
    // 505 pixels up would add 25.25 to 9.
    EXPECT_TRUE(k->onMotion(motion(5, -500)));
    EXPECT_FLOAT_EQ(k->getValue(), 10.0f);
    // The unrounded drag value is held at the limit as well, not left at 34.25, so no hidden
    // excess builds up beyond the range.
    EXPECT_FLOAT_EQ(k->getDragValue(), 10.0f);
}

TEST_F(KnobFixture, StepQuantisesButKeepsDragValue)
{
    // From 0, a drag of 50 px over a 0..10 range moves 2.5, and 50.2 px moves 2.51.
    struct Case
    {
        double pixels;
        float value, drag;
    };
    // 50 * 10 / 200 = 2.5 lies exactly halfway and stays at 2, while 51 pixels give 2.55 and round
    // to 3. Keeping the unrounded value lets small movements add up to a step.
    const Case cases[] = {{50.0, 2.0f, 2.5f}, {51.0, 3.0f, 2.55f}};
    for (const Case& c : cases)
    {
        auto k = knob(42, 42, 0, 10, 0.0f);
        k->setStep(1.0f);
        k->onMouse(press(5, 5));
        k->onMotion(motion(5, 5 - c.pixels));
        EXPECT_FLOAT_EQ(k->getValue(), c.value);
        EXPECT_NEAR(k->getDragValue(), c.drag, 1e-5);
    }
}

TEST_F(KnobFixture, ShiftClickRestoresDefaultOnlyWhenOneIsSet)
{
    auto k = knob(42, 42, 0, 10, 7.0f);
    EXPECT_TRUE(k->onMouse(press(5, 5, kModifierShift)));
    EXPECT_TRUE(k->isDragging()); // no default yet: a normal drag starts
    k->setDefault(2.0f);
    Widget::MouseEvent up = press(5, 5);
    up.press = false;
    // The release ends the first drag; without it isDragging() below would still report that one.
    k->onMouse(up);
    EXPECT_TRUE(k->onMouse(press(5, 5, kModifierShift)));
    EXPECT_FALSE(k->isDragging());
    EXPECT_FLOAT_EQ(k->getValue(), 2.0f);
    EXPECT_FALSE(k->onMouse(press(100, 100))); // outside the widget
}

TEST_F(KnobFixture, TinyChangesAreIgnored)
{
    auto k = knob(42, 42, 0, 10, 5.0f);
    k->setValue(5.0f + 1e-7f, true);
    EXPECT_TRUE(rec.values.empty());
    EXPECT_FLOAT_EQ(k->getValue(), 5.0f);
}

TEST_F(KnobFixture, SetRangeRejectsEmptyRangeAndPullsValueIn)
{
    auto k = knob(42, 42, 0, 10, 5.0f);
    // A failed DISTRHO safe assertion prints to stderr and returns instead of aborting, so the
    // refusal can be checked from the text.
    testing::internal::CaptureStderr();
    k->setRange(5, 5);
    k->setImageLayerCount(1);
    const std::string err = testing::internal::GetCapturedStderr();
    // The text includes the header's relative path and the assertion's line, so moving that line
    // in KeshWidgets.hpp, or building with another path, means changing this string.
    EXPECT_NE(err.find("assertion failure: \"max > min\" in file ../../widgets/KeshWidgets.hpp, line 234"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("\"count > 1\""), std::string::npos) << err;
    EXPECT_EQ(k->getImageLayerCount(), 1);
    EXPECT_FLOAT_EQ(k->getMinimum(), 0.0f);
    EXPECT_FLOAT_EQ(k->getMaximum(), 10.0f);
    // The value 5 lies below the new minimum, so it is pulled up to 6 and reported once through
    // the callback.
    k->setRange(6, 8);
    EXPECT_FLOAT_EQ(k->getValue(), 6.0f);
    ASSERT_EQ(rec.values.size(), 1u);
    EXPECT_FLOAT_EQ(rec.values[0], 6.0f);
}

TEST_F(KnobFixture, ScrollWithStepAndProportional)
{
    auto k = knob(42, 42, 0, 100, 50.0f);
    Widget::ScrollEvent ev;
    ev.pos = Point<double>(5, 5);
    ev.delta = Point<double>(0, 1);
    k->setScrollStep(1.0f);
    EXPECT_TRUE(k->onScroll(ev));
    EXPECT_FLOAT_EQ(k->getValue(), 51.0f);
    ev.mod = kModifierControl;
    k->onScroll(ev);
    // Control scales the step to a tenth: 51 + 0.1.
    EXPECT_NEAR(k->getValue(), 51.1f, 1e-4);
    k->setScrollStep(0.0f);
    ev.mod = 0;
    k->onScroll(ev);
    // With a scroll step of 0 the move is a share of the range instead: 5 of 100, so 51.1 becomes
    // 56.1.
    EXPECT_NEAR(k->getValue(), 56.1f, 1e-4);
    ev.pos = Point<double>(60, 5);
    EXPECT_FALSE(k->onScroll(ev));
}

TEST_F(KnobFixture, LogMappingRoundTripsAndSpansTheRange)
{
    auto k = knob(42, 42, 1, 20, 4.0f);
    k->setUsingLogScale(true);
    EXPECT_NEAR(k->invLogScale(1.0f), 1.0f, 1e-4);
    EXPECT_NEAR(k->invLogScale(20.0f), 20.0f, 1e-4);
    // invLogScale turns a value into a position and logScale turns it back. The tolerance grows
    // with v, as the error of an exponential mapping is relative.
    for (float v : {1.5f, 4.0f, 10.0f, 19.0f}) EXPECT_NEAR(k->logScale(k->invLogScale(v)), v, 1e-3 * v);
    // The geometric middle sits at the middle of the positions.
    EXPECT_NEAR(k->invLogScale(std::sqrt(20.0f)), 10.5f, 1e-3);
}

TEST(KeshKnobLabel, Format)
{
    struct Case
    {
        float v;
        const char* text;
    };
    // One decimal is shown below a magnitude of 1000 and none from there on. 999.96 would round to
    // 1000.0, so it already takes the short form. 0.25 is an exact tie in binary and rounds to the
    // even digit, giving 0.2.
    const Case cases[] = {{1234.4f, "1234"},   {999.94f, "999.9"}, {999.96f, "1000"}, {1000.0f, "1000"},
                          {-1000.0f, "-1000"}, {-20.0f, "-20.0"},  {0.25f, "0.2"}};
    for (const Case& c : cases)
    {
        char buf[16];
        KeshKnob::formatValueLabel(c.v, buf, sizeof(buf));
        EXPECT_STREQ(buf, c.text);
    }
}

} // namespace
