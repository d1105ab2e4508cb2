// The hat boss before his fight: the shop keeper, the king campaign's stalk through the level
// and its rope ride, the drop into the arena, the retry's re-entry, the crown brandish, the
// intro talk and the moment before the fight.
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/HatBoss.h"
#include "core/tbAssert.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "npc/NPCComponent.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kHatScenesIntroSeenFlag = 0x10000;
constexpr uint32 kHatScenesAlchemist = 1;
constexpr int32 kHatScenesShopAchievement = 6;
constexpr int32 kHatScenesChallengeClutter = 30, kHatScenesClutterMax = 90;
constexpr int32 kHatScenesFightMusic = 21;
constexpr int32 kHatScenesSound_RopeCatch = 770, kHatScenesSound_Drop = 296;
constexpr int32 kHatScenesSound_Land = 246, kHatScenesSound_LandHeavy = 182, kHatScenesSound_Crown = 232;
constexpr f32 kHatScenesStalkNear = 6.4f, kHatScenesStalkFar = 12.8f, kHatScenesStalkAt = 11.2f;
constexpr f32 kHatScenesHide = 4.8f;
constexpr f32 kHatScenesHopTime = 0.4f;
constexpr f32 kHatScenesRopeDrop = 3.2f;
constexpr f32 kHatScenesCameraRise = 12.8f;
constexpr f32 kHatScenesDropGravity = -67.2f, kHatScenesDropUp = 20.0f;
constexpr f32 kHatScenesMeterRate = 0.4f;
constexpr int32 kHatScenesRetryFrames = 5;
constexpr int32 kHatScenesDropPlayerState = 4;
constexpr int32 kHatScenesChallengeIdleState = 35;
constexpr f32 kHatScenesCheckpointLift = 0.00075f;
/// His depth as he lurks in the shop's room, in front of the level on the stalk, and behind it
/// on the rope.
constexpr f32 kHatScenesLurkDepth = 2.0f, kHatScenesStalkDepth = 11.0f, kHatScenesRopeDepth = -10.0f;
/// The markers of the rope ride's start and of the arena he drops into.
constexpr int32 kHatScenesRopeMarker = 6, kHatScenesArenaMarker = 5;
/// The camera's pan up with the ride and back down with the drop.
constexpr f32 kHatScenesRideTime = 2.0f, kHatScenesDropPanTime = 1.0f;
/// The defense boxes that take hits once the fight is on.
constexpr uint32 kHatScenesFightDefenseMask = 2;
/// The arena's walls stand one wall unit left of the room's, the floor grown by this much.
constexpr f32 kHatScenesWallShift = -1.0f, kHatScenesFloorGrow = 1.6f;

RatRopeBalloon* HatScenesBalloon(tbEnv* env) {
    return env ? static_cast<RatRopeBalloon*>(env->FindActorByType(RatRopeBalloon::kTypeKey)) : nullptr;
}

/// The view's room bounds around a point, or a box of the usual view around it without a camera.
tbShape HatScenesRoomAt(const tbEnv* env, const tbVector3& at) {
    tbShape out(at, 16.0f, 9.0f, 1.0f);
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) camera->GetBoundsAtPoint(out, at, true);
    return out;
}

void HatScenesHaltFacingLeft() {
    PlayerUtil::StopAndIdleAllActive();
    PlayerUtil::FaceAllActiveLeft();
}

}  // namespace

void HatBoss::EnterScene(int32 state) {
    switch (state) {
        case kState_Shop: Play("idle", -1); break;
        case kState_Lurk: EnterLurk(); break;
        case kState_Stalk: EnterStalk(); break;
        case kState_RopeRide: EnterRopeRide(); break;
        case kState_Drop: EnterDrop(); break;
        case kState_ReEntry: EnterReEntry(); break;
        case kState_CrownBrandish:
            Play("crownSummonBrandish", 1);
            Sound(kHatScenesSound_Crown);
            Music(kHatScenesFightMusic);
            m_hatKind = kHat_Crown;
            break;
        case kState_Intro:
            PlayerUtil::ResetAllActive();
            PlayerUtil::FaceAllActiveTowardX(GetPosition().x);
            m_talkStarted = false;
            break;
        case kState_FightReady: EnterFightReady(GetScreen()); break;
        default: break;
    }
}

void HatBoss::EnterLurk() {
    // The stalk is played out while the view slides between rooms: only such a cull
    // mode keeps him stepping through the slide, and he stays if he lands in the new room.
    SetCullMode(kCull_OutsideNewArea);
    SetGravity(0.0f);
    GetRoomBounds(&m_arenaBounds, GetPosition());
    m_arenaCenter = m_arenaBounds.GetCenterRef();
    m_inRoom = true;
    SetDepth(kHatScenesLurkDepth);
    FaceRight();
    if (m_npc) m_npc->SetTalkEnabled(true);
}

