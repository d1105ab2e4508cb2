#include "tbSampleRirirFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbSampleRirir.h"
#include "tbToolFiles.h"

namespace tbSampleRirirFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kRirirWood = 0xffc08040u, kRirirWind = tbSampleAssets::PaletteColour(5);

/// The boomerang: a bent bar `width` pixels wide, or lying flat.
int32_t RirirBoomerangFrame(Writer& w, int32_t width, bool flat) {
    const int32_t height = flat ? 4 : 8;
    Writer::Picture p = Writer::SolidPicture(width, height, 0);
    for (int32_t x = 0; x < width; ++x) {
        const int32_t y = flat ? 1 : (x < width / 2 ? 4 - x * 4 / width : x * 4 / width);
        for (int32_t t = 0; t < 2; ++t) p.pixels[size_t((y + t) * width + x)] = kRirirWood;
    }
    return w.AddFrame(p, -width * 0.5f, -height * 0.5f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), raised = AddPoseFrame(w, 2, 0, 6),
                  dive = AddPoseFrame(w, -4, 0, 10), fall = AddPoseFrame(w, 2, 2, 4);
    const int32_t wind = AddRingFrame(w, 28, kRirirWind, 3), windSmall = AddRingFrame(w, 22, kRirirWind, 2);
    const Node hand = Node::Point("throw2", 12.0f, 16.0f), recall = Node::Bool("recall", true);
    const Node spinHit = Node::Rect("attack_collision", 0.0f, 12.0f, 14.0f, 12.0f);
    const Node kickHit = Node::Rect("attack_collision", 8.0f, 4.0f, 8.0f, 6.0f);
    AddOwnSequence(w, &own, "throw", {{crouch, 0.06f, {}}, {reach, 0.1f, {hand}}, {swing, 0.12f, {}}});
    AddOwnSequence(w, &own, "recall",
                   {{raised, 0.1f, {}}, {reach, 0.15f, {recall}}, {raised, 0.2f, {}}, {crouch, 0.1f, {}}});
    for (const char* name : {"tornadoAttack", "tornadoAttackAir"})
        AddOwnSequence(
            w, &own, name,
            {{wind, 0.08f, {spinHit}}, {windSmall, 0.08f, {spinHit}}, {wind, 0.08f, {spinHit}}, {raised, 0.1f, {}}});
    AddOwnSequence(w, &own, "diveKick", {{crouch, 0.2f, {}}, {dive, 1.0f, {kickHit}}});
    AddOwnSequence(w, &own, "diveKickLand", {{dive, 0.1f, {}}, {crouch, 0.15f, {}}});
    AddOwnSequence(w, &own, "jumpBack", {{fall, 0.15f, {}}, {raised, 0.15f, {}}});
    AddOwnSequence(w, &own, "jumpForward", {{raised, 0.15f, {}}, {reach, 0.15f, {}}, {fall, 0.15f, {}}});
    AddOwnSequence(w, &own, "jumpRise", {{raised, 0.2f, {}}});
    // The boomerang's own sequences; its body is the "world_collision_boom" box.
    const int32_t spinA = RirirBoomerangFrame(w, 16, false), spinB = RirirBoomerangFrame(w, 12, false),
                  lying = RirirBoomerangFrame(w, 16, true);
    const Node boomBody = Node::Rect("world_collision_boom", 0.0f, 0.0f, 6.0f, 4.0f);
    const Node boomHit = Node::Rect("attack_collision", 0.0f, 0.0f, 7.0f, 5.0f);
    const Node boomDefence = Node::Rect("defense_collision", 0.0f, 0.0f, 7.0f, 5.0f);
    AddOwnSequence(
        w, &own, "boomerangSpin",
        {{spinA, 0.05f, {boomBody, boomHit, boomDefence}}, {spinB, 0.05f, {boomBody, boomHit, boomDefence}}});
    AddOwnSequence(w, &own, "boomerangDropped", {{lying, 0.3f, {boomBody, boomHit, boomDefence}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kFireBundle, tbSampleRirir::FireBundle(), error);
}

}  // namespace tbSampleRirirFighter
