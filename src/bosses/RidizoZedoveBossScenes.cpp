// The alchemist boss's scripted states: the hidden wait, his intro and teleport-in, the health
// bar filling, the fight start, his defeat and the level's end, and the round table's guest.
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "bosses/BossRetry.h"
#include "bosses/RidizoZedoveBoss.h"
#include "bosses/RidizoZedoveCane.h"
#include "bosses/ZidevBoss.h"
#include "core/tbLogOnce.h"
#include "framework/ControllerLight.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "objects/DevoveBlockManager.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kDevoveSceneSound_Arrive = 200, kDevoveSceneSound_Teleport = 297, kDevoveSceneSound_Die = 301;
constexpr int32 kDevoveSceneSound_Flung = 300, kDevoveSceneSound_Land = 193;
constexpr f32 kDevoveMeterIntroRate = 0.4f, kDevoveMeterFightRate = 1.0f;
constexpr f32 kDevoveDefeatWait = 9.0f;
constexpr uint32 kDevoveSceneKingReachedFlag = 0x1000000, kDevoveSceneKingSeenFlag = 0x2000;
constexpr uint32 kDevoveSceneKingBeatenFlag = 0x4000;
constexpr uint32 kDevoveSceneSilhouetteTint = 0xff000000u, kDevoveSceneWhiteTint = 0xffffffffu;
constexpr uint32 kDevoveSceneTowerGreen = 0xff006400u;
constexpr int32 kDevoveSceneLightPriority = 5;
constexpr int32 kDevoveSceneSound_TowerLand = 218;
constexpr f32 kDevoveTowerDefeatWait = 2.0f;
/// The pause before his intro line; the tower's figure stops the music just after it teleports in.
constexpr f32 kDevoveIntroPause = 1.0f, kDevoveTowerMusicStop = 0.01f;
/// The wait after teleporting in before the meter fills: the tower's figure's, and the others'
/// (cut short by the end of the dialogue).
constexpr f32 kDevoveTowerArriveWait = 1.0f, kDevoveArriveWait = 0.5f;
/// The meter shows this far into its fill, and the fight starts at its end.
constexpr f32 kDevoveMeterShowTime = 0.5f, kDevoveMeterFillTime = 2.4f;

}  // namespace

void RidizoZedoveBoss::PlaceTeleportIn(f32 distance) {
    gkEnvPlayer* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    tbActor* hero = first ? first->GetActor() : nullptr;
    if (!hero) return;
    const tbVector3 at = hero->GetPosition();
    const f32 lo = m_room.GetMin().x + 3.2f, hi = m_room.GetMax().x - 3.2f;
    const f32 heroFacing = hero->IsFacingLeft() ? -1.0f : 1.0f;
    f32 x = at.x - heroFacing * distance;
    if (x < lo || x > hi) {
        // Behind a hero at the room's edge: mirrored inside the room, or where he stood.
        x = m_roomCenter.x < at.x ? m_room.GetMin().x + (m_room.GetMax().x - GetPosition().x) : GetPosition().x;
    }
    if (PlayerUtil::GetPlayerActiveCount() > 1) {
        for (int32 k = 0, i = 0; i < PlayerUtil::GetPlayerActiveCount() && k < 32;) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            tbActor* actor = player ? player->GetActor() : nullptr;
            if (actor && std::abs(actor->GetPosition().x - x) < 3.0f) {
                x = m_room.GetMax().x - 4.8f - 1.6f * f32(k++);
                i = 0;
            } else {
                ++i;
            }
        }
    }
    SetPosition(tbVector3(x, GetPosition().y, GetPosition().z));
}

void RidizoZedoveBoss::TeleportInBehindHero(f32 distance) {
    Play("teleportRecover", 1, 1.0f, true);
    if (m_pAnim) m_pAnim->SetVisible(true);
    PlaceTeleportIn(distance);
    DialogueManager::GetInstance().StopVoice();
    Sound(kDevoveSceneSound_Arrive);
    ShowVanish(m_vanishFx, GetPosition() + tbVector3(0.0f, -2.0f, 0.0f));
    FaceTargetInRoom(true);
}

