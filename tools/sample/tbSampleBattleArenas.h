#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnbBundleWriter.h"

/// The versus arenas of the sample data: every stage of the stage select has an arena of its own,
/// written from a small table (`ArenaDef`, one function a stage in tbSampleBattleArenaTable.cpp):
/// its room (the stage's size class), its surfaces, pits and open sides with their kill boxes,
/// travelling platforms, springs, a switch with its blocks, the stage hazards, its colours and
/// backdrop, and the places fighters start and items drop at. The same table draws the stage's
/// preview picture in the stage grid. Units, y up; the room's middle is at (`centreX`, 0).
namespace tbSampleBattleArenas {

enum PieceKind : int32 {
    /// Ground, walls and blocks: stood on, blocks every way.
    kPiece_Solid,
    /// A platform passed from below and stood on from above.
    kPiece_OneWay,
    /// Solid, and it hurts on touch (spikes, a campfire, a hot grate); a stage hazard: with the
    /// hazards off it is neither drawn nor there.
    kPiece_Hazard,
    /// Knocks out whoever touches it (lava, deep water, a pit's bottom).
    kPiece_Kill,
};
struct Piece {
    int32 kind = kPiece_Solid;
    f32 left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

/// A platform that travels from its place to another and back, `seconds` each way: its top's
/// middle starts at (x, top) and turns at (toX, toTop).
struct Mover {
    f32 x = 0.0f, top = 0.0f, toX = 0.0f, toTop = 0.0f;
    f32 halfWidth = 2.4f;
    f32 seconds = 4.0f;
};

/// A spring pad standing on the surface at `top`; a `bounceHeight` of 0 throws as high as the
/// pad's own default.
struct Spring {
    f32 x = 0.0f, top = 0.0f;
    f32 bounceHeight = 0.0f;
};

/// A switch toggle standing on the surface at `top`, struck to flip its channel, and the log
/// blocks of the channel: `whileOn` are solid while it is on, `whileOff` while it is off.
struct Switch {
    f32 x = 0.0f, top = 0.0f;
    std::vector<Piece> whileOn, whileOff;
};

/// The stage hazards, each the stage's own object: the guard who fights from the top of a
/// platform (`x` its middle, `top` its surface), the pond king sitting in the pond (`top` the
/// water's), the spiked wheel rolling along the floor and the cauldrons that hang under the
/// rafters (`top` where they hang) and pour on whoever walks under them.
enum HazardKind : int32 {
    kHazard_Guard,
    kHazard_PondKing,
    kHazard_RollingWheel,
    kHazard_DropCauldron,
};
struct Hazard {
    int32 kind = kHazard_Guard;
    f32 x = 0.0f, top = 0.0f;
};

/// How the room's edges behave: walls (solid pieces of the table), open (whoever leaves by the
/// sides or the bottom is knocked out: the writer lays the kill boxes), or the two sides wrapped
/// into each other (the bottom open).
enum Sides : int32 { kSides_Walled, kSides_Open, kSides_Wrapped };

/// The backdrop painted behind the arena.
enum Backdrop : int32 {
    kBackdrop_Sky,
    kBackdrop_Hall,
    kBackdrop_Cave,
    kBackdrop_Night,
    kBackdrop_Sea,
    kBackdrop_Works,
    kBackdrop_Mirror,
    kBackdrop_Forest,
    kBackdrop_Castle,
    kBackdrop_Town,
    kBackdrop_Tower,
};

/// The arena's colours (0xRRGGBB): its ground and the ground's top edge, one-way platforms,
/// hazards, what knocks out, the backdrop from its top to its bottom, and the backdrop's two
/// accents (clouds, pillars, stars, gears...).
struct Colours {
    uint32 ground, edge, oneWay, hazard, kill;
    uint32 backdrop[4];
    uint32 accent, accent2;
};

/// A place over a surface: x and the top of the surface there.
struct Spot {
    f32 x = 0.0f, top = 0.0f;
};

struct ArenaDef {
    int32 state = 0;
    /// Where the room's middle lies (one arena keeps its level objects' places far from 0).
    f32 centreX = 0.0f;
    int32 sides = kSides_Walled;
    int32 backdrop = kBackdrop_Sky;
    Colours colours = {};
    std::vector<Piece> pieces;
    std::vector<Mover> movers;
    std::vector<Spring> springs;
    std::vector<Switch> switches;
    std::vector<Hazard> hazards;
    /// A gap in the floor that leads into the room's top (none while left == right).
    struct Gap {
        f32 left = 0.0f, right = 0.0f;
    } wrapGap;
    /// The four places the fighters start and come back at.
    Spot respawners[4];
    /// Where the battle items drop (up to eight).
    std::vector<Spot> items;
    /// The collision layer of the arena's kill pieces.
    const char* killLayer = "pit";
};

/// Room sizes by size class (small, medium, large): the view the class plays at, in units.
constexpr f32 kRoomWidth[3] = {40.0f, 51.2f, 60.8f};
constexpr f32 kRoomHeight[3] = {24.0f, 28.8f, 33.6f};
/// Kill boxes of the open arenas reach this far out past the room's sides.
constexpr f32 kKillReach = 16.0f;
/// The arenas' collision categories.
constexpr uint32 kSolidCategory = 0x1, kOneWayCategory = 0x2, kKillCategory = 0x20, kHazardCategory = 0x81;
/// Where travelling platforms and springs are drawn from: a sequence a stage ("<short name>_<n>").
constexpr const char* kPlatformBundle = "battle/arenaPlatforms.anb";

/// Every arena, in stage-select order.
const std::vector<ArenaDef>& Arenas();
/// The arena of a game state, or null.
const ArenaDef* Find(int32 state);
/// The room of an arena: its size class's size around its middle.
void RoomOf(const ArenaDef& arena, f32* left, f32* right, f32* top, f32* bottom);

/// The stage's preview picture in the stage grid: the backdrop, the pieces, the platforms at
/// their start, the springs and the hazards, a shade darker than the arena, in a white frame.
constexpr int32 kPreviewWidth = 120, kPreviewHeight = 68;
tbAnbBundleWriter::Picture PreviewPicture(const ArenaDef& arena);

/// The stage's icon in the stage grid, `width` by `height` pixels: the room stretched to fill
/// them (a grid cell is nearly square, a room wide), its backdrop, then every surface at least a
/// pixel thick in the arena's colours, so that a thin platform still shows; no frame.
tbAnbBundleWriter::Picture IconPicture(const ArenaDef& arena, int32 width, int32 height);

/// Writes every arena's archive (its level and layers) and the travelling platforms' bundle.
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSampleBattleArenas
