// The companions' parts in the hub towns' and campaign events' scenes: the coin spin, the
// teleports, the reaper's fairy's hole peek, the mirror warp, the arms-crossed pose, the king's
// fairy's bubble, trumpets and strut, the kiss, the portrait pose, and the alchemist's fairy's
// potion seat and essence machine.

#include <cmath>
#include <initializer_list>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "enemies/EnemyEntity.h"
#include "enemies/KingBossLink.h"
#include "framework/AirshipHubState.h"
#include "framework/FairyObjectLists.h"
#include "framework/gkEnv.h"
#include "heroes/FairyConfetti.h"
#include "heroes/FairyFollower.h"
#include "heroes/ScenePlaces.h"
#include "math/tbRandom.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr uint32 kFairyFollowerSceneStatesCurveOut = 1, kFairyFollowerSceneStatesCurveInOut = 2,
                 kFairyFollowerSceneStatesCurveTurn = 17, kFairyFollowerSceneStatesCurveBob = 18;
/// The pose lasts while the owner stays this near (squared, 14.4 units).
constexpr f32 kFairyFollowerSceneStatesPortraitRangeSq = 207.36f;
constexpr int32 kFairyFollowerSceneStatesTeleportEffect = 39;
constexpr f32 kMachineZ = 13.0f;
constexpr int32 kSlot_Character = 1;
/// The essence machine's four spin stages: marker, the offset from it, the layer they follow.
struct SpinStage {
    const char* marker;
    f32 offsetX;
    const char* layer;
    const char* sequence;
};
constexpr SpinStage kSpinStages[] = {
    {"stage_1", 0.8f, "vudiBrewhall1", "spinCycle1"},
    {"stage_2a", 0.8f, "vudiBrewhall1", "spinCycle2"},
    {"stage_2b", 0.0f, "vudiBrewhall2", "spinCycle3"},
    {"stage_3", 0.8f, "vudiBrewhall1", "spinCycle4"},
};
constexpr const char* kFairyFollowerSceneStatesBubbleBundle = "NPCs/zovaFairyA.anb";
constexpr const char* kFairyFollowerSceneStatesTrailBundle = "effects/underWaterTrails.anb";

bool FairyFollowerSceneStatesRandomBool() { return (tbRandom::Next() & 1u) == 0; }

void FairyFollowerSceneStatesStartTween(tbTween& tween, uint32 curve, f32 seconds) {
    tween.m_begin = 0.0f;
    tween.m_change = 1.0f;
    tween.Start(curve, seconds);
}

bool FairyFollowerSceneStatesCrossed(f32 t, f32 dt, f32 at) { return t > at && t - dt <= at; }

}  // namespace

// --- Scene places -----------------------------------------------------------------------------

tbVector3 FairyFollower::SceneMarker(const char* name) const {
    static bool s_logged = false;
    return ScenePlaces::Marker(GetEnv(), "FairyFollower", name, &s_logged);
}

int32 FairyFollower::SceneLayer(const char* name) const {
    static bool s_logged = false;
    return ScenePlaces::Layer(GetEnv(), "FairyFollower", name, &s_logged);
}

tbVector3 FairyFollower::SceneLayerPosition() const {
    const tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    return (layers && m_sceneLayer >= 0) ? layers->GetLayerPosition(m_sceneLayer) : tbVector3();
}

f32 FairyFollower::SceneLayerDepth() const {
    const tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
    return (layers && m_sceneLayer >= 0) ? layers->GetLayerBatchValue(m_sceneLayer) : 0.0f;
}

void FairyFollower::DropIntroAnim() {
    if (!m_pIntroAnim) return;
    RemoveComponent(m_pIntroAnim);
    delete m_pIntroAnim;
    m_pIntroAnim = nullptr;
}

// --- The escort into the essence machine --------------------------------------------------------

void FairyFollower::StartEssenceEscort(const tbVector3& to) {
    m_stateMachine.SetState(kFairyState_ScenePark);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, 1.8f));
    m_moveFrom = GetPosition();
    m_moveTo = to;
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveInOut, 1.8f);
    FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveOut, 1.8f);
    PlayLoop("idle");
    m_pAnim->SetVisible(true);
    FaceTowardX(to.x);
    m_bEscortDone = false;
}

