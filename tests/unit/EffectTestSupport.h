// What the effect tests share: effects built by name through the module's registry,
// stereo blocks run through either operation, a probe that sets and reads the dither
// seeds, the texts a host reads, and walkers over tables of registry records,
// parameters, displays and typed texts, and the checks of the per-sample frame.
#pragma once

#include "host/EffectConventions.h"
#include "host/Resources.h"
#include "host/StereoPair.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace taviromnivar::testing
{
// ---- Effects by name ------------------------------------------------------------------

inline const TavirRegistry::tqReg* recordOf(const std::string& name)
{
    auto& reg = TavirRegistry::registry();
    const auto position = reg.find(name);
    if (!position) return nullptr;
    return &reg.registry[static_cast<std::size_t>(*position)];
}

inline std::unique_ptr<TavirOmnivarBase> makeEffect(const std::string& name)
{
    const TavirRegistry::tqReg* record = recordOf(name);
    if (record == nullptr) return nullptr;
    return record->factory();
}

// A fresh instance of the record's effect built at the rate, which it reads as it is made
// as well as after; the rate in force for the rest is left as it was.
inline std::unique_ptr<TavirOmnivarBase> makeEffectAt(const TavirRegistry::tqReg& record, float rate)
{
    const float rateBefore = globalSampleRate;
    globalSampleRate = rate;
    std::unique_ptr<TavirOmnivarBase> fx = record.factory();
    globalSampleRate = rateBefore;
    fx->sampleRate = rate;
    return fx;
}

// ---- Seeds ----------------------------------------------------------------------------

inline constexpr uint32 kSeedL = 0x9e3779b9u;
inline constexpr uint32 kSeedR = 0x7f4a7c15u;

// A sample small enough to vanish in any comparison but large enough to pass the
// denormal guard, so that "silence" adds no seed-driven signal.
inline constexpr double kQuiet = 1e-20;

inline uint32 advancedBy(uint32 seed, std::size_t steps)
{
    for (std::size_t i = 0; i < steps; ++i) seed = xorshift32(seed);
    return seed;
}

// What the denormal guard puts in place of a silent sample.
inline double guardValue(uint32 seed)
{
    return static_cast<double>(seed) * 1.18e-17;
}

// The seed step written out from its definition, to check the shared one against.
inline uint32 stepSeed(uint32 x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The float dither written out from its definition: noise scaled to the exponent of
// the value rounded to float.
inline double ditheredByHand(double x, uint32 seed, double amplitude = 5.5e-36)
{
    int e = 0;
    std::frexp(static_cast<double>(static_cast<float>(x)), &e);
    return x + std::pow(2.0, e + 62) * ((static_cast<double>(seed) - 2147483647.0) * amplitude);
}

// Samples of every kind a proof to the bit must hold for: both zeros, both infinities,
// non-numbers of both signs, the smallest subnormals, the largest double, values at and
// just past unity, then count random values of either sign over seventy decades.
inline std::vector<double> edgeAndRandomDoubles(uint32 state, int count)
{
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  1.0,
                                  -1.0,
                                  1.0000001,
                                  -1.0000001};
    for (int i = 0; i < count; ++i)
    {
        state = xorshift32(state);
        const double mantissa = static_cast<double>(state) / 4294967296.0 + 0.5;
        state = xorshift32(state);
        const int exponent = static_cast<int>(state % 80u) - 70;
        values.push_back(std::ldexp((state & 1u) != 0 ? -mantissa : mantissa, exponent));
    }
    return values;
}

// Opens an effect's seeds to a test: set them to known values, read them back.
template <class Effect> class Probe : public Effect
{
public:
    using Effect::Effect;
    void setSeeds(uint32 seedLeft, uint32 seedRight)
    {
        this->ditherSeedL = seedLeft;
        this->ditherSeedR = seedRight;
    }
    uint32 seedL() const { return this->ditherSeedL; }
    uint32 seedR() const { return this->ditherSeedR; }
    // The effect as a whole, for tests that read its state.
    Effect& self() { return *this; }
};

// A probe that starts from a known rate and known seeds.
template <class Effect> class Seeded : public Probe<Effect>
{
public:
    explicit Seeded(float rate = 44100.0f, uint32 seedL = kSeedL, uint32 seedR = kSeedR)
    {
        this->sampleRate = rate;
        this->setSeeds(seedL, seedR);
    }
    // The rate comes first: seeds given in its place are refused rather than taken as a rate.
    Seeded(uint32 seedL, uint32 seedR, float rate = 44100.0f) = delete;
};

// Effects holding long rings or delay lines are built on the heap, at a given rate and
// with the given parameters set in order.
template <class Effect>
std::unique_ptr<Effect> makeAt(float sampleRate, std::initializer_list<std::pair<int32, float>> params = {})
{
    auto effect = std::make_unique<Effect>();
    effect->sampleRate = sampleRate;
    for (const auto& [index, value] : params) effect->setParameter(index, value);
    return effect;
}

template <class Effect>
std::unique_ptr<Probe<Effect>> probeAt(float sampleRate, uint32 seedL = 2000000000u,
                                       uint32 seedR = 3000000000u)
{
    auto effect = makeAt<Probe<Effect>>(sampleRate);
    effect->setSeeds(seedL, seedR);
    return effect;
}

// A fresh instance of an effect class at a given rate with the given parameters.
template <class Effect>
Probe<Effect> fresh(float rate, std::initializer_list<std::pair<int32, float>> params = {})
{
    Probe<Effect> fx;
    fx.sampleRate = rate;
    for (const auto& [index, value] : params) fx.setParameter(index, value);
    return fx;
}

// ---- Blocks ---------------------------------------------------------------------------

template <typename T> struct Stereo
{
    std::vector<T> left;
    std::vector<T> right;

    std::size_t size() const { return left.size(); }
};

// Two channels of the given length, every sample the same.
template <typename T> Stereo<T> filled(std::size_t frames, T fill = T(0))
{
    return {std::vector<T>(frames, fill), std::vector<T>(frames, fill)};
}

template <typename T> void processBlock(TavirOmnivarBase& fx, T** inputs, T** outputs, int32 frames)
{
    if constexpr (std::is_same_v<T, float>)
        fx.processReplacing(inputs, outputs, frames);
    else
        fx.processDoubleReplacing(inputs, outputs, frames);
}

// Processes the buffers in place, as the processor hands them over, through the
// operation of their sample type.
template <typename T> void processInPlace(TavirOmnivarBase& fx, Stereo<T>& buffers)
{
    T* channels[2] = {buffers.left.data(), buffers.right.data()};
    processBlock<T>(fx, channels, channels, static_cast<int32>(buffers.size()));
}

// The same, in consecutive blocks of the given sizes (cycled until the buffers end).
template <typename T>
void processInBlocks(TavirOmnivarBase& fx, Stereo<T>& buffers, const std::vector<int32>& blockSizes)
{
    std::size_t done = 0;
    std::size_t next = 0;
    while (done < buffers.size())
    {
        const std::size_t size = std::min<std::size_t>(
            static_cast<std::size_t>(blockSizes[next++ % blockSizes.size()]), buffers.size() - done);
        T* channels[2] = {buffers.left.data() + done, buffers.right.data() + done};
        processBlock<T>(fx, channels, channels, static_cast<int32>(size));
        done += size;
    }
}

// The render of a swaying tone with a non-number in the left channel at frame 2500, in
// blocks of odd and chunk-edge lengths, with the AVX forms switched on or off: for tests
// that the two forms of an effect give the same bits. settings(fx) moves its controls.
template <class Effect, typename T, class Settings>
Stereo<T> renderedWithLanes(bool wide, Settings&& settings)
{
    const bool wideBefore = wideLanesSwitchedOn;
    wideLanesSwitchedOn = wide;
    auto fx = probeAt<Effect>(48000.0f);
    settings(*fx);
    Stereo<T> buffers = filled<T>(3000);
    for (std::size_t n = 0; n < buffers.size(); ++n)
    {
        buffers.left[n] = static_cast<T>(1.3 * std::sin(0.031 * static_cast<double>(n)));
        buffers.right[n] = static_cast<T>(-0.4 * std::cos(0.017 * static_cast<double>(n)));
    }
    buffers.left[2500] = std::numeric_limits<T>::quiet_NaN();
    processInBlocks(*fx, buffers, {1, 7, 8, 9, 63, 64, 65, 200, 512});
    wideLanesSwitchedOn = wideBefore;
    return buffers;
}

// That an effect's AVX forms give the same bits as its plain ones over renderedWithLanes'
// render, in both channels, and that the channel without the non-number ends finite.
template <class Effect, typename T, class Settings> void expectLanesAgree(Settings&& settings)
{
    const Stereo<T> wide = renderedWithLanes<Effect, T>(true, settings);
    const Stereo<T> pairs = renderedWithLanes<Effect, T>(false, settings);
    ASSERT_EQ(wide.size(), pairs.size());
    EXPECT_EQ(std::memcmp(wide.left.data(), pairs.left.data(), wide.size() * sizeof(T)), 0);
    EXPECT_EQ(std::memcmp(wide.right.data(), pairs.right.data(), wide.size() * sizeof(T)), 0);
    EXPECT_TRUE(std::isfinite(wide.right.back()));
}

template <typename T> Stereo<T> runInPlace(TavirOmnivarBase& fx, std::vector<T> left, std::vector<T> right)
{
    right.resize(left.size());
    Stereo<T> buffers{std::move(left), std::move(right)};
    processInPlace(fx, buffers);
    return buffers;
}

template <typename T> Stereo<T> runConstant(TavirOmnivarBase& fx, std::size_t frames, T left, T right)
{
    return runInPlace<T>(fx, std::vector<T>(frames, left), std::vector<T>(frames, right));
}

inline Stereo<double> runDouble(TavirOmnivarBase& fx, std::vector<double> left, std::vector<double> right)
{
    return runInPlace<double>(fx, std::move(left), std::move(right));
}

inline Stereo<double> runDouble(TavirOmnivarBase& fx, const std::vector<double>& both)
{
    return runInPlace<double>(fx, both, both);
}

inline Stereo<float> runFloat(TavirOmnivarBase& fx, std::vector<float> left, std::vector<float> right)
{
    return runInPlace<float>(fx, std::move(left), std::move(right));
}

// A stereo signal held in double, run through the operation of T and read back.
template <typename T> Stereo<double> run(TavirOmnivarBase& fx, const Stereo<double>& in)
{
    const Stereo<T> out = runInPlace<T>(fx, std::vector<T>(in.left.begin(), in.left.end()),
                                        std::vector<T>(in.right.begin(), in.right.end()));
    return {std::vector<double>(out.left.begin(), out.left.end()),
            std::vector<double>(out.right.begin(), out.right.end())};
}

inline Stereo<double> runDouble(TavirOmnivarBase& fx, const Stereo<double>& in)
{
    return run<double>(fx, in);
}

inline Stereo<double> runFloat(TavirOmnivarBase& fx, const Stereo<double>& in)
{
    return run<float>(fx, in);
}

// The same signal on both channels, through the double operation; the left outputs.
inline std::vector<double> runMono(TavirOmnivarBase& fx, const std::vector<double>& signal)
{
    return runInPlace<double>(fx, signal, signal).left;
}

// Runs a block of no frames.
inline void runEmpty(TavirOmnivarBase& fx)
{
    double left = 0.25;
    double right = -0.25;
    double* channels[2] = {&left, &right};
    fx.processDoubleReplacing(channels, channels, 0);
}

// ---- Signals --------------------------------------------------------------------------

inline std::vector<double> constant(std::size_t frames, double value)
{
    return std::vector<double>(frames, value);
}

inline Stereo<double> constant(std::size_t frames, double left, double right)
{
    return {std::vector<double>(frames, left), std::vector<double>(frames, right)};
}

inline Stereo<double> impulse(std::size_t frames, double left, double right)
{
    Stereo<double> s = constant(frames, 0.0, 0.0);
    if (frames > 0)
    {
        s.left[0] = left;
        s.right[0] = right;
    }
    return s;
}

// A reproducible two-tone signal below full scale.
inline std::vector<double> testSignal(int n)
{
    std::vector<double> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = 0.6 * std::sin(0.37 * i) + 0.1 * std::cos(2.9 * i);
    return x;
}

// A reproducible signal of full-scale noise.
inline std::vector<double> noise(std::size_t frames, uint32 seed)
{
    std::vector<double> samples(frames);
    for (double& s : samples)
    {
        seed = xorshift32(seed);
        s = seedToUnit(seed) * 2.0 - 1.0;
    }
    return samples;
}

// Noise at the level: every sample at it, with the sign of noise() from the same seed.
inline std::vector<double> signNoise(std::size_t frames, uint32 seed, double level = 1.0)
{
    std::vector<double> samples(frames);
    for (double& s : samples)
    {
        seed = xorshift32(seed);
        s = (seed & 0x80000000u) != 0 ? level : -level;
    }
    return samples;
}

inline double relativeError(double a, double b)
{
    const double scale = std::max(std::fabs(a), std::fabs(b));
    return scale == 0.0 ? 0.0 : std::fabs(a - b) / scale;
}

inline bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
inline bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// ---- Texts a host reads ---------------------------------------------------------------

inline std::string nameOf(TavirOmnivarBase& fx, int32 index)
{
    char text[32] = "untouched";
    fx.getParameterName(index, text);
    return text;
}

inline std::string labelOf(TavirOmnivarBase& fx, int32 index)
{
    char text[32] = "untouched";
    fx.getParameterLabel(index, text);
    return text;
}

// The display at the stored value; "untouched" when the display leaves the buffer alone.
inline std::string displayOf(TavirOmnivarBase& fx, int32 index)
{
    char text[32] = "untouched";
    fx.getParameterDisplay(index, text);
    return text;
}

inline std::string displayOf(TavirOmnivarBase& fx, int32 index, float value)
{
    fx.setParameter(index, value);
    return displayOf(fx, index);
}

// The texts every effect takes from the template: its product string, the vendor and
// version, the plug-in category and the one program.
template <class Effect> void expectTemplateTexts(Effect& fx, const std::string& product)
{
    char text[64] = "";
    EXPECT_TRUE(fx.getProductString(text));
    EXPECT_EQ(std::string(text), product);
    EXPECT_TRUE(fx.getVendorString(text));
    EXPECT_STREQ(text, "tavirro");
    EXPECT_EQ(fx.getVendorVersion(), 1000);
    EXPECT_EQ(fx.getPlugCategory(), 1);
    fx.getProgramName(text);
    EXPECT_STREQ(text, "Default");
}

// ---- Registry records -----------------------------------------------------------------

struct RecordCase
{
    const char* name;
    const char* category;
    int32 qualityOrder;
    bool monoCapable;
    int32 paramCount;
    const char* releaseDate;
    std::vector<std::string> collections;
    const char* description;
};

// A record holds exactly what is given.
inline void expectRecordFields(const TavirRegistry::tqReg& record, const RecordCase& c)
{
    EXPECT_EQ(record.name, c.name);
    EXPECT_EQ(record.category, c.category);
    EXPECT_EQ(record.qualityOrder, c.qualityOrder);
    EXPECT_EQ(record.monoCapable, c.monoCapable);
    EXPECT_EQ(record.paramCount, c.paramCount);
    EXPECT_EQ(record.releaseDate, c.releaseDate);
    EXPECT_EQ(record.collections, c.collections);
    EXPECT_EQ(record.description, c.description);
    EXPECT_NE(record.factory, nullptr);
}

// The module's registry holds the record exactly as given.
inline void expectRegistered(const RecordCase& c)
{
    SCOPED_TRACE(c.name);
    const TavirRegistry::tqReg* record = recordOf(c.name);
    ASSERT_NE(record, nullptr);
    expectRecordFields(*record, c);
}

// The record's factory builds the effect it names (by the given name, the record's own
// when none is given), with as many parameters as the record counts: every index below
// the count answers, the one at the count stores nothing and answers nothing.
inline void expectFactoryBuilds(const RecordCase& c, const char* effectName = nullptr)
{
    SCOPED_TRACE(c.name);
    const TavirRegistry::tqReg* record = recordOf(c.name);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->factory, nullptr);
    std::unique_ptr<TavirOmnivarBase> fx = record->factory();
    ASSERT_NE(fx, nullptr);
    char text[32] = "untouched";
    EXPECT_TRUE(fx->getEffectName(text));
    EXPECT_STREQ(text, effectName != nullptr ? effectName : c.name);
    EXPECT_EQ(fx->sampleRate, globalSampleRate.load());
    for (int32 i = 0; i < c.paramCount; ++i) EXPECT_NE(nameOf(*fx, i), "untouched") << i;
    EXPECT_EQ(nameOf(*fx, c.paramCount), "untouched");
    fx->setParameter(c.paramCount, 0.75f);
    EXPECT_EQ(fx->getParameter(c.paramCount), 0.0f);
    EXPECT_FALSE(fx->canConvertParameterTextToValue(c.paramCount));
}

