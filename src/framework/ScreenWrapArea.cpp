#include "framework/ScreenWrapArea.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/GameStateTable.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnvCombatCore.h"
#include "math/tbMathUtil.h"
#include "math/tbShapeOrientedBox.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderObject.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"

tbList ScreenWrapArea::s_wrapAreas;
bool ScreenWrapArea::s_wrapEnabled = true;

namespace {

constexpr uint32 kWrapMaxCoresPerActor = 128;
constexpr uint32 kWrapMaxSpritesPerActor = 128;
constexpr f32 kWrapBoxDepth = 100.0f;
constexpr f32 kWrapRenderBoxDepth = 20.0f;
constexpr f32 kWrapPixelsToHalfUnits = 0.05f;
constexpr int32 kWrapEdgeGameState = GAMESTATE_ZVK_WORLD4_TOWER_3;
constexpr uint32 kWrapEdgeFollowFlags = 5;
constexpr uint32 kWrapRenderVertical = tbRenderObject::kFlag_WrapVertical;
constexpr uint32 kWrapRenderPaused = tbRenderObject::kFlag_WrapPaused;

/// Where the edge effect of a side starts, how it steps along the edge and how it is turned.
struct WrapEdgeTileRow {
    bool fromMaxX, fromMaxY;
    f32 startShiftY;
    f32 stepX, stepY;
    f32 turn;
    f32 depth;
};
// Indexed by side; side 0 has no edge.
constexpr WrapEdgeTileRow kWrapEdgeTileRows[] = {
    {false, false, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f},     {true, false, 0.0f, 0.0f, 1.6f, 0.0f, -1.0f},  // left
    {false, true, 0.0f, 0.0f, -1.6f, kPi, -1.0f},                                                     // right
    {false, false, -1.6f, 1.6f, 0.0f, -kHalfPi, 8.0f},                                                // top
    {true, true, 4.8f, -1.6f, 0.0f, kHalfPi, -1.0f},                                                  // bottom
};

}  // namespace

ScreenWrapArea::ScreenWrapArea(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size)
    : tbActor(env, spawnPoint), m_state(this), m_listNode(this) {
    SetTypeKey(kTypeKey);
    // The box reaches far from the actor's place, which says nothing of whether it is in use;
    // an area culled and spawned again would find its partner paired and wrap nothing.
    SetCullMode(kCull_Never);
    m_box =
        tbShape(position, AbsF(size.x * kWrapPixelsToHalfUnits), AbsF(size.y * kWrapPixelsToHalfUnits), kWrapBoxDepth);
    bool actual = false;
    if (spawnPoint) {
        if (spawnPoint->HasProperty("LEFT")) m_side = kSide_Left;
        if (spawnPoint->HasProperty("RIGHT")) m_side = kSide_Right;
        if (spawnPoint->HasProperty("TOP")) {
            m_side = kSide_Top;
            m_wrapsEntering = m_wrapsPaused = false;
        }
        if (spawnPoint->HasProperty("BOTTOM")) {
            m_side = kSide_Bottom;
            m_wrapsPaused = false;
        }
        if (spawnPoint->HasProperty("CANWRAP")) m_wrapsEntering = true;
        const char* warp = spawnPoint->GetProperty("WARP");
        if (warp && *warp) m_isWarp = 1;
        actual = spawnPoint->HasProperty("ACTUAL");
        if (const char* partner = spawnPoint->GetProperty("PARTNER")) {
            std::snprintf(m_partnerName, sizeof(m_partnerName), "%s", partner);
        }
    }
    if (!actual) {
        tbVector3& centre = m_box.GetCenterRef();
        tbVector3& half = m_box.GetHalfExtentsRef();
        switch (m_side) {
            case kSide_Left: half.x += kStretch, centre.x -= kStretch; break;
            case kSide_Right: half.x += kStretch, centre.x += kStretch; break;
            case kSide_Top: half.y += kStretch, centre.y += kStretch; break;
            case kSide_Bottom: half.y += kStretch, centre.y -= kStretch; break;
            default: break;
        }
    }
    SetPosition(m_box.GetCenterRef());
    m_showEdge = tbGameFlow::GetState() == kWrapEdgeGameState;
    if (m_showEdge) MakeEdgeTiles();
    AddComponent(&m_state, false);
    m_state.SetState(kState_Waiting);
    SetActorVisibleRecursive(this, false);
}

