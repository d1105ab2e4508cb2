#include "bosses/GigaHesmalinGround.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GroundPieceBody.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kPillarPitDepth = 12.8f;
constexpr f32 kPillarRiseTime = 1.0f, kPillarSinkTime = 1.4f;
constexpr f32 kPillarDownTime = 50.0f;
constexpr f32 kGigaPillarTrembleMagnitude = 5.0f, kGigaPillarTrembleTime = 1.0f, kGigaPillarTrembleScale = 0.04f;
constexpr f32 kPillarRowLift = 2.4f;
constexpr uint32 kPillarCategory = 1;
constexpr uint32 kPillarKnockDownFlag = 0x10;
constexpr int32 kPillarPoofType = 3;
constexpr f32 kPillarPoofDepth = -1.5f;
/// A pillar whose art lacks its collision box still stands as a block of this half size.
const tbVector3 kPillarFallbackHalf(2.4f, 3.2f, 0.5f);

}  // namespace

GigaHesmalinGround::GigaHesmalinGround(tbEnv* env, const tbVector3& position)
    : tbActor(env, nullptr), m_combat(this), m_state(this), m_lightning(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Rise);
    // A pillar waits in the pit below the view; culling there would lose it for good.
    SetCullMode(kCull_Never);

    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, position.z));
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, true);

    tbVector3 p = position;
    m_half = kPillarFallbackHalf;
    if (m_anim && !m_anim->HasNode("world_collision")) {
        tbLog("GigaHesmalinGround: \"%s\" has no collision box; the pillar stands as a plain block\n", kBundle);
    }
    m_body = GroundPieceBody::Make(this, m_anim, &p, kPillarFallbackHalf, kPillarCategory, &m_half);
    SetPosition(p);

    m_combat.Init(env, m_anim, 1.0f, 4, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    SetTypeKey(kTypeKey);
    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    m_home = GetPosition();
    m_moveStart = m_moveTarget = m_home;
    if (m_anim) m_spriteBase = m_anim->GetOffset();
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
}

