#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"
#include "ui/tbMenuImplementor.h"

class AlchemyItemList;
class AlchemyShowcase;
class CornerCursor;
class ItemIcon;
class PaletteFlashComponent;
class tbAnimComponent;
class tbMenuManager;
class tbRenderPass;
class tbShapeDraw;
class tbTextComponent;
struct SaveData;

/// The alchemist's gear page inside the inventory: the tonic with its count and the five
/// parts of his bomb (casing, powder, fuse, burst, arcana). Choosing the tonic drinks one;
/// choosing a part opens the list of its owned items. "New" frames mark slots that hold items
/// not looked at yet, and the showcase shows the bomb as equipped.
class AlchemyMenu : public tbComponent, public tbComponentContainer, public tbMenuImplementor {
public:
    static constexpr int32 kSlots = 6;
    static constexpr int32 kFramedSlots = 5;
    static constexpr int32 kCaptions = 4;
    static constexpr int32 kTonicKind = 5;
    static constexpr int32 kArcanaKind = 4;
    static constexpr int32 kShuffleArmor = 6;
    static constexpr int32 kNewFlashPreset = 9;
    static constexpr int32 kFramePalette = 348;
    static constexpr f32 kListCooldown = 0.1333f;
    static constexpr uint32 kFullColour = 0xFF00B800u;
    static constexpr const char* kBundle = "menus/devoveInventory.anb";
    static constexpr const char* kFrameBundle = "menus/inventoryNEWFrames.anb";

    struct Slot {
        const char* name;
        const char* node;
        int32 kind;
        bool framed;
        const char* up;
        const char* down;
        const char* left;
        const char* right;
    };
    static const Slot kSlotTable[kSlots];

    /// The texts are the inventory's title, description and item count; each may be null.
    AlchemyMenu(tbRenderPass* pass, tbTextComponent* nameText, tbTextComponent* descText, tbTextComponent* countText);
    ~AlchemyMenu() override;

    void Update(float dt) override;
    void Refresh();
    bool IsItemListOpen() const { return m_itemList != nullptr; }

    tbMenuManager* GetMenuManager() const { return m_menu; }
    ItemIcon* GetIcon(int32 slot) const { return slot >= 0 && slot < kSlots ? m_icons[slot] : nullptr; }
    tbAnimComponent* GetNewFrame(int32 slot) const {
        return slot >= 0 && slot < kFramedSlots ? m_newFrames[slot] : nullptr;
    }
    PaletteFlashComponent* GetNewFlash(int32 slot) const {
        return slot >= 0 && slot < kFramedSlots ? m_newFlashes[slot] : nullptr;
    }
    AlchemyItemList* GetItemList() const { return m_itemList; }
    AlchemyShowcase* GetShowcase() const { return m_showcase; }
    CornerCursor* GetCursor() const { return m_cursor; }
    bool IsSkippingUpdate() const { return m_skipUpdate; }
    bool IsChallengeMode() const { return m_challengeMode; }
    /// The slot's menu id: the hash of its name.
    static uint32 SlotId(int32 slot);

    // tbMenuImplementor
    bool CanChangeSelection(uint32 currentId, uint32 newId) override;
    void OnSelectAction(uint32 id) override;
    void OnSelectionChanged(uint32 newId) override;

private:
    void MakeCursor();
    /// The slots' art, with its cover where the language draws its own captions.
    void MakeSlotsArt(tbRenderPass* pass, int32 language);
    /// Slot `i`'s menu item, its icon of what `slot` holds there and, for a framed slot, its frame.
    void MakeSlot(tbRenderPass* pass, int32 i, const SaveData& slot);
    void MakeNewFrame(tbRenderPass* pass, int32 i, const tbVector3& at);
    /// Caption `i` and the box its outline is drawn round.
    void MakeCaption(tbRenderPass* pass, int32 i, int32 language);
    int32 SlotOfId(uint32 id) const;
    void RefreshCount();
    void RefreshNewMarks();
    void CloseItemList();
    void DrinkTonic();
    const char* Text(const char* key) const;

    bool m_skipUpdate = false;
    tbSoundComponent m_sound;
    tbAnimComponent* m_slotsAnim = nullptr;
    tbAnimComponent* m_slotsCoverAnim = nullptr;
    CornerCursor* m_cursor = nullptr;
    ItemIcon* m_icons[kSlots] = {};
    tbAnimComponent* m_newFrames[kFramedSlots] = {};
    PaletteFlashComponent* m_newFlashes[kFramedSlots] = {};
    tbTextComponent* m_nameText;
    tbTextComponent* m_descText;
    tbTextComponent* m_countText;
    tbMenuManager* m_menu = nullptr;
    f32 m_inputCooldown = 0.0f;
    bool m_skipSelectSound = true;
    bool m_challengeMode = false;
    AlchemyItemList* m_itemList = nullptr;
    AlchemyShowcase* m_showcase = nullptr;
    tbShapeDraw* m_shapeDraw = nullptr;
    uint32 m_equipmentSnapshot[10] = {};
    uint32 m_potionSnapshot = 0;
    uint32 m_notifySnapshot = 0;
    tbShape m_labelBoxes[kCaptions];
    f32 m_scrambleTimers[kSlots] = {};
};
