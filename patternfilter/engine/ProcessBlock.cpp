/*
 * Turns each host block into filtered audio whose cutoff and resonance follow two drawn patterns.
 * A block takes the host's position, splits off the outer bands, up-samples the rest, applies
 * changed parameters, scans the input for hits and envelopes, then walks the oversampled samples:
 * clock to phase, phase to pattern level, level to smoothed value, value to filter. The result is
 * down-sampled, joined with the outer bands and metered. Knob moves and pattern switches are made
 * on the audio thread, while atomic flags leave the point edits, sequencer closing and host notice
 * to the message thread. Phase, clocks, smoothers and countdowns are members, so a cycle runs on
 * across blocks.
 */
#include "engine/PluginProcessor.h"

#include "host/StereoPair.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorla
{

namespace
{
// Fractional part, used to wrap phases. A negative value wraps upward: -0.25 has the floor -1 and
// gives 0.75.
double frac(double v)
{
    // Above zero and below 2^52 the floor is the truncation the conversion makes, exactly.
    // Zeros take the floor: -0 less its floor is +0, less its truncation -0.
    if (v > 0.0 && v < 0x1p52) return v - static_cast<double>(static_cast<long long>(v));
    // Also the way for negative, huge and not-a-number values, for which the conversion to an
    // integer would be wrong or undefined.
    return v - std::floor(v);
}
// Natural logarithm of 22050 / 20 = 1102.5, so that the exponential below covers exactly that
// ratio as the position goes from 0 to 1.
constexpr double kLn1102_5 = 7.005335607321001;

using taviromnivar::clampSamplePair;
using taviromnivar::pairOf;
using taviromnivar::StereoPair;

// 20 Hz at 0 to 22050 Hz at 1; a position that holds still reuses the last result.
double cutoffHz(double position, MadeCutoff& made)
{
    // The memo starts at position -1, outside the 0 to 1 range of the targets, so the first call
    // computes. A position of 0.5 gives 20 * sqrt(1102.5), about 664 Hz.
    if (position != made.position)
    {
        made.position = position;
        made.hz = 20.0 * std::exp(kLn1102_5 * position);
    }
    return made.hz;
}
} // namespace

// ---------------------------------------------------------------------------------------------
// Parameter application

void VORLAAudioProcessor::updateSmoothing()
{
    // The smoothers step once per oversampled sample, so their coefficients are made for twice the
    // host rate. A time of 0 gives a coefficient of 1, which lands on the target in one step; a
    // time of 1 at 44100 Hz gives 1 / (0.25 * 88200 + 1), about 0.000045.
    const double f = hostRate * 2.0;
    auto coeff = [f](double x) { return 1.0 / (x * x * 0.25 * f + 1.0); };
    double a, r;
    if (dualSmooth.load())
    {
        a = coeff(param("attack"));
        r = coeff(param("release"));
    }
    else
    {
        // With equal coefficients the choice between rising and falling, which the smoother makes
        // at each step, has no effect.
        a = r = coeff(param("smooth"));
    }
    for (auto* s : {&smCutL, &smCutR, &smResL, &smResR})
    {
        s->attack = a;
        s->release = r;
    }
}

// Sizes the two delay rings. Call it after the latency has been set, because the detector rings
// take their length from the latency the processor reports.
void VORLAAudioProcessor::updateLatencyBuffers()
{
    const bool audio = static_cast<int>(param("trigger")) == 2;
    // 4 ms of host samples, rounded up, and doubled below because this ring holds oversampled
    // audio: 44100 Hz gives 176.4, so 177 and then 354 cells. Other trigger modes get an empty
    // ring, which the sample loop takes as no look-ahead.
    const std::size_t n = audio ? static_cast<std::size_t>(std::ceil(hostRate * 4.0 / 1000.0)) : 0u;
    lookaheadLeft.resize(n * 2, 0.0);
    lookaheadRight.resize(n * 2, 0.0);
    const auto lat = static_cast<std::size_t>(std::max(0, getLatencySamples()));
    detectorLeft.resize(lat, 0.0);
    detectorRight.resize(lat, 0.0);
    // Both indices must return to 0, since a shorter ring could leave them past its end.
    lookaheadIndex = 0;
    detectorIndex = 0;
}

// Hands the tension controls to the two current patterns and the paint patterns. The other
// patterns are left as they are: a pattern gets its tensions in sequencerStepSwitches when it
// becomes current.
void VORLAAudioProcessor::updateTension()
{
    const double t = param("tension"), ta = param("tensionatk"), tr = param("tensionrel");
    const bool dual = dualTension.load();
    Pattern* cut = currentPattern.load();
    Pattern* res = currentResPattern.load();
    // Evaluation reads the tensions at every call, so the segments need no rebuild.
    cut->setTension(t, ta, tr, dual);
    res->setTension(t, ta, tr, dual);
    for (auto& pp : paintPatterns) pp->setTension(t, ta, tr, dual);
}

// Maps a pattern level into the min to max range, upside down: level 0 gives the maximum. With a
// level of 0.25, a range of 0.2 to 0.8 and an offset of 0.1 the result is 0.75 * 0.6 + 0.2 + 0.1 =
// 0.75. The offset comes after the range, so it may pass min or max but not 0 or 1.
double VORLAAudioProcessor::getCutoffTarget(double phase, double lo, double hi, double offset)
{
    const double v = currentPattern.load()->get(phase);
    return std::clamp((1.0 - v) * (hi - lo) + lo + offset, 0.0, 1.0);
}

double VORLAAudioProcessor::getResTarget(double phase, double lo, double hi, double offset)
{
    const double v = currentResPattern.load()->get(phase);
    return std::clamp((1.0 - v) * (hi - lo) + lo + offset, 0.0, 1.0);
}

// Places both phases and sets the smoothers right on their targets, so that a restart does not
// glide in from the old position. With keep the cycle starts at the "phase" control; without it
// the phase comes from the clocks, which must therefore be up to date before the call.
void VORLAAudioProcessor::resetPhaseAndSmoothers(bool keep)
{
    const int sync = static_cast<int>(param("sync"));
    const double lo = param("min"), hi = param("max"), ph = param("phase");
    const double co = param("cutoffset"), ro = param("resoffset");
    const double s = param("stereo") / 360.0;
    if (!keep)
        phaseLeft = frac(ph + (sync == 0 ? rateCycles : beatPosition / beatsPerCycle));
    else
        phaseLeft = ph;
    phaseRight = phaseLeft + s;
    // The stereo offset may point either way. A left phase of 0.1 with -90 degrees gives -0.15 and
    // wraps to 0.85; 0.9 with +90 degrees gives 1.15 and wraps to 0.15.
    if (phaseRight < 0.0) phaseRight += 1.0;
    if (phaseRight > 1.0) phaseRight = frac(phaseRight);
    smCutL.set(getCutoffTarget(phaseLeft, lo, hi, co));
    smCutR.set(getCutoffTarget(phaseRight, lo, hi, co));
    smResL.set(getResTarget(phaseLeft, lo, hi, ro));
    smResR.set(getResTarget(phaseRight, lo, hi, ro));
}

// Empties the stored peaks. The sample loop keeps the current slot's peaks in local variables, so
// it must end that run before a restart calls this, or old peaks would be written back after the
// clearing.
void VORLAAudioProcessor::clearDisplayBuffers()
{
    for (auto& v : inputPeaks) v.store(0.0, std::memory_order_relaxed);
    for (auto& v : outputPeaks) v.store(0.0, std::memory_order_relaxed);
}

// Runs inside the block in which the transport goes from stopped to playing, after that block's
// position and tempo have been read, since both clocks are set from them here.
void VORLAAudioProcessor::onPlaybackStart()
{
    clearDisplayBuffers();
    updateLatencyBuffers();
    cutEnv.reset();
    resEnv.reset();
    splitter.reset();
    std::fill(cutEnvRing.begin(), cutEnvRing.end(), 0.0);
    std::fill(resEnvRing.begin(), resEnvRing.end(), 0.0);
    envWriteIndex = 0;
    beatPosition = hostPosition;
    // A full cycle counts as done, so the first hit is taken even when hits during a running cycle
    // are ignored.
    hitProgress = 1.0;
    midiOneShot = false;
    audioOneShot = false;
    cycleProgress = 0.0;
    // Minus one means that no hit is waiting; 0 would mean one is due at the next sample.
    hitCountdown = -1;
    // Beats times seconds per beat times rate gives cycles: beat 8 at 120 bpm is 4 seconds, which
    // at a rate of 0.5 is 2 cycles.
    rateCycles = hostPosition * secondsPerBeat * param("rate");
    restartPhase = param("phase");
    for (auto& d : detectors) d.prepare(hostRate);
    // The filter slots are empty until the first parameter application builds them.
    if (filterLeft) filterLeft->reset(0.0);
    if (filterRight) filterRight->reset(0.0);
    // This must come last, because it reads the clocks set above. In the other two modes, unless
    // the pattern always plays, the phase waits for a note or a hit.
    if (static_cast<int>(param("trigger")) == 0 || alwaysPlaying.load()) resetPhaseAndSmoothers(false);
}

void VORLAAudioProcessor::onPlaybackStop()
{
    // The exchange takes the notice down and tells listeners just once, and not at all if no
    // latency change happened during playback.
    if (latencyNotice.exchange(false)) sendChangeMessage();
}

// Scales the points themselves to the knob's normalised value. The parameter application takes
// another way, a requested level that foldKnobLevels later turns into points.
void VORLAAudioProcessor::applyCutoffKnobToPattern()
{
    if (auto* prm = params.getParameter("cutoff"))
        currentPattern.load()->setAverage(static_cast<double>(static_cast<float>(prm->getValue())));
}

void VORLAAudioProcessor::applyResKnobToPattern()
{
    if (auto* prm = params.getParameter("res"))
        currentResPattern.load()->setAverage(static_cast<double>(static_cast<float>(prm->getValue())));
}

void VORLAAudioProcessor::foldKnobLevels()
{
    // All 24 are visited, as a knob may have asked a level of a pattern that has been switched
    // away since.
    for (auto& p : patterns) p->foldRequestedLevel();
}

// Finishes on the message thread what the audio thread began. The closing comes before the
// folding, so the requested levels are worked into the points as the closing leaves them.
void VORLAAudioProcessor::finishAudioThreadWork()
{
    if (sequencerClosePending.exchange(false))
    {
        // The sequencer may have been closed by other means since the flag was set, so it is asked
        // again; the edit mode returns to 0 in both cases.
        if (sequencer->isOpenNow()) sequencer->closeOntoTarget();
        applyEditMode(0);
    }
    foldKnobLevels();
}

void VORLAAudioProcessor::serviceMessageThreadWork()
{
    finishAudioThreadWork();
    // Comes before the flag is read, so that a setting found changed is reported in this same
    // pass.
    watchSavedSettings();
    if (stateDirty.load()) tellHostStateChanged();
}

void VORLAAudioProcessor::markStateChanged()
{
    // The flag goes up first: on the message thread the call below reports and clears it at once,
    // on another thread it stays up for the next timer pass.
    stateDirty.store(true);
    if (juce::MessageManager::existsAndIsCurrentThread()) tellHostStateChanged();
}

void VORLAAudioProcessor::tellHostStateChanged()
{
    // What the host is told covers the settings as they are now.
    takeSavedBaseline();
    // Cleared before the host is called, so that a change marked during or after that call stays
    // marked and is reported later.
    stateDirty.store(false);
    updateHostDisplay(juce::AudioProcessor::ChangeDetails().withNonParameterStateChanged(true));
}

VORLAAudioProcessor::SavedSettings VORLAAudioProcessor::savedSettingsNow() const
{
    SavedSettings s;
    // The order matters only in that both sides of a comparison are made here. A setting added to
    // this list needs a larger array in SavedSettings. The monitor switches are left out, so
    // turning one on does not mark the project modified.
    s.values = {currentProgram.load(),
                alwaysPlaying.load() ? 1 : 0,
                dualSmooth.load() ? 1 : 0,
                dualTension.load() ? 1 : 0,
                midiTriggerChn.load(),
                triggerChn.load(),
                triggerResChn.load(),
                useSidechain.load() ? 1 : 0,
                outputCC.load(),
                outputCCChan.load(),
                outputCV.load() ? 1 : 0,
                outputATMIDI.load(),
                bipolarCC.load() ? 1 : 0,
                paintTool.load(),
                paintPage.load(),
                pointMode.load(),
                audioIgnoreHitsWhilePlaying.load() ? 1 : 0,
                cutenvSidechain.load() ? 1 : 0,
                cutenvAutoRel.load() ? 1 : 0,
                resenvSidechain.load() ? 1 : 0,
                resenvAutoRel.load() ? 1 : 0,
                linkSeqToGrid.load()};
    return s;
}

void VORLAAudioProcessor::takeSavedBaseline()
{
    // The lock is recursive because a restore already holds it and may come through here on the
    // same thread.
    const std::lock_guard<std::recursive_mutex> lock(knownMutex);
    knownSettings = savedSettingsNow();
    knownCells = sequencer->cells;
}

void VORLAAudioProcessor::watchSavedSettings()
{
    const std::lock_guard<std::recursive_mutex> lock(knownMutex);
    // Compares with the last baseline and leaves that baseline alone; it moves on when the host is
    // told. A setting changed and changed back between two calls goes unnoticed, as the state is
    // then the same.
    if (savedSettingsNow() != knownSettings || sequencer->cells != knownCells) stateDirty.store(true);
}

void VORLAAudioProcessor::requestCutoffKnobSync()
{
    // The specific flag is set before the general one. In the reverse order the audio thread could
    // take the general flag, find no sync request, and leave the request waiting for some later
    // parameter change.
    cutoffKnobResync.store(true);
    parametersChanged.store(true);
}

void VORLAAudioProcessor::requestResKnobSync()
{
    resKnobResync.store(true);
    parametersChanged.store(true);
}

// Builds both filters afresh and gives them all their settings. They start from zero here; a
// caller that wants the sound to carry on resets them afterwards to the last output, as
// applyParameterChanges does.
void VORLAAudioProcessor::rebuildFilters()
{
    const int ftype = static_cast<int>(param("ftype"));
    const int fmode = static_cast<int>(param("fmode"));
    const double flerp = param("flerp"), fdrive = param("fdrive"), fmorph = param("fmorph");
    const int fslope = static_cast<int>(param("fslope"));
    // Built in place: a change of type on the audio thread allocates nothing.
    filterLeft.build(ftype);
    filterRight.build(ftype);
    // Up to 50 ms in host samples, scaled by the control: at 44100 Hz a value of 0.5 gives 1102.5,
    // cut to 1102.
    const int n = static_cast<int>(std::trunc(hostRate * 50.0 * flerp / 1000.0));
    for (Filter* f : {filterLeft.get(), filterRight.get()})
    {
        f->setMode(fmode);
        f->setDrive(fdrive);
        f->reset(0.0);
        f->setMorph(fmorph);
        f->setSlope(fslope);
        f->setRampLength(n);
    }
    // Taking note of the values keeps the comparisons in applyParameterChanges from setting them a
    // second time. The slope has no such memory, since it is set at each application.
    lastFtype = ftype;
    lastFmode = fmode;
    lastFlerp = flerp;
    lastFdrive = fdrive;
    lastFmorph = fmorph;
    sendChangeMessage();
}

// Carries changed parameters into the engine. It normally runs on the audio thread between
// up-sampling and the sample loop, so a filter is not replaced while the loop holds it. Costly or
// state-changing steps compare with the last value; the rest are simply done again.
void VORLAAudioProcessor::applyParameterChanges()
{
    updateSmoothing();

    const int trigger = static_cast<int>(param("trigger"));
    // The remembered mode starts at -1, so the first application always goes through here.
    if (trigger != lastTriggerMode)
    {
        const int latency = computeLatency(trigger);
        if (latency != getLatencySamples())
        {
            // The latency has to be set before updateLatencyBuffers, which reads it back for the
            // detector rings. The notice is raised only while playing and is withdrawn when
            // playback stops.
            setLatencySamples(latency);
            if (wasPlaying.load())
            {
                latencyNotice.store(true);
                sendChangeMessage();
            }
        }
        updateLatencyBuffers();
        lastTriggerMode = trigger;
    }

    // In mode 0 the phase follows the clock anyway. Leaving a trigger mode also drops its
    // one-shot, so that coming back does not resume half a cycle.
    if (trigger == 0) alwaysPlaying.store(false);
    if (trigger != 1) midiOneShot = false;
    if (trigger != 2)
    {
        audioOneShot = false;
        audioTriggerMonitor.store(false);
    }

    const double t = param("tension"), ta = param("tensionatk"), tr = param("tensionrel");
    // The remembered tensions start at -10, which forces the first pass.
    if (t != lastTension || ta != lastTensionAtk || tr != lastTensionRel)
    {
        updateTension();
        lastTension = t;
        lastTensionAtk = ta;
        lastTensionRel = tr;
    }

    beatsPerCycle = beatsForSyncIndex(static_cast<int>(param("sync")), beatsPerCycle);

    // The detector filters run on host samples, hence the host rate and not the doubled one. The
    // block skips them when a control stands at its end, 20 Hz or 20000 Hz.
    designLp(detLpL, hostRate, param("highcut"), 0.707);
    designLp(detLpR, hostRate, param("highcut"), 0.707);
    designHp(detHpL, hostRate, param("lowcut"), 0.707);
    designHp(detHpR, hostRate, param("lowcut"), 0.707);

    const int ftype = static_cast<int>(param("ftype"));
    const int fmode = static_cast<int>(param("fmode"));
    const double flerp = param("flerp"), fdrive = param("fdrive"), fmorph = param("fmorph");
    const int fslope = static_cast<int>(param("fslope"));
    if (!filterLeft || ftype != lastFtype)
    {
        // Rebuilding sets the filters to zero, so they are then reset to the last output samples,
        // letting a change of type carry on from the present level. The comparisons below find
        // nothing left to do after a rebuild.
        rebuildFilters();
        filterLeft->reset(lastOutLeft);
        filterRight->reset(lastOutRight);
    }
    if (flerp != lastFlerp)
    {
        const int n = static_cast<int>(std::trunc(hostRate * 50.0 * flerp / 1000.0));
        filterLeft->setRampLength(n);
        filterRight->setRampLength(n);
        lastFlerp = flerp;
    }
    if (fdrive != lastFdrive)
    {
        filterLeft->setDrive(fdrive);
        filterRight->setDrive(fdrive);
        lastFdrive = fdrive;
    }
    if (fmode != lastFmode)
    {
        filterLeft->setMode(fmode);
        filterRight->setMode(fmode);
        lastFmode = fmode;
    }
    if (fmorph != lastFmorph)
    {
        filterLeft->setMorph(fmorph);
        filterRight->setMorph(fmorph);
        lastFmorph = fmorph;
    }
    filterLeft->setSlope(fslope);
    filterRight->setSlope(fslope);

    // The level of a pattern counts the level its knob asked for last, if the points do not
    // have it yet.
    if (cutoffKnobResync.exchange(false))
    {
        // The knob follows the pattern here, the reverse of a knob move. A difference within the
        // tolerance is dropped, since points stored as text would otherwise keep nudging the
        // parameter.
        const float l = static_cast<float>(currentPattern.load()->getPublishedAverage());
        auto* prm = params.getParameter("cutoff");
        if (prm != nullptr && std::abs(static_cast<double>(l) - prm->getValue()) > kKnobLevelTolerance)
        {
            prm->setValueNotifyingHost(l);
            // Reads the knob back at once, so that the comparison further down does not take this
            // change for a user's move and scale the pattern by it.
            lastCutoffKnob = param("cutoff");
        }
        // For this block and the next four, knob changes are noted but not sent to the pattern.
        // The block counts one down right after this call, so 5 becomes 4 here and reaches 0 in
        // the fourth block after.
        cutoffKnobHold = 5;
    }
    if (resKnobResync.exchange(false))
    {
        const float l = static_cast<float>(currentResPattern.load()->getPublishedAverage());
        auto* prm = params.getParameter("res");
        if (prm != nullptr && std::abs(static_cast<double>(l) - prm->getValue()) > kKnobLevelTolerance)
        {
            prm->setValueNotifyingHost(l);
            lastResKnob = param("res");
        }
        resKnobHold = 5;
    }

    const double c = param("cutoff");
    const double r = param("res");
    if (knobsFollowState.exchange(false))
    {
        // A restored state brings knobs and patterns that belong together; scaling the pattern by
        // the restored knob would alter the saved points.
        lastCutoffKnob = c;
        lastResKnob = r;
    }
    // A knob's move reaches its pattern at once: the pattern reads scaled from this block on.
    if (cutoffKnobHold > 0)
        lastCutoffKnob = c;
    else if (c != lastCutoffKnob)
    {
        // The comparison uses the plain value, but the pattern is asked for the normalised one,
        // which runs from 0 to 1 like its levels. The points are rewritten later by
        // foldKnobLevels.
        if (auto* prm = params.getParameter("cutoff"))
            currentPattern.load()->requestLevel(static_cast<double>(static_cast<float>(prm->getValue())));
        lastCutoffKnob = c;
    }
    if (resKnobHold > 0)
        lastResKnob = r;
    else if (r != lastResKnob)
    {
        if (auto* prm = params.getParameter("res"))
            currentResPattern.load()->requestLevel(static_cast<double>(static_cast<float>(prm->getValue())));
        lastResKnob = r;
    }

    if (param("cutenvon") >= 0.5f)
        cutEnv.setup(hostRate, param("cutenvthresh"), cutenvAutoRel.load(), param("cutenvatk"), 0.0,
                     param("cutenvrel"), param("cutenvlowcut"), param("cutenvhighcut"));
    if (param("resenvon") >= 0.5f)
        resEnv.setup(hostRate, param("resenvthresh"), resenvAutoRel.load(), param("resenvatk"), 0.0,
                     param("resenvrel"), param("resenvlowcut"), param("resenvhighcut"));

    // Made for the host rate, because the split happens before up-sampling.
    splitter.setup(static_cast<float>(hostRate), param("split_low"), param("split_high"),
                   static_cast<int>(param("split_slope")));
}

// ---------------------------------------------------------------------------------------------
// Triggering

bool VORLAAudioProcessor::sequencerStepSwitches()
{
    // Called per oversampled sample while a switch is queued. A true result tells the sample loop
    // that patterns have turned to their standby, so that the segments it holds must be renewed
    // and not merely kept.
    bool standbyTaken = false;
    const bool playing = wasPlaying.load();
    const double t = param("tension"), ta = param("tensionatk"), tr = param("tensionrel");
    for (int which = 0; which < 2; ++which)
    {
        auto& requested = which == 0 ? queuedPattern : queuedResPattern;
        auto& wait = which == 0 ? queuedPatternWait : queuedResPatternWait;
        int& sub = which == 0 ? queuedPatternSub : queuedResPatternSub;
        // Requests are numbered from 1, and 0 means that nothing is queued.
        const int n = requested.load();
        if (n <= 0) continue;
        // With the transport stopped there is no boundary to wait for, so the switch is made at
        // once whatever the wait says.
        if (!playing || wait.load() == 0)
        {
            // The sequencer closes here: the backup of the pattern it was opened on, ready as
            // that pattern's standby, is read from this sample on. The rest of the closing
            // belongs to the message thread.
            if (sequencer->isOpenNow() && !sequencerClosePending.load())
            {
                // The pending flag keeps this from being repeated while an earlier closing still
                // waits for the message thread.
                for (auto& p : patterns) p->useStandby();
                standbyTaken = true;
                closeSequencerAfterSwitch();
            }
            // Resonance patterns lie behind the twelve cutoff patterns: request 3 is index 2 for
            // the cutoff and 14 for the resonance.
            const int idx = std::clamp(n, 1, 12) - 1 + (which == 0 ? 0 : 12);
            Pattern* np = patterns[static_cast<std::size_t>(idx)].get();
            (which == 0 ? currentPattern : currentResPattern).store(np);
            repointView();
            // The new pattern may hold old tensions, since updateTension reaches only patterns
            // that are current at the time.
            np->setTension(t, ta, tr, dualTension.load());
            (which == 0 ? cutoffKnobResync : resKnobResync).store(true);
            // The knob will move to the new pattern's level, but in the next block: this block's
            // parameter application has already run.
            parametersChanged.store(true);
            sendChangeMessage();
            requested.store(0);
            if (restartAfterSwitch)
            {
                // A note that both picked a pattern and asked for a restart had to wait for the
                // switch. Clearing the flag first keeps the other pattern's switch from restarting
                // the cycle again.
                restartAfterSwitch = false;
                restartOnMidiTrigger();
            }
        }
        else if (wait.load() > 0)
        {
            // The wait counts host samples while this runs on oversampled ones, so two passes take
            // off one. A wait of 1 thus lasts two passes and the switch comes on the third.
            if (++sub >= 2)
            {
                sub = 0;
                wait.store(wait.load() - 1);
            }
        }
    }
    return standbyTaken;
}

void VORLAAudioProcessor::restartCycleFromHit()
{
    // Begins a cycle at an audio hit. When the pattern always plays there is no one-shot to end,
    // so the cycle simply starts over and keeps running. Setting the hit progress to 0 opens the
    // span in which further hits may be ignored.
    clearDisplayBuffers();
    audioOneShot = !alwaysPlaying.load();
    cycleProgress = 0.0;
    hitProgress = 0.0;
    restartPhase = param("phase");
    resetPhaseAndSmoothers(true);
}

// ---------------------------------------------------------------------------------------------
// The block road

void VORLAAudioProcessor::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // Both precisions share one template; the processing inside is done in double, and samples are
    // converted on the way in and out.
    processBlockT(buffer, midi);
}

