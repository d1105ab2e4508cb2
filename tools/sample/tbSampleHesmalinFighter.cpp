#include "tbSampleHesmalinFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleHesmalinFighter {
namespace {

using HesmalinWriter = tbAnbBundleWriter;
using HesmalinNode = HesmalinWriter::Node;

const uint32_t kHesmalinRobe = tbSampleAssets::PaletteColour(9), kHesmalinGlow = tbSampleAssets::PaletteColour(11);

/// The giant orb's bursts: the flight's and those of two fireballs meeting, each a widening ring.
std::vector<uint8_t> FlightBurstBundle() {
    HesmalinWriter w;
    for (const char* name :
         {"fireballExplode", "fireballExplodeMinimal", "fireBallToBallContact", "fireBallToBallContactMinimal"}) {
        const int32_t s = w.AddSequence(name);
        for (int32_t k = 0; k < 3; ++k)
            w.AddSequenceFrame(s, tbSampleBattleGym::AddRingFrame(w, 12 + 6 * k, kHesmalinGlow, 2), 0.08f);
    }
    return w.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    using tbSampleBattleGym::AddOwnSequence;
    using tbSampleBattleGym::AddPoseFrame;
    HesmalinWriter w;
    std::vector<std::string> own;
    const int32_t wind = AddPoseFrame(w, 0, 2, 4), cast = AddPoseFrame(w, 0, 2, 16), float_ = AddPoseFrame(w, 2, 0, 6),
                  dash = AddPoseFrame(w, -2, 4, 10), crouch = AddPoseFrame(w, -3, 1, 0);
    const HesmalinNode cancel = HesmalinNode::Bool("cancel", true), dashCut = HesmalinNode::Bool("dash", true),
                       motion = HesmalinNode::Bool("motion", true), buffer = HesmalinNode::Bool("buffer", true);
    for (const char* name :
         {"energyShotIntro", "energyShotIntroAir", "energyChargeShotLoop", "energyChargeShotLoopAir"})
        AddOwnSequence(w, &own, name, {{wind, kShotIntroTime * 0.5f, {}}, {wind, kShotIntroTime * 0.5f, {buffer}}});
    // The shot: the ball leaves the hand on the second frame; the last frames may be cut short.
    const struct {
        const char* name;
        float x, y;
    } shots[] = {{"energyShotForward", 18.0f, 4.0f},     {"energyShotForwardAir", 18.0f, 4.0f},
                 {"energyShotUpAngle", 14.0f, 16.0f},    {"energyShotUpAngleAir", 14.0f, 16.0f},
                 {"energyShotDownAngle", 14.0f, -10.0f}, {"energyShotDownAngleAir", 14.0f, -10.0f}};
    for (const auto& shot : shots)
        AddOwnSequence(w, &own, shot.name,
                       {{wind, 0.05f, {motion}},
                        {cast, 0.1f, {motion, HesmalinNode::Point("shoot", shot.x, shot.y)}},
                        {cast, 0.1f, {cancel, dashCut}},
                        {wind, 0.1f, {cancel, dashCut, buffer}}});
    for (const char* name : {"dashUpIntro", "dashDownIntro"}) AddOwnSequence(w, &own, name, {{crouch, 0.1f, {}}});
    for (const char* name : {"dashUp", "dashDown"}) AddOwnSequence(w, &own, name, {{dash, 0.1f, {}}});
    for (const char* name : {"dashUpOutro", "dashDownOutro"}) AddOwnSequence(w, &own, name, {{float_, 0.1f, {}}});
    AddOwnSequence(w, &own, "flightIntro", {{crouch, 0.05f, {}}, {dash, 0.05f, {}}, {dash, 0.05f, {}}});
    AddOwnSequence(w, &own, "flight", {{dash, 0.1f, {}}});
    AddOwnSequence(w, &own, "hover", {{float_, 0.2f, {}}, {wind, 0.2f, {}}});
    AddOwnSequence(w, &own, "deathFall", {{crouch, 0.2f, {}}});
    for (const char* name : {"tauntUpIntro", "tauntUpOutro"}) AddOwnSequence(w, &own, name, {{float_, 0.1f, {}}});
    AddOwnSequence(w, &own, "tauntUpLoop", {{float_, 0.2f, {}}});
    const HesmalinNode hit = HesmalinNode::Rect("attack_collision", 14.0f, 0.0f, 12.0f, 10.0f);
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{cast, 0.1f, {hit}}, {wind, 0.15f, {}}});
    // The story outro lays this bundle over the scene as a figure: its poses live here too, so
    // that one bundle serves the fighter and the figure.
    for (const char* name : {"sitting", "stand", "idleFront", "armsRaise", "armsRaiseHold"})
        AddOwnSequence(w, &own, name, {{crouch, 0.1f, {}}, {float_, 0.1f, {}}, {wind, 0.1f, {}}, {cast, 0.1f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> EnergyBallBundle() {
    tbAnbBundleWriter w;
    const tbAnbBundleWriter::Node body = tbAnbBundleWriter::Node::Rect("world_collision", 0.0f, 0.0f, 3.0f, 3.0f);
    // What it strikes with: a little more than the lozenge, so that a ball that meets a
    // fighter's body bursts on it.
    const tbAnbBundleWriter::Node hit = tbAnbBundleWriter::Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 5.0f);
    const auto block = [&w](int32_t width, int32_t height, uint32_t colour) {
        return w.AddFrame(tbAnbBundleWriter::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
    };
    // A lozenge leaning for the diagonal look, an upright drop for the straight one, a widening
    // ring for the burst.
    const int32_t angled = block(8, 6, 0xffe060f0u), straight = block(6, 8, 0xffe060f0u);
    const int32_t looks[2] = {angled, straight};
    const char* const names[2] = {"energyBallAngle", "energyBall"};
    for (int32_t i = 0; i < 2; ++i) {
        const int32_t s = w.AddSequence(names[i]);
        const int32_t entry = w.AddSequenceFrame(s, looks[i], 0.1f);
        w.AddEntryNode(s, entry, body);
        w.AddEntryNode(s, entry, hit);
    }
    const int32_t contact = w.AddSequence("contact");
    for (int32_t k = 0; k < kContactFrames; ++k)
        w.AddSequenceFrame(contact, block(8 + 4 * k, 8 + 4 * k, 0xfff0c0f0u), kContactFrameTime);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kEnergyBallBundle, EnergyBallBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kFlightBurstBundle, FlightBurstBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kHesmalinRobe), error);
}

}  // namespace tbSampleHesmalinFighter
