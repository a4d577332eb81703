/*
 * Convolves blocks of audio with an impulse response through zita-convolver, over up to kPaths
 * routes from an input to an output. configure and setPreset only store settings; initialize
 * fetches the response, resamples it to the host rate, lays out the routes and starts the
 * processor, after which process can run. The presence of fProcessor marks an engine as
 * initialised: process gives silence without it, and initialize refuses to run while it exists.
 * release drops the processor but keeps the settings, so the engine can be initialised again.
 */
#include "ConvolutionEngine.hpp"

#include "KeshFft.hpp"

#include <samplerate.h>
#include <zita-convolver.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <strings.h>

namespace kesh
{

namespace
{

// Serialises the set-up of every engine in the library.
std::mutex& setupMutex()
{
    // Built on first use, so an engine set up during static initialisation still finds a
    // constructed mutex.
    static std::mutex m;
    return m;
}

// Reads "<prefix>N" and stores N (0..3) in index; true when the key has the prefix.
bool indexedKey(const char* key, const char* prefix, int& index)
{
    const size_t n = std::strlen(prefix);
    if (strncasecmp(key, prefix, n) != 0) return false;
    const char* rest = key + n;
    char* end = nullptr;
    const long v = std::strtol(rest, &end, 10);
    // A key with the prefix but a bad index, such as "convolution.source.9" or
    // "convolution.source.1x", gives -1. The caller then reports the key as handled and stores
    // nothing.
    index = (end != rest && *end == '\0' && v >= 0 && v < ConvolutionEngine::kPaths) ? int(v) : -1;
    return true;
}

} // namespace

// Keeps only a pointer to the source, which must therefore outlive the engine's last initialize.
ConvolutionEngine::ConvolutionEngine(const ResponseSource& source) : fResponses(&source) {}

ConvolutionEngine::~ConvolutionEngine()
{
    release();
}

// Returns 1 for a key it knows, even when its index is out of range, and 0 for any other. A
// running processor is not touched: new values count from the next initialize.
int ConvolutionEngine::configure(const char* key, const char* value)
{
    if (key == nullptr) return 0;
    const char* v = value != nullptr ? value : "";
    int i = -1;
    if (strcasecmp(key, "convolution.ir.file") == 0)
    {
        fIrFile = v;
        fHasIrFile = true;
        return 1;
    }
    if (strcasecmp(key, "convolution.ir.preset") == 0)
    {
        fPreset = std::atoi(v);
        return 1;
    }
    if (strcasecmp(key, "convolution.maxsize") == 0)
    {
        const unsigned long size = std::strtoul(v, nullptr, 10);
        // Text that is not a number parses as 0 and so becomes 4096, the smallest size allowed.
        fMaxSize = uint32_t(std::clamp<unsigned long>(size, 4096, 4194304));
        return 1;
    }
    if (indexedKey(key, "convolution.source.", i))
    {
        if (i >= 0) fSource[i] = std::atoi(v);
        return 1;
    }
    if (indexedKey(key, "convolution.output.", i))
    {
        if (i >= 0) fOutput[i] = std::atoi(v);
        return 1;
    }
    if (indexedKey(key, "convolution.ir.channel.", i))
    {
        if (i >= 0) fIrChannel[i] = std::atoi(v);
        return 1;
    }
    if (indexedKey(key, "convolution.ir.gain.", i))
    {
        if (i >= 0) fGain[i] = float(std::atof(v));
        return 1;
    }
    if (indexedKey(key, "convolution.ir.delay.", i))
    {
        if (i >= 0) fDelay[i] = std::atoi(v);
        return 1;
    }
    return 0;
}

// Stores the two angles and leaves fPreset alone; a null angle counts as 0, which initialize takes
// as a chosen one.
int ConvolutionEngine::setPreset(const char* key, const char* elevation, const char* azimuth)
{
    if (key == nullptr || strcasecmp(key, "convolution.ir.preset") != 0) return 0;
    fElevation = elevation != nullptr ? std::atoi(elevation) : 0;
    fAzimuth = azimuth != nullptr ? std::atoi(azimuth) : 0;
    return 1;
}

// The factor is 1/48000 in single precision. 48000 is answered apart so that the result is exactly
// 1, which loadIrPreset tests by equality to skip resampling.
float ConvolutionEngine::resampleRatio(int hostRate) noexcept
{
    return hostRate == 48000 ? 1.0f : float(hostRate) * 2.0833333e-5f;
}

// Turns an interleaved 48 kHz response into one at hostRate. Returns -2 when memory runs out and 0
// otherwise. A converter error also returns 0, but with resultFrames at 0, which initialize
// rejects as an invalid response.
int ConvolutionEngine::loadIrPreset(const float* samples, uint32_t frames, uint32_t channels, int hostRate,
                                    std::vector<float>& result, uint32_t& resultFrames)
{
    resultFrames = frames;
    // Any host rate is fine: the response is resampled to it. Only a rate the converter cannot
    // reach is worth a message (below).
    const float r = resampleRatio(hostRate);
    try
    {
        // Rounded up, while the frame count offered to the converter is rounded down, so the
        // output always fits. 1000 frames at 44100 Hz make 918.75: room for 919, at most 918
        // written.
        result.assign(size_t(std::ceil(float(frames) * r)) * channels, 0.0f);
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "convolution: memory allocation failed for IR audio-file buffer.\n");
        return -2;
    }
    if (r == 1.0f)
    {
        std::copy(samples, samples + size_t(frames) * channels, result.begin());
        return 0;
    }
    std::vector<float> scratch(samples, samples + size_t(frames) * channels);
    SRC_DATA data{};
    data.data_in = scratch.data();
    data.data_out = result.data();
    data.input_frames = long(frames);
    // The product in single precision, as the ratio is.
    data.output_frames = long(int(float(frames) * r));
    data.end_of_input = 1;
    data.src_ratio = double(r);
    const int error = src_simple(&data, SRC_SINC_BEST_QUALITY, int(channels));
    resultFrames = error == 0 ? uint32_t(data.output_frames_gen) : 0;
    // At r times the rate the response has r times as many taps, each as large as before: it would
    // sound r times as loud (+18 dB at 384 kHz, -0.7 dB at 44.1 kHz). Scaled by 1 / r it keeps
    // the response it has at 48 kHz.
    const float keep = 1.0f / r;
    for (size_t i = 0; i < size_t(resultFrames) * channels; ++i) result[i] *= keep;
    if (error != 0)
        std::fprintf(stderr, "convolution: samplerate mismatch preset:%d host:%d (%s)\n", 48000, hostRate,
                     src_strerror(error));
    return 0;
}

