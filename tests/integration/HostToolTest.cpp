// The host library's own checks and the tavirro-host command line, on the real bundle.
#include "EffectCatalogue.h"
#include "IntegrationSupport.h"

#include "host/TavirRegistry.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>

using namespace integration;
using tavirrohost::HostedPlugin;
using tavirrohost::Precision;
using tavirrohost::Signal;

namespace
{
// Creates the folder on each call, which does nothing when it exists, so callers can write at
// once. Files stay there between runs, so a test that checks whether a file gets written must
// remove the old one first.
std::filesystem::path outputDir()
{
    const auto dir = std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "tool";
    std::filesystem::create_directories(dir);
    return dir;
}

// shellFirst: shell commands run before the tool, in the same shell (limits it inherits).
int runTool(const std::string& arguments, const std::string& shellFirst = "")
{
    // Output and errors both go to last.log, which the next call overwrites, so read the log
    // before running the tool again. The arguments pass through the shell as they are; callers
    // quote their own paths.
    const std::string command = shellFirst + std::string("\"") + TAVIRRO_HOST_TOOL + "\" " + arguments +
                                " > \"" + (outputDir() / "last.log").string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    // The result is -1 when the shell itself did not exit normally, which matches none of the
    // statuses 0, 1 and 2 that the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Keeps a path with a space, as in "Tavirro Omnivar.vst3", one shell argument. Nothing inside is
// escaped, so the text must not hold characters that the shell treats specially within double
// quotes.
std::string quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

std::string lastLog()
{
    std::ifstream log(outputDir() / "last.log");
    return std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
}

// WAV files put together chunk by chunk, to damage them in one place at a time.
struct Chunk
{
    // Must be exactly four characters, padded with a space where needed ("fmt "), because
    // wavFile() writes it unchecked.
    std::string id;
    // The content alone: wavFile() adds the header and, after an odd length, the pad byte.
    std::vector<std::uint8_t> body;
    std::optional<std::uint32_t> declared; // the length the header gives, when not the body's
};

// Low byte first, as RIFF stores numbers; higher bits are dropped. 0x1234 is written as 34 12.
void put16(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
}

// The low half goes first, so 0x12345678 is written as 78 56 34 12.
void put32(std::vector<std::uint8_t>& v, std::uint32_t x)
{
    put16(v, x & 0xffff);
    put16(v, x >> 16);
}

// A negative blockAlign means that the frame size is worked out: 2 channels x 16 bits / 8 = 4
// bytes. A given one makes the header contradict itself, and the byte rate follows it: 6 bytes at
// 48000 Hz give 288000.
Chunk fmtChunk(int channels, std::uint32_t rate, int bits, int format = 1, int blockAlign = -1)
{
    const int align = blockAlign >= 0 ? blockAlign : channels * bits / 8;
    Chunk c{"fmt ", {}, {}};
    put16(c.body, static_cast<std::uint32_t>(format));
    put16(c.body, static_cast<std::uint32_t>(channels));
    put32(c.body, rate);
    put32(c.body, rate * static_cast<std::uint32_t>(align));
    put16(c.body, static_cast<std::uint32_t>(align));
    put16(c.body, static_cast<std::uint32_t>(bits));
    return c;
}

// 16-bit stereo frames of a small ramp.
Chunk dataChunk(std::uint32_t frames, std::optional<std::uint32_t> declaredFrames = {},
                std::uint32_t extraBytes = 0)
{
    Chunk c{"data", {}, {}};
    // Value n of the interleaved samples is n * 37, masked so that it is never negative as a
    // 16-bit number. The right channel of frame 3 is value 7, so 259.
    for (std::uint32_t i = 0; i < frames * 2; ++i) put16(c.body, (i * 37) & 0x7fff);
    // Zero bytes after the last whole frame: 100 frames and 2 extra bytes make 402, which ends
    // inside a frame.
    c.body.resize(c.body.size() + extraBytes, 0);
    // Changes the length in the header and not the samples: 48000 declared frames promise 192000
    // bytes even when the body holds 4 frames, 16 bytes.
    if (declaredFrames) c.declared = *declaredFrames * 4;
    return c;
}

std::string wavFile(const std::string& name, const std::vector<Chunk>& chunks, std::int64_t riffAdjust = 0)
{
    std::vector<std::uint8_t> body = {'W', 'A', 'V', 'E'};
    // The RIFF length covers "WAVE" (4 bytes) and then the declared chunk lengths, not the real
    // ones. A chunk with a false length therefore still agrees with the RIFF header, and the
    // reader has to notice the chunk itself.
    std::int64_t declaredEnd = 4;
    for (const auto& c : chunks)
    {
        body.insert(body.end(), c.id.begin(), c.id.end());
        const std::uint32_t length = c.declared.value_or(static_cast<std::uint32_t>(c.body.size()));
        put32(body, length);
        body.insert(body.end(), c.body.begin(), c.body.end());
        // The pad byte follows the real size and is not counted in the chunk's length: a body of 5
        // bytes takes 6 in the file, under a header that says 5.
        if (c.body.size() % 2 == 1) body.push_back(0);
        declaredEnd += 8 + length + (length & 1);
    }
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    // 100 stereo 16-bit frames give 4 + 24 + 408 = 436. An adjustment of 400 declares 836, past
    // the end of the file, and -40 declares 396, inside the samples.
    put32(file, static_cast<std::uint32_t>(declaredEnd + riffAdjust));
    file.insert(file.end(), body.begin(), body.end());
    const auto path = (outputDir() / name).string();
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the path is handed out.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

// A WAV file as a streaming writer leaves it: RIFF and data lengths open (0xFFFFFFFF), the samples
// running to the end of the file, the last frame perhaps cut short.
std::string streamedWav(const std::string& name, std::uint32_t frames, std::uint32_t extraBytes = 0)
{
    // Put together by hand because wavFile() works out the RIFF length from its chunks, while here
    // both lengths have to stay open.
    const Chunk fmt = fmtChunk(2, 48000, 16);
    const Chunk data = dataChunk(frames, {}, extraBytes);
    std::vector<std::uint8_t> file = {'R', 'I', 'F', 'F'};
    put32(file, 0xffffffffu);
    file.insert(file.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(file, static_cast<std::uint32_t>(fmt.body.size()));
    file.insert(file.end(), fmt.body.begin(), fmt.body.end());
    file.insert(file.end(), {'d', 'a', 't', 'a'});
    put32(file, 0xffffffffu);
    file.insert(file.end(), data.body.begin(), data.body.end());
    const auto path = (outputDir() / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

// The offered effects: the registry less the records the processor removes.
const taviromnivar::TavirRegistry::tqReg& offeredRecord(const std::string& name)
{
    // Copied and pruned once, and static because the function returns a reference into it.
    static const taviromnivar::TavirRegistry::Registry registry = []
    {
        taviromnivar::TavirRegistry::Registry r = taviromnivar::TavirRegistry::registry();
        r.pruneRegistry();
        return r;
    }();
    // An unknown name makes value() throw, which fails the test at this point instead of returning
    // some other record.
    return registry.registry.at(static_cast<std::size_t>(registry.find(name).value()));
}

// The plug-in's own state as a project saved right after choosing the effect holds it: the
// effect's start values from the effect itself, the levels given.
std::vector<std::uint8_t> projectState(const std::string& name, const std::string& outlev)
{
    const auto& record = offeredRecord(name);
    // Made just to be asked for its start values, so the test needs no list of them that would
    // have to follow each change to an effect.
    const auto effect = record.factory();
    std::ostringstream xml;
    // Nine significant digits are enough to bring a float back exactly, which the
    // sample-for-sample comparison of renders relies on.
    xml << std::setprecision(9)
        << R"(<?xml version="1.0" encoding="UTF-8"?> <tqomnivar streamingVersion="8524" )"
        << "currentProcessorName=\"" << name << "\"";
    // Ten values are written whatever the effect has: one with 4 parameters gets its own in tqp_0
    // to tqp_3 and 0 in tqp_4 to tqp_9.
    for (int i = 0; i < 10; ++i)
        xml << " tqp_" << i << "=\"" << (i < record.paramCount ? effect->getParameter(i) : 0.0f) << "\"";
    xml << R"( inlev="0.5011872336272724" outlev=")" << outlev << R"(" monoBehaviour="0"/>)";
    return tavirrohost::wrapXmlAsBinary(xml.str());
}
} // namespace

// One instance goes from unprepared to prepared, so the order matters: the render that must fail
// for want of prepare() has to come first.
TEST(HostLibrary, RefusesWhatItCannotDo)
{
    std::string error;
    EXPECT_EQ(HostedPlugin::load("/nonexistent/Nothing.vst3", error), nullptr);
    EXPECT_NE(error.find("no such bundle"), std::string::npos) << error;

    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    const Signal stereo = noise(2, 1000, 48000.0);

    // Emptied before a call that must fail, so that the message checked afterwards comes from that
    // call and not from an earlier one.
    error.clear();
    EXPECT_FALSE(plugin->render(stereo, 0, error).has_value()) << "rendered before prepare";
    EXPECT_FALSE(error.empty());

    ASSERT_TRUE(plugin->prepare(48000.0, 128, Precision::single, error)) << error;
    error.clear();
    EXPECT_FALSE(plugin->render(stereo, 256, error).has_value()) << "blocks beyond the prepared size";
    EXPECT_FALSE(plugin->render(noise(1, 1000, 48000.0), 0, error).has_value()) << "wrong channel count";

    std::vector<double> channel(128);
    double* channels[2] = {channel.data(), channel.data()};
    EXPECT_FALSE(plugin->process(channels, 2, 128)) << "64-bit block into a 32-bit preparation";
    // One frame more than prepared, so the call with 129 frames has memory behind it whatever it
    // does. The accepted call at the end uses exactly 128, the limit itself.
    std::vector<float> left(129), right(129);
    float* floats[2] = {left.data(), right.data()};
    EXPECT_FALSE(plugin->process(floats, 2, 129)) << "block longer than prepared";
    EXPECT_FALSE(plugin->process(floats, 1, 64)) << "too few channels";
    EXPECT_TRUE(plugin->process(floats, 2, 128));

    // In turn: no "=", no name, no number, something left over after the number, a value above 1,
    // and a parameter that does not exist.
    for (const char* bad : {"Output Level", "=0.5", "Output Level=loud", "Output Level=0.5.5",
                            "Output Level=1.5", "Nothing=0.5"})
    {
        error.clear();
        EXPECT_FALSE(plugin->applySetting(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    EXPECT_TRUE(plugin->applySetting("Output Level=0.25", error)) << error;
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "outlev")), 0.25f);
    // Texts the plug-in does not read are refused and leave the value where it was, whatever the
    // plug-in answers for them (its current value, or a value shown otherwise).
    for (const char* bad : {"Output Level=text:banana", "Output Level=text:", "Bypass=text:banana",
                            "Bypass=text:maybe", "ctrl_0=text:banana"})
    {
        error.clear();
        // Compares the whole set of values, so a refused text that moved a different parameter
        // would be noticed too.
        const auto before = omnivarValues(*plugin);
        EXPECT_FALSE(plugin->applySetting(bad, error)) << bad;
        EXPECT_NE(error.find("does not read it"), std::string::npos) << bad << ": " << error;
        EXPECT_EQ(omnivarValues(*plugin), before) << bad;
    }
    // Texts it reads, words among them, and a text for the value it already has.
    EXPECT_TRUE(plugin->applySetting("outlev=text:-inf", error)) << error;
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "outlev")), 0.0f);
    // Repeated on purpose: the value is already 0 and does not move, so an unchanged value must
    // not be taken as a sign that the text was not read.
    EXPECT_TRUE(plugin->applySetting("outlev=text:-inf", error)) << error;
    EXPECT_TRUE(plugin->applySetting("Bypass=text:On", error)) << error;
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "bypass")), 1.0f);
    EXPECT_TRUE(plugin->applySetting("Input Level=text:0.00 dB", error)) << error;
    EXPECT_TRUE(plugin->applySetting("Input Level=text:-6 dB", error)) << error;
    // As a plain gain, -6 dB would be 0.501; the expected 0.3981 is a position on the parameter's
    // own curve. The tolerance allows for rounding.
    EXPECT_NEAR(plugin->parameterValue(indexOfId(*plugin, "inlev")), 0.3981f, 1e-3f);

    // No test may ever write this name, since the folder outlives the run.
    const auto missing = (outputDir() / "no-such-state.bin").string();
    EXPECT_FALSE(plugin->loadState(missing, error));
    const auto junk = (outputDir() / "junk-state.bin").string();
    std::ofstream(junk) << "not a state";
    EXPECT_FALSE(plugin->loadState(junk, error));
}

