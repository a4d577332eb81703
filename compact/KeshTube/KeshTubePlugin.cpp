/*
 * Amplifies a mono signal through nonlinear triode stages: one stage, a tone stack, a second
 * stage, and two more when the boost is on. Parameter setters only store values; run compares them
 * with the ones it last used and redesigns the tone stack or the stage coefficients at the start
 * of a block. Within a block each sample passes down the chain, and the carries between stages
 * wait in fCarry until the next sample. Activation must set the drive factor and the tone-stack
 * rate before computing the coefficients that read them.
 */
#include "KeshTubePlugin.hpp"

#include <algorithm>

START_NAMESPACE_DISTRHO

// ---------------------------------------------------------------------------------------------
// Triode

double TriodeModel::plateCurrent(double Vgk, double Vpk) const noexcept
{
    // The cap of 20 on Vgk keeps the exponential finite: with the default constants and Vpk = 0
    // the exponent peaks at 600 * (0.01 + 20 / 17.32), about 699, and a double overflows just
    // above 709.
    const double e1 =
        (Vpk / Kp) *
        std::log(1.0 + std::exp(Kp * (1.0 / mu + std::min(Vgk, 20.0) / std::sqrt(Kvb + Vpk * Vpk))));
    // The logarithm is never negative, so e1 takes the sign of Vpk. A negative base with the
    // fractional exponent Ex would give NaN, so a negative plate voltage counts as no current.
    if (e1 < 0.0) return 0.0;
    return std::pow(e1, Ex) / Kg1;
}

double TriodeModel::newtonStep(double x, double h, double Vgk, double a, double R) const noexcept
{
    // One Newton step on x + R * I(x) - a = 0, with the slope taken from a forward difference over
    // h. Where no current flows, f0 and f1 are 0 and the step lands exactly on a.
    const double f0 = plateCurrent(Vgk, x);
    const double f1 = plateCurrent(Vgk, x + h);
    return x + ((f0 * R + (x - a)) * h) / ((f0 - f1) * R - h);
}

double TriodeModel::solve(double a, double R, double Vg, double Vk) const noexcept
{
    const double Vgk = Vg - Vk;
    // The first guess is the plate voltage near which the tube starts to conduct. For Vg above Vk
    // it is negative, the current there is 0, and the first step jumps to a.
    double x = mu * (Vk - Vg);
    double err = 1e6;
    // The starting err only forces the first pass. The loop ends at a relative change of 1e-9 or
    // after 51 steps, which bounds the work per sample even without convergence.
    for (int steps = 0; std::fabs(err) / std::fabs(x) > 1e-9 && steps < 51; ++steps)
    {
        const double next = newtonStep(x, 1e-6, Vgk, a, R);
        err = x - next;
        x = next;
    }
    return x - R * plateCurrent(Vgk, x);
}

bool TriodeStage::setComponents(double Ci, double Ck, double Co, double supply, double Rp, double Rg,
                                double Ri, double Rk, double Rs, double Ro, double fs) noexcept
{
    bool sound = true;
    const auto check = [&sound](double coefficient, double denominator)
    {
        if (coefficient > 1.0 || denominator < 0.0) sound = false;
        return coefficient;
    };
    // A capacitor becomes a resistance of 1 / (2 fs C), so the coefficients hold for one sample
    // rate only. With 100 nF at 48 kHz that is 104.2 ohms; adding Rs = 1 gives r1 = 1 / 105.2,
    // about 0.0095.
    const double Rs1 = 1.0 / (2.0 * fs * Ci) + Rs;
    r1 = check(Rs / Rs1, Rs1);
    const double Rp1 = 1.0 / (1.0 / Rs1 + 1.0 / Ri);
    r2 = check(Rp1 / Rs1, Rs1);
    const double Rs2 = Rg + Rp1;
    r3 = check(Rp1 / Rs2, Rs2);
    // This is a conductance, not a resistance, because Ck and Rk lie in parallel: 5 uF at 48 kHz
    // and 1500 ohms give 0.48 + 0.00067, so r4 is about 0.9986.
    const double Gp2 = 2.0 * fs * Ck + 1.0 / Rk;
    r4 = check(2.0 * fs * Ck / Gp2, Gp2);
    const double Rs3 = 1.0 / (2.0 * fs * Co) + Ro;
    r5 = check(Ro / Rs3, Rs3);
    const double Rp3 = 1.0 / (1.0 / Rs3 + 1.0 / Rp);
    r6 = check(Rp3 / Rs3, Rs3);
    const double Rp4 = 1.0 / (Gp2 + 1.0 / Rs2);
    r7 = check(Rp4 / Rs2, Rs2);
    r8 = check(Rp3 / (Rp4 + Rp3), Rp4 + Rp3);
    E = supply;
    return sound;
}

