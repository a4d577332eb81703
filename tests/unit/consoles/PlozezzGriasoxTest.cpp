/*
 * Tests one effect that offers twelve console curves behind a single type parameter, with a trim
 * on each side of the curve. A sample is multiplied by twice the input trim, shaped by the chosen
 * curve, then multiplied by twice the output trim, so trims of 0.5 mean unity. The first tests
 * cover names, display text and typed values; the rest run audio through each type. Display and
 * processing must turn the type value into the same mode number, which the shared scale of 11.999
 * in these tests relies on.
 */
#include "unit/EffectTestSupport.h"

#include "host/effects/consoles/PlozezzGriasox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace taviromnivar
{
namespace
{
using namespace taviromnivar::testing;
using Effect = PlozezzGriasox::PlozezzGriasox;

// Fills the buffer with a marker before asking for the text, so a value that selects no name can
// be recognised by the marker still being there.
std::string display(Effect& fx, int32 index, float value)
{
    char text[32];
    std::strcpy(text, "untouched");
    fx.setParameter(index, value);
    fx.getParameterDisplay(index, text);
    return text;
}

TEST(PlozezzGriasox, ParameterTable)
{
    Effect fx;
    const struct
    {
        const char* name;
        float defaultValue;
        bool typeable;
    } rows[] = {{"ConType", 0.0f, false}, {"InTrim", 0.5f, true}, {"OutTrim", 0.5f, true}};
    for (int32 i = 0; i < 3; ++i)
    {
        char text[32];
        fx.getParameterName(i, text);
        EXPECT_STREQ(text, rows[i].name);
        fx.getParameterLabel(i, text);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(fx.getParameter(i), rows[i].defaultValue);
        EXPECT_EQ(fx.canConvertParameterTextToValue(i), rows[i].typeable);
    }
    // Index 3 is one past the last parameter and must be refused.
    EXPECT_FALSE(fx.canConvertParameterTextToValue(3));
}

TEST(PlozezzGriasox, DisplayTexts)
{
    Effect fx;
    // The mode is the value times 11.999 with the fraction dropped: 0.25 gives 2.99975, so mode 2,
    // and 1.0 gives 11.999, so mode 11 and not 12. Values of 1.5 and -0.1 fall outside the twelve
    // modes and write nothing. Trims show twice their value, so 0.123 reads 0.2460.
    const struct
    {
        int32 index;
        float value;
        const char* text;
    } cases[] = {
        {0, 0.0f, "Retro Ch"},  {0, 0.2f, "Sin() Ch"},   {0, 0.5f, "Gri6 Bs"},    {0, 1.0f, "GriZero Bs"},
        {0, 0.09f, "Retro Bs"}, {0, 0.26f, "aSin() Bs"}, {0, 0.55f, "Gri7 Ch"},   {0, 0.67f, "SDroar Ch"},
        {0, 0.65f, "Gri7 Bs"},  {0, 0.25f, "Sin() Ch"},  {0, 0.76f, "SDroar Bs"}, {0, 0.84f, "GriZero Ch"},
        {0, 0.34f, "Gri6 Ch"},  {0, 1.5f, "untouched"},  {0, -0.1f, "untouched"}, {1, 0.5f, "  1.0000"},
        {1, 0.0f, "  0.0000"},  {2, 1.0f, "  2.0000"},   {2, 0.123f, "  0.2460"},
    };
    for (const auto& c : cases) EXPECT_EQ(display(fx, c.index, c.value), c.text) << c.index << " " << c.value;
}

TEST(PlozezzGriasox, TypedTextIsHalvedIntoTheTrims)
{
    Effect fx;
    // Parsing takes the leading number, so "0.5x" is accepted and yields 0.25. Index 0 is refused
    // even for a valid number, because the type cannot be typed in.
    const struct
    {
        int32 index;
        const char* text;
        bool accepted;
        float value;
    } cases[] = {
        {1, "1.5", true, 0.75f}, {2, " 2", true, 1.0f},   {1, "0.5x", true, 0.25f}, {2, "abc", false, 0.125f},
        {1, "", false, 0.125f},  {0, "1", false, 0.125f}, {3, "1", false, 0.125f},
    };
    for (const auto& c : cases)
    {
        // None of the accepted rows yields 0.125, so finding it afterwards proves that a refused
        // text left the caller's value alone.
        float value = 0.125f;
        EXPECT_EQ(fx.parameterTextToValue(c.index, c.text, &value), c.accepted) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

// A value that selects the mode both in the display and in processing.
float modeValue(int mode)
{
    // Aims at the middle of a mode's range, so float rounding cannot tip it into a neighbour: mode
    // 11 gives about 0.9584, which scales back to 11.5.
    return static_cast<float>((mode + 0.5) / 11.999);
}

TEST(PlozezzGriasox, EveryConsoleTypeAppliesItsCurve)
{
    const double inputs[4] = {0.6, -0.3, 1.3, -2.0};
    // Rows follow the mode number and columns follow the inputs. The last row, for example, fits
    // 2x / (3 - |x|): 0.6 gives 1.2 / 2.4 = 0.5 and -2.0 gives -4.0.
    const double expected[12][4] = {
        {0.476494008, -0.284561751, 0.04378396100000015, 2.5742959999999995},
        {0.749721291, -0.318715161375, 2.8228596126250007, -7.5452330000000005},
        {0.5646424733950354, -0.29552020666133955, 0.963558185417193, -1.0},
        {0.6435011087932844, -0.3046926540153975, 1.5707963267948966, -1.5707963267948966},
        {0.84, -0.51, 1.0, -1.0},
        {0.3675444679663241, -0.16333997346592444, 1.0, -1.0},
        {0.582627472379127, -0.29878017252696404, 0.8585657381280729, -0.8585657381280729},
        {0.6251323436094037, -0.30204365488236634, 1.5707963267948963, -1.5707963267948963},
        {0.5736007040683594, -0.29664393105653, 1.0528907723639414, -1.220703125},
        {0.665784528, -0.30706803384375, 3.0369350866562503, -32.0},
        {0.66823001646924, -0.37911500823462, 0.99283170235002, -0.9992974456102878},
        {0.5, -0.2222222222222222, 1.5294117647058825, -4.0},
    };
    for (int mode = 0; mode < 12; ++mode)
    {
        Seeded<Effect> fx;
        fx.setParameter(PlozezzGriasox::kConType, modeValue(mode));
        // Two stereo frames carry all four inputs, the positive ones on the left and the negative
        // ones on the right, so both channels are tested in one run. The next line puts the
        // results back into input order.
        const Stereo<double> y = runDouble(fx, {inputs[0], inputs[2]}, {inputs[1], inputs[3]});
        const double got[4] = {y.left[0], y.right[0], y.left[1], y.right[1]};
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], expected[mode][i], 1e-14) << mode << " " << inputs[i];
    }
}

TEST(PlozezzGriasox, HeldEndsOfTheCurves)
{
    // Inputs at or past the point where a curve is held. In mode 11 the hold is at 2.8, where 5.6
    // / 0.2 gives 28, so 100.0 gives 28 too; without it the divisor would reach zero at 3.
    const struct
    {
        int mode;
        double input;
        double output;
    } cases[] = {
        {2, 1.6, 1.0},
        {2, -7.0, -1.0},
        {3, 1.0, 1.5707963267948966},
        {3, -1.0, -1.5707963267948966},
        {4, 5.0, 1.0},
        {4, -1.0, -1.0},
        {5, 1.0, 1.0},
        {5, -9.0, -1.0},
        {11, 2.8, 28.0},
        {11, 100.0, 28.0},
        {11, -2.8, -28.0},
        {10, 3.0, 0.9992974456102878},
    };
    for (const auto& c : cases)
    {
        Seeded<Effect> fx;
        fx.setParameter(PlozezzGriasox::kConType, modeValue(c.mode));
        EXPECT_NEAR(runDouble(fx, {c.input}).left[0], c.output, 1e-12) << c.mode << " " << c.input;
    }
}

// The defaults are type 0 and both trims at 0.5, so the result must match the first entry of the
// curve table.
TEST(PlozezzGriasox, DefaultsApplyTheFirstChannelCurveAtUnity)
{
    Seeded<Effect> fx;
    EXPECT_DOUBLE_EQ(runDouble(fx, {0.6}).left[0], 0.476494008);
}

TEST(PlozezzGriasox, ASilentTrimGivesExactZeroInEveryType)
{
    for (int mode = 0; mode < 12; ++mode)
    {
        Seeded<Effect> fx;
        fx.setParameter(PlozezzGriasox::kConType, modeValue(mode));
        // The output trim stays at unity, so the zeros have to come out of the curves themselves.
        // The comparison also fails on NaN, which catches a curve that divides by a magnitude of
        // zero.
        fx.setParameter(PlozezzGriasox::kInTrim, 0.0f);
        const Stereo<double> y = runDouble(fx, {0.0, 0.7, -3.0}, {1.0, 0.0, 0.2});
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(y.left[i], 0.0) << mode;
            EXPECT_EQ(y.right[i], 0.0) << mode;
        }
    }
}

TEST(PlozezzGriasox, TrimsScaleBeforeAndAfterTheCurve)
{
    Seeded<Effect> fx;
    fx.setParameter(PlozezzGriasox::kConType, modeValue(3));
    fx.setParameter(PlozezzGriasox::kInTrim, 1.0f);   // doubles the input
    fx.setParameter(PlozezzGriasox::kOutTrim, 0.25f); // halves the output
    const Stereo<double> y = runDouble(fx, {0.25, 0.75});
    EXPECT_DOUBLE_EQ(y.left[0], std::asin(0.5) * 0.5);
    // The input 0.75 is doubled to 1.5 and only then held at 1, giving half pi before the output
    // trim halves it. Limiting ahead of the input trim would leave 1.5 outside the arcsine's
    // range.
    EXPECT_DOUBLE_EQ(y.left[1], 1.5707963267948966 * 0.5);
}

TEST(PlozezzGriasox, AModeBeyondTheListPassesTheSample)
{
    Seeded<Effect> fx;
    // 1.2 × 11.999 is about 14.4, so mode 14 matches no curve, and with unity trims the sample
    // must come back exactly.
    fx.setParameter(PlozezzGriasox::kConType, 1.2f);
    EXPECT_EQ(runDouble(fx, {0.6}).left[0], 0.6);
}
} // namespace
} // namespace taviromnivar
