#include "tbSampleZerodivozFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleZerodivozFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kZerodivozIron = tbSampleAssets::PaletteColour(8), kZerodivozScale = tbSampleAssets::PaletteColour(4);

std::vector<uint8_t> AnchorBundle(uint32_t colour) {
    Writer w;
    const int32_t s = w.AddSequence("idle");
    w.AddEntryNode(s, w.AddSequenceFrame(s, AddRingFrame(w, 8, colour, 3), 0.1f),
                   Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f));
    return w.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t ready = AddPoseFrame(w, -1, 2, 2), thrust = AddPoseFrame(w, 0, 3, 24),
                  shield = AddPoseFrame(w, 0, 2, 8), up = AddPoseFrame(w, 2, 2, 4), point = AddPoseFrame(w, -4, 0, 2),
                  toss = AddPoseFrame(w, 1, 2, 10);
    const Node hit = Node::Rect("attack_collision", 18.0f, 4.0f, 14.0f, 4.0f);
    const Node downHit = Node::Rect("attack_collision", 0.0f, -14.0f, 6.0f, 6.0f);
    const Node motion = Node::Bool("motion", true), fall = Node::Bool("fall", true);
    AddOwnSequence(w, &own, "thrustReady", {{ready, 0.1f, {}}});
    AddOwnSequence(w, &own, "thrust", {{thrust, 0.1f, {hit}}, {thrust, 0.1f, {hit}}, {ready, 0.1f, {}}});
    AddOwnSequence(w, &own, "thrustFlurry", {{thrust, 0.1f, {hit, motion}}, {ready, 0.1f, {}}});
    AddOwnSequence(w, &own, "thrustFlurryFinal", {{thrust, 0.1f, {hit, motion}}, {ready, 0.1f, {fall}}});
    AddOwnSequence(w, &own, "thrustRecover", {{ready, 0.15f, {}}, {ready, 0.15f, {}}});
    AddOwnSequence(w, &own, "downThrustIntro", {{point, 0.1f, {}}});
    AddOwnSequence(w, &own, "downThrust", {{point, 0.1f, {downHit}}, {point, 0.1f, {downHit}}});
    const Node anchorAt = Node::Point("anchor_throw", 6.0f, 14.0f), thrown = Node::Bool("projectile", true);
    for (const char* name : {"throw", "throwAir"})
        AddOwnSequence(w, &own, name, {{toss, 0.1f, {anchorAt}}, {toss, 0.1f, {anchorAt, thrown}}, {ready, 0.15f, {}}});
    for (const char* name :
         {"idleDizadi", "runDizadi", "idleDownDizadi", "fallDizadi", "jumpRiseDizadi", "getHitDizadi"})
        AddOwnSequence(w, &own, name, {{shield, 0.2f, {}}, {shield, 0.2f, {}}});
    for (const char* name : {"blockUp", "blockUpJumpRise", "blockUpJumpFall"})
        AddOwnSequence(w, &own, name, {{up, 0.2f, {}}});
    for (const char* name : {"parry", "parryAir", "parryRecover", "parryRecoverAir"})
        AddOwnSequence(w, &own, name, {{shield, 0.1f, {}}, {ready, 0.1f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{thrust, 0.1f, {hit}}, {ready, 0.15f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kAnchorBundle, AnchorBundle(kZerodivozIron), error) &&
           tbToolFiles::Write(folder + "/" + kDragonAnchorBundle, AnchorBundle(kZerodivozScale), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kZerodivozIron), error);
}

}  // namespace tbSampleZerodivozFighter
