// The guest controller's scenes: the fort's arrival, the sections it starts, the pose before the
// fight, and the defeat and farewell after it.
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/BossAchievements.h"
#include "framework/DialogueManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "guests/BrakkleBike.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBoss.h"
#include "guests/BrakkleRappel.h"
#include "guests/BrakkleRappelManager.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kBrakkleSceneCategory = 16, kBrakkleSceneMask = 0x82C7;
constexpr f32 kBrakkleGravity = -64.0f;
constexpr f32 kBrakkleWalkSpacing = 7.2f;
constexpr int32 kBrakkleMusic_Ship = 594, kBrakkleMusic_Fight = 591;
constexpr int32 kBrakkleSound_ShipPass = 605, kBrakkleSound_Landing = 193, kBrakkleSound_Death = 837;
constexpr int32 kBrakkleSound_Leave = 593;
constexpr f32 kBrakkleRunSpeed = 14.5f;
/// The beaten boss falls drawn nearer the front than it fought.
constexpr f32 kBrakkleFallDepth = 1.1f;
/// The fight's checkpoint words: its order and its mode word.
constexpr int32 kBrakkleFightOrder = -2, kBrakkleFightWord = -3;

}  // namespace

void BrakkleBoss::WalkPlayersToRightEdge() { PlayerUtil::WalkAllActiveToViewEdge(GetEnv(), true, kBrakkleWalkSpacing); }

void BrakkleBoss::ShipTo(const tbVector3& world) {
    if (m_ship) m_ship->SetOffset(world - GetPosition());
}

void BrakkleBoss::UpdateShipBob(f32 dt) {
    if (!m_ship) return;
    m_shipBob += dt;
    const f32 amplitude = GetState() == kState_ShipPass ? 0.4f : 0.3f;
    tbVector3 o = m_ship->GetOffset();
    o.y = m_shipBase.y - GetPosition().y + std::sin(kPi * m_shipBob) * amplitude;
    m_ship->SetOffset(o);
}

void BrakkleBoss::FollowLerp(f32 progress, bool yOnly) {
    const tbVector3 at = m_lerpStart + (m_lerpEnd - m_lerpStart) * progress;
    if (yOnly) {
        m_shipBase.y = at.y;
    } else {
        m_shipBase.x = at.x;
        if (m_ship) {
            tbVector3 o = m_ship->GetOffset();
            o.x = at.x - GetPosition().x;
            m_ship->SetOffset(o);
        }
    }
}

void BrakkleBoss::DropGuests() {
    if (m_guestsDropped) return;
    m_guestsDropped = 1;
    const tbVector3 ship = GetPosition() + (m_ship ? m_ship->GetOffset() : tbVector3());
    for (int32 i = 0; i < kGuestSlots; ++i) {
        tbVector3 at(ship.x - 12.0f + f32(i) * 4.4f, m_shipBase.y, 1.8f);
        if (i == 2) at.x -= 0.4f;
        // The boss holds the guests it brought: they go when it goes.
        tbActor* guest = CreateGuest(at, BrakkleRappel::kState_ShipDrop, kShipGuestHeroes[i], 0, true, true);
        m_guests[i].Set(guest);
    }
}

