#pragma once

#include "combat/AttackData.h"
#include "combat/CombatShape.h"
#include "core/tbList.h"
#include "core/tbTypes.h"

class CombatQuery;
class DefenseShape;
class tbList;
struct AttackDef;

/// The boxes that deal a combat core's current attack, with the attack record they carry, and
/// the per-pair tests the registry drives: hits on defence shapes, clashes with other attacks
/// and tests without effect.
class AttackShape : public CombatShape {
public:
    /// An attack box made or resized this long ago can still clash.
    static constexpr f32 kClashWindow = 0.0666667f;

    AttackShape(CombatCore* owner, tbAnimComponent* anim);

    uint32 GetMask() const { return m_mask; }
    void SetMask(uint32 mask) { m_mask = mask; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetCanClash(bool on) { m_bCanClash = on; }
    bool IsClashAllowed() const { return m_bCanClash; }
    /// Allowed to clash, and the core is not protected (or its hit stop began this frame).
    bool CanClash() const;

    AttackData& GetAttackData() { return m_attackData; }
    const AttackData& GetAttackData() const { return m_attackData; }
    /// A fresh record of the definition with a new id; only the owning player's index is kept.
    void SetAttackData(const AttackDef& def);

    tbListNode& GetRegistryNode() { return m_registryNode; }
    /// Its link in the owning core's list of extra attack shapes.
    tbListNode& GetExtraNode() { return m_extraNode; }

    // The per-pair tests.
    void TryHit(const tbShape* attackBox, const tbShape* defenseBox, DefenseShape* defense, int32 defenseSlot,
                int32 attackSlot);
    void TryClash(const tbShape* box, const tbShape* otherBox, AttackShape* other);
    void HitSweep(tbList& defenseList);
    /// The same pairs with this shape's boxes, then the defence boxes, moved by their wrap offsets.
    void HitSweepWrapped(tbList& defenseList);
    void ClashSweep(tbList& attackList);
    void ClashSweepWrapped(tbList& attackList);
    /// The sweep against one chosen core's defence shape.
    void TestCore(CombatCore* target);

    // Tests without effect; every one returns the OR of the flags it met.
    /// This shape's attack carried by the box against the defence shape's boxes (or only the
    /// given defence box); with the wrap flag the defence boxes are moved by their offsets.
    uint32 QueryBox(CombatQuery* query, const tbShape* attackBox, DefenseShape* defense, bool useWrap,
                    const tbShape* onlyDefenseBox);
    /// Every box of this shape against the defence shape.
    uint32 QueryShape(CombatQuery* query, DefenseShape* defense, const tbShape* onlyDefenseBox);
    /// As QueryShape; with useOwnOffsets this shape's boxes are moved by their wrap offsets.
    uint32 QueryShapeWrapped(CombatQuery* query, DefenseShape* defense, const tbShape* onlyDefenseBox,
                             bool useOwnOffsets);
    uint32 QueryList(CombatQuery* query, const tbShape* box, tbList& defenseList, bool useWrap);
    /// Whether the box would strike now in a way worth a blow: a lethal hit, or one that takes a
    /// sturdy target across a quarter of its health.
    bool PredictHit(const tbShape* box, tbList& defenseList);

private:
    enum class WrapPass { kNone, kOwnBoxes, kOtherBoxes };
    void SweepDefenses(tbList& defenseList, WrapPass pass);
    void SweepClashes(tbList& attackList, WrapPass pass);
    /// The slot's box as the pass sees it, or null when the pass skips the slot.
    static const tbShape* PassBox(const CombatShape& shape, int32 slot, bool shifted, ShiftedBox* storage);

    tbListNode m_registryNode;
    tbListNode m_extraNode;
    uint32 m_mask = 0;
    bool m_bEnabled = true;
    bool m_bCanClash = false;
    AttackData m_attackData;
};
