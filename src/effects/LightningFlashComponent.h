#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"

class TiledRectAnim;
class tbActor;
class tbAnimComponent;
class TiledRectAnimSeq;

/// Paints its owner's sprite black while any lightning area of the level is dark and taking
/// part, so that the actors turn into silhouettes with the scenery, and white again in the
/// first update no area is. Its target is one sprite (with an optional second one), a tiled
/// rectangle or a tiled sequence.
class LightningFlashComponent : public tbComponent {
    TB_COMPONENT_TYPE(LightningFlashComponent)

public:
    static constexpr uint32 kDark = 0xff000000u;
    static constexpr uint32 kLit = 0xffffffffu;

    LightningFlashComponent() = default;
    explicit LightningFlashComponent(tbActor* owner) : m_pOwner(owner) {}

    /// The time is not used.
    void Update(float dt) override;

    void SetTargets(tbActor* owner, tbAnimComponent* anim, tbAnimComponent* secondAnim = nullptr);
    void SetTiledTarget(tbActor* owner, TiledRectAnim* tiledRect);
    void SetTiledSeqTarget(tbActor* owner, TiledRectAnimSeq* tiledSeq);
    /// On: runs one update at once. Off: a flashing target is restored.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled != 0; }
    /// The sprite's own colours came back (after a palette flash): a flashing target is painted
    /// again.
    void Refresh();

    bool IsFlashing() const { return m_flashing != 0; }
    tbActor* GetOwner() const { return m_pOwner; }
    tbAnimComponent* GetSprite() const { return m_pAnim; }

private:
    void Paint(uint32 colour);
    void Restore();

    tbActor* m_pOwner = nullptr;
    tbAnimComponent* m_pAnim = nullptr;
    tbAnimComponent* m_pSecondAnim = nullptr;
    TiledRectAnim* m_pTiledRect = nullptr;
    TiledRectAnimSeq* m_pTiledSeq = nullptr;
    uint8 m_flashing = 0;
    uint8 m_renewed = 0;
    uint8 m_enabled = 1;
};
