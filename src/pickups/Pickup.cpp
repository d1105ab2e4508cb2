#include "pickups/Pickup.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "effects/SparkleEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/AreaDisplacerComponent.h"
#include "pickups/BubbleDizadi.h"
#include "pickups/PickupHooks.h"
#include "pickups/PickupUtil.h"
#include "pickups/BattleAnvil.h"
#include "player/CrushDetector.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kFirstHeroBossTypeKey = 194;
constexpr uint32 kCarrierCategory = kPhysCategory_Carrier;
constexpr uint32 kPickupPersistDropped = 9;
constexpr int32 kPickupSound_Land = 292, kPickupSound_LandDropped = 293, kPickupSound_Unearth = 352;
constexpr int32 kPickupFlag_SlidingDrops = 156;
constexpr f32 kPickupRiseTime = 0.3f, kPickupRiseEnd = 0.4f;
/// A catch the fishing hook lets go is thrown back toward the fisher.
constexpr f32 kPickupHookReleaseX = 8.0f, kPickupHookReleaseY = 31.0f;

struct IdleBob {
    f32 amplitude;
    f32 halfTurns;
    f32 rise;
    f32 riseTime;
    f32 depth;
};
// Idle styles 0 to 4: how a resting sprite bobs.
constexpr IdleBob kIdleBobs[] = {
    {0.0f, 0.0f, 0.0f, 0.0f, 3.0f},   {0.25f, 1.2f, 0.0f, 0.0f, 3.0f}, {0.25f, 1.0f, 0.4f, 1.0f, -0.6f},
    {0.2f, 1.25f, 0.3f, 0.8f, -0.6f}, {0.5f, 2.0f, 0.0f, 0.0f, 3.0f},
};

bool IsTakenState(int32 state) { return state == 27 || state == 28 || state == 29 || state == 32 || state == 33; }

}  // namespace

Pickup::Pickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Resting);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetPosition(position);
    if (!spawnPoint) {
        m_collectDelay = kDropCollectDelay;
        m_timed = true;
    }
}

Pickup::~Pickup() {
    if (m_bubble) {
        m_bubble->Pop();
        RemoveComponent(m_bubble);
        delete m_bubble;
        m_bubble = nullptr;
    }
    RemoveComponent(&m_state);
}

bool Pickup::IsBattle() const { return PickupUtil::IsBattleScreen(GetEnv()); }

void Pickup::Setup(const char* animPath, const char* sequence, const tbVector3& halfExtents, int32 frame,
                   bool withCrushDetector, bool dropFromSpawn) {
    m_anim = PickupUtil::AddSprite(this, animPath, tbVector3(0.0f, -halfExtents.y, kRestDepth));
    m_anim->PlaySequence(sequence, -1, 1.0f, false);
    if (frame >= 0) {
        m_anim->SetSpeed(0.0f);
        m_anim->SetFrame(frame);
    }
    auto* lightning = new LightningFlashComponent(this);
    lightning->SetTargets(this, m_anim, nullptr);
    AddComponent(lightning, true);
    if (IsBattle()) lightning->SetEnabled(false);

    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) {
        tbLog("Pickup: no physics world on its screen; the pickup %d stays where it is\n", GetTypeKey());
        m_spriteOffset = m_anim->GetOffset();
        return;
    }
    m_pPhysics =
        tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(GetPosition(), halfExtents).Filter(0, kSolidMask));
    if (!m_pPhysics) return;
    m_pPhysics->SetFriction(1.0f);
    m_pPhysics->SetUnitMass();
    m_pPhysics->SetContactListener(this);
    m_pPhysics->SetCollisionFlags(0x402, 0);
    if (withCrushDetector) {
        m_crushDetector = new CrushDetector(GetEnv(), m_pPhysics);
        AddComponent(m_crushDetector, true);
    }
    tbSpawnPoint* point = GetSpawnPoint();
    if (point) {
        if (point->GetPersistMode() == kPickupPersistDropped && dropFromSpawn) {
            m_collectDelay = kDropCollectDelay;
            m_pPhysics->SetGravityScale(kGravity);
            const f32 value = point->GetKeptValue(0);
            if (value >= 1.0f) {
                GiveTo(tbVector3(0.0f, 12.0f, 0.0f), int32(value) - 1);
                m_collectDelay = 1.0f / 15.0f;
            } else {
                m_timed = true;
                Launch(tbVector3(0.0f, 34.0f, 0.0f));
            }
        } else {
            if (point->HasProperty("GRAVITY")) {
                m_pPhysics->SetGravityScale(kGravity);
            } else {
                m_pPhysics->SetGravityScale(0.0f);
                m_pPhysics->SetCollisionFilter(0, kCarrierCategory);
            }
            m_solidDelay = 0.2f;
        }
    } else {
        m_pPhysics->SetGravityScale(kGravity);
    }
    if (m_collectDelay > 0.0f) {
        m_pPhysics->RemoveMaskBits(kPlayerCategory);
    } else {
        m_pPhysics->AddMaskBits(kPlayerCategory);
    }
    AttachPhysicsComponent(m_pPhysics, true);
    m_spriteOffset = m_anim->GetOffset();
}

// Body helpers: a pickup without a body (no physics on its screen) only moves its sprite.
void Pickup::StopBody() {
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(tbVector3());
}
void Pickup::SetGravity(f32 scale) {
    if (m_pPhysics) m_pPhysics->SetGravityScale(scale);
}
void Pickup::SetFilter(uint32 category, uint32 mask) {
    if (m_pPhysics) m_pPhysics->SetCollisionFilter(category, mask);
}
void Pickup::SetDepth(f32 depth) {
    if (!m_anim) return;
    tbVector3 offset = m_anim->GetOffset();
    offset.z = depth;
    m_anim->SetOffset(offset);
}

void Pickup::SetVisible(bool visible) {
    if (m_anim) m_anim->SetVisible(visible);
    if (m_anim2) m_anim2->SetVisible(visible);
}

void Pickup::SetCollectDelay(f32 seconds) {
    m_collectDelay = seconds;
    if (!m_pPhysics) return;
    if (seconds > 0.0f) {
        m_pPhysics->RemoveMaskBits(kPlayerCategory);
    } else {
        m_pPhysics->AddMaskBits(kPlayerCategory);
    }
}

