#pragma once

#include "core/tbTypes.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbTextComponent;

/// A developer screen that draws the slot's hero through any palette of the palette table:
/// left and right step the palette, up and down shift the lookup, Q and E step the sequence,
/// F4 rebuilds the screen (keeping what it showed) and F3 reloads every palette.
class PaletteTestEnv : public tbEnv {
public:
    static constexpr int32 kLastPalette = 1420;
    static constexpr uint32 kClearColour = 0xFF707070u;
    static constexpr f32 kHoldDelay = 0.6f;
    static constexpr f32 kHoldRate = 0.25f;
    static constexpr f32 kShiftStep = 0.02f;
    static constexpr int32 kKeyNextSequence = 48;    // E
    static constexpr int32 kKeyPrevSequence = 60;    // Q
    static constexpr int32 kKeyReloadPalettes = 99;  // F3
    static constexpr int32 kKeyReloadScreen = 100;   // F4

    PaletteTestEnv();
    ~PaletteTestEnv() override;

    void Update(float dt) override;
    void RefreshPaletteLabel();
    void StepSequence(int32 delta);

    /// The hero bundle shown for a hero type.
    static const char* GetHeroBundle(uint32 heroType);
    /// What outlives the screen: palette (-1 none), sequence (-1 none) and shift.
    static int32 GetPaletteIndex() { return s_palette; }
    static int32 GetSequenceIndex() { return s_sequence; }
    static f32 GetShift() { return s_shift; }
    /// A fresh run: no palette, no sequence, no shift.
    static void ResetRemembered();

    tbAnimComponent* GetHero() const { return m_hero; }
    const tbTextComponent* GetPaletteLabel() const { return m_paletteLabel; }
    const tbTextComponent* GetShiftLabel() const { return m_shiftLabel; }

private:
    void SetShift(f32 shift);

    tbAnimComponent* m_hero = nullptr;
    tbTextComponent* m_paletteLabel = nullptr;
    tbTextComponent* m_shiftLabel = nullptr;
    tbTextComponent* m_help = nullptr;

    static int32 s_palette;
    static int32 s_sequence;
    static f32 s_shift;
};
