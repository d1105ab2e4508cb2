#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbTransformComponent.h"
#include "ui/tbMenuInput.h"

class tbAnimComponent;
class tbMenuAction;
class tbMenuFormat;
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
    static void SetGameHooks(const GameHooks& hooks);
    static const GameHooks& GetGameHooks();

    enum FamilyFilter : uint32 { kFamily_All = 0, kFamily_SkipMenu = 1, kFamily_SkipPad = 2 };
    static constexpr const char* kDefaultFont = "fonts/pressStart_8.fnt";

    explicit tbMenuManager(tbMenuImplementor* implementor);
    ~tbMenuManager() override;

    void Update(float dt) override;

    // Items.
    void RemoveAllItems();
    void AddItem(tbMenuItem* item);
    void RemoveItem(tbMenuItem* item);
    tbMenuItem* FindItemByName(const char* name) const;
    tbMenuItem* FindItemById(uint32 id) const;
    tbMenuAction* FindActionById(uint32 id) const;
    tbMenuItem* GetSelectedItem() const;
    uint32 GetSelectedId() const;
    tbMenuAction* GetSelection() const { return m_pSelection; }
    tbMenuAction* GetPreviousSelection() const { return m_previousSelection; }
    const tbList& GetItems() const { return m_items; }
    tbMenuListener* GetListener() const { return m_listener; }
    tbMenuImplementor* GetImplementor() const { return m_pImplementor; }
    tbTransformComponent* GetRoot() { return &m_anchor; }

    const char* GetText(const char* key) const { return m_stringTable.GetString(key); }
    const char* GetEnglishText(const char* key) const { return m_stringTable.GetEnglishString(key); }
    tbStringTable& GetStringTable() { return m_stringTable; }

    // Selection and events.
    void SetSelection(uint32 id, bool immediate, bool held);
    void Select(uint32 id);
    void Secondary(uint32 id);
    void UpdateCursorTarget();
    void SetListener(tbMenuListener* listener) { m_listener = listener; }
    void SetListenerVisible(bool visible);
    static tbVector3 GetInputDirection(int32 input);

    // Navigation editing.
    void InsertAction(uint32 insertId, uint32 previousId, uint32 nextId, uint32 direction, uint32 oppositeDirection);
    void AppendAction(uint32 insertId, uint32 afterId, uint32 direction, uint32 oppositeDirection);
    void RemoveAction(uint32 id, bool deleteItem);

    // Layouts and pages.
    void SetLayout(const char* layoutPath, const char* stringTablePath);
    void LoadStringTable(const char* path);
    /// Builds the items of the named page, or of every page for null; items accumulate.
    void LoadPage(const char* name);
    void RemovePage(const char* name);
    void RefreshTexts();
    void SetRenderPass(tbRenderPass* pass) { m_renderPass = pass; }
    tbRenderPass* GetRenderPass() const { return m_renderPass; }
    void SetApplyScreenOffset(bool on) { m_applyScreenOffset = on; }
    void SetItemsVisible(bool visible);
    tbTransformComponent* MoveItemVisual(uint32 id, const tbVector3& delta);
    tbTransformComponent* SetItemVisualPosition(uint32 id, const tbVector3& position);
    tbMenuFormat* GetLayout() const { return m_layoutRef; }

    // Options.
    void SetFamilyFilter(uint32 filter) { m_familyFilter = filter; }
    void SetIgnoreStart(bool on) { m_ignoreStart = on; }
    void SetStartCancels(bool on) { m_startCancels = on; }
    void SetVerticalFirst(bool on) { m_verticalFirst = on; }
    void SetForwardUnhandled(bool on) { m_forwardUnhandled = on; }
    void SetButtonCFollowsSwap(bool on) { m_buttonCFollowsSwap = on; }
    void SetIdleSecondary(bool on) { m_idleSecondary = on; }
    void SetPlayers(uint32 firstPlayer, uint32 count) {
        m_firstPlayer = firstPlayer;
        m_playerCount = count;
    }
    /// The first player whose controller the menu reads.
    uint32 GetFirstPlayer() const { return m_firstPlayer; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsEnabled() const { return m_enabled; }
    void SetVariant(uint32 variant) { m_variant = variant; }
    uint32 GetVariant() const { return m_variant; }
    bool IsHeld() const { return m_held; }
    f32 GetLastDt() const { return m_lastDt; }

private:
    void Poll();
    void MarkHandled(int32 input, bool* handled) const;
    void RouteUnselected(int32 input, bool pressed);
    void CopyPlacement(const tbMenuItem* item);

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
