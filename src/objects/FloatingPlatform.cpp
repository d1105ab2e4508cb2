#include "objects/FloatingPlatform.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kFloatingPlatformSpriteOffset(0.0f, 0.0f, 3.0f);
const tbVector3 kFloatingPlatformBodyShift(-0.8f, 0.0f, 0.0f);
const tbVector3 kFloatingPlatformProbeHalf(1.0f, 1.0f, 0.5f);
const tbVector3 kFloatingPlatformWaterSensorHalf(0.1f, 0.1f, 0.5f);
/// Level solids: the raft lands on them.
constexpr uint32 kFloatingPlatformBodyMask = kPhysCategory_Level;
constexpr uint32 kFloatingPlatformDefenseMask = 4;
constexpr uint32 kFloatingPlatformAttackMask = 4;
constexpr f32 kFloatingPlatformCrushTimeout = 0.3f;
constexpr AttackDef kFloatingPlatformCrushAttack = {4.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, 6, 1.0f, 0.0f, 0,
                                                    nullptr, 0.0f};

}  // namespace

FloatingPlatform::FloatingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_float(kWaterline, kFloatingPlatformProbeHalf) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_state.SetState(0);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kFloatingPlatformSpriteOffset);
    m_pAnim->PlaySequence("float", -1, 1.0f, false);
    m_pPhysics = PlatformUtil::AttachAnimBody(this, m_pAnim, position + kFloatingPlatformBodyShift,
                                              PlatformUtil::kCategory_Moving | PlatformUtil::kCategory_OneWay,
                                              kFloatingPlatformBodyMask, "FloatingPlatform");

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, kFloatingPlatformDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_combat->SetAttack(kFloatingPlatformCrushAttack);
    m_combat->GetAttackData().SetTimeout(kFloatingPlatformCrushTimeout);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetFollowFacing(false);
    m_combat->SetAttackMask(kFloatingPlatformAttackMask);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    if (spawnPoint) {
        if (spawnPoint->HasProperty("PATROL_X"))
            m_driftWidth = spawnPoint->GetPropertyFloat("PATROL_X", 0.0f) * kTilesToUnits;
        const f32 period = spawnPoint->GetPropertyFloat("PATROL_TIME", kDefaultPatrolTime);
        // A period of no length would divide the drift by zero: such a raft keeps the default.
        if (period > 0.0f) m_driftPeriod = period;
    }
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        m_pWater =
            new WaterListener(screen, this, m_pPhysics, kFloatingPlatformWaterSensorHalf, WaterListener::kOption_None);
        AddComponent(m_pWater, true);
    }
    m_anchorX = GetPosition().x;
}

FloatingPlatform::~FloatingPlatform() { RemoveComponent(&m_state); }

uint32 FloatingPlatform::GetHitFlags(const AttackData& attack) {
    (void)attack;
    return 0;
}

void FloatingPlatform::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void FloatingPlatform::UpdateState() {
    if (!m_pPhysics) return;
    const tbVector3 at = GetPosition();
    m_lastResult = m_float.Apply(this, m_pPhysics, m_pWater, at);
    if (m_lastResult == WaterSurfaceFloat::kResult_Dry) {
        m_pAnim->PlaySequence("Default", -1, 1.0f, false);
        m_anchorX = at.x;
        m_driftPhase = 0.0f;
        return;
    }
    if (m_lastResult == WaterSurfaceFloat::kResult_Floating) {
        const f32 dt = GetDeltaTime();
        if (m_driftWidth == 0.0f || m_pPhysics->GetVelocity().x != 0.0f) {
            // A push of its own: the drift swings about the new spot.
            m_driftPhase = 0.0f;
            m_anchorX = at.x;
        } else {
            m_driftPhase += dt;
            const f32 target = std::sin(m_driftPhase * kTwoPi / m_driftPeriod) * m_driftWidth * 0.5f + m_anchorX;
            MoveByVelocity(tbVector3((target - at.x) / dt, 0.0f, 0.0f));
        }
    } else {
        m_anchorX = at.x;
        m_driftPhase = 0.0f;
    }
    m_pAnim->PlaySequence("float", -1, 1.0f, false);
    if (m_pPhysics->IsOnGround()) {
        m_pAnim->PlaySequence("Default", -1, 1.0f, false);
        m_pPhysics->m_acceleration.y = WaterSurfaceFloat::kDryGravity;
        tbVector3 v = m_pPhysics->GetVelocity();
        v.y = 0.0f;
        m_pPhysics->SetVelocity(v);
    }
}