void TriodeStage::reset() noexcept
{
    z1 = z2 = z5 = 0.0;
    // With z5 at 0, a nonzero z4 also gives the solver a nonzero first guess: 100 * 0.0124 = 1.24.
    z3 = 0.0062;
    z4 = 0.0124;
    settle = kSettleSamples;
}

void TriodeStage::process(double u, double v, double& out0, double& out1) noexcept
{
    const double g = u + v;
    const double P = r2 * g;
    const double Q = r4 * z3;
    const double K = r6 * (-z1 - E) + E;
    const double M = P - Q;
    const double a = M * r7 + K + Q;
    // The grid and cathode values come from the previous sample, since z5 and z4 are only renewed
    // below. This keeps the solve to one unknown.
    const double b = model.solve(a, r8, z5, z4);
    z5 = P;
    const double T = r6 * (-z1 - E);
    const double X = E + z1 + T + K;
    const double Y = r8 * (a + b);
    const double Z = b + K - Y;
    const double W = r5 * (z1 + X - Y);
    // W, X and T all read the old z1, so it may be overwritten only here.
    z1 = Y - X + W;
    const double H = g - 2.0 * P - r3 * (-2.0 * P + Q + M * r7 + Z);
    z3 = Q - z3 + Z + M * r7;
    z4 = Z + M * r7 + Q;
    z2 = u + H - r1 * (g + H);
    if (settle > 0)
    {
        // The state above is still updated while the stage is muted; only the output is held at 0,
        // and the incoming carry is handed on unchanged.
        --settle;
        out0 = 0.0;
        out1 = v;
    }
    else
    {
        out0 = -25.0 * W;
        out1 = z2;
    }
}

// ---------------------------------------------------------------------------------------------
// Tone stacks

const KeshTubePlugin::ToneStackModel KeshTubePlugin::kToneStacks[kModels] = {
    {"1959 Bassman 5F6-A", 250e3f, 1e6f, 25e3f, 56e3f, 250e-12f, 20e-9f, 20e-9f},
    {"Mesa Boogie Mark", 250e3f, 250e3f, 25e3f, 100e3f, 250e-12f, 100e-9f, 47e-9f},
    {"1969 Twin Reverb AA270", 250e3f, 250e3f, 10e3f, 100e3f, 120e-12f, 100e-9f, 47e-9f},
    {"1964 Princeton AA1164", 250e3f, 250e3f, 4.8e3f, 100e3f, 250e-12f, 100e-9f, 47e-9f},
    {"1959/81 JCM-800 Lead 100", 220e3f, 1e6f, 22e3f, 33e3f, 470e-12f, 22e-9f, 22e-9f},
    {"1981 JCM-2000 Lead", 250e3f, 1e6f, 25e3f, 56e3f, 500e-12f, 22e-9f, 22e-9f},
    {"JTM 45", 250e3f, 1e6f, 25e3f, 33e3f, 270e-12f, 22e-9f, 22e-9f},
    {"1967 Major Lead 200", 250e3f, 1e6f, 25e3f, 33e3f, 500e-12f, 22e-9f, 22e-9f},
    {"M2199 30W", 250e3f, 250e3f, 25e3f, 56e3f, 250e-12f, 47e-9f, 47e-9f},
    {"1959/86 AC-30", 1e6f, 1e6f, 10e3f, 100e3f, 50e-12f, 22e-9f, 22e-9f},
    {"VOX AC-15", 220e3f, 220e3f, 220e3f, 100e3f, 470e-12f, 100e-9f, 47e-9f},
    {"Soldano SLO 100", 250e3f, 1e6f, 25e3f, 47e3f, 470e-12f, 20e-9f, 20e-9f},
    {"Sovtek MIG 100 H", 500e3f, 1e6f, 10e3f, 47e3f, 470e-12f, 22e-9f, 22e-9f},
    {"Peavey C20", 250e3f, 250e3f, 20e3f, 68e3f, 270e-12f, 22e-9f, 22e-9f},
    {"Ibanez GX20", 250e3f, 250e3f, 10e3f, 100e3f, 270e-12f, 100e-9f, 40e-9f},
    {"Roland Cube 60", 250e3f, 250e3f, 10e3f, 41e3f, 240e-12f, 33e-9f, 82e-9f},
    {"Ampeg VL 501", 250e3f, 1e6f, 25e3f, 32e3f, 470e-12f, 22e-9f, 22e-9f},
    {"Ampeg Reverb Rocket", 250e3f, 250e3f, 10e3f, 100e3f, 100e-12f, 100e-9f, 47e-9f},
    {"Bogner Triple Giant Preamp", 250e3f, 1e6f, 33e3f, 51e3f, 220e-12f, 15e-9f, 47e-9f},
    {"Groove Trio Preamp", 220e3f, 1e6f, 22e3f, 68e3f, 470e-12f, 22e-9f, 22e-9f},
    {"Hughes&Kettner", 220e3f, 220e3f, 10e3f, 100e3f, 220e-12f, 47e-9f, 47e-9f},
    {"Fender Blues Junior", 250e3f, 250e3f, 25e3f, 100e3f, 250e-12f, 22e-9f, 22e-9f},
    {"Fender", 250e3f, 250e3f, 10e3f, 100e3f, 250e-12f, 100e-9f, 47e-9f},
    {"Fender Hot Rod", 250e3f, 250e3f, 25e3f, 130e3f, 250e-12f, 100e-9f, 22e-9f},
    {"Gibsen GS12 Reverb Rocket", 1e6f, 1e6f, 94e3f, 270e3f, 25e-12f, 60e-9f, 20e-9f},
};

