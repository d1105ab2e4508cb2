// The hat boss beaten: the death fall with its one bounce, the defeat talk and rewards, the
// escape in cane bounces, the after-defeat visits in his shop, the catapult exit, the king
// campaign's epilogue and the two credit poses.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlowTransitionFade.h"
#include "bosses/HatBoss.h"
#include "bosses/HatBossCarpet.h"
#include "bosses/HatBossHorse.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "npc/NPCComponent.h"
#include "npc/NPCWalkBehavior.h"
#include "objects/CatapultWarp.h"
#include "objects/RatRopeBalloon.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "pickups/RirozudoPickup.h"
#include "scene/tbSpawnPoint.h"
#include "system/tbAchievements.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kHatDefeatAlchemist = 1;
constexpr uint32 kHatDefeatBeatenFlag = 0x800;
constexpr int32 kHatDefeatSound_Die = 837;
constexpr int32 kHatDefeatAchievement = 37;
constexpr uint32 kHatDefeatAlchemistMoney = 300;
constexpr f32 kHatDefeatTalkGate = 7.0f;
constexpr f32 kHatDefeatCatapultWait = 0.466667f;
constexpr f32 kHatDefeatFlightSpeed = 100.0f;
constexpr f32 kHatDefeatFadeTime = 1.0f;
constexpr int32 kHatDefeatFadeOutKind = kTransition_SidesClose, kHatDefeatFadeInKind = kTransition_SidesOpen;
constexpr int32 kHatDefeatEpiloguePlayerState = 133;

}  // namespace

void HatBoss::EnterDefeat(int32 state) {
    gkEnv* screen = GetScreen();
    switch (state) {
        case kState_Death: EnterDying(screen); break;
        case kState_Defeated:
            m_deathFlash.Trigger(false);
            if (HatBossCarpet* carpet = GetCarpet()) carpet->SetVisible(true);
            m_talkStarted = false;
            if (tbAchievements::Exists()) {
                PlayerStageRecord record{};
                g_sessionManager.CopyPlayerRecord(&record, 0);
                if (record.m_unknown2) tbAchievements::GetInstance()->Unlock(kHatDefeatAchievement, 0.0f, false);
            }
            break;
        case kState_DefeatTumble: EnterDefeatTumble(screen); break;
        case kState_Visit: EnterVisit(); break;
        case kState_EpilogueFades:
            for (int32 i = 0; i < 2; ++i) {
                delete m_fades[i];
                m_fades[i] = new (std::nothrow) tbGameFlowTransitionFade(
                    i == 0 ? kHatDefeatFadeOutKind : kHatDefeatFadeInKind, kHatDefeatFadeTime, 0.0f);
            }
            m_fadeIndex = 0;
            m_hatKind = kHat_Military;
            break;
        case kState_EpilogueTalk:
            if (tbActor* rope = GetEnv() ? GetEnv()->FindActorBySpawnName("END_ROPE") : nullptr) {
                if (auto* balloon = dynamic_cast<RatRopeBalloon*>(rope)) balloon->Activate();
            }
            StartDialogue("Hat_BossDefeat_Shop_01");
            break;
        case kState_EpilogueWalk:
            if (tbActor* first = PlayerUtil::GetPlayerActiveEntity(0)) {
                if (auto* player = dynamic_cast<gkEnvPlayer*>(first)) {
                    player->RequestPlayerState(kHatDefeatEpiloguePlayerState);
                }
                first->Update(0.0f);
            }
            SetVelocity(tbVector3());
            SetAccelerationX(0.0f);
            SetGravity(0.0f);
            break;
        case kState_CatapultFlight: Play("fancyCaneBounceWall", -1); break;
        case kState_BounceRise: EnterEscapeBounce(); break;
        case kState_CreditPose:
            if (m_creditsWindowBreakFlag) Play("fancyIdle", -1);
            break;
        case kState_CreditStand: Play("militaryIdle", -1); break;
        default: break;
    }
}

