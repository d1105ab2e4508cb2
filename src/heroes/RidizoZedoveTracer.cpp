#include "heroes/RidizoZedoveTracer.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "effects/Explosion.h"
#include "framework/SessionManager.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr AttackDef kTracerAttack = {1.0f, 100.0f, {0.25f, 0.75f, 0.0f}, 0, 2, 0.0f, 1.0f, 0x2002, nullptr, 0.0f};
constexpr f32 kHalfFallback = 0.3f;
constexpr f32 kAirFallTime = 0.2f;
constexpr f32 kSpeedCap = 30.0f;
constexpr f32 kRunnerStopAge = 0.4f;
constexpr f32 kRunnerLife = 1.1f;
constexpr f32 kCrawlerLife = 3.0f;
constexpr f32 kRidizoZedoveTracerStuckLimit = 0.25f;
constexpr uint8 kMaxBlasts = 2;
constexpr uint8 kBlastsStopped = 10;
constexpr f32 kBlastInterval = 0.1166667f;
constexpr int32 kRidizoZedoveTracerBlastExplosion = 6;
// A quarter turn a hair short of the exact one, as the tracer has always turned.
constexpr f32 kTracerQuarterTurn = 1.5707963f;
constexpr int32 kRidizoZedoveTracerFlag_ExplosionsHitPlayers = 217;

}  // namespace

constexpr f32 RidizoZedoveTracer::kGravity[2];

RidizoZedoveTracer::RidizoZedoveTracer(tbEnv* env, const tbVector3& position, const tbVector3& direction,
                                       const tbVector3& hint, int32 kind, int32 playerIndex)
    : tbActor(env, nullptr), m_direction(direction), m_combat(this), m_kind(kind == 1 ? 1 : 0) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OutsideView);
    m_blastTimer = 1.0f / 15.0f;

    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kBundle);
    m_anim->PlaySequence("floorCrawl", -1, (direction.x < 0.0f || direction.y < 0.0f) ? -1.0f : 1.0f, false);
    m_anim->SetFollowTarget(&GetTransform(), 5);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, m_spriteDepth));
    AddComponent(m_anim, true);

    SetPosition(position);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbVector3 half(kHalfFallback, kHalfFallback, 1.0f);
        if (m_anim->HasNode("world_collision")) {
            m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").Priority(5).HalfExtentsOut(&half));
        }
        if (!m_body) {
            tbLog("RidizoZedoveTracer: \"%s\" has no \"world_collision\" box; the tracer takes a box of %.1f\n",
                  kBundle, kHalfFallback);
            m_body = tbPhysicsUtils::CreateCharacterBody(
                world, this, tbCharacterBodyDef(position - tbVector3(0.0f, half.y, 0.0f), half).Priority(5));
        }
        if (m_body) {
            m_body->SetCollisionFilter(0, kBodyMask);
            m_body->m_stopOnLanding = 0;
            m_body->m_stopAtCeiling = 0;
            AttachPhysicsComponent(m_body, true);
        }
        m_sensor = tbPhysicsUtils::CreateBoxComponent(position, half, world, reinterpret_cast<intptr_t>(this), false);
        if (m_sensor) {
            m_sensor->SetCollisionFilter(0, kPhysCategory_Kill);
            m_sensor->SetContactListener(this);
            AddComponent(m_sensor, true);
        }
    }
    SetPosition(position);
    m_prevPosition = position;

    m_combat.Init(env, m_anim, 0.0f, 0, 6);
    m_combat.SetOwnerEntity(this);
    m_combat.SetAttack(kTracerAttack);
    m_combat.GetAttackData().SetAttacker(this);
    m_combat.SetAttackPlayerIndex(playerIndex);
    AddComponent(&m_combat, false);

    const f32 g = kGravity[m_kind];
    if (m_kind == 1) {
        m_speed = kRunnerSpeed;
        m_anim->SetVisible(false);
        m_combat.SetAttackEnabled(false);
    } else {
        m_hint = hint;
    }
    SetVelocity(direction.x * m_speed, direction.y * m_speed);
    m_turned = false;
    if (m_kind == 0) {
        if (hint.x != 0.0f)
            SetGravity(g * hint.x, 0.0f);
        else if (hint.y <= -1.0f || (hint.x == 0.0f && hint.y == 0.0f)) {
            SetGravity(0.0f, -g);
            SetVelocity(GetVelocity().x, 1.0f);
            m_turned = false;
        } else if (hint.y != 0.0f)
            SetGravity(0.0f, g * hint.y);
    } else {
        if (hint.x != 0.0f)
            SetGravity(4.0f * hint.x, 0.0f);
        else if (hint.y <= -1.0f || (hint.x == 0.0f && hint.y == 0.0f))
            SetGravity(0.0f, -80.0f);
        else if (hint.y != 0.0f)
            SetGravity(0.0f, 4.0f * hint.y);
    }
}

