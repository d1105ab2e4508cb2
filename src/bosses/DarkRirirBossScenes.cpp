// The dark acolyte's scenes: his entrance in the encounter and after the mirror's burst, the
// mirror hub's transformation scene, his death and the hesmalin taking him away, and his cameo
// in the hesmalin's fight.

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/BoltBoss.h"
#include "bosses/DarkRirirBoss.h"
#include "bosses/HesmalinNPC.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "npc/MirrorNPC.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/KnockbackComponent.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "towns/TowerHubWindow.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kDarkRirirScene_WallRumble = 195, kDarkRirirScene_WallThud = 200, kDarkRirirScene_Flame = 108;
constexpr int32 kDarkRirirScene_Hesmalin = 410, kDarkRirirScene_Die = 837;
constexpr int32 kDarkRirirScene_DeathAchievement = 73, kDarkRirirScene_DefeatAchievement = 37;
constexpr f32 kDarkRirirSceneWallDown = -8.0f, kDarkRirirSceneWallSpeed = 30.0f;
constexpr f32 kDarkRirirSceneRowLeft = 8.0f;
constexpr f32 kDarkRirirSceneSlowMotion = 0.16f;
constexpr f32 kDarkRirirSceneDefeatWait = 7.0f;

void DarkRirirSceneTimeScale(tbEnv* env, f32 scale) {
    if (!env) return;
    env->SetUseTimeScale(scale != 1.0f);
    env->SetTimeScale(scale);
}

DialogueManager& DarkRirirSceneTalk() { return DialogueManager::GetInstance(); }

}  // namespace

// --- Shared steps --------------------------------------------------------------------------------

void DarkRirirBoss::WalkPlayersToRow() {
    if (PlayerUtil::WalkActivePlayersTo(GetCameraPosition().x - kDarkRirirSceneRowLeft))
        PlayerUtil::FaceAllActiveRight();
}

void DarkRirirBoss::UpdateAcolyte() {
    tbActor* acolyte = m_acolyte.Get();
    if (!acolyte) return;
    auto* figure = acolyte->FindComponent<tbActorComponent>();
    tbAnimComponent* anim = figure ? figure->GetAnim() : nullptr;
    const f32 t = m_state.GetTimeInState();
    const int32 state = GetState();
    f32 goal = acolyte->GetPosition().x;
    f32 speed = 0.0f;
    if (state == kState_SceneEnter && m_state.PassedTime(0.5f)) {
        if (anim) anim->PlaySequence("walk", -1, 2.0f, true);
        m_lerpEnd.x = acolyte->GetPosition().x - 10.0f;
    }
    if (anim && anim->IsPlaying("walk")) {
        goal = m_lerpEnd.x;
        speed = anim->GetSpeed() >= 4.0f ? 32.0f : 16.0f;
    }
    if (speed <= 0.0f || t <= 0.0f) return;
    const f32 step = speed * m_state.GetDeltaTime();
    tbVector3 at = acolyte->GetPosition();
    if (at.x - step <= goal) {
        at.x = goal;
        if (anim && state != kState_HesmalinArrives) {
            anim->PlaySequence("idle", -1, 2.0f, true);
            acolyte->FaceRight();
        }
    } else {
        at.x -= step;
    }
    acolyte->SetPosition(at);
}

void DarkRirirBoss::UpdateHesmalinArrival(f32 t) {
    FlashLightning(t < 0.5f);
    if (!m_hesmalinSpawned && t >= 0.2f) {
        m_hesmalinSpawned = true;
        Shake(40.0f, 0.4f);
        SpawnHesmalin();
    }
    if (const tbActor* hesmalin = m_hesmalin.Get()) {
        PlayerUtil::FaceAllActiveToward(hesmalin);
        TurnToward(hesmalin->GetPosition().x - GetPosition().x);
    }
}

void DarkRirirBoss::EnterBurning(bool flash) {
    if (m_transformAnim) {
        m_transformAnim->PlaySequence("transformFire", -1, 1.0f, true);
        m_transformAnim->SetVisible(true);
    }
    if (m_pAnim) m_pAnim->SetVisible(false);
    PlaySound(841);
    if (flash) StartScreenFlash();
    Shake(0.2f, -1.0f);
    Shake(16.0f, 0.3f);
    StartFlames();
    DebrisEffect::SpawnDissipate(GetEnv(), GetPosition());
}

