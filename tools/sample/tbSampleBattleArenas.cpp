#include "tbSampleBattleArenas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/GameStateTable.h"
#include "tbLayerWriter.h"
#include "tbLevelWriter.h"
#include "tbPakWriter.h"
#include "tbSampleArena.h"
#include "tbSamplePoints.h"
#include "tbSplineWriter.h"
#include "tbToolFiles.h"
#include "versus/BattleStageTable.h"

namespace tbSampleBattleArenas {
namespace {

using Picture = tbAnbBundleWriter::Picture;

/// The tiles are half the usual size, so that every piece on the 0.8 grid is drawn exactly.
constexpr uint32 kTilePixels = 8;
constexpr f32 kTile = 0.8f;
constexpr uint16 kOpaqueTile = 0x8001;

/// The tiles of an arena's one image, left to right.
enum TileKind : int32 {
    kTile_Ground,
    kTile_Edge,
    kTile_OneWay,
    kTile_Hazard,
    kTile_Kill,
    kTile_KillTop,
    kTile_Calm,
    /// The backdrop's four bands from the top, then its two accents.
    kTile_Backdrop,
    kTile_Accent = kTile_Backdrop + 4,
    kTile_Accent2,
    kTileKinds,
};

/// The backdrop's colours: a band 0 to 3, or an accent.
enum BackdropShade : int32 { kShade_Accent = 4, kShade_Accent2 = 5 };

constexpr uint16 kEntityGuard = 201, kEntityPondKing = 427, kEntityRollingWheel = 88, kEntityCauldron = 27;
constexpr uint16 kEntityPlatform = 29, kEntitySpring = 268, kEntityToggle = 232, kEntityLogs = 230;
constexpr uint16 kEntityWrapArea = 298;
/// The switch channel of an arena's toggle and its blocks.
constexpr const char* kSwitchChannel = "1";
/// A log block is this wide and tall.
constexpr f32 kLogTile = 1.6f;
/// Wrap areas are this deep outside the room's edge.
constexpr f32 kWrapDepth = 1.6f;
/// A respawn marker stands this high over its surface: the battle core sets the fighter 0.8 below
/// it, its feet just over the surface.
constexpr f32 kRespawnerRise = 2.4f;
/// Items drop from this high over their surface.
constexpr f32 kItemRise = 1.6f;
/// The preview is drawn a shade darker than the arena, inside a white frame this many pixels wide,
/// so that the frame and the stage's name stand out against it.
constexpr f32 kPreviewShade = 0.75f;
constexpr int32 kPreviewEdge = 2;
/// A spring pad's body stands this far left of its point.
constexpr f32 kSpringBodyShift = 0.8f;
/// The kill strip under an open room, and how thick it is.
constexpr f32 kKillStripDepth = 1.6f;

/// A 0xRRGGBB colour as an opaque texel (red in the lowest byte).
uint32 Texel(uint32 rgb) { return 0xff000000u | ((rgb & 0xffu) << 16) | (rgb & 0xff00u) | ((rgb >> 16) & 0xffu); }
/// The colour `factor` as bright (each channel scaled and clamped).
uint32 Scaled(uint32 rgb, f32 factor) {
    uint32 out = 0;
    for (int32 shift = 0; shift <= 16; shift += 8) {
        const f32 c = f32((rgb >> shift) & 0xffu) * factor;
        out |= uint32(std::min(255.0f, std::max(0.0f, c))) << shift;
    }
    return out;
}

uint32 Hash(int32 a, int32 b) {
    uint32 h = uint32(a) * 73856093u ^ uint32(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

f32 Wrapped(f32 x, f32 period) { return x - period * std::floor(x / period); }

/// What the backdrop of `style` shows at (x, y): units from the room's top-left corner, the
/// room `w` x `h`. A band 0 to 3 from the top, or an accent.
int32 BackdropAt(int32 style, f32 x, f32 y, f32 w, f32 h) {
    const int32 band = std::min(3, std::max(0, int32(y / h * 4.0f)));
    const int32 cx = int32(std::floor(x / kTile)), cy = int32(std::floor(y / kTile));
    switch (style) {
        case kBackdrop_Sky: {
            for (int32 k = 0; k < 4; ++k) {
                const f32 dx = (x - w * (0.12f + 0.25f * f32(k))) / 3.6f,
                          dy = (y - h * (0.14f + 0.1f * f32(k % 2))) / 1.2f;
                if (dx * dx + dy * dy < 1.0f) return kShade_Accent;
            }
            if (y > h * 0.8f - 1.6f * std::sin(x * 0.22f)) return kShade_Accent2;
            return band;
        }
        case kBackdrop_Hall: {
            const f32 p = Wrapped(x, 6.4f);
            if (p < 1.6f) return kShade_Accent;
            const f32 ax = p - 4.0f, ay = y - h * 0.3f;
            if (std::fabs(ax) < 1.2f && ay > 0.0f && ay < h * 0.2f) return kShade_Accent2;
            if (std::fabs(ax) < 1.2f && ay <= 0.0f && ax * ax + ay * ay < 1.44f) return kShade_Accent2;
            return (cy % 3 == 0) ? std::min(3, band + 1) : band;
        }
        case kBackdrop_Cave: {
            const int32 column = int32(std::floor(x / 2.4f));
            const f32 length = 0.8f + 0.8f * f32(Hash(column, 7) % 5u);
            const f32 middle = std::fabs(Wrapped(x, 2.4f) / 2.4f - 0.5f) * 2.0f;
            if (y < length * (1.0f - middle)) return kShade_Accent;
            if (h - y < (0.8f + 0.8f * f32(Hash(column, 11) % 3u)) * (1.0f - middle)) return kShade_Accent;
            if (Hash(cx, cy) % 61u == 0) return kShade_Accent2;
            return band;
        }
        case kBackdrop_Night: {
            const f32 dx = x - w * 0.78f, dy = y - h * 0.2f;
            if (dx * dx + dy * dy < 5.76f) return kShade_Accent;
            if (y < h * 0.7f && Hash(cx, cy) % 61u == 0) return kShade_Accent2;
            // Dark hills against the lower sky.
            if (y > h * 0.82f - 0.8f * std::fabs(std::sin(x * 0.4f))) return 0;
            return band;
        }
        case kBackdrop_Town: {
            for (int32 k = 0; k < 3; ++k) {
                const f32 dx = (x - w * (0.18f + 0.32f * f32(k))) / 3.6f,
                          dy = (y - h * (0.14f + 0.08f * f32(k % 2))) / 1.2f;
                if (dx * dx + dy * dy < 1.0f) return kShade_Accent;
            }
            // Houses along the street, each with a pointed roof and a lit window.
            const int32 house = int32(std::floor(x / 5.6f));
            const f32 p = Wrapped(x, 5.6f), wall = h * (0.55f + 0.05f * f32(Hash(house, 3) % 4u));
            const f32 roof = wall - 2.4f + std::fabs(p - 2.8f);
            if (p > 0.4f && y > roof) {
                if (y > wall + 1.6f && y < wall + 3.2f && std::fabs(p - 2.8f) < 0.8f) return kShade_Accent;
                return kShade_Accent2;
            }
            return band;
        }
        case kBackdrop_Tower: {
            // Courses of stone, every other one set half a block over, and round windows.
            const f32 course = std::floor(y / 1.6f);
            const f32 joint = Wrapped(x + (Wrapped(course, 2.0f) > 0.5f ? 1.6f : 0.0f), 3.2f);
            if (Wrapped(y, 1.6f) < 0.4f || joint < 0.4f) return kShade_Accent;
            const f32 wx = Wrapped(x, 9.6f) - 4.8f, wy = Wrapped(y, 8.0f) - 4.0f;
            if (wx * wx + wy * wy < 2.56f) return kShade_Accent2;
            return band;
        }
        case kBackdrop_Sea: {
            const f32 horizon = h * 0.55f;
            if (y < horizon) {
                const f32 dx = x - w * 0.25f, dy = y - h * 0.18f;
                if (dx * dx + dy * dy < 4.0f) return kShade_Accent2;
                return std::min(2, band);
            }
            if (Wrapped(y - horizon + 0.4f * std::sin(x * 0.5f), 4.8f) < 0.4f && Hash(cx / 4, cy) % 3u != 0)
                return kShade_Accent;
            return 3;
        }
        case kBackdrop_Works: {
            const f32 gx = Wrapped(x, 9.6f) - 4.8f, gy = Wrapped(y, 9.6f) - 4.8f;
            const f32 r = std::sqrt(gx * gx + gy * gy);
            const f32 tooth = 0.4f * (std::sin(8.0f * std::atan2(gy, gx)) > 0.0f ? 1.0f : 0.0f);
            if (r < 3.2f + tooth && r > 2.0f) return kShade_Accent;
            if (r < 0.8f) return kShade_Accent;
            if (std::fabs(y - h * 0.42f) < 0.6f || std::fabs(x - w * 0.5f) < 0.6f) return kShade_Accent2;
            return band;
        }
        case kBackdrop_Mirror: {
            const f32 a = Wrapped(x + y, 9.6f), b = Wrapped(x - y, 9.6f);
            if (a < 0.4f || b < 0.4f) return kShade_Accent;
            if (Hash(cx, cy) % 97u == 0) return kShade_Accent2;
            return band;
        }
        case kBackdrop_Forest: {
            const f32 p = Wrapped(x + 2.0f * std::floor(x / 8.0f), 8.0f);
            if (p > 1.0f && p < 2.6f && y > h * 0.25f) return kShade_Accent;
            const f32 canopy = h * 0.25f + 1.2f * std::sin(x * 0.7f);
            if (y < canopy) return kShade_Accent;
            if (y > h * 0.85f && Hash(cx, 3) % 3u == 0) return kShade_Accent2;
            return band;
        }
        case kBackdrop_Castle:
        default: {
            const int32 tower = int32(std::floor(x / 4.8f));
            const f32 top = h * (0.3f + 0.08f * f32(Hash(tower, 5) % 4u));
            if (y > top && Wrapped(x, 4.8f) < 3.2f) {
                if (Hash(cx, cy) % 13u == 0 && y < h * 0.8f) return kShade_Accent2;
                return kShade_Accent;
            }
            return band;
        }
    }
}

uint32 BackdropColour(const Colours& c, int32 shade) {
    if (shade == kShade_Accent) return c.accent;
    if (shade == kShade_Accent2) return c.accent2;
    return c.backdrop[shade];
}

/// One 8 x 8 tile of the atlas.
void PaintTile(std::vector<uint32>* atlas, uint32 atlasWidth, int32 kind, const Colours& c) {
    for (uint32 y = 0; y < kTilePixels; ++y) {
        for (uint32 x = 0; x < kTilePixels; ++x) {
            uint32 rgb = 0;
            switch (kind) {
                case kTile_Ground: rgb = ((x + 2 * y) % 7 == 0) ? Scaled(c.ground, 0.85f) : c.ground; break;
                case kTile_Edge: rgb = y < 2 ? c.edge : (y == 2 ? Scaled(c.edge, 0.75f) : c.ground); break;
                case kTile_OneWay:
                    rgb = y < 2 ? Scaled(c.oneWay, 1.3f) : (y == kTilePixels - 1 ? Scaled(c.oneWay, 0.6f) : c.oneWay);
                    break;
                case kTile_Hazard: rgb = ((x + y) % 4 < 2) ? c.hazard : Scaled(c.hazard, 0.55f); break;
                case kTile_Kill: rgb = ((x + y / 2) % 5 == 0) ? Scaled(c.kill, 1.25f) : c.kill; break;
                case kTile_KillTop: rgb = (y < 2 || (y == 2 && x % 3 == 0)) ? Scaled(c.kill, 1.5f) : c.kill; break;
                case kTile_Calm: rgb = ((x + y) % 4 < 2) ? Scaled(c.ground, 0.7f) : Scaled(c.ground, 0.6f); break;
                default: rgb = BackdropColour(c, kind - kTile_Backdrop); break;
            }
            (*atlas)[size_t(y * atlasWidth + uint32(kind) * kTilePixels + x)] = Texel(rgb);
        }
    }
}

bool Inside(const Piece& p, f32 x, f32 y) { return x > p.left && x < p.right && y > p.bottom && y < p.top; }

/// The piece kind at a point, solid before one-way before kill; -1 for none.
int32 KindAt(const std::vector<Piece>& pieces, f32 x, f32 y) {
    int32 best = -1;
    for (const Piece& p : pieces) {
        if (p.kind == kPiece_Hazard || !Inside(p, x, y)) continue;
        if (best < 0 || p.kind < best) best = p.kind;
    }
    return best;
}

bool HazardAt(const std::vector<Piece>& pieces, f32 x, f32 y) {
    for (const Piece& p : pieces) {
        if (p.kind == kPiece_Hazard && Inside(p, x, y)) return true;
    }
    return false;
}

/// The tile a cell of the "PF" layer shows, 0 for none.
uint16 GroundTile(const std::vector<Piece>& pieces, f32 x, f32 y) {
    switch (KindAt(pieces, x, y)) {
        case kPiece_Solid:
            return uint16(kOpaqueTile + (KindAt(pieces, x, y + kTile) == kPiece_Solid ? kTile_Ground : kTile_Edge));
        case kPiece_OneWay: return uint16(kOpaqueTile + kTile_OneWay);
        case kPiece_Kill:
            return uint16(kOpaqueTile + (KindAt(pieces, x, y + kTile) == kPiece_Kill ? kTile_Kill : kTile_KillTop));
        default: return 0;
    }
}

struct Room {
    f32 left, right, top, bottom;
    f32 Width() const { return right - left; }
    f32 Height() const { return top - bottom; }
};

Room RoomOf(const ArenaDef& a) {
    Room r;
    RoomOf(a, &r.left, &r.right, &r.top, &r.bottom);
    return r;
}

/// The pieces moved to where the room's middle lies.
Piece Placed(const ArenaDef& a, Piece p) {
    p.left += a.centreX;
    p.right += a.centreX;
    return p;
}

tbLevelWriter::Shape Shape(const Piece& p) { return tbSamplePoints::Box(p.left, p.right, p.top, p.bottom); }

std::string ShortName(const ArenaDef& a) { return g_gameStates[a.state].shortName; }

tbLevelWriter::SpawnPoint Point(const std::string& name, uint16 type, f32 x, f32 y,
                                std::vector<tbLevelWriter::Property> keys, f32 lift) {
    return tbSampleArena::Permanent(tbSamplePoints::At(name, type, x, y, std::move(keys), lift));
}

void AddWrapAreas(const ArenaDef& a, const Room& room, tbLevelWriter* w) {
    const auto area = [](const std::string& name, f32 x, f32 y, f32 width, f32 height,
                         std::vector<tbLevelWriter::Property> keys) {
        tbLevelWriter::SpawnPoint p = Point(name, kEntityWrapArea, x, y, std::move(keys), 0.0f);
        p.param0 = width * 10.0f;
        p.param1 = height * 10.0f;
        return p;
    };
    if (a.sides == kSides_Wrapped) {
        w->AddSpawnPoint(area("wrap_left", room.left - kWrapDepth * 0.5f, 0.0f, kWrapDepth, room.Height(),
                              {{"LEFT", "1"}, {"CANWRAP", "1"}, {"PARTNER", "wrap_right"}}));
        w->AddSpawnPoint(area("wrap_right", room.right + kWrapDepth * 0.5f, 0.0f, kWrapDepth, room.Height(),
                              {{"RIGHT", "1"}, {"CANWRAP", "1"}, {"PARTNER", "wrap_left"}}));
    }
    if (a.wrapGap.right > a.wrapGap.left) {
        const f32 x = a.centreX + 0.5f * (a.wrapGap.left + a.wrapGap.right), width = a.wrapGap.right - a.wrapGap.left;
        w->AddSpawnPoint(area("gap_bottom", x, room.bottom - kWrapDepth * 0.5f, width, kWrapDepth,
                              {{"BOTTOM", "1"}, {"PARTNER", "gap_top"}}));
        w->AddSpawnPoint(area("gap_top", x, room.top + kWrapDepth * 0.5f, width, kWrapDepth,
                              {{"TOP", "1"}, {"CANWRAP", "1"}, {"PARTNER", "gap_bottom"}}));
    }
}

/// The travelling platforms: a path from the start to the turn and a platform riding it there
/// and back. The platform rides 0.8 under its path, its body's middle on its actor's place.
void AddMovers(const ArenaDef& a, tbLevelWriter* w) {
    constexpr f32 kRideBelowPath = 0.8f, kHalfThickness = 0.4f;
    const std::string stem = ShortName(a);
    for (size_t i = 0; i < a.movers.size(); ++i) {
        const Mover& m = a.movers[i];
        const std::string path = stem + "_path" + std::to_string(i);
        const f32 lift = kRideBelowPath - kHalfThickness;
        const tbVector3 from(a.centreX + m.x, m.top + lift, 0.0f), to(a.centreX + m.toX, m.toTop + lift, 0.0f);
        w->AddSpline(tbSplineWriter::Build(path, {tbSplineWriter::Line(from, to)}));
        w->AddSpawnPoint(Point(stem + "_platform" + std::to_string(i), kEntityPlatform, from.x, from.y - kRideBelowPath,
                               {{"PATH", path},
                                {"TIME", std::to_string(m.seconds)},
                                {"TYPE", "REVERSE"},
                                {"EASE_TYPE", "QUAD"},
                                {"HALFTILE", "1"},
                                {"ANIM", kPlatformBundle},
                                {"SEQUENCE", stem + "_" + std::to_string(i)}},
                               0.0f));
    }
}

void AddSwitch(const ArenaDef& a, tbLevelWriter* w) {
    int32 logs = 0;
    for (const Switch& s : a.switches) {
        w->AddSpawnPoint(Point("switch", kEntityToggle, a.centreX + s.x, s.top + 0.8f, {{"ID", kSwitchChannel}}, 0.0f));
        for (int32 inverted = 0; inverted < 2; ++inverted) {
            for (const Piece& p : inverted ? s.whileOff : s.whileOn) {
                // A block of logs a tile wide each, so that every tile shows its logs.
                for (f32 x = p.left; x + kLogTile <= p.right + 0.01f; x += kLogTile) {
                    std::vector<tbLevelWriter::Property> keys = {
                        {"ID", kSwitchChannel},
                        {"SIZE_Y", std::to_string(int32((p.top - p.bottom) / kLogTile + 0.5f))}};
                    if (inverted) keys.push_back({"ON", "1"});
                    // The block stands on its point: the point is its bottom.
                    w->AddSpawnPoint(Point("logs" + std::to_string(logs++), kEntityLogs,
                                           a.centreX + x + kLogTile * 0.5f, p.bottom, std::move(keys), 0.0f));
                }
            }
        }
    }
}

void AddHazards(const ArenaDef& a, tbLevelWriter* w) {
    int32 n = 0;
    for (const Hazard& h : a.hazards) {
        const std::string name = "hazard" + std::to_string(n++);
        const f32 x = a.centreX + h.x;
        switch (h.kind) {
            case kHazard_Guard:
                w->AddSpawnPoint(
                    Point(name, kEntityGuard, x, h.top, {{"type", "battleVillage"}}, tbSamplePoints::kPointLift));
                break;
            case kHazard_PondKing: w->AddSpawnPoint(Point(name, kEntityPondKing, x, h.top, {}, 0.0f)); break;
            case kHazard_RollingWheel:
                w->AddSpawnPoint(Point(name, kEntityRollingWheel, x, h.top + 1.2f, {{"VEL_X", "8"}}, 0.0f));
                break;
            case kHazard_DropCauldron: w->AddSpawnPoint(Point(name, kEntityCauldron, x, h.top, {}, 0.0f)); break;
            default: break;
        }
    }
}

tbLevelWriter Level(const ArenaDef& a) {
    const Room room = RoomOf(a);
    std::vector<tbLevelWriter::Shape> solids, oneWays, hazards, kills, pit;
    for (const Piece& local : a.pieces) {
        const Piece p = Placed(a, local);
        switch (p.kind) {
            case kPiece_Solid: solids.push_back(Shape(p)); break;
            case kPiece_OneWay: oneWays.push_back(Shape(p)); break;
            case kPiece_Hazard: hazards.push_back(Shape(p)); break;
            default: kills.push_back(Shape(p)); break;
        }
    }
    // Whoever leaves an open room downward touches this at the room's bottom edge.
    if (a.sides != kSides_Walled) {
        pit.push_back(Shape(Piece{kPiece_Kill, room.left - kKillReach, room.right + kKillReach, room.bottom,
                                  room.bottom - kKillStripDepth}));
    }
    const bool killIsPit = std::string(a.killLayer) == "pit";
    if (killIsPit) pit.insert(pit.end(), kills.begin(), kills.end());
    tbLevelWriter w;
    constexpr uint32 kBodies = 0x2;
    w.AddCollisionLayer({"ground", kSolidCategory, kBodies, solids});
    if (!oneWays.empty()) w.AddCollisionLayer({"oneway", kOneWayCategory, kBodies, oneWays});
    if (!hazards.empty()) w.AddCollisionLayer({"collision_hard_hazard", kHazardCategory, kBodies, hazards});
    if (!killIsPit && !kills.empty()) w.AddCollisionLayer({a.killLayer, kKillCategory, kBodies, kills});
    if (!pit.empty()) w.AddCollisionLayer({"pit", kKillCategory, kBodies, pit});
    w.AddCollisionLayer({"rooms", 0, 0x4, {Shape(Piece{kPiece_Solid, room.left, room.right, room.top, room.bottom})}});

    for (int32 i = 0; i < 4; ++i) {
        const Spot& s = a.respawners[i];
        tbLevelWriter::SpawnPoint marker =
            Point("RESPAWNER" + std::to_string(i + 1), 0, a.centreX + s.x, s.top + kRespawnerRise, {}, 0.0f);
        marker.param0 = s.x < 0.0f ? 1.0f : -1.0f;
        w.AddMarker(marker);
    }
    for (size_t i = 0; i < a.items.size() && i < 8; ++i) {
        const Spot& s = a.items[i];
        w.AddMarker(Point("ITEMPOINT" + std::to_string(i + 1), 0, a.centreX + s.x, s.top + kItemRise, {}, 0.0f));
    }

    AddMovers(a, &w);
    for (size_t i = 0; i < a.springs.size(); ++i) {
        const Spring& s = a.springs[i];
        std::vector<tbLevelWriter::Property> keys;
        if (s.bounceHeight > 0.0f) keys.push_back({"bounceHeight", std::to_string(s.bounceHeight)});
        // The pad's middle half its height over the surface; its body stands 0.8 left of its point.
        w.AddSpawnPoint(Point("spring" + std::to_string(i), kEntitySpring, a.centreX + s.x + kSpringBodyShift,
                              s.top + 0.3f, std::move(keys), 0.0f));
    }
    AddSwitch(a, &w);
    AddHazards(a, &w);
    AddWrapAreas(a, room, &w);
    return w;
}

tbLayerWriter::Layer TileLayer(const Room& room, uint32 cols, uint32 rows, const char* name, f32 depth) {
    tbLayerWriter::Layer l;
    l.name = name;
    l.depth = depth;
    l.batches = {{1, 0, 0, 0, 0}};
    l.roomsAcross = 1;
    l.roomsDown = 1;
    l.originX = room.left + kTile * 0.5f;
    l.originY = room.top - kTile * 0.5f;
    l.rooms.assign(1, std::vector<uint16>(size_t(cols) * rows, 0));
    return l;
}

tbLayerWriter Layers(const ArenaDef& a) {
    const Room room = RoomOf(a);
    const uint32 cols = uint32(room.Width() / kTile + 0.5f), rows = uint32(room.Height() / kTile + 0.5f);
    tbLayerWriter w(kTilePixels, cols, rows);
    tbLayerWriter::Image atlas;
    atlas.width = kTilePixels * kTileKinds;
    atlas.height = kTilePixels;
    atlas.compress = true;
    atlas.pixels.assign(size_t(atlas.width) * atlas.height, 0u);
    std::vector<f32> uvs;
    for (int32 k = 0; k < kTileKinds; ++k) {
        PaintTile(&atlas.pixels, atlas.width, k, a.colours);
        uvs.insert(uvs.end(), {f32(k) / kTileKinds, 0.0f, f32(k + 1) / kTileKinds, 1.0f});
    }
    const uint32 image = w.AddImage(atlas);
    const uint32 uvBase = w.AddUvs(uvs);
    std::vector<Piece> pieces;
    for (const Piece& p : a.pieces) pieces.push_back(Placed(a, p));

    tbLayerWriter::Layer back = TileLayer(room, cols, rows, "BG", tbSampleArena::kBackdropDepth);
    tbLayerWriter::Layer ground = TileLayer(room, cols, rows, "PF", 0.0f);
    tbLayerWriter::Layer hazard = TileLayer(room, cols, rows, "PF_HAZARD", 0.0f);
    tbLayerWriter::Layer calm = TileLayer(room, cols, rows, "PF_Water_NOHAZARD", 0.0f);
    for (tbLayerWriter::Layer* l : {&back, &ground, &hazard, &calm}) l->batches[0] = {1, image, 0, 0, uvBase};
    for (uint32 j = 0; j < rows; ++j) {
        for (uint32 i = 0; i < cols; ++i) {
            const f32 ux = (f32(i) + 0.5f) * kTile, uy = (f32(j) + 0.5f) * kTile;
            const f32 x = room.left + ux, y = room.top - uy;
            const size_t cell = size_t(j) * cols + i;
            back.rooms[0][cell] =
                uint16(kOpaqueTile + kTile_Backdrop + BackdropAt(a.backdrop, ux, uy, room.Width(), room.Height()));
            ground.rooms[0][cell] = GroundTile(pieces, x, y);
            if (HazardAt(pieces, x, y)) {
                hazard.rooms[0][cell] = uint16(kOpaqueTile + kTile_Hazard);
                calm.rooms[0][cell] = uint16(kOpaqueTile + kTile_Calm);
            }
        }
    }
    w.AddLayer(back);
    w.AddLayer(ground);
    w.AddLayer(hazard);
    w.AddLayer(calm);
    return w;
}

/// A travelling platform's picture: its top lit, its underside dark, its body from its middle.
void AddPlatformSequence(tbAnbBundleWriter* w, const std::string& name, f32 halfWidth, uint32 colour) {
    const int32 width = int32(halfWidth * 20.0f + 0.5f), height = int32(kTile * 10.0f + 0.5f);
    Picture p = tbAnbBundleWriter::SolidPicture(width, height, Texel(colour));
    for (int32 x = 0; x < width; ++x) {
        for (int32 y = 0; y < 2; ++y) p.pixels[size_t(y * width + x)] = Texel(Scaled(colour, 1.35f));
        p.pixels[size_t((height - 1) * width + x)] = Texel(Scaled(colour, 0.55f));
        if (x % 12 == 0) {
            for (int32 y = 2; y < height - 1; ++y) p.pixels[size_t(y * width + x)] = Texel(Scaled(colour, 0.7f));
        }
    }
    const int32 frame = w->AddFrame(p, -width * 0.5f, -height * 0.5f);
    w->AddFrameNode(frame, tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, 0.0f, width * 0.5f, height * 0.5f));
    // Passed from below, as the arenas' other platforms are.
    w->AddFrameNode(frame, tbAnbBundleWriter::Node::Bool("SOFT", true));
    w->AddSequenceFrame(w->AddSequence(name), frame, 1.0f);
}

std::vector<uint8> PlatformBundle() {
    tbAnbBundleWriter w;
    for (const ArenaDef& a : Arenas()) {
        for (size_t i = 0; i < a.movers.size(); ++i) {
            AddPlatformSequence(&w, ShortName(a) + "_" + std::to_string(i), a.movers[i].halfWidth, a.colours.oneWay);
        }
    }
    return w.Build();
}

}  // namespace

void RoomOf(const ArenaDef& arena, f32* left, f32* right, f32* top, f32* bottom) {
    int32 size = BattleStageTable::GetSizeClass(arena.state);
    if (size < 0 || size > 2) size = 0;
    *left = arena.centreX - kRoomWidth[size] * 0.5f;
    *right = arena.centreX + kRoomWidth[size] * 0.5f;
    *top = kRoomHeight[size] * 0.5f;
    *bottom = -kRoomHeight[size] * 0.5f;
}

Picture PreviewPicture(const ArenaDef& a) {
    const Room room = RoomOf(a);
    const f32 scale = std::min(f32(kPreviewWidth) / room.Width(), f32(kPreviewHeight) / room.Height());
    const f32 offsetX = 0.5f * (f32(kPreviewWidth) - room.Width() * scale);
    const f32 offsetY = 0.5f * (f32(kPreviewHeight) - room.Height() * scale);
    Picture p = tbAnbBundleWriter::SolidPicture(kPreviewWidth, kPreviewHeight, Texel(0x000000));
    std::vector<Piece> pieces;
    for (const Piece& piece : a.pieces) pieces.push_back(Placed(a, piece));
    for (const Mover& m : a.movers) {
        pieces.push_back(Placed(a, {kPiece_OneWay, m.x - m.halfWidth, m.x + m.halfWidth, m.top, m.top - kTile}));
    }
    for (const Switch& s : a.switches) {
        for (const Piece& b : s.whileOn) pieces.push_back(Placed(a, {kPiece_OneWay, b.left, b.right, b.top, b.bottom}));
    }
    for (int32 py = 0; py < kPreviewHeight; ++py) {
        for (int32 px = 0; px < kPreviewWidth; ++px) {
            const f32 ux = (f32(px) + 0.5f - offsetX) / scale, uy = (f32(py) + 0.5f - offsetY) / scale;
            if (ux < 0.0f || uy < 0.0f || ux > room.Width() || uy > room.Height()) continue;
            const f32 x = room.left + ux, y = room.top - uy;
            uint32 rgb = BackdropColour(a.colours, BackdropAt(a.backdrop, ux, uy, room.Width(), room.Height()));
            switch (KindAt(pieces, x, y)) {
                case kPiece_Solid:
                    rgb = KindAt(pieces, x, y + 1.0f / scale) == kPiece_Solid ? a.colours.ground : a.colours.edge;
                    break;
                case kPiece_OneWay: rgb = a.colours.oneWay; break;
                case kPiece_Kill: rgb = a.colours.kill; break;
                default: break;
            }
            if (HazardAt(pieces, x, y)) rgb = a.colours.hazard;
            for (const Spring& s : a.springs) {
                if (std::fabs(x - a.centreX - s.x) < 1.2f && y > s.top && y < s.top + 0.8f) rgb = 0xf0e040;
            }
            for (const Hazard& h : a.hazards) {
                const f32 dx = x - a.centreX - h.x, dy = y - h.top - 1.2f;
                if (dx * dx + dy * dy < 1.44f) rgb = a.colours.hazard;
            }
            p.pixels[size_t(py * kPreviewWidth + px)] = Texel(Scaled(rgb, kPreviewShade));
        }
    }
    // The white frame every preview of the stage grid has.
    for (int32 py = 0; py < kPreviewHeight; ++py) {
        for (int32 px = 0; px < kPreviewWidth; ++px) {
            const bool edge = px < kPreviewEdge || py < kPreviewEdge || px >= kPreviewWidth - kPreviewEdge ||
                              py >= kPreviewHeight - kPreviewEdge;
            if (edge) p.pixels[size_t(py * kPreviewWidth + px)] = Texel(0xffffff);
        }
    }
    return p;
}

namespace {

/// The pixels a span of units covers on an icon axis, every touched pixel counted and at least
/// one: [*first, *last).
void CoveredPixels(f32 from, f32 to, f32 scale, int32 size, int32* first, int32* last) {
    *first = std::max(0, std::min(size - 1, int32(std::floor(from * scale))));
    *last = std::max(*first + 1, std::min(size, int32(std::ceil(to * scale))));
}

/// The colour a piece is drawn in on an icon, 0 for a kind the icon leaves out.
uint32 IconColour(const Colours& c, int32 kind) {
    switch (kind) {
        case kPiece_Solid: return c.ground;
        case kPiece_OneWay: return c.oneWay;
        case kPiece_Hazard: return c.hazard;
        case kPiece_Kill: return c.kill;
        default: return 0;
    }
}

/// The surfaces an icon draws, in the order they are painted: the ground first, so that
/// platforms, pits and hazards standing in it show over it.
std::vector<Piece> IconPieces(const ArenaDef& a) {
    std::vector<Piece> pieces;
    for (int32 kind : {kPiece_Solid, kPiece_OneWay, kPiece_Kill, kPiece_Hazard}) {
        for (const Piece& piece : a.pieces) {
            if (piece.kind == kind) pieces.push_back(Placed(a, piece));
        }
    }
    for (const Mover& m : a.movers) {
        pieces.push_back(Placed(a, {kPiece_OneWay, m.x - m.halfWidth, m.x + m.halfWidth, m.top, m.top - kTile}));
    }
    for (const Switch& s : a.switches) {
        for (const Piece& b : s.whileOn) pieces.push_back(Placed(a, {kPiece_OneWay, b.left, b.right, b.top, b.bottom}));
    }
    return pieces;
}

}  // namespace

Picture IconPicture(const ArenaDef& a, int32 width, int32 height) {
    const Room room = RoomOf(a);
    const f32 scaleX = f32(width) / room.Width(), scaleY = f32(height) / room.Height();
    Picture p = tbAnbBundleWriter::SolidPicture(width, height, Texel(0x000000));
    for (int32 py = 0; py < height; ++py) {
        for (int32 px = 0; px < width; ++px) {
            const f32 ux = (f32(px) + 0.5f) / scaleX, uy = (f32(py) + 0.5f) / scaleY;
            const int32 shade = BackdropAt(a.backdrop, ux, uy, room.Width(), room.Height());
            p.pixels[size_t(py * width + px)] = Texel(BackdropColour(a.colours, shade));
        }
    }
    std::vector<bool> ground(size_t(width * height), false);
    for (const Piece& piece : IconPieces(a)) {
        int32 x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        CoveredPixels(piece.left - room.left, piece.right - room.left, scaleX, width, &x0, &x1);
        CoveredPixels(room.top - piece.top, room.top - piece.bottom, scaleY, height, &y0, &y1);
        for (int32 y = y0; y < y1; ++y) {
            for (int32 x = x0; x < x1; ++x) {
                p.pixels[size_t(y * width + x)] = Texel(IconColour(a.colours, piece.kind));
                ground[size_t(y * width + x)] = piece.kind == kPiece_Solid;
            }
        }
    }
    // The ground's top edge, where a fighter stands on it.
    for (int32 y = 0; y < height; ++y) {
        for (int32 x = 0; x < width; ++x) {
            if (ground[size_t(y * width + x)] && (y == 0 || !ground[size_t((y - 1) * width + x)]))
                p.pixels[size_t(y * width + x)] = Texel(a.colours.edge);
        }
    }
    return p;
}

bool Write(const std::string& folder, std::string* error) {
    if (!tbToolFiles::MakeDirs(folder + "/battle", error) ||
        !tbToolFiles::Write(folder + "/" + kPlatformBundle, PlatformBundle(), error))
        return false;
    for (const ArenaDef& a : Arenas()) {
        const GameStateDef& def = g_gameStates[a.state];
        const std::string pak = std::string(def.shortName) + ".pak";
        const std::string levelPath = std::string(def.levelPath) + ".lvb";
        const std::string layerPath = std::string(def.levelPath) + ".ltb";
        if (!tbSampleArena::WritePak(folder, pak.c_str(), levelPath.c_str(), Level(a), layerPath.c_str(), Layers(a),
                                     error))
            return false;
    }
    return true;
}

}  // namespace tbSampleBattleArenas
