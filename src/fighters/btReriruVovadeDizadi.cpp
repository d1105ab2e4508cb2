#include "fighters/btReriruVovadeDizadi.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimRenderObject.h"
#include "combat/AttackData.h"
#include "combat/gkAttackListener.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "fighters/btBoltOrb.h"
#include "fighters/btPlayer.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "versus/BattleSettings.h"
#include "world/tbGameCamera.h"

// Damage, force, knockback, sub-kind, attack type, invulnerability, damage timeout, hit flags.
const AttackDef btReriruVovadeDizadi::kAttack = {
    1.0f, 24.0f, {0.5f, 0.9f, 0.0f}, 0, 56, 0.083333336f, 0.8f, 0x20000000u | (uint64(1) << 32)};

namespace {

constexpr f32 kDizadiDepth = -2.75f, kDizadiSparkDepth = -2.77f;
constexpr uint32 kDizadiSolidMask = 0x82C7, kDizadiMaskBit = 32;
constexpr uint32 kDizadiTeamMask = 4;
constexpr f32 kDizadiDownThrowSpeed = -8.0f;
constexpr f32 kDizadiArmTime = 1.0f / 60.0f, kDizadiFirstHitTime = 0.05f;
constexpr uint64 kDizadiFirstHitFlag = 0x20000000u;
constexpr f32 kDizadiHoverWobble = 0.5f, kDizadiHoverRateY = 8.0f, kDizadiHoverRateX = 10.4f;
constexpr f32 kDizadiKnockedTime = 1.0f, kDizadiTargetKnockedTime = 0.083333336f;
constexpr f32 kDizadiKnockbackX = 0.5f;
constexpr uint32 kDizadiWallContact = 0x20;
constexpr int32 kDizadiTargetType = 425, kDizadiPassType = 351;
constexpr int32 kDizadiProjectileType = 2, kDizadiThrownType = 19, kDizadiStrongType = 4;
constexpr uint32 kDizadiBreakFlag = 0x80000, kDizadiKnockFlags = 0x4000 | 0x2, kDizadiOriginHit = 0x2;
constexpr uint32 kDizadiAnswerHit = 74, kDizadiAnswerProjectile = 10;
constexpr int32 kDizadiSoundKnock = 380, kDizadiSoundBounce = 373, kDizadiSoundCatch = 370;
constexpr f32 kDizadiQuarterTurn = 1.5707964f;
constexpr f32 kDizadiStillThreatTime = 0.25f;
const AttackDef kDizadiSparkAttack = {1.0f, 0.0f, {1.0f, 0.5f, 0.0f}, 0, 30, 0.0f, 0.5f, 0};

bool DizadiTypeIn(int32 type, std::initializer_list<int32> list) {
    for (int32 t : list) {
        if (t == type) return true;
    }
    return false;
}

}  // namespace