double KeshTubePlugin::toneStackRate(double fs) noexcept
{
    // The cap stops the design changing above 192 kHz: 48000 gives 96000, while 192000 and 384000
    // both give 384000.
    return 2.0 * std::min(std::max(fs, 1.0), 192000.0);
}

KeshTubePlugin::ToneStack KeshTubePlugin::designToneStack(uint32_t model, double bass, double mids,
                                                          double treble, double c) noexcept
{
    const ToneStackModel& md = kToneStacks[std::min(model, kModels - 1)];
    const double R1 = md.R1, R2 = md.R2, R3 = md.R3, R4 = md.R4, C1 = md.C1, C2 = md.C2, C3 = md.C3;
    // Logarithmic taper of the bass control: 0 gives 0.033, 5 gives 0.18 and 10 gives 1.
    const double l = std::exp((bass * 0.1 - 1.0) * 3.4);
    const double m = mids * 0.1;
    const double t = treble * 0.1;
    const double c2 = c * c;

    // 1.-4. The analog denominator's terms.
    const double t3 = R3 * m;
    const double u = l * R2;
    const double v = (((R4 + R1) * (R3 - t3 + u) - R4 * R1) * t3 + R4 * R1 * (R3 + u)) * (C3 * C2 * C1);
    const double w = R3 * C2;
    const double A = (R4 + R1) * C2 + R4 * C3;
    const double B = (R3 + R1) * C1;
    const double S = C2 + C1;
    const double D = S * u;
    const double E = ((R3 * C3 + w + (C3 + C2) * R1) * R4 + R1 * w) * C1 + (R4 * C3 * C2 + A * C1) * u +
                     R3 * C3 * ((B - R4 * C2 + w - S * t3 + D) * m + R4 * C2);
    const double F = ((t3 + R4) * C3 + ((R4 + R3) * C2 + B) + D) * c;

    // 5. Denominator after the bilinear transform.
    ToneStack ts;
    // F already contains the factor c, while E and v still need c squared and c cubed. All the A
    // and B terms carry a flipped sign, which the minus in inv cancels, so changing one sign alone
    // breaks the filter.
    ts.A3 = (c * v - E) * c2 + (F - 1.0);
    ts.A2 = (E - 3.0 * c * v) * c2 + (F - 3.0);
    ts.A1 = (3.0 * c * v + E) * c2 + (-3.0 - F);
    ts.inv = -1.0 / (F + 1.0 + (E + c * v) * c2);

    // 6.-8. Numerator.
    const double H = R4 * (R1 * t);
    const double L =
        C3 * C2 * C1 *
        (l * (R1 * t * (R2 * R4)) + (H - m * t * (R4 * R1) + m * (R4 + R1) * (R3 - t3 + u)) * R3);
    const double Wn = (w + B - S * t3 + D) * (R3 * (C3 * m)) + ((C3 + C2) * H + A * (R3 + u)) * C1;
    const double Dn = (D + R3 * (C3 * m + S) + t * (R1 * C1)) * c;
    // The numerator has no constant term, so B0 + B1 + B2 + B3 is 0 and the stack blocks DC.
    ts.B3 = (c * L - Wn) * c2 + Dn;
    ts.B2 = (Wn - 3.0 * c * L) * c2 + Dn;
    ts.B1 = (3.0 * c * L + Wn) * c2 - Dn;
    ts.B0 = -(c2 * (Wn + c * L) + Dn);
    return ts;
}

