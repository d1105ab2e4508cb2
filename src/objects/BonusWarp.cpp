#include "objects/BonusWarp.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/TransitionScreenComponent.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kBonusWarpTile = 1.6f;
constexpr uint32 kBonusWarpFollowPositionScale =
    tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale;
/// The persistence mode of a warp that may be culled like an ordinary object.
constexpr uint32 kCulledPersistMode = 9;

// Moves: tween curve, seconds and the height gained.
constexpr uint32 kRiseCurve = 1;
constexpr f32 kBonusWarpRiseTime = 0.6f;
constexpr uint32 kSinkCurve = 2;
constexpr f32 kBonusWarpSinkTime = 0.5f, kBonusWarpSinkDepth = -1.6f;
constexpr uint32 kFlyCurve = 0;
constexpr f32 kFlyTime = 1.0f, kFlyHeight = 35.2f;
constexpr uint32 kArriveCurve = 1;
constexpr f32 kArriveTime = 1.0f, kArriveBelow = 17.6f, kArriveHeight = 4.8f;
constexpr uint32 kLeaveCurve = 32;
constexpr f32 kLeaveTime = 1.0f, kLeaveHeight = 16.0f;
constexpr f32 kLeaveDrift = 4.0f, kLeaveDriftTime = 1.0f, kLeaveBehindTime = 0.75f;

constexpr int32 kSoundAppear = 291;
constexpr int32 kSoundFlyUp = 205;
constexpr int32 kSoundArrive = 206;
constexpr f32 kMoveVolume = 0.7f;

const tbVector3 kBonusWarpBurstOffset(0.1f, 0.6f, 0.0f);
constexpr f32 kSinkBurstDepth = -4.0f;
constexpr f32 kSparkRaise = 0.4f;
constexpr f32 kSparkFallSpeed = -5.0f;

}  // namespace

BonusWarp::BonusWarp(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                     f32 rotation)
    : tbActor(env, spawnPoint), m_animOffset(0.0f, 0.0f, kAnimDepth), m_state(this) {
    (void)rotation;
    m_sound = new tbSoundComponent();
    AddComponent(&m_state, false);
    AddComponent(m_sound, true);
    SetCullModeFromSpawn();
    if (spawnPoint && spawnPoint->GetPersistMode() == kCulledPersistMode) SetCullMode(kCull_OnAreaChange);

    const bool owned = spawnPoint && spawnPoint->GetOwner();
    m_state.ForceState(owned ? kState_Revealing : kState_Waiting);
    tbVector3 place = position;
    if (spawnPoint) {
        const f32 rise =
            spawnPoint->HasProperty("riseY") ? spawnPoint->GetPropertyFloat("riseY", 0.0f) * kBonusWarpTile : 0.0f;
        if (!owned) {
            place.y += rise;
        } else if (spawnPoint->HasProperty("riseY")) {
            // A warp that an owner reveals rises into place from where it was placed.
            m_start = m_target = place;
            m_target.y += rise;
            m_state.ForceState(kState_Rising);
        }
        m_forceCamera = spawnPoint->HasProperty("forceCamera") ? 1 : 0;
        m_secret = (spawnPoint->HasProperty("SECRET") || spawnPoint->HasProperty("secret")) ? 1 : 0;
    }

    SetPosition(place);
    if (extents.x > 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
    const tbTexture* palette = nullptr;
    if (m_secret && PaletteManager::Exists()) palette = PaletteManager::GetInstance()->GetPalette(kSecretPalette, true);
    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(kBundle, palette);
    m_pAnim->PlaySequence("idle", -1, 1.0f, false);
    m_pAnim->SetOffset(m_animOffset);
    m_pAnim->SetFollowTarget(&GetTransform(), kBonusWarpFollowPositionScale);
    AddComponent(m_pAnim, true);

    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        if (const tbGameCamera::Room* room = camera->FindRoomAtPoint(GetPosition())) m_roomBox = room->m_box;
    }
    auto* flash = new LightningFlashComponent(this);
    flash->SetTargets(this, m_pAnim, nullptr);
    AddComponent(flash, true);
    m_transition = new TransitionScreenComponent();
    AddComponent(m_transition, true);
}

