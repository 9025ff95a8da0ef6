/*
 * Turns resource paths into picture names, shares them through one reference-counted list and puts
 * them on objects. Load takes a count through GetTextureFromCache and sets m_Loaded; Refresh and
 * OnDestroy give that count back through RemoveTexture, but only while m_Loaded is set. The count
 * is returned by m_Path, so m_Path must still be the path that was loaded at that moment.
 */
#include "scenes/MyImageLoader.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace {
const bool g_ResetHooked = [] {
    // An engine reset empties the shared list; a loader giving its count back afterwards finds no
    // entry, and RemoveTexture simply returns.
    Engine::AddResetHook([] { MyImageLoader::m_TextureList.clear(); });
    return true;
}();
}  // namespace

std::optional<std::string> MyImageLoader::LoadTextureFromBytesFile(const std::string& path) {
    (void)g_ResetHooked;
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    // Only the last extension goes, so "a.b.png" becomes "a.b"; a leading dot is kept, as cutting
    // there would leave an empty name.
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    if (name.empty() || !Sprites::Exists(name)) return std::nullopt;
    return name;
}

std::optional<std::string> MyImageLoader::GetTextureFromCache(const std::string& path) {
    for (ExternalTexture& entry : m_TextureList) {
        // Entries match on the whole path, so "bg/bg_meadow.png" and "bg_meadow" are counted apart
        // though both give the same name.
        if (entry.path != path) continue;
        ++entry.refCount;
        return entry.texture;
    }
    std::optional<std::string> texture = LoadTextureFromBytesFile(path);
    if (!texture) return std::nullopt;
    m_TextureList.push_back({*texture, path, 1});
    return texture;
}

void MyImageLoader::RemoveTexture(const std::string& path) {
    auto it = std::find_if(m_TextureList.begin(), m_TextureList.end(),
                           [&](const ExternalTexture& e) { return e.path == path; });
    if (it == m_TextureList.end()) return;
    if (--it->refCount <= 0) m_TextureList.erase(it);
}

const ExternalTexture* MyImageLoader::Entry(const std::string& path) {
    for (const ExternalTexture& entry : m_TextureList)
        if (entry.path == path) return &entry;
    return nullptr;
}

void MyImageLoader::Start() {
    if (m_NeedCall) return;
    Refresh();
}

void MyImageLoader::Refresh() {
    if (m_Loaded) {
        RemoveTexture(m_Path);
        m_Loaded = false;
    }
    Load();
}

void MyImageLoader::Load() {
    std::optional<std::string> texture = GetTextureFromCache(m_Path);
    // m_Loaded stays false here, so no count is given back later for one that was never taken.
    if (!texture) return;
    if (m_Type == LoaderType::IMAGE) {
        if (auto* image = gameObject()->GetComponent<UIImage>()) {
            image->sprite = *texture;
            if (m_NativeSize) UIRect::Of(gameObject())->sizeDelta = Sprites::PixelSize(*texture);
        }
    } else if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>()) {
        sprite->sprite = *texture;
    }
    m_Loaded = true;
}

void MyImageLoader::Clear() {
    if (m_Type == LoaderType::IMAGE) {
        if (auto* image = gameObject()->GetComponent<UIImage>()) image->sprite.clear();
    } else if (auto* sprite = gameObject()->GetComponent<SpriteRenderer>()) {
        sprite->sprite.clear();
    }
}

void MyImageLoader::OnDestroy() {
    if (!m_Loaded) return;
    RemoveTexture(m_Path);
    m_Loaded = false;
}
