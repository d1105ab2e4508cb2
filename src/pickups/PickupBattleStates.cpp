// The versus battle items once released: they fly out and fall, then swoop, fly away, circle,
// float, wander, flee or hop about until a fighter takes them (pickup states 9 to 17).
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/Player.h"
#include "pickups/Pickup.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kCreatureDepth = -4.4f;
constexpr uint32 kPickupBattleStatesPersistDropped = 9;
constexpr int32 kPickupBattleStatesSound_Land = 292, kPickupBattleStatesSound_LandDropped = 293;
constexpr uint32 kNoHopGround = 0x200;

enum BattleItem : int32 {
    kItem_DamageBoost = 237,
    kItem_Griffin = 238,
    kItem_FairyFollow = 239,
    kItem_Lightning = 240,
    kItem_Fairy = 241,
    kItem_ChickenFlying = 243,
    kItem_Mirror = 244,
    kItem_Laser = 245,
    kItem_Propeller = 247,
    kItem_Hawfel = 250,
    kItem_Anvil = 251,
    kItem_Orb = 252,
};

/// The state an item reaches after its release, and its collect and idle styles.
struct BattleRow {
    int32 item;
    int32 next;
    int32 collectStyle;
    int32 idleStyle;
};
constexpr BattleRow kPickupBattleStatesRows[] = {
    {kItem_DamageBoost, 15, 8, 6}, {kItem_Griffin, 0, 9, 5}, {kItem_FairyFollow, 0, 9, 5},
    {kItem_Lightning, 16, 8, 6},   {kItem_Fairy, 10, 8, 6},  {kItem_ChickenFlying, 0, 8, 6},
    {kItem_Mirror, 12, 8, 6},      {kItem_Laser, 0, 8, 7},   {kItem_Propeller, 13, 8, 6},
    {kItem_Hawfel, 0, 10, 5},      {kItem_Anvil, 0, 11, 6},  {kItem_Orb, 14, 8, 6},
};
constexpr BattleRow kOtherItem = {0, 0, 8, 6};

const BattleRow& RowOf(int32 item) {
    for (const BattleRow& row : kPickupBattleStatesRows) {
        if (row.item == item) return row;
    }
    return kOtherItem;
}

const tbGameCamera* PickupBattleStatesCameraOf(const tbActor* actor) {
    return actor->GetEnv() ? actor->GetEnv()->GetGameCamera() : nullptr;
}

bool NearTop(const tbGameCamera* c, f32 y, f32 m) { return c && c->IsAboveView(y, -m, 1.0f, false); }
bool NearBottom(const tbGameCamera* c, f32 y, f32 m) { return c && c->IsBelowView(y, -m, 1.0f, false); }
bool NearRight(const tbGameCamera* c, f32 x, f32 m) { return c && c->IsRightOfView(x, -m, 1.0f, false); }
bool NearLeft(const tbGameCamera* c, f32 x, f32 m) { return c && c->IsLeftOfView(x, -m, 1.0f, false); }

tbVector3 PickupBattleStatesTurned(const tbVector3& v, f32 angle) {
    const f32 c = std::cos(angle), s = std::sin(angle);
    return tbVector3(v.x * c - v.y * s, v.x * s + v.y * c, 0.0f);
}

tbVector3 PickupBattleStatesNormalised(const tbVector3& v) {
    const f32 length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? tbVector3(v.x / length, v.y / length, 0.0f) : tbVector3(0.0f, -1.0f, 0.0f);
}

}  // namespace

bool Pickup::IsBattleState(int32 state) { return state >= kState_BattleFirst && state <= kState_BattleLast; }

void Pickup::SetBattleItemStyle() {
    const BattleRow& row = RowOf(GetItemId());
    m_collectStyle = row.collectStyle;
    m_idleStyle = row.idleStyle;
}

void Pickup::Release(const tbVector3& velocity) {
    m_collectStyle = kCollect_BattleWalker;
    m_idleStyle = 6;
    SetGravity(kGravity);
    SetCullMode(kCull_OutsideActive);
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(velocity);
    m_velocity = velocity;
    m_state.SetState(kState_BattleFirst);
    SetBattleItemStyle();
}

void Pickup::BurstOut() { Release(tbVector3(tbRandom::Range(-8.0f, 8.0f), 28.0f, 0.0f)); }

void Pickup::HopOut() { Release(tbVector3(0.0f, 12.0f, 0.0f)); }

void Pickup::VanishFromBubble() { m_state.SetState(kState_Vanishing); }

bool Pickup::UpdateFlyingChickenStart() {
    if (GetItemId() != kItem_ChickenFlying || !m_state.PassedTime(0.25f) || IsStatePending(kState_Resting))
        return false;
    m_state.SetState(kState_BattleFly);
    return true;
}

