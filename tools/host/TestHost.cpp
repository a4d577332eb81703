/*
 * Loads a VST3 plug-in through JUCE and drives it as a host does: buses, preparation, blocks of
 * samples, MIDI, transport, parameters, states and the editor. A HostRuntime must exist before
 * HostedPlugin::load, and prepare must succeed before a block can be processed. Signals go through
 * render, which cuts them into blocks and passes each to processBlock, the step that also delivers
 * queued MIDI, collects what comes back and moves the transport on. Changing the buses releases a
 * prepared plug-in and prepares it again with the remembered settings. Failures come back as
 * false, null or empty results, mostly with a reason in error.
 */
#include "TestHost.h"

#include "X11Glue.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace tavirrohost
{
namespace
{
// A count and not a flag, so that with two runtimes alive the end of one does not make exists()
// false.
std::atomic<int> runtimeCount{0};

std::string str(const juce::String& s)
{
    return s.toStdString();
}

// One channel gives mono and any other count stereo; setLayout, its caller, asks for 1 or 2.
juce::AudioChannelSet setOf(int channels)
{
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

std::vector<std::uint8_t> bytesOf(const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const std::uint8_t*>(block.getData());
    return {data, data + block.getSize()};
}

constexpr std::uint32_t kXmlMagic = 0x21324356; // "VC2!" little-endian

// A host's read-only stream over the bytes of a state, as a plug-in's setState reads it. It lives
// on the caller's stack for one call: reference counting has nothing to do. (VST3 interfaces are
// never deleted through their base, which is why theirs has no virtual destructor.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ReadStream final : public Steinberg::IBStream
{
public:
    // Keeps a reference to the bytes, so they must outlive the stream.
    explicit ReadStream(const std::vector<std::uint8_t>& bytes) : data(bytes) {}

    // Offers no interface at all, not even its own, so a plug-in can use the stream only through
    // the pointer it was given. object must not be null.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** object) override
    {
        *object = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numRead) override
    {
        // A negative count reads nothing, and a count beyond the end is cut to what remains. The
        // subtraction cannot wrap because read and seek both keep position at or below the size.
        // With 3 bytes left, a request for 8 copies 3 and still returns kResultOk, so numRead is
        // what tells the reader that the data ran out.
        const auto n =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(0, numBytes)), data.size() - position);
        if (n > 0) std::memcpy(buffer, data.data() + position, n);
        position += n;
        if (numRead != nullptr) *numRead = static_cast<Steinberg::int32>(n);
        return Steinberg::kResultOk;
    }
    // Refuses every write and reports 0 bytes written; the state belongs to the caller.
    Steinberg::tresult PLUGIN_API write(void*, Steinberg::int32, Steinberg::int32* numWritten) override
    {
        if (numWritten != nullptr) *numWritten = 0;
        return Steinberg::kResultFalse;
    }
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode,
                                       Steinberg::int64* result) override
    {
        // A mode that is neither current nor end counts from the start. Seeking -4 from the end of
        // 10 bytes lands on 6.
        const Steinberg::int64 base = mode == kIBSeekCur   ? static_cast<Steinberg::int64>(position)
                                      : mode == kIBSeekEnd ? static_cast<Steinberg::int64>(data.size())
                                                           : 0;
        const Steinberg::int64 target = base + pos;
        // The position just past the last byte is allowed, as it is where reading ends. A target
        // outside the bytes is refused and leaves the position where it was.
        if (target < 0 || target > static_cast<Steinberg::int64>(data.size()))
            return Steinberg::kInvalidArgument;
        position = static_cast<std::size_t>(target);
        if (result != nullptr) *result = target;
        return Steinberg::kResultOk;
    }
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override
    {
        if (pos == nullptr) return Steinberg::kInvalidArgument;
        *pos = static_cast<Steinberg::int64>(position);
        return Steinberg::kResultOk;
    }

private:
    const std::vector<std::uint8_t>& data;
    std::size_t position = 0;
};
#pragma GCC diagnostic pop
} // namespace

//==============================================================================
struct HostRuntime::Impl
{
    Impl()
    {
        // Order matters: Xlib must be thread-safe and forgiving before the framework's
        // desktop opens its own connection.
        x11::prepareXlib();
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    // Held by pointer so that it can be created in the constructor's body, after prepareXlib; a
    // plain member would start the framework before that body runs. Its destruction shuts the
    // framework down again.
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

HostRuntime::HostRuntime() : impl(std::make_unique<Impl>())
{
    // Counted once Impl is complete, so a constructor that throws, for which no destructor runs,
    // leaves the count unchanged.
    ++runtimeCount;
}

HostRuntime::~HostRuntime()
{
    // Runs before impl is destroyed, so exists() can already answer false while the framework
    // shuts down.
    --runtimeCount;
}

bool HostRuntime::exists()
{
    return runtimeCount.load() > 0;
}

bool HostRuntime::hasDisplay()
{
    // Asked once and remembered for the rest of the process; a display that appears or goes away
    // later is not noticed.
    static const bool available = x11::displayAvailable();
    return available;
}

void HostRuntime::pumpMessages(int milliseconds)
{
    // Without a message manager there is nothing to run, and the call returns at once instead of
    // waiting. A negative time counts as 0.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating())
        mm->runDispatchLoopUntil(std::max(0, milliseconds));
}

//==============================================================================
std::optional<Layout> parseLayout(const std::string& text)
{
    // Matches the exact lower-case words that layoutName gives back; anything else is nothing, and
    // the caller words the error.
    if (text == "stereo") return Layout::stereo;
    if (text == "mono") return Layout::mono;
    if (text == "mono-stereo") return Layout::monoToStereo;
    return std::nullopt;
}

std::string layoutName(Layout layout)
{
    switch (layout)
    {
    case Layout::stereo:
        return "stereo";
    case Layout::mono:
        return "mono";
    case Layout::monoToStereo:
        return "mono-stereo";
    }
    // Reached only by a value outside the enumerators.
    return "stereo";
}

// Puts the same wave, starting at phase 0, in every channel. Each sample is computed from its
// index and not from the one before, so rounding errors do not build up over a long signal.
Signal makeSine(double frequency, double seconds, double sampleRate, int numChannels, double amplitude)
{
    Signal signal;
    signal.sampleRate = sampleRate;
    // A negative length becomes 0 frames before the cast to an unsigned type; 2 seconds at 48000
    // Hz give 96000.
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)));
    signal.channels.assign(static_cast<std::size_t>(std::max(0, numChannels)), std::vector<double>(frames));
    for (std::size_t i = 0; i < frames; ++i)
    {
        const double v = amplitude * std::sin(2.0 * juce::MathConstants<double>::pi * frequency *
                                              static_cast<double>(i) / sampleRate);
        for (auto& channel : signal.channels) channel[i] = v;
    }
    return signal;
}

