#include "enemies/Projectile.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/gkAttackListener.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "effects/SpakEffect.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/HealthOrb.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kProjectileFrontDepth = -5.0f, kProjectileDepth = 0.7f;
// The follow-up effects chosen by the attack's sub-kind, and the spark rows they show.
constexpr int32 kFollowUp_Spark = 7, kFollowUp_SparkAhead = 18;
constexpr int32 kFollowUpSparkRow = 4, kFollowUpAheadSparkRow = 22;
constexpr f32 kReflectedLifetime = 1.5f;
constexpr f32 kReflectSpeed = 1.25f;
constexpr int32 kProjectileSound_Bounce = 311;

bool IsHeroAttack(int32 type, bool battle) {
    switch (type) {
        case 1:
        case 33:
        case 26:
        case 27:
        case 5:
        case 59:
        case 44: return true;
        case 4: return battle;
        default: return false;
    }
}

}  // namespace

Projectile::Projectile(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const ProjectileParams& params)
    : tbActor(env, nullptr), m_combat(this), m_flags(params.flags), m_endFlags(params.endFlags),
      m_lifetime(params.lifetime), m_velocity(velocity), m_hitSound(params.hitSound), m_explosion(params.explosion),
      m_palette(params.palette) {
    SetTypeKey(kTypeKey);
    const tbVector3 start = position + tbVector3(0.0f, params.size.y, 0.0f);
    if (!(m_endFlags & kEnd_NoBody)) {
        if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
            m_body = tbPhysicsUtils::CreateBoxBody(
                world, this,
                tbBoxBodyDef(position, params.size).Filter(params.collisionCategory, params.collisionMask));
            if (m_body) {
                m_body->SetContactListener(this);
                m_body->SetLinearVelocity(velocity);
                AttachPhysicsComponent(m_body, true);
            }
        }
    }
    m_depth = (m_flags & kFlag_Front) ? kProjectileFrontDepth : kProjectileDepth;
    m_pAnim = new tbAnimComponent(&passWorld);
    if (params.anbPath) m_pAnim->SetAnimResource(params.anbPath, params.paletteObject);
    if (params.animName) m_pAnim->PlaySequence(params.animName, (m_flags & kFlag_LoopOnce) ? 1 : -1, 1.0f, true);
    if (params.palette >= 0 && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(params.palette, true));
    }
    m_pAnim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_pAnim->SetOffset(tbVector3(0.0f, 0.0f, m_depth));
    AddComponent(m_pAnim, true);

    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    AttackDef attack = params.attack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(params.attackMask);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    if (m_flags & (kFlag_EndOnHeroAttacks | kFlag_PassType5)) m_combat.SetDefenseMask(4);
    if (velocity.x < 0.0f) FaceLeft();
    if (m_hitSound >= 0) {
        m_sound = new tbSoundComponent();
        AddComponent(m_sound, true);
    }
    SetPosition(start);
}

Projectile::~Projectile() { RemoveComponent(&m_combat); }

bool Projectile::IsBattle() const { return PickupUtil::IsBattleScreen(GetEnv()); }

void Projectile::PlayHitSound() { PickupUtil::PlaySound(m_sound, m_hitSound); }

void Projectile::SetAttackId(int32 id) { m_combat.GetAttackData().SetId(id); }

void Projectile::StartOutro() {
    m_outro = true;
    m_pAnim->PlaySequence("projectileOutro", 1, 1.0f, true);
    if (m_body) m_body->SetLinearVelocity(tbVector3());
}