void FairyFollower::StepEssenceEscort(f32 depth) {
    if (m_bEscortDone) return;
    const f32 dt = GetDeltaTime();
    m_turnTween.Update(dt);
    m_bobTweenY.Update(dt);
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                          m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, GetPosition().z));
    m_pAnim->GetRenderObject().m_drawDepth = depth;
    if (!m_turnTween.IsDone() || !m_bobTweenY.IsDone()) return;
    m_bEscortDone = true;
    PlayLoop("sitIdle");
    FaceTowardX(GetPosition().x - 1.0f);
}

// --- The listener's scene family --------------------------------------------------------------

void FairyFollower::EnterCoinSpin() {
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveBob, 1.0f);
    FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveTurn, 1.0f);
    m_bBobSignX = FairyFollowerSceneStatesRandomBool();
    m_moveFrom = GetPosition();
    m_moveTo = GetPosition();
    PlayLoop("idle");
    m_seatRef.Set(FairyObjectLists::Get(FairyObjectLists::kSlot_ItemPickup));
}

void FairyFollower::EnterArmsCrossed(Player* owner) {
    PlayLoop("idle");
    m_moveFrom = GetPosition();
    m_moveTo = GetPosition();
    if (owner) {
        m_moveTo = owner->GetPosition() + m_followOffset * 2.0f +
                   tbVector3(owner->ApplyFacing(2.5f), -OwnerHalfHeight(), 0.0f);
    }
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveTurn, 1.0f);
}

void FairyFollower::EnterPortraitPose() {
    // She flies below the painting's corner and strikes a pose before it.
    PlayLoop("idle");
    m_moveFrom = GetPosition();
    const tbVector3 painting = g_currentPainting ? g_currentPainting->GetPosition() : m_moveFrom;
    m_moveTo = painting + tbVector3(-2.4f, -3.2f, 0.0f);
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveTurn, 1.5f);
    FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveBob, 1.5f);
    m_stateTimer = tbRandom::Range(12.0f, 20.0f);
    FaceTowardX(m_moveTo.x);
    m_bStepDone = false;
}

void FairyFollower::EnterPotionSeat() {
    m_moveFrom = GetPosition();
    m_moveTo = m_sceneMarker + tbVector3(0.8f + tbRandom::Range(-1.5f, 1.5f), -2.5f, 0.0f);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, 1.8f));
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveInOut, 3.2f);
    FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveOut, 3.2f);
    PlayLoop("idle");
    FaceTowardX(m_moveTo.x);
    m_sceneTimer = tbRandom::Range(6.0f, 13.0f);
}

void FairyFollower::EnterSpinCycle(int32 state) {
    const SpinStage& stage = kSpinStages[state - kFairyState_SpinCycle1];
    m_sceneOffset = SceneMarker(stage.marker) + tbVector3(stage.offsetX, 0.0f, -0.6f);
    m_sceneLayer = SceneLayer(stage.layer);
    m_pAnim->SetVisible(true);
    PlayOnce(stage.sequence);
}

void FairyFollower::EnterMachineHover() {
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveBob, 0.01f);
    FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveBob, 0.01f);
    m_focusPoint = GetPosition();
    m_focusPoint.z = kMachineZ;
    m_moveFrom = m_focusPoint;
    m_moveTo = m_focusPoint;
    m_bBobSignX = FairyFollowerSceneStatesRandomBool();
    m_bBobSignY = FairyFollowerSceneStatesRandomBool();
}