void DarkRirirBoss::UpdateBurning(f32 limit, bool flashes) {
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(0.5f)) PlaySound(445);
    if (m_state.PassedTime(1.0f)) {
        PlaySound(446);
        PlaySound(447);
        Shake(16.0f, 0.4f);
    }
    if (m_state.PassedTime(1.5f)) {
        PlaySound(447);
        PlaySound(445);
        if (flashes) StartScreenFlash();
    }
    if (flashes && m_state.PassedTime(2.5f)) {
        PlaySound(445);
        Shake(16.0f, 0.3f);
    }
    if (flashes && m_state.PassedTime(3.0f)) StartScreenFlash();
    FollowLerp(m_state.GetDeltaTime());
    if (m_transformAnim) {
        const tbVector3& o = m_wobble.GetOffset();
        const f32 scale = (t / limit) * 0.04f + 0.06f;
        m_transformAnim->SetOffset(m_animRestOffset + tbVector3(o.x * scale, o.y * scale, 0.0f));
    }
}

void DarkRirirBoss::EnterOutroForm(f32 seconds, uint32 moveCurve, uint32 liftCurve) {
    RirirBossPlan::StartTween(m_moveTween, moveCurve, seconds);
    RirirBossPlan::StartTween(m_liftTween, liftCurve, seconds);
    m_fireForm = false;
    m_flickerStepTime = 0.0f;
    if (m_transformAnim) m_transformAnim->PlaySequence("transformFireOutro", 1, 1.0f, true);
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->SetAnimResource(BodySwap::GetVariantPathByName(kBundle, 0));
        m_pAnim->PlaySequence("teleport", -1, 1.0f, true);
        m_pAnim->SetOffset(m_animRestOffset);
    }
    SetAnimPalette(kPalette);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
    m_endlessShake = nullptr;
    Shake(8.0f, 1.5f);
    ShowTrail(true, 3);
    if (m_trail) m_trail->PlayAnim("teleport");
    RemoveFlames();
    StartSparkles();
    PlaySound(kDarkRirirScene_Flame);
}

bool DarkRirirBoss::UpdateFormReturn(f32 dt) {
    if (m_transformAnim && m_transformAnim->IsVisible() && TransformEnded()) {
        m_transformAnim->SetVisible(false);
        PlaySound(RirirBossPlan::kSound_Land);
    }
    if (m_state.GetTimeInState() <= 0.3f) {
        JitterAnims(0.06f, true);
        SetPosition(tbVector3(m_lerpStart.x, m_lerpStart.y, GetPosition().z));
        return false;
    }
    if (m_state.GetTimeInState() - dt <= 0.3f) {
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->ClearShakes();
    }
    FollowLerps(dt);
    return true;
}

// --- Entrance ------------------------------------------------------------------------------------

bool DarkRirirBoss::EnterEntrance(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Wait:
            if (m_introSkipped) FaceTarget(0.0f);
            Play("teleport", -1);
            return true;
        case kState_DropIn:
            Play("jumpFall", -1);
            // He drops from above the view: no cull may stop him there.
            SetCullMode(kCull_Never);
            SetPosition(m_spawnPosition + kPlan.firstVisitOffset);
            RirirBossPlan::StartTween(m_moveTween, RirirBossPlan::kDropInCurve, RirirBossPlan::kDropInTime);
            m_lerpStart = GetPosition();
            m_lerpEnd = m_spawnPosition;
            SetGravity(0.0f);
            SetVelocity(tbVector3());
            PlayerUtil::SetInputEnabledAllActive(false);
            return true;
        case kState_Arrive:
            Play("teleport", -1);
            if (m_pAnim) m_pAnim->SetVisible(true);
            SetCullMode(kCull_Never);
            SetGravity(RirirBossPlan::kGravity);
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            FaceTarget(0.0f);
            return true;
        case kState_Ready:
            Play("idleStandingToCombat", 1, true);
            SetGravity(RirirBossPlan::kGravity);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kPlan.music);
            StartWobble(40.0f, 0.2f);
            FaceTarget(0.0f);
            m_wallSettled = false;
            return true;
        case kState_FightStart: {
            g_sessionManager.SetBossFightFlags(false, false);
            PlayerUtil::SetInputEnabledAllActive(true);
            SetHealthMeterRate(1.0f);
            if (screen) screen->SetBossReward(GetMoneyValue(), !kPlan.rewardOnReplay);
            g_saveSlot.uDialogueFlags |= RirirBossPlan::kIntroSeenFlag;
            PlayerUtil::SetNoDeathDropAll(false);
            FaceTarget(0.0f);
            SetGravity(RirirBossPlan::kGravity);
            m_state.SetState(kState_Run);
            if (screen) screen->AddScreenWallsAt(kPlan.wallSides, 0.0f, 0.0f, 0.0f, 1);
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                tbShape room;
                camera->GetBoundsAtPoint(room, GetPosition(), true);
                camera->SetBoundsOverride(room);
                camera->SetUseBoundsOverride(true);
            }
            m_jumpDelay = kJumpDelay;
            m_wallLayerOffset.y = kDarkRirirSceneWallDown;
            ApplyWallLayer(m_wallLayerOffset);
            if (m_mode == kMode_Transformation) {
                // The hub's fight restarts before the mirror, whatever room it began in.
                CheckpointRecord record{};
                const tbActor* lead = PlayerUtil::GetPlayerActiveEntity(0);
                record.m_position = tbVector3(kHubCheckpointX, kHubCheckpointY, lead ? lead->GetPosition().z : 0.0f);
                record.m_levelId = tbGameFlow::GetState();
                record.m_order = -2;
                record.m_valid = true;
                record.m_word = -3;
                g_sessionManager.SetCheckpoint(record);
            }
            return true;
        }
        default: return false;
    }
}