bool Pickup::CanBeTouched() const {
    const int32 s = m_state.GetState();
    return !(s == 27 || s == 28 || s == 29 || s == 30 || s == 32 || s == 33) && m_collectDelay <= 0.0f;
}

bool Pickup::IsAvailable() const {
    return m_state.GetState() != kState_Collected && !IsStatePending(kState_Collected) && m_collectDelay <= 0.1f;
}

Player* Pickup::CollectorPlayer() const {
    gkEnvPlayer* player = PickupUtil::FindPlayerOf(m_collector.Get());
    return player ? static_cast<Player*>(player) : nullptr;
}

bool Pickup::Accept(Player* collector) {
    if (!collector || !collector->CanCollectPickup(this) || IsStatePending(kState_Collected)) return false;
    if (!ApplyTo(collector)) return false;
    m_collector.Set(collector);
    m_state.SetState(kState_Collected);
    return true;
}

// Movement requests.
void Pickup::Launch(const tbVector3& velocity, bool behind) {
    TB_ASSERT(m_pPhysics, "m_pPhysics");
    m_velocity = velocity;
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(velocity);
    if (behind) SetDepth(kBehindDepth);
    m_state.SetState(kState_Airborne);
}

void Pickup::LaunchDelayed(f32 delay) {
    m_appearDelay = delay;
    StopBody();
    m_state.SetState(kState_Delayed);
}

void Pickup::LaunchToHeight(const tbVector3& velocity, f32 targetHeight, f32 delay) {
    TB_ASSERT(m_pPhysics, "m_pPhysics");
    m_velocity = velocity;
    m_riseTargetY = targetHeight;
    m_delay = delay;
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(tbVector3(0.0f, velocity.y, 0.0f));
    m_state.SetState(kState_Rising);
}

void Pickup::LaunchSliding(const tbVector3& velocity, bool behind) {
    m_velocity = velocity;
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(velocity);
    if (behind) SetDepth(kBehindDepth);
    m_state.SetState(kState_Sliding);
}

void Pickup::LaunchInBubble(const tbVector3& velocity) {
    TB_ASSERT(m_pPhysics, "m_pPhysics");
    m_velocity = velocity;
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(velocity);
    m_state.SetState(kState_Bubble);
    Update(0.0f);
}

void Pickup::LaunchDrifting(const tbVector3& velocity) {
    TB_ASSERT(m_pPhysics, "m_pPhysics");
    m_velocity = velocity;
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(velocity);
    m_state.SetState(kState_Drifting);
}

void Pickup::LaunchInRing(const tbVector3& centre, int32 index, int32 count) {
    if (count <= 0) count = 1;
    m_offset = centre;
    m_angle = f32(index) / f32(count) * 2.0f * kPi;
    m_velocity = tbVector3(f32(index) / f32(count) * 10.0f - 5.0f, 20.0f, 0.0f);
    m_timer = f32(index) * (count <= 6 ? 11.0f : 8.0f) / 60.0f + 0.9666666f;
    m_state.SetState(kState_Ring);
}

void Pickup::Unearth() { m_state.SetState(kState_Unearthed); }

tbComponent* Pickup::AddHookLink(bool collisionOff) {
    const PickupHooks& hooks = PickupHooks::Get();
    if (!m_hookLink && m_pPhysics && hooks.makeHookLink)
        m_hookLink = hooks.makeHookLink(this, m_pPhysics, collisionOff);
    return m_hookLink;
}

void Pickup::HangOnHook(tbPhysicsComponentBox2D* hookBody, f32 facing, bool collisionOff) {
    const PickupHooks& hooks = PickupHooks::Get();
    if (!m_pPhysics) return;
    tbComponent* link = AddHookLink(collisionOff);
    if (!link || !hooks.attachToHook) {
        static bool s_told = false;
        tbLogOnce(s_told, "Pickup: no hook link is installed; a hooked pickup falls again\n");
        Launch(tbVector3());
        return;
    }
    hooks.attachToHook(link, hookBody, facing);
    m_state.SetState(kState_OnHook);
}

bool Pickup::IsOnHook() const {
    const PickupHooks& hooks = PickupHooks::Get();
    return m_hookLink && hooks.isLinked && hooks.isLinked(m_hookLink);
}

uint8 Pickup::GetHookSide() const {
    const PickupHooks& hooks = PickupHooks::Get();
    return (m_hookLink && hooks.getSide) ? hooks.getSide(m_hookLink) : 0;
}

void Pickup::GiveTo(const tbVector3& velocity, int32 playerIndex) {
    m_velocity = velocity;
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(velocity);
    gkEnvPlayer* player =
        (playerIndex >= 0 && playerIndex < PlayerUtil::GetPlayerCount()) ? PlayerUtil::GetPlayer(playerIndex) : nullptr;
    m_collector.Set(player ? player->GetActor() : nullptr);
    m_state.SetState(kState_Given);
}

void Pickup::GiveToAndLand(const tbVector3& velocity, int32 playerIndex) {
    GiveTo(velocity, playerIndex);
    m_state.SetState(kState_GivenLand);
}

// Collection.
void Pickup::Hold() {
    TB_ASSERT(m_pPhysics, "m_pPhysics");
    StopBody();
    SetGravity(0.0f);
}

void Pickup::HoldBobbing() {
    Hold();
    m_idleStyle = 1;
}

bool Pickup::AttractTo(tbActor* actor, bool force) {
    if (!force &&
        (m_collectDelay > 0.0f || m_noAttract || IsStatePending(kState_Collected) || m_state.GetState() > 25)) {
        return false;
    }
    m_attractor.Set(actor);
    m_state.SetState(kState_Attracted);
    return true;
}

void Pickup::OnTouchedBy(gkEnvPlayer* player, bool forced) {
    if (!player) return;
    auto* collector = static_cast<Player*>(player);
    if (!forced) {
        const int32 s = m_state.GetState();
        if (s == 27 || s == 28 || s == 29 || s == 32 || s == 34 || m_collectDelay > 0.0f) return;
        if (!collector->CanCollectPickup(this) || IsStatePending(kState_Collected)) return;
    }
    if (ApplyTo(collector)) {
        m_collector.Set(collector);
        m_state.SetState(kState_Collected);
    }
}

void Pickup::TryCollectBy(gkEnvPlayer* player, bool force) {
    if (!player) return;
    auto* collector = static_cast<Player*>(player);
    if (!ApplyTo(collector)) return;
    m_collector.Set(collector);
    m_forceHold = force;
    m_state.SetState(kState_Held, force);
}