// Reads a file by two routes that must agree: inspectWav counts the frames and channels, then
// JUCE's reader delivers the samples. They come as 32-bit floats and are widened to doubles in the
// signal.
std::optional<Signal> readWav(const std::string& path, std::string& error)
{
    const auto header = inspectWav(path, error);
    if (!header) return std::nullopt;
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(path.c_str())));
    juce::WavAudioFormat wav;
    // The format takes over the released stream and, because of the true, deletes it as well when
    // it cannot make a reader.
    std::unique_ptr<juce::AudioFormatReader> reader(
        wav.createReaderFor(file.createInputStream().release(), true));
    if (reader == nullptr)
    {
        error = "not a readable WAV file: " + path;
        return std::nullopt;
    }
    // The reader takes a streamed file's open length at its word; the frames the file holds are
    // what the header check counted.
    const auto readerFrames = static_cast<std::uint64_t>(std::max<juce::int64>(0, reader->lengthInSamples));
    // The audio buffer below counts its frames in an int, so a longer file has to be refused
    // before the casts.
    if (header->frames > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ||
        reader->numChannels < 1)
    {
        error = "unsupported WAV file (length or channel count): " + path;
        return std::nullopt;
    }
    // An ordinary file must match frame for frame. For a streamed one the reader may claim more
    // frames than were counted, but not fewer, as the read below would then run past what it can
    // deliver.
    if ((header->streamed ? readerFrames < header->frames : readerFrames != header->frames) ||
        static_cast<int>(reader->numChannels) != header->channels)
    {
        error = "the WAV reader and the header of " + path + " disagree on its length or channels";
        return std::nullopt;
    }
    const int frames = static_cast<int>(header->frames);
    const int channels = static_cast<int>(reader->numChannels);
    juce::AudioBuffer<float> buffer(channels, frames);
    if (!reader->read(&buffer, 0, frames, 0, true, true))
    {
        error = "could not read the samples of " + path;
        return std::nullopt;
    }
    Signal signal;
    signal.sampleRate = reader->sampleRate;
    signal.channels.resize(static_cast<std::size_t>(channels));
    for (int ch = 0; ch < channels; ++ch)
    {
        const float* data = buffer.getReadPointer(ch);
        signal.channels[static_cast<std::size_t>(ch)].assign(data, data + frames);
    }
    return signal;
}

// Writes 32-bit samples, narrowing the signal's doubles to float. All channels are expected to
// have as many samples as numFrames gives, since the copy below indexes each of them up to that
// count.
bool writeWav(const std::string& path, const Signal& signal, std::string& error)
{
    if (signal.numChannels() < 1)
    {
        error = "nothing to write: the signal has no channels";
        return false;
    }
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(path.c_str())));
    if (file.isDirectory())
    {
        error = path + " is a folder; the output needs a file name";
        return false;
    }
    // Creates parent folders as needed and also succeeds when the folder is already there.
    if (!file.getParentDirectory().createDirectory())
    {
        error = "cannot create the folder of " + path;
        return false;
    }
    // Written beside the target and moved over it once complete, so a write that fails leaves
    // whatever file was there.
    juce::TemporaryFile temporary(file);
    // The stream and the writer are declared after the temporary file, so on an early return they
    // close it first and the temporary's destructor then removes it.
    auto stream = temporary.getFile().createOutputStream();
    if (stream == nullptr)
    {
        error = "cannot write " + path;
        return false;
    }
    juce::WavAudioFormat wav;
    // The writer takes ownership of the stream only when it is created. The stream is therefore
    // lent here and released after the null test; on a refusal it still belongs to the unique_ptr.
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(
        stream.get(), signal.sampleRate, static_cast<unsigned>(signal.numChannels()), 32, {}, 0));
    if (writer == nullptr)
    {
        error = "the WAV writer refused the format (rate or channels) for " + path;
        return false;
    }
    auto* raw = stream.release(); // the writer owns it now
    const int frames = signal.numFrames();
    juce::AudioBuffer<float> buffer(signal.numChannels(), frames);
    for (int ch = 0; ch < signal.numChannels(); ++ch)
        for (int i = 0; i < frames; ++i)
            buffer.setSample(ch, i,
                             static_cast<float>(
                                 signal.channels[static_cast<std::size_t>(ch)][static_cast<std::size_t>(i)]));
    // Samples may still sit in the stream's buffer when the write reports success. Flushing before
    // asking for the status brings an error such as a full disk to light here.
    if (!writer->writeFromAudioSampleBuffer(buffer, 0, frames) || (raw->flush(), raw->getStatus().failed()))
    {
        error = "writing the samples of " + path + " failed";
        return false;
    }
    writer.reset(); // completes the header and closes the file
    if (!temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Returns the id as decimal text, the form findParameter compares with the ids of hosted
// parameters.
std::string vst3IdForTextId(const std::string& textId)
{
    // The framework's VST3 layer derives ids from the text ids this way, keeping them
    // positive for hosts that drop negative ones.
    auto id = static_cast<std::uint32_t>(juce::String::fromUTF8(textId.c_str()).hashCode());
    // Clears the sign bit: a hash of -1, 0xffffffff, becomes 2147483647.
    id &= 0x7fffffffu;
    return std::to_string(id);
}

// Lays out the magic number, the text's length, the text and a closing zero. The length leaves out
// the zero: "<A/>" is stored with length 4 in a blob of 13 bytes.
std::vector<std::uint8_t> wrapXmlAsBinary(const std::string& xmlText)
{
    std::vector<std::uint8_t> blob;
    const auto put32 = [&blob](std::uint32_t v)
    {
        // Lowest byte first, whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i) blob.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put32(kXmlMagic);
    put32(static_cast<std::uint32_t>(xmlText.size()));
    blob.insert(blob.end(), xmlText.begin(), xmlText.end());
    blob.push_back(0);
    return blob;
}

// Undoes wrapXmlAsBinary. It checks the frame around the text, not that the text is well-formed
// XML.
std::optional<std::string> unwrapBinaryXml(const std::vector<std::uint8_t>& blob)
{
    // Ensures both header words can be read and at least one byte follows them.
    if (blob.size() <= 8) return std::nullopt;
    const auto get32 = [&blob](std::size_t at)
    {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(blob[at + i]) << (8 * i);
        return v;
    };
    if (get32(0) != kXmlMagic) return std::nullopt;
    const std::uint32_t length = get32(4);
    // A length of zero, or one that would be negative as a signed 32-bit number, is refused.
    if (length == 0 || (length & 0x80000000u) != 0) return std::nullopt;
    // A length beyond the blob is cut to the bytes present. A 13-byte blob that claims 100 yields
    // 5 bytes, and the search for a zero then trims the closing one.
    const std::size_t n = std::min<std::size_t>(blob.size() - 8, length);
    std::string text(reinterpret_cast<const char*>(blob.data()) + 8, n);
    if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
    return text;
}

// Gives the pixels row by row from the top, so the one at x, y is argb[y * width + x]. A file that
// cannot be opened and one that cannot be decoded both give nothing, with no reason.
std::optional<Picture> readPng(const std::string& path)
{
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(path.c_str())));
    juce::PNGImageFormat png;
    auto stream = file.createInputStream();
    if (stream == nullptr) return std::nullopt;
    const juce::Image image = png.decodeImage(*stream);
    if (!image.isValid()) return std::nullopt;
    Picture picture{image.getWidth(), image.getHeight(), {}};
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            picture.argb.push_back(bitmap.getPixelColour(x, y).getARGB());
    return picture;
}

