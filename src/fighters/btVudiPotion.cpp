#include "fighters/btVudiPotion.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/ExplosionChain.h"
#include "fighters/PotionHazardTag.h"
#include "fighters/btPlayer.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btVudiPotion::kAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 1.0f / 12.0f, 0.25f, 2};

namespace {

const tbVector3 kBtVudiPotionHalf(0.4f, 0.4f, 1.0f);
constexpr f32 kBtVudiPotionDepth = -4.5f, kBtVudiPotionArmedDepth = 0.95f, kBtVudiPotionStruckDepth = 0.7f;
constexpr f32 kBtVudiPotionHealth = 1.0f;
/// Twice the standard fall: the -64 the battle AI's throw records reckon with.
constexpr f32 kBtVudiPotionGravityFactor = 2.0f;
constexpr uint32 kBtVudiPotionDefense = 0xC, kBtVudiPotionAttackMask = 4;
constexpr uint32 kBtVudiPotionQueryFlags = 0x42;
constexpr f32 kBtVudiPotionPhaseRate = 0.5f;
constexpr f32 kBtVudiPotionPopSpeed = 21.0f, kBtVudiPotionPopGravity = -80.0f;
constexpr uint32 kBtVudiPotionBlockFlags = 0x4002;
constexpr int32 kBtVudiPotionSandBlock = 362;
constexpr int32 kBtVudiPotionSeriesType = 33, kBtVudiPotionSeriesTiers = 3;
constexpr int32 kBtVudiPotionSoundChain = 558, kBtVudiPotionSoundSeries = 200;
constexpr uint32 kBtVudiPotionChainHighFlag = 8;
constexpr int32 kBtVudiPotionTakenTypes[] = {1, 4, 27, 33, 34, 35, 58, 59};
constexpr int32 kBtVudiPotionReflectTypes[] = {1, 4, 5, 26, 34, 35};

}  // namespace

btVudiPotion::btVudiPotion(tbEnv* env, const Def& def)
    : tbActor(env, nullptr), m_owner(def.owner), m_core(this), m_power(def.power) {
    SetTypeKey(kTypeKey);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kBundle);
    if (m_anim->HasSequence("Default")) m_anim->PlaySequence("Default", -1, 1.0f, true);
    m_anim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, kBtVudiPotionDepth));
    const int32 shown = PaletteFor(def.power, def.palette);
    if (shown >= 0 && PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(shown, true);

    auto* screen = dynamic_cast<gkEnv*>(env);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterBody(
            world, this, tbCharacterBodyDef(def.position, kBtVudiPotionHalf).Gravity(kBtVudiPotionGravityFactor));
        if (m_body) {
            // It touches nothing until it arms.
            m_body->SetCollisionFilter(0, 0);
            m_body->SetVelocity(def.velocity);
            AttachPhysicsComponent(m_body, true);
        }
    }
    AddComponent(m_anim, true);
    m_core.Init(env, m_anim, kBtVudiPotionHealth, kBtVudiPotionDefense, kBtVudiPotionAttackMask);
    m_core.SetOwnerEntity(this);
    m_core.SetAttackPlayerIndex(def.ownerIndex);
    m_core.SetAttack(kAttack);
    m_core.GetAttackData().SetAttacker(this);
    m_core.GetAttackData().SetPlayerIndex(def.ownerIndex);
    m_core.SetAttackEnabled(false);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    SetCullMode(kCull_OutsideView);
    SetPosition(def.position);
    SetActorScreenWrapRecursive(this, false);
    if (def.power == 1 || def.power == 2) m_core.GetAttackData().AddFlags(kSurvivesBlockFlag);
    if (def.velocity.x < 0.0f) FaceLeft();
}

btVudiPotion::~btVudiPotion() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
}

int32 btVudiPotion::PaletteFor(int32 power, int32 ownerPalette) {
    if (power == 2) return kPalettePower2;
    if (power == 1) return kPalettePower1;
    return ownerPalette >= 0 ? ownerPalette : -1;
}

uint32 btVudiPotion::HitFlagsFor(int32 type) {
    for (int32 t : kBtVudiPotionTakenTypes) {
        if (t == type) return 0x41;
    }
    return (type == 5 || type == 26) ? 0x101 : 0;
}

