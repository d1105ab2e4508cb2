#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "maps/ZovaMapNodes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class CornerCursor;
class TiledRectAnim;
class tbAnimComponent;
class tbMenuItem;
class tbMenuManager;
class tbTextComponent;

/// The airship's fast travel: over the paused level it lists one icon per world the king has
/// reached, names the selected world, and choosing one starts the king's map with the world
/// recorded in the session (join record 0, word 7) so that the map sets him down at its start.
class MapTravelMenu : public tbMenuImplementor,
                      public tbComponent,
                      public tbComponentContainer,
                      public tbStateListener {
public:
    enum State : int32 {
        kState_Closed = 0,
        kState_Choosing = 1,
        kState_Opening = 3,
        kState_Closing = 4,
    };
    static constexpr int32 kPauseState = 7;
    static constexpr int32 kFrameCount = 3;
    static constexpr int32 kMaxItems = ZovaMapNodes::kDestinationCount;
    static constexpr const char* kLayout = "menus/mapTravel.mnb";
    static constexpr const char* kIconBundle = "menus/fastTravelZova.anb";
    static constexpr const char* kStrings = "loctext/menus.stb";

    MapTravelMenu();
    ~MapTravelMenu() override;

    void Update(float dt) override;

    /// Opens over the gameplay world; only while closed.
    void Open(const void* owner);
    /// Closed, with no opening asked for: the owner polls it to know the menu has gone.
    bool IsClosed() const { return m_state.GetState() == kState_Closed && !m_state.IsStatePending(); }

    int32 GetState() const { return m_state.GetState(); }
    int32 GetCount() const { return m_count; }
    int32 GetChoice() const { return m_choice; }
    uint32 GetLastSelection() const { return m_lastSelection; }
    const void* GetOwner() const { return m_owner; }
    tbMenuManager* GetMenuManager() const { return m_menu; }
    tbMenuItem* GetItem(int32 i) const { return i >= 0 && i < kMaxItems ? m_items[i] : nullptr; }
    tbAnimComponent* GetIcon(int32 i) const { return i >= 0 && i < kMaxItems ? m_icons[i] : nullptr; }
    tbTextComponent* GetTitleText() const { return m_titleText; }
    CornerCursor* GetCursor() const { return m_cursor; }
    TiledRectAnim* GetFrame(int32 i) const { return i >= 0 && i < kFrameCount ? m_frames[i] : nullptr; }
    /// The last sound event the menu played (-1 none) and how many move sounds it played.
    int32 GetLastSound() const { return m_lastSound; }
    int32 GetMoveSoundCount() const { return m_moveSounds; }

    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSecondaryAction(uint32 id) override;
    void OnSelectionChanged(uint32 id) override;

    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

private:
    void CreateFrame();
    void BuildItems();
    /// The destinations, the info frame and the cursor; the layout and its frames stay.
    void RemoveDestinations();
    /// Everything built at opening, the layout included.
    void DestroyItems();
    void RefreshIcons();
    int32 IndexOf(uint32 id) const;
    void PlaySound(int32 event);
    const char* Text(const char* key) const;

    tbSoundComponent m_sound;
    tbStateComponent m_state;
    tbStringTable m_strings;
    tbMenuManager* m_menu = nullptr;
    TiledRectAnim* m_frames[kFrameCount] = {};
    TiledRectAnim* m_infoFrame = nullptr;
    CornerCursor* m_cursor = nullptr;
    tbTextComponent* m_titleText = nullptr;
    int32 m_count = 0;
    tbMenuItem* m_items[kMaxItems] = {};
    tbAnimComponent* m_icons[kMaxItems] = {};
    int32 m_choice = 0;
    uint32 m_lastSelection = 0;
    bool m_firstSelection = true;
    const void* m_owner = nullptr;
    int32 m_lastSound = -1;
    int32 m_moveSounds = 0;
    char m_title[256] = {};
};