void Pickup::AbsorbInto(gkEnvPlayer* player, bool force) {
    m_collectStyle = kCollect_Absorb;
    m_collector.Set(player ? player->GetActor() : nullptr);
    m_state.SetState(kState_Held, force);
}

void Pickup::CollectNow(tbActor* collector) {
    m_collector.Set(collector);
    m_state.SetState(kState_Collected);
}

void Pickup::AttachTo(tbActor* actor) {
    m_collector.Set(actor);
    if (actor) m_offset = GetPosition() - actor->GetPosition();
    m_state.SetState(kState_Attached);
}

void Pickup::SetHolder(gkEnvPlayer* player, const tbVector3& point) {
    (void)point;
    if (player) AttachTo(player->GetActor());
}

void Pickup::Detach() {
    m_collector.Set(nullptr);
    if (m_state.GetState() == kState_Attached) m_state.SetState(kState_Airborne);
}

// Per-frame update.
void Pickup::Update(float dt) {
    const f32 step = GetDeltaTime() * GetTimeScale();
    if (m_pickupFlags & kPickup_PendingStop) {
        if (m_state.GetState() == kState_Resting && m_pPhysics) m_pPhysics->SetVelocityX(0.0f);
        m_pickupFlags &= ~kPickup_PendingStop;
    }
    if (m_solidDelay > 0.0f) {
        m_solidDelay -= step;
        if (m_solidDelay <= 0.0f) {
            m_solidDelay = 0.0f;
            if (m_pPhysics)
                m_pPhysics->AddMaskBits((m_pickupFlags & kPickup_Bouncy) ? kPhysMask_Solid : kCarrierCategory);
        }
    }
    if (m_collectDelay > 0.0f) {
        m_collectDelay -= dt;
        if (m_collectDelay <= 0.0f && m_pPhysics) m_pPhysics->AddMaskBits(kPlayerCategory);
    }
    if (m_pPhysics) {
        if (m_pickupFlags & kPickup_Bouncy) {
            if (m_pPhysics->IsOnGround()) {
                const f32 factor = (m_pickupFlags & kPickup_Bounced) ? 0.7f : 1.2f;
                m_pPhysics->SetLinearVelocity(tbVector3(m_lastVelocity.x * 0.9f, -m_lastVelocity.y * factor, 0.0f));
                m_pickupFlags |= kPickup_Bounced;
            } else {
                m_lastVelocity = m_pPhysics->GetLinearVelocity();
            }
        }
        const tbVector3 v = m_pPhysics->GetLinearVelocity();
        if ((m_pickupFlags & kPickup_FallCap34) && v.y < -34.0f) m_pPhysics->SetVelocityY(-34.0f);
        if ((m_pickupFlags & kPickup_FallCap18) && v.y < -18.0f) m_pPhysics->SetVelocityY(-18.0f);
    }
    if (m_crushDetector && m_crushDetector->IsCrushed() && !IsTakenState(m_state.GetState())) Disappear();

    const gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    const bool battle = screen && screen->IsModeBattle();
    if (battle && CanBeTouched() && !IsStatePending(kState_Collected)) {
        // A versus fighter takes a pickup by its collect box; of several at once one is drawn.
        // Every fighter on the screen may take it, computers and guests too, not only the
        // session's joined players.
        const tbVector3 half = m_pPhysics ? m_pPhysics->GetHalfExtents() : tbVector3(0.5f, 0.5f, 0.5f);
        const tbShape box(GetPosition(), half.x, half.y, 10.0f);
        Player* overlapping[PlayerUtil::kSlotCount];
        int32 count = 0;
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount() && count < PlayerUtil::kSlotCount; ++i) {
            gkEnvPlayer* p = PlayerUtil::GetPlayerActive(i);
            if (!p) continue;
            auto* player = static_cast<Player*>(p);
            if (player->CanCollectPickup(this) && player->GetCollectBox().Overlaps(box)) overlapping[count++] = player;
        }
        if (count > 0) {
            Player* chosen = overlapping[count == 1 ? 0 : int32(tbRandom::Next() % uint32(count))];
            if (ApplyTo(chosen)) {
                m_collector.Set(chosen);
                m_state.SetState(kState_Collected);
            }
        }
    }
    if (!battle && !(screen && (screen->IsModePassBy() || screen->IsModeCinematic()))) {
        const bool touching =
            (m_pPhysics && (m_pPhysics->GetContactFlags() & kPlayerCategory)) || (m_touchFlags & 0x100);
        Player* collector = CollectorPlayer();
        if (touching && collector && CanBeTouched()) {
            if (collector->CanCollectPickup(this)) {
                if (!IsStatePending(kState_Collected) && ApplyTo(collector)) m_state.SetState(kState_Collected);
            } else {
                m_touchFlags |= 0x100;
            }
        }
    }
    tbActor::Update(dt);
}

// Collisions.
void Pickup::OnCollision(const tbCollisionContact& contact) {
    tbPhysicsComponentBox2D* other = contact.other;
    if (!other) return;
    if (m_hookLink && PickupHooks::Get().onContact) PickupHooks::Get().onContact(m_hookLink, contact);
    tbActor* owner = PickupUtil::OwnerOf(other);
    if ((m_pickupFlags & kPickup_StopOnStatic) && m_state.GetState() == kState_Resting) {
        if (other->IsStatic() && !(owner && (owner->GetTypeKey() == 113 || owner->GetTypeKey() == 353))) {
            m_pickupFlags |= kPickup_PendingStop;
        } else {
            m_pickupFlags &= ~kPickup_PendingStop;
        }
    }
    const uint32 category = contact.otherShape.GetCategoryBits();
    if (m_touchFlags != 0 && (category & kPlayerCategory)) m_touchFlags |= 0x100;
    if (category & kCarrierCategory) return;
    const int32 s = m_state.GetState();
    if (IsTakenState(s) || s == kState_Attached || m_collectDelay > 0.0f || !(category & kPlayerCategory) || !owner)
        return;
    m_collector.Set(owner);
    if (owner->GetTypeKey() == kFirstHeroBossTypeKey) {
        m_state.SetState(kState_Collected);
        return;
    }
    if (IsBattle()) return;
    Player* collector = CollectorPlayer();
    if (collector) Accept(collector);
}