void FairyFollower::EnterSceneState(int32 state) {
    Player* owner = GetOwner();
    switch (state) {
        case kFairyState_CoinSpin: EnterCoinSpin(); break;
        case kFairyState_TeleportOut:
            if (m_kind == kKind_Devove) {
                PlayLoop("idle");
                SpawnTypedEffect(kFairyFollowerSceneStatesTeleportEffect, -0.5f);
            } else {
                PlayOnce("teleportOut");
            }
            break;
        case kFairyState_TeleportIn: m_pAnim->SetVisible(false); break;
        case kFairyState_HolePeek:
            m_stateTimer = 0.0f;
            m_attentionCount = FairyFollowerSceneStatesRandomBool() ? 1 : 2;
            break;
        case kFairyState_MirrorWarp:
            FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveInOut, 0.7f);
            m_moveFrom = GetPosition();
            m_moveTo = SceneMarker("magic_mirror") + tbVector3(0.0f, 3.0f, 0.0f);
            PlayLoop("idle");
            break;
        case kFairyState_ArmsCrossed: EnterArmsCrossed(owner); break;
        case kFairyState_Bubble: EnterBubble(); break;
        case kFairyState_Trumpets: PlayOnce("trumpets"); break;
        case kFairyState_Kiss:
            PlayLoop("idle");
            m_moveFrom = GetPosition();
            FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveTurn, 0.3f);
            FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveBob, 0.2f);
            break;
        case kFairyState_PortraitPose: EnterPortraitPose(); break;
        case kFairyState_Strut:
            PlayLoop("idle");
            m_moveFrom = GetPosition();
            FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveBob, 0.6f);
            m_moveTo = g_kingBoss ? g_kingBoss->GetPosition() : m_moveFrom;
            m_stateTimer = 1.0f;
            break;
        case kFairyState_PotionSeat: EnterPotionSeat(); break;
        case kFairyState_SitFall: PlayOnce("sitFall"); break;
        case kFairyState_SpinCycle1:
        case kFairyState_SpinCycle2:
        case kFairyState_SpinCycle3:
        case kFairyState_SpinCycle4: EnterSpinCycle(state); break;
        case kFairyState_SpinPause: m_pAnim->SetVisible(false); break;
        case kFairyState_Cannonball: EnterCannonball(); break;
        case kFairyState_MachineHover: EnterMachineHover(); break;
        default: break;
    }
}

void FairyFollower::UpdateSceneState(int32 state) {
    const f32 dt = GetDeltaTime();
    const f32 t = m_stateMachine.GetTimeInState();
    Player* owner = GetOwner();
    switch (state) {
        case kFairyState_CoinSpin: UpdateCoinSpin(); break;
        case kFairyState_TeleportOut:
            if (m_kind == kKind_Devove) {
                if (t > 0.1f) m_pAnim->SetVisible(false);
                if (t > 0.5f) m_stateMachine.SetState(m_teleportNextState);
            } else if (IsAnimFinished()) {
                m_pAnim->SetVisible(false);
                m_stateMachine.SetState(m_teleportNextState);
            }
            break;
        case kFairyState_TeleportIn: UpdateTeleportIn(t, owner); break;
        case kFairyState_HolePeek: UpdateHolePeek(); break;
        case kFairyState_MirrorWarp:
            m_turnTween.Update(dt);
            SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_turnTween.m_value);
            if (m_turnTween.IsDone() && !m_pAnim->IsPlaying("teleportOut")) PlayOnce("teleportOut");
            if (m_pAnim->IsPlaying("teleportOut") && IsAnimFinished()) m_pAnim->SetVisible(false);
            break;
        case kFairyState_ArmsCrossed: UpdateArmsCrossed(dt); break;
        case kFairyState_Bubble: UpdateBubble(); break;
        case kFairyState_Trumpets:
            if (FrameChangedTo(6)) ThrowConfetti();
            if (IsAnimFinished()) ReturnToFollow();
            break;
        case kFairyState_Kiss: UpdateKiss(t); break;
        case kFairyState_PortraitPose: UpdatePortraitPose(); break;
        case kFairyState_Strut: UpdateStrut(dt); break;
        case kFairyState_PotionSeat: UpdatePotionSeat(); break;
        case kFairyState_SitFall:
            if (IsAnimFinished()) m_pAnim->SetVisible(false);
            if (t > 3.0f) m_stateMachine.SetState(kFairyState_TeleportIn);
            break;
        case kFairyState_SpinCycle1:
        case kFairyState_SpinCycle2:
        case kFairyState_SpinCycle3:
        case kFairyState_SpinCycle4:
            SetPosition(SceneLayerPosition() + m_sceneOffset);
            FaceTowardX(GetPosition().x + 1.0f);
            m_pAnim->GetRenderObject().m_drawDepth = SceneLayerDepth();
            if (IsAnimFinished()) m_stateMachine.SetState(state + 1);
            break;
        case kFairyState_SpinPause:
            if (t > 0.5f) m_stateMachine.SetState(kFairyState_Cannonball);
            break;
        case kFairyState_Cannonball: UpdateCannonball(); break;
        case kFairyState_MachineHover: UpdateMachineHover(); break;
        default: break;
    }
}