inline void expectRecords(std::span<const RecordCase> cases)
{
    for (const RecordCase& c : cases)
    {
        expectRegistered(c);
        expectFactoryBuilds(c);
    }
}

// The documentation text of an effect: headed by its description, with CR LF line ends.
inline void expectDocumentation(const std::string& name, const std::string& description)
{
    SCOPED_TRACE(name);
    const ResourceFilesystem docs = getDocResources();
    const std::string path = std::string("res/tqpdoc/") + name + ".txt";
    ASSERT_TRUE(isResourceFile(docs, path));
    const auto [begin, end] = openResourceFile(docs, path);
    const std::string text(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end));
    const std::string heading = std::string("# ") + description + "\r\n\r\n";
    EXPECT_EQ(text.substr(0, heading.size()), heading);
    EXPECT_GT(text.size(), heading.size() + 100);
    std::size_t bareLineFeeds = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) ++bareLineFeeds;
    EXPECT_EQ(bareLineFeeds, 0u);
}

// ---- Parameter tables -----------------------------------------------------------------

struct ParamCase
{
    const char* effect;
    int32 index;
    const char* name;
    const char* label;
    float defaultValue;
    const char* defaultDisplay; // nullptr where the display at the default is not checked
    bool typeable;
};

// Name, label, default, the display at the default and whether typed text is taken.
inline void expectParameters(std::span<const ParamCase> cases)
{
    for (const ParamCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " #" + std::to_string(c.index));
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(nameOf(*fx, c.index), c.name);
        EXPECT_EQ(labelOf(*fx, c.index), c.label);
        EXPECT_EQ(fx->getParameter(c.index), c.defaultValue);
        if (c.defaultDisplay != nullptr)
        {
            EXPECT_EQ(displayOf(*fx, c.index), c.defaultDisplay);
        }
        EXPECT_EQ(fx->canConvertParameterTextToValue(c.index), c.typeable);
    }
}