btReriruVovadeDizadi::btReriruVovadeDizadi(tbEnv* env, tbActor* owner, const tbVector3& position,
                                           const tbVector3& velocity, int32 mode, int32 palette)
    : tbActor(env, nullptr), m_state(this), m_core(this), m_owner(owner), m_mode(mode), m_hadOwner(owner != nullptr) {
    AddComponent(&m_state, false);
    m_speed = velocity.Length();
    m_direction = m_speed > 0.0f ? velocity * (1.0f / m_speed) : tbVector3(1.0f, 0.0f, 0.0f);
    const bool down = velocity.y <= kDizadiDownThrowSpeed;
    m_anim = btBoltOrb::SetUpBall(*this, kTypeKey, velocity.x, kBundle, down ? "bigDizadiDown" : "bigDizadi", -1);
    tbVector3 offset = m_anim->GetOffset();
    offset.z = kDizadiDepth;
    m_anim->SetOffset(offset);
    if (palette > 0 && PaletteManager::Exists())
        m_anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, true));

    tbVector3 start = position;
    auto* screen = dynamic_cast<gkEnv*>(env);
    tbPhysicsWorldComponent* world = screen ? screen->GetPhysicsWorld() : nullptr;
    tbVector3 half(0.8f, 0.8f, 1.0f);
    // Thrown with the arm inside a wall, it starts beside the thrower instead, behind it.
    if (world && owner && world->QueryShape(tbShape(position, half.x, half.y, half.z), kDizadiSolidMask, 0, false, 0))
        start = owner->GetPosition() - tbVector3(owner->ApplyFacing(kBlockedBack), 0.0f, 0.0f);
    SetPosition(start);
    if (world) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(start, m_anim, "world_collision_dizadi").Priority(5).HalfExtentsOut(&half));
        if (!m_body)
            m_body = tbPhysicsUtils::CreateCharacterBody(
                world, this, tbCharacterBodyDef(start - tbVector3(0.0f, half.y, 0.0f), half).Priority(5));
        if (m_body) {
            m_body->SetCollisionFilter(0, kDizadiSolidMask | kDizadiMaskBit);
            m_body->SetVelocity(velocity);
            m_body->m_acceleration = tbVector3();
            AttachPhysicsComponent(m_body, true);
        }
    }
    m_core.Init(env, m_anim, 1.0f, 0, 0);
    m_core.SetOwnerEntity(this);
    AddComponent(&m_core, false);
    AddComponent(&m_sound, false);
    m_state.SetState(kState_Active);
}

btReriruVovadeDizadi::~btReriruVovadeDizadi() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_core);
    RemoveComponent(&m_state);
}

void btReriruVovadeDizadi::OffsetStoredPositions(const tbVector3& offset) {
    if (m_anchorSet) m_anchor += offset;
}

tbVector3 btReriruVovadeDizadi::GetThreatVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

f32 btReriruVovadeDizadi::GetThreatTime() const {
    if (m_mode == kMode_Out && m_body && m_body->m_acceleration.x != 0.0f)
        return (0.0f - m_body->GetVelocity().x) / m_body->m_acceleration.x * 0.5f;
    return kDizadiStillThreatTime;
}

void btReriruVovadeDizadi::SetVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void btReriruVovadeDizadi::SetAcceleration(const tbVector3& a) {
    if (m_body) m_body->m_acceleration = a;
}

tbVector3 btReriruVovadeDizadi::HomeTarget() const {
    if (m_anchorSet) return m_anchor;
    const tbActor* owner = m_owner.Get();
    return owner ? owner->GetPosition() : GetPosition();
}

f32 btReriruVovadeDizadi::InvulnerabilityAgainst(const CombatCore* target) const {
    const tbActor* other = target ? target->GetOwnerEntity() : nullptr;
    return other && other->GetTypeKey() == kDizadiTargetType ? kDizadiTargetKnockedTime : kDizadiKnockedTime;
}

uint32 btReriruVovadeDizadi::GetHitFlags(const AttackData& attack) {
    const auto* thrower = dynamic_cast<const btPlayer*>(m_owner.Get());
    if (thrower && attack.GetAttacker() == thrower) return 0;
    const int32 type = attack.GetType();
    if (DizadiTypeIn(type, {46, 47, 57})) return 0;
    if (AttackTypeMatches(m_core.GetDefenseMask(), attack)) return type == kDizadiStrongType ? kDizadiAnswerHit : 0;
    if (type == kDizadiProjectileType) return kDizadiAnswerProjectile;
    return attack.GetPlayerIndex() < 0 ? 0 : kDizadiAnswerHit;
}

void btReriruVovadeDizadi::BeginHoming() {
    m_mode = kMode_Home;
    m_modeTime = 0.0f;
    m_homeSpeed = 0.0f;
    m_homeAcceleration = m_speed * 0.5f;
    m_homeMaximum = kHomeMaximum;
    m_speed = 0.0f;
    SetVelocity(tbVector3());
    SetAcceleration(tbVector3());
}