bool BrakkleBoss::EnterScene(int32 state) {
    gkEnv* screen = GetScreen();
    tbPhysicsComponentBox2D* body = GetPhysicsCharacter();
    switch (state) {
        case kState_Defeat: EnterDefeat(screen); return true;
        case kState_WaitHome: return true;
        case kState_WalkIn: PlayerUtil::ResetAllActive(); return true;
        case kState_ShipPass: EnterShipPass(); return true;
        case kState_ShipClose: EnterShipClose(); return true;
        case kState_ShipDrop:
            StartTween(m_tween, 1, 3.0f * m_introTimeScale);
            m_lerpStart = m_shipBase;
            m_lerpEnd = m_shipBase + tbVector3(0.0f, 6.4f, 0.0f);
            return true;
        case kState_ShipRise: return true;
        case kState_Question: m_dialogueShown = 0; return true;
        case kState_ToCourse:
        case kState_ToMap:
            HopGuestsAside();
            g_sessionManager.SetBossFightFlags(false, false);
            return true;
        case kState_PoseWait:
            Play("pose", -1, true);
            if (m_pAnim) m_pAnim->SetVisible(true);
            SetGravity(kBrakkleGravity);
            SetPosition(m_home);
            if (body) body->SetCollisionFilter(kBrakkleSceneCategory, kBrakkleSceneMask);
            return true;
        case kState_PoseStart: EnterPoseStart(screen, body); return true;
        case kState_Pointing:
            Play("pointing", 1, true);
            FaceTarget(0.0f);
            SetGravity(kBrakkleGravity);
            m_combat.SetAttackMask(1);
            m_combat.SetDefenseMask(2);
            return true;
        case kState_FightStart: EnterFightStart(screen); return true;
        case kState_Defeated: {
            m_deathFlash.Trigger(false);
            PlayerStageRecord record{};
            g_sessionManager.CopyPlayerRecord(&record, 0);
            if (record.m_unknown2) BossAchievements::Unlock(BossAchievements::kAchievement_SparkKill);
            return true;
        }
        case kState_Farewell: EnterFarewell(); return true;
        case kState_RunOff:
            Play("run", -1);
            FaceAwayFromScreenCenter();
            m_combat.SetAttackEnabled(false);
            SetGravity(0.0f);
            if (body) body->SetCollisionFilter(0, 0);
            return true;
        case kState_Leave:
            PlaySound(kBrakkleSound_Leave);
            g_saveSlot.uInfoFlags |= kSlotFlag_GuestBossBeaten;
            return true;
        case kState_RappelSection: EnterRappelSection(); return true;
        case kState_BikeSection: EnterBikeSection(screen); return true;
        case kState_FarewellReturn: EnterFarewellReturn(body); return true;
        default: return false;
    }
}

void BrakkleBoss::EnterDefeat(gkEnv* screen) {
    SpawnEssence();
    if (m_sound) m_sound->StopAll(false);
    Play("death", 1, true);
    m_defeated = 1;
    m_combat.SetAttackMask(0);
    m_combat.SetAttackEnabled(false);
    if (auto* summoned = dynamic_cast<BrakkleRappel*>(m_summoned.Get())) summoned->Dismiss();
    if (screen) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(kBrakkleSound_Death);
    const f32 side = GetPosition().x < CameraX() ? 1.0f : -1.0f;
    SetGravity(kBrakkleGravity);
    SetVelocity(tbVector3(12.0f * side, 30.0f, 0.0f));
    if ((side > 0.0f) == IsFacingRight()) Turn();
    if (m_pAnim) m_pAnim->SetOffset(tbVector3(m_pAnim->GetOffset().x, m_pAnim->GetOffset().y, kBrakkleFallDepth));
}

void BrakkleBoss::EnterShipPass() {
    if (!m_ship && (m_ship = LevelObjectUtil::AddSprite(this, kShipBundle, tbVector3()))) {
        // The ship keeps a scale of its own: the close-up flies mirrored whatever the boss faces.
        m_ship->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    }
    if (m_ship) {
        m_ship->SetScale(tbVector3(1.0f, 1.0f, 1.0f));
        m_ship->PlaySequence("birdShipSmall", -1, 1.0f, true);
    }
    m_shipBase = tbVector3(CameraX() - (ViewHalfWidth() + 4.0f), CameraY() + 4.8f, 24.0f);
    ShipTo(m_shipBase);
    FaceRight();
    PlayMusic(kBrakkleMusic_Ship);
}

void BrakkleBoss::EnterShipClose() {
    StartTween(m_tween, 1, 1.75f * m_introTimeScale);
    if (m_ship) {
        m_ship->PlaySequence("shipCloseUp", -1, 1.0f, true);
        m_ship->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    }
    m_shipBase = tbVector3(CameraX() + ViewHalfWidth() + 38.4f, CameraY() + 9.15f, -4.0f);
    ShipTo(m_shipBase);
    m_lerpStart = m_shipBase;
    m_lerpEnd = m_shipBase - tbVector3(38.4f, 0.0f, 0.0f);
    m_shipBob = 0.0f;
}