void Pickup::OnCollisionEnd(const tbCollisionContact& contact) {
    if (!contact.other) return;
    const uint32 category = contact.otherShape.GetCategoryBits();
    if (!(category & kPlayerCategory)) return;
    m_touchFlags &= ~0x100;
    if (!IsBattle() && !(m_pickupFlags & kPickup_KeepLinks) && m_state.GetState() != kState_Given &&
        !IsTakenState(m_state.GetState())) {
        m_collector.Set(nullptr);
    }
}

bool Pickup::CanCollide(const tbCollisionContact& contact) {
    if (m_state.GetState() != kState_Drifting) return true;
    const tbActor* owner = PickupUtil::OwnerOf(contact.other);
    return !((owner && owner->GetTypeKey() == 61) || (contact.otherShape.GetCategoryBits() & kPhysCategory_Kill));
}

// Timeout and vanishing.
void Pickup::UpdateTimeout() {
    if (!m_timed) return;
    const f32 t = m_state.GetTimeInState();
    const bool battle = IsBattle();
    const f32 blinkStart = battle ? kBattleBlinkStart : kBlinkStart;
    const f32 vanish = battle ? kBattleVanishTime : kVanishTime;
    const f32 interval = battle ? 1.0f / 15.0f : 1.0f / 3.0f;
    if (t >= vanish) {
        m_state.SetState(kState_Vanishing);
        return;
    }
    if (t < blinkStart) return;
    m_blinkTimer -= m_state.GetDeltaTime();
    if (m_blinkTimer <= 0.0f) {
        m_blinkTimer += interval;
        SetVisible(!(m_anim && m_anim->IsVisible()));
    }
    if ((m_pickupFlags & kPickup_Bouncy) && m_pPhysics && m_pPhysics->IsOnGround()) m_pPhysics->SetVelocityX(0.0f);
}

void Pickup::Disappear() {
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->MarkRemoved();
        ClearSpawnPoint();
    }
    m_state.SetState(kState_Vanishing);
}

void Pickup::MakeIntangible(bool hide) {
    if (hide) SetVisible(false);
    SetGravity(0.0f);
    SetFilter(0, 0);
    StopBody();
    m_blinkTimer = 0.0f;
}

void Pickup::EnsureSparkle(const tbVector3& size, uint8 count, f32 depth, const tbVector3& at) {
    if (m_sparkle || count == 0) return;
    m_sparkle = new SparkleEffect(GetEnv(), at, count, size, depth);
    AddComponent(m_sparkle, true);
}

// States.
void Pickup::EnterDelayed() {
    SetDepth(3.5f);
    SetFilter(0, kAirMask);
    m_collectDelay += m_appearDelay;
    SetVisible(false);
}

void Pickup::EnterBubble() {
    if (!m_bubble) {
        m_bubble = new BubbleDizadi(GetEnv(), &GetTransform(), m_randomSide, false);
        AddComponent(m_bubble, false);
    }
    SetGravity(0.0f);
}

void Pickup::EnterUnearthed() {
    SetGravity(0.0f);
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    m_blinkTimer = 0.0f;
    PickupUtil::PlaySound(m_sound, kPickupSound_Unearth);
}

void Pickup::EnterGivenLand() {
    m_collectDelay = 3.0f;
    m_noAttract = true;
    SetGravity(kGravity);
    if (m_pPhysics) m_pPhysics->SetVelocityY(m_velocity.y);
    m_delay = tbRandom::Range(0.0f, 0.24f);
}

void Pickup::EnterKnockedLoose() {
    SetGravity(0.0f);
    StopBody();
    if (m_pPhysics) m_pPhysics->RemoveMaskBits(kPlayerCategory);
    m_touchFlags = 1;
    if (m_anim) m_spriteOffset = m_anim->GetOffset();
    SetVisible(true);
    if (m_state.GetPreviousState() == kState_Attracted) {
        m_noAttract = true;
        SetFilter(0, kSolidMask);
    }
}

void Pickup::EnterHeld() {
    SetGravity(0.0f);
    StopBody();
    SetFilter(0, 0);
    m_noAttract = true;
    SetDepth(-0.6f);
    if (m_collectStyle == kCollect_Absorb) ShowCollectPrompt(1.0f);
}

void Pickup::EnterWaitCarrierDeath() {
    SetVisible(false);
    SetGravity(0.0f);
    StopBody();
    SetCullMode(kCull_OnAreaChange);
}

void Pickup::EnterGoingHome() {
    SetVisible(true);
    if (tbActor* collector = m_collector.Get()) {
        SetPosition(collector->GetPosition());
        if (m_pPhysics) m_pPhysics->SetPosition(GetPosition());
        OnReturned(collector);
        m_collector.Set(nullptr);
    }
    SetGravity(0.0f);
    StopBody();
    SetDepth(-4.9f);
}

void Pickup::OnEnterState() {
    const int32 s = m_state.GetState();
    const bool battle = IsBattle();
    switch (s) {
        case kState_Resting:
            m_blinkTimer = 0.0f;
            if (battle) SetDepth(kRestDepth);
            break;
        case kState_Delayed: EnterDelayed(); break;
        case kState_Airborne:
            SetFilter(0, kAirMask);
            if (m_collectDelay <= 0.0f && m_pPhysics) m_pPhysics->AddMaskBits(kPlayerCategory);
            break;
        case kState_Rising: SetGravity(kGravity); break;
        case kState_Bubble: EnterBubble(); break;
        case kState_Drifting:
        case kState_Ring: SetGravity(0.0f); break;
        case kState_OnHook:
            SetGravity(0.0f);
            StopBody();
            break;
        case kState_Parked:
            SetFilter(0, 0);
            SetGravity(0.0f);
            SetDepth(-4.4f);
            break;
        case kState_Unearthed: EnterUnearthed(); break;
        case kState_Given:
            m_noAttract = true;
            m_collectDelay = 3.0f;
            break;
        case kState_GivenLand: EnterGivenLand(); break;
        case kState_KnockedLoose: EnterKnockedLoose(); break;
        case kState_Attracted:
            SetGravity(0.0f);
            SetFilter(0, kPlayerCategory);
            m_pickupFlags |= kPickup_PendingStop;
            break;
        case kState_Collected: EnterCollected(); break;
        case kState_Held: EnterHeld(); break;
        case kState_Vanishing: MakeIntangible(true); break;
        case kState_Stopped:
            SetGravity(0.0f);
            StopBody();
            break;
        case kState_WaitCarrierDeath: EnterWaitCarrierDeath(); break;
        case kState_GoingHome: EnterGoingHome(); break;
        case kState_HeldBelow:
            SetGravity(0.0f);
            SetFilter(0, 0);
            break;
        case kState_Attached:
            m_blinkTimer = 0.0f;
            SetGravity(0.0f);
            SetFilter(0, 0);
            m_collectStyle = kCollect_RiseDebris;
            break;
        default:
            if (IsBattleState(s)) EnterBattleState(s);
            break;
    }
}

