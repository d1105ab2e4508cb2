#include "tbSampleShieldFighter.h"

#include <string>

#include "fighters/btReriruVovade.h"
#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleShieldFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kShieldRim = tbSampleAssets::PaletteColour(4), kShieldFace = tbSampleAssets::PaletteColour(6);

/// A round shield of `size` pixels, filled, its rim a shade darker.
int32_t ShieldDisc(Writer& w, int32_t size) {
    Writer::Picture p = Writer::SolidPicture(size, size, 0);
    const float r = size * 0.5f;
    for (int32_t y = 0; y < size; ++y) {
        for (int32_t x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r, d = dx * dx + dy * dy;
            if (d <= r * r) p.pixels[size_t(y * size + x)] = d >= (r - 2.0f) * (r - 2.0f) ? kShieldRim : kShieldFace;
        }
    }
    return w.AddFrame(p, -size * 0.5f, -size * 0.5f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), raised = AddPoseFrame(w, 2, 0, 6),
                  stand = AddPoseFrame(w, 0, 1, 8), guard = AddPoseFrame(w, -1, 1, 10);
    const int32_t shield = ShieldDisc(w, 24), shieldSmall = ShieldDisc(w, 20);
    const Node punchHit = Node::Rect("attack_collision", 14.0f, 12.0f, 8.0f, 6.0f);
    const Node counterHit = Node::Rect("attack_collision", 12.0f, 14.0f, 9.0f, 6.0f);
    const Node bashHit = Node::Rect("attack_collision", 10.0f, 14.0f, 12.0f, 14.0f);
    const Node throwPoint = Node::Point("throw", 20.0f, 14.0f);
    const Node motion = Node::Bool("motion", true), buffer = Node::Bool("buffer", true);
    // Every shared pose in both variants: the shield-less one drawn a little lower.
    for (const auto& pair : btReriruVovade::kVariants) {
        const std::string name = pair[0];
        // The bashes, punches and the parry's counter are drawn below with their own nodes.
        if (name == "shoulderBash" || name == "shoulderBashUp" || name == "punch" || name == "punchAir" ||
            name.compare(0, 11, "parryAttack") == 0)
            continue;
        AddOwnSequence(w, &own, pair[0], {{stand, 0.15f, {}}, {guard, 0.15f, {}}});
        AddOwnSequence(w, &own, pair[1], {{crouch, 0.15f, {}}, {raised, 0.15f, {}}});
    }
    for (const char* name : {"tossBigDizadi", "tossBigDizadiDown", "tossBigDizadiAir", "tossBigDizadiDownAir"})
        AddOwnSequence(w, &own, name, {{crouch, 0.1f, {}}, {reach, 0.08f, {throwPoint}}, {swing, 0.2f, {}}});
    // The bashes loop; their intros and recoveries play once (the pairs above give both variants).
    for (const char* name : {"shoulderBash", "shoulderBashNoBig", "shoulderBashUp", "shoulderBashUpNoBig"})
        AddOwnSequence(w, &own, name, {{guard, 0.1f, {bashHit}}, {reach, 0.1f, {bashHit}}});
    // The punch steps forward on its fifth frame.
    for (const char* name : {"punch", "punchNoBig", "punchAir", "punchAirNoBig"})
        AddOwnSequence(w, &own, name,
                       {{crouch, 0.05f, {}},
                        {stand, 0.05f, {motion}},
                        {reach, 0.05f, {motion, punchHit}},
                        {reach, 0.05f, {punchHit}},
                        {swing, 0.1f, {buffer}},
                        {stand, 0.1f, {buffer}}});
    // The parry's counter, timed as every fighter's: a 0.1 s wind-up, then the shove that strikes,
    // well inside the counter's 0.4 s (drawn as the idle pair, it never struck anyone).
    for (const char* name :
         {"parryAttackIntro", "parryAttackIntroNoBig", "parryAttackIntroAir", "parryAttackIntroAirNoBig"})
        AddOwnSequence(w, &own, name, {{guard, 0.05f, {}}, {crouch, 0.05f, {}}});
    for (const char* name : {"parryAttack", "parryAttackNoBig", "parryAttackAir", "parryAttackAirNoBig"})
        AddOwnSequence(w, &own, name, {{reach, 0.08f, {counterHit}}, {swing, 0.08f, {counterHit}}});
    for (const char* name : {"block", "blockAir", "blockUp", "blockUpAir", "blockRecover", "blockRecoverAir"})
        AddOwnSequence(w, &own, name, {{guard, 0.15f, {}}});
    // The thrown shield: its body box, and the wobble after a bounce.
    const Node shieldBox = Node::Rect("world_collision_dizadi", 0.0f, 0.0f, 10.0f, 10.0f);
    const Node shieldHit = Node::Rect("attack_collision", 0.0f, 0.0f, 12.0f, 12.0f);
    const Node shieldBody = Node::Rect("defense_collision", 0.0f, 0.0f, 12.0f, 12.0f);
    for (const char* name : {"bigDizadi", "bigDizadiDown"})
        AddOwnSequence(w, &own, name, {{shield, 0.1f, {shieldBox, shieldHit, shieldBody}}});
    AddOwnSequence(w, &own, "bigDizadiWobble",
                   {{shieldSmall, 0.05f, {shieldBox, shieldHit, shieldBody}},
                    {shield, 0.05f, {shieldBox, shieldHit, shieldBody}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    Writer parry;
    const int32_t s = parry.AddSequence("idle");
    parry.AddSequenceFrame(s, AddRingFrame(parry, 28, kShieldFace, 3), 0.1f);
    parry.AddSequenceFrame(s, AddRingFrame(parry, 18, kShieldRim, 2), 0.1f);
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, parry.Build(), error);
}

}  // namespace tbSampleShieldFighter
