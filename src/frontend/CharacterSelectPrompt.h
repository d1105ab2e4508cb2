#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class tbAnimComponent;
class tbMenuManager;

/// One row of a character table: the portrait, the campaign's logo, the texts and palettes of
/// the hero (or, in the king's demo, of the stage) it offers.
struct CharacterSelectDef {
    const char* m_pPortraitAnim;
    const char* m_pPortraitSequence;
    const char* m_pTitleSequence;
    const char* m_pNameKey;
    int32 m_heroType;
    f32 m_selectedOffsetX;
    const char* m_pDescKey;
    int32 m_palette;
    int32 m_dimPalette;
};

/// The row of hero portraits a new game starts from: left and right scroll it, select plays the
/// choice (the side portraits slide away, the campaign's logo drops onto the chosen one) and
/// then reports the chosen hero type through IsDone and m_chosenHeroType.
class CharacterSelectPrompt : public tbMenuImplementor, public tbComponent, public tbComponentContainer {
public:
    static constexpr int32 kCharacterCount = 4;
    static constexpr int32 kSound_Scroll = 80;
    static constexpr int32 kSound_Confirm = 85;
    static constexpr f32 kOpenTime = 0.2f;
    static constexpr f32 kScrollTime = 11.0f / 30.0f;
    static constexpr f32 kFlashTime = 1.5f;
    static constexpr f32 kDoneTime = 3.0f;
    static constexpr f32 kSpacing = 20.0f;
    static constexpr f32 kDemoSpacing = 36.0f;
    static constexpr f32 kPortraitY = -9.8f;
    static constexpr uint32 kItem_Heading = 101;
    static constexpr uint32 kItem_Name = 102;
    static constexpr uint32 kItem_Side0 = 103;
    static constexpr uint32 kItem_Side1 = 104;
    static constexpr uint32 kItem_Desc = 105;
    static constexpr uint32 kItem_FirstPortrait = 100;
    static constexpr const char* kLayout = "menus/fileSelect.mnb";
    static constexpr const char* kPage = "characterSelect";
    static constexpr const char* kStrings = "loctext/menus.stb";

    CharacterSelectPrompt(int32 initialHeroType, bool zovaDemo);
    ~CharacterSelectPrompt() override;

    void Update(float dt) override;

    bool IsDone() const { return m_bDone; }
    bool CanGoBack() const;

    // tbMenuImplementor.
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 newId) override;

    void ChangeSelection(bool left);

    /// The row `index` (advanced by `step` first when asked) wraps into 0 to 3 and, when it
    /// is not available, walks on by `step` to the next row that is; the starting row when
    /// none is.
    static int32 NextAvailableIndex(int32 index, int32 step, bool advanceFirst, const bool available[kCharacterCount]);
    static int32 NextAvailableIndex(int32 index, int32 step, bool advanceFirst);
    static const CharacterSelectDef& GetDef(int32 row, bool zovaDemo);
    static bool IsRowAvailable(int32 row) { return row >= 0 && row < kCharacterCount && s_characterAvailable[row]; }

    tbMenuManager* GetMenu() const { return m_pMenu; }
    tbAnimComponent* GetPortrait(int32 slot) const { return m_rPortraits[slot]; }
    tbAnimComponent* GetTitleLogo() const { return m_pTitleLogo; }
    bool IsScrolling() const { return !m_scrollTween.IsDone(); }
    f32 GetConfirmTime() const { return m_confirmTime; }

    bool m_bZovaDemo = false;
    int32 m_chosenHeroType = 0;
    int32 m_selection = 0;

private:
    void Setup();
    void BuildPortraits(f32 speed, bool paletteOnBundle);
    void SetPortraitRow(tbAnimComponent* anim, int32 row, f32 speed, bool paletteOnBundle);
    void ShowRowTexts();
    void SetLights(uint32 colour);
    void Play(int32 event);
    const CharacterSelectDef& Def(int32 row) const { return m_pDefs[row]; }

    static bool s_characterAvailable[kCharacterCount];

    tbMenuManager* m_pMenu = nullptr;
    tbSoundComponent m_sound;
    tbAnimComponent* m_rPortraits[kCharacterCount] = {};
    int32 m_rPortraitRows[kCharacterCount] = {};
    tbAnimComponent* m_rArrows[2] = {};
    tbAnimComponent* m_pTitleLogo = nullptr;
    const CharacterSelectDef* m_pDefs = nullptr;
    tbTween m_scrollTween;
    tbTween m_rConfirmTweens[3];
    tbTween m_titleTween;
    tbVector3 m_rConfirmStart[3];
    tbVector3 m_rConfirmEnd[3];
    tbVector3 m_titleStart;
    tbVector3 m_titleEnd;
    f32 m_confirmTime = -1.0f;
    f32 m_arrowTime = 0.0f;
    f32 m_openTime = 0.0f;
    f32 m_spacing = kSpacing;
    f32 m_arrowExtra = 0.0f;
    bool m_bMuteScroll = true;
    bool m_bDone = false;
    bool m_bScrollLeft = false;
    bool m_bDimSides = true;
    bool m_bAnimateChoice = true;
};