void Pickup::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kState_Bubble:
            if (m_bubble) {
                m_bubble->Pop();
                RemoveComponent(m_bubble);
                delete m_bubble;
                m_bubble = nullptr;
            }
            break;
        case kState_Parked:
            SetGravity(kGravity);
            SetFilter(0, kSolidMask);
            break;
        case kState_HeldBelow: SetGravity(2.0f); break;
        default:
            if (IsBattleState(m_state.GetPreviousState())) ExitBattleState(m_state.GetPreviousState());
            break;
    }
}

void Pickup::EnterCollected() {
    m_noAttract = true;
    if (m_collectStyle != kCollect_WallSlide && m_collectStyle != kCollect_Handed) {
        PickupUtil::PlaySound(m_sound, m_collectSound);
    }
    if (tbSpawnPoint* point = GetSpawnPoint()) {
        point->SetFlag(false);
        if (m_pickupFlags & kPickup_KeepLinks) {
            point->SetKeptValue(0, 1.0f);
        } else {
            point->MarkRemoved();
            ClearSpawnPoint();
        }
    }
    if (IsBattle()) SetDepth(kRestDepth);
    switch (m_collectStyle) {
        case kCollect_RiseBurst:
        case kCollect_RiseDebris:
            SetDepth(kCollectDepth);
            if (m_anim) m_anim->SetSpeed(3.0f);
            break;
        case kCollect_BattleEgg:
        case kCollect_BattleCrack:
            m_battleCrackStarted = m_battleShardsDone = false;
            if (tbEnv* env = GetEnv())
                DebrisEffect::SpawnPickupPieces(env, GetPosition(), kBattleEggEntryPieces, BattleEggDebrisType());
            SetDepth(kCollectDepth);
            break;
        case kCollect_Carried:
            SetDepth(kCollectDepth);
            if (m_anim) m_anim->PlaySequence("collectRise", -1, 1.0f, true);
            break;
        case kCollect_Gem:
        case kCollect_Sparkle: {
            tbVector3 size(1.0f, 1.0f, 1.0f);
            // Bundles without a sparkle range spread the sparkle over the unit square.
            if (m_anim && m_anim->GetNodeProperty("sparkle_range").IsValid()) {
                const tbVector3 node = m_anim->GetRectNodeSize("sparkle_range");
                if (node.x > 0.0f && node.y > 0.0f) size = tbVector3(node.x, node.y, 1.0f);
            }
            if (m_collector.Get() && m_collectStyle == kCollect_Gem) {
                EnsureSparkle(size * 1.5f, uint8(2 * m_sparkleCount), -4.6f, GetPosition());
                SetDepth(kCollectDepth);
            } else {
                EnsureSparkle(size, m_sparkleCount, -1.0f, GetPosition());
            }
            break;
        }
        case kCollect_BattleWalker:
            // A walking item is taken with a burst where it stood: the taker sees it go into his
            // hands, not just vanish.
            if (tbEnv* env = GetEnv()) DebrisEffect::SpawnBurst(env, GetPosition());
            SetVisible(false);
            SetDepth(kCollectDepth);
            break;
        default: SetDepth(kCollectDepth); break;
    }
    const bool fromHeld = m_state.GetPreviousState() == kState_Held;
    MakeIntangible(!fromHeld && m_collectStyle != kCollect_Handed && m_collectStyle != kCollect_RiseBurst &&
                   m_collectStyle != kCollect_Carried && m_collectStyle != kCollect_CarriedFinal &&
                   m_collectStyle != kCollect_RiseDebris && m_collectStyle != kCollect_Absorb &&
                   m_collectStyle != kCollect_WallSlide);
    m_hiddenAfterHold = false;
}

void Pickup::UpdateHandedCollect(f32 t) {
    const bool slide = m_collectStyle == kCollect_WallSlide;
    const f32 end = slide ? kPickupRiseEnd : kPickupRiseTime;
    if (t < end) {
        SetVisible(true);
        if (m_pPhysics) {
            if (slide) {
                m_pPhysics->SetVelocityX(m_slideDirection * 15.0f * (1.0f - std::fmin(t / kPickupRiseTime, 1.0f)));
            } else {
                m_pPhysics->SetVelocityY(4.0f * (1.0f - std::fmin(t / 0.2f, 1.0f)));
            }
        }
        if (slide && t >= kPickupRiseTime) EnsureSparkle(tbVector3(1.54f, 1.4f, 0.7f), 3, -1.0f, GetPosition());
        return;
    }
    EnsureSparkle(tbVector3(1.54f, 1.4f, 0.7f), 3, -1.0f, GetPosition());
    if (m_anim && m_anim->IsVisible()) {
        PickupUtil::PlaySound(m_sound, m_collectSound);
        SetVisible(false);
    }
    if (!m_sparkle || m_sparkle->IsDone()) SetFlag(kFlag_DestroyPending);
}

void Pickup::UpdateEggCrack(f32 t) {
    // The egg cracks, rises, bursts into shards and leaves a puff behind.
    SetVisible(true);
    if (m_anim && !m_battleCrackStarted) m_anim->PlaySequence("crack", 1, 1.0f, true);
    m_battleCrackStarted = true;
    if (!m_battleShardsDone && t >= kBattleEggShardTime) {
        m_battleShardsDone = true;
        if (tbEnv* env = GetEnv())
            DebrisEffect::SpawnPickupPieces(env, GetPosition(), kBattleEggShards, BattleEggDebrisType());
    }
    if (t < kBattleEggRiseEnd) {
        if (m_pPhysics)
            m_pPhysics->SetVelocityY(kBattleEggRiseSpeed * (1.0f - std::fmin(t / kBattleEggRiseTime, 1.0f)));
        return;
    }
    if (m_pPhysics) m_pPhysics->SetVelocityY(0.0f);
    if (tbEnv* env = GetEnv()) env->AddActor(new AnimEffect(env, GetPosition(), kBattleEggPuff, false));
    SetFlag(kFlag_DestroyPending);
}

