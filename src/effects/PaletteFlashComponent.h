#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbTexture;

/// Flashes a sprite between palettes by preset. The flash presets are not built yet: the
/// component puts its first palette on the sprite, keeps the preset it was asked to play and
/// for how long, and changes nothing else.
class PaletteFlashComponent : public tbComponent {
    TB_COMPONENT_TYPE(PaletteFlashComponent)

public:
    PaletteFlashComponent(tbAnimComponent* anim, const tbTexture* first, const tbTexture* second, int32 mode);

    void Update(float dt) override;

    /// A negative time plays until stopped.
    void PlayPreset(int32 id, int32 loop, f32 seconds);
    void StopFlash(int32 id, bool restore);
    bool IsPlaying() const { return m_playing != 0; }
    /// True only while preset `id` is the one playing.
    bool IsPlaying(int32 id) const { return m_playing != 0 && m_preset == id; }
    /// The palette the sprite returns to; put on the sprite at once.
    void SetBasePalette(const tbTexture* palette);
    /// Puts the first palette on the sprite.
    void ApplyToAnim();

    int32 GetMode() const { return m_mode; }
    int32 GetPreset() const { return m_preset; }
    int32 GetLoop() const { return m_loop; }
    f32 GetTimeLeft() const { return m_timeLeft; }
    const tbTexture* GetFirstPalette() const { return m_first; }
    const tbTexture* GetSecondPalette() const { return m_second; }

private:
    tbAnimComponent* m_anim;
    const tbTexture* m_first;
    const tbTexture* m_second;
    int32 m_mode;
    int32 m_preset = 0;
    int32 m_loop = 0;
    f32 m_timeLeft = 0.0f;
    uint8 m_playing = 0;
};
