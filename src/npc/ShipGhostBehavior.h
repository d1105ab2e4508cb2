#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/ShipCrewBehavior.h"
#include "scene/tbActorRef.h"

class tbGameFlowTransitionFade;
class tbShapeDraw;
class tbTexture;

/// The ghost salesman who haunts the airship ("shipGhost"). He fades in when the king comes near
/// and out when he walks away, flickering while he phases. Once his stock is complete he
/// announces his vanishing: the ship darkens in steps (its tiles, the hero and the hub's figures
/// take ghostly palettes, the controller light fades toward sepia, at last a black veil), he
/// speaks two interruption lines while the light returns, and he is gone for good.
class ShipGhostBehavior : public ShipCrewBehavior {
public:
    enum State : int32 {
        kState_Present = 0,
        kState_Hidden = 1,
        kState_PhaseIn = 2,
        kState_PhaseOut = 3,
        kState_Darken = 4,
        kState_FirstLine = 5,
        kState_DarkenAgain = 6,
        kState_SecondLine = 7,
        kState_Farewell = 8,
        kState_Gone = 9,
    };
    static constexpr int32 kMaxTints = 32;
    static constexpr int32 kDarkLevels = 7;
    /// The level at which the veil covers the screen.
    static constexpr int32 kVeilLevel = 5;
    /// He comes within this reach, and goes once the king stayed beyond it for kFarTime.
    static constexpr f32 kNearX = 6.4f;
    static constexpr f32 kFarTime = 1.5f;

    explicit ShipGhostBehavior(const Context& context);
    ~ShipGhostBehavior() override;

    void Update(float dt) override;
    void OnEnterState() override;
    void UpdateState() override;

    /// Darkness 0 (none) to 6: layer palettes, tinted anims, the controller light and the veil.
    void SetDarkness(int32 level);
    /// Registers the anims to tint: his own, the first player's, the hub's figures and pickups.
    void CaptureTints();
    /// One anim to tint; an `owner` is watched so that a record whose owner died is skipped.
    /// Later calls once kMaxTints are held do nothing.
    void TintAnim(tbAnimComponent* anim, tbActor* owner);
    void Flicker(f32 dt);

    /// The darkness palette of a level (PaletteManager index).
    static int32 GetDarknessPalette(int32 level);
    /// The stock is complete (his two curios collected).
    static bool IsStockComplete();

    int32 GetTintCount() const { return m_tintCount; }
    int32 GetDarkLevel() const { return m_darkLevel; }
    bool IsVeilOn() const { return m_veilOn; }
    f32 GetFarTime() const { return m_farTime; }

private:
    struct TintRecord {
        /// 0 his own anim (no owner), 1 an anim of a watched owner.
        uint8 kind = 0;
        tbActorRef owner;
        tbAnimComponent* anim = nullptr;
        const tbTexture* home = nullptr;
        /// The home palette remapped from the ghost palette onto each level's; the behaviour
        /// owns them.
        tbTexture* levels[kDarkLevels - 1] = {};
    };
    void FreeTints();
    void UpdatePresent(f32 dt);
    void UpdateHidden(const f32 dt);
    void UpdatePhaseIn(const f32 dt);
    void UpdatePhaseOut(const f32 dt);
    void UpdateFarewell(const f32 dt);
    void StepDarker();
    void StepLighter(f32 step);
    void StartFlash(int32 kind, f32 seconds);
    tbVector3 OffsetToNearestPlayer() const;

    bool m_greetQueued = false;
    f32 m_vanishTimer = -1.0f;
    f32 m_farTime = 0.0f;
    TintRecord m_tinted[kMaxTints];
    int32 m_tintCount = 0;
    f32 m_stepTimer = 0.0f;
    int32 m_darkLevel = 0;
    tbGameFlowTransitionFade* m_flash = nullptr;
    bool m_tintsCaptured = false;
    tbShapeDraw* m_veil = nullptr;
    bool m_veilOn = false;
    int32 m_vanishMode = 0;
    f32 m_captureTimer = 0.0f;
    f32 m_blinkTimer = 0.0f;
    bool m_markedToGo = false;
    bool m_flashStarted = false;
};