// He lets go of his hats, his horse and his carpet and is knocked up toward the view's centre.
void HatBoss::EnterDying(gkEnv* screen) {
    SpawnEssence();
    RemoveHats();
    m_hatCount = 0;
    ReleaseChildren();
    if (m_zovaCampaign) {
        g_saveSlot.uMapEncounterFlags |= kHatDefeatBeatenFlag;
        const int32 previous = m_state.GetPreviousState();
        if ((previous == kState_HorseCharge || previous == kState_CrownLeapOff) && !IsOnScreen(0.0f)) {
            ReturnIntoView();
        }
    }
    if (HatBossHorse* horse = GetHorse()) horse->Dismount();
    m_horse.Set(nullptr);
    if (HatBossCarpet* carpet = GetCarpet()) {
        carpet->SetVisible(false);
        carpet->RemoveBillows();
    }
    m_talkStarted = false;
    m_deathBounced = m_deathSettled = false;
    Play("death", -1);
    m_combat.SetDead(true);
    m_combat.SetAttackMask(0);
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    Sound(kHatDefeatSound_Die);
    SetAccelerationX(0.0f);
    const bool cameraLeft = GetCameraPosition().x < GetPosition().x;
    SetVelocity(tbVector3(cameraLeft ? -16.0f : 16.0f, 27.0f, 0.0f));
    if (cameraLeft) {
        FaceRight();
    } else {
        FaceLeft();
    }
    SetGravity(kGravity);
}

// He tumbles off with the rewards dropping and the arena opening behind him.
void HatBoss::EnterDefeatTumble(gkEnv* screen) {
    Play("fancyJumpFall", -1);
    g_saveSlot.uMapEncounterFlags |= kHatDefeatBeatenFlag;
    SpawnRewards(GetEnv(), true);
    if (GetCampaign() == kHatDefeatAlchemist && GetEnv()) {
        const tbVector3 p = GetPosition();
        RirozudoPickup::DropMoney(
            GetEnv(), GemDropDef(tbVector3(p.x, p.y + 0.8f, p.z), kHatDefeatAlchemistMoney).Side(ApplyFacing(1.0f)));
    }
    ReleaseHealthMeter();
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
    SetCullMode(kCull_Never);
    if (screen) {
        screen->SetDeathHandlingSuppressed(false);
        screen->RemoveScreenWalls(8);
        screen->RemoveScreenWalls(1);
    }
    m_layerRevealActive = true;
    m_state.SetState(kState_BounceRise);
}

// The escape: bounces to the right until the boss is off screen.
void HatBoss::EnterEscapeBounce() {
    FaceRight();
    SetVelocity(tbVector3(20.0f, tbRandom::Range(15.0f, 20.0f), 0.0f));
    if (!m_exitRight && m_layerRevealActive) {
        PlayerUtil::SetInputEnabledAllActive(false);
        if (m_afterTalkDone) {
            const f32 progress = GetProgress();
            if (progress == 2.0f) {
                FaceLeft();
                SetVelocity(tbVector3(-10.0f, 20.0f, 0.0f));
            } else if (progress == 1.0f) {
                SetVelocityY(tbRandom::Range(35.0f, 40.0f));
            } else {
                FaceRight();
                SetVelocity(tbVector3(10.0f, 30.0f, 0.0f));
            }
        }
    }
}

void HatBoss::ReturnIntoView() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    tbVector3 p = GetPosition();
    const tbVector3 before = p;
    if (view.GetMin().y > p.y) p.y = view.GetCenterRef().y - 4.8f;
    if (p.x > view.GetMax().x + 2.4f) {
        p.x = view.GetMax().x + 2.4f;
    } else if (p.x < view.GetMin().x - 2.4f) {
        p.x = view.GetMin().x - 2.4f;
    }
    // A boss killed off screen must not fall outside the level: he comes back inside the arena.
    if (camera->IsUsingBoundsOverride()) {
        const tbShape& arena = camera->GetBoundsOverride();
        p.x = std::fmax(arena.GetMin().x, std::fmin(p.x, arena.GetMax().x));
        p.y = std::fmax(arena.GetMin().y, std::fmin(p.y, arena.GetMax().y));
    }
    if (p.x != before.x || p.y != before.y) PlaceAt(p);
}