void Pickup::UpdateAbsorbCollect(f32 t) {
    if (!m_hiddenAfterHold) SetVisible(true);
    StopBody();
    if (m_anim && !m_anim->IsPlaying("absorb") && t < 0.02f) m_anim->PlaySequence("absorb", 1, 1.0f, true);
    if (PickupUtil::IsSequenceDone(m_anim, "absorb") && m_anim && m_anim->IsVisible()) {
        if (Player* collector = CollectorPlayer()) ApplyTo(collector);
        SetVisible(false);
        m_hiddenAfterHold = true;
        const tbActor* at = m_collector.Get();
        EnsureSparkle(tbVector3(2.2f, 2.0f, 1.0f), m_sparkleCount, -1.0f, at ? at->GetPosition() : GetPosition());
    }
    if (m_anim && !m_anim->IsVisible() && (!m_sparkle || m_sparkle->IsDone())) SetFlag(kFlag_DestroyPending);
}

void Pickup::UpdateCollected() {
    const f32 t = m_state.GetTimeInState();
    auto rise = [this, t]() {
        SetVisible(true);
        if (m_pPhysics) m_pPhysics->SetVelocityY(12.0f - 6.0f * std::fmin(t / kPickupRiseTime, 1.0f));
    };
    auto remove = [this]() { SetFlag(kFlag_DestroyPending); };
    const tbVector3 middle = GetPosition();
    switch (m_collectStyle) {
        case kCollect_RiseBurst:
            rise();
            if (t >= kPickupRiseEnd) {
                DebrisEffect::SpawnBurst(GetEnv(), middle);
                remove();
            }
            break;
        case kCollect_Carried:
            if (t < kPickupRiseEnd) {
                rise();
            } else {
                if (m_pPhysics) m_pPhysics->SetVelocityY(0.0f);
                if (m_anim && !m_anim->IsPlaying("collectBurst")) m_anim->PlaySequence("collectBurst", 1, 1.0f, true);
                if (PickupUtil::IsSequenceDone(m_anim, "collectBurst")) {
                    if (m_pickupFlags & kPickup_KeepLinks) {
                        m_state.SetState(kState_WaitCarrierDeath);
                    } else {
                        remove();
                    }
                }
            }
            break;
        case kCollect_CarriedFinal:
        case kCollect_RiseDebris:
            rise();
            if (t >= kPickupRiseEnd) {
                DebrisEffect::SpawnBurst(GetEnv(), middle);
                remove();
            }
            break;
        case kCollect_Absorb: UpdateAbsorbCollect(t); break;
        case kCollect_WallSlide:
        case kCollect_Handed: UpdateHandedCollect(t); break;
        case kCollect_BattleWalker:
            // Its burst is under way; what it grants comes to its taker a moment later.
            remove();
            break;
        case kCollect_BattleEgg:
        case kCollect_BattleCrack: UpdateEggCrack(t); break;
        case kCollect_BattleAnvil:
            if (tbEnv* env = GetEnv()) {
                auto* anvil = new BattleAnvil(env, m_collector.Get(), GetPosition());
                env->AddActor(anvil);
                m_releasedObject.Set(anvil);
            }
            remove();
            break;
        default:
            if ((!m_sparkle || m_sparkle->IsDone()) && (!m_bubble || m_bubble->IsFinished())) remove();
            break;
    }
}

void Pickup::UpdateResting() {
    if (UpdateBattleResting()) return;
    if (m_pPhysics && !m_pPhysics->IsOnGround() && !(m_pickupFlags & kPickup_Bouncy) &&
        m_pPhysics->GetGravityScale() > 0.0f) {
        m_pPhysics->SetVelocityX(0.0f);
    }
    if (m_anim && m_idleStyle > 0 && m_idleStyle < int32(sizeof(kIdleBobs) / sizeof(kIdleBobs[0]))) {
        const IdleBob& bob = kIdleBobs[m_idleStyle];
        const f32 t = m_state.GetTimeInState();
        f32 y = -kRestHeight + bob.amplitude * std::sin(t * bob.halfTurns * kPi);
        if (m_idleStyle == 4) y = -kRestHeight + std::fabs(bob.amplitude * std::sin(t * bob.halfTurns * kPi));
        if (bob.riseTime > 0.0f) y += bob.rise * std::fmin(t / bob.riseTime, 1.0f);
        m_anim->SetOffset(tbVector3(0.0f, y, bob.depth));
    }
    UpdateTimeout();
}

void Pickup::UpdateLanding() {
    if (!m_pPhysics || m_state.GetTimeInState() < 0.1f) return;
    if (!m_pPhysics->IsOnGround() && !(m_pPhysics->GetContactFlags() & 0x4000)) return;
    if (m_landSound) {
        const tbSpawnPoint* point = GetSpawnPoint();
        PickupUtil::PlaySound(m_sound, (point && point->GetPersistMode() == kPickupPersistDropped)
                                           ? kPickupSound_LandDropped
                                           : kPickupSound_Land);
    }
    StopBody();
    m_state.SetState(kState_Resting);
}

void Pickup::UpdateFloating() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const bool bubble = m_state.GetState() == kState_Bubble;
    if (!m_pPhysics) return;
    if (m_velocity.y > 0.0f) {
        m_velocity.y = std::fmax(0.0f, m_velocity.y - 32.0f * dt);
        m_pPhysics->SetVelocityY(m_velocity.y);
    } else {
        m_pPhysics->SetVelocityY(bubble ? std::sin(0.2f * kPi * t) : (kPi / 2.0f) * std::sin(4.0f * t));
    }
    const f32 vx = m_pPhysics->GetLinearVelocity().x;
    const bool blocked = vx < 0.0f ? m_pPhysics->IsTouchingWallLeft() : m_pPhysics->IsTouchingWallRight();
    if (blocked) {
        f32 speed = (tbRandom::Next() & 1) ? 0.5f : 1.5f;
        if (bubble && (m_pickupFlags & kPickup_WideBubbleDrift)) speed = tbRandom::Range(0.1f, 3.6f);
        m_pPhysics->SetVelocityX(vx < 0.0f ? speed : -speed);
    }
    if (bubble) {
        if (m_bubble && m_bubble->IsPopped()) {
            SetGravity(1.5f);
            Launch(tbVector3());
        } else if (!m_bubble) {
            Launch(tbVector3(0.0f, 2.5f, 0.0f));
        }
    }
}