void RidizoZedoveBoss::EnterScene(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Waiting:
            SetGravity(0.0f);
            SetPosition(m_homePos);
            SetVelocity(tbVector3());
            if (m_pAnim) m_pAnim->SetVisible(false);
            SetMasks(0, 0);
            break;
        case kState_Intro:
            FaceTargetInRoom(true);
            Play("idle", -1);
            PlayerUtil::ResetAllActive();
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            SetPosition(m_homePos);
            SetGravity(kGravityStand);
            m_dialogueStarted = false;
            break;
        case kState_TeleportIn:
            TeleportInBehindHero(PlayerUtil::GetPlayerActiveCount() > 1 ? 5.5f : 4.0f);
            if (m_variant == kVariant_Hesmalin) StartFrameBlinks();
            break;
        case kState_MeterFill:
            Play("idle", -1);
            BindHealthMeter(kDevoveMeterIntroRate);
            SetGravity(kGravityStand);
            if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kMusic);
            if (m_variant == kVariant_Hesmalin) {
                ControllerLight::SetColorAll(kDevoveSceneTowerGreen, kDevoveSceneLightPriority);
            }
            ApplyPlayerHealth(false);
            break;
        case kState_FightStart: EnterFightStart(); break;
        case kState_Defeat: EnterDefeat(); break;
        case kState_DefeatLanding:
            m_deathFlash.Trigger(false);
            if (InRoundTable()) SetArenaDeathValues();
            if (IsKing() && m_blockGrid) m_blockGrid->SetVisible(true);
            if (m_variant == kVariant_Hesmalin) {
                ShowStage(false);
                StartFrameBlinks();
            }
            break;
        case kState_TowerSecret:
        case kState_TowerReveal:
        case kState_TowerHandOver: EnterTowerState(state); break;
        case kState_LevelEnd:
            if (screen) screen->RestartLevel(false);
            break;
        case kState_TableStart:
            // The round table calls him down: he vanishes and teleports in beside the hero.
            m_dialogueStarted = true;
            m_state.SetState(kState_Vanish);
            break;
        case kState_TableFling: m_state.SetState(kState_TableFlung); break;
        case kState_TableFlung:
            FaceLeft();
            if (m_pAltAnim) m_pAltAnim->PlaySequence("flung", -1, 1.0f, true);
            Sound(kDevoveSceneSound_Flung);
            SetVelocity(tbVector3(4.9f, 35.0f, 0.0f));
            SetGravity(kGravityStand);
            break;
        case kState_TableFall: SetGravity(kGravityStand); break;
        case kState_TableGuest: {
            tbAnimComponent* seat = m_pAltAnim ? m_pAltAnim : m_pAnim;
            if (m_pAltAnim) {
                m_pAltAnim->PlaySequence("idleStanding", -1, 1.0f, false);
                tbVector3 o = m_pAltAnim->GetOffset();
                o.z = 1.8f;
                m_pAltAnim->SetOffset(o);
            }
            SetVelocityX(0.0f);
            if (NPCComponent* talk = AddGuestTalk(seat, kGuestKey, 2.5f)) {
                talk->m_promptHeight = seat ? seat->GetOffset().y : 0.0f;
            }
            break;
        }
        default: EnterPartnerScene(state); break;
    }
}

void RidizoZedoveBoss::PaintSilhouette(bool on) {
    m_silhouette = on;
    if (m_pAnim) m_pAnim->GetRenderObject().m_tint = on ? kDevoveSceneSilhouetteTint : kDevoveSceneWhiteTint;
}

void RidizoZedoveBoss::EnterFightStart() {
    m_fightTime = 0.0f;
    g_sessionManager.SetBossFightFlags(true, true);
    PlayerUtil::SetInputEnabledAllActive(true);
    PlayerUtil::SetAllPlayersWaitMarker(false);
    BossRetry::MarkFightStarted(GetSpawnPoint(), 2.0f);
    SetHealthMeterRate(kDevoveMeterFightRate);
    if (gkEnv* screen = GetScreen()) screen->SetBossReward(GetMoneyValue(), true);
    if (m_pAnim) {
        m_pAnim->SetVisible(true);
        m_pAnim->LockFrames();
    }
    FaceTargetInRoom(true);
    if (m_state.GetPreviousState() != kState_MeterFill && !IsKing()) SetPosition(m_homePos);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, GetPosition(), true);
        camera->SetBoundsOverride(bounds);
        camera->SetUseBoundsOverride(true);
        m_floorY = bounds.GetMin().y + 2.48f;
    }
    if (IsKing()) {
        g_saveSlot.uDialogueFlags |= kDevoveSceneKingSeenFlag;
        if (!m_fightActive) {
            // The shaft's first start: a lid far over the room, walls that sink with the
            // camera, a wide floor far below, and the level's bouncy edges made inert.
            AddLevelLid();
            CreateArenaBodies(kArena_Left | kArena_Right, 0.0f, 500.0f, 0.0f);
            CreateArenaBodies(kArena_Floor, -0.5f, 0.0f, 0.0f);
            SilenceNoBounceLayer();
        }
    }
    if (IsKing() && m_partnerPending && HandFightToPartner()) return;
    if (IsKing()) {
        g_saveSlot.uDialogueFlags |= kDevoveSceneKingReachedFlag;
        m_sinkDelay = 0.0f;
    }
    SetMasks(1, 2);
    SetGravity(kGravityStand);
    if (m_blockGrid) {
        m_blockGrid->SetVisible(true);
        m_blockGrid->SetBlockDefenseMask(4);
    }
    if (m_variant == kVariant_Hesmalin) EnterTowerFightStart();
    if (!InRoundTable() && !IsKing()) AddLevelLid();
    m_fightActive = true;
    m_state.SetState(kState_Decide);
}

