// Every registered effect with its controls moved while it plays, as a user automates them,
// and fresh instances at the ends of their controls. Each control in turn jumps from 0.5 to
// 1 and on to 0, and from 1 to 0 and back to 1, while the others stay put; the same
// setting held from the start, at each end of the move, is the reference. From the block a
// move lands in, the output goes no more than 12 dB above the louder of the two end
// settings held on the same input (nor above the input itself, where both ends are
// quieter), and once the input stops it falls silent as the setting it ends at does held:
// a move leaves no tone, offset or held tail behind, nor a tail that grows. On quiet noise a
// fresh instance starts no louder than it goes on and than its input, leaves no tone at half
// the rate once the input stops, and makes no sound from silence.
//
// The same moves start from random settings of every control, the effect's own: each
// control jumps 0 -> 1 -> 0, and ramps from 1 to 0 and then wobbles between 0 and 1 every
// 30 ms, rendered at 48 kHz in blocks of 512 frames, at 44.1 kHz in blocks of 64 on quiet
// noise and at 96 kHz in blocks of 2048; and the jump on two steady tones, where only its
// bursts are held against the ends.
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
    Renders(const Subject& of, const Source& fed, double tailLength, const Run& how = {kRate, kBlock})
        : subject(of), source(fed), tailSeconds(tailLength), run(how)
    {
    }

    Take take(const std::vector<float>& values, const std::vector<Move>& moves = {}) const
    {
        return render(*subject.record, run, source, kSignalSeconds, tailSeconds, values, moves);
    }

    int32 block() const { return run.block; }
    // On tones only the bursts are held: the settings at the ends are not held to fall silent
    // or to start as they go on there.
    bool burstsOnly() const { return source.kind == Source::TwoTones; }
    int32 firstMove() const { return blockAt(kFirstMoveSeconds, run.rate, run.block); }
    int32 secondMove() const { return blockAt(kSecondMoveSeconds, run.rate, run.block); }
    double rate() const { return run.rate; }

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
            h.afterHalfRateDb = halfRateDb(t, stop + static_cast<int32>(0.25 * run.rate),
                                           stop + static_cast<int32>(0.75 * run.rate));
            Take input = t;
            fill(source, run.rate, t.signalFrames, input.left, input.right);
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
        text << subject.record->name << " held at " << valuesOf(*subject.record, values) << ", " << where();
        return text.str();
    }

    // The input, the rate and the blocks.
    std::string where() const
    {
        std::ostringstream text;
        text << nameOf(source) << ", " << run.rate << " Hz";
        if (run.block != kBlock) text << ", blocks of " << run.block;
        return text.str();
    }

