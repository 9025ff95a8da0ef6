/*
 * Converts level definitions between the stored records, whose members are plain integers, and the
 * typed objects the game works with. On loading, MapInfoOp reads and checks the document, and the
 * result is moved into the MapInfo constructor, which rebuilds the record lists through FromOps.
 * Saving runs the other way: ToOp builds the records and MapInfoOp::Save does the file work.
 * Nothing here tests a range, so the enum values are as good as the checks made before.
 */
#include "level/MapInfo.h"

#include <ostream>
#include <utility>

namespace {

std::vector<MapObject> FromOps(const std::vector<MapObjectOp>& ops) {
    std::vector<MapObject> out;
    out.reserve(ops.size());
    for (const MapObjectOp& op : ops) out.emplace_back(op);
    return out;
}

std::vector<MapObjectOp> ToOps(const std::vector<MapObject>& objects) {
    std::vector<MapObjectOp> out;
    out.reserve(objects.size());
    for (const MapObject& object : objects) out.push_back(object.ToOp());
    return out;
}

}  // namespace

// --- MapObject ---------------------------------------------------------------------

MapObject::MapObject(int32_t x, int32_t y, int32_t hp, OBJECT_ID id, OBJECT_TYPE type, OBJECT_COLOR color,
                     OBJECT_SPECIAL_TYPE specialType, OBJECT_UPPER_TYPE upperType, OBJECT_BOTTOM_TYPE bottomType,
                     bool isEnable)
    : m_X(x),
      m_Y(y),
      m_HP(hp),
      m_ID(id),
      m_Type(type),
      m_Color(color),
      m_SpecialType(specialType),
      m_UpperType(upperType),
      m_BottomType(bottomType),
      m_Enable(isEnable) {}

// The casts accept whatever number the record holds. A record that passed MapInfoOp::Check has d
// to i within their tables; one built by hand or taken straight from ParseJson may not.
MapObject::MapObject(const MapObjectOp& op)
    : MapObject(op.a, op.b, op.c, static_cast<OBJECT_ID>(op.d), static_cast<OBJECT_TYPE>(op.e),
                static_cast<OBJECT_COLOR>(op.f), static_cast<OBJECT_SPECIAL_TYPE>(op.g),
                static_cast<OBJECT_UPPER_TYPE>(op.h), static_cast<OBJECT_BOTTOM_TYPE>(op.i), op.j != 0) {}

MapObjectOp MapObject::ToOp() const {
    MapObjectOp op;
    op.a = m_X;
    op.b = m_Y;
    op.c = m_HP;
    op.d = EnumValue(m_ID);
    op.e = EnumValue(m_Type);
    op.f = EnumValue(m_Color);
    op.g = EnumValue(m_SpecialType);
    op.h = EnumValue(m_UpperType);
    op.i = EnumValue(m_BottomType);
    op.j = m_Enable ? 1 : 0;
    return op;
}

std::ostream& operator<<(std::ostream& out, const MapObject& o) {
    out << "{(" << o.m_X << ", " << o.m_Y << ") hp " << o.m_HP << ' ' << o.m_ID << ' ' << o.m_Type << ' ' << o.m_Color;
    // Layers at NONE are left out, so a plain candy prints just its position, hit points, kind,
    // type and colour.
    if (o.m_SpecialType != OBJECT_SPECIAL_TYPE::NONE) out << " special " << o.m_SpecialType;
    if (o.m_UpperType != OBJECT_UPPER_TYPE::NONE) out << " upper " << o.m_UpperType;
    if (o.m_BottomType != OBJECT_BOTTOM_TYPE::NONE) out << " bottom " << o.m_BottomType;
    return out << (o.m_Enable ? "" : " hole") << '}';
}

// --- MapTarget ---------------------------------------------------------------------

MapTarget::MapTarget(MapTargetOp op)
    : m_TypeNeed(FromOps(op.a)),
      m_Quantity(std::move(op.b)),
      m_Moves(op.c),
      m_Star1(op.d),
      m_Star2(op.e),
      m_Star3(op.f) {}

MapTargetOp MapTarget::ToOp() const {
    MapTargetOp op;
    op.a = ToOps(m_TypeNeed);
    op.b = m_Quantity;
    op.c = m_Moves;
    op.d = m_Star1;
    op.e = m_Star2;
    op.f = m_Star3;
    return op;
}

// --- MapInfo -----------------------------------------------------------------------

MapInfo::MapInfo(MapInfoOp op)
    : m_ListMapObject(FromOps(op.a)),
      m_MapTarget(std::move(op.b)),
      m_ListSpawn(FromOps(op.c)),
      m_Percent(std::move(op.d)),
      m_Portals(std::move(op.e)) {}

MapInfoOp MapInfo::ToOp() const {
    // This constructor has no parameter for portals, so e stays empty and the saved text contains
    // "e": [].
    return MapInfoOp(ToOps(m_ListMapObject), m_MapTarget.ToOp(), ToOps(m_ListSpawn), m_Percent);
}

std::optional<MapInfo> MapInfo::GetLevelInfo(int level, std::string* error) {
    std::optional<MapInfoOp> op = MapInfoOp::GetLevelInfo(level, error);
    // The call above has already logged the reason and filled *error, so it is not reported a
    // second time.
    if (!op) return std::nullopt;
    return MapInfo(std::move(*op));
}

std::optional<MapInfo> MapInfo::LoadFromFile(const std::string& path, std::string* error) {
    std::optional<MapInfoOp> op = MapInfoOp::Load(path, error);
    if (!op) return std::nullopt;
    return MapInfo(std::move(*op));
}

bool MapInfo::Save(int level, std::string* error) const { return ToOp().Save(level, error); }

std::vector<MapObject> MapInfo::DefaultSpawn() {
    std::vector<MapObject> spawn;
    // MapInfoOp::Check counts four kinds when the spawn list is empty, and percentages go by
    // index. Changing the number of colours here means changing that count too.
    for (OBJECT_COLOR color : {OBJECT_COLOR::BLUE, OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE, OBJECT_COLOR::PURPLE})
        spawn.emplace_back(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, color, OBJECT_SPECIAL_TYPE::NONE,
                           OBJECT_UPPER_TYPE::NONE, OBJECT_BOTTOM_TYPE::NONE, true);
    return spawn;
}