void RidizoZedoveBoss::EnterDefeat() {
    if (IsClone()) {
        m_state.SetState(m_variant == kVariant_BombCarrier ? kState_CarrierFall : kState_CloneDefeat);
        return;
    }
    m_defeated = true;
    DefeatClones();
    PaintSilhouette(false);
    if (m_variant == kVariant_Hesmalin) EnterTowerDefeat();
    if (IsKing()) g_saveSlot.uMapEncounterFlags |= kDevoveSceneKingBeatenFlag;
    SpawnEssence();
    Play("death", -1);
    m_fightActive = false;
    m_combat.SetDead(true);
    m_combat.SetAttackMask(0);
    Sound(kDevoveSceneSound_Die);
    const bool cameraLeft = GetCameraPosition().x < GetPosition().x;
    SetVelocity(tbVector3(cameraLeft ? 20.0f : -20.0f, 27.0f, 0.0f));
    if (cameraLeft) {
        FaceLeft();
    } else {
        FaceRight();
    }
    SetGravity(kGravityStand);
    if (tbEnv* env = GetEnv()) {
        const tbVector3 v = GetVelocity();
        const tbVector3 at = GetPosition();
        auto* cane = new (std::nothrow)
            RidizoZedoveCane(env, nullptr, tbVector3(at.x, at.y, 0.0f), tbVector3(v.x * 0.8f, v.y * 1.1f, 0.0f));
        if (cane) env->AddActor(cane);
    }
    m_deathFlash.Trigger(true);
    if (m_blockGrid) {
        if (IsKing()) {
            m_blockGrid->ClearSummoned();
        } else {
            m_blockGrid->ClearAll();
        }
    }
    if (InRoundTable()) {
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->SetCollisionFilter(0, 0);
    }
    m_landed = false;
}

void RidizoZedoveBoss::UpdateDefeat() {
    // The tower's figure comes down on the giant's ground; one flung past it stops once far
    // below the view rather than fall for ever.
    const bool onGround = IsOnGround() || (m_variant == kVariant_Hesmalin && (LandOnTowerGround() || IsFarBelowView()));
    if (!m_landed && GetVelocity().y <= 0.0f && onGround) {
        m_landed = true;
        TriggerEssence();
        if (m_variant == kVariant_Hesmalin) {
            // The tower's figure stays, stunned, on the giant's ground.
            Sound(kDevoveSceneSound_Arrive);
            Sound(kDevoveSceneSound_TowerLand);
            Play("stunned", -1);
        } else {
            Sound(kDevoveSceneSound_Teleport);
            ShowVanish(m_vanishFx, GetPosition() + tbVector3(0.0f, -2.0f, 0.0f));
            if (m_pAnim) m_pAnim->SetVisible(false);
        }
        SetVelocity(tbVector3());
    }
    if (m_variant == kVariant_Hesmalin) {
        WalkFirstHeroToCentre();
        DrawScreenFrame(kDevoveSceneSilhouetteTint);
    }
    if (m_landed && m_variant == kVariant_Hesmalin) {
        // He stays stunned where he came down.
        SetGravity(0.0f);
        SetVelocity(tbVector3(0.0f, -0.001f, 0.0f));
        StunJitter();
    }
    if (IsDeathFinished(-1)) m_state.SetState(kState_DefeatLanding);
}

void RidizoZedoveBoss::UpdateDefeatLanding() {
    if (m_variant == kVariant_Hesmalin) {
        // The tower's beaten figure shakes, glides up before the camera, then the white reveal
        // of his giant form follows.
        HoldGroundedPlayersIdle(WalkFirstHeroToCentre());
        ControllerLight::SetColorAll(kDevoveSceneTowerGreen, kDevoveSceneLightPriority);
        DrawScreenFrame(kDevoveSceneSilhouetteTint);
        if (!m_revealSmokeDone) {
            if (m_landed || LandOnTowerGround() || IsOnGround() || IsFarBelowView()) {
                StartRevealSmoke();
            } else {
                SetVelocity(tbVector3(0.0f, -0.001f, 0.0f));
                return;
            }
        }
        Play("stunned", -1);
        StunJitter();
        const bool arrived = UpdateTowerGlide(m_state.GetDeltaTime());
        const gkEnv* screen = GetScreen();
        if (screen && screen->IsModeChallenge()) {
            // A challenge ends on his defeat: the players celebrate and the giant never comes.
            PlayerUtil::CelebrateAll(true);
            return;
        }
        if (arrived && m_state.GetTimeInState() > kDevoveTowerDefeatWait) m_state.SetState(kState_TowerReveal);
        return;
    }
    if (CelebrateDefeat(kDevoveDefeatWait)) {
        m_state.SetState(InRoundTable() ? int32(kState_TableReturn) : int32(kState_LevelEnd));
    }
}

