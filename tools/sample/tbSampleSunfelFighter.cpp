#include "tbSampleSunfelFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleSunfelFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kSunfelFlame = tbSampleAssets::PaletteColour(6), kSunfelSoil = tbSampleAssets::PaletteColour(4);

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), claw = AddPoseFrame(w, -1, 3, 14),
                  flat = AddPoseFrame(w, -8, 2, 8), low = AddPoseFrame(w, -12, 1, 0), pile = AddPoseFrame(w, -14, 3, 0),
                  leap = AddPoseFrame(w, 2, 1, 6);
    const Node clawHit = Node::Rect("attack_collision", 14.0f, 8.0f, 12.0f, 8.0f);
    const Node slideHit = Node::Rect("attack_collision", 12.0f, -8.0f, 14.0f, 6.0f);
    const Node diveHit = Node::Rect("attack_collision", 0.0f, -12.0f, 10.0f, 10.0f);
    const Node eruptHit = Node::Rect("attack_collision", 0.0f, 6.0f, 14.0f, 16.0f);
    AddOwnSequence(w, &own, "slash",
                   {{crouch, 0.05f, {Node::Bool("buffer", true)}},
                    {claw, 0.1f, {clawHit, Node::Bool("motion", true)}},
                    {claw, 0.1f, {clawHit, Node::Bool("motion", true)}},
                    {crouch, 0.1f, {Node::Bool("cancel", true)}}});
    AddOwnSequence(w, &own, "slideStart", {{crouch, 0.05f, {}}, {flat, 0.1f, {Node::Bool("motion", true)}}});
    AddOwnSequence(w, &own, "slide", {{flat, 0.1f, {slideHit}}, {flat, 0.1f, {slideHit}}});
    AddOwnSequence(w, &own, "slideBounce", {{leap, 0.1f, {}}, {crouch, 0.15f, {}}});
    AddOwnSequence(w, &own, "diveStart", {{leap, 0.1f, {}}, {low, 0.1f, {Node::Bool("diving", true)}}});
    AddOwnSequence(
        w, &own, "diveStartAttack",
        {{leap, 0.15f, {diveHit}}, {leap, 0.15f, {diveHit}}, {low, 0.1f, {diveHit, Node::Bool("diving", true)}}});
    AddOwnSequence(w, &own, "dive", {{low, 0.05f, {}}, {pile, 0.05f, {}}, {pile, 0.05f, {Node::Bool("move", true)}}});
    AddOwnSequence(w, &own, "diveLand", {{low, 0.1f, {}}, {crouch, 0.15f, {}}});
    AddOwnSequence(w, &own, "digPile3", {{pile, 0.1f, {}}, {low, 0.1f, {}}});
    AddOwnSequence(w, &own, "digPile5", {{pile, 0.1f, {}}, {pile, 0.1f, {}}});
    AddOwnSequence(w, &own, "digPileExit", {{low, 0.05f, {eruptHit}}, {crouch, 0.05f, {eruptHit}}});
    AddOwnSequence(w, &own, "flameJump", {{leap, 0.1f, {eruptHit}}, {leap, 0.1f, {eruptHit}}});
    AddOwnSequence(w, &own, "flameLand", {{crouch, 0.1f, {}}, {crouch, 0.1f, {}}});
    // The debris rules pick one of the clods' two frames at random.
    AddOwnSequence(w, &own, "dirtParticles",
                   {{AddRingFrame(w, 4, kSunfelSoil, 2), 0.1f, {}}, {AddRingFrame(w, 6, kSunfelSoil, 3), 0.1f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{claw, 0.1f, {clawHit}}, {claw, 0.15f, {clawHit}}, {crouch, 0.1f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> ParryBundle() {
    Writer w;
    const int32_t big = AddRingFrame(w, 28, kSunfelFlame, 3), small = AddRingFrame(w, 18, kSunfelSoil, 2);
    const int32_t s = w.AddSequence("Default");
    w.AddSequenceFrame(s, big, 0.1f);
    w.AddSequenceFrame(s, small, 0.1f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, ParryBundle(), error);
}

}  // namespace tbSampleSunfelFighter
