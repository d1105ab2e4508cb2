#include "pickups/FloatingGemPickup.h"
#include <cmath>
#include <cstring>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "framework/ItemDefines.h"
#include "framework/ObjectUtil.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/BattleDrift.h"
#include "pickups/ItemPickup.h"
#include "pickups/PickupUtil.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

struct ContentsRow {
    const char* key;
    const char* bundle;
    const char* sequence;
    int32 frame;
    tbVector3 offset;
};
// Kinds 0 to 3; a frame of -1 loops the sequence.
const ContentsRow kContents[4] = {
    {"APPLE", "objects/apple.anb", "idle", 0, tbVector3(0.0f, 0.0f, 0.0f)},
    {"CARROT", "objects/carrot.anb", "idle", 0, tbVector3(0.0f, 0.0f, 0.0f)},
    {"BOMB", "objects/bomb.anb", "idle", 0, tbVector3(0.0f, 0.0f, 0.0f)},
    {"GEM", "objects/gemBattle.anb", "idle", -1, tbVector3(0.0f, -0.2f, 0.0f)},
};

constexpr uint32 kFloatingGemPickupMask = kPhysMask_Solid | kPhysCategory_Kill;
constexpr uint32 kAttack_Spin = 0x2000000u;
constexpr int32 kIgnoredAttacker = 444;
constexpr int32 kIgnoredAttackType = 46;
constexpr int32 kPlainPickupOwner = 61;
constexpr uint32 kSoftCategory = kPhysCategory_Kill;
constexpr int32 kFloatingGemPickupSound_Hit = 149, kFloatingGemPickupSound_Break = 151;
constexpr uint32 kGemMoney = 50;
constexpr f32 kFloatingGemPickupPushSpeed = 20.0f;
/// A still holder bobs at this rate.
constexpr f32 kFloatingGemPickupBobRate = 4.0f;
/// A rebound's speed bounds, and its share of them: plain, after a few quick bounces and after
/// more, each bounce counted within its spell of the last.
constexpr f32 kFloatingGemPickupReboundSlowest = 5.0f, kFloatingGemPickupReboundFastest = 25.0f;
constexpr f32 kFloatingGemPickupReboundLow = 1.0f, kFloatingGemPickupReboundHigh = 1.2f;
constexpr f32 kFloatingGemPickupTiringLow = 0.8f, kFloatingGemPickupTiringHigh = 0.96f;
constexpr f32 kFloatingGemPickupTiredLow = 0.4f, kFloatingGemPickupTiredHigh = 0.48f;
constexpr int32 kFloatingGemPickupTiringBounces = 2, kFloatingGemPickupTiredBounces = 3;
constexpr f32 kFloatingGemPickupBounceSpell = 0.4f, kFloatingGemPickupTiringSpell = 0.6f,
              kFloatingGemPickupTiredSpell = 0.8f;
/// The view's edge against a scrolling stage throws harder, and a holder left behind by the
/// scroll is carried ahead harder still.
constexpr f32 kFloatingGemPickupScrollRebound = 1.5f, kFloatingGemPickupCarryFactor = 2.7f;
/// The view's edges count this far inside it, the top one farther.
constexpr f32 kFloatingGemPickupEdgeInset = -1.0f, kFloatingGemPickupTopInset = -4.0f;
/// More than the glass can ever hold: one boosted hit breaks it.
constexpr f32 kBoostedGlassDamage = FloatingGemPickup::kHealth;

f32 Rand(f32 a, f32 b) { return tbRandom::Range(a, b); }

/// Moves a knock toward 0 by `rate`, never past it.
f32 Decay(f32 value, f32 rate) {
    if (value > 0.0f) return std::fmax(0.0f, value - rate);
    if (value < 0.0f) return std::fmin(0.0f, value + rate);
    return 0.0f;
}

f32 FloatingGemPickupClamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int32 FloatingGemPickup::ReadContents(const tbSpawnPoint* point) {
    const char* value = point ? point->GetProperty("LOOTDROP") : nullptr;
    if (!value) return kContents_Gem;
    for (int32 i = 0; i < 4; ++i) {
        if (std::strcmp(value, kContents[i].key) == 0) return i;
    }
    if (std::strcmp(value, "RANDOM") == 0) return kContents_Random;
    tbLog("FloatingGemPickup: \"LOOTDROP\" \"%s\" is not a contents kind; the holder holds a gem\n", value);
    return kContents_Gem;
}

