#include "bosses/ArmoryBattle.h"

#include <new>

#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "core/tbAssert.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "player/Player.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "towns/AirshipHubScene.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kArmoryStatesMusicBattle = 533, kArmoryStatesMusicFarewell = 65;
constexpr int32 kArmoryStatesSoundMinions = 194, kArmoryStatesSoundRumble = 436, kArmoryStatesSoundLiftOff = 839,
                kArmoryStatesSoundGone = 435;
constexpr f32 kArmoryStatesRumbleVolume = 0.25f;
/// The hero's flags word while it is walked to its place.
constexpr uint32 kArmoryStatesWalkFlags = 8;
/// Where the hero stops at the respawn marker: within 0.5 left and 1.0 right of it.
constexpr f32 kArmoryStatesStopLeft = 0.5f, kArmoryStatesStopRight = 1.0f;
/// The boss stands this far above its marker.
constexpr f32 kArmoryStatesBossLift = 2.4f;
/// The ship rises this far while the camera follows it up.
constexpr f32 kArmoryStatesCameraRise = 22.4f;
constexpr uint32 kArmoryStatesCameraCurve = 2;
constexpr f32 kArmoryStatesCameraTime = 3.0f;
/// The ship shakes lightly as it lifts off and hard as it leaves.
constexpr f32 kArmoryStatesLiftOffShake = 2.0f, kArmoryStatesLiftOffShakeTime = 3.0f;
constexpr f32 kArmoryStatesDepartureShake = 8.0f, kArmoryStatesDepartureShakeTime = 3.5f;
/// A checkpoint stands a little below the hero.
constexpr f32 kArmoryStatesCheckpointDrop = 1.2f;
/// The screen walls that close the battle in: left and right, reaching 500 up, 8 thick.
constexpr int32 kArmoryStatesWallLeft = 4, kArmoryStatesWallRight = 8;
constexpr f32 kArmoryStatesWallHeight = 500.0f, kArmoryStatesWallThickness = 8.0f;
/// Layer filters: the hard layers in category 4, the soft floor in category 2.
constexpr uint32 kArmoryStatesHardCategory = 4, kArmoryStatesSoftCategory = 2;
constexpr f32 kArmoryStatesCelebrateTime = 9.0f;

}  // namespace

// --- Helpers ------------------------------------------------------------------------------------

Player* ArmoryBattle::Hero() const {
    return PlayerUtil::GetPlayerCount() > 0 ? dynamic_cast<Player*>(PlayerUtil::GetPlayerEntity(0)) : nullptr;
}

void ArmoryBattle::HoldButton(int32 button, bool on) {
    if (Player* hero = Hero()) hero->SetScriptedInput(button, on);
}

bool ArmoryBattle::IsDone() { return (g_saveSlot.uDialogueFlags & kDoneBit) != 0; }

void ArmoryBattle::MarkDone() { g_saveSlot.uDialogueFlags |= kDoneBit; }

tbVector3 ArmoryBattle::CameraPosition() const {
    tbVector3 at;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetPosition(&at);
    return at;
}

void ArmoryBattle::StartCameraTween(const tbVector3& from, const tbVector3& to) {
    m_cameraStart = from;
    m_cameraTarget = to;
    m_cameraTween.m_begin = 0.0f;
    m_cameraTween.m_change = 1.0f;
    m_cameraTween.Start(kArmoryStatesCameraCurve, kArmoryStatesCameraTime);
}

void ArmoryBattle::StepCameraTween() {
    m_cameraTween.Update(m_state.GetDeltaTime());
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const f32 t = m_cameraTween.m_value;
    const tbVector3 at = m_cameraStart + (m_cameraTarget - m_cameraStart) * t;
    camera->SetPosition(at);
    camera->SetDesiredPosition(at);
}

void ArmoryBattle::SetCheckpoint() {
    Player* hero = Hero();
    if (!hero) return;
    CheckpointRecord record{};
    record.m_position = hero->GetPosition() - tbVector3(0.0f, kArmoryStatesCheckpointDrop, 0.0f);
    record.m_levelId = tbGameFlow::GetState();
    record.m_order = 0;
    record.m_valid = true;
    record.m_word = -1;
    g_sessionManager.SetCheckpoint(record);
}

void ArmoryBattle::ShowDialogue(const char* key) { DialogueManager::GetInstance().ShowDialogue(key, true, false); }

bool ArmoryBattle::IsDialogueFinished() { return DialogueManager::GetInstance().IsFinished(); }

