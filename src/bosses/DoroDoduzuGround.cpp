#include "bosses/DoroDoduzuGround.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GroundPieceBody.h"
#include "combat/AttackData.h"
#include "effects/BossDeathFlash.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kGroundBuriedDepth = 12.8f;
constexpr f32 kGroundWobbleHeight = 2.4f, kGroundWobbleTime = 0.4f;
constexpr f32 kGroundSettleTime = 0.8f, kGroundHoleDepth = 4.0f;
constexpr f32 kGroundRiseHeight = 24.0f, kGroundRiseTime = 4.0f;
constexpr f32 kGroundTrembleMagnitude = 5.0f, kGroundTrembleTime = 1.0f, kGroundTrembleScale = 0.04f;
constexpr uint32 kGroundSolidCategory = 1;
constexpr uint32 kGroundHitFlag = 16;
constexpr f32 kGroundTowerWideGap = 8.8f, kGroundTowerGap = 6.4f;
/// A piece whose art lacks its collision box still stands as a block of this half size.
const tbVector3 kGroundFallbackHalf(1.6f, 1.6f, 0.5f);

/// The view's lower-left corner at `point` (the camera bounds there, ignoring an override).
tbVector3 GroundRowCorner(tbEnv* env, const tbVector3& point, const tbVector3& offset) {
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    tbShape bounds(point, 0.0f, 0.0f, 0.0f);
    f32 halfW = 16.0f, halfH = 9.0f;
    if (camera) {
        camera->GetBoundsAtPoint(bounds, point, true);
        if (camera->GetViewWidth() > 0.0f) halfW = camera->GetViewWidth() * 0.5f;
        if (camera->GetViewHeight() > 0.0f) halfH = camera->GetViewHeight() * 0.5f;
    }
    const tbVector3 c = bounds.GetCenterRef();
    return tbVector3(c.x - halfW + offset.x, c.y - halfH + offset.y, 0.1f);
}

DoroDoduzuGround* GroundRowPiece(tbEnv* env, f32 x, f32 bottom, int32 i, bool raise, int32 style) {
    const f32 y = (raise && (i & 1)) ? bottom + DoroDoduzuGround::kStep : bottom;
    auto* piece = new (std::nothrow) DoroDoduzuGround(env, tbVector3(x, y, 0.1f), i, style);
    if (piece && env) env->AddActor(piece);
    return piece;
}

}  // namespace

