/*
 * Packs 16-bit samples into a WAV image in memory and puts byte buffers on disk. The encoder
 * writes a 44-byte header through the little-endian helpers, then the samples. The writer knows
 * nothing of the format: it fills a temporary sibling, renames it over the target, and returns an
 * empty string on success or a message on failure.
 */
#include "Wav.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace sfx {

namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    // Shifting fixes the byte order on any host: 0x11223344 is stored as 44 33 22 11.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& interleaved, int channels, int sampleRate) {
    const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
    const uint16_t blockAlign = static_cast<uint16_t>(channels * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // Counts everything after these first 8 bytes: 36 more header bytes plus the samples, so 4
    // samples give 44.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // integer PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(sampleRate));
    Put32(b, static_cast<uint32_t>(sampleRate) * blockAlign);
    Put16(b, blockAlign);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    size_t header = b.size();
    b.resize(header + dataBytes);
    uint8_t* d = b.data() + header;
    for (int16_t s : interleaved) {
        uint16_t u = static_cast<uint16_t>(s);
        *d++ = static_cast<uint8_t>(u);
        *d++ = static_cast<uint8_t>(u >> 8);
    }
    return b;
}

std::string WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return "cannot create '" + temp + "': " + std::strerror(errno);
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Saved before fclose, which may overwrite errno.
    int writeErr = written == bytes.size() ? 0 : errno;
    // Buffered data may only reach the disk here, so a failed close counts as a failed write.
    if (std::fclose(f) != 0 && writeErr == 0) writeErr = errno ? errno : EIO;
    if (writeErr != 0 || written != bytes.size()) {
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        return "cannot write '" + temp + "': " + std::strerror(writeErr ? writeErr : EIO);
    }
    std::error_code ec;
    // The old file at path stays intact until this step replaces it.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        return "cannot replace '" + path + "': " + ec.message();
    }
    return {};
}

}  // namespace sfx