void HatBoss::EnterStalk() {
    SetCullMode(kCull_OutsideNewArea);
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (m_npc) m_npc->SetTalkEnabled(false);
    m_inRoom = true;
    SetDepth(kHatScenesStalkDepth);
    FaceRight();
    m_ropeTimer = -1.0f;
    m_stalkStep = m_prevStalkStep = 0;
    SetGravity(0.0f);
}

void HatBoss::EnterRopeRide() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (m_pAnim) m_pAnim->SetVisible(true);
    Play("holdingRope", -1);
    SetDepth(kHatScenesRopeDepth);
    FaceLeft();
    PlaceAt(GetHatMarkerPosition(kHatScenesRopeMarker));
    if (camera) {
        m_cameraFrom = m_cameraTo = camera->GetPosition();
        m_cameraTo.y += kHatScenesCameraRise;
        camera->SetFollowTargets(false);
    }
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InOutQuad, kHatScenesRideTime);
}

void HatBoss::EnterDrop() {
    Play("jumpRise", -1);
    SetGravity(kHatScenesDropGravity);
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), GetHatMarkerPosition(kHatScenesArenaMarker),
                                                      kHatScenesDropGravity, kHatScenesDropUp, true));
    // The camera pans back down the way the ride took it up.
    std::swap(m_cameraFrom, m_cameraTo);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(kTweenCurve_InOutQuad, kHatScenesDropPanTime);
    if (RatRopeBalloon* balloon = HatScenesBalloon(GetEnv()))
        balloon->RequestState(RatRopeBalloon::kState_HatRopeSnaps);
    Sound(kHatScenesSound_Drop);
    m_landed = false;
}

void HatBoss::EnterReEntry() {
    Play(GetProgress() == kProgressReEntryLate ? "crownDeclare" : "jumpLand", 1);
    if (m_pAnim) m_pAnim->SetVisible(true);
    PlaceAt(GetHatMarkerPosition(kHatScenesArenaMarker));
    FaceRight();
    PlayerUtil::FaceAllActiveLeft();
    m_retryCount = kHatScenesRetryFrames;
    PlayerUtil::SetInputEnabledAllActive(false);
}

void HatBoss::EnterFightReady(gkEnv* screen) {
    if (m_npc) {
        m_npc->SetTalkEnabled(false);
        m_npc->SetDialogueKey(" ");
        m_npc->SetTalkRequested(false);
    }
    SetCullMode(kCull_Never);
    Play(m_state.GetPreviousState() == kState_CrownBrandish ? "crownIdle" : "militaryIdle", -1);
    g_saveSlot.uDialogueFlags |= kHatScenesIntroSeenFlag;
    SetGravity(kGravity);
    m_combat.SetDefenseMask(kHatScenesFightDefenseMask);
    // Outside the king campaign the arena is walled in on its right and below.
    if (!m_zovaCampaign && screen) {
        screen->AddScreenWallsAt(gkEnv::kWall_Right, kHatScenesWallShift, 0.0f, 0.0f, 0);
        screen->AddScreenWallsAt(gkEnv::kWall_Bottom, kHatScenesWallShift, kHatScenesFloorGrow, 0.0f, 0);
    }
    BindHealthMeter(kHatScenesMeterRate);
}

