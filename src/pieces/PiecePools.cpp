/*
 * Ties pool names to the functions that build their objects and has the pool system prepare them
 * in table order. A row with a factory of its own uses it directly. A row with an empty one is
 * looked up by name, while PreparePiecePools runs, in a map that SetFlightTemplate fills. Flight
 * templates therefore have to be handed in before PreparePiecePools, or their rows are passed
 * over.
 */
#include "pieces/PiecePools.h"

#include <map>

#include "pieces/Balloon.h"
#include "pieces/BalloonTree.h"
#include "pieces/BirdCage.h"
#include "pieces/BubbleTree.h"
#include "pieces/Candle.h"
#include "pieces/Candy.h"
#include "pieces/CandyChangeColor.h"
#include "pieces/CandyCooldown.h"
#include "pieces/Card.h"
#include "pieces/DropToBot.h"
#include "pieces/Flyer.h"
#include "pieces/Ghost.h"
#include "pieces/IronBox.h"
#include "pieces/MushroomColor.h"
#include "pieces/Octopus.h"
#include "pieces/PieceArt.h"
#include "pieces/RickShaw.h"
#include "pieces/Snow.h"
#include "pieces/SnowMan.h"
#include "pieces/SpecialCandy.h"
#include "pieces/WoodBox.h"

namespace {
// The falling iron layer of a wooden box: a plain picture that the box's
// break effects play over.
GameObject* MakeDropIron() {
    GameObject* root = GameObject::Create("DropIron");
    root->SetActive(false);
    // Pic gives an empty text when the list has no such entry; a fixed picture name then takes its
    // place.
    const std::string& picture = PieceArt::Pic("WoodBox.m_ListIron", 0);
    PieceArt::AddOwnSprite(root, picture.empty() ? "wood_box_iron_1" : picture, "Effect");
    return root;
}

// A function-local static, so the map exists at the first call, even one made while other source
// files are still initialising their globals.
std::map<std::string, Pools::Factory>& FlightTemplates() {
    static std::map<std::string, Pools::Factory> templates;
    return templates;
}
}  // namespace

void SetFlightTemplate(const std::string& name, Pools::Factory factory) {
    // A second template under the same name replaces the first.
    FlightTemplates()[name] = std::move(factory);
}

Pools::Factory FlightTemplate(const std::string& name) {
    // Uses find because operator[] would add an empty entry for an unknown name.
    auto found = FlightTemplates().find(name);
    return found == FlightTemplates().end() ? Pools::Factory{} : found->second;
}

const std::vector<PiecePool>& PiecePoolTable() {
    static const std::vector<PiecePool> table = {
        {"Candy", 162, &Candy::MakeTemplate},
        {"SpecialCandy", 20, &SpecialCandy::MakeTemplate},
        {"Balloon", 20, &Balloon::MakeTemplate},
        {"WoodBox", 20, &WoodBox::MakeTemplate},
        {"DropIron", 10, &MakeDropIron},
        {"IronBox", 5, &IronBox::MakeTemplate},
        {"Ghost", 5, &Ghost::MakeTemplate},
        {"CandyCooldown", 20, &CandyCooldown::MakeTemplate},
        {"Snow", 10, &Snow::MakeTemplate},
        {"Card", 10, &Card::MakeTemplate},
        {"DropToBot", 3, &DropToBot::MakeTemplate},
        {"SnowMan", 10, &SnowMan::MakeTemplate},
        {"BirdCage", 10, &BirdCage::MakeTemplate},
        {"MushroomColor", 10, &MushroomColor::MakeTemplate},
        {"CandyChangeColor", 20, &CandyChangeColor::MakeTemplate},
        {"BalloonTree", 2, &BalloonTree::MakeTemplate},
        {"BubbleTree", 2, &BubbleTree::MakeTemplate},
        {"RickShaw", 2, &RickShaw::MakeTemplate},
        {"Octopus", 2, &Octopus::MakeTemplate},
        {"Candle", 5, &Candle::MakeTemplate},
        {"OrderCollect", 15, {}},
        {"OrderCollectFireFly", 5, {}},
        {"Flyer", 5, &Flyer::MakeTemplate},
    };
    return table;
}

void PreparePiecePools() {
    for (const PiecePool& pool : PiecePoolTable()) {
        // This is a copy of the table's factory, so the move below leaves the table intact and the
        // function can run again.
        Pools::Factory factory = pool.factory ? pool.factory : FlightTemplate(pool.name);
        if (factory) Pools::Prepare(pool.name, std::move(factory), pool.size);
    }
}
