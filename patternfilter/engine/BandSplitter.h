#pragma once

// Three-band crossover: the filter works on the middle band, the outer bands are
// added back untouched. The three bands of every slope sum to an all-pass of the input.

namespace vorla
{

struct SvfSection
{
    double g = 0.0, k = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;
    double key = -1.0;

    void design(double fs, double fc, double q);
    void copyCoefficients(const SvfSection& o)
    {
        g = o.g;
        k = o.k;
        a1 = o.a1;
        a2 = o.a2;
        key = o.key;
    }
    // One sample; returns the band output and stores low in the reference.
    double tick(double x, double& low)
    {
        const double band = a1 * s1 + a2 * (x - s2);
        low = s2 + g * band;
        s1 = 2.0 * band - s1;
        s2 = 2.0 * low - s2;
        return band;
    }
    double lowpass(double x)
    {
        double low;
        tick(x, low);
        return low;
    }
    double highpass(double x)
    {
        double low;
        const double band = tick(x, low);
        return x - k * band - low;
    }
    double allpass(double x)
    {
        double low;
        const double band = tick(x, low);
        return x - 2.0 * k * band;
    }
};

class BandSplitter
{
public:
    void setup(float fs, float splitLow, float splitHigh, int slope);
    void process(int slope, const double* inL, const double* inR, double* lowL, double* lowR, double* midL,
                 double* midR, double* highL, double* highR, int count);
    void reset();

    bool isActive() const { return active; }
    double getLow() const { return low; }
    double getHigh() const { return high; }

private:
    struct Channel
    {
        SvfSection s[11];
        double apState = 0.0;
        double lp6Low = 0.0;
        double lp6High = 0.0;
    };

    void processSample(int slope, Channel& c, double x, double& lo, double& mid, double& hi) const;

    double high = 20000.0;
    double low = 20.0;
    bool active = false;
    Channel ch[2];
    double apCoeff = 0.0;
    double aHigh = 0.0, aHighInv = 1.0, aLow = 0.0, aLowInv = 1.0;
    double lastApLow = -1.0;
};

} // namespace vorla
