/*
 * Turns WAV files into checked, measurable samples and keeps one generated clip folder on disk for
 * many test processes. SharedClips runs the generator through RunTool and publishes a finished
 * folder; LoadWav then reads a clip from it and passes the bytes to ParseWav, which fills a Wav.
 * The measures work on one channel of that Wav as floats, with Db turning their results into
 * decibels. Failures travel as values: an exit code, the Wav's error text, or an empty optional
 * plus a log message.
 */
#pragma once
// Helpers for the sound tests: a strict WAV reader, running the generator,
// and one shared set of generated clips per build of the generator.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "TempFolder.h"

namespace sfxtest {

namespace fs = std::filesystem;

inline fs::path ToolPath() { return fs::path(TAPFALL_BIN_DIR) / "tapfall-sfxgen"; }

// A file that cannot be opened reads as an empty string, so a missing log looks the same as a
// silent one.
inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A folder that removes itself.
class TempDir {
public:
    explicit TempDir(const std::string& tag) : m_Path(MakeTempFolder("tapfall-sfx-" + tag)) {}
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(m_Path, ec);
    }
    // Copying is off because two owners would each delete the same folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& Path() const { return m_Path; }

private:
    fs::path m_Path;
};

struct RunResult {
    // Stays -1 unless the command exits normally, which keeps it apart from real exit codes of 0
    // to 255.
    int exitCode = -1;
    std::string out, err;
};

// Makes one shell word in which nothing is expanded. A single quote cannot be escaped inside
// single quotes, so each one closes the string, adds an escaped quote and reopens it: it's becomes
// 'it'\''s'.
inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs the generator with the given arguments, capturing both streams.
inline RunResult RunTool(const std::vector<std::string>& args) {
    TempDir logs("log");
    std::string cmd = Quote(ToolPath().string());
    for (const auto& a : args) cmd += " " + Quote(a);
    // The redirection signs stay outside the quotes so that the shell acts on them; only the paths
    // are quoted.
    cmd += " >" + Quote((logs.Path() / "out").string()) + " 2>" + Quote((logs.Path() / "err").string());
    int status = std::system(cmd.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Both logs must be read before returning, because the folder goes with the local TempDir.
    r.out = ReadText(logs.Path() / "out");
    r.err = ReadText(logs.Path() / "err");
    return r;
}

// A parsed 16-bit PCM WAV file; `error` says what is wrong with it, if
// anything.
struct Wav {
    // Check this first: after a failure the other fields may be empty or only partly filled.
    std::string error;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    std::vector<std::vector<float>> channel;  // samples per channel, 1 = full scale
    std::vector<int16_t> raw;                 // interleaved as stored

    // ParseWav gives every channel the same length, so the first one speaks for all.
    size_t Frames() const { return channel.empty() ? 0 : channel[0].size(); }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0; }
};

// Reads little-endian without a bounds check; the caller must know that four bytes exist at this
// offset. Bytes 1, 2, 0, 0 give 1 + 2 * 256 = 513.
inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

inline Wav ParseWav(const std::vector<uint8_t>& b) {
    Wav w;
    auto fail = [&](const std::string& why) {
        w.error = why;
        return w;
    };
    // Has to come first: the tag reads below need these 12 bytes, and b.size() - 8 would wrap
    // round for a shorter file.
    if (b.size() < 12) return fail("shorter than a RIFF header");
    if (std::string(b.begin(), b.begin() + 4) != "RIFF") return fail("no RIFF tag");
    // The stored size leaves out the tag and the size field itself, hence the 8.
    if (Le32(b, 4) != b.size() - 8) return fail("RIFF size does not match the file size");
    if (std::string(b.begin() + 8, b.begin() + 12) != "WAVE") return fail("no WAVE tag");
    bool haveFmt = false, haveData = false;
    size_t at = 12;
    uint16_t blockAlign = 0;
    while (at + 8 <= b.size()) {
        std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        uint32_t size = Le32(b, at + 4);
        size_t body = at + 8;
        // Guards every read in the branches below, which index straight into the chunk body.
        if (body + size > b.size()) return fail("chunk '" + id + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) return fail("fmt chunk too small");
            if (Le16(b, body) != 1) return fail("not integer PCM");
            w.channels = Le16(b, body + 2);
            w.sampleRate = static_cast<int>(Le32(b, body + 4));
            uint32_t byteRate = Le32(b, body + 8);
            blockAlign = Le16(b, body + 12);
            w.bits = Le16(b, body + 14);
            if (w.channels < 1) return fail("no channels");
            // For 16-bit stereo this is 2 * 16 / 8 = 4 bytes a frame, and at 44100 Hz the byte
            // rate must then be 176400.
            if (blockAlign != w.channels * w.bits / 8) return fail("block align does not match channels and bits");
            if (byteRate != static_cast<uint32_t>(w.sampleRate) * blockAlign) return fail("byte rate is inconsistent");
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) return fail("data chunk before fmt chunk");
            // Must precede the division by blockAlign: 16 bits and at least one channel make it 2
            // or more, never zero.
            if (w.bits != 16) return fail("not 16-bit");
            if (size % blockAlign != 0) return fail("data is not a whole number of frames");
            size_t frames = size / blockAlign;
            w.channel.assign(static_cast<size_t>(w.channels), std::vector<float>(frames));
            w.raw.resize(frames * static_cast<size_t>(w.channels));
            for (size_t f = 0; f < frames; ++f)
                for (int c = 0; c < w.channels; ++c) {
                    // Frames are interleaved, so in stereo frame 3 of channel 1 is sample 3 * 2 +
                    // 1 = 7, stored 14 bytes into the body.
                    size_t k = f * static_cast<size_t>(w.channels) + static_cast<size_t>(c);
                    int16_t v = static_cast<int16_t>(Le16(b, body + 2 * k));
                    w.raw[k] = v;
                    w.channel[static_cast<size_t>(c)][f] = static_cast<float>(v) / 32768.0f;
                }
            haveData = true;
        }
        // Chunks are padded to an even length and the pad byte is not counted in size: a 5-byte
        // body moves on by 6.
        at = body + size + (size & 1);
    }
    if (!haveFmt) return fail("no fmt chunk");
    if (!haveData) return fail("no data chunk");
    return w;
}