double KeshTubePlugin::runToneStack(double x) noexcept
{
    // The tiny offset keeps the recursion from decaying into denormals in silence. The three
    // delays hold w0, not input or output, and survive a coefficient change.
    const double w0 = x + 1e-20 - (fTone.A1 * fS1 + fTone.A2 * fS2 + fTone.A3 * fS3) * fTone.inv;
    const double y = kesh::sanitizeDenormal(
        (fTone.B0 * w0 + fTone.B1 * fS1 + fTone.B2 * fS2 + fTone.B3 * fS3) * fTone.inv);
    // Shift from the oldest on; the other order would copy w0 into all three delays.
    fS3 = fS2;
    fS2 = fS1;
    fS1 = w0;
    return y;
}

void KeshTubePlugin::updateToneStack(uint32_t model) noexcept
{
    fTone = designToneStack(model, fParams[kBass], fParams[kMids], fParams[kTreble], fC);
}

// ---------------------------------------------------------------------------------------------
// Plug-in

float KeshTubePlugin::driveFactor(float drive) noexcept
{
    // Decibels to a factor: a drive of 11 gives 0 dB and 1.0, a drive of 0.1 gives -29.7 dB and
    // about 0.033.
    return static_cast<float>(std::exp(
        static_cast<double>(static_cast<float>((1.0 - drive * 0.09090909090909091) * -30.0)) * 0.115129255));
}

KeshTubePlugin::KeshTubePlugin() : Plugin(kParameterCount, 1, 0)
{
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    forgetLastValues();
    activate();
}

void KeshTubePlugin::initParameter(uint32_t index, Parameter& parameter)
{
    kesh::fillParameter(kParams, index, parameter);
    if (index != kModel) return;
    // The framework deletes this array later, so it must come from new[].
    auto* values = new ParameterEnumerationValue[kModels];
    for (uint32_t m = 0; m < kModels; ++m)
    {
        values[m].label = kToneStacks[m].label;
        values[m].value = static_cast<float>(m);
    }
    parameter.enumValues.count = kModels;
    parameter.enumValues.restrictedMode = true;
    parameter.enumValues.values = values;
}

void KeshTubePlugin::initProgramName(uint32_t index, String& programName)
{
    if (index == 0) programName = "Default";
}

float KeshTubePlugin::getParameterValue(uint32_t index) const
{
    return index < kParameterCount ? fParams[index] : 0.0f;
}

void KeshTubePlugin::setParameterValue(uint32_t index, float value)
{
    // Snapped to exactly 0 or 1, because run compares this value without a tolerance.
    if (index == kInsane)
        fParams[index] = value > 0.5f ? 1.0f : 0.0f;
    else if (index < kParameterCount)
        fParams[index] = value;
}

void KeshTubePlugin::forgetLastValues() noexcept
{
    // Values no parameter takes: the next block recomputes the tone stack and the stages.
    fLastModel = -1;
    fLastInsane = -1.0f;
    fLastBass = fLastMids = fLastTreble = -1.0f;
    // The level may be anywhere from -30 to 30, so -1 would be a valid value here.
    fLastInputLevel = fLastDrive = -1000.0f;
}

void KeshTubePlugin::loadProgram(uint32_t index)
{
    if (index != 0) return;
    for (uint32_t i = 0; i < kParameterCount; ++i) fParams[i] = kParams[i].def;
    forgetLastValues();
    activate();
}

void KeshTubePlugin::setStageComponents(double fs) noexcept
{
    const double dc = fDc;
    fStages[0].setComponents(100e-9, 5e-6, 330e-12, 303.0, 100e3, 1.0, 1e6, 1500.0, 1.0, 100e3, fs);
    fStages[1].setComponents(330e-12, 5e-6, 10e-9, 303.0, 100e3, 1.0, 100e3, 1500.0, 100e3, 100e3, fs);
    // The drive acts as a divider: Ri and Rs always add up to 101 kilohms, and a factor of 1 puts
    // 100 of them in Ri.
    fStages[2].setComponents(10e-9, 5e-6, 20e-9, 306.0, 100e3, 68e3, dc * 100e3, 1500.0,
                             (1.0 - dc) * 100e3 + 1000.0, 200e3, fs);
    fStages[3].setComponents(20e-9, 5e-6, 10e-9, 306.0, 100e3, 180e3, 100e3, 1500.0, 100001.0,
                             dc * 100e3 + 100e3, fs);
}

