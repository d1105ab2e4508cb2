#include "effects/SpakEffect.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "core/tbAssert.h"
#include "effects/SpakEffectTable.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kSpakEffectFollowPositionScale = 5;
constexpr f32 kSpakEffectDepth = -1.0f;
constexpr f32 kLargeRedDepth = -1.5f;
constexpr f32 kRailTopSpeed = 1.5f;
constexpr f32 kLethalSpeed = 0.3f;
constexpr f32 kSpakEffectQuarterTurn = 1.5707963f;
/// The battle state in which a decided round plays in slow motion.
constexpr int32 kSlowMotionState = 6;

bool IsBattleKind(int32 kind) {
    return kind >= SpakEffectTable::kKind_FirstBattle && kind <= SpakEffectTable::kKind_LastBattle;
}

}  // namespace

SpakEffect::SpakEffect(tbEnv* screen, const tbVector3& position, f32 direction, int32 kind, f32 delay)
    : tbActor(screen, nullptr), m_delay(delay), m_kind(kind), m_direction(direction) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetPosition(position);
    const SpakEffectRow* row = SpakEffectTable::GetRow(kind);
    if (!row) {
        // Caller data: nothing is looked up past the table, and the spark leaves at once.
        tbLog("SpakEffect: kind %d is not in the spark table\n", kind);
        AddComponent(m_anim, true);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    AnimEffect::PlayOrEnd(m_anim, AnimEffect::LoadBundle(m_anim, row->bundle), row->sequence, 1);
    m_anim->SetFollowTarget(&GetTransform(), kSpakEffectFollowPositionScale);
    m_anim->SetOffset(
        tbVector3(0.0f, 0.0f, kind == SpakEffectTable::kKind_LargeRed ? kLargeRedDepth : kSpakEffectDepth));
    AddComponent(m_anim, true);
    if (kind == SpakEffectTable::kKind_TurnedThrust) {
        m_anim->SetAngle(direction >= 0.0f ? kSpakEffectQuarterTurn : -kSpakEffectQuarterTurn);
    } else if (direction < 0.0f) {
        FaceLeft();
    }
    if (IsBattleKind(kind) && GetBattle()) SetFlag(kFlag_UnscaledTime);
    if (delay > 0.0f) {
        m_anim->SetVisible(false);
        m_anim->SetSpeed(0.0f);
    }
}

gkEnvBattle* SpakEffect::GetBattle() const {
    const gkEnv* screen = (g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == GetEnv()) ? g_currentEnv : nullptr;
    return screen ? screen->GetBattleManager() : nullptr;
}

void SpakEffect::SetMirrored(bool on) {
    m_mirrored = on;
    if (m_kind == SpakEffectTable::kKind_TurnedThrust) return;
    if (on) {
        FaceLeft();
    } else if (m_direction >= 0.0f) {
        FaceRight();
    }
}

void SpakEffect::SetUpsideDown(bool on) {
    if (on != m_upsideDown) FlipVertical();
    m_upsideDown = on;
}

void SpakEffect::Update(float dt) {
    if (m_delay <= 0.0f) {
        m_anim->SetVisible(true);
        m_anim->SetSpeed(m_kind == SpakEffectTable::kKind_RailTop ? kRailTopSpeed : 1.0f);
    }
    const gkEnvBattle* battle = GetEnv() && GetEnv()->IsUsingTimeScale() ? GetBattle() : nullptr;
    if (battle && battle->GetBattleState() == kSlowMotionState) {
        if (m_lethal) {
            SetFlag(kFlag_UnscaledTime);
            m_anim->SetSpeed(kLethalSpeed);
        } else {
            ClearFlag(kFlag_UnscaledTime);
        }
    }
    if (m_delay > 0.0f) m_delay -= dt;
    if (m_anim->GetLoopsRemaining() == 0) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}
