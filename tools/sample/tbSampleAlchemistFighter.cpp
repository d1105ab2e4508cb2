#include "tbSampleAlchemistFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleDebris.h"
#include "tbToolFiles.h"

namespace tbSampleAlchemistFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kAlchemistFlask = tbSampleAssets::PaletteColour(5), kAlchemistSmoke = 0xff909090u;

/// A bundle of one looping sequence of rings.
std::vector<uint8_t> RingBundle(const char* path, const char* sequence, uint32_t colour, int32_t size) {
    Writer w;
    const int32_t big = AddRingFrame(w, size, colour, 3), small = AddRingFrame(w, size * 2 / 3, colour, 2);
    const int32_t s = w.AddSequence(sequence);
    w.AddSequenceFrame(s, big, 0.1f);
    w.AddSequenceFrame(s, small, 0.1f);
    tbSampleDebris::AddPieces(w, path);
    return w.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), raised = AddPoseFrame(w, 2, 0, 6),
                  dive = AddPoseFrame(w, -4, 0, 10);
    const int32_t blast = AddRingFrame(w, 30, kAlchemistFlask, 4);
    const Node throwPoint = Node::Point("throw", 18.0f, 16.0f), cancel = Node::Bool("cancel", true),
               buffer = Node::Bool("buffer", true);
    const Node burstHit = Node::Rect("attack_collision", 0.0f, 14.0f, 16.0f, 18.0f);
    const Node staffHit = Node::Rect("attack_collision", 6.0f, 24.0f, 10.0f, 14.0f);
    AddOwnSequence(w, &own, "burstJet", {{crouch, 0.05f, {}}, {blast, 0.1f, {burstHit}}});
    {
        // Ten frames: the jet joins it at the eighth.
        const int32_t s = w.AddSequence("burstJet2");
        own.push_back("burstJet2");
        for (int32_t i = 0; i < 10; ++i) {
            const int32_t e = w.AddSequenceFrame(s, i % 2 ? dive : raised, 0.06f);
            w.AddEntryNode(s, e, burstHit);
        }
    }
    for (const char* name : {"throwStanding", "throwStandingEnd", "throwAir"})
        AddOwnSequence(w, &own, name,
                       {{crouch, 0.05f, {}},
                        {reach, 0.08f, {throwPoint}},
                        {swing, 0.1f, {cancel, buffer}},
                        {crouch, 0.07f, {buffer}}});
    AddOwnSequence(w, &own, "staffOfSurgingIntro", {{crouch, 0.08f, {}}, {raised, 0.05f, {}}});
    AddOwnSequence(w, &own, "staffOfSurgingRise", {{raised, 0.15f, {staffHit}}, {raised, 0.17f, {staffHit}}});
    AddOwnSequence(w, &own, "staffOfSurgingFall", {{dive, 0.2f, {}}, {raised, 0.2f, {}}});
    for (const char* name : {"parryAttackIntro", "parryAttackIntroAir"})
        AddOwnSequence(w, &own, name, {{crouch, 0.1f, {}}});
    // The parry's counter strikes as every fighter's does: the shove inside the counter's 0.4 s.
    const Node counterHit = Node::Rect("attack_collision", 12.0f, 14.0f, 9.0f, 6.0f);
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{swing, 0.1f, {counterHit}}, {reach, 0.15f, {counterHit}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) && tbToolFiles::MakeDirs(folder + "/effects", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kBombBundle, RingBundle(kBombBundle, "float", kAlchemistFlask, 12),
                              error) &&
           tbToolFiles::Write(folder + "/" + kSmokeBundle, RingBundle(kSmokeBundle, "Default", kAlchemistSmoke, 36),
                              error) &&
           tbToolFiles::Write(folder + "/" + kSmokePoof, RingBundle(kSmokePoof, "Default", kAlchemistSmoke, 14),
                              error) &&
           tbToolFiles::Write(folder + "/" + kSmokePoofVertical,
                              RingBundle(kSmokePoofVertical, "Default", kAlchemistSmoke, 12), error);
}

}  // namespace tbSampleAlchemistFighter