void HatBoss::UpdateDeathLanding(bool releaseEssence) {
    if (m_deathBounced && !m_deathSettled && IsOnGround()) {
        SetVelocity(tbVector3());
        m_deathSettled = true;
        Play("idle", 1);
    }
    const tbVector3 v = GetVelocity();
    if (IsOnGround() && v.y <= 0.0f && v.x != 0.0f && !m_deathBounced) {
        m_deathBounced = true;
        if (releaseEssence) TriggerEssence();
        Play("deathLand", 1);
        SetVelocity(tbVector3(ApplyFacing(-8.0f), 22.0f, 0.0f));
    }
}

void HatBoss::UpdateDefeat(int32 state) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_Death:
            if (m_hatKind == kHat_Crown && m_state.PassedTime(0.25f)) {
                const tbPhysicsCharacterBox2D* body = GetCharacter();
                if (body && body->GetMaskBits() == 0) SetFilter(16, 0x82C7);
            }
            UpdateDeathLanding(true);
            if (IsDeathFinished(-1)) m_state.SetState(kState_Defeated);
            break;
        case kState_Defeated:
            UpdateDeathLanding(false);
            UpdateDefeatTalk();
            break;
        case kState_Visit: UpdateVisit(); break;
        case kState_EpilogueFades: UpdateEpilogueFades(); break;
        case kState_EpilogueTalk:
            if (DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_EpilogueWalk);
            break;
        case kState_EpilogueWalk:
            if (m_state.PassedTime(0.2f) && !m_walkBehavior) {
                m_walkBehavior = new (std::nothrow) NPCWalkBehavior(this, m_npc, m_pAnim, GetEnv(), kZovaBundle);
                if (m_walkBehavior) {
                    m_walkBehavior->SetWalkSpeed(10.0f);
                    m_walkBehavior->SetWalkSequence("walkDefault");
                    AddComponent(m_walkBehavior, true);
                }
            }
            if (m_state.PassedTime(2.0f)) {
                if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                    camera->ClearShakes();
                    camera->AddShake(2.0f, -1.0f);
                }
            }
            break;
        case kState_CatapultFlight:
            SetVelocity(tbVector3(ApplyFacing(kHatDefeatFlightSpeed), kHatDefeatFlightSpeed, 0.0f));
            SetFilter(0, 0);
            break;
        case kState_BounceContact:
        case kState_BounceRise:
        case kState_BounceFall:
            if (m_layerRevealActive) PlayerUtil::FaceAllActiveTowardX(GetPosition().x);
            if (state == kState_BounceRise) {
                if (GetVelocity().y < 0.0f) m_state.SetState(kState_BounceFall);
            } else if (state == kState_BounceFall) {
                if (IsOnGround()) m_state.SetState(kState_BounceContact);
            } else if (GetProgress() == 3.0f && !m_exitRight) {
                if (m_catapult.Get()) {
                    if (t >= kHatDefeatCatapultWait) m_state.SetState(kState_CatapultFlight);
                } else if (auto* catapult = GetEnv()
                                                ? dynamic_cast<CatapultWarp*>(GetEnv()->FindActorByType(kCatapultType))
                                                : nullptr) {
                    m_catapult.Set(catapult);
                    catapult->Trigger();
                } else {
                    SetProgress(4.0f);
                }
            } else if (t > 0.075f) {
                m_state.SetState(kState_BounceRise, true);
            }
            break;
        case kState_CreditPose:
            if (m_creditsWindowBreakFlag) {
                if (t > 0.5f && m_pAnim) m_pAnim->SetSpeed(3.0f);
                if (t > 2.25f) {
                    m_exitRight = true;
                    m_state.SetState(kState_BounceRise);
                }
            } else if (m_creditsFlag && t > 11.0f) {
                m_state.SetState(kState_SummonHats);
            }
            break;
        default: break;
    }
}