void BrakkleBoss::EnterPoseStart(gkEnv* screen, tbPhysicsComponentBox2D* body) {
    if (screen) screen->ShowLayer(kChasmLayer, false);
    if (m_pAnim) m_pAnim->SetVisible(true);
    FaceRight();
    Play("pose", -1);
    PlayerUtil::ResetAllActive();
    if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
    SetCullMode(kCull_Never);
    SetGravity(kBrakkleGravity);
    if (body) body->SetCollisionFilter(kBrakkleSceneCategory, kBrakkleSceneMask);
    if (m_state.GetPreviousState() != kState_PoseWait) SetPosition(m_home + tbVector3(0.0f, 0.00075f, 0.0f));
}

void BrakkleBoss::EnterFightStart(gkEnv* screen) {
    for (int32 i = 0; i < g_sessionManager.GetPlayerCount() && i < SessionManager::kCheckpointTableSize; ++i)
        g_sessionManager.RefGuestCheckpoint(i) = 1;
    PlayerUtil::SetInputEnabledAllActive(true);
    SetHealthMeterRate(1.0f);
    if (screen) screen->SetBossReward(GetMoneyValue(), false);
    m_combat.SetAttackMask(1);
    m_combat.SetDefenseMask(2);
    SetValueA(2.0f);
    CheckpointRecord& checkpoint = g_sessionManager.RefCheckpoint();
    checkpoint.m_position = m_point ? m_point->GetPosition() : GetPosition();
    checkpoint.m_levelId = tbGameFlow::GetState();
    checkpoint.m_order = kBrakkleFightOrder;
    checkpoint.m_valid = true;
    checkpoint.m_word = kBrakkleFightWord;
    FaceTarget(0.0f);
    if (m_pAnim) m_pAnim->LockFrames();
    SetGravity(kBrakkleGravity);
    m_jumpTimer = 1.0f;
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    tbActor* first = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
    if (camera) {
        tbShape bounds;
        camera->GetBoundsAtPoint(bounds, first ? first->GetPosition() : GetPosition(), true);
        camera->SetBoundsOverride(bounds);
        m_arenaCentre = tbVector3(bounds.GetCenterRef().x, bounds.GetCenterRef().y, GetPosition().z);
    }
    if (screen) {
        screen->AddScreenWallsAt(4, 0.0f, 500.0f, 0.0f, 0);
        screen->SetDeathHandlingSuppressed(false);
    }
}

void BrakkleBoss::EnterFarewell() {
    m_farewellStarted = 0;
    m_bikeSent = 0;
    m_outroStarted = 0;
    m_fromReturn = m_state.GetPreviousState() == kState_FarewellReturn ? 1 : 0;
    PlayerUtil::ReleaseAllButtonsAllActive();
    PlayerUtil::FaceAllActiveToward(this);
    PlayerUtil::SetAllActiveIdle(true);
    PlayerUtil::SetInputEnabledAllActive(false);
}

void BrakkleBoss::EnterRappelSection() {
    auto* section = new (std::nothrow) BrakkleRappelManager(GetEnv(), m_point);
    if (section && GetEnv()) {
        GetEnv()->AddActor(section);
        section->GetStateComponent().SetState(BrakkleRappelManager::kState_Setup);
    } else {
        delete section;
    }
    SetVelocity(tbVector3());
}

void BrakkleBoss::EnterBikeSection(gkEnv* screen) {
    if (!BrakkleBikeManager::GetInstance() && GetEnv()) {
        auto* course = new (std::nothrow) BrakkleBikeManager(GetEnv(), m_point);
        if (course) {
            GetEnv()->AddActor(course);
            course->GetStateComponent().SetState(BrakkleBikeManager::kState_Starting);
        }
    }
    if (screen) screen->ShowLayer(kChasmLayer, false);
}

void BrakkleBoss::EnterFarewellReturn(tbPhysicsComponentBox2D* body) {
    if (body) body->SetCollisionFilter(kBrakkleSceneCategory, kBrakkleSceneMask);
    if (m_pAnim) m_pAnim->SetVisible(true);
    m_dialogueShown = 0;
    Play("jumpRise", -1);
    tbShape bounds;
    if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr)
        camera->GetBoundsAtPoint(bounds, GetPosition(), false);
    SetPosition(tbVector3(bounds.GetMax().x + 4.8f, GetPosition().y, GetPosition().z));
    m_lerpStart = GetPosition();
    m_lerpEnd = m_lerpStart - tbVector3(19.2f, 0.0f, 0.0f);
    Launch(m_lerpEnd.x, 32.0f, -80.0f);
    if (std::fabs(GetTargetPosition().x - GetPosition().x) > 1.6f) FaceTarget(0.0f);
}