RidizoZedoveTracer::~RidizoZedoveTracer() { RemoveComponent(&m_combat); }

tbVector3 RidizoZedoveTracer::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

tbVector3 RidizoZedoveTracer::GetGravityVector() const { return m_body ? m_body->m_acceleration : tbVector3(); }

void RidizoZedoveTracer::SetVelocity(f32 x, f32 y) {
    if (m_body) m_body->SetVelocity(tbVector3(x, y, 0.0f));
    m_turned = true;
}

void RidizoZedoveTracer::SetGravity(f32 x, f32 y) {
    if (!m_body) return;
    tbVector3& g = m_body->m_acceleration;
    if (g.x != x || g.y != y || g.z != 0.0f) {
        g.x = x;
        g.y = y;
    }
}

void RidizoZedoveTracer::AddSpriteDepth(f32 offset) {
    m_spriteDepth += offset;
    const tbVector3& o = m_anim->GetOffset();
    m_anim->SetOffset(tbVector3(o.x, o.y, o.z + offset));
}

void RidizoZedoveTracer::Update(float dt) {
    m_age += dt;
    m_blastTimer -= dt;
    if (m_body) m_body->SetPosition(GetPosition());
    if (m_sensor) m_sensor->SetPosition(GetPosition());

    if (m_kind == 1) {
        SpawnBlast();
        if (m_age >= kRunnerStopAge && m_body) {
            m_body->SetVelocity(tbVector3());
            m_body->m_acceleration = tbVector3();
        }
    } else if (m_body) {
        if (!m_body->HasContact()) {
            m_airTime += dt;
            if (m_airTime > kAirFallTime) SetGravity(0.0f, -kGravity[0]);
        } else {
            m_hint = tbVector3();
            m_airTime = 0.0f;
        }
        tbVector3 v = m_body->GetVelocity();
        v.x = v.x > kSpeedCap ? kSpeedCap : (v.x < -kSpeedCap ? -kSpeedCap : v.x);
        v.y = v.y > kSpeedCap ? kSpeedCap : (v.y < -kSpeedCap ? -kSpeedCap : v.y);
        m_body->SetVelocity(v);
    }
    if (m_body && !(m_kind == 1 && m_age >= kRunnerStopAge)) Crawl();

    if (m_age >= (m_kind == 1 ? kRunnerLife : kCrawlerLife)) SetFlag(kFlag_DestroyPending);
    if (m_kind == 0 && m_body && m_body->IsOnGround() && m_body->IsTouchingCeiling()) SetFlag(kFlag_DestroyPending);

    tbActor::Update(dt);
    const tbVector3 at = GetPosition();
    if (m_movedOnce && at.x == m_prevPosition.x && at.y == m_prevPosition.y && at.z == m_prevPosition.z) {
        m_stuckTime += dt;
        if (m_stuckTime > kRidizoZedoveTracerStuckLimit) {
            if (m_kind == 1)
                m_blastCount = kBlastsStopped;
            else
                SetFlag(kFlag_DestroyPending);
        }
    }
    m_movedOnce = true;
    m_prevPosition = at;
}