ScreenWrapArea::~ScreenWrapArea() {
    Unpair();
    delete[] m_edgeTiles;
    m_edgeTiles = nullptr;
    RemoveComponent(&m_state);
}

void ScreenWrapArea::OnDestroy() { Unpair(); }

void ScreenWrapArea::MakeEdgeTiles() {
    if (m_side < kSide_Left || m_side > kSide_Bottom) return;
    const WrapEdgeTileRow& row = kWrapEdgeTileRows[m_side];
    const bool vertical = m_side == kSide_Top || m_side == kSide_Bottom;
    const tbVector3& half = m_box.GetHalfExtentsRef();
    m_edgeTileCount = int32((2.0f * (vertical ? half.x : half.y) + 0.1f) / kEdgeTileSize);
    if (m_edgeTileCount <= 0) return;
    m_edgeTiles = new tbAnimComponent*[size_t(m_edgeTileCount)];
    const tbVector3 min = m_box.GetMin(), max = m_box.GetMax();
    const tbVector3 start(row.fromMaxX ? max.x : min.x, (row.fromMaxY ? max.y : min.y) + row.startShiftY, row.depth);
    for (int32 i = 0; i < m_edgeTileCount; ++i) {
        auto* tile = new tbAnimComponent(&passWorld);
        tile->SetAnimResource(kEdgeBundle);
        tile->PlaySequence("idle", -1, 1.0f, false);
        tile->SetFollowTarget(nullptr, kWrapEdgeFollowFlags);
        tile->SetOffset(tbVector3(0.0f, 0.0f, -1.0f));
        tile->SetPosition(start + tbVector3(row.stepX * f32(i), row.stepY * f32(i), 0.0f));
        tile->SetAngle(row.turn);
        AddComponent(tile, true);
        tile->SetVisible(true);
        m_edgeTiles[i] = tile;
    }
}

tbAnimComponent* ScreenWrapArea::GetEdgeTile(int32 i) const {
    return (m_edgeTiles && i >= 0 && i < m_edgeTileCount) ? m_edgeTiles[i] : nullptr;
}

ScreenWrapArea* ScreenWrapArea::GetPartner() const { return static_cast<ScreenWrapArea*>(m_partner.Get()); }

void ScreenWrapArea::UpdateState() {
    if (m_state.GetState() != kState_Waiting || !m_partnerName[0] || !GetEnv()) return;
    tbActor* found = GetEnv()->FindActorBySpawnName(m_partnerName);
    if (!found) return;
    if (found == this || found->GetTypeKey() != kTypeKey || found->IsDestroyPending()) {
        if (!m_badPartnerTold) {
            m_badPartnerTold = true;
            tbLog("ScreenWrapArea: partner \"%s\" is %s; the area wraps nothing\n", m_partnerName,
                  found == this ? "the area itself" : "no wrap area");
        }
        return;
    }
    m_partner.Set(found);
    m_state.SetState(kState_Paired);
}

void ScreenWrapArea::OnEnterState() {
    if (m_state.GetState() == kState_Paired) SetPartner(GetPartner());
}

