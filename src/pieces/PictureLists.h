#pragma once
// The named picture lists of the game manager: which picture each colour,
// hit point or special type shows ("m_ListCandySprite"[colour - 1] is the
// candy of that colour). They come from the art catalogue, a JSON object whose
// "lists" member maps each list name to an ordered array of picture names (or,
// for lists of lists such as "m_ListCandyIcon", an array of such arrays).
//
//   const std::string& red = PictureLists::Get().At("m_ListCandySprite", 4);
//   const auto& icons = PictureLists::Get().Table("m_ListCandyIcon")[colour - 1];
//
// Get() loads catalogue.json (and ui_catalogue.json when present) from the art
// folder the first time it is asked. A catalogue that is missing or broken is
// reported once in the log, naming the file; every list then reads as empty
// and pictures simply do not show.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "level/MapInfo.h"

class PictureLists {
public:
    // The lists of this run, loaded on first use.
    static PictureLists& Get();
    // Forgets the loaded lists; the next Get() loads again (tests, art reload).
    static void Reset();

    // Reads a catalogue file and adds its lists (a list already known is
    // replaced). False, with a log line naming the file and the problem, when
    // the file cannot be read or is not a catalogue; nothing is added then.
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    // The same from text; `where` names the source in messages.
    bool LoadText(const std::string& text, const std::string& where, std::string* error = nullptr);

    // A flat list. A list of lists reads as all its entries in order; an
    // unknown name reads as an empty list.
    const std::vector<std::string>& List(const std::string& name) const;
    // A list of lists; a flat list reads as one row; unknown: empty.
    const std::vector<std::vector<std::string>>& Table(const std::string& name) const;
    // Entry `index` of a flat list, or "" when the list is shorter or the index negative.
    const std::string& At(const std::string& name, int index) const;
    // Entry [row][index] of a list of lists, or "".
    const std::string& At(const std::string& name, int row, int index) const;
    bool Has(const std::string& name) const { return m_Tables.count(name) > 0; }
    // Lower-case spelling of List, for callers written against it.
    const std::vector<std::string>& list(const std::string& name) const { return List(name); }
    std::vector<std::string> Names() const;

    // Sets a list in code (tests, scenes that bring their own pictures).
    void Set(const std::string& name, std::vector<std::string> pictures);
    void SetTable(const std::string& name, std::vector<std::vector<std::string>> rows);

    // Files the lists were read from, in order.
    const std::vector<std::string>& Sources() const { return m_Sources; }

private:
    using Rows = std::vector<std::vector<std::string>>;
    std::map<std::string, Rows> m_Tables;
    std::map<std::string, std::vector<std::string>> m_Flat;
    std::vector<std::string> m_Sources;

    // The last few lists asked for: the pieces ask for the same handful of
    // names over and over in every turn. A list once known keeps its place
    // in both maps (a list loaded again is replaced where it is), so what is
    // kept here stays good; a copy of the lists starts with none kept.
    struct Known {
        std::string name;
        const Rows* table = nullptr;
        const std::vector<std::string>* flat = nullptr;
    };
    struct Recent {
        Recent() = default;
        Recent(const Recent&) {}
        Recent& operator=(const Recent&) {
            for (Known& k : known) k = Known{};
            next = 0;
            return *this;
        }
        Known known[4];
        unsigned next = 0;
    };
    mutable Recent m_Recent;
    // The kept entry for `name`, looked up and kept when it is not; nullptr
    // for a name that is not a list.
    const Known* Find(const std::string& name) const;
};

// What a goal kind looks like on the goals panel and on its collection flight:
// the main picture and an optional overlay ("" when there is none).
struct OrderSprite {
    std::string main;
    std::string overlay;
    bool operator==(const OrderSprite&) const = default;
};

// The picture of a goal record (GameManager.GetOrderSprite): chosen by the
// record's kind, colour, special type and hit points from the picture lists;
// a record with an upper layer shows that layer's picture instead.
OrderSprite GetOrderSprite(const MapObject& goal, const PictureLists& lists = PictureLists::Get());
