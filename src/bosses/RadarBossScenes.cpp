// The whip boss's scenes: his cameo through the tower hub's window, his death, the defeat
// scene and the outros by campaign (the king's level ends, the crying boss drops gems, the
// alchemist recruits him).
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "bosses/BoltBoss.h"
#include "bosses/RadarBoss.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "effects/ScreenTransitionComponent.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCComponent.h"
#include "objects/SfxEmitterComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbActor.h"
#include "system/tbAchievements.h"
#include "towns/TowerHubWindow.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kRadarSceneGravity = -96.0f;
constexpr int32 kRadarSceneSoundWhip = 92, kRadarSceneSoundJump = 245, kRadarSceneSoundLand = 246;
constexpr int32 kRadarSceneSoundDie = 103, kRadarSceneSoundThud = 200;
constexpr uint32 kRadarSceneMaxWindows = 8;
/// The window kind his burst shatters.
constexpr int32 kRadarSceneWindowKind = 0;
constexpr uint32 kRadarSceneDefeatLight = 0xFF0080ACu;
constexpr int32 kRadarSceneAchievement = 37;
constexpr f32 kRadarSceneTalkGate = 7.0f;
constexpr uint32 kRadarSceneAlchemist = 1;
constexpr f32 kRadarSceneSfxVolume = 0.1f;
constexpr f32 kRadarSceneTalkRange = 4.8f;
constexpr uint32 kRadarSceneGemAmount = 5;
constexpr int32 kRadarSceneGemRichness = 4;
constexpr f32 kRadarSceneGemDelay = 1.0f;
constexpr f32 kRadarSceneTearGap = 0.2f;
// The cameo: he bursts out of hiding this soon, stops sliding this far into his landing, strikes
// his last pose at this time and holds his poses this long.
constexpr f32 kRadarSceneHiddenTime = 0.1f, kRadarSceneLandSlideTime = 0.2f;
constexpr f32 kRadarSceneLastPoseAt = 1.4f, kRadarScenePoseTime = 2.2f;
// His lines come this far into their states; the whip line cracks the whip again at the second time.
constexpr f32 kRadarSceneLineAt = 0.1f, kRadarSceneWhipLineAt = 0.5f, kRadarSceneSecondCrackAt = 1.3f;
constexpr f32 kRadarSceneSadLineAt = 0.15f, kRadarSceneGoneLineAt = 0.5f;
/// He stands this long in his idle pose before he runs off, and is gone once this far off the view.
constexpr f32 kRadarScenePauseTime = 0.2f, kRadarSceneRunOffMargin = 12.8f;
/// Beaten, he cries at least this long before the heroes move again.
constexpr f32 kRadarSceneCryTime = 1.0f;
/// Recruited, the wipe starts at the first time and his new look comes once it has turned, past the second.
constexpr f32 kRadarSceneWipeAt = 1.7f, kRadarSceneRecruitTime = 2.0f;
const char* const kRadarSceneRecruitTrigger = "Recruit";
const char* const kRadarSceneSadTrigger = "down";

MirrorNPC* RadarSceneMirror(tbEnv* env) {
    return env ? dynamic_cast<MirrorNPC*>(env->FindActorByType(MirrorNPC::kTypeKey)) : nullptr;
}

bool RadarSceneDialogueDone() { return DialogueManager::GetInstance().IsFinished(); }

}  // namespace

bool RadarBoss::IsChallenge() const {
    const gkEnv* screen = GetScreen();
    return screen && screen->IsModeChallenge();
}

void RadarBoss::DebrisBurst() {
    if (tbEnv* env = GetEnv()) DebrisEffect::SpawnBurst(env, GetPosition());
}

void RadarBoss::AddSfxEmitter() {
    if (m_sfxAdded || !m_pAnim) return;
    auto* emitter = new (std::nothrow) SfxEmitterComponent(this, m_pAnim);
    if (!emitter) return;
    emitter->SetVolume(kRadarSceneSfxVolume);
    AddComponent(emitter, true);
    m_sfxAdded = true;
}

void RadarBoss::AddTears() {
    tbEnv* env = GetEnv();
    for (int32 i = 0; i < 2; ++i) {
        if (m_tearEmitters[i]) continue;
        const f32 side = i == 0 ? -1.0f : 1.0f;
        tbParticleEffectComponent* tears = ParticlePresets::CreateTears(env, side);
        if (!tears) continue;
        const tbVector3 eye = MakeFacingVector(0.8f, 0.0f);
        tears->SetEffectOffset(tbVector3(eye.x + 0.5f * side, eye.y - 0.2f, 1.0f));
        tears->SetEmitting(true);
        AddComponent(tears, true);
        m_tearEmitters[i] = tears;
    }
}

