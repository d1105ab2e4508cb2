#include <cmath>
#include <utility>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/CombatCore.h"
#include "effects/AnimTrailComponent.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "heroes/DaveravEruzar.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerRules.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kSceneWord = 0x3000u;
constexpr int32 kSceneMusic_Locket = 13;
constexpr int32 kSceneSound_Stand = 163;
constexpr int32 kSceneSound_Struggle = 146;
constexpr int32 kSceneSound_Lift = 445;
constexpr int32 kSceneSound_Conjure = 125;
constexpr int32 kSceneSound_DrainA = 134;
constexpr int32 kSceneSound_DrainB = 409;
constexpr int32 kSceneSound_Gather = 123;
constexpr int32 kSceneSound_HeldA = 121;
constexpr int32 kSceneSound_HeldB = 135;
constexpr f32 kSceneStruggleVolume = 0.5f;
constexpr int32 kSceneFirstUpdates = 3;
constexpr uint32 kSceneCurve_Lift = 1;
constexpr uint32 kSceneCurve_Back = 2;
constexpr f32 kSceneFloatBackTime = 3.0f;
constexpr f32 kSceneFloatOutTime = 2.0f;
constexpr f32 kSceneHeldAfter = 6.5f;
constexpr f32 kSceneShake = 40.0f;
constexpr f32 kSceneShakeScale = 0.2f;
constexpr f32 kSceneFallGravity = 0.6f;

/// A sound at a frame of the stand-up: the frame in the short outro, in the long one, volume.
struct StandUpSound {
    int32 frame, longFrame, sound;
    f32 volume;
};
constexpr StandUpSound kStandUpSounds[] = {{2, 2, 415, 0.5f}, {7, 16, 819, 1.0f}, {9, 18, 327, 0.2f}};

bool SceneFromSepia(int32 game) { return game >= 126 && game <= 129; }
constexpr int32 kSceneTowerHub = 117;

}  // namespace

// --- The locket rest ---------------------------------------------------------------------------------------

bool DaveravEruzar::IsFlashbackDue() {
    return tbGameFlow::GetState() == kSceneTowerHub && SessionManager::GetDueFlashback() >= 0;
}

void DaveravEruzar::SetMenuPortrait(int32 mode) { g_sessionManager.GetLevelState().m_menuPortraitMode = mode; }

void DaveravEruzar::EnterLocketSit() {
    m_flags.SetFlagWord(kSceneWord);
    PlayAnim("locketSit", -1, 1.0f, 0);
    SetBodyGravity(0.0f);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kSceneMusic_Locket);
    m_longOutro = tbGameFlow::GetPreviousState() == 13 && (g_saveSlot.uProgressFlags & 0x800000ull) == 0;
    DropCompanion();
    if (m_blinkTrail) m_blinkTrail->SetEnabled(false);
}

void DaveravEruzar::EnterSceneState(int32 s, int32 prev) {
    switch (s) {
        case kState_LocketRest: EnterLocketRest(); break;
        case kState_LocketStory: EnterLocketStory(); break;
        case kState_LocketLast: EnterLocketLast(prev); break;
        case kState_DeathLying:
            m_flags.SetFlagWord(kSceneWord);
            m_combat.SetHealth(0.0f);
            if (m_anim) m_anim->SetAnimResource(kSceneActorBundle);
            PlayAnim("death", -1, 1.0f, 1);
            break;
        case kState_DeathGetUp:
            m_flags.SetFlagWord(kSceneWord);
            PlayAnim("deathRiseGetUp", 1, 1.0f, 1);
            PlaySound(kSceneSound_Struggle, kSceneStruggleVolume);
            break;
        case kState_DeathLifted: EnterDeathLifted(); break;
        case kState_DeathHeld:
            PlaySound(kSceneSound_HeldA);
            PlaySound(kSceneSound_HeldB);
            break;
        case kState_DeathFallDown:
            PlayAnim("deathRiseFall", -1, 1.0f, 1);
            if (m_anim) m_anim->SetOffset(m_storedAnimOffset);
            SetVelocity(tbVector3());
            SetBodyGravity(m_gravity * kSceneFallGravity);
            break;
        case kState_FloatOut: PlayAnim("idle", -1, 1.0f, 0); break;
        case kState_FloatBack: EnterFloatBack(); break;
        case kState_FloatStand: PlayAnim("introIdle", -1, 1.0f, 0); break;
        default: break;
    }
}

void DaveravEruzar::EnterLocketRest() {
    // Back in the tower with a flashback due, he sits over his locket before it: the stand-up
    // leaves through the sepia fade into it. Coming back from one he sits for the story too.
    // (The hub has no event numbers and the session no record of a stage's new progress,
    // so those ways into the story sit are not there.)
    const bool reaper = g_saveSlot.uPlayerType == uint32(kHeroType);
    m_specialSit = reaper && IsFlashbackDue();
    if (reaper && (m_specialSit || SceneFromSepia(tbGameFlow::GetPreviousState())) &&
        m_state.GetState() != kState_LocketStory) {
        RequestState(kState_LocketStory);
    }
    EnterLocketSit();
}

