#include "tbSampleHatFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleHatFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kHatBrim = tbSampleAssets::PaletteColour(3), kHatShine = tbSampleAssets::PaletteColour(5);

/// A flat piece `width` x `height` pixels of one colour, centred on the frame's origin.
int32_t HatBlock(Writer& w, int32_t width, int32_t height, uint32_t colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

/// One orbiting hat's bundle: a single looping sequence.
std::vector<uint8_t> HatBundle(const char* sequence, int32_t width, uint32_t colour) {
    Writer w;
    AddOwnSequence(w, nullptr, sequence, {{HatBlock(w, width, 6, colour), 0.1f, {}}});
    return w.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t stand = AddPoseFrame(w, 0, 0, 0), crouch = AddPoseFrame(w, -3, 1, 0),
                  reach = AddPoseFrame(w, 0, 2, 16), swing = AddPoseFrame(w, -1, 3, 12),
                  raised = AddPoseFrame(w, 2, 0, 6), stride = AddPoseFrame(w, -1, 3, 2),
                  fall = AddPoseFrame(w, 2, 2, 4), guard = AddPoseFrame(w, -2, 1, 5);
    const Node toss = Node::Point("projectile", 10.0f, 18.0f);
    const Node buffer = Node::Bool("buffer", true), cancel = Node::Bool("cancel", true);
    const Node slashHit = Node::Rect("attack_collision", 14.0f, 14.0f, 12.0f, 6.0f);
    const Node caneHit = Node::Rect("attack_collision", 0.0f, -2.0f, 6.0f, 4.0f);
    // The fancy form's moves.
    for (const char* name : {"fancyThrowCup", "fancyThrowCupAir"})
        AddOwnSequence(w, &own, name,
                       {{crouch, 0.06f, {}}, {reach, 0.1f, {toss, buffer}}, {swing, 0.12f, {buffer, cancel}}});
    AddOwnSequence(w, &own, "fancySeriesFallThrow",
                   {{raised, 0.06f, {}}, {reach, 0.1f, {toss, buffer}}, {swing, 0.1f, {cancel}}});
    AddOwnSequence(w, &own, "fancySeriesFall", {{fall, 0.2f, {}}});
    AddOwnSequence(w, &own, "fancySeriesJumpBack", {{raised, 0.1f, {}}, {fall, 0.1f, {}}});
    AddOwnSequence(w, &own, "fancySeriesJumpBackThrow", {{reach, 0.1f, {toss}}, {swing, 0.1f, {}}});
    for (const char* name : {"fancyThrowSaucer", "fancyThrowSaucerAir"})
        AddOwnSequence(w, &own, name, {{crouch, 0.1f, {}}, {reach, 0.12f, {toss}}, {swing, 0.12f, {}}});
    AddOwnSequence(w, &own, "fancyCaneBounceFall", {{fall, 0.1f, {caneHit}}});
    AddOwnSequence(w, &own, "fancyCaneBounceRise", {{raised, 0.1f, {caneHit}}});
    AddOwnSequence(w, &own, "fancyCaneBounceContact", {{crouch, 0.08f, {caneHit}}});
    AddOwnSequence(w, &own, "fancyCaneBounceWall", {{guard, 0.1f, {}}});
    // The military form's moves.
    AddOwnSequence(w, &own, "militarySlash",
                   {{crouch, 0.05f, {}}, {swing, 0.1f, {slashHit, cancel}}, {reach, 0.12f, {}}});
    AddOwnSequence(w, &own, "militarySlashAir", {{raised, 0.05f, {}}, {swing, 0.25f, {slashHit}}, {reach, 0.12f, {}}});
    AddOwnSequence(w, &own, "militarySlashAirLand", {{crouch, 0.1f, {}}});
    for (const char* name : {"militaryJavelinThrow", "militaryJavelinThrowAir"})
        AddOwnSequence(w, &own, name, {{raised, 0.1f, {}}, {reach, 0.1f, {toss}}, {swing, 0.15f, {}}});
    // The hat swap and the line-up.
    for (const char* name : {"removeHatFancy", "removeHatMilitary"})
        AddOwnSequence(w, &own, name, {{raised, 0.1f, {}}, {stand, 0.1f, {}}});
    AddOwnSequence(w, &own, "summonHats", {{raised, 0.25f, {}}, {guard, 0.25f, {}}});
    for (const char* name : {"summonHatsGrabFancy", "summonHatsGrabMilitary", "summonHatsGrabHelmet"})
        AddOwnSequence(w, &own, name, {{raised, 0.08f, {}}, {reach, 0.08f, {}}, {stand, 0.1f, {}}});
    AddOwnSequence(w, &own, "hatlessIdle", {{stand, 0.3f, {}}});
    for (const char* name :
         {"taunt", "tauntUp", "militaryTauntIntro", "militaryTaunt", "militaryTauntUpIntro", "militaryTauntUp"})
        AddOwnSequence(w, &own, name, {{raised, 0.15f, {}}, {stand, 0.15f, {}}});
    // The gold-armour poses of the story scenes.
    AddOwnSequence(w, &own, "idleWithHelmet", {{stand, 0.3f, {}}});
    AddOwnSequence(w, &own, "zerodivozIdle", {{guard, 0.3f, {}}});
    AddOwnSequence(w, &own, "zerodivozThrustReady", {{crouch, 0.2f, {}}});
    AddOwnSequence(w, &own, "zerodivozThrust", {{reach, 0.1f, {slashHit}}});
    // The military twins of the base poses.
    AddOwnSequence(w, &own, "militaryIdle", {{guard, 0.3f, {}}, {stand, 0.3f, {}}});
    AddOwnSequence(w, &own, "militaryIdleDown", {{crouch, 0.3f, {}}});
    AddOwnSequence(w, &own, "militaryFall", {{fall, 0.2f, {}}});
    AddOwnSequence(w, &own, "militaryInchOut", {{stride, 0.06f, {}}, {stand, 0.06f, {}}});
    AddOwnSequence(w, &own, "militaryRun", {{stride, 0.08f, {}}, {stand, 0.08f, {}}});
    AddOwnSequence(w, &own, "militaryJumpIntro", {{crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "jumpIntro", {{crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "idleDown", {{crouch, 0.3f, {}}});
    AddOwnSequence(w, &own, "militaryJumpRise", {{raised, 0.2f, {}}});
    AddOwnSequence(w, &own, "militaryGetHit", {{stride, 0.2f, {}}});
    AddOwnSequence(w, &own, "militarySkid", {{stride, 0.2f, {}}});
    for (const char* name :
         {"militaryParry", "militaryParryAir", "militaryParryAttackIntro", "militaryParryAttackIntroAir",
          "parryAttackIntroAir", "militaryParryRecover", "militaryParryRecoverAir"})
        AddOwnSequence(w, &own, name, {{guard, 0.1f, {}}});
    AddOwnSequence(w, &own, "militaryStunned", {{stride, 0.12f, {}}, {guard, 0.12f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> TeaCupBundle() {
    Writer w;
    const Node hit = Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 4.0f);
    const Node body = Node::Rect("defense_collision", 0.0f, 0.0f, 4.0f, 4.0f);
    AddOwnSequence(
        w, nullptr, "teaCup",
        {{HatBlock(w, 8, 8, kHatShine), 0.08f, {hit, body}}, {HatBlock(w, 7, 8, kHatShine), 0.08f, {hit, body}}});
    AddOwnSequence(
        w, nullptr, "teaSaucer",
        {{HatBlock(w, 16, 4, kHatBrim), 0.06f, {hit, body}}, {HatBlock(w, 12, 4, kHatBrim), 0.06f, {hit, body}}});
    return w.Build();
}

std::vector<uint8_t> JavelinBundle() {
    Writer w;
    const Node body = Node::Rect("world_collision", 0.0f, 0.0f, 3.0f, 3.0f);
    const Node hit = Node::Rect("attack_collision", 0.0f, 0.0f, 9.0f, 2.0f);
    const Node defence = Node::Rect("defense_collision", 0.0f, 0.0f, 9.0f, 3.0f);
    // Frame 0 is the shaft level, frame 1 diagonal.
    const int32_t level = HatBlock(w, 20, 3, kHatBrim), diagonal = HatBlock(w, 14, 14, kHatBrim);
    AddOwnSequence(w, nullptr, "javelin",
                   {{level, 0.1f, {body, hit, defence}}, {diagonal, 0.1f, {body, hit, defence}}});
    AddOwnSequence(w, nullptr, "straight", {{HatBlock(w, 3, 20, kHatBrim), 0.1f, {body, defence}}});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kTeaCupBundle, TeaCupBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kJavelinBundle, JavelinBundle(), error) &&
           tbToolFiles::Write(folder + "/battle/btHatRuzezeFancyHat.anb", HatBundle("fancyHat", 12, kHatShine),
                              error) &&
           tbToolFiles::Write(folder + "/battle/btHatRuzezeMilitaryHat.anb", HatBundle("militaryHat", 10, kHatBrim),
                              error) &&
           tbToolFiles::Write(folder + "/battle/btHatRuzezeZerodivozHelmet.anb",
                              HatBundle("zerodivozHelmet", 12, kHatBrim), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kHatShine), error);
}

}  // namespace tbSampleHatFighter