void HatBoss::UpdateEpilogueFades() {
    // The first fade covers the arena; under its cover the heroes and the keeper are put back
    // in his shop, and the second uncovers them there.
    tbGameFlowTransitionFade*& fade = m_fades[m_fadeIndex];
    if (fade) {
        fade->Update(m_state.GetDeltaTime());
        if (!fade->IsDone()) return;
        delete fade;
        fade = nullptr;
    }
    if (m_fadeIndex == 1) {
        m_state.SetState(kState_EpilogueTalk);
        return;
    }
    m_fadeIndex = 1;
    PlayerUtil::SetInputEnabledAllActive(false);
    PlayerUtil::SetAllActiveIdle(true);
    const tbVector3 shop = GetHatMarkerPosition(0);
    gkEnv* screen = GetScreen();
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbVector3 first = spawns ? spawns->GetMarkerPosition("hat_0") : shop;
    PlayerUtil::SetPositionAllActive(first.x + 8.0f, first.y + 1.41f, first.z, 1.5f, 0);
    PlayerUtil::ClearFlagsAllActive(0x200);
    PlayerUtil::SetSceneFlagAll(true);
    PlayerUtil::SetVisibleAllActive(true);
    PlayerUtil::ClearFlagsAllActive(0x200);
    PlayerUtil::FaceAllActiveLeft();
    PlayerUtil::UpdateAllActive(0.0f);
    if (screen) screen->MoveCameraTo(first);
    PlaceAt(shop);
    FaceRight();
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayLevelMusic();
    if (screen) screen->SetDeathHandlingSuppressed(false);
}

void HatBoss::UpdateDefeatTalk() {
    gkEnv* screen = GetScreen();
    const bool challenge = screen && screen->IsModeChallenge();
    const f32 t = m_state.GetTimeInState();
    if (t < kHatDefeatTalkGate || !m_playersGathered || challenge) {
        m_playersGathered = PlayerUtil::GatherActivePlayersOnScreen(this);
        // A challenge's beaten boss stays down: the challenge's own end takes over.
        if (t < kHatDefeatTalkGate || challenge || !m_playersGathered) return;
    }
    if (!m_talkStarted) {
        if (PlayerUtil::AllCelebrationsDone(0.0f)) {
            PlayerUtil::EndCelebrationAllActive();
            PlayerUtil::SetInputEnabledAllActive(false);
            m_talkStarted = true;
            FaceTarget(0.0f);
            StartDialogue(kDefeatDialogue);
            return;
        }
        PlayerUtil::CelebrateAll(false);
    }
    if (DialogueManager::GetInstance().IsFinished()) {
        m_state.SetState(m_zovaCampaign ? kState_EpilogueFades : kState_DefeatTumble);
    }
}

void HatBoss::EnterVisit() {
    SetFilter(16, 0x82C7);
    if (m_npc) m_npc->m_faceOnTalk = true;
    PlayerUtil::SetInputEnabledAllActive(true);
    tbSpawnPoint* point = GetSpawnPoint();
    if (m_afterTalkDone) {
        const VisitMove move = VisitDeparture(GetProgress());
        SetProgress(move.next);
        if (point) point->SetPosition(point->GetPosition() + move.move);
        RemoveSelf();
        return;
    }
    m_layerRevealActive = false;
    if (GetProgress() <= 0.0f) {
        if (point) point->SetPosition(point->GetPosition() + tbVector3(11.2f, 9.6f, 0.0f));
        SetProgress(1.0f);
    }
    SetCullMode(kCull_OutsideActive);
    Play("idle", -1);
    SetGravity(0.0f);
    const f32 progress = GetProgress();
    const char* key = "Hat_PostDefeat_3_01";
    if (progress == 1.0f) {
        key = "Hat_PostDefeat_1_01";
    } else if (progress == 2.0f) {
        key = "Hat_PostDefeat_2_01";
    } else {
        m_hidePartnersAfterTalk = true;
    }
    if (m_npc) {
        m_npc->SetTalkEnabled(true);
        m_npc->SetDialogueKey(key);
        m_npc->SetTalkRequested(false);
    }
    m_afterTalkDone = false;
}

void HatBoss::UpdateVisit() {
    if (m_npc && m_npc->IsTalking()) m_afterTalkDone = true;
    if (m_afterTalkDone && !(m_npc && m_npc->IsTalking())) {
        m_layerRevealActive = true;
        if (m_npc) m_npc->SetTalkEnabled(false);
        m_state.SetState(kState_BounceRise);
    }
}
