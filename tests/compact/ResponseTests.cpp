// The built-in responses: every room decays over a time plausible for its kind, and the head
// tables put a source where its direction says.
#include "KeshResponses.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

// Decay time from the backward-integrated energy: a straight-line fit of the -5 .. -35 dB range,
// extended to 60 dB.
double decayTime(const std::vector<double>& h, double rate)
{
    std::vector<double> edc(h.size());
    double sum = 0.0;
    for (size_t i = h.size(); i-- > 0;)
    {
        sum += h[i] * h[i];
        edc[i] = sum;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    for (size_t i = 0; i < h.size(); ++i)
    {
        const double db = 10.0 * std::log10(edc[i] / edc[0]);
        if (db > -5.0) continue;
        if (db < -35.0) break;
        const double t = double(i) / rate;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        ++n;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return -60.0 / slope;
}

std::vector<double> roomChannel(int room, int channel)
{
    const float* p = kesh::roomSamples() + kesh::roomOffset(room);
    std::vector<double> h(kesh::kRoomFrames[room]);
    for (size_t i = 0; i < h.size(); ++i) h[i] = p[i * kesh::kRoomChannels + size_t(channel)];
    return h;
}

TEST(RoomResponses, DecayTimesArePlausibleForEachKind)
{
    struct Case
    {
        const char* kind;
        double lo, hi; // seconds
    };
    const Case cases[kesh::kRoomCount] = {
        {"small room", 0.3, 0.6},  {"studio", 0.55, 0.95},   {"chamber", 0.85, 1.4}, {"hall", 1.5, 2.3},
        {"wooden room", 0.7, 1.1}, {"stone room", 1.0, 1.6}, {"church", 1.9, 2.8},
    };
    for (int r = 0; r < kesh::kRoomCount; ++r)
    {
        for (int c = 0; c < kesh::kRoomChannels; ++c)
        {
            const double t = decayTime(roomChannel(r, c), kesh::kResponseRate);
            if (c == 0) std::printf("room %d (%s): decay %.2f s\n", r, cases[r].kind, t);
            EXPECT_GT(t, cases[r].lo) << cases[r].kind << " channel " << c;
            EXPECT_LT(t, cases[r].hi) << cases[r].kind << " channel " << c;
        }
    }
}

TEST(RoomResponses, FiniteBoundedAndDecorrelated)
{
    for (int r = 0; r < kesh::kRoomCount; ++r)
    {
        const auto ll = roomChannel(r, 0), rr = roomChannel(r, 3);
        double e = 0.0, cross = 0.0, el = 0.0, er = 0.0;
        for (size_t i = 0; i < ll.size(); ++i)
        {
            ASSERT_TRUE(std::isfinite(ll[i]) && std::fabs(ll[i]) < 1.0) << r << " " << i;
            e += ll[i] * ll[i];
            cross += ll[i] * rr[i];
            el += ll[i] * ll[i];
            er += rr[i] * rr[i];
        }
        EXPECT_NEAR(e, 1.0, 0.2) << "room " << r;
        // The two sides are different rooms' worth of reflections, not copies.
        EXPECT_LT(std::fabs(cross) / std::sqrt(el * er), 0.2) << "room " << r;
        // The response has died away by its end.
        EXPECT_EQ(ll.back(), 0.0) << "room " << r;
    }
    // No two rooms are the same.
    for (int a = 0; a < kesh::kRoomCount; ++a)
        for (int b = a + 1; b < kesh::kRoomCount; ++b)
            EXPECT_NE(roomChannel(a, 0)[3000], roomChannel(b, 0)[3000]) << a << " " << b;
}

double earEnergy(int table, int elevation, int azimuth)
{
    const float* h = kesh::headTable(table) + size_t(elevation) * kesh::kHeadElevationStride +
                     size_t(azimuth) * kesh::kHeadTaps;
    double e = 0.0;
    for (size_t i = 0; i < kesh::kHeadTaps; ++i) e += double(h[i]) * h[i];
    return e;
}

size_t onset(int table, int elevation, int azimuth)
{
    const float* h = kesh::headTable(table) + size_t(elevation) * kesh::kHeadElevationStride +
                     size_t(azimuth) * kesh::kHeadTaps;
    float peak = 0.0f;
    size_t at = 0;
    for (size_t i = 0; i < kesh::kHeadTaps; ++i)
        if (std::fabs(h[i]) > peak)
        {
            peak = std::fabs(h[i]);
            at = i;
        }
    return at;
}

// At ear level, the level difference (right over left) grows as a source moves from the left to
// the right across the front, is zero straight ahead, and the far ear hears the source later. (Near
// 90 degrees the far ear's shadow thins, as behind a real head, so the growth stops short of it.)
TEST(HeadResponses, LevelAndTimeDifferencesFollowTheAzimuth)
{
    const int ear = 12; // elevation cell of 0 degrees
    double previous = -1e9;
    for (int a = 6; a <= 18; ++a) // -60 .. 60 degrees
    {
        const double ild = 10.0 * std::log10(earEnergy(1, ear, a) / earEnergy(0, ear, a));
        EXPECT_GT(ild, previous) << "azimuth " << kesh::headCellAzimuth(a);
        previous = ild;
    }
    EXPECT_NEAR(10.0 * std::log10(earEnergy(1, ear, 12) / earEnergy(0, ear, 12)), 0.0, 1e-6);
    EXPECT_LT(10.0 * std::log10(earEnergy(1, ear, 3) / earEnergy(0, ear, 3)), -10.0);
    EXPECT_GT(10.0 * std::log10(earEnergy(1, ear, 21) / earEnergy(0, ear, 21)), 10.0);
    // 90 degrees right: the left ear is about 0.66 ms (32 samples) later.
    EXPECT_GT(onset(0, ear, 21), onset(1, ear, 21) + 20);
    EXPECT_LT(onset(0, ear, 21), onset(1, ear, 21) + 45);
    EXPECT_EQ(onset(0, ear, 12), onset(1, ear, 12));
}

TEST(HeadResponses, ElevationChangesTheSpectrumNotOnlyTheLevel)
{
    // The pinna echoes move with elevation: two elevations straight ahead differ in shape.
    const float* low = kesh::headTable(0) + 0 * kesh::kHeadElevationStride + 12 * kesh::kHeadTaps;
    const float* high = kesh::headTable(0) + 40 * kesh::kHeadElevationStride + 12 * kesh::kHeadTaps;
    double diff = 0.0, e = 0.0;
    for (size_t i = 0; i < kesh::kHeadTaps; ++i)
    {
        diff += double(low[i] - high[i]) * (low[i] - high[i]);
        e += double(low[i]) * low[i];
        ASSERT_TRUE(std::isfinite(low[i]) && std::isfinite(high[i]));
    }
    EXPECT_GT(diff / e, 0.05);
}

} // namespace