TEST(HostLibrary, WavFilesKeepTheirSamples)
{
    Signal s = noise(2, 3001, 44100.0);
    const auto path = (outputDir() / "roundtrip.wav").string();
    std::string error;
    ASSERT_TRUE(tavirrohost::writeWav(path, s, error)) << error;
    const auto read = tavirrohost::readWav(path, error);
    ASSERT_TRUE(read.has_value()) << error;
    EXPECT_EQ(read->sampleRate, 44100.0);
    ASSERT_EQ(read->numChannels(), 2);
    ASSERT_EQ(read->numFrames(), 3001);
    // The file is expected to hold 32-bit floats, so the source is narrowed the same way before an
    // exact comparison. Without that, double noise would differ in its last bits.
    for (std::size_t ch = 0; ch < 2; ++ch)
        for (std::size_t i = 0; i < 3001; ++i)
            ASSERT_EQ(read->channels[ch][i], static_cast<double>(static_cast<float>(s.channels[ch][i])));

    EXPECT_FALSE(tavirrohost::readWav((outputDir() / "absent.wav").string(), error).has_value());
}

TEST(HostLibrary, WavHeadersAreCheckedAgainstTheFile)
{
    const Chunk list{"LIST", {'I', 'N', 'F', 'O', 'x'}, {}}; // odd length: a pad byte follows
    struct Case
    {
        const char* name;
        // The files are written while the table is set up, before the first one is read, so each
        // row needs a file name of its own; a repeated name would leave just the last version.
        std::string path;
        const char* complaint; // nullptr: read, with 100 frames
    };
    // Complaints are parts of the expected message. Some of the sizes behind them:
    // "one-second.wav" declares 192000 bytes of samples and holds 16, "cut-list.wav" declares 4000
    // and holds 4, and "open.wav" declares 0 in front of 400.
    const Case cases[] = {
        {"plain", wavFile("plain.wav", {fmtChunk(2, 48000, 16), dataChunk(100)}), nullptr},
        {"odd chunk first", wavFile("odd-first.wav", {list, fmtChunk(2, 48000, 16), dataChunk(100)}),
         nullptr},
        {"chunk after the samples", wavFile("after.wav", {fmtChunk(2, 48000, 16), dataChunk(100), list}),
         nullptr},
        {"a second's header on 4 frames",
         wavFile("one-second.wav", {fmtChunk(2, 48000, 16), dataChunk(4, 48000)}, 0),
         "cut short: its header promises 48000 frames (1.000 s at 48000 Hz), but the file holds only 4"},
        {"cut inside a chunk before the samples",
         wavFile("cut-list.wav", {fmtChunk(2, 48000, 16), Chunk{"LIST", {1, 2, 3, 4}, 4000}}), "cut short"},
        {"RIFF length past the end", wavFile("riff-long.wav", {fmtChunk(2, 48000, 16), dataChunk(100)}, 400),
         "cut short: its RIFF header"},
        {"RIFF length short of the samples",
         wavFile("riff-short.wav", {fmtChunk(2, 48000, 16), dataChunk(100)}, -40),
         "past the end its RIFF header"},
        {"samples ending inside a frame",
         wavFile("half-frame.wav", {fmtChunk(2, 48000, 16), dataChunk(100, {}, 2)}), "ends inside a frame"},
        {"frame size against channels", wavFile("align.wav", {fmtChunk(2, 48000, 16, 1, 6), dataChunk(100)}),
         "frames of 6 bytes"},
        {"rate 0", wavFile("rate0.wav", {fmtChunk(2, 0, 16), dataChunk(100)}), "sample rate of 0 Hz"},
        {"no channels", wavFile("mute.wav", {fmtChunk(0, 48000, 16), dataChunk(100)}), "0 channels"},
        {"12-bit samples", wavFile("bits.wav", {fmtChunk(2, 48000, 12), dataChunk(100)}), "12 bits"},
        {"coded samples", wavFile("coded.wav", {fmtChunk(2, 48000, 16, 2), dataChunk(100)}), "coded form"},
        {"no format", wavFile("no-fmt.wav", {dataChunk(100)}), "before their format"},
        {"no samples", wavFile("no-data.wav", {fmtChunk(2, 48000, 16)}), "no data chunk"},
        {"never finished", wavFile("open.wav", {fmtChunk(2, 48000, 16), dataChunk(100, 0)}),
         "never finished"},
        {"written as a stream", streamedWav("streamed.wav", 100), nullptr},
        {"written as a stream, its last frame cut short", streamedWav("streamed-cut.wav", 100, 3), nullptr},
        {"a folder", outputDir().string(), "is a folder"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto read = tavirrohost::readWav(c.path, error);
        if (c.complaint == nullptr)
        {
            ASSERT_TRUE(read.has_value()) << error;
            EXPECT_EQ(read->numFrames(), 100);
            // Frame 3 of the right channel is interleaved value 3 * 2 + 1 = 7, so 259 / 32768.
            // This fails if the samples start at the wrong byte, for instance after a missed pad
            // byte, or if the channels are swapped.
            EXPECT_EQ(read->channels[1][3], static_cast<double>((7 * 37) & 0x7fff) / 32768.0);
        }
        else
        {
            EXPECT_FALSE(read.has_value());
            EXPECT_NE(error.find(c.complaint), std::string::npos) << error;
        }
    }
}

TEST(HostLibrary, BinaryXmlWrapperMatchesTheFramework)
{
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    const auto blob = plugin->componentState();
    const auto xml = tavirrohost::unwrapBinaryXml(blob);
    ASSERT_TRUE(xml.has_value());
    EXPECT_NE(xml->find("<tqomnivar"), std::string::npos) << *xml;
    // Re-wrapping the text gives the plug-in's bytes up to the framework's own trailer.
    const auto rewrapped = tavirrohost::wrapXmlAsBinary(*xml);
    // The size is checked first because std::equal walks the whole of the re-wrapped bytes and
    // would otherwise read past the end of a shorter blob.
    ASSERT_LE(rewrapped.size(), blob.size());
    EXPECT_TRUE(std::equal(rewrapped.begin(), rewrapped.end(), blob.begin()));
    // Eight bytes leave no room for any text, and that must give no result instead of an empty
    // document.
    EXPECT_FALSE(tavirrohost::unwrapBinaryXml({0x56, 0x43, 0x32, 0x21, 0, 0, 0, 0}).has_value());
}

TEST(HostTool, RendersSavesAndRestores)
{
    const std::string bundle = quoted(omnivarBundle());
    const auto out = (outputDir() / "render.wav").string();
    const auto state = (outputDir() / "tool-state.bin").string();

    // Removed first, so that the file read below can only come from this run of the tool.
    std::filesystem::remove(out);
    ASSERT_EQ(runTool("render " + bundle +
                      " --sine 330 --seconds 0.25 --rate 44100 --block 100 --double "
                      "--layout mono-stereo --set \"Output Level=text:-6 dB\" --out " +
                      quoted(out)),
              0);
    std::string error;
    const auto rendered = tavirrohost::readWav(out, error);
    ASSERT_TRUE(rendered.has_value()) << error;
    EXPECT_EQ(rendered->sampleRate, 44100.0);
    EXPECT_EQ(rendered->numChannels(), 2);
    // 44100 Hz x 0.25 s = 11025 frames. With blocks of 100 that is 110 full ones and 25 frames
    // over, so the last part must be neither dropped nor padded.
    EXPECT_EQ(rendered->numFrames(), 11025);
    EXPECT_TRUE(allFinite(*rendered));
    EXPECT_GT(rms(rendered->channels[0]), 1e-3);

    // Saved by the tool in its own process and loaded here through the library, so the value has
    // to travel in the file.
    ASSERT_EQ(runTool("save-state " + bundle + " " + quoted(state) + " --set \"Output Level=0.2\""), 0);
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    ASSERT_TRUE(plugin->loadState(state, error)) << error;
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "outlev")), 0.2f);
    // Takes the render and the state made above as its input, so it has to run after both.
    EXPECT_EQ(runTool("load-state " + bundle + " " + quoted(state) + " --in " + quoted(out) + " --out " +
                      quoted((outputDir() / "restored.wav").string())),
              0);
    EXPECT_EQ(runTool("list " + bundle), 0);
    // Has to be the last run before the log is opened, since each run overwrites it.
    ASSERT_EQ(runTool("show-state " + bundle + " " + quoted(state)), 0);
    std::ifstream log(outputDir() / "last.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<tqomnivar"), std::string::npos) << text;
    // The closing quote is left out on purpose: 0.2 kept as a float and printed with more digits
    // reads 0.2000000029..., which still begins this way.
    EXPECT_NE(text.find("outlev=\"0.2"), std::string::npos) << text;
}

