#include "tbSamplePumbisFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSamplePumbisFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kPumbisMetal = tbSampleAssets::PaletteColour(5), kPumbisFire = tbSampleAssets::PaletteColour(6),
               kPumbisTread = tbSampleAssets::PaletteColour(3);

/// A filled box `w` x `h` pixels, its bottom `lift` pixels above the origin; its frame index.
int32_t PumbisBlock(Writer& w, int32_t width, int32_t height, uint32_t colour, float lift) {
    Writer::Picture p = Writer::SolidPicture(width, height, colour);
    return w.AddFrame(p, -width * 0.5f, -height - lift);
}

/// The wrench: a bar with an open jaw at one end.
int32_t PumbisWrench(Writer& w, bool turned) {
    const int32_t size = 12;
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    for (int32_t i = 0; i < size; ++i) {
        const int32_t x = turned ? size - 1 - i : i;
        p.pixels[size_t(i * size + x)] = kPumbisMetal;
        if (i + 1 < size) p.pixels[size_t((i + 1) * size + x)] = kPumbisMetal;
    }
    for (int32_t x = 0; x < 4; ++x) p.pixels[size_t(x)] = kPumbisMetal;
    return w.AddFrame(p, -size * 0.5f, -size * 0.5f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), flat = AddPoseFrame(w, -10, 4, 0), run = AddPoseFrame(w, 0, 5, 4),
                  runB = AddPoseFrame(w, 1, 2, 2), rider = AddPoseFrame(w, 2, 0, 6);
    const Node throwPoint = Node::Bool("throw", true);
    const Node tripHit = Node::Rect("attack_collision", 8.0f, 6.0f, 10.0f, 6.0f);
    // The plain throws release at their end; the tank's toss at its "throw" frame.
    for (const char* name : {"throwStart", "throwStartAir"})
        AddOwnSequence(w, &own, name, {{crouch, 0.08f, {}}, {reach, 0.1f, {}}});
    for (const char* name : {"throwStartAttack", "throwStartAttackAir"})
        AddOwnSequence(w, &own, name, {{crouch, 0.08f, {}}, {reach, 0.1f, {throwPoint}}, {swing, 0.12f, {}}});
    for (const char* name : {"throwStanding", "throwAir", "runThrow", "throwAttack"})
        AddOwnSequence(w, &own, name, {{reach, 0.2f, {}}, {swing, 0.2f, {}}});
    AddOwnSequence(w, &own, "trip", {{crouch, 0.1f, {tripHit}}, {flat, 0.3f, {tripHit}}});
    AddOwnSequence(w, &own, "tripLand", {{flat, 0.2f, {}}});
    AddOwnSequence(w, &own, "tripGetUp", {{flat, 0.1f, {}}, {crouch, 0.15f, {}}});
    for (const char* name : {"runFreakOut", "runFreakOutNoWrench", "runFreakOutThrow"})
        AddOwnSequence(w, &own, name, {{run, 0.06f, {}}, {runB, 0.06f, {}}});
    for (const char* name : {"wobble", "wobbleNoWrench"})
        AddOwnSequence(w, &own, name, {{rider, 0.12f, {}}, {crouch, 0.12f, {}}});
    for (const char* name : {"getHitNoWrench", "idleNoWrench", "NoWrench", "idleDownNoWrench", "jumpFallNoWrench",
                             "jumpRiseNoWrench", "runNoWrench", "skidNoWrench", "inchOutNoWrench"})
        AddOwnSequence(w, &own, name, {{rider, 0.2f, {}}, {crouch, 0.2f, {}}});
    // The wrench spins with its own hit and defence boxes.
    const Node wrenchHit = Node::Rect("attack_collision", 0.0f, 0.0f, 6.0f, 6.0f);
    const Node wrenchDefence = Node::Rect("defense_collision", 0.0f, 0.0f, 6.0f, 6.0f);
    AddOwnSequence(w, &own, "wrench",
                   {{PumbisWrench(w, false), 0.05f, {wrenchHit, wrenchDefence}},
                    {PumbisWrench(w, true), 0.05f, {wrenchHit, wrenchDefence}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> GearBundle() {
    Writer w;
    const Node tankHit = Node::Rect("attack_collision", 0.0f, -6.0f, 9.0f, 4.0f);
    const Node tankDefence = Node::Rect("defense_collision", 0.0f, 0.0f, 8.0f, 8.0f);
    const int32_t box = PumbisBlock(w, 16, 16, kPumbisMetal, -8.0f), body = PumbisBlock(w, 18, 12, kPumbisMetal, -6.0f),
                  bodyB = PumbisBlock(w, 18, 11, kPumbisMetal, -6.0f), top = PumbisBlock(w, 14, 6, kPumbisMetal, 4.0f),
                  tread = PumbisBlock(w, 18, 5, kPumbisTread, -6.0f),
                  treadB = PumbisBlock(w, 17, 5, kPumbisTread, -6.0f), flame = AddRingFrame(w, 8, kPumbisFire, 3),
                  flameBig = AddRingFrame(w, 14, kPumbisFire, 4), spark = AddRingFrame(w, 6, kPumbisFire, 1),
                  poof = AddRingFrame(w, 20, kPumbisTread, 3);
    AddOwnSequence(w, nullptr, "box", {{box, 0.1f, {tankHit, tankDefence}}, {body, 0.1f, {tankHit, tankDefence}}});
    AddOwnSequence(w, nullptr, "move", {{body, 0.08f, {tankHit, tankDefence}}, {bodyB, 0.08f, {tankHit, tankDefence}}});
    AddOwnSequence(w, nullptr, "top", {{top, 0.2f, {}}});
    AddOwnSequence(w, nullptr, "sparks", {{spark, 0.05f, {}}, {flame, 0.05f, {}}});
    AddOwnSequence(w, nullptr, "poof", {{poof, 0.08f, {}}, {AddRingFrame(w, 26, kPumbisTread, 2), 0.08f, {}}});
    AddOwnSequence(w, nullptr, "fire", {{flame, 0.05f, {tankHit}}, {spark, 0.05f, {tankHit}}});
    AddOwnSequence(w, nullptr, "fireBig", {{flameBig, 0.05f, {tankHit}}, {flame, 0.05f, {tankHit}}});
    AddOwnSequence(w, nullptr, "bottom",
                   {{tread, 0.06f, {tankHit, tankDefence}}, {treadB, 0.06f, {tankHit, tankDefence}}});
    AddOwnSequence(w, nullptr, "bottomSparks", {{spark, 0.05f, {}}, {flame, 0.05f, {}}});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    Writer bulb;
    AddOwnSequence(
        bulb, nullptr, "idle",
        {{AddRingFrame(bulb, 8, kPumbisFire, 4), 0.1f, {}}, {AddRingFrame(bulb, 10, kPumbisFire, 3), 0.1f, {}}});
    Writer parry;
    AddOwnSequence(
        parry, nullptr, "Default",
        {{AddRingFrame(parry, 28, kPumbisMetal, 3), 0.06f, {}}, {AddRingFrame(parry, 20, kPumbisMetal, 2), 0.06f, {}}});
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGearBundle, GearBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBulbBundle, bulb.Build(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, parry.Build(), error);
}

}  // namespace tbSamplePumbisFighter
