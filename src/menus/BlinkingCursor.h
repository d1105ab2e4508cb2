#pragma once

#include "core/tbTypes.h"
#include "framework/MenuCursor.h"
#include "math/tbBezierCurve.h"
#include "math/tbVector3.h"

class tbAnimComponent;
class tbMenuItem;
class tbRenderPass;

/// One blinking sprite (a frame or a pointer) that glides to the positions its owner gives.
/// As a menu listener it only restarts its blink; it never moves by itself.
class BlinkingCursor : public MenuCursor {
    TB_COMPONENT_TYPE(BlinkingCursor)

public:
    static constexpr f32 kGlideTime = 0.075f;
    /// An end point this far from y = 0 is a parked cursor: it jumps instead of gliding.
    static constexpr f32 kParkedDistance = 40.0f;

    /// `palette` -1 draws the bundle's own colours.
    BlinkingCursor(tbRenderPass* pass, const char* bundle, const char* sequence, int32 palette);
    ~BlinkingCursor() override;

    void Update(float dt) override;

    void MoveTo(const tbVector3& position, bool snap);
    /// A new end for the glide; an idle cursor jumps there.
    void SetTarget(const tbVector3& position);
    void SetBlinkTime(f32 seconds) { m_blinkTimer = seconds; }
    f32 GetBlinkTime() const { return m_blinkTimer; }
    void RestartBlink();
    void PlaySequence(const char* name);
    void SetPalette(int32 index);
    bool IsVisible() const { return m_visible; }
    bool IsAnimVisible() const;
    bool IsGliding() const { return m_glideT >= 0.0f; }
    const tbVector3& GetEnd() const { return m_end; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// Frames follow a counter shared with other widgets (null: blink by time).
    void SetFrameSync(const int32* counter) { m_frameSync = counter; }

    void SetVisible(bool visible) override;
    void OnSelectionChanged(tbMenuItem* item, bool silent) override;

    bool m_blinkEnabled = true;
    f32 m_blinkTimer = 0.0f;
    f32 m_blinkPhase = 0.0f;
    int32 m_blinkHalfPeriod = 30;
    bool m_driveVisibility = true;
    bool m_restartOnMove = true;
    bool m_forceOn = false;

private:
    tbAnimComponent* m_anim;
    bool m_visible = true;
    const int32* m_frameSync = nullptr;
    tbBezierCurve m_glide;
    f32 m_glideT = -1.0f;
    tbVector3 m_end;
    bool m_moved = false;
};