TEST(HostTool, ChoosesOmnivarsEffectByName)
{
    const std::string bundle = quoted(omnivarBundle());
    const auto state = (outputDir() / "effect-state.bin").string();

    // The saved state names the effect with the values it starts at, and keeps the levels.
    ASSERT_EQ(runTool("save-state " + bundle + " " + quoted(state) +
                      " --set \"Output Level=0.2\" --effect Krikvoul"),
              0)
        << lastLog();
    auto plugin = loadOmnivar();
    ASSERT_NE(plugin, nullptr);
    std::string error;
    ASSERT_TRUE(plugin->loadState(state, error)) << error;
    EXPECT_EQ(currentEffect(*plugin), "Krikvoul");
    const auto& record = offeredRecord("Krikvoul");
    const auto effect = record.factory();
    // Compared exactly: a state that wrote the values with too few digits would fail here.
    for (int i = 0; i < record.paramCount; ++i)
        EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "ctrl_" + std::to_string(i))),
                  effect->getParameter(i))
            << i;
    // The level was set on the same command line, so this shows that choosing the effect did not
    // put it back to its default.
    EXPECT_EQ(plugin->parameterValue(indexOfId(*plugin, "outlev")), 0.2f);

    // A render with --effect is the render of a project restored with that effect just chosen.
    // Both run in a fresh tool, so the effects draw the same dither seeds.
    const auto in = (outputDir() / "effect-in.wav").string();
    ASSERT_TRUE(tavirrohost::writeWav(in, noise(2, 6000, 48000.0, 44u, 0.5), error)) << error;
    for (const char* name : {"Krikvoul", "Giask"})
    {
        SCOPED_TRACE(name);
        const auto project = (outputDir() / (std::string("project-") + name + ".bin")).string();
        auto restored = loadOmnivar();
        ASSERT_NE(restored, nullptr);
        // The level is the float nearest to 0.4, written out as a double. It has to be the very
        // value that "Output Level=0.4" gives in the other run, or the renders would differ in
        // their last bits.
        restored->setComponentState(projectState(name, "0.4000000059604645"));
        ASSERT_TRUE(restored->saveState(project, error)) << error;
        const auto expected = (outputDir() / (std::string("project-") + name + ".wav")).string();
        ASSERT_EQ(runTool("load-state " + bundle + " " + quoted(project) + " --in " + quoted(in) +
                          " --block 256 --out " + quoted(expected)),
                  0)
            << lastLog();
        const auto out = (outputDir() / (std::string("effect-") + name + ".wav")).string();
        // The same input and the same block size of 256 as the run above, so that the way of
        // choosing the effect is the one difference between the two.
        ASSERT_EQ(runTool("render " + bundle + " --in " + quoted(in) + " --block 256 --effect " + name +
                          " --set \"Output Level=0.4\" --out " + quoted(out)),
                  0)
            << lastLog();

        const auto want = tavirrohost::readWav(expected, error);
        const auto got = tavirrohost::readWav(out, error);
        ASSERT_TRUE(want.has_value() && got.has_value()) << error;
        // Two silent renders would also be equal, so the comparison below means something only
        // once there is sound.
        EXPECT_GT(rms(got->channels[0]), 1e-3);
        EXPECT_EQ(got->channels, want->channels);
    }

    // list names the active effect and its category, before and after a choice.
    ASSERT_EQ(runTool("list " + bundle), 0);
    EXPECT_NE(lastLog().find("effect: Dravazz (Reverb)"), std::string::npos) << lastLog();
    ASSERT_EQ(runTool("list " + bundle + " --effect Giask"), 0);
    EXPECT_NE(lastLog().find("effect: Giask (Tape)"), std::string::npos) << lastLog();
    // "Slam" is a parameter of Giask, so the list shows the parameters of the chosen effect and
    // not just its name.
    EXPECT_NE(lastLog().find("Slam"), std::string::npos) << lastLog();
    // Given neither input nor output, the command just restores the state and reports; the state
    // is the one saved at the start of this test.
    ASSERT_EQ(runTool("load-state " + bundle + " " + quoted(state)), 0);
    EXPECT_NE(lastLog().find("effect: Krikvoul (Reverb)"), std::string::npos) << lastLog();

    // An unknown name lists the nearest ones and writes nothing.
    const auto refused = (outputDir() / "refused-state.bin").string();
    // A file left by an earlier run would make the check that nothing was written fail for the
    // wrong reason.
    std::filesystem::remove(refused);
    EXPECT_EQ(runTool("save-state " + bundle + " " + quoted(refused) + " --effect Dravaz"), 1);
    EXPECT_NE(lastLog().find("no effect named \"Dravaz\"; the closest names: Dravazz (Reverb), Dravazz2"),
              std::string::npos)
        << lastLog();
    EXPECT_FALSE(std::filesystem::exists(refused));
    EXPECT_EQ(
        runTool("list " + quoted(std::string(TAVIRRO_BUNDLE_DIR) + "/Vorla.vst3") + " --effect Krikvoul"), 1);
    EXPECT_NE(lastLog().find("--effect is for Tavirro Omnivar"), std::string::npos) << lastLog();
}

