#pragma once

// The per-channel filter models behind the "ftype" choice. The processor drives each
// model per oversampled sample: updateCoefficients, processSample, then tickRamps.

#include "host/StereoPair.h"

#include <memory>

namespace vorla
{

// Glide of one coefficient toward its target.
struct CoefficientRamp
{
    double value = 0.0;
    double target = 0.0;
    double step = 0.0;
    int remaining = 0;
    int length = 0;
    bool first = true;

    void setTarget(double v)
    {
        // Already resting at a non-zero v with nothing left to glide: setting it again
        // would only restart a glide by +0, which leaves a non-zero value as it is.
        if (v == target && v == value && v != 0.0 && !first && (step == 0.0 || remaining == 0)) return;
        target = v;
        if (length <= 0 || first)
        {
            value = v;
            step = 0.0;
            remaining = 0;
            first = false;
        }
        else
        {
            remaining = length;
            // A target already reached glides by zero (of the difference's sign) without
            // the division.
            const double difference = v - value;
            step = difference == 0.0 ? difference : difference / length;
        }
    }

    void tick()
    {
        if (remaining > 0)
        {
            value += step;
            --remaining;
        }
    }

    // What setTarget(target) would leave untouched, returning at once; a tick keeps it so
    // (it moves nothing or adds a step of zero to a non-zero value), setTarget(target) too.
    bool resting() const
    {
        return target == value && value != 0.0 && !first && (step == 0.0 || remaining == 0);
    }

    void reset()
    {
        value = target;
        step = 0.0;
        remaining = 0;
        first = true;
    }

    // Whether setTarget(v) starts a glide that divides: not resting at v, not the first
    // target, a length above zero.
    bool glidesTo(double v) const
    {
        return length > 0 && !first &&
               !(v == target && v == value && v != 0.0 && (step == 0.0 || remaining == 0));
    }
};

// setTarget on the left channel's ramp and the right's, the two glides' divisions side by
// side. A difference of zero divided by a positive length keeps its sign, so dividing it
// gives the step setTarget gives without the division.
[[gnu::always_inline]] inline void setTargets(CoefficientRamp& left, CoefficientRamp& right, double vLeft,
                                              double vRight)
{
    if (left.glidesTo(vLeft) && right.glidesTo(vRight))
    {
        using taviromnivar::pairOf;
        using taviromnivar::StereoPair;
        const StereoPair step = (pairOf(vLeft, vRight) - pairOf(left.value, right.value)) /
                                pairOf(static_cast<double>(left.length), static_cast<double>(right.length));
        left.target = vLeft;
        right.target = vRight;
        left.remaining = left.length;
        right.remaining = right.length;
        left.step = step[0];
        right.step = step[1];
        return;
    }
    left.setTarget(vLeft);
    right.setTarget(vRight);
}

class Filter
{
public:
    virtual ~Filter() = default;
    virtual void setMode(int m) { mode = m; }
    virtual void setDrive(double) {}
    virtual void setMorph(double m) { morph = m; }
    virtual void setSlope(int) {}
    virtual void updateCoefficients(double sampleRate, double cutoffHz, double resonance) = 0;
    virtual void reset(double value) = 0;
    virtual double processSample(double x) = 0;
    // The left channel through this model and the right through `right`, a model built
    // for the same "ftype", in place: what processSample gives for each. Models whose
    // chains are long step the two side by side.
    virtual void processPair(Filter& right, double& left, double& rightSample)
    {
        left = processSample(left);
        rightSample = right.processSample(rightSample);
    }
    virtual void setRampLength(int samples) = 0;
    virtual void tickRamps() = 0;
    // One oversampled sample of the left channel through this model and the right through
    // `right` (built for the same "ftype"): each model's coefficients, the pair in place,
    // then each model's ramps ticked. Models may take the steps without the calls between.
    virtual void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                          double cutoffRight, double resonanceRight, double& left, double& rightSample)
    {
        updateCoefficients(sampleRate, cutoffLeft, resonanceLeft);
        right.updateCoefficients(sampleRate, cutoffRight, resonanceRight);
        processPair(right, left, rightSample);
        tickRamps();
        right.tickRamps();
    }

