#include "objects/BastionBlock.h"

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "objects/LevelObjectUtil.h"
#include "objects/MovingRoom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kBastionBlockCategory_Solid = kPhysCategory_Level;
constexpr uint32 kMovingPriority = 3;

}  // namespace

BastionBlock::BastionBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    AddComponent(&m_state, false);
    const tbVector3 home(position.x, position.y + 0.8f, position.z);
    SetPosition(home);
    m_state.SetState(kState_Away);

    if (spawnPoint && spawnPoint->HasProperty("PHYSICS")) {
        if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
            const tbVector3 half(kHalf, kHalf, kHalf);
            m_pStaticBody = tbPhysicsUtils::CreateBoxBody(
                world, this, tbBoxBodyDef(GetPosition(), half).Filter(kBastionBlockCategory_Solid, 0));
            if (m_pStaticBody) {
                // Its mass is reset to one unit: nothing pushes it about.
                m_pStaticBody->SetUnitMass();
                m_pStaticBody->SetStatic();
                AttachPhysicsComponent(m_pStaticBody, true);
            }
            SetPosition(home);
            const tbVector3 bottom(home.x, home.y - kHalf, home.z);
            m_pMovingBody = tbPhysicsUtils::CreateCharacterBody(
                world, this, tbCharacterBodyDef(bottom, half).Priority(kMovingPriority));
            if (m_pMovingBody) {
                // It carries and pushes the heroes while it slides in.
                m_pMovingBody->m_pusher = 1;
                m_pMovingBody->m_acceleration = tbVector3();
                m_pMovingBody->SetCollisionFilter(0, 0);
                AddComponent(m_pMovingBody, true);
            }
            SetPosition(home);
        } else {
            tbLog("BastionBlock: \"PHYSICS\" on a screen without physics; the block stands without a body\n");
        }
    }

    m_canReturn = !(spawnPoint && spawnPoint->HasProperty("NOEXIT"));
    m_mirrorBelow = !(spawnPoint && spawnPoint->HasProperty("TOP"));
    m_fromLeft = spawnPoint && spawnPoint->HasProperty("LEFT");
    m_fromRight = spawnPoint && spawnPoint->HasProperty("RIGHT");
    m_waitForElevator = spawnPoint && spawnPoint->HasProperty("WAIT_FOR_ELEVATOR");
    if (spawnPoint) {
        m_range = spawnPoint->GetPropertyFloat("DISTANCE", kDefaultDistance) * kTileUnit;
        m_slideTime = spawnPoint->GetPropertyFloat("SPEED", kDefaultSlideTime);
    }

    if (!m_tile.SetLayer(env, spawnPoint ? spawnPoint->GetProperty("LAYER") : nullptr, "BastionBlock")) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_tile.Restore(spawnPoint, home, false, false);
    if (!m_tile.Lift(spawnPoint, home, false)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_tile.BuildQuad(kHalf);

    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        // The rooms of the level when the camera has them, else the room it holds now.
        camera->GetBoundsAtPoint(m_roomBounds, home, camera->GetRoomCount() > 0);
    }
    if (IsElevatorCampaign() && m_roomBounds.GetHalfExtentsRef().y * 2.0f > kElevatorRoomHeight) {
        const f32 top = m_roomBounds.GetMax().y, bottom = m_roomBounds.GetMin().y;
        tbVector3 lo = m_roomBounds.GetMin(), hi = m_roomBounds.GetMax();
        if (top - home.y > home.y - bottom) {
            hi.y = bottom + kElevatorRoomHeight;
        } else {
            lo.y = top - kElevatorRoomHeight;
        }
        m_roomBounds.SetFromCorners(lo, hi);
    }

    m_homePosition = GetPosition();
    if (m_pMovingBody) m_pMovingBody->SetPosition(m_homePosition);
    PlaceAway();
    SetCullMode(kCull_Never);
    CheckElevator();
    if (m_waitForElevator) {
        const MovingRoom* room = MovingRoom::Find(env);
        if (room && room->IsMoving()) {
            m_state.SetState(kState_ElevatorWait);
            m_canReturn = false;
        } else {
            m_waitForElevator = false;
        }
    }
}

BastionBlock::~BastionBlock() { RemoveComponent(&m_state); }

bool BastionBlock::IsElevatorCampaign() {
    const uint32 hero = LevelObjectUtil::GetHeroType();
    return hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
}

void BastionBlock::CheckElevator() {
    if (tbGameFlow::GetState() != GAMESTATE_TOWER_OF_END_4 || !IsElevatorCampaign()) return;
    const MovingRoom* room = MovingRoom::Find(GetEnv());
    m_elevatorMoving = room && room->IsMoving();
}

void BastionBlock::PlaceAway() {
    tbVector3 away = m_homePosition;
    const f32 bottom = m_roomBounds.GetMin().y;
    if (m_mirrorBelow) {
        away.y = bottom - (m_homePosition.y - bottom);
    } else {
        const f32 top = m_roomBounds.GetMax().y + kTopLift;
        away.y = top + (top - m_homePosition.y);
    }
    if (m_fromLeft) {
        const f32 left = m_roomBounds.GetMin().x;
        away = tbVector3(left - (m_homePosition.x - left), m_homePosition.y, m_homePosition.z);
    } else if (m_fromRight) {
        const f32 right = m_roomBounds.GetMax().x;
        away = tbVector3(right + (right - m_homePosition.x), m_homePosition.y, m_homePosition.z);
    }
    SetPosition(away);
    m_awayPosition = away;
}