bool BrakkleBoss::UpdateScene(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_Defeat: UpdateDefeat(t); return true;
        case kState_WaitHome: UpdateWaitHome(); return true;
        case kState_WalkIn:
            WalkPlayersToRightEdge();
            if (t >= 1.5f) {
                PlayerUtil::ReleaseAllButtonsAllActive();
                m_state.SetState(kState_ShipPass);
            }
            return true;
        case kState_ShipPass:
            if (m_state.PassedTime(0.5f)) PlaySound(kBrakkleSound_ShipPass, 0.3f);
            m_shipBase.x += 11.0f * dt;
            if (m_ship) ShipTo(tbVector3(m_shipBase.x, m_ship->GetOffset().y + GetPosition().y, m_shipBase.z));
            UpdateShipBob(dt);
            if (t >= 4.5f) m_state.SetState(kState_ShipClose);
            return true;
        case kState_ShipClose:
            m_tween.Update(dt);
            FollowLerp(m_tween.m_value, false);
            UpdateShipBob(dt);
            if (t >= 2.8f * m_introTimeScale) m_state.SetState(kState_ShipDrop);
            return true;
        case kState_ShipDrop:
            m_tween.Update(dt);
            FollowLerp(m_tween.m_value, true);
            UpdateShipBob(dt);
            if (t >= 0.5f * m_introTimeScale) DropGuests();
            if (m_tween.IsDone()) m_state.SetState(kState_ShipRise);
            return true;
        case kState_ShipRise:
            FollowLerp(1.0f, true);
            UpdateShipBob(dt);
            if (t >= 2.5f) m_state.SetState(kState_Question);
            return true;
        case kState_Question: UpdateQuestion(t); return true;
        case kState_ToCourse:
            if (m_state.PassedTime(5.5f)) SetGuestState(m_guests[0].Get(), BrakkleRappel::kState_FloorSmash);
            if (m_state.PassedTime(9.15f))
                tbGameFlow::ChangeState(kGameState_Course, kTransition_BoxOpen, kTransition_BoxClose);
            return true;
        case kState_ToMap:
            if (m_state.PassedTime(7.0f)) SetGuestState(m_guests[0].Get(), BrakkleRappel::kState_RunAtHero);
            if (m_state.PassedTime(9.0f))
                tbGameFlow::ChangeState(kGameState_LevelMap, kTransition_BoxOpen, kTransition_BoxClose);
            return true;
        case kState_PoseWait: UpdatePoseWait(); return true;
        case kState_PoseStart:
            if (GetValueA() != 2.0f) WalkPlayersToRightEdge();
            if (m_state.PassedTime(0.25f)) PlayMusic(kBrakkleMusic_Fight);
            if (t >= 1.0f) {
                PlayerUtil::ReleaseAllButtonsAllActive();
                m_state.SetState(kState_Pointing);
            }
            return true;
        case kState_Pointing:
            if (m_state.PassedTime(0.5f)) BindHealthMeter(0.4f);
            if (t >= 2.4f) m_state.SetState(kState_FightStart);
            return true;
        case kState_FightStart: m_state.SetState(kState_Approach); return true;
        case kState_Defeated:
            if (CelebrateDefeat(1.0f)) m_state.SetState(kState_Farewell);
            return true;
        case kState_Farewell: UpdateFarewell(t); return true;
        case kState_RunOff:
            MoveX(IsFacingRight() ? kBrakkleRunSpeed : -kBrakkleRunSpeed);
            if (m_state.PassedTime(0.75f)) RunOffGuest(0);
            if (m_state.PassedTime(1.1f)) RunOffGuest(1);
            if (t >= 3.75f) m_state.SetState(kState_Leave);
            return true;
        case kState_Leave:
            if (m_state.PassedTime(3.5f)) {
                // Back at the fort the level counts as restarted; the change of state is ours.
                if (gkEnv* screen = GetScreen()) screen->RequestRestart();
                tbGameFlow::ChangeState(kGameState_Fort, kTransition_BoxOpen, kTransition_BoxClose);
            }
            return true;
        case kState_RappelSection: UpdateRappelSection(); return true;
        case kState_BikeSection: return true;
        case kState_FarewellReturn: UpdateFarewellReturn(t); return true;
        default: return false;
    }
}

