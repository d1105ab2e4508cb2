#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponent.h"

class Player;
class tbAnimComponent;

/// The hero's map marker pinned to the screen edge while the hero is outside the camera view
/// (a held-out-of-play hero shows it). It watches its hero through a reference and hides for
/// good once the hero goes.
class OffscreenIcon : public tbComponent {
    TB_COMPONENT_TYPE(OffscreenIcon)

public:
    static constexpr f32 kDepth = 4.0f;

    explicit OffscreenIcon(Player* hero);
    ~OffscreenIcon() override;

    void Update(float dt) override;
    /// False hides the icon at once.
    void SetShown(bool shown);
    bool IsShown() const { return m_shown; }
    bool IsIconVisible() const;
    tbAnimComponent* GetIcon() const { return m_icon; }
    /// Where the icon sits relative to the screen's centre.
    const tbVector3& GetScreenOffset() const { return m_screenOffset; }
    int32 GetPaletteIndex() const { return m_paletteIndex; }
    /// The clamp of the screen offset: half width and half height from the display size.
    static void GetClamp(f32* halfWidth, f32* halfHeight);

private:
    tbActorRef m_hero;
    tbAnimComponent* m_icon;
    bool m_shown = false;
    tbVector3 m_screenOffset;
    int32 m_paletteIndex = 0;
};
