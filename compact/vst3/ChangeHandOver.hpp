// Restores and program changes of a compact plug-in's processor, handed from the host's threads to
// the audio thread, and the word on who may write into the processor's plug-in meanwhile.
//
// setState and a program choice arrive on a thread of the host's, while run() may be working on the
// audio thread. While audio may run, a change is read in full and waits for the start of the next
// block, where the audio thread applies it before the block's own parameter changes; changes that
// come before that block join the waiting one, the later on top. While no audio can run, the host's
// thread applies it at once. What the host's side keeps is bounded: the waiting change and a copy of
// the one the audio thread took last (a state saved meanwhile holds it), so a host that keeps the
// processor active without processing piles up nothing.
//
// The host's side (submit, freeApplied, the copies) is for one host thread at a time: the owner
// takes turns under a lock of its own, which the audio thread never takes. Who may write into the
// plug-in is settled without that lock: a host thread takes it only while no audio may run, and the
// audio thread takes it on activation, or with the first block of a host that processes without
// activating first, only while no host thread holds it.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace kesh::vst3
{

// A restore or a program change: the program to load first (or -1), then the parameter values to
// write on top of it.
struct Change
{
    int32_t program = -1;
    std::vector<float> values;
    std::vector<bool> has;
    bool restore = false;    // a whole state: the outputs report afresh
    bool chosen = false;     // the program is one the host chose through the edit controller
    int32_t chosenLast = -1; // the program chosen last among these changes (or -1): the host may send it
                             // with the audio as well
    uint64_t serial = 0;     // the order in which the host's threads handed changes over
    Change* next = nullptr;  // in the list of changes applied, for the host's side to free

    explicit Change(uint32_t parameterCount) : values(parameterCount, 0.0f), has(parameterCount, false) {}

    // This change, then a later one on top of it (a program the later one loads replaces every
    // value this one writes).
    void add(const Change& later);
};

class ChangeHandOver
{
public:
    ChangeHandOver() = default;
    ~ChangeHandOver();
    ChangeHandOver(const ChangeHandOver&) = delete;
    ChangeHandOver& operator=(const ChangeHandOver&) = delete;

    // Who writes into the plug-in.
    // A host thread: takes it while no audio may run (true; releaseForHost gives it back).
    bool holdForHost() noexcept;
    void releaseForHost() noexcept;
    // setActive(true), with the plug-in held: from now on the audio thread's.
    void startAudio() noexcept;
    // setActive(false): the host's thread holds it from here (no block runs any more) until it
    // releases it.
    void stopAudioAndHold() noexcept;
    // The audio thread at the start of a block: whether the plug-in is its own, taking it when no
    // host thread holds it (a host that processes without activating first). False: the block
    // cannot touch the plug-in.
    bool takeForAudio() noexcept;
    bool audioOwns() const noexcept;

    // A host thread, while audio may run: the change waits for the next block (owned from here on).
    void submit(Change* change);
    // The audio thread at the start of a block, or a host thread holding the plug-in: the change
    // that waits, if any. The caller applies it, then hands it back with applied().
    Change* takeWaiting() noexcept;
    void applied(Change* change) noexcept;
    // A host thread: frees what the audio thread has applied, and forgets the copies of it.
    void freeApplied();
    // A host thread: copies of the changes submitted that no block has applied yet, oldest first.
    std::vector<const Change*> unapplied() const;

private:
    enum
    {
        kIdle,
        kHeldByHost,
        kAudioMayRun
    };
    std::atomic<int> fOwner{kIdle};
    std::atomic<Change*> fWaiting{nullptr};
    std::atomic<Change*> fApplied{nullptr};
    std::atomic<uint64_t> fAppliedSerial{0};
    uint64_t fSubmittedSerial = 0;
    std::vector<Change>
        fUnconfirmed; // the host's copies: the one the audio thread took last, the waiting one
};

// The processor's account of the program parameter, which a host sends along two paths: most hand
// the edit controller a choice (it passes it on to the processor, ProgramChoice below) and send the
// same value with the next block; automation comes with the audio first, and the host may bring its
// edit controller up to date afterwards; a host that does not connect the two sends it with the audio
// only; and some send the value they hold with every block. So that a program is loaded once, and
// values the host sent in between (automation of another parameter) stay:
// - a value that comes with the audio is a choice only when it is news: not the copy of a choice the
//   edit controller passed on for this block, not what the host held before a restore applied at the
//   start of this block (the host put it in the queue before it restored, and reads the restored
//   program back afterwards), and not the program loaded already;
// - the edit controller's word for a program that came with the audio and was taken then loads
//   nothing, unless a restore or a word for another program came in between (the host has moved on).
// The audio thread calls the block's part (and, while no audio runs, the host's thread holding the
// plug-in); the edit controller's word comes on a host thread.
class ProgramPaths
{
public:
    // Applying a change (restore or choice): whether to load its program.
    bool loadsProgramOf(const Change& change) noexcept;
    // The last value the program parameter has in a block's queue: whether to load it.
    bool audioValueLoads(int32_t program, int32_t loaded) noexcept;
    // The end of a block.
    void endOfBlock(int32_t loaded) noexcept;
    // A host thread: the edit controller's word for a program. False: it is the edit controller
    // brought up to date with what the audio brought, and nothing is loaded.
    bool wordIsChoice(int32_t program) noexcept;
    // A host thread: a restore was handed over; a word that follows is a choice again.
    void restoreSubmitted() noexcept;

private:
    int32_t fHostProgram = 0;        // the value the host's program parameter holds, as far as it has told
    int32_t fCopyExpected = -1;      // chosen through the edit controller: its copy may come with this block
    bool fRestoredThisBlock = false; // a restore was applied at the start of this block
    std::atomic<int32_t> fEcho{-1};  // taken with the audio: the edit controller may be told of it afterwards
};

} // namespace kesh::vst3