// Counts the different ARGB values in the picture; a count of 1 means it is one flat colour, as an
// editor that drew nothing would leave.
std::optional<ImageSummary> summarisePng(const std::string& path)
{
    const auto picture = readPng(path);
    if (!picture) return std::nullopt;
    const std::set<std::uint32_t> colours(picture->argb.begin(), picture->argb.end());
    return ImageSummary{picture->width, picture->height, static_cast<int>(colours.size())};
}

//==============================================================================
// A play head that reports the host's transport.
struct TransportPlayHead : juce::AudioPlayHead
{
    // The position at the start of the next block. processBlock advances it once the plug-in is
    // done, so the plug-in sees where its block begins.
    Transport transport;
    // Set by processBlock before each block to the prepared rate; the value here serves until
    // then.
    double rate = 48000.0;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm(transport.bpm);
        info.setTimeSignature(TimeSignature{transport.numerator, transport.denominator});
        info.setPpqPosition(transport.ppqPosition);
        // The bar's length in quarter notes: 4 for 4/4, 3 for 6/8. A denominator of 0 falls back
        // to 4 and avoids a division by zero.
        const double barLength =
            transport.denominator > 0 ? 4.0 * transport.numerator / transport.denominator : 4.0;
        // In 6/8 a position of 7.5 quarters lies in the bar that starts at 6. floor also holds
        // before zero: in 4/4 a position of -1 belongs to the bar starting at -4.
        info.setPpqPositionOfLastBarStart(
            barLength > 0.0 ? std::floor(transport.ppqPosition / barLength) * barLength : 0.0);
        info.setTimeInSamples(transport.samplePosition);
        info.setTimeInSeconds(rate > 0.0 ? static_cast<double>(transport.samplePosition) / rate : 0.0);
        info.setIsPlaying(transport.playing);
        if (transport.loop)
        {
            info.setIsLooping(true);
            info.setLoopPoints(LoopPoints{transport.loop->startPpq, transport.loop->endPpq});
        }
        return info;
    }

    // Stands still while the transport is stopped or set not to advance. Moving 480 frames at
    // 48000 Hz and 120 bpm takes 0.01 s and adds 0.02 quarters.
    void advance(int frames)
    {
        if (!transport.advances || !transport.playing || frames <= 0) return;
        transport.samplePosition += frames;
        if (rate > 0.0) transport.ppqPosition += frames / rate * transport.bpm / 60.0;
        wrapAtLoopEnd();
    }

    // Moves both positions back by whole loop lengths. With a loop from 4 to 8 at 120 bpm and
    // 48000 Hz, 8.02 quarters become 4.02 and the sample position drops by 96000. It runs between
    // blocks, so a block that crosses the loop's end is not split there. A position before the
    // loop is left to run into it.
    void wrapAtLoopEnd()
    {
        if (!transport.loop || rate <= 0.0 || transport.bpm <= 0.0) return;
        const double start = transport.loop->startPpq;
        const double length = transport.loop->endPpq - start;
        // A loop of no length would never let the while below finish. The negated test also turns
        // away a length that is not a number.
        if (!(length > 0.0)) return;
        const double samplesPerQuarter = 60.0 / transport.bpm * rate;
        // Repeats because one block may be longer than the loop.
        while (transport.ppqPosition >= start + length)
        {
            transport.ppqPosition -= length;
            transport.samplePosition -= static_cast<std::int64_t>(std::llround(length * samplesPerQuarter));
        }
    }
};

// Counts the plug-in's notices that its state changed where no parameter shows it: the
// VST3 host context hears them as IComponentHandler2::setDirty(true) (the framework's
// wrapper turns updateHostDisplay with a non-parameter state change into that call) and
// passes them on to the hosted instance's listeners.
struct StateChangeCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.nonParameterStateChanged) ++notices;
        // The host's answer to a plug-in's restart request, after it read every value back.
        if (details.programChanged) ++valueNotices;
    }
    // Until an editor ties a plug-in to the host's thread, its notices come from a thread of
    // its own.
    std::atomic<int> notices{0};
    // Grows for the life of the plug-in; awaitValueNotices compares its total with the count it is
    // given.
    std::atomic<int> valueNotices{0};
};

// The instance is declared after the play head, the listener and the format, so it is destroyed
// before them. It holds pointers to the play head and the listener.
struct HostedPlugin::Impl
{
    TransportPlayHead playHead;
    StateChangeCounter stateChanges;
    bool hasTransport = false;
    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::MidiBuffer midi;
    // Waits for the next processed block and is emptied once that block has taken it.
    std::vector<MidiEvent> midiIn;
    // What the plug-in sent during the last block or, after a render, during all of its blocks.
    std::vector<MidiEvent> midiOut;
    bool prepared = false;
    // The rate, block size and precision keep their last values after a release, so a bus change
    // can prepare the plug-in again the same way.
    double rate = 0.0;
    int block = 0;
    Precision precision = Precision::single;

    // Null for an index outside the list; the instance itself must exist.
    juce::AudioProcessorParameter* parameterAt(int index) const
    {
        const auto& all = instance->getParameters();
        return index >= 0 && index < all.size() ? all[index] : nullptr;
    }

    // Processes in place: channels hold the input and receive the output. T must match the
    // prepared precision. beyondMaximum lifts the length limit and no other check. A refused call
    // leaves the queued MIDI, the last MIDI output and the transport untouched.
    template <typename T>
    bool processBlock(T* const* channels, int numChannels, int frames, bool beyondMaximum = false)
    {
        const bool wantsDouble = std::is_same_v<T, double>;
        if (!prepared || frames < 0 || (frames > block && !beyondMaximum) ||
            (precision == Precision::twice) != wantsDouble)
            return false;
        // Inputs and outputs share the same channels, so the larger count decides. A stereo
        // plug-in with a stereo sidechain switched on needs 4, though it returns 2.
        const int needed =
            std::max(instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels());
        if (numChannels < needed || channels == nullptr) return false;
        // Refers to the caller's memory without copying it.
        juce::AudioBuffer<T> buffer(channels, numChannels, frames);
        midi.clear();
        // Events without bytes or outside the block are dropped, not kept for a later one. For a
        // block of 0 frames the limit is 1, so an event at frame 0 still gets through.
        for (const auto& event : midiIn)
            if (!event.bytes.empty() && event.frame >= 0 && event.frame < std::max(frames, 1))
                midi.addEvent(event.bytes.data(), static_cast<int>(event.bytes.size()), event.frame);
        midiIn.clear();
        playHead.rate = rate;
        // The MIDI buffer goes both ways: it carries the queued events in and afterwards holds
        // what the plug-in sends out. It therefore has to be read before the next block clears it.
        instance->processBlock(buffer, midi);
        midiOut.clear();
        collectMidiOutput(0);
        if (hasTransport) playHead.advance(frames);
        return true;
    }

