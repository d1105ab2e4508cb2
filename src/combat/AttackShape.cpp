#include "combat/AttackShape.h"

#include "combat/CombatCore.h"
#include "combat/CombatFlags.h"
#include "combat/CombatQuery.h"
#include "combat/DefenseShape.h"
#include "core/tbList.h"

namespace {

/// Health fractions whose crossing makes a predicted blow worth it on a sturdy target.
constexpr f32 kSturdyHealth = 3.0f;
constexpr f32 kHalfMarkHealth = 8.0f;

bool Crosses(f32 before, f32 after, f32 mark) { return before >= mark && after < mark; }

}  // namespace

AttackShape::AttackShape(CombatCore* owner, tbAnimComponent* anim)
    : CombatShape(owner, anim), m_registryNode(this), m_extraNode(this) {}

bool AttackShape::CanClash() const {
    if (!m_bCanClash || !m_pOwner) return false;
    return !m_pOwner->IsInvulnerable() || m_pOwner->HasHitStopStarted();
}

void AttackShape::SetAttackData(const AttackDef& def) {
    const int32 player = m_attackData.GetPlayerIndex();
    m_attackData = AttackData(def);
    m_attackData.SetPlayerIndex(player);
}

const tbShape* AttackShape::PassBox(const CombatShape& shape, int32 slot, bool shifted, ShiftedBox* storage) {
    const tbShape* box = shape.GetBox(slot);
    if (!shifted) return box;
    const tbVector3& offset = shape.GetSlotOffset(slot);
    if (offset.z == f32(kWrap_None)) return nullptr;
    return storage->Make(box, offset);
}

void AttackShape::TryHit(const tbShape* attackBox, const tbShape* defenseBox, DefenseShape* defense, int32 defenseSlot,
                         int32 attackSlot) {
    if (!defense || !BoxesOverlap(attackBox, defenseBox)) return;
    CombatCore* attacker = m_pOwner;
    CombatCore* target = defense->GetOwner();
    if (!target) return;
    if (attacker && attacker->GetOwnerEntity()) m_attackData.SetAttacker(attacker->GetOwnerEntity());
    m_attackData.SetSourceShape(this);
    m_attackData.SetTargetCore(target);

    // The struck owner may remove either side in its reaction; nothing gone is touched again.
    CombatCore::Watch attackerWatch(attacker), targetWatch(target);
    const uint8 targetBox = uint8(defenseSlot), ownBox = uint8(attackSlot);
    uint32 flags = 0;
    if (m_attackData.HasFlags(kAttackFlag_Probe)) {
        flags = target->TestHit(m_attackData, targetBox);
        if (flags == 0) return;
    } else {
        flags = target->ReceiveHit(m_attackData, targetBox);
        if (flags == 0 || flags == kHitFlag_Special) return;
    }
    if (attackerWatch.IsGone()) return;
    attacker->OnAttackLanded(targetWatch.IsGone() ? nullptr : target, m_attackData, flags, targetBox, ownBox);
}

void AttackShape::TryClash(const tbShape* box, const tbShape* otherBox, AttackShape* other) {
    if (!other || !BoxesOverlap(box, otherBox)) return;
    CombatCore* otherCore = other->GetOwner();
    m_attackData.SetSourceShape(this);
    m_attackData.SetTargetCore(otherCore);
    if (m_attackData.HasFlags(kAttackFlag_Probe) || !m_pOwner) return;
    m_pOwner->RegisterClash(otherCore, other->GetAttackData(), kHitFlag_Clash);
}

