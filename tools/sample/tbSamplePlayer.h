#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"
#include "tbAnbBundleWriter.h"

/// The player's bundles drawn from simple shapes: the first hero's sprite with its collision
/// rectangle and idle poses, and the HUD bundle's co-op arrow.
namespace tbSamplePlayer {

constexpr const char* kFirstHeroPath = "player/GorvinRuzeze.anb";
constexpr const char* kHudPath = "HUD/HUD.anb";
/// The first hero's "world_collision" rectangle: half extents and centre above the feet, units.
constexpr f32 kHeroHalfWidth = 0.8f;
constexpr f32 kHeroHalfHeight = 1.6f;

/// The idle, run, skid, rise, fall, hurt, stun, buried, death, entry and ladder sequences and
/// the scenes' surprise and anger, with the "world_collision" rectangle.
std::vector<uint8> FirstHeroBundle();
/// The same sequences and rectangle added to a bundle being written (the hero's own bundles
/// build on them).
void AddFirstHeroSequences(tbAnbBundleWriter* w);

/// The first hero's own frame: a body, and a visor band at `visorRow` rows from the top; `crouch`
/// rows of the top are empty (ducking), `sweat` adds a drop beside the head.
tbAnbBundleWriter::Picture Knight(int32 crouch, int32 visorRow, bool sweat);

/// The look of a hero's poses: a 16 x 32 figure in `body` holding a `tool` (a blade, a flask)
/// `toolHeight` pixels high that starts past x `toolFrom`.
struct HeroLook {
    uint32 body;
    uint32 tool;
    int32 toolHeight;
    int32 toolFrom;
};
/// A pose with the tool held `toolRow` pixels from the top (-1: none), reaching `reach` pixels
/// ahead; `tint` shifts the body's colour.
tbAnbBundleWriter::Picture HeroPose(const HeroLook& look, int32 toolRow, int32 reach, uint32 tint);
/// Adds a pose as a frame whose origin is the hero's feet.
int32 AddStandingFrame(tbAnbBundleWriter& w, const tbAnbBundleWriter::Picture& pose);
/// A sequence of `frames`, each shown `seconds` and carrying `nodes`.
void AddLoop(tbAnbBundleWriter& w, const char* name, const std::vector<int32>& frames, f32 seconds,
             const std::vector<tbAnbBundleWriter::Node>& nodes = {});
/// The hero's "defense_collision" rectangle, the size of its body.
void AddHeroDefenseBox(tbAnbBundleWriter& w);

/// The player tests' level: a floor whose top is at y 0 from x -40 to 100, with a fixture of
/// each reacting category on it (units; every fixture's left edge at its x; the deep ground is
/// solid too), a gap from 100 to 130 over a death zone at y -30 and more floor after it.
constexpr uint32 kMovesSolid = 0x1;
constexpr uint32 kMovesDeathZone = 0x20;
constexpr uint32 kMovesLadder = 0x40;
constexpr uint32 kMovesHazard = 0x80;
constexpr uint32 kMovesWater = 0x100;
constexpr uint32 kMovesBounce = 0x200;
constexpr uint32 kMovesIce = 0x800;
constexpr uint32 kMovesDeepGround = 0x100000;
constexpr int32 kMovesIceX = 20;
constexpr int32 kMovesBounceX = 50;
constexpr int32 kMovesDeepX = 60;
constexpr int32 kMovesSpikesX = 70;
constexpr int32 kMovesWaterX = 80;
constexpr int32 kMovesLadderX = -30;
constexpr f32 kMovesLedgeX = 100.0f;
std::vector<uint8> MovesLevel();
/// The HUD bundle's "coopArrow", added to the one HUD bundle the sample folder holds (the
/// prompts' writer makes it), and a HUD bundle of that sequence alone for the player tests.
void AddHudSequences(tbAnbBundleWriter* w);
std::vector<uint8> HudBundle();
bool Write(const std::string& folder, std::string* error);

}  // namespace tbSamplePlayer