    // Copies the bytes, because the event's data points into a buffer that the next block reuses.
    void collectMidiOutput(int offset)
    {
        for (const auto meta : midi)
        {
            const auto* data = meta.data;
            midiOut.push_back(MidiEvent{offset + meta.samplePosition,
                                        std::vector<std::uint8_t>(data, data + meta.numBytes)});
        }
    }

    // Runs a whole signal through the plug-in and returns as many frames as it was given, without
    // making up for latency. It neither prepares nor resets the plug-in, so echoes of an earlier
    // render can still sound in this one.
    template <typename T>
    std::optional<Signal> render(const Signal& input, int blockSize, const std::vector<MidiEvent>& events,
                                 std::string& error)
    {
        const int ins = instance->getTotalNumInputChannels();
        const int outs = instance->getTotalNumOutputChannels();
        const int width = std::max(ins, outs);
        const int frames = input.numFrames();
        // A block size of 0 or less means the prepared one.
        const int step = blockSize > 0 ? blockSize : block;
        if (!prepared)
        {
            error = "the plug-in is not prepared";
            return std::nullopt;
        }
        if (step > block)
        {
            error = "block size " + std::to_string(step) + " exceeds the prepared " + std::to_string(block);
            return std::nullopt;
        }
        // The count covers all enabled input buses, so with the sidechain on its channels belong
        // here too; renderWithSidechain puts them together.
        if (input.numChannels() != ins)
        {
            error = "the input has " + std::to_string(input.numChannels()) + " channels, the layout wants " +
                    std::to_string(ins);
            return std::nullopt;
        }
        for (const auto& channel : input.channels)
            if (static_cast<int>(channel.size()) != frames)
            {
                error = "the input channels differ in length";
                return std::nullopt;
            }

        Signal output;
        output.sampleRate = rate;
        output.channels.assign(static_cast<std::size_t>(outs),
                               std::vector<double>(static_cast<std::size_t>(frames)));
        // One buffer of the larger width serves all blocks, and its first channels carry input and
        // then output.
        juce::AudioBuffer<T> scratch(width, std::max(1, step));
        std::vector<MidiEvent> sent;
        for (int start = 0; start < frames; start += step)
        {
            // The last block may be shorter: 1200 frames in blocks of 512 run as 512, 512 and 176.
            const int n = std::min(step, frames - start);
            // The buffer still holds the previous block's output. Without clearing, a layout with
            // more outputs than inputs would hand that to the plug-in in the channels no input
            // overwrites.
            scratch.clear();
            midiIn.clear();
            // Moves each event to its block's own count: with blocks of 512, frame 1000 becomes
            // frame 488 of the second block. Events outside the signal are not sent.
            for (const auto& event : events)
                if (event.frame >= start && event.frame < start + n)
                    midiIn.push_back(MidiEvent{event.frame - start, event.bytes});
            for (int ch = 0; ch < ins; ++ch)
            {
                const auto& source = input.channels[static_cast<std::size_t>(ch)];
                T* dest = scratch.getWritePointer(ch);
                for (int i = 0; i < n; ++i)
                    dest[i] = static_cast<T>(source[static_cast<std::size_t>(start + i)]);
            }
            if (!processBlock(scratch.getArrayOfWritePointers(), width, n))
            {
                error = "processing a block failed";
                return std::nullopt;
            }
            for (auto& event : midiOut)
            {
                // Back to frames of the whole render, undoing the shift made for the block.
                event.frame += start;
                sent.push_back(std::move(event));
            }
            for (int ch = 0; ch < outs; ++ch)
            {
                auto& dest = output.channels[static_cast<std::size_t>(ch)];
                const T* source = scratch.getReadPointer(ch);
                for (int i = 0; i < n; ++i)
                    dest[static_cast<std::size_t>(start + i)] = static_cast<double>(source[i]);
            }
        }
        // Replaces the last block's events with those of the entire render, so midiOutput() covers
        // all of it.
        midiOut = std::move(sent);
        return output;
    }
};

HostedPlugin::HostedPlugin() : impl(std::make_unique<Impl>()) {}

// Releases the plug-in, detaches the listener and then destroys the instance, so that no notice
// arrives while it is being torn down. The instance is null when load failed halfway.
HostedPlugin::~HostedPlugin()
{
    if (impl->instance != nullptr)
    {
        release();
        impl->instance->removeListener(&impl->stateChanges);
        impl->instance.reset();
    }
}

std::unique_ptr<HostedPlugin> HostedPlugin::load(const std::string& bundlePath, std::string& error)
{
    if (!HostRuntime::exists())
    {
        error = "no HostRuntime: create one on the main thread before loading plug-ins";
        return nullptr;
    }
    // Relative paths count from the working directory, and an absolute path is taken as it is.
    const juce::File bundle(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(bundlePath.c_str())));
    if (!bundle.exists())
    {
        error = "no such bundle: " + bundlePath;
        return nullptr;
    }

    std::unique_ptr<HostedPlugin> plugin(new HostedPlugin());
    juce::OwnedArray<juce::PluginDescription> types;
    plugin->impl->format.findAllTypesForFile(types, bundle.getFullPathName());
    if (types.isEmpty())
    {
        error = "no VST3 plug-in found in " + bundlePath;
        return nullptr;
    }
    juce::String message;
    // Takes the first plug-in when a bundle holds several. The rate and block size are only what
    // it is created with; processing stays refused until prepare sets the real ones.
    plugin->impl->instance =
        plugin->impl->format.createInstanceFromDescription(*types[0], 48000.0, 512, message);
    if (plugin->impl->instance == nullptr)
    {
        error = "the plug-in in " + bundlePath + " could not be created: " + str(message);
        return nullptr;
    }
    // Attached after creation, so notices the plug-in gave while being created are not counted.
    plugin->impl->instance->addListener(&plugin->impl->stateChanges);
    return plugin;
}

std::string HostedPlugin::name() const
{
    return str(impl->instance->getName());
}

// A snapshot taken by asking the plug-in for each value and text; later changes do not show in it.
std::vector<ParameterInfo> HostedPlugin::parameters() const
{
    std::vector<ParameterInfo> result;
    const auto& all = impl->instance->getParameters();
    for (int i = 0; i < all.size(); ++i)
    {
        auto* p = all[i];
        ParameterInfo info;
        info.index = i;
        // A hosted parameter carries the plug-in's own id, which stays valid when the order
        // changes. Any other falls back to its index as text.
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(p))
            info.id = str(hosted->getParameterID());
        else
            info.id = std::to_string(i);
        info.name = str(p->getName(1024));
        info.label = str(p->getLabel());
        info.defaultValue = p->getDefaultValue();
        info.value = p->getValue();
        info.valueText = str(p->getCurrentValueAsText());
        info.minText = str(p->getText(0.0f, 1024));
        info.maxText = str(p->getText(1.0f, 1024));
        info.numSteps = p->getNumSteps();
        info.discrete = p->isDiscrete();
        info.automatable = p->isAutomatable();
        result.push_back(std::move(info));
    }
    return result;
}

int HostedPlugin::numParameters() const
{
    return impl->instance->getParameters().size();
}

// Tries the displayed name, then the id as typed, then the id derived from a text id. A name
// therefore wins over an id that reads the same, and among equal names the first is taken. Names
// must match in case.
std::optional<int> HostedPlugin::findParameter(const std::string& key) const
{
    const auto& all = impl->instance->getParameters();
    const juce::String wanted = juce::String::fromUTF8(key.c_str());
    for (int i = 0; i < all.size(); ++i)
        if (all[i]->getName(1024) == wanted) return i;
    const std::string hashed = vst3IdForTextId(key);
    for (const std::string& id : {key, hashed})
        for (int i = 0; i < all.size(); ++i)
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*>(all[i]))
                if (str(hosted->getParameterID()) == id) return i;
    return std::nullopt;
}

// An unknown index gives 0, which is also a genuine value; use numParameters to tell them apart.
float HostedPlugin::parameterValue(int index) const
{
    auto* p = impl->parameterAt(index);
    return p != nullptr ? p->getValue() : 0.0f;
}

std::string HostedPlugin::parameterName(int index) const
{
    auto* p = impl->parameterAt(index);
    return p != nullptr ? str(p->getName(1024)) : std::string();
}

std::string HostedPlugin::parameterText(int index) const
{
    auto* p = impl->parameterAt(index);
    return p != nullptr ? str(p->getCurrentValueAsText()) : std::string();
}

// Clamps a value outside 0..1, whereas the form that takes a name refuses it with a message.
// Neither accepts a value that is not finite.
bool HostedPlugin::setParameter(int index, float normalised)
{
    auto* p = impl->parameterAt(index);
    if (p == nullptr || !std::isfinite(normalised)) return false;
    p->setValueNotifyingHost(std::clamp(normalised, 0.0f, 1.0f));
    return true;
}

bool HostedPlugin::setParameter(const std::string& key, float normalised, std::string& error)
{
    const auto index = findParameter(key);
    if (!index)
    {
        error = "no parameter named \"" + key + "\"";
        return false;
    }
    if (!std::isfinite(normalised) || normalised < 0.0f || normalised > 1.0f)
    {
        error = "the value for \"" + key + "\" must lie in 0..1";
        return false;
    }
    return setParameter(*index, normalised);
}

// Asks the plug-in to turn the text into a normalised value, makes sure it really read the text,
// and only then sets the parameter. Both tests are needed because the plug-in answers with a
// number even for a text it cannot read.
bool HostedPlugin::setParameterText(const std::string& key, const std::string& text, std::string& error)
{
    const auto index = findParameter(key);
    if (!index)
    {
        error = "no parameter named \"" + key + "\"";
        return false;
    }
    auto* parameter = impl->parameterAt(*index);
    const juce::String typed = juce::String::fromUTF8(text.c_str());
    // Quotes the parameter's present text, so it has to be called after the probe below has put
    // the value back.
    const auto refuse = [&]
    {
        error = "\"" + parameterName(*index) + "\" cannot take \"" + text +
                "\": the plug-in does not read it as a value (it shows values as \"" + parameterText(*index) +
                "\")";
        return false;
    };
    const float value = parameter->getValueForText(typed);
    if (!std::isfinite(value))
    {
        error = "the plug-in turned \"" + text + "\" into a value that is not finite";
        return false;
    }
    // A plug-in that cannot read a text answers with the parameter's current value. Asked again
    // with the parameter elsewhere it then answers differently, where a text it read gets the
    // same answer.
    const float current = parameter->getValue();
    if (value == current)
    {
        // Moves the parameter to the far end of its range: from 0.3 to 1, from 0.8 to 0. The value
        // is restored before the answers are compared, but the plug-in and its listeners do hear
        // both moves.
        parameter->setValueNotifyingHost(current < 0.5f ? 1.0f : 0.0f);
        const float again = parameter->getValueForText(typed);
        parameter->setValueNotifyingHost(current);
        if (again != value) return refuse();
    }
    // Other parsers read a word they do not know as 0. A text without a digit is taken only when
    // it is what the plug-in shows for the value it turned the text into ("Off", "-inf").
    if (!typed.containsAnyOf("0123456789"))
    {
        // Typing "off" passes when the plug-in shows "Off", and "-inf" passes for "-inf dB"
        // because a space follows the word. A mere beginning such as "o" is refused.
        const juce::String shown = parameter->getText(value, 1024).trim();
        const juce::String word = typed.trim();
        if (!shown.equalsIgnoreCase(word) && !shown.startsWithIgnoreCase(word + " ")) return refuse();
    }
    return setParameter(*index, value);
}

// Splits Name=value and passes it on, to setParameterText when the value begins with text: and
// otherwise as a number. "Mode=text:a=b" gives the key "Mode" and the text "a=b".
bool HostedPlugin::applySetting(const std::string& assignment, std::string& error)
{
    // Split at the first '=': parameter names hold none, typed texts may.
    const auto equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0)
    {
        error = "expected Name=value, got \"" + assignment + "\"";
        return false;
    }
    const std::string key = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    if (value.rfind("text:", 0) == 0) return setParameterText(key, value.substr(5), error);

    // Numbers in the "C" form whatever the locale.
    const juce::String trimmed = juce::String::fromUTF8(value.c_str()).trim();
    // The cursor points into trimmed and stops after the number. Anything left over, as in "0.5x"
    // or "50%", makes the value invalid. The range of 0 to 1 is checked by setParameter.
    juce::String::CharPointerType cursor = trimmed.getCharPointer();
    const double number = juce::CharacterFunctions::readDoubleValue(cursor);
    if (trimmed.isEmpty() || !cursor.isEmpty() || !std::isfinite(number))
    {
        error = "\"" + value + "\" is not a number (use text:... for a display text)";
        return false;
    }
    return setParameter(key, static_cast<float>(number), error);
}