void ScreenWrapArea::SetPartner(ScreenWrapArea* partner) {
    if (!partner || partner == this) return;
    m_partner.Set(partner);
    if (!m_paired && !partner->m_paired) {
        if (s_wrapAreas.IsEmpty()) {
            passWorld.SetRepeatCallback(&DrawHook);
            passWorldBlend.SetRepeatCallback(&DrawHook);
        }
        s_wrapAreas.PushBack(&m_listNode);
        m_registered = true;
    }
    m_paired = true;

    const tbVector3 ownMin = m_box.GetMin(), ownMax = m_box.GetMax();
    const tbVector3 otherMin = partner->m_box.GetMin(), otherMax = partner->m_box.GetMax();
    m_offset = partner->m_box.GetCenterRef() - m_box.GetCenterRef();
    switch (m_side) {
        case kSide_Left: m_offset.x = otherMin.x - ownMax.x; break;
        case kSide_Right: m_offset.x = otherMax.x - ownMin.x; break;
        case kSide_Top: m_offset.y = otherMax.y - ownMin.y; break;
        case kSide_Bottom: m_offset.y = otherMin.y - ownMax.y; break;
        default: break;
    }
    m_offset.z = 1.0f;
}

void ScreenWrapArea::Unpair() {
    ScreenWrapArea* partner = GetPartner();
    ScreenWrapArea* listed = m_registered ? this : (partner && partner->m_registered ? partner : nullptr);
    if (listed) {
        listed->m_listNode.Unlink();
        listed->m_registered = false;
        if (s_wrapAreas.IsEmpty()) {
            passWorld.SetRepeatCallback(nullptr);
            passWorldBlend.SetRepeatCallback(nullptr);
        }
    }
    // Neither side may reach the other once one of them is going.
    if (partner && partner->GetPartner() == this) partner->m_partner.Set(nullptr);
    m_partner.Set(nullptr);
}

bool ScreenWrapArea::AnyActive() { return s_wrapEnabled && !s_wrapAreas.IsEmpty(); }

ScreenWrapArea* ScreenWrapArea::GetFirst() {
    if (!s_wrapEnabled) return nullptr;
    return s_wrapAreas.FrontItem<ScreenWrapArea>();
}

ScreenWrapArea* ScreenWrapArea::GetNext(const ScreenWrapArea* area) {
    if (!area || !area->m_listNode.IsLinked()) return nullptr;
    const tbListNode* next = area->m_listNode.GetNext();
    return next ? next->Get<ScreenWrapArea>() : nullptr;
}

tbVector3 ScreenWrapArea::WrapPoint(const tbVector3& point, tbVector3* outOffset) {
    auto takes = [&point](const ScreenWrapArea* a) {
        return a && !a->m_isWarp && a->m_active && a->m_wrapsEntering && a->m_wrapsPaused && a->m_box.Contains(point);
    };
    for (ScreenWrapArea* area = GetFirst(); area; area = GetNext(area)) {
        const ScreenWrapArea* hit = takes(area) ? area : (takes(area->GetPartner()) ? area->GetPartner() : nullptr);
        if (!hit) continue;
        if (outOffset) *outOffset = hit->m_offset;
        return point + tbVector3(hit->m_offset.x, hit->m_offset.y, 0.0f);
    }
    if (outOffset) *outOffset = tbVector3();
    return point;
}

bool ScreenWrapArea::Qualifies(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering,
                               bool forcePaused) const {
    if (m_isWarp || !m_active) return false;
    if (!m_wrapsEntering && !forceEntering) return false;
    if (!forcePaused && !m_wrapsPaused) return false;
    return turned ? m_box.OverlapsOriented(*turned) : m_box.Overlaps(bounds);
}

bool ScreenWrapArea::Wrap(const tbShape& bounds, const tbShapeOrientedBox* turned, bool forceEntering, bool forcePaused,
                          int32 flags, tbVector3* out) {
    tbVector3 sum;
    bool matched = false;
    for (ScreenWrapArea* area = GetFirst(); area; area = GetNext(area)) {
        const ScreenWrapArea* candidate = nullptr;
        const ScreenWrapArea* partner = area->GetPartner();
        if (area->Qualifies(bounds, turned, forceEntering, forcePaused)) {
            candidate = area;
        } else if (partner && partner->Qualifies(bounds, turned, forceEntering, forcePaused)) {
            candidate = partner;
        }
        if (!candidate) continue;  // a zero candidate adds nothing, whether or not one matched before
        matched = true;
        if ((flags & kWrapFlag_WholeHeight) && candidate->m_offset.x != 0.0f) {
            const tbVector3 areaMin = candidate->m_box.GetMin(), areaMax = candidate->m_box.GetMax();
            const tbVector3 boxMin = bounds.GetMin(), boxMax = bounds.GetMax();
            if (areaMax.y < boxMax.y || areaMin.y > boxMin.y) {
                matched = false;
                continue;
            }
        }
        sum += candidate->m_offset;
    }
    if (sum.y != 0.0f) sum.x = 0.0f;
    if (out) *out = sum;
    return matched;
}