// Common exit for a failed set-up. Dropping the half-built processor matters: if it stayed, the
// next initialize would stop at "already initialized".
int ConvolutionEngine::fail(const char* message, std::vector<float>& samples)
{
    std::fprintf(stderr, "%s", message);
    samples.clear();
    samples.shrink_to_fit();
    if (fProcessor)
    {
        fProcessor->cleanup();
        fProcessor.reset();
    }
    fResponseFrames = 0;
    return -1;
}

// Lays out the routes for a response of n channels. Sources, outputs and channels count from 1,
// and 0 marks an unused route. Earlier routing is overwritten, while the gains and delays per
// route stay as configured.
void ConvolutionEngine::rebuildPaths(uint32_t n, uint32_t inputs, uint32_t outputs)
{
    const uint32_t p = inputs * outputs;
    for (int i = 0; i < kPaths; ++i) fSource[i] = fOutput[i] = fIrChannel[i] = 0;
    // Leaves before the remainders below would divide by zero.
    if (inputs == 0 || outputs == 0) return;
    // Too few channels for every input and output pair, so inputs and outputs are paired off. With
    // 2 channels, 2 inputs and 2 outputs, channel 1 runs from input 1 to output 1 and channel 2
    // from input 2 to output 2.
    if (n < p)
    {
        for (uint32_t j = 0; j < std::min<uint32_t>(n, kPaths); ++j)
        {
            fIrChannel[j] = int(j) + 1;
            fSource[j] = int(j % inputs) + 1;
            fOutput[j] = int(((j + j / inputs) % inputs) % outputs) + 1;
        }
        // A mono response serves a second route too: with 2 inputs and 2 outputs, both sides are
        // convolved with channel 1.
        if (n == 1)
        {
            fIrChannel[1] = 1;
            fSource[1] = int(1 % inputs) + 1;
            fOutput[1] = int(1 % outputs) + 1;
        }
        return;
    }
    // One channel for each pair, outputs running fastest. With 4 channels, 2 inputs and 2 outputs,
    // channels 1 to 4 carry 1 to 1, 1 to 2, 2 to 1 and 2 to 2 (input to output).
    for (uint32_t j = 0; j < std::min<uint32_t>(std::min(n, p), kPaths); ++j)
    {
        fIrChannel[j] = int(j) + 1;
        fOutput[j] = int(j % outputs) + 1;
        fSource[j] = int((j / outputs) % inputs) + 1;
    }
}