void DaveravEruzar::EnterLocketStory() {
    SetMenuPortrait(LevelState::kPortrait_Shop);
    PrepareEmotionPalettes();
    SetEmotion(kEmotionCount - 1);
    // No pause menu over the story moment; the stand-up lets it open again.
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(false);
    m_sitting = true;
    EnterLocketSit();
}

void DaveravEruzar::EnterLocketLast(int32 prev) {
    m_flags.SetFlagWord(kSceneWord);
    m_emotionCountdown = kEmotionCountdown;
    m_emotionTimer = 0.0f;
    PlaySound(kSceneSound_Stand);
    if (!m_specialSit) {
        PlayAnim(prev == kState_LocketStory ? "locketSitOutroLong" : "locketSitOutro", 1, 1.0f, 1);
        if (gkWorld::Exists()) {
            gkWorld::GetInstance()->StopMusic();
            gkWorld::GetInstance()->PlayLevelMusic();
        }
    }
    SetBodyGravity(0.0f);
}

void DaveravEruzar::EnterDeathLifted() {
    m_flags.SetFlagWord(kSceneWord);
    m_sceneTween.m_begin = 0.0f;
    m_sceneTween.m_change = 1.0f;
    m_sceneTween.Start(kSceneCurve_Lift, kDeathRiseTime);
    m_sceneStart = GetPosition();
    m_sceneEnd = GetPosition() + tbVector3(0.0f, kDeathRiseHeight, 0.0f);
    SetBodyGravity(0.0f);
    SetVelocity(tbVector3());
    m_lifter.Set(GetEnv() ? GetEnv()->FindActorByType(kLifterType) : nullptr);
    m_storedAnimOffset = m_anim ? m_anim->GetOffset() : tbVector3();
    m_sceneShake.SetMagnitude(kSceneShake);
    m_sceneShake.m_shakeX = 1;
    m_sceneShake.m_shakeY = 1;
    if (tbActor* lifter = m_lifter.Get()) {
        if (auto* anim = lifter->FindComponent<tbAnimComponent>()) anim->PlaySequence("liftIntro", 1, 1.0f, true);
    }
    PlayAnim("deathRiseLift", -1, 1.0f, 1);
}

void DaveravEruzar::EnterFloatBack() {
    PlayAnim("idle", -1, 1.0f, 0);
    // The float back runs the float out's way the other way round.
    std::swap(m_sceneStart, m_sceneEnd);
    m_sceneTween.m_begin = 0.0f;
    m_sceneTween.m_change = 1.0f;
    m_sceneTween.Start(kSceneCurve_Back, kSceneFloatBackTime);
}

void DaveravEruzar::FollowSceneTween(f32 dt) {
    m_sceneTween.Update(dt);
    const tbVector3 at = m_sceneStart + (m_sceneEnd - m_sceneStart) * m_sceneTween.m_value;
    SetPosition(at, false);
    if (m_body) m_body->SetPosition(at);
}

void DaveravEruzar::UpdateStandUp(f32 dt) {
    const int32 prev = m_state.GetPreviousState();
    const bool story = prev == kState_LocketStory;
    if (!m_specialSit && m_anim && m_anim->HasFrameChanged()) {
        const int32 frame = m_anim->GetFrame();
        const bool longOutro = m_anim->IsPlaying("locketSitOutroLong");
        for (const StandUpSound& row : kStandUpSounds) {
            if (frame == (longOutro ? row.longFrame : row.frame)) PlaySound(row.sound, row.volume);
        }
    }
    const auto outroDone = [this]() {
        return m_anim && ((m_anim->IsPlaying("locketSitOutroLong") && m_anim->HasFinished("locketSitOutroLong")) ||
                          (m_anim->IsPlaying("locketSitOutro") && m_anim->HasFinished("locketSitOutro")));
    };
    bool done = false;
    if (!story) {
        done = AnimEnded();
    } else if (!m_specialSit) {
        // The emotions count down, one step every 0.4 s, before he may get on his way.
        m_emotionTimer -= dt;
        if (m_emotionTimer <= 0.0f) {
            --m_emotionCountdown;
            m_emotionTimer = kEmotionStep;
        }
        if (m_emotionCountdown < 1) {
            m_emotionCountdown = 0;
            if (m_hasControl) {
                SetMenuPortrait(LevelState::kPortrait_Off);
                if (outroDone() || (m_anim && m_anim->IsPlaying("idle"))) done = true;
            }
        }
        SetEmotion(m_emotionCountdown);
    } else if (m_state.PassedTime(kFlashbackLeaveAfter)) {
        // The story moment: the tower fades to sepia and the flashback begins.
        if (auto* screen = dynamic_cast<gkEnv*>(GetEnv())) screen->LeaveWithSepiaFade();
    }
    if (story && AnimEnded() && m_anim && !m_anim->IsPlaying("idle")) PlayAnim("idle", -1, 1.0f, 0);
    if (done) RequestState(kPlayerState_Idle);
}

