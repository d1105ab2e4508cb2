#pragma once

#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "objects/LanternFireListener.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

/// The knight of the tower who wants to be set on fire ("lightOnFire"): a lantern flame that
/// lands by him breaks his shield, burns him and brings him out in the next colour of armour, red,
/// purple, green, silver and at last a dragon; each stage stays in the slot's `uTowerFlags`. A
/// flame too far away makes him flinch and say his missed line. He answers the lantern flames as
/// their fire listener.
class FireRuzezeBehavior : public LanternFireListener, public tbStateListener {
    TB_COMPONENT_TYPE(FireRuzezeBehavior)

public:
    enum State : int32 {
        kState_Standing = 0,
        kState_ShieldBreaks = 1,
        kState_Burning = 2,
        kState_NewForm = 3,
        kState_Missed = 4
    };
    enum Stage : int32 {
        kStage_Unlit,
        kStage_Red,
        kStage_Purple,
        kStage_Green,
        kStage_Silver,
        kStage_Dragon,
        kStageCount
    };
    /// One stage of armour: its `uTowerFlags` bit, palettes (-1 none; the second with Japanese
    /// text), what it sets on the NPC (0 keeps a value) and its lines.
    struct StageRow {
        uint32 bit;
        int32 palette;
        int32 paletteJapanese;
        f32 idleTimeScale;
        f32 walkSpeed;
        bool wanderFrozen;
        bool alwaysMove;
        const char* line;
        const char* burntLine;
        const char* burnLine;
    };
    static constexpr const char* kDragonBundle = "NPCs/ironRuzezeDragon.anb";
    static constexpr const char* kMissedLine = "fireRuzeze_missed_01";
    /// Reached by burning, the silver knight walks slower than a visit finds him.
    static constexpr f32 kBurntSilverIdleScale = 0.25f, kBurntSilverWalkSpeed = 1.0f;

    explicit FireRuzezeBehavior(const NPCBehavior::Context& context);
    ~FireRuzezeBehavior() override;

    bool IsType(int32 id) const override {
        return id != 0 && (id == GetStaticTypeId() || id == LanternFireListener::GetStaticTypeId());
    }
    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    // LanternFireListener.
    const char* GetBehaviorName() const override { return kFireBehavior; }
    void OnLanternLit() override { Ignite(); }
    void OnLanternMissed() override { Miss(); }

    /// A flame lit him: in state 0 the shield breaks; otherwise nothing.
    void Ignite();
    /// A flame missed him: in state 0 he flinches with his missed line; otherwise nothing.
    void Miss();

    static const StageRow& GetStageRow(int32 stage);
    /// The highest stage whose bit `towerFlags` holds.
    static int32 StageOf(uint32 towerFlags);

    int32 GetState() const { return m_state.GetState(); }
    bool IsBurnt() const { return m_burnt; }
    bool IsArmed() const { return m_armed; }
    /// How far the burning has run through the palette (0 outside the burn).
    f32 GetPaletteOffset() const { return m_paletteOffset; }

private:
    void ApplyStage(int32 stage, bool byBurning);
    void SetKey(const char* key) const;
    void PlaySound(int32 event);

    NPCBehavior::Context m_context;
    bool m_burnt = false;
    tbStateComponent m_state;
    tbSoundComponent m_sound;
    f32 m_lastFacing = 0.0f;
    bool m_armed = true;
    f32 m_paletteOffset = 0.0f;
};
