#pragma once

#include "app/tbTransitionKind.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "frontend/StartToSkip.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "world/tbEnv.h"

class tbAnimComponent;
class tbController;
class tbPakFile;
class tbTextComponent;
class tbTexture;

/// One storybook page: its layered picture, the palettes its colours step through (the format
/// takes the two digits of the palette number), the controller light it shows, the number of
/// its first palette and the layer whose anim carries the page's properties.
struct StorybookPage {
    const char* bundle;
    const char* paletteFormat;
    uint32 light;
    int32 first;
    int32 captionLayer;
};

/// A story: the suffix of its archive ("story_%s.pak") and of its page properties, its theme
/// and its pages.
struct StorybookKind {
    const char* suffix;
    int32 theme;
    const StorybookPage* pages;
    int32 pageCount;
};

/// The prologue before a campaign's first level, and the versus story's: seven illustrated
/// pages, each brought up step by step through a series of palettes with its caption fading in
/// and the controller lights taking its colour, held, and faded out through the palettes again.
/// After the last page, or on a skip, it changes to the level the story leads to.
class StorybookIntroEnv : public tbEnv, public tbStateListener {
public:
    enum PageState : int32 {
        kState_Start = 0,
        kState_PageIn = 1,
        kState_Idle = 2,
        kState_Hold = 3,
        kState_PageOut = 4,
        kState_End = 5,
    };
    static constexpr int32 kKindCount = 5;
    static constexpr int32 kKind_King = 3;
    static constexpr int32 kKind_Battle = 4;
    static constexpr int32 kKind_Reaper = 2;
    static constexpr int32 kKind_Alchemist = 1;
    static constexpr int32 kPageCount = 7;
    static constexpr int32 kLayerCount = 7;
    static constexpr int32 kPaletteCount = 255;
    static constexpr int32 kPauseCount = 128;
    static constexpr int32 kMaxAnims = 64;
    static constexpr int32 kReaperCyclePage = 4;
    static constexpr int32 kReaperRampPage = 5;
    static constexpr int32 kReaperCycleCount = 4;
    static constexpr f32 kCycleTime = 0.13333334f;
    static constexpr f32 kSkipFrom = 0.5f;
    static constexpr f32 kEndHold = 0.3f;
    static constexpr int32 kFadeIn = kTransition_BoxOpen;
    static constexpr int32 kFadeOut = kTransition_SidesClose;
    static constexpr f32 kDefaultTimeIntro = 0.5f;
    static constexpr f32 kDefaultTimeIdle = 2.0f;
    static constexpr f32 kDefaultTimeOutro = 0.5f;
    static constexpr f32 kDefaultTextFade = 1.0f;
    static constexpr f32 kMusicFrom = 0.2f;
    static constexpr int32 kMusicPages = 2;
    static constexpr int32 kBattleTheme = 761;

    explicit StorybookIntroEnv(int32 state);
    ~StorybookIntroEnv() override;

    void Update(float dt) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;

    /// The story of a kind (a kind outside 0-4 reads the first hero's).
    static const StorybookKind& GetKind(int32 kind);
    /// Where the story of `state` leads for a slot of `heroType`.
    static int32 GetEndState(int32 state, uint32 heroType);
    /// The palette step for progress t of a fade over palettes first..palCount: even steps for
    /// the kinds below the king, else the pause shares; palStart added.
    static int32 ComputeStep(f32 t, int32 kind, int32 palCount, int32 first, const f32* pauses, int32 palStart);
    /// Fills the shares of the steps 0..n: a step with `given` set keeps its value, the others
    /// share what is left by (n - given steps); nothing is divided when no step is left to.
    static void SharePauses(f32* pauses, const bool* given, int32 n);
    /// The controller light of page `page` of a kind for the fade value f.
    static uint32 GetLightColour(int32 kind, int32 page, f32 f);
    /// The palette name of palette number `number` in a page's format.
    static void FormatPaletteName(char* out, size_t size, const char* format, int32 number);

