#include "tbSampleVudiFighter.h"

#include "tbAnbBundleWriter.h"
#include "tbSampleAssets.h"
#include "tbSampleBattleGym.h"
#include "tbSampleFighterLooks.h"
#include "tbToolFiles.h"

namespace tbSampleVudiFighter {
namespace {

using VudiWriter = tbAnbBundleWriter;
using VudiNode = VudiWriter::Node;

const uint32_t kVudiCloak = tbSampleAssets::PaletteColour(5), kVudiGlass = tbSampleAssets::PaletteColour(10);

/// One looping sequence of a solid square of `size` pixels with its body box; with `combat` the
/// square is also where it strikes and where it is struck (a potion bursts on whom it touches
/// and a book's blow sends it back), a little wider than the glass.
std::vector<uint8_t> VudiPlainBundle(const char* name, int32_t size, uint32_t colour, bool combat = false) {
    VudiWriter w;
    const int32_t s = w.AddSequence(name);
    const int32_t f = w.AddFrame(VudiWriter::SolidPicture(size, size, colour), -size * 0.5f, -size * 0.5f);
    w.AddEntryNode(s, w.AddSequenceFrame(s, f, 0.1f),
                   VudiNode::Rect("world_collision", 0.0f, 0.0f, size * 0.5f, size * 0.5f));
    if (combat) {
        const f32 half = size * 0.5f + 1.0f;
        w.AddBundleNode(VudiNode::Rect("attack_collision", 0.0f, 0.0f, half, half));
        w.AddBundleNode(VudiNode::Rect("defense_collision", 0.0f, 0.0f, half, half));
    }
    return w.Build();
}

}  // namespace

std::vector<uint8_t> FighterBundle() {
    using tbSampleBattleGym::AddOwnSequence;
    using tbSampleBattleGym::AddPoseFrame;
    VudiWriter w;
    std::vector<std::string> own;
    const int32_t wind = AddPoseFrame(w, 0, 2, 4), swing = AddPoseFrame(w, 0, 2, 18), snap = AddPoseFrame(w, 1, 2, 10),
                  crouch = AddPoseFrame(w, -3, 1, 0);
    const VudiNode page = VudiNode::Bool("projectile", true), point = VudiNode::Point("proj_point", 16.0f, 6.0f);
    const VudiNode cancel = VudiNode::Bool("cancel", true), buffer = VudiNode::Bool("buffer", true);
    const VudiNode hit = VudiNode::Rect("attack_collision", 16.0f, 4.0f, 14.0f, 10.0f);
    AddOwnSequence(w, &own, "bookAttack",
                   {{wind, 0.05f, {point}}, {swing, 0.1f, {page, point, hit}}, {swing, 0.1f, {cancel, buffer}}});
    AddOwnSequence(w, &own, "bookAttackAir",
                   {{wind, 0.05f, {point}},
                    {swing, 0.1f, {page, point, hit, VudiNode::Bool("motion", true)}},
                    {swing, 0.1f, {buffer, VudiNode::Bool("full_motion", true)}}});
    AddOwnSequence(w, &own, "bookAttackLand", {{crouch, 0.1f, {}}});
    for (const char* name : {"bookAttackVFX", "bookAttackAirVFX"})
        AddOwnSequence(w, &own, name,
                       {{tbSampleBattleGym::AddRingFrame(w, 12, kVudiGlass, 2), 0.1f, {hit}},
                        {tbSampleBattleGym::AddRingFrame(w, 16, kVudiGlass, 2), 0.1f, {}}});
    for (const char* name : {"snapIntro", "snapAirIntro"})
        AddOwnSequence(w, &own, name, {{wind, kSnapIntroTime * 0.5f, {}}, {snap, kSnapIntroTime * 0.5f, {buffer}}});
    for (const char* name : {"snap", "snapAir", "snapAirBig"})
        AddOwnSequence(w, &own, name, {{snap, 0.1f, {}}, {wind, 0.1f, {cancel, buffer}}, {wind, 0.1f, {cancel}}});
    AddOwnSequence(w, &own, "snapOutroAir", {{wind, 0.1f, {}}});
    for (const char* name : {"bombBurstSide", "bombBurstUp"})
        AddOwnSequence(w, &own, name, {{crouch, 0.05f, {}}, {swing, 0.2f, {}}});
    for (const char* name : {"parryAttack", "parryAttackAir"})
        AddOwnSequence(w, &own, name, {{swing, 0.1f, {hit}}, {wind, 0.15f, {}}});
    tbSampleFighterLooks::AddFighterSequences(w, &own, kEntryRow);
    return w.Build();
}

bool Write(const std::string& folder, std::string* error) {
    return tbToolFiles::MakeDirs(folder + "/battle", error) &&
           tbToolFiles::Write(folder + "/" + kBundle, FighterBundle(), error) &&
           tbToolFiles::Write(folder + "/" + kPotionBundle, VudiPlainBundle("Default", 6, kVudiGlass, true), error) &&
           tbToolFiles::Write(folder + "/" + kBombBundle, VudiPlainBundle("orbit", 8, kVudiCloak), error) &&
           tbToolFiles::Write(folder + "/" + kParryBundle, tbSampleBattleGym::ParryFlareBundle(kVudiCloak), error);
}

}  // namespace tbSampleVudiFighter
