#include "pickups/BounceGemPickup.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kBounceGemPickupFlag_NoGems = 253;
constexpr int32 kCollectSound = 289;
constexpr uint32 kBounceMask = kPhysCategory_Kill;
constexpr int32 kNpcTypeKey = 90;
constexpr int32 kBouncerTypeKey = 353;
constexpr int32 kBounceGemPickupEffect_Sparkle = 7;
constexpr f32 kBlinkWindow = 1.2f;

uint32 BounceGemPickupR() { return tbRandom::Next(); }
f32 RandomSign() { return (BounceGemPickupR() & 1) ? 1.0f : -1.0f; }

}  // namespace

BounceGemPickup::BounceGemPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, uint32 value,
                                 bool shortLife)
    : Pickup(env, spawnPoint, position), m_value(value) {
    SetTypeKey(kTypeKey);
    m_landSound = true;
    Setup(kBundle, "idle", tbVector3(0.8f, 0.7f, 1.0f), -1, true, true);
    m_collectSound = kCollectSound;
    m_state.SetState(kState_Bouncing);
    if (m_pPhysics) m_pPhysics->AddMaskBits(kBounceMask);
    if (g_sessionManager.IsFlagSet(kBounceGemPickupFlag_NoGems)) {
        if (spawnPoint) spawnPoint->SetPersistMode(1);
        SetFlag(kFlag_DestroyPending);
    }
    m_pickupFlags |= kPickup_FallCap34;
    SetCollectDelay(shortLife ? 1.0f : tbRandom::Range(0.9f, 1.3333334f));
    m_lifetime = shortLife ? 13.0f + tbRandom::Range(0.0f, 2.0f) : 16.0f + tbRandom::Range(0.0f, 4.0f);
    SetGravity(0.85f);
}

BounceGemPickup* BounceGemPickup::Spawn(tbEnv* env, const tbVector3& position, uint32 value, f32 spread, uint32 flags,
                                        const tbVector3& velocity) {
    if (!env) return nullptr;
    auto* gem = new (std::nothrow) BounceGemPickup(env, nullptr, position, value, (flags & kSpawn_ShortLife) != 0);
    if (!gem) {
        tbLog("BounceGemPickup: no memory for a gem of %u\n", value);
        return nullptr;
    }
    const bool given = velocity.x != 0.0f || velocity.y != 0.0f;
    if (flags & kSpawn_Hover) {
        gem->HoldBobbing();
    } else if (flags & kSpawn_Bubble) {
        f32 x = spread != 0.0f ? spread * f32(BounceGemPickupR() % 2 + 1) : f32(int32(BounceGemPickupR() % 10) - 5);
        f32 y = f32(BounceGemPickupR() % 12 + 16);
        if (flags & kSpawn_HalfWidth) {
            x *= 0.5f;
            y = f32(BounceGemPickupR() % 12 + 8);
        }
        if (flags & kSpawn_LowThrow) y = f32(BounceGemPickupR() % 12 + 4);
        tbVector3 v = given ? velocity : tbVector3(x, y, 0.0f);
        gem->Launch(v);
        if (flags & kSpawn_HandAfterLanding) {
            gem->GiveToAndLand(tbVector3(v.x, f32(BounceGemPickupR() % 8 + 16), 0.0f), 0);
        } else if (flags & kSpawn_HandToFirst) {
            gem->GiveTo(tbVector3(v.x, f32(BounceGemPickupR() % 8 + 8), 0.0f), 0);
        } else {
            gem->LaunchInBubble(v);
        }
    } else {
        f32 x;
        if (spread != 0.0f) {
            x = spread * (f32(BounceGemPickupR() % 8) + 1.5f);
        } else {
            const uint32 roll = BounceGemPickupR() % 10;
            if (roll <= 3) {
                x = f32(int32(BounceGemPickupR() % 3) - 1);
            } else if (roll == 9) {
                x = f32(BounceGemPickupR() % 7 + 5) * RandomSign();
            } else {
                x = f32(BounceGemPickupR() % 5 + 3) * RandomSign();
            }
        }
        f32 y = f32(BounceGemPickupR() % 15 + 8);
        if (flags & kSpawn_AlongSpread) {
            x = 2.0f * spread;
            y = 24.0f;
        }
        const tbVector3 v = given ? velocity : tbVector3(x, y, 0.0f);
        if (flags & kSpawn_HandAfterLanding) {
            gem->GiveToAndLand(tbVector3(v.x, f32(BounceGemPickupR() % 8 + 16), 0.0f), 0);
        } else if (flags & kSpawn_HandToFirst) {
            gem->GiveTo(tbVector3(v.x, f32(BounceGemPickupR() % 8 + 8), 0.0f), 0);
        } else if (flags & kSpawn_Slide) {
            gem->LaunchSliding(v);
        } else {
            gem->Launch(v);
        }
    }
    env->AddActor(gem);
    return gem;
}