TEST(HostTool, NearestEffectNamesComeFirst)
{
    // Each pair is what was typed and the name that must head the list; what follows it is left
    // open.
    const std::pair<const char*, const char*> cases[] = {
        {"Dravaz", "Dravazz"},     // a letter missing
        {"dravazz", "Dravazz"},    // case
        {"Dravzaz", "Dravazz"},    // two letters swapped
        {"Krikvoul7", "Krikvoul"}, // a letter too many
        {"Giaks", "Giask"},
    };
    for (const auto& [typed, nearest] : cases)
    {
        const auto names = tavirrohost::closestEffectNames(typed);
        ASSERT_FALSE(names.empty()) << typed;
        EXPECT_EQ(names.front(), nearest) << typed;
    }
    // A part of a name brings the names that hold it first.
    const auto names = tavirrohost::closestEffectNames("krikv", 3);
    // The second argument limits the list to three. Two of them must begin with "Krikvoul", which
    // is what rfind with position 0 tests; their order and the third name are left open.
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].rfind("Krikvoul", 0), 0u);
    EXPECT_EQ(names[1].rfind("Krikvoul", 0), 0u);
}

// A WAV file written to a pipe plays to its end, and the tool says that it read it so.
TEST(HostTool, ReadsAStreamedWavToItsEnd)
{
    const std::string bundle = quoted(omnivarBundle());
    // 4800 frames of 4 bytes and one stray byte make 19201 bytes. The incomplete frame must be
    // dropped, leaving 4800 frames, or 0.100 s at 48000 Hz.
    const auto in = streamedWav("tool-streamed.wav", 4800, 1);
    std::string error;
    const auto info = tavirrohost::inspectWav(in, error);
    ASSERT_TRUE(info.has_value()) << error;
    EXPECT_TRUE(info->streamed);
    EXPECT_EQ(info->frames, 4800u);
    const auto out = (outputDir() / "streamed-out.wav").string();
    std::filesystem::remove(out);
    ASSERT_EQ(runTool("render " + bundle + " --in " + quoted(in) + " --out " + quoted(out)), 0) << lastLog();
    EXPECT_NE(
        lastLog().find("a file written as a stream); read to the end of the file: 4800 frames (0.100 s)"),
        std::string::npos)
        << lastLog();
    const auto rendered = tavirrohost::readWav(out, error);
    ASSERT_TRUE(rendered.has_value()) << error;
    EXPECT_EQ(rendered->numFrames(), 4800);

    // A finished file says nothing of the kind.
    const auto finished = wavFile("tool-finished.wav", {fmtChunk(2, 48000, 16), dataChunk(100)});
    // Writes over the earlier output, which has been checked by now; from this run just the exit
    // status and the log count.
    ASSERT_EQ(runTool("render " + bundle + " --in " + quoted(finished) + " --out " + quoted(out)), 0)
        << lastLog();
    EXPECT_EQ(lastLog().find("written as a stream"), std::string::npos) << lastLog();
}

