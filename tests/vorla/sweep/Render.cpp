/*
 * Plays silence, seeded noise and silence again through a fresh plug-in processor, block by block,
 * and reduces the recorded stereo output to levels. The settings reach the processor directly or
 * through a saved state, then any later knob values and timed moves follow. The measuring
 * functions only read the finished recording, so one render can be measured over several time
 * spans. The noise depends on nothing but the job, so a job run twice gets the same input.
 */
#include "Render.h"

#include "engine/PluginProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vorlasweep
{
namespace
{
// A fixed sequence, the same in every build: uniform in [-1, 1).
class Uniform
{
public:
    explicit Uniform(std::uint64_t seed) : state(seed) {}
    double next()
    {
        // Unsigned arithmetic wraps at 2^64, which is the generator's modulus, so no explicit
        // reduction is needed.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat soonest and are dropped. The 53 bits left fit a
        // double exactly: 0 gives -1, and 2^53 - 1 gives 1 - 2^-52.
        return static_cast<double>(state >> 11) * 0x1p-52 - 1.0;
    }

private:
    std::uint64_t state;
};

// One channel's noise: uniform, or that through an eighth-order Butterworth low pass (four
// sections, each its own quality) for the audible band.
class NoiseChannel
{
public:
    NoiseChannel(std::uint64_t seed, const Job& run) : noise(seed), level(run.noiseLevel)
    {
        // White noise leaves the sections with all-zero coefficients, so next() must go round them
        // or it would return silence.
        if (run.noise == Noise::White) return;
        audible = true;
        // Keeps the power per hertz equal at all rates: at 192000 Hz the level doubles, four times
        // the power over four times the bandwidth.
        level *= std::sqrt(run.rate / 48000.0);
        // The second limit keeps the corner below half the rate; at 44100 Hz it gives 19845 Hz.
        const double corner = std::min(20000.0, 0.45 * run.rate);
        const double w = 2.0 * M_PI * corner / run.rate;
        for (std::size_t i = 0; i < sections.size(); ++i)
        {
            // The qualities fall from about 2.56 in the first section to about 0.51 in the last;
            // only together do they make the flat Butterworth response.
            const double q = 1.0 / (2.0 * std::sin(static_cast<double>(2 * i + 1) * M_PI / 16.0));
            const double alpha = std::sin(w) / (2.0 * q), a0 = 1.0 + alpha;
            Section& s = sections[i];
            // With b1 twice b0, each section has a gain of exactly one at zero frequency, so the
            // level in the passband is kept.
            s.b0 = s.b2 = (1.0 - std::cos(w)) / (2.0 * a0);
            s.b1 = 2.0 * s.b0;
            s.a1 = -2.0 * std::cos(w) / a0;
            s.a2 = (1.0 - alpha) / a0;
        }
    }

    double next()
    {
        double x = level * noise.next();
        if (!audible) return x;
        for (Section& s : sections)
        {
            const double y = s.b0 * x + s.z1;
            // Takes the old z2, so it has to come before the line that overwrites it.
            s.z1 = s.b1 * x - s.a1 * y + s.z2;
            s.z2 = s.b2 * x - s.a2 * y;
            x = y;
        }
        return x;
    }

private:
    struct Section
    {
        double b0 = 0.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0, z1 = 0.0, z2 = 0.0;
    };
    Uniform noise;
    double level;
    bool audible = false;
    std::array<Section, 4> sections{};
};

void setNormalised(vorla::VORLAAudioProcessor& proc, const std::string& id, float value)
{
    auto* p = proc.params.getParameter(id);
    // An id the processor does not have is skipped without notice, and that setting then has no
    // effect.
    if (p == nullptr) return;
    p->setValueNotifyingHost(value);
}

void setAll(vorla::VORLAAudioProcessor& proc, const Job& run)
{
    // The type comes as a plain index and is converted, while the job's settings are already in 0
    // to 1. They are applied after it, in their order, so the last one for an id stands.
    auto* type = proc.params.getParameter("ftype");
    type->setValueNotifyingHost(type->convertTo0to1(static_cast<float>(run.ftype)));
    for (const Setting& s : run.settings) setNormalised(proc, s.id, s.value);
}

void prepare(vorla::VORLAAudioProcessor& proc, const Job& run)
{
    proc.setRateAndBufferSizeDetails(run.rate, run.block);
    proc.prepareToPlay(run.rate, run.block);
}

// The state of a processor that has run with the job's settings for a block, as a host saves
// it with the project.
juce::MemoryBlock savedState(const Job& run)
{
    // A processor of its own, so that the one under test gets these settings only through the
    // saved state.
    vorla::VORLAAudioProcessor source;
    prepare(source, run);
    setAll(source, run);
    juce::AudioBuffer<float> silence(source.getTotalNumInputChannels(), run.block);
    silence.clear();
    juce::MidiBuffer midi;
    source.processBlock(silence, midi);
    juce::MemoryBlock state;
    source.getStateInformation(state);
    return state;
}
} // namespace

Output render(const Job& run)
{
    vorla::VORLAAudioProcessor proc;
    if (run.restore == Restore::No)
    {
        prepare(proc, run);
        setAll(proc, run);
    }
    else
    {
        const juce::MemoryBlock state = savedState(run);
        if (run.restore == Restore::AfterPrepare) prepare(proc, run);
        proc.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        if (run.restore == Restore::BeforePrepare) prepare(proc, run);
    }

    // These values arrive once the processor has run on its settings or restored state. The silent
    // blocks are not recorded and do not count towards the job's times.
    if (!run.knobs.empty())
    {
        // Longer than the blocks in which a pattern's levels hold the knobs.
        constexpr int kBlocksTaken = 8;
        juce::AudioBuffer<float> silence(proc.getTotalNumInputChannels(), run.block);
        juce::MidiBuffer none;
        for (int b = 0; b < kBlocksTaken; ++b)
        {
            silence.clear();
            proc.processBlock(silence, none);
        }
        for (const Setting& s : run.knobs) setNormalised(proc, s.id, s.value);
    }

    Output out;
    out.rate = run.rate;
    out.noiseStart = static_cast<int>(std::lround(run.leadSilence * run.rate));
    out.inputFrames = out.noiseStart + static_cast<int>(std::lround(run.noiseSeconds * run.rate));
    const int total = out.inputFrames + static_cast<int>(std::lround(run.silenceSeconds * run.rate));
    out.left.reserve(static_cast<std::size_t>(total));
    out.right.reserve(static_cast<std::size_t>(total));

    // The left noise changes with the filter type, the right is the same for all types, and the
    // two seeds differ so that the channels do not carry the same signal.
    NoiseChannel noiseL(0x5eed0001u + static_cast<std::uint64_t>(run.ftype), run), noiseR(0x5eed1002u, run);
    juce::AudioBuffer<float> buffer(proc.getTotalNumInputChannels(), run.block);
    juce::MidiBuffer midi;
    std::size_t nextMove = 0;
    std::vector<Move> moves = run.moves;
    // The loop below walks the moves once, in time order. Moves at the same time keep the job's
    // order, so the later one wins.
    std::stable_sort(moves.begin(), moves.end(),
                     [](const Move& a, const Move& b) { return a.time < b.time; });
    for (int done = 0; done < total;)
    {
        // Moves take effect only at block starts: at 48000 Hz with blocks of 512, a move at 0.01 s
        // (frame 480) is made before frame 512.
        while (nextMove < moves.size() && moves[nextMove].time * run.rate <= done)
        {
            setNormalised(proc, moves[nextMove].id, moves[nextMove].value);
            ++nextMove;
        }
        // The last block may be shorter. The job's block length must be above zero, or the loop
        // would not advance.
        const int length = std::min(run.block, total - done);
        buffer.setSize(buffer.getNumChannels(), length, false, false, true);
        for (int i = 0; i < length; ++i)
        {
            // The generators advance only inside the noise span, so a longer lead of silence does
            // not change the noise that follows.
            const bool noise = done + i >= out.noiseStart && done + i < out.inputFrames;
            buffer.setSample(0, i, noise ? static_cast<float>(noiseL.next()) : 0.0f);
            buffer.setSample(1, i, noise ? static_cast<float>(noiseR.next()) : 0.0f);
        }
        proc.processBlock(buffer, midi);
        midi.clear();
        for (int i = 0; i < length; ++i)
        {
            out.left.push_back(buffer.getSample(0, i));
            out.right.push_back(buffer.getSample(1, i));
        }
        done += length;
    }
    out.cutoff = proc.getCutoffValueLeft();
    out.resonance = proc.getResValueLeft();
    return out;
}

// Both times are in seconds, from counting from the start and tail back from the end. Samples that
// are not finite clear the flag and add nothing, but their frames still count in the averages, so
// look at finite before the levels.
Measures measure(const Output& out, double from, double tail)
{
    Measures m;
    m.cutoff = out.cutoff;
    m.resonance = out.resonance;
    const auto n = out.left.size();
    const auto fromFrame = static_cast<std::size_t>(std::max(0.0, from * out.rate));
    const auto tailFrames = std::min(n, static_cast<std::size_t>(tail * out.rate));
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        for (float v : {out.left[i], out.right[i]})
        {
            if (!std::isfinite(v))
            {
                m.finite = false;
                continue;
            }
            const double a = std::abs(static_cast<double>(v));
            m.peak = std::max(m.peak, a);
            if (i >= fromFrame) m.peakFrom = std::max(m.peakFrom, a);
            if (i >= n - tailFrames) sum += a * a;
        }
    }
    // An empty recording or a zero tail stops here, before the divisions, with the tail's figures
    // at their defaults.
    if (tailFrames == 0) return m;
    const auto frames = static_cast<double>(tailFrames);
    m.tailRms = std::sqrt(sum / (2.0 * frames));
    double meanL = 0.0, meanR = 0.0;
    for (std::size_t i = n - tailFrames; i < n; ++i)
    {
        if (std::isfinite(out.left[i])) meanL += out.left[i];
        if (std::isfinite(out.right[i])) meanR += out.right[i];
    }
    meanL /= frames;
    meanR /= frames;
    // A constant 0.5 in both channels gives an offset of 0.5 and a moving level of 0: 0.25 less
    // 0.5 * (0.25 + 0.25). Rounding could take that difference just below zero, hence the floor
    // under the root.
    m.tailOffset = std::max(std::abs(meanL), std::abs(meanR));
    // The power about the means: the mean square less the squared mean, channel by channel.
    m.tailMovingRms = std::sqrt(std::max(0.0, sum / (2.0 * frames) - 0.5 * (meanL * meanL + meanR * meanR)));
    return m;
}

