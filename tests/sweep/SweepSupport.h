// What the sweeps of every registered effect share: the effects built to go beyond the
// usual bounds, the inputs, a render with controls that move at chosen frames, and the
// measures taken of what comes out.
#pragma once

#include "host/EffectConventions.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace taviromnivar::sweep
{
// The loudest output an effect may give from full-scale input without counting as run
// away (+60 dBFS), unless it is built to go louder.
inline constexpr double kUsualBoundDb = 60.0;
// A tail this quiet has fallen back, whatever it did before.
inline constexpr double kQuietDb = -60.0;
// A tail still louder must lie at least this much below its loudest stretch: a loop that
// holds itself up keeps its level.
inline constexpr double kLeastFallDb = 10.0;
// The offset the output may keep once the input stopped (-34 dBFS): beyond it a user hears
// the step when the effect is bypassed or the track muted, and the bus loses headroom.
inline constexpr double kLargestHeldOffset = 0.02;

struct Exception
{
    const char* effect;
    double boundDb; // the loudest output allowed
    bool sustains;  // whether the effect may hold sound after the input stops
};

// The effects built to go beyond the usual bound, to hold sound without end or to make
// sound of their own.
inline const Exception kBuiltSo[] = {
    // Gains beyond the usual bound by design.
    {"SniskDroaroulHeir", 100.0, false}, // up to +96 dB
    {"Robryng", 76.0, false},            // up to +72 dB
    {"TyskKvyvind", 68.0, false},        // its velocity skew, up to +64 dBFS on loud treble
    // Loops without loss at their top settings.
    {"WG", kUsualBoundDb, true},
    {"WG2", kUsualBoundDb, true},
    {"Haprysk", kUsualBoundDb, true},
    {"Haprysk2", kUsualBoundDb, true},
    {"dFeibrouk", kUsualBoundDb, true},
    {"SkifliaskJoal", kUsualBoundDb, true},
    {"BryfaskJoal", kUsualBoundDb, true},
    // At its longest RT60 step its loop loses only what the walls take, and the top of the
    // band passes the solid wall whole.
    {"Svedekon", kUsualBoundDb, true},
    // From about 0.7 on its Sustain the loop gives back a little more than it takes, and
    // its governors and output limit hold the tail up (at most twice full scale).
    {"Dravazz2", kUsualBoundDb, true},
    // At Regen 1 its loop keeps 98.4 % on each pass: its tail, built up by a loud tone,
    // takes half a minute or more to fade.
    {"Krikvoul2", kUsualBoundDb, true},
    // Its dub and sub resonators give back a little more than they take, so that once
    // stirred (the smallest input will do) they hold a level of their own.
    {"ZhosPlam", kUsualBoundDb, true},
    // Its tank holds what is lowest in it without loss at the regeneration ceiling.
    {"HiapraetworvTrykreizz", kUsualBoundDb, true},
    // Its passes, with every control near 1, lift the faint noise that stands in for a
    // silent input by some 90 dB, to a hiss near -57 dBFS.
    {"KveimalSaejoazz", kUsualBoundDb, true},
    // Its regeneration reaches 1.3: above about 0.77 of Feedbak what its filter leaves grows
    // until the loop's limit holds it (at most +48 dBFS), and rings on there.
    {"GiaskFleikvork", kUsualBoundDb, true},
    // At Noise 0 its clip threshold is 0: even the faint noise that keeps silence clear of
    // denormals is clipped, and the clip's noise, lifted to the ceiling, sounds on.
    {"MQHork9", kUsualBoundDb, true},
    // Its coarsest crush rounds down to steps of 0.7: the faint noise under silence
    // becomes whole steps between its band filters, and a raised band sounds on.
    {"ShiaTweiskaek", kUsualBoundDb, true},
    // Its regeneration reaches unity at the top of Regen, where its band-pass loses nothing
    // at its centre: repeats there ring on.
    {"GiaskFleikvork2", kUsualBoundDb, true},
    // Click sources: they keep time whatever comes in.
    {"BolBriadreing", kUsualBoundDb, true},
    {"BolBriadreing2", kUsualBoundDb, true},
    {"BolBriadreing3", kUsualBoundDb, true},
    // Reverbs whose tanks run at a reduced rate: at high Regen with a slow network rate every
    // line is stretched, so the tail rings on well past ten seconds, though it still dies away.
    {"dGyfloumVrikvaedax", kUsualBoundDb, true},
    {"dKvovrix", kUsualBoundDb, true},
    {"dKvouglolt", kUsualBoundDb, true},
    {"dReibykres3", kUsualBoundDb, true},
    {"dReibykres4", kUsualBoundDb, true},
    {"dReibykres5", kUsualBoundDb, true},
    // Matrix reverbs: at Damping 0, its default, the feedback keeps 99.6 % on each pass, so
    // the tail takes about a minute and a half to fall 60 dB.
    {"SkifazzSnaerk", kUsualBoundDb, true},
    // At full Regen its wandering feedback gain sits at its ceiling: a deep tail that takes about
    // a minute to die away, in which a loud low tone builds up louder than it came in.
    {"dLaebrakHouk", kUsualBoundDb, true},
    // At full Regen its saturation gives quiet repeats back part of the loss on the tape, so the
    // echoes fade by only about 1.3 dB a second; after loud input its level control first holds
    // the tail at a steady level for some seconds.
    {"dKrikvoulKN", kUsualBoundDb, true},
    // Filters whose coefficient follows the level of each sample: at either end of their
    // level control silence all but stops them, and the two interleaved state sets hold
    // what they last had, a tone at half the rate that fades only over minutes.
    {"Boagraem2", kUsualBoundDb, true},
    {"Vaebliand2", kUsualBoundDb, true},
    // With Input near the top, the faint noise that keeps silence out of denormal numbers
    // is raised by up to 80 dB and passes the filter as a quiet hiss.
    {"LSnotux", kUsualBoundDb, true},
    {"LSnotux2", kUsualBoundDb, true},
    {"LBoagraem2", kUsualBoundDb, true},
    // The same, raised further by the make-up gain when First and Last lie far apart.
    {"LZaekias", kUsualBoundDb, true},
    {"LZaekias2", kUsualBoundDb, true},
    // With BassSus at 1 the bottom of the band never rises to meet the sinking top, so
    // the upper filter comes to a stop and the output holds its last values.
    {"Vikriand", kUsualBoundDb, true},
    // Its regeneration feeds quiet repeats back up to three times louder, so the echo
    // keeps itself going, held at a bounded level by its sine curve.
    {"GloupraekFleikvork", kUsualBoundDb, true},
    // Ambiences and echoes whose feedback reaches unity at the top of its control.
    // At Feedbk 1 the two channels' shares of what is fed back add up to one: the sum of
    // the channels loses only what the pitch shifter's reads take, and the repeats ring on.
    {"Traflousvaex", kUsualBoundDb, true},
    // At Feedbck 1 its cross feedback gives back the share sqrt(taps / (taps + 1)) of the low
    // end of its tap sums on every pass (0.998 with 481 taps): the wash, and what stands at
    // DC in it, take a minute or more to die away.
    {"TwoatetJykrilt2", kUsualBoundDb, true},
    // With long runs of taps and high Feedback its loop gives back about as much as it
    // takes around its band-pass at 1 kHz, held by its sine: the ring sustains itself.
    {"TwoatetJykrilt3", kUsualBoundDb, true},
};

// The effects built to keep an offset once the input stops.
inline const char* const kHoldsAnOffsetByDesign[] = {
    // A steady control voltage: its offset is what it makes.
    "GTTriasvaend",
    // Its feedback term keeps a constant in the loop, so with Atmosph above 0 silence settles
    // to a small constant rather than to zero.
    "Trumut2",
    // Reverbs whose cross feedback smooths the magnitude of its last value: the rectified
    // share builds an offset in the tail that fades only with it (0.2 ten seconds after a
    // second of a full-scale tone in SnaerkDwagrerv, whose tail lasts some 35 s; 0.04 six
    // seconds after full-scale noise in dZheshisZhian2 at Regen 1).
    "SnaerkDwagrerv",
    "dZheshisZhian2",
    // Consoles.
    // The bare console pair: at Center 0 the accumulator does not leak and is held within
    // full scale only by its limit, so what it holds when the input stops stays as an
    // offset; Center is the pair's DC suppression, and a low one drains it slowly.
    "R5PryrkKrizz",
    "R5PryrkKvoashaeng",
    // Lo-fi effects.
    // Integrators held in check by a cubic leak, freed of DC by a high-pass near 0.01 Hz: what
    // they gathered drains only slowly once the input stops (0.02 two seconds after full-scale
    // noise at Wreck 1, 0.02 to 0.07 across the rates).
    "Koaplougu",
};

// Controls whose move leaves what the effect already holds as it is, by design: a network
// that runs at the rate the control sets keeps its lines when that rate changes, and a
// freeze keeps what it caught. A tail in the effect when such a control moves plays out as
// the new setting plays it, far longer than what the same setting lets in when held from
// the start (a slow network averages loud noise away before it enters). After these moves
// the tail is not held against the setting held; bursts still are.
struct KeptOnAMove
{
    const char* effect;
    const char* control; // the control's name as the effect shows it
};

inline const KeptOnAMove kKeepsWhatItHoldsOnAMove[] = {
    // Reverbs whose network runs at the rate its control sets: at the slowest rate its
    // lines last from half a minute to minutes, so a tail in the network when the control
    // comes down rings on for many minutes (hours at the default Replace of the Snaerk
    // pair and Dravazz3).
    {"dBoaZouk", "Poarkviark"},
    {"dLypung", "Poarkviark"},
    {"dZheshisZhian2", "Poarkviark"},
    {"dZheshisZhian", "PoarkViark"},
    {"dGavroalm140", "PoarkViark"},
    {"dGavroalm240", "PoarkViark"},
    {"dKvouglolt2", "DownRez"},
    {"SnaerkBrex", "Poarkviark"},
    {"SnaerkFa", "Poarkviark"},
    {"Dravazz3", "Poarkviark"},
    {"dKvovrix", "Poarkviark"},
    {"dFeibrouk", "Poarkviark"},
    {"dGyfloumVrikvaedax", "Poarkviark"},
    {"dKvouglolt", "DownRez"},
    {"dReibykres3", "PoarkViark"},
    {"dReibykres4", "Poarkviark"},
    {"dReibykres5", "Poarkviark"},
    {"SkifliaskJoal", "PoarkViark"},
    // Controls of what enters a reverb's network (an input gain, a filter before the tank,
    // a Dry/Wet that sets how much goes in): turned to an end that lets little in, they
    // leave what the network already holds to ring out as it always does, as a send
    // turned down does. The end held from the start lets in far less, so its tail is
    // quieter by as much, not shorter.
    {"dGavroalm140", "Input"},
    {"dGavroalm240", "Input"},
    {"Dravazz2", "Drive"},
    {"Krikvoul", "Liteness"},
    {"SkifazzSnaerk", "Dry/Wet"},
    {"dGyfloumVrikvaedax", "Filter"},
    {"dReibykres5", "Filter"},
    // Its chorus grid is clocked by Poarkviark and keeps what its lines hold when the
    // clock changes: an ensemble sounding when Poarkviark comes down rings on for some
    // forty minutes.
    {"ZhezzSverk", "Poarkviark"},
    // At the end of Replace that lets no new input in, the loop keeps what it holds
    // without loss: a tail in the network when Replace gets there is held, a freeze.
    {"Dravazz", "Replace"},
    {"Dravazz3", "Replace"},
    {"SnaerkBrex", "Replace"},
    {"SnaerkFa", "Replace"},
    // Click sources: their clock counts on through a move of Tempo, so where the next
    // ticks land depends on when it moved; a tick that falls in the last second of the
    // tail where the setting held puts none is how the clock keeps time.
    {"BolBriadreing", "Tempo"},
    {"BolBriadreing2", "Tempo"},
    {"BolBriadreing3", "Tempo"},
    // Amp simulations.
    // Its dub and sub resonators hold a level of their own and keep it (carried to the new
    // limit) when Dub or Sub moves; its very slow DC remover, which follows the offset they
    // give, takes ten seconds and more to settle after a move changes it.
    {"ZhosPlam", "Dub"},
    {"ZhosPlam", "Sub"},
    // Bass generators.
    // In silence its integrator keeps stepping between about +pull and 0 and drifts with the
    // faint input that keeps it clear of denormals, so every couple of seconds its tiny
    // offset (near -80 dBFS) jumps by a step of about its own size; when the steps fall
    // depends on where the integrator stood when a control feeding it moved.
    {"MapriVrourv", "Root Note"},
    {"MapriVrourv", "SubOctave"},
    {"MapriVrourv", "Frequency"},
};

// Controls that glide across each block, of effects that at some setting between the ends of
// the sweep's moves give more than at either end: a move of such a control passes through
// that setting, and its bursts are held against it as well, held from the start.
struct PassedThrough
{
    const char* effect;
    const char* control; // the control's name as the effect shows it
    float value;         // the setting the glide passes through
};

inline const PassedThrough kGlidesThroughLouderSettings[] = {
    // Lo-fi effects.
    // Just above 1 bit its grid rounds quiet input to whole steps, mostly downward: the
    // sweep's -20 dBFS noise comes out near 1.3 bits at up to -8 dBFS, where 1 bit and 16
    // bits give -20 dBFS at most.
    {"PoarkViark3", "Rez", 0.02f},
};

// The effects whose peak at other rates lies further above the one at 48 kHz than the rate
// sweep's usual allowance, by how they are built, with the allowance they take instead.
struct RateAllowance
{
    const char* effect;
    double allowanceDb;
};

inline const RateAllowance kLouderAtOtherRatesByDesign[] = {
    // Tape colour: its band split alternates two one-pole states, each stepped every other
    // frame by a share divided by the rate factor, so the split lies lower in the band as
    // the rate rises, and at the top of Intense the cubic term of the larger high band
    // lifts full-scale noise to +18 dBFS at 88.2 kHz and +21 dBFS from 176.4 kHz up (+4.6
    // at 48 kHz).
    {"LyvrutRiplas", 18.0},
    // Tone control: Air's boost grows with the rate so that the audible top keeps its lift
    // at every rate (a 10 kHz tone comes out within a decibel alike from 44.1 to 384 kHz). Full-scale noise
    // at 384 kHz has nearly all its power above the audible band, and the top band takes
    // it whole: at the top of Air it peaks at +45 dBFS there, +29 at 48 kHz.
    {"Toakoukeisk", 18.0},
    // Compressor: at the top of BassBlm its detectors' low-passes follow the signal exactly
    // at 44.1 kHz and below, so the detectors hear nothing and the make-up alone acts (+24
    // dBFS on full-scale noise at the top of Squish); at 48 kHz their share, divided by the
    // rate factor, stays below 1 and the top of the band still drives the compression (+4
    // dBFS).
    {"DugiakToaflum", 21.0},
    // Air equalisers.
    // Its full Air gain rises with the rate (16.5 at 48 kHz, 34 at 192 kHz, 62 at 384 kHz),
    // which holds the lift of the audible top near +23 dB at every rate; the ultrasonic
    // band it lifts as much makes full-scale noise at 384 kHz peak 16 dB above 48 kHz.
    {"Rilt3", 18.0},
};

inline double rateAllowanceFor(const std::string& name, double usualDb)
{
    for (const RateAllowance& a : kLouderAtOtherRatesByDesign)
        if (name == a.effect) return std::max(usualDb, a.allowanceDb);
    return usualDb;
}

// The effects that meet the start of their input as an attack, by design: a fresh instance
// hears it as it hears any sound after silence, so the fresh start is not held to what it
// goes on at.
inline const char* const kStartsAsAnAttackByDesign[] = {
    // Transient designer: the ratio of its fast to its slow follower pushes every attack
    // out, by up to some 60 dB at the top of Robryng, and its followers start from silence.
    "Robryng",
};

// The effects whose wet signal is lifted near half the rate by design and that play back
// what they stored once the input stops: their echo carries the lift they gave the input
// while it played. After the input their band at half the rate is held against what they
// gave there while it played, not against the input itself; a state that freezes into a
// tone there still stands out above both.
inline const char* const kEchoesItsLiftAtHalfTheRate[] = {
    // Pitch shifters and triplers on a ring of integer words: their treble stage (the
    // alternating pair filter) lifts noise near half the rate some 20 dB before the ring,
    // and the ring's voices and its wrap at standstill replay it for up to a ring length.
    "KoumuzzBejourk",
    "MiazoukTysulm",
};

// The effects built to count their delay lengths in frames: at every rate (lengths that do
// not follow the rate at all), or below 44.1 kHz only (a reduced-rate engine that keeps its
// times from 44.1 kHz up and runs on every frame below 88.2 kHz). At 22.05 kHz their echoes
// come twice as late and their tails last twice as long in seconds; where the lengths are
// frames at every rate, at 192 kHz their repeats come four times as often. Where their
// lengths are frames, their input and tail are rendered as many frames long as at 48 kHz,
// and held against 48 kHz over those frames.
struct CountedInFrames
{
    const char* effect;
    bool atEveryRate; // not only below 44.1 kHz
};

inline const CountedInFrames kCountsItsLengthsInFrames[] = {
    // Ambiences, echoes and reverb networks of fixed lengths in frames.
    {"DugiakVoun", true},       // its taps lie at fixed distances, the last 1.48 s late at 22.05 kHz
    {"GiaskFleikvork", true},   // its echo is up to 44000 frames long; its regeneration above unity
                                // climbs once a pass, four times as fast in seconds at 192 kHz
    {"GrytryrkJoal", false},    // its rooms' line lengths are frames of its network
    {"TwoatetJykrilt3", false}, // its taps are ticks, one a frame below 88.2 kHz
    {"dKrikvoulKN", false},     // its chamber network's lines are frames of its wet path
    {"ZhudwomJoal", false},     // its blur network's lines are frames
    // Plates whose network runs once per frame below 88.2 kHz, with its lengths and the
    // steps of its level riders counted in frames.
    {"dGavroalmC", false},
    {"dGavroalmR", false},
};

// The click sources, which keep time whatever comes in.
inline const char* const kClickSources[] = {"BolBriadreing", "BolBriadreing2", "BolBriadreing3"};

// The effects that make sound of their own: noise sources and dithers, whose noise stays
// when the input stops, and the click sources.
inline bool makesSoundOfItsOwn(const TavirRegistry::tqReg& record)
{
    for (const char* effect : kClickSources)
        if (record.name == effect) return true;
    return record.category == "Noise" || record.category == "Dithers";
}

inline const Exception* exceptionFor(const std::string& name)
{
    for (const Exception& e : kBuiltSo)
        if (name == e.effect) return &e;
    return nullptr;
}

// One effect under test with what it is allowed.
struct Subject
{
    const TavirRegistry::tqReg* record = nullptr;
    double boundDb = kUsualBoundDb;
    bool sustains = false;
    bool makesSound = false;                // of its own, whatever comes in
    bool holdsAnOffset = false;             // built to keep an offset once the input stops
    bool echoesItsHalfRateLift = false;     // lifts the band at half the rate and echoes it
    bool countsItsLengthsInFrames = false;  // below 44.1 kHz its tails last longer in seconds
    bool countsInFramesAtEveryRate = false; // above 48 kHz its repeats come sooner too
    std::vector<std::string> keptOnAMove;   // controls whose move keeps what it holds
    bool startsAsAnAttack = false;          // meets the start of its input as an attack

    bool keepsWhatItHoldsWhenMoving(const std::string& control) const
    {
        return std::find(keptOnAMove.begin(), keptOnAMove.end(), control) != keptOnAMove.end();
    }

    // Settings a control's glide passes through that a move of it is held against.
    std::vector<std::pair<std::string, float>> passedThrough;

    std::vector<float> settingsPassedBy(const std::string& control) const
    {
        std::vector<float> values;
        for (const auto& [name, value] : passedThrough)
            if (name == control) values.push_back(value);
        return values;
    }
};

inline Subject subjectNamed(const std::string& name)
{
    const TavirRegistry::Registry& all = TavirRegistry::registry();
    const auto index = all.find(name);
    Subject s;
    if (!index.has_value()) return s;
    s.record = &all.registry[static_cast<std::size_t>(*index)];
    const Exception* exception = exceptionFor(name);
    s.boundDb = exception != nullptr ? exception->boundDb : kUsualBoundDb;
    s.makesSound = makesSoundOfItsOwn(*s.record);
    s.sustains = (exception != nullptr && exception->sustains) || s.makesSound;
    for (const char* effect : kHoldsAnOffsetByDesign)
        if (name == effect) s.holdsAnOffset = true;
    for (const char* effect : kEchoesItsLiftAtHalfTheRate)
        if (name == effect) s.echoesItsHalfRateLift = true;
    for (const CountedInFrames& counted : kCountsItsLengthsInFrames)
        if (name == counted.effect)
        {
            s.countsItsLengthsInFrames = true;
            s.countsInFramesAtEveryRate = counted.atEveryRate;
        }
    for (const char* effect : kStartsAsAnAttackByDesign)
        if (name == effect) s.startsAsAnAttack = true;
    for (const KeptOnAMove& kept : kKeepsWhatItHoldsOnAMove)
        if (name == kept.effect) s.keptOnAMove.emplace_back(kept.control);
    for (const PassedThrough& passed : kGlidesThroughLouderSettings)
        if (name == passed.effect) s.passedThrough.emplace_back(passed.control, passed.value);
    return s;
}

inline std::vector<std::string> namesOfEffects()
{
    std::vector<std::string> names;
    for (const TavirRegistry::tqReg& record : TavirRegistry::registry().registry)
        names.push_back(record.name);
    return names;
}

inline std::string plainNameOfControl(const TavirRegistry::tqReg& record, int32 control)
{
    char text[64] = {};
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    effect->getParameterName(control, text);
    return text;
}

inline std::string nameOfControl(const TavirRegistry::tqReg& record, int32 control)
{
    return "\"" + plainNameOfControl(record, control) + "\"";
}

// A figure for a message, with as many decimals as it needs.
inline std::string shown(double value, int decimals = 1)
{
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

inline double toDb(double magnitude)
{
    return 20.0 * std::log10(magnitude + 1e-30);
}

// What is fed in: full-scale noise (every sample at the level, its sign at random, the
// same on every run), a low or a high sine, at a level.
struct Source
{
    enum Kind
    {
        Noise,
        LowSine,
        HighSine
    };
    Kind kind = Noise;
    double level = 1.0;
};

inline const char* nameOf(const Source& source)
{
    const bool full = source.level == 1.0;
    switch (source.kind)
    {
    case Source::Noise:
        return full ? "full-scale noise" : source.level == 0.1 ? "noise at -20 dBFS" : "silence";
    case Source::LowSine:
        return full ? "50 Hz sine" : "quiet 50 Hz sine";
    case Source::HighSine:
        return full ? "5 kHz sine" : "quiet 5 kHz sine";
    }
    return "";
}

inline constexpr Source kFullScaleNoise{Source::Noise, 1.0};
inline constexpr Source kQuietNoise{Source::Noise, 0.1};

inline void fill(const Source& source, double rate, int32 signalFrames, std::vector<double>& left,
                 std::vector<double>& right)
{
    std::fill(left.begin(), left.end(), 0.0);
    std::fill(right.begin(), right.end(), 0.0);
    uint32 seedL = 0x2545f491u;
    uint32 seedR = 0x9e3779b9u;
    for (int32 n = 0; n < signalFrames; ++n)
    {
        const auto i = static_cast<std::size_t>(n);
        if (source.kind == Source::Noise)
        {
            seedL = xorshift32(seedL);
            seedR = xorshift32(seedR);
            left[i] = (seedL & 0x80000000u) != 0 ? source.level : -source.level;
            right[i] = (seedR & 0x80000000u) != 0 ? source.level : -source.level;
        }
        else
        {
            const double hz = source.kind == Source::LowSine ? 50.0 : 5000.0;
            const double turn = 6.283185307179586 * hz * n / rate;
            left[i] = source.level * std::sin(turn);
            right[i] = source.level * std::sin(turn + 0.5);
        }
    }
}

// A control taken to a value before the block that starts at the frame is processed.
struct Move
{
    int32 frame;
    int32 control;
    float value;
};

inline constexpr int32 kBlock = 512;

// The output of one render of noise followed by silence, from a fresh instance built as
// the first of the module (so that its seeds are the same on every render).
struct Take
{
    double rate = 48000.0;
    int32 signalFrames = 0;
    std::vector<double> left;
    std::vector<double> right;
    int32 firstNonFinite = -1;
    int32 nonFiniteCount = 0;
    int32 size() const { return static_cast<int32>(left.size()); }
    bool finite() const { return firstNonFinite < 0; }
};

inline Take render(const TavirRegistry::tqReg& record, double rate, const Source& source,
                   double signalSeconds, double tailSeconds, const std::vector<float>& controls,
                   const std::vector<Move>& moves = {})
{
    Take take;
    take.rate = rate;
    take.signalFrames = static_cast<int32>(signalSeconds * rate);
    const int32 total = take.signalFrames + static_cast<int32>(tailSeconds * rate);
    take.left.assign(static_cast<std::size_t>(total), 0.0);
    take.right.assign(static_cast<std::size_t>(total), 0.0);
    fill(source, rate, take.signalFrames, take.left, take.right);

    restartLegacyRand();
    globalSampleRate = static_cast<float>(rate);
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    effect->sampleRate = static_cast<float>(rate);
    for (int32 i = 0; i < record.paramCount; ++i)
        effect->setParameter(i, controls[static_cast<std::size_t>(i) % controls.size()]);
    for (int32 done = 0; done < total; done += kBlock)
    {
        for (const Move& m : moves)
            if (m.frame == done) effect->setParameter(m.control, m.value);
        double* channels[2] = {take.left.data() + done, take.right.data() + done};
        effect->processDoubleReplacing(channels, channels, std::min(kBlock, total - done));
    }
    for (int32 n = 0; n < total; ++n)
        if (!std::isfinite(take.left[static_cast<std::size_t>(n)]) ||
            !std::isfinite(take.right[static_cast<std::size_t>(n)]))
        {
            if (take.firstNonFinite < 0) take.firstNonFinite = n;
            ++take.nonFiniteCount;
        }
    return take;
}

// The frame a block starts at, at or before the given time.
inline int32 blockAt(double seconds, double rate)
{
    return static_cast<int32>(seconds * rate) / kBlock * kBlock;
}

// The largest magnitude of both channels over [from, to).
inline double peakOf(const Take& t, int32 from, int32 to)
{
    double peak = 0.0;
    for (int32 n = std::max(0, from); n < std::min(to, t.size()); ++n)
        peak = std::max({peak, std::fabs(t.left[static_cast<std::size_t>(n)]),
                         std::fabs(t.right[static_cast<std::size_t>(n)])});
    return peak;
}

// Where that largest magnitude lies, in seconds.
inline double peakTimeOf(const Take& t, int32 from, int32 to)
{
    double peak = -1.0;
    int32 at = from;
    for (int32 n = std::max(0, from); n < std::min(to, t.size()); ++n)
    {
        const double m = std::max(std::fabs(t.left[static_cast<std::size_t>(n)]),
                                  std::fabs(t.right[static_cast<std::size_t>(n)]));
        if (m > peak)
        {
            peak = m;
            at = n;
        }
    }
    return at / t.rate;
}

// A stretch of the output: the level of what moves (RMS of both channels about their
// means, in dBFS) and the larger of the two channels' means.
struct Window
{
    double movingDb = -300.0;
    double offset = 0.0;
};

inline Window windowOf(const Take& t, int32 from, int32 count)
{
    double meanL = 0.0;
    double meanR = 0.0;
    for (int32 n = from; n < from + count; ++n)
    {
        meanL += t.left[static_cast<std::size_t>(n)];
        meanR += t.right[static_cast<std::size_t>(n)];
    }
    meanL /= count;
    meanR /= count;
    double sum = 0.0;
    for (int32 n = from; n < from + count; ++n)
    {
        const double l = t.left[static_cast<std::size_t>(n)] - meanL;
        const double r = t.right[static_cast<std::size_t>(n)] - meanR;
        sum += l * l + r * r;
    }
    return {10.0 * std::log10(sum / (2.0 * count) + 1e-30), std::max(std::fabs(meanL), std::fabs(meanR))};
}

// The density at half the sample rate over [from, to): the power of each 32-frame block
// turned by (-1)^n and summed, per frame. White noise reads its own power, a tone at half
// the rate its power and 15 dB more; in dB.
inline double halfRateDb(const Take& t, int32 from, int32 to)
{
    constexpr int32 kSpan = 32;
    double sum = 0.0;
    int32 blocks = 0;
    for (int32 b = from; b + kSpan <= to; b += kSpan)
    {
        double l = 0.0;
        double r = 0.0;
        for (int32 n = b; n < b + kSpan; ++n)
        {
            const double sign = (n & 1) != 0 ? -1.0 : 1.0;
            l += sign * t.left[static_cast<std::size_t>(n)];
            r += sign * t.right[static_cast<std::size_t>(n)];
        }
        sum += (l * l + r * r) / (2.0 * kSpan);
        ++blocks;
    }
    return 10.0 * std::log10(sum / std::max(1, blocks) + 1e-30);
}

// How a tail behaves once the input stopped: its loudest tenth of a second from half a
// second on; its last tenth of a second; the loudest tenth of a second of its last second
// (a source that keeps time shows there as it does); and what its last half second holds
// still, with the level of what moves about it.
struct Tail
{
    double loudestDb = -300.0;
    double endDb = -300.0;
    double lastSecondDb = -300.0;
    double offset = 0.0;
    double offsetMovingDb = -300.0;
};

inline Tail tailOf(const Take& t)
{
    const int32 window = static_cast<int32>(0.1 * t.rate);
    const int32 second = static_cast<int32>(t.rate);
    Tail tail;
    for (int32 from = t.signalFrames + static_cast<int32>(0.5 * t.rate); from + window <= t.size();
         from += window)
        tail.loudestDb = std::max(tail.loudestDb, windowOf(t, from, window).movingDb);
    tail.endDb = windowOf(t, t.size() - window, window).movingDb;
    for (int32 from = std::max(t.signalFrames, t.size() - second); from + window <= t.size(); from += window)
        tail.lastSecondDb = std::max(tail.lastSecondDb, windowOf(t, from, window).movingDb);
    const Window last = windowOf(t, t.size() - 5 * window, 5 * window);
    tail.offset = last.offset;
    tail.offsetMovingDb = last.movingDb;
    return tail;
}

// Whether a tail has fallen back toward silence: quiet, or well below its loudest stretch.
inline bool fellBack(const Tail& tail)
{
    return tail.endDb < kQuietDb || tail.endDb <= tail.loudestDb - kLeastFallDb;
}

// Whether a tail holds an offset: a mean beyond the bound that stands well above what moves
// about it (a slow swing in a ringing tail moves the mean of a short stretch as well).
inline bool holdsAnOffset(const Tail& tail)
{
    return tail.offset > kLargestHeldOffset && toDb(tail.offset) > tail.offsetMovingDb + 12.0;
}

// A render whose tail another, the same effect's reference, lets pass: this much louder at
// most where the two are compared.
inline constexpr double kTailMarginDb = 20.0;
// Below this a tail that keeps its level is inaudible, whatever the reference does.
inline constexpr double kInaudibleDb = -100.0;

// Whether a tail falls silent as its reference does: no louder than the reference and the
// margin, or inaudible, or quiet and still falling. The level compared is the loudest stretch
// of the last second of each.
inline bool fellAsTheReference(const Tail& tail, const Tail& reference)
{
    return tail.lastSecondDb <= reference.lastSecondDb + kTailMarginDb || tail.lastSecondDb < kInaudibleDb ||
           (tail.lastSecondDb < kQuietDb && tail.lastSecondDb <= tail.loudestDb - kLeastFallDb);
}

// The settings a control table is driven at: one value per control, repeated for effects
// with more.
struct Setting
{
    const char* name;
    std::vector<float> values;
};

// The checks every render at a fixed setting passes: finite, within the effect's bound, and,
// unless it is built to sustain, fallen back toward silence at the end without an offset.
inline void expectSoundAtAFixedSetting(const Subject& subject, const Take& take, const std::string& what)
{
    ASSERT_TRUE(take.finite()) << what << ": the output is no longer finite from "
                               << shown(take.firstNonFinite / take.rate, 3) << " s (" << take.nonFiniteCount
                               << " samples)";
    const double peakDb = toDb(peakOf(take, 0, take.size()));
    EXPECT_LE(peakDb, subject.boundDb) << what << ": the output peaks at " << shown(peakDb) << " dBFS";
    if (subject.sustains) return;
    const Tail tail = tailOf(take);
    const double tailSeconds = (take.size() - take.signalFrames) / take.rate;
    EXPECT_TRUE(fellBack(tail)) << what << ": the output still moves at " << shown(tail.endDb) << " dBFS "
                                << tailSeconds << " s after the input stopped (at most "
                                << shown(tail.loudestDb) << " dBFS in the tail)";
    if (!subject.holdsAnOffset)
    {
        EXPECT_FALSE(holdsAnOffset(tail))
            << what << ": the output holds an offset of " << shown(tail.offset, 3) << " " << tailSeconds
            << " s after the input stopped (what moves about it: " << shown(tail.offsetMovingDb) << " dBFS)";
    }
}

inline std::string valuesOf(const TavirRegistry::tqReg& record, const std::vector<float>& values)
{
    std::ostringstream text;
    text << "(";
    for (int32 i = 0; i < record.paramCount; ++i)
        text << (i > 0 ? ", " : "") << values[static_cast<std::size_t>(i) % values.size()];
    text << ")";
    return text.str();
}

inline std::string describe(const TavirRegistry::tqReg& record, const Setting& setting, double rate)
{
    std::ostringstream text;
    text << record.name << " at " << setting.name << " " << valuesOf(record, setting.values) << ", " << rate
         << " Hz";
    return text.str();
}

inline std::string effectParamName(const ::testing::TestParamInfo<std::string>& effect)
{
    return effect.param;
}
} // namespace taviromnivar::sweep