void HatBoss::UpdateScene(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Shop: UpdateShop(); break;
        case kState_Lurk: UpdateLurk(); break;
        case kState_Stalk: UpdateStalk(); break;
        case kState_RopeRide: {
            m_tween.Update(m_state.GetDeltaTime());
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                camera->SetPosition(m_cameraFrom + (m_cameraTo - m_cameraFrom) * m_tween.m_value);
            }
            if (m_state.PassedTime(1.5f)) Sound(kHatScenesSound_RopeCatch);
            if (m_state.PassedTime(2.25f)) StartDialogue("NPC_Hat_Stalk03");
            if (t > 2.25f && DialogueManager::GetInstance().IsFinished()) {
                if (m_sound) m_sound->StopAll(true);
                m_state.SetState(kState_Drop);
            }
            break;
        }
        case kState_Drop: {
            tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (t > 0.3f) {
                m_tween.Update(m_state.GetDeltaTime());
                if (camera) camera->SetPosition(m_cameraFrom + (m_cameraTo - m_cameraFrom) * m_tween.m_value);
            }
            if (m_state.PassedTime(0.3f)) {
                PlayerUtil::SetInputEnabledAllActive(false);
                PlayerUtil::FaceAllActiveLeft();
                PlayerUtil::RequestStateAllActive(kHatScenesDropPlayerState);
            }
            if (GetVelocity().y < 0.0f && !m_landed) Play("jumpFall", -1);
            if (IsOnGround()) {
                if (!m_landed) {
                    m_landed = true;
                    Sound(kHatScenesSound_Land);
                    Sound(kHatScenesSound_LandHeavy);
                    Play("jumpLand", 1);
                    Shake(7.0f, 0.3f);
                }
                SetVelocity(tbVector3());
                FaceRight();
                if (AnimEnded()) Play("idle", -1);
            }
            if (t > 3.0f) {
                m_homePosition = GetPosition();
                SetGravity(kGravity);
                if (camera) camera->SetFollowTargets(true);
                FaceRight();
                m_state.SetState(kState_SummonHats);
                SetProgress(6.0f);
                gkEnv* screen = GetScreen();
                tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
                CheckpointRecord checkpoint{};
                checkpoint.m_position = spawns ? spawns->GetMarkerPosition("hat_player_start") : GetPosition();
                checkpoint.m_position.y += kHatScenesCheckpointLift;
                checkpoint.m_levelId = tbGameFlow::GetState();
                checkpoint.m_order = -2;
                checkpoint.m_word = -3;
                checkpoint.m_valid = true;
                g_sessionManager.SetCheckpoint(checkpoint);
            }
            break;
        }
        case kState_ReEntry: UpdateReEntry(); break;
        case kState_CrownBrandish:
            if (AnimEnded()) m_state.SetState(kState_FightReady);
            break;
        case kState_Intro: UpdateIntro(); break;
        case kState_FightReady:
            if (t > 1.4f) m_state.SetState(kState_FightStart);
            break;
        default: break;
    }
}

void HatBoss::UpdateShop() {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    const int32 n =
        ShopFlagCount(g_saveSlot.uDialogueFlags, GetCampaign() == kHatScenesAlchemist, g_sessionManager.GetAuxValue());
    const bool finished = DialogueManager::GetInstance().IsFinished();
    if (!challenge && (n < 3 || !finished)) {
        if (n < 3 && n != m_lastTalkIndex) {
            m_lastTalkIndex = n;
            if (m_npc) {
                m_npc->SetDialogueKey(ShopDialogue(n));
                m_npc->SetTalkRequested(false);
                m_npc->SetTalkEnabled(true);
            }
        }
        return;
    }
    if (challenge && GetEnv()) {
        for (int32 i = 0; i < kHatScenesClutterMax; ++i) {
            tbActor* clutter = GetEnv()->FindActorByType(kHatScenesChallengeClutter);
            if (!clutter || clutter->IsDestroyPending()) break;
            clutter->SetFlag(kFlag_DestroyPending);
            clutter->SetTypeKey(-1);
        }
    }
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(kHatScenesShopAchievement, 0.0f, false);
    auto* first = static_cast<Player*>(PlayerUtil::GetPlayerActiveEntity(0));
    if (!first || !first->IsOnLadder()) m_state.SetState(kState_Intro);
}

void HatBoss::UpdateIntro() {
    PlayerUtil::SetInputEnabledAllActive(false);
    if ((g_saveSlot.uDialogueFlags & kHatScenesIntroSeenFlag) || GetCampaign() == kHatScenesAlchemist) {
        PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), false, 7.2f);
    } else if (PlayerUtil::IsCoop()) {
        PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), false, 9.0f);
    } else {
        PlayerUtil::FaceAllActiveTowardX(GetPosition().x);
    }
    if (m_state.GetTimeInState() < 2.0f) return;
    if (!m_talkStarted) {
        m_talkStarted = true;
        FaceTarget(0.0f);
        if (m_introSeen || !StartDialogue(kIntroDialogue)) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            m_state.SetState(m_stateWhenIntroDone);
        }
        return;
    }
    if (!DialogueManager::GetInstance().IsFinished()) {
        SetTargetLockTime(10.0f);
        return;
    }
    PlayerUtil::ReleaseAllButtonsAllActive();
    m_state.SetState(m_stateWhenIntroDone);
}

