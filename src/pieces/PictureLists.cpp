/*
 * Loads named picture lists from JSON and answers lookups by name and index without ever failing:
 * what is not there reads as empty. Text goes through LoadText, which checks the whole document
 * and then hands each list to SetTable. SetTable keeps every list twice, as rows and flattened, so
 * that List and Table can both return references. Lookups pass through Find, which remembers the
 * last few names. GetOrderSprite builds on these lookups to choose the pictures of a goal.
 */
#include "pieces/PictureLists.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Render.h"

namespace {
// Holds the one shared instance; it is a pointer so that Reset can drop the lists and Get can tell
// that they need loading.
std::unique_ptr<PictureLists>& Slot() {
    static std::unique_ptr<PictureLists> lists;
    return lists;
}

// At returns references, so a miss needs an empty string that outlives the call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

void Fail(std::string* error, const std::string& text) {
    Log::Error(text);
    if (error) *error = text;
}
}  // namespace

PictureLists& PictureLists::Get() {
    auto& slot = Slot();
    if (!slot) {
        // The slot is filled before any file is read, so a missing or broken catalogue is not
        // tried again on every lookup, only after a Reset.
        slot = std::make_unique<PictureLists>();
        std::error_code ec;
        std::string folder = Sprites::ArtFolder();
        std::string main = folder + "/catalogue.json";
        if (std::filesystem::is_regular_file(main, ec))
            slot->LoadFile(main);
        else
            Log::Error("Picture catalogue " + main + " is missing: pieces and cells show no pictures");
        std::string ui = folder + "/ui_catalogue.json";
        // Loaded second, so a list named in both files ends up with the UI version. Its absence is
        // normal and is not logged.
        if (std::filesystem::is_regular_file(ui, ec)) slot->LoadFile(ui);
    }
    return *slot;
}

// References taken from the old lists die with them and must not be kept across this call.
void PictureLists::Reset() { Slot().reset(); }

bool PictureLists::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "Picture catalogue " + path + " cannot be read: " + std::strerror(errno));
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file gives empty text, which LoadText rejects as invalid JSON. The path joins
    // m_Sources only after success.
    if (!LoadText(text.str(), "Picture catalogue " + path, error)) return false;
    m_Sources.push_back(path);
    return true;
}

bool PictureLists::LoadText(const std::string& text, const std::string& where, std::string* error) {
    // With exceptions turned off, a syntax error gives a discarded value, which is tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Fail(error, where + " is not valid JSON");
        return false;
    }
    if (!doc.is_object() || !doc.contains("lists") || !doc["lists"].is_object()) {
        Fail(error, where + " has no \"lists\" object");
        return false;
    }
    // Check everything before taking anything: a broken catalogue adds nothing.
    std::map<std::string, std::vector<std::vector<std::string>>> read;
    for (auto& [name, value] : doc["lists"].items()) {
        if (!value.is_array()) {
            Fail(error, where + ": list \"" + name + "\" is not an array");
            return false;
        }
        std::vector<std::vector<std::string>> rows;
        // The first entry decides the shape of the whole list, and a later entry of the other kind
        // rejects the catalogue. An empty array counts as flat.
        bool nested = !value.empty() && value.front().is_array();
        // A flat list is stored as one row, so ["a","b"] becomes {{"a","b"}} and an empty array
        // becomes one empty row.
        if (!nested) rows.emplace_back();
        for (size_t i = 0; i < value.size(); ++i) {
            const auto& entry = value[i];
            if (nested) {
                if (!entry.is_array()) {
                    Fail(error, where + ": list \"" + name + "\" mixes lists and names at entry " + std::to_string(i));
                    return false;
                }
                std::vector<std::string> row;
                for (size_t k = 0; k < entry.size(); ++k) {
                    if (!entry[k].is_string()) {
                        Fail(error, where + ": list \"" + name + "\" entry " + std::to_string(i) + "." +
                                        std::to_string(k) + " is not a picture name");
                        return false;
                    }
                    row.push_back(entry[k].get<std::string>());
                }
                rows.push_back(std::move(row));
            } else {
                if (!entry.is_string()) {
                    Fail(error,
                         where + ": list \"" + name + "\" entry " + std::to_string(i) + " is not a picture name");
                    return false;
                }
                rows.front().push_back(entry.get<std::string>());
            }
        }
        read[name] = std::move(rows);
    }
    // Nothing can be rejected from here on, so the lists go in together.
    for (auto& [name, rows] : read) SetTable(name, std::move(rows));
    return true;
}

void PictureLists::Set(const std::string& name, std::vector<std::string> pictures) {
    SetTable(name, {std::move(pictures)});
}

// Stores both forms of a list; every change must come through here to keep the two maps in step.
// Rows {{"a","b"},{"c"}} flatten to a, b, c, so At(name, 2) and At(name, 1, 0) both give "c".
void PictureLists::SetTable(const std::string& name, std::vector<std::vector<std::string>> rows) {
    std::vector<std::string> flat;
    for (const auto& row : rows) flat.insert(flat.end(), row.begin(), row.end());
    // Assigning to an existing name replaces the value in place. The map node does not move, so
    // pointers kept in m_Recent stay valid and show the new contents.
    m_Flat[name] = std::move(flat);
    m_Tables[name] = std::move(rows);
}

