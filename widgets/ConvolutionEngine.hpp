// Multi-channel impulse-response convolution for the convolution plug-ins: a keyed configuration,
// up to four input-to-output paths built from one built-in response (resampled to the host rate),
// and one zita-convolver processor run synchronously in the caller's thread, one partition per call.
// Set-up (initialize) allocates, resamples and plans; process only copies, convolves and scales.
#pragma once

#include "KeshResponses.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Convproc;

namespace kesh
{

class ConvolutionEngine
{
public:
    static constexpr int kPaths = 4;

    explicit ConvolutionEngine(const ResponseSource& source);
    ~ConvolutionEngine();
    ConvolutionEngine(const ConvolutionEngine&) = delete;
    ConvolutionEngine& operator=(const ConvolutionEngine&) = delete;

    // Sets one configuration key (case-insensitive); 1 for a known key, 0 otherwise.
    int configure(const char* key, const char* value);
    // Head build: "convolution.ir.preset" with the elevation and azimuth indexes; 1 when stored.
    int setPreset(const char* key, const char* elevation, const char* azimuth);
    // 0 on success, -1 on failure (the engine then has no processor).
    int initialize(int sampleRate, uint32_t inputs, uint32_t outputs, uint32_t blockSize);
    // Frames processed; 0 without a processor, -1 (silence) when frames is not the block size.
    int process(const float* const* inputs, float* const* outputs, uint32_t inputCount, uint32_t outputCount,
                uint32_t frames, float gain);
    void release();
    static void clearOutputs(float* const* buffers, uint32_t count, uint32_t frames);
    int querySetting(const char* key, char* buffer, int length) const;
    std::string dumpSettings() const;
    void moveFrom(ConvolutionEngine& other);

    // Copies a preset's samples, resampled to the host rate when it is not 48 kHz. 0 on success,
    // -2 when the result cannot be allocated.
    static int loadIrPreset(const float* samples, uint32_t frames, uint32_t channels, int hostRate,
                            std::vector<float>& result, uint32_t& resultFrames);
    // The resampling ratio for a host rate, as the engine computes it (single precision).
    static float resampleRatio(int hostRate) noexcept;
    // A response buffer is usable when it has data and a length.
    static bool hasData(const float* data, uint32_t frames) noexcept
    {
        return data != nullptr && frames != 0;
    }

    bool isRunning() const noexcept { return fProcessor != nullptr; }
    int presetIndex() const noexcept { return fPreset; }
    int elevationIndex() const noexcept { return fElevation; }
    int azimuthIndex() const noexcept { return fAzimuth; }
    uint32_t maximumSize() const noexcept { return fMaxSize; }
    uint32_t blockSize() const noexcept { return fBlockSize; }
    int pathSource(int i) const noexcept { return fSource[i]; }
    int pathOutput(int i) const noexcept { return fOutput[i]; }
    int pathChannel(int i) const noexcept { return fIrChannel[i]; }
    int pathDelay(int i) const noexcept { return fDelay[i]; }
    float pathGain(int i) const noexcept { return fGain[i]; }
    // Frames of the response the running processor was given (after resampling).
    uint32_t responseFrames() const noexcept { return fResponseFrames; }

private:
    void rebuildPaths(uint32_t channels, uint32_t inputs, uint32_t outputs);
    int fail(const char* message, std::vector<float>& samples);

    const ResponseSource* fResponses;
    std::unique_ptr<Convproc> fProcessor;
    std::string fIrFile;
    bool fHasIrFile = false;
    int fPreset = -1;
    int fElevation = -1;
    int fAzimuth = -1;
    int fSource[kPaths] = {1, 2, 3, 4};
    int fOutput[kPaths] = {1, 2, 3, 4};
    int fIrChannel[kPaths] = {1, 2, 3, 4};
    int fDelay[kPaths] = {0, 0, 0, 0};
    float fGain[kPaths] = {0.5f, 0.5f, 0.5f, 0.5f};
    uint32_t fMaxSize = 1048576;
    float fDensity = 0.0f;
    uint32_t fBlockSize = 0;
    uint32_t fResponseFrames = 0;
};

} // namespace kesh