private:
    void checkFixed(const std::vector<float>& values, const Take& t, const Held& h) const
    {
        const std::string what = describe(values);
        if (burstsOnly())
        {
            EXPECT_TRUE(h.finite) << what << ": the output is no longer finite from "
                                  << shown(t.firstNonFinite / run.rate, 3) << " s";
            return;
        }
        if (source.level == 1.0)
        {
            expectSoundAtAFixedSetting(subject, t, values, what);
            return;
        }
        ASSERT_TRUE(h.finite) << what << ": the output is no longer finite from "
                              << shown(t.firstNonFinite / run.rate, 3) << " s (" << t.nonFiniteCount
                              << " samples)";
        if (subject.makesSound) return;
        // A fresh instance's start: no louder than what it goes on at and than its input.
        const double inputDb = toDb(source.level);
        const double steadyDb = toDb(h.steadyPeak);
        const double allowedDb = std::max(steadyDb, inputDb) + kStartAllowanceDb;
        EXPECT_TRUE(subject.lifts(kFreshStart, values) || toDb(h.startPeak) <= allowedDb)
            << what << ": a fresh instance peaks at " << shown(toDb(h.startPeak)) << " dBFS (at "
            << shown(h.startPeakSeconds, 3) << " s) in its first " << kFirstMoveSeconds
            << " s, where it goes on at " << shown(steadyDb) << " dBFS (the input at " << shown(inputDb)
            << " dBFS)";
        if (subject.lifts(kFallingSilent, values)) return;
        EXPECT_LE(toDb(h.laterPeak), allowedDb)
            << what << ": after its first " << kFirstMoveSeconds << " s the output peaks at "
            << shown(toDb(h.laterPeak)) << " dBFS (at " << shown(h.laterPeakSeconds, 3)
            << " s), where it goes on at " << shown(steadyDb) << " dBFS while the input plays (the input at "
            << shown(inputDb) << " dBFS)";
        // An effect that lifts that band by design and echoes what it stored is held against
        // what it gave there while the input played.
        const bool echoesItsLift = subject.lifts(kHalfRateOfTheInput, values);
        const double halfRateReferenceDb =
            echoesItsLift ? std::max(h.inputHalfRateDb, h.outputHalfRateDb) : h.inputHalfRateDb;
        EXPECT_LE(h.afterHalfRateDb, halfRateReferenceDb + kHalfRateAllowanceDb)
            << what
            << ": from a quarter to three quarters of a second after the input stopped, the band at half "
            << "the rate holds " << shown(h.afterHalfRateDb) << " dB, where the input put "
            << shown(h.inputHalfRateDb) << " dB"
            << (echoesItsLift ? " and the output while it played " + shown(h.outputHalfRateDb) + " dB"
                              : std::string());
        // From silence, nothing: a fresh instance at the same setting fed half a second of it.
        const Take silent = render(*subject.record, run, Source{Source::Noise, 0.0}, 0.0, 0.5, values);
        ASSERT_TRUE(silent.finite()) << what << ", fed silence: the output is not finite";
        const Tail fromSilence = tailOf(silent);
        EXPECT_LT(fromSilence.endDb, kQuietDb) << what << ", fed silence: the output moves at "
                                               << shown(fromSilence.endDb) << " dBFS after half a second";
        if (!subject.lifts(kNoOffset, values))
        {
            EXPECT_FALSE(holdsAnOffset(fromSilence))
                << what << ", fed silence: the output holds an offset of " << shown(fromSilence.offset, 3);
        }
    }

    const Subject& subject;
    Source source;
    double tailSeconds;
    Run run;
    std::map<std::vector<float>, Held> cache;
};

// One move of a control, from the setting it starts at: the moves themselves, the settings
// held from the start that each stretch is held against, the one it ends at, and the span
// of settings it passes.
struct Passage
{
    std::string name;
    float start = 0.0f;
    std::vector<Move> moves;
    std::vector<float> firstEnds;  // from the first move to the second
    std::vector<float> secondEnds; // from the second move to the end
    float end = 0.0f;
    float low = 0.0f;
    float high = 1.0f;
    bool glides = false; // passes every setting between its ends, not only the ends
};