void AttackShape::SweepDefenses(tbList& defenseList, WrapPass pass) {
    CombatCore* own = m_pOwner;
    if (!own) return;
    CombatCore::Watch self(own);
    ShiftedBox ownShift, otherShift;
    for (int32 i = 0; i < own->GetAttackShapeCount(); ++i) {
        if (!GetBox(i) || !m_bEnabled || m_mask == 0) return;
        if (pass == WrapPass::kOwnBoxes && GetSlotOffset(i).z == f32(kWrap_None)) continue;
        tbListIterator it(defenseList);
        while (DefenseShape* defense = it.NextItem<DefenseShape>()) {
            CombatCore* target = defense->GetOwner();
            if (!target || target == own || (defense->GetMask() & m_mask) == 0) continue;
            for (int32 j = 0; j < target->GetDefenseShapeCount(); ++j) {
                // Boxes are fetched anew for every pair: a reaction may replace them.
                const tbShape* attackBox = PassBox(*this, i, pass == WrapPass::kOwnBoxes, &ownShift);
                const tbShape* defenseBox = PassBox(*defense, j, pass == WrapPass::kOtherBoxes, &otherShift);
                if (!BoxesOverlap(attackBox, defenseBox)) continue;
                CombatCore::Watch targetWatch(target);
                TryHit(attackBox, defenseBox, defense, j, i);
                if (self.IsGone()) return;
                if (targetWatch.IsGone()) break;
            }
        }
    }
}

void AttackShape::HitSweep(tbList& defenseList) { SweepDefenses(defenseList, WrapPass::kNone); }

void AttackShape::HitSweepWrapped(tbList& defenseList) {
    CombatCore::Watch self(m_pOwner);
    SweepDefenses(defenseList, WrapPass::kOwnBoxes);
    if (self.IsGone()) return;
    SweepDefenses(defenseList, WrapPass::kOtherBoxes);
}

void AttackShape::SweepClashes(tbList& attackList, WrapPass pass) {
    CombatCore* own = m_pOwner;
    if (!own) return;
    CombatCore::Watch self(own);
    ShiftedBox ownShift, otherShift;
    for (int32 i = 0; i < own->GetAttackShapeCount(); ++i) {
        if (!GetBox(i) || !m_bEnabled || m_mask == 0 || m_fTimer > kClashWindow) return;
        if (pass == WrapPass::kOwnBoxes && GetSlotOffset(i).z == f32(kWrap_None)) continue;
        tbListIterator it(attackList);
        while (AttackShape* other = it.NextItem<AttackShape>()) {
            CombatCore* otherCore = other->GetOwner();
            if (!otherCore || otherCore == own || (other->GetMask() & own->GetDefenseMask()) == 0) continue;
            if (!other->IsClashAllowed() || !other->IsEnabled() || other->GetTimer() > kClashWindow) continue;
            if (otherCore->IsInvulnerable() && !otherCore->HasHitStopStarted()) continue;
            if (!otherCore->CanBeHit(m_attackData) || !own->CanBeHit(other->GetAttackData())) continue;
            for (int32 k = 0; k < otherCore->GetAttackShapeCount(); ++k) {
                const tbShape* box = PassBox(*this, i, pass == WrapPass::kOwnBoxes, &ownShift);
                const tbShape* otherBox = PassBox(*other, k, pass == WrapPass::kOtherBoxes, &otherShift);
                if (!BoxesOverlap(box, otherBox)) continue;
                CombatCore::Watch otherWatch(otherCore);
                TryClash(box, otherBox, other);
                if (self.IsGone()) return;
                if (otherWatch.IsGone()) break;
            }
        }
    }
}

void AttackShape::ClashSweep(tbList& attackList) { SweepClashes(attackList, WrapPass::kNone); }

void AttackShape::ClashSweepWrapped(tbList& attackList) {
    CombatCore::Watch self(m_pOwner);
    SweepClashes(attackList, WrapPass::kOwnBoxes);
    if (self.IsGone()) return;
    SweepClashes(attackList, WrapPass::kOtherBoxes);
}

void AttackShape::TestCore(CombatCore* target) {
    CombatCore* own = m_pOwner;
    if (!own || !target || target == own) return;
    DefenseShape* defense = target->GetDefenseShape();
    if (!defense || (defense->GetMask() & m_mask) == 0) return;
    CombatCore::Watch self(own), targetWatch(target);
    for (int32 i = 0; i < own->GetAttackShapeCount(); ++i) {
        if (!GetBox(i) || !m_bEnabled || m_mask == 0) return;
        for (int32 j = 0; j < target->GetDefenseShapeCount(); ++j) {
            TryHit(GetBox(i), defense->GetBox(j), defense, j, i);
            if (self.IsGone() || targetWatch.IsGone()) return;
        }
    }
}