    int getKind() const { return kind; }
    int getMode() const { return mode; }
    double getMorph() const { return morph; }

protected:
    explicit Filter(int kindIn) : kind(kindIn) {}

    int kind = 0;
    int mode = 0;
    double morph = 0.0;
};

// "Linear 12" (kind 0, one state-variable stage) and "Linear 24" (two stages in series).
class Linear final : public Filter
{
public:
    explicit Linear(int kindIn) : Filter(kindIn) {}

    void setDrive(double x) override;
    void updateCoefficients(double sampleRate, double cutoffHz, double resonance) override;
    void reset(double value) override;
    double processSample(double x) override;
    void processPair(Filter& right, double& left, double& rightSample) override;
    void setRampLength(int samples) override;
    void tickRamps() override;
    void stepPair(Filter& right, double sampleRate, double cutoffLeft, double resonanceLeft,
                  double cutoffRight, double resonanceRight, double& left, double& rightSample) override;

    double getDriveGain() const { return driveGain; }
    double getOutputGain() const { return outputGain; }
    double currentK() const { return k.value; }
    double currentG() const { return g.value; }

private:
    double stage(double in, double& ic1eq, double& ic2eq) const;
    // updateCoefficients' and tickRamps' steps, inline in the pair step.
    void takeControls(double sampleRate, double cutoffHz, double resonance);
    // The feedback k of a resonance, in this model's kind and mode.
    double feedbackFor(double resonance) const;
    // The coefficients made and what they were made of.
    void keepMade(double sampleRate, double cutoffHz, double resonance, double gv, double kv, double a1v,
                  double a2v, double a3v);
    // takeControls for this model's left channel and `other`'s right.
    void takeControlsPair(Linear& other, double sampleRate, double cutoffLeft, double resonanceLeft,
                          double cutoffRight, double resonanceRight);
    void tickGlides();
    // processPair's steps for a partner of the same kind and mode.
    void runPair(Linear& other, double& left, double& rightSample);

    double ic1eq1 = 0.0, ic2eq1 = 0.0, ic1eq2 = 0.0, ic2eq2 = 0.0;
    // The inputs of the last coefficients made and what they made: a cutoff that holds
    // still needs no new ones.
    double madeFs = -1.0, madeFc = -1.0, madeRes = -1.0;
    int madeMode = -1;
    double madeG = 0.0, madeK = 0.0, madeA1 = 0.0, madeA2 = 0.0, madeA3 = 0.0;
    // Every ramp rests at the coefficient made last: calls with the same inputs change
    // nothing, and neither do ticks, until new coefficients are made or a reset.
    bool restingOnMade = false;
    double driveGain = 1.0;
    double outputGain = 1.0;
    CoefficientRamp g, k, a1, a2, a3;
};

// Number of filter types the "ftype" choice offers.
constexpr int kNumFilterTypes = 38;

// Whether the type's cutoff places a filter's corner, rather than a vowel ("Formant"), a
// delay ("Comb", "Waveguides"), a gate's opening ("Vactrol LPG"), a shift ("FShifter") or a
// position between designs ("2D Morph").
constexpr bool cutoffSetsCorner(int ftype)
{
    return ftype != 15 && ftype != 16 && ftype != 31 && ftype != 33 && ftype != 34 && ftype != 35;
}

// Builds the model for one "ftype" index (out-of-range indices are clamped).
std::unique_ptr<Filter> createFilter(int ftype);

// One channel's model, built in storage held for the largest model, so that a change of
// type on the audio thread allocates nothing.
class FilterSlot
{
public:
    FilterSlot();
    ~FilterSlot();
    FilterSlot(const FilterSlot&) = delete;
    FilterSlot& operator=(const FilterSlot&) = delete;

    // Ends the model held and builds the one for this "ftype" index in its place.
    Filter& build(int ftype);

    Filter* get() const { return model; }
    Filter* operator->() const { return model; }
    explicit operator bool() const { return model != nullptr; }
    // How many models were built here (a change of type is one more).
    int builds() const { return buildCount; }

private:
    void* storage = nullptr;
    Filter* model = nullptr;
    int buildCount = 0;
};

} // namespace vorla
