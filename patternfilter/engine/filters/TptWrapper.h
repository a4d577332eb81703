#pragma once

#include "engine/Filter.h"
#include "engine/filters/TptEngine.h"

namespace vorla
{

// Adapts the multi-mode engine to the filter interface for "ftype" 10 to 37.
class TptWrapper final : public Filter
{
public:
    explicit TptWrapper(int engineType);

    void setMode(int m) override;
    void setSlope(int s) override;
    void updateCoefficients(double sampleRate, double cutoffHz, double resonance) override;
    void reset(double value) override;
    double processSample(double x) override;
    void processPair(Filter& right, double& left, double& rightSample) override;
    void setRampLength(int samples) override;
    void tickRamps() override;
    void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                  double cutoffRight, double resonanceRight, double& left, double& rightSample) override;

    const TptEngine& getEngine() const { return engine; }
    double getPreparedRate() const { return preparedRate; }

private:
    // updateCoefficients: the sample rate, the cutoff and the resonance to the engine.
    void takeControls(double sampleRate, double cutoffHz, double resonance);

    TptEngine engine;
    double preparedRate = 44100.0;
};

} // namespace vorla