void Pickup::UpdateState() {
    const int32 s = m_state.GetState();
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_Resting: UpdateResting(); break;
        case kState_Delayed:
            if (t >= 0.46666667f) SetVisible(true);
            if (t >= m_appearDelay) {
                SetVisible(true);
                if (m_pPhysics) m_pPhysics->SetLinearVelocity(m_velocity);
                m_state.SetState(kState_Airborne);
                SetDepth(0.25f);
            }
            break;
        case kState_Airborne:
            if (t >= 0.1f && !(m_pickupFlags & kPickup_FallCap18)) SetDepth(kRestDepth);
            UpdateLanding();
            UpdateFlyingChickenStart();
            break;
        case kState_Rising: UpdateRising(); break;
        case kState_Sliding:
            if (t >= 0.1f) SetDepth(kRestDepth);
            if (m_pPhysics) {
                if (m_pPhysics->IsBlockedHorizontally(m_velocity.x)) m_velocity.x = -m_velocity.x;
                if (m_pPhysics->IsOnGround() && m_pPhysics->GetLinearVelocity().y <= 0.0f)
                    m_pPhysics->SetLinearVelocity(m_velocity);
            }
            UpdateTimeout();
            break;
        case kState_Hovering: UpdateHovering(); break;
        case kState_OnHook:
            // Let go where the hook stopped, the catch falls toward the fisher's side.
            if (!IsOnHook()) {
                SetGravity(kGravity);
                SetFilter(0, kAirMask);
                Launch(
                    tbVector3(GetHookSide() ? kPickupHookReleaseX : -kPickupHookReleaseX, kPickupHookReleaseY, 0.0f));
            }
            break;
        case kState_WaitCarrierDeath: {
            const gkEnvPlayer* carrier = PickupUtil::FindPlayerOf(m_collector.Get());
            if (carrier && carrier->IsInDeathState()) m_state.SetState(kState_GoingHome);
            break;
        }
        case kState_GoingHome: UpdateGoingHome(); break;
        case kState_Bubble: UpdateFloating(); break;
        case kState_Drifting:
            UpdateTimeout();
            UpdateFloating();
            break;
        case kState_Parked:
            m_collectDelay = 0.5f;
            SetGravity(0.0f);
            break;
        case kState_Ring: UpdateRing(t); break;
        case kState_Unearthed: UpdateUnearthed(t); break;
        case kState_Given: UpdateGiven(t); break;
        case kState_GivenLand: UpdateGivenLand(t); break;
        case kState_KnockedLoose: UpdateKnockedLoose(t); break;
        case kState_Attracted: UpdateAttracted(); break;
        case kState_Collected: UpdateCollected(); break;
        case kState_Held: UpdateHeld(t); break;
        case kState_Vanishing:
            // No puff particle is kept here, so nothing is left to wait for.
            SetFlag(kFlag_DestroyPending);
            break;
        case kState_HeldBelow:
            if (const tbActor* attractor = m_attractor.Get()) {
                SetPosition(attractor->GetPosition() - tbVector3(0.0f, 1.8f, 0.0f));
                if (m_pPhysics) m_pPhysics->SetPosition(GetPosition());
            }
            break;
        case kState_Attached: UpdateAttached(t); break;
        default:
            if (IsBattleState(s)) UpdateBattleState(s);
            break;
    }
}

void Pickup::UpdateRising() {
    if (UpdateFlyingChickenStart()) return;
    if (m_pPhysics && m_delay > 0.0f) {
        // A delayed rise stops at its height and hovers there.
        if (GetPosition().y < m_riseTargetY) {
            m_pPhysics->SetVelocityY(m_velocity.y);
        } else {
            tbVector3 at = GetPosition();
            at.y = m_riseTargetY;
            SetPosition(at);
            m_pPhysics->SetPosition(at);
            m_pPhysics->SetVelocityY(0.5f * m_velocity.y);
            m_state.SetState(kState_Hovering);
        }
        return;
    }
    if (m_pPhysics) {
        if (GetPosition().y < m_riseTargetY - 2.0f && !m_pPhysics->IsTouchingCeiling()) {
            m_pPhysics->SetVelocityY(m_velocity.y);
        } else {
            m_pPhysics->SetVelocityX(m_velocity.x);
            if (m_velocity.y > 38.0f) {
                SetGravity(3.5f);
            } else if (m_pPhysics->GetLinearVelocity().y > 30.0f) {
                m_pPhysics->SetVelocityY(30.0f);
            }
            m_state.SetState(kState_Airborne);
        }
    }
}

void Pickup::UpdateRing(const f32 t) {
    m_angle -= 2.0f * kPi * m_state.GetDeltaTime();
    const f32 radius = 0.8f * std::fmin(t / 0.5f, 1.0f);
    const tbVector3 at = m_offset + tbVector3(std::cos(m_angle) * radius, 0.6f + std::sin(m_angle) * radius, 0.0f);
    SetPosition(at);
    if (m_pPhysics) {
        m_pPhysics->SetPosition(at);
        m_pPhysics->SetLinearVelocity(tbVector3());
    }
    if (t >= m_timer) {
        SetGravity(kGravity);
        if (g_sessionManager.IsFlagSet(kPickupFlag_SlidingDrops)) {
            LaunchSliding(m_velocity);
        } else {
            Launch(m_velocity);
        }
    }
}

void Pickup::UpdateUnearthed(const f32 t) {
    if (t < 1.0f) {
        m_blinkTimer -= m_state.GetDeltaTime();
        if (m_blinkTimer <= 0.0f) {
            m_blinkTimer += 1.0f / 30.0f;
            SetVisible(!(m_anim && m_anim->IsVisible()));
        }
    }
    if (m_state.PassedTime(1.0f)) DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
    if (t >= 1.25f) {
        SetVisible(true);
        m_state.SetState(kState_Resting);
    }
}