void ArmoryBattle::PlaySound(int32 event, f32 volume) {
    // A screen without the sound project (tests, a failed start) plays nothing.
    const tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!manager.IsInitialised() || manager.GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, 0);
    if (!handle.IsEmpty() && volume != 1.0f) handle->SetVolume(volume);
    handle.Release();
}

// --- The state machine ----------------------------------------------------------------------------

void ArmoryBattle::OnEnterState() {
    Player* hero = Hero();
    switch (m_state.GetState()) {
        case kState_Idle: EnterIdle(); return;
        case kState_SetUp:
            ShowPostBattleNPCs(true, false);
            SpawnTownsfolk();
            return;
        case kState_Townsfolk:
            if (hero) hero->SetInputEnabled(true);
            return;
        case kState_LeftCrowd: SpawnLeftRuzezes(false); return;
        case kState_Intro:
            ShowDialogue("armoryBattleIntro1_01");
            CheerRuzezes();
            return;
        case kState_HeroStep:
            if (hero) {
                hero->SetInputEnabled(false);
                hero->GetFlags().SetFlagWord(kArmoryStatesWalkFlags);
                hero->SetScriptedInput(Player::kScripted_JumpPressed, true);
            }
            return;
        case kState_RightCrowd: SpawnRightRuzezes(false); return;
        case kState_Approach: EnterApproach(hero); return;
        case kState_BattleCall: EnterBattleCall(); return;
        case kState_Battle: EnterBattle(); return;
        case kState_Victory:
            RemoveCrowds();
            if (hero) hero->SetInputEnabled(false);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            m_campaignSoundPlayed = false;
            m_thirdDialogueShown = false;
            return;
        case kState_Minions: EnterMinions(); return;
        case kState_LiftOff: EnterLiftOff(); return;
        case kState_Departure:
            ShowPostBattleNPCs(false, true);
            m_shipVelocity = tbVector3();
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
                camera->AddShake(kArmoryStatesDepartureShake, kArmoryStatesDepartureShakeTime);
            PlaySound(kArmoryStatesSoundLiftOff);
            return;
        case kState_Gone: EnterGone(); return;
        case kState_Farewell: EnterFarewell(); return;
        case kState_Done: EnterDone(); return;
        default: return;
    }
}

void ArmoryBattle::EnterApproach(Player* hero) {
    if (hero) hero->ClearScriptedInput();
    CheerRuzezes();
    m_secondDialogueShown = false;
    tbSpawnManager* spawns = Spawns();
    const bool found = spawns && spawns->FindMarker("marker_respawn");
    if (!found) tbLog("ArmoryBattle: the level has no marker \"marker_respawn\"; the hero is walked to x 0\n");
    m_respawnX = found ? spawns->GetMarkerPosition("marker_respawn").x : 0.0f;
}

void ArmoryBattle::EnterMinions() {
    if (auto* env = dynamic_cast<gkEnv*>(GetEnv())) {
        env->RemoveScreenWalls(kArmoryStatesWallLeft);
        env->RemoveScreenWalls(kArmoryStatesWallRight);
    }
    SetLayerCollision("collision_soft", kArmoryStatesSoftCategory, 0);
    SetLayerCollision("ladder", 0, 0);
    RespawnArmorerMinions();
    PlaySound(kArmoryStatesSoundMinions);
    m_fourthDialogueShown = false;
}

void ArmoryBattle::EnterLiftOff() {
    const tbVector3 from = CameraPosition();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->SetFollowTargets(false);
        camera->SetIgnoreBounds(true);
        camera->ClearShakes();
        camera->AddShake(kArmoryStatesLiftOffShake, kArmoryStatesLiftOffShakeTime);
    }
    StartCameraTween(from, from + tbVector3(0.0f, kArmoryStatesCameraRise, 0.0f));
    MarkDone();
    SpawnDeckNPCs();
}

void ArmoryBattle::EnterGone() {
    ShowPostBattleNPCs(false, false);
    SetShipLayersVisible(false);
    m_sound.StopAll(true);
    PlaySound(kArmoryStatesSoundGone);
    // The camera goes back down to where the lift-off's pan began.
    const tbVector3 back = m_cameraStart;
    StartCameraTween(CameraPosition(), back);
}

void ArmoryBattle::EnterFarewell() {
    RemoveTownsfolk();
    ShowPostBattleNPCs(false, false);
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        camera->SetFollowTargets(true);
        camera->SetIgnoreBounds(false);
    }
    ShowDialogue("armoryBattleIntro5_01");
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kArmoryStatesMusicFarewell);
}