bool ScreenWrapArea::WrapBox(const tbShape& box, bool forceEntering, bool forcePaused, int32 flags, tbVector3* out) {
    return Wrap(box, nullptr, forceEntering, forcePaused, flags, out);
}

bool ScreenWrapArea::WrapOrientedBox(const tbShapeOrientedBox& box, bool forceEntering, bool forcePaused, int32 flags,
                                     tbVector3* out) {
    tbShape bounds;
    bounds.SetFromOrientedBox(box);
    return Wrap(bounds, &box, forceEntering, forcePaused, flags, out);
}

tbVector3 ScreenWrapArea::RenderOffset(tbRenderObject& object, bool mark) {
    const f32* b = object.m_bounds;
    const tbShape box(tbVector3(object.m_transform.m[3] + b[tbRenderObject::kBounds_CentreX],
                                object.m_transform.m[7] + b[tbRenderObject::kBounds_CentreY], 0.0f),
                      b[tbRenderObject::kBounds_HalfWidth], b[tbRenderObject::kBounds_HalfHeight], kWrapRenderBoxDepth);
    uint32 flags = object.m_flags;
    auto qualifies = [&box, &flags](const ScreenWrapArea* a) {
        return a && a->m_active && !a->m_isWarp && a->m_box.Overlaps(box) &&
               (a->m_wrapsEntering || (flags & kWrapRenderVertical)) &&
               (!(flags & kWrapRenderPaused) || a->m_wrapsPaused);
    };
    tbVector3 sum;
    bool vertical = false;
    for (ScreenWrapArea* area = GetFirst(); area; area = GetNext(area)) {
        const ScreenWrapArea* hit = nullptr;
        if (qualifies(area)) {
            hit = area;
            if (area->m_offset.y == 0.0f) flags &= ~kWrapRenderVertical;
        } else if (qualifies(area->GetPartner())) {
            hit = area->GetPartner();
        }
        if (!hit) continue;
        sum += hit->m_offset;
        if (hit->m_offset.y != 0.0f) {
            flags |= kWrapRenderVertical;
            vertical = true;
        }
    }
    if (!vertical) flags &= ~kWrapRenderVertical;
    if (sum.y != 0.0f) sum.x = 0.0f;
    if (mark) object.m_flags = flags;
    return sum;
}

tbVector3 ScreenWrapArea::GetRenderOffset(const tbRenderObject& object) {
    return RenderOffset(const_cast<tbRenderObject&>(object), false);
}

tbVector3 ScreenWrapArea::DrawHook(const tbRenderObject* object) {
    // The pass hands its own objects: the marks written here are read by the next frame's
    // queries of the same object.
    return object ? RenderOffset(const_cast<tbRenderObject&>(*object), true) : tbVector3();
}

bool ScreenWrapArea::IsDrawnWrapped(tbActor* actor) {
    if (!actor) return false;
    tbComponent* found[kWrapMaxSpritesPerActor];
    const uint32 count = actor->FindComponents(kWrapMaxSpritesPerActor, found, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) {
        if (static_cast<tbAnimComponent*>(found[i])->GetRenderObject().m_flags & kWrapRenderVertical) return true;
    }
    bool wrapped = false;
    actor->GetChildren().ForEach<tbActor>([&wrapped](tbActor* child) {
        if (!wrapped) wrapped = IsDrawnWrapped(child);
    });
    return wrapped;
}