void RidizoZedoveTracer::Crawl() {
    const f32 g = kGravity[m_kind];
    const f32 s = m_speed;
    tbPhysicsCharacterBox2D& b = *m_body;
    const tbVector3 gravity = b.m_acceleration;
    const tbVector3 v = b.GetVelocity();
    if (gravity.y < -g) {
        if (b.IsOnGround()) SetGravity(0.0f, -g);
        return;
    }
    m_turned = false;
    // Over a floor edge: down the face below.
    if (!b.IsOnGround() && b.WasOnGround() && gravity.y < 0.0f) {
        SetGravity(v.x >= 0.0f ? -g : g, 0.0f);
        SetVelocity(0.0f, -s);
    }
    // A wall on the left.
    if (!m_turned && b.IsTouchingWallLeft()) {
        SetGravity(-g, 0.0f);
        if (gravity.y < 0.0f)
            SetVelocity(0.0f, s);
        else if (gravity.y > 0.0f)
            SetVelocity(0.0f, -s);
    }
    // On the ground.
    if (!m_turned && b.IsOnGround()) {
        SetGravity(0.0f, -kLandingGravity);
        if (gravity.x > 0.0f)
            SetVelocity(-s, 0.0f);
        else if (gravity.x < 0.0f)
            SetVelocity(s, 0.0f);
    }
    // A wall on the right.
    if (!m_turned && b.IsTouchingWallRight()) {
        SetGravity(g, 0.0f);
        if (gravity.y < 0.0f)
            SetVelocity(0.0f, s);
        else if (gravity.y > 0.0f)
            SetVelocity(0.0f, -s);
    }
    // The ceiling.
    if (!m_turned && b.IsTouchingCeiling()) {
        SetGravity(0.0f, g);
        if (gravity.x > 0.0f)
            SetVelocity(-s, 0.0f);
        else if (gravity.x < 0.0f)
            SetVelocity(s, 0.0f);
    }
    const bool none = !b.HasContact();
    const tbVector3 g2 = b.m_acceleration;
    const bool movingUp = b.GetVelocity().y > 0.0f;
    // Round the end of a left wall.
    if (none && !b.IsTouchingWallLeft() && (b.WasTouchingWallLeft() || m_hint.x == -1.0f)) {
        SetGravity(0.0f, (g2.x >= 0.0f || movingUp) ? -g : g);
        SetVelocity(-s, 0.0f);
    }
    // Round the end of a right wall.
    if (none && !b.IsTouchingWallRight() && (b.WasTouchingWallRight() || m_hint.x == 1.0f)) {
        SetGravity(0.0f, (g2.x <= 0.0f || movingUp) ? -g : g);
        SetVelocity(s, 0.0f);
    }
    // Round the end of a ceiling.
    if (none && !b.IsTouchingCeiling() && (b.WasTouchingCeiling() || m_hint.y == 1.0f)) {
        SetGravity(b.GetVelocity().x >= 0.0f ? -g : g, 0.0f);
        SetVelocity(0.0f, s);
    }
}

void RidizoZedoveTracer::SpawnBlast() {
    if (!m_body) return;
    const tbVector3 gravity = m_body->m_acceleration;
    if (gravity.y < 0.0f && m_body->IsTouchingAnyWall()) SetFlag(kFlag_DestroyPending);
    if (m_blastTimer > 0.0f || m_blastCount >= kMaxBlasts) return;
    tbVector3 at = GetPosition() - tbVector3(0.0f, 0.4f, 0.0f);
    f32 rotation = 0.0f;
    if (gravity.x > 0.0f) {
        rotation = kTracerQuarterTurn;
        at = GetPosition() + tbVector3(0.4f, 0.0f, 0.0f);
    } else if (gravity.x < 0.0f) {
        rotation = -kTracerQuarterTurn;
        at = GetPosition() - tbVector3(0.4f, 0.0f, 0.0f);
    } else if (gravity.y > 0.0f) {
        rotation = kPi;
        at = GetPosition() + tbVector3(0.0f, 0.6f, 0.0f);
    }
    Explosion* blast =
        Explosion::AddToScreen(GetEnv(), at, kRidizoZedoveTracerBlastExplosion, 0.0f, m_combat.GetAttackPlayerIndex());
    if (blast) {
        Explosion::Request& r = blast->GetRequest();
        r.knockback = tbVector3(m_combat.GetAttackData().GetKnockbackDir().x, 0.0f, 0.0f);
        r.attackId = m_combat.GetAttackData().GetId();
        r.hitFlags = 0x2000400;
        r.damage = 1.0f;
        r.damageTimeout = 1.0f / 3.0f;
        r.depthOffset = m_spriteDepth - 0.7f;
        r.rotation = rotation;
        r.scale = RidizoZedoveBomb::GetModifierScale();
        if (g_sessionManager.IsFlagSet(kRidizoZedoveTracerFlag_ExplosionsHitPlayers)) r.attackMaskAdd |= 1u;
        blast->SetTypeKey(kBlastTypeKey);
    }
    ++m_blastCount;
    m_blastTimer = kBlastInterval;
}

void RidizoZedoveTracer::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    SetFlag(kFlag_DestroyPending);
}

void RidizoZedoveTracer::OnCollision(const tbCollisionContact& contact) {
    if (m_combat.IsDead()) return;
    if (!contact.other || contact.self != m_sensor) return;
    if (contact.other->GetCategoryBits() & (kPhysCategory_Kill | kPhysCategory_Hazard)) SetFlag(kFlag_DestroyPending);
}
