/*
 * Keeps rasterized pictures as raw files: a fixed header, then the RGBA bytes. Store writes that
 * layout and Load accepts a file only when its header and byte count agree, so the two must change
 * together. Both find the file through PathOf, whose naming StoredSizes also relies on to read
 * sizes back out of file names. An empty folder makes all three return early.
 */
#include "platform/sdl/PictureCache.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'T', 'F', 'P', 'I', 'C', 'T', '1', '\n'};
// Caps the buffer Load allocates at 8192 * 8192 * 4 = 268435456 bytes, whatever a damaged header
// claims.
constexpr int kMaxSide = 8192;

// Written and read as raw memory in the machine's byte order: 8 + 8 + 3 * 4 + 4 = 32 bytes. A
// changed layout needs a new kMagic, or old files would be misread.
struct Header {
    char magic[8];
    uint64_t content;
    int32_t width, height, pixels;
    int32_t reserved;
};
}  // namespace

std::string PictureCache::DefaultFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // A relative XDG_CACHE_HOME is passed over and HOME is tried instead.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "tapfall" / "pictures").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".cache" / "tapfall" / "pictures").string();
    return {};
}

uint64_t PictureCache::Hash(const std::string& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string PictureCache::PathOf(const std::string& picture, int pixels) const {
    // Picture names are plain stems; anything else is spelled out safely.
    std::string name;
    for (char c : picture) name += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '+';
    return (fs::path(m_Folder) / (name + "@" + std::to_string(pixels) + ".px")).string();
}

std::vector<int> PictureCache::StoredSizes(const std::string& picture, int pixels) const {
    std::vector<int> sizes;
    if (m_Folder.empty()) return sizes;
    const std::string stem = fs::path(PathOf(picture, 0)).filename().string();  // "name@0.px"
    const std::string prefix = stem.substr(0, stem.size() - 4);                 // "name@"
    std::error_code ec;
    for (fs::directory_iterator it(m_Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        // Needs at least one character between prefix and suffix. The suffix test also skips
        // Store's temporary files, which end in ".part-" and a process id.
        if (file.size() <= prefix.size() + 3 || file.compare(0, prefix.size(), prefix) != 0 ||
            file.compare(file.size() - 3, 3, ".px") != 0)
            continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - 3);
        // At most five digits, so std::stoi cannot overflow or throw.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        sizes.push_back(std::stoi(digits));
    }
    // Equal distances put the larger size first: for 100, the sizes 64, 90 and 110 come out as
    // 110, 90, 64.
    std::sort(sizes.begin(), sizes.end(), [pixels](int a, int b) {
        return std::abs(a - pixels) != std::abs(b - pixels) ? std::abs(a - pixels) < std::abs(b - pixels) : a > b;
    });
    return sizes;
}

bool PictureCache::Load(const std::string& picture, int pixels, uint64_t content, Image& out) const {
    if (m_Folder.empty()) return false;
    std::ifstream in(PathOf(picture, pixels), std::ios::binary);
    if (!in) return false;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return false;
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.content != content || h.pixels != pixels) return false;
    if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide) return false;
    // `out` changes before the pixels are read, so its contents count only when Load returns true.
    out.width = h.width;
    out.height = h.height;
    out.rgba.resize(size_t(h.width) * size_t(h.height) * 4);
    if (!in.read(reinterpret_cast<char*>(out.rgba.data()), std::streamsize(out.rgba.size()))) return false;
    // A file longer than its header says is not one of ours.
    return in.peek() == std::char_traits<char>::eof();
}

bool PictureCache::Store(const std::string& picture, int pixels, uint64_t content, const Image& image) const {
    if (m_Folder.empty() || image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4)
        return false;
    std::error_code ec;
    fs::create_directories(m_Folder, ec);
    std::string path = PathOf(picture, pixels);
    // The process id keeps two running games from writing the same temporary file; staying in the
    // same folder lets the rename replace the target in one step.
    std::string temp = path + ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.content = content;
        h.width = image.width;
        h.height = image.height;
        h.pixels = pixels;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(image.rgba.data()), std::streamsize(image.rgba.size()));
        // Flushing here brings out write errors, such as a full disk, before the rename can
        // publish a short file.
        if (!out.flush()) {
            out.close();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}