void Pickup::UpdateGiven(const f32 t) {
    if (t >= 0.3f) {
        Player* collector = CollectorPlayer();
        if (collector && collector->CanCollectPickup(this)) {
            if (ApplyTo(collector)) m_state.SetState(kState_Collected);
            return;
        }
    }
    if (m_pPhysics) {
        const f32 vy = m_pPhysics->GetLinearVelocity().y;
        if (vy <= m_velocity.y) m_pPhysics->SetVelocityY(m_velocity.y);
        if (vy > m_velocity.y && t >= 2.0f) SetFlag(kFlag_DestroyPending);
    }
}

void Pickup::UpdateGivenLand(const f32 t) {
    if (m_pPhysics && t >= 0.1f && (m_pPhysics->IsOnGround() || (m_pPhysics->GetContactFlags() & 0x4000))) {
        if (m_landSound && m_pPhysics->GetLinearVelocity().Length() > 0.0f)
            PickupUtil::PlaySound(m_sound, kPickupSound_Land);
        StopBody();
    }
    if (t >= m_delay + 0.3f) {
        Player* collector = CollectorPlayer();
        if (collector && collector->CanCollectPickup(this) && ApplyTo(collector)) {
            m_collectStyle = kCollect_Handed;
            m_state.SetState(kState_Collected);
            return;
        }
    }
    if (t >= 2.0f) SetFlag(kFlag_DestroyPending);
}

void Pickup::UpdateKnockedLoose(const f32 t) {
    const bool battle = IsBattle();
    const f32 shake = battle ? 0.3f : 0.1f;
    const f32 length = battle ? 0.5f : 0.3f;
    if (t < length) {
        if (m_anim) {
            m_anim->SetOffset(m_spriteOffset +
                              tbVector3(tbRandom::Range(-shake, shake), tbRandom::Range(-shake, shake), 0.0f));
        }
        return;
    }
    if (m_anim) m_anim->SetOffset(m_spriteOffset);
    if (!battle) {
        if (m_pPhysics) {
            m_pPhysics->SetVelocityY(14.0f);
            m_pPhysics->AddMaskBits(kPlayerCategory);
        }
        SetGravity(2.0f);
        m_collectDelay = 1.5f;
        if (m_state.GetPreviousState() == kState_Attracted) m_noAttract = false;
    }
    m_state.SetState(kState_Resting);
}

void Pickup::UpdateAttracted() {
    const tbActor* attractor = m_attractor.Get();
    if (attractor && m_pPhysics) {
        tbVector3 d = attractor->GetPosition() - GetPosition();
        d.z = 0.0f;
        const f32 length = d.Length();
        if (length >= kAttractStop) m_pPhysics->SetLinearVelocity(d * (kAttractSpeed / length));
    }
}

void Pickup::UpdateHeld(const f32 t) {
    if (t >= kHoldTime) {
        if (m_returnAfterHold) {
            m_timed = false;
            SetFilter(0, kSolidMask);
            m_state.SetState(kState_KnockedLoose);
        } else {
            m_state.SetState(kState_Collected);
        }
    }
}

void Pickup::UpdateAttached(const f32 t) {
    StopBody();
    if (const tbActor* holder = m_collector.Get()) {
        SetPosition(holder->GetPosition() + m_offset);
        if (m_pPhysics) m_pPhysics->SetPosition(GetPosition());
    }
    if (m_delay > 0.0f) SetVisible(t >= m_delay);
    if (t >= m_delay + 1.0f) m_state.SetState(kState_Collected);
}

void Pickup::AddAreaDisplacer() {
    if (!m_pPhysics) return;
    auto* displacer = new AreaDisplacerComponent();
    displacer->BindBody(m_pPhysics);
    AddComponent(displacer, true);
}

void Pickup::UpdateHovering() {
    const f32 t = m_state.GetTimeInState();
    if (t < m_delay) {
        if (m_anim) m_anim->SetSpeed(2.0f);
        if (m_pPhysics && m_pPhysics->GetLinearVelocity().y < 0.0f) {
            m_pPhysics->SetVelocityY(0.0f);
            SetGravity(0.0f);
        }
        return;
    }
    if (!m_hoverDropped) {
        // The last hop before it sinks back to where it came from.
        m_hoverDropped = true;
        SetCullMode(kCull_Never);
        if (m_anim) m_anim->SetSpeed(0.5f);
        SetGravity(kGravity);
        if (m_pPhysics) m_pPhysics->SetVelocityY(12.0f);
        return;
    }
    tbSpawnPoint* point = GetSpawnPoint();
    const f32 home = point ? point->GetPosition().y : m_riseTargetY;
    if (m_pPhysics && m_pPhysics->GetLinearVelocity().y < 0.0f && GetPosition().y <= home) {
        if (point) {
            point->SetKeptValue(0, 0.0f);
            point->SetFlag(true);
        }
        SetFlag(kFlag_DestroyPending);
    }
}

void Pickup::UpdateGoingHome() {
    const tbSpawnPoint* point = GetSpawnPoint();
    if (!m_pPhysics || !point) {
        m_state.SetState(kState_Resting);
        return;
    }
    const f32 t = m_state.GetTimeInState();
    const tbVector3 target = point->GetPosition() - m_spriteOffset;
    const tbVector3 at = GetPosition();
    if (t < 0.75f) {
        m_pPhysics->SetLinearVelocity(tbVector3(0.0f, 20.0f * (1.0f - t / 0.75f), 0.0f));
        return;
    }
    const f32 progress = std::fmin((t - 0.75f) / 0.75f, 1.0f);
    const f32 dx = target.x - at.x, dy = target.y - at.y;
    const f32 step = m_state.GetDeltaTime();
    f32 vx = (dx > 0.0f ? 1.0f : -1.0f) * (5.0f + 28.0f * progress);
    f32 vy = (dy > 0.0f ? 1.0f : -1.0f) * 28.0f;
    // An axis that would pass its target stops on it.
    tbVector3 next = at;
    if (std::fabs(vx * step) >= std::fabs(dx)) {
        next.x = target.x;
        vx = 0.0f;
    }
    if (std::fabs(vy * step) >= std::fabs(dy)) {
        next.y = target.y;
        vy = 0.0f;
    }
    if (next.x != at.x || next.y != at.y) {
        SetPosition(next);
        m_pPhysics->SetPosition(next);
    }
    m_pPhysics->SetLinearVelocity(tbVector3(vx, vy, 0.0f));
    if (vx == 0.0f && vy == 0.0f) {
        if (m_anim) m_anim->SetSpeed(1.0f);
        m_state.SetState(kState_Resting);
    }
}