// Changes the main input and output bus and leaves the others, such as a sidechain, as they are.
// Call it before sizing any buffers, since the channel counts follow from it.
bool HostedPlugin::setLayout(Layout layout, std::string& error)
{
    const int ins = layout == Layout::stereo ? 2 : 1;
    const int outs = layout == Layout::mono ? 1 : 2;
    auto wanted = impl->instance->getBusesLayout();
    if (wanted.inputBuses.isEmpty() || wanted.outputBuses.isEmpty())
    {
        error = "the plug-in has no main input and output buses";
        return false;
    }
    wanted.inputBuses.getReference(0) = setOf(ins);
    wanted.outputBuses.getReference(0) = setOf(outs);

    const bool wasPrepared = impl->prepared;
    // The buses are changed while the plug-in is released. When it refuses the layout it stays
    // released, so a caller that goes on must prepare it again.
    if (wasPrepared) release();
    if (!impl->instance->setBusesLayout(wanted))
    {
        error = "the plug-in does not accept the " + layoutName(layout) + " layout";
        return false;
    }
    if (wasPrepared) return prepare(impl->rate, impl->block, impl->precision, error);
    return true;
}

int HostedPlugin::numInputs() const
{
    return impl->instance->getTotalNumInputChannels();
}

int HostedPlugin::numOutputs() const
{
    return impl->instance->getTotalNumOutputChannels();
}

// Gives the width of the second input bus even while it is off, from the layout it last had when
// enabled or else its default. That lets setSidechainEnabled know what to switch on. 0 means there
// is no such bus.
int HostedPlugin::sidechainChannels() const
{
    if (impl->instance->getBusCount(true) < 2) return 0;
    const auto* bus = impl->instance->getBus(true, 1);
    const auto layout = bus->isEnabled() ? bus->getCurrentLayout() : bus->getLastEnabledLayout();
    return layout.isDisabled() ? bus->getDefaultLayout().size() : layout.size();
}

bool HostedPlugin::sidechainEnabled() const
{
    return impl->instance->getBusCount(true) >= 2 && impl->instance->getBus(true, 1)->isEnabled();
}

bool HostedPlugin::setSidechainEnabled(bool enabled, std::string& error)
{
    const int channels = sidechainChannels();
    if (channels == 0)
    {
        error = "the plug-in has no sidechain input bus";
        return false;
    }
    auto wanted = impl->instance->getBusesLayout();
    // Replaces just the second input bus; the main buses keep the layout they have.
    wanted.inputBuses.getReference(1) =
        enabled ? juce::AudioChannelSet::canonicalChannelSet(channels) : juce::AudioChannelSet::disabled();

    const bool wasPrepared = impl->prepared;
    // As in setLayout, a refusal after this point leaves the plug-in released.
    if (wasPrepared) release();
    if (!impl->instance->setBusesLayout(wanted))
    {
        error = std::string("the plug-in does not let its sidechain be switched ") + (enabled ? "on" : "off");
        return false;
    }
    if (wasPrepared) return prepare(impl->rate, impl->block, impl->precision, error);
    return true;
}

// Feeds the key to the sidechain by appending its channels to the input, so stereo with a stereo
// key goes to render as 4 channels. The sidechain must have been switched on first, and the key
// must be as long as the input.
std::optional<Signal> HostedPlugin::renderWithSidechain(const Signal& input, const Signal& key, int blockSize,
                                                        std::string& error)
{
    if (!sidechainEnabled())
    {
        error = "the sidechain is off (setSidechainEnabled)";
        return std::nullopt;
    }
    if (key.numChannels() != sidechainChannels() || key.numFrames() != input.numFrames())
    {
        error = "the key needs " + std::to_string(sidechainChannels()) + " channels of " +
                std::to_string(input.numFrames()) + " frames";
        return std::nullopt;
    }
    // The host's buffer holds the main bus's channels, then the sidechain's.
    Signal both = input;
    both.channels.insert(both.channels.end(), key.channels.begin(), key.channels.end());
    return render(both, blockSize, error);
}

// Tests everything before touching the plug-in, so a refused call leaves an earlier preparation in
// force. Preparing again releases first.
bool HostedPlugin::prepare(double sampleRate, int maximumBlockSize, Precision precision, std::string& error)
{
    // Written as a negation so that a rate that is not a number is refused too.
    if (!(sampleRate >= 1000.0 && sampleRate <= 1536000.0) || maximumBlockSize < 1)
    {
        error = "sample rate must lie in 1000..1536000 Hz and the block size be at least 1";
        return false;
    }
    if (precision == Precision::twice && !impl->instance->supportsDoublePrecisionProcessing())
    {
        error = "the plug-in does not process 64-bit samples";
        return false;
    }
    if (impl->prepared) release();
    // The precision, rate and block size have to be set before prepareToPlay, as that is where the
    // plug-in sets itself up for them.
    impl->instance->setProcessingPrecision(precision == Precision::twice
                                               ? juce::AudioProcessor::doublePrecision
                                               : juce::AudioProcessor::singlePrecision);
    impl->instance->setRateAndBufferSizeDetails(sampleRate, maximumBlockSize);
    impl->instance->prepareToPlay(sampleRate, maximumBlockSize);
    impl->prepared = true;
    impl->rate = sampleRate;
    impl->block = maximumBlockSize;
    impl->precision = precision;
    return true;
}

// Does nothing when not prepared, so it can be called repeatedly. The rate, block size and
// precision are kept for a later prepare.
void HostedPlugin::release()
{
    if (!impl->prepared) return;
    impl->instance->releaseResources();
    impl->prepared = false;
}

bool HostedPlugin::isPrepared() const
{
    return impl->prepared;
}

double HostedPlugin::sampleRate() const
{
    return impl->rate;
}

int HostedPlugin::maximumBlockSize() const
{
    return impl->block;
}

Precision HostedPlugin::precision() const
{
    return impl->precision;
}

int HostedPlugin::latencySamples() const
{
    return impl->instance->getLatencySamples();
}

// Nothing given takes the play head away, so the plug-in gets no transport at all. The play head
// is part of impl and outlives the instance that points to it.
void HostedPlugin::setTransport(const std::optional<Transport>& transport)
{
    if (transport) impl->playHead.transport = *transport;
    impl->hasTransport = transport.has_value();
    impl->instance->setPlayHead(transport ? &impl->playHead : nullptr);
}

// The position as it stands now, moved on by the blocks processed since setTransport.
std::optional<Transport> HostedPlugin::transport() const
{
    if (!impl->hasTransport) return std::nullopt;
    return impl->playHead.transport;
}

