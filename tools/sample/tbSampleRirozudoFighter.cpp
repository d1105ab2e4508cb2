#include "tbSampleRirozudoFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleRirozudoFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kRirozudoBrass = tbSampleAssets::PaletteColour(3), kRirozudoSteel = tbSampleAssets::PaletteColour(7);

std::vector<uint8_t> CoinBundle() {
    Writer w;
    const int32_t s = w.AddSequence("roll");
    const Node hit = Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f);
    for (int32_t size : {8, 6, 8, 6})
        w.AddEntryNode(s, w.AddSequenceFrame(s, AddRingFrame(w, size, kRirozudoBrass, 2), 0.05f), hit);
    return w.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t aim = AddPoseFrame(w, 0, 2, 16), hold = AddPoseFrame(w, 0, 2, 20), crouch = AddPoseFrame(w, -3, 1, 0),
                  up = AddPoseFrame(w, 3, 1, 4), slam = AddPoseFrame(w, -4, 3, 0), run = AddPoseFrame(w, -1, 4, 6);
    const Node gun = Node::Point("gun_point", 20.0f, 4.0f);
    const Node gunUp = Node::Point("gun_point", 2.0f, 20.0f);
    const Node shoot = Node::Bool("shoot", true);
    // A link of his chain, the piece a knocked-out chain scatters into.
    AddOwnSequence(w, &own, "chainLink", {{AddRingFrame(w, 6, kRirozudoSteel, 2), 1.0f, {}}});
    // Forward and up, on the ground and in the air: a wind-up frame, the firing frame, a hold.
    for (const char* name : {"shootFwd", "shootFwdAir"})
        AddOwnSequence(w, &own, name, {{aim, 0.05f, {gun}}, {aim, 0.1f, {gun, shoot}}, {hold, 0.1f, {gun}}});
    for (const char* name : {"shootUp", "shootUpAir"})
        AddOwnSequence(w, &own, name, {{up, 0.05f, {gunUp}}, {up, 0.1f, {gunUp, shoot}}, {up, 0.1f, {gunUp}}});
    for (const char* name : {"shootFwdHold", "shootFwdAirHold", "shootDown", "shootDownHold"})
        AddOwnSequence(w, &own, name, {{hold, 0.2f, {gun}}, {hold, 0.2f, {gun}}});
    for (const char* name : {"shootUpHold", "shootUpAirHold"})
        AddOwnSequence(w, &own, name, {{up, 0.2f, {gunUp}}, {up, 0.2f, {gunUp}}});
    for (const char* name : {"shootFwdWithdraw", "shootFwdAirWithdraw"})
        AddOwnSequence(w, &own, name, {{hold, 0.1f, {gun}}, {aim, 0.1f, {gun}}});
    for (const char* name : {"shootFwdAnchor", "shootFwdAirAnchor"})
        AddOwnSequence(w, &own, name,
                       {{w.AddFrame(Writer::SolidPicture(6, 4, kRirozudoSteel), -3.0f, -2.0f), 0.1f, {}}});
    const Node swing = Node::Rect("attack_collision", 16.0f, 4.0f, 10.0f, 8.0f);
    const Node bubble = Node::Bool("bubble", true);
    for (const char* name : {"shootFwdProjectile", "shootFwdAirProjectile"})
        AddOwnSequence(w, &own, name,
                       {{aim, 0.05f, {gun, bubble}},
                        {aim, 0.05f, {gun, bubble, swing}},
                        {hold, 0.1f, {gun, shoot, swing}},
                        {hold, 0.1f, {gun}}});
    const Node slamHit = Node::Rect("attack_collision", 0.0f, -14.0f, 10.0f, 6.0f);
    AddOwnSequence(w, &own, "groundSlamIntro", {{crouch, 0.1f, {slamHit}}, {slam, 0.1f, {slamHit}}});
    AddOwnSequence(w, &own, "groundSlamImpact", {{slam, 0.1f, {slamHit}}, {slam, 0.15f, {}}});
    AddOwnSequence(w, &own, "moveFwd", {{run, 0.1f, {}}, {aim, 0.1f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{aim, 0.1f, {swing}}, {hold, 0.15f, {swing}}, {crouch, 0.1f, {}}});
    // The anchor and a link of its chain.
    const int32_t a = w.AddSequence("anchor");
    own.push_back("anchor");
    w.AddEntryNode(a,
                   w.AddSequenceFrame(a, w.AddFrame(Writer::SolidPicture(16, 16, kRirozudoSteel), -8.0f, -8.0f), 0.2f),
                   Node::Rect("attack_collision", 0.0f, 0.0f, 8.0f, 8.0f));
    AddOwnSequence(w, &own, "chain", {{AddRingFrame(w, 6, kRirozudoSteel, 1), 0.2f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kCoinBundle, CoinBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kRirozudoBrass), error);
}

}  // namespace tbSampleRirozudoFighter
