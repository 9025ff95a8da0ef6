/*
 * Reads the listed pictures once and puts each on the material with the same index, keeping a
 * record in m_ListTexture that ClearAllTextures later uses to undo the assignments.
 */
#include "scenes/LoadData.h"

#include "platform/SceneManager.h"
#include "scenes/MyImageLoader.h"

void LoadData::Awake() {
    m_Instance = this;
    SceneManager::DontDestroyOnLoad(gameObject());
}

void LoadData::OnDestroy() {
    if (m_Instance == this) m_Instance = nullptr;
}

void LoadData::Load() {
    for (size_t i = 0; i < listTextAssets.size(); ++i) {
        if (listTextAssets[i].empty()) continue;
        std::optional<std::string> picture = MyImageLoader::LoadTextureFromBytesFile(listTextAssets[i]);
        if (!picture) continue;
        // A picture without a listed name goes by its own.
        LoadedTexture texture{i < listTextName.size() ? listTextName[i] : *picture, *picture};
        if (i < listMaterial.size() && listMaterial[i]) listMaterial[i]->mainTexture = texture.picture;
        m_ListTexture.push_back(std::move(texture));
    }
}

void LoadData::ClearAllTextures() {
    for (const std::shared_ptr<Material>& material : listMaterial) {
        if (!material) continue;
        // Only materials still showing a recorded picture are emptied; one given another picture
        // since then keeps it.
        for (const LoadedTexture& t : m_ListTexture)
            if (material->mainTexture == t.picture) material->mainTexture.clear();
    }
    m_ListTexture.clear();
}
