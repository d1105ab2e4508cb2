#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class LightningFlashComponent;
class Player;
class tbActor;
class tbAnimComponent;

/// A crown (or the giant king's mask) drawn on a point of another animation, so that an
/// animation without a crown of its own wears one: it follows the frame's "crownPoint" node,
/// flips, hides and changes frame by the frame's "crownFlip", "crownHide" and "crownFrame" nodes.
class FloatingCrown : public tbComponent {
    TB_COMPONENT_TYPE(FloatingCrown)

public:
    enum Kind : int32 { kKind_Baron = 0, kKind_Mask = 1 };
    static constexpr const char* kBaronBundle = "playerZova/crownBaron.anb";
    static constexpr const char* kMaskBundle = "playerZova/gigaZovaMask.anb";
    /// The mask's frames above this are not its own.
    static constexpr int32 kMaskLastFrame = 5;

    FloatingCrown(tbAnimComponent* followed, Player* owner, int32 kind);
    ~FloatingCrown() override;

    void Update(float dt) override;
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    int32 GetKind() const { return m_kind; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    const tbVector3& GetCrownPoint() const { return m_crownPoint; }
    /// Added to the followed point (a scene that draws the crown nearer or farther).
    void SetExtraOffset(const tbVector3& offset) { m_extraOffset = offset; }

private:
    tbAnimComponent* m_followed = nullptr;
    Player* m_owner = nullptr;
    int32 m_kind = kKind_Baron;
    bool m_shown = false;
    bool m_hide = false;
    f32 m_bobClock = 0.0f;
    tbVector3 m_crownPoint;
    tbVector3 m_extraOffset;
    tbAnimComponent* m_anim = nullptr;
    LightningFlashComponent* m_flash = nullptr;
};