DoroDoduzuGround::DoroDoduzuGround(tbEnv* env, const tbVector3& position, int32 index, int32 style)
    : tbActor(env, nullptr), m_state(this), m_combat(this), m_lightning(this), m_index(index), m_style(style) {
    AddComponent(&m_state, false);
    SetCullMode(kCull_Never);
    m_state.SetState(kState_Standing);

    m_anim = LevelObjectUtil::AddSprite(this, style == kStyle_Tower ? kTowerBundle : kKingBundle,
                                        tbVector3(0.0f, 0.0f, position.z));
    if (m_anim) {
        m_anim->PlaySequence("pillars", -1, 1.0f, true);
        const char* seq = SequenceFor(style, index);
        if (m_anim->CanPlaySequence(seq)) m_anim->PlaySequence(seq, -1, 1.0f, true);
    }

    tbVector3 p = position;
    // The king's floor lines up on a tenth so neighbouring pieces meet without seams.
    if (style == kStyle_King) p.x = std::floor(p.x * 10.0f + 0.5f) / 10.0f;
    m_body = GroundPieceBody::Make(this, m_anim, &p, kGroundFallbackHalf, kGroundSolidCategory, nullptr);
    SetPosition(p);

    m_combat.Init(env, m_anim, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    SetTypeKey(kTypeKey);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_home = GetPosition();
    m_pathStart = m_pathEnd = m_home;
    if (m_anim) m_spriteBase = m_anim->GetOffset();
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
}

DoroDoduzuGround::~DoroDoduzuGround() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

const char* DoroDoduzuGround::SequenceFor(int32 style, int32 index) {
    if (style == kStyle_Tower) return index == 2 ? "pillars_center" : "pillars";
    switch (index) {
        case 1:
        case 2:
        case 5:
        case 6:
        case 9:
        case 10: return "pillar_banner";
        default: return "pillars";
    }
}

f32 DoroDoduzuGround::TowerOffsetX(int32 index) {
    f32 x = 0.0f;
    for (int32 i = 1; i <= index; ++i) x += (i == 2 || i == 3) ? kGroundTowerWideGap : kGroundTowerGap;
    return x;
}

std::vector<DoroDoduzuGround*> DoroDoduzuGround::CreateRow(tbEnv* env, const tbVector3& point, const RowDef& def) {
    std::vector<DoroDoduzuGround*> pieces;
    const tbVector3 corner = GroundRowCorner(env, point, def.offset);
    for (int32 i = 0; i < kRowCount; ++i) {
        DoroDoduzuGround* piece =
            GroundRowPiece(env, corner.x + def.spacing * f32(i), corner.y, i, def.raise, def.style);
        if (!piece) continue;
        if (def.standing) {
            piece->m_state.SetState(kState_Standing);
        } else {
            piece->m_dropOffset = (i & 1) ? -kStep : 0.0f;
        }
        pieces.push_back(piece);
    }
    return pieces;
}

std::vector<DoroDoduzuGround*> DoroDoduzuGround::CreateTowerRow(tbEnv* env, const tbVector3& point,
                                                                const tbVector3& offset, bool raise, int32 style) {
    std::vector<DoroDoduzuGround*> pieces;
    const tbVector3 corner = GroundRowCorner(env, point, offset);
    for (int32 i = 0; i < kTowerCount; ++i) {
        DoroDoduzuGround* piece = GroundRowPiece(env, corner.x + TowerOffsetX(i), corner.y, i, raise, style);
        if (!piece) continue;
        piece->m_dropOffset = (i & 1) ? -kStep : 0.0f;
        pieces.push_back(piece);
    }
    return pieces;
}

void DoroDoduzuGround::StartRipple(f32 delay, bool hole) {
    if (m_state.GetState() == kState_WobbleUp ||
        (m_state.IsStatePending() && m_state.GetPendingState() == kState_WobbleUp)) {
        return;
    }
    m_delay = delay;
    m_hole = hole;
    m_state.SetState(kState_WobbleUp);
}

uint32 DoroDoduzuGround::GetHitFlags(const AttackData& attack) { return attack.HasFlags(kGroundHitFlag) ? 1u : 0u; }

void DoroDoduzuGround::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void DoroDoduzuGround::Update(float dt) {
    tbActor::Update(dt);
    if (m_anim) m_anim->SetVisible(!g_bossDeathFlashActive);
}

void DoroDoduzuGround::SetSolid(bool solid) {
    m_solid = solid;
    if (m_body) m_body->SetCollisionFilter(solid ? kGroundSolidCategory : 0u, 0);
}

void DoroDoduzuGround::StartPath(const tbVector3& to, uint32 curve, f32 seconds) {
    m_pathStart = GetPosition();
    m_pathEnd = to;
    m_path.m_begin = 0.0f;
    m_path.m_change = 1.0f;
    m_path.Start(curve, seconds);
    m_tremble.SetMagnitude(kGroundTrembleMagnitude);
    m_tremble.SetDuration(kGroundTrembleTime);
}

void DoroDoduzuGround::MoveTo(const tbVector3& p, f32 dt) {
    if (m_body && dt > 0.0f) {
        m_body->SetVelocity((p - GetPosition()) * (1.0f / dt));
        return;
    }
    if (m_body) {
        m_body->SetVelocity(tbVector3());
        m_body->SetPosition(p);
    }
    SetPosition(p);
}

void DoroDoduzuGround::FollowPath(f32 dt, bool waitForDelay) {
    if (waitForDelay && m_state.GetTimeInState() < m_delay) return;
    m_tremble.Update(dt);
    if (m_anim) {
        const tbVector3 o = m_tremble.GetOffset();
        m_anim->SetOffset(m_spriteBase + tbVector3(o.x, o.y, 0.0f) * kGroundTrembleScale);
    }
    m_path.Update(dt);
    const tbVector3 p = m_pathStart + (m_pathEnd - m_pathStart) * m_path.m_value;
    if (!m_path.IsDone()) {
        MoveTo(p, dt);
        return;
    }
    // The end is reached exactly, not by a last step of speed that would carry on.
    MoveTo(m_pathEnd, 0.0f);
    if (m_anim) m_anim->SetOffset(m_spriteBase);
    m_state.SetState(m_state.GetState() == kState_WobbleUp ? kState_Settle : kState_Standing);
}

void DoroDoduzuGround::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_WobbleUp:
        case kState_RiseHigh: {
            const bool rise = m_state.GetState() == kState_RiseHigh;
            if (m_state.GetPreviousState() != kState_Standing) {
                MoveTo(m_home - tbVector3(0.0f, kGroundBuriedDepth, 0.0f), 0.0f);
            }
            StartPath(m_home + tbVector3(0.0f, rise ? kGroundRiseHeight : kGroundWobbleHeight, 0.0f),
                      kTweenCurve_Linear, rise ? kGroundRiseTime : kGroundWobbleTime);
            SetSolid(true);
            break;
        }
        case kState_Settle: {
            const tbVector3 to = m_hole ? m_home - tbVector3(0.0f, kGroundHoleDepth, 0.0f)
                                        : m_home + tbVector3(0.0f, kStep * f32(tbRandom::Next() % 3u) - kStep, 0.0f);
            StartPath(to, kTweenCurve_OutQuad, kGroundSettleTime);
            break;
        }
        default: break;
    }
}

void DoroDoduzuGround::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_WobbleUp:
        case kState_RiseHigh: FollowPath(dt, true); break;
        case kState_Settle: FollowPath(dt, false); break;
        case kState_Standing:
            if (m_body) m_body->SetVelocity(tbVector3());
            SetSolid(GetPosition().y >= m_home.y - kPitDepth);
            break;
        default: break;
    }
}