void RadarBoss::CompleteLevelAtViewEdge() {
    if (m_levelEnded || !BoltBoss::IsAnyPlayerAtViewEdge(GetEnv())) return;
    m_levelEnded = true;
    if (gkEnv* screen = GetScreen()) screen->RequestStageClear();
}

void RadarBoss::EnterCameoBurst(gkEnv* screen) {
    Shake(5.0f, 0.4f);
    FaceRight();
    Play("jumpFall", -1);
    if (m_pAnim) m_pAnim->SetVisible(true);
    SetVelocity(tbVector3(ApplyFacing(10.0f), 6.0f, 0.0f));
    SetGravity(kRadarSceneGravity);
    if (tbEnv* env = GetEnv()) {
        tbActor* windows[kRadarSceneMaxWindows];
        const uint32 n = env->FindActorsByType(kRadarSceneMaxWindows, windows, TowerHubWindow::kTypeKey);
        for (uint32 i = 0; i < n; ++i) {
            if (auto* window = dynamic_cast<TowerHubWindow*>(windows[i])) window->Shatter(kRadarSceneWindowKind);
        }
    }
    if (MirrorNPC* mirror = RadarSceneMirror(GetEnv())) mirror->LockTalk();
    PlayerUtil::FaceAllActiveLeft();
    PlayerUtil::SetInputEnabledAllActive(false);
    if (screen) {
        screen->SetSpeedFactor(kCameoSlowMotion);
        m_slowMotion = true;
    }
    g_saveSlot.uDialogueFlags |= kDialogue_RadarSeen;
}

void RadarBoss::EnterCameoRunOff() {
    FaceLeft();
    Play("jumpRise", 1);
    PlaySound(kRadarSceneSoundJump);
    SetVelocity(tbVector3(ApplyFacing(4.8f), 17.0f, 0.0f));
    SetGravity(-48.0f);
    // He runs off through everything, in front of the hub.
    if (m_pBody) m_pBody->SetCollisionFilter(0, 0);
    if (m_pAnim) {
        const tbVector3 offset = m_pAnim->GetOffset();
        m_pAnim->SetOffset(tbVector3(offset.x, offset.y, -4.5f));
    }
}

void RadarBoss::EnterDefeated() {
    m_deathFlash.Trigger(false);
    m_bgFlash.SetEnabled(false);
    m_dialogueStarted = false;
    SetPaletteSwapLayers(false);
    ControllerLight::SetDefaultColor(kRadarSceneDefeatLight, true);
    if (tbAchievements::Exists()) {
        PlayerStageRecord record{};
        g_sessionManager.CopyPlayerRecord(&record, 0);
        if (record.m_unknown2) tbAchievements::GetInstance()->Unlock(kRadarSceneAchievement, 0.0f, false);
    }
}

void RadarBoss::EnterNewLook() {
    if (m_pAnim) m_pAnim->SetAnimResource(kRecruitBundle);
    Play("idle", -1, 1.0f, true);
    m_dialogueStarted = false;
    m_talkDone = false;
    const tbVector3 at(m_roomCenter.x + 4.8f, GetPosition().y, 0.0f);
    PlaceAt(at);
    FaceLeft();
    const tbActor* first = PlayerUtil::GetPlayerActiveEntity(0);
    const f32 y = first ? first->GetPosition().y : at.y;
    PlayerUtil::SetPositionAllActive(m_roomCenter.x - 4.8f, y, 0.0f, 1.5f, 0);
    PlayerUtil::FaceAllActiveRight();
    g_saveSlot.uDialogueFlags |= kDialogue_RadarPosed;
}

