#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class ButtonHoldBox;
class CornerCursor;
class PlayerIndicator;
class TiledRectAnim;
class tbController;
class tbMenuManager;
class tbTextComponent;

/// The framed dialog through which a second player joins co-op play and the figure pages are
/// offered: the co-op offer, the co-op-or-figure choice, the two join pages on which player 1
/// and then player 2 hold a button, the figure-scan pages and the feats warning. Its owner
/// updates it, asks IsDone and deletes it.
class FiglinkPrompt : public tbComponent, public tbComponentContainer, public tbMenuImplementor {
    TB_COMPONENT_TYPE(FiglinkPrompt)

public:
    enum State : int32 { kState_Opening = 0, kState_Active = 1, kState_Closing = 2, kState_Done = 3 };
    enum Page : int32 {
        kPage_Coop = 0,
        kPage_CoopOrFiglink = 1,
        kPage_JoinFirst = 2,
        kPage_JoinSecond = 3,
        /// The figure flow's first page: place a figure, confirm to read it.
        kPage_ScanStart = 4,
        /// The reader found no figure.
        kPage_NoFigure = 9,
        kPage_Joined = 39,
        kPage_FeatsWarning = 40,
        kPage_Leave = 41,
    };
    enum ItemId : uint32 {
        kItem_Title = 7,
        kItem_CoopPlay = 6,
        /// The back entry of page "coop".
        kItem_CoopBack = 17,
        kItem_ChooseCoop = 11,
        kItem_ChooseFigure = 12,
        kItem_ChooseBack = 13,
        kItem_JoinTextCoop = 8,
        kItem_JoinTextFigure = 124,
        kItem_FeatsTextCoop = 9,
        kItem_FeatsTextFigure = 128,
        kItem_FeatsDisableCoop = 10,
        kItem_FeatsDisableFigure = 129,
        kItem_FeatsKeep = 11,
        kItem_ScanText = 28,
        kItem_HoldBox = 4323,
    };
    static constexpr const char* kCoopLayout = "menus/coop.mnb";
    static constexpr const char* kFigureLayout = "menus/figlink.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr f32 kOpenDelay = 0.01f;
    /// Before this the join pages do not read the holds.
    static constexpr f32 kHoldStart = 0.2f;
    /// Before this a cancel on the join pages is not taken.
    static constexpr f32 kCancelDelay = 0.3f;
    /// Seconds of holding that fill the bar.
    static constexpr f32 kHoldFull = 1.0f;
    static constexpr int32 kPadCount = 16;

    FiglinkPrompt(f32 x, f32 y, f32 z, int32 mode, int32 page = -1);
    ~FiglinkPrompt() override;

    void Update(float dt) override;

    void SetPlayerIndex(int32 index);
    bool IsDone() const { return m_state == kState_Done; }
    int32 GetState() const { return m_state; }
    int32 GetPage() const { return m_page; }
    int32 GetMode() const { return m_mode; }
    bool IsFigureFlow() const { return m_figureFlow; }
    /// A developer's override of the pad the join pages read (-1: the most recent one).
    void SetForcedChannel(int32 channel) { m_forcedChannel = channel; }

    tbMenuManager* GetMenuManager() const { return m_pMenuManager; }
    CornerCursor* GetCursor() const { return m_pCursor; }
    PlayerIndicator* GetIndicator() const { return m_pIndicator; }
    TiledRectAnim* GetFrame() const { return m_pFrame; }
    ButtonHoldBox* GetHoldBox() const { return m_pHoldBox; }
    tbTextComponent* GetBackText() const { return m_pBackText; }

    /// The join text of a join page ("coop_2p_join" with the player number twice).
    static bool FormatJoinText(char* out, size_t size, const char* format, int32 page);

private:
    void BuildPage();
    /// The parts every page shares, made once: the menu, the cursor, the player mark, the back text and the title.
    void BuildFrame(int32 language);
    /// The hold box and join text of a join page; the first one also sets up the one-player session.
    void BuildJoinPage(int32 language);
    void BuildFeatsWarningPage(int32 language);
    /// The text of a figure page.
    void BuildFigurePage();
    void RemovePageItems();
    void GoToPage(int32 page, bool forward);
    void Leave(bool forward);
    /// Leaving the leave page in any way opens the figure screen.
    void OpenFiguresOnLeavePage();
    void UpdatePageInput(float dt);
    void UpdateJoin(float dt);
    void SaveSession();
    void RestoreSession();
    void FinishJoin(int32 channel);
    /// Whether the confirm or cancel input fired on the player's pad (any pad in state 340).
    bool Pressed(bool confirm) const;
    const char* PageName(int32 page) const;
    const char* String(const char* key) const;
    void PlaySound(int32 event);

    int32 m_mode;
    int32 m_page;
    int32 m_previousPage = -1;
    int32 m_returnPage = kPage_Coop;
    int32 m_state = kState_Opening;
    tbVector3 m_position;
    bool m_figureFlow = false;
    bool m_joinIntoCoop = false;
    tbMenuManager* m_pMenuManager = nullptr;
    CornerCursor* m_pCursor = nullptr;
    PlayerIndicator* m_pIndicator = nullptr;
    TiledRectAnim* m_pFrame = nullptr;
    ButtonHoldBox* m_pHoldBox = nullptr;
    tbTextComponent* m_pBackText = nullptr;
    tbSoundComponent m_sound;
    tbStringTable m_stringTable;
    f32 m_openDelay = kOpenDelay;
    /// Seconds on the current join page.
    f32 m_holdTime = 0.0f;
    int32 m_forcedChannel = -1;
    int32 m_savedPlayerCount = 1;
    bool m_savedCoop = false;
    int32 m_savedChannels[kPadCount] = {};
    bool m_sessionSaved = false;
    int32 m_playerIndex = 0;
    int32 m_firstChannel = -1;
    char m_joinText[160] = {};
};
