/*
 * Passes the double-precision filter interface on to a float engine, narrowing samples on the way
 * in and widening them on the way out. Controls go through takeControls, whether set alone or
 * within stepPair. The pair calls drive two engines together when both filters share a kind, and
 * otherwise fall back to the base class.
 */
#include "engine/filters/TptWrapper.h"

#include <algorithm>

namespace vorla
{

TptWrapper::TptWrapper(int engineType) : Filter(10)
{
    engine.setType(engineType);
}

void TptWrapper::setMode(int m)
{
    // The inherited mode is set along with the engine's, so the two agree.
    mode = m;
    engine.setMode(m);
}

void TptWrapper::setSlope(int s)
{
    engine.setSlope(s);
}

// Inline: the pair step takes it for both adapters at every sample.
[[gnu::always_inline]] inline void TptWrapper::takeControls(double fs, double fc, double res)
{
    if (fs != preparedRate)
    {
        engine.prepare(fs);
        preparedRate = fs;
    }
    engine.setCutoff(static_cast<float>(std::clamp(fc, 20.0, 20000.0)));
    // Resonance 0 gives 0.7071 and 1 gives 10; the 0.1 floor acts only below about -0.065.
    engine.setResonance(std::max(0.1f, static_cast<float>(res) * 9.292893f + 0.70710677f));
}

void TptWrapper::updateCoefficients(double fs, double fc, double res)
{
    takeControls(fs, fc, res);
}

// The value passed in is ignored.
void TptWrapper::reset(double)
{
    engine.reset();
}

double TptWrapper::processSample(double x)
{
    return static_cast<double>(engine.processSample(static_cast<float>(x)));
}

void TptWrapper::processPair(Filter& right, double& left, double& rightSample)
{
    // Kind 10 is this adapter's alone.
    if (right.getKind() != kind)
    {
        Filter::processPair(right, left, rightSample);
        return;
    }
    auto l = static_cast<float>(left), r = static_cast<float>(rightSample);
    // The cast is unchecked, so it relies on the kind test above.
    engine.processPair(static_cast<TptWrapper&>(right).engine, l, r);
    left = static_cast<double>(l);
    rightSample = static_cast<double>(r);
}

void TptWrapper::stepPair(Filter& right, double fs, double fcL, double resL, double fcR, double resR,
                          double& left, double& rightSample)
{
    if (right.getKind() != kind)
    {
        Filter::stepPair(right, fs, fcL, resL, fcR, resR, left, rightSample);
        return;
    }
    // Filter::stepPair's steps, called on the adapters themselves.
    auto& other = static_cast<TptWrapper&>(right);
    takeControls(fs, fcL, resL);
    other.takeControls(fs, fcR, resR);
    auto l = static_cast<float>(left), r = static_cast<float>(rightSample);
    engine.processPair(other.engine, l, r);
    left = static_cast<double>(l);
    rightSample = static_cast<double>(r);
    // Ramps advance after the sample, so this sample uses the values from before the tick.
    engine.tickPair(other.engine);
}

void TptWrapper::setRampLength(int n)
{
    engine.setRampLength(n);
}

void TptWrapper::tickRamps()
{
    engine.tick();
}

} // namespace vorla