inline Wav LoadWav(const fs::path& p) {
    if (!fs::exists(p)) {
        Wav w;
        w.error = "missing";
        return w;
    }
    return ParseWav(ReadBytes(p));
}

// ------------------------------------------------------------ measures

inline float PeakOf(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

inline double MeanOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    // Clamping lets the default end mean the whole clip; an empty range then returns 0 instead of
    // dividing by zero.
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += s[i];
    return sum / static_cast<double>(to - from);
}

inline double RmsOf(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// RMS of the loudest `window` samples in a row.
inline double LoudestRms(const std::vector<float>& s, size_t window) {
    // A clip shorter than the window is measured over its full length.
    window = std::min(window, s.size());
    if (window == 0) return 0;
    double sum = 0, best = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        sum += static_cast<double>(s[i]) * s[i];
        // Keeps a running sum rather than adding up each window again: with a window of 3, sample
        // 3 enters as sample 0 leaves. Only full windows compete for the best, the first at sample
        // 2.
        if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return std::sqrt(std::max(0.0, best) / static_cast<double>(window));
}

// The floor keeps silence finite, at -240 dB; a gain of 0.5 gives about -6 dB.
inline double Db(double gain) { return 20.0 * std::log10(std::max(gain, 1e-12)); }

// ------------------------------------------------------------ shared output

// Generates every clip once per build of the generator and shares the folder
// between the test processes (each test runs in its own process). Returns
// nothing when the generator fails; `log` then says why.
inline std::optional<fs::path> SharedClips(std::string& log) {
    std::error_code ec;
    auto tool = ToolPath();
    if (!fs::exists(tool)) {
        log = "generator not built: " + tool.string();
        return std::nullopt;
    }
    auto stamp = fs::last_write_time(tool, ec).time_since_epoch().count();
    fs::path root = fs::path(TAPFALL_BIN_DIR) / "test-sfx-clips";
    // Size and modification time name the folder, so a rebuilt generator gets a new one instead of
    // stale clips.
    fs::path dir = root / (std::to_string(fs::file_size(tool, ec)) + "-" + std::to_string(stamp));
    // The marker is written after the generator succeeds, so a folder holding it is complete and
    // needs no lock.
    if (fs::exists(dir / "done")) return dir;
    fs::create_directories(root, ec);
    // One process generates while the others wait for it (tests may run in
    // parallel); the lock goes when this function returns.
    struct Lock {
        int fd;
        explicit Lock(const fs::path& p) : fd(::open(p.c_str(), O_CREAT | O_RDWR, 0644)) {
            // Blocks until the holder closes its descriptor. If the lock file could not be opened,
            // work goes on unlocked and the rename below settles who publishes.
            if (fd >= 0) ::flock(fd, LOCK_EX);
        }
        ~Lock() {
            if (fd >= 0) ::close(fd);
        }
    } lock(root / "lock");
    // Looks again because another process may have published while this one waited for the lock.
    if (fs::exists(dir / "done")) return dir;
    fs::path mine = root / ("making-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left. The generator has to create
    // the folder itself, or the marker below could not be written.
    fs::remove_all(mine, ec);
    RunResult r = RunTool({"--out", mine.string()});
    if (r.exitCode != 0) {
        log = "generator failed (exit " + std::to_string(r.exitCode) + "): " + r.err;
        fs::remove_all(mine, ec);
        return std::nullopt;
    }
    // The temporary stream closes at the end of this statement, so the marker is in place before
    // the rename makes the folder visible.
    std::ofstream(mine / "done") << "ok\n";
    // Another test process may have finished first; either copy will do.
    fs::rename(mine, dir, ec);
    if (ec) fs::remove_all(mine, ec);
    // Success is judged by the published marker rather than the rename's result, since losing to
    // another process still leaves usable clips.
    if (!fs::exists(dir / "done")) {
        log = "could not publish generated clips in " + dir.string();
        return std::nullopt;
    }
    // Clips from older builds of the generator are of no further use.
    for (const auto& e : fs::directory_iterator(root, ec))
        if (e.is_directory() && e.path() != dir && e.path().filename().string().rfind("making-", 0) != 0)
            fs::remove_all(e.path(), ec);
    return dir;
}

}  // namespace sfxtest
