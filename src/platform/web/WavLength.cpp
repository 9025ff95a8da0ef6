/*
 * Walks the chunks of a RIFF/WAVE header, takes the byte rate from the format chunk and divides
 * the length of the sound data by it.
 */
#include "platform/web/WavLength.h"

#include <cstdint>

namespace {
// The casts to uint8_t stop a byte of 0x80 or more from spreading its sign over the higher bytes.
// The caller checks that four bytes are there.
uint32_t Le32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}
}  // namespace

float WavSeconds(std::string_view b, uint64_t fileSize) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return 0;
    uint32_t byteRate = 0;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string_view id = b.substr(at, 4);
        uint64_t size = Le32(b, at + 4);
        size_t body = at + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > b.size()) return 0;
            // The byte rate follows the format tag, channel count and sample rate: 2 + 2 + 4 = 8
            // bytes in.
            byteRate = Le32(b, body + 8);
        } else if (id == "data") {
            if (byteRate == 0) return 0;
            // A header written before the sound was finished may claim more than is there.
            uint64_t have = fileSize > body ? fileSize - body : 0;
            // 88200 bytes at 44100 bytes a second give 2 seconds.
            return float(double(size < have ? size : have) / double(byteRate));
        }
        at = size_t(uint64_t(body) + size + (size & 1));
    }
    return 0;
}