void btReriruVovadeDizadi::Wobble(int32 loops) {
    if (m_anim->HasSequence("bigDizadiWobble")) m_anim->PlaySequence("bigDizadiWobble", loops, 1.0f, true);
}

void btReriruVovadeDizadi::Knock(f32 invulnerable, bool sound) {
    if (sound) Explosion::PlayEvent(m_sound, kDizadiSoundKnock);
    m_struck = true;
    m_core.SetInvulnerableTime(invulnerable);
    m_core.SetAttackMask(0);
    m_core.SetDefenseMask(0);
    if (tbEnv* env = GetEnv()) {
        auto* spark = new (std::nothrow) SpakEffect(env, GetPosition(), ApplyFacing(1.0f), 0, 0.0f);
        if (spark) {
            if (tbAnimComponent* look = spark->GetAnim()) look->SetOverridePalette(m_anim->GetOverridePalette());
            env->AddActor(spark);
        }
    }
    Wobble(-1);
}

void btReriruVovadeDizadi::OnAttackLanded(CombatCore* target, uint32 flags) {
    const tbActor* other = target ? target->GetOwnerEntity() : nullptr;
    const int32 ownType = target ? target->GetAttackData().GetType() : -1;
    if (ownType == kDizadiProjectileType || ownType == kDizadiThrownType ||
        (other && other->GetTypeKey() == kDizadiPassType)) {
        m_core.SetInvulnerableTime(0.0f);
        return;
    }
    const bool homing = m_mode == kMode_Home;
    if (flags & kDizadiBreakFlag) {
        if (homing) {
            if (!m_struck) Knock(InvulnerabilityAgainst(target), false);
        } else {
            Knock(InvulnerabilityAgainst(target), true);
            BeginHoming();
        }
    } else if ((flags & kDizadiKnockFlags) && !homing) {
        Knock(kDizadiKnockedTime, true);
        BeginHoming();
    }
}

void btReriruVovadeDizadi::OnInvulnerabilityHit(const AttackData& attack) {
    if (AttackTypeMatches(m_core.GetDefenseMask(), attack)) return;
    if (attack.GetType() == kDizadiProjectileType || attack.GetType() == kDizadiThrownType) {
        m_core.SetInvulnerableTime(0.0f);
        return;
    }
    Knock(kDizadiKnockedTime, true);
    if (m_mode != kMode_Home) BeginHoming();
}

void btReriruVovadeDizadi::OnBattleOver() {
    auto* screen = dynamic_cast<gkEnv*>(GetEnv());
    if (!screen || !screen->IsModeBattle()) return;
    RequestState(kState_Gone);
    m_anim->SetVisible(false);
}

void btReriruVovadeDizadi::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Active:
            m_core.AddAttackMask(kDizadiTeamMask);
            m_core.AddDefenseMask(kDizadiTeamMask);
            m_core.SetAttack(kAttack);
            m_core.GetAttackData().SetAttacker(this);
            m_core.SetAttackEnabled(false);
            break;
        case kState_Gone:
            if (tbEnv* env = GetEnv()) {
                auto* puff = new (std::nothrow) AnimEffect(env, GetPosition(), 0, false);
                if (puff) {
                    if (!m_anim->IsVisible() && puff->GetAnim()) puff->GetAnim()->SetVisible(false);
                    env->AddActor(puff);
                }
            }
            m_anim->SetVisible(false);
            m_core.SetAttackMask(0);
            m_core.SetDefenseMask(0);
            break;
        case kState_Caught:
            m_core.SetAttackMask(0);
            m_core.SetDefenseMask(0);
            break;
        default: break;
    }
}

