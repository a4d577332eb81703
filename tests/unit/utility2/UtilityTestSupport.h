// Running an effect on a few frames of stereo audio in either precision, and a way to
// give an effect known dither seeds without changing how it is built.
#pragma once

#include "host/EffectFrame.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace taviromnivar
{
namespace utilitytest
{
// The effect under test with its seeds set by the test.
template <class Effect> class Seeded : public Effect
{
public:
    // The base constructor has already run, so these assignments replace the seeds and rate it
    // left. The members need this-> because the base class depends on a template parameter.
    explicit Seeded(uint32 seedL = 0x9e3779b9u, uint32 seedR = 0x7f4a7c15u, float rate = 44100.0f)
    {
        this->ditherSeedL = seedL;
        this->ditherSeedR = seedR;
        this->sampleRate = rate;
    }
    uint32 seedL() const { return this->ditherSeedL; }
    uint32 seedR() const { return this->ditherSeedR; }
};

// Both channels must have the same length: run() takes its frame count from left alone.
struct Stereo
{
    std::vector<double> left;
    std::vector<double> right;
};

// Copies the input into buffers of T, lets the effect overwrite them and widens the result to
// double; the caller's input stays unchanged. With float, samples are rounded before the effect
// sees them.
template <typename T> inline Stereo run(TavirOmnivarBase& fx, const Stereo& in)
{
    const std::size_t n = in.left.size();
    std::vector<T> l(in.left.begin(), in.left.end());
    std::vector<T> r(in.right.begin(), in.right.end());
    T* inputs[2] = {l.data(), r.data()};
    // These are the input buffers again, so the effect is tested processing in place.
    T* outputs[2] = {l.data(), r.data()};
    if constexpr (std::is_same_v<T, float>)
        fx.processReplacing(inputs, outputs, static_cast<int32>(n));
    else
        fx.processDoubleReplacing(inputs, outputs, static_cast<int32>(n));
    return Stereo{std::vector<double>(l.begin(), l.end()), std::vector<double>(r.begin(), r.end())};
}

inline Stereo runDouble(TavirOmnivarBase& fx, const Stereo& in)
{
    return run<double>(fx, in);
}
inline Stereo runFloat(TavirOmnivarBase& fx, const Stereo& in)
{
    return run<float>(fx, in);
}

inline Stereo constant(std::size_t n, double left, double right)
{
    return Stereo{std::vector<double>(n, left), std::vector<double>(n, right)};
}

inline Stereo impulse(std::size_t n, double left, double right)
{
    Stereo s = constant(n, 0.0, 0.0);
    // An empty block has no first sample to set, so n = 0 gives two empty channels.
    if (n > 0)
    {
        s.left[0] = left;
        s.right[0] = right;
    }
    return s;
}

// Returns "untouched" when the effect writes nothing, which tells an ignored index from an empty
// name.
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
// Leaves the parameter set, so later calls on the same effect see the new value.
inline std::string displayOf(TavirOmnivarBase& fx, int32 index, float value)
{
    fx.setParameter(index, value);
    char text[32] = "untouched";
    fx.getParameterDisplay(index, text);
    return text;
}

// Gives null for an unregistered name; otherwise the caller owns the instance.
inline std::unique_ptr<TavirOmnivarBase> create(const std::string& name)
{
    TavirRegistry::Registry& reg = TavirRegistry::registry();
    const auto position = reg.find(name);
    if (!position) return nullptr;
    return reg.registry[static_cast<std::size_t>(*position)].factory();
}
} // namespace utilitytest
} // namespace taviromnivar
