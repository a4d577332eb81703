// Parameter values the audio thread of a compact plug-in writes while a host thread reads them: the
// values as the last block left them (a state saved while audio may run takes them), and the
// outputs as the plug-in reported them (the editor draws them, also beyond the range the host sees).
// Each value is one atomic word: a reader gets one whole value the writer wrote, without a lock.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kesh::vst3
{

class SharedValues
{
public:
    // Values for `count` parameters, each `initial(i)` to begin with.
    template <class Initial> SharedValues(const uint32_t count, Initial&& initial) : SharedValues(count)
    {
        for (uint32_t i = 0; i < count; ++i) write(i, initial(i));
    }
    explicit SharedValues(uint32_t count);

    void write(uint32_t index, float value) noexcept;
    float read(uint32_t index) const noexcept;

private:
    std::unique_ptr<std::atomic<float>[]> fValues;
};

// An output as it is reported, to the editor and to the host: a value that is not finite gives
// the fallback (the parameter's default).
inline float reportedOutput(const float value, const float fallback) noexcept
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace kesh::vst3