bool DarkRirirBoss::UpdateEntrance(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_Wait: {
            const gkEnv* screen = GetScreen();
            const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            if (spawns && spawns->GetSpawnBox().ContainsPoint(m_spawnPosition)) {
                m_state.SetState(m_introSkipped ? kState_Arrive : kState_DropIn);
            }
            return true;
        }
        case kState_DropIn:
            if (const int32 sound = RirirBossPlan::DropInSound(m_state)) PlaySound(sound);
            if (RirirBossPlan::UpdateDropIn(this, m_state, m_moveTween, m_lerpStart, m_lerpEnd)) {
                m_state.SetState(kState_Arrive);
            }
            return true;
        case kState_Arrive:
            PlayerUtil::WalkActivePlayersToLine(true, 7.2f);
            if (t > 1.0f && !DarkRirirSceneTalk().IsRunning()) {
                PlayerUtil::ReleaseAllButtonsAllActive();
                m_state.SetState(kState_Ready);
            }
            return true;
        case kState_Ready: {
            if (Playing("idleStandingToCombat") && AnimEnded()) Play("idle", -1);
            if (t >= 1.0f && t <= 1.5f) {
                const tbVector3& o = m_wobble.GetOffset();
                ApplyWallLayer(tbVector3(o.x * 0.03f, o.y * 0.03f, 0.0f));
            } else if (t > 1.5f && !m_wallSettled) {
                m_wallLayerOffset.y -= kDarkRirirSceneWallSpeed * dt;
                if (m_wallLayerOffset.y <= kDarkRirirSceneWallDown) {
                    m_wallLayerOffset.y = kDarkRirirSceneWallDown;
                    m_wallSettled = true;
                    if (m_sound) m_sound->Stop(kDarkRirirScene_WallRumble, true);
                    PlaySound(kDarkRirirScene_WallThud);
                    Shake(5.0f, 0.25f);
                }
                ApplyWallLayer(m_wallLayerOffset);
            }
            RevealHealthMeter(RirirBossPlan::kMeterAt, RirirBossPlan::kMeterRate);
            if (t > RirirBossPlan::kReadyTime) m_state.SetState(kState_FightStart);
            return true;
        }
        case kState_FightStart: return true;
        default: return false;
    }
}

// --- The mirror hub's transformation -------------------------------------------------------------

bool DarkRirirBoss::EnterScene(int32 state) {
    tbEnv* env = GetEnv();
    switch (state) {
        case kState_SceneStart: FaceRight(); return true;
        case kState_SceneEnter: return EnterSceneEnter(env);
        case kState_Stumble:
            Play("stumble", 1, true);
            SetVelocityX(ApplyFacing(8.0f));
            PlaySound(246);
            m_pendingFrame = -1;
            return true;
        case kState_Embarrassed:
            Play("idleEmbarrassed", -1);
            PlaySound(197);
            m_talkStarted = false;
            return true;
        case kState_HesmalinArrives:
            Shake(8.0f, 1.5f);
            PlaySound(kDarkRirirScene_Hesmalin);
            m_hesmalinSpawned = false;
            return true;
        case kState_ArrivalTalk: DarkRirirSceneTalk().ShowDialogue(kArrivalDialogue, true, false); return true;
        case kState_Transformation: return EnterTransformation();
        case kState_Burning: EnterBurning(true); return true;
        case kState_BackToForm: return EnterBackToForm();
        default: return false;
    }
}

