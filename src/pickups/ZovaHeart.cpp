#include "pickups/ZovaHeart.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/SparkleEffect.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "framework/PlayerUtil.h"
#include "pickups/PickupUtil.h"
#include "player/CrushDetector.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr int32 kHeartSound_Collect = 284;
constexpr int32 kHeartSound_Lay1 = 293;
constexpr int32 kHeartSound_Lay2 = 292;
constexpr f32 kHeartDebrisStep = 0.06666667f;
constexpr f32 kHeartFlyGravity = -48.0f;
constexpr f32 kHeartFlyMinUp = 16.0f;
constexpr uint32 kHeartFlyMask = 8u;
constexpr int32 kHeartPersistDropped = 9;

}  // namespace

ZovaHeart::ZovaHeart(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 throwFactor,
                     int32 playerIndex)
    : Pickup(env, spawnPoint, position) {
    (void)playerIndex;
    SetTypeKey(kTypeKey);
    m_start = m_target = position;
    m_collectSound = kHeartSound_Collect;
    m_sparkleCount = 10;
    m_landSound = true;
    Setup(kBundle, "idle", tbVector3(0.4f, 0.4f, 0.4f), -1, true, false);
    if (m_anim) m_savedOffset = m_anim->GetOffset();
    if (m_crushDetector) {
        m_crushDetector->m_enabled = false;
        m_crushDetector->m_forced = true;
    }
    SetFlag(8);
    m_state.SetState(kState_Launched, true);
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(tbVector3(throwFactor * 30.0f, 18.0f, 0.0f));
}

ZovaHeart::~ZovaHeart() = default;

ZovaHeart* ZovaHeart::Drop(tbEnv* env, const tbVector3& position, f32 throwFactor, bool rising) {
    if (!env) return nullptr;
    auto* heart = new (std::nothrow) ZovaHeart(env, nullptr, position, rising ? 0.0f : throwFactor, 0);
    if (!heart) return nullptr;
    if (rising) heart->Rise();
    env->AddActor(heart);
    return heart;
}

bool ZovaHeart::ApplyTo(Player* collector) {
    if (collector) collector->Heal(kHeal);
    return true;
}

void ZovaHeart::Update(float dt) {
    if (m_crushDetector && GetClock() > 0.5f) m_crushDetector->m_enabled = true;
    Pickup::Update(dt);
}

void ZovaHeart::SetZOffset(f32 z) {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.z = z;
    m_anim->SetOffset(offset);
}

void ZovaHeart::FlyTo(const tbVector3& point) {
    m_start = GetPosition();
    m_target = point;
    m_state.SetState(kState_Flying);
}

void ZovaHeart::LayAt(const tbVector3& point) {
    m_target = point;
    PickupUtil::PlaySound(m_sound, kHeartSound_Lay1);
    PickupUtil::PlaySound(m_sound, kHeartSound_Lay2);
    if (m_pPhysics) {
        m_pPhysics->SetPosition(GetPosition());
        m_pPhysics->SetLinearVelocity(tbVector3());
        m_pPhysics->SetGravityScale(0.0f);
        m_pPhysics->SetCollisionFilter(0, 0);
    }
    if (m_anim) m_anim->SetVisible(false);
    m_state.SetState(kState_LayIn);
    m_timed = false;
}

void ZovaHeart::MoveBy(const tbVector3& offset) {
    MoveByVelocity(offset);
    m_start += offset;
    m_target += offset;
}

void ZovaHeart::UpdateDebris(f32 dt) {
    m_debrisTimer -= dt;
    if (m_debrisTimer > 0.0f) return;
    const f32 side = IsFacingRight() ? -1.0f : 1.0f;
    DebrisEffect::SpawnRandomPiece(GetEnv(), GetPosition() + tbVector3(0.4f, 0.0f, 0.0f), side, 1.0f / 3.0f);
    m_debrisTimer = kHeartDebrisStep;
}

void ZovaHeart::FollowTween(f32 dt) {
    m_tween.Update(dt);
    const tbVector3 at = m_start + (m_target - m_start) * m_tween.m_value;
    SetPosition(at);
    if (m_pPhysics) m_pPhysics->SetPosition(at);
}

