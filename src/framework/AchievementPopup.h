#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "system/tbAchievements.h"

/// The banner that announces an unlock: a tiled frame that opens column by column, then the
/// title and the achievement's name. The service shows queued pop-ups one after the other.
///
/// Drawing is not attached yet: the text component (font "fonts/pressStart_8.fnt") and the
/// tiled frame belong to the HUD work; AttachVisuals is where they will be created from the
/// layout below. Queueing, timing, the opening frame and the text are real.
class AchievementPopup : public tbAchievementNotification {
public:
    static constexpr f32 kDisplayTime = 2.0f;
    static constexpr int32 kFrameColumns = 25;
    static constexpr int32 kFrameRows = 2;
    static constexpr int32 kFrameTileStyle = 2;
    static constexpr int32 kColumnsPerStep = 2;
    static constexpr f32 kFrameStepTime = 1.0f / 120.0f;
    static constexpr uint32 kTextColour = 0xffffffffu;
    static constexpr int32 kRenderPass = 6;
    static constexpr const char* kFontPath = "fonts/pressStart_8.fnt";
    static constexpr const char* kTextFormat = "%s<f c=0xFCA048>%s</f>";
    static constexpr int32 kTextLength = 512;

    AchievementPopup(int32 index, f32 delay);

    void Update(float dt, bool first) override;

    /// Where the text and the frame go, with the render device's screen offset in y.
    static tbVector3 GetTextPosition(f32 screenOffsetY) { return tbVector3(0.0f, 10.4f + screenOffsetY, -10.0f); }
    static tbVector3 GetFramePosition(f32 screenOffsetY) { return tbVector3(-20.0f, 12.0f + screenOffsetY, -9.5f); }

    int32 GetIndex() const { return m_index; }
    const char* GetText() const { return m_text; }
    bool IsTextVisible() const { return m_textVisible; }
    int32 GetOpenColumns() const { return m_openColumns; }
    bool IsFrameOpen() const { return m_openColumns >= kFrameColumns; }
    /// Whether the pop-up has taken a step yet (it is on screen).
    bool HasStarted() const { return m_started; }

private:
    void OpenFrame(f32 dt);

    int32 m_index;
    char m_text[kTextLength];
    int32 m_openColumns;
    f32 m_stepTimer;
    bool m_textVisible;
    bool m_started;
};