// A picture that cannot be written in full (here: the file size limit of the shell the tool runs
// in) leaves the picture that was there, and the tool says that it failed.
TEST(HostTool, AScreenshotThatCannotBeWrittenLeavesThePictureThatWasThere)
{
    if (!tavirrohost::HostRuntime::hasDisplay()) GTEST_SKIP() << "no X display (run under xvfb-run -a)";
    // A folder of its own, emptied first, because the test counts the files in it at the end.
    const auto folder = outputDir() / "pictures";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto picture = (folder / "eq.png").string();
    const std::string before = "the picture that was there";
    std::ofstream(picture) << before;
    const std::string bundle = quoted(std::string(TAVIRRO_BUNDLE_DIR) + "/KeshEQ2.vst3");

    // Going over a file size limit normally kills the process with SIGXFSZ. The trap ignores that
    // signal, and the tool inherits this, so the write fails with an error it can report. The
    // limit also applies to last.log, so the message has to stay short.
    EXPECT_EQ(runTool("screenshot " + bundle + " " + quoted(picture) + " --settle 100",
                      "trap '' XFSZ; ulimit -f 4; "),
              1)
        << lastLog();
    EXPECT_NE(lastLog().find("cannot write"), std::string::npos) << lastLog();
    std::ifstream kept(picture);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), before);
    // Counts whatever is in the folder, so a temporary file under any name would show.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1) << "a part-written picture was left behind";

    // The same command without the limit must succeed and replace the old text with a real
    // picture. This shows that the failure above came from the limit.
    ASSERT_EQ(runTool("screenshot " + bundle + " " + quoted(picture) + " --settle 100"), 0) << lastLog();
    const auto summary = tavirrohost::summarisePng(picture);
    ASSERT_TRUE(summary.has_value());
    EXPECT_GT(summary->distinctColours, 1);
}

