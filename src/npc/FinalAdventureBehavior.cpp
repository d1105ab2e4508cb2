#include "npc/FinalAdventureBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/DoroDoduzu.h"
#include "npc/NPCEntity.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFinalAdventureSpacing = 1.5f;
constexpr tbVector3 kFinalAdventureRise(-6.4f, 7.52f, 0.0f);
constexpr tbVector3 kFinalAdventureFall(-1.6f, -64.0f, 0.0f);
constexpr tbVector3 kFinalAdventurePlayerOffset(0.0f, 0.0f, 1.0f);
constexpr f32 kFinalAdventureHoverAbove = 0.85f, kFinalAdventureHoverRise = 1.6f;
constexpr f32 kFinalAdventureCameraSeconds = 3.3f;

/// A sound at a time of the leap.
struct FinalAdventureCue {
    f32 at;
    int32 sound;
};
constexpr FinalAdventureCue kFinalAdventureCues[] = {{0.2f, 370}, {1.4f, 747}, {3.0f, 163}};
constexpr f32 kFinalAdventureFlashes[] = {1.45f, 1.55f, 1.65f};
constexpr int32 kFinalAdventureFlashKind = 0;
constexpr int32 kFinalAdventureHeartSound = 306;

DoroDoduzu* FinalAdventureKing() { return dynamic_cast<DoroDoduzu*>(PlayerUtil::GetPlayerActiveEntity(0)); }

}  // namespace

FinalAdventureBehavior::FinalAdventureBehavior(const Context& context) : ShipCrewBehavior(context) {
    m_state.SetState(kState_Waiting);
    if ((g_saveSlot.uMapEncounterFlags & kEncounter_Present) == 0) {
        if (m_anim) m_anim->SetVisible(false);
        RemoveNPC(false);
    }
}

FinalAdventureBehavior::~FinalAdventureBehavior() = default;

void FinalAdventureBehavior::Update(float dt) {
    RegisterListener();
    m_sound.Update(dt);
    m_state.Update(dt);
}

void FinalAdventureBehavior::PlayAll(const char* name, int32 loops) {
    if (m_anim) m_anim->PlaySequence(name, loops, 1.0f, true);
    PlayerUtil::PlayAnimAllActive(name, loops, 1.0f, 0);
}

void FinalAdventureBehavior::MovePlayersHere(const tbVector3& at) {
    PlayerUtil::SetSpriteOffsetAllActive(kFinalAdventurePlayerOffset.x, kFinalAdventurePlayerOffset.y,
                                         kFinalAdventurePlayerOffset.z);
    PlayerUtil::SetPositionAllActive(at.x, at.y, at.z, kFinalAdventureSpacing, 0);
    PlayerUtil::UpdateAllActive(0.0f);
}

void FinalAdventureBehavior::OnEnterState() {
    if (m_state.GetState() != kState_Leap || !m_npc) return;
    // The leap carries him out of view, and the level's end still waits on his clock.
    m_npc->SetCullMode(tbActor::kCull_Never);
    m_fallDelay = 0.3f;
    m_falling = false;
    m_tweenX.Start(kTweenCurve_InQuad, 0.7f);
    m_tweenY.Start(kTweenCurve_OutQuart, 0.9f);
    m_from = m_npc->GetPosition();
    m_to = m_from + kFinalAdventureRise;
    PlayAll("izunaIntro", 1);
    PlayerUtil::RequestStateAllActive(kPlayerState_Held);
    PlayerUtil::StopVelocityAllActive();
    PlayerUtil::SetAccelerationAllActive(0.0f, 0.0f, 0.0f);
    PlayerUtil::SetSpriteOffsetAllActive(kFinalAdventurePlayerOffset.x, kFinalAdventurePlayerOffset.y,
                                         kFinalAdventurePlayerOffset.z);
    // Falling out of the level under the camera must not cost them their money.
    PlayerUtil::SetNoDeathDropAll(true);
    PlayerUtil::FaceAllActiveLeft();
    MovePlayersHere(m_from);
    PlayerUtil::SetControlMarkAll(false);
    if (DoroDoduzu* king = FinalAdventureKing()) king->ParkCompanion();
    m_cameraTween.Start(kTweenCurve_OutQuad, 0.7f);
    if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
        m_cameraFrom = camera->GetPosition();
        m_cameraTo = m_cameraFrom - tbVector3(0.0f, kCameraDrop, 0.0f);
        tbShape bounds = camera->GetBoundsOverride();
        bounds.SetMin(bounds.GetMin() - tbVector3(0.0f, kCameraDrop, 0.0f));
        camera->SetBoundsOverride(bounds);
    }
    m_tweensRunning = false;
    if (gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr) world->StopMusic();
    if (auto* level = dynamic_cast<gkEnv*>(m_env)) level->CancelStageClear();
    g_sessionManager.SetCheckpointWord(kLevelExitMode_Scene);
}

