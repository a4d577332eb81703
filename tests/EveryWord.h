// Walks every 32-bit word (every stride-th one, starting at 0) on all cores, for tests
// that hold a fast form to its reference on every input there is.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace taviromnivar::testing
{
inline constexpr std::uint64_t kEveryWord = std::uint64_t{1} << 32;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizer builds run slowly: every 97th word there, every one in the plain build.
inline constexpr std::uint64_t kWordStride = 97;
#else
inline constexpr std::uint64_t kWordStride = 1;
#endif

// The smallest word walked for which holds(word) is false, or kEveryWord when it holds
// for all of them.
template <class Holds> std::uint64_t firstWordFailing(std::uint64_t stride, const Holds& holds)
{
    const unsigned threads = std::max(std::thread::hardware_concurrency(), 1u);
    std::atomic<std::uint64_t> firstBad{kEveryWord};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < threads; ++w)
        pool.emplace_back(
            [&, w]
            {
                for (std::uint64_t u = w * stride; u < kEveryWord; u += threads * stride)
                {
                    if (!holds(static_cast<std::uint32_t>(u)))
                    {
                        std::uint64_t seen = firstBad.load();
                        while (u < seen && !firstBad.compare_exchange_weak(seen, u))
                        {
                        }
                        return;
                    }
                }
            });
    for (auto& t : pool) t.join();
    return firstBad.load();
}
} // namespace taviromnivar::testing
