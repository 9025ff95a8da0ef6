#pragma once
// A small stand-in for the level screen for the piece and goal tests: a board
// with its 9 x 9 grid of cells, a goals panel without pictures, the piece and
// flight pools, effect pools whose copies stay out until the test looks, and a
// sound manager on headless audio. Everything goes with Engine::Reset.
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/TileObject.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"
#include "pieces/PiecePools.h"
#include "play/OrderCollect.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "progress/GlobalConfig.h"
#include "ui/SoundManager.h"

struct PieceWorld {
    Board* board = nullptr;
    UIOrder* order = nullptr;
    SoundManager* sound = nullptr;

    // Every effect the pieces can ask for, as plain markers.
    static const std::vector<std::string>& EffectNames() {
        static const std::vector<std::string> names = [] {
            std::vector<std::string> n = {"EffectV",
                                          "EffectH",
                                          "EffectBomb",
                                          "EffectBalloonBreak",
                                          "EffectBeerBox",
                                          "EffectCandleBreak",
                                          "EffectWoodboxBreak",
                                          "EffectIronBoxBreak",
                                          "EffectOwl",
                                          "EffectCloudBreak",
                                          "EffectBubble",
                                          "EffectBasket",
                                          "EffectWoodboxWithIronBreak",
                                          "StarCollectEffect"};
            for (const char* c : {"BLUE", "GREEN", "ORANGE", "PURPLE", "RED", "YELLOW"}) {
                n.push_back(std::string("CANDY_") + c);
                n.push_back(std::string("EffectWoodboxBreak") + c);
            }
            return n;
        }();
        return names;
    }

    PieceWorld() {
        Random::InitState(7);
        GlobalConfig::isCollect = true;
        PlayerPrefs::Set(nullptr);
        Audio::Set(std::make_unique<HeadlessAudio>());
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        GameObject* b = GameObject::Create("Board");
        board = b->AddComponent<Board>();
        board->InitBoard();
        board->CreateTileMap();
        board->init = true;
        order = UIOrder::CreateBare();
        PreparePiecePools();
        for (const std::string& name : EffectNames())
            Pools::Prepare(
                name, [name] { return GameObject::Create(name); }, 1);
        Engine::Frame();  // components start
    }
    ~PieceWorld() {
        GlobalConfig::isCollect = true;
        Engine::Reset();
        Audio::Set(nullptr);
    }

    static MapObject Record(OBJECT_ID id, int x, int y, int hp = 1, OBJECT_COLOR color = OBJECT_COLOR::NONE,
                            OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE) {
        return MapObject(x, y, hp, id, OBJECT_TYPE::POP, color, special, OBJECT_UPPER_TYPE::NONE,
                         OBJECT_BOTTOM_TYPE::NONE, true);
    }
    // A goal kind (position 0, as goal entries are).
    static MapObject Goal(OBJECT_ID id, OBJECT_COLOR color = OBJECT_COLOR::NONE, int hp = 1,
                          OBJECT_SPECIAL_TYPE special = OBJECT_SPECIAL_TYPE::NONE,
                          OBJECT_UPPER_TYPE upper = OBJECT_UPPER_TYPE::NONE) {
        return MapObject(0, 0, hp, id, OBJECT_TYPE::POP, color, special, upper, OBJECT_BOTTOM_TYPE::NONE, true);
    }

    // The level's goals: (kind, quantity) pairs in slot order.
    void SetGoals(const std::vector<std::pair<MapObject, int>>& goals) {
        MapTarget t;
        for (auto& [goal, quantity] : goals) {
            t.m_TypeNeed.push_back(goal);
            t.m_Quantity.push_back(quantity);
        }
        order->Setup(t);
    }

    // Puts the piece of `record` on its cell, as reading a level does.
    template <class T = BoardObject>
    T* Place(const MapObject& record) {
        BoardObject* piece = board->CreateBoardObject(record, false, record.m_X, record.m_Y, true);
        return dynamic_cast<T*>(piece);
    }
    TileObject* Cell(int x, int y) { return board->At(x, y).tileObject; }

    // One hit on the piece of a cell, with the cell bookkeeping a blast does.
    void Hit(int x, int y) {
        Tile& tile = board->At(x, y);
        BoardObject* piece = tile.boardObject;
        const int hp = piece->m_MapObject->m_HP;
        piece->TakeDamage();
        if (hp <= 1) {
            tile.IsNeedFill = true;
            tile.IsBlock = false;
            tile.boardObject = nullptr;
        }
    }

    static int Spawned(const std::string& pool) { return Pools::CountSpawned(pool); }
    int EffectsOut() const {
        int n = 0;
        for (const std::string& name : EffectNames()) n += Pools::CountSpawned(name);
        return n;
    }
    static int FlightsOut() { return Pools::CountSpawned("OrderCollect"); }
};