int ConvolutionEngine::initialize(int sampleRate, uint32_t inputs, uint32_t outputs, uint32_t blockSize)
{
    fBlockSize = blockSize;
    if (zita_convolver_major_version() != 4)
    {
        std::fprintf(stderr, "convolution: Zita-convolver version does not match.\n");
        return -1;
    }
    if (fProcessor)
    {
        std::fprintf(stderr, "convolution: already initialized.\n");
        return -1;
    }
    // A negative number means not chosen. For a two-channel source an elevation or azimuth is
    // enough; otherwise a preset number is needed.
    const bool headBuild = fResponses->channels == 2;
    const bool hasPreset = headBuild ? (fElevation >= 0 || fAzimuth >= 0 || fPreset >= 0) : fPreset >= 0;
    if (!fHasIrFile && !hasPreset)
    {
        std::fprintf(stderr, "convolution: No IR file was configured.\n");
        return -1;
    }

    // Held until return, failures included, because the convolver plans its FFTs during set-up and
    // FFTW's planner is shared by the whole process.
    std::lock_guard<std::mutex> lock(setupMutex());
    makeFftPlannerThreadSafe();
    fProcessor = std::make_unique<Convproc>();
    fProcessor->set_options(0);

    std::vector<float> preset;
    uint32_t presetFrames = 0;
    std::vector<float> samples;
    uint32_t frames = 0;
    if (!fResponses->fetch(fPreset, fElevation, fAzimuth, preset, presetFrames) ||
        loadIrPreset(preset.data(), presetFrames, fResponses->channels, sampleRate, samples, frames) != 0)
        return fail("convolution: failed to read IR preset.\n", samples);
    preset.clear();
    preset.shrink_to_fit();
    const uint32_t channels = fResponses->channels;
    if (frames == 0 || channels == 0) return fail("convolution: invalid IR file.\n", samples);

    const int maxDelay = std::max(0, *std::max_element(fDelay, fDelay + kPaths));
    // Room for the response behind the longest delay, capped at fMaxSize. 4000 frames with a delay
    // of 500 would need 4500; a cap of 4096 cuts the tail.
    const uint32_t length = std::min<uint32_t>(frames + uint32_t(maxDelay), fMaxSize);
    // Quantum, smallest and largest partition are all the block size, so the response is split
    // into equal partitions.
    if (fProcessor->configure(inputs, outputs, length, blockSize, blockSize, blockSize, fDensity) != 0)
        return fail("convolution: Cannot initialize convolution engine.\n", samples);

    std::vector<float> scratch;
    try
    {
        scratch.resize(frames);
    }
    catch (const std::bad_alloc&)
    {
        return fail("convolution: memory allocation failed for convolution buffer.\n", samples);
    }

    rebuildPaths(channels, inputs, outputs);
    for (int i = 0; i < kPaths; ++i)
    {
        if (fSource[i] == 0 || fOutput[i] == 0 || fIrChannel[i] == 0) continue;
        if (uint32_t(fIrChannel[i]) > channels || uint32_t(fSource[i]) > inputs ||
            uint32_t(fOutput[i]) > outputs)
            continue;
        // Picks one channel out of the interleaved frames. The gain is baked into the response
        // here, so changing it later takes a new initialize.
        for (uint32_t n = 0; n < frames; ++n)
            scratch[n] = samples[size_t(n) * channels + fIrChannel[i] - 1] * fGain[i];
        const int delay = std::max(0, fDelay[i]);
        // The part of the response that fits behind this delay: with length 4096 and delay 500,
        // 3596 of 4000 frames. The comparison keeps the unsigned subtraction from wrapping when
        // the delay reaches past the end.
        const uint32_t count =
            std::min<uint32_t>(frames, length > uint32_t(delay) ? length - uint32_t(delay) : 0);
        if (count > 0)
            fProcessor->impdata_create(uint32_t(fSource[i] - 1), uint32_t(fOutput[i] - 1), 1, scratch.data(),
                                       delay, delay + int(count));
    }
    samples.clear();
    samples.shrink_to_fit();
    if (fProcessor->start_process(0, 0) != 0) return fail("convolution: Cannot start processing.\n", samples);
    fResponseFrames = frames;
    return 0;
}