void Projectile::Update(float dt) {
    if (m_lifetime > 0.0f) {
        m_lifetime -= dt;
        if (m_lifetime <= 0.0f) {
            m_lifetime = 0.0f;
            m_pAnim->GetRenderObject().m_addColour = 0;
            if (m_flags & kFlag_Outro) {
                m_outro = true;
                m_pAnim->PlaySequence("projectileOutro", 1, 1.0f, true);
                if ((m_flags & kFlag_OutroHalfSpeed) && m_body)
                    m_body->SetLinearVelocity(m_body->GetLinearVelocity() * 0.5f);
            } else {
                End();
            }
        }
    } else if ((m_flags & (kFlag_Outro | kFlag_LoopOnce)) &&
               PickupUtil::IsSequenceDone(m_pAnim, m_outro ? "projectileOutro" : nullptr)) {
        End();
    }
    if (m_body && !IsDestroyPending()) {
        if ((m_flags & kFlag_StopOnLanding) && m_body->IsOnGround()) {
            if (tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->AddShake(4.0f, 0.3f);
            m_body->SetCollisionFilter(0, 0);
            m_body->SetLinearVelocity(tbVector3(0.0f, 14.0f, 0.0f));
        }
        if ((m_endFlags & kEnd_OnLanding) && m_body->IsOnGround()) End();
        if ((m_endFlags & kEnd_SplitLightning) && m_body->IsTouchingAnyWall()) {
            SplitLightning(m_body->GetLinearVelocity().x < 0.0f ? -1.0f : 1.0f);
        }
    }
    tbActor::Update(dt);
}

void Projectile::End() {
    if (IsDestroyPending()) return;
    if (m_endCallback) m_endCallback(this, m_endUser);
    if (!(m_flags & kFlag_SilentEnd) && GetEnv()) {
        if (m_flags & kFlag_FollowUp) {
            const int32 subKind = m_combat.GetAttackData().GetSubKind();
            if (subKind == kFollowUp_Spark) {
                // The spark sits at the projectile's own depth, so it is not hidden behind it.
                auto* spark = new SpakEffect(GetEnv(), GetPosition(), ApplyFacing(1.0f), kFollowUpSparkRow, 0.0f);
                if (tbAnimComponent* anim = spark->GetAnim()) {
                    tbVector3 offset = anim->GetOffset();
                    offset.z = m_depth;
                    anim->SetOffset(offset);
                }
                GetEnv()->AddActor(spark);
            } else if (subKind == kFollowUp_SparkAhead) {
                const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(0.7f), 0.0f, 0.0f);
                GetEnv()->AddActor(new SpakEffect(GetEnv(), at, ApplyFacing(1.0f), kFollowUpAheadSparkRow, 0.0f));
            } else if (subKind == 9) {
                DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
            } else if (subKind == 14 || subKind == 15) {
                // The arrow's spark flies on a moment from the point it ended at.
                ProjectileParams params;
                params.anbPath = "battle/btTospel.anb";
                params.animName = subKind == 15 ? "arrowSpakAngle" : "arrowSpakForward";
                params.palette = m_palette;
                params.lifetime = 0.25f;
                params.endFlags = kEnd_NoBody;
                params.flags = kFlag_SilentEnd;
                const tbVector3 at = GetPosition() + tbVector3(ApplyFacing(0.7f), subKind == 15 ? -0.7f : 0.0f, 0.0f);
                auto* spark = new Projectile(GetEnv(), at, tbVector3(), params);
                if (IsFacingLeft()) spark->FaceLeft();
                GetEnv()->AddActor(spark);
            } else if (subKind != 0) {
                tbLog("Projectile: the follow-up of sub-kind %d comes with the heroes' shots\n", subKind);
            }
        } else if (m_endFlags & kEnd_Debris) {
            DebrisEffect::SpawnSmallBurst(GetEnv(), GetPosition() + tbVector3(ApplyFacing(0.1f), 0.0f, 0.0f));
        } else {
            GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), 0, IsFacingLeft()));
        }
    }
    SetFlag(kFlag_DestroyPending);
}

void Projectile::SpawnExplosion() {
    if (m_exploded || m_explosion < 0 || m_explosion > 34 || !GetEnv()) return;
    m_exploded = true;
    GetEnv()->AddActor(
        new Explosion(GetEnv(), ExplosionDef(GetPosition(), m_explosion).Player(m_combat.GetAttackPlayerIndex())));
}

