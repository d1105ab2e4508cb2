#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbEnv;
class tbTexture;

/// One flash: colours played forward and back through one palette entry.
struct PaletteFlashRecord {
    const uint32* colors;  ///< red in the lowest byte
    int32 count;
    f32 step;        ///< seconds per pass
    f32 hold;        ///< rest on the first colour after each backward pass
    uint8 priority;  ///< a higher value wins
    int32 id;
};

/// Makes a sprite flash by cycling one entry of its palette through a short list of colours:
/// one palette is built per colour, copied from the sprite's own with that entry replaced, and
/// the sprite is handed one after the other, first to last and back.
class PaletteFlashComponent : public tbComponent {
    TB_COMPONENT_TYPE(PaletteFlashComponent)

public:
    static constexpr int32 kMaxPalettes = 8;
    static constexpr int32 kPresetCount = 35;
    /// The flash that takes its colour from the screen clock when a screen is given.
    static constexpr int32 kSyncedFlash = 31;

    /// The flash palettes take the width of `sizePalette`; the sprite gets `restorePalette`
    /// back when a flash stops. At most kMaxPalettes palettes are built.
    PaletteFlashComponent(tbAnimComponent* anim, int32 sizePalette, int32 restorePalette, int32 paletteCount);
    ~PaletteFlashComponent() override;
    PaletteFlashComponent(const PaletteFlashComponent&) = delete;
    PaletteFlashComponent& operator=(const PaletteFlashComponent&) = delete;

    void Update(float dt) override;

    void BuildPalettes();
    void FillPalettes();

    /// An auto-stop time of 0 or less never stops the flash by itself.
    void PlayPreset(int32 id, bool force, f32 autoStop);
    void Play(const PaletteFlashRecord& record, bool force, f32 autoStop);
    /// Now: back to the restore palette at once. Otherwise after the next backward pass.
    void Stop(bool now);
    void StopFlash(int32 id, bool now);
    bool IsPlaying(int32 id) const { return m_flashId == id; }
    bool IsIdle() const { return m_flashId < 0; }
    /// Refills the flash palettes from the sprite's current palette (after its owner changed it).
    void ApplyToAnim();
    void SetPaletteIndex(int32 index, bool reapply);
    void SetPaused(bool paused) { m_paused = paused; }

    void SetEntryIndex(uint8 entry) { m_entryIndex = entry; }
    void SetSyncEnv(const tbEnv* env) { m_syncEnv = env; }
    void SetSkipLeadingBlack(bool on) { m_skipLeadingBlack = on; }
    void SetLocked(bool on) { m_locked = on; }

    static const PaletteFlashRecord& GetPresetRecord(int32 id);

    int32 GetFlashId() const { return m_flashId; }
    int32 GetRestorePalette() const { return m_restorePalette; }
    int32 GetColorCount() const { return m_colorCount; }
    int32 GetPaletteCount() const { return m_paletteCount; }
    const tbTexture* GetFlashPalette(int32 i) const { return (i >= 0 && i < m_paletteCount) ? m_palettes[i] : nullptr; }
    bool IsForward() const { return m_forward; }
    bool IsStopRequested() const { return m_stopRequested; }
    f32 GetElapsed() const { return m_elapsed; }
    const tbTween& GetTween() const { return m_tween; }

private:
    void ReleasePalettes();
    void ShowPalette(int32 index);
    void StartPass(bool forward);
    bool IsBlink() const;

    tbAnimComponent* m_anim;
    PaletteFlashRecord m_flash = {};
    tbTexture* m_palettes[kMaxPalettes] = {};
    int32 m_flashId = -1;
    const tbEnv* m_syncEnv = nullptr;
    f32 m_elapsed = 0.0f;
    int32 m_sizePalette;
    int32 m_restorePalette;
    uint8 m_entryIndex = 1;
    tbTween m_tween;
    uint32 m_colors[kMaxPalettes] = {};
    bool m_forward = true;
    f32 m_autoStopTimer = -1.0f;
    f32 m_holdTimer = -1.0f;
    bool m_holding = false;
    bool m_stopRequested = false;
    bool m_paused = false;
    bool m_locked = false;
    bool m_skipLeadingBlack = false;
    int32 m_colorCount;
    int32 m_paletteCount;
};
