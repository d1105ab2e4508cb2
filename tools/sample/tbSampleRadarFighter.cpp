#include "tbSampleRadarFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleRadarBoss.h"
#include "tbToolFiles.h"

namespace tbSampleRadarFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kRadarLeather = tbSampleAssets::PaletteColour(6), kRadarSpark = tbSampleAssets::PaletteColour(11);

/// A bundle of one-frame sequences of a solid picture, each with a hit box of its size.
std::vector<uint8_t> RadarPlainBundle(std::initializer_list<const char*> names, int32_t w, int32_t h, uint32_t colour) {
    Writer b;
    for (const char* name : names) {
        const int32_t s = b.AddSequence(name);
        const int32_t f = b.AddFrame(Writer::SolidPicture(w, h, colour), -w * 0.5f, -h * 0.5f);
        b.AddEntryNode(s, b.AddSequenceFrame(s, f, 0.1f),
                       Node::Rect("attack_collision", 0.0f, 0.0f, w * 0.5f, h * 0.5f));
    }
    return b.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t wind = AddPoseFrame(w, 0, 2, 4), lash = AddPoseFrame(w, 0, 2, 22), crouch = AddPoseFrame(w, -3, 1, 0),
                  ball = AddRingFrame(w, 18, kRadarLeather, 4), power = AddPoseFrame(w, 2, 3, 2);
    const Node whip = Node::Point("whip_point", 8.0f, 6.0f);
    const Node lashHit = Node::Rect("attack_collision", 60.0f, 0.0f, 50.0f, 6.0f);
    for (const char* name : {"whipAttack", "whipAttackAir"})
        AddOwnSequence(w, &own, name, {{wind, 0.08f, {whip}}, {lash, 0.12f, {whip, lashHit}}, {wind, 0.1f, {whip}}});
    const Node dropHit = Node::Rect("attack_collision", 0.0f, -12.0f, 8.0f, 8.0f);
    AddOwnSequence(w, &own, "dropAttack", {{crouch, 0.1f, {dropHit}}, {crouch, 0.1f, {dropHit}}});
    AddOwnSequence(w, &own, "dropLand", {{crouch, 0.1f, {}}, {wind, 0.1f, {}}});
    for (const char* name : {"ballOutro", "ballOutroAir"})
        AddOwnSequence(w, &own, name, {{ball, 0.1f, {}}, {crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "ballMode", {{ball, 0.05f, {}}, {AddRingFrame(w, 16, kRadarLeather, 4), 0.05f, {}}});
    AddOwnSequence(w, &own, "powerUpTransition", {{power, 0.1f, {}}, {power, 0.1f, {}}});
    for (const char* name : {"powerUpIdle", "powerUpIdleAir"}) AddOwnSequence(w, &own, name, {{power, 0.2f, {}}});
    AddOwnSequence(w, &own, "grappleStart",
                   {{wind, 0.1f, {whip}},
                    {lash, 0.1f, {whip, Node::Bool("ring", true)}},
                    {lash, 0.1f, {whip, Node::Bool("ring", true)}}});
    AddOwnSequence(w, &own, "whipSwingForward",
                   {{lash, 0.2f, {whip}}, {lash, 0.2f, {whip, Node::Bool("bounce", true)}}, {wind, 0.2f, {whip}}});
    AddOwnSequence(w, &own, "jumpAirStart", {{wind, 0.1f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{lash, 0.1f, {lashHit}}, {wind, 0.15f, {}}});
    // The whip the fighter swings is the whip boss's, which draws its links and tip from here.
    tbSampleRadarBoss::AddChain(w, kRadarLeather);
    own.push_back("whipSegment");
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) && tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kHookBundle, RadarPlainBundle({"Default"}, 8, 8, kRadarLeather), error) &&
           tbToolFiles::Write(folder + "/" + kBoltBundle,
                              RadarPlainBundle({"lightningBolt", "lightningBoltAngle"}, 6, 20, kRadarSpark), error) &&
           tbToolFiles::Write(folder + "/" + kSpinBundle, RadarPlainBundle({"projectile"}, 12, 12, kRadarSpark),
                              error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kRadarSpark), error);
}

}  // namespace tbSampleRadarFighter