uint32 Projectile::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 28 && (m_flags & kFlag_IgnoreType28)) return 0;
    const uint32 defense = m_combat.GetDefenseMask();
    if (AttackTypeMatches(defense, attack)) return (type == 4 && (m_endFlags & 0x8)) ? 65u : 0u;
    const bool high20 = attack.HasFlags(0, 0x20);
    if (type == 57 || high20) return 0;
    if (type == 5 && (m_flags & kFlag_PassType5)) return 257;
    if ((type == 26 || type == 27) && (m_flags & kFlag_OrbOnDash)) return 1;
    if ((m_flags & kFlag_TeamOnly) && (type == 2 || type == 19)) {
        if (!(defense & kTeamBits) || !attack.GetSourceShape()) return 1;
        return 0;
    }
    const uint32 struck = (m_endFlags & kEnd_FlippedPuff) ? 65u : 1u;
    const bool battle = IsBattle();
    if ((m_flags & kFlag_EndOnHeroAttacks) && IsHeroAttack(type, battle)) return struck;
    if (battle && (type == 34 || type == 35) && !high20) return struck;
    return 0;
}

void Projectile::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void Projectile::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    const bool battle = IsBattle();
    if ((m_flags & kFlag_OrbOnDash) && (type == 26 || type == 27)) {
        const tbVector3 at =
            GetPosition() + tbVector3(tbRandom::Range(-0.5f, 0.5f), 0.5f + tbRandom::Range(-1.0f, 1.0f), 0.0f);
        GetEnv()->AddActor(new HealthOrb(GetEnv(), at, HealthOrb::kKind_SmallDarkness));
        return;
    }
    if ((m_flags & kFlag_TeamOnly) && (type == 2 || type == 19)) {
        End();
        return;
    }
    if ((m_flags & kFlag_EndOnHeroAttacks) &&
        (type == 1 || type == 33 || type == 26 || type == 44 || (type == 5 && !(m_flags & kFlag_PassType5)) ||
         type == 59 || (battle && (type == 4 || type == 34 || type == 35)))) {
        End();
        return;
    }
    // Reflected: it now strikes the other side, for the striking player.
    AttackData& own = m_combat.GetAttackData();
    own.AddFlags(0x80000);
    PlayHitSound();
    const uint32 mask = m_combat.GetAttackMask();
    if ((mask & 3u) == 1u) {
        m_combat.SetAttackMask((mask & ~3u) | 2u);
    } else if ((mask & 3u) == 2u) {
        m_combat.SetAttackMask((mask & ~3u) | 1u);
    }
    gkEnvPlayer* striker = battle ? PickupUtil::FindPlayerOf(attack.GetAttacker()) : nullptr;
    if (striker && attack.IsFromPlayer()) {
        // A fighter's reflection strikes for the fighter, and lives long enough to get anywhere.
        CombatCore& core = static_cast<Player*>(striker)->GetCombat();
        const uint32 team = core.GetDefenseMask() & kTeamBits;
        const uint32 old = m_combat.GetAttackMask();
        m_combat.SetAttackMask((old & ~(team | 1u)) | core.GetAttackMask() | (old & 6u));
        if (m_lifetime > 0.0f && m_lifetime < kReflectedLifetime) m_lifetime = kReflectedLifetime;
    }
    const bool right = attack.GetKnockbackDir().x >= 0.0f;
    if (right) {
        FaceRight();
    } else {
        FaceLeft();
    }
    if (m_body) {
        tbVector3 v = m_body->GetLinearVelocity();
        v.x = (right ? 1.0f : -1.0f) * kReflectSpeed * std::fabs(v.x);
        m_body->SetLinearVelocity(v);
    }
    m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
}

void Projectile::OnKilled(const AttackData& attack) {
    SpawnExplosion();
    OnDamaged(attack);
}

