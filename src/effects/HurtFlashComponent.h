#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class LightningFlashComponent;
class tbAnimComponent;

/// The short hurt flash enemies show, for actors that are not enemies: for a third of a second
/// the sprite shows the flash palette with a fading flash value, and its lightning flash is
/// switched off meanwhile. The owner adds it to its own components.
class HurtFlashComponent : public tbComponent {
public:
    /// The palette index that means the sprite has no palette of its own.
    static constexpr int32 kNoPalette = 1421;
    static constexpr int32 kFlashPalette = 9;
    static constexpr f32 kFlashSeconds = 1.0f / 3.0f;

    HurtFlashComponent() = default;

    /// Either pointer may be null.
    void Init(tbAnimComponent* anim, LightningFlashComponent* lightningFlash, int32 paletteIndex);
    /// Starts (or restarts) the third of a second.
    void Start();
    void Update(float dt) override;

    f32 GetTimeLeft() const { return m_timeLeft; }

private:
    tbAnimComponent* m_anim = nullptr;
    LightningFlashComponent* m_lightningFlash = nullptr;
    f32 m_timeLeft = 0.0f;
    int32 m_paletteIndex = kNoPalette;
};