std::vector<std::string> HostedPlugin::programNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < impl->instance->getNumPrograms(); ++i)
        names.push_back(impl->instance->getProgramName(i).toStdString());
    return names;
}

int HostedPlugin::currentProgram() const
{
    return impl->instance->getCurrentProgram();
}

bool HostedPlugin::setProgram(int index)
{
    if (index < 0 || index >= impl->instance->getNumPrograms()) return false;
    impl->instance->setCurrentProgram(index);
    return true;
}

int HostedPlugin::stateChangeNotices() const
{
    return impl->stateChanges.notices.load();
}

// Clears these notices only; the count of value notices runs on.
void HostedPlugin::clearStateChangeNotices()
{
    impl->stateChanges.notices = 0;
}

int HostedPlugin::valueNotices() const
{
    return impl->stateChanges.valueNotices.load();
}

// count is a total since loading, not a number of new notices: read valueNotices() first and wait
// for one more than that. Returns as soon as the total is reached.
bool HostedPlugin::awaitValueNotices(int count, int milliseconds)
{
    const auto until =
        juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(std::max(0, milliseconds));
    // Pumps in steps of 2 ms, because the notices can depend on messages that need this thread to
    // handle them.
    while (valueNotices() < count && juce::Time::getMillisecondCounter() < until)
        HostRuntime::pumpMessages(2);
    return valueNotices() >= count;
}

// Replaces anything still queued. The events count from the start of the next block passed to
// process, and a render discards them in favour of its own.
void HostedPlugin::queueMidi(const std::vector<MidiEvent>& events)
{
    impl->midiIn = events;
}

// The reference stays valid, but its contents change with the next block or render.
const std::vector<MidiEvent>& HostedPlugin::midiOutput() const
{
    return impl->midiOut;
}

// Values out of range are clamped, not refused. Channel 1, note 60 and velocity 100 give the bytes
// 0x90 0x3c 0x64. By the MIDI convention a velocity of 0 means note-off.
MidiEvent noteOn(int frame, int note, int velocity, int channel)
{
    const auto m = juce::MidiMessage::noteOn(std::clamp(channel, 1, 16), std::clamp(note, 0, 127),
                                             static_cast<juce::uint8>(std::clamp(velocity, 0, 127)));
    return MidiEvent{frame, std::vector<std::uint8_t>(m.getRawData(), m.getRawData() + m.getRawDataSize())};
}

MidiEvent noteOff(int frame, int note, int channel)
{
    const auto m = juce::MidiMessage::noteOff(std::clamp(channel, 1, 16), std::clamp(note, 0, 127));
    return MidiEvent{frame, std::vector<std::uint8_t>(m.getRawData(), m.getRawData() + m.getRawDataSize())};
}

bool HostedPlugin::process(float* const* channels, int numChannels, int frames)
{
    return impl->processBlock(channels, numChannels, frames);
}

bool HostedPlugin::process(double* const* channels, int numChannels, int frames)
{
    return impl->processBlock(channels, numChannels, frames);
}

// For blocks longer than the prepared maximum. It takes floats, so the plug-in must be prepared
// for single precision.
bool HostedPlugin::processBeyondMaximum(float* const* channels, int numChannels, int frames)
{
    return impl->processBlock(channels, numChannels, frames, true);
}

void HostedPlugin::setOffline(bool offline)
{
    impl->instance->setNonRealtime(offline);
}

std::optional<Signal> HostedPlugin::render(const Signal& input, int blockSize, std::string& error)
{
    return render(input, blockSize, {}, error);
}

std::optional<Signal> HostedPlugin::render(const Signal& input, int blockSize,
                                           const std::vector<MidiEvent>& midi, std::string& error)
{
    // Picks the sample type from the prepared precision, so processBlock's test of the type holds
    // for every render.
    if (impl->precision == Precision::twice) return impl->render<double>(input, blockSize, midi, error);
    return impl->render<float>(input, blockSize, midi, error);
}

std::vector<std::uint8_t> HostedPlugin::state()
{
    juce::MemoryBlock block;
    impl->instance->getStateInformation(block);
    return bytesOf(block);
}

// Reports nothing when the plug-in ignores the bytes; loadState checks the form beforehand for
// that reason.
void HostedPlugin::setState(const std::vector<std::uint8_t>& blob)
{
    impl->instance->setStateInformation(blob.data(), static_cast<int>(blob.size()));
}

// A host state is binary XML in which the IComponent element holds the plug-in's own bytes as
// text. This unpacks them. Every failing step gives an empty vector, so that result does not say
// which one failed.
std::vector<std::uint8_t> HostedPlugin::componentState()
{
    const auto blob = state();
    const auto xml = juce::AudioProcessor::getXmlFromBinary(blob.data(), static_cast<int>(blob.size()));
    if (xml == nullptr) return {};
    auto* component = xml->getChildByName("IComponent");
    if (component == nullptr) return {};
    juce::MemoryBlock decoded;
    if (!decoded.fromBase64Encoding(component->getAllSubText())) return {};
    return bytesOf(decoded);
}

void HostedPlugin::setComponentState(const std::vector<std::uint8_t>& blob)
{
    // The host's own wrapper around the component's bytes, as the VST3 host reads it.
    juce::XmlElement state("VST3PluginState");
    // Uses JUCE's own base64 form, which begins with the size; componentState reads it back with
    // the matching call.
    state.createNewChildElement("IComponent")
        ->addTextElement(juce::MemoryBlock(blob.data(), blob.size()).toBase64Encoding());
    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary(state, wrapped);
    impl->instance->setStateInformation(wrapped.getData(), static_cast<int>(wrapped.getSize()));
}

// Gives the plug-in the bytes twice: first directly, to learn the result code its component
// returns, then through setComponentState, which reports none. Returns -1 when the instance
// exposes no component.
int HostedPlugin::restoreComponentState(const std::vector<std::uint8_t>& blob)
{
    struct ComponentFinder : juce::ExtensionsVisitor
    {
        Steinberg::Vst::IComponent* component = nullptr;
        // The pointer is borrowed from the instance, so it must not be released here.
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
    } finder;
    impl->instance->getExtensions(finder);
    if (finder.component == nullptr) return -1;
    ReadStream stream(blob);
    const auto result = finder.component->setState(&stream);
    // The edit controller follows, through the host's own restore.
    setComponentState(blob);
    return static_cast<int>(result);
}

bool HostedPlugin::saveState(const std::string& path, std::string& error)
{
    const auto blob = state();
    // Stops an empty state before the file is touched: replaceWithData given no bytes would delete
    // the file at that path.
    if (blob.empty())
    {
        error = "the plug-in gave an empty state";
        return false;
    }
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(path.c_str())));
    if (file.isDirectory())
    {
        error = path + " is a folder; the state needs a file name";
        return false;
    }
    if (!file.getParentDirectory().createDirectory() || !file.replaceWithData(blob.data(), blob.size()))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// Restores a file written by saveState. Relative paths count from the working directory.
