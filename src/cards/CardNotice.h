#pragma once

#include "core/tbTypes.h"
#include "system/tbAchievements.h"

class TiledRectAnim;
class tbTextComponent;

/// The small framed line that slides open near the top of the screen when the hero gains or
/// loses a card outside a match. It waits in the achievements' pop-up queue, so notices and
/// achievement pop-ups show one after another.
class CardNotice : public tbAchievementNotification {
public:
    static constexpr f32 kDisplayTime = 2.5f;
    static constexpr int32 kFrameColumns = 25;
    static constexpr int32 kFrameRows = 2;
    static constexpr int32 kFrameTileStyle = 2;
    static constexpr f32 kFrameStepTime = 1.0f / 120.0f;
    static constexpr uint32 kTextAlign = 2;
    static constexpr int32 kTextLength = 512;
    static constexpr const char* kFontPath = "fonts/pressStart_8.fnt";

    CardNotice();
    ~CardNotice() override;

    /// Queues the notice of a card gained or lost; false when there is no pop-up queue.
    static bool ShowCardNotice(int32 cardIndex, bool gained);
    /// The notice's line: the menu text with the card's name, or its number when it has no name.
    static void FormatText(int32 cardIndex, bool gained, char* out, int32 size);

    void SetText(const char* text);
    void Update(float dt, bool first) override;

    bool IsTextVisible() const;
    bool IsFrameOpen() const;
    bool HasStarted() const { return m_started; }
    const char* GetText() const;

private:
    tbTextComponent* m_text = nullptr;
    TiledRectAnim* m_frame = nullptr;
    bool m_started = false;
};
