#include "enemies/FryFall.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "math/tbRandom.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kFryFallTile = 1.6f;
constexpr f32 kFryFallSpriteZ = -4.5f;
constexpr uint32 kFryFallFlags = EnemyEntity::kEnemyFlag_NoCrush | EnemyEntity::kEnemyFlag_HazardProof;
constexpr f32 kFryFallDefaultStartOffset = 3.2f, kFryFallPathLift = 0.8f, kFryFallDefaultWidth = 5.6f;
constexpr f32 kScreenMargin = 0.7f, kLeaveMargin = 4.0f;

}  // namespace

FryFall::FryFall(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : EnemyEntity(env, spawnPoint, position), m_lightningFlash(this) {
    m_state.SetState(kFryState_Active);
    SetCullMode(kCull_OnAreaChange);
    SetTypeKey(kTypeKey);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, 0.0f, kFryFallSpriteZ));
    anim->PlaySequence("twirl", -1, 1.0f);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(true);
    m_lightningFlash.SetTargets(this, anim);
    AddComponent(&m_lightningFlash, false);
    FaceTarget(0.0f);
    AddEnemyFlags(kFryFallFlags);
    InitPhysics();
    m_swingWidth = kFryFallDefaultWidth;
    if (spawnPoint) {
        m_startOffsetY =
            spawnPoint->GetPropertyFloat("SPAWNOFFSET_Y", kFryFallDefaultStartOffset / kFryFallTile) * kFryFallTile;
        m_swingWidth = spawnPoint->GetPropertyFloat("DISTANCE_X", kFryFallDefaultWidth / kFryFallTile) * kFryFallTile;
        m_speedX = spawnPoint->GetPropertyFloat("SPEED_X", 0.0f);
        m_speedY = spawnPoint->GetPropertyFloat("SPEED_Y", 1.0f);
        m_screenWrap = spawnPoint->HasProperty("SCREENWRAP_Y");
        m_autoRespawn = spawnPoint->HasProperty("AUTORESPAWN");
        m_startSide = spawnPoint->GetPropertyFloat("SPAWNOFFSET_X", 0.0f);
    }
    const tbVector3 start = position + tbVector3(0.0f, m_startOffsetY + kFryFallPathLift, 0.0f);
    m_pathStart = start;
    m_pathEnd = start;
    f32 w = m_swingWidth;
    if (m_startSide == -1.0f || (m_startSide == 0.0f && tbRandom::Next() % 2 == 0)) w = -w;
    m_pathStart.x -= w * 0.5f;
    m_pathEnd.x += w * 0.5f;
    SetPosition(m_pathStart);
    m_pathEnd.y -= kSwingDrop * m_speedY;
}

FryFall::~FryFall() = default;

void FryFall::StartSwing() {
    m_swingTween.m_begin = 0.0f;
    m_swingTween.m_change = 1.0f;
    m_swingTween.Start(kTweenCurve_InOutSine, kSwingTime);
    // The drop runs at SPEED_Y times the frame time over SPEED_Y times the swing: one swing
    // either way. A rising pod uses the sizes; a pod of SPEED_Y 0 keeps its height.
    m_dropTween.m_begin = 0.0f;
    m_dropTween.m_change = 1.0f;
    m_dropTween.Start(kTweenCurve_Linear, kSwingTime * std::fabs(m_speedY));
}

void FryFall::OnEnterState() {
    switch (m_state.GetState()) {
        case kFryState_Active: {
            m_pAnim->PlaySequence("twirl", -1, 1.0f);
            m_pAnim->SetVisible(true);
            m_combat.SetMasks(2, 1);
            const int32 previous = m_state.GetPreviousState();
            if (previous != kFryState_Hidden && previous != kState_Death) StartSwing();
            break;
        }
        case kFryState_Hidden:
            m_pAnim->SetVisible(false);
            m_combat.SetMasks(0, 0);
            break;
        case kState_Death:
            EnemyEntity::OnEnterState();
            if (m_autoRespawn) {
                m_state.SetState(kFryState_Hidden);
                m_combat.RefillHealth();
                m_combat.SetDead(false);
            }
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void FryFall::Travel(f32 dt) {
    m_swingTween.Update(dt);
    if (m_speedY != 0.0f) m_dropTween.Update(std::fabs(m_speedY) * dt);
    const f32 d = m_speedX * dt;
    m_driftX += d;
    m_pathStart.x += d;
    m_pathEnd.x += d;
    const f32 drop = m_speedY != 0.0f ? m_dropTween.m_value : 0.0f;
    tbVector3 p = m_pathStart + (m_pathEnd - m_pathStart) * drop;
    p.x = m_pathStart.x + (m_pathEnd.x - m_pathStart.x) * m_swingTween.m_value;
    SetPosition(p);
    if (m_swingTween.m_progress == 1.0f) {
        const tbVector3 oldStart = m_pathStart;
        m_pathStart = m_pathEnd;
        m_pathEnd.x = oldStart.x;
        m_pathEnd.y -= kSwingDrop * m_speedY;
        StartSwing();
    }
}

void FryFall::Wrap() {
    const f32 shift = m_speedY >= 0.0f ? kWrapDistance : -kWrapDistance;
    m_pathStart.x -= m_driftX;
    m_pathEnd.x -= m_driftX;
    m_pathStart.y += shift;
    m_pathEnd.y += shift;
    m_driftX = 0.0f;
    if (m_state.GetState() == kFryState_Hidden) m_state.SetState(kFryState_Active);
}

void FryFall::UpdateState() {
    const int32 state = m_state.GetState();
    if (state != kFryState_Active && state != kFryState_Hidden) {
        EnemyEntity::UpdateState();
        return;
    }
    Travel(m_state.GetDeltaTime());
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return;
    const tbVector3 p = GetPosition();
    const bool onScreen = camera->IsPointOnScreen(p.x, p.y, p.z, kScreenMargin, false);
    m_combat.SetAttackMask(onScreen && state != kFryState_Hidden ? 1u : 0u);
    tbShape view;
    camera->GetViewBounds(view);
    const f32 c = view.GetCenterRef().y, half = view.GetHalfExtentsRef().y;
    const bool left = m_speedY >= 0.0f ? p.y <= c - half - kLeaveMargin : p.y >= c + half + kLeaveMargin;
    if (!left) return;
    if (m_screenWrap) {
        Wrap();
    } else {
        SetFlag(kFlag_DestroyPending);
    }
}
