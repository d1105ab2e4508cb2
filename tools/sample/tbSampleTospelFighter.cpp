#include "tbSampleTospelFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleTospelFighter {
namespace {

using Writer = tbAnbBundleWriter;
using Node = Writer::Node;
using tbSampleBattleGym::AddOwnSequence;
using tbSampleBattleGym::AddPoseFrame;
using tbSampleBattleGym::AddRingFrame;

const uint32_t kTospelLiquid = tbSampleAssets::PaletteColour(4), kTospelArrow = 0xffd0d0d0u,
               kTospelPortal = 0xff60c0f0u;

/// A flat piece `width` x `height` pixels of one colour, centred on the frame's origin.
int32_t TospelBlock(Writer& w, int32_t width, int32_t height, uint32_t colour) {
    return w.AddFrame(Writer::SolidPicture(width, height, colour), -width * 0.5f, -height * 0.5f);
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    Writer w;
    std::vector<std::string> own;
    const int32_t crouch = AddPoseFrame(w, -3, 1, 0), reach = AddPoseFrame(w, 0, 2, 16),
                  swing = AddPoseFrame(w, -1, 3, 12), raised = AddPoseFrame(w, 2, 0, 6),
                  fall = AddPoseFrame(w, 2, 2, 4);
    const int32_t blob = AddPoseFrame(w, -14, 4, 0), flat = AddPoseFrame(w, -18, 6, 0);
    const int32_t claw = AddRingFrame(w, 28, kTospelLiquid, 3);
    const Node slashHit = Node::Rect("attack_collision", 14.0f, 14.0f, 12.0f, 6.0f);
    const Node clawHit = Node::Rect("attack_collision", 0.0f, 12.0f, 14.0f, 14.0f);
    const Node pass = Node::Bool("pass", true), decel = Node::Bool("decel", true);
    const Node shot = Node::Point("projectile", 14.0f, 16.0f), reload = Node::Bool("reload", true);
    // The sword form's slash, dash slash and claw spin.
    AddOwnSequence(w, &own, "swordSlash",
                   {{crouch, 0.05f, {pass}}, {swing, 0.1f, {slashHit, pass}}, {reach, 0.15f, {decel}}});
    AddOwnSequence(w, &own, "swordSlashRun", {{reach, 0.08f, {}}, {swing, 0.08f, {}}});
    for (const char* name : {"clawSpinReady", "clawSpinReadyAir"}) AddOwnSequence(w, &own, name, {{raised, 0.1f, {}}});
    AddOwnSequence(w, &own, "clawSpin", {{claw, 0.05f, {clawHit}}, {raised, 0.05f, {clawHit}}});
    AddOwnSequence(w, &own, "clawLand", {{crouch, 0.15f, {}}});
    // The bow: every "projectile" frame after a "reload" frame shoots once.
    AddOwnSequence(w, &own, "swordToBow", {{raised, 0.05f, {}}, {reach, 0.05f, {}}});
    for (const char* name : {"bowFire", "bowFireAir"})
        AddOwnSequence(w, &own, name, {{reach, 0.1f, {shot}}, {swing, 0.1f, {}}, {reach, 0.05f, {reload}}});
    AddOwnSequence(w, &own, "bowToSword", {{raised, 0.1f, {}}});
    AddOwnSequence(w, &own, "bowJumpBack", {{fall, 0.1f, {}}, {raised, 0.1f, {}}});
    AddOwnSequence(w, &own, "bowJumpBackFire", {{reach, 0.08f, {}}, {swing, 0.08f, {}}});
    AddOwnSequence(w, &own, "bowJumpFall", {{fall, 0.2f, {}}});
    // The transformations and the blob.
    for (const char* name : {"swordToBlob", "swordToBlobAir"})
        AddOwnSequence(w, &own, name, {{crouch, 0.1f, {}}, {blob, 0.1f, {}}});
    for (const char* name : {"blobToSword", "blobToSwordAir", "blobToBow", "blobToClaw"})
        AddOwnSequence(w, &own, name, {{blob, 0.1f, {}}, {crouch, 0.1f, {}}});
    AddOwnSequence(w, &own, "blobIdle", {{blob, 0.2f, {}}, {flat, 0.2f, {}}});
    AddOwnSequence(w, &own, "blobTaunt", {{flat, 0.15f, {}}, {blob, 0.15f, {}}});
    AddOwnSequence(w, &own, "blobRise", {{blob, 0.1f, {}}});
    AddOwnSequence(w, &own, "blobFall", {{flat, 0.1f, {}}});
    AddOwnSequence(w, &own, "blobToCeilingIntro", {{blob, 0.05f, {}}, {flat, 0.05f, {}}});
    AddOwnSequence(w, &own, "blobToCeilingIdle", {{flat, 0.1f, {}}, {blob, 0.1f, {}}});
    // The arrows and the sparks they end in.
    const int32_t angle = TospelBlock(w, 8, 3, kTospelArrow), forward = TospelBlock(w, 10, 2, kTospelArrow);
    // An arrow strikes with a box about its own size.
    const Node forwardHit = Node::Rect("attack_collision", 0.0f, 0.0f, 5.0f, 2.0f),
               angleHit = Node::Rect("attack_collision", 0.0f, 0.0f, 4.0f, 3.0f);
    AddOwnSequence(w, &own, "arrowForward", {{forward, 0.25f, {forwardHit}}});
    AddOwnSequence(w, &own, "arrowAngle", {{angle, 0.25f, {angleHit}}});
    AddOwnSequence(w, &own, "arrowSpakForward", {{forward, 0.25f, {}}});
    AddOwnSequence(w, &own, "arrowSpakAngle", {{angle, 0.25f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

std::vector<uint8_t> PlatformBundle() {
    Writer w;
    const int32_t bar = TospelBlock(w, 24, 4, kTospelPortal), thin = TospelBlock(w, 20, 2, kTospelPortal);
    AddOwnSequence(w, nullptr, "teleportalIdle", {{bar, 0.1f, {}}, {thin, 0.1f, {}}});
    AddOwnSequence(w, nullptr, "teleportalOutro", {{thin, 0.05f, {}}, {bar, 0.05f, {}}, {thin, 0.05f, {}}});
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kPlatformBundle, PlatformBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kTospelLiquid), error);
}

}  // namespace tbSampleTospelFighter
