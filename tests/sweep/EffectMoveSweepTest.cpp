// Every registered effect with its controls moved while it plays, as a user automates them,
// and fresh instances at the ends of their controls. Each control in turn jumps from 0.5 to
// 1 and on to 0, and from 1 to 0 and back to 1, while the others stay put; the same
// setting held from the start, at each end of the move, is the reference. From the block a
// move lands in, the output goes no more than 12 dB above the louder of the two end
// settings held on the same input (nor above the input itself, where both ends are
// quieter), and once the input stops it falls silent as the setting it ends at does held:
// a move leaves no tone, offset or held tail behind. On quiet noise a fresh instance starts
// no louder than it goes on and than its input, leaves no tone at half the rate once the
// input stops, and makes no sound from silence.
#include "SweepSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace taviromnivar::sweep
{
namespace
{
constexpr double kRate = 48000.0;
// A second and a half of noise with the moves at 0.5 s and 1 s, then silence: six seconds
// after full-scale noise, long enough to tell a tail that dies from one that holds; two
// after quiet noise, where the tail is compared with its reference only.
constexpr double kSignalSeconds = 1.5;
constexpr double kFirstMoveSeconds = 0.5;
constexpr double kSecondMoveSeconds = 1.0;
constexpr double kLoudTailSeconds = 6.0;
constexpr double kQuietTailSeconds = 2.0;

// How far a move may take the output above the louder of its end settings held.
constexpr double kMoveAllowanceDb = 12.0;
// How far a fresh instance's start may go above what it goes on at, and above its input.
constexpr double kStartAllowanceDb = 12.0;
// How far the band at half the rate may stand above what the input put there, once the
// input stopped.
constexpr double kHalfRateAllowanceDb = 6.0;

struct Sequence
{
    float from;
    float to;
    float back;
};

// The moves of each control: from the middle (or the control's default) up and down, and
// from the top down and back up.
std::vector<Sequence> sequencesFrom(float start)
{
    return {{start, 1.0f, 0.0f}, {1.0f, 0.0f, 1.0f}};
}

std::string valueText(float v)
{
    std::ostringstream text;
    text << v;
    return text.str();
}

// A render at a fixed setting, reduced to what the checks compare.
struct Held
{
    bool finite = true;
    double firstMovePeak = 0.0;  // over the stretch from the first move to the second
    double secondMovePeak = 0.0; // from the second move to the end
    double startPeak = 0.0;      // before the first move
    double steadyPeak = 0.0;     // from the first move to the end of the input
    double laterPeak = 0.0;      // from the first move to the end
    double startPeakSeconds = 0.0;
    double laterPeakSeconds = 0.0;
    double afterHalfRateDb = -300.0;  // the band at half the rate a quarter to three quarters
                                      // of a second after the input stopped
    double inputHalfRateDb = -300.0;  // what the input holds there
    double outputHalfRateDb = -300.0; // what the output held there while the input played
    Tail tail;
};

class Renders
{
public:
    Renders(const Subject& of, const Source& fed, double tailLength)
        : subject(of), source(fed), tailSeconds(tailLength)
    {
    }

    Take take(const std::vector<float>& values, const std::vector<Move>& moves = {}) const
    {
        return render(*subject.record, kRate, source, kSignalSeconds, tailSeconds, values, moves);
    }

    static int32 firstMove() { return blockAt(kFirstMoveSeconds, kRate); }
    static int32 secondMove() { return blockAt(kSecondMoveSeconds, kRate); }

    // The setting held from the start, rendered once however often it is asked for; a new
    // setting is checked as a fixed one the first time.
    const Held& held(const std::vector<float>& values)
    {
        const auto known = cache.find(values);
        if (known != cache.end()) return known->second;
        const Take t = take(values);
        Held h;
        h.finite = t.finite();
        if (h.finite)
        {
            const int32 stop = t.signalFrames;
            h.firstMovePeak = peakOf(t, firstMove(), secondMove());
            h.secondMovePeak = peakOf(t, secondMove(), t.size());
            h.startPeak = peakOf(t, 0, firstMove());
            h.steadyPeak = peakOf(t, firstMove(), stop);
            h.laterPeak = peakOf(t, firstMove(), t.size());
            h.startPeakSeconds = peakTimeOf(t, 0, firstMove());
            h.laterPeakSeconds = peakTimeOf(t, firstMove(), t.size());
            h.afterHalfRateDb = halfRateDb(t, stop + static_cast<int32>(0.25 * kRate),
                                           stop + static_cast<int32>(0.75 * kRate));
            Take input = t;
            fill(source, kRate, t.signalFrames, input.left, input.right);
            h.inputHalfRateDb = halfRateDb(input, firstMove(), stop);
            h.outputHalfRateDb = halfRateDb(t, firstMove(), stop);
            h.tail = tailOf(t);
        }
        checkFixed(values, t, h);
        return cache.emplace(values, h).first->second;
    }

    std::string describe(const std::vector<float>& values) const
    {
        std::ostringstream text;
        text << subject.record->name << " held at " << valuesOf(*subject.record, values) << ", "
             << nameOf(source) << ", " << kRate << " Hz";
        return text.str();
    }

private:
    void checkFixed(const std::vector<float>& values, const Take& t, const Held& h) const
    {
        const std::string what = describe(values);
        if (source.level == 1.0)
        {
            expectSoundAtAFixedSetting(subject, t, what);
            return;
        }
        ASSERT_TRUE(h.finite) << what << ": the output is no longer finite from "
                              << shown(t.firstNonFinite / kRate, 3) << " s (" << t.nonFiniteCount
                              << " samples)";
        if (subject.makesSound) return;
        // A fresh instance's start: no louder than what it goes on at and than its input.
        const double inputDb = toDb(source.level);
        const double steadyDb = toDb(h.steadyPeak);
        const double allowedDb = std::max(steadyDb, inputDb) + kStartAllowanceDb;
        EXPECT_TRUE(subject.startsAsAnAttack || toDb(h.startPeak) <= allowedDb)
            << what << ": a fresh instance peaks at " << shown(toDb(h.startPeak)) << " dBFS (at "
            << shown(h.startPeakSeconds, 3) << " s) in its first " << kFirstMoveSeconds
            << " s, where it goes on at " << shown(steadyDb) << " dBFS (the input at " << shown(inputDb)
            << " dBFS)";
        if (subject.sustains) return;
        EXPECT_LE(toDb(h.laterPeak), allowedDb)
            << what << ": after its first " << kFirstMoveSeconds << " s the output peaks at "
            << shown(toDb(h.laterPeak)) << " dBFS (at " << shown(h.laterPeakSeconds, 3)
            << " s), where it goes on at " << shown(steadyDb) << " dBFS while the input plays (the input at "
            << shown(inputDb) << " dBFS)";
        // An effect that lifts that band by design and echoes what it stored is held against
        // what it gave there while the input played.
        const double halfRateReferenceDb = subject.echoesItsHalfRateLift
                                               ? std::max(h.inputHalfRateDb, h.outputHalfRateDb)
                                               : h.inputHalfRateDb;
        EXPECT_LE(h.afterHalfRateDb, halfRateReferenceDb + kHalfRateAllowanceDb)
            << what
            << ": from a quarter to three quarters of a second after the input stopped, the band at half "
            << "the rate holds " << shown(h.afterHalfRateDb) << " dB, where the input put "
            << shown(h.inputHalfRateDb) << " dB"
            << (subject.echoesItsHalfRateLift
                    ? " and the output while it played " + shown(h.outputHalfRateDb) + " dB"
                    : std::string());
        // From silence, nothing: a fresh instance at the same setting fed half a second of it.
        const Take silent = render(*subject.record, kRate, Source{Source::Noise, 0.0}, 0.0, 0.5, values);
        ASSERT_TRUE(silent.finite()) << what << ", fed silence: the output is not finite";
        const Tail fromSilence = tailOf(silent);
        EXPECT_LT(fromSilence.endDb, kQuietDb) << what << ", fed silence: the output moves at "
                                               << shown(fromSilence.endDb) << " dBFS after half a second";
        if (!subject.holdsAnOffset)
        {
            EXPECT_FALSE(holdsAnOffset(fromSilence))
                << what << ", fed silence: the output holds an offset of " << shown(fromSilence.offset, 3);
        }
    }

    const Subject& subject;
    Source source;
    double tailSeconds;
    std::map<std::vector<float>, Held> cache;
};

// Each control in turn moved through each sequence, the others at the base values; every
// end setting is held from the start as the reference.
void expectMovesNearTheirEnds(Renders& renders, const Subject& subject, const Source& source,
                              const std::vector<float>& base, const char* baseName)
{
    const TavirRegistry::tqReg& record = *subject.record;
    const int32 first = Renders::firstMove();
    const int32 second = Renders::secondMove();
    const double inputDb = toDb(source.level);
    for (int32 c = 0; c < record.paramCount; ++c)
        for (const Sequence& q : sequencesFrom(
                 base[static_cast<std::size_t>(c)] == 1.0f ? 0.5f : base[static_cast<std::size_t>(c)]))
        {
            const auto at = [&](float v)
            {
                std::vector<float> values = base;
                values[static_cast<std::size_t>(c)] = v;
                return values;
            };
            const Held& from = renders.held(at(q.from));
            const Held& to = renders.held(at(q.to));
            const Held& back = renders.held(at(q.back));
            if (!from.finite || !to.finite || !back.finite) continue; // reported as a fixed setting
            // Settings the control's glide passes through on the way, held as well.
            double firstPassedPeak = 0.0;
            double secondPassedPeak = 0.0;
            for (const float v : subject.settingsPassedBy(plainNameOfControl(record, c)))
            {
                const Held& passed = renders.held(at(v));
                if (!passed.finite) continue;
                if ((v - q.from) * (v - q.to) < 0.0f)
                    firstPassedPeak = std::max(firstPassedPeak, passed.firstMovePeak);
                if ((v - q.to) * (v - q.back) < 0.0f)
                    secondPassedPeak = std::max(secondPassedPeak, passed.secondMovePeak);
            }
            const Take moved = renders.take(at(q.from), {{first, c, q.to}, {second, c, q.back}});
            std::ostringstream whatText;
            whatText << record.name << ", " << nameOfControl(record, c) << " (#" << c << ") moved "
                     << valueText(q.from) << " -> " << valueText(q.to) << " at " << kFirstMoveSeconds
                     << " s -> " << valueText(q.back) << " at " << kSecondMoveSeconds
                     << " s, the other controls at " << baseName << " " << valuesOf(record, base) << ", "
                     << nameOf(source) << ", " << kRate << " Hz";
            const std::string what = whatText.str();
            ASSERT_TRUE(moved.finite())
                << what << ": the output is no longer finite from " << shown(moved.firstNonFinite / kRate, 3)
                << " s (" << moved.nonFiniteCount << " samples); held at either end it stays finite";

            const double firstDb = toDb(peakOf(moved, first, second));
            const double firstEndsDb =
                toDb(std::max({from.firstMovePeak, to.firstMovePeak, firstPassedPeak}));
            EXPECT_LE(firstDb, std::max(firstEndsDb, inputDb) + kMoveAllowanceDb)
                << what << ": from the first move the output peaks at " << shown(firstDb) << " dBFS (at "
                << shown(peakTimeOf(moved, first, second), 3)
                << " s); held from the start, the louder end setting (or one the glide passes) peaks at "
                << shown(firstEndsDb) << " dBFS there";
            const double secondDb = toDb(peakOf(moved, second, moved.size()));
            const double secondEndsDb =
                toDb(std::max({to.secondMovePeak, back.secondMovePeak, secondPassedPeak}));
            EXPECT_LE(secondDb, std::max(secondEndsDb, inputDb) + kMoveAllowanceDb)
                << what << ": from the second move the output peaks at " << shown(secondDb) << " dBFS (at "
                << shown(peakTimeOf(moved, second, moved.size()), 3)
                << " s); held from the start, the louder end setting (or one the glide passes) peaks at "
                << shown(secondEndsDb) << " dBFS there";

            if (subject.keepsWhatItHoldsWhenMoving(plainNameOfControl(record, c))) continue;
            const Tail tail = tailOf(moved);
            const double tailSeconds = (moved.size() - moved.signalFrames) / kRate;
            // Where the end setting held falls silent, the move does too; where it holds
            // sound, what it holds depends on what came before, and the move may hold more.
            if (fellBack(back.tail))
            {
                EXPECT_TRUE(fellAsTheReference(tail, back.tail))
                    << what << ": " << tailSeconds << " s after the input stopped the output still moves at "
                    << shown(tail.lastSecondDb) << " dBFS (at most " << shown(tail.loudestDb)
                    << " dBFS in the tail); held at the end setting from the start it moves at "
                    << shown(back.tail.lastSecondDb) << " dBFS there";
            }
            if (!subject.holdsAnOffset && !holdsAnOffset(back.tail))
            {
                EXPECT_FALSE(holdsAnOffset(tail))
                    << what << ": " << tailSeconds
                    << " s after the input stopped the output holds an offset of " << shown(tail.offset, 3)
                    << " (what moves about it: " << shown(tail.offsetMovingDb)
                    << " dBFS); held at the end setting from the start it holds "
                    << shown(back.tail.offset, 3);
            }
        }
}

std::vector<float> defaultsOf(const TavirRegistry::tqReg& record)
{
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    std::vector<float> values;
    for (int32 i = 0; i < record.paramCount; ++i) values.push_back(effect->getParameter(i));
    return values;
}

class EffectMoves : public ::testing::TestWithParam<std::string>
{
};

TEST_P(EffectMoves, EachControlMovedOnFullScaleNoise)
{
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    if (subject.record->paramCount == 0) return;
    Renders renders(subject, kFullScaleNoise, kLoudTailSeconds);
    const std::vector<float> middle(static_cast<std::size_t>(subject.record->paramCount), 0.5f);
    expectMovesNearTheirEnds(renders, subject, kFullScaleNoise, middle, "0.5");
}

TEST_P(EffectMoves, FreshAtTheEndsAndMovedOnQuietNoise)
{
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    const TavirRegistry::tqReg& record = *subject.record;
    const auto count = static_cast<std::size_t>(std::max(1, record.paramCount));
    Renders renders(subject, kQuietNoise, kQuietTailSeconds);
    // Fresh instances at the extremes, in turn and at the defaults.
    const std::vector<float> defaults =
        record.paramCount > 0 ? defaultsOf(record) : std::vector<float>(1, 0.0f);
    for (const std::vector<float>& values : {std::vector<float>(count, 0.0f), std::vector<float>(count, 1.0f),
                                             std::vector<float>(count, 0.5f), defaults})
        renders.held(values);
    for (const float first : {0.0f, 1.0f})
    {
        std::vector<float> turns(count);
        for (std::size_t i = 0; i < count; ++i) turns[i] = (i % 2 == 0) == (first == 0.0f) ? 0.0f : 1.0f;
        renders.held(turns);
    }
    if (record.paramCount == 0) return;
    // Each control moved, the others in the middle and at their defaults; every end of a
    // move is a fresh instance at that setting as well.
    expectMovesNearTheirEnds(renders, subject, kQuietNoise, std::vector<float>(count, 0.5f), "0.5");
    expectMovesNearTheirEnds(renders, subject, kQuietNoise, defaults, "their defaults");
}

// Every control the list says keeps what it holds is one the effect has: a misspelt or
// renamed entry would let nothing through while it seems to explain a tail.
TEST(EffectMoveList, EveryControlThatKeepsWhatItHoldsExists)
{
    for (const KeptOnAMove& kept : kKeepsWhatItHoldsOnAMove)
    {
        const Subject subject = subjectNamed(kept.effect);
        ASSERT_NE(subject.record, nullptr) << kept.effect << " is not a registered effect";
        bool found = false;
        for (int32 c = 0; c < subject.record->paramCount; ++c)
            found = found || plainNameOfControl(*subject.record, c) == kept.control;
        EXPECT_TRUE(found) << kept.effect << " has no control named \"" << kept.control << "\"";
    }
}

// Every effect the list of echoed lifts names is one the module offers: a misspelt entry
// would seem to explain a band at half the rate while it lets nothing through.
TEST(EffectMoveList, EveryEffectThatEchoesItsLiftExists)
{
    for (const char* effect : kEchoesItsLiftAtHalfTheRate)
        EXPECT_TRUE(subjectNamed(effect).echoesItsHalfRateLift) << effect << " is not a registered effect";
}

TEST(EffectMoveList, EveryEffectThatCountsItsLengthsInFramesExists)
{
    for (const CountedInFrames& counted : kCountsItsLengthsInFrames)
        EXPECT_TRUE(subjectNamed(counted.effect).countsItsLengthsInFrames)
            << counted.effect << " is not a registered effect";
}

// Every control the list of glides through louder settings names is one its effect has.
TEST(EffectMoveList, EveryControlWhoseGlidePassesALouderSettingExists)
{
    for (const PassedThrough& passed : kGlidesThroughLouderSettings)
    {
        const Subject subject = subjectNamed(passed.effect);
        ASSERT_NE(subject.record, nullptr) << passed.effect << " is not a registered effect";
        bool found = false;
        for (int32 c = 0; c < subject.record->paramCount; ++c)
            found = found || plainNameOfControl(*subject.record, c) == passed.control;
        EXPECT_TRUE(found) << passed.effect << " has no control named \"" << passed.control << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectMoves, ::testing::ValuesIn(namesOfEffects()), effectParamName);
} // namespace
} // namespace taviromnivar::sweep
