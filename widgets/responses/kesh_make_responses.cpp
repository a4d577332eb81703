// Makes the compact family's built-in impulse responses at build time and writes them as raw
// little-endian 32-bit floats:
//
//   kesh_make_responses ROOMS.bin HEADS.bin
//
// Rooms: seven four-channel responses (input 1 -> output 1, 1 -> 2, 2 -> 1, 2 -> 2), interleaved,
// 48 kHz, one after another. Each is a set of early reflections followed by a dense tail of noise
// whose level falls by 60 dB over the room's decay time and whose treble fades faster than its bass.
// Fixed seeds: every run writes the same bytes.
//
// Heads: two tables (left ear, then right ear) of 50 elevations x 25 azimuths x 200 taps at 48 kHz,
// from a spherical head: the interaural delay around a sphere, a first-order head shadow that
// depends on the angle between the source and the ear, and a few pinna echoes whose delays follow
// the elevation. Azimuth is positive to the right of the listener, elevation positive upwards.
#include "KeshResponseLayout.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{

constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic generator (64-bit LCG, top bits).
struct Random
{
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 2862933555777941757ull + 3037000493ull) {}
    double uniform()
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) / 9007199254740992.0;
    }
    double gaussian()
    {
        const double u1 = std::max(uniform(), 1e-12);
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
    }
};

// What makes one room: decay time, how soon and how long the early reflections come, how many, how
// quickly the treble dies, and how strongly one side leaks into the other.
struct Room
{
    const char* name;
    double decay;      // seconds to fall by 60 dB
    double preDelay;   // seconds before the first reflection
    double earlySpan;  // seconds over which the early reflections arrive
    int reflections;   // number of early reflections per channel
    double darkening;  // how fast the tail's treble fades (higher: darker)
    double brightness; // starting cut-off of the tail, Hz
    double crossLevel; // level of the cross channels (1 -> 2, 2 -> 1)
    uint64_t seed;
};

const Room kRooms[kesh::kRoomCount] = {
    {"small room", 0.45, 0.002, 0.020, 18, 2.5, 14000.0, 0.70, 11},
    {"studio", 0.75, 0.004, 0.035, 24, 2.0, 12000.0, 0.75, 23},
    {"chamber", 1.10, 0.006, 0.045, 30, 1.4, 11000.0, 0.80, 37},
    {"hall", 1.90, 0.018, 0.080, 36, 1.0, 9000.0, 0.85, 41},
    {"wooden room", 0.90, 0.005, 0.040, 28, 3.0, 7000.0, 0.75, 53},
    {"stone room", 1.30, 0.008, 0.050, 32, 0.8, 13000.0, 0.80, 67},
    {"church", 2.30, 0.030, 0.120, 40, 1.2, 8000.0, 0.90, 79},
};

void makeRoomChannel(const Room& room, int channel, uint32_t frames, std::vector<double>& out)
{
    out.assign(frames, 0.0);
    Random rnd(room.seed * 4 + uint64_t(channel) + 1);
    const bool cross = channel == 1 || channel == 2;
    const double level = cross ? room.crossLevel : 1.0;
    const double rate = 3.0 * std::log(10.0) / room.decay; // amplitude decay per second

    // Early reflections: sparse at first, denser towards the tail.
    for (int k = 0; k < room.reflections; ++k)
    {
        const double u = rnd.uniform();
        const double t = room.preDelay + room.earlySpan * std::pow(u, 0.7);
        const auto n = uint32_t(t * kRate);
        if (n >= frames) continue;
        const double sign = rnd.uniform() < 0.5 ? -1.0 : 1.0;
        out[n] += sign * level * 0.9 * std::exp(-rate * t) / (1.0 + 40.0 * t) * (0.6 + 0.4 * rnd.uniform());
    }

    // The tail: noise through a one-pole low-pass whose cut-off falls with time, kept at the same
    // power, under an exponential envelope that fades in after the first reflections.
    const double onset = room.preDelay + room.earlySpan * 0.3;
    const double rise = 0.015;
    double lp = 0.0;
    for (uint32_t n = 0; n < frames; ++n)
    {
        const double t = double(n) / kRate;
        const double cutoff = std::max(1200.0, room.brightness * std::exp(-room.darkening * t));
        const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / kRate);
        lp += a * (rnd.gaussian() - lp);
        const double powerKept = std::sqrt((2.0 - a) / a);
        const double fadeIn = t < onset ? 0.0 : std::min(1.0, (t - onset) / rise);
        out[n] += level * 0.25 * fadeIn * std::exp(-rate * t) * lp * powerKept;
    }

    // A short fade at the very end so the response stops without a step.
    const uint32_t fade = std::min<uint32_t>(2000, frames);
    for (uint32_t i = 0; i < fade; ++i) out[frames - 1 - i] *= double(i) / double(fade);
}

std::vector<float> makeRooms()
{
    std::vector<float> all;
    for (int r = 0; r < kesh::kRoomCount; ++r)
    {
        const uint32_t frames = kesh::kRoomFrames[r];
        std::vector<double> ch[4];
        for (int c = 0; c < 4; ++c) makeRoomChannel(kRooms[r], c, frames, ch[c]);
        // Scale so that the direct channels carry unit energy.
        double energy = 0.0;
        for (double v : ch[0]) energy += v * v;
        for (double v : ch[3]) energy += v * v;
        const double scale = 1.0 / std::sqrt(energy / 2.0);
        for (uint32_t n = 0; n < frames; ++n)
            for (int c = 0; c < 4; ++c) all.push_back(float(ch[c][n] * scale));
    }
    return all;
}