BonusWarp::~BonusWarp() { RemoveComponent(&m_state); }

void BonusWarp::Update(float dt) { tbActor::Update(dt); }

void BonusWarp::StartMove(uint32 curve, f32 seconds, f32 rise) {
    m_start = m_target = GetPosition();
    m_target.y += rise;
    m_step = tbVector3();
    m_tween.Start(curve, seconds);
}

bool BonusWarp::Move(f32 dt) {
    m_tween.Update(dt);
    SetPosition(GetPosition() + m_step);
    const f32 t = m_tween.m_value;
    m_step = m_start + (m_target - m_start) * t - GetPosition();
    return m_tween.IsDone() || t >= 1.0f;
}

void BonusWarp::SetAnimDepth(f32 z) {
    tbVector3 offset = m_pAnim->GetOffset();
    offset.z = z;
    m_pAnim->SetOffset(offset);
}

void BonusWarp::Burst(f32 depthOffset) {
    tbVector3 point = GetPosition() + kBonusWarpBurstOffset;
    point.z += depthOffset;
    DebrisEffect::SpawnBurst(GetEnv(), point);
}

void BonusWarp::SetPauseAllowed(bool on) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseAllowed(on);
}

bool BonusWarp::AttachRider(tbVector3* out, tbAnimComponent* rider) {
    if (!rider) return false;
    int32 index = 0;
    while (index < m_riderCount && m_riders[index] != rider) ++index;
    if (index == m_riderCount) {
        if (m_riderCount >= kMaxRiders) {
            // The chain is as long as the table; a further rider stays where it is.
            if (!m_refusedLogged) {
                m_refusedLogged = 1;
                tbLog("BonusWarp: a rider beyond %d is not attached\n", kMaxRiders);
            }
            return false;
        }
        const tbVector3 hands = rider->GetNodePosition("hangOnHands");
        const tbVector3& own = rider->GetOffset();
        if (index == 0) {
            m_riderOffsets[0] = tbVector3() - (own + hands);
        } else {
            const tbAnimComponent* above = m_riders[index - 1];
            m_riderOffsets[index] =
                m_riderOffsets[index - 1] + above->GetNodePosition("hangOnFeet") + above->GetOffset() - hands - own;
        }
        m_riders[index] = rider;
        ++m_riderCount;
    }
    if (out) {
        const tbVector3& warpOffset = m_pAnim->GetOffset();
        tbVector3 point = GetPosition() + m_riderOffsets[index] + m_pAnim->GetNodePosition("hangOnHands") + m_step;
        point.x -= warpOffset.x;
        point.y -= warpOffset.y;
        point.z = -kRiderDepthStep * f32(index);
        if (warpOffset.z == kBehindDepth) point.z -= kBehindRiderShift;
        *out = point;
    }
    return true;
}

void BonusWarp::TestGrab() {
    const tbVector3 centre = GetPosition() + tbVector3(0.0f, kGrabRaise, 0.0f);
    const tbShape box(centre, kGrabHalfX, kGrabHalfY, kGrabHalfZ);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player || player->IsInDeathState()) continue;
        const int32 state = player->GetPlayerState();
        const bool king = player->GetCharacterType() == kKingType;
        if (state == kBusyState || (king && (state == kKingBusyStates[0] || state == kKingBusyStates[1]))) continue;
        tbVector3 point = player->GetActor()->GetPosition();
        if (const tbPhysicsComponentBox2D* body = player->GetBody()) point.y += body->GetHalfExtents().y;
        if (!box.ContainsPoint(point) || !king) continue;
        player->GrabBonusWarp(this);
        m_rider = player;
        m_riderRef.Set(player->GetActor());
    }
}

