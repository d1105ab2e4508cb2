#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "menus/TabPage.h"
#include "menus/TouchInputComponent.h"
#include "menus/TouchInputListener.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class AlchemyItemList;
class AlchemyShowcase;
class ItemIcon;
class PaletteFlashComponent;
class tbAnimComponent;
class tbRenderPass;
class tbShapeDraw;
class tbTextComponent;

/// The alchemist's page of the touch tab menu: the tonic and the five parts of his bomb on
/// their frame art, an information panel for the touched slot, the tonic count, the bomb
/// showcase and "new" frames. Touching a part opens the list of its owned items; touching
/// the tonic drinks one. A touch acts only after the previous one has ended.
class AlchemyTabMenu : public tbComponent, public tbComponentContainer, public TabPage, public TouchInputListener {
    TB_COMPONENT_TYPE(AlchemyTabMenu)

public:
    static constexpr int32 kSlots = 6;
    static constexpr int32 kFramedSlots = 5;
    static constexpr int32 kCaptions = 5;
    static constexpr int32 kTonicKind = 5;
    static constexpr int32 kArcanaKind = 4;
    static constexpr int32 kPowderKind = 1;
    static constexpr int32 kShuffleArmor = 6;
    static constexpr int32 kSound_Open = 80;
    static constexpr int32 kSound_Refused = 253;
    static constexpr int32 kNewFlashPreset = 9;
    static constexpr int32 kTouchState = 334;
    static constexpr const char* kBundle = "menus/inventoryTouchScreenDevove.anb";

    struct Slot {
        const char* node;
        int32 kind;
    };
    static const Slot kSlotTable[kSlots];

    explicit AlchemyTabMenu(tbRenderPass* pass);
    ~AlchemyTabMenu() override;

    void Update(float dt) override;

    // TabPage
    void Show() override;
    void Hide() override;
    void RefreshLanguage(bool isCurrent) override;

    // TouchInputListener
    void OnTouchArea(int32 slot) override;
    void OnTouchEnd(int32) override { m_bTouchArmed = true; }

    void Refresh();

    int32 GetCurrentSlot() const { return m_currentSlot; }
    bool IsVisible() const { return m_bVisible; }
    AlchemyItemList* GetItemList() const { return m_pItemList; }
    ItemIcon* GetIcon(int32 slot) const { return slot >= 0 && slot < kSlots ? m_rIcons[slot] : nullptr; }
    ItemIcon* GetInfoIcon() const { return m_pInfoIcon; }
    tbTextComponent* GetTitleText() const { return m_pTitleText; }
    tbTextComponent* GetDescText() const { return m_pDescText; }
    tbTextComponent* GetInfoNameText() const { return m_pInfoNameText; }
    tbTextComponent* GetCountText() const { return m_pCountText; }
    tbAnimComponent* GetCursor() const { return m_pCursorAnim; }
    tbAnimComponent* GetNewFrame(int32 slot) const {
        return slot >= 0 && slot < kFramedSlots ? m_rNewFrames[slot] : nullptr;
    }
    const tbVector3& GetSlotPosition(int32 slot) const {
        return m_rSlotPositions[slot < 0 || slot >= kSlots ? 0 : slot];
    }
    const TouchInputComponent& GetTouchInput() const { return m_touchInput; }
    bool IsTouchArmed() const { return m_bTouchArmed; }

private:
    void ApplyLanguageLayout();
    void BuildCaptions();
    /// The cover art stands in for the captions in simplified Chinese.
    void SyncCover();
    void RefreshNewMarks();
    void MoveCursor(int32 slot);
    void ShowInPanel(int32 item, bool powder);
    void ClearPanel();
    void CloseItemList();
    void SetVisible(bool visible);
    void TakeSnapshots();
    void TouchTonic();
    const char* String(const char* key) const;

    tbAnimComponent* m_pFramesAnim = nullptr;
    tbAnimComponent* m_pFramesCoverAnim = nullptr;
    tbTextComponent* m_pTitleText = nullptr;
    tbTextComponent* m_pDescText = nullptr;
    tbTextComponent* m_pInfoNameText = nullptr;
    tbTextComponent* m_pCountText = nullptr;
    ItemIcon* m_pInfoIcon = nullptr;
    tbTextComponent* m_captions[kCaptions] = {};
    tbSoundComponent m_sound;
    tbAnimComponent* m_pCursorAnim = nullptr;
    tbStringTable m_stringTable;
    tbRenderPass* m_renderPass;
    bool m_bVisible = false;
    int32 m_currentSlot = 0;
    ItemIcon* m_rIcons[kSlots] = {};
    tbVector3 m_rSlotPositions[kSlots];
    tbAnimComponent* m_rNewFrames[kFramedSlots] = {};
    PaletteFlashComponent* m_rNewFlashes[kFramedSlots] = {};
    AlchemyShowcase* m_pShowcase = nullptr;
    tbShapeDraw* m_pShapeDraw = nullptr;
    tbShape m_rLabelBoxes[kCaptions];
    AlchemyItemList* m_pItemList = nullptr;
    bool m_bTouchArmed = true;
    bool m_bChallengeMode = false;
    uint32 m_rEquipmentSnapshot[10] = {};
    uint32 m_potionSnapshot = 0;
    uint32 m_notifySnapshot = 0;
    tbVector3 m_descPosition;
    TouchInputComponent m_touchInput;
};