double loudestRms(const Output& out, double from, double to, double window)
{
    const auto n = static_cast<double>(out.left.size());
    const auto length = static_cast<std::size_t>(std::max(1.0, std::round(window * out.rate)));
    const auto last = static_cast<std::size_t>(std::clamp(to * out.rate, 0.0, n));
    double loudest = 0.0;
    // Windows overlap by half, so a burst across one window's edge falls well inside the next:
    // 0.01 s at 48000 Hz is 480 frames in steps of 240. Only whole windows before the end count,
    // and the result is 0 when none fits. The step of at least one keeps a one-frame window
    // moving.
    for (auto first = static_cast<std::size_t>(std::clamp(from * out.rate, 0.0, n)); first + length <= last;
         first += std::max<std::size_t>(1, length / 2))
    {
        double sum = 0.0;
        for (std::size_t i = first; i < first + length; ++i)
            for (float v : {out.left[i], out.right[i]})
                if (std::isfinite(v)) sum += static_cast<double>(v) * static_cast<double>(v);
        loudest = std::max(loudest, std::sqrt(sum / (2.0 * static_cast<double>(length))));
    }
    return loudest;
}

double dB(double linear)
{
    // The floor makes digital silence read as -600 dB, a finite number that can still be compared.
    return 20.0 * std::log10(std::max(linear, 1e-30));
}
} // namespace vorlasweep