// Returns 0 without a processor, -1 for a block of another size than initialize was given, and
// otherwise frames, even when the block came out silent. The channel counts must not exceed those
// passed to initialize.
int ConvolutionEngine::process(const float* const* inputs, float* const* outputs, uint32_t inputCount,
                               uint32_t outputCount, uint32_t frames, float gain)
{
    if (!fProcessor)
    {
        clearOutputs(outputs, outputCount, frames);
        return 0;
    }
    // After a stop the processor waits for its work to end; check_stop lets it move on to the
    // stopped state.
    if (fProcessor->state() == Convproc::ST_WAIT) fProcessor->check_stop();
    if (frames != fBlockSize)
    {
        clearOutputs(outputs, outputCount, frames);
        return -1;
    }
    if (fProcessor->state() == Convproc::ST_PROC)
    {
        for (uint32_t c = 0; c < inputCount; ++c)
        {
            float* dst = fProcessor->inpdata(c);
            // The tiny offset keeps a silent input from decaying into denormal numbers, which are
            // slow to compute with.
            for (uint32_t i = 0; i < frames; ++i) dst[i] = inputs[c][i] + 1e-20f;
        }
        // A nonzero result means the convolver has flagged trouble; its output is then dropped and
        // the block is cleared below.
        if (fProcessor->process(true) == 0)
        {
            for (uint32_t c = 0; c < outputCount; ++c)
            {
                const float* src = fProcessor->outdata(c);
                if (gain == 1.0f)
                    std::copy(src, src + frames, outputs[c]);
                else
                    for (uint32_t i = 0; i < frames; ++i) outputs[c][i] = src[i] * gain;
            }
            return int(frames);
        }
    }
    clearOutputs(outputs, outputCount, frames);
    return int(frames);
}

void ConvolutionEngine::release()
{
    if (!fProcessor) return;
    fProcessor->stop_process();
    fProcessor->cleanup();
    fProcessor.reset();
    fResponseFrames = 0;
}

void ConvolutionEngine::clearOutputs(float* const* buffers, uint32_t count, uint32_t frames)
{
    for (uint32_t c = 0; c < count; ++c)
        if (buffers[c] != nullptr) std::fill(buffers[c], buffers[c] + frames, 0.0f);
}

// Returns the length of the file name, 0 for another key or when none was set, and -1 for a null
// argument or a buffer too small.
int ConvolutionEngine::querySetting(const char* key, char* buffer, int length) const
{
    if (key == nullptr || buffer == nullptr) return -1;
    if (strcasecmp(key, "convolution.ir.file") != 0) return 0;
    if (!fHasIrFile) return 0;
    // Equality fails as well, since the terminating zero needs a byte: a name of 10 characters
    // takes a buffer of 11.
    if (int(fIrFile.size()) >= length) return -1;
    std::memcpy(buffer, fIrFile.c_str(), fIrFile.size() + 1);
    return int(fIrFile.size());
}

// Once initialize has laid out the routes, the text shows those and not the routing given to
// configure.
std::string ConvolutionEngine::dumpSettings() const
{
    std::string text;
    char line[256];
    for (int i = 0; i < kPaths; ++i)
    {
        std::snprintf(line, sizeof line,
                      "convolution.ir.gain.%d=%e\nconvolution.ir.delay.%d=%d\nconvolution.ir.channel.%d=%d\n"
                      "convolution.source.%d=%d\nconvolution.output.%d=%d\n",
                      i, double(fGain[i]), i, fDelay[i], i, fIrChannel[i], i, fSource[i], i, fOutput[i]);
        text += line;
    }
    std::snprintf(line, sizeof line, "convolution.maxsize=%u", fMaxSize);
    text += line;
    return text;
}

// Takes over the running processor with the settings that describe it, fBlockSize among them,
// since process compares each block against it. The other engine keeps its settings but gives
// silence until initialised again. Each engine stays with its own response source.
void ConvolutionEngine::moveFrom(ConvolutionEngine& other)
{
    release();
    fProcessor = std::move(other.fProcessor);
    fResponseFrames = other.fResponseFrames;
    other.fResponseFrames = 0;
    fIrFile = other.fIrFile;
    fHasIrFile = other.fHasIrFile;
    fPreset = other.fPreset;
    fElevation = other.fElevation;
    fAzimuth = other.fAzimuth;
    std::copy(other.fSource, other.fSource + kPaths, fSource);
    std::copy(other.fOutput, other.fOutput + kPaths, fOutput);
    std::copy(other.fIrChannel, other.fIrChannel + kPaths, fIrChannel);
    std::copy(other.fDelay, other.fDelay + kPaths, fDelay);
    std::copy(other.fGain, other.fGain + kPaths, fGain);
    fMaxSize = other.fMaxSize;
    fDensity = other.fDensity;
    fBlockSize = other.fBlockSize;
}

} // namespace kesh