void ArmoryBattle::EnterIdle() {
    if (!IsDone()) {
        // The first hero's double waits hidden at the marker; the event has nothing more to do.
        tbEnv* env = GetEnv();
        tbSpawnManager* spawns = Spawns();
        tbVector3 at;
        if (spawns && spawns->FindMarker("marker_1")) {
            at = spawns->GetMarkerPosition("marker_1");
        } else {
            tbLog("ArmoryBattle: the level has no marker \"marker_1\"; the hidden boss stands at the origin\n");
        }
        auto* boss = env ? new (std::nothrow)
                               GorvinRuzezeBoss(env, nullptr, at + tbVector3(0.0f, kArmoryStatesBossLift, 0.0f))
                         : nullptr;
        if (boss) {
            boss->SetBoss(true);
            // He walks between the level's markers and takes nobody on.
            boss->SetWalkPointMode(true);
            boss->SetSpriteShown(false);
            boss->RequestState(GorvinRuzezeBoss::kBoss_OffScreen);
            env->AddActor(boss);
        }
        SetFlag(kFlag_DestroyPending);
    }
    SetLayerCollision("collision_hard4", kArmoryStatesHardCategory, 0);
    SetLayerCollision("collision_hard3", kArmoryStatesHardCategory, 0);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(2);
}

void ArmoryBattle::EnterBattleCall() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kArmoryStatesMusicBattle);
    ShowPostBattleNPCs(false, true);
    if (m_state.GetPreviousState() == kState_Approach) {
        SetCheckpoint();
        g_sessionManager.SetEntryMarker(SessionManager::kEntry_WaveA);
    } else {
        SpawnLeftRuzezes(true);
        SpawnRightRuzezes(true);
        CheerRuzezes();
    }
}

void ArmoryBattle::EnterBattle() {
    Player* hero = Hero();
    if (hero) {
        hero->MakeLayersPassable();
        hero->SetInputEnabled(true);
    }
    CreateBattleBar();
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
        const tbVector3 at = CameraPosition();
        camera->SetBoundsOverride(tbShape(at, camera->GetViewWidth() * 0.5f, camera->GetViewHeight() * 0.5f, 0.0f));
        camera->SetUseBoundsOverride(true);
    }
    if (auto* env = dynamic_cast<gkEnv*>(GetEnv())) {
        env->AddScreenWallsAt(kArmoryStatesWallLeft, 0.0f, kArmoryStatesWallHeight, kArmoryStatesWallThickness, 0);
        env->AddScreenWallsAt(kArmoryStatesWallRight, 0.0f, kArmoryStatesWallHeight, kArmoryStatesWallThickness, 0);
    }
    RemoveTownsfolk();
}

void ArmoryBattle::EnterDone() {
    Player* hero = Hero();
    SetShipLayersVisible(false);
    SetLayerCollision("collision_soft", kArmoryStatesSoftCategory, 0);
    SetLayerCollision("ladder", 0, 0);
    MarkDone();
    if (m_state.GetPreviousState() == kState_Farewell) {
        SetCheckpoint();
        g_sessionManager.SetEntryMarker(SessionManager::kEntry_WaveB);
        tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        if (hero) hero->SetCameraPoint(CameraPosition());
        if (camera && hero) {
            tbShape room;
            camera->GetBoundsAtPoint(room, hero->GetPosition(), true);
            camera->SetBoundsOverride(room);
        }
        if (auto* env = dynamic_cast<gkEnv*>(GetEnv())) {
            env->RemoveScreenWalls(kArmoryStatesWallLeft);
            env->RemoveScreenWalls(kArmoryStatesWallRight);
        }
        if (hero) hero->SetInputEnabled(true);
    } else {
        if (hero) hero->MakeLayersPassable();
        ShowPostBattleNPCs(false, false);
    }
}