void btReriruVovadeDizadi::ThrowSpark(const tbVector3& at, f32 angle) {
    tbEnv* env = GetEnv();
    if (!env || !tbFileReader::IsAvailable("effects/downThrustSpak.anb")) return;
    ProjectileParams params;
    params.anbPath = "effects/downThrustSpak.anb";
    params.animName = "blockBreakZVK";
    params.attackMask = m_core.GetAttackMask();
    params.size = tbVector3(1.0f, 1.0f, 0.0f);
    params.lifetime = 0.26666668f;
    params.flags = Projectile::kFlag_SilentEnd;
    params.attack = kDizadiSparkAttack;
    auto* spark = new (std::nothrow) Projectile(env, at, tbVector3(), params);
    if (!spark) return;
    if (IsFacingLeft()) spark->FlipFacing();
    if (tbAnimComponent* look = spark->GetAnim()) {
        look->SetAngle(angle);
        tbVector3 offset = look->GetOffset();
        offset.z = kDizadiSparkDepth;
        look->SetOffset(offset);
    }
    if (const auto* thrower = dynamic_cast<const btPlayer*>(m_owner.Get()))
        thrower->ModifyCombatCore(&spark->GetCombat(), true, false);
    SetActorScreenWrapRecursive(spark, false);
    env->AddActor(spark);
}

void btReriruVovadeDizadi::Bounce() {
    if (!m_body || m_core.HasHitStopStarted()) return;
    tbVector3 v = m_body->GetVelocity();
    tbVector3 a = m_body->m_acceleration;
    const bool wobbling = m_anim->IsPlaying("bigDizadiWobble");
    bool bounced = false;
    const bool ceiling = m_body->IsTouchingCeiling() && v.y > 0.0f;
    const bool ground = m_body->IsOnGround() && v.y < 0.0f;
    if (ceiling || ground) {
        ThrowSpark(GetPosition() + tbVector3(0.0f, ceiling ? -0.35f : -1.65f, 0.0f), 0.0f);
        v.y = -v.y;
        a.y = -a.y;
        m_direction.y = -m_direction.y;
        bounced = true;
    }
    const bool left = m_body->IsTouchingWallLeft() && v.x < 0.0f, right = m_body->IsTouchingWallRight() && v.x > 0.0f;
    if (left || right) {
        const f32 side = right ? 1.0f : -1.0f;
        ThrowSpark(GetPosition() + tbVector3(side, -1.0f, 0.0f), right ? kDizadiQuarterTurn : -kDizadiQuarterTurn);
        v.x = -v.x;
        a.x = -a.x;
        m_direction.x = -m_direction.x;
        bounced = true;
    }
    if (!bounced && !wobbling && (m_body->GetContactFlags() & kDizadiWallContact)) {
        v = v * -1.0f;
        a = a * -1.0f;
        m_direction = m_direction * -1.0f;
        Wobble(1);
    }
    if (bounced) {
        Explosion::PlayEvent(m_sound, kDizadiSoundBounce);
        Wobble(2);
    }
    m_body->SetVelocity(v);
    m_body->m_acceleration = a;
}

void btReriruVovadeDizadi::UpdateOut(f32) {
    if (m_modeTime >= kDizadiArmTime) m_core.SetAttackEnabled(true);
    if (m_modeTime >= kDizadiFirstHitTime) {
        AttackData& hit = m_core.GetAttackData();
        hit.SetFlags(hit.GetFlags() & ~kDizadiFirstHitFlag);
    }
    SetAcceleration(m_direction * (-m_speed * kBrake));
    bool hover = m_modeTime > kOutTime;
    tbVector3 at = GetPosition();
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        tbShape view;
        camera->GetViewBounds(view);
        const tbVector3 lo = view.GetMin(), hi = view.GetMax();
        const f32 rising = m_body ? m_body->GetVelocity().y : 0.0f;
        if (at.x <= lo.x + kSideMargin) at.x = lo.x + kSideMargin, hover = true;
        if (at.x >= hi.x - kSideMargin) at.x = hi.x - kSideMargin, hover = true;
        if (at.y <= lo.y + kEdgeMargin) at.y = lo.y + kEdgeMargin, hover = true;
        if (rising > 0.0f && at.y >= hi.y - kEdgeMargin) at.y = hi.y - kEdgeMargin, hover = true;
    }
    if (!hover) return;
    if (at != GetPosition()) SetPosition(at);
    SetAcceleration(tbVector3());
    m_mode = kMode_Hover;
    m_modeTime = 0.0f;
}

