#pragma once

#include "core/tbTypes.h"
#include "world/tbLayerState.h"

class tbLayerManager;

/// The layer swap of a gameplay screen: the level flickers between its normal layers and a set
/// of named alternative layers, which are drawn with a sine wobble while they show. The screen
/// owns one and drives it once a frame.
class gkLayerSwap {
public:
    enum State : int32 {
        kState_Idle = 0,
        kState_SwappingIn = 1,
        kState_Swapped = 2,
        kState_SwappingOut = 11,
    };
    static constexpr int32 kAlternativeLayerCount = 6;
    static constexpr const char* kAlternativeLayers[kAlternativeLayerCount] = {"BG",    "PF",     "CARD TABLES",
                                                                               "FLAGS", "LADDER", "soft"};
    /// Session flag of the permanent wobble.
    static constexpr int32 kPermanentWobbleFlag = 257;
    static constexpr int32 kSwapSound = 386;
    static constexpr int32 kSwappedSound = 250;
    /// The swap in (and out) lasts this long, half of it in the alchemist campaign.
    static constexpr f32 kSwapTime = 1.0f;
    static constexpr f32 kAlchemistSwapTime = 0.5f;
    static constexpr f32 kBlinkTime = 0.06f;
    static constexpr f32 kBlinkShrink = 0.025f;

    gkLayerSwap();

    /// Stores the duration and the active byte. With `restart`, a running sequence ends at once
    /// with every layer shown; when `active` is set the timers start again from 0.
    void Start(bool active, bool restart, f32 duration, tbLayerManager* layers);
    /// One frame of the sequence; dt is the screen's frame delta.
    void Update(f32 dt, tbLayerManager* layers);
    /// Every layer shown or hidden by `showMain`; with `wobble` the alternative layers take
    /// the opposite and wobble.
    void Apply(bool showMain, bool wobble, tbLayerManager* layers);
    /// Moves a vertex by the current wobble.
    void Wobble(f32& x, f32& y) const;

    bool IsActive() const { return m_active != 0; }
    int32 GetState() const { return m_state; }
    f32 GetDuration() const { return m_duration; }
    f32 GetBlinkTimer() const { return m_blinkTimer; }
    f32 GetAccumulated() const { return m_accumulated; }
    bool GetMainLayersByte() const { return m_mainLayers != 0; }
    f32 GetStrength() const { return m_strength; }
    void SetStrength(f32 strength) { m_strength = strength; }
    f32 GetPhase(int32 index) const { return m_phase[index & 1]; }
    void SetPhase(int32 index, f32 phase) { m_phase[index & 1] = phase; }
    f32 GetAmplitude(int32 index) const { return m_amplitude[index & 1]; }

private:
    /// The blink of the swap in and out; true when the layers are due to swap.
    bool Blink(f32 dt, f32 limit);
    void SetAllCallbacks(tbLayerManager* layers, tbLayerState::VertexCallback fn);

    uint8 m_active = 0;
    f32 m_duration = 0.0f;
    int32 m_state = kState_Idle;
    f32 m_blinkTimer = 0.0f;
    f32 m_accumulated = 0.0f;
    uint8 m_mainLayers = 0;
    f32 m_phase[2] = {0.0f, 0.0f};
    f32 m_amplitude[2];
    f32 m_strength = 0.0f;
};

/// The vertex callback of wobbling layers: moves a vertex by the current screen's wobble, and
/// leaves it alone without a current screen.
void LayerWobble(f32& x, f32& y, f32& z);

/// `LayerWobble` while any layer wobbles, null otherwise.
extern tbLayerState::VertexCallback g_layerWobbleCallback;
