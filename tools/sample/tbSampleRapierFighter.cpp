#include "tbSampleRapierFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleRapierFighter {

std::vector<uint8_t> FighterBundle() {
    using Writer = tbAnbBundleWriter;
    using Node = Writer::Node;
    using tbSampleBattleGym::AddOwnSequence;
    using tbSampleBattleGym::AddPoseFrame;
    Writer w;
    std::vector<std::string> own;
    const int32_t ready = AddPoseFrame(w, -1, 1, 4), thrust = AddPoseFrame(w, 0, 3, 22),
                  fan = AddPoseFrame(w, 0, 1, 10), kick = AddPoseFrame(w, -4, 2, 8);
    const Node lungeHit = Node::Rect("attack_collision", 20.0f, 4.0f, 18.0f, 6.0f);
    const Node kickHit = Node::Rect("attack_collision", 6.0f, -14.0f, 8.0f, 8.0f);
    const Node fanPoint = Node::Point("fan_pos", 12.0f, 4.0f);
    // The ground intro outlasts the lunge's charge and the air one does not, so that a lunge
    // released at once comes out charged on the ground and uncharged in the air.
    AddOwnSequence(w, &own, "attackIntro", {{ready, 0.15f, {}}, {ready, 0.15f, {}}});
    for (const char* name : {"attackAirIntro", "attackLungeIntro", "attackLungeAirIntro"})
        AddOwnSequence(w, &own, name, {{ready, 0.05f, {}}, {ready, 0.05f, {}}});
    for (const char* name : {"attackIntroHold", "attackAirIntroHover", "flyingIdle"})
        AddOwnSequence(w, &own, name, {{ready, 0.1f, {}}, {fan, 0.1f, {}}});
    AddOwnSequence(w, &own, "attackLungeLoop", {{thrust, 0.05f, {lungeHit}}, {thrust, 0.05f, {lungeHit}}});
    AddOwnSequence(w, &own, "attackLungeOutro", {{thrust, 0.1f, {}}, {ready, 0.1f, {}}});
    for (const char* name : {"attackBlowAwayIntro", "attackBlowAwayAirIntro", "attackBlowAway", "attackBlowIn",
                             "attackBlowAwayAir", "attackBlowInAir", "attackBlowAwayOutro", "attackBlowAwayAirOutro"})
        AddOwnSequence(w, &own, name, {{fan, 0.1f, {fanPoint}}, {fan, 0.1f, {fanPoint}}});
    AddOwnSequence(w, &own, "diveKickIntro", {{ready, 0.1f, {}}, {kick, 0.1f, {}}});
    AddOwnSequence(w, &own, "diveKick", {{kick, 0.1f, {kickHit}}, {kick, 0.1f, {kickHit}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{thrust, 0.1f, {lungeHit}}, {ready, 0.1f, {}}});
    for (const char* name : {"taunt2Intro", "taunt2", "taunt2Outro"})
        AddOwnSequence(w, &own, name, {{ready, 0.1f, {}}, {fan, 0.1f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> GleamBundle() { return RingBundle(10); }

std::vector<uint8_t> RingBundle(int size) {
    tbAnbBundleWriter w;
    const int32_t big = tbSampleBattleGym::AddRingFrame(w, size, tbSampleAssets::PaletteColour(7), 2);
    const int32_t small = tbSampleBattleGym::AddRingFrame(w, size * 2 / 3, tbSampleAssets::PaletteColour(7), 1);
    const int32_t s = w.AddSequence("idle");
    w.AddSequenceFrame(s, small, 0.05f);
    w.AddSequenceFrame(s, big, 0.05f);
    w.AddSequenceFrame(s, small, 0.05f);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) && tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kGleamBundle, GleamBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, RingBundle(28), error);
}

}  // namespace tbSampleRapierFighter
