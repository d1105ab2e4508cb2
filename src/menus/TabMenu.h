#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "text/tbTextComponent.h"

class TabPage;
class TiledRectAnim;
class tbAnimComponent;
class tbRenderPass;
class tbTexture;

/// The touch-operated inventory of the second screen: a row of two or three framed tabs
/// across the top, each a caption with an icon, and one page per tab below. Touching a tab
/// shows its page; the pages take their own touches. The tab last chosen is kept in the
/// save data and chosen again the next time.
class TabMenu : public tbComponentContainer, public tbComponent, public TouchInputListener {
    TB_COMPONENT_TYPE(TabMenu)

public:
    static constexpr int32 kMaxTabs = 3;
    static constexpr int32 kFrameType = 8;
    static constexpr int32 kFrameTiles = 26;
    static constexpr int32 kFrameRows = 2;
    static constexpr f32 kFrameY = 12.0f;
    static constexpr f32 kFrameZ = 10.0f;
    static constexpr f32 kTouchY = 10.4f;
    static constexpr f32 kTouchHalfY = 1.6f;
    static constexpr f32 kCaptionY = 10.8f;
    static constexpr f32 kCaptionZ = -10.0f;
    static constexpr f32 kIconDx = 4.4f;
    static constexpr f32 kIconY = 10.4f;
    static constexpr f32 kCardsIconY = 10.2f;
    static constexpr uint32 kCaptionColour = 0xFFFFFFFCu;
    static constexpr uint32 kCurrentColour = 0xFF0038FCu;
    static constexpr int32 kSound_Switch = 78;

    enum TabKind : int32 {
        kKind_Items = 0,
        kKind_Gear = 1,
        kKind_Alchemy = 3,
        kKind_Curios = 4,
        kKind_Heirlooms = 5,
        kKind_Cards = 6,
    };
    struct TabKindRow {
        int32 kind;
        const char* captionKey;
        /// Null for the hero's first armour bundle.
        const char* bundle;
        const char* sequence;
    };
    static const TabKindRow kTabKinds[];
    static const TabKindRow* FindKind(int32 kind);

    /// The kind of tab `tab` in a campaign of `heroType` with `tabCount` tabs.
    static int32 KindOfTab(uint32 heroType, int32 tabCount, int32 tab);
    static int32 TabCountFor(uint32 heroType);
    /// The caption's shift for a language (Chinese and Korean sit a little higher).
    static f32 CaptionLift(int32 language);
    tbVector3 CaptionAt(int32 tab, f32 lift) const;

    TabMenu();
    ~TabMenu() override;

    void Update(float dt) override;

    // TouchInputListener
    void OnTouchArea(int32 tab) override;
    void OnTouchEnd(int32) override {}

    int32 GetTabCount() const { return m_tabCount; }
    int32 GetCurrentTab() const { return m_currentTab; }
    TabPage* GetPage(int32 tab) const { return tab >= 0 && tab < kMaxTabs ? m_pages[tab] : nullptr; }
    const tbTextComponent* GetCaption(int32 tab) const {
        return tab >= 0 && tab < kMaxTabs ? &m_captions[tab] : nullptr;
    }
    tbAnimComponent* GetTabIcon(int32 tab) const { return tab >= 0 && tab < kMaxTabs ? m_tabIcons[tab] : nullptr; }
    TiledRectAnim* GetTabFrame(int32 tab) const { return tab >= 0 && tab < kMaxTabs ? m_frames[tab] : nullptr; }
    const TouchInputComponent& GetTouchInput() const { return m_touchInput; }
    /// The gear tab's figure of the hero follows the level's menu-portrait mode: its menu look
    /// when off, "lookUp", or "shop" in the story palette (a pose the bundle lacks keeps its
    /// menu look).
    static constexpr int32 kStoryPortraitPalette = 451;
    int32 GetPortraitMode() const { return m_portraitMode; }
    tbRenderPass* GetRenderPass() const { return m_renderPass; }

private:
    void Build();
    TabPage* MakePage(int32 tab);
    const char* CaptionText(int32 tab) const;
    void ShowPortrait(int32 mode);

    TabPage* m_pages[kMaxTabs] = {};
    tbTextComponent m_captions[kMaxTabs];
    tbAnimComponent* m_tabIcons[kMaxTabs] = {};
    TiledRectAnim* m_frames[kMaxTabs] = {};
    int32 m_kinds[kMaxTabs] = {};
    tbVector3 m_captionPositions[kMaxTabs];
    TouchInputComponent m_touchInput;
    int32 m_currentTab = 0;
    int32 m_portraitMode = 0;
    const tbTexture* m_figurePalettes[kMaxTabs] = {};
    tbStringTable m_strings;
    tbSoundComponent m_sound;
    int32 m_playerIndex = 0;
    int32 m_tabCount = 2;
    tbRenderPass* m_renderPass;
};
