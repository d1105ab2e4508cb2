#include "tbSampleSpadeFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleSpadeFighter {
namespace {

using SpadeWriter = tbAnbBundleWriter;
using SpadeNode = SpadeWriter::Node;

const uint32_t kSpadeSnow = 0xfff0f8ffu, kSpadeSteel = tbSampleAssets::PaletteColour(8);

}  // namespace

std::vector<uint8_t> FighterBundle() {
    using tbSampleBattleGym::AddOwnSequence;
    using tbSampleBattleGym::AddPoseFrame;
    SpadeWriter w;
    std::vector<std::string> own;
    const int32_t wind = AddPoseFrame(w, 0, 2, 4), swing = AddPoseFrame(w, 0, 2, 22),
                  crouch = AddPoseFrame(w, -3, 1, 0), lunge = AddPoseFrame(w, -1, 5, 12),
                  kick = AddPoseFrame(w, 0, 6, 2);
    const SpadeNode hit = SpadeNode::Rect("attack_collision", 18.0f, 0.0f, 16.0f, 10.0f);
    for (const char* name : {"digSlash", "digSlashAir"})
        AddOwnSequence(
            w, &own, name,
            {{wind, 0.05f, {}}, {wind, 0.05f, {}}, {swing, 0.08f, {hit}}, {swing, 0.08f, {hit}}, {wind, 0.1f, {}}});
    const SpadeNode below = SpadeNode::Rect("attack_collision", 0.0f, -14.0f, 8.0f, 8.0f);
    AddOwnSequence(w, &own, "downThrust", {{crouch, 0.2f, {below}}, {crouch, 0.2f, {below}}});
    AddOwnSequence(w, &own, "downThrustLand", {{crouch, 0.1f, {}}});
    for (const char* name : {"dashAntic", "dashIntro", "dash", "skid"})
        AddOwnSequence(w, &own, name, {{lunge, 0.1f, {hit}}});
    AddOwnSequence(w, &own, "jumpIntro", {{crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "hitWall", {{crouch, 0.2f, {}}, {wind, 0.2f, {}}});
    AddOwnSequence(w, &own, "kick",
                   {{wind, 0.05f, {}},
                    {kick, 0.1f, {hit, SpadeNode::Bool("projectile", true)}},
                    {kick, 0.1f, {SpadeNode::Bool("buffer", true)}}});
    AddOwnSequence(w, &own, "kickEffect", {{tbSampleBattleGym::AddRingFrame(w, 10, kSpadeSnow, 2), 0.1f, {}}});
    AddOwnSequence(w, &own, "taunt2Intro", {{swing, 0.1f, {}}});
    AddOwnSequence(w, &own, "taunt2", {{swing, 0.2f, {}}, {wind, 0.2f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{swing, 0.1f, {hit}}, {wind, 0.15f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> SnowballBundle() {
    SpadeWriter w;
    const SpadeNode body = SpadeNode::Rect("world_collision", 0.0f, 0.0f, 8.0f, 8.0f);
    const int32_t roll = w.AddSequence("roll");
    for (int32_t k = 0; k < 2; ++k)
        w.AddEntryNode(
            roll,
            w.AddSequenceFrame(roll, tbSampleBattleGym::AddRingFrame(w, 16, k ? kSpadeSteel : kSpadeSnow, 8), 0.1f),
            body);
    const int32_t burst = w.AddSequence("explode");
    for (int32_t k = 0; k < 3; ++k)
        w.AddEntryNode(burst,
                       w.AddSequenceFrame(burst, tbSampleBattleGym::AddRingFrame(w, 18 + 6 * k, kSpadeSnow, 2), 0.08f),
                       body);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kSnowballBundle, SnowballBundle(), error);
}

}  // namespace tbSampleSpadeFighter
