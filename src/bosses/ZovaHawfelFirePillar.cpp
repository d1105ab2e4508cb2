#include "bosses/ZovaHawfelFirePillar.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "bosses/ZovaHawfelPalette.h"
#include "combat/AttackShape.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "world/tbEnv.h"

const AttackDef ZovaHawfelFirePillar::kPillarAttack = {1.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0,
                                                       nullptr, 0.0f};

namespace {

/// What stops the column's ends: the level's solids.
constexpr uint32 kZovaPillarRayMask = 0x287;
constexpr f32 kZovaPillarSegmentDepth = 2.4f, kZovaPillarCapDepth = 2.2f;
constexpr f32 kZovaPillarBoxHalfWidth = 0.6f, kZovaPillarBoxHalfDepth = 2.0f;
constexpr f32 kZovaPillarCycleSpan = 4.0f, kZovaPillarCycleRate = 0.8f;

tbAnimComponent* ZovaPillarPiece(tbActor* owner, const char* sequence) {
    tbAnimComponent* piece = LevelObjectUtil::AddSprite(owner, ZovaHawfelFirePillar::kBundle, tbVector3());
    if (!piece) return nullptr;
    piece->PlaySequence(sequence, -1, 1.0f, false);
    piece->SetVisible(false);
    return piece;
}

}  // namespace

ZovaHawfelFirePillar::ZovaHawfelFirePillar(tbEnv* env, tbVector3 position, bool armed)
    : tbActor(env, nullptr), m_combat(this), m_armed(armed) {
    SetPosition(position);
    m_baseAnim = ZovaPillarPiece(this, "firePillarBase");
    if (m_baseAnim && PaletteManager::Exists()) {
        m_baseAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
    }
    for (tbAnimComponent*& segment : m_segments) segment = ZovaPillarPiece(this, "firePillar");
    // The cap is the base turned upside down.
    m_topAnim = ZovaPillarPiece(this, "firePillarBase");
    if (m_topAnim) {
        m_topAnim->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
        m_topAnim->SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    }
    AddComponent(&m_combat, false);
    m_combat.Init(env, m_topAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    if (AttackShape* shape = m_combat.GetAttackShape()) {
        // The column's box is its own: no frame of the cap's sequence replaces it.
        static const char* const kZovaPillarNoFrameBox[] = {nullptr};
        m_combat.SetAttackBoxNames(kZovaPillarNoFrameBox);
        m_attackBox = new tbShape(position, 2.0f, 2.0f, 2.0f);
        shape->SetBox(m_attackBox, 0);
    }
    AttackDef attack = kPillarAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    SetCullMode(kCull_Never);
    SetTypeKey(kTypeKey);
    m_top = m_bottom = position;
    m_timeLeft = armed ? kArmedTime : kUnarmedTime;
}

void ZovaHawfelFirePillar::Grow(f32 dt) {
    m_topHit = m_bottomHit = false;
    const tbVector3 mid = (m_top + m_bottom) * 0.5f;
    const f32 step = kGrowSpeed * dt;
    m_top.y += step;
    if (!m_bottomSettled) m_bottom.y -= step;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    const tbVector3 from = m_bottomSettled ? m_bottom : mid;
    if (world) {
        const tbRayCastResult up = world->RayCast(from, m_top, kZovaPillarRayMask);
        if (up.m_hit) {
            m_topHit = true;
            m_top = from + (m_top - from) * up.m_fraction;
        }
    }
    if (m_bottomSettled) {
        m_bottomHit = true;
    } else if (world) {
        const tbRayCastResult down = world->RayCast(mid, m_bottom, kZovaPillarRayMask);
        if (down.m_hit) {
            m_bottomHit = true;
            // An armed pillar keeps reaching down, held at the floor by the ray each update.
            if (!m_armed) m_bottomSettled = true;
            m_bottom = mid + (m_bottom - mid) * down.m_fraction;
        }
    }
    if (m_topHit && m_bottomHit && std::fabs(m_bottom.y - m_top.y) < kSqueezeGap) m_timeLeft = 0.0f;
}

void ZovaHawfelFirePillar::Update(float dt) {
    Grow(dt);
    m_timeLeft -= dt;
    UpdateLook();
    tbActor::Update(dt);
}

void ZovaHawfelFirePillar::UpdateSegment(tbAnimComponent* segment, f32 y, bool* outroDone) {
    const bool inside = m_bottom.y <= y && y <= m_top.y - kCapCover;
    const bool was = segment->IsVisible();
    bool show = inside;
    if (m_timeLeft <= 0.0f) {
        segment->PlaySequence("firePillarOutro", 1, 1.0f, false);
        if (segment->HasFinished("firePillarOutro")) *outroDone = true;
    } else {
        if (inside && !was) {
            segment->PlaySequence("firePillarIntro", 1, 1.0f, false);
        } else if (!inside && was) {
            segment->PlaySequence("firePillarOutro", 1, 1.0f, false);
        }
        if (segment->GetLoopsRemaining() == 0) {
            segment->PlaySequence("firePillar", -1, 1.0f, false);
        } else if (segment->IsPlaying("firePillarOutro")) {
            // A segment left behind by the fire burns out in sight.
            show = true;
        }
    }
    segment->SetOffset(tbVector3(0.0f, y - m_bottom.y, kZovaPillarSegmentDepth));
    segment->SetVisible(show);
}

void ZovaHawfelFirePillar::UpdateLook() {
    m_top.z = m_bottom.z = 0.0f;
    SetPosition(m_bottom);
    const tbVector3 p = GetPosition();
    if (m_baseAnim) m_baseAnim->SetVisible(m_bottomHit);
    if (m_topAnim) m_topAnim->SetVisible(m_topHit);
    const bool out = m_timeLeft <= 0.0f;
    if (out) {
        if (m_baseAnim) m_baseAnim->SetVisible(false);
        if (m_topAnim) m_topAnim->SetVisible(false);
        m_combat.SetAttackMask(0);
    } else {
        m_combat.SetAttackMask(1);
    }
    bool outroDone = false;
    for (int32 i = 0; i < kSegments; ++i) {
        if (m_segments[i]) UpdateSegment(m_segments[i], p.y + kSegmentStep * f32(i), &outroDone);
    }
    if (out && outroDone) SetFlag(kFlag_DestroyPending);
    if (m_baseAnim) m_baseAnim->SetOffset(tbVector3(0.0f, 0.0f, kZovaPillarCapDepth));
    if (m_topAnim) m_topAnim->SetOffset(tbVector3(0.0f, m_top.y - m_bottom.y, kZovaPillarCapDepth));
    if (m_attackBox) {
        m_attackBox->SetFromCorners(tbVector3(p.x - kZovaPillarBoxHalfWidth, m_bottom.y, p.z - kZovaPillarBoxHalfDepth),
                                    tbVector3(p.x + kZovaPillarBoxHalfWidth, m_top.y, p.z + kZovaPillarBoxHalfDepth));
    }
    if (!m_baseAnim) return;
    ZovaHawfelPalette::Cycle(m_baseAnim, kPalette, true, kZovaPillarCycleSpan, kZovaPillarCycleRate, GetDeltaTime());
    const tbAnimRenderObject& look = m_baseAnim->GetRenderObject();
    auto copy = [&](tbAnimComponent* piece) {
        if (!piece) return;
        piece->GetRenderObject().m_paletteCyclePhase = look.m_paletteCyclePhase;
        piece->GetRenderObject().m_paletteCycleStart = look.m_paletteCycleStart;
    };
    for (tbAnimComponent* segment : m_segments) copy(segment);
    copy(m_topAnim);
}
