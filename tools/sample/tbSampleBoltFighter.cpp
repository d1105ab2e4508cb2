#include "tbSampleBoltFighter.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleBoltFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;

const uint32_t kBoltTrim = tbSampleAssets::PaletteColour(4), kBoltGlow = tbSampleAssets::PaletteColour(6);
/// The foil's reach, in pixels ahead of the body's middle, and the size of the lightning art.
const Node kFoilHit = Node::Rect("attack_collision", 14.0f, 14.0f, 10.0f, 4.0f);

/// The sequences the sorcerer's bundle adds, so that the default fighter's poses leave them out.
std::vector<std::string> s_boltOwnSequences;

void BoltSequence(Writer& w, const char* name, std::initializer_list<tbSampleBattleGym::OwnFrame> frames) {
    tbSampleBattleGym::AddOwnSequence(w, &s_boltOwnSequences, name, frames);
}

int32_t BoltRing(Writer& w, int32_t size, uint32_t colour, int32_t thickness) {
    return tbSampleBattleGym::AddRingFrame(w, size, colour, thickness);
}

/// A zigzag bolt, `w` x `h` pixels, centred.
int32_t BoltZigzag(Writer& w, int32_t width, int32_t height, int32_t phase) {
    Writer::Picture p = Writer::SolidPicture(width, height, 0);
    for (int32_t x = 0; x < width; ++x) {
        const int32_t y = ((x + phase) / 3) % 2 == 0 ? height / 3 : 2 * height / 3;
        for (int32_t t = 0; t < 2 && y + t < height; ++t) p.pixels[size_t((y + t) * width + x)] = kBoltGlow;
    }
    return w.AddFrame(p, -width * 0.5f, -height * 0.5f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    s_boltOwnSequences.clear();
    const int32_t crouch = tbSampleBattleGym::AddPoseFrame(w, -3, 1, 0);
    const int32_t lunge = tbSampleBattleGym::AddPoseFrame(w, -1, 3, 14);
    const int32_t thrust = tbSampleBattleGym::AddPoseFrame(w, 0, 2, 18);
    const int32_t recover = tbSampleBattleGym::AddPoseFrame(w, -1, 1, 4);
    const int32_t raised = tbSampleBattleGym::AddPoseFrame(w, 2, 0, 6);
    const int32_t stance = tbSampleBattleGym::AddPoseFrame(w, -2, 2, 8);
    const int32_t robed = tbSampleBattleGym::AddPoseFrame(w, 4, 0, 0);
    const int32_t glow = BoltRing(w, 20, kBoltGlow, 3);
    const int32_t glowSmall = BoltRing(w, 10, kBoltGlow, 2);
    const int32_t flash = BoltRing(w, 32, kBoltTrim, 4);
    const Node motion = Node::Bool("motion", true), buffer = Node::Bool("buffer", true),
               cancel = Node::Bool("cancel", true);
    // The three thrusts: a lunge that moves, the thrust that strikes, a recovery that can chain.
    for (const char* name : {"combo1", "combo2", "combo3"}) {
        BoltSequence(
            w, name,
            {{lunge, 0.05f, {motion}}, {thrust, 0.1f, {motion, kFoilHit, buffer}}, {recover, 0.15f, {buffer, cancel}}});
    }
    BoltSequence(w, "slashAir", {{raised, 0.05f, {}}, {thrust, 0.12f, {kFoilHit}}, {recover, 0.15f, {}}});
    BoltSequence(w, "combo2AirLand", {{crouch, 0.1f, {}}, {recover, 0.1f, {}}});
    BoltSequence(w, "idleCombat", {{stance, 0.3f, {}}, {recover, 0.3f, {}}});
    BoltSequence(w, "runReady", {{lunge, 0.1f, {}}, {stance, 0.1f, {}}});
    for (const char* name : {"lightningStrikeIdle", "lightningStrikeIdleAir"})
        BoltSequence(w, name, {{raised, 0.1f, {}}});
    for (const char* name : {"lightningStrikeFlash", "lightningStrikeFlashAir"})
        BoltSequence(w, name, {{raised, 0.05f, {}}, {stance, 0.05f, {}}});
    for (const char* name : {"teleportOutIntro", "teleportOutIntroAir"})
        BoltSequence(w, name, {{crouch, 0.1f, {}}, {raised, 0.1f, {}}});
    for (const char* name : {"teleportOutFlash", "teleportOutFlashAir", "teleportInFlash", "teleportInFlashRobed"})
        BoltSequence(w, name, {{flash, 0.05f, {}}, {glow, 0.05f, {}}});
    // The robed fall sheds its robe on its second frame.
    BoltSequence(w, "jumpFallRobed", {{robed, 0.1f, {}}, {robed, 0.1f, {Node::Bool("robe_off", true)}}});
    BoltSequence(w, "idleRobed", {{robed, 0.3f, {}}});
    // The robe once shed, lying where it fell.
    BoltSequence(w, "robeIdle", {{robed, 0.3f, {}}});
    BoltSequence(w, "idleRobedToCombat", {{robed, 0.1f, {}}, {stance, 0.1f, {}}});
    const Node ballHit = Node::Rect("attack_collision", 0.0f, 0.0f, 8.0f, 8.0f);
    const Node ballBody = Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f);
    BoltSequence(w, "lightningBall", {{glow, 0.05f, {ballHit, ballBody}}, {glowSmall, 0.05f, {ballHit, ballBody}}});
    BoltSequence(w, "lightningBallDissipate", {{glowSmall, 0.1f, {}}, {BoltRing(w, 6, kBoltGlow, 1), 0.1f, {}}});
    BoltSequence(w, "lightningWave", {{BoltZigzag(w, 16, 8, 0), 0.05f, {}}, {BoltZigzag(w, 16, 8, 3), 0.05f, {}}});
    BoltSequence(w, "teleportExplosion", {{flash, 0.06f, {}}, {glow, 0.06f, {}}, {glowSmall, 0.06f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &s_boltOwnSequences, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> TeleportBallBundle() {
    Writer w;
    const int32_t small = BoltRing(w, 8, kBoltGlow, 2), ball = BoltRing(w, 16, kBoltGlow, 3),
                  big = BoltRing(w, 28, kBoltTrim, 4);
    BoltSequence(w, "charge", {{small, 0.06f, {}}, {ball, 0.06f, {}}});
    BoltSequence(w, "idle", {{ball, 0.08f, {}}, {small, 0.08f, {}}});
    BoltSequence(w, "explode", {{big, 0.06f, {}}, {ball, 0.06f, {}}, {small, 0.06f, {}}});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kTeleportBallBundle, TeleportBallBundle(), error);
}

}  // namespace tbSampleBoltFighter