FloatingGemPickup::FloatingGemPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_contentsKind = ReadContents(spawnPoint);
    if (m_contentsKind == kContents_Random) m_contentsKind = int32(tbRandom::Next() % 3);

    m_holder = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 2.8f));
    m_holder->PlaySequence("idle", -1, 1.0f, false);
    m_crack = PickupUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 2.79f));
    m_crack->PlaySequence("glassCrack", 1, 0.0f, true);
    m_crack->SetSpeed(0.0f);
    m_crack->SetFrame(0);
    PlaceContents(kContents[m_contentsKind].bundle);

    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBodyFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_holder, "world_collision").Filter(0, kFloatingGemPickupMask));
        if (m_body) {
            m_body->SetUnitMass();
            m_body->SetContactListener(this);
            AttachPhysicsComponent(m_body, true);
        } else {
            tbLog("FloatingGemPickup: \"%s\" has no \"world_collision\" rectangle; the holder has no body\n", kBundle);
        }
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_holder, kHealth, 4, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->EnableHitSparks();
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    // Other code shows the holder when its moment comes.
    SetActorVisibleRecursive(this, false);
}

FloatingGemPickup::~FloatingGemPickup() = default;

void FloatingGemPickup::PlaceContents(const char* bundle) {
    const ContentsRow& row = kContents[m_contentsKind];
    if (!m_contents) m_contents = PickupUtil::AddSprite(this, bundle, tbVector3());
    m_contents->PlaySequence(row.sequence, row.frame < 0 ? -1 : 1, 1.0f, true);
    if (row.frame >= 0) {
        m_contents->SetSpeed(0.0f);
        m_contents->SetFrame(row.frame);
    }
    const tbVector3 holder = m_holder ? m_holder->GetOffset() : tbVector3();
    m_homeOffset = holder + row.offset;
    m_homeOffset.z = holder.z + 0.01f;
    m_contents->SetOffset(m_homeOffset);
}

int32 FloatingGemPickup::GetHitsTaken() const {
    if (!m_combat) return 0;
    const f32 max = m_combat->GetMaxHealth();
    const f32 taken = std::fmin(max - m_combat->GetHealth(), max - 1.0f);
    return taken > 0.0f ? int32(taken) : 0;
}

void FloatingGemPickup::Break() {
    if (!m_combat || m_combat->IsDead()) return;
    m_combat->SetDead(true);
    m_breakState = kBroken;
}

void FloatingGemPickup::GiveGemTo(gkEnvPlayer* player) {
    if (!m_combat || m_combat->IsDead()) return;
    m_combat->SetDead(true);
    SetFlag(kFlag_DestroyPending);
    tbEnv* env = GetEnv();
    if (!env) return;
    auto* gem = new (std::nothrow) RirozudoPickup(env, nullptr, GetPosition() - tbVector3(0.0f, 0.2f, 0.0f), 4);
    if (gem) {
        tbActor* actor = player ? player->GetActor() : nullptr;
        gem->AttachTo(actor);
        if (player) gem->OnTouchedBy(player, true);
        gem->AttachTo(actor);
        env->AddActor(gem);
    }
    DebrisEffect::SpawnBurst(env, GetPosition());
}

void FloatingGemPickup::SetBossLook() {
    m_bossLook = true;
    if (m_holder) {
        m_holder->SetAnimResource(kBossBundle);
        m_holder->PlaySequence("idle", -1, 1.0f, true);
        tbVector3 offset = m_holder->GetOffset();
        offset.z = 0.2f;
        m_holder->SetOffset(offset);
    }
    if (m_crack) {
        m_crack->SetAnimResource(kBossBundle);
        m_crack->PlaySequence("glassCrack", 1, 0.0f, true);
        m_crack->SetSpeed(0.0f);
        if (m_holder) m_crack->SetOffset(m_holder->GetOffset());
    }
    if (m_combat) m_combat->SetHealthAndMax(2.0f);
    PlaceContents(kContents[m_contentsKind].bundle);
}

uint32 FloatingGemPickup::GetHitFlags(const AttackData& attack) {
    if (m_bossLook && (attack.GetPlayerIndex() < 0 || attack.GetPlayerIndex() > 4)) return 0;
    if (attack.HasFlags(kAttack_Spin) && m_spinTime > 0.0f) return 0;
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kIgnoredAttacker) return 0;
    if (attack.GetType() == kIgnoredAttackType) return 0;
    return 0x41;
}

void FloatingGemPickup::PrepareHit(AttackData& attack) {
    // A boosted fighter's hit breaks the glass at once.
    const Player* hitter = dynamic_cast<const Player*>(attack.GetAttacker());
    if (hitter && hitter->GetDamageBoostTime() > 0.0f && !m_noDamage) {
        attack.SetDamage(kBoostedGlassDamage);
        return;
    }
    attack.SetDamage(m_noDamage ? 0.0f : 1.0f);
}