    void SetPaletteProgress(f32 t, bool force = false);
    /// The loaded palette whose name hashes to the name's hash; none (logged) when missing.
    const tbTexture* FindPalette(const char* name) const;
    /// The page property under "<name>_<suffix>", else under the plain name; null when neither.
    const char* GetPageProperty(const char* name) const;
    void CycleReaperPalette();

    int32 GetKindIndex() const { return m_kind; }
    int32 GetPage() const { return m_page; }
    int32 GetPageState() const { return m_state.GetState(); }
    int32 GetLastStep() const { return m_lastStep; }
    int32 GetLayerCount() const { return m_layerCount; }
    int32 GetPaletteCount() const { return m_paletteCount; }
    int32 GetAnimCount() const { return m_animCount; }
    int32 GetCommonAnimCount() const { return m_commonAnimCount; }
    int32 GetCycleIndex() const { return m_cycleIndex; }
    f32 GetTimeIntro() const { return m_timeIntro; }
    f32 GetTimeIdle() const { return m_timeIdle; }
    f32 GetTimeOutro() const { return m_timeOutro; }
    f32 GetTextIntro() const { return m_textIntro; }
    f32 GetTextFade() const { return m_textFade; }
    const f32* GetPauses() const { return m_pauses; }
    tbAnimComponent* GetLayer(int32 i) const { return (i >= 0 && i < kLayerCount) ? m_layers[i] : nullptr; }
    tbAnimComponent* GetAnim(int32 i) const { return (i >= 0 && i < m_animCount) ? m_anims[i] : nullptr; }
    const tbTexture* GetAppliedPalette() const { return m_palette; }
    tbTextComponent* GetCaption() const { return m_text; }
    StartToSkip& GetSkip() { return m_skip; }
    bool HasEnded() const { return m_ended; }

private:
    void LoadArchive(const char* name, bool campaign);
    void AddPalette(const char* path);
    void AddBackgroundAnim(const char* path);
    void EnterPage();
    void ReadPageTimings();
    void PlaceCaption();
    void ApplyLight(f32 f);
    void PlayTheme();
    void SetLayersPalette(const tbTexture* palette);
    tbAnimComponent* CaptionLayer() const;
    const StorybookPage& CurrentPage() const;
    f32 ReadFloat(const char* name, f32 fallback) const;

    const StorybookPage* m_pages = nullptr;
    int32 m_layerCount = 0;
    int32 m_commonAnimCount = 0;
    int32 m_palCount = 0;
    int32 m_palStart = 0;
    const tbTexture* m_palette = nullptr;
    int32 m_lastStep = 0;
    int32 m_palNotVisible = 0;
    int32 m_animCount = 0;
    int32 m_paletteCount = 0;
    tbTexture* m_palettes[kPaletteCount] = {};
    uint32 m_paletteHashes[kPaletteCount] = {};
    StartToSkip m_skip;
    int32 m_pageCount = kPageCount;
    f32 m_timeIntro = kDefaultTimeIntro;
    f32 m_timeIdle = kDefaultTimeIdle;
    f32 m_timeOutro = kDefaultTimeOutro;
    f32 m_textIntro = kDefaultTimeIntro;
    f32 m_textFade = kDefaultTextFade;
    int32 m_page = -1;
    f32 m_clock = 0.0f;
    tbAnimComponent* m_layers[kLayerCount] = {};
    tbAnimComponent* m_anims[kMaxAnims] = {};
    f32 m_cycleTimer = kCycleTime;
    int32 m_cycleIndex = 0;
    tbController* m_controller = nullptr;
    f32 m_pauses[kPauseCount] = {};
    tbTextComponent* m_text = nullptr;
    tbStateComponent m_state;
    tbStringTable m_menuText;
    bool m_stopMusicOnExit = true;
    int32 m_kind = 0;
    bool m_hideAtZero = true;
    int32 m_gameState = 0;
    int32 m_language = 0;
    bool m_ended = false;
    tbPakFile* m_paks[2] = {};
};
