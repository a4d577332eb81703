// The check of a WAV file's chunk headers before its samples are read: a reader that trusts
// them pads a truncated file with silence and reads the frames of a damaged one askew.
#include "TestHost.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace tavirrohost
{
namespace
{
// Builds the value byte by byte, so the result doesn't depend on the machine's byte order: 44 AC
// 00 00 gives 0xAC44, 44100. Each byte is widened before its shift, because p[3] << 24 in a plain
// int would reach the sign bit from 0x80 up.
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t le16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// The low word comes first. It is widened to 64 bits before the shift, since shifting a 32-bit
// value by 32 is undefined.
std::uint64_t le64(const unsigned char* p)
{
    return static_cast<std::uint64_t>(le32(p)) | static_cast<std::uint64_t>(le32(p + 4)) << 32;
}

// Turns a chunk id into text for both the comparisons and the error messages. A byte outside
// printable ASCII becomes '?', which occurs in none of the ids compared, so a damaged id can't
// pass for a known one.
std::string printable(const unsigned char* id)
{
    std::string text;
    for (int i = 0; i < 4; ++i) text += id[i] >= 32 && id[i] < 127 ? static_cast<char>(id[i]) : '?';
    return text;
}

std::string framesText(std::uint64_t frames, double rate)
{
    char text[96];
    std::snprintf(text, sizeof text, "%llu frames (%.3f s at %.0f Hz)",
                  static_cast<unsigned long long>(frames),
                  rate > 0.0 ? static_cast<double>(frames) / rate : 0.0, rate);
    return text;
}
} // namespace

// Works in two passes: the loop walks the chunks and collects what they claim, then the checks
// below it judge those claims in order, the first failure setting error and returning. Later
// checks rely on earlier ones, so their order matters. On success error is left as the caller
// passed it.
std::optional<WavInfo> inspectWav(const std::string& path, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(path);
    const auto status = fs::status(file, ec);
    if (!fs::exists(status))
    {
        error = "no such file: " + path;
        return std::nullopt;
    }
    if (fs::is_directory(status))
    {
        error = path + " is a folder, not a WAV file";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status))
    {
        error = path + " is not a plain file (a WAV file is read from disk)";
        return std::nullopt;
    }
    // This size is the measure for every bound below. A failure here is reported together with a
    // failed open, through ec.
    const std::uint64_t size = fs::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in)
    {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const auto readAt = [&in](std::uint64_t at, unsigned char* into, std::size_t n)
    {
        // A read that came up short leaves the stream in a failed state, in which seekg would do
        // nothing, so the flags are cleared before each seek.
        in.clear();
        in.seekg(static_cast<std::streamoff>(at));
        in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(in.gcount()) == n;
    };

    unsigned char head[12];
    if (size < 12 || !readAt(0, head, 12) ||
        (std::memcmp(head, "RIFF", 4) != 0 && std::memcmp(head, "RF64", 4) != 0) ||
        std::memcmp(head + 8, "WAVE", 4) != 0)
    {
        error = "not a readable WAV file: " + path + " (it does not begin with a RIFF WAVE header)";
        return std::nullopt;
    }
    const bool rf64 = std::memcmp(head, "RF64", 4) == 0;
    // The length leaves out the 8 bytes of id and length in front of it: 1036 means the RIFF ends
    // at byte 1044. For RF64 this figure is provisional until the ds64 chunk replaces it.
    const std::uint32_t riffLength = le32(head + 4);
    // A writer that streams (to a pipe) cannot come back to its header: it leaves the RIFF length
    // open (0xFFFFFFFF), and the file then ends where the RIFF ends.
    std::uint64_t riffEnd =
        riffLength == 0xffffffffu && !rf64 ? size : static_cast<std::uint64_t>(riffLength) + 8;
    std::uint64_t rf64Data = 0;
    bool haveDs64 = false;

    WavInfo info;
    bool haveFormat = false;
    int format = 0;
    int blockAlign = 0;
    std::uint64_t dataStart = 0;
    std::uint64_t dataSize = 0;
    bool haveData = false;
    bool openData = false;
    // Starts after the 12-byte header and goes on while a whole chunk header fits in the file. It
    // ends at the data chunk, so a fmt or ds64 chunk placed after the samples is not seen.
    for (std::uint64_t at = 12; at + 8 <= size && !haveData;)
    {
        unsigned char chunk[8];
        if (!readAt(at, chunk, 8)) break;
        const std::string id = printable(chunk);
        std::uint64_t length = le32(chunk + 4);
        const std::uint64_t body = at + 8;
        if (id == "ds64")
        {
            unsigned char ds64[28];
            // Three conditions guard the read: the chunk must claim 28 bytes, the file must hold
            // them, and they must arrive.
            if (length < 28 || body + 28 > size || !readAt(body, ds64, 28))
            {
                error = path + " is damaged: its ds64 chunk is too short to give the file's sizes";
                return std::nullopt;
            }
            riffEnd = le64(ds64) + 8;
            rf64Data = le64(ds64 + 8);
            haveDs64 = true;
        }
        else if (id == "fmt ")
        {
            // The first 16 bytes are enough here. A longer fmt chunk passes too, as the step to
            // the next chunk uses its stated length.
            unsigned char fmt[16];
            if (length < 16 || body + 16 > size || !readAt(body, fmt, 16))
            {
                error = path + " is damaged: its fmt chunk is too short to give the sample format";
                return std::nullopt;
            }
            format = le16(fmt);
            info.channels = le16(fmt + 2);
            info.sampleRate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            info.bitsPerSample = le16(fmt + 14);
            haveFormat = true;
        }
        else if (id == "data")
        {
            if (!haveFormat)
            {
                error = path + " is damaged: its samples come before their format (no fmt chunk ahead of "
                               "the data chunk)";
                return std::nullopt;
            }
            // An RF64 data chunk with this marker takes its real length from ds64; one with an
            // ordinary length keeps it.
            if (rf64 && length == 0xffffffffu && haveDs64) length = rf64Data;
            // A streaming writer leaves the data length open too: the samples run to the end of
            // the file. A writer that never came back to its header leaves it 0, and the RIFF
            // length then does not cover the samples either.
            info.streamed = !rf64 && length == 0xffffffffu;
            // A properly written empty file sets this as well (with a 44-byte header, riffEnd and
            // body are both 44), which is why the check further down also asks for bytes after the
            // header.
            openData = !info.streamed && length == 0 && riffEnd <= body;
            dataStart = body;
            dataSize = length;
            haveData = true;
            break;
        }
        // The data chunk has left the loop by now; its shortfall is reported later, in frames. The
        // loop condition keeps body within size, so size - body can't wrap.
        if (body + length > size)
        {
            error = path + " is cut short: its \"" + id + "\" chunk claims " + std::to_string(length) +
                    " bytes, but the file ends " + std::to_string(size - body) + " bytes into it";
            return std::nullopt;
        }
        // Chunks start at even offsets, so an odd length is followed by a pad byte: a chunk at 12
        // with 5 bytes puts the next one at 12 + 8 + 5 + 1 = 26.
        at = body + length + (length & 1);
    }

    // Comes first among the checks because without ds64 neither riffEnd nor an open data length
    // can be relied on.
    if (rf64 && !haveDs64)
    {
        error = path + " is damaged: an RF64 file without the ds64 chunk that gives its sizes";
        return std::nullopt;
    }
    if (!haveFormat)
    {
        error = path + " holds no sample format (no fmt chunk)";
        return std::nullopt;
    }
    if (format != 1 && format != 3 && format != 0xfffe)
    {
        error = path + " holds samples in a coded form (format tag " + std::to_string(format) +
                "); this host reads plain integer and floating-point WAV files";
        return std::nullopt;
    }
    if (info.channels < 1)
    {
        error = path + " is damaged: its header gives 0 channels";
        return std::nullopt;
    }
    if (!(info.sampleRate > 0.0))
    {
        error = path + " is damaged: its header gives a sample rate of 0 Hz";
        return std::nullopt;
    }
    if (info.bitsPerSample != 8 && info.bitsPerSample != 16 && info.bitsPerSample != 24 &&
        info.bitsPerSample != 32)
    {
        error = path + " has samples of " + std::to_string(info.bitsPerSample) +
                " bits; this host reads 8, 16, 24 and 32-bit WAV files";
        return std::nullopt;
    }
    // With at least one channel and at least 8 bits this is 1 or more, so the divisions by it
    // below are sound. Two channels of 24 bits give 6; a header that says 8, for samples padded to
    // 32 bits, is refused.
    const int frameBytes = info.channels * info.bitsPerSample / 8;
    if (blockAlign != frameBytes)
    {
        error = path + " is inconsistent: its header gives frames of " + std::to_string(blockAlign) +
                " bytes, but " + std::to_string(info.channels) + " channel(s) of " +
                std::to_string(info.bitsPerSample) + " bits take " + std::to_string(frameBytes);
        return std::nullopt;
    }
    if (!haveData)
    {
        error = path + " holds no samples (no data chunk)";
        return std::nullopt;
    }
    // Can't wrap, as the data chunk's header was found inside the file. For a streamed file the
    // open length is replaced next, before it is compared: 1003 bytes held with 4-byte frames
    // become 1000.
    const std::uint64_t held = size - dataStart;
    // Every whole frame to the end of the file (a frame cut short at the end is left out).
    if (info.streamed) dataSize = held - held % static_cast<std::uint64_t>(frameBytes);
    if (openData && held > 0)
    {
        error = path + " was never finished: its data chunk gives no length, yet " + std::to_string(held) +
                " bytes follow it (a recording that was cut off?)";
        return std::nullopt;
    }
    if (dataSize > held)
    {
        error = path + " is cut short: its header promises " +
                framesText(dataSize / frameBytes, info.sampleRate) + ", but the file holds only " +
                std::to_string(held / frameBytes);
        return std::nullopt;
    }
    // With 4-byte frames, 1001 bytes leave one over and are refused. A streamed file passes,
    // having been trimmed to whole frames.
    if (dataSize % static_cast<std::uint64_t>(frameBytes) != 0)
    {
        error = path + " is inconsistent: its data chunk of " + std::to_string(dataSize) +
                " bytes ends inside a frame (frames are " + std::to_string(frameBytes) + " bytes)";
        return std::nullopt;
    }
    // dataSize is at most held here, so the sum stays within the file's size. A header left at
    // RIFF length 0 with nothing after it also ends here, since riffEnd is then 8.
    if (dataStart + dataSize > riffEnd)
    {
        error = path + " is inconsistent: its samples run past the end its RIFF header gives (" +
                std::to_string(riffEnd) + " bytes)";
        return std::nullopt;
    }
    // One byte short is the pad byte after an odd last chunk, which some writers leave out.
    if (riffEnd > size + 1)
    {
        error = path + " is cut short: its RIFF header gives " + std::to_string(riffEnd) +
                " bytes, but the file holds only " + std::to_string(size);
        return std::nullopt;
    }
    // Exact, because a remainder was refused above. Bytes after the end of the RIFF are not
    // objected to.
    info.frames = dataSize / static_cast<std::uint64_t>(frameBytes);
    return info;
}
} // namespace tavirrohost