// A move of one control rendered, the others at the base values, held against the settings
// at its ends held from the start.
void expectMoveNearItsEnds(Renders& renders, const Subject& subject, const Source& source,
                           const std::vector<float>& base, const std::string& baseName, int32 c,
                           const Passage& p)
{
    const TavirRegistry::tqReg& record = *subject.record;
    const int32 first = renders.firstMove();
    const int32 second = renders.secondMove();
    const double inputDb = toDb(source.level);
    const auto at = [&](float v)
    {
        std::vector<float> values = base;
        values[static_cast<std::size_t>(c)] = v;
        return values;
    };
    // Settings the control's glide passes through on the way, held as well.
    const auto peakOfEnds = [&](const std::vector<float>& ends, bool firstStretch, double& peak)
    {
        float low = ends.front();
        float high = ends.front();
        for (std::size_t i = 0; i < ends.size(); ++i)
        {
            const float v = ends[i];
            const Held& h = renders.held(at(v));
            if (!h.finite) return false; // reported as a fixed setting
            peak = std::max(peak, firstStretch ? h.firstMovePeak : h.secondMovePeak);
            // The first end has played since before the stretch began; a move lands on the
            // others, or a glide passes them (a wobble comes back to its first end as well).
            const bool landedOn = i > 0 || (p.glides && !firstStretch);
            if (landedOn && subject.lifts(kSettlesFromWhereItStarts, at(v)))
                peak = std::max(peak, h.startPeak);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        for (const float v : subject.settingsPassedBy(plainNameOfControl(record, c)))
        {
            if (v <= low || v >= high) continue;
            const Held& passed = renders.held(at(v));
            if (passed.finite)
                peak = std::max(peak, firstStretch ? passed.firstMovePeak : passed.secondMovePeak);
        }
        return true;
    };
    double firstEndsPeak = 0.0;
    double secondEndsPeak = 0.0;
    if (!peakOfEnds(p.firstEnds, true, firstEndsPeak) || !peakOfEnds(p.secondEnds, false, secondEndsPeak))
        return;
    const Held& end = renders.held(at(p.end));
    if (!end.finite) return;
    const Take moved = renders.take(at(p.start), p.moves);
    std::ostringstream whatText;
    whatText << record.name << ", " << nameOfControl(record, c) << " (#" << c << ") " << p.name
             << ", the other controls at " << baseName << " " << valuesOf(record, base) << ", "
             << renders.where();
    const std::string what = whatText.str();
    ASSERT_TRUE(moved.finite()) << what << ": the output is no longer finite from "
                                << shown(moved.firstNonFinite / renders.rate(), 3) << " s ("
                                << moved.nonFiniteCount << " samples); held at either end it stays finite";

    // A glide passes every setting between its ends: where one of them gives more than either
    // end, the effect lists it, and the glide is held against it too. On tones that both ends
    // cut, the filters' swing as they switch may let them through at their own level.
    const double floorDb = renders.burstsOnly() ? inputDb : -300.0;
    const double firstDb = toDb(peakOf(moved, first, second));
    EXPECT_LE(firstDb, std::max(toDb(firstEndsPeak), floorDb) + kMoveAllowanceDb)
        << what << ": from the first move the output peaks at " << shown(firstDb) << " dBFS (at "
        << shown(peakTimeOf(moved, first, second), 3)
        << " s); held from the start, the louder end setting (or one the glide passes) peaks at "
        << shown(toDb(firstEndsPeak)) << " dBFS there (the input at " << shown(inputDb) << " dBFS)";
    const double secondDb = toDb(peakOf(moved, second, moved.size()));
    EXPECT_LE(secondDb, std::max(toDb(secondEndsPeak), floorDb) + kMoveAllowanceDb)
        << what << ": from the second move the output peaks at " << shown(secondDb) << " dBFS (at "
        << shown(peakTimeOf(moved, second, moved.size()), 3)
        << " s); held from the start, the louder end setting (or one the glide passes) peaks at "
        << shown(toDb(secondEndsPeak)) << " dBFS there (the input at " << shown(inputDb) << " dBFS)";
    if (renders.burstsOnly()) return;

    // The checks of the tail an exemption lifts for this move: one of the moved control
    // where its range meets what the move passes, one of another where its base value lies.
    const auto lifted = [&](unsigned check)
    {
        if (p.glides) return subject.liftsOnAMove(check, base, c, p.low, p.high);
        for (const float v : p.firstEnds)
            if (subject.lifts(check, at(v))) return true;
        for (const float v : p.secondEnds)
            if (subject.lifts(check, at(v))) return true;
        return false;
    };
    const Tail tail = tailOf(moved);
    const double tailSeconds = (moved.size() - moved.signalFrames) / renders.rate();
    // Where the end setting held falls silent, the move does too; where it holds sound, what
    // it holds depends on what came before, and the move may hold more.
    if (fellBack(end.tail) && !lifted(kTailAfterAMove))
    {
        EXPECT_TRUE(fellAsTheReference(tail, end.tail))
            << what << ": " << tailSeconds << " s after the input stopped the output still moves at "
            << shown(tail.lastSecondDb) << " dBFS (at most " << shown(tail.loudestDb)
            << " dBFS in the tail); held at the end setting from the start it moves at "
            << shown(end.tail.lastSecondDb) << " dBFS there";
    }
    // Whatever a move leaves, it does not grow once the input stopped, where the end setting
    // held does not.
    if (!grows(end.tail) && !lifted(kFallingSilent | kTailOfAMoveGrows))
    {
        EXPECT_FALSE(grows(tail)) << what << ": after the input stopped the output grows from "
                                  << shown(tail.earlyDb) << " dBFS (up to 1.5 s after it) to "
                                  << shown(tail.lastSecondDb) << " dBFS in its last second";
    }
    if (!lifted(kNoOffset | kTailOfAMoveGrows) && !holdsAnOffset(end.tail))
    {
        EXPECT_FALSE(holdsAnOffset(tail))
            << what << ": " << tailSeconds << " s after the input stopped the output holds an offset of "
            << shown(tail.offset, 3) << " (what moves about it: " << shown(tail.offsetMovingDb)
            << " dBFS); held at the end setting from the start it holds " << shown(end.tail.offset, 3);
    }
    // Nor a mean that stays put through its last seconds where the end setting's does not,
    // however much moves about it (a noise source's own noise, say), unless what the move
    // leaves is not held against the end setting at all.
    if (!lifted(kNoOffset | kTailOfAMoveGrows | kTailAfterAMove))
    {
        EXPECT_FALSE(holdsAMeanBeyond(tail, end.tail))
            << what << ": over each half second of the last two of its " << tailSeconds
            << " s after the input the output keeps a mean of at least " << shown(tail.heldMean, 4)
            << "; held at the end setting from the start its means reach " << shown(end.tail.largestMean, 4);
    }
}

// Each control in turn moved through each sequence, the others at the base values; every
// end setting is held from the start as the reference.
void expectMovesNearTheirEnds(Renders& renders, const Subject& subject, const Source& source,
                              const std::vector<float>& base, const char* baseName)
{
    const int32 first = renders.firstMove();
    const int32 second = renders.secondMove();
    for (int32 c = 0; c < subject.record->paramCount; ++c)
        for (const Sequence& q : sequencesFrom(
                 base[static_cast<std::size_t>(c)] == 1.0f ? 0.5f : base[static_cast<std::size_t>(c)]))
        {
            Passage p;
            p.name = "moved " + valueText(q.from) + " -> " + valueText(q.to) + " at " +
                     valueText(static_cast<float>(kFirstMoveSeconds)) + " s -> " + valueText(q.back) +
                     " at " + valueText(static_cast<float>(kSecondMoveSeconds)) + " s";
            p.start = q.from;
            p.moves = {{first, c, q.to}, {second, c, q.back}};
            p.firstEnds = {q.from, q.to};
            p.secondEnds = {q.to, q.back};
            p.end = q.back;
            expectMoveNearItsEnds(renders, subject, source, base, baseName, c, p);
        }
}

// How long the ramp from 1 to 0 takes, and the wobble's half period.
constexpr double kRampSeconds = 0.25;
constexpr double kWobbleSeconds = 0.03;

// Each control in turn, the others at the base values: a jump 0 -> 1 -> 0, and (where it
// glides) a ramp from 1 to 0 (one step a block) followed by a wobble between 0 and 1 every
// 30 ms, ending at 1.
void expectJumpsRampsAndWobbles(Renders& renders, const Subject& subject, const Source& source,
                                const std::vector<float>& base, const std::string& baseName, bool glides)
{
    const int32 first = renders.firstMove();
    const int32 second = renders.secondMove();
    const double rate = renders.rate();
    const int32 stop = static_cast<int32>(kSignalSeconds * rate);
    for (int32 c = 0; c < subject.record->paramCount; ++c)
    {
        Passage jump;
        jump.name = "jumping 0 -> 1 at " + valueText(static_cast<float>(kFirstMoveSeconds)) + " s -> 0 at " +
                    valueText(static_cast<float>(kSecondMoveSeconds)) + " s";
        jump.start = 0.0f;
        jump.moves = {{first, c, 1.0f}, {second, c, 0.0f}};
        jump.firstEnds = {0.0f, 1.0f};
        jump.secondEnds = {1.0f, 0.0f};
        jump.end = 0.0f;
        expectMoveNearItsEnds(renders, subject, source, base, baseName, c, jump);
        if (!glides) continue;

        Passage glide;
        glide.name = "ramped 1 -> 0 over " + valueText(static_cast<float>(kRampSeconds)) + " s from " +
                     valueText(static_cast<float>(kFirstMoveSeconds)) + " s, wobbling 0 <-> 1 every " +
                     valueText(static_cast<float>(kWobbleSeconds * 1000.0)) + " ms from " +
                     valueText(static_cast<float>(kSecondMoveSeconds)) + " s, ending at 1";
        glide.start = 1.0f;
        const int32 rampFrames = static_cast<int32>(kRampSeconds * rate);
        for (int32 n = first; n < first + rampFrames; n += std::min(renders.block(), rampFrames))
            glide.moves.push_back(
                {n, c,
                 static_cast<float>(1.0 - static_cast<double>(n - first + renders.block()) / rampFrames)});
        glide.moves.push_back({first + rampFrames, c, 0.0f});
        const int32 half = static_cast<int32>(kWobbleSeconds * rate);
        float value = 1.0f;
        for (int32 n = second; n < stop; n += half, value = 1.0f - value)
            glide.moves.push_back({n, c, value});
        glide.moves.push_back({stop, c, 1.0f});
        glide.firstEnds = {1.0f, 0.0f};
        glide.secondEnds = {0.0f, 1.0f};
        // A control of modes glides through every mode between its ends: each is held too.
        const int32 modes = modesOf(*subject.record, c);
        for (int32 m = 0; m < modes; ++m)
        {
            const float mode = (static_cast<float>(m) + 0.5f) / static_cast<float>(modes);
            glide.firstEnds.push_back(mode);
            glide.secondEnds.push_back(mode);
        }
        glide.end = 1.0f;
        glide.glides = true;
        expectMoveNearItsEnds(renders, subject, source, base, baseName, c, glide);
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
    if (const KnownFault* known = knownFaultOf(GetParam())) GTEST_SKIP() << known->measured;
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    if (subject.record->paramCount == 0) return;
    Renders renders(subject, kFullScaleNoise, kLoudTailSeconds);
    const std::vector<float> middle(static_cast<std::size_t>(subject.record->paramCount), 0.5f);
    expectMovesNearTheirEnds(renders, subject, kFullScaleNoise, middle, "0.5");
    // From the middle and from the top on noise of every level, whose steps do not cancel in
    // pairs as those of the full-scale noise do.
    Renders spread(subject, kSpreadNoise, kLoudTailSeconds);
    expectMovesNearTheirEnds(spread, subject, kSpreadNoise, middle, "0.5");
    // From the top of every control, each in turn down to 0 and back.
    const std::vector<float> top(static_cast<std::size_t>(subject.record->paramCount), 1.0f);
    for (int32 c = 0; c < subject.record->paramCount; ++c)
    {
        Passage p;
        p.name = "moved 1 -> 0 at " + valueText(static_cast<float>(kFirstMoveSeconds)) + " s -> 1 at " +
                 valueText(static_cast<float>(kSecondMoveSeconds)) + " s";
        p.start = 1.0f;
        p.moves = {{spread.firstMove(), c, 0.0f}, {spread.secondMove(), c, 1.0f}};
        p.firstEnds = {1.0f, 0.0f};
        p.secondEnds = {0.0f, 1.0f};
        p.end = 1.0f;
        expectMoveNearItsEnds(spread, subject, kSpreadNoise, top, "1", c, p);
    }
}

TEST_P(EffectMoves, FreshAtTheEndsAndMovedOnQuietNoise)
{
    if (const KnownFault* known = knownFaultOf(GetParam())) GTEST_SKIP() << known->measured;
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

// How each random setting is rendered: a rate, the host's blocks and the input, the draw of
// the setting and whether the controls glide as well as jump.
struct Scene
{
    Run run;
    Source source;
    double tailSeconds;
    uint32 draw;
    bool glides;
};

// A shorter tail than from the middle: four seconds tell a tail that holds or grows from one
// that dies, two after quiet noise. On tones the first draw jumps again, its bursts held
// over the half second after the input.
const Scene kScenes[] = {
    {{48000.0, 512}, kFullScaleNoise, 4.0, 0, true},
    {{44100.0, 64}, kQuietNoise, 2.0, 1, true},
    {{96000.0, 2048}, kFullScaleNoise, 4.0, 2, true},
    {{48000.0, 512}, kTwoTones, 0.5, 0, false},
};

TEST_P(EffectMoves, EachControlMovedFromRandomSettings)
{
    if (const KnownFault* known = knownFaultOf(GetParam())) GTEST_SKIP() << known->measured;
    const Subject subject = subjectNamed(GetParam());
    ASSERT_NE(subject.record, nullptr);
    if (subject.record->paramCount == 0) return;
    for (const Scene& scene : kScenes)
    {
        Renders renders(subject, scene.source, scene.tailSeconds, scene.run);
        const std::vector<float> base = randomSetting(*subject.record, scene.draw);
        expectJumpsRampsAndWobbles(renders, subject, scene.source, base,
                                   "random " + std::to_string(scene.draw + 1), scene.glides);
    }
}

// Every exemption names a registered effect and a control it has (none only for an effect
// without controls), over a range within the control's, and lifts some check: a misspelt or
// renamed entry would let nothing through while it seems to explain a fault, and one with
// no range would explain nothing.
TEST(EffectMoveList, EveryExemptionNamesAControlTheEffectHasAndARange)
{
    for (const Exemption& e : kExemptions)
    {
        const Subject subject = subjectNamed(e.effect);
        ASSERT_NE(subject.record, nullptr) << e.effect << " is not a registered effect";
        if (e.control == nullptr)
            EXPECT_EQ(subject.record->paramCount, 0) << e.effect << ": an exemption names no control";
        else
            EXPECT_GE(controlNamed(*subject.record, e.control), 0)
                << e.effect << " has no control named \"" << e.control << "\"";
        EXPECT_TRUE(0.0f <= e.from && e.from <= e.to && e.to <= 1.0f)
            << e.effect << ", " << (e.control != nullptr ? e.control : "") << ": the range " << e.from
            << " to " << e.to << " is not one of the control's settings";
        EXPECT_NE(e.lifts, 0u) << e.effect << ": an exemption lifts no check";
        EXPECT_TRUE((e.lifts & (kBound | kRateAllowance)) == 0 || e.figure > 0.0)
            << e.effect << ": an exemption that sets a bound or an allowance gives no figure";
        EXPECT_NE(std::string(e.reason), "") << e.effect << ": an exemption gives no reason";
    }
}

// An exemption lifts its checks inside its range and nowhere outside it.
TEST(EffectMoveList, AnExemptionLiftsItsChecksOnlyInItsRange)
{
    const Subject trumut = subjectNamed("Trumut2");
    ASSERT_NE(trumut.record, nullptr);
    const int32 atmosph = controlNamed(*trumut.record, "Atmosph");
    ASSERT_GE(atmosph, 0);
    std::vector<float> values(static_cast<std::size_t>(trumut.record->paramCount), 0.5f);
    EXPECT_TRUE(trumut.lifts(kNoOffset, values));
    EXPECT_FALSE(trumut.lifts(kFallingSilent, values));
    values[static_cast<std::size_t>(atmosph)] = 0.0f;
    EXPECT_FALSE(trumut.lifts(kNoOffset, values));
    EXPECT_TRUE(trumut.liftsOnAMove(kNoOffset, values, atmosph, 0.0f, 1.0f));
    EXPECT_FALSE(trumut.liftsOnAMove(kNoOffset, values, atmosph == 0 ? 1 : 0, 0.0f, 1.0f));
    const Subject robryng = subjectNamed("Robryng");
    ASSERT_NE(robryng.record, nullptr);
    EXPECT_GT(robryng.boundAt({1.0f}), kUsualBoundDb);
    EXPECT_EQ(robryng.boundAt({0.0f}), kUsualBoundDb);
}

TEST(EffectMoveList, EveryKnownFaultNamesARegisteredEffectAndASweep)
{
    const std::string sweeps[] = {"LoudInputStaysBoundedAndFallsSilentAfter",
                                  "EachControlMovedOnFullScaleNoise",
                                  "FreshAtTheEndsAndMovedOnQuietNoise",
                                  "EachControlMovedFromRandomSettings",
                                  "BehavesAtEveryRateAsAt48kHz",
                                  "BehavesAtRandomSettingsAsAt48kHz"};
    for (const KnownFault& fault : kKnownFaults)
    {
        EXPECT_NE(subjectNamed(fault.effect).record, nullptr)
            << fault.effect << " is not a registered effect";
        EXPECT_NE(std::find(std::begin(sweeps), std::end(sweeps), fault.sweep), std::end(sweeps))
            << fault.sweep << " is no sweep";
        EXPECT_GT(std::string(fault.measured).size(), 20u) << fault.effect << " names no measurement";
    }
}

TEST(EffectMoveList, EveryEffectThatCountsItsLengthsInFramesExists)
{
    for (const CountedInFrames& counted : kCountsItsLengthsInFrames)
    {
        const Subject subject = subjectNamed(counted.effect);
        EXPECT_TRUE(subject.countsItsLengthsInFrames) << counted.effect << " is not a registered effect";
        if (counted.control != nullptr)
        {
            EXPECT_GE(subject.framesControl, 0)
                << counted.effect << " has no control named \"" << counted.control << "\"";
            EXPECT_TRUE(0.0f <= counted.from && counted.from <= counted.to && counted.to <= 1.0f)
                << counted.effect << ", " << counted.control << ": the range " << counted.from << " to "
                << counted.to << " is not one of the control's settings";
        }
    }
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

// A mean held through the last two seconds is told apart from a dark noise or a slow swing
// that wanders about zero, however much moves about it.
TEST(EffectMoveList, AHeldMeanIsToldFromOneThatWanders)
{
    const auto tailWith = [](double offset, double swing)
    {
        Take t;
        t.rate = 1000.0;
        t.left.resize(4000);
        uint32 seed = 1;
        for (std::size_t n = 0; n < t.left.size(); ++n)
        {
            seed = xorshift32(seed);
            const double noise = 0.1 * (seed / 2147483648.0 - 1.0);
            t.left[n] =
                offset + swing * std::sin(6.283185307179586 * 0.5 * static_cast<double>(n) / t.rate) + noise;
        }
        t.right = t.left;
        return tailOf(t);
    };
    const Tail noise = tailWith(0.0, 0.0);
    const Tail held = tailWith(0.05, 0.0);
    const Tail swinging = tailWith(0.0, 0.3);
    EXPECT_NEAR(held.heldMean, 0.05, 0.01);
    EXPECT_TRUE(holdsAMeanBeyond(held, noise));
    EXPECT_FALSE(holdsAMeanBeyond(noise, noise));
    EXPECT_EQ(swinging.heldMean, 0.0);
    EXPECT_FALSE(holdsAMeanBeyond(swinging, noise));
    EXPECT_FALSE(holdsAMeanBeyond(held, held)); // the end setting keeps it too
}

INSTANTIATE_TEST_SUITE_P(EveryEffect, EffectMoves, ::testing::ValuesIn(namesOfEffects()), effectParamName);
} // namespace
} // namespace taviromnivar::sweep