void BonusWarp::UpdateSparks(f32 dt) {
    m_sparkTimer -= dt;
    if (m_sparkTimer > 0.0f) return;
    // Sparks fall from just above the warp, to either side in turn.
    const f32 side = (m_sparkCount % 2) == 0 ? 1.0f : -1.0f;
    DebrisEffect::SpawnFallingSpark(GetEnv(), GetPosition() + tbVector3(0.0f, kSparkRaise, 0.0f), side,
                                    kSparkFallSpeed);
    ++m_sparkCount;
    m_sparkTimer = f32(1 + tbRandom::Next() % 4) / 60.0f;
}

void BonusWarp::PlaceCameraOnTarget() {
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    camera->SetPosition(tbVector3(m_target.x, m_target.y, camera->GetPosition().z));
    camera->SetDesiredPosition(tbVector3(m_target.x, m_target.y, camera->GetDesiredPosition().z));
}

void BonusWarp::WarpPlayers() {
    if (g_currentEnv && GetEnv() == static_cast<tbEnv*>(g_currentEnv)) g_currentEnv->SetWarpFlag(true);
    PlayerUtil::SetFlagsAllActive(0x200);
    m_pAnim->SetVisible(false);
    PlayerUtil::SetVisibleAllActive(false);
    SetPosition(m_target);
    m_start = m_target;
    m_step = tbVector3();
    PlayerUtil::SetPositionAllActive(m_target.x, m_target.y, m_target.z, 0.0f, 0);
    if (m_forceCamera) {
        PlaceCameraOnTarget();
        if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->StopHorizontalEase();
    }
    PlayerUtil::SetFairyFlagsAllActive(1, 1);
}

void BonusWarp::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Rising:
            m_tween.Start(kRiseCurve, kBonusWarpRiseTime);
            m_step = tbVector3();
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            break;
        case kState_Revealing: Burst(0.0f); break;
        case kState_Waiting:
            m_start = GetPosition();
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            // In front of the actor list, so the riders hanging from it update after it.
            if (tbEnv* env = GetEnv(); env && GetParent() == env->GetRootActor()) {
                env->RemoveActor(this);
                env->AddActor(this, true);
            }
            break;
        case kState_Sinking:
            StartMove(kSinkCurve, kBonusWarpSinkTime, kBonusWarpSinkDepth);
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            m_rising = 1;
            SetAnimDepth(kBehindDepth);
            SetCullMode(kCull_Never);
            DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + tbVector3(0.0f, 0.0f, kSinkBurstDepth));
            break;
        case kState_FlyingUp:
            StartMove(kFlyCurve, kFlyTime, kFlyHeight);
            m_pAnim->GetRenderObject().m_stencilMasked = 0;
            LevelObjectUtil::PlaySound(m_sound, kSoundFlyUp, kMoveVolume);
            break;
        case kState_Hidden: m_pAnim->SetVisible(false); break;
        case kState_Warping: {
            m_warpCount = 0;
            m_start = m_target = GetPosition();
            m_step = tbVector3();
            SetPauseAllowed(false);
            const tbSpawnPoint* point = GetSpawnPoint();
            const char* name = point ? point->GetProperty("warpTo") : nullptr;
            const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
            const tbSpawnMarker* marker =
                (name && screen && screen->GetSpawnManager()) ? screen->GetSpawnManager()->FindMarker(name) : nullptr;
            if (name && !marker) tbLog("BonusWarp: no marker \"%s\"; the riders come back here\n", name);
            gkEnvPlayer* rider = GetRiderPlayer();
            if (marker && rider) {
                ClearRiders();
                m_target = marker->m_position;
                if (marker->m_parameters.x < 0.0f) {
                    rider->GetActor()->FaceLeft();
                } else {
                    rider->GetActor()->FaceRight();
                }
                if (tbAnimComponent* sprite = rider->GetAnim()) {
                    sprite->Update(0.0f);
                    AttachRider(nullptr, sprite);
                }
            }
            m_transition->Start(false);
            break;
        }
        case kState_Arriving:
            SetPosition(m_target - tbVector3(0.0f, kArriveBelow, 0.0f));
            PlayerUtil::SetPositionAllActive(GetPosition().x, GetPosition().y, GetPosition().z, 0.0f, 0);
            StartMove(kArriveCurve, kArriveTime, kArriveHeight);
            m_pAnim->GetRenderObject().m_stencilMasked = 0;
            LevelObjectUtil::PlaySound(m_sound, kSoundArrive, kMoveVolume);
            m_pAnim->SetVisible(true);
            m_pAnim->Update(0.0f);
            PlayerUtil::SetVisibleAllActive(true);
            PlayerUtil::UpdateAllActive(0.0f);
            PlayerUtil::SetFairyFlagsAllActive(0, 1);
            break;
        case kState_Leaving:
            StartMove(kLeaveCurve, kLeaveTime, kLeaveHeight);
            m_pAnim->GetRenderObject().m_stencilMasked = 1;
            m_pAnim->SetOffset(m_animOffset);
            if (tbSpawnPoint* point = GetSpawnPoint()) {
                // A used warp does not come back during the visit.
                point->MarkRemoved();
                ClearSpawnPoint();
            }
            break;
        default: break;
    }
}

