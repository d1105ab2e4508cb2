#include "enemies/MantaEnemy.h"

#include "anim/tbAnimComponent.h"
#include "anim/tbTween.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kMantaSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr f32 kMantaBobScale = 0.4f, kMantaTile = 1.6f, kMantaBodyDrop = 0.2f;
constexpr uint32 kMantaMask = 5;
constexpr f32 kMantaHealth = 1.0f, kMantaTurnTime = 1.0f / 3.0f, kMantaProbeHalfY = 0.2f;
constexpr f32 kMantaRangeMargin = 3.2f, kMantaTurnVolume = 0.6f;
constexpr uint32 kMantaDefenseMask = 2, kMantaAttackMask = 1;
enum MantaSound : int32 { kMantaSound_Turn = 457 };  // "EFFECT_MANTA_TURN"
constexpr tbVector3 kMantaFallbackHalf(0.7f, 0.5f, 1.0f);

}  // namespace

MantaEnemy::MantaEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& facing)
    : GlideEnemy(env, spawnPoint, position, kMantaBobScale) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) {
        m_range = spawnPoint->GetPropertyFloat("tileRange", 0.0f) * kMantaTile;
        const f32 speed = spawnPoint->GetPropertyFloat("SPEED", 0.0f);
        if (speed > 0.0f) m_swimSpeed = speed;
    }
    tbAnimComponent* anim = MakeSprite(kBundle, kMantaSpriteOffset);
    anim->PlaySequence("swim", -1, 1.0f, true);
    tbVector3 half = anim->GetRectNodeSize("world_collision");
    // A bundle without its box still gets a body, of a plain size.
    if (!(half.x > 0.0f) || !(half.y > 0.0f)) half = kMantaFallbackHalf;
    const tbVector3 centre = position - tbVector3(0.0f, half.y + kMantaBodyDrop, 0.0f);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(centre, tbVector3(half.x, half.y, 1.0f)).Gravity(1.0f).Filter(0, kMantaMask));
    }
    if (m_pBody) {
        m_pBody->SetUnitMass();
        m_pBody->SetGravityScale(0.0f);
        m_pBody->SetContactListener(this);
        AttachPhysicsComponent(m_pBody, true);
    }
    // The body's place is its own: home is where the body starts.
    m_home = m_pBody ? m_pBody->GetPosition() : position;
    m_combat.Init(env, anim, kMantaHealth, kMantaDefenseMask, kMantaAttackMask);
    SetTouchAttack(true);
    if (facing.x < 0.0f) FaceLeft();
    m_state.SetState(kState_Glide);
    InitPhysics();
}

MantaEnemy::~MantaEnemy() = default;

bool MantaEnemy::ShouldStartTurn() {
    if (m_pBody) {
        tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 half = m_pBody->GetHalfExtents();
        const tbVector3 ahead = m_pBody->GetPosition() + tbVector3(ApplyFacing(kProbeAhead), 0.0f, 0.0f);
        if (world && world->QueryShape(tbShape(ahead, half.x, kMantaProbeHalfY, 0.0f), kProbeMask, 0, false, 0)) {
            return true;
        }
    }
    const tbVector3 at = m_pBody ? m_pBody->GetPosition() : GetPosition();
    return m_range > 0.0f && ApplyFacing(at.x - m_home.x) > m_range - kMantaRangeMargin;
}

void MantaEnemy::OnTurnStarted() {
    m_pAnim->PlaySequence("bank", -1, 1.0f, true);
    RestartTween(kTweenCurve_InQuad, kMantaTurnTime);
}

bool MantaEnemy::CanFinishTurn() const { return m_range == 0.0f || IsPastHome(); }

void MantaEnemy::OnTurnFinished() {
    PlaySound(kMantaSound_Turn, kMantaTurnVolume);
    m_pAnim->PlaySequence("swim", -1, 1.0f, true);
    RestartTween(kTweenCurve_InQuad, kMantaTurnTime);
}

void MantaEnemy::OnEnterState() {
    if (m_state.GetState() == kState_Glide) {
        m_pAnim->PlaySequence("swim", -1, 1.0f, true);
        EnterGlide(kTweenCurve_InCubic, kEaseInTime);
        return;
    }
    EnemyEntity::OnEnterState();
}

void MantaEnemy::UpdateState() {
    if (m_state.GetState() == kState_Glide) {
        UpdateGlide(GetDeltaTime());
        return;
    }
    EnemyEntity::UpdateState();
}