bool RadarBoss::EnterSceneState(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_CameoHidden:
            FaceRight();
            if (m_pAnim) m_pAnim->SetVisible(false);
            return true;
        case kState_CameoBurst: EnterCameoBurst(screen); return true;
        case kState_CameoLand:
            Play("windowLand", 1);
            SetVelocityX(ApplyFacing(3.0f));
            Shake(2.0f, 0.2f);
            PlaySound(kRadarSceneSoundLand);
            return true;
        case kState_CameoPose:
            Play("idle", -1);
            g_saveSlot.uDialogueFlags |= kDialogue_RadarPosed;
            return true;
        case kState_CameoTalk1:
            Play("idle", -1);
            FaceRight();
            return true;
        case kState_CameoTalk2: return true;
        case kState_CameoTalk3: m_introTalkTime = 0.0f; return true;
        case kState_CameoSad:
            Play("sad", -1);
            AddSfxEmitter();
            return true;
        case kState_CameoPause: return true;
        case kState_CameoRunOff: EnterCameoRunOff(); return true;
        case kState_CameoGone: m_dialogueStarted = false; return true;
        case kState_Death: EnterDeath(); return true;
        case kState_Defeated: EnterDefeated(); return true;
        case kState_Crying:
            Play("deathCry", -1);
            m_cryTime = 0.0f;
            AddSfxEmitter();
            AddTears();
            return true;
        case kState_GetUp: Play("deathGetUp", 1); return true;
        case kState_Beaten: EnterBeaten(); return true;
        case kState_Recruit:
            Play("powerUpIntroCharge", -1);
            PlayerUtil::SetInputEnabledAllActive(false);
            return true;
        case kState_NewLook: EnterNewLook(); return true;
        default: return false;
    }
}

void RadarBoss::EnterDeath() {
    gkEnv* screen = GetScreen();
    SpawnEssence();
    m_dialogueStarted = false;
    Play("death", -1);
    if (m_barrierAnim) m_barrierAnim->SetVisible(false);
    if (m_zovaVariant) SetOwnPalette();
    m_combat.SetDead(true);
    m_combat.SetAttackMask(0);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    if (m_zovaVariant) g_saveSlot.uMapEncounterFlags |= kEncounter_RadarBeaten;
    PlaySound(kRadarSceneSoundDie);
    // Thrown toward the middle of the view, looking back.
    const bool cameraRight = GetCameraPosition().x >= GetPosition().x;
    if (cameraRight) {
        FaceLeft();
    } else {
        FaceRight();
    }
    m_lightFlashTime = 0.0f;
    SetVelocity(tbVector3(cameraRight ? 18.0f : -18.0f, 26.0f, 0.0f));
    SetGravity(kRadarSceneGravity);
}

void RadarBoss::EnterBeaten() {
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(false);
    m_crying = m_state.GetPreviousState() == kState_Crying;
    m_talkDone = false;
    if (m_crying) {
        if (m_pAnim) {
            const tbVector3 offset = m_pAnim->GetOffset();
            m_pAnim->SetOffset(tbVector3(offset.x, offset.y, 2.5f));
        }
        return;
    }
    if (g_saveSlot.uPlayerType != kRadarSceneAlchemist) return;
    Play("idle", -1);
    FaceTarget(0.0f);
    FlipFacing();
    if (!m_npc) {
        m_npc = AddGuestTalk(m_pAnim, "Radar_BossDefeat_post_01", kRadarSceneTalkRange);
        if (m_npc && m_pAnim) m_npc->m_promptHeight = m_pAnim->GetOffset().y;
    } else {
        m_npc->SetDialogueKey("Radar_BossDefeat_post_01");
    }
}

bool RadarBoss::UpdateSceneState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_CameoHidden:
            if (t > kRadarSceneHiddenTime) m_state.SetState(kState_CameoBurst);
            return true;
        case kState_CameoBurst: UpdateCameoBurst(); return true;
        case kState_CameoLand:
            if (m_state.PassedTime(kRadarSceneLandSlideTime)) SetVelocityX(0.0f);
            if (AnimEnded()) {
                SetVelocityX(0.0f);
                m_state.SetState(kState_CameoPose);
            }
            return true;
        case kState_CameoPose:
            UpdateCameoPose(kRadarSceneLastPoseAt);
            if (t > kRadarScenePoseTime) m_state.SetState(kState_CameoTalk1);
            return true;
        case kState_CameoTalk1:
            if (m_state.PassedTime(kRadarSceneLineAt)) ShowDialogue("Radar_BossIntro1_01");
            if (t > kRadarSceneLineAt && RadarSceneDialogueDone()) m_state.SetState(kState_CameoTalk2);
            return true;
        case kState_CameoTalk2: UpdateCameoTalk2(t); return true;
        case kState_CameoTalk3: UpdateCameoTalk3(); return true;
        case kState_CameoSad:
            if (m_state.PassedTime(kRadarSceneSadLineAt)) ShowDialogue("Radar_BossIntro5_01");
            if (t > kRadarSceneSadLineAt && RadarSceneDialogueDone()) m_state.SetState(kState_CameoPause);
            return true;
        case kState_CameoPause:
            Play("idle", -1);
            if (Playing("idle") && m_pAnim && m_pAnim->GetSequenceTime() > kRadarScenePauseTime) {
                m_state.SetState(kState_CameoRunOff);
            }
            return true;
        case kState_CameoRunOff: UpdateCameoRunOff(); return true;
        case kState_CameoGone: UpdateCameoGone(t); return true;
        case kState_Death: UpdateDeath(); return true;
        case kState_Defeated: UpdateDefeated(); return true;
        case kState_Crying:
            if (t > kRadarSceneCryTime && RadarSceneDialogueDone()) {
                PlayerUtil::SetInputEnabledAllActive(true);
                m_state.SetState(kState_Beaten);
            }
            return true;
        case kState_GetUp:
            if (AnimEnded()) m_state.SetState(kState_Beaten);
            return true;
        case kState_Beaten: UpdateBeaten(); return true;
        case kState_Recruit: UpdateRecruit(t); return true;
        case kState_NewLook: UpdateNewLook(); return true;
        default: return false;
    }
}