void FloatingGemPickup::OnDamaged(const AttackData& attack) {
    tbVector3 d(attack.GetKnockbackDir().x < 0.0f ? -1.0f : 1.0f, Rand(-1.5f, 1.5f), 0.0f);
    d = d * (1.0f / d.Length());
    const f32 turn = Rand(-0.2f, 0.2f);
    const f32 c = std::cos(turn), s = std::sin(turn);
    m_push = tbVector3(d.x * c - d.y * s, d.x * s + d.y * c, 0.0f) * kFloatingGemPickupPushSpeed;
    m_pushDecayX = Rand(8.0f, 16.0f);
    m_pushDecayY = Rand(8.0f, 16.0f);
    if (m_combat) m_combat->ClearInvulnerable();
    PickupUtil::PlaySound(m_sound, kFloatingGemPickupSound_Hit);
    if (attack.HasFlags(kAttack_Spin)) m_spinTime = 1.0f;
}

void FloatingGemPickup::OnKilled(const AttackData& attack) {
    if (m_breakState != kWhole) return;
    if (m_combat) m_combat->SetDead(true);
    PickupUtil::PlaySound(m_sound, kFloatingGemPickupSound_Break);
    m_killer = attack.GetPlayerIndex();
    m_breakState = kBroken;
}

bool FloatingGemPickup::CanCollide(const tbCollisionContact& contact) {
    const tbActor* owner = PickupUtil::OwnerOf(contact.other);
    if (owner && owner->GetTypeKey() == kPlainPickupOwner) return false;
    return (contact.otherShape.GetCategoryBits() & kSoftCategory) == 0;
}

void FloatingGemPickup::DropContents() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition() + tbVector3(0.0f, 0.01f, 0.0f);
    switch (m_contentsKind) {
        case kContents_Apple:
        case kContents_Carrot: {
            auto* item = new (std::nothrow)
                ItemPickup(env, nullptr, at,
                           m_contentsKind == kContents_Apple ? ItemDefines::kItem_Apple : ItemDefines::kItem_Carrot);
            if (!item) return;
            env->AddActor(item);
            if (item->GetPhysics()) item->Launch(tbVector3(0.0f, 16.0f, 0.0f));
            break;
        }
        case kContents_Bomb:
            tbLog("FloatingGemPickup: no lit bomb can be made here; the broken holder of player %d drops nothing\n",
                  m_killer);
            break;
        default: {
            RirozudoPickup* last =
                RirozudoPickup::DropMoney(env, GemDropDef(at - tbVector3(0.0f, 0.2f, 0.0f), kGemMoney));
            if (last) {
                last->SetCollectDelay(0.3f);
                last->SetSlideDirection(2.0f);
            }
            break;
        }
    }
}

void FloatingGemPickup::Move(f32 dt) {
    if (!m_body) return;
    // Knock decay: the knock is the speed, and a still holder bobs.
    m_push.y = Decay(m_push.y, m_pushDecayY * dt);
    m_push.x = Decay(m_push.x, m_pushDecayX * dt);
    m_body->SetVelocityY(m_push.y != 0.0f ? m_push.y : std::sin(kFloatingGemPickupBobRate * GetClock()));
    m_body->SetVelocityX(m_push.x);

    Rebound rebound = StartRebound();
    ReboundOffBody(rebound);
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) ReboundOffView(*camera, rebound);
    CountBounces(dt, rebound.hit);
}

// A rebound keeps the knock's speed (within its bounds), less of it the more bounces came in
// quick succession.
FloatingGemPickup::Rebound FloatingGemPickup::StartRebound() const {
    Rebound r;
    r.u =
        FloatingGemPickupClamp(std::fabs(m_push.x), kFloatingGemPickupReboundSlowest, kFloatingGemPickupReboundFastest);
    r.v =
        FloatingGemPickupClamp(std::fabs(m_push.y), kFloatingGemPickupReboundSlowest, kFloatingGemPickupReboundFastest);
    r.lo = kFloatingGemPickupReboundLow;
    r.hi = kFloatingGemPickupReboundHigh;
    if (m_bounceCount > kFloatingGemPickupTiredBounces) {
        r.lo = kFloatingGemPickupTiredLow;
        r.hi = kFloatingGemPickupTiredHigh;
    } else if (m_bounceCount > kFloatingGemPickupTiringBounces) {
        r.lo = kFloatingGemPickupTiringLow;
        r.hi = kFloatingGemPickupTiringHigh;
    }
    return r;
}

void FloatingGemPickup::ReboundOffBody(Rebound& r) {
    if (m_body->IsTouchingWallRight()) {
        m_push.x = -Rand(r.lo, r.hi) * r.u;
        r.hit = true;
    } else if (m_body->IsTouchingWallLeft()) {
        m_push.x = Rand(r.lo, r.hi) * r.u;
        r.hit = true;
    }
    if (m_body->IsTouchingCeiling()) {
        m_push.y = -Rand(r.lo, r.hi) * r.v;
        r.hit = true;
    } else if (m_body->IsOnGround()) {
        m_push.y = Rand(r.lo, r.hi) * r.v;
        r.hit = true;
    }
}