bool DarkRirirBoss::EnterSceneEnter(tbEnv* env) {
    Shake(5.0f, 0.4f);
    FaceLeft();
    if (m_pAnim) {
        m_pAnim->SetAnimResource(BodySwap::GetVariantPathByName(kTransformBundle, 0));
        m_pAnim->SetVisible(true);
    }
    Play("jumpFallNoBoom", -1, true);
    m_fireForm = true;
    SetAnimPalette(kFirePalette);
    SetVelocity(tbVector3(-10.0f, 6.0f, 0.0f));
    SetGravity(RirirBossPlan::kGravity);
    if (env) {
        tbActor* windows[8];
        const uint32 n = env->FindActorsByType(8, windows, TowerHubWindow::kTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            if (auto* window = dynamic_cast<TowerHubWindow*>(windows[i])) window->Shatter(1);
        }
    }
    if (auto* figure = dynamic_cast<MirrorNPC*>(FindMirrorFigure())) {
        figure->Vanish();
        const tbAnimComponent* look = figure->GetAnim();
        if (tbActorComponent* acolyte = ObjectUtil::SpawnSimpleActor(env, figure->GetPosition(), kAcolyteBundle)) {
            tbActor* actor = acolyte->GetActor();
            if (tbAnimComponent* anim = acolyte->GetAnim()) {
                if (look) {
                    tbVector3 o = anim->GetOffset();
                    o.z = look->GetOffset().z;
                    anim->SetOffset(o);
                }
                anim->PlaySequence("idle", -1, 2.0f, true);
            }
            m_acolyte.Set(actor);
        }
    }
    DarkRirirSceneTimeScale(env, kDarkRirirSceneSlowMotion);
    m_slowMotion = env != nullptr;
    return true;
}

bool DarkRirirBoss::EnterTransformation() {
    PlayerUtil::FaceAllActiveToward(this);
    HesmalinState(HesmalinNPC::kState_ShotIntro);
    StartWobble(40.0f, 0.2f);
    m_lerpStart = m_lerpEnd = GetPosition();
    PlaySound(182);
    m_startPressed = false;
    m_transformStarted = m_hesmalinLeft = m_hesmalinRemoved = m_intoFormStarted = false;
    m_talkStarted = false;
    return true;
}

bool DarkRirirBoss::EnterBackToForm() {
    m_lerpStart = GetPosition();
    m_lerpEnd = m_riseStart - tbVector3(6.4f, 0.0f, 0.0f);
    if (m_startPressed) {
        EnterOutroForm(1.0f, 2, 0);
    } else {
        EnterOutroForm(2.5f, 6, 4);
    }
    m_talkStarted = false;
    return true;
}

void DarkRirirBoss::UpdateTransformation(f32 t, f32 dt) {
    const f32 T = m_startPressed ? 3.6f : 5.6f;
    const f32 D = m_startPressed ? 2.1f : 3.1f;
    if (DarkRirirSceneTalk().IsFinished()) CheckStartPressed(0.1f);
    for (int32 i = 0; i < 7; ++i) {
        if (!m_state.PassedTime(1.6f + 0.28f * f32(i))) continue;
        Shake(4.0f, 0.1f);
        if (m_knockback) m_knockback->Start(14.0f, 1.0f / 6.0f, 100.0f);
    }
    if (m_state.PassedTime(1.6f)) {
        Play("transformIntro1", -1, true);
        PlaySound(158);
        PlaySound(103);
        m_flickerStepTime = 0.01f;
        m_flickerToggleTime = 0.0f;
        m_flickerMin = 0.4f;
        m_flickerMax = 0.2f;
        m_flickerOff = false;
    }
    if (m_state.PassedTime(D)) {
        Play("transformIntro2", -1, true);
        PlaySound(158);
        m_flickerStepTime = 0.01f;
        m_flickerToggleTime = 0.02f;
        m_flickerMin = 0.2f;
        m_flickerMax = 0.1f;
    }
    if (m_state.PassedTime(5.0f)) PlaySound(842);
    if (m_state.PassedTime(6.0f)) PlaySound(127);
    if (m_state.PassedTime(6.8f)) {
        PlaySound(446);
        PlaySound(447);
    }
    if (!m_transformStarted && t > T) {
        m_transformStarted = true;
        Play("transform", -1, true);
        PlaySound(158);
        m_lerpStart = GetPosition();
        m_lerpEnd = GetPosition() + tbVector3(0.0f, 4.8f, 0.0f);
        RirirBossPlan::StartTween(m_moveTween, 2, 3.5f);
        SetGravity(0.0f);
        Shake(1.5f, -1.0f);
    }
    if (t > T - 1.0f) {
        if (!m_hesmalinLeft && m_hesmalin.Get()) {
            m_hesmalinLeft = true;
            HesmalinState(HesmalinNPC::kState_Burst);
        }
        FlashLightning(t < T - 0.5f);
    }
    if (!m_hesmalinRemoved && t > T - 0.2f) {
        m_hesmalinRemoved = true;
        Shake(10.0f, 0.4f);
        RemoveHesmalin();
    }
    if (m_state.PassedTime(D + 2.0f)) DarkRirirSceneTalk().ShowDialogue(kExcitedDialogue, true, false);
    const f32 intoForm = m_startPressed ? T : T + 2.5f;
    if (!m_intoFormStarted && m_transformAnim && !m_transformAnim->IsVisible() && t > intoForm && !m_hesmalin.Get()) {
        m_intoFormStarted = true;
        m_transformAnim->SetVisible(true);
        m_transformAnim->PlaySequence("transformFireIntro", 1, 1.0f, true);
    }
    if (t > 1.6f) JitterAnims(t > T ? 0.06f : 0.03f, true);
    if (t <= T) {
        m_riseStart = GetPosition();
    } else {
        FollowLerp(dt);
    }
    if (m_intoFormStarted && TransformEnded()) m_state.SetState(kState_Burning);
}