void btReriruVovadeDizadi::UpdateHover() {
    if (!m_anim->IsPlaying("bigDizadi") && !m_anim->IsPlaying("bigDizadiWobble"))
        m_anim->PlaySequence("bigDizadi", -1, 1.0f, true);
    SetVelocity(tbVector3(std::sin(kDizadiHoverRateX * m_modeTime) * kDizadiHoverWobble,
                          std::sin(kDizadiHoverRateY * m_modeTime) * kDizadiHoverWobble, 0.0f));
    if (m_modeTime > kHoverTime) {
        BeginHoming();
        m_homeAcceleration = kHomeAcceleration;
    }
}

void btReriruVovadeDizadi::UpdateHome(f32 dt) {
    // Home through the level.
    if (m_body) m_body->SetCollisionFilter(0, 0);
    const tbVector3 target = HomeTarget();
    const tbVector3 d = target - GetPosition();
    const f32 angle = std::atan2(d.y, d.x);
    m_homeSpeed += m_homeAcceleration * dt;
    if (m_homeSpeed > m_homeMaximum) m_homeSpeed = m_homeMaximum;
    SetVelocity(tbVector3(std::cos(angle) * m_homeSpeed, std::sin(angle) * m_homeSpeed, 0.0f));
    if (d.x * d.x + d.y * d.y < kCatchDistanceSq) {
        Explosion::PlayEvent(m_sound, kDizadiSoundCatch);
        RequestState(kState_Caught);
    }
}

void btReriruVovadeDizadi::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Caught || state == kState_Gone) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const f32 dt = m_state.GetDeltaTime();
    m_modeTime += dt;
    // Drawn in the second colour of the player whose attack it carries.
    tbAnimRenderObject& look = m_anim->GetRenderObject();
    look.m_tint = 0;
    const int32 player = m_core.GetAttackData().GetPlayerIndex();
    if (player >= 0 && BattleSettings::IsPlayerActive(player)) look.m_tint = BattleSettings::GetPlayerColor2(player);
    Bounce();
    if (m_anim->IsPlaying("bigDizadiWobble") && m_anim->GetLoopsRemaining() == 0)
        m_anim->PlaySequence("bigDizadi", -1, 1.0f, true);
    const auto* thrower = dynamic_cast<const Player*>(m_owner.Get());
    // A thrower deleted mid-flight, or knocked out, takes its shield along.
    if ((m_hadOwner && !m_owner.Get()) || (thrower && thrower->IsInDeathState())) {
        RequestState(kState_Gone);
        return;
    }
    switch (m_mode) {
        case kMode_Out: UpdateOut(dt); break;
        case kMode_Hover: UpdateHover(); break;
        case kMode_Home: UpdateHome(dt); break;
        default: break;
    }
    AttackData& hit = m_core.GetAttackData();
    const f32 vx = m_body ? m_body->GetVelocity().x : 0.0f;
    if (vx > 0.0f) {
        hit.SetKnockbackDirX(kDizadiKnockbackX);
        hit.SetFlags(hit.GetFlags() & ~uint64(kDizadiOriginHit));
    } else if (vx < 0.0f) {
        hit.SetKnockbackDirX(-kDizadiKnockbackX);
        hit.SetFlags(hit.GetFlags() & ~uint64(kDizadiOriginHit));
    } else {
        hit.SetFlags(hit.GetFlags() | kDizadiOriginHit);
    }
}
