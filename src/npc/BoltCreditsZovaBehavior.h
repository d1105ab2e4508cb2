#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "npc/NPCBehavior.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsCharacterBox2D;
class tbShapeDraw;

/// The king campaign's credits figure of "boltCredits": he enters in lightning flashes that
/// light the screen and the controllers white to black, throws off his robe, performs a
/// three-hit combo and ends in a wind pose.
class BoltCreditsZovaBehavior : public NPCBehavior, public tbStateListener {
    TB_COMPONENT_TYPE(BoltCreditsZovaBehavior)

public:
    enum State : int32 {
        kState_Wait = 0,
        kState_Strike = 1,
        kState_Robed = 2,
        kState_Combo = 3,
        kState_Stance = 4,
        kState_Wind = 5,
    };
    static constexpr int32 kFlashSteps = 3;
    /// The figure's own palette, and the first of the flash steps' (one per step).
    static constexpr int32 kPalette_Own = 90;
    static constexpr int32 kPalette_FirstFlash = 91;
    static constexpr int32 kRobePiece = 27;
    static constexpr f32 kEnterSeconds = 10.0f;

    explicit BoltCreditsZovaBehavior(const Context& context);
    ~BoltCreditsZovaBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetState() const { return m_state.GetState(); }
    int32 GetFlashStep() const { return m_flashStep; }
    bool IsFlashing() const { return m_flashing; }
    f32 GetFlashTimer() const { return m_flashTimer; }
    int32 GetPaletteShown() const { return m_paletteShown; }
    int32 GetStrikeCount() const { return m_strikesMade; }
    int32 GetRobePiecesThrown() const { return m_robePieces; }
    static uint32 GetFlashColour(int32 step);

private:
    void UpdateFlash(f32 dt);
    void ShowPalette(int32 palette);
    void FillView(uint32 colour);

    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbStateComponent m_state;
    tbTween m_comboTween;
    int32 m_strikes = 0;
    int32 m_flashStep = 0;
    f32 m_flashTimer = 0.0f;
    bool m_flashing = false;
    tbShapeDraw* m_flashDraw = nullptr;
    int32 m_paletteShown = -1;
    int32 m_strikesMade = 0;
    int32 m_robePieces = 0;
};