void DarkRirirBoss::UpdateSceneEnter(f32 t, f32 dt) {
    const tbEnv* env = GetEnv();
    const f32 factor = env && env->IsUsingTimeScale() ? env->GetTimeScale() : 1.0f;
    if (m_slowMotion && factor != 1.0f && t > 0.8f * factor) {
        DarkRirirSceneTimeScale(GetEnv(), 1.0f);
        m_slowMotion = false;
    }
    if (t > 2.0f) WalkPlayersToRow();
    UpdateAcolyte();
    PlayerUtil::SetInputEnabledAllActive(false);
    if (t > dt && IsOnGround() && GetVelocity().y <= 0.0f) m_state.SetState(kState_Stumble);
}

void DarkRirirBoss::UpdateStumble() {
    WalkPlayersToRow();
    UpdateAcolyte();
    const int32 frame = m_pAnim ? m_pAnim->GetFrame() : -1;
    if (frame != m_pendingFrame) {
        m_pendingFrame = frame;
        if (m_pAnim && m_pAnim->HasNode("slow")) {
            SetVelocityX(ApplyFacing(1.0f));
            PlaySound(RirirBossPlan::kSound_Land);
        }
        if (m_pAnim && m_pAnim->HasNode("stop")) {
            SetVelocityX(0.0f);
            PlaySound(550);
        }
    }
    if (AnimEnded()) m_state.SetState(kState_Embarrassed);
}

void DarkRirirBoss::UpdateEmbarrassed(f32 t) {
    WalkPlayersToRow();
    UpdateAcolyte();
    if (m_state.PassedTime(0.5f)) {
        m_talkStarted = true;
        DarkRirirSceneTalk().ShowDialogue(kIntroDialogue, true, false);
    }
    if (t > 0.5f && DarkRirirSceneTalk().IsRunning() && !Playing("idleStandingNoBoom")) {
        Play("idleStandingNoBoom", -1);
    }
    if (m_talkStarted && t > 0.5f && DarkRirirSceneTalk().IsFinished()) m_state.SetState(kState_HesmalinArrives);
}

void DarkRirirBoss::UpdateHesmalinArrives(f32 t) {
    UpdateAcolyte();
    tbActor* acolyte = m_acolyte.Get();
    if (m_state.PassedTime(0.2f)) {
        PlaySound(194);
        PlaySound(326);
        if (acolyte && !m_exclamation) {
            m_exclamation = PickupUtil::AddSprite(acolyte, kExclamationBundle, tbVector3(0.0f, 4.8f, 0.9f));
        }
        if (m_exclamation) {
            m_exclamation->PlaySequence("exclamation", -1, 1.0f, true);
            m_exclamation->SetVisible(true);
        }
    }
    if (m_state.PassedTime(0.7f)) {
        if (acolyte) {
            if (auto* figure = acolyte->FindComponent<tbActorComponent>()) {
                if (tbAnimComponent* anim = figure->GetAnim()) anim->PlaySequence("walk", -1, 4.0f, true);
            }
            m_lerpEnd.x = acolyte->GetPosition().x - 30.0f;
        }
        if (m_exclamation && m_acolyte.Get()) m_exclamation->SetVisible(false);
    }
    UpdateHesmalinArrival(t);
    if (t > 1.75f) m_state.SetState(kState_ArrivalTalk);
}

void DarkRirirBoss::UpdateBurning(f32 t) {
    if (DarkRirirSceneTalk().IsFinished()) CheckStartPressed(0.1f);
    const f32 limit = m_startPressed ? 1.0f : 4.0f;
    UpdateBurning(limit, true);
    if (t > limit) {
        Shake(16.0f, 0.3f);
        StartScreenFlash();
        DarkRirirSceneTalk().ClearCurrentEntry();
        m_state.SetState(kState_BackToForm);
    }
}