void FairyFollower::UpdateTeleportIn(f32 t, Player* owner) {
    if (m_kind == kKind_Devove && t > 0.6f) m_pAnim->SetVisible(true);
    if (FairyFollowerSceneStatesCrossed(t, StateStep(), 0.5f)) {
        m_focusRef.Set(nullptr);
        if (owner) {
            tbVector3 at = owner->GetPosition() + m_followDistance;
            if (m_followSlot == 1) at.x += m_followDistance.x >= 0.0f ? 1.5f : -1.5f;
            SetPosition(at);
            if (owner->IsFacingLeft() != IsFacingLeft()) FlipFacing();
        }
        if (m_kind == kKind_Devove) {
            PlayLoop("idle");
            SpawnTypedEffect(kFairyFollowerSceneStatesTeleportEffect, -0.5f);
        } else {
            m_pAnim->SetVisible(true);
            PlayOnce("teleportIn");
        }
    }
    if (t > 0.5f && ((m_kind == kKind_Devove && t > 1.5f) || (m_kind != kKind_Devove && IsAnimFinished()))) {
        ReturnToFollow();
    }
}

void FairyFollower::UpdateArmsCrossed(f32 dt) {
    m_turnTween.Update(dt);
    SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_turnTween.m_value);
    tbActor* character = FairyObjectLists::Get(kSlot_Character);
    if (!character) {
        ReturnToFollow();
        return;
    }
    if (m_turnTween.IsDone()) {
        PlayLoop("idleArmsCrossed");
        FaceActor(*character);
    }
}

void FairyFollower::UpdateKiss(f32 t) {
    tbActor* partner = m_zovaInterestRef.Get();
    if (!partner || t > 1.5f) {
        ReturnToFollow();
        return;
    }
    if (!m_turnTween.IsDone()) {
        m_moveTo = partner->GetPosition() + MakeFacingVector(2.0f, -1.0f);
        FaceTowardX(m_moveTo.x);
        m_turnTween.Update(StateStep());
        m_bobTweenY.Update(StateStep());
        SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                              m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, GetPosition().z));
    } else {
        PlayLoop("kiss");
        FaceActor(*partner);
    }
}

void FairyFollower::UpdatePortraitPose() {
    m_stateTimer -= StateStep();
    tbActor* painting = g_currentPainting;
    if (!(m_stateTimer > 0.0f) || !painting || g_currentPaintingPictures <= 0 ||
        DistanceSqToOwnerPoint() > kFairyFollowerSceneStatesPortraitRangeSq) {
        m_attentionCooldown = 2.0f;
        ReturnToFollow();
        return;
    }
    if (!m_pAnim->IsPlaying("armsCrossedFly")) {
        if (!m_turnTween.IsDone()) {
            m_turnTween.Update(StateStep());
            m_bobTweenY.Update(StateStep());
            SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                                  m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, GetPosition().z));
        } else if (!m_bStepDone) {
            PlayLoop("armsCrossedFly");
            m_focusPoint = GetPosition();
        } else {
            tbVector3 offset = m_pAnim->GetOffset();
            offset.z = 5.0f;
            m_pAnim->SetOffset(offset);
            if (!m_pAnim->IsPlaying("portraitPose")) PlayOnce("portraitPose");
        }
        return;
    }
    HoverBob(tbVector3(0.8f, 2.0f, 0.0f), kFairyFollowerSceneStatesCurveInOut, 2.0f, 4.0f, 4.0f, 8.0f);
    // A finished painting gets her close-up pose.
    if (m_pAnim->GetSequenceTime() > 4.0f && g_currentPaintingPictures == 3) {
        m_bStepDone = true;
        PlayLoop("idle");
        m_moveFrom = GetPosition();
        m_moveTo = painting->GetPosition() + tbVector3(-0.8f, -4.0f, 0.0f);
        FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveTurn, 0.5f);
        FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveBob, 0.5f);
        m_stateTimer += tbRandom::Range(5.0f, 10.0f);
    }
}