void KeshTubePlugin::activate()
{
    const double fs = getSampleRate();
    fDc = driveFactor(fParams[kDrive]);
    for (TriodeStage& s : fStages) s = TriodeStage{};
    setStageComponents(fs);
    // The fresh objects have all states at 0; reset puts in the starting values and arms the mute.
    for (TriodeStage& s : fStages) s.reset();
    fC = toneStackRate(fs);
    deactivate();
    updateToneStack(static_cast<uint32_t>(std::clamp(static_cast<int>(fParams[kModel]), 0, 24)));
}

void KeshTubePlugin::deactivate()
{
    fS1 = fS2 = fS3 = 0.0;
    for (double& c : fCarry) c = 0.0;
    for (TriodeStage& s : fStages) s.reset();
}

void KeshTubePlugin::run(const float** inputs, float** outputs, uint32_t frames)
{
    // 1. Tone stack: a new model, or a tone control moved.
    const int model = std::clamp(static_cast<int>(fParams[kModel]), 0, 24);
    // The comparison is with the values last used, not those of the previous block, so a slow
    // drift adds up until it passes the threshold.
    if (model != fLastModel || std::fabs(fParams[kBass] - fLastBass) > 1e-4f ||
        std::fabs(fParams[kMids] - fLastMids) > 1e-4f || std::fabs(fParams[kTreble] - fLastTreble) > 1e-4f)
    {
        fLastModel = model;
        fLastBass = fParams[kBass];
        fLastMids = fParams[kMids];
        fLastTreble = fParams[kTreble];
        updateToneStack(static_cast<uint32_t>(model));
    }
    // 2. Stages: the boost switched, or the level or drive moved.
    const bool insaneChanged = fParams[kInsane] != fLastInsane;
    if (insaneChanged || std::fabs(fParams[kInputLevel] - fLastInputLevel) > 1e-4f ||
        std::fabs(fParams[kDrive] - fLastDrive) > 1e-4f)
    {
        fLastInputLevel = fParams[kInputLevel];
        fLastDrive = fParams[kDrive];
        fDc = driveFactor(fParams[kDrive]);
        setStageComponents(static_cast<float>(getSampleRate()));
        if (insaneChanged)
        {
            fLastInsane = fParams[kInsane];
            // Only a boost switch restarts the stages, at the price of 32 muted samples; level and
            // drive moves keep the state.
            for (TriodeStage& s : fStages) s.reset();
        }
    }

    const bool insane = fParams[kInsane] != 0.0f;
    // Drive also sets the gain into the first stage: 11 gives 15 dB, a factor of 5.6.
    const double inputGain =
        std::exp(static_cast<double>(static_cast<float>(fParams[kDrive] * 1.3636363636363638)) * 0.115129255);
    // This control scales the output, at a quarter of its figure in decibels: 30 gives 7.5 dB, a
    // factor of 2.37.
    const double outputGain = std::exp(0.028782314 * fParams[kInputLevel]);
    for (uint32_t i = 0; i < frames; ++i)
    {
        // A non-finite sample would stay in the stages' state for good: it enters as silence.
        const float x = std::isfinite(inputs[0][i]) ? inputs[0][i] : 0.0f;
        double o1, c1, o2, c2;
        fStages[0].process(x * inputGain, 0.0, o1, c1);
        const double y = runToneStack(150.0 * o1);
        // fCarry[0] is rewritten only at the end of the pass, so this stage sees the first one's
        // carry from the sample before.
        fStages[1].process(y, fCarry[0], o2, c2);
        double result = o2;
        if (insane)
        {
            double o3, c3, o4, c4;
            fStages[2].process(100.0 * o2, fCarry[1], o3, c3);
            fStages[3].process(o3, fCarry[2], o4, c4);
            result = 2.0 * o4;
            fCarry[2] = c3;
            fCarry[1] = c2;
        }
        fCarry[0] = c1;
        outputs[0][i] = static_cast<float>(result * outputGain);
    }
}

END_NAMESPACE_DISTRHO