void DarkRirirBoss::UpdateBackToForm(f32 dt) {
    UpdateFormReturn(dt);
    if (m_state.PassedTime(m_startPressed ? 0.8f : 1.5f)) {
        m_talkStarted = true;
        DarkRirirSceneTalk().ShowDialogue(kFightIntroDialogue, true, false);
    }
    const bool moved = m_moveTween.IsDone() && m_liftTween.IsDone();
    if (moved && !Playing("deathIdle")) Play("deathIdle", -1);
    if (moved && TransformEnded() && m_talkStarted && DarkRirirSceneTalk().IsFinished()) {
        RestAnims();
        ShowTrail(false, 0);
        if (m_transformAnim) m_transformAnim->SetVisible(false);
        m_state.SetState(kState_Ready);
    }
}

bool DarkRirirBoss::UpdateScene(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_SceneStart:
            if (t > 0.1f) m_state.SetState(kState_SceneEnter);
            return true;
        case kState_SceneEnter: UpdateSceneEnter(t, dt); return true;
        case kState_Stumble: UpdateStumble(); return true;
        case kState_Embarrassed: UpdateEmbarrassed(t); return true;
        case kState_HesmalinArrives: UpdateHesmalinArrives(t); return true;
        case kState_ArrivalTalk:
            if (DarkRirirSceneTalk().IsFinished()) m_state.SetState(kState_Transformation);
            return true;
        case kState_Transformation: UpdateTransformation(t, dt); return true;
        case kState_Burning: UpdateBurning(t); return true;
        case kState_BackToForm: UpdateBackToForm(dt); return true;
        default: return false;
    }
}

// --- Death, defeat and leaving -------------------------------------------------------------------

void DarkRirirBoss::EnterEndingDeath(gkEnv* screen) {
    SpawnEssence();
    RemoveBoomerangs();
    m_outroStarted = false;
    SetAnimPalette(kPalette);
    if (m_pAnim) m_pAnim->SetVisible(true);
    Play("death", -1);
    m_combat.SetDead(true);
    m_combat.SetAttackMask(0);
    g_sessionManager.ClearCheckpoint();
    if (screen) screen->SetDeathHandlingSuppressed(true);
    if (tbAchievements::Exists()) {
        PlayerStageRecord record{};
        g_sessionManager.CopyPlayerRecord(&record, 0);
        if (record.m_unknown1) tbAchievements::GetInstance()->Unlock(kDarkRirirScene_DeathAchievement, 0.0f, false);
    }
    m_deathFlash.Trigger(true);
    PlaySound(kDarkRirirScene_Die);
    const bool leftOfCentre = GetPosition().x <= CameraCentreX();
    if (leftOfCentre) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetVelocity(tbVector3(leftOfCentre ? kPlan.deathKnock.x : -kPlan.deathKnock.x, kPlan.deathKnock.y, 0.0f));
    SetGravity(RirirBossPlan::kGravity);
    RirirBossPlan::StartTween(m_moveTween, 16, 0.2333f);
}

void DarkRirirBoss::EnterEndingLeave() {
    Play("teleport", -1, true);
    ShowTrail(true, 3);
    if (m_trail) m_trail->PlayAnim("teleport");
    PlayerUtil::SetNoDeathDropAll(true);
    PlaySound(kDarkRirirScene_Flame);
    RirirBossPlan::StartTween(m_moveTween, 6, 2.0f);
    m_lerpStart = GetPosition();
    m_lerpEnd = GetPosition();
    if (const tbActor* figure = FindMirrorFigure()) m_lerpEnd.x = figure->GetPosition().x;
    Shake(5.0f, 0.4f);
    HesmalinState(HesmalinNPC::kState_Burst);
    PlaySound(kDarkRirirScene_Hesmalin);
    m_wallLayerOffset.y = kDarkRirirSceneWallDown;
    m_wallSettled = false;
    ReleaseHealthMeter();
    SetGravity(0.0f);
}

void DarkRirirBoss::EnterCameoIgnite() {
    m_bobStarted = false;
    Play("teleport", -1);
    if (m_pAnim) m_pAnim->SetVisible(false);
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    FaceTarget(0.0f);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
    if (m_transformAnim) {
        m_transformAnim->SetVisible(true);
        m_transformAnim->PlaySequence("transformFireIntro", 1, 1.0f, true);
    }
    StartWobble(40.0f, 0.2f);
    m_lerpStart = m_lerpEnd = GetPosition();
    PlaySound(446);
    PlaySound(447);
    StartScreenFlash();
}

