// Spectral noise reduction: a noise power spectrum measured from a capture ring, and a
// minimum-mean-square-error spectral-amplitude gain applied to each block in the frequency domain.
// Everything is allocated and planned at construction; process() allocates nothing.
#pragma once

#include "KeshFft.hpp"

#include <cstdint>

class NoiseReductionEngine
{
public:
    static constexpr int kSize = 4096; // transform size, and the longest block filtered at once
    static constexpr int kRingLength = 4096;
    static constexpr double kAlpha = 0.95;

    explicit NoiseReductionEngine(int sampleRate);
    ~NoiseReductionEngine();
    NoiseReductionEngine(const NoiseReductionEngine&) = delete;
    NoiseReductionEngine& operator=(const NoiseReductionEngine&) = delete;

    // capture 1: the input passes and is recorded into the ring (a profile every 2048 samples);
    // otherwise the block is filtered with the gain scaled by amount (0..1).
    void process(const float* input, float* output, float* ring, uint32_t frames, int capture, float amount);
    void captureNoiseProfile(const float* ring);
    // Filters frames (any number) in pieces of at most kSize.
    void applySpectralGain(const float* input, float* output, uint32_t frames, float amount);

    static double mmseGain(double xi, double d);
    static double mmseCorrection(double v);
    static double besselI0(double x);
    static double besselI1(double x);
    static double chebyshevSeries(double x, const double* coefficients, int count);
    static double windowValue(int i, int n, int shape);

    // Power of the latest profile in bin k (the noise estimate used by the gain).
    float noisePower(int k) const noexcept { return fNoiseMin[k] + (fNoiseMax[k] - fNoiseMin[k]) * 0.5f; }

private:
    void filterPiece(const float* input, float* output, uint32_t frames, float amount);

    int fSampleRate;
    double fWindow[2 * kSize];
    int fRingPosition = 0;
    int fBypass = 1;
    int fWarmedUp = 0;
    float* fTime;
    float* fSpectrum;
    float* fProfile;
    float* fProfileSpectrum;
    float fNoiseMax[2 * kSize];
    float fNoiseMin[2 * kSize];
    float fPrevGain[kSize / 2 + 1] = {};
    float fPrevPower[kSize / 2 + 1] = {};
    fftwf_plan fForward;
    fftwf_plan fInverse;
    fftwf_plan fProfilePlan;
};