uint32 AttackShape::QueryBox(CombatQuery* query, const tbShape* attackBox, DefenseShape* defense, bool useWrap,
                             const tbShape* onlyDefenseBox) {
    if (!defense) return 0;
    CombatCore* target = defense->GetOwner();
    if (!target || target == m_pOwner || (defense->GetMask() & m_mask) == 0) return 0;
    uint32 result = 0;
    const int32 count = onlyDefenseBox ? 1 : target->GetDefenseShapeCount();
    for (int32 j = 0; j < count; ++j) {
        ShiftedBox shift;
        const tbShape* defenseBox = onlyDefenseBox;
        if (!defenseBox) defenseBox = PassBox(*defense, j, useWrap, &shift);
        if (!BoxesOverlap(attackBox, defenseBox)) continue;
        AttackData copy(m_attackData);
        copy.SetSourceShape(this);
        copy.SetTargetCore(target);
        target->PrepareHit(copy);
        const uint32 flags = target->TestHit(copy, uint8(j));
        result |= flags;
        if (query && query->Report(copy, target, attackBox, defenseBox, flags)) return result;
    }
    return result;
}

uint32 AttackShape::QueryShape(CombatQuery* query, DefenseShape* defense, const tbShape* onlyDefenseBox) {
    return QueryShapeWrapped(query, defense, onlyDefenseBox, false);
}

uint32 AttackShape::QueryShapeWrapped(CombatQuery* query, DefenseShape* defense, const tbShape* onlyDefenseBox,
                                      bool useOwnOffsets) {
    if (!m_pOwner || !m_bEnabled || m_mask == 0) return 0;
    uint32 result = 0;
    for (int32 i = 0; i < m_pOwner->GetAttackShapeCount(); ++i) {
        ShiftedBox shift;
        const tbShape* box = PassBox(*this, i, useOwnOffsets, &shift);
        if (!box) continue;
        result |= QueryBox(query, box, defense, false, onlyDefenseBox);
        if (query && query->IsStopped()) break;
    }
    return result;
}

uint32 AttackShape::QueryList(CombatQuery* query, const tbShape* box, tbList& defenseList, bool useWrap) {
    uint32 result = 0;
    tbListIterator it(defenseList);
    while (DefenseShape* defense = it.NextItem<DefenseShape>()) {
        result |= QueryBox(query, box, defense, useWrap, nullptr);
        if (query && query->IsStopped()) break;
    }
    return result;
}

bool AttackShape::PredictHit(const tbShape* box, tbList& defenseList) {
    tbListIterator it(defenseList);
    while (DefenseShape* defense = it.NextItem<DefenseShape>()) {
        CombatCore* target = defense->GetOwner();
        if (!target || target == m_pOwner || (defense->GetMask() & m_mask) == 0) continue;
        for (int32 j = 0; j < target->GetDefenseShapeCount(); ++j) {
            if (!BoxesOverlap(box, defense->GetBox(j))) continue;
            AttackData copy(m_attackData);
            copy.SetSourceShape(this);
            copy.SetTargetCore(target);
            target->PrepareHit(copy);
            const uint32 flags = target->TestHit(copy, uint8(j));
            const f32 maximum = target->GetMaxHealth();
            if (maximum > kSturdyHealth) {
                const f32 before = target->GetHealth() / maximum;
                const f32 after = (target->GetHealth() - copy.GetDamage()) / maximum;
                if (Crosses(before, after, 0.75f) || (maximum >= kHalfMarkHealth && Crosses(before, after, 0.5f)) ||
                    Crosses(before, after, 0.25f)) {
                    return true;
                }
            } else if (flags != 0 && (flags & kHitFlag_NotLethalForPrediction) == 0) {
                return target->IsLethalHit(copy);
            }
        }
    }
    return false;
}
