/*
 * Renders an effect over the fixed input and boils the output down to one hash per run. digestsOf
 * walks kCases and calls digestOf, which picks the sample type and hands over to render; render
 * builds, drives and hashes one instance that dies with the call. The legacy generator and
 * globalSampleRate are shared by the whole process and set anew by render, so two renders must not
 * overlap in different threads.
 */
#include "EffectDigest.h"

#include "host/EffectConventions.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace taviromnivar::digest
{
namespace
{
template <typename T> std::uint64_t render(const TavirRegistry::tqReg& record, const DigestCase& run)
{
    // A fresh instance, built as the first one of the module would be.
    restartLegacyRand();
    // Set before the factory call, so that a constructor reading the global already finds this
    // run's rate.
    globalSampleRate = run.rate;
    std::unique_ptr<TavirOmnivarBase> effect = record.factory();
    effect->sampleRate = run.rate;

    const std::vector<double> inputL = inputChannel(0);
    const std::vector<double> inputR = inputChannel(1);
    std::vector<T> left(inputL.size()), right(inputR.size());
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        left[i] = static_cast<T>(inputL[i]);
        right[i] = static_cast<T>(inputR[i]);
    }

    OutputHash hash;
    int done = 0;
    for (int block = 0; done < kInputFrames; ++block)
    {
        // Block 0 has run at the defaults by now, so the controls jump while the effect already
        // holds signal.
        if (block == 1 && run.setting == Setting::Moved)
            for (int32 i = 0; i < record.paramCount; ++i) effect->setParameter(i, movedValue(i));
        // The last block is cut to the frames that are left: with 4090 done, a block of 64 becomes
        // 6, and the channel pointers stay inside the buffers.
        const int length = std::min(blockLength(block), kInputFrames - done);
        T* channels[2] = {left.data() + done, right.data() + done};
        if constexpr (std::is_same_v<T, float>)
            effect->processReplacing(channels, channels, length);
        else
            effect->processDoubleReplacing(channels, channels, length);
        done += length;
    }
    for (std::size_t i = 0; i < left.size(); ++i)
    {
        hash.add(left[i]);
        hash.add(right[i]);
    }
    return hash.value();
}

} // namespace

// 7 and 10 share no factor, so ten neighbouring controls get ten different values: index 1 gives
// 10 % 10 = 0 and so 0.05. The added 0.05 keeps both ends of the range out.
float movedValue(int32 index)
{
    // 0.35, 0.05, 0.75, 0.45, 0.15, 0.85, 0.55, 0.25, 0.95, 0.65, then again.
    return static_cast<float>((index * 7 + 3) % 10) * 0.1f + 0.05f;
}

std::uint64_t digestOf(const TavirRegistry::tqReg& record, const DigestCase& run)
{
    return run.precision == Precision::Float ? render<float>(record, run) : render<double>(record, run);
}

Digests digestsOf(const TavirRegistry::tqReg& record)
{
    Digests digests{};
    for (std::size_t i = 0; i < kCases.size(); ++i) digests[i] = digestOf(record, kCases[i]);
    return digests;
}

std::vector<const TavirRegistry::tqReg*> digestedEffects()
{
    std::vector<const TavirRegistry::tqReg*> effects;
    for (const TavirRegistry::tqReg& record : TavirRegistry::pendingRegistrations())
        effects.push_back(&record);
    // Records of equal name keep their registration order, so the list comes out the same each
    // time.
    std::stable_sort(effects.begin(), effects.end(),
                     [](const TavirRegistry::tqReg* a, const TavirRegistry::tqReg* b)
                     { return a->name < b->name; });
    return effects;
}

} // namespace taviromnivar::digest
