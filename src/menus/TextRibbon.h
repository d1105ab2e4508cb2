#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbRenderPass;
class tbTextComponent;

/// An animated banner for a title and an optional subtitle: a gem and a row of bar segments
/// on each side slide in to the centre, flash, and the title shows; a long enough subtitle
/// gets a second row below. Closing slides the ornaments out again. Style 0 uses the card
/// game's art and settles on the bare title after 0.8 s; style 1 the menu art, which stays
/// until its owner closes it.
class TextRibbon : public tbComponent, public tbComponentContainer, public tbStateListener {
public:
    enum State : int32 { kState_Hidden = 0, kState_Intro = 1, kState_Outro = 2, kState_Settled = 3 };
    enum Style : int32 { kStyle_Card = 0, kStyle_Menu = 1 };
    static constexpr int32 kMaxBars = 18;
    static constexpr int32 kSides = 2;
    static constexpr uint32 kTitleColour = 0xFF0038FCu;
    static constexpr int32 kSound_Intro = 386;
    static constexpr int32 kSound_Flash = 346;
    static constexpr int32 kPalette_Flash = 348;

    TextRibbon(tbRenderPass* pass, const tbVector3& position, const char* title, int32 style, int32 palette);
    ~TextRibbon() override;

    /// Runs the ribbon's parts with dt x m_timeScale.
    void Update(float dt) override;

    /// New title and an empty subtitle; restarts the intro even while it runs.
    void SetTitle(const char* text);
    /// The title alone, without restarting.
    void SetTitleText(const char* text);
    void SetSubtitle(const char* text);
    void SetState(int32 state) { m_stateMachine.SetState(state, false); }
    int32 GetState() const { return m_stateMachine.GetState(); }
    bool IsShowing() const;
    void SetVisible(bool visible);
    void SetSubtitleVisible(bool visible);
    void SetPalette(int32 index);

    int32 GetTitleBarCount() const { return m_titleBarCount; }
    int32 GetSubtitleBarCount() const { return m_subtitleBarCount; }
    int32 GetTitleVariant() const { return m_titleVariant; }
    int32 GetStyle() const { return m_style; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    tbTextComponent* GetSubtitleText() const { return m_subtitleText; }
    tbAnimComponent* GetTitleGem(int32 side) const { return m_titleGems[side]; }
    tbAnimComponent* GetTitleBar(int32 side, int32 i) const { return m_titleBars[side][i]; }
    tbAnimComponent* GetSubtitleGem(int32 side) const { return m_subtitleGems[side]; }
    tbAnimComponent* GetSubtitleBar(int32 side, int32 i) const { return m_subtitleBars[side][i]; }
    /// How far the ornaments start from the centre.
    f32 GetSlideDistance() const;

    f32 m_timeScale = 1.0f;

private:
    /// The palette and row the ornaments flash with this frame.
    struct Flash {
        int32 palette;
        f32 row;
    };

    void OnEnterState() override;
    void UpdateState() override;
    /// The title text set and the subtitle emptied, before the title is laid out.
    void ReplaceTitle(const char* text);
    void LayoutTitle();
    void LayoutSubtitle();
    void StartIntro();
    /// The title's gem and bars on both sides, `d` from the centre.
    /// `flash` null: no palette or sequence change; `arrived` plays the flash sequences.
    void PlaceTitleRow(f32 d, const Flash* flash, bool arrived);
    void PlaceSubtitleRow();
    tbAnimComponent* MakeOrnament(const char* sequence, int32 side);
    static int32 CountBars(f32 width, f32 limit);

    tbRenderPass* m_pass;
    tbAnimComponent* m_titleGems[kSides] = {};
    tbAnimComponent* m_titleBars[kSides][kMaxBars] = {};
    tbAnimComponent* m_subtitleGems[kSides] = {};
    tbAnimComponent* m_subtitleBars[kSides][kMaxBars] = {};
    tbTextComponent* m_titleText = nullptr;
    tbTextComponent* m_subtitleText = nullptr;
    int32 m_titleBarCount = 0;
    int32 m_subtitleBarCount = 0;
    tbTween m_tween;
    tbStateComponent m_stateMachine;
    tbSoundComponent m_sound;
    tbVector3 m_position;
    int32 m_palette;
    int32 m_titleVariant = 1;
    f32 m_flashClock = 0.0f;
    int32 m_style;
};