void RadarBoss::UpdateCameoTalk2(f32 t) {
    if (m_state.PassedTime(kRadarSceneWhipLineAt)) {
        ShowDialogue("Radar_BossIntro2_01");
        Play("whipAttack", 2);
        PlaySound(kRadarSceneSoundWhip);
    }
    if (m_state.PassedTime(kRadarSceneSecondCrackAt)) PlaySound(kRadarSceneSoundWhip);
    if (Playing("whipAttack") && AnimEnded()) Play("whipIdle", -1);
    if (t > kRadarSceneWhipLineAt && RadarSceneDialogueDone()) m_state.SetState(kState_CameoTalk3);
}

void RadarBoss::UpdateCameoRunOff() {
    const gkEnv* screen = GetScreen();
    const tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
    const tbVector3 p = GetPosition();
    if (!camera || !camera->IsPointOnScreen(p.x, p.y, p.z, kRadarSceneRunOffMargin, true)) {
        m_state.SetState(kState_CameoGone);
    }
}

void RadarBoss::UpdateCameoGone(f32 t) {
    MirrorNPC* mirror = RadarSceneMirror(GetEnv());
    if (m_state.PassedTime(kRadarSceneGoneLineAt)) {
        if (mirror) PlayerUtil::FaceAllActiveToward(mirror);
        ShowDialogue("Radar_BossIntro6_01");
    }
    if (!m_dialogueStarted && t > kRadarSceneGoneLineAt && RadarSceneDialogueDone()) {
        m_dialogueStarted = true;
        // The keeper hands the hub back: talk, control, the save and the level's music.
        if (mirror) {
            mirror->ResumeAfterFight();
        } else {
            PlayerUtil::SetInputEnabledAllActive(true);
        }
        SetFlag(kFlag_DestroyPending);
    }
}

void RadarBoss::UpdateRecruit(f32 t) {
    if (m_state.PassedTime(kRadarSceneWipeAt) && !m_transition) {
        m_transition = new (std::nothrow) ScreenTransitionComponent();
        if (m_transition) AddComponent(m_transition, true);
    }
    // Without a transition the wipe is skipped, not waited for.
    if (t > kRadarSceneRecruitTime && (!m_transition || m_transition->IsSecondPlaying())) {
        m_state.SetState(kState_NewLook);
    }
}

void RadarBoss::UpdateCameoBurst() {
    gkEnv* screen = GetScreen();
    if (m_slowMotion && screen && m_state.GetTimeInState() > 0.8f * screen->GetSpeedFactor()) {
        screen->SetSpeedFactor(1.0f);
        m_slowMotion = false;
    }
    PlayerUtil::SetInputEnabledAllActive(false);
    if (OnGround() && BodyVY() <= 0.0f) m_state.SetState(kState_CameoLand);
}

void RadarBoss::UpdateCameoPose(f32 lastPose) {
    const f32 first = lastPose - 0.8f, second = lastPose - 0.4f;
    if (m_state.PassedTime(first) || m_state.PassedTime(second) || m_state.PassedTime(lastPose)) {
        FlipFacing();
        Play("poseIntro", 1, 1.0f, true);
        PlaySound(kRadarSceneSoundWhip);
    } else if (Playing("poseIntro") && AnimEnded()) {
        Play("pose", -1);
        if (m_state.GetTimeInState() > lastPose) DebrisBurst();
    }
}