void Pickup::EnterBattleState(int32 state) {
    const bool creature = state == 10 || (state >= 12 && state <= 16);
    if (creature) {
        SetDepth(kCreatureDepth);
        SetFilter(0, 0);
    }
    switch (state) {
        case kState_BattleSwoop:
            SetGravity(0.0f);
            StopBody();
            m_randomSide = (tbRandom::Next() & 1) != 0;
            break;
        case kState_BattleFly:
            SetGravity(0.0f);
            StopBody();
            if (m_pPhysics) m_pPhysics->AddMaskBits(kPhysCategory_Kill);
            m_randomSide = (tbRandom::Next() & 1) != 0;
            m_timer = m_appearDelay = m_angle = 0.0f;
            break;
        case kState_BattleCircle: m_randomSide = (tbRandom::Next() & 1) != 0; break;
        case kState_BattleFloat:
            SetGravity(0.0f);
            StopBody();
            m_randomSide = (tbRandom::Next() & 1) != 0;
            m_velocity.x = tbRandom::Range(1.0f, 2.5f) * (m_randomSide ? -1.0f : 1.0f);
            break;
        case kState_BattleCircleFast:
            SetGravity(0.0f);
            StopBody();
            break;
        case kState_BattleWander:
            SetGravity(0.0f);
            StopBody();
            m_randomSide = (tbRandom::Next() & 1) != 0;
            m_timer = tbRandom::Range(0.05f, 1.0f);
            tbRandom::UnitCircle(m_velocity);
            m_velocity.z = 0.0f;
            if (m_anim) m_anim->PlaySequence("angry", -1, 1.0f, true);
            m_appearDelay = 0.0f;
            break;
        case kState_BattleFlee:
            SetGravity(0.0f);
            StopBody();
            m_timer = tbRandom::Range(0.05f, 1.0f);
            m_randomSide = (tbRandom::Next() & 1) != 0;
            m_randomSide = (tbRandom::Next() & 1) != 0;
            if (m_anim) m_spriteOffset = m_anim->GetOffset();
            m_velocity = tbVector3(m_randomSide ? -3.5f : 3.5f, 0.0f, 0.0f);
            break;
        case kState_BattleHop: {
            if (m_anim) m_anim->PlaySequence("eggIdle", -1, 1.0f, true);
            if (!m_pPhysics) break;
            const bool hawfel = GetItemId() == kItem_Hawfel;
            const bool canJump =
                !(m_pPhysics->GetGroundCategories() & kNoHopGround) && m_pPhysics->GetLinearVelocity().y <= 0.0f;
            if (canJump) {
                if (hawfel && m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_pPhysics->SetVelocityY(hawfel ? tbRandom::Range(5.0f, 9.0f) : tbRandom::Range(8.0f, 13.0f));
            }
            f32 x = hawfel ? tbRandom::Range(3.0f, 7.0f) : tbRandom::Range(5.0f, 12.0f);
            if (tbRandom::Next() & 1) x = -x;
            m_pPhysics->SetVelocityX(x);
            break;
        }
        default: break;
    }
}

void Pickup::ExitBattleState(int32 state) {
    if (state == kState_BattleFlee && m_anim) m_anim->SetOffset(m_spriteOffset);
}

void Pickup::UpdateBattleState(int32 state) {
    const f32 t = m_state.GetTimeInState();
    const f32 step = GetDeltaTime() * GetTimeScale();
    const tbGameCamera* camera = PickupBattleStatesCameraOf(this);
    const tbVector3 at = GetPosition();
    if (!m_pPhysics) return;
    tbVector3 v = m_pPhysics->GetLinearVelocity();
    switch (state) {
        case kState_BattleFirst: UpdateBattleFirst(t, camera, at, v); break;
        case kState_BattleSwoop: {
            UpdateTimeout();
            const f32 x = 8.0f * std::sin(0.25f * kPi * t) * (m_randomSide ? -1.0f : 1.0f);
            m_pPhysics->SetLinearVelocity(tbVector3(x, 6.0f * std::cos(kPi * t), 0.0f));
            if ((x <= 0.0f) != IsFacingLeft()) FlipFacing();
            break;
        }
        case kState_BattleFly: UpdateBattleFly(t, step, camera, at); break;
        case kState_BattleCircle: {
            // The mirror never times out.
            const f32 x = 4.0f * std::sin(0.3f * kPi * t) * (m_randomSide ? -1.0f : 1.0f);
            m_pPhysics->SetLinearVelocity(tbVector3(x, 4.0f * std::cos(0.3f * kPi * t), 0.0f));
            break;
        }
        case kState_BattleFloat: {
            UpdateTimeout();
            f32 x = m_velocity.x;
            if ((x > 0.0f && NearRight(camera, at.x, 1.0f)) || (x < 0.0f && NearLeft(camera, at.x, 1.0f))) {
                m_velocity.x = -m_velocity.x;
                x = -x;
            }
            m_pPhysics->SetLinearVelocity(tbVector3(x, 3.0f * std::cos(0.4f * kPi * t), m_velocity.z));
            if ((x <= 0.0f) != IsFacingLeft()) FlipFacing();
            break;
        }
        case kState_BattleCircleFast:
            UpdateTimeout();
            m_pPhysics->SetLinearVelocity(
                tbVector3(4.0f * std::sin(0.9f * kPi * t), 4.0f * std::cos(0.9f * kPi * t), m_velocity.z));
            break;
        case kState_BattleWander: UpdateBattleWander(step, camera, at); break;
        case kState_BattleFlee: UpdateBattleFlee(t, camera, at); break;
        case kState_BattleHop:
            UpdateTimeout();
            if (t > 0.0f && m_pPhysics->IsOnGround() && v.y <= 0.0f) m_state.SetState(kState_Resting);
            break;
        default: break;
    }
}

void Pickup::UpdateBattleFirst(f32 t, const tbGameCamera* camera, const tbVector3& at, const tbVector3& v) {
    if (v.y > 0.0f && NearTop(camera, at.y, 2.0f)) m_pPhysics->SetVelocityY(-1.0f);
    const int32 next = RowOf(GetItemId()).next;
    if (next != 0 && m_state.PassedTime(0.4f)) {
        m_state.SetState(next);
        return;
    }
    const bool landed = m_pPhysics->IsOnGround() || (m_pPhysics->GetContactFlags() & 0x4000);
    if (landed && t > 0.1f) {
        if (m_landSound) {
            const tbSpawnPoint* point = GetSpawnPoint();
            PickupUtil::PlaySound(m_sound, (point && point->GetPersistMode() == kPickupBattleStatesPersistDropped)
                                               ? kPickupBattleStatesSound_LandDropped
                                               : kPickupBattleStatesSound_Land);
        }
        SetDepth(kRestDepth);
        StopBody();
        m_state.SetState(next);
    }
}

void Pickup::UpdateBattleFly(f32 t, f32 step, const tbGameCamera* camera, const tbVector3& at) {
    UpdateTimeout();
    if (t < 0.2f) m_collectDelay = 0.4f;
    const f32 u = std::fmin(t, 1.0f);
    const f32 speed = 10.0f * (1.0f - u) * (1.0f - u) + 5.0f;
    m_timer -= step;
    if (m_timer <= 0.0f) {
        gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayer(at);
        const tbActor* player = nearest ? nearest->GetActor() : nullptr;
        const tbVector3 away = player ? at - player->GetPosition() : tbVector3(0.0f, -1.0f, 0.0f);
        m_velocity = PickupBattleStatesNormalised(
            PickupBattleStatesTurned(PickupBattleStatesNormalised(away), tbRandom::Range(-0.25f * kPi, 0.25f * kPi)));
        m_timer = tbRandom::Range(0.3f, 0.8f);
    }
    if (m_appearDelay <= 0.0f) {
        bool bounced = false;
        if (m_pPhysics->IsTouchingWallLeft() || m_pPhysics->IsTouchingWallRight()) {
            m_velocity.x = -m_velocity.x;
            bounced = true;
        }
        if (m_pPhysics->IsTouchingCeiling() || m_pPhysics->IsOnGround()) {
            m_velocity.y = -m_velocity.y;
            bounced = true;
        }
        if (bounced) {
            m_timer = tbRandom::Range(0.7f, 1.2f);
            m_appearDelay = 0.1f;
        }
    }
    m_appearDelay -= step;
    if ((m_velocity.x > 0.0f && NearRight(camera, at.x, 1.0f)) ||
        (m_velocity.x < 0.0f && NearLeft(camera, at.x, 1.0f))) {
        m_velocity.x = -m_velocity.x;
        m_timer = tbRandom::Range(0.7f, 1.2f);
    }
    if ((m_velocity.y > 0.0f && NearTop(camera, at.y, 1.0f)) ||
        (m_velocity.y < 0.0f && NearBottom(camera, at.y, 1.0f))) {
        m_velocity.y = -m_velocity.y;
        m_timer = tbRandom::Range(0.7f, 1.2f);
    }
    m_pPhysics->SetLinearVelocity(m_velocity * speed);
    if ((m_velocity.x > 0.0f) != IsFacingLeft()) FlipFacing();
}

void Pickup::UpdateBattleWander(f32 step, const tbGameCamera* camera, const tbVector3& at) {
    UpdateTimeout();
    // The fume pieces are the debris effects' to draw; the wander keeps their timer.
    m_appearDelay -= step;
    if (m_appearDelay <= 0.0f) m_appearDelay = tbRandom::Range(0.05f, 0.1f);
    m_timer -= step;
    if (m_timer <= 0.0f) {
        m_timer = tbRandom::Range(0.05f, 0.5f);
        m_velocity = PickupBattleStatesTurned(m_velocity, tbRandom::Range(-1.5f, 1.5f));
    }
    tbVector3 v = m_velocity * 5.0f;
    if ((v.y > 0.0f && NearTop(camera, at.y, 1.0f)) || (v.y < 0.0f && NearBottom(camera, at.y, 1.0f))) {
        m_velocity.y = -m_velocity.y;
        v.y = -v.y;
        m_timer = 0.5f;
    }
    if ((v.x > 0.0f && NearRight(camera, at.x, 1.0f)) || (v.x < 0.0f && NearLeft(camera, at.x, 1.0f))) {
        m_velocity.x = -m_velocity.x;
        v.x = -v.x;
        m_timer = 0.5f;
    }
    FaceDirection(v.x);
    m_pPhysics->SetLinearVelocity(v);
}

void Pickup::UpdateBattleFlee(f32 t, const tbGameCamera* camera, const tbVector3& at) {
    UpdateTimeout();
    // It flees the leading fighters and seeks the trailing ones, as the ranking flags them.
    bool up = t < 0.3f, down = false;
    const gkEnvBattle* battle = g_currentEnv ? g_currentEnv->GetBattleManager() : nullptr;
    for (int32 i = 0; battle && i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (IsStatePending(kState_Collected)) break;
        auto* player = static_cast<Player*>(PlayerUtil::GetPlayerActive(i));
        if (!player || !player->CanCollectPickup(this)) continue;
        const int32 slot = player->GetPlayerIndex();
        const bool leading = battle->IsSlotLeading(slot);
        if (!leading && !battle->IsSlotTrailing(slot)) continue;
        const tbShape box = player->GetCollectBox();
        const tbVector3 q = player->GetPosition();
        const bool nearTop = std::fabs(box.GetMax().y - at.y) < 8.0f && q.y < at.y;
        const bool nearBottom = std::fabs(box.GetMin().y - at.y) < 8.0f && q.y > at.y;
        if (leading) {
            if (nearTop)
                up = true;
            else if (nearBottom)
                down = true;
            if ((up || down) && ((q.x > at.x && m_velocity.x > 0.0f) || (q.x < at.x && m_velocity.x < 0.0f)))
                m_velocity.x = -m_velocity.x;
        } else {
            if (nearTop)
                down = true;
            else if (nearBottom)
                up = true;
            if ((up || down) && ((q.x > at.x && m_velocity.x < 0.0f) || (q.x < at.x && m_velocity.x > 0.0f)))
                m_velocity.x = -m_velocity.x;
        }
    }
    if (up)
        m_velocity.y = 2.0f;
    else if (down)
        m_velocity.y = -2.0f;
    if ((m_velocity.y > 0.0f && NearTop(camera, at.y, 3.0f)) ||
        (m_velocity.y < 0.0f && NearBottom(camera, at.y, 3.0f))) {
        m_velocity.y = -m_velocity.y;
    } else if (up) {
        m_velocity.y = 3.0f;
    }
    if ((m_velocity.x > 0.0f && NearRight(camera, at.x, 2.0f)) ||
        (m_velocity.x < 0.0f && NearLeft(camera, at.x, 2.0f))) {
        m_velocity.x = -m_velocity.x;
    }
    m_pPhysics->SetLinearVelocity(m_velocity);
    if (m_anim) {
        const f32 rise = 0.4f * std::fmin(t, 1.0f) + 0.25f * std::sin(1.2f * kPi * t);
        m_anim->SetOffset(m_spriteOffset + tbVector3(0.0f, rise, 0.0f));
    }
}

bool Pickup::UpdateBattleResting() {
    if (!m_pPhysics || !IsBattle()) return false;
    if (m_idleStyle == 5) {
        m_pPhysics->SetVelocityX(0.0f);
        const f32 wait = GetItemId() == kItem_Hawfel ? 0.3f : 0.0f;
        if (m_state.GetTimeInState() > wait) m_state.SetState(kState_BattleHop);
        return true;
    }
    if (m_idleStyle == 7 && m_pPhysics->IsOnGround()) {
        m_pPhysics->SetVelocityX(ApplyFacing(2.0f));
        UpdateTimeout();
        return true;
    }
    return false;
}