GigaHesmalinGround::~GigaHesmalinGround() {
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

int32 GigaHesmalinGround::CreateRowOn(tbEnv* env, bool rise, bool oddHigh) {
    if (!env) return 0;
    tbShape view;
    if (const tbGameCamera* camera = env->GetGameCamera()) {
        camera->GetViewBounds(view);
    } else {
        view.SetCenter(tbVector3());
        view.SetHalfExtents(tbVector3(20.0f, 12.0f, 0.0f));
    }
    const f32 x0 = view.GetMin().x, y0 = view.GetMin().y + kPillarRowLift;
    int32 made = 0;
    for (int32 i = 0; i < kCount; ++i) {
        const bool odd = (i & 1) != 0;
        const tbVector3 at(x0 + kSpacing * f32(i), y0 + (oddHigh && odd ? kStep : 0.0f), 0.0f);
        auto* pillar = new (std::nothrow) GigaHesmalinGround(env, at);
        if (!pillar) break;
        env->AddActor(pillar);
        pillar->m_index = i;
        if (rise) {
            pillar->m_state.SetState(kState_Standing);
        } else {
            pillar->m_offset = odd ? -kStep : 0.0f;
        }
        ++made;
    }
    return made;
}

int32 GigaHesmalinGround::CreateRow(bool rise, bool oddHigh) {
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return CreateRowOn(env, rise, oddHigh);
}

void GigaHesmalinGround::SetStaggered(bool staggered) {
    if (staggered) {
        m_offset = (m_index & 1) ? -kStep : 0.0f;
    } else if (m_offset != 0.0f) {
        m_offset = 0.0f;
    } else {
        return;
    }
    if (m_state.GetState() == kState_Rise && !m_state.IsStatePending()) {
        // Already on its way up: it turns toward the new height from where it is.
        if (m_anim) m_anim->SetOffset(m_spriteBase);
        StartMove(m_home + tbVector3(0.0f, m_offset, 0.0f), kTweenCurve_OutQuad, kPillarRiseTime);
        return;
    }
    m_state.SetState(kState_Rise);
}

void GigaHesmalinGround::Stomp() {
    const int32 s = m_state.GetState();
    if (s != kState_Sink && s != kState_Down) m_state.SetState(kState_Sink);
}

tbVector3 GigaHesmalinGround::GetTop() const { return GetPosition() + tbVector3(0.0f, m_half.y, 0.0f); }

void GigaHesmalinGround::GetTopPoint(tbVector3* out) const { *out = GetTop(); }

void GigaHesmalinGround::SetPieceState(int32 state) {
    m_state.ForceState(state, true);
    OnEnterState();
}

uint32 GigaHesmalinGround::GetHitFlags(const AttackData& attack) {
    return attack.HasFlags(kPillarKnockDownFlag) ? 1u : 0u;
}

void GigaHesmalinGround::PrepareHit(AttackData& attack) { attack.SetDamage(0.0f); }

void GigaHesmalinGround::OnDamaged(const AttackData& /*attack*/) {
    if (m_state.GetState() != kState_Sink) m_state.SetState(kState_Sink);
}

void GigaHesmalinGround::StartMove(const tbVector3& to, uint32 curve, f32 seconds) {
    m_moveStart = GetPosition();
    m_moveTarget = to;
    m_move.m_begin = 0.0f;
    m_move.m_change = 1.0f;
    m_move.Start(curve, seconds);
    m_tremble.SetMagnitude(kGigaPillarTrembleMagnitude);
    m_tremble.SetDuration(kGigaPillarTrembleTime);
    if (m_anim) m_spriteBase = m_anim->GetOffset();
}

void GigaHesmalinGround::MoveTo(const tbVector3& p, f32 dt) {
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

void GigaHesmalinGround::FollowMove(f32 dt, int32 next) {
    m_tremble.Update(dt);
    if (m_anim) {
        const tbVector3 o = m_tremble.GetOffset();
        m_anim->SetOffset(m_spriteBase + tbVector3(o.x, o.y, 0.0f) * kGigaPillarTrembleScale);
    }
    const tbVector3 p = m_moveStart + (m_moveTarget - m_moveStart) * m_move.m_value;
    m_move.Update(dt);
    if (!m_move.IsDone()) {
        MoveTo(p, dt);
        return;
    }
    // The end is reached exactly, not by a last step of speed that would carry on.
    MoveTo(m_moveTarget, 0.0f);
    if (m_anim) m_anim->SetOffset(m_spriteBase);
    m_state.SetState(next);
}

void GigaHesmalinGround::Shatter() {
    if (m_anim) m_anim->SetVisible(false);
    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition();
    for (int32 i = 0; i < 4 && env; ++i) {
        for (int32 j = 0; j < 4; ++j) {
            const tbVector3 p = at + tbVector3(kStep * f32(j) - 0.8f, m_half.y - kStep - kStep * f32(i), 0.0f);
            auto* poof = new (std::nothrow) AnimEffect(env, p, kPillarPoofType, false);
            if (!poof) continue;
            poof->SetDelay(0.25f * f32(tbRandom::Next()) / 2147483647.0f);
            // In front of the pillar it breaks out of.
            if (tbAnimComponent* anim = poof->GetAnim()) {
                tbVector3 o = anim->GetOffset();
                o.z = kPillarPoofDepth;
                anim->SetOffset(o);
            }
            env->AddActor(poof);
        }
    }
    SetFlag(kFlag_DestroyPending);
}

void GigaHesmalinGround::OnEnterState() {
    const tbVector3 pit = m_home - tbVector3(0.0f, kPillarPitDepth, 0.0f);
    switch (m_state.GetState()) {
        case kState_Rise:
            if (m_state.GetPreviousState() != kState_Standing) MoveTo(pit, 0.0f);
            StartMove(m_home + tbVector3(0.0f, m_offset, 0.0f), kTweenCurve_OutQuad, kPillarRiseTime);
            break;
        case kState_Standing:
            if (m_body) m_body->SetVelocity(tbVector3());
            break;
        case kState_Sink: StartMove(pit, kTweenCurve_InQuad, kPillarSinkTime); break;
        case kState_Down: MoveTo(pit, 0.0f); break;
        case kState_Shatter: Shatter(); break;
        default: break;
    }
}

void GigaHesmalinGround::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (m_state.GetState()) {
        case kState_Rise: FollowMove(dt, kState_Standing); break;
        case kState_Sink: FollowMove(dt, kState_Down); break;
        case kState_Down:
            if (m_state.GetTimeInState() >= kPillarDownTime) m_state.SetState(kState_Rise);
            break;
        default: break;
    }
}
