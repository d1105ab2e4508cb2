#include "cutscenes/DevedidSceneEndingStart.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "cutscenes/DevedidSceneCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "npc/MirrorNPC.h"
#include "objects/AnimTile.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kMirrorGlowCurve = kTweenCurve_InCubic;
constexpr f32 kMirrorEndlessShake = 2.0f;
/// The glass runs its colours slower than the depths behind it.
struct MirrorLayerRow {
    const char* name;
    f32 rate;
};
constexpr MirrorLayerRow kMirrorLayers[] = {
    {"mirrorGlass1", 0.15f}, {"mirrorDepth1", 0.25f}, {"mirrorDepth2", 0.25f},
    {"mirrorDepth3", 0.25f}, {"mirrorDepth4", 0.25f},
};
constexpr const char* kMirrorCrackLayer = "mirrorGlassCrack";
constexpr uint32 kMirrorLightColours[] = {0xFF3B1222u, 0xFFC42840u, 0xFFFC4868u, 0xFFFC789Cu};
constexpr f32 kMirrorLightRate = 6.0f, kMirrorLightStep = 0.5f;
constexpr int32 kMirrorLightPriority = 5;
constexpr int32 kMirrorHeroLightColour = 4;

constexpr f32 kMirrorAlarmAt = 2.0f;
constexpr tbVector3 kMirrorAlarmOffset(0.0f, 4.4f, 0.0f);
constexpr int32 kMirrorAlarmEffect = 12;
constexpr f32 kMirrorSpinSpeed = 10.0f;
constexpr f32 kMirrorFlipsAt[] = {2.2f, 2.5f, 2.7f, 3.0f, 3.2f, 3.3f};
constexpr f32 kMirrorFirstCrackAt = 4.3f, kMirrorFirstShake = 14.0f, kMirrorCrackShakeFor = 0.2f;
constexpr f32 kMirrorDarkAt = 6.5f;
constexpr f32 kMirrorSecondCrackAt = 6.8f;
constexpr f32 kMirrorThirdCrackAt = 9.1f, kMirrorThirdShake = 22.0f, kMirrorThirdRise = 1.6f;
constexpr f32 kMirrorShatterShake = 20.0f, kMirrorShatterShakeFor = 1.0f;
constexpr f32 kMirrorCrackDepth = -4.0f;
constexpr f32 kMirrorStillAt = 15.0f;

/// A window's look, its burst and what is left of it.
struct MirrorWindowRow {
    const char* whole;
    const char* shatter;
    const char* shattered;
};
constexpr MirrorWindowRow kMirrorWindows[] = {
    {"window3", "window3Shatter", "window3Shattered"},
    {"window2", "window2Shatter", "window2Shattered"},
    {"window1", "window1Shatter", "window1Shattered"},
};

bool s_mirrorToldFigure = false;
bool s_mirrorToldCracks = false;

}  // namespace

DevedidSceneEndingStart::DevedidSceneEndingStart(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller) {
    SetLayerShown(kMirrorCrackLayer, false);
    CinemaCast::Shake(m_env, kMirrorEndlessShake, -1.0f);
    m_stateMachine.SetState(0);
}

void DevedidSceneEndingStart::SetLayerShown(const char* name, bool shown) {
    const int32 layer = CinemaCast::FindLayer(m_env, name);
    if (layer >= 0) m_env->GetLayerManager(0)->SetLayerVisible(layer, shown);
}

void DevedidSceneEndingStart::SetSlowMotion(bool on) {
    if (!m_env || m_slowMotion == on) return;
    m_slowMotion = on;
    // The screen scales its actors' time only while asked to; a scale set alone is undone by
    // the next frame.
    if (on) m_screenScaled = m_env->IsUsingTimeScale();
    m_env->SetTimeScale(on ? kSlowScale : 1.0f);
    m_env->SetUseTimeScale(on || m_screenScaled);
}

