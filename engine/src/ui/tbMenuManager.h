#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbTransformComponent.h"
#include "ui/tbMenuFormat.h"
#include "ui/tbMenuInput.h"

class tbAnimComponent;
class tbMenuAction;
class tbMenuFrame;
class tbMenuImplementor;
class tbMenuItem;
class tbMenuListener;
class tbRenderPass;

/// The component every menu runs on: the items built from a menu layout, one selection, and
/// the controller actions of a range of players turned into selection moves and select,
/// secondary, cancel and page events for the menu's implementor and listener. Its type id is
/// 0: a menu keeps its own pointer to it.
class tbMenuManager : public tbComponent {
public:
    /// What the manager asks of the game. Each may be null: no quick select, no swap, no
    /// remapping, no localisation, no tiled frames.
    struct GameHooks {
        bool (*isRelicQuickSelect)() = nullptr;
        bool (*isConfirmCancelSwapped)() = nullptr;
        /// The action name to poll instead, or null to keep the name asked about.
        const char* (*remapActionName)(const char* name) = nullptr;
        void (*localizeMenuAnim)(tbAnimComponent* anim) = nullptr;
        /// A tiled frame of a style, hidden until added.
        tbMenuFrame* (*createFrame)(int32 style) = nullptr;
    };
    /// Installs the game's hooks (copied) for every menu.
    static void SetGameHooks(const GameHooks& hooks);
    static const GameHooks& GetGameHooks();

    enum FamilyFilter : uint32 { kFamily_All = 0, kFamily_SkipMenu = 1, kFamily_SkipPad = 2 };
    static constexpr const char* kDefaultFont = "fonts/pressStart_8.fnt";

    /// implementor (may be null) hears the menu's events and is not owned.
    explicit tbMenuManager(tbMenuImplementor* implementor);
    /// Deletes every item and releases the layout and string table.
    ~tbMenuManager() override;

    /// Updates every item, then polls the players' actions and routes them, unless disabled or the
    /// game state is changing.
    void Update(float dt) override;

    // Items.
    /// Deletes every item and forgets the selection.
    void RemoveAllItems();
    /// Appends an item, which the manager then owns (RemoveItem hands it back without deleting it).
    void AddItem(tbMenuItem* item);
    /// Unlinks the item without deleting it; the caller owns it again.
    void RemoveItem(tbMenuItem* item);
    /// The first item of that name (or id), or null.
    tbMenuItem* FindItemByName(const char* name) const;
    tbMenuItem* FindItemById(uint32 id) const;
    /// The navigation action of the item with that id, or null.
    tbMenuAction* FindActionById(uint32 id) const;
    tbMenuItem* GetSelectedItem() const;
    /// The selected item's id; 0 without a selection.
    uint32 GetSelectedId() const;
    /// The selected item's navigation action; null without a selection.
    tbMenuAction* GetSelection() const { return m_pSelection; }
    tbMenuAction* GetPreviousSelection() const { return m_previousSelection; }
    const tbList& GetItems() const { return m_items; }
    tbMenuListener* GetListener() const { return m_listener; }
    tbMenuImplementor* GetImplementor() const { return m_pImplementor; }
    /// The anchor that follows the selected item's placement (the cursor's target).
    tbTransformComponent* GetRoot() { return &m_anchor; }

    /// The menu string table's text of key (in English with GetEnglishText); null when not loaded.
    const char* GetText(const char* key) const { return m_stringTable.GetString(key); }
    const char* GetEnglishText(const char* key) const { return m_stringTable.GetEnglishString(key); }
    tbStringTable& GetStringTable() { return m_stringTable; }

    // Selection and events.
    /// Moves the selection to item id when the implementor allows it, and tells implementor and
    /// listener; immediate asks for no move sound, held says the input that moved it is held.
    void SetSelection(uint32 id, bool immediate, bool held);
    /// Sends the select (Secondary: the secondary) event of item id to the implementor and listener.
    void Select(uint32 id);
    void Secondary(uint32 id);
    /// Copies the selected item's placement to the root again (after the item moved).
    void UpdateCursorTarget();
    /// The cursor that follows the selection; not owned, null for none.
    void SetListener(tbMenuListener* listener) { m_listener = listener; }
    /// Shows or hides the listener (the cursor), if any.
    void SetListenerVisible(bool visible);
    /// The unit direction of a direction input (up is +y); zero for any other input.
    static tbVector3 GetInputDirection(int32 input);

    // Navigation editing.
    /// Links item insertId between previousId and nextId along direction (and back along the
    /// opposite one); asserts when any of the three is missing.
    void InsertAction(uint32 insertId, uint32 previousId, uint32 nextId, uint32 direction, uint32 oppositeDirection);
    /// Inserts insertId after afterId along direction, before the item afterId led to (or afterId
    /// itself, closing a loop).
    void AppendAction(uint32 insertId, uint32 afterId, uint32 direction, uint32 oppositeDirection);
    /// Unlinks item id from its neighbours' navigation, and deletes it when asked.
    void RemoveAction(uint32 id, bool deleteItem);