// Tries the recent entries before the maps. The result points into m_Recent and a later miss may
// overwrite it, so callers take the list pointer from it at once.
const PictureLists::Known* PictureLists::Find(const std::string& name) const {
    // An unused entry has a null table, which keeps a lookup of "" from matching it.
    for (const Known& k : m_Recent.known)
        if (k.table && k.name == name) return &k;
    auto table = m_Tables.find(name);
    // Unknown names are not remembered, so a list added later under that name is found.
    if (table == m_Tables.end()) return nullptr;
    auto flat = m_Flat.find(name);  // the two maps always hold the same names
    // The four places are reused in turn: a fifth different name takes the place of the first,
    // however recently that one was used.
    Known& k = m_Recent.known[m_Recent.next++ % std::size(m_Recent.known)];
    k = Known{name, &table->second, &flat->second};
    return &k;
}

const std::vector<std::string>& PictureLists::List(const std::string& name) const {
    static const std::vector<std::string> none;
    const Known* k = Find(name);
    return k ? *k->flat : none;
}

const std::vector<std::vector<std::string>>& PictureLists::Table(const std::string& name) const {
    static const std::vector<std::vector<std::string>> none;
    const Known* k = Find(name);
    return k ? *k->table : none;
}

const std::string& PictureLists::At(const std::string& name, int index) const {
    const auto& list = List(name);
    // The sign is tested before the cast, since a negative index would turn into a huge size_t.
    if (index < 0 || size_t(index) >= list.size()) return Empty();
    return list[size_t(index)];
}

const std::string& PictureLists::At(const std::string& name, int row, int index) const {
    const auto& table = Table(name);
    if (row < 0 || size_t(row) >= table.size()) return Empty();
    const auto& r = table[size_t(row)];
    if (index < 0 || size_t(index) >= r.size()) return Empty();
    return r[size_t(index)];
}

// The names come out in sorted order, because m_Tables is a std::map.
std::vector<std::string> PictureLists::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, rows] : m_Tables) names.push_back(name);
    return names;
}

// Starts from an empty result and fills it by kind. Kinds without a case, and entries the lists do
// not have, leave it empty.
OrderSprite GetOrderSprite(const MapObject& goal, const PictureLists& lists) {
    // A colour value of 0 gives -1, which At answers with an empty name; a value of 5 gives entry
    // 4.
    const int c = EnumValue(goal.m_Color) - 1;  // picture lists indexed by colour - 1
    OrderSprite out;
    switch (goal.m_ID) {
        case OBJECT_ID::CANDY:
            out.main = lists.At("m_ListCandySprite", c);
            out.overlay = lists.At("m_ListCandyIcon", c, 0);
            break;
        case OBJECT_ID::SPECIAL_CANDY:
            // The rainbow has a fixed entry, while the other special types use their value minus
            // one, so type value 3 reads entry 2.
            out.main = goal.m_SpecialType == OBJECT_SPECIAL_TYPE::RAINBOW
                           ? lists.At("m_ListSpecialCandySprite", 9)
                           : lists.At("m_ListSpecialCandySprite", EnumValue(goal.m_SpecialType) - 1);
            break;
        case OBJECT_ID::BALLOON:
            // The hit points choose the list as well as the entry; a balloon with any other HP
            // gets no picture here.
            if (goal.m_HP == 1)
                out.main = lists.At("m_MusroomSprite", 0);
            else if (goal.m_HP == 2)
                out.main = lists.At("m_ListBalloonSprite", 0);
            else if (goal.m_HP == 3)
                out.main = lists.At("m_ListBalloonSprite", 9);
            break;
        case OBJECT_ID::BALLOON_COLOR: out.main = lists.At("m_ListBalloonSprite", 8); break;
        case OBJECT_ID::WOOD_BOX: out.main = lists.At("m_ListWoodBoxSprite", 0); break;
        case OBJECT_ID::WOOD_BOX_COLOR: out.main = lists.At("m_ListWoodBoxSprite", 7); break;
        case OBJECT_ID::IRON_BOX: out.main = lists.At("m_StoneSprite", 0); break;
        case OBJECT_ID::DROP_TO_BOT: out.main = lists.At("m_ListDropSprite", c); break;
        case OBJECT_ID::GHOST: out.main = lists.At("m_ListGhostSprite", 0); break;
        case OBJECT_ID::GHOST_MOVING: out.main = lists.At("m_ListGhostSprite", 2); break;
        case OBJECT_ID::SNOW: out.main = lists.At("m_CloudSprite", 0); break;
        case OBJECT_ID::CARD: out.main = lists.At("m_ListCardSprite", 2); break;
        case OBJECT_ID::CANDY_CHANGE_COLOR:
            out.main = lists.At("m_ListCandySprite", c);
            out.overlay = lists.At("m_ListSpriteChangeColor", c);
            break;
        case OBJECT_ID::CANDY_COOLDOWN: out.main = lists.At("m_ListCandySprite", c); break;
        case OBJECT_ID::BIRD_CAGE: out.main = lists.At("m_BirdSprite", 0); break;
        case OBJECT_ID::MUSHROOM_COLOR: out.main = lists.At("m_ListMushroomColorSprite", 6); break;
        default: break;
    }
    // Runs last so that the upper layer wins over the picture chosen by kind. Only main is
    // replaced; an overlay set above stays.
    if (goal.m_UpperType != OBJECT_UPPER_TYPE::NONE)
        out.main = lists.At("m_ListUpperSprite", EnumValue(goal.m_UpperType) - 1);
    return out;
}