TEST(HostTool, RefusesBadInputInWords)
{
    const std::string bundle = quoted(omnivarBundle());
    const auto good = wavFile("tool-good.wav", {fmtChunk(2, 48000, 16), dataChunk(100)});
    const auto oneSecond = wavFile("tool-one-second.wav", {fmtChunk(2, 48000, 16), dataChunk(4, 48000)});
    const auto folder = (outputDir() / "a-folder").string();
    std::filesystem::create_directories(folder);
    const auto out = (outputDir() / "refused.wav").string();
    struct Case
    {
        std::string arguments;
        // 2 stands for a command line that is wrong in itself, such as a rate of 0, and 1 for a
        // well-formed request that cannot be carried out, such as a rate that differs from the
        // input file's.
        int status;
        const char* message;
    };
    // The row with 30000 Hz gives no --rate, so it relies on the tool's default rate being no
    // higher than 60000 Hz.
    const Case cases[] = {
        {"--in " + quoted(oneSecond), 1, "cut short: its header promises 48000 frames"},
        {"--in " + quoted(folder), 1, "is a folder, not a WAV file"},
        {"--in " + quoted(good) + " --rate 0", 2, "--rate wants a sample rate in whole Hz"},
        {"--in " + quoted(good) + " --rate 44100", 1, "runs at 48000 Hz, not at the 44100 Hz"},
        {"--sine 100 --rate 44100.5", 2, "--rate wants a sample rate in whole Hz"},
        {"--sine 100 --seconds 1e6", 1, "too long to render"},
        {"--in " + quoted(good) + " --tail 1e9", 1, "too long to render"},
        {"--sine 100 --seconds 0", 1, "nothing to render"},
        {"--sine 30000", 2, "below half the sample rate"},
        {"--sine 100 --block 1.5", 2, "--block wants a block size"},
        {"--sine 100 --block 1e12", 2, "--block wants a block size"},
        {"--sine 100 --effect \"\"", 2, "--effect wants the name"},
        {"--sine 100 --effect Giask --set Slam=text:banana", 1, "\"Slam\" cannot take \"banana\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.arguments);
        // Removed before each case, so that a file found afterwards was made by the refused run,
        // for example by opening the output before checking the input.
        std::filesystem::remove(out);
        EXPECT_EQ(runTool("render " + bundle + " " + c.arguments + " --out " + quoted(out)), c.status);
        EXPECT_NE(lastLog().find(c.message), std::string::npos) << lastLog();
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A folder where a file is written stays a folder.
    EXPECT_EQ(runTool("render " + bundle + " --in " + quoted(good) + " --out " + quoted(folder)), 1);
    EXPECT_NE(lastLog().find("is a folder"), std::string::npos) << lastLog();
    EXPECT_EQ(runTool("save-state " + bundle + " " + quoted(folder)), 1);
    EXPECT_NE(lastLog().find("is a folder"), std::string::npos) << lastLog();
    EXPECT_EQ(runTool("render " + bundle + " --sine 100 --state " + quoted(folder) + " --out " + quoted(out)),
              1);
    EXPECT_NE(lastLog().find("is a folder"), std::string::npos) << lastLog();
    // Two commands were told to write to this path and one to read from it; it must still be a
    // folder after all three.
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Uses the same two failure statuses: 2 for a missing or unknown command, option or option value,
// and 1 when a file, bundle or parameter cannot be found. The relative x.wav is never expected to
// appear, since each run that names it must fail.
TEST(HostTool, FailsWithAStatusAndAMessage)
{
    const std::string bundle = quoted(omnivarBundle());
    EXPECT_EQ(runTool("--help"), 0);
    EXPECT_EQ(runTool(""), 2);
    EXPECT_EQ(runTool("frobnicate " + bundle), 2);
    EXPECT_EQ(runTool("render " + bundle + " --sine 100"), 2) << "no --out";
    EXPECT_EQ(runTool("render " + bundle + " --sine 100 --block 0 --out x.wav"), 2);
    EXPECT_EQ(runTool("render " + bundle + " --sine 100 --layout surround --out x.wav"), 2);
    EXPECT_EQ(runTool("render /nonexistent/None.vst3 --sine 100 --out x.wav"), 1);
    EXPECT_EQ(runTool("render " + bundle + " --in /nonexistent/in.wav --out x.wav"), 1);
    EXPECT_EQ(runTool("render " + bundle + " --sine 100 --set Nothing=1 --out x.wav"), 1);
    // Kept as the last run because the message checked below is read from the log that it leaves.
    EXPECT_EQ(runTool("load-state " + bundle + " /nonexistent/state.bin"), 1);
    std::ifstream log(outputDir() / "last.log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("cannot read"), std::string::npos) << text;
}