void DaveravEruzar::UpdateSceneState(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_LocketRest:
        case kState_LocketStory:
            if (t > kStandHintDelay) ShowStandHint();
            if ((IsJumpPressed() || IsAttackPressed()) &&
                (s == kState_LocketStory || m_state.GetUpdateCount() > kSceneFirstUpdates)) {
                HideStandHint();
                RequestState(kState_LocketLast);
            }
            break;
        case kState_LocketLast: UpdateStandUp(dt); break;
        case kState_DeathLying:
            if (m_state.PassedTime(1.5f)) {
                PlayAnim("deathRiseGetUpStruggle", 1, 1.0f, 1);
                PlaySound(kSceneSound_Struggle, 0.5f);
            } else if (AnimEnded()) {
                PlayAnim("death", -1, 1.0f, 1);
            }
            break;
        case kState_DeathGetUp:
            if (m_anim && m_anim->HasFinished("deathRiseGetUp")) PlayAnim("deathRiseGetUpIdle", -1, 1.0f, 0);
            break;
        case kState_DeathLifted: {
            const f32 factor = std::fmin(std::fmax(t / 5.0f, 0.0f), 1.0f);
            m_sceneShake.Update(dt);
            if (m_anim)
                m_anim->SetOffset(m_storedAnimOffset +
                                  tbVector3(m_sceneShake.GetOffset().x, m_sceneShake.GetOffset().y, 0.0f) *
                                      (kSceneShakeScale * factor));
            tbAnimComponent* lifter = m_lifter.Get() ? m_lifter.Get()->FindComponent<tbAnimComponent>() : nullptr;
            if (lifter && !m_sceneTween.IsDone() && lifter->IsPlaying("liftIntro") && lifter->HasFinished("liftIntro"))
                lifter->PlaySequence("lift", -1, 1.0f, true);
            if (m_state.PassedTime(1.0f)) PlaySound(kSceneSound_Lift);
            if (m_state.PassedTime(3.2f)) {
                PlayAnim("deathRiseFloat", -1, 1.0f, 1);
                if (lifter) lifter->PlaySequence("conjureScytheIntro", 1, 1.0f, true);
                PlaySound(kSceneSound_Conjure);
            }
            if (m_state.PassedTime(4.0f) && lifter) lifter->PlaySequence("conjureScythe", -1, 1.0f, true);
            if (m_state.PassedTime(4.85f)) {
                PlayAnim("deathRiseDrain", -1, 1.0f, 1);
                PlaySound(kSceneSound_DrainA);
                PlaySound(kSceneSound_DrainB);
            }
            if (t > 4.85f && lifter) lifter->SetSpeed(1.0f + std::fmin(std::fmax((t - 4.85f) / 3.0f, 0.0f), 1.0f));
            if (m_state.PassedTime(5.85f)) PlaySound(kSceneSound_Gather);
            FollowSceneTween(dt);
            if (t > kSceneHeldAfter) RequestState(kState_DeathHeld);
            break;
        }
        case kState_DeathFallDown:
            if (IsOnGroundNow() && m_anim && !m_anim->IsPlaying("idleDevedidNoScythe")) {
                if (!m_anim->IsPlaying("deathRiseLand")) {
                    PlaySound(m_landSound);
                    PlayAnim("deathRiseLand", 1, 1.0f, 1);
                } else if (m_anim->HasFinished("deathRiseLand")) {
                    PlayAnim("idleDevedidNoScythe", -1, 1.0f, 0);
                }
            }
            break;
        case kState_FloatOut:
            FollowSceneTween(dt);
            if (t > kSceneFloatOutTime) RequestState(kState_FloatBack);
            break;
        case kState_FloatBack:
            FollowSceneTween(dt);
            if (m_sceneTween.IsDone()) RequestState(kState_FloatStand);
            break;
        case kState_FloatStand: FollowSceneTween(dt); break;
        default: break;
    }
}

void DaveravEruzar::ExitSceneState(int32 left) {
    ApplyGravity();
    if (left != kState_LocketLast) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(true);
    SetMenuPortrait(LevelState::kPortrait_Off);
    m_sitting = false;
    m_attackBuffer = 0;
    m_jumpBuffer = 0;
    if (m_armor == kArmour_Fancy && m_blinkTrail) m_blinkTrail->SetEnabled(true);
}
