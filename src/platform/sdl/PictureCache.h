#pragma once
// Rasterized pictures kept on disk between runs, so a second start copies
// pixels instead of rasterizing SVG again. One file per picture and size in
// $XDG_CACHE_HOME/tapfall/pictures (~/.cache/tapfall/pictures); each file
// carries a hash of the SVG it was made from, so an edited picture is made
// afresh. The folder may be deleted at any time; a damaged or foreign file is
// simply made again. Plain files and bytes: no SDL here.
#include <cstdint>
#include <string>
#include <vector>

class PictureCache {
public:
    // An empty folder switches the cache off.
    explicit PictureCache(std::string folder) : m_Folder(std::move(folder)) {}
    // $XDG_CACHE_HOME/tapfall/pictures, else ~/.cache/tapfall/pictures ("" without either).
    static std::string DefaultFolder();
    // FNV-1a over the bytes: the content part of the key.
    static uint64_t Hash(const std::string& bytes);

    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    };
    // The stored rasterization of `picture` at `pixels` made from a file of
    // hash `content`; false when there is none (or it is stale or damaged).
    bool Load(const std::string& picture, int pixels, uint64_t content, Image& out) const;
    // Stores it (written aside and renamed into place, so a reader never sees
    // half a file). False when it could not be written; the game goes on.
    bool Store(const std::string& picture, int pixels, uint64_t content, const Image& image) const;
    // The sizes of `picture` kept in the folder (whether fresh or not),
    // nearest to `pixels` first.
    std::vector<int> StoredSizes(const std::string& picture, int pixels) const;
    // The file that holds `picture` at `pixels`.
    std::string PathOf(const std::string& picture, int pixels) const;
    const std::string& folder() const { return m_Folder; }

private:
    std::string m_Folder;
};