void RadarBoss::UpdateCameoTalk3() {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (Playing("whipAttack") && AnimEnded()) Play("whipIdle", -1);
    if (dialogue.HasEntry(kRadarSceneSadTrigger)) Play("sad", -1);
    if (!dialogue.IsFinished()) return;
    // Each line waits for the one before to finish.
    const f32 before = m_introTalkTime;
    m_introTalkTime += m_state.GetDeltaTime();
    if (before < 0.4f && m_introTalkTime >= 0.4f) {
        ShowDialogue("Radar_BossIntro3_01");
    } else if (before <= 0.8f && m_introTalkTime > 0.8f) {
        ShowDialogue("Radar_BossIntro4_01");
    } else if (m_introTalkTime > 1.2f) {
        m_state.SetState(kState_CameoSad);
    }
}

void RadarBoss::UpdateDeath() {
    if (OnGround() && BodyVY() <= 0.0f && BodyVX() != 0.0f) {
        SetVelocity(tbVector3());
        Play("deathLand", 1);
        TriggerEssence();
        if (!m_pBody || !m_pBody->WasOnGround()) PlaySound(kRadarSceneSoundThud);
    }
    if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
}

void RadarBoss::UpdateDefeated() {
    const f32 t = m_state.GetTimeInState();
    if (OnGround()) {
        SetVelocity(tbVector3());
        Play("deathLand", 1);
        if (m_pBody && !m_pBody->WasOnGround()) PlaySound(kRadarSceneSoundThud);
    }
    // A challenge's beaten boss stays here and keeps the heroes gathered: the challenge ends it.
    if (t < kRadarSceneTalkGate || !m_playersGathered || IsChallenge()) {
        m_playersGathered = PlayerUtil::GatherActivePlayersOnScreen(this);
        if (t < kRadarSceneTalkGate || !m_playersGathered || IsChallenge()) return;
    }
    if (!m_dialogueStarted) {
        if (!CelebrateDefeat(kRadarSceneTalkGate)) return;
        if (m_zovaVariant) {
            // The king's level ends after the celebrations, without the defeat talk.
            if (!m_levelEnded) {
                m_levelEnded = true;
                if (gkEnv* screen = GetScreen()) screen->RequestStageClear();
            }
            return;
        }
        PlayerUtil::EndCelebrationAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        m_dialogueStarted = true;
        ShowDialogue("Radar_BossDefeat_01");
    }
    m_state.SetState(g_saveSlot.uPlayerType == kRadarSceneAlchemist ? kState_GetUp : kState_Crying);
}

void RadarBoss::UpdateBeaten() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_crying) {
        // Struck, he cries faster for a while and cries out gems, at most eight in all.
        if (m_cryTime > 0.0f) {
            m_cryTime -= dt;
            if (m_cryTime <= 0.0f && m_pAnim) m_pAnim->SetSpeed(1.0f);
            if (m_tearsLeft > 0 && m_tearTime >= 0.0f) {
                m_tearTime -= dt;
                if (m_tearTime < 0.0f) {
                    --m_tearsLeft;
                    const f32 side = TearSide(m_tearsLeft);
                    const tbVector3 at =
                        GetPosition() + MakeFacingVector(0.8f, 0.0f) + tbVector3(0.5f * side, -0.4f, 0.0f);
                    RirozudoPickup::RandomGemDef def;
                    def.amount = kRadarSceneGemAmount;
                    def.xScale = side;
                    def.richness = kRadarSceneGemRichness;
                    def.collectDelay = kRadarSceneGemDelay;
                    RirozudoPickup::DropRandomGem(GetEnv(), at, def);
                    m_tearTime = kRadarSceneTearGap;
                }
            }
        }
    } else if (g_saveSlot.uPlayerType == kRadarSceneAlchemist) {
        if (m_npc && !m_npc->IsTalking() && DialogueManager::GetInstance().HasEntry(kRadarSceneRecruitTrigger)) {
            m_state.SetState(kState_Recruit);
        }
        if (!m_talkDone && RadarSceneDialogueDone()) {
            m_talkDone = true;
            PlayerUtil::SetInputEnabledAllActive(true);
        }
    }
    CompleteLevelAtViewEdge();
}

void RadarBoss::UpdateNewLook() {
    const f32 t = m_state.GetTimeInState();
    UpdateCameoPose(2.4f);
    if (m_state.PassedTime(3.0f)) {
        m_dialogueStarted = true;
        ShowDialogue("Radar_BossDefeat_post_04");
        if (m_npc) m_npc->SetDialogueKey("Radar_BossDefeat_post_04");
    }
    if (!m_dialogueStarted || t <= 3.0f) return;
    if (!m_talkDone && RadarSceneDialogueDone()) {
        m_talkDone = true;
        Play("idle", -1);
        FaceLeft();
        PlayerUtil::SetInputEnabledAllActive(true);
    }
    if (m_talkDone) CompleteLevelAtViewEdge();
}
