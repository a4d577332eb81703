// The claims format: the figures a text gives as the lister finds them, the stretch the way a
// figure is written allows its reading, and what a claim must carry to stand in its manual.
#include "Claims.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavirromeasure;

namespace
{
struct Found
{
    std::string text;
    double low, high;
    std::string unit;
    bool hedged;
};

std::vector<Found> found(const std::string& text)
{
    std::vector<Found> out;
    for (const Figure& f : findFigures(text)) out.push_back({f.text(text), f.low, f.high, f.unit, f.hedged});
    return out;
}

Claim claimOf(const std::string& quote, const std::string& figure)
{
    Claim c;
    c.quote = quote;
    c.figure = figure;
    c.read = "gain --freq 1000 --read M";
    return c;
}
} // namespace

TEST(ClaimFigures, AreFoundAsTheTextWritesThem)
{
    struct Case
    {
        const char* text;
        std::vector<Found> figures;
    };
    const Case cases[] = {
        {"lifts about 6 dB at 5 kHz", {{"about 6 dB", 6, 6, "dB", true}, {"5 kHz", 5, 5, "kHz", false}}},
        {"from 1 to 17 kHz", {{"1 to 17 kHz", 1, 17, "kHz", false}}},
        // Each end in its own unit: the range in the second's.
        {"300 Hz to 7.3 kHz", {{"300 Hz to 7.3 kHz", 0.3, 7.3, "kHz", false}}},
        {"between 5 and 8 kHz", {{"between 5 and 8 kHz", 5, 8, "kHz", false}}},
        // A list shares its last member's unit, and its hedge.
        {"near -34, -14 and -5 dBFS",
         {{"near -34", -34, -34, "dBFS", true},
          {"-14", -14, -14, "dBFS", true},
          {"-5 dBFS", -5, -5, "dBFS", true}}},
        {"4 or 8 samples late", {{"4", 4, 4, "samples", false}, {"8 samples", 8, 8, "samples", false}}},
        // A setting before a figure is no member of a list.
        {"42 dB at 0.5 and 12 dB at 1", {{"42 dB", 42, 42, "dB", false}, {"12 dB", 12, 12, "dB", false}}},
        {"(at Voicing 0.5, -4 and -1 dBFS)",
         {{"-4", -4, -4, "dBFS", false}, {"-1 dBFS", -1, -1, "dBFS", false}}},
        // A hedge carries along a list given with its settings.
        {"about 90 Hz at 0.1, 550 Hz at 0.25 (the default) and 2 kHz at 0.5",
         {{"about 90 Hz", 90, 90, "Hz", true},
          {"550 Hz", 550, 550, "Hz", true},
          {"2 kHz", 2, 2, "kHz", true}}},
        // ... but not over to a figure of another kind.
        {"about +4.5 dB near 10 kHz at 0.75, +16 dB at 0.9",
         {{"about +4.5 dB", 4.5, 4.5, "dB", true},
          {"near 10 kHz", 10, 10, "kHz", true},
          {"+16 dB", 16, 16, "dB", false}}},
        {"once every 2,001 samples", {{"2,001 samples", 2001, 2001, "samples", false}}},
        {"about an eighth of full scale", {{"about an eighth of full scale", 0.125, 0.125, "fs", true}}},
        {"twice as high, fifty-two times",
         {{"twice as", 2, 2, "times", false}, {"fifty-two times", 52, 52, "times", false}}},
        {"within half a dB", {{"half a dB", 0.5, 0.5, "dB", false}}},
        // Names, word lengths, fractions and settings are no figures.
        {"Blaglilt4 at 0.5, a 24-bit grid, 1 1/3 beats", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto got = found(c.text);
        ASSERT_EQ(got.size(), c.figures.size());
        for (std::size_t i = 0; i < got.size(); ++i)
        {
            EXPECT_EQ(got[i].text, c.figures[i].text);
            EXPECT_NEAR(got[i].low, c.figures[i].low, 1e-12);
            EXPECT_NEAR(got[i].high, c.figures[i].high, 1e-12);
            EXPECT_EQ(got[i].unit, c.figures[i].unit);
            EXPECT_EQ(got[i].hedged, c.figures[i].hedged);
        }
    }
}

// The rule: half a unit of the last digit, and for a hedged figure 0.5 dB more for a level, 5 %
// more for anything else; a bound holds the figure itself.
TEST(ClaimFigures, AllowTheStretchTheirWritingGives)
{
    struct Case
    {
        const char* text;
        const char* figure;
        Reading reading;
        bool holds;
        bool negated = false;
    };
    const Case cases[] = {
        {"it adds 6.2 dB", "6.2 dB", {6.249, "dB"}, true},
        {"it adds 6.2 dB", "6.2 dB", {6.251, "dB"}, false},
        {"it adds about 6 dB", "about 6 dB", {6.99, "dB"}, true},
        {"it adds about 6 dB", "about 6 dB", {7.01, "dB"}, false},
        {"it cuts from about 570 Hz", "about 570 Hz", {598.9, "Hz"}, true},
        {"it cuts from about 570 Hz", "about 570 Hz", {599.1, "Hz"}, false},
        {"it cuts from 1.2 kHz", "1.2 kHz", {1249.0, "Hz"}, true},
        {"10 to 18 dB louder", "10 to 18 dB", {9.51, "dB"}, true},
        {"10 to 18 dB louder", "10 to 18 dB", {9.49, "dB"}, false},
        // A range written from its higher end holds the same stretch.
        {"it peaks at -6 to -8 dBFS", "-6 to -8 dBFS", {-8.4, "dBFS"}, true},
        {"it peaks at -6 to -8 dBFS", "-6 to -8 dBFS", {-5.6, "dBFS"}, true},
        {"it peaks at -6 to -8 dBFS", "-6 to -8 dBFS", {-8.6, "dBFS"}, false},
        {"it stays below -60 dBFS", "below -60 dBFS", {-60.0, "dBFS"}, true},
        {"it stays below -60 dBFS", "below -60 dBFS", {-59.99, "dBFS"}, false},
        {"comes back within half a dB", "within half a dB", {-0.5, "dB"}, true},
        {"comes back within half a dB", "within half a dB", {0.51, "dB"}, false},
        // A level read as a ratio, a ratio in words, a fall given as its size.
        {"1 is sixteen times (+24 dB)", "sixteen times", {24.08, "dB"}, true},
        {"about six times larger, turned over", "about six times", {-6.2, ""}, true, true},
        {"it keeps it 28 dB below", "28 dB", {-27.8, "dB"}, true, true},
        {"it keeps it 28 dB below", "28 dB", {-27.8, "dB"}, false},
        // Times in the unit the figure gives.
        {"it lags about 94 ms", "about 94 ms", {4490.0, "samples"}, true},
        {"it rings for about two minutes", "about two minutes", {122.0, "s"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + std::to_string(c.reading.value));
        Claim claim = claimOf(c.text, c.figure);
        claim.negated = c.negated;
        std::string error;
        const auto placed = place(claim, c.text, error);
        ASSERT_TRUE(placed.has_value()) << error;
        const Verdict v = judge(claim, *placed, c.reading, std::nullopt, 48000.0, 48000.0);
        EXPECT_EQ(v.holds, c.holds) << v.message;
    }

    // A second reading: dB less dB, samples at two rates as times, a delay taken away.
    Claim twice = claimOf("twice as late", "twice as");
    std::string error;
    auto placed = place(twice, twice.quote, error);
    ASSERT_TRUE(placed.has_value()) << error;
    EXPECT_TRUE(judge(twice, *placed, {11918, "samples"}, Reading{11917, "samples"}, 22050.0, 44100.0).holds);
    EXPECT_FALSE(
        judge(twice, *placed, {11918, "samples"}, Reading{11917, "samples"}, 44100.0, 44100.0).holds);
    Claim predelay = claimOf("the longest is about 0.63 s", "about 0.63 s");
    predelay.reTakenAway = true;
    placed = place(predelay, predelay.quote, error);
    ASSERT_TRUE(placed.has_value()) << error;
    EXPECT_TRUE(
        judge(predelay, *placed, {41917, "samples"}, Reading{11917, "samples"}, 48000.0, 48000.0).holds);

    // A widening must widen, and then holds the reading to it.
    Claim widened = claimOf("it adds 6.2 dB", "6.2 dB");
    placed = place(widened, widened.quote, error);
    ASSERT_TRUE(placed.has_value()) << error;
    widened.widenedTo = 0.3;
    EXPECT_TRUE(judge(widened, *placed, {6.45, "dB"}, std::nullopt, 48000.0, 48000.0).holds);
    widened.widenedTo = 0.01;
    const Verdict narrower = judge(widened, *placed, {6.2, "dB"}, std::nullopt, 48000.0, 48000.0);
    EXPECT_FALSE(narrower.holds);
    EXPECT_NE(narrower.message.find("no more than the rule"), std::string::npos) << narrower.message;
}

TEST(ClaimFigures, MustStillStandInTheManual)
{
    const std::string body =
        manualBody("# Heading with 3 dB\r\nIt lifts about 6 dB at 5 kHz, from 1 to 17 kHz.\r\n\r\n"
                   "It lifts again.\r\n\r\nX is one of the Filter effects. 12 dB\r\n",
                   "X");
    EXPECT_EQ(body, "It lifts about 6 dB at 5 kHz, from 1 to 17 kHz. It lifts again.");
    struct Case
    {
        const char* quote;
        const char* figure;
        const char* error; // a part of the message, or nothing when the claim stands
    };
    const Case cases[] = {
        {"It lifts about 6 dB at 5 kHz", "6 dB", nullptr},
        {"It lifts about 7 dB", "7 dB", "no longer says"},
        {"It lifts", "6 dB", "stands 2 times"},
        {"It lifts about 6 dB at 5 kHz", "8 dB", "no longer carries"},
        // "1" stands in "17" and "1 to 17 kHz" only as words of their own.
        {"from 1 to 17 kHz", "1 to", nullptr},
        {"from 1 to 17 kHz", "17 kHz", nullptr},
        {"It lifts about 6 dB at 5 kHz", "6 dB at 5 kHz", "holds 2 figures"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.quote) + " / " + c.figure);
        std::string error;
        const auto placed = place(claimOf(c.quote, c.figure), body, error);
        if (c.error == nullptr)
            EXPECT_TRUE(placed.has_value()) << error;
        else
        {
            EXPECT_FALSE(placed.has_value());
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // One end of a range is a figure of its own, in its own unit.
    std::string error;
    const auto low = place(claimOf("from 1 to 17 kHz", "1 to"), body, error);
    ASSERT_TRUE(low.has_value());
    EXPECT_FALSE(low->figure.range);
    EXPECT_EQ(low->figure.low, 1.0);
    EXPECT_EQ(low->figure.unit, "kHz");
}

TEST(ClaimFiles, ParseWithTheirFaultsByLine)
{
    std::vector<std::string> errors;
    const auto claims = parseClaims("# comment\n"
                                    "quote: It lifts about 6 dB\n"
                                    "figure: about 6 dB\n"
                                    "read: gain --freq 1000 --read M\n"
                                    "\n"
                                    "figure: 6 dB\n"
                                    "read: gain --freq 2000 --read M\n"
                                    "sign: -\n"
                                    "widen: 1.5 dB, the tone beats with its alias\n"
                                    "\n"
                                    "figure: 5 kHz\n"
                                    "colour: red\n"
                                    "widen: 2\n",
                                    errors);
    ASSERT_EQ(claims.size(), 3u);
    EXPECT_EQ(claims[1].quote, "It lifts about 6 dB"); // carried from the claim before
    EXPECT_TRUE(claims[1].negated);
    ASSERT_TRUE(claims[1].widenedTo.has_value());
    EXPECT_EQ(*claims[1].widenedTo, 1.5);
    EXPECT_EQ(claims[1].widenReason, "the tone beats with its alias");
    EXPECT_EQ(claims[2].line, 11);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("line 12: unknown key \"colour\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("line 13: widen needs its reason"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("line 11: a claim needs a read line"), std::string::npos) << errors[2];
}

// A manual is covered when each of its figures is a claim's figure, or a condition its
// reading sets (the rate, the tone, the level, a shown setting) or names.
TEST(ClaimFiles, CoverAManualsFiguresWithTheirConditions)
{
    const std::string body = "At 44.1 kHz a -6 dBFS 10 kHz tone keeps it 28 dB below, with Output at -12 dB. "
                             "The first 512 samples are loud (+8 dB). It falls 60 dB in about 1.4 s.";
    const auto claim = [](const std::string& quote, const std::string& figure, const std::string& read)
    {
        Claim c;
        c.quote = quote;
        c.figure = figure;
        c.read = read;
        return c;
    };
    std::vector<Claim> claims = {
        claim(
            "At 44.1 kHz a -6 dBFS 10 kHz tone keeps it 28 dB below, with Output at -12 dB", "28 dB",
            "gain --rate 44100 --level -6 --freq 10000 --harmonic 2 --set \"Output=text:-12 dB\" --read h:2"),
        claim("The first 512 samples are loud (+8 dB)", "+8 dB",
              "gain --freq 1000 --settle 0 --window 0.01 --read M"),
        claim("It falls 60 dB in about 1.4 s", "about 1.4 s", "decay --read to60"),
    };
    std::vector<std::string> errors;
    auto open = unclaimedFigures(body, claims, "X", errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].text(body), "512 samples");
    // Named as a condition the options do not show, it is covered too.
    claims[1].given = {"512 samples"};
    EXPECT_TRUE(unclaimedFigures(body, claims, "X", errors).empty());
    // A rate the reading does not run at is no condition of it.
    claims[0].read = "gain --level -6 --freq 10000 --harmonic 2 --set \"Output=text:-12 dB\" --read h:2";
    open = unclaimedFigures(body, claims, "X", errors);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].text(body), "44.1 kHz");
}