void HatBoss::UpdateLurk() {
    gkEnv* screen = GetScreen();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbShape bounds = HatScenesRoomAt(GetEnv(), camera ? camera->GetPosition() : GetPosition());
    const tbVector3 marker = GetHatMarkerPosition(0);
    const bool inside = bounds.ContainsPoint(marker);
    if (screen && screen->IsRoomTransitionRunning()) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        tbVector3 direction;
        screen->GetTransitionDirection(&direction);
        if (m_inRoom && GetTalkLevel() >= 2.0f && direction.x > 0.0f) {
            SetProgress(0.0f);
            m_state.SetState(kState_Stalk);
        }
        m_inRoom = false;
    } else {
        m_inRoom = true;
        if (m_pAnim) m_pAnim->SetVisible(true);
        PlaceAt(marker);
    }
    tbVector3 rightmost;
    PlayerUtil::GetRightmostActivePlayerPosition(&rightmost);
    if (GetTalkLevel() < 2.0f && inside && m_inRoom && PlayerUtil::GetPlayerActiveCount() > 0 &&
        rightmost.x >= bounds.GetMax().x - 1.6f) {
        HatScenesHaltFacingLeft();
        SetTalkLevel(2.0f);
        if (m_npc) m_npc->TalkNow("NPC_Hat_Leave01");
    }
}

void HatBoss::Hop(int32 step, f32 x, const tbVector3& marker) {
    m_prevStalkStep = m_stalkStep;
    m_stalkStep = step;
    m_hopFrom = GetPosition();
    m_hopTo = tbVector3(x, marker.y, marker.z);
    m_tween.m_begin = 0.0f;
    m_tween.m_change = 1.0f;
    m_tween.Start(2, kHatScenesHopTime);
}

void HatBoss::UpdateStalkHop(const tbVector3& marker, f32 leftmost) {
    m_tween.Update(m_state.GetDeltaTime());
    PlaceAt(m_hopFrom + (m_hopTo - m_hopFrom) * m_tween.m_value);
    if (m_pAnim) m_pAnim->SetVisible(true);
    if (!m_tween.IsDone()) {
        TurnToward(m_hopTo.x - GetPosition().x);
        return;
    }
    const int32 progress = StalkMarker(GetProgress(), kMarkerCount);
    // Markers come in pairs: the first of a pair never steps back, the second never steps on.
    const bool first = progress == 1 || progress == 3;
    const bool second = progress == 2 || progress == 4;
    switch (m_stalkStep) {
        case 0:
            if (leftmost >= marker.x + kHatScenesStalkNear) {
                Hop(1, marker.x, marker);
            } else if (!first && progress > 0 && leftmost <= marker.x - kHatScenesStalkFar) {
                SetProgress(f32(progress - 1));
                const tbVector3 previous = GetHatMarkerPosition(progress - 1);
                Hop(2, previous.x + kHatScenesHide, previous);
            }
            break;
        case 1:
            if (IsFacingLeft()) {
                if (leftmost >= marker.x - kHatScenesStalkNear) {
                    if (!second) Hop(2, marker.x + kHatScenesHide, marker);
                } else if (leftmost <= marker.x - kHatScenesStalkAt && !first) {
                    Hop(0, marker.x - kHatScenesHide, marker);
                }
            } else if (leftmost <= marker.x + kHatScenesStalkNear) {
                if (!first) Hop(0, marker.x - kHatScenesHide, marker);
            } else if (leftmost >= marker.x + kHatScenesStalkAt && !second) {
                Hop(2, marker.x + kHatScenesHide, marker);
            }
            break;
        default:
            if (leftmost <= marker.x - kHatScenesStalkNear) {
                Hop(1, marker.x, marker);
            } else if (!second && progress + 1 < kMarkerCount && leftmost >= marker.x + kHatScenesStalkFar) {
                SetProgress(f32(progress + 1));
                const tbVector3 next = GetHatMarkerPosition(progress + 1);
                Hop(0, next.x - kHatScenesHide, next);
            }
            break;
    }
}

void HatBoss::UpdateStalkTalk(const tbShape& bounds, bool has1, bool has3) {
    tbVector3 rightmost;
    PlayerUtil::GetRightmostActivePlayerPosition(&rightmost);
    if (PlayerUtil::GetPlayerActiveCount() == 0 || rightmost.x < bounds.GetMax().x - 4.0f || !m_npc) return;
    const char* line = nullptr;
    if (has1 && GetTalkLevel() < 3.0f) {
        line = "NPC_Hat_Stalk01";
        SetTalkLevel(3.0f);
    } else if (has3 && GetTalkLevel() < 4.0f) {
        line = "NPC_Hat_Stalk02";
        SetTalkLevel(4.0f);
    }
    if (!line) return;
    HatScenesHaltFacingLeft();
    // No hero may start a talk during the stalk, but his own lines run their course: the talk
    // is open until the line ends and hands the heroes back their control.
    m_npc->SetTalkEnabled(true);
    m_npc->TalkNow(line);
}