    // Layouts and pages.
    /// Takes the menu layout (".mnb") and string table the pages are built from; either may be null.
    void SetLayout(const char* layoutPath, const char* stringTablePath);
    /// Loads the string table in the platform's language; null or empty keeps the current one.
    void LoadStringTable(const char* path);
    /// Builds the items of the named page, or of every page for null; items accumulate.
    void LoadPage(const char* name);
    /// Deletes the items of the named page (every item for null); a selection among them is cleared
    /// and the listener told.
    void RemovePage(const char* name);
    /// Reloads the texts in the current language and lets the game and the implementor redo theirs.
    void RefreshTexts();
    /// The pass the items of pages built afterwards draw in.
    void SetRenderPass(tbRenderPass* pass) { m_renderPass = pass; }
    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    /// Whether pages built afterwards are shifted by the device's screen offset (the crop).
    void SetApplyScreenOffset(bool on) { m_applyScreenOffset = on; }
    /// Shows or hides every item.
    void SetItemsVisible(bool visible);
    /// Moves item id's visual by delta (SetItemVisualPosition: to position); the visual, or null.
    tbTransformComponent* MoveItemVisual(uint32 id, const tbVector3& delta);
    tbTransformComponent* SetItemVisualPosition(uint32 id, const tbVector3& position);
    /// The layout SetLayout took; null for none or when it could not be read.
    tbMenuFormat* GetLayout() const { return m_layoutRef; }

    // Options.
    /// A FamilyFilter: which family of bound actions (menu or pad) the menu ignores.
    void SetFamilyFilter(uint32 filter) { m_familyFilter = filter; }
    /// Whether the start button is ignored (SetStartCancels: acts as cancel).
    void SetIgnoreStart(bool on) { m_ignoreStart = on; }
    void SetStartCancels(bool on) { m_startCancels = on; }
    /// Whether a vertical input this frame blocks a horizontal one.
    void SetVerticalFirst(bool on) { m_verticalFirst = on; }
    /// Whether directions without a selection go to the implementor as unbound directions.
    void SetForwardUnhandled(bool on) { m_forwardUnhandled = on; }
    /// Whether the third button follows the confirm/cancel swap (select when swapped, else secondary).
    void SetButtonCFollowsSwap(bool on) { m_buttonCFollowsSwap = on; }
    /// Whether a player idle for half a second sends the secondary event.
    void SetIdleSecondary(bool on) { m_idleSecondary = on; }
    /// The range of players whose controllers the menu reads.
    void SetPlayers(uint32 firstPlayer, uint32 count) {
        m_firstPlayer = firstPlayer;
        m_playerCount = count;
    }
    /// The first player whose controller the menu reads.
    uint32 GetFirstPlayer() const { return m_firstPlayer; }
    /// Off: items still update but no input is read.
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    /// Which variant's items LoadPage builds: records of variant 0 always, others only when they
    /// match (0: only the common ones).
    void SetVariant(uint32 variant) { m_variant = variant; }
    uint32 GetVariant() const { return m_variant; }
    /// Whether the last polled action was held by any of the players.
    bool IsHeld() const { return m_held; }
    /// The dt of the last Update, in seconds.
    f32 GetLastDt() const { return m_lastDt; }

private:
    void Poll();
    void MarkHandled(int32 input, bool* handled) const;
    void RouteUnselected(int32 input, bool pressed);
    void CopyPlacement(const tbMenuItem* item);
    /// One item of a page, placed by its record, with its picture, label, frame and moves.
    tbMenuItem* BuildItem(const tbMenuFormat::Page& page, const tbMenuFormat::Item& record,
                          const tbVector3& screenOffset);
    void AddItemAnim(tbMenuItem* item, const tbMenuFormat::Item& record, tbTransformComponent* visual);
    void AddItemLabel(tbMenuItem* item, const tbMenuFormat::Item& record, tbTransformComponent* visual);
    void AddItemFrame(tbMenuItem* item, const tbMenuFormat::Item& record, const tbVector3& position);
    void AddItemAction(tbMenuItem* item, const tbMenuFormat::Item& record);

    tbStringTable m_stringTable;
    uint32 m_familyFilter = kFamily_All;
    bool m_ignoreStart = false;
    bool m_startCancels = false;
    bool m_held = false;
    bool m_verticalFirst = false;
    bool m_forwardUnhandled = false;
    bool m_buttonCFollowsSwap = true;
    bool m_idleSecondary = false;
    tbList m_items;
    tbMenuImplementor* m_pImplementor;
    tbMenuFormat* m_layoutRef = nullptr;
    uint32 m_playerCount = 1;
    uint32 m_firstPlayer = 0;
    bool m_enabled = true;
    tbMenuAction* m_pSelection = nullptr;
    tbMenuAction* m_previousSelection = nullptr;
    tbTransformComponent m_anchor;
    tbMenuListener* m_listener = nullptr;
    f32 m_lastDt = 0.0f;
    tbRenderPass* m_renderPass;
    bool m_applyScreenOffset = false;
    uint32 m_variant = 0;
};