void RidizoZedoveBoss::UpdateScene(int32 state) {
    const f32 t = m_state.GetTimeInState();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    switch (state) {
        case kState_Waiting: UpdateWaiting(); break;
        case kState_Intro: UpdateIntro(t, dialogue); break;
        case kState_TeleportIn: UpdateTeleportIn(t, dialogue); break;
        case kState_TowerSecret:
        case kState_TowerReveal:
        case kState_TowerHandOver: UpdateTowerState(state); break;
        case kState_MeterFill:
            if (IsKing()) PlayerUtil::FaceAllActiveTowardX(GetPosition().x);
            if (m_state.PassedTime(kDevoveMeterShowTime)) BindHealthMeter(kDevoveMeterIntroRate);
            if (t > kDevoveMeterFillTime) m_state.SetState(kState_FightStart);
            break;
        case kState_Defeat: UpdateDefeat(); break;
        case kState_DefeatLanding: UpdateDefeatLanding(); break;
        case kState_PartnerIntro:
        case kState_PartnerThrow:
        case kState_PartnerTeleportIn:
        case kState_KingRetry:
        case kState_WalkIn: UpdatePartnerScene(state); break;
        case kState_TableFlung:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_TableFall);
            break;
        case kState_TableFall:
            if (IsOnGround()) {
                Sound(kDevoveSceneSound_Land);
                m_state.SetState(kState_TableGuest);
            }
            break;
        case kState_TableGuest:
            GetTarget(true);
            FaceTarget(0.0f);
            break;
        default: break;
    }
}

// He waits until his home is in view.
void RidizoZedoveBoss::UpdateWaiting() {
    if (m_variant == kVariant_Hesmalin) return;
    const gkEnv* screen = GetScreen();
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns || !spawns->GetSpawnBox().ContainsPoint(m_homePos)) return;
    // The king meets the scientist first; without him the alchemist comes in alone.
    if (IsKing() && !IsClone() && ZidevBoss::s_pInstance) {
        const bool reached = (g_saveSlot.uDialogueFlags & kDevoveSceneKingReachedFlag) != 0;
        m_state.SetState(reached ? kState_KingRetry : kState_PartnerIntro);
    } else {
        m_partnerPending = false;
        m_state.SetState(kState_Intro);
    }
}

// After a pause his intro line is shown once, and he teleports in when it is read.
void RidizoZedoveBoss::UpdateIntro(const f32 t, DialogueManager& dialogue) {
    if (m_variant == kVariant_Hesmalin) PaintSilhouette(true);
    if (t < kDevoveIntroPause) return;
    if (!m_dialogueStarted) {
        m_dialogueStarted = true;
        if (m_variant == kVariant_Hesmalin) {
            // The tower's figure comes in silent.
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            m_state.SetState(kState_TeleportIn);
        } else if (m_skipIntro) {
            m_state.SetState(kState_TeleportIn);
        } else if (!dialogue.ShowDialogue(kIntroKey, true, false)) {
            static bool s_told = false;
            tbLogOnce(s_told, "RidizoZedoveBoss: no dialogue \"%s\"; he comes in without it\n", kIntroKey);
            m_state.SetState(kState_TeleportIn);
        }
        return;
    }
    if (dialogue.IsFinished()) m_state.SetState(kState_TeleportIn);
}

// The tower's figure comes in as a blinking silhouette and takes the longer wait; the others
// fill their meter once idle and the wait or the dialogue is over.
void RidizoZedoveBoss::UpdateTeleportIn(const f32 t, DialogueManager& dialogue) {
    const bool tower = m_variant == kVariant_Hesmalin;
    if (tower) PaintSilhouette(true);
    if (tower && m_state.PassedTime(kDevoveTowerMusicStop) && gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (tower) {
        StepFrameBlinks(m_state.GetDeltaTime());
        if (m_frameOn) DrawScreenFrame(kDevoveSceneSilhouetteTint);
    }
    if (m_pAnim && m_pAnim->IsPlaying("teleportRecover") && AnimEnded()) Play("idle", -1);
    const bool ready = tower ? t > kDevoveTowerArriveWait : (t > kDevoveArriveWait || dialogue.IsFinished());
    if (m_pAnim && m_pAnim->IsPlaying("idle") && ready) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(kState_MeterFill);
    }
}