void BrakkleBoss::UpdateDefeat(f32 t) {
    if (!IsOnGround()) {
        if (Playing("death") && AnimEnded()) Play("deathFlip", 1, true);
    } else if (!Playing("idleNPC")) {
        Play("idleNPC", -1, true);
        PlaySound(kBrakkleSound_Landing);
        SetVelocityX(0.0f);
    }
    if (t > 1.0f && IsOnGround()) m_state.SetState(kState_Defeated);
}

void BrakkleBoss::UpdateWaitHome() {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    if (std::fabs(m_home.x - view.GetCenterRef().x) <= view.GetHalfExtentsRef().x + 3.2f)
        m_state.SetState(kState_WalkIn);
}

void BrakkleBoss::UpdateQuestion(f32 t) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    if (!m_dialogueShown) {
        m_dialogueShown = 1;
        m_startChosen = 0;
        dialogue.ClearCurrentEntry();
        if (!dialogue.ShowDialogue(kIntroDialogue, false, false))
            tbLog("BrakkleBoss: the dialogue \"%s\" did not start\n", kIntroDialogue);
    }
    if (dialogue.HasEntry(kStartAnswer)) m_startChosen = 1;
    if (t >= 1.0f && dialogue.IsFinished()) m_state.SetState(m_startChosen ? kState_ToCourse : kState_ToMap);
}

void BrakkleBoss::UpdatePoseWait() {
    FaceRight();
    bool ready = PlayerUtil::GetPlayerActiveCount() > 0;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && ready; ++i) {
        const gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        ready = player && player->IsOnGround() && player->GetPlayerState() == 0;
    }
    if (ready) m_state.SetState(kState_PoseStart);
}

void BrakkleBoss::UpdateFarewell(f32 t) {
    if (!m_farewellStarted) {
        m_farewellStarted = 1;
        tbActor* guest = CreateGuest(tbVector3(m_arenaCentre.x - 12.8f, GetPosition().y, 0.0f),
                                     BrakkleRappel::kState_FarewellDrop, BrakkleRappel::kHero_Quibb, 0, true);
        if (guest) guest->FaceRight();
        m_summoned.Set(guest);
    }
    if (!m_bikeSent && t >= 0.7f) {
        m_bikeSent = 1;
        CreateGuestBike(m_home, BrakkleBike::kState_Farewell);
    }
    if (m_fromReturn) {
        if (IsOnGround() && t < 1.8f && !Playing("idle") && !Playing("pointing")) Play("idle", 1, true);
        if (t >= 1.8f && !Playing("pointing")) {
            Play("pointing", 1, true);
            BindHealthMeter(0.4f);
        }
        return;
    }
    if (t >= 3.0f && !m_outroStarted) {
        m_outroStarted = 1;
        PlayerUtil::EndCelebrationAllActive();
        PlayerUtil::SetInputEnabledAllActive(false);
        DialogueManager::GetInstance().ShowDialogue(kOutroDialogue, false, false);
    }
    if (m_outroStarted && DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_RunOff);
}

void BrakkleBoss::UpdateRappelSection() {
    const BrakkleRappelManager* section = BrakkleRappelManager::GetInstance();
    if (section && section->IsFinished()) {
        SetValueA(3.0f);
        if (gkEnv* screen = GetScreen()) screen->SetGuestCheckpointCount(1);
        m_state.SetState(kState_BikeSection);
    }
}

void BrakkleBoss::UpdateFarewellReturn(f32 t) {
    if (GetVelocity().y <= -9.0f) Play("jumpFall", -1);
    if (IsOnGround() && t > 0.1f && !Playing("idle")) {
        Play("idle", 1, true);
        SetVelocityX(0.0f);
    }
    if (t >= 0.75f) m_state.SetState(kState_Farewell);
}