void VORLAAudioProcessor::processBlock(juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi)
{
    processBlockT(buffer, midi);
}

template <typename Sample>
void VORLAAudioProcessor::processBlockT(juce::AudioBuffer<Sample>& buffer, juce::MidiBuffer& midi)
{
    // Very small numbers are flushed to zero for the length of the call, as decaying filter and
    // smoother states could otherwise slow the processor badly.
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    // Rates and latency.
    if (getSampleRate() > 0.0) hostRate = getSampleRate();
    oversampledRate = hostRate * 2.0;
    // Rounded up to whole oversampled samples; used further down to line the envelopes up with the
    // audio.
    const int L = static_cast<int>(std::ceil(getOversamplerLatency()));

    // Transport.
    bool playing = wasPlaying.load();
    // Without a play head or a position the last known transport, tempo and position stay in
    // force.
    if (auto* ph = getPlayHead())
    {
        if (auto pos = ph->getPosition())
        {
            if (auto ppq = pos->getPpqPosition()) hostPosition = *ppq;
            // A tempo that is zero, infinite or not a number is passed over, since it is a divisor
            // below. At 120 bpm and 44100 Hz a beat has 22050 samples, and an oversampled sample
            // is 120 / (60 * 88200), about 0.0000227 beats.
            if (auto bpm = pos->getBpm(); bpm && *bpm > 0.0 && std::isfinite(*bpm))
            {
                beatsPerSecond = *bpm / 60.0;
                beatsPerOversampledSample = *bpm / (60.0 * hostRate * 2.0);
                // The limits keep the conversion to an integer defined for extreme tempos, and the
                // result at 1 or more.
                samplesPerBeat.store(
                    static_cast<int>(std::clamp(std::trunc(60.0 / *bpm * hostRate), 1.0, 1.0e9)));
                secondsPerBeat = 60.0 / *bpm;
            }
            isLooping = pos->getIsLooping();
            if (auto loop = pos->getLoopPoints(); loop && isLooping)
            {
                loopStart = loop->ppqStart;
                loopEnd = loop->ppqEnd;
            }
            else
            {
                loopStart = loopEnd = 0.0;
            }
            playing = pos->getIsPlaying();
            const bool was = wasPlaying.load();
            // Must follow the reading of position and tempo. These edges are handled before the
            // early return below, so a start or stop is noticed even in a block that is not
            // processed.
            if (!was && playing) onPlaybackStart();
            if (was && !playing) onPlaybackStop();
            wasPlaying.store(playing);
            if (playing)
                if (auto ts = pos->getTimeInSamples()) hostSamplePosition.store(*ts);
        }
    }

    // Buses.
    const int mainIn = getChannelCountOfBus(true, 0);
    const int sideIn =
        getBus(true, 1) != nullptr && getBus(true, 1)->isEnabled() ? getChannelCountOfBus(true, 1) : 0;
    const int outCh = std::min(getTotalNumOutputChannels(), buffer.getNumChannels());
    // A block longer than prepared for would run past the work buffers. Leaving here keeps the
    // host's audio and events as they came, and the parameter flag stays up for the next processed
    // block.
    if (!prepared || mainIn == 0 || outCh == 0 || numSamples <= 0 || numSamples > preparedBlockSize ||
        buffer.getNumChannels() < mainIn)
        return;

    const bool stereoIn = mainIn > 1;
    // A mono input is read twice, so the rest of the block can work on two channels throughout.
    const Sample* in0 = buffer.getReadPointer(0);
    const Sample* in1 = buffer.getReadPointer(stereoIn ? 1 : 0);
    const Sample* side0 = nullptr;
    const Sample* side1 = nullptr;
    if (sideIn > 0 && buffer.getNumChannels() >= mainIn + sideIn)
    {
        // Side-chain channels follow the main ones in the buffer. The pointers stay null when the
        // host gives none, and the detectors then hear silence.
        side0 = buffer.getReadPointer(mainIn);
        side1 = buffer.getReadPointer(sideIn > 1 ? mainIn + 1 : mainIn);
    }

    // Input copy.
    double* w0 = workBuffer.getWritePointer(0);
    double* w1 = workBuffer.getWritePointer(1);
    for (int i = 0; i < numSamples; ++i)
    {
        // The work is done on a copy because detection, envelopes and spectrum still read the
        // host's buffer further down.
        w0[i] = static_cast<double>(in0[i]);
        w1[i] = static_cast<double>(in1[i]);
    }

    // Parameters.
    const int splitSlope = static_cast<int>(blockControl(kSplitSlope));
    const double mix = blockControl(kMix);
    const int trigger = static_cast<int>(blockControl(kTrigger));
    const int sync = static_cast<int>(blockControl(kSync));
    const double lo = blockControl(kMin), hi = blockControl(kMax);
    const double rate = blockControl(kRate), phaseParam = blockControl(kPhase);
    const int algo = static_cast<int>(blockControl(kAlgo));
    const double threshold = blockControl(kThreshold), sense = blockControl(kSense);
    const double gain = blockControl(kGain);
    const double cutOffsetParam = blockControl(kCutOffset), resOffsetParam = blockControl(kResOffset);
    const bool resEnvOn = blockControl(kResEnvOn) >= 0.5f, cutEnvOn = blockControl(kCutEnvOn) >= 0.5f;
    const double cutEnvAmt = blockControl(kCutEnvAmt), resEnvAmt = blockControl(kResEnvAmt);
    // Degrees to a fraction of a cycle: 90 becomes 0.25.
    const double s = blockControl(kStereo) / 360.0;
    const double lowcut = blockControl(kLowCut), highcut = blockControl(kHighCut);
    const double audioOffset = blockControl(kOffset);

    // Band split.
    const bool split = splitter.isActive();
    // The middle band goes back into the work buffer and is the only one to be filtered; the low
    // and high bands wait and are added after down-sampling.
    if (split)
        splitter.process(splitSlope, w0, w1, lowBuffer.getWritePointer(0), lowBuffer.getWritePointer(1), w0,
                         w1, highBuffer.getWritePointer(0), highBuffer.getWritePointer(1), numSamples);

    // Up-sampling.
    juce::dsp::AudioBlock<double> workBlock(workBuffer);
    auto block = workBlock.getSubBlock(0, static_cast<std::size_t>(numSamples));
    // The returned block lies in the oversampler's own storage. The loop changes it in place, and
    // processSamplesDown later reads it from there.
    auto os = oversampler->processSamplesUp(block);
    double* o0 = os.getChannelPointer(0);
    double* o1 = os.getChannelPointer(1);
    const int numOs = static_cast<int>(os.getNumSamples());

    // The bands were split before this, so a changed split is heard from the next block, and the
    // choice made above still fits the buffers it filled.
    if (parametersChanged.exchange(false)) applyParameterChanges();
    if (cutoffKnobHold > 0) --cutoffKnobHold;
    if (resKnobHold > 0) --resKnobHold;

    // MIDI: the incoming notes are read where they stand in the block's buffer, each at its
    // own oversampled sample, however many there are; what the block sends goes into a buffer
    // of its own until the end, so that the incoming ones stay as they are meanwhile.
    generatedMidi.clear();
    // The remaining count runs from the start of the current block. At 44100 Hz and blocks of 512,
    // a hit at frame 500 puts its note-off at 4910, so 4398 wait; eight blocks bring that to 302,
    // and the ninth sends it at frame 302.
    for (auto it = pendingMidi.begin(); it != pendingMidi.end();)
    {
        if (it->samplesRemaining >= numSamples)
        {
            it->samplesRemaining -= numSamples;
            ++it;
        }
        else
        {
            generatedMidi.addEvent(it->message, it->size, std::max(0, it->samplesRemaining));
            it = pendingMidi.erase(it);
        }
    }

    // Controller output: every byte stays within seven bits.
    const int cc = outputCC.load();
    // Zero turns the output off, and the setting is one above the controller number. The value
    // sent is the one the last block ended on.
    if (cc >= 1)
    {
        int v = static_cast<int>(std::round(cutoffValueLeft * 127.0));
        if (bipolarCC.load()) v -= 64;
        // In the bipolar form negative values wrap within seven bits: 0.25 gives 32, less 64 is
        // -32, sent as 96; 0.5 gives 64 and is sent as 0.
        v = ((v % 128) + 128) % 128;
        generatedMidi.addEvent(juce::MidiMessage::controllerEvent(std::clamp(outputCCChan.load(), 0, 15) + 1,
                                                                  std::clamp(cc - 1, 0, 127), v),
                               0);
    }

    // While playing, the clocks are taken afresh from the host at each block, so rounding cannot
    // build up. While stopped they run on from where the last block left them.
    if (playing)
    {
        beatPosition = hostPosition;
        rateCycles = hostPosition * secondsPerBeat * rate;
    }

    // Audio detection.
    const bool monitorTrigger = audioTriggerMonitor.load() && trigger == 2;
    if (trigger == 2)
    {
        const bool side = useSidechain.load();
        const int latency = getLatencySamples();
        // Squaring makes the figure fall quickly at first: a sense of 0.5 gives 0.25 and one of
        // 0.8 gives 0.04.
        const double sensitivity = (1.0 - sense) * (1.0 - sense);
        for (int i = 0; i < numSamples; ++i)
        {
            double l, r;
            if (side)
            {
                // With the side-chain chosen but not connected the detectors get silence; they do
                // not fall back to the main input.
                l = side0 != nullptr ? static_cast<double>(side0[i]) : 0.0;
                r = side1 != nullptr ? static_cast<double>(side1[i]) : 0.0;
            }
            else
            {
                l = static_cast<double>(in0[i]);
                r = static_cast<double>(in1[i]);
            }
            if (lowcut > 20.0)
            {
                l = detHpL.process(l);
                r = detHpR.process(r);
            }
            if (highcut < 20000.0)
            {
                l = detLpL.process(l);
                r = detLpR.process(r);
            }
            // The right channel is asked only when the left did not fire, so one event in both
            // channels makes one hit, and its level comes from the channel that fired.
            bool hitNow = detectors[0].detect(algo, l, threshold, sensitivity);
            bool leftFired = hitNow;
            if (!hitNow) hitNow = detectors[1].detect(algo, r, threshold, sensitivity);
            if (hitNow)
            {
                // Both detectors are held off, or the other channel could report the same event a
                // moment later.
                for (auto& d : detectors) d.startHoldoff();
                // The offset shifts the hit by up to 4 ms per unit: at 44100 Hz an offset of 0.5
                // gives -88.2, cut to -88, so the hit comes 88 samples after the latency. An early
                // shift greater than the latency is held at 0 below.
                const int d =
                    latency -
                    static_cast<int>(std::trunc(
                        hostRate * static_cast<double>(static_cast<float>(audioOffset) * -4.0f / 1000.0f)));
                // Counted from the block's start in oversampled samples. The loop takes off one
                // per sample, so a count longer than the block runs on in the next. A new hit
                // replaces one still waiting.
                hitCountdown = (i + std::max(d, 0)) * 2;
                hitLevel = leftFired ? std::abs(l) : std::abs(r);
            }
            // Hit display.
            const int len = std::clamp(hitDisplayLength.load(), 1, kDisplaySize);
            // The position crosses the whole display in two seconds, whatever its width. If the
            // display has just become narrower, one subtraction may not be enough, and the clamp
            // below keeps the slot inside.
            double pos = hitDisplayPosition.load() + len / (2.0 * hostRate);
            if (pos >= len) pos -= len;
            const int slot = std::clamp(static_cast<int>(std::trunc(pos)), 0, len - 1);
            if (slot != hitDisplaySlot) hitDisplay[static_cast<std::size_t>(slot)].store(0.0);
            hitDisplaySlot = slot;
            auto& cell = hitDisplay[static_cast<std::size_t>(slot)];
            double value = std::max(std::abs(l), std::abs(r));
            // Adding 10 marks a cell as containing a hit. Once marked, the later samples of the
            // same cell are raised as well, so the mark lasts until the position enters the cell
            // again and clears it.
            if (hitNow || cell.load() >= 10.0) value = std::max(10.0 + hitLevel, 10.0 + value);
            cell.store(std::max(cell.load(), value));
            hitDisplayPosition.store(pos);

            if (!detectorLeft.empty())
            {
                detectorLeft[detectorIndex] = l;
                detectorRight[detectorIndex] = r;
                if (monitorTrigger)
                {
                    const std::size_t prev = (detectorIndex + detectorLeft.size() - 1) % detectorLeft.size();
                    buffer.setSample(0, i, static_cast<Sample>(detectorLeft[prev]));
                    for (int k = 1; k < outCh; ++k)
                        buffer.setSample(k, i, static_cast<Sample>(detectorRight[prev]));
                }
                detectorIndex = (detectorIndex + 1) % detectorLeft.size();
            }
        }
    }

    // Envelope followers.
    envBlockStart = envWriteIndex;
    const bool cutMonitor = cutEnvOn && cutenvMonitor.load();
    const bool resMonitor = resEnvOn && resenvMonitor.load();
    if (!cutEnvRing.empty() && !cutEnvOn && !resEnvOn)
    {
        // Nothing to follow: the write position only moves on, by the block.
        envWriteIndex = (envWriteIndex + static_cast<std::size_t>(numSamples)) % cutEnvRing.size();
    }
    else if (!cutEnvRing.empty())
    {
        for (int i = 0; i < numSamples; ++i)
        {
            if (cutEnvOn || resEnvOn)
            {
                // Read before the monitors write, because the input pointers look into the same
                // buffer. With both monitors on, the resonance one writes last and is the one
                // heard.
                const double ml = static_cast<double>(in0[i]), mr = static_cast<double>(in1[i]);
                const double sl = side0 != nullptr ? static_cast<double>(side0[i]) : 0.0;
                const double sr = side1 != nullptr ? static_cast<double>(side1[i]) : 0.0;
                if (cutEnvOn)
                {
                    const bool sc = cutenvSidechain.load();
                    cutEnvRing[envWriteIndex] = cutEnv.process(sc ? sl : ml, sc ? sr : mr);
                    if (cutMonitor)
                    {
                        buffer.setSample(0, i, static_cast<Sample>(cutEnv.lastLeft));
                        if (stereoIn && outCh > 1)
                            buffer.setSample(1, i, static_cast<Sample>(cutEnv.lastRight));
                    }
                }
                if (resEnvOn)
                {
                    const bool sc = resenvSidechain.load();
                    resEnvRing[envWriteIndex] = resEnv.process(sc ? sl : ml, sc ? sr : mr);
                    if (resMonitor)
                    {
                        buffer.setSample(0, i, static_cast<Sample>(resEnv.lastLeft));
                        if (stereoIn && outCh > 1)
                            buffer.setSample(1, i, static_cast<Sample>(resEnv.lastRight));
                    }
                }
            }
            envWriteIndex = (envWriteIndex + 1) % cutEnvRing.size();
        }
    }

    // Per oversampled sample.
    Pattern* cutPat = nullptr;
    Pattern* resPat = nullptr;
    const int dispLen = std::clamp(displayLength.load(), 1, kDisplaySize);
    const double dispScale = dispLen;
    const int lastDispSlot = dispLen - 1;
    // An offset below 0.0001 cycles, or 0.036 degrees, counts as none; the right channel then
    // copies the left and its pattern reads and smoothers are skipped.
    const bool stereoOffset = std::abs(s) > 0.0001;
    const bool cv = outputCV.load();
    const bool always = alwaysPlaying.load();
    const int note = outputATMIDI.load();
    // The phase steps per oversampled sample; none of their operands changes within the block.
    const double rateStep = rate / oversampledRate;
    const double beatStep = beatsPerOversampledSample / beatsPerCycle;
    // The two patterns' segments, held for the whole loop; nothing in it rebuilds them.
    Pattern::HeldRead cutRead, resRead;
    // The display slot's peaks over the run of samples that fall in it, stored as the run
    // ends (at a change of slot, at a restart that clears the display, at the block's end):
    // the display sees each slot's peak a little later, never a different one.
    int runSlot = -1, lastSlot = previousDisplaySlot;
    double runIn = 0.0, runOut = 0.0;
    auto endPeakRun = [&]()
    {
        // A slot of -1 means that no run is open, so ending twice in a row does nothing.
        if (runSlot < 0) return;
        inputPeaks[static_cast<std::size_t>(runSlot)].store(runIn, std::memory_order_relaxed);
        outputPeaks[static_cast<std::size_t>(runSlot)].store(runOut, std::memory_order_relaxed);
        runSlot = -1;
    };
    // Only a switch in the loop stores the current patterns: they are held once here, and
    // again after each switch.
    cutPat = currentPattern.load();
    resPat = currentResPattern.load();
    cutRead.hold(cutPat);
    resRead.hold(resPat);
    // Nothing in the loop moves the host's loop points, adds a note or changes the rings.
    const bool hostLoop = playing && isLooping && loopEnd > loopStart;
    // The iterators remain valid because the loop sends its own events to another buffer; the
    // host's buffer is added to after the loop.
    auto nextNote = midi.cbegin();
    const auto notesEnd = midi.cend();
    const bool envOffsets = (cutEnvOn || resEnvOn) && !cutEnvRing.empty();
    const double span = hi - lo;
    const double dryMix = 1.0 - mix;
    // A change of type rebuilds the filters only in the parameter application, before the loop.
    Filter* const fLeft = filterLeft.get();
    Filter* const fRight = filterRight.get();
    const double osRate = oversampledRate;
    // The cutoff's range ends at 22050 Hz, half of 44.1 kHz. At a lower host rate its top
    // would place a corner above half the host's rate, where the host's signal has nothing,
    // and the filters would run close to half their own rate, where their coefficients
    // leave the range they are built for: the corner is held at half the host's rate, where
    // the top of the range puts it at 44.1 kHz.
    const double cornerLimit = cutoffSetsCorner(lastFtype) && hostRate < 44100.0
                                   ? hostRate * 0.5
                                   : std::numeric_limits<double>::infinity();
    // One form of the loop for each trigger mode, which holds for the whole block.
    auto runSamples = [&](auto mode) __attribute__((always_inline))
    {
        // The mode is a compile-time constant, so each form of the loop contains its own phase
        // step and no test for the others.
        constexpr int kMode = decltype(mode)::value;
        for (int u = 0; u < numOs; ++u)
        {
            // T1: host loop.
            if (hostLoop && beatPosition >= loopEnd)
            {
                // The overshoot is kept: in a loop from 4 to 8, position 8.001 becomes 4.001. The
                // free-running count is made again from the new position, so that it jumps back
                // with the loop.
                beatPosition = beatPosition - loopEnd + loopStart;
                rateCycles = beatPosition * secondsPerBeat * rate;
            }
            // T2: notes. A note at frame f of the block acts at oversampled sample 2f, notes
            // of one frame in the order the buffer holds them; an event outside the block
            // never acts.
            while (nextNote != notesEnd && static_cast<juce::int64>((*nextNote).samplePosition) * 2 <= u)
            {
                const auto meta = *nextNote;
                ++nextNote;
                // An event before the block has a negative frame, which the loop above steps over
                // and this test drops. The size is checked before the third byte is read.
                if (static_cast<juce::int64>(meta.samplePosition) * 2 != u || meta.numBytes < 3) continue;
                const juce::uint8* bytes = meta.data;
                // A note-on with velocity 0 is a note-off in MIDI and must not trigger.
                if ((bytes[0] & 0xF0) != 0x90 || bytes[2] == 0) continue; // note-ons only
                const int channel = bytes[0] & 0x0F;
                // The octave does not matter: note 60 and every other C pick pattern 1, and B
                // picks pattern 12.
                const int pnum = bytes[1] % 12 + 1;
                const int frame = u / 2;
                // The three channel settings are tested one after the other, so a single note may
                // switch the cutoff pattern, switch the resonance pattern and restart the cycle.
                if (channelMatches(triggerChn.load(), channel)) queuePattern(pnum, frame);
                if (channelMatches(triggerResChn.load(), channel))
                {
                    if (param("linkpats") >= 0.5f)
                        queuePattern(pnum, frame);
                    else
                        queueResPattern(pnum, frame);
                }
                if (kMode == 1 && channelMatches(midiTriggerChn.load(), channel))
                {
                    // The queue is looked at after this note's own requests. If a switch is
                    // waiting, the restart is left to it, so that the cycle begins on the new
                    // pattern and not on the old one.
                    if (queuedPattern.load() > 0 || queuedResPattern.load() > 0)
                        restartAfterSwitch = true;
                    else
                    {
                        endPeakRun();
                        restartOnMidiTrigger();
                    }
                }
            }
            // T3: switches.
            const bool switches = queuedPattern.load() > 0 || queuedResPattern.load() > 0;
            if (switches)
            {
                // A switch may carry a restart that clears the display, so the open peaks are
                // stored first.
                endPeakRun();
                const bool standbyTaken = sequencerStepSwitches();
                cutPat = currentPattern.load();
                resPat = currentResPattern.load();
                if (standbyTaken)
                {
                    // The pattern the sequencer was opened on reads its backup from here on.
                    cutRead.renew(cutPat);
                    resRead.renew(resPat);
                }
                cutRead.hold(cutPat);
                resRead.hold(resPat);
                // A switch sets the tensions of the pattern it picks, which may be one held.
                cutRead.takeTension();
                resRead.takeTension();
            }

            // Phase step of the mode.
            double inL = o0[u], inR = o1[u];
            // A "sync" of 0 runs on the rate, any other value on beats. The step is in cycles: at
            // 4 beats per cycle it is a quarter of a sample's beats.
            const double k = sync == 0 ? rateStep : beatStep;
            if constexpr (kMode == 0)
            {
                // Worked out from the clock at each sample and not summed up, so the phase follows
                // a host loop or jump directly. The two trigger modes add steps to the phase of
                // their last restart instead.
                phaseLeft = frac((sync == 0 ? rateCycles : beatPosition / beatsPerCycle) + phaseParam);
            }
            else if constexpr (kMode == 1)
            {
                cycleProgress += k;
                phaseLeft = frac(phaseLeft + k);
                if (!always)
                {
                    if (midiOneShot && cycleProgress >= 1.0) midiOneShot = false;
                    // After the one-shot the phase rests at the "phase" control. For 0 it rests at
                    // 1, so that the pattern holds its end and does not jump back to its start.
                    if (!midiOneShot) phaseLeft = phaseParam == 0.0 ? 1.0 : phaseParam;
                }
            }
            else
            {
                // A2: look-ahead.
                if (!lookaheadLeft.empty())
                {
                    // Written before the oldest cell is read, so a ring of 354 cells delays by 353
                    // oversampled samples. That gives a hit found in the input time to act before
                    // its audio comes through.
                    lookaheadLeft[lookaheadIndex] = inL;
                    lookaheadRight[lookaheadIndex] = inR;
                    const std::size_t oldest = (lookaheadIndex + 1) % lookaheadLeft.size();
                    inL = lookaheadLeft[oldest];
                    inR = lookaheadRight[oldest];
                    // The delayed samples go back into the block because the dry part of the mix
                    // is taken from there and must stay in line with the filtered part.
                    o0[u] = inL;
                    o1[u] = inR;
                }
                // A3: phase.
                const bool due = hitCountdown == 0;
                cycleProgress += k;
                hitProgress += k;
                phaseLeft = frac(phaseLeft + k);
                // A4: hit.
                if (due)
                {
                    // Zero turns the note off, and the setting is one above the note number. The
                    // note goes out for each hit that comes due, even when the cycle ignores that
                    // hit.
                    if (note >= 1)
                    {
                        const int nn = std::clamp(note - 1, 0, 127);
                        const int vel = std::clamp(
                            static_cast<int>(std::nearbyint(static_cast<float>(hitLevel) * 127.0f)), 0, 127);
                        const int at = u / 2;
                        generatedMidi.addEvent(
                            juce::MidiMessage::noteOn(1, nn, static_cast<juce::uint8>(vel)), at);
                        const int off = at + static_cast<int>(std::trunc(0.1 * hostRate));
                        // The list is filled only up to the capacity reserved at prepare, as
                        // growing it would allocate memory on the audio thread.
                        if (off >= numSamples && pendingMidi.size() < pendingMidi.capacity())
                        {
                            PendingMidiEvent pe;
                            // The status byte of a note-off on the first channel, which matches
                            // the channel of the note-on above.
                            pe.message[0] = 0x80;
                            pe.message[1] = static_cast<juce::uint8>(nn);
                            pe.message[2] = 0;
                            pe.size = 3;
                            pe.samplesRemaining = off - numSamples;
                            pendingMidi.push_back(pe);
                        }
                        else
                        {
                            // With no room to wait (which the detectors' hold-off rules out),
                            // the note-off ends the block rather than go missing.
                            generatedMidi.addEvent(
                                juce::MidiMessage::noteOff(1, nn, static_cast<juce::uint8>(0)),
                                std::min(off, numSamples - 1));
                        }
                    }
                    // The progress counts from the last hit that restarted the cycle. When hits
                    // are ignored during a cycle, the last two hundredths are open again, so a hit
                    // on the beat that comes slightly early still counts.
                    if (always || !audioIgnoreHitsWhilePlaying.load() || hitProgress > 0.98)
                    {
                        endPeakRun();
                        restartCycleFromHit();
                    }
                }
                if (!always)
                {
                    if (audioOneShot && cycleProgress >= 1.0) audioOneShot = false;
                    if (!audioOneShot) phaseLeft = phaseParam == 0.0 ? 1.0 : phaseParam;
                }
                // Stops at -1, so a hit fires once and nothing fires until the next one is found.
                if (hitCountdown >= 0) --hitCountdown;
                if (!lookaheadLeft.empty()) lookaheadIndex = (lookaheadIndex + 1) % lookaheadLeft.size();
            }

            // b: envelope offsets.
            double cutOffset = cutOffsetParam, resOffset = resOffsetParam;
            if (envOffsets)
            {
                // The envelope was measured on host samples before up-sampling, while the audio at
                // sample u is L oversampled samples old. With L of 3 and u of 0 the place is -1.5:
                // cell -2 and half the way to cell -1.
                const double pp = (u - L) / 2.0;
                const double ip = std::floor(pp);
                const double f = pp - ip;
                const auto len = static_cast<long long>(cutEnvRing.size());
                // The remainder is made positive first, because the first samples of a block look
                // back into the last one and may reach in front of cell 0.
                auto wrap = [len](long long idx)
                { return static_cast<std::size_t>(((idx % len) + len) % len); };
                const long long i0 = static_cast<long long>(envBlockStart) + static_cast<long long>(ip);
                if (cutEnvOn)
                {
                    const double env =
                        cutEnvRing[wrap(i0)] + f * (cutEnvRing[wrap(i0 + 1)] - cutEnvRing[wrap(i0)]);
                    cutOffset = env * cutEnvAmt + cutOffsetParam;
                }
                if (resEnvOn)
                {
                    const double env =
                        resEnvRing[wrap(i0)] + f * (resEnvRing[wrap(i0 + 1)] - resEnvRing[wrap(i0)]);
                    resOffset = env * resEnvAmt + resOffsetParam;
                }
            }

            // c, d: left targets and smoothing. A channel's cutoff and resonance targets are
            // the same operations side by side.
            const StereoPair offsets = pairOf(cutOffset, resOffset);
            auto targetsOf = [&](double cutLevel, double resLevel) {
                // The same formula as in getCutoffTarget and getResTarget, done for both values at
                // once. The two must agree, or the smoothers would start off target after a
                // restart.
                return clampSamplePair((pairOf(1.0, 1.0) - pairOf(cutLevel, resLevel)) * span + lo + offsets,
                                       0.0, 1.0);
            };
            const double c = cutRead.get(phaseLeft, exponentCutLeft);
            const double r = resRead.get(phaseLeft, exponentResLeft);
            const StereoPair leftTargets = targetsOf(c, r);
            // The value made last decides between attack and release: a target above it takes the
            // attack. After a reset this value may still be the old one, which affects that choice
            // but not the smoother's own position.
            cutoffValueLeft = smCutL.step(leftTargets[0], cutoffValueLeft);
            resValueLeft = smResL.step(leftTargets[1], resValueLeft);

            // e: right channel.
            phaseRight = phaseLeft;
            cutoffValueRight = cutoffValueLeft;
            resValueRight = resValueLeft;
            if (stereoOffset)
            {
                // Only the negative side needs the addition; a sum above 1 is wrapped by frac.
                double pr = phaseLeft + s;
                if (pr < 0.0) pr += 1.0;
                phaseRight = frac(pr);
                const double cr = cutRead.get(phaseRight, exponentCutRight);
                const double rr = resRead.get(phaseRight, exponentResRight);
                const StereoPair rightTargets = targetsOf(cr, rr);
                cutoffValueRight = smCutR.step(rightTargets[0], cutoffValueRight);
                resValueRight = smResR.step(rightTargets[1], resValueRight);
            }

            // f: cutoff in Hz.
            const double fcL = std::min(cutoffHz(cutoffValueLeft, madeCutoffLeft), cornerLimit);
            // Equal positions share one frequency, which spares the second exponential whenever
            // there is no stereo offset.
            const double fcR = cutoffValueRight == cutoffValueLeft
                                   ? fcL
                                   : std::min(cutoffHz(cutoffValueRight, madeCutoffRight), cornerLimit);

            // g: filters.
            double filteredL = inL, filteredR = inR;
            // The samples go in dry and come back filtered, both channels in one call. The gain
            // below applies to the filtered part alone.
            fLeft->stepPair(*fRight, osRate, fcL, resValueLeft, fcR, resValueRight, filteredL, filteredR);
            const double wetL = filteredL * gain;
            const double wetR = filteredR * gain;

            // h: output.
            const double dryL = o0[u], dryR = o1[u];
            if (cv)
            {
                // The smoothed cutoff position, from 0 to 1, takes the place of the audio in both
                // channels; mix and gain have no part in it.
                o0[u] = cutoffValueLeft;
                o1[u] = cutoffValueLeft;
            }
            else
            {
                o0[u] = dryL * dryMix + wetL * mix;
                o1[u] = dryR * dryMix + wetR * mix;
            }

            // i: display peaks.
            double dispPos = phaseLeft;
            // Once a one-shot is over the phase stands still and all peaks would fall in one slot.
            // The cycle progress still counts, so the display moves on from the phase of the last
            // restart.
            if ((kMode == 1 && !midiOneShot && !always) ||
                (kMode == 2 && trigger == 2 && !audioOneShot && !always))
                dispPos = frac(restartPhase + cycleProgress);
            // Truncation, where floor would give a lower number only below zero, which the
            // clamp takes to slot 0 either way.
            const int slot = std::clamp(static_cast<int>(dispPos * dispScale), 0, lastDispSlot);
            if (slot != runSlot)
            {
                endPeakRun();
                // A new slot starts from nothing; the slot the last sample left goes on from its peaks.
                if (slot != lastSlot)
                    runIn = runOut = 0.0;
                else
                {
                    runIn = inputPeaks[static_cast<std::size_t>(slot)].load(std::memory_order_relaxed);
                    runOut = outputPeaks[static_cast<std::size_t>(slot)].load(std::memory_order_relaxed);
                }
                runSlot = slot;
            }
            const double inPeak = std::max(std::abs(inL), std::abs(inR));
            // For a mono input the right channel is a copy, so the left alone is measured.
            const double outPeak = stereoIn ? std::max(std::abs(o0[u]), std::abs(o1[u])) : std::abs(o0[u]);
            runIn = std::max(runIn, inPeak);
            runOut = std::max(runOut, outPeak);
            lastSlot = slot;

            // k: clocks.
            beatPosition += beatsPerOversampledSample;
            rateCycles += rateStep;
        }
    };
    if (trigger == 0)
        runSamples(std::integral_constant<int, 0>{});
    else if (trigger == 1)
        runSamples(std::integral_constant<int, 1>{});
    else
        runSamples(std::integral_constant<int, 2>{});

    endPeakRun();
    // Lets the next block add to the peaks of a slot that spans the block's edge and not start it
    // from zero.
    previousDisplaySlot = lastSlot;
    // Waits until the loop is done with its iterators, as adding events may move the buffer's
    // storage. The incoming events stay in and are passed on.
    midi.addEvents(generatedMidi, 0, -1, 0);

    // j: publish, the last sample's. Read by the display only, which cannot tell a value stored
    // at the block's end from one stored at its sample: plain stores, once a block.
    if (numOs > 0)
    {
        const bool resView = resonanceView.load(std::memory_order_relaxed);
        displayPhaseLeft.store(phaseLeft, std::memory_order_relaxed);
        displayValueLeft.store(resView ? resValueLeft : cutoffValueLeft, std::memory_order_relaxed);
        displayPhaseRight.store(phaseRight, std::memory_order_relaxed);
        displayValueRight.store(resView ? resValueRight : cutoffValueRight, std::memory_order_relaxed);
        displayStereo.store(stereoOffset, std::memory_order_relaxed);
    }

    // The patterns' segments are let go as soon as the last read is done, ahead of the
    // down-sampling and copying.
    cutRead.release();
    resRead.release();
    displayRunning.store(playing && (trigger == 0 || midiOneShot || audioOneShot));
    // Writes the filtered band back into the work buffer at the host rate, where the outer bands
    // are then added.
    oversampler->processSamplesDown(block);
    if (split)
    {
        const int chans = stereoIn ? 2 : 1;
        for (int ch = 0; ch < chans; ++ch)
        {
            double* w = workBuffer.getWritePointer(ch);
            const double* lb = lowBuffer.getReadPointer(ch);
            const double* hb = highBuffer.getReadPointer(ch);
            for (int i = 0; i < numSamples; ++i) w[i] += lb[i] + hb[i];
        }
    }

    // Spectrum and output.
    if (spectrumRequest.load())
    {
        juce::int64 wi = spectrumWriteIndex.load();
        for (int i = 0; i < numSamples; ++i)
        {
            // The ring size of 8192 is a power of two, so the mask wraps the index. The index is
            // published after the samples, so a display that reads it finds them written.
            spectrumRing[static_cast<std::size_t>(wi & (kSpectrumSize - 1))].store(
                static_cast<float>(0.5 * (static_cast<double>(in0[i]) + static_cast<double>(in1[i]))),
                std::memory_order_relaxed);
            wi = (wi + 1) & (kSpectrumSize - 1);
        }
        spectrumWriteIndex.store(wi);
        spectrumFilled.store(true);
    }
    else if (spectrumFilled.exchange(false))
    {
        // Cleared once when the display stops asking; it stays clear until asked again.
        for (auto& v : spectrumRing) v.store(0.0f, std::memory_order_relaxed);
    }

    // A monitor has already written what is to be heard into the host's buffer, and copying the
    // filtered audio would cover it.
    if (!monitorTrigger && !cutMonitor && !resMonitor)
        for (int ch = 0; ch < outCh; ++ch)
        {
            // Outputs beyond the second repeat the second.
            const double* w = workBuffer.getReadPointer(std::min(ch, 1));
            Sample* out = buffer.getWritePointer(ch);
            for (int i = 0; i < numSamples; ++i) out[i] = static_cast<Sample>(w[i]);
        }

    // Both channels' peaks side by side, in two pairs over even and odd frames: every peak
    // starts at zero and passes over not-a-number, so the largest magnitude is the same taken
    // in any order.
    const Sample* out0 = buffer.getReadPointer(0);
    const Sample* out1 = buffer.getReadPointer(outCh > 1 ? 1 : 0);
    StereoPair peakEven = {0.0, 0.0}, peakOdd = peakEven;
    auto takePeak = [](StereoPair peak, StereoPair v) { return v > peak ? v : peak; };
    int p = 0;
    for (; p + 2 <= numSamples; p += 2)
    {
        peakEven = takePeak(peakEven, taviromnivar::pairMagnitude(pairOf(static_cast<double>(out0[p]),
                                                                         static_cast<double>(out1[p]))));
        peakOdd = takePeak(peakOdd, taviromnivar::pairMagnitude(pairOf(static_cast<double>(out0[p + 1]),
                                                                       static_cast<double>(out1[p + 1]))));
    }
    // An odd block length leaves one frame that the step of two did not reach.
    if (p < numSamples)
        peakEven = takePeak(peakEven, taviromnivar::pairMagnitude(pairOf(static_cast<double>(out0[p]),
                                                                         static_cast<double>(out1[p]))));
    const StereoPair peak = takePeak(peakEven, peakOdd);
    outputMeterLeft.store(peak[0]);
    outputMeterRight.store(peak[1]);
    // Kept for a change of filter type, which starts the new filters from these values. The early
    // return guarantees at least one sample here.
    lastOutLeft = static_cast<double>(out0[numSamples - 1]);
    lastOutRight = static_cast<double>(out1[numSamples - 1]);
}

template void VORLAAudioProcessor::processBlockT<float>(juce::AudioBuffer<float>&, juce::MidiBuffer&);
template void VORLAAudioProcessor::processBlockT<double>(juce::AudioBuffer<double>&, juce::MidiBuffer&);

} // namespace vorla
