#pragma once

#include <initializer_list>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/TextFormat.h"
#include "framework/gkEnvBanner.h"
#include "math/tbVector3.h"

class tbTextComponent;
class tbTransformComponent;

/// One line of text in the middle of the screen for a while, blinking: the level intro line
/// when a stage starts, a level's own title and the short announcements of camp fires,
/// challenges and mini-games. Its owner updates it, asks IsFinished and deletes it.
class TitleBanner : public gkEnvBanner {
    TB_COMPONENT_TYPE(TitleBanner)

public:
    static constexpr int32 kTextLength = 128;
    static constexpr f32 kDuration = 2.5f;
    static constexpr f32 kHeldDuration = 5.0f / 3.0f;
    /// A held banner that nobody releases runs by itself after this long once the heroes have
    /// entered (its screen restarts the wait while one still enters), so the menus it holds
    /// back open in the end.
    static constexpr f32 kMaxHeldTime = 3.0f;
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";
    /// The level intro lines: the four campaigns' keys with the line's number, a campaign past
    /// them taking the first's; the sepia stages draw from their own lines.
    static constexpr const char* kIntroKeys[] = {"level_intro_gk_%i", "level_intro_dvk_%i", "level_intro_ddvk_%i",
                                                 "level_intro_zvk_%i"};
    static constexpr int32 kIntroLines = 9;
    static constexpr const char* kSepiaKey = "level_intro_ddvk_sepia_%i";
    static constexpr int32 kSepiaLines = 3;

    /// Literal: the text as it stands; else a key of the menu strings (null: an empty line).
    TitleBanner(const char* text, bool literal);
    /// The gameplay screen's banner: a null title picks a level intro line, any other is a key.
    explicit TitleBanner(const char* title);
    /// The level intro: a random line of the campaign.
    TitleBanner();
    /// A steady banner over an actor: the key's string (formatted with `number` when it is 0 or
    /// more), drawn with the world's overlays and following `follow`.
    TitleBanner(const char* key, int32 number, const tbTransformComponent* follow);
    ~TitleBanner() override;

    void Update(float dt) override;
    bool IsDone() const override { return IsFinished(); }
    void Suppress() override {
        m_suppressed = true;
        SetVisible(false);
    }

    /// The key's string formatted with the arguments; conversions that do not match them show
    /// the string unformatted.
    template <typename... Args>
    void SetText(const char* key, Args... args) {
        SetFormattedText(key, {TextFormat::Arg(args)...});
    }
    void SetOffset(f32 x, f32 y, f32 z) override;
    void SetBlink(bool on) override { m_bBlink = on ? 1 : 0; }
    void SetVisible(bool visible) override;
    void SetDuration(f32 seconds) override { m_duration = seconds; }
    bool IsFinished() const { return m_elapsed > m_duration; }
    /// Lets a held banner run (the gameplay screen releases the reaper's intro).
    void Release() override { m_bHeld = 0; }
    void KeepWaiting() override { m_heldTime = 0.0f; }

    const char* GetTitle() const { return m_buffer; }
    bool IsLevelTitle() const { return m_levelTitle; }
    bool IsShown() const;
    bool IsHeld() const { return m_bHeld != 0; }
    f32 GetElapsed() const { return m_elapsed; }
    f32 GetDuration() const { return m_duration; }
    const tbVector3& GetOffset() const { return m_offset; }
    tbTextComponent* GetText() const { return m_text; }

    f32 m_duration = kDuration;

private:
    void Build(const tbTransformComponent* follow = nullptr);
    /// Copies (bounded) the text after the body-swap replacement and shows it.
    void Show(const char* text);
    void LoadStrings();
    void SetFormattedText(const char* key, std::initializer_list<TextFormat::Arg> args);
    void PickIntroLine();

    uint32 m_colour = 0xFFFFFFFFu;
    tbTextComponent* m_text = nullptr;
    f32 m_elapsed = 0.0f;
    tbStringTable m_strings;
    char m_buffer[kTextLength] = {};
    uint8 m_bBlink = 1;
    uint8 m_bHeld = 0;
    f32 m_heldTime = 0.0f;
    tbVector3 m_offset;
    bool m_following = false;
    bool m_levelTitle = false;
    bool m_suppressed = false;
};
