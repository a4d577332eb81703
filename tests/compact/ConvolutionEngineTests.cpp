// The convolution engine on its own: keys, set-up and its failures, path maps, resampled lengths,
// the convolution itself, and the hand-over of engines between a set-up thread and the audio.
#include "ConvolutionEngine.hpp"
#include "ConvolutionSwitch.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

using kesh::ConvolutionEngine;

namespace
{

struct Capture
{
    Capture() { testing::internal::CaptureStderr(); }
    std::string text() { return testing::internal::GetCapturedStderr(); }
};

TEST(ConvolutionEngine, ConfigureKeys)
{
    ConvolutionEngine e(kesh::kRoomSource);
    struct Case
    {
        const char* key;
        const char* value;
        int result;
    };
    const Case cases[] = {
        {"convolution.ir.preset", "3", 1},
        {"CONVOLUTION.IR.PRESET", "5", 1},
        {"convolution.maxsize", "100", 1},
        {"convolution.ir.gain.1", "0.25", 1},
        {"convolution.ir.gain.7", "9", 1},
        {"convolution.ir.delay.2", "10", 1},
        {"convolution.source.3", "2", 1},
        {"convolution.output.0", "2", 1},
        {"convolution.ir.channel.1", "3", 1},
        {"convolution.ir.gain.x", "3", 1},
        {"convolution.ir.file", "a.wav", 1},
        {"convolution.unknown", "1", 0},
        {"reverb.size", "1", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(e.configure(c.key, c.value), c.result) << c.key;
    EXPECT_EQ(e.presetIndex(), 5);
    EXPECT_EQ(e.maximumSize(), 4096u);
    EXPECT_FLOAT_EQ(e.pathGain(1), 0.25f);
    for (int i : {0, 2, 3}) EXPECT_FLOAT_EQ(e.pathGain(i), 0.5f) << "index 7 or x changed path " << i;
    EXPECT_EQ(e.pathDelay(2), 10);
    EXPECT_EQ(e.pathSource(3), 2);
    EXPECT_EQ(e.pathOutput(0), 2);
    EXPECT_EQ(e.pathChannel(1), 3);
    e.configure("convolution.maxsize", "10000000");
    EXPECT_EQ(e.maximumSize(), 4194304u);

    char buffer[16];
    EXPECT_EQ(e.querySetting("convolution.ir.file", buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "a.wav");
    EXPECT_EQ(e.querySetting("convolution.ir.file", buffer, 5), -1);
    EXPECT_EQ(e.querySetting("convolution.maxsize", buffer, sizeof buffer), 0);
    EXPECT_EQ(e.querySetting(nullptr, buffer, sizeof buffer), -1);
    EXPECT_EQ(e.querySetting("convolution.ir.file", nullptr, 4), -1);
    ConvolutionEngine fresh(kesh::kRoomSource);
    EXPECT_EQ(fresh.querySetting("convolution.ir.file", buffer, sizeof buffer), 0);
}

TEST(ConvolutionEngine, DumpSettings)
{
    ConvolutionEngine e(kesh::kRoomSource);
    const std::string text = e.dumpSettings();
    EXPECT_EQ(text.rfind("convolution.ir.gain.0=5.000000e-01\nconvolution.ir.delay.0=0\n"
                         "convolution.ir.channel.0=1\nconvolution.source.0=1\nconvolution.output.0=1\n",
                         0),
              0u);
    EXPECT_NE(text.find("convolution.output.3=4\nconvolution.maxsize=1048576"), std::string::npos);
}

TEST(ConvolutionEngine, SetPresetTakesOnlyThePresetKey)
{
    ConvolutionEngine e(kesh::kHeadSource);
    EXPECT_EQ(e.setPreset("convolution.ir.preset", "12", "7"), 1);
    EXPECT_EQ(e.elevationIndex(), 12);
    EXPECT_EQ(e.azimuthIndex(), 7);
    EXPECT_EQ(e.setPreset("convolution.ir.file", "1", "1"), 0);
    EXPECT_EQ(e.elevationIndex(), 12);
}

TEST(ConvolutionEngine, SetUpFailures)
{
    struct Case
    {
        const char* preset; // null: none configured
        uint32_t block;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, 512, "convolution: No IR file was configured.\n"},
        {"0", 500, "convolution: Cannot initialize convolution engine.\n"},
        {"0", 32, "convolution: Cannot initialize convolution engine.\n"},
        {"0", 16384, "convolution: Cannot initialize convolution engine.\n"},
        {"9", 512, "convolution: failed to read IR preset.\n"},
    };
    for (const Case& c : cases)
    {
        ConvolutionEngine e(kesh::kRoomSource);
        if (c.preset != nullptr) e.configure("convolution.ir.preset", c.preset);
        Capture err;
        EXPECT_EQ(e.initialize(48000, 2, 2, c.block), -1) << c.message;
        EXPECT_EQ(err.text(), c.message);
        EXPECT_FALSE(e.isRunning());
        // Without a processor the engine outputs silence and reports 0 frames.
        std::vector<float> in(c.block, 1.0f), out0(c.block, 3.0f), out1(c.block, 3.0f);
        const float* ins[2] = {in.data(), in.data()};
        float* outs[2] = {out0.data(), out1.data()};
        EXPECT_EQ(e.process(ins, outs, 2, 2, c.block, 1.0f), 0);
        EXPECT_EQ(out0[0], 0.0f);
        EXPECT_EQ(out1[c.block - 1], 0.0f);
    }
}

TEST(ConvolutionEngine, SecondInitializeKeepsTheRunningConvolver)
{
    ConvolutionEngine e(kesh::kRoomSource);
    e.configure("convolution.ir.preset", "0");
    ASSERT_EQ(e.initialize(48000, 2, 2, 512), 0);
    Capture err;
    EXPECT_EQ(e.initialize(48000, 2, 2, 512), -1);
    EXPECT_EQ(err.text(), "convolution: already initialized.\n");
    EXPECT_TRUE(e.isRunning());
    e.release();
    EXPECT_FALSE(e.isRunning());
    EXPECT_EQ(e.presetIndex(), 0) << "settings survive release";
    EXPECT_EQ(e.initialize(48000, 2, 2, 512), 0);
}

TEST(ConvolutionEngine, PathMaps)
{
    struct Case
    {
        const kesh::ResponseSource* source;
        int sources[4], outputs[4], channels[4];
    };
    const Case cases[] = {
        {&kesh::kRoomSource, {1, 1, 2, 2}, {1, 2, 1, 2}, {1, 2, 3, 4}},
        {&kesh::kHeadSource, {1, 2, 0, 0}, {1, 2, 0, 0}, {1, 2, 0, 0}},
    };
    for (const Case& c : cases)
    {
        ConvolutionEngine e(*c.source);
        e.configure("convolution.ir.preset", "0");
        e.setPreset("convolution.ir.preset", "0", "0");
        // Configured maps do not survive a set-up.
        e.configure("convolution.source.0", "2");
        ASSERT_EQ(e.initialize(48000, 2, 2, 64), 0);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(e.pathSource(i), c.sources[i]) << i;
            EXPECT_EQ(e.pathOutput(i), c.outputs[i]) << i;
            EXPECT_EQ(e.pathChannel(i), c.channels[i]) << i;
        }
    }
}

TEST(ConvolutionEngine, NoResamplingAt48kHz)
{
    ConvolutionEngine e(kesh::kRoomSource);
    e.configure("convolution.ir.preset", "6");
    Capture err;
    ASSERT_EQ(e.initialize(48000, 2, 2, 512), 0);
    EXPECT_EQ(err.text(), "");
    EXPECT_EQ(e.responseFrames(), 142000u);
}

TEST(ConvolutionEngine, ResampledLengthsAt44100)
{
    const float r = ConvolutionEngine::resampleRatio(44100);
    EXPECT_LT(r, 0.91875f + 1e-6f);
    EXPECT_NEAR(r, 0.91875f, 1e-6f);
    for (int preset = 0; preset < kesh::kRoomCount; ++preset)
    {
        ConvolutionEngine e(kesh::kRoomSource);
        e.configure("convolution.ir.preset", std::to_string(preset).c_str());
        // The response is resampled as it should be: nothing to tell the user.
        Capture err;
        ASSERT_EQ(e.initialize(44100, 2, 2, 512), 0);
        EXPECT_EQ(err.text(), "");
        const auto expected = uint32_t(int(float(kesh::kRoomFrames[preset]) * r));
        EXPECT_EQ(e.responseFrames(), expected) << "preset " << preset;
        if (preset == 0)
        {
            EXPECT_EQ(e.responseFrames(), 45937u);
        }
    }
}

// A response resampled to the host's rate sounds as it does at 48 kHz: a low tone through the head
// response straight ahead comes out at the same level at every rate (without the scaling it rose
// with the rate, by 20 log10 of its ratio to 48 kHz: +18 dB at 384 kHz).
TEST(ConvolutionEngine, AResampledResponseKeepsItsLevel)
{
    const auto level = [](int rate)
    {
        ConvolutionEngine e(kesh::kHeadSource);
        e.setPreset("convolution.ir.preset", "12", "12");
        EXPECT_EQ(e.initialize(rate, 2, 2, 512), 0);
        const size_t frames = size_t(rate / 2) / 512 * 512;
        double sum = 0.0;
        size_t count = 0;
        std::vector<float> in0(512), in1(512, 0.0f), out0(512), out1(512);
        const float* ins[2] = {in0.data(), in1.data()};
        float* outs[2] = {out0.data(), out1.data()};
        for (size_t start = 0; start < frames; start += 512)
        {
            for (size_t i = 0; i < 512; ++i)
                in0[i] = float(0.5 * std::sin(2.0 * M_PI * 200.0 * double(start + i) / rate));
            EXPECT_EQ(e.process(ins, outs, 2, 2, 512, 1.0f), 512);
            if (start < frames / 2) continue;
            for (float v : out0) sum += double(v) * v;
            count += 512;
        }
        return 10.0 * std::log10(sum / double(count));
    };
    const double reference = level(48000);
    for (int rate : {22050, 44100, 96000, 192000, 384000}) EXPECT_NEAR(level(rate), reference, 0.1) << rate;
}

// A host rate the converter cannot reach from the responses' 48000 Hz leaves the engine without a
// room, and says why.
TEST(ConvolutionEngine, UnreachableHostRateIsReported)
{
    ConvolutionEngine e(kesh::kRoomSource);
    e.configure("convolution.ir.preset", "0");
    Capture err;
    EXPECT_EQ(e.initialize(100, 2, 2, 512), -1);
    const std::string text = err.text();
    EXPECT_EQ(text.rfind("convolution: samplerate mismatch preset:48000 host:100 (", 0), 0u) << text;
    EXPECT_NE(text.find("convolution: invalid IR file.\n"), std::string::npos) << text;
    EXPECT_FALSE(e.isRunning());
}

// An impulse on input 1 comes out as the first two response channels, on input 2 as the last two,
// times the path gain and the process gain; any other block length gives silence and -1.
TEST(ConvolutionEngine, ConvolvesThePathsOfTheResponse)
{
    const uint32_t block = 256;
    ConvolutionEngine e(kesh::kRoomSource);
    e.configure("convolution.ir.preset", "1");
    e.configure("convolution.ir.gain.3", "0.25");
    ASSERT_EQ(e.initialize(48000, 2, 2, block), 0);
    const float* room = kesh::roomSamples() + kesh::roomOffset(1);
    const float gain = 0.5f;
    std::vector<float> in0(block, 0.0f), in1(block, 0.0f), out0(block), out1(block);
    in1[0] = 1.0f;
    const float* ins[2] = {in0.data(), in1.data()};
    float* outs[2] = {out0.data(), out1.data()};
    for (uint32_t b = 0; b < 8; ++b)
    {
        ASSERT_EQ(e.process(ins, outs, 2, 2, block, gain), int(block));
        in1[0] = 0.0f;
        for (uint32_t i = 0; i < block; ++i)
        {
            const size_t n = size_t(b * block + i);
            ASSERT_NEAR(out0[i], room[n * 4 + 2] * 0.5f * gain, 2e-6f) << n;
            ASSERT_NEAR(out1[i], room[n * 4 + 3] * 0.25f * gain, 2e-6f) << n;
        }
    }
    std::vector<float> shortIn(128, 1.0f), shortOut0(128, 5.0f), shortOut1(128, 5.0f);
    const float* sins[2] = {shortIn.data(), shortIn.data()};
    float* souts[2] = {shortOut0.data(), shortOut1.data()};
    EXPECT_EQ(e.process(sins, souts, 2, 2, 128, gain), -1);
    EXPECT_EQ(shortOut0[0], 0.0f);
    EXPECT_EQ(shortOut1[127], 0.0f);
}

TEST(ConvolutionEngine, MoveFromTakesTheProcessor)
{
    ConvolutionEngine a(kesh::kRoomSource), b(kesh::kRoomSource);
    a.configure("convolution.ir.preset", "2");
    a.configure("convolution.ir.file", "x");
    ASSERT_EQ(a.initialize(48000, 2, 2, 512), 0);
    b.moveFrom(a);
    EXPECT_TRUE(b.isRunning());
    EXPECT_FALSE(a.isRunning());
    EXPECT_EQ(b.presetIndex(), 2);
    EXPECT_EQ(b.blockSize(), 512u);
    char buf[8];
    EXPECT_EQ(b.querySetting("convolution.ir.file", buf, 8), 1);
    EXPECT_TRUE(ConvolutionEngine::hasData(kesh::roomSamples(), 1));
    EXPECT_FALSE(ConvolutionEngine::hasData(nullptr, 1));
    EXPECT_FALSE(ConvolutionEngine::hasData(kesh::roomSamples(), 0));
}

// Requests posted while an audio thread keeps taking engines over and processing: every block
// is processed by a complete engine, and every request ends in a build.
TEST(ConvolutionSwitch, HandsOverWhileAudioRuns)
{
    kesh::ConvolutionSwitch sw(kesh::kHeadSource);
    kesh::ConvolutionKey key;
    key.partition = 64;
    sw.prepare(key);
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::thread audio(
        [&]
        {
            std::vector<float> in(64, 0.25f), o0(64), o1(64);
            const float* ins[2] = {in.data(), in.data()};
            float* outs[2] = {o0.data(), o1.data()};
            while (!stop.load())
            {
                kesh::ConvolutionEngine* e = sw.acquire();
                if (e == nullptr || e->process(ins, outs, 2, 2, 64, 1.0f) != 64) ++bad;
                for (float v : o0)
                    if (!std::isfinite(v)) ++bad;
            }
        });
    for (int i = 0; i < 40; ++i)
    {
        key.azimuth = i % 25;
        key.elevation = (i * 7) % 50;
        sw.request(key);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    sw.waitIdle();
    stop.store(true);
    audio.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_GE(sw.builds(), 2u);
    EXPECT_LE(sw.builds(), 41u);
    // The last request is the engine the audio ends up with.
    sw.waitIdle();
    kesh::ConvolutionEngine* e = sw.acquire();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->azimuthIndex(), 39 % 25);
    EXPECT_EQ(e->elevationIndex(), (39 * 7) % 50);
}

// The host starts the plug-in again (prepare) while an engine built for an older request waits to
// be taken over and the set-up thread keeps looking at it: the waiting engine is never freed under
// the set-up thread (the thread sanitizer's run checks), and the audio thread then plays the newly
// prepared engine, not the one that waited.
TEST(ConvolutionSwitch, PreparingAgainWhileAnEngineWaits)
{
    kesh::ConvolutionSwitch sw(kesh::kHeadSource);
    kesh::ConvolutionKey key;
    key.partition = 64;
    sw.prepare(key);
    for (int round = 0; round < 3; ++round)
    {
        key.azimuth = 3 + round;
        sw.request(key);
        sw.waitIdle(); // built and waiting: no audio thread takes it
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        key.azimuth = 10 + round;
        sw.prepare(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kesh::ConvolutionEngine* e = sw.acquire();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->azimuthIndex(), 10 + round);
        sw.waitIdle();
        EXPECT_EQ(sw.acquire(), e) << "the engine that waited replaced the prepared one";
    }
}

} // namespace
