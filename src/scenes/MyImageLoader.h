#pragma once
// The shared picture cache, and the component that puts a cached picture on
// its object's sprite renderer or interface image.
//
// A picture is asked for by its resource path ("bg/bg_meadow.png" or just
// "bg_meadow"): its name is the last "/"-separated part without its
// extension. The cache counts how many users hold each picture; the last one
// to let go removes it. A picture that is not there is not cached, and a
// loader asking for it leaves its picture as it was.
#include <optional>
#include <string>
#include <vector>

#include "platform/GameObject.h"

// One entry of the cache.
struct ExternalTexture {
    std::string texture;  // the picture's name
    std::string path;     // the resource path it was asked for by
    int refCount = 0;
};

enum class LoaderType { SPRITE = 0, IMAGE = 1 };

class MyImageLoader : public Component {
public:
    LoaderType m_Type = LoaderType::SPRITE;
    std::string m_Path;
    bool m_NativeSize = false;  // an interface image takes the picture's own size
    bool m_Loaded = false;
    bool m_NeedCall = false;  // loads only when told to (Refresh)

    // Every user's pictures, shared.
    static inline std::vector<ExternalTexture> m_TextureList;

    // The picture of a path, counted once more; none (and nothing cached)
    // when there is no such picture.
    static std::optional<std::string> GetTextureFromCache(const std::string& path);
    // One user fewer of the path's picture; at none it leaves the cache.
    static void RemoveTexture(const std::string& path);
    // The picture a resource path names, when it exists.
    static std::optional<std::string> LoadTextureFromBytesFile(const std::string& path);
    // The cache entry of a path, or nullptr.
    static const ExternalTexture* Entry(const std::string& path);

    void Start() override;
    // Lets go of the picture held (if any) and loads the path again.
    void Refresh();
    // Takes the picture off the object, leaving the cache alone.
    void Clear();
    void OnDestroy() override;

private:
    void Load();
};
