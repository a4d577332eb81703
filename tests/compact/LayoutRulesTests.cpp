// The layout rules on small scenes: a sound one passes, and each kind of fault is named.
#include "LayoutRules.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace kesh_layout;

// A 200 x 100 editor with a title, the logo, a knob with its legend and a graph frame: sound.
Scene soundScene()
{
    Scene s;
    s.editor = "Test";
    s.width = 200;
    s.height = 100;
    // Each text keeps its distance: "ATTACK" ends 2 pixels above the knob, the logo starts 4 below
    // the graph frame, and "100 HZ" may lie in the graph because it is a legend.
    s.texts = {{{8, 5, 50, 13}, "TITLE", KeshArtRole::title, 0},
               {{140, 89, 193, 97}, "KESHAUDIO", KeshArtRole::logo, 0},
               {{12, 30, 47, 38}, "ATTACK", KeshArtRole::legend, 0},
               {{100, 70, 130, 78}, "100 HZ", KeshArtRole::legend, 0}};
    s.widgets = {{{10, 40, 52, 82}, "the knob"}};
    s.frames = {{{90, 20, 190, 85}, KeshArtRole::graph}};
    KnobLabel l;
    l.knob = "the knob";
    l.knobBox = {10, 40, 52, 82};
    l.text = "1.0";
    l.glyphs = {{20, 56, 27, 66}, {27, 56, 31, 66}, {31, 56, 39, 66}};
    // The pointer ends at x 16, 4 pixels short of the first glyph, where 1.75 is the least
    // allowed.
    l.px0 = 12, l.py0 = 61, l.px1 = 16, l.py1 = 61, l.pointerWidth = 3.5;
    s.labels = {l};
    Mark curve;
    curve.kind = Mark::line;
    // With a width of 1 the line covers x 91 to 189, exactly the inside of the graph frame; half a
    // pixel more on either side would put it outside.
    curve.x0 = 91.5, curve.y0 = 50, curve.x1 = 188.5, curve.y1 = 50, curve.size = 1;
    s.marks = {curve};
    // Differs in case from the text shown, so the sound scene also covers the comparison without
    // case.
    s.wholeTexts = {"100 Hz"};
    return s;
}

TEST(KeshLayoutRules, ASoundSceneHasNoFault)
{
    const auto found = faults(soundScene());
    EXPECT_TRUE(found.empty()) << (found.empty() ? "" : found[0]);
}

TEST(KeshLayoutRules, EachFaultIsNamed)
{
    // One way to break the sound scene, and a part of the message it must bring.
    struct Case
    {
        const char* fault;
        std::function<void(Scene&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"a text past the left edge", [](Scene& s) { s.texts[2].box.x0 = 1; },
         "\"ATTACK\" at (1, 30)-(47, 38) is cut"},
        {"two texts a pixel apart",
         [](Scene& s) {
             // "ATTACK" ends at x 47 in the same rows, so the gap is 1 where 4 is needed.
             s.texts.push_back({{48, 30, 60, 38}, "5K", KeshArtRole::legend, 0});
         },
         "run together"},
        {"a legend under another control's legend",
         [](Scene& s) {
             // Ends at y 27, 3 above "ATTACK": enough for lines of one caption, too little for
             // ungrouped texts, which need 8.
             s.texts.push_back({{12, 19, 40, 27}, "MAX", KeshArtRole::legend, 0});
         },
         "crowd each other"},
        {"two lines of one caption touching",
         [](Scene& s)
         {
             // Sharing group 1 lowers the needed gap to 2, and the lines still fail with 0 between
             // them.
             s.texts[2].group = 1;
             s.texts.push_back({{12, 21, 40, 30}, "MAX", KeshArtRole::legend, 1});
         },
         "touch"},
        {"a legend on a widget", [](Scene& s) { s.texts[2].box.y1 = 41; }, "is covered by the knob"},
        {"the logo under a graph frame",
         [](Scene& s) {
             // The logo's rows 80 to 88 run into the frame, which ends at 85.
             s.texts[1].box = {140, 80, 193, 88};
         },
         "the logo \"KESHAUDIO\" at (140, 80)-(193, 88) is covered by the graph frame"},
        {"the pointer over the digits", [](Scene& s) { s.labels[0].px1 = 24; },
         "is crossed by the knob's pointer"},
        {"a label wider than its knob",
         [](Scene& s) {
             // Widens the label to x 53, one pixel past the knob's right edge at 52.
             s.labels[0].glyphs.push_back({39, 56, 53, 66});
         },
         "wider than its knob"},
        {"a line on the frame's border", [](Scene& s) { s.marks[0].x0 = 90; }, "drawn outside every graph"},
        {"a dot on the panel",
         [](Scene& s)
         {
             Mark d;
             d.kind = Mark::dot;
             d.x0 = d.x1 = 5, d.y0 = d.y1 = 50, d.size = 8;
             s.marks.push_back(d);
         },
         "a dot at (1, 46)-(9, 54)"},
        {"a curve short of the right edge", [](Scene& s) { s.marks[0].x1 = 170; }, "runs from x 91.5 to 170"},
        {"a curve of short steps short of the right edge",
         [](Scene& s)
         {
             // Steps a fraction of a pixel wide, as where a curve's points lie close together.
             s.marks.clear();
             // The last step starts at 169.75 and ends at 170, well short of the 187 the rule asks
             // for.
             for (double x = 91.5; x < 170; x += 0.25)
             {
                 Mark step;
                 step.kind = Mark::line;
                 // Narrower than half a pixel but rising only 0.1, so a step is not taken for an
                 // upright marker and counts towards the curve.
                 step.x0 = x, step.x1 = x + 0.25, step.y0 = 50, step.y1 = 50.1, step.size = 1;
                 s.marks.push_back(step);
             }
         },
         "short of its edges"},
        {"a name cut short", [](Scene& s) { s.wholeTexts.push_back("Twin Reverb AA270"); },
         "\"Twin Reverb AA270\" is not shown whole"},
        {"widgets on each other",
         [](Scene& s) {
             // Shares columns 50 to 52 with the knob. The knob comes first in the message because
             // it comes first in the list.
             s.widgets.push_back({{50, 60, 70, 70}, "the switch"});
         },
         "the knob at (10, 40)-(52, 82) and the switch at (50, 60)-(70, 70) overlap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fault);
        // A fresh scene for each case, so the changes do not add up.
        Scene s = soundScene();
        c.spoil(s);
        const auto found = faults(s);
        // Ends the test on an empty list, since found[0] is read below.
        ASSERT_FALSE(found.empty());
        bool named = false;
        // Any message may match, as one change can break more than one rule.
        for (const std::string& f : found) named = named || f.find(c.message) != std::string::npos;
        EXPECT_TRUE(named) << found[0];
    }
}

TEST(KeshLayoutRules, SegmentToBoxDistance)
{
    const Box b{10, 10, 20, 20};
    EXPECT_EQ(segmentToBox(0, 15, 30, 15, b), 0);        // straight through
    EXPECT_EQ(segmentToBox(12, 12, 14, 14, b), 0);       // inside
    EXPECT_DOUBLE_EQ(segmentToBox(0, 25, 30, 25, b), 5); // below
    // Neither end is nearest here: the corner (20, 20) lies 7 / sqrt(2), about 4.95, from the line
    // x + y = 47, while the ends are about 5.39 away.
    EXPECT_NEAR(segmentToBox(22, 25, 25, 22, b), std::sqrt(2.0) * 3.5, 1e-9);
}

} // namespace
