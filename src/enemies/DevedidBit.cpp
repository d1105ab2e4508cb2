#include "enemies/DevedidBit.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "effects/AnimEffect.h"
#include "enemies/Projectile.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kBitSpriteOffset(0.0f, 0.0f, -4.5f);
constexpr f32 kBitBobScale = 1.6f, kBitHealth = 1.0f, kBitTurnTime = 0.4f;
constexpr uint32 kBitDefenseMask = 2, kBitAttackMask = 1;
constexpr f32 kSkullShotFall = -8.0f;

ProjectileParams SkullShotParams() {
    ProjectileParams p;
    p.anbPath = DevedidBit::kBundle;
    p.animName = "skullShot";
    p.size = tbVector3(0.2f, 0.2f, 0.0f);
    p.lifetime = 3.0f;
    p.flags = 1;
    p.attack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.0f, 0.5f, 0, nullptr, 0.0f};
    return p;
}
constexpr tbVector3 kBitFallbackHalf(0.7f, 0.5f, 1.0f);

}  // namespace

DevedidBit::DevedidBit(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing,
                       bool slowShot)
    : GlideEnemy(env, spawnPoint, position, kBitBobScale), m_slowShot(slowShot) {
    tbAnimComponent* anim = MakeSprite(kBundle, kBitSpriteOffset);
    anim->PlaySequence("skullFloater", -1, 1.0f, true);
    tbVector3 half = anim->GetRectNodeSize("world_collision");
    // A bundle without its box still gets a body, of a plain size.
    if (!(half.x > 0.0f) || !(half.y > 0.0f)) half = kBitFallbackHalf;
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this,
            tbBoxBodyDef(position - tbVector3(0.0f, half.y, 0.0f), tbVector3(half.x, half.y, 1.0f)).Gravity(1.0f));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    }
    m_combat.Init(env, anim, kBitHealth, kBitDefenseMask, kBitAttackMask);
    SetTouchAttack(true);
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(kBitState_Glide);
    InitPhysics();
}

DevedidBit::~DevedidBit() = default;

void DevedidBit::Start(int32 mode) {
    m_started = true;
    m_startMode = mode;
}

void DevedidBit::SetHidden(bool hidden) { m_state.SetState(hidden ? kBitState_Hidden : kBitState_Glide); }

bool DevedidBit::ShouldStartTurn() { return IsPastScreenEdge(ApplyFacing(1.0f), kEdgeMargin); }

void DevedidBit::OnTurnStarted() { RestartTween(kTweenCurve_InCubic, kBitTurnTime); }

void DevedidBit::OnTurnFinished() { RestartTween(kTweenCurve_InCubic, kEaseInTime); }

void DevedidBit::Shoot() {
    ++m_shots;
    if (tbEnv* env = GetEnv()) {
        auto* shot = new Projectile(env, GetPosition(), tbVector3(0.0f, kSkullShotFall, 0.0f), SkullShotParams());
        env->AddActor(shot);
    }
}

void DevedidBit::OnEnterState() {
    switch (m_state.GetState()) {
        case kBitState_Glide:
            m_pAnim->PlaySequence("skullFloater", -1, 1.0f, true);
            m_pAnim->SetVisible(true);
            m_combat.SetAttackEnabled(true);
            EnterGlide(kTweenCurve_InCubic, kEaseInTime);
            break;
        case kBitState_Hidden:
            m_pAnim->SetVisible(false);
            m_combat.SetAttackEnabled(false);
            if (m_pBody) m_pBody->SetLinearVelocity(tbVector3());
            break;
        case kBitState_End:
            if (tbEnv* env = GetEnv()) {
                env->AddActor(new AnimEffect(env, GetPosition(), "effects/poofs.anb", "omniPoof", 0, false));
            }
            SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void DevedidBit::UpdateState() {
    switch (m_state.GetState()) {
        case kBitState_Glide: {
            const f32 dt = GetDeltaTime();
            m_shotTimer -= dt;
            if (m_shotTimer <= 0.0f) {
                m_shotTimer = m_slowShot ? kSlowShotInterval : kShotInterval;
                Shoot();
            }
            UpdateGlide(dt);
            break;
        }
        case kBitState_Hidden: break;
        case kBitState_End: break;
        default: EnemyEntity::UpdateState(); break;
    }
}
