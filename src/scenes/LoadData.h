#pragma once
// Pictures put on shared materials when the game starts, kept for the whole
// run (the object survives scene loads). Entry i of `listTextAssets` is a
// picture resource; it is read, named after entry i of `listTextName` and
// becomes the main picture of material i of `listMaterial`. Missing entries
// and pictures that are not there are skipped.
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

// What several renderers share: here, the picture they draw.
struct Material {
    std::string name;
    std::string mainTexture;  // the picture ("" for none)
};

// One picture read for a material.
struct LoadedTexture {
    std::string name;     // from listTextName
    std::string picture;  // the picture it shows
};

class LoadData : public Component {
public:
    static inline LoadData* m_Instance = nullptr;

    std::vector<std::string> listTextAssets;  // picture resources, "" where missing
    std::vector<std::shared_ptr<Material>> listMaterial;
    std::vector<std::string> listTextName;
    std::vector<LoadedTexture> m_ListTexture;

    // Registers the instance and keeps the object across scene loads.
    void Awake() override;
    // Loads, once the lists have been filled in.
    void Start() override { Load(); }
    void OnDestroy() override;
    void Load();
    // Every picture read goes; the materials that showed one show none.
    void ClearAllTextures();
};