void DevedidSceneEndingStart::OnEnterState() {
    m_glowFrom = kGlowFrom;
    m_glowTo = kGlowTo;
    m_glowTween.Start(kMirrorGlowCurve, kGlowFor);
}

void DevedidSceneEndingStart::SetMirrorLayers(f32 glow, f32 dt) {
    for (const MirrorLayerRow& row : kMirrorLayers) {
        const int32 layer = CinemaCast::FindLayer(m_env, row.name);
        if (layer >= 0) m_env->GetLayerManager(0)->SetLayerCycleSpeed(layer, glow * row.rate);
    }
    if (glow <= 1.0f) {
        m_lights = 0.0f;
        return;
    }
    m_lights += glow * kMirrorLightRate * dt;
    const uint32 step = uint32(int32(m_lights * kMirrorLightStep)) & 3u;
    ControllerLight::SetColorAll(kMirrorLightColours[step], kMirrorLightPriority);
}

void DevedidSceneEndingStart::MirrorWindows() {
    bool found = false;
    const f32 mirrorX = CinemaCast::GetMarker(m_env, "magic_mirror", &found).x;
    if (!found) return;
    AnimTile* tiles[DevedidSceneCast::kTileSearchCount];
    const uint32 n = DevedidSceneCast::FindTiles(m_env, tiles);
    for (uint32 i = 0; i < n; ++i) {
        AnimTile* tile = tiles[i];
        if (tile->GetPosition().x >= mirrorX) continue;
        for (const MirrorWindowRow& row : kMirrorWindows) {
            if (!CinemaCast::IsPlaying(tile, row.whole)) continue;
            if (tbAnimComponent* anim = tile->GetAnim())
                anim->SetOffset(anim->GetOffset() + tbVector3(kWindowShift, 0, 0));
            tile->GetTransform().SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
            break;
        }
    }
}

void DevedidSceneEndingStart::Crack(const char* sequence, const char* next) {
    AnimTile* tile = DevedidSceneCast::FindTilePlaying(m_env, sequence);
    if (!tile) {
        CinemaCast::NoteMissing(s_mirrorToldCracks, "DevedidSceneEndingStart", "crack tiles");
        return;
    }
    m_cracked.Set(tile);
    m_crackSprite = tile->GetAnim();
    CinemaCast::Play(m_crackSprite, next, -1);
}

void DevedidSceneEndingStart::Shatter() {
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    const tbVector3 view = camera ? camera->GetPosition() : tbVector3();
    if (m_env) DebrisEffect::SpawnEightScatter(m_env, tbVector3(view.x, view.y, 0.0f));
    CinemaCast::Shake(m_env, kMirrorShatterShake, kMirrorShatterShakeFor);
    if (tbActor* cracked = m_cracked.Get()) {
        // The sprite follows its tile's transform, so the tile carries the turn.
        if (m_crackSprite) m_crackSprite->PlaySequence("shatter", 1, 1.0f, true);
        cracked->GetTransform().SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    }
    const int32 crack = CinemaCast::FindLayer(m_env, kMirrorCrackLayer);
    if (crack >= 0) {
        m_env->GetLayerManager(0)->SetLayerDepth(crack, kMirrorCrackDepth);
        m_env->GetLayerManager(0)->SetLayerBatchValue(crack, 0.0f);
    }
    ControllerLight::SetColorAll(
        PaletteManager::GetTextureColor(DevedidSceneCast::HeroPalette(), kMirrorHeroLightColour), kMirrorLightPriority);
    for (const MirrorLayerRow& row : kMirrorLayers) SetLayerShown(row.name, false);
    SetSlowMotion(true);
    AnimTile* tiles[DevedidSceneCast::kTileSearchCount];
    const uint32 n = DevedidSceneCast::FindTiles(m_env, tiles);
    for (uint32 i = 0; i < n; ++i) {
        for (const MirrorWindowRow& row : kMirrorWindows) {
            if (!CinemaCast::IsPlaying(tiles[i], row.whole)) continue;
            CinemaCast::Play(tiles[i], row.shatter, 1, 1.0f, true);
            break;
        }
    }
}

