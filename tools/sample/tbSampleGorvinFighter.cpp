#include "tbSampleGorvinFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleGorvinFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kGorvinShovel = tbSampleAssets::PaletteColour(4), kGorvinEmber = tbSampleAssets::PaletteColour(6);

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), dig = AddPoseFrame(w, -1, 3, 14),
                  swing = AddPoseFrame(w, 0, 2, 18), recover = AddPoseFrame(w, -1, 1, 4),
                  point = AddPoseFrame(w, -4, 0, 2), aim = AddPoseFrame(w, 1, 1, 12);
    const Node digHit = Node::Rect("attack_collision", 14.0f, 10.0f, 12.0f, 8.0f);
    const Node thrustHit = Node::Rect("attack_collision", 0.0f, -18.0f, 6.0f, 8.0f);
    const Node chargeHit = Node::Rect("attack_collision", 16.0f, 12.0f, 14.0f, 10.0f);
    AddOwnSequence(w, &own, "digSlash",
                   {{crouch, 0.05f, {}}, {dig, 0.1f, {digHit}}, {swing, 0.1f, {digHit}}, {recover, 0.12f, {}}});
    AddOwnSequence(w, &own, "downThrust", {{point, 0.1f, {thrustHit}}, {point, 0.1f, {thrustHit}}});
    AddOwnSequence(w, &own, "chargeSlashRelease",
                   {{crouch, 0.05f, {}},
                    {dig, 0.1f, {chargeHit}},
                    {swing, 0.15f, {chargeHit}},
                    {recover, 0.2f, {}},
                    {recover, 0.1f, {Node::Bool("land", true)}}});
    AddOwnSequence(w, &own, "wandShoot",
                   {{crouch, 0.1f, {}},
                    {aim, 0.15f, {Node::Point("projectile", 22.0f, 12.0f)}},
                    {aim, 0.15f, {}},
                    {recover, 0.1f, {}}});
    AddOwnSequence(w, &own, "wandShootEmpty", {{aim, 0.1f, {}}, {recover, 0.15f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{dig, 0.1f, {digHit}}, {swing, 0.15f, {digHit}}, {recover, 0.1f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> ParryBundle() {
    Writer w;
    const int32_t big = AddRingFrame(w, 28, kGorvinEmber, 3), small = AddRingFrame(w, 18, kGorvinShovel, 2);
    const int32_t s = w.AddSequence("idle");
    w.AddSequenceFrame(s, big, 0.1f);
    w.AddSequenceFrame(s, small, 0.1f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, ParryBundle(), error);
}

}  // namespace tbSampleGorvinFighter
