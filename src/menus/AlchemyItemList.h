#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class ArrowCursor;
class ItemIcon;
class TextColorCycle;
class TiledRectAnim;
class tbMenuItem;
class tbMenuManager;
class tbRenderPass;
class tbShapeDraw;
class tbTextComponent;

/// The list of the owned items of one kind of bomb part (casing, powder, fuse, burst or
/// arcana) from which the alchemist picks one. Moving the highlight equips the item at once and
/// shows its texts in the owner's; on the pad a second select blinks the entry and the owner
/// closes the list, in the touch layout a tap equips and the list closes a while later.
class AlchemyItemList : public tbComponent,
                        public tbComponentContainer,
                        public tbMenuImplementor,
                        public TouchInputListener {
    TB_COMPONENT_TYPE(AlchemyItemList)

public:
    static constexpr int32 kRememberedRows = 10;
    static constexpr uint32 kOutsideArea = 1000;
    static constexpr f32 kChosenBlink = 0.3f;
    static constexpr f32 kTouchHold = 5.0f;
    static constexpr f32 kTouchEndHold = 0.1333f;
    static constexpr int32 kSound_Move = 82;
    static constexpr int32 kSound_Choose = 78;
    static constexpr int32 kSound_Leave = 77;
    static constexpr int32 kSound_Refused = 253;

    /// Where the rows go: row i at (x0, y0 + i step), its name at (dx, dy) from it.
    struct Layout {
        f32 x0, y0, step, textDx, textDy;
        const char* font;
    };
    struct FrameSize {
        int32 width, height;
        f32 centreY;
    };
    static Layout GetLayout(int32 kind, bool touch, int32 language);
    static FrameSize GetFrameSize(int32 kind, bool touch, int32 language);

    AlchemyItemList(tbRenderPass* pass, int32 kind, tbTextComponent* nameText, tbTextComponent* descText,
                    bool touchLayout);
    ~AlchemyItemList() override;

    void Update(float dt) override;

    bool IsChosen() const { return m_chosen; }
    f32 GetChosenTime() const { return m_chosenTime; }
    /// Chosen and its blink or hold has run out: the owner deletes it.
    bool IsFinished() const { return m_chosen && m_chosenTime <= 0.0f; }
    int32 GetKind() const { return m_kind; }
    int32 GetSelectState() const { return m_selectState; }
    int32 GetCurrentItem() const { return m_currentItem; }
    int32 GetRowCount() const { return m_rowCount; }
    int32 GetRowItem(int32 row) const { return row >= 0 && row < kRememberedRows ? m_itemIds[row] : 0; }
    tbMenuItem* GetRow(int32 row) const;
    tbTextComponent* GetRowName(int32 row) const;
    TextColorCycle* GetRowCycle(int32 row) const;
    tbMenuManager* GetMenuManager() const { return m_menu; }
    TiledRectAnim* GetFrame() const { return m_frame; }

    // tbMenuImplementor
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 newId) override;

    // TouchInputListener
    void OnTouchArea(int32 id) override;
    void OnTouchEnd(int32 id) override;

private:
    // The constructor's steps.
    void SetupMenu();
    /// Fills `items` (room for `capacity`) and answers how many rows the list has.
    int32 CollectOwnedItems(int32* items, int32 capacity) const;
    void AddRow(tbRenderPass* pass, int32 row, int32 item, const tbVector3& at, const Layout& layout);
    void AddTouchRow(tbRenderPass* pass, int32 row, const tbVector3& at, int32 count);
    void LinkRows(int32 count);
    void SetupFrame(tbRenderPass* pass, int32 language);
    static void RowName(int32 row, char* out, size_t size);
    void ShowTexts(int32 item);
    void MarkRowSeen(int32 row);
    int32 RowOfId(uint32 id) const;

    tbSoundComponent m_sound;
    ArrowCursor* m_cursor = nullptr;
    bool m_skipSelectSound = true;
    int32 m_kind;
    tbMenuManager* m_menu = nullptr;
    TiledRectAnim* m_frame = nullptr;
    bool m_touchLayout;
    TouchInputComponent m_touchInput;
    bool m_chosen = false;
    f32 m_chosenTime = 0.0f;
    tbShapeDraw* m_shapeDraw = nullptr;
    tbVector3 m_highlightCentre;
    tbVector3 m_highlightHalf;
    uint8 m_selectState = 0;
    int32 m_currentItem = 0;
    int32 m_itemIds[kRememberedRows] = {};
    int32 m_rowCount = 0;
    uint32 m_notifySnapshot = 0;
    tbMenuItem* m_chosenItem = nullptr;
    tbTextComponent* m_nameText;
    tbTextComponent* m_descText;
};
