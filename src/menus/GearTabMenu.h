#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbVector3.h"
#include "menus/DetailList.h"
#include "menus/TabPage.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class ItemIcon;
class tbAnimComponent;
class tbRenderPass;
class tbTextComponent;

/// The gear page of the touch tab menu: the six gear slots in framed cells under a panel
/// with the touched item's name, description and, for some items, a few extra icons and
/// lines. Nothing is equipped from here; the slots follow the save data while shown.
class GearTabMenu : public tbComponent, public tbComponentContainer, public TabPage, public TouchInputListener {
    TB_COMPONENT_TYPE(GearTabMenu)

public:
    static constexpr int32 kSlots = 6;
    static constexpr int32 kMaxDetails = DetailList::kMaxDetails;
    static constexpr int32 kSound_Select = 80;
    static constexpr uint32 kTitleColour = 0xFFFC7800u;
    static constexpr int32 kBloodSkullItem = 137;
    static constexpr uint32 kBloodSkullFinalCount = 80;

    static tbVector3 SlotPosition(int32 slot);

    explicit GearTabMenu(tbRenderPass* pass);
    ~GearTabMenu() override;

    void Update(float dt) override;

    // TabPage
    void Show() override;
    void Hide() override;
    void RefreshLanguage(bool isCurrent) override;

    // TouchInputListener
    void OnTouchArea(int32 slot) override;
    void OnTouchEnd(int32) override {}

    void Select(int32 slot, bool withSound);

    int32 GetCurrentSlot() const { return m_currentSlot; }
    int32 GetSlotItem(int32 slot) const { return slot >= 0 && slot < kSlots ? m_slotItems[slot] : 0; }
    ItemIcon* GetSlotIcon(int32 slot) const { return slot >= 0 && slot < kSlots ? m_slotIcons[slot] : nullptr; }
    ItemIcon* GetDetailIcon(int32 i) const { return i >= 0 && i < kMaxDetails ? m_details.icons[i] : nullptr; }
    tbTextComponent* GetDetailText(int32 i) const { return i >= 0 && i < kMaxDetails ? m_details.texts[i] : nullptr; }
    int32 CountDetailIcons() const;
    tbTextComponent* GetTitleText() const { return m_pTitleText; }
    tbTextComponent* GetDescText() const { return m_pDescText; }
    tbAnimComponent* GetCursor() const { return m_pCursor; }
    bool IsShown() const { return m_bShown; }
    const TouchInputComponent& GetTouchInput() const { return m_touchInput; }

private:
    void Build();
    void RefreshSlots();
    void SetVisible(bool visible);
    void ShowBloodSkull(ItemIcon* icon) const;
    void ClearDetails();
    ItemIcon* AddDetailIcon(int32 item, const tbVector3& at);
    void AddExtras(int32 item);

    tbTextComponent* m_pTitleText = nullptr;
    tbTextComponent* m_pDescText = nullptr;
    tbSoundComponent m_sound;
    tbAnimComponent* m_pCursor = nullptr;
    bool m_bShown = false;
    int32 m_currentSlot = 0;
    tbStringTable m_strings;
    TouchInputComponent m_touchInput;
    ItemIcon* m_slotIcons[kSlots] = {};
    int32 m_slotItems[kSlots] = {};
    tbRenderPass* m_renderPass;
    DetailList m_details;
};