bool HostedPlugin::loadState(const std::string& path, std::string& error)
{
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(path.c_str())));
    juce::MemoryBlock data;
    if (file.isDirectory())
    {
        error = path + " is a folder, not a saved host state";
        return false;
    }
    if (!file.existsAsFile() || !file.loadFileAsData(data))
    {
        error = "cannot read " + path;
        return false;
    }
    // Setting a state gives no answer, so a file that is not binary XML has to be turned away
    // here. It then leaves the plug-in as it was.
    if (data.getSize() == 0 ||
        juce::AudioProcessor::getXmlFromBinary(data.getData(), static_cast<int>(data.getSize())) == nullptr)
    {
        error = path + " is not a saved host state";
        return false;
    }
    setState(bytesOf(data));
    return true;
}

namespace
{
// The plug-in's editor shown on the desktop, or null with the reason in error.
std::unique_ptr<juce::AudioProcessorEditor> openEditor(juce::AudioPluginInstance& instance,
                                                       std::string& error)
{
    if (!HostRuntime::hasDisplay())
    {
        error = "no X display (run under xvfb-run)";
        return nullptr;
    }
    // The editor belongs to the caller from here on and must be gone before the plug-in instance
    // is.
    std::unique_ptr<juce::AudioProcessorEditor> editor(instance.createEditorIfNeeded());
    if (editor == nullptr)
    {
        error = "the plug-in has no editor";
        return nullptr;
    }
    // A plug-in may not have given its editor a size yet, and a window needs one.
    if (editor->getWidth() <= 0 || editor->getHeight() <= 0) editor->setSize(640, 480);
    // Gives the editor a native window of its own, the peer that clicks and screenshots go
    // through.
    editor->addToDesktop(0);
    editor->setTopLeftPosition(40, 40);
    editor->setVisible(true);
    return editor;
}

void closeEditor(std::unique_ptr<juce::AudioProcessorEditor>& editor)
{
    editor->removeFromDesktop();
    editor.reset();
    // Lets messages left over from closing be handled before the caller goes on.
    HostRuntime::pumpMessages(20);
}
} // namespace

// Opens the editor, sends the inputs in order and closes it again whether or not they got through.
// An input with an empty key is a click at its x and y; any other is a key press.
bool HostedPlugin::useEditor(const std::vector<EditorInput>& inputs, std::string& error,
                             int settleMilliseconds)
{
    auto editor = openEditor(*impl->instance, error);
    if (editor == nullptr) return false;
    HostRuntime::pumpMessages(settleMilliseconds + 100);
    // Without a native window the loop ends at its first test and the call fails with the message
    // below.
    bool given = editor->getPeer() != nullptr;
    for (const auto& input : inputs)
    {
        if (!given) break;
        given = input.key.empty()
                    ? x11::clickWindow(reinterpret_cast<unsigned long>(editor->getPeer()->getNativeHandle()),
                                       input.x, input.y)
                    : x11::typeKey(input.key.c_str());
        // Gives the editor time to react, as one input may change what the next one meets.
        HostRuntime::pumpMessages(settleMilliseconds);
    }
    closeEditor(editor);
    if (!given) error = "the editor's window could not be given the input";
    return given;
}

// Runs the callback on the calling thread while the editor is open; an empty function just opens
// and closes it. It does not pump after closing, so messages left over wait for the next pump.
bool HostedPlugin::withEditor(const std::function<void()>& whileOpen, std::string& error,
                              int settleMilliseconds)
{
    auto editor = openEditor(*impl->instance, error);
    if (editor == nullptr) return false;
    HostRuntime::pumpMessages(settleMilliseconds);
    if (whileOpen) whileOpen();
    editor->removeFromDesktop();
    editor.reset();
    return true;
}

// Opens the editor, lets it settle, takes its pixels, closes it and then writes the PNG. A path
// that is a folder is refused before the editor is opened.
bool HostedPlugin::saveEditorScreenshot(const std::string& pngPath, std::string& error,
                                        int settleMilliseconds)
{
    if (juce::File::getCurrentWorkingDirectory()
            .getChildFile(juce::String::fromUTF8(pngPath.c_str()))
            .isDirectory())
    {
        error = pngPath + " is a folder; the picture needs a file name";
        return false;
    }
    auto editor = openEditor(*impl->instance, error);
    if (editor == nullptr) return false;
    HostRuntime::pumpMessages(settleMilliseconds);

    // The editor of a plug-in lives in a native child window that the framework does not
    // paint itself, so the pixels come from the X server; a snapshot of the component is
    // the fallback.
    juce::Image image;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    if (auto* peer = editor->getPeer();
        peer != nullptr &&
        x11::captureWindow(reinterpret_cast<unsigned long>(peer->getNativeHandle()), width, height, pixels))
    {
        // Left uncleared, as the loops below set every pixel. They come row by row: in a picture
        // 640 wide, x 3 and y 2 is entry 1283.
        image = juce::Image(juce::Image::ARGB, width, height, false);
        juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bitmap.setPixelColour(
                    x, y,
                    juce::Colour(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                        static_cast<std::size_t>(x)]));
    }
    else
    {
        image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
    }
    // Closed before the image is examined, so none of the failures below can leave the editor
    // open.
    closeEditor(editor);

    if (!image.isValid())
    {
        error = "the editor gave no image";
        return false;
    }
    const juce::File file(
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(pngPath.c_str())));
    if (!file.getParentDirectory().createDirectory())
    {
        error = "cannot create the folder of " + pngPath;
        return false;
    }
    // Encoded in memory first, so the full size is known and can be compared with what reached the
    // disk.
    juce::MemoryOutputStream encoded;
    juce::PNGImageFormat png;
    if (!png.writeImageToStream(image, encoded))
    {
        error = "the editor's picture could not be encoded";
        return false;
    }
    // Written beside the target and moved over it once complete, as writeWav does, so a write that
    // fails leaves whatever file was there. A write cut short (a full disk, a file size limit) can
    // look like success until the bytes on disk are counted.
    juce::TemporaryFile temporary(file);
    bool written = false;
    {
        // The inner block closes the file before its size is read and before it is moved over the
        // target.
        juce::FileOutputStream out(temporary.getFile());
        written = out.openedOk() && out.write(encoded.getData(), encoded.getDataSize());
        out.flush();
        written = written && !out.getStatus().failed();
    }
    if (!written || temporary.getFile().getSize() != static_cast<juce::int64>(encoded.getDataSize()))
    {
        error = "cannot write " + pngPath;
        return false;
    }
    if (!temporary.overwriteTargetFileWithTemporary())
    {
        error = "cannot write " + pngPath;
        return false;
    }
    return true;
}
} // namespace tavirrohost
