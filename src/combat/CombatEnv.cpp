#include "combat/CombatEnv.h"

#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/CombatQuery.h"
#include "combat/DefenseShape.h"
#include "framework/ScreenWrapArea.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"

uint32 CombatEnv::s_debugDrawFlags = 0;

namespace {

template <typename Shape>
void ForgetAll(tbList& list, CombatEnv* env) {
    while (tbListNode* node = list.GetHead()) {
        Shape* shape = node->Get<Shape>();
        CombatCore* core = shape ? shape->GetOwner() : nullptr;
        if (core && core->GetCombatEnv() == env) core->SetCombatEnv(nullptr);
        node->Unlink();
    }
}

}  // namespace

CombatEnv::CombatEnv() = default;

CombatEnv::~CombatEnv() {
    delete m_pDebugDrawer;
    m_pDebugDrawer = nullptr;
    // Cores that outlive the screen must not reach back into it.
    ForgetAll<AttackShape>(m_attackShapes, this);
    ForgetAll<DefenseShape>(m_defenseShapes, this);
    ForgetAll<DefenseShape>(m_manualDefenseShapes, this);
}

void CombatEnv::Update(float) { Resolve(); }

void CombatEnv::RegisterAttackShape(AttackShape* shape) {
    if (!shape) return;
    shape->GetRegistryNode().Unlink();
    m_attackShapes.PushBack(&shape->GetRegistryNode());
}

void CombatEnv::UnregisterAttackShape(AttackShape* shape) {
    if (shape && shape->GetRegistryNode().GetList() == &m_attackShapes) shape->GetRegistryNode().Unlink();
}

void CombatEnv::RegisterDefenseShape(DefenseShape* shape, bool manual) {
    if (!shape) return;
    shape->GetRegistryNode().Unlink();
    (manual ? m_manualDefenseShapes : m_defenseShapes).PushBack(&shape->GetRegistryNode());
}

void CombatEnv::UnregisterDefenseShape(DefenseShape* shape, bool manual) {
    tbList& list = manual ? m_manualDefenseShapes : m_defenseShapes;
    if (shape && shape->GetRegistryNode().GetList() == &list) shape->GetRegistryNode().Unlink();
}

void CombatEnv::Resolve() {
    const bool wrapping = ScreenWrapArea::AnyActive();
    for (int32 pass = 0; pass < (wrapping ? 2 : 1); ++pass) {
        const bool wrapped = pass == 1;
        if (m_clashesEnabled) {
            tbListIterator it(m_attackShapes);
            while (AttackShape* shape = it.NextItem<AttackShape>()) {
                if (!shape->CanClash()) continue;
                if (wrapped) {
                    shape->ClashSweepWrapped(m_attackShapes);
                } else {
                    shape->ClashSweep(m_attackShapes);
                }
            }
        }
        tbListIterator it(m_attackShapes);
        while (AttackShape* shape = it.NextItem<AttackShape>()) {
            if (wrapped) {
                shape->HitSweepWrapped(m_defenseShapes);
            } else {
                shape->HitSweep(m_defenseShapes);
            }
        }
    }
}

void CombatEnv::ResolveManual() {
    tbListIterator it(m_attackShapes);
    while (AttackShape* shape = it.NextItem<AttackShape>()) shape->HitSweep(m_manualDefenseShapes);
    if (!ScreenWrapArea::AnyActive()) return;
    tbListIterator wrapped(m_attackShapes);
    while (AttackShape* shape = wrapped.NextItem<AttackShape>()) shape->HitSweepWrapped(m_manualDefenseShapes);
}

void CombatEnv::RefreshWrapOffsets() {
    m_attackShapes.ForEach<AttackShape>([](AttackShape* shape) { shape->ComputeWrapOffsets(); });
    m_manualDefenseShapes.ForEach<DefenseShape>([](DefenseShape* shape) { shape->ComputeWrapOffsets(); });
    m_defenseShapes.ForEach<DefenseShape>([](DefenseShape* shape) { shape->ComputeWrapOffsets(); });
}

uint32 CombatEnv::QueryAttack(const tbShape* box, AttackShape* shape, bool manual, CombatQuery* query) {
    if (!shape) return 0;
    CombatQuery fallback;
    if (!query) query = &fallback;
    tbList& list = manual ? m_manualDefenseShapes : m_defenseShapes;
    uint32 result = shape->QueryList(query, box, list, false);
    if (query->IsStopped() || !ScreenWrapArea::AnyActive()) return result;
    const tbVector3 offset = shape->ComputeBoxWrapOffset(box, 0.0f);
    if (offset.z != f32(CombatShape::kWrap_None)) {
        CombatShape::ShiftedBox shifted;
        result |= shape->QueryList(query, shifted.Make(box, offset), list, false);
        if (query->IsStopped()) return result;
    }
    return result | shape->QueryList(query, box, list, true);
}

uint32 CombatEnv::QueryDefense(const tbShape* box, DefenseShape* shape, CombatQuery* query) {
    if (!shape) return 0;
    CombatQuery fallback;
    if (!query) query = &fallback;
    uint32 result = 0;
    tbListIterator it(m_attackShapes);
    while (AttackShape* attack = it.NextItem<AttackShape>()) {
        result |= attack->QueryShape(query, shape, box);
        if (query->IsStopped()) return result;
    }
    if (!ScreenWrapArea::AnyActive()) return result;
    const tbVector3 offset = shape->ComputeBoxWrapOffset(box, 0.0f);
    if (offset.z != f32(CombatShape::kWrap_None)) {
        CombatShape::ShiftedBox shifted;
        const tbShape* moved = shifted.Make(box, offset);
        tbListIterator first(m_attackShapes);
        while (AttackShape* attack = first.NextItem<AttackShape>()) {
            result |= attack->QueryShapeWrapped(query, shape, moved, false);
            if (query->IsStopped()) return result;
        }
    }
    tbListIterator second(m_attackShapes);
    while (AttackShape* attack = second.NextItem<AttackShape>()) {
        result |= attack->QueryShapeWrapped(query, shape, box, true);
        if (query->IsStopped()) return result;
    }
    return result;
}

bool CombatEnv::PredictHit(const tbShape* box, AttackShape* shape) {
    return shape ? shape->PredictHit(box, m_defenseShapes) : false;
}

void CombatEnv::UpdateDebugDraw(f32 dt) {
    const uint32 flags = s_debugDrawFlags;
    if (flags == 0) {
        delete m_pDebugDrawer;
        m_pDebugDrawer = nullptr;
        return;
    }
    if (!m_pDebugDrawer) {
        if (!tbRenderDevice::Exists()) return;
        m_pDebugDrawer = new tbShapeDraw(&passWorldBlend2, kDebugTriangles, kDebugLines);
    }
    const bool filled = (flags & kDebugDraw_Filled) != 0;
    if (flags & kDebugDraw_Defense) {
        auto draw = [this, filled](DefenseShape* shape) {
            if (shape->GetMask() != 0) shape->DrawBoxes(m_pDebugDrawer, kDefenseBoxColour, filled);
        };
        m_defenseShapes.ForEach<DefenseShape>(draw);
        m_manualDefenseShapes.ForEach<DefenseShape>(draw);
    }
    if (flags & kDebugDraw_Attack) {
        m_attackShapes.ForEach<AttackShape>([this, filled](AttackShape* shape) {
            if (shape->GetMask() != 0 && shape->IsEnabled()) shape->DrawBoxes(m_pDebugDrawer, kAttackBoxColour, filled);
        });
    }
    m_pDebugDrawer->Update(dt);
}