int32 BounceGemPickup::SpawnAmount(tbEnv* env, const tbVector3& position, uint32 amount, f32 spread, uint32 flags,
                                   const tbVector3& velocity) {
    int32 made = 0;
    while (amount > 0) {
        const uint32 value = amount > kGemValue ? kGemValue : amount;
        amount -= value;
        BounceGemPickup* gem = Spawn(env, position, value, spread, flags | kSpawn_Slide, velocity);
        if (!gem) break;
        gem->SetCollectDelay(0.9f);
        gem->m_lifetime = 6.0f;
        ++made;
    }
    return made;
}

int32 BounceGemPickup::Scatter(tbEnv* env, const tbVector3& position, uint32 amount, f32 spread, uint32 flags) {
    flags |= kSpawn_Slide;
    const uint32 n = amount / kGemValue;
    int32 made = 0;
    if (n > 4) {
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
        for (uint32 i = 0; i < n; ++i) {
            const f32 a = f32(i) * 2.0f * kPi / f32(n);
            tbVector3 at(position.x + 1.2f * spread + 1.68f * std::cos(a), position.y + 0.2f + 2.0f * std::sin(a),
                         position.z);
            tbVector3 v(12.0f * std::cos(a), 16.0f * std::sin(a), 0.0f);
            if (std::fabs(v.x) <= 0.1f) v.x = i < n / 2 ? 0.75f : -0.75f;
            if (v.y > 0.0f) v.x += v.x < 0.0f ? -0.25f : 0.25f;
            if (at.y > position.y + 0.8f && world &&
                world->QueryShape(tbShape(at, 0.3f, 0.3f, 1.0f), kSolidMask, 0, false, 0)) {
                at.y = position.y + 0.2f * f32(i);
            }
            if (Spawn(env, at, kGemValue, 0.0f, flags, v)) ++made;
            amount -= kGemValue;
        }
    }
    return made + SpawnAmount(env, position, amount, 0.0f, flags, tbVector3());
}

bool BounceGemPickup::ApplyTo(Player* collector) {
    if (!collector) return false;
    collector->AddMoney(int32(m_value > 0x7fffffffu ? 0x7fffffffu : m_value), true, true);
    return true;
}

void BounceGemPickup::SetSizeFactor(f32 factor) {
    m_sizeFactor = factor;
    GetTransform().SetScale(tbVector3(factor, factor, 1.0f));
}

bool BounceGemPickup::NearViewBottom() const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    return camera && camera->IsBelowView(GetPosition().y, -1.0f, 1.0f, false);
}

void BounceGemPickup::UpdateTimeout() {
    if (!m_timed) return;
    const f32 t = m_state.GetTimeInState();
    if (t >= m_lifetime) {
        m_state.SetState(kState_Vanishing);
        return;
    }
    if (t >= m_lifetime - kBlinkWindow) SetVisible(!(m_anim && m_anim->IsVisible()));
}