void BonusWarp::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Rising:
            // It flickers into view while it rises.
            m_pAnim->ToggleVisible();
            if (Move(dt)) {
                m_pAnim->SetVisible(true);
                m_start = m_target = GetPosition();
                Burst(0.0f);
                LevelObjectUtil::PlaySound(m_sound, kSoundAppear);
                m_state.SetState(kState_Waiting);
            }
            break;
        case kState_Revealing:
            m_pAnim->ToggleVisible();
            if (t >= kRevealTime) {
                m_pAnim->SetVisible(true);
                Burst(0.0f);
                LevelObjectUtil::PlaySound(m_sound, kSoundAppear);
                m_state.SetState(kState_Waiting);
            }
            break;
        case kState_Waiting: {
            const tbVector3 p = GetPosition();
            SetPosition(tbVector3(p.x, m_start.y + kBobHeight * std::sin(kTwoPi * t / kBobPeriod), p.z));
            if (m_grabDelay >= 0.0f) {
                m_grabDelay -= dt;
            } else {
                TestGrab();
            }
            break;
        }
        case kState_Sinking:
            if (Move(dt)) m_state.SetState(kState_FlyingUp);
            break;
        case kState_FlyingUp:
            UpdateSparks(dt);
            if (Move(dt)) m_state.SetState(kState_Warping);
            break;
        case kState_Warping:
            if (t > kCoverWait && m_transition->IsSecondHalfStart()) {
                if (m_warpCount == 0) WarpPlayers();
                ++m_warpCount;
            } else if (m_transition->IsFinished()) {
                PlayerUtil::ClearFlagsAllActive(0x200);
                m_state.SetState(kState_Arriving);
                SetPauseAllowed(true);
            }
            if (m_forceCamera && GetPosition() == m_target) PlaceCameraOnTarget();
            break;
        case kState_Arriving:
            if (m_forceCamera) PlaceCameraOnTarget();
            UpdateSparks(dt);
            if (Move(dt)) m_state.SetState(kState_Leaving);
            break;
        case kState_Leaving: {
            if (t <= kLeaveDriftTime) {
                m_start.x += kLeaveDrift * dt;
                m_target.x += kLeaveDrift * dt;
            }
            if (t >= kLeaveBehindTime) SetAnimDepth(kBehindDepth);
            if (Move(dt)) SetFlag(kFlag_DestroyPending);
            break;
        }
        default: break;
    }
}