void ScreenWrapArea::WrapActors(tbActor* actor) {
    if (!actor) return;
    actor->GetChildren().ForEach<tbActor>([](tbActor* child) { WrapActor(child); });
}

void ScreenWrapArea::WrapActor(tbActor* c) {
    if (c->HasFlag(kActorBit_Hidden)) return;
    const tbVector3 at = c->GetPosition();
    const bool entering = c->HasFlag(kActorBit_Vertical);
    const bool paused = c->HasFlag(kActorBit_Paused);
    tbVector3 s, w;
    bool matched = false, warped = false, drawnWrapped = false;
    const tbPhysicsComponentBox2D* body =
        c->HasFlag(kActorBit_UsesWarps) ? c->FindComponent<tbPhysicsComponentBox2D>() : nullptr;
    auto takes = [entering, paused, &at](const ScreenWrapArea* a) {
        return a && a->m_active && !a->m_isWarp && (a->m_wrapsEntering || entering) && (!paused || a->m_wrapsPaused) &&
               a->m_box.Contains(at);
    };
    for (ScreenWrapArea* area = GetFirst(); area; area = GetNext(area)) {
        if (area->m_isWarp) {
            if (!body || area->m_isWarp != 1 || !area->m_active) continue;
            if (!area->m_wrapsEntering && !entering) continue;
            if (paused && !area->m_wrapsPaused) continue;
            const tbVector3 bodyAt = body->GetPosition();
            const tbVector3 half = body->GetHalfExtents();
            if (!area->m_box.Overlaps(tbShape(bodyAt, half.x, half.y, half.z))) continue;
            w += area->m_offset;
            warped = true;
            // Sets the body's bottom on the area's top edge, moved by the offset.
            if (area->m_offset.y != 0.0f) w.y -= at.y - area->m_box.GetMax().y - half.y;
        } else if (takes(area)) {
            s += area->m_offset;
            matched = true;
        } else if (takes(area->GetPartner())) {
            s += area->GetPartner()->m_offset;
            matched = true;
        }
    }
    if (entering) drawnWrapped = IsDrawnWrapped(c);
    s.z = w.z = 0.0f;
    if (warped) {
        c->SetPosition(at + w);
        c->OnWrapped(w);
    } else if (matched) {
        if (s.y == 0.0f) {
            c->ClearFlag(kActorBit_Vertical);
        } else {
            s.x = 0.0f;
            c->SetFlag(kActorBit_Vertical);
        }
        c->SetPosition(at + s);
        c->OnWrapped(s);
    } else if (!drawnWrapped) {
        c->ClearFlag(kActorBit_Vertical);
    }
    WrapActors(c);
}

void SetEntityPausedRecursive(tbActor* actor, bool active) {
    if (!actor) return;
    if (active) {
        actor->ClearFlag(ScreenWrapArea::kActorBit_Paused);
    } else {
        actor->SetFlag(ScreenWrapArea::kActorBit_Paused);
    }
    auto mark = [active](uint32& flags) {
        flags = active ? (flags & ~kWrapRenderPaused) : (flags | kWrapRenderPaused);
    };
    tbComponent* found[kWrapMaxCoresPerActor];
    uint32 count = actor->FindComponents(kWrapMaxSpritesPerActor, found, tbAnimComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) mark(static_cast<tbAnimComponent*>(found[i])->GetRenderObject().m_flags);
    count = actor->FindComponents(kWrapMaxSpritesPerActor, found, tbTextComponent::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) mark(static_cast<tbTextComponent*>(found[i])->GetRenderObject().m_flags);
    count = actor->FindComponents(kWrapMaxCoresPerActor, found, gkEnvCombatCore::GetStaticTypeId());
    for (uint32 i = 0; i < count; ++i) static_cast<gkEnvCombatCore*>(found[i])->SetActive(active);
    actor->GetChildren().ForEach<tbActor>([active](tbActor* child) { SetEntityPausedRecursive(child, active); });
}