void BounceGemPickup::Bounce() {
    if (m_velocity.y < 10.0f || m_velocity.y > 38.0f) m_velocity.y = 10.0f + f32(BounceGemPickupR() % 15);
    if (std::fabs(m_velocity.x) > 11.0f)
        m_velocity.x = (m_velocity.x < 0.0f ? -1.0f : 1.0f) * f32(4 + BounceGemPickupR() % 6);
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(m_velocity);
}

void BounceGemPickup::OnEnterState() {
    if (GetState() == kState_Fading) {
        SetGravity(0.0f);
        SetFilter(0, 0);
        StopBody();
        return;
    }
    Pickup::OnEnterState();
}

void BounceGemPickup::OnExitState() {
    if (m_state.GetPreviousState() == 24) return;
    Pickup::OnExitState();
}

void BounceGemPickup::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Bouncing: UpdateBouncing(t); break;
        case kState_Attracted: UpdateAttracted(); break;
        case kState_Fading:
            SetVisible(!(m_anim && m_anim->IsVisible()));
            if (t >= 0.25f) SetFlag(kFlag_DestroyPending);
            break;
        case kState_Resting:
        default: Pickup::UpdateState(); break;
    }
}

void BounceGemPickup::UpdateBouncing(const f32 t) {
    if (m_seekDelay > 0.0f) {
        m_seekDelay -= GetDeltaTime() * GetTimeScale();
        if (m_seekDelay <= 0.0f && GetEnv()) {
            m_seekDelay = 0.0f;
            tbActor* npcs[8];
            const uint32 found = GetEnv()->FindActorsByType(8, npcs, kNpcTypeKey);
            tbActor* nearest = nullptr;
            f32 best = 0.0f;
            for (uint32 i = 0; i < found; ++i) {
                const f32 d = (npcs[i]->GetPosition() - GetPosition()).Length();
                if (!nearest || d < best) {
                    nearest = npcs[i];
                    best = d;
                }
            }
            if (nearest) {
                m_seekTarget.Set(nearest);
                AttractTo(nearest, true);
                return;
            }
        }
    }
    if (t >= 0.1f) SetDepth(kRestDepth);
    if (m_pPhysics) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const f32 x = GetPosition().x;
        const bool nearEdge =
            camera && (m_velocity.x > 0.0f ? camera->IsRightOfView(x, -1.0f, 1.0f, false)
                                           : m_velocity.x < 0.0f && camera->IsLeftOfView(x, -1.0f, 1.0f, false));
        if (m_pPhysics->IsBlockedHorizontally(m_velocity.x) || nearEdge) {
            m_velocity.x = -m_velocity.x;
            m_pPhysics->SetVelocityX(m_velocity.x);
        }
        if (m_pPhysics->GetLinearVelocity().y <= 0.0f && (m_pPhysics->IsOnGround() || NearViewBottom())) Bounce();
    }
    UpdateTimeout();
}

void BounceGemPickup::UpdateAttracted() {
    const tbActor* attractor = m_attractor.Get();
    if (attractor) {
        tbVector3 d = attractor->GetPosition() - GetPosition();
        d.z = 0.0f;
        // No NPC class answers its state yet, so an NPC takes the gem by reach alone.
        if (d.Length() <= 1.6f) {
            if (tbEnv* env = GetEnv()) {
                auto* sparkle = new AnimEffect(env, GetPosition(), kBounceGemPickupEffect_Sparkle, false);
                sparkle->SetDepth(-5.0f);
                env->AddActor(sparkle);
            }
            SetFlag(kFlag_DestroyPending);
            return;
        }
    }
    Pickup::UpdateState();
}

void BounceGemPickup::OnCollision(const tbCollisionContact& contact) {
    Pickup::OnCollision(contact);
    if (GetState() != kState_Bouncing || !contact.other) return;
    const tbActor* owner = PickupUtil::OwnerOf(contact.other);
    if (!owner || owner->GetTypeKey() != kBouncerTypeKey) return;
    const tbVector3 relative =
        (m_pPhysics ? m_pPhysics->GetLinearVelocity() : tbVector3()) - contact.other->GetLinearVelocity();
    if (relative.Length() > 0.5f && !NearViewBottom()) Bounce();
}