void DarkRirirBoss::EnterEndingCollapse() {
    Play("death", -1, false, 1.5f);
    if (m_pAnim) m_pAnim->SetVisible(true);
    RirirBossPlan::StartTween(m_moveTween, 2, 1.0f);
    RirirBossPlan::StartTween(m_liftTween, 2, 1.0f);
    m_lerpStart = GetPosition();
    m_lerpEnd = GetPosition() + tbVector3(1.6f, -1.6f, 0.0f);
    ShowTrail(false, 0);
    // A tremble, not the ignition's violent shake.
    StartWobble(3.0f, -1.0f);
}

bool DarkRirirBoss::EnterEnding(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Death: EnterEndingDeath(screen); return true;
        case kState_Defeated:
            m_deathFlash.Trigger(false);
            m_outroStarted = false;
            if (tbAchievements::Exists()) {
                PlayerStageRecord record{};
                g_sessionManager.CopyPlayerRecord(&record, 0);
                if (record.m_unknown2)
                    tbAchievements::GetInstance()->Unlock(kDarkRirirScene_DefeatAchievement, 0.0f, false);
            }
            return true;
        case kState_HesmalinReturns:
            Shake(8.0f, 1.5f);
            PlaySound(kDarkRirirScene_Hesmalin);
            m_hesmalinSpawned = false;
            return true;
        case kState_OutroTalk: DarkRirirSceneTalk().ShowDialogue(kOutroDialogue, true, false); return true;
        case kState_Leave: EnterEndingLeave(); return true;
        case kState_CameoIgnite: EnterCameoIgnite(); return true;
        case kState_CameoBurning: EnterBurning(false); return true;
        case kState_CameoHover:
            m_lerpStart = GetPosition();
            m_lerpEnd = GetPosition() - tbVector3(0.0f, 0.8f, 0.0f);
            EnterOutroForm(1.0f, 2, 2);
            m_fireForm = false;
            return true;
        case kState_Collapse: EnterEndingCollapse(); return true;
        case kState_Collapsed: StartWobble(3.0f, -1.0f); return true;
        default: return false;
    }
}

bool DarkRirirBoss::UpdateEnding(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_Death: UpdateDeath(); return true;
        case kState_Defeated: UpdateDefeated(t, dt); return true;
        case kState_HesmalinReturns:
            UpdateHesmalinArrival(t);
            if (t > 1.0f) m_state.SetState(kState_OutroTalk);
            return true;
        case kState_OutroTalk:
            if (DarkRirirSceneTalk().IsFinished()) m_state.SetState(kState_Leave);
            return true;
        case kState_Leave: UpdateLeave(t, dt); return true;
        case kState_CameoIgnite:
            if (TransformEnded()) m_state.SetState(kState_CameoBurning);
            return true;
        case kState_CameoBurning:
            UpdateBurning(2.0f, false);
            if (t > 2.0f) {
                Shake(16.0f, 0.3f);
                m_state.SetState(kState_CameoHover);
            }
            return true;
        case kState_CameoHover: UpdateCameoHover(dt); return true;
        case kState_Collapse:
            FollowLerps(dt);
            if (m_pAnim) {
                const tbVector3& o = m_wobble.GetOffset();
                m_pAnim->SetOffset(m_animRestOffset + tbVector3(o.x * 0.5f, o.y * 0.5f, 0.0f));
            }
            if (m_moveTween.IsDone()) m_state.SetState(kState_Collapsed);
            return true;
        case kState_Collapsed:
            if (m_pAnim) {
                const tbVector3& o = m_wobble.GetOffset();
                m_pAnim->SetOffset(m_animRestOffset + tbVector3(o.x * 0.5f, o.y * 0.5f, 0.0f));
            }
            return true;
        default: return false;
    }
}

void DarkRirirBoss::UpdateDeath() {
    if (GetVelocity().y <= 12.0f && Playing("death")) Play("deathFlip", 1, true);
    if (IsOnGround() && GetVelocity().y <= 0.0f && std::fabs(GetVelocity().x) > 0.0f) {
        PlaySound(RirirBossPlan::kSound_Land);
        SetVelocity(tbVector3());
        Play("deathLand", 1, true);
        TriggerEssence();
    }
    if (Playing("deathLand") && AnimEnded()) Play("deathIdle", -1);
    if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
}