void DevedidSceneEndingStart::UpdateTiles() {
    if (auto* cracked = static_cast<AnimTile*>(m_cracked.Get())) {
        if (CinemaCast::HasRunOut(m_crackSprite)) {
            cracked->SetShown(false);
            if (m_crackSprite) m_crackSprite->SetVisible(false);
        }
    }
    AnimTile* tiles[DevedidSceneCast::kTileSearchCount];
    const uint32 n = DevedidSceneCast::FindTiles(m_env, tiles);
    for (uint32 i = 0; i < n; ++i) {
        if (!CinemaCast::HasRunOut(tiles[i])) continue;
        for (const MirrorWindowRow& row : kMirrorWindows) {
            if (!CinemaCast::IsPlaying(tiles[i], row.shatter)) continue;
            CinemaCast::Play(tiles[i], row.shattered, 1, 1.0f, true);
            break;
        }
    }
}

void DevedidSceneEndingStart::UpdateState() {
    const f32 dt = m_stateMachine.GetDeltaTime();
    if (++m_updates == kMirrorWindowsOnUpdate) MirrorWindows();

    if (!m_mirror.Get()) m_mirror.Set(CinemaCast::FindByType(m_env, MirrorNPC::kTypeKey));
    m_glowTween.Update(dt);
    m_glow = m_glowFrom + (m_glowTo - m_glowFrom) * m_glowTween.m_value;
    SetMirrorLayers(m_glow, dt);

    auto* mirror = dynamic_cast<MirrorNPC*>(m_mirror.Get());
    const auto passed = [this](f32 at) { return m_stateMachine.PassedTime(at); };
    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    const tbVector3 view = camera ? camera->GetPosition() : tbVector3();
    if (passed(kMirrorAlarmAt)) {
        if (mirror && m_env) {
            m_env->AddActor(
                new AnimEffect(m_env, mirror->GetPosition() + kMirrorAlarmOffset, kMirrorAlarmEffect, false));
            if (tbAnimComponent* anim = mirror->GetAnim()) anim->SetSpeed(kMirrorSpinSpeed);
        } else {
            CinemaCast::NoteMissing(s_mirrorToldFigure, "DevedidSceneEndingStart", "mirror figure");
        }
    }
    for (const f32 at : kMirrorFlipsAt) {
        if (passed(at) && mirror) {
            mirror->FlipFacing();
            ++m_flips;
        }
    }
    if (passed(kMirrorFirstCrackAt)) {
        if (m_env) DebrisEffect::SpawnSixScatter(m_env, tbVector3(view.x, view.y, 0.0f));
        CinemaCast::Shake(m_env, kMirrorFirstShake, kMirrorCrackShakeFor);
        SetLayerShown(kMirrorCrackLayer, true);
        // The glow tween has run its course: the glow drops to nothing at once.
        m_glowTo = 0.0f;
        if (mirror) mirror->SetMode(MirrorNPC::kMode_DarkRirir);
    }
    if (passed(kMirrorDarkAt) && mirror) mirror->SetMode(MirrorNPC::kMode_AllStages);
    if (passed(kMirrorSecondCrackAt)) {
        CinemaCast::Shake(m_env, kMirrorFirstShake, kMirrorCrackShakeFor);
        Crack("crack1", "crack2");
    }
    if (passed(kMirrorThirdCrackAt)) {
        if (m_env) DebrisEffect::SpawnSixScatter(m_env, tbVector3(view.x, view.y + kMirrorThirdRise, 0.0f));
        CinemaCast::Shake(m_env, kMirrorThirdShake, kMirrorCrackShakeFor);
        Crack("crack2", "crack3");
    }
    if (passed(kShatterAt)) Shatter();
    if (passed(kShatterAt + kSlowFor)) SetSlowMotion(false);
    if (passed(kMirrorStillAt) && camera) m_env->GetGameCamera()->ClearShakes();
    UpdateTiles();
}
