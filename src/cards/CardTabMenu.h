#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "menus/TabPage.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class CornerCursor;
class ItemIcon;
class tbAnimComponent;
class tbRenderPass;
class tbTextComponent;

/// The card page of the pause screen's tab menu: the deck item, which asks for the deck
/// editor, and three frames with the cheat cards the player carries, with the chosen item's
/// name and description above them.
class CardTabMenu : public tbComponent, public tbComponentContainer, public TabPage, public TouchInputListener {
    TB_COMPONENT_TYPE(CardTabMenu)

public:
    static constexpr int32 kItems = 4;
    static constexpr int32 kDeckItem = 188;
    static constexpr int32 kEmptyCheatItem = 179;
    static constexpr int32 kSecondScreenState = 334;
    static constexpr int32 kSound_Refused = 253;
    static constexpr int32 kSound_Select = 80;
    static constexpr uint32 kTitleColour = 0xFFFC7800u;

    /// The item type a cheat frame shows for an entry of rCardsCheat.
    static int32 CheatItemFor(int32 cheatCard);
    /// Whether confirming the deck item may ask for the deck editor now.
    static bool CanRequestDeckEditor();

    CardTabMenu(tbRenderPass* pass, void* owner);
    ~CardTabMenu() override;

    void Update(float dt) override;

    // TabPage: opening, closing and the language refresh.
    void Show() override { OnOpen(); }
    void Hide() override { OnClose(); }
    void RefreshLanguage(bool) override { Refresh(); }
    void OnOpen();
    void OnClose();
    void Refresh();

    // TouchInputListener
    void OnTouchArea(int32 index) override { OnItemChosen(index); }
    void OnTouchEnd(int32) override {}
    void OnItemChosen(int32 index);

    void SelectItem(int32 index, bool withSound);
    void RefreshCheatFrames();

    bool IsOpen() const { return m_open; }
    int32 GetSelected() const { return m_selected; }
    int32 GetShown() const { return m_shown; }
    int32 GetItemType(int32 i) const;
    tbTextComponent* GetTitle() const { return m_title; }
    tbTextComponent* GetDescription() const { return m_description; }
    /// The tab menu that holds the page.
    void* GetOwner() const { return m_owner; }

private:
    void Build();
    void Layout();
    void SetOpen(bool open);
    void ShowCheatPicture(int32 k, int32 type);

    tbTextComponent* m_title = nullptr;
    tbTextComponent* m_description = nullptr;
    tbSoundComponent m_sound;
    TouchInputComponent m_touch;
    tbStringTable m_strings;
    bool m_open = false;
    int32 m_selected = 0;
    int32 m_shown = 0;
    ItemIcon* m_items[kItems] = {};
    tbRenderPass* m_renderPass;
    tbAnimComponent* m_glossary = nullptr;
    void* m_owner;
    CornerCursor* m_cursor = nullptr;
};
