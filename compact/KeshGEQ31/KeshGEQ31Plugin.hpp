// Mono graphic equaliser: 29 third-octave bands in series and a master gain. Each band is a
// high-order Butterworth band equaliser with prescribed band edges, realised as a chain of
// fourth-order sections; a band at 0 dB is skipped.
#pragma once

#include "KeshEqDesigns.hpp"
#include "KeshPlugin.hpp"

START_NAMESPACE_DISTRHO

class KeshGEQ31Plugin : public Plugin
{
public:
    static constexpr uint32_t kBands = 29;
    static constexpr uint32_t kMaxSections = 21;
    static constexpr uint32_t kMaster = 0;
    static constexpr uint32_t kParameterCount = kBands + 1;

    struct Band
    {
        const char* name;
        double lower, upper;
        int32_t order; // half the filter order
    };
    static constexpr Band kBandTable[kBands] = {
        {"32Hz", 28.2, 35.5, 8},       {"40Hz", 35.5, 44.7, 8},       {"50Hz", 44.7, 56.2, 8},
        {"63Hz", 56.2, 70.8, 8},       {"79Hz", 70.8, 89.1, 8},       {"100Hz", 89.1, 112, 8},
        {"126Hz", 112, 141, 9},        {"158Hz", 141, 178, 9},        {"200Hz", 178, 224, 9},
        {"251Hz", 224, 282, 9},        {"316Hz", 282, 355, 9},        {"398Hz", 355, 447, 9},
        {"501Hz", 447, 562, 9},        {"631Hz", 562, 708, 9},        {"794Hz", 708, 891, 9},
        {"999Hz", 891, 1120, 9},       {"1257Hz", 1120, 1410, 9},     {"1584Hz", 1410, 1780, 9},
        {"1997Hz", 1780, 2240, 9},     {"2514Hz", 2240, 2820, 9},     {"3165Hz", 2820, 3550, 9},
        {"3986Hz", 3550, 4470, 9},     {"5017Hz", 4470, 5620, 9},     {"6318Hz", 5620, 7080, 10},
        {"7963Hz", 7080, 8910, 11},    {"10032Hz", 8910, 11200, 12},  {"12662Hz", 11200, 14100, 15},
        {"16081Hz", 14100, 17800, 20}, {"20801Hz", 17800, 22400, 20},
    };
    static constexpr const char* kSymbols[kBands] = {
        "band1",  "band2",  "band3",  "band4",  "band5",  "band6",  "band7",  "band8",  "band9",  "band10",
        "band11", "band12", "band13", "band14", "band15", "band16", "band17", "band18", "band19", "band20",
        "band21", "band22", "band23", "band24", "band25", "band26", "band27", "band28", "band29"};

    // Above this upper edge (radians per sample) a band cannot be built and is switched off.
    static constexpr float kHighestEdge = 2.984513f;

    KeshGEQ31Plugin();

    // One band's design, readable by tests: filter order (0 = off) and its coefficients.
    struct BandDesign
    {
        int32_t N = 0;
        double W = 0.0, D = 0.0, c0 = 0.0;
        double c[kMaxSections] = {};
        double k[kMaxSections] = {};
    };
    static BandDesign designBand(uint32_t band, float fs, float gainDb) noexcept;
    // One sample through a band with its section states.
    static double runBand(const BandDesign& d, double (*s)[4], double x) noexcept;
    const BandDesign& bandDesign(uint32_t band) const noexcept { return fDesigns[band]; }

protected:
    const char* getLabel() const override { return "KeshGEQ31"; }
    const char* getDescription() const override
    {
        return "31 band graphic equaliser, good for eq of live spaces, removing unwanted noise from a track "
               "etc.";
    }
    const char* getMaker() const override { return kesh::kMaker; }
    const char* getHomePage() const override { return kesh::kHomePage; }
    const char* getLicense() const override { return kesh::kLicense; }
    uint32_t getVersion() const override { return kesh::kVersion; }
    int64_t getUniqueId() const override { return kesh::fourCharCode("KG31"); }

    void initParameter(uint32_t index, Parameter& parameter) override;
    void initProgramName(uint32_t index, String& programName) override;
    float getParameterValue(uint32_t index) const override;
    void setParameterValue(uint32_t index, float value) override;
    void loadProgram(uint32_t index) override;
    void activate() override;
    void run(const float** inputs, float** outputs, uint32_t frames) override;

private:
    void setBandLimits();

    float fGains[kBands];
    float fDesignedGains[kBands];
    float fMaster = 0.0f;
    BandDesign fDesigns[kBands];
    double fStates[kBands][kMaxSections][4];

    DISTRHO_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KeshGEQ31Plugin)
};

END_NAMESPACE_DISTRHO