// Windowed-sinc impulse of the given amplitude placed at a fractional position.
void addImpulse(std::vector<double>& h, double position, double amplitude)
{
    constexpr int kHalf = 8;
    const int centre = int(std::floor(position));
    for (int i = centre - kHalf + 1; i <= centre + kHalf; ++i)
    {
        if (i < 0 || i >= int(h.size())) continue;
        const double x = double(i) - position;
        const double sinc = std::fabs(x) < 1e-9 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double w = 0.5 * (1.0 + std::cos(kPi * x / kHalf));
        h[size_t(i)] += amplitude * sinc * w;
    }
}

// The response of one ear for one direction. earSide is -1 for the left ear, +1 for the right.
void makeEar(double azimuthDeg, double elevationDeg, double earSide, std::vector<double>& h)
{
    constexpr double radius = 0.0875; // metres
    constexpr double sound = 343.0;   // metres per second
    const double az = azimuthDeg * kPi / 180.0;
    const double el = elevationDeg * kPi / 180.0;
    // Source direction: x to the right, y to the front, z up.
    const double x = std::cos(el) * std::sin(az);
    // Angle between the source and the ear's axis.
    const double cosTheta = std::max(-1.0, std::min(1.0, earSide * x));
    const double theta = std::acos(cosTheta);

    // Interaural delay around the sphere (shorter path for the near ear).
    const double t0 = radius / sound;
    const double path = theta < kPi / 2 ? -t0 * std::cos(theta) : t0 * (theta - kPi / 2);
    const double delay = 12.0 + (path + t0) * kRate;

    // Pinna echoes: delays in samples that grow as the source goes down, smaller to the side.
    struct Echo
    {
        double reflection, a, b, d;
    };
    const Echo echoes[] = {{0.5, 1.0, 2.0, 1.0},
                           {-1.0, 5.0, 4.0, 0.5},
                           {0.5, 5.0, 7.0, 0.5},
                           {-0.25, 5.0, 11.0, 0.5},
                           {0.25, 5.0, 13.0, 0.5}};
    const double sideAz = std::atan2(earSide * x, std::cos(el) * std::cos(az)); // azimuth seen from the ear
    const double scale48 = kRate / 44100.0;
    h.assign(256, 0.0);
    addImpulse(h, delay, 1.0);
    for (const Echo& e : echoes)
    {
        const double tau = e.a * std::cos(sideAz / 2.0) * std::sin(e.d * (kPi / 2 - el)) + e.b;
        addImpulse(h, delay + std::fabs(tau) * scale48, 0.35 * e.reflection);
    }
    // A shoulder reflection, later for sources overhead.
    addImpulse(h, delay + (18.0 + 14.0 * std::sin(std::max(0.0, el))) * scale48 * 2.0, 0.12);

    // Head shadow: a first-order shelf that lifts the treble for the facing ear and cuts it for the
    // far one (alpha from 2 facing down to 0.1 at 150 degrees from the ear axis).
    const double thetaMin = 150.0 * kPi / 180.0;
    const double alpha = 1.05 + 0.95 * std::cos(theta / thetaMin * kPi);
    const double w0 = sound / radius;
    // H(s) = (alpha s + 2 w0) / (s + 2 w0), bilinear with prewarping-free c = 2 fs.
    const double c = 2.0 * kRate;
    const double b0 = alpha * c + 2.0 * w0, b1 = -alpha * c + 2.0 * w0;
    const double a0 = c + 2.0 * w0, a1 = -c + 2.0 * w0;
    double xPrev = 0.0, yPrev = 0.0;
    for (double& v : h)
    {
        const double y = (b0 * v + b1 * xPrev - a1 * yPrev) / a0;
        xPrev = v;
        yPrev = y;
        v = y;
    }
    h.resize(kesh::kHeadTaps);
    for (int i = 0; i < 24; ++i) h[kesh::kHeadTaps - 1 - size_t(i)] *= double(i) / 24.0;
}

void makeHeads(std::vector<float>& left, std::vector<float>& right)
{
    left.assign(kesh::kHeadTableSize, 0.0f);
    right.assign(kesh::kHeadTableSize, 0.0f);
    std::vector<double> h;
    for (int e = 0; e < kesh::kHeadElevations; ++e)
        for (int a = 0; a < kesh::kHeadAzimuths; ++a)
        {
            const double elevation = kesh::headCellElevation(e);
            const double azimuth = kesh::headCellAzimuth(a);
            const size_t offset = size_t(e) * kesh::kHeadElevationStride + size_t(a) * kesh::kHeadTaps;
            makeEar(azimuth, elevation, -1.0, h);
            for (size_t i = 0; i < kesh::kHeadTaps; ++i) left[offset + i] = float(h[i] * 0.5);
            makeEar(azimuth, elevation, +1.0, h);
            for (size_t i = 0; i < kesh::kHeadTaps; ++i) right[offset + i] = float(h[i] * 0.5);
        }
}

bool writeFloats(const char* path, const std::vector<float>& a, const std::vector<float>* b = nullptr)
{
    FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(a.data(), sizeof(float), a.size(), f) == a.size();
    if (b != nullptr) ok = ok && std::fwrite(b->data(), sizeof(float), b->size(), f) == b->size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s ROOMS.bin HEADS.bin\n", argv[0]);
        return 2;
    }
    std::vector<float> left, right;
    makeHeads(left, right);
    if (!writeFloats(argv[1], makeRooms()) || !writeFloats(argv[2], left, &right))
    {
        std::fprintf(stderr, "%s: cannot write the responses\n", argv[0]);
        return 1;
    }
    return 0;
}