void FairyFollower::UpdateStrut(f32 dt) {
    const EnemyEntity* king = g_kingBoss;
    if (!king || m_stateTimer <= 0.0f) {
        ReturnToFollow();
        return;
    }
    m_stateTimer -= dt;
    const bool settled = m_turnTween.IsDone();
    m_turnTween.Update(dt);
    if (!settled) {
        // She glides in behind him, the second fairy a little further back.
        PlayLoop("idle");
        if (!m_turnTween.IsDone()) FaceTowardX(m_moveTo.x);
        const f32 back = king->ApplyFacing(-3.5f) + (m_followSlot == 1 ? king->ApplyFacing(-1.5f) : 0.0f);
        m_moveTo = king->GetPosition() + tbVector3(back, -2.2f, 0.0f);
        SetPosition(m_moveFrom + (m_moveTo - m_moveFrom) * m_turnTween.m_value);
        return;
    }
    if (!m_pAnim->IsPlaying("strut")) {
        FaceActor(*king);
        PlayLoop("strut");
    }
    m_velocity.x = ApplyFacing(4.0f);
}

void FairyFollower::UpdateMachineHover() {
    m_pAnim->GetRenderObject().m_drawDepth = SceneLayerDepth();
    const tbVector3 layer = SceneLayerPosition();
    for (tbAnimComponent* anim : {m_pAnim, m_pIntroAnim}) {
        if (anim) anim->SetOffset(tbVector3(layer.x, layer.y, anim->GetOffset().z));
    }
    HoverBob(tbVector3(0.5f, 0.5f, 0.0f), kFairyFollowerSceneStatesCurveInOut, 0.5f, 4.5f);
    tbVector3 p = GetPosition();
    p.z = kMachineZ;
    SetPosition(p);
}

// --- Single states ----------------------------------------------------------------------------

void FairyFollower::UpdateCoinSpin() {
    tbActor* pickup = FairyObjectLists::Get(FairyObjectLists::kSlot_ItemPickup);
    if (!pickup || pickup != m_seatRef.Get()) {
        ReturnToFollow();
        return;
    }
    const bool rising = !m_bobTweenY.IsDone() && m_bBobSignX;
    m_moveTo = pickup->GetPosition() - tbVector3(0.0f, rising ? 0.0f : 0.8f, 0.0f);
    m_turnTween.Update(StateStep());
    m_bobTweenY.Update(StateStep());
    FaceActor(*pickup);
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                          m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, GetPosition().z));
    if (!m_bobTweenY.IsDone()) {
        PlayLoop("idle");
        return;
    }
    FaceTowardX(GetPosition().x + 1.0f);
    // The switch between the two spins keeps the frame and the time within it.
    const char* spin = m_bBobSignX ? "sitSpin" : "cipherCoinSpin";
    if (m_pAnim->IsPlaying(spin)) return;
    const int32 frame = m_pAnim->GetFrame();
    const f32 elapsed = m_pAnim->GetFrameElapsed();
    m_pAnim->PlaySequence(spin, -1, 1.0f, true);
    m_pAnim->SetFrame(frame);
    m_pAnim->SetFrameElapsed(elapsed);
}