void ZovaHeart::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Launched: {
            SetFilter(0, kOpenMask);
            SetGravity(1.25f);
            m_debrisTimer = 0.0f;
            tbVector3 size(1.0f, 1.0f, 1.0f);
            if (m_anim && m_anim->HasNode("sparkle_range")) size = m_anim->GetRectNodeSize("sparkle_range");
            EnsureSparkle(size, m_sparkleCount, -1.0f, GetPosition());
            return;
        }
        case kState_Sway:
            SetGravity(0.25f);
            if (m_pPhysics) m_pPhysics->SetVelocityX(0.0f);
            return;
        case kState_LayIn:
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(17, 0.2f);
            if (m_anim) {
                m_anim->PlaySequence("heartIntro", 1, 1.0f, true);
                m_anim->SetVisible(true);
            }
            SetZOffset(1.4f);
            return;
        case kState_Dismissed:
            if (m_anim) {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_anim->SetVisible(true);
            }
            return;
        case kState_Ready:
            if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);
            SetZOffset(-4.5f);
            return;
        case kState_Flying:
            if (m_anim) {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_anim->SetVisible(true);
            }
            m_collectDelay = 0.0f;
            SetZOffset(-4.5f);
            SetGravity(1.5f);
            if (m_pPhysics) {
                m_pPhysics->SetLinearVelocity(
                    tbPhysicsUtils::ComputeLaunchVelocity(m_start, m_target, kHeartFlyGravity, kHeartFlyMinUp, false));
            }
            SetFilter(0, kHeartFlyMask);
            return;
        case kState_Rising:
            if (m_anim) {
                m_anim->PlaySequence("idle", -1, 1.0f, true);
                m_anim->SetVisible(true);
            }
            m_collectDelay = 1.0f;
            m_start = GetPosition();
            m_target = m_start + tbVector3(0.0f, 2.0f, 0.0f);
            SetZOffset(-2.0f);
            m_tween.m_begin = 0.0f;
            m_tween.m_change = 1.0f;
            m_tween.Start(40, 0.2f);
            if (m_pPhysics) {
                m_pPhysics->SetLinearVelocity(tbVector3());
                m_pPhysics->SetGravityScale(0.0f);
            }
            return;
        default: Pickup::OnEnterState(); return;
    }
}

void ZovaHeart::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Launched: {
            UpdateDebris(dt);
            if (!m_pPhysics) return;
            f32 vx = m_pPhysics->GetLinearVelocity().x;
            vx = vx - (vx - 0.92f * vx) * 60.0f * dt;
            m_pPhysics->AddMovementX(vx);
            m_pPhysics->SetVelocityX(vx);
            if (m_pPhysics->GetLinearVelocity().y <= 0.0f) m_state.SetState(kState_Sway);
            return;
        }
        case kState_Sway: {
            UpdateDebris(dt);
            if (!m_pPhysics) return;
            m_pPhysics->SetVelocityX(std::sin(4.0f * t) * 2.25f);
            const bool landed = m_pPhysics->IsOnGround() || (m_pPhysics->GetContactFlags() & 0x4000u) != 0;
            if (landed && t > 0.1f) {
                if (m_landSound) {
                    const tbSpawnPoint* point = GetSpawnPoint();
                    const bool dropped = point && point->GetPersistMode() == uint32(kHeartPersistDropped);
                    PickupUtil::PlaySound(m_sound, dropped ? kHeartSound_Lay1 : kHeartSound_Lay2);
                }
                m_pPhysics->SetLinearVelocity(tbVector3());
                m_state.SetState(kState_Resting);
                SetGravity(1.0f);
            }
            return;
        }
        case kState_LayIn:
            m_collectDelay = 1.0f;
            FollowTween(dt);
            if (m_state.PassedTime(0.1f)) SetZOffset(-2.0f);
            if (m_tween.m_value >= 1.0f && m_anim && !m_anim->IsPlaying("beatIdle")) {
                m_anim->PlaySequence("beatIdle", -1, 1.0f, true);
                SetZOffset(-2.0f);
            }
            return;
        case kState_Dismissed:
            if (m_anim) m_anim->ToggleVisible();
            m_collectDelay = 1.0f;
            if (t > 0.16666667f) SetFlag(1);
            return;
        case kState_Ready:
            m_collectDelay = 1.0f;
            if (m_anim) {
                const tbVector3 shiver(tbRandom::Range(-0.1f, 0.1f), tbRandom::Range(-0.1f, 0.1f), 0.0f);
                tbVector3 offset = m_savedOffset + shiver;
                offset.z = m_anim->GetOffset().z;
                m_anim->SetOffset(offset);
            }
            return;
        case kState_Flying:
            if (GetPosition().y <= m_target.y + 0.4f) {
                m_state.SetState(kState_Resting);
                SetZOffset(-2.0f);
                SetFilter(0, kOpenMask);
            }
            return;
        case kState_Rising:
            if (m_anim) m_anim->ToggleVisible();
            m_collectDelay = 1.0f;
            FollowTween(dt);
            if (m_tween.m_value >= 1.0f && t > 0.25f) {
                m_collectDelay = 0.0f;
                gkEnvPlayer* player = PlayerUtil::GetPlayer(0);
                Player* first = player ? dynamic_cast<Player*>(player->GetActor()) : nullptr;
                if (first) {
                    ApplyTo(first);
                    m_state.SetState(kState_Collected);
                }
            }
            return;
        default: Pickup::UpdateState(); return;
    }
}

void ZovaHeart::OnExitState() {
    const int32 left = m_state.GetPreviousState();
    if (left == kState_Ready) {
        if (m_anim) {
            tbVector3 offset = m_anim->GetOffset();
            offset.x = m_savedOffset.x;
            offset.y = m_savedOffset.y;
            m_anim->SetOffset(offset);
        }
        return;
    }
    if (left == kState_SubclassB) return;
    Pickup::OnExitState();
}