void DarkRirirBoss::UpdateDefeated(f32 t, f32 dt) {
    if (IsOnGround() && (Playing("death") || Playing("deathFlip"))) {
        SetVelocity(tbVector3());
        TriggerEssence();
        FaceTarget(0.0f);
        Play("deathLand", 1, true);
        PlaySound(RirirBossPlan::kSound_Land);
        RirirBossPlan::StartTween(m_moveTween, 16, 0.2333f);
    }
    if (Playing("deathLand")) {
        m_moveTween.Update(dt);
        SetVelocityX(ApplyFacing(-kPlan.deathKnock.x * (1.0f - m_moveTween.m_value)));
        if (AnimEnded()) {
            SetVelocityX(0.0f);
            Play("deathIdle", -1);
        }
    }
    const bool done = CelebrateDefeat(1.0f);
    if (!m_outroStarted && t > kDarkRirirSceneDefeatWait && done) {
        PlayerUtil::EndCelebrationAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        m_outroStarted = true;
        m_state.SetState(kState_HesmalinReturns);
    }
}

void DarkRirirBoss::UpdateLeave(f32 t, f32 dt) {
    gkEnv* screen = GetScreen();
    if (m_awaitingExit) {
        if (BoltBoss::IsAnyPlayerAtViewEdge(GetEnv())) {
            if (screen) screen->RequestStageClear();
            SetFlag(kFlag_DestroyPending);
        }
        return;
    }
    FlashLightning(t < 0.5f);
    if (m_state.PassedTime(0.8f)) {
        Shake(10.0f, 0.4f);
        RemoveHesmalin();
    }
    LowerWallLayer(t, dt, screen);
    if (t > 1.0f) FollowLerp(dt);
    if (t > 3.0f) HandOverToMirror(screen);
}

void DarkRirirBoss::LowerWallLayer(f32 t, f32 dt, gkEnv* screen) {
    if (t >= 1.0f && t <= 1.5f) {
        const tbVector3& o = m_wobble.GetOffset();
        ApplyWallLayer(tbVector3(o.x * 0.03f, kDarkRirirSceneWallDown, 0.0f));
    } else if (t > 1.5f && !m_wallSettled) {
        m_wallLayerOffset.y += kDarkRirirSceneWallSpeed * dt;
        if (m_wallLayerOffset.y >= 0.0f) {
            m_wallLayerOffset.y = 0.0f;
            m_wallSettled = true;
            if (m_sound) m_sound->Stop(kDarkRirirScene_WallRumble, true);
            PlaySound(kDarkRirirScene_WallThud);
            Shake(5.0f, 0.25f);
            if (screen) screen->RemoveScreenWalls(kPlan.wallSides);
        }
        ApplyWallLayer(m_wallLayerOffset);
    }
}

void DarkRirirBoss::HandOverToMirror(gkEnv* screen) {
    if (auto* figure = dynamic_cast<MirrorNPC*>(FindMirrorFigure())) figure->BecomeDarkRirir();
    if (m_pAnim) m_pAnim->SetVisible(false);
    ShowTrail(false, 0);
    PlaySound(RirirBossPlan::kSound_Land);
    PlayerUtil::SetInputEnabledAllActive(true);
    if (screen) screen->SetDeathHandlingSuppressed(false);
    PlayerUtil::EnableRailsForReaperAllActive();
    if (screen && screen->GetMode() == gkEnv::kMode_Encounter) {
        // The room has no other way out: the hero ends the encounter at its edge.
        m_awaitingExit = true;
        SetVelocity(tbVector3());
        SetGravity(0.0f);
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
    } else {
        SetFlag(kFlag_DestroyPending);
    }
}

void DarkRirirBoss::UpdateCameoHover(f32 dt) {
    if (!m_bobStarted) {
        UpdateFormReturn(dt);
    } else {
        if (m_transformAnim && m_transformAnim->IsVisible() && TransformEnded()) {
            m_transformAnim->SetVisible(false);
            PlaySound(RirirBossPlan::kSound_Land);
        }
        FollowLerp(dt);
    }
    if (m_moveTween.IsDone()) {
        m_lerpStart = GetPosition();
        if (!m_bobStarted) {
            m_bobStarted = true;
            m_bobUp = true;
            m_lerpEnd = GetPosition() - tbVector3(0.0f, 0.8f, 0.0f);
        } else {
            m_lerpEnd = GetPosition() + tbVector3(0.0f, m_bobUp ? 0.8f : -0.8f, 0.0f);
            m_bobUp = !m_bobUp;
        }
        RirirBossPlan::StartTween(m_moveTween, 18, 1.0f);
        if (TransformEnded()) {
            RestAnims();
            ShowTrail(false, 0);
            if (m_transformAnim) m_transformAnim->SetVisible(false);
        }
    }
}