void FairyFollower::UpdateHolePeek() {
    const f32 t = m_stateMachine.GetTimeInState();
    // A peek starts at half a second, and again each time the wait between peeks runs out.
    const f32 dt = StateStep();
    bool peek = FairyFollowerSceneStatesCrossed(t, dt, 0.5f);
    if (m_stateTimer > 0.0f) {
        m_stateTimer -= GetDeltaTime();
        if (m_stateTimer < 0.0f) peek = true;
    }
    if (peek) {
        m_pAnim->SetVisible(true);
        PlayOnce("zavodoHole");
    }
    if (m_pAnim->IsPlaying("zavodoHole") && IsAnimFinished()) {
        PlayLoop("idle");
        m_pAnim->SetVisible(false);
        m_stateTimer = tbRandom::Range(1.0f, 5.0f);
        --m_attentionCount;
    }
    tbActor* hole = m_reaperTargetRef.Get();
    if (hole) {
        if (hole->IsFacingLeft() != IsFacingLeft()) FlipFacing();
        tbVector3 at = hole->GetPosition();
        if (const tbAnimComponent* anim = hole->FindComponent<tbAnimComponent>()) at = at + anim->GetOffset();
        SetPosition(at);
    }
    const bool stay = hole && DistanceSqToOwnerPoint() <= 1600.0f &&
                      ((t <= 6.0f && m_attentionCount >= 0) || m_pAnim->GetFrame() == 5);
    if (stay) return;
    m_pAnim->SetVisible(true);
    SetPosition(GetPosition() + tbVector3(0.0f, 1.0f, 0.0f));
    ReturnToFollow();
}

void FairyFollower::EnterBubble() {
    PlayLoop("bubbleIdle");
    DropIntroAnim();
    m_pIntroAnim = new tbAnimComponent(&passWorld);
    LoadBundle(m_pIntroAnim, kFairyFollowerSceneStatesBubbleBundle);
    m_pIntroAnim->PlaySequence("bubble", -1, 1.0f, true);
    m_pIntroAnim->SetOffset(tbVector3(0.0f, 0.0f, -0.95f));
    m_pIntroAnim->SetFollowTarget(&GetTransform(), 5);
    m_pIntroAnim->SetVisible(true);
    AddComponent(m_pIntroAnim, true);
    m_stateTimer = tbRandom::Range(5.0f, 10.0f);
    m_velocity.x = ApplyFacing(2.0f);
    m_wind.SetActive(true);
}

void FairyFollower::UpdateBubble() {
    const f32 dt = GetDeltaTime();
    const f32 t = m_stateMachine.GetTimeInState();
    m_stateTimer -= dt;
    if (m_stateTimer <= 0.0f || DistanceSqToOwnerPoint() > 256.0f) {
        ReturnToFollow();
        return;
    }
    f32 rise = 1.0f - t / 3.0f;
    rise = rise < 0.0f ? 0.0f : (rise > 1.0f ? 1.0f : rise);
    m_velocity.y = rise + std::sin(3.0f * t) * 0.3f;
    // The drift slows and stops rather than turning round.
    if (t > 2.0f) m_velocity.x = TowardZero(m_velocity.x, 3.0f * dt);
    if (m_wind.IsInWind()) {
        const f32 wind = m_wind.GetWindVelocity().x;
        if ((wind > 0.0f) == (m_velocity.x > 0.0f)) {
            m_velocity.x = wind;
        } else {
            m_velocity.x = TowardZero(m_velocity.x, 2.5f * dt);
        }
    }
}

f32 FairyFollower::TowardZero(f32 v, f32 step) {
    if (v > 0.0f) return v - step > 0.0f ? v - step : 0.0f;
    return v + step < 0.0f ? v + step : 0.0f;
}

void FairyFollower::ThrowConfetti() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const char* const nodes[2] = {"confetti_right", "confetti_left"};
    for (int32 n = 0; n < 2; ++n) {
        const tbVector3 node = m_pAnim->GetNodePosition(nodes[n]) + m_pAnim->GetOffset() + GetPosition();
        for (int32 i = 0; i < 3; ++i) {
            const tbVector3 at = node + tbVector3(ApplyFacing(f32(i) * 0.6f + 0.5f), 0.0f, 0.0f);
            env->AddActor(new FairyConfetti(env, at, at, n == 0 ? i == 1 : i != 1, 0.0f, false));
            ++m_confettiThrown;
        }
    }
}