struct DisplayCase
{
    const char* effect;
    int32 index;
    float value;
    const char* text; // "untouched" when the display must leave the buffer alone
};

// The display after the value is stored, each case on a fresh instance.
inline void expectDisplays(std::span<const DisplayCase> cases)
{
    for (const DisplayCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " #" + std::to_string(c.index) + " at " +
                     std::to_string(c.value));
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(displayOf(*fx, c.index, c.value), c.text);
    }
}

struct TypedCase
{
    const char* effect;
    int32 index;
    const char* text;
    bool accepted;
    float stored; // the value written when accepted
};

// Typed text on a fresh instance: whether it is taken, and the value written; a refused
// text leaves the value as it was before the call.
inline void expectTypedTexts(std::span<const TypedCase> cases, float before)
{
    for (const TypedCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.effect) + " #" + std::to_string(c.index) + " '" + c.text + "'");
        auto fx = makeEffect(c.effect);
        ASSERT_NE(fx, nullptr);
        float value = before;
        EXPECT_EQ(fx->parameterTextToValue(c.index, c.text, &value), c.accepted);
        if (c.accepted)
        {
            EXPECT_FLOAT_EQ(value, c.stored);
        }
        else
        {
            EXPECT_EQ(value, before);
        }
    }
}

// An effect without parameters stores nothing at index 0 and answers nothing for it.
inline void expectNoParameters(const char* effect)
{
    SCOPED_TRACE(effect);
    auto fx = makeEffect(effect);
    ASSERT_NE(fx, nullptr);
    fx->setParameter(0, 0.7f);
    EXPECT_EQ(fx->getParameter(0), 0.0f);
    EXPECT_EQ(nameOf(*fx, 0), "untouched");
    EXPECT_EQ(labelOf(*fx, 0), "untouched");
    EXPECT_EQ(displayOf(*fx, 0), "untouched");
    float value = -7.0f;
    EXPECT_FALSE(fx->parameterTextToValue(0, "0.5", &value));
    EXPECT_EQ(value, -7.0f);
    EXPECT_FALSE(fx->canConvertParameterTextToValue(0));
}

