#include "tbSampleZovaFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleZovaFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kZovaGold = tbSampleAssets::PaletteColour(5), kZovaTrim = tbSampleAssets::PaletteColour(4);

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), lunge = AddPoseFrame(w, -2, 3, 14),
                  reach = AddPoseFrame(w, 0, 2, 16), raised = AddPoseFrame(w, 2, 0, 6), low = AddPoseFrame(w, -6, 0, 2),
                  ball = AddRingFrame(w, 20, kZovaGold, 5), ballTurn = AddRingFrame(w, 18, kZovaTrim, 4);
    const Node crown = Node::Point("crown", 0.0f, 30.0f);
    const Node bashHit = Node::Rect("attack_collision", 12.0f, 14.0f, 10.0f, 12.0f);
    const Node ballHit = Node::Rect("attack_collision", 0.0f, 10.0f, 11.0f, 11.0f);
    const Node throwPoint = Node::Point("throw", 10.0f, 20.0f);
    const Node buffer = Node::Bool("buffer", true), cancel = Node::Bool("cancel", true);
    AddOwnSequence(w, &own, "shoulderBashStart", {{crouch, 0.07f, {crown}}, {lunge, 0.07f, {crown}}});
    AddOwnSequence(w, &own, "shoulderBash", {{lunge, 0.05f, {crown, bashHit}}, {reach, 0.05f, {crown, bashHit}}});
    for (const char* name : {"shoulderBashStop", "shoulderBashStopAir", "shoulderBashSkid"})
        AddOwnSequence(w, &own, name, {{reach, 0.07f, {crown}}, {crouch, 0.07f, {crown}}});
    AddOwnSequence(w, &own, "rollIntro", {{crouch, 0.05f, {crown}}, {ball, 0.05f, {ballHit}}});
    AddOwnSequence(w, &own, "roll",
                   {{ball, 0.06f, {ballHit}},
                    {ballTurn, 0.06f, {ballHit}},
                    {ball, 0.06f, {ballHit, cancel}},
                    {crouch, 0.1f, {crown, cancel}}});
    AddOwnSequence(w, &own, "spinAttack", {{ball, 0.04f, {ballHit}}, {ballTurn, 0.04f, {ballHit}}});
    AddOwnSequence(w, &own, "cannonballSpin", {{ballTurn, 0.05f, {}}, {ball, 0.05f, {}}});
    AddOwnSequence(w, &own, "throw",
                   {{raised, 0.08f, {crown}}, {reach, 0.1f, {crown, throwPoint}}, {crouch, 0.12f, {crown, buffer}}});
    AddOwnSequence(w, &own, "proclamationIdle", {{raised, 0.3f, {crown}}});
    AddOwnSequence(w, &own, "cry", {{low, 0.2f, {crown}}, {crouch, 0.2f, {crown}}});
    AddOwnSequence(w, &own, "throneRise", {{crouch, 0.1f, {crown}}, {raised, 0.1f, {crown}}});
    AddOwnSequence(w, &own, "throneIdle", {{raised, 0.4f, {crown}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    Writer parry;
    AddOwnSequence(
        parry, nullptr, "trumpets",
        {{AddRingFrame(parry, 30, kZovaGold, 3), 0.06f, {}}, {AddRingFrame(parry, 22, kZovaGold, 2), 0.06f, {}}});
    AddOwnSequence(parry, nullptr, "idle", {{AddRingFrame(parry, 26, kZovaTrim, 2), 0.1f, {}}});
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, parry.Build(), error);
}

}  // namespace tbSampleZovaFighter