void FairyFollower::UpdatePotionSeat() {
    m_turnTween.Update(StateStep());
    m_bobTweenY.Update(StateStep());
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                          m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, GetPosition().z));
    m_pAnim->GetRenderObject().m_drawDepth = 5.0f * m_turnTween.m_value;
    if (!m_turnTween.IsDone()) return;
    PlayLoop("sitIdle");
    FaceTowardX(GetPosition().x - 1.0f);
    m_sceneTimer -= GetDeltaTime();
    // The screen keeps no scene count yet: it reads as none running.
    if (m_sceneTimer > 0.0f) return;
    m_sceneTimer = tbRandom::Range(5.0f, 20.0f);
    if (tbRandom::Next() % 3u == 2u) {
        m_stateMachine.SetState(kFairyState_SitFall);
    } else {
        ReturnToFollow();
    }
}

void FairyFollower::EnterCannonball() {
    PlayLoop("cannonball");
    m_sceneLayer = SceneLayer("bottleBack");
    DropIntroAnim();
    m_pIntroAnim = new tbAnimComponent(&passWorld);
    LoadBundle(m_pIntroAnim, kFairyFollowerSceneStatesTrailBundle);
    m_pIntroAnim->PlaySequence("trails", -1, 1.0f, true);
    m_pIntroAnim->SetOffset(tbVector3(0.0f, 0.0f, -0.8f));
    m_pIntroAnim->SetFollowTarget(&GetTransform(), 5);
    m_pIntroAnim->GetRenderObject().m_drawDepth = SceneLayerDepth();
    m_pIntroAnim->SetVisible(true);
    AddComponent(m_pIntroAnim, true);
    m_pAnim->SetOffset(tbVector3());
    m_pAnim->SetVisible(true);
    m_moveFrom = SceneMarker("essence_machine") + tbVector3(-25.8f, 23.0f, 0.0f);
    m_moveTo = SceneMarker("essence_machine_idle") + tbVector3(-24.8f, 16.0f, 0.0f);
    m_moveFrom.z = kMachineZ;
    m_moveTo.z = kMachineZ;
    SetPosition(m_moveFrom);
    FairyFollowerSceneStatesStartTween(m_turnTween, kFairyFollowerSceneStatesCurveInOut, 1.8f);
    FairyFollowerSceneStatesStartTween(m_bobTweenY, kFairyFollowerSceneStatesCurveOut, 1.8f);
}

void FairyFollower::UpdateCannonball() {
    const f32 dt = GetDeltaTime();
    const f32 t = m_stateMachine.GetTimeInState();
    // Up first, across once the rise is nearly done.
    m_bobTweenY.Update(dt);
    if (m_bobTweenY.m_value > 0.9f) m_turnTween.Update(dt);
    SetPosition(tbVector3(m_moveFrom.x + (m_moveTo.x - m_moveFrom.x) * m_turnTween.m_value,
                          m_moveFrom.y + (m_moveTo.y - m_moveFrom.y) * m_bobTweenY.m_value, m_moveTo.z));
    const tbVector3 layer = SceneLayerPosition();
    for (tbAnimComponent* anim : {m_pAnim, m_pIntroAnim}) {
        if (anim) anim->SetOffset(tbVector3(layer.x, layer.y, anim->GetOffset().z));
    }
    if (m_pIntroAnim && FairyFollowerSceneStatesCrossed(t, dt, 1.4f))
        m_pIntroAnim->PlaySequence("dissipate", 1, 1.0f, true);
    m_pAnim->GetRenderObject().m_drawDepth = SceneLayerDepth();
    const bool trailsDone =
        !m_pIntroAnim || m_pIntroAnim->GetFrameCount() <= 0 || m_pIntroAnim->GetLoopsRemaining() == 0;
    if (t > 1.4f && trailsDone) {
        PlayLoop("holdBreath");
        if (m_pIntroAnim) m_pIntroAnim->SetVisible(false);
    }
    if (t > 1.4f && trailsDone && m_turnTween.IsDone()) m_stateMachine.SetState(kFairyState_MachineHover);
}
