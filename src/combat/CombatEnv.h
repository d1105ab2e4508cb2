#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/gkEnvCombat.h"

class AttackShape;
class CombatQuery;
class DefenseShape;
class tbShape;
class tbShapeDraw;

/// The registry of the combat shapes of one gameplay screen, a component of the screen. Every
/// core initialised with the screen registers its shapes here; each frame every attack shape
/// sweeps the defence shapes (and, with clashes on, the other attacks), which is where every
/// hit of the game is found. Defences that asked for it are struck after the physics step.
class CombatEnv : public gkEnvCombat {
    TB_COMPONENT_TYPE(CombatEnv)

public:
    /// The development flags' bits.
    enum DebugDraw : uint32 {
        kDebugDraw_Attack = 0x1,
        kDebugDraw_Defense = 0x2,
        kDebugDraw_Filled = 0x4,
    };
    static constexpr uint32 kDefenseBoxColour = 0x70FF0000u;
    static constexpr uint32 kAttackBoxColour = 0x700000FFu;
    static constexpr int32 kDebugLines = 1024;
    static constexpr int32 kDebugTriangles = 512;

    CombatEnv();
    ~CombatEnv() override;

    /// The frame's sweep; the time is not used.
    void Update(float dt) override;

    // gkEnvCombat.
    void UpdateDebugDraw(f32 dt) override;
    void SetVersus(bool versus) override { m_versus = versus ? 1 : 0; }
    bool IsVersus() const override { return m_versus != 0; }
    void RefreshWrapOffsets() override;
    void ResolveManual() override;

    /// The per-frame sweep: clashes (when on), hits on the defence list, then the same across
    /// the screen wrap edges while wrapping is active.
    void Resolve();

    void RegisterAttackShape(AttackShape* shape);
    void UnregisterAttackShape(AttackShape* shape);
    void RegisterDefenseShape(DefenseShape* shape, bool manual);
    void UnregisterDefenseShape(DefenseShape* shape, bool manual);

    /// What the box, carrying the shape's attack, would do to the chosen defence list; without
    /// a query the first non-zero result stops it.
    uint32 QueryAttack(const tbShape* box, AttackShape* shape, bool manual, CombatQuery* query);
    /// What the registered attacks would do to the defence shape taken to be at the box.
    uint32 QueryDefense(const tbShape* box, DefenseShape* shape, CombatQuery* query);
    /// Whether the box would strike now (the defence list only).
    bool PredictHit(const tbShape* box, AttackShape* shape);

    void SetClashesEnabled(bool on) { m_clashesEnabled = on; }
    bool AreClashesEnabled() const { return m_clashesEnabled; }
    tbList& GetAttackList() { return m_attackShapes; }
    tbList& GetDefenseList() { return m_defenseShapes; }
    tbList& GetManualDefenseList() { return m_manualDefenseShapes; }

    /// The development box drawing of every screen: attack and defence boxes, filled or not.
    static void SetDebugDraw(uint32 flags) { s_debugDrawFlags = flags; }
    static uint32 GetDebugDraw() { return s_debugDrawFlags; }
    tbShapeDraw* GetDebugDrawer() const { return m_pDebugDrawer; }

private:
    static uint32 s_debugDrawFlags;

    tbList m_attackShapes;
    tbList m_defenseShapes;
    tbList m_manualDefenseShapes;
    bool m_clashesEnabled = false;
    tbShapeDraw* m_pDebugDrawer = nullptr;
    uint8 m_versus = 0;
};
