#include "tbSampleReaperFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleReaperCurios.h"
#include "tbToolFiles.h"

namespace tbSampleReaperFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kReaperBlade = tbSampleAssets::PaletteColour(5), kReaperGlow = tbSampleAssets::PaletteColour(6);

/// A bar of `length` pixels tilted along the dash diagonal, up or down.
int32_t ReaperStreak(Writer& w, int32_t length, bool up, uint32_t colour) {
    const int32_t height = length * 3 / 4 + 2;
    Writer::Picture p = Writer::SolidPicture(length, height, 0);
    for (int32_t x = 0; x < length; ++x) {
        const int32_t y = up ? height - 2 - x * 3 / 4 : x * 3 / 4;
        for (int32_t t = 0; t < 2; ++t) p.pixels[size_t((y + t) * length + x)] = colour;
    }
    return w.AddFrame(p, -length * 0.5f, -height * 0.5f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), raised = AddPoseFrame(w, 2, 0, 6),
                  dive = AddPoseFrame(w, -4, 0, 10), cling = AddPoseFrame(w, 0, 0, 2), sit = AddPoseFrame(w, -8, 2, 0);
    const int32_t spinA = AddRingFrame(w, 26, kReaperBlade, 3), spinB = AddRingFrame(w, 22, kReaperBlade, 2);
    const Node slashHit = Node::Rect("attack_collision", 14.0f, 14.0f, 12.0f, 8.0f);
    const Node dashHit = Node::Rect("attack_collision", 6.0f, 14.0f, 12.0f, 12.0f);
    const Node kickHit = Node::Rect("attack_collision", 6.0f, 10.0f, 8.0f, 8.0f);
    const Node buffer = Node::Bool("buffer", true), bufferAttack = Node::Bool("bufferAttack", true),
               cancel = Node::Bool("cancel", true), guard = Node::Bool("guard", true);
    AddOwnSequence(w, &own, "slashStanding",
                   {{crouch, 0.05f, {guard}},
                    {swing, 0.1f, {slashHit, bufferAttack}},
                    {reach, 0.1f, {buffer, cancel}},
                    {crouch, 0.08f, {buffer, cancel}}});
    const Node throwPoint = Node::Point("projectile_point", 24.0f, 18.0f);
    for (const char* name : {"useItem", "useItemAir"})
        AddOwnSequence(w, &own, name,
                       {{crouch, 0.08f, {throwPoint}},
                        {reach, 0.12f, {throwPoint, Node::Bool("projectile", true)}},
                        {swing, 0.15f, {throwPoint}}});
    // The base's air jump pose, which the hover takes over.
    AddOwnSequence(w, &own, "jumpAirStart", {{raised, 0.1f, {}}});
    AddOwnSequence(w, &own, "flyIntro", {{raised, 0.06f, {}}, {spinB, 0.06f, {}}});
    AddOwnSequence(w, &own, "fly", {{raised, 0.1f, {}}, {reach, 0.1f, {}}});
    AddOwnSequence(w, &own, "dashSlashStart", {{crouch, 0.1f, {}}, {dive, 0.1f, {}}});
    AddOwnSequence(w, &own, "dashSlashUp", {{reach, 0.1f, {dashHit}}, {swing, 0.5f, {dashHit}}});
    AddOwnSequence(w, &own, "dashSlashDown", {{dive, 0.1f, {dashHit}}, {swing, 0.5f, {dashHit}}});
    AddOwnSequence(w, &own, "dashSlashLand", {{dive, 0.1f, {}}, {crouch, 0.12f, {}}});
    for (const char* name : {"dashSlashAimUpRise", "dashSlashAimUpFall"})
        AddOwnSequence(w, &own, name, {{raised, 0.2f, {}}});
    for (const char* name : {"dashSlashAimDownRise", "dashSlashAimDownFall"})
        AddOwnSequence(w, &own, name, {{dive, 0.2f, {}}});
    AddOwnSequence(w, &own, "spin", {{spinA, 0.05f, {}}, {spinB, 0.05f, {}}});
    AddOwnSequence(w, &own, "scytheSpin", {{spinA, 0.05f, {}}, {spinB, 0.05f, {}}, {spinA, 0.05f, {}}});
    // The climb: a grip, four pulls up, the top-out pair, the kick off the wall and its fall.
    {
        const Node climb = Node::Bool("climb", true), offWall = Node::Bool("offWall", true),
                   aerial = Node::Bool("aerial", true);
        const int32_t s = w.AddSequence("wallClimb");
        own.push_back("wallClimb");
        const struct {
            int32_t frame;
            float seconds;
            std::initializer_list<Node> nodes;
        } frames[kWallClimbFrames] = {{cling, 0.05f, {aerial}},
                                      {cling, 0.05f, {}},
                                      {raised, 0.08f, {climb, kickHit}},
                                      {reach, 0.08f, {climb, kickHit}},
                                      {raised, 0.08f, {climb, kickHit}},
                                      {reach, 0.08f, {climb, kickHit}},
                                      {cling, 0.08f, {}},
                                      {cling, 0.08f, {}},
                                      {dive, 0.1f, {offWall}},
                                      {dive, 0.15f, {offWall}}};
        for (const auto& f : frames) {
            const int32_t e = w.AddSequenceFrame(s, f.frame, f.seconds);
            for (const Node& n : f.nodes) w.AddEntryNode(s, e, n);
        }
    }
    AddOwnSequence(w, &own, "wallClimbEnd", {{raised, 0.08f, {}}, {reach, 0.08f, {}}});
    AddOwnSequence(w, &own, "locketSitIntro", {{crouch, 0.1f, {}}, {sit, 0.1f, {}}});
    AddOwnSequence(w, &own, "locketSit", {{sit, 0.4f, {}}});
    AddOwnSequence(w, &own, "locketSitOutro", {{sit, 0.1f, {}}, {crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "deathCloak", {{cling, 0.2f, {}}, {crouch, 0.2f, {}}});
    AddOwnSequence(w, &own, "deathFall", {{dive, 0.2f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> GlowBundle(bool alternate) {
    Writer w;
    const uint32_t colour = alternate ? kReaperBlade : kReaperGlow;
    const int32_t upLong = ReaperStreak(w, 24, true, colour), downLong = ReaperStreak(w, 24, false, colour);
    const int32_t upShort = ReaperStreak(w, 12, true, colour), downShort = ReaperStreak(w, 12, false, colour);
    // The large target's single piece, and the tip and end of a smaller one, each with its intro
    // and outro.
    for (const char* up :
         {"up", "upIntro", "upOutro", "upTip", "upTipIntro", "upTipOutro", "upEnd", "upEndIntro", "upEndOutro"})
        AddOwnSequence(w, nullptr, up, {{upLong, 0.06f, {}}, {upShort, 0.06f, {}}});
    for (const char* down : {"down", "downIntro", "downOutro", "downTip", "downTipIntro", "downTipOutro", "downEnd",
                             "downEndIntro", "downEndOutro"})
        AddOwnSequence(w, nullptr, down, {{downLong, 0.06f, {}}, {downShort, 0.06f, {}}});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    Writer parry;
    AddOwnSequence(
        parry, nullptr, "Default",
        {{AddRingFrame(parry, 28, kReaperBlade, 3), 0.06f, {}}, {AddRingFrame(parry, 20, kReaperBlade, 2), 0.06f, {}}});
    const std::vector<uint8_t> parryBundle = parry.Build();
    // The battle sickle is the hero's own picture.
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kSickleBundle, tbSampleReaperCurios::ThrowingScytheBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGlowBundle, GlowBundle(false), error) &&
           tbToolFiles::Write(folder + "/" + kGlowBundleAlt, GlowBundle(true), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, parryBundle, error) &&
           tbToolFiles::Write(folder + "/" + kParryBundleAlt, parryBundle, error);
}

}  // namespace tbSampleReaperFighter
