// A small in-process VST3 host for tests and for the command line: load a bundle, list
// and set its parameters, choose a bus layout, process blocks or whole signals in single
// or double precision, keep and restore its state, and photograph its editor.
//
// The interface carries no framework types, so a test links it like any library.
// Everything here runs on the thread that created the HostRuntime (the message thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavirrohost
{
// Starts the framework for a console process: thread-safe Xlib and a non-fatal X error
// handler first (a bare X server lacks atoms the framework asks for, and Xlib's default
// handler ends the process), then the message manager and the desktop. Create exactly
// one, on the main thread, before loading any plug-in; destroy it after the last one.
class HostRuntime
{
public:
    HostRuntime();
    ~HostRuntime();
    HostRuntime(const HostRuntime&) = delete;
    HostRuntime& operator=(const HostRuntime&) = delete;

    static bool exists();
    // True when an X display could be opened (editors and screenshots need one).
    static bool hasDisplay();
    // Runs the message loop for the given time so that timers and plug-in windows act.
    static void pumpMessages(int milliseconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

enum class Layout
{
    stereo,      // two in, two out
    mono,        // one in, one out
    monoToStereo // one in, two out
};

enum class Precision
{
    single,
    twice // 64-bit samples
};

std::optional<Layout> parseLayout(const std::string& text);
std::string layoutName(Layout layout);

// Audio in memory: one vector per channel, all of the same length.
struct Signal
{
    double sampleRate = 48000.0;
    std::vector<std::vector<double>> channels;

    int numChannels() const { return static_cast<int>(channels.size()); }
    int numFrames() const { return channels.empty() ? 0 : static_cast<int>(channels.front().size()); }
};

Signal makeSine(double frequency, double seconds, double sampleRate, int numChannels, double amplitude = 0.5);
// What a WAV file's header says, once its chunks have been checked against each other and
// against the file's size: a truncated, damaged or inconsistent file, a folder or a missing
// file gives nothing and a message that says what is wrong. Reads no samples.
struct WavInfo
{
    double sampleRate = 0.0;
    int channels = 0;
    int bitsPerSample = 0;
    std::uint64_t frames = 0;
    // Written as a stream (to a pipe): the header gives no length (0xFFFFFFFF) for the samples,
    // which run to the end of the file; frames counts the whole frames there.
    bool streamed = false;
};
std::optional<WavInfo> inspectWav(const std::string& path, std::string& error);
// Reads any WAV file that inspectWav passes; writes 32-bit float WAV.
std::optional<Signal> readWav(const std::string& path, std::string& error);
bool writeWav(const std::string& path, const Signal& signal, std::string& error);

struct ParameterInfo
{
    int index = 0;
    std::string id; // the id the plug-in reports (a VST3 parameter id, in decimal)
    std::string name;
    std::string label;
    float defaultValue = 0.0f; // normalised
    float value = 0.0f;        // normalised
    std::string valueText;
    std::string minText; // display text at 0 and at 1
    std::string maxText;
    int numSteps = 0;
    bool discrete = false;
    bool automatable = true; // false for meters and other values the plug-in reports
};

// The VST3 parameter id that a plug-in built on the framework reports for a parameter
// declared with the text id given (a 31-bit hash of the text).
std::string vst3IdForTextId(const std::string& textId);

// The framework's binary XML wrapper: magic "VC2!", little-endian length, UTF-8 text, a
// zero byte. unwrap returns the text, or nothing when the blob is not in that form.
std::vector<std::uint8_t> wrapXmlAsBinary(const std::string& xmlText);
std::optional<std::string> unwrapBinaryXml(const std::vector<std::uint8_t>& blob);

// Size and colour count of a PNG file, to tell a painted picture from a blank one.
struct ImageSummary
{
    int width = 0;
    int height = 0;
    int distinctColours = 0;
};
std::optional<ImageSummary> summarisePng(const std::string& path);
// The pixels of a PNG file, 0xAARRGGBB, top row first.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    std::uint32_t at(int x, int y) const { return argb[static_cast<std::size_t>(y * width + x)]; }
};
std::optional<Picture> readPng(const std::string& path);

// A loop range in quarter notes, as a DAW's loop region.
struct LoopRange
{
    double startPpq = 0.0;
    double endPpq = 0.0;
};

// The host's transport as the plug-in's play head sees it: tempo, time signature and the position
// in quarter notes and in samples. A transport that advances moves on by each processed block
// while it plays, as a DAW's does; otherwise it stays where it is set. With a loop it reports
// looping and the range, and an advancing transport that reaches the loop's end goes back to its
// start between blocks, in quarter notes and in samples alike (a plug-in wraps within the block).
struct Transport
{
    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    double ppqPosition = 0.0;
    std::int64_t samplePosition = 0;
    bool playing = true;
    bool advances = false;
    std::optional<LoopRange> loop;
};

// One MIDI message at a frame: within the block for process(), within the whole signal for
// render().
struct MidiEvent
{
    int frame = 0;
    std::vector<std::uint8_t> bytes;
};
MidiEvent noteOn(int frame, int note, int velocity, int channel = 1);
MidiEvent noteOff(int frame, int note, int channel = 1);

class HostedPlugin
{
public:
    // Loads the first plug-in of a .vst3 bundle. Needs a HostRuntime.
    static std::unique_ptr<HostedPlugin> load(const std::string& bundlePath, std::string& error);
    ~HostedPlugin();
    HostedPlugin(const HostedPlugin&) = delete;
    HostedPlugin& operator=(const HostedPlugin&) = delete;

    std::string name() const;

    // Parameters.
    std::vector<ParameterInfo> parameters() const;
    int numParameters() const;
    // A parameter by exact name, else by reported id, else by the text id it was
    // declared with (see vst3IdForTextId).
    std::optional<int> findParameter(const std::string& key) const;
    float parameterValue(int index) const;
    std::string parameterName(int index) const;
    std::string parameterText(int index) const;
    bool setParameter(int index, float normalised);
    bool setParameter(const std::string& key, float normalised, std::string& error);
    // Converts the text with the plug-in's own parser, then sets the result.
    bool setParameterText(const std::string& key, const std::string& text, std::string& error);
    // "Name=0.5" sets a normalised value; "Name=text:-6 dB" goes through the text parser.
    bool applySetting(const std::string& assignment, std::string& error);

    // Bus layout: change it before prepare (a prepared plug-in is released first).
    bool setLayout(Layout layout, std::string& error);
    int numInputs() const;
    int numOutputs() const;

    // The sidechain: the plug-in's second input bus, which a host keeps off until it routes a key
    // signal to it. sidechainChannels is its width (0 when the plug-in has no second input bus).
    // Switching it on or off is a layout change like setLayout; while it is on, numInputs counts
    // its channels after the main ones.
    int sidechainChannels() const;
    bool sidechainEnabled() const;
    bool setSidechainEnabled(bool enabled, std::string& error);
    // Renders the main input with its own key on the sidechain, as render does: input has the
    // main bus's channels, key the sidechain's, both of the same length.
    std::optional<Signal> renderWithSidechain(const Signal& input, const Signal& key, int blockSize,
                                              std::string& error);

    bool prepare(double sampleRate, int maximumBlockSize, Precision precision, std::string& error);
    // Offline processing, as a DAW's export runs it (the host's processing mode); takes effect with
    // the next prepare.
    void setOffline(bool offline);
    void release();
    bool isPrepared() const;
    double sampleRate() const;
    int maximumBlockSize() const;
    Precision precision() const;
    int latencySamples() const;

    // One block in place: numChannels must be at least max(numInputs, numOutputs), frames at
    // most the prepared block size, and the pointer type must match the prepared precision.
    bool process(float* const* channels, int numChannels, int frames);
    bool process(double* const* channels, int numChannels, int frames);
    // One block longer than the prepared size, as a host that breaks its word hands it over.
    bool processBeyondMaximum(float* const* channels, int numChannels, int frames);
    // MIDI for the next process() call only, frames within that block.
    void queueMidi(const std::vector<MidiEvent>& events);
    // What the plug-in sent out during the last process() call or the last render().
    const std::vector<MidiEvent>& midiOutput() const;

    // Runs a whole signal through in blocks of blockSize (0: the prepared size) at the
    // prepared precision. The input needs numInputs channels; the output has numOutputs.
    std::optional<Signal> render(const Signal& input, int blockSize, std::string& error);
    // The same with MIDI input, frames counted from the start of the signal.
    std::optional<Signal> render(const Signal& input, int blockSize, const std::vector<MidiEvent>& midi,
                                 std::string& error);

    // Gives the plug-in a play head with this transport; without one (the default) the plug-in
    // sees no host position.
    void setTransport(const std::optional<Transport>& transport);
    // Where the transport stands now (after the blocks processed since it was set).
    std::optional<Transport> transport() const;

    // Programs as the plug-in lists them; setProgram takes effect before the next block.
    std::vector<std::string> programNames() const;
    int currentProgram() const;
    bool setProgram(int index);

    // How often the plug-in has told the host that its state changed where no parameter
    // shows it (VST3's setDirty, by which a DAW marks the project modified), since loading or
    // the last clear. The notice comes on the message thread: pump messages before reading.
    int stateChangeNotices() const;
    void clearStateChangeNotices();

    // How often the plug-in has told the host to read its parameters back (VST3's restartComponent,
    // which the host answers on the message thread by reading every value again), since loading.
    // A plug-in may tell it after the call that changed them has returned (a program choice), from
    // a thread of its own: awaitValueNotices runs the message loop until the count reaches count,
    // for at most milliseconds, and says whether it did.
    int valueNotices() const;
    bool awaitValueNotices(int count, int milliseconds = 5000);

    // The host's state blob (what a DAW stores), and the plug-in's own component state
    // inside it.
    std::vector<std::uint8_t> state();
    void setState(const std::vector<std::uint8_t>& blob);
    std::vector<std::uint8_t> componentState();
    void setComponentState(const std::vector<std::uint8_t>& blob);
    // Restores the plug-in's own component bytes as setComponentState does, and gives what the
    // plug-in's processor answered to them: the VST3 result code, 0 for success (a host reports
    // any other as a state it could not load). -1 when the plug-in has no VST3 component.
    int restoreComponentState(const std::vector<std::uint8_t>& blob);
    bool saveState(const std::string& path, std::string& error);
    bool loadState(const std::string& path, std::string& error);

    // What a user does in an editor: a left click at a point of the editor's own pixels,
    // or a key (an X keysym name: "Down", "Right", "Return") typed into the window on top,
    // such as a menu the click opened.
    struct EditorInput
    {
        int x = 0;
        int y = 0;
        std::string key; // empty: a click at (x, y)
    };
    // Opens the editor in a desktop window, gives it the inputs in turn, letting it act for
    // settleMilliseconds after each, and closes it. Needs an X display.
    bool useEditor(const std::vector<EditorInput>& inputs, std::string& error, int settleMilliseconds = 150);

    // Opens the editor in a desktop window, lets it act for settleMilliseconds, runs whileOpen (on the
    // message thread, as everything here) and closes it at once, within the same turn of the message
    // loop, as a host closes it from a menu. Needs an X display.
    bool withEditor(const std::function<void()>& whileOpen, std::string& error, int settleMilliseconds = 150);

    // Opens the editor in a desktop window, lets it paint for settleMilliseconds, and writes
    // a PNG of it. Needs an X display.
    bool saveEditorScreenshot(const std::string& pngPath, std::string& error, int settleMilliseconds = 400);

private:
    HostedPlugin();
    struct Impl;
    std::unique_ptr<Impl> impl;
};
} // namespace tavirrohost
