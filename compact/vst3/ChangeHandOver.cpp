#include "ChangeHandOver.hpp"

#include <algorithm>

namespace kesh::vst3
{

void Change::add(const Change& later)
{
    if (later.program >= 0)
    {
        program = later.program;
        chosen = later.chosen;
        std::fill(has.begin(), has.end(), false);
    }
    for (size_t i = 0; i < has.size() && i < later.has.size(); ++i)
    {
        if (!later.has[i]) continue;
        has[i] = true;
        values[i] = later.values[i];
    }
    if (later.chosenLast >= 0) chosenLast = later.chosenLast;
    restore = restore || later.restore;
    serial = later.serial;
}

//==============================================================================
ChangeHandOver::~ChangeHandOver()
{
    delete fWaiting.exchange(nullptr);
    freeApplied();
}

bool ChangeHandOver::holdForHost() noexcept
{
    int idle = kIdle;
    return fOwner.compare_exchange_strong(idle, kHeldByHost, std::memory_order_acq_rel);
}

void ChangeHandOver::releaseForHost() noexcept
{
    fOwner.store(kIdle, std::memory_order_release);
}

void ChangeHandOver::startAudio() noexcept
{
    fOwner.store(kAudioMayRun, std::memory_order_release);
}

void ChangeHandOver::stopAudioAndHold() noexcept
{
    fOwner.store(kHeldByHost, std::memory_order_release);
}

bool ChangeHandOver::takeForAudio() noexcept
{
    if (fOwner.load(std::memory_order_acquire) == kAudioMayRun) return true;
    int idle = kIdle;
    return fOwner.compare_exchange_strong(idle, kAudioMayRun, std::memory_order_acq_rel);
}

bool ChangeHandOver::audioOwns() const noexcept
{
    return fOwner.load(std::memory_order_acquire) == kAudioMayRun;
}

// The audio thread takes the waiting change by exchange: one the host's side gets back here was never
// seen by it, and the new change joins it. Otherwise the new one waits on its own; of the one the audio
// thread took last, a copy stays until it is confirmed applied. Taking one, the audio thread has
// confirmed every change before it, so two copies at most are kept.
void ChangeHandOver::submit(Change* change)
{
    change->serial = ++fSubmittedSerial;
    Change* const waiting = fWaiting.exchange(nullptr, std::memory_order_acq_rel);
    freeApplied();
    if (waiting != nullptr)
    {
        waiting->add(*change);
        delete change;
        change = waiting;
        if (!fUnconfirmed.empty()) fUnconfirmed.back() = *change;
    }
    else
    {
        fUnconfirmed.push_back(*change);
    }
    fWaiting.store(change, std::memory_order_release);
}

Change* ChangeHandOver::takeWaiting() noexcept
{
    return fWaiting.exchange(nullptr, std::memory_order_acq_rel);
}

void ChangeHandOver::applied(Change* const change) noexcept
{
    fAppliedSerial.store(change->serial, std::memory_order_release);
    change->next = fApplied.load(std::memory_order_relaxed);
    while (!fApplied.compare_exchange_weak(change->next, change, std::memory_order_release,
                                           std::memory_order_relaxed))
    {
    }
}

void ChangeHandOver::freeApplied()
{
    for (Change* change = fApplied.exchange(nullptr, std::memory_order_acquire); change != nullptr;)
    {
        Change* const next = change->next;
        delete change;
        change = next;
    }
    const uint64_t applied = fAppliedSerial.load(std::memory_order_acquire);
    size_t confirmed = 0;
    while (confirmed < fUnconfirmed.size() && fUnconfirmed[confirmed].serial <= applied) ++confirmed;
    fUnconfirmed.erase(fUnconfirmed.begin(), fUnconfirmed.begin() + static_cast<long>(confirmed));
}

std::vector<const Change*> ChangeHandOver::unapplied() const
{
    const uint64_t applied = fAppliedSerial.load(std::memory_order_acquire);
    std::vector<const Change*> changes;
    for (const Change& change : fUnconfirmed)
        if (change.serial > applied) changes.push_back(&change);
    return changes;
}

//==============================================================================
bool ProgramPaths::loadsProgramOf(const Change& change) noexcept
{
    if (change.chosenLast >= 0)
    {
        fHostProgram = change.chosenLast;
        fCopyExpected = change.chosenLast;
    }
    if (change.restore)
    {
        fRestoredThisBlock = true;
        fEcho.store(-1, std::memory_order_relaxed);
    }
    if (change.program < 0) return false;
    if (!change.chosen) return true;

    // A choice that is the edit controller's word for a program taken with the audio is not loaded again.
    int32_t echo = change.program;
    if (fEcho.compare_exchange_strong(echo, -1, std::memory_order_relaxed)) return false;
    fEcho.store(-1, std::memory_order_relaxed);
    return true;
}

bool ProgramPaths::audioValueLoads(const int32_t program, const int32_t loaded) noexcept
{
    bool load = false;
    if (program == fCopyExpected)
    {
        fCopyExpected = -1;
    }
    else if (!(fRestoredThisBlock && program == fHostProgram))
    {
        load = program != loaded;
        fEcho.store(program, std::memory_order_relaxed);
    }
    fHostProgram = program;
    return load;
}

// A choice's copy comes with the block it was made for, and once a restore is in place the host holds
// its program.
void ProgramPaths::endOfBlock(const int32_t loaded) noexcept
{
    fCopyExpected = -1;
    if (fRestoredThisBlock)
    {
        fHostProgram = loaded;
        fRestoredThisBlock = false;
    }
}

bool ProgramPaths::wordIsChoice(const int32_t program) noexcept
{
    int32_t echo = program;
    if (fEcho.compare_exchange_strong(echo, -1)) return false;
    // A word for another program: the host has moved on and no longer brings its edit controller up to
    // date with that one; a later word for it is a choice again (unless the audio has just taken a
    // program anew).
    if (echo >= 0) fEcho.compare_exchange_strong(echo, -1);
    return true;
}

void ProgramPaths::restoreSubmitted() noexcept
{
    fEcho.store(-1, std::memory_order_relaxed);
}

} // namespace kesh::vst3
