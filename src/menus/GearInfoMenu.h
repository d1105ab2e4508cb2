#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundComponent.h"

class ItemIcon;
class MenuVScrollBar;
class TiledRectAnim;
class tbAnimComponent;
class tbShapeDraw;
class tbTextComponent;

/// The king's weapon information over the inventory's gear row: a framed list with one entry
/// per active crown ability (icon, title, description), scrolled an entry at a time with up
/// and down of the player who opened the inventory.
class GearInfoMenu : public tbComponent, public tbComponentContainer {
    TB_COMPONENT_TYPE(GearInfoMenu)

public:
    static constexpr int32 kMaxEntries = 6;
    static constexpr f32 kEntryStep = 10.4f;
    static constexpr f32 kRepeatDelay = 0.23333333f;
    static constexpr f32 kRepeatInterval = 0.11666667f;
    static constexpr f32 kScrollTime = 0.2f;
    static constexpr uint32 kScrollCurve = 40;
    static constexpr int32 kSound_Scroll = 82;
    static constexpr f32 kWindowTop = 3.4f;
    static constexpr f32 kWindowBottom = -4.4f;

    explicit GearInfoMenu(int32 playerIndex);
    ~GearInfoMenu() override;

    void Update(float dt) override;
    void RequestClose() { m_bCloseRequested = true; }
    bool IsCloseRequested() const { return m_bCloseRequested; }

    int32 GetEntryCount() const { return m_entryCount; }
    int32 GetFirstEntry() const { return m_firstEntry; }
    int32 GetScrollDirection() const { return m_scrollDir; }
    bool IsScrolling() const { return !m_scrollTween.IsDone(); }
    ItemIcon* GetEntryIcon(int32 i) const { return i >= 0 && i < kMaxEntries ? m_entryIcons[i] : nullptr; }
    tbTextComponent* GetEntryTitle(int32 i) const { return i >= 0 && i < kMaxEntries ? m_entryTitles[i] : nullptr; }
    tbTextComponent* GetEntryText(int32 i) const { return i >= 0 && i < kMaxEntries ? m_entryTexts[i] : nullptr; }
    tbAnimComponent* GetArrow(int32 i) const { return i >= 0 && i < 2 ? m_arrows[i] : nullptr; }
    MenuVScrollBar* GetScrollBar() const { return m_pScrollBar; }
    const tbTransformComponent& GetTransform() const { return m_transform; }

private:
    void PlaceEntries(f32 value);
    void MakeFrameAndArrows();
    /// An ability's title or description in the player's language, its key when the table lacks it.
    const char* EntryText(int32 ability, bool title) const;
    /// The next entry: icon, title and description, placed under the ones before.
    void AddEntry(int32 ability);

    tbSoundComponent m_sound;
    tbTween m_scrollTween;
    tbStringTable m_strings;
    tbTransformComponent m_transform;
    tbShapeDraw* m_pShapeDraw = nullptr;
    int32 m_playerIndex;
    int32 m_scrollDir = 0;
    bool m_bCloseRequested = false;
    f32 m_upHoldTime = 0.0f;
    f32 m_downHoldTime = 0.0f;
    TiledRectAnim* m_pFrame = nullptr;
    MenuVScrollBar* m_pScrollBar = nullptr;
    tbAnimComponent* m_arrows[2] = {};
    ItemIcon* m_entryIcons[kMaxEntries] = {};
    tbTextComponent* m_entryTitles[kMaxEntries] = {};
    tbTextComponent* m_entryTexts[kMaxEntries] = {};
    tbVector3 m_entryOffsets[kMaxEntries];
    int32 m_entryCount = 0;
    int32 m_firstEntry = 0;
};