void FinalAdventureBehavior::UpdateState() {
    if (!m_npc) return;
    if (m_state.GetState() == kState_Waiting) {
        if (!IsTrigger("TriggerFinalAdventure")) return;
        PlayerUtil::SetInputEnabledAllActive(false);
        PlayerUtil::FaceAllActiveTowardX(m_npc->GetPosition().x);
        PlayerUtil::RequestStateAllActive(kPlayerState_Held);
        m_state.SetState(kState_Leap);
        return;
    }
    UpdateLeap(m_state.GetDeltaTime());
}

void FinalAdventureBehavior::UpdateLeap(f32 dt) {
    PlayerUtil::FaceAllActiveLeft();
    if (m_anim && m_anim->GetLoopsRemaining() == 0) {
        if (m_anim->IsPlaying("izunaIntro")) {
            m_tweensRunning = true;
            PlayAll("izunaRise", 1);
            PlaySound(795);
            PlaySound(779);
        } else if (m_anim->IsPlaying("izunaFall")) {
            m_tweensRunning = true;
            PlayAll("izunaSpin", -1);
            PlaySound(796);
            PlaySound(808);
        }
    }
    for (const FinalAdventureCue& cue : kFinalAdventureCues) {
        if (m_state.PassedTime(cue.at)) PlaySound(cue.sound);
    }
    for (f32 at : kFinalAdventureFlashes) {
        if (m_state.PassedTime(at) && m_env)
            m_env->AddActor(new AnimEffect(m_env, m_npc->GetPosition(), kFinalAdventureFlashKind, false));
    }
    if (!m_falling && m_tweenY.m_value > kFinalAdventureHoverAbove) {
        if (m_anim && !m_anim->IsPlaying("izunaJumpIdle")) PlayAll("izunaJumpIdle", -1);
        m_to.y += kFinalAdventureHoverRise * dt;
    }
    const tbVector3 at(m_from.x + (m_to.x - m_from.x) * m_tweenX.m_value,
                       m_from.y + (m_to.y - m_from.y) * m_tweenY.m_value, m_from.z);
    m_npc->SetPosition(at);
    const f32 t = m_state.GetTimeInState();
    if (t < kControlSeconds) MovePlayersHere(at);
    if (m_anim) m_anim->Update(0.0f);
    if (m_tweensRunning) {
        m_tweenX.Update(dt);
        m_tweenY.Update(dt);
    }
    if (m_tweenX.IsDone() && !m_falling) {
        m_fallDelay -= dt;
        if (m_fallDelay <= 0.0f) {
            m_falling = true;
            m_tweenY.Start(kTweenCurve_InQuad, 2.0f);
            m_from = m_npc->GetPosition();
            m_tweenX.Start(kTweenCurve_InQuart, 2.5f);
            m_to += kFinalAdventureFall;
            PlayAll("izunaFall", 1);
        }
    }
    if (t > kFinalAdventureCameraSeconds) {
        m_cameraTween.Update(dt);
        if (tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr)
            camera->SetPosition(m_cameraFrom + (m_cameraTo - m_cameraFrom) * m_cameraTween.m_value);
    }
    const DoroDoduzu* king = FinalAdventureKing();
    const bool companion = king && king->HasActiveCompanion();
    if (!companion && m_state.PassedTime(kControlSeconds)) {
        PlayerUtil::SetControlMarkAll(true);
        PlayerUtil::SetInputEnabledAllActive(true);
        PlayerUtil::SetAllActiveIdle(true);
    }
    if (companion && m_state.PassedTime(kHealthSeconds)) {
        PlaySound(kFinalAdventureHeartSound);
        PlayerUtil::SetHealthAllActive(1.0f);
    }
    if (companion && m_state.PassedTime(kExitSeconds)) {
        if (auto* level = dynamic_cast<gkEnv*>(m_env)) level->ExitToZovaScene(true);
    }
}