// ---- The per-sample frame -------------------------------------------------------------

// Both seeds step once per frame, in the double and the float operation alike.
template <class Effect> void expectSeedsStepOncePerFrame(const std::vector<double>& signal)
{
    const std::size_t frames = signal.size();
    Seeded<Effect> fx64;
    runDouble(fx64, signal);
    EXPECT_EQ(fx64.seedL(), advancedBy(kSeedL, frames));
    EXPECT_EQ(fx64.seedR(), advancedBy(kSeedR, frames));
    Seeded<Effect> fx32;
    const std::vector<float> block(frames, 0.25f);
    runFloat(fx32, block, block);
    EXPECT_EQ(fx32.seedL(), advancedBy(kSeedL, frames));
    EXPECT_EQ(fx32.seedR(), advancedBy(kSeedR, frames));
}

// A block of no frames (or fewer) writes nothing and keeps the seeds.
template <class Effect> void expectNoFramesChangeNothing()
{
    Seeded<Effect> fx;
    double left = 0.25;
    double right = -0.25;
    double* channels[2] = {&left, &right};
    fx.processDoubleReplacing(channels, channels, 0);
    fx.processDoubleReplacing(channels, channels, -3);
    float leftF = 0.5f;
    float rightF = -0.5f;
    float* channelsF[2] = {&leftF, &rightF};
    fx.processReplacing(channelsF, channelsF, 0);
    EXPECT_EQ(left, 0.25);
    EXPECT_EQ(right, -0.25);
    EXPECT_EQ(leftF, 0.5f);
    EXPECT_EQ(rightF, -0.5f);
    EXPECT_EQ(fx.seedL(), kSeedL);
    EXPECT_EQ(fx.seedR(), kSeedR);
}