bool BastionBlock::IsHeroNear() const {
    const bool elevator = IsElevatorCampaign();
    if (elevator && m_elevatorMoving && !m_waitForElevator) return false;
    const tbVector3 from = (elevator && IsSideBlock()) ? m_homePosition : GetPosition();
    if (PlayerUtil::FindActivePlayerNearX(from, m_range, false)) return true;
    tbEnv* env = GetEnv();
    if (!env) return false;
    tbActor* coins[kCoinsTested];
    const uint32 count = env->FindActorsByType(kCoinsTested, coins, kCoinTypeKey);
    const f32 x = GetPosition().x;
    for (uint32 i = 0; i < count; ++i) {
        const f32 d = coins[i]->GetPosition().x - x;
        if ((d < 0.0f ? -d : d) < m_range) return true;
    }
    return false;
}

void BastionBlock::ResumeTween(uint32 curve) {
    const f32 value = m_tween.m_value;
    m_tween.Start(curve, m_slideTime);
    m_tween.SeekToValue(1.0f - value, 1.0f / 60.0f, true);
}

void BastionBlock::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state < kState_Away) return;
    if (m_pMovingBody) m_pMovingBody->SetCollisionFilter(0, 0);
    if (m_pStaticBody) {
        m_pStaticBody->SetCollisionFilter(kBastionBlockCategory_Solid, 0);
        if (state == kState_Away || state == kState_ElevatorWait) m_pStaticBody->SetCollisionFilter(0, 0);
    }
    const f32 dt = GetDeltaTime();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kState_Away:
            PlaceAway();
            m_tween.Start(kTweenCurve_OutQuad, m_slideTime);
            break;
        case kState_SlidingIn:
            if (!IsSideBlock() && m_pMovingBody) m_pMovingBody->SetCollisionFilter(kBastionBlockCategory_Solid, 0);
            if (previous == kState_SlidingAway && dt != 0.0f) ResumeTween(kTweenCurve_OutQuad);
            m_tile.Show(&passWorld);
            break;
        case kState_Home: m_tile.Show(&passWorld); break;
        case kState_SlidingAway:
            m_tile.Show(&passWorld);
            if (previous == kState_Home) {
                m_tween.Start(kTweenCurve_InQuad, m_slideTime);
            } else if (dt != 0.0f) {
                ResumeTween(kTweenCurve_InQuad);
            }
            break;
        case kState_ElevatorWait: SetPosition(m_homePosition); break;
        default: break;
    }
}

void BastionBlock::UpdateState() {
    const f32 dt = GetDeltaTime();
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (dt != 0.0f) {
        SetCullMode(kCull_OutsideNewArea);
        if (camera) {
            const tbVector3 at = GetPosition();
            bool gone;
            if (IsSideBlock()) {
                const tbSpawnPoint* point = GetSpawnPoint();
                gone = camera->IsBelowView(at.y, kViewMargin, 1.0f, false) ||
                       camera->IsAboveView(at.y, kViewMargin, 1.0f, false) ||
                       (point && camera->IsUsingBoundsOverride() &&
                        !camera->GetBoundsOverride().ContainsPoint(point->GetPosition()));
            } else {
                gone = camera->IsLeftOfView(at.x, kViewMargin, 1.0f, false) ||
                       camera->IsRightOfView(at.x, kViewMargin, 1.0f, false);
            }
            if (gone) {
                // Its spawn point can bring it back with its tile.
                Destroy();
                return;
            }
        }
    }

    const int32 state = m_state.GetState();
    const bool still = dt == 0.0f && state >= kState_SlidingIn && state <= kState_SlidingAway;
    if (!still) {
        switch (state) {
            case kState_Away: {
                const bool onScreen = camera && camera->IsPointOnScreen(m_homePosition.x, m_homePosition.y,
                                                                        m_homePosition.z, 0.0f, false);
                if (IsHeroNear() && (!IsElevatorCampaign() || (dt != 0.0f && onScreen)))
                    m_state.SetState(kState_SlidingIn);
                break;
            }
            case kState_SlidingIn:
                if (m_canReturn && !IsHeroNear()) {
                    m_state.SetState(kState_SlidingAway);
                    break;
                }
                m_tween.Update(dt);
                SetPosition(m_awayPosition + (m_homePosition - m_awayPosition) * m_tween.m_value);
                if (m_tween.IsDone()) m_state.SetState(kState_Home);
                break;
            case kState_Home:
                if (m_canReturn && !IsHeroNear()) m_state.SetState(kState_SlidingAway);
                break;
            case kState_SlidingAway:
                if (IsHeroNear()) {
                    m_state.SetState(kState_SlidingIn);
                    break;
                }
                SetPosition(m_homePosition + (m_awayPosition - m_homePosition) * m_tween.m_value);
                m_tween.Update(dt);
                if (m_tween.IsDone()) {
                    m_state.SetState(kState_Away);
                    m_tile.Hide();
                }
                break;
            case kState_ElevatorWait:
                if (m_waitForElevator && !m_tile.IsShown() && !m_elevatorMoving) {
                    m_waitForElevator = false;
                    m_canReturn = true;
                    m_state.SetState(kState_Home);
                }
                break;
            default: break;
        }
    }
    FollowWithMovingBody(dt);
    CheckElevator();
    m_tile.SetDrawPosition(GetPosition());
}

void BastionBlock::FollowWithMovingBody(f32 dt) {
    if (!m_pMovingBody) return;
    const tbVector3 at = GetPosition();
    if (dt == 0.0f) {
        m_pMovingBody->SetPosition(at);
        return;
    }
    m_pMovingBody->SetVelocity((at - m_pMovingBody->GetPosition()) * (1.0f / dt));
}