void HatBoss::UpdateStalk() {
    gkEnv* screen = GetScreen();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    // While the view scrolls he asks where it is going: the room it enters decides his marker.
    const bool scrolling = screen && screen->IsRoomTransitionRunning();
    const tbVector3 tracked = scrolling ? screen->GetCameraTarget() : (camera ? camera->GetPosition() : GetPosition());
    const tbShape bounds = HatScenesRoomAt(GetEnv(), tracked);
    auto inside = [&](int32 i) { return bounds.ContainsPoint(GetHatMarkerPosition(i)); };
    if (scrolling) {
        if (m_pAnim) m_pAnim->SetVisible(false);
        if (m_inRoom) {
            if (inside(0)) {
                SetProgress(0.0f);
                m_state.SetState(kState_Lurk);
            } else {
                tbVector3 direction;
                screen->GetTransitionDirection(&direction);
                if (inside(1))
                    SetProgress(direction.x >= 0.0f ? 1.0f : 2.0f);
                else if (inside(3))
                    SetProgress(direction.x >= 0.0f ? 3.0f : 4.0f);
                else if (inside(5))
                    SetProgress(5.0f);
                m_tween.m_begin = 0.0f;
                m_tween.m_change = 1.0f;
                m_tween.Start(1, 1.0f);
                PlaceAt(ComputeHidePosition());
            }
        }
        m_inRoom = false;
        return;
    }
    m_inRoom = true;
    if (m_npc && !m_npc->IsTalking()) m_npc->SetTalkEnabled(false);
    tbVector3 leftmost;
    PlayerUtil::GetLeftmostActivePlayerPosition(&leftmost);
    if (GetProgress() >= 5.0f) {
        if (m_ropeTimer >= 0.0f) {
            m_ropeTimer += m_state.GetDeltaTime();
            if (m_ropeTimer >= 1.0f) m_state.SetState(kState_RopeRide);
        } else {
            if (m_pAnim) m_pAnim->SetVisible(false);
            RatRopeBalloon* balloon = HatScenesBalloon(GetEnv());
            // He takes the rope over: riding it no longer ends the level, and nobody leaves by it.
            if (balloon) {
                balloon->SetBossRope(true);
                balloon->SetDone(true);
            }
            tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
            const f32 y = (spawns ? spawns->GetMarkerPosition("hat_rope").y : 0.0f) - kHatScenesRopeDrop;
            if (balloon && balloon->GetHangPoint().y >= y && balloon->IsReady()) {
                m_ropeTimer = 0.0f;
                const tbVector3 hook = balloon->GetHangPoint();
                balloon->SetPosition(balloon->GetPosition() + tbVector3(0.0f, y - hook.y, 0.0f));
                balloon->RequestState(RatRopeBalloon::kState_RatsFlyOff);
            } else if (!balloon) {
                // Without the balloon there is no ride: the boss rides the rope that is not there.
                m_ropeTimer = 0.0f;
            }
        }
    } else {
        UpdateStalkHop(GetHatMarkerPosition(StalkMarker(GetProgress(), kMarkerCount)), leftmost.x);
    }
    UpdateStalkTalk(bounds, inside(1), inside(3));
}

void HatBoss::UpdateReEntry() {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    RatRopeBalloon* balloon = HatScenesBalloon(GetEnv());
    if (balloon && m_retryCount > 0) {
        if (challenge) {
            PlayerUtil::RequestStateAllActive(kHatScenesChallengeIdleState);
            PlayerUtil::PlayAnimAllActive("idle", -1, 1.0f, 0);
        } else {
            PlayerUtil::SetAllActiveIdle(true);
        }
        PlayerUtil::SetInputEnabledAllActive(false);
        if (tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr) {
            const tbVector3 start = spawns->GetMarkerPosition("hat_player_start");
            PlayerUtil::SetPositionAllActive(start.x, start.y, start.z, 1.5f, 0);
        }
        balloon->SetDone(false);
        balloon->RequestState(RatRopeBalloon::kState_HiddenAbove);
        balloon->Update(0.0f);
        --m_retryCount;
    } else if (challenge) {
        Play("idle", -1);
        m_homePosition = GetPosition();
        SetGravity(kGravity);
        m_state.SetState(kState_SummonHats);
    }
    if (m_zovaCampaign && gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    if (AnimEnded()) {
        const bool crown = GetProgress() == 7.0f;
        Play(crown ? "crownIdle" : "idle", -1);
        m_state.SetState(crown ? kState_CrownBrandish : kState_SummonHats);
        m_homePosition = GetPosition();
        SetGravity(kGravity);
    }
}