// The view's edges are walls too, harder on the side a scrolling stage moves toward.
void FloatingGemPickup::ReboundOffView(const tbGameCamera& camera, Rebound& r) {
    const tbVector3 at = GetPosition();
    const f32 vx = m_body->GetLinearVelocity().x, vy = m_body->GetLinearVelocity().y;
    const f32 scroll = BattleDrift::GetStageScroll(GetEnv()).x;
    if (vx > 0.0f && camera.IsRightOfView(at.x, kFloatingGemPickupEdgeInset, 1.0f, false)) {
        m_push.x = -Rand(r.lo, r.hi) * r.u * (scroll < 0.0f ? kFloatingGemPickupScrollRebound : 1.0f);
        EscapePin(camera, at.y, -1.0f);
        r.hit = true;
    } else if (vx < 0.0f && camera.IsLeftOfView(at.x, kFloatingGemPickupEdgeInset, 1.0f, false)) {
        m_push.x = Rand(r.lo, r.hi) * r.u * (scroll > 0.0f ? kFloatingGemPickupScrollRebound : 1.0f);
        EscapePin(camera, at.y, 1.0f);
        r.hit = true;
    }
    ReboundOffViewTopOrBottom(camera, at.y, vy > 0.0f, vy < 0.0f, r);
    if (!r.hit && scroll != 0.0f) {
        // A scrolling stage would leave the holder behind: it is carried ahead, harder.
        r.lo *= kFloatingGemPickupCarryFactor;
        r.hi *= kFloatingGemPickupCarryFactor;
        if (BattleDrift::IsAtTrailingEdge(&camera, at.x, vx, scroll, true)) {
            m_push.x = BattleDrift::TrailingPushSpeed(m_push.x, scroll, r.lo, r.hi);
            m_push.y = -Rand(r.lo, r.hi) * r.v;
            EscapePin(camera, at.y, scroll);
        }
        ReboundOffViewTopOrBottom(camera, at.y, vy >= 0.0f, vy <= 0.0f, r);
    }
}

// Pinned against a wall at the edge of the view, the holder escapes up or down.
void FloatingGemPickup::EscapePin(const tbGameCamera& camera, const f32 atY, const f32 pushedTo) {
    if (!BattleDrift::IsPinned(m_body, pushedTo)) return;
    m_push.y = BattleDrift::EscapeSpeed(BattleDrift::EscapeSign(m_squeezeSign, &camera, atY, m_body));
}

void FloatingGemPickup::ReboundOffViewTopOrBottom(const tbGameCamera& camera, const f32 atY, const bool up,
                                                  const bool down, Rebound& r) {
    if (up && camera.IsAboveView(atY, kFloatingGemPickupTopInset, 1.0f, false)) {
        m_push.y = -Rand(r.lo, r.hi) * r.v;
        r.hit = true;
    } else if (down && camera.IsBelowView(atY, kFloatingGemPickupEdgeInset, 1.0f, false)) {
        m_push.y = Rand(r.lo, r.hi) * r.v;
        r.hit = true;
    }
}

// Bounces in quick succession are counted; a quiet spell clears the count.
void FloatingGemPickup::CountBounces(const f32 dt, const bool rebound) {
    if (m_bounceTimer > 0.0f) {
        m_bounceTimer -= dt;
        if (m_bounceTimer <= 0.0f) {
            m_bounceTimer = 0.0f;
            m_bounceCount = 0;
        }
    }
    if (rebound) {
        if (m_bounceTimer > 0.0f) ++m_bounceCount;
        m_bounceTimer = m_bounceCount < kFloatingGemPickupTiredBounces
                            ? kFloatingGemPickupBounceSpell
                            : (m_bounceCount == kFloatingGemPickupTiredBounces ? kFloatingGemPickupTiringSpell
                                                                               : kFloatingGemPickupTiredSpell);
    }
}

void FloatingGemPickup::Update(float dt) {
    const f32 step = GetDeltaTime() * GetTimeScale();
    if (m_breakState == kBroken) {
        SetFlag(kFlag_DestroyPending);
        DropContents();
        DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
        m_breakState = kDropped;
    }
    if (!m_bossLook && m_combat && !m_combat->IsDead()) Move(step);
    if (m_spinTime > 0.0f) m_spinTime -= step;
    if (m_crack) m_crack->SetFrame(GetHitsTaken());
    tbActor::Update(dt);
}
