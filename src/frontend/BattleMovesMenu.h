#pragma once

#include <memory>

#include "core/tbTypes.h"
#include "frontend/BattlePauseSubMenu.h"
#include "math/tbVector3.h"

class CornerCursor;
class MenuVScrollBar;
class MoveListPage;
class tbAnimComponent;
class tbShapeDraw;
class tbTextComponent;
class tbTexture;

/// The moves list of a versus match: a header per playing slot along the bottom (portrait,
/// border, player or computer label) and the selected slot's fighter's moves in pages. Left and
/// right pick another slot, up and down turn the pages.
class BattleMovesMenu : public BattlePauseSubMenu {
    TB_COMPONENT_TYPE(BattleMovesMenu)

public:
    enum State : int32 { kState_Idle = 0, kState_Opening = 1, kState_Closing = 2, kState_List = 3 };
    static constexpr const char* kLayout = "menus/battle_movelist.mnb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kBorderBundle = "menus/battleCharacterSelect.anb";
    static constexpr const char* kArrowBundle = "menus/cursors.anb";
    static constexpr int32 kSlotCount = 8;
    static constexpr f32 kHeaderStep = 5.0f, kHeaderY = -8.8f, kHeaderZ = -5.0f;
    static constexpr f32 kLineHeight = 1.2f, kCjkLineHeight = 1.6f;
    static constexpr f32 kScrollBarLength = 7.0f;
    static constexpr f32 kRepeatFirst = 0.3f, kRepeatNext = 0.125f;
    static constexpr int32 kSound_Move = 72, kSound_Back = 77;

    /// The hold repeat of one direction: acts on the first frame, after kRepeatFirst held, then
    /// every kRepeatNext; releasing re-arms it.
    struct KeyRepeat {
        f32 held = -1.0f;
        f32 next = 0.0f;
        bool Step(bool down, f32 dt);
    };

    BattleMovesMenu(bool framed, int32 player, int32 openState);
    ~BattleMovesMenu() override;

    /// The selected slot (-1 while no slot plays).
    int32 GetPlayerIndex() const { return m_selected; }
    int32 GetPage() const { return m_page; }
    int32 GetPageCount() const;
    int32 GetPlayingCount() const { return m_playingCount; }
    const MoveListPage* GetMovePage() const { return m_movePage.get(); }
    /// The bar beside the list; its slider shows only while the list has more than one page.
    const MenuVScrollBar* GetScrollBar() const { return m_scrollBar; }
    /// The fighter whose moves a slot shows: the chosen one of a practice match before it is
    /// applied, else the active one.
    static int32 GetSlotFighter(int32 slot);
    static int32 CountMoves(int32 slot);
    /// The next playing slot from `slot` in the direction of `step` (wrapping 7 to 0 and back);
    /// a step of 0 tries the slot itself first. -1 when no slot plays.
    static int32 NextPlayingSlot(int32 slot, int32 step);
    /// The x of a header for the slot that plays `order`-th of `count` playing slots.
    static f32 HeaderX(int32 order, int32 count) {
        return (0.5f - f32(count) * 0.5f) * kHeaderStep + kHeaderStep * f32(order);
    }
    tbTextComponent* GetNameText() const { return m_name; }
    /// The palette a header's portrait is drawn with now (null: the bundle's own).
    /// The colour slot `slot`'s border is drawn in; 0 without a border.
    uint32 GetBorderTint(int32 slot) const;
    const tbTexture* GetPortraitPalette(int32 slot) const;
    /// The greyed palette of a header's portrait, shown while another slot is selected.
    const tbTexture* GetDimmedPalette(int32 slot) const { return m_headers[slot].dimmed; }
    bool IsSlotArrowShown() const;
    bool IsDownArrowShown() const;
    bool IsUpArrowShown() const;

    void SelectPlayer(int32 target);
    void SetPage(int32 page);

    // tbMenuImplementor
    void OnSecondaryAction(uint32 id) override;

    // tbStateListener
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    struct Header {
        tbVector3 at;
        tbAnimComponent* portrait = nullptr;
        tbAnimComponent* border = nullptr;
        tbTextComponent* label = nullptr;
        tbShapeDraw* box = nullptr;
        int32 palette = -1;
        /// The portrait's own colours, and the greyed copy every slot but the selected one shows.
        const tbTexture* own = nullptr;
        tbTexture* dimmed = nullptr;
        bool playing = false;
    };
    void BuildList();
    void ClearList();
    void BuildPages();
    void DrawHeaderBoxes();
    void ShowPortrait(int32 slot, bool selected);
    const char* Text(const char* key) const;

    int32 m_openState;
    int32 m_player;
    f32 m_lineHeight;
    bool m_cjk;
    Header m_headers[kSlotCount];
    int32 m_playingCount = 0;
    int32 m_selected = -1;
    int32 m_page = 0;
    int32 m_moveCount = 0;
    KeyRepeat m_repeat[4];
    std::unique_ptr<MoveListPage> m_movePage;
    MenuVScrollBar* m_scrollBar = nullptr;
    tbAnimComponent* m_pageArrows[2] = {};
    tbAnimComponent* m_slotArrows[2] = {};
    tbTextComponent* m_name = nullptr;
    CornerCursor* m_cursor = nullptr;
};