void ArmoryBattle::UpdateState() {
    Player* hero = Hero();
    switch (m_state.GetState()) {
        case kState_Idle:
            if (!IsDone()) return;
            SetPasserbyFlag();
            SetCullMode(kCull_OnAreaChange);
            ShowPostBattleNPCs(false, false);
            if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPersistMode(4);
            return;
        case kState_SetUp:
            if (m_state.PassedTime(0.3f)) m_state.SetState(kState_Townsfolk);
            return;
        case kState_Townsfolk:
            WalkTownsfolk();
            if (m_state.PassedTime(0.3f)) m_state.SetState(kState_LeftCrowd);
            return;
        case kState_LeftCrowd:
            WalkTownsfolk();
            WalkRuzezes(false);
            if (m_state.PassedTime(1.0f)) m_state.SetState(kState_Intro);
            return;
        case kState_Intro:
            WalkTownsfolk();
            HoldButton(Player::kScripted_AttackHeld, true);
            if (IsDialogueFinished() && m_state.GetTimeInState() >= 0.8f) m_state.SetState(kState_HeroStep);
            return;
        case kState_HeroStep:
            WalkTownsfolk();
            HoldButton(Player::kScripted_AttackHeld, true);
            if (hero) hero->SetInputEnabled(false);
            if (m_state.PassedTime(0.3f)) {
                if (hero) {
                    hero->ClearScriptedInput();
                    hero->SetScriptedInput(Player::kScripted_RightHeld, true);
                    hero->HoldForScene();
                }
                m_state.SetState(kState_RightCrowd);
            }
            return;
        case kState_RightCrowd:
            ShowPostBattleNPCs(true, false);
            WalkTownsfolk();
            HoldButton(Player::kScripted_RightHeld, true);
            WalkRuzezes(false);
            if (m_state.PassedTime(0.5f)) m_state.SetState(kState_Approach);
            return;
        case kState_Approach: UpdateApproach(); return;
        case kState_BattleCall:
            if (m_state.PassedTime(0.2f))
                m_state.SetState(AirshipHubScene::s_hubEvent == kHubSceneBattle ? kState_Victory : kState_Battle);
            return;
        case kState_Battle:
            if (m_state.GetTimeInState() >= 5.0f) WalkRuzezes(true);
            return;
        case kState_Victory: UpdateVictory(); return;
        case kState_Minions: UpdateMinions(); return;
        case kState_LiftOff:
            UpdateDeckNPCs();
            ShowPostBattleNPCs(false, true);
            StepCameraTween();
            if (m_state.PassedTime(3.0f)) m_state.SetState(kState_Departure);
            return;
        case kState_Departure:
            UpdateDeckNPCs();
            ShowPostBattleNPCs(false, true);
            UpdateShipDeparture();
            if (m_state.PassedTime(3.5f)) m_state.SetState(kState_Gone);
            return;
        case kState_Gone:
            UpdateDeckNPCs();
            ShowPostBattleNPCs(false, false);
            StepCameraTween();
            if (m_state.PassedTime(3.0f)) m_state.SetState(kState_Farewell);
            return;
        case kState_Farewell:
            if (IsDialogueFinished()) m_state.SetState(kState_Done);
            return;
        case kState_Done:
            ShowPostBattleNPCs(false, false);
            SetPasserbyFlag();
            return;
        default: return;
    }
}

void ArmoryBattle::UpdateApproach() {
    WalkTownsfolk();
    Player* hero = Hero();
    if (!hero) return;
    const f32 m = m_respawnX;
    const f32 x = hero->GetPosition().x;
    if (x < m - kArmoryStatesStopLeft) {
        hero->SetScriptedInput(Player::kScripted_LeftHeld, false);
        hero->SetScriptedInput(Player::kScripted_RightHeld, true);
    } else if (x > m + kArmoryStatesStopRight) {
        hero->SetScriptedInput(Player::kScripted_RightHeld, false);
        hero->SetScriptedInput(Player::kScripted_LeftHeld, true);
    } else {
        hero->ClearScriptedInput();
        if (!m_secondDialogueShown && m_state.GetTimeInState() >= 0.8f && hero->IsOnGround()) {
            ShowDialogue("armoryBattleIntro2_01");
            m_secondDialogueShown = true;
        }
    }
    if (m_secondDialogueShown && IsDialogueFinished()) m_state.SetState(kState_BattleCall);
}

void ArmoryBattle::UpdateVictory() {
    Player* hero = Hero();
    if (!hero) return;
    // Asked until the pose has begun: a pose that has run its course is not started again.
    if (!m_campaignSoundPlayed) hero->StartCelebrate(false, 0.0f, false);
    if (!m_campaignSoundPlayed && hero->IsInCelebrateState()) {
        hero->PlayCampaignSound();
        m_campaignSoundPlayed = true;
    }
    if (!m_thirdDialogueShown && hero->IsDeathOrCelebrationDone(kArmoryStatesCelebrateTime)) {
        ShowDialogue("armoryBattleIntro3_01");
        m_thirdDialogueShown = true;
        return;
    }
    if (m_thirdDialogueShown && IsDialogueFinished()) {
        hero->ReturnToIdle(false);
        m_state.SetState(kState_Minions);
    }
}

void ArmoryBattle::UpdateMinions() {
    if (m_state.PassedTime(0.8f)) {
        PlaySound(kArmoryStatesSoundRumble, kArmoryStatesRumbleVolume);
        ShowDialogue("armoryBattleIntro4_01");
        m_fourthDialogueShown = true;
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(1.5f, -1.0f);
        return;
    }
    if (m_fourthDialogueShown && IsDialogueFinished()) m_state.SetState(kState_LiftOff);
}
