#include "tbSampleDoderFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleDoderFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kDoderDark = tbSampleAssets::PaletteColour(9), kDoderEarth = tbSampleAssets::PaletteColour(5);

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), dig = AddPoseFrame(w, -1, 3, 14),
                  swing = AddPoseFrame(w, 0, 2, 18), recover = AddPoseFrame(w, -1, 1, 4),
                  point = AddPoseFrame(w, -4, 0, 2), hop = AddPoseFrame(w, 1, 0, 6);
    const Node digHit = Node::Rect("attack_collision", 14.0f, 10.0f, 12.0f, 8.0f);
    const Node waveHit = Node::Rect("attack_collision", 18.0f, 10.0f, 14.0f, 8.0f);
    const Node diveHit = Node::Rect("attack_collision", 0.0f, -18.0f, 6.0f, 8.0f);
    const Node fire = Node::Bool("proj_fire", true);
    AddOwnSequence(w, &own, "digSlash",
                   {{crouch, 0.05f, {}}, {dig, 0.1f, {digHit}}, {swing, 0.1f, {digHit}}, {recover, 0.12f, {}}});
    AddOwnSequence(w, &own, "darkWave",
                   {{crouch, 0.1f, {}}, {swing, 0.1f, {waveHit, fire}}, {swing, 0.1f, {fire}}, {recover, 0.15f, {}}});
    AddOwnSequence(w, &own, "dash", {{hop, 0.15f, {}}, {hop, 0.15f, {}}});
    AddOwnSequence(w, &own, "downThrustAntic", {{crouch, 0.1f, {}}, {point, 0.1f, {}}});
    AddOwnSequence(w, &own, "downThrust", {{point, 0.1f, {diveHit}}, {point, 0.1f, {diveHit}}});
    AddOwnSequence(w, &own, "dirtDigSlash",
                   {{crouch, 0.15f, {}}, {dig, 0.2f, {digHit}}, {swing, 0.2f, {}}, {recover, 0.2f, {}}});
    AddOwnSequence(w, &own, "charge", {{crouch, 0.1f, {}}, {recover, 0.1f, {}}});
    AddOwnSequence(w, &own, "tauntUpIntro", {{recover, 0.1f, {}}, {point, 0.1f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{dig, 0.1f, {digHit}}, {swing, 0.15f, {digHit}}, {recover, 0.1f, {}}});
    // The ball: a dark ring rolling along the ground.
    const int32_t s = w.AddSequence("darkWaveBall");
    own.push_back("darkWaveBall");
    const Node ballHit = Node::Rect("attack_collision", 0.0f, 0.0f, 8.0f, 8.0f);
    w.AddEntryNode(s, w.AddSequenceFrame(s, AddRingFrame(w, 16, kDoderDark, 4), 0.08f), ballHit);
    w.AddEntryNode(s, w.AddSequenceFrame(s, AddRingFrame(w, 14, kDoderEarth, 3), 0.08f), ballHit);
    // The clod he kicks and the spark his ball leaves on contact are drawn from his bundle too.
    AddOwnSequence(w, &own, "dangerDirt",
                   {{w.AddFrame(Writer::SolidPicture(8, 8, kDoderEarth), -4.0f, -4.0f), 0.1f, {}},
                    {w.AddFrame(Writer::SolidPicture(7, 7, kDoderEarth), -3.5f, -3.5f), 0.1f, {}}});
    const int32_t spark = w.AddSequence("darkWaveBallContact");
    own.push_back("darkWaveBallContact");
    for (int32_t size : {10, 16, 22}) w.AddSequenceFrame(spark, AddRingFrame(w, size, kDoderDark, 2), 1.0f / 15.0f);
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kDoderDark), error);
}

}  // namespace tbSampleDoderFighter