// Processing in place gives what separate output buffers get, and inputs are only read.
template <class Effect> void expectInPlaceMatchesSeparate(const std::vector<double>& signal)
{
    Seeded<Effect> inPlace;
    const Stereo<double> a = runDouble(inPlace, signal, signal);
    Seeded<Effect> separate;
    std::vector<double> inL = signal;
    std::vector<double> inR = signal;
    std::vector<double> outL(signal.size(), 9.0);
    std::vector<double> outR(signal.size(), 9.0);
    double* ins[2] = {inL.data(), inR.data()};
    double* outs[2] = {outL.data(), outR.data()};
    separate.processDoubleReplacing(ins, outs, static_cast<int32>(signal.size()));
    EXPECT_EQ(a.left, outL);
    EXPECT_EQ(a.right, outR);
    EXPECT_EQ(inL, signal);
}

enum class Side
{
    left,
    right
};

// Same seeds, same inputs exactly representable as float: the float result on the given
// side is the double result plus the dither of the advanced seed, rounded to float.
template <class Effect> void expectFloatIsTheDoubleDithered(const std::vector<double>& signal, Side side)
{
    std::vector<float> signalF;
    std::vector<double> signalD;
    for (double v : signal)
    {
        signalF.push_back(static_cast<float>(v));
        signalD.push_back(static_cast<double>(static_cast<float>(v)));
    }
    Seeded<Effect> fx64;
    const Stereo<double> d = runDouble(fx64, signalD, signalD);
    Seeded<Effect> fx32;
    const Stereo<float> f = runFloat(fx32, signalF, signalF);
    const std::vector<double>& wide = side == Side::left ? d.left : d.right;
    const std::vector<float>& narrow = side == Side::left ? f.left : f.right;
    const uint32 start = side == Side::left ? kSeedL : kSeedR;
    for (std::size_t i = 0; i < signalD.size(); ++i)
    {
        EXPECT_EQ(narrow[i], static_cast<float>(ditheredByHand(wide[i], advancedBy(start, i + 1)))) << i;
    }
}
} // namespace taviromnivar::testing