bool btVudiPotion::Reflects(int32 type) {
    for (int32 t : kBtVudiPotionReflectTypes) {
        if (t == type) return true;
    }
    return false;
}

tbVector3 btVudiPotion::ReflectVelocity(int32 type, const tbVector3& knockback) {
    const f32 s = knockback.x >= 0.0f ? 1.0f : -1.0f;
    if (type == 4) return tbVector3(0.0f, -32.0f, 0.0f);
    if (knockback.y > 0.0f) return type == 5 ? tbVector3(33.0f * s, 22.0f, 0.0f) : tbVector3(20.0f * s, 14.0f, 0.0f);
    return tbVector3(19.25f * s, -11.0f, 0.0f);
}

tbVector3 btVudiPotion::GetAcceleration() const { return m_body ? m_body->m_acceleration : tbVector3(); }

tbVector3 btVudiPotion::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void btVudiPotion::SetGravity(f32 gravity) {
    if (m_body) m_body->m_acceleration.y = gravity;
}

void btVudiPotion::Arm(f32 depth) {
    m_core.SetAttackEnabled(true);
    m_anim->SetVisible(true);
    if (m_body) m_body->SetCollisionFilter(0, kWorldMask);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = depth;
    m_anim->SetOffset(offset);
}

void btVudiPotion::Blink(f32 dt) {
    m_blinkTimer -= dt;
    if (m_blinkTimer > 0.0f) return;
    m_blinkTimer = kBlinkStep;
    m_anim->ToggleVisible();
}

void btVudiPotion::Update(float dt) {
    tbActor::Update(dt);
    if (IsDestroyPending()) return;
    m_age += dt;
    if (m_power == 2) m_anim->GetRenderObject().m_paletteCyclePhase += kBtVudiPotionPhaseRate * dt;
    // The potion's character body moves by its own velocity, so the limits go there.
    if (m_body && m_body->GetVelocity().y < kFallLimit)
        m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, kFallLimit, 0.0f));
    if (m_age > kLifeTime) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_fizzled) {
        if (m_age >= kFizzleTime) {
            SetFlag(kFlag_DestroyPending);
            return;
        }
        Blink(dt);
    }
    if (!m_armed) {
        if (m_age <= kArmTime) {
            Blink(dt);
        } else {
            Arm(kBtVudiPotionArmedDepth);
            m_armed = true;
            if (m_body) m_body->SetVelocity(tbVector3(0.0f, m_body->GetVelocity().y, 0.0f));
            // Armed inside something solid, it bursts where it is.
            auto* screen = dynamic_cast<gkEnv*>(GetEnv());
            tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
            const tbShape box(GetPosition(), kBtVudiPotionHalf.x, kBtVudiPotionHalf.y, kBtVudiPotionHalf.z);
            if (world && world->QueryShape(box, kWorldMask, 0, false, kBtVudiPotionQueryFlags)) {
                Burst(true);
                return;
            }
        }
    }
    if (!m_fizzled && m_body &&
        (m_body->IsTouchingCeiling() || m_body->IsTouchingAnyWall() ||
         (m_body->IsOnGround() && m_body->GetVelocity().y <= 0.0f)))
        Burst(true);
}

