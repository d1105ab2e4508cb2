#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "system/tbAchievements.h"

class TiledRectAnim;
class tbRenderPass;
class tbTextComponent;

/// The banner that announces an unlock: a tiled frame across the top of the screen that opens
/// column by column, then the title and the achievement's name inside it. The service shows
/// queued pop-ups one after the other.
class AchievementPopup : public tbAchievementNotification {
public:
    static constexpr f32 kDisplayTime = 2.0f;
    static constexpr int32 kFrameColumns = 25;
    static constexpr int32 kFrameRows = 2;
    static constexpr int32 kFrameTileStyle = 2;
    static constexpr int32 kColumnsPerStep = 2;
    static constexpr f32 kFrameStepTime = 1.0f / 120.0f;
    static constexpr uint32 kTextColour = 0xffffffffu;
    static constexpr f32 kTextBoxWidth = 40.0f;
    static constexpr f32 kTextBoxHeight = 3.2f;
    static constexpr uint32 kTextAlign = 12;  // centred both ways in the box
    static constexpr const char* kFontPath = "fonts/pressStart_8.fnt";
    static constexpr const char* kTextFormat = "%s<f c=0xFCA048>%s</f>";
    static constexpr int32 kTextLength = 512;

    AchievementPopup(int32 index, f32 delay);
    ~AchievementPopup() override;

    void Update(float dt, bool first) override;

    /// Where the text and the frame go, with the render device's screen offset in y.
    static tbVector3 GetTextPosition(f32 screenOffsetY) { return tbVector3(0.0f, 10.4f + screenOffsetY, -10.0f); }
    static tbVector3 GetFramePosition(f32 screenOffsetY) { return tbVector3(-20.0f, 12.0f + screenOffsetY, -9.5f); }
    /// The fixed pass that frame and text draw in: the effects pass, over the game's menus.
    static tbRenderPass* GetRenderPass();

    int32 GetIndex() const { return m_index; }
    const char* GetText() const { return m_text; }
    bool IsTextVisible() const;
    int32 GetOpenColumns() const;
    bool IsFrameOpen() const { return GetOpenColumns() >= kFrameColumns; }
    /// Whether the pop-up has taken a step yet (it is on screen).
    bool HasStarted() const { return m_started; }
    const TiledRectAnim* GetFrame() const { return m_frame; }
    const tbTextComponent* GetTextComponent() const { return m_label; }

private:
    int32 m_index;
    char m_text[kTextLength];
    tbTextComponent* m_label = nullptr;
    TiledRectAnim* m_frame = nullptr;
    bool m_started = false;
};
