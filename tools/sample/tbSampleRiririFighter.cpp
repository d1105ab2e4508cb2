#include "tbSampleRiririFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleRiririFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kRiririTrim = tbSampleAssets::PaletteColour(4), kRiririGlow = tbSampleAssets::PaletteColour(6);

/// The boomerang: a bar with a bent end, `w` pixels wide.
int32_t RiririBoomerang(Writer& w, int32_t width, bool bent) {
    Writer::Picture p = Writer::SolidPicture(width, 8, 0);
    for (int32_t x = 0; x < width; ++x) {
        const int32_t y = bent && x > width * 2 / 3 ? 1 : 3;
        for (int32_t t = 0; t < 3; ++t) p.pixels[size_t((y + t) * width + x)] = kRiririTrim;
    }
    return w.AddFrame(p, -width * 0.5f, -4.0f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), raised = AddPoseFrame(w, 2, 0, 6),
                  dive = AddPoseFrame(w, -4, 0, 10), grab = AddPoseFrame(w, 0, 0, 2);
    const int32_t flame = AddRingFrame(w, 24, kRiririGlow, 4), flameSmall = AddRingFrame(w, 12, kRiririGlow, 3);
    const Node throwPoint = Node::Point("throw", 12.0f, 16.0f);
    const Node slashHit = Node::Rect("attack_collision", 14.0f, 14.0f, 12.0f, 6.0f);
    const Node kickHit = Node::Rect("attack_collision", 8.0f, 4.0f, 8.0f, 6.0f);
    const Node buffer = Node::Bool("buffer", true), cancel = Node::Bool("cancel", true);
    for (const char* name : {"throw", "throwAir", "throwSpike"})
        AddOwnSequence(w, &own, name, {{crouch, 0.06f, {}}, {reach, 0.1f, {throwPoint}}, {swing, 0.1f, {}}});
    for (const char* name : {"recall", "recallAir"})
        AddOwnSequence(w, &own, name, {{raised, 0.1f, {}}, {reach, 0.15f, {cancel}}});
    for (const char* name : {"slash", "slashAir"})
        AddOwnSequence(w, &own, name,
                       {{crouch, 0.05f, {}}, {swing, 0.1f, {slashHit, buffer}}, {reach, 0.12f, {buffer}}});
    AddOwnSequence(w, &own, "diveKick", {{crouch, 0.1f, {}}, {dive, 0.5f, {kickHit}}});
    AddOwnSequence(w, &own, "kickLand", {{dive, 0.1f, {}}, {crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "kickRebound", {{raised, 0.1f, {kickHit}}, {reach, 0.2f, {kickHit}}});
    AddOwnSequence(w, &own, "deathFlip", {{crouch, 0.1f, {}}, {raised, 0.1f, {}}, {dive, 0.1f, {}}});
    AddOwnSequence(w, &own, "teleport", {{crouch, 0.1f, {}}, {raised, 0.1f, {}}});
    AddOwnSequence(w, &own, "teleportFlame", {{flame, 0.06f, {}}, {flameSmall, 0.06f, {}}});
    AddOwnSequence(w, &own, "wallGrab", {{grab, 0.2f, {}}});
    // The boomerang's own sequences; its body is the "world_collision_boom" box.
    const int32_t spinA = RiririBoomerang(w, 16, true), spinB = RiririBoomerang(w, 12, false);
    const Node boomBody = Node::Rect("world_collision_boom", 0.0f, 0.0f, 6.0f, 4.0f);
    const Node boomHit = Node::Rect("attack_collision", 0.0f, 0.0f, 7.0f, 5.0f);
    const Node boomDefence = Node::Rect("defense_collision", 0.0f, 0.0f, 7.0f, 5.0f);
    AddOwnSequence(
        w, &own, "boomerangSpin",
        {{spinA, 0.05f, {boomBody, boomHit, boomDefence}}, {spinB, 0.05f, {boomBody, boomHit, boomDefence}}});
    AddOwnSequence(w, &own, "boomerangEmbed", {{spinA, 0.2f, {boomBody}}});
    AddOwnSequence(w, &own, "boomerangPulse", {{flame, 0.06f, {boomBody}}, {spinA, 0.06f, {boomBody}}});
    AddOwnSequence(w, &own, "boomerangOutro", {{spinB, 0.05f, {boomBody}}, {flameSmall, 0.05f, {boomBody}}});
    AddOwnSequence(w, &own, "wallProjectile",
                   {{AddRingFrame(w, 10, kRiririGlow, 3), 0.05f, {boomHit}},
                    {AddRingFrame(w, 8, kRiririGlow, 2), 0.05f, {boomHit}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kRiririTrim), error);
}

}  // namespace tbSampleRiririFighter