void btVudiPotion::Burst(bool explode) {
    if (m_core.IsDead()) return;
    m_core.SetDead(true);
    SetFlag(kFlag_DestroyPending);
    tbEnv* env = GetEnv();
    if (!explode || !env) return;
    const tbVector3 glass = GetPosition() + MakeFacingVector(-0.1f, 0.0f);
    const tbVector3 centre = GetPosition() + tbVector3(0.0f, 0.6f, 0.0f);
    const int32 index = m_core.GetAttackPlayerIndex();
    switch (m_power) {
        case 2: {
            DebrisEffect::SpawnSmallBurst(env, glass);
            Explosion::PlayEvent(m_sound, kBtVudiPotionSoundChain);
            auto* chain = new (std::nothrow) ExplosionChain(env, centre, index, true);
            if (!chain) return;
            chain->GetCombat().SetAttackMask(m_core.GetAttackMask());
            chain->GetCombat().GetAttackData().AddFlags(0, kBtVudiPotionChainHighFlag);
            if (m_reflected) chain->AddComponent(new PotionHazardTag(), true);
            if (HasFlag(kFlag_UnscaledTime)) chain->SetFlag(kFlag_UnscaledTime);
            // The chain's core blast is hers only while she is there to keep it.
            if (auto* owner = dynamic_cast<btPlayer*>(m_owner.Get()))
                chain->SetTracker(owner, &owner->GetObjectRefs().GetChainExplosions());
            env->AddActor(chain);
            return;
        }
        case 1:
            DebrisEffect::SpawnSmallBurst(env, glass);
            Explosion::PlayEvent(m_sound, kBtVudiPotionSoundSeries);
            {
                ExplosionPatternDef series(env, centre, kBtVudiPotionSeriesType);
                series.playerIndex = index;
                series.tiers = kBtVudiPotionSeriesTiers;
                Explosion::SpawnSeries(series);
            }
            return;
        default: DebrisEffect::SpawnPotionBurst(env, glass); return;
    }
}

uint32 btVudiPotion::GetHitFlags(const AttackData& attack) { return HitFlagsFor(attack.GetType()); }

void btVudiPotion::OnKilled(const AttackData& hit) {
    if (!Reflects(hit.GetType())) {
        Burst(true);
        return;
    }
    // Struck back: it bursts no more of old age than a fresh one, for the striker's side.
    m_core.SetDead(false);
    if (!m_armed) {
        Arm(kBtVudiPotionStruckDepth);
        m_armed = true;
    }
    m_age = 0.0f;
    AttackData& own = m_core.GetAttackData();
    own.AddFlags(kReflectedFlag);
    m_reflected = true;
    const uint32 mask = m_core.GetAttackMask();
    const uint32 sides = mask & 0x6u;
    if (sides == 0x2u || sides == 0x4u) m_core.SetAttackMask((mask & ~0x6u) | (sides ^ 0x6u));
    const gkEnv* screen = dynamic_cast<const gkEnv*>(GetEnv());
    if (screen && hit.IsFromPlayer()) {
        if (const auto* striker = dynamic_cast<const Player*>(screen->GetPlayer(hit.GetPlayerIndex()))) {
            m_core.RemoveAttackMask(striker->GetTeamMask() | 1u);
            m_core.AddAttackMask(striker->GetAttackMask() | (mask & 0x14u));
        }
    }
    const f32 kx = hit.GetKnockbackDir().x;
    if (kx < 0.0f) {
        FaceLeft();
    } else if (kx > 0.0f) {
        FaceRight();
    }
    if (m_body) {
        m_body->SetVelocity(ReflectVelocity(hit.GetType(), hit.GetKnockbackDir()));
        if (hit.GetType() == 5 && hit.GetKnockbackDir().y > 0.0f) SetGravity(0.0f);
    }
    const int32 index = hit.IsFromPlayer() ? hit.GetPlayerIndex() : -1;
    m_core.SetAttackPlayerIndex(index);
    own.SetPlayerIndex(index);
    if (m_body) m_body->SetUserIndex(index);
}

void btVudiPotion::OnAttackLanded(CombatCore* target, uint32 flags) {
    if (m_fizzled) return;
    const tbActor* struck = target ? target->GetOwnerEntity() : nullptr;
    if ((flags & kBtVudiPotionBlockFlags) == 0 || (struck && struck->GetTypeKey() == kBtVudiPotionSandBlock)) {
        Burst(true);
        return;
    }
    AttackData& own = m_core.GetAttackData();
    if (own.HasFlags(kSurvivesBlockFlag)) {
        own.RemoveFlags(kSurvivesBlockFlag);
    } else {
        m_age = 0.0f;
        m_core.SetAttackMask(0);
        m_core.SetDefenseMask(0);
        if (m_body) m_body->SetCollisionFilter(0, 0);
        m_fizzled = true;
    }
    if (m_body) m_body->SetVelocity(tbVector3(0.0f, kBtVudiPotionPopSpeed, 0.0f));
    SetGravity(kBtVudiPotionPopGravity);
}

void btVudiPotion::OnBattleOver() { AnimEffect::PuffAway(*this); }