void Projectile::OnAttackLanded(CombatCore* target, uint32 flags) {
    if ((flags & 0x2000) && (m_flags & kFlag_SubWeapon)) {
        m_combat.SetAttackMask(0);
        if (m_body) {
            const tbVector3 v = m_body->GetLinearVelocity();
            m_body->SetLinearVelocity(tbVector3(-0.5f * v.x, 12.0f, 0.0f));
        }
        PickupUtil::PlaySound(m_sound, kProjectileSound_Bounce);
    }
    if (flags & 0x200) ++m_killCount;
    PlayHitSound();
    tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if ((m_endFlags & kEnd_IgnoreType425) && owner && owner->GetTypeKey() == 425 && !(flags & 0x80000)) return;
    if ((m_flags & kFlag_StopOnHit) && (flags & 3u)) {
        if (m_body) m_body->SetLinearVelocity(tbVector3());
        m_combat.SetAttackEnabled(false);
        return;
    }
    if (((m_flags & kFlag_EndOnDamageHit) && (flags & 1u)) || ((m_flags & kFlag_EndOnProtectHit) && (flags & 2u)) ||
        (flags & 0x4000)) {
        if ((m_flags & kFlag_SubWeapon) && IsBattle() && owner && owner->GetTypeKey() == 362) return;
        SpawnExplosion();
        if (m_flags & kFlag_Outro) {
            StartOutro();
        } else {
            End();
        }
        return;
    }
    if ((m_flags & kFlag_StopOnLanding) && owner && owner->GetTypeKey() == 404 && m_body) {
        const f32 away = GetPosition().x < owner->GetPosition().x ? -1.0f : 1.0f;
        m_body->SetLinearVelocity(tbVector3(away * tbRandom::Range(5.0f, 17.0f), 34.0f, 0.0f));
    }
}

void Projectile::OnBattleOver() {
    if (!IsBattle()) return;
    m_pAnim->SetVisible(false);
    End();
}

void Projectile::OnCollision(const tbCollisionContact& contact) {
    (void)contact;
    if (m_flags & kFlag_StopOnLanding) return;
    SpawnExplosion();
    if (m_flags & kFlag_Outro) {
        StartOutro();
    } else {
        End();
    }
}

void Projectile::SplitLightning(f32 direction) {
    m_endFlags &= ~kEnd_SplitLightning;
    if (!GetEnv()) return;
    const f32 vx = m_body ? std::fabs(m_body->GetLinearVelocity().x) : std::fabs(m_velocity.x);
    const AttackData& parent = m_combat.GetAttackData();
    ProjectileParams params;
    params.anbPath = "objects/lightningBall.anb";
    params.animName = "lightningBallSmall";
    params.flags = 12;
    params.lifetime = 0.5f;
    params.size = tbVector3(0.4f, 0.4f, 0.5f);
    params.attackMask = m_combat.GetDefenseMask();
    params.attack.m_damage = parent.GetDamage();
    params.attack.m_force = parent.GetForce();
    params.attack.m_knockbackDir = parent.GetKnockbackDir();
    params.attack.m_knockbackDir.x = -params.attack.m_knockbackDir.x;
    params.attack.m_type = parent.GetType();
    const f32 ys[3] = {0.0f, -0.8f * vx, 0.8f * vx};
    for (f32 vy : ys) {
        auto* ball = new Projectile(GetEnv(), GetPosition() - tbVector3(0.0f, 0.4f, 0.0f),
                                    tbVector3(-direction * 0.8f * vx, vy, 0.0f), params);
        ball->SetCullMode(GetCullMode());
        GetEnv()->AddActor(ball);
    }
}

void Projectile::SetRotation(f32 angle) {
    if (m_pAnim) m_pAnim->SetAngle(angle);
    m_combat.SetShapesRotate(true);
}

tbVector3 Projectile::GetVelocity() const { return m_body ? m_body->GetLinearVelocity() : m_velocity; }

int32 Projectile::GetAttackPlayerIndex() const {
    return m_combat.GetAttackShape() ? m_combat.GetAttackData().GetPlayerIndex() : -1;
}
