#include "menus/AlchemyMenu.h"

#include <cstdio>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/CornerCursor.h"
#include "framework/DevoveItemTable.h"
#include "framework/GameStateTable.h"
#include "framework/GearItems.h"
#include "framework/ItemDefines.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "framework/gkWorld.h"
#include "math/tbMathUtil.h"
#include "menus/AlchemyItemList.h"
#include "menus/AlchemyParts.h"
#include "menus/AlchemyShowcase.h"
#include "menus/AlchemyTonic.h"
#include "menus/ItemIcon.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbTransformComponent.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kAlchemyMenuStrings = "loctext/menus.stb";
constexpr const char* kAlchemyMenuSmallFont = "fonts/04b_03_10.fnt";
constexpr int32 kAlchemyMenuSound_Confirm = 78;
constexpr int32 kSound_Select = 80;
constexpr int32 kAlchemyMenuSound_Refused = 253;

/// The cursor: its first place over the tonic's slot, its size and lift over a slot, and its
/// smaller size and own lift over the arcana's.
constexpr tbVector3 kAlchemyMenuCursorStart(-3.8f, 1.15f, 0.0f);
constexpr tbVector3 kAlchemyMenuCursorHalf(0.6f, 0.75f, 0.0f);
constexpr tbVector3 kAlchemyMenuCursorArcanaHalf(0.55f, 0.7f, 0.0f);
constexpr f32 kAlchemyMenuCursorStartLift = -0.1f;
constexpr tbVector3 kAlchemyMenuCursorLift(0.0f, 0.1f, -0.5f);
constexpr tbVector3 kAlchemyMenuCursorArcanaLift(0.05f, 0.15f, -0.5f);
/// The slots' art lies behind the menu; the simplified Chinese cover just in front of it.
constexpr f32 kAlchemyMenuSlotsDepth = 2.0f, kAlchemyMenuCoverDepth = 1.99f;
/// A new piece's frame is centred on its slot; its flash steps through this many palettes.
constexpr f32 kAlchemyMenuFrameHalf = 0.8f;
constexpr int32 kAlchemyMenuFrameFlashPalettes = 4;
/// Captions: the arcana's row, the Spanish arcana caption's shift right and the Russian
/// captions' lift, the text above its node and in front of it, and the box round it that the
/// pointer hits.
constexpr int32 kAlchemyMenuArcanaCaption = 3;
constexpr f32 kAlchemyMenuSpanishArcanaShift = 0.3f, kAlchemyMenuRussianLift = 0.1f;
constexpr f32 kAlchemyMenuCaptionRise = 0.2f, kAlchemyMenuCaptionDepth = 1.0f;
constexpr f32 kAlchemyMenuCaptionBoxBelow = 0.1f, kAlchemyMenuCaptionBoxAbove = 0.5f;
constexpr f32 kAlchemyMenuCaptionBoxMargin = 0.05f;
constexpr uint32 kAlchemyMenuCaptionAlign = tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Middle;

const struct {
    const char* node;
    const char* key;
} kAlchemyMenuCaptionTable[AlchemyMenu::kCaptions] = {{"label_tonic", "hud_dvk_tonic"},
                                                      {"label_bomb", "hud_dvk_bomb"},
                                                      {"label_burst", "hud_dvk_burst"},
                                                      {"label_arcana", "hud_dvk_arcana"}};

int32 AlchemyMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
SaveData& AlchemyMenuSaveSlot() { return SaveManager::GetSaveSlot(); }
using AlchemyParts::Random01;
using AlchemyParts::RandomOfKind;
int32 AlchemyMenuShown(uint32 word) { return AlchemyParts::ShownItem(word); }

f32 AlchemyMenuDescriptionSpacing(int32 item) {
    const int32 language = AlchemyMenuLanguage();
    if (language == kLanguage_Korean) return 0.1f;
    if (language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional) return -0.3f;
    return item == 91 ? 0.3f : 0.2f;
}

gkEnvPlayer* FirstPlayer() { return PlayerUtil::GetPlayerCount() > 0 ? PlayerUtil::GetPlayer(0) : nullptr; }

gkEnvHud* FirstHud() {
    gkEnv* env = gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr;
    return env ? env->GetHud(0) : nullptr;
}

}  // namespace

const AlchemyMenu::Slot AlchemyMenu::kSlotTable[kSlots] = {
    {"slot_00", "tonic_icon", 5, true, "slot_01", "slot_01", "slot_30", "slot_10"},
    {"slot_10", "bomb_case", 0, true, "slot_11", "slot_11", "slot_00", "slot_20"},
    {"slot_20", "bomb_powder", 1, true, "slot_11", "slot_11", "slot_10", "slot_30"},
    {"slot_30", "bomb_fuse", 2, true, "slot_11", "slot_11", "slot_20", "slot_00"},
    {"slot_01", "burst_icon", 3, true, "slot_00", "slot_00", "slot_11", "slot_11"},
    {"slot_11", "relic_icon", 4, false, "slot_10", "slot_10", "slot_01", "slot_01"},
};

uint32 AlchemyMenu::SlotId(int32 slot) {
    return slot >= 0 && slot < kSlots ? tbHash::HashString(kSlotTable[slot].name) : 0;
}

AlchemyMenu::AlchemyMenu(tbRenderPass* pass, tbTextComponent* nameText, tbTextComponent* descText,
                         tbTextComponent* countText)
    : m_nameText(nameText), m_descText(descText), m_countText(countText) {
    AddComponent(&m_sound, false);
    m_menu = new tbMenuManager(this);
    m_menu->LoadStringTable(kAlchemyMenuStrings);
    AddComponent(m_menu, true);
    MakeCursor();

    const int32 language = AlchemyMenuLanguage();
    MakeSlotsArt(pass, language);
    const SaveData& slot = AlchemyMenuSaveSlot();
    for (int32 i = 0; i < kSlots; ++i) MakeSlot(pass, i, slot);
    m_menu->SetSelection(SlotId(1), true, false);
    for (int32 i = 0; i < kCaptions; ++i) MakeCaption(pass, i, language);

    // Four outlined caption boxes take sixteen lines.
    m_shapeDraw = new tbShapeDraw(pass, 0, 4 * kCaptions);
    AddComponent(m_shapeDraw, true);
    m_showcase = new AlchemyShowcase(&passMenu, tbVector3(0.0f, 0.0f, 0.0f));
    AddComponent(m_showcase, true);
    if (slot.uPlayerArmor == uint32(kShuffleArmor)) {
        for (int32 i = 0; i < kSlots; ++i) m_scrambleTimers[i] = 0.25f + Random01() * (0.25f + 0.1f * f32(i));
    }
    const gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    m_challengeMode = world && world->GetScreenMode() == kScreenMode_Challenge;
    Refresh();
    std::memcpy(m_equipmentSnapshot, slot.rPlayerEquipment, sizeof m_equipmentSnapshot);
    m_potionSnapshot = slot.uPlayerPotion;
}

void AlchemyMenu::MakeCursor() {
    m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
    m_cursor->SetHalfSize(kAlchemyMenuCursorHalf);
    m_cursor->SetPosition(kAlchemyMenuCursorStart);
    m_cursor->Update(0.0f);
    AddComponent(m_cursor, true);
    m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    m_cursor->SetOffset(0.0f, kAlchemyMenuCursorStartLift, 0.0f);
    m_menu->SetListener(m_cursor);
}

// The simplified Chinese art draws its own captions on a cover over the slots.
void AlchemyMenu::MakeSlotsArt(tbRenderPass* pass, int32 language) {
    m_slotsAnim = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_slotsAnim, kBundle)) m_slotsAnim->PlaySequence("slots", -1, 1.0f);
    m_slotsAnim->SetPosition(tbVector3(0.0f, 0.0f, kAlchemyMenuSlotsDepth));
    m_slotsAnim->Update(0.0f);
    AddComponent(m_slotsAnim, true);
    if (language != kLanguage_ChineseSimplified) return;
    m_slotsCoverAnim = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_slotsCoverAnim, kBundle)) m_slotsCoverAnim->PlaySequence("slotsCover", -1, 1.0f);
    m_slotsCoverAnim->SetPosition(tbVector3(0.0f, 0.0f, kAlchemyMenuCoverDepth));
    AddComponent(m_slotsCoverAnim, true);
}

void AlchemyMenu::MakeSlot(tbRenderPass* pass, int32 i, const SaveData& slot) {
    const Slot& row = kSlotTable[i];
    const tbVector3 at = m_slotsAnim->GetNodePosition(row.node, 0);
    tbMenuItem* item = new tbMenuItem();
    item->SetName(row.name);
    item->SetId(item->GetNameHash());
    item->SetPage("alchemy");
    tbTransformComponent* place = new tbTransformComponent();
    place->SetPosition(at);
    item->AddComponent(place, true);
    const int32 shown = row.kind == kTonicKind ? (slot.uPlayerPotion > 0 ? AlchemyTonic::kTonicItem : 0)
                                               : AlchemyMenuShown(slot.rPlayerEquipment[row.kind]);
    m_icons[i] = new ItemIcon(pass, at, false, shown);
    item->AddComponent(m_icons[i], true);
    tbMenuAction* action = new tbMenuAction(m_menu, item->GetId());
    action->m_data = uint32(row.kind);
    action->SetTarget(kMenuInput_Up, tbHash::HashString(row.up));
    action->SetTarget(kMenuInput_Down, tbHash::HashString(row.down));
    action->SetTarget(kMenuInput_Left, tbHash::HashString(row.left));
    action->SetTarget(kMenuInput_Right, tbHash::HashString(row.right));
    item->AddComponent(action, true);
    m_menu->AddItem(item);
    if (row.framed) MakeNewFrame(pass, i, at);
}

// The frame that flashes round a slot whose piece is new.
void AlchemyMenu::MakeNewFrame(tbRenderPass* pass, int32 i, const tbVector3& at) {
    tbAnimComponent* frame = new tbAnimComponent(pass);
    if (MenuAnim::Load(frame, kFrameBundle)) frame->PlaySequence("frame", -1, 1.0f);
    MenuAnim::SetPalette(frame, kFramePalette);
    frame->SetPosition(at - tbVector3(kAlchemyMenuFrameHalf, kAlchemyMenuFrameHalf, 0.0f));
    frame->SetVisible(false);
    m_newFrames[i] = frame;
    AddComponent(frame, true);
    m_newFlashes[i] = new PaletteFlashComponent(frame, kFramePalette, kFramePalette, kAlchemyMenuFrameFlashPalettes);
    AddComponent(m_newFlashes[i], true);
}

void AlchemyMenu::MakeCaption(tbRenderPass* pass, int32 i, int32 language) {
    tbVector3 node = m_slotsAnim->GetNodePosition(kAlchemyMenuCaptionTable[i].node, 0);
    if (language == kLanguage_Spanish && i == kAlchemyMenuArcanaCaption) node.x += kAlchemyMenuSpanishArcanaShift;
    if (language == kLanguage_Russian) node.y += kAlchemyMenuRussianLift;
    tbMenuItem* caption = new tbMenuItem();
    caption->SetName(kAlchemyMenuCaptionTable[i].node);
    caption->SetId(caption->GetNameHash());
    caption->SetPage("alchemy");
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(pass, kAlchemyMenuSmallFont)
                   .Content(Text(kAlchemyMenuCaptionTable[i].key))
                   .Colour(kWhite)
                   .Align(kAlchemyMenuCaptionAlign));
    text->SetPosition(tbVector3(node.x, node.y + kAlchemyMenuCaptionRise, node.z - kAlchemyMenuCaptionDepth));
    text->SetVisible(language != kLanguage_ChineseSimplified);
    caption->AddComponent(text, true);
    m_menu->AddItem(caption);
    const f32 width = text->GetTextWidth();
    const f32 drop = language == kLanguage_Russian ? kAlchemyMenuRussianLift : 0.0f;
    m_labelBoxes[i].SetFromCorners(
        tbVector3(node.x, node.y - kAlchemyMenuCaptionBoxBelow - drop, node.z),
        tbVector3(node.x + width + kAlchemyMenuCaptionBoxMargin, node.y + kAlchemyMenuCaptionBoxAbove - drop, node.z));
}

AlchemyMenu::~AlchemyMenu() { RemoveComponent(&m_sound); }

const char* AlchemyMenu::Text(const char* key) const {
    const char* text = m_menu->GetStringTable().IsLoaded() ? m_menu->GetText(key) : nullptr;
    return text ? text : key;
}

int32 AlchemyMenu::SlotOfId(uint32 id) const {
    for (int32 i = 0; i < kSlots; ++i)
        if (SlotId(i) == id) return i;
    return -1;
}

void AlchemyMenu::RefreshCount() {
    const SaveData& slot = AlchemyMenuSaveSlot();
    if (!m_countText) return;
    char text[16];
    std::snprintf(text, sizeof text, "%u", slot.uPlayerPotion > 99u ? 99u : slot.uPlayerPotion);
    m_countText->SetText(text);
    m_countText->SetColor(slot.uPlayerPotion >= slot.GetMaxPotions() ? kFullColour : kWhite);
}

void AlchemyMenu::RefreshNewMarks() {
    for (int32 i = 0; i < kFramedSlots; ++i) {
        if (!m_newFrames[i]) continue;
        const bool unseen = DevoveItemTable::HasUnseenOfKind(kSlotTable[i].kind);
        m_newFrames[i]->SetVisible(unseen);
        if (unseen) {
            if (!m_newFlashes[i]->IsPlaying(kNewFlashPreset)) m_newFlashes[i]->PlayPreset(kNewFlashPreset, true, -1.0f);
        } else {
            m_newFlashes[i]->StopFlash(kNewFlashPreset, true);
        }
    }
    m_notifySnapshot = AlchemyMenuSaveSlot().uEquipmentNotify;
}

void AlchemyMenu::Refresh() {
    const SaveData& slot = AlchemyMenuSaveSlot();
    RefreshCount();
    m_icons[0]->SetItem(slot.uPlayerPotion > 0 ? AlchemyTonic::kTonicItem : 0, false);
    for (int32 i = 1; i < kSlots; ++i) {
        m_icons[i]->SetItem(AlchemyMenuShown(slot.rPlayerEquipment[kSlotTable[i].kind]), false);
        m_icons[i]->Update(0.0f);
    }
    RefreshNewMarks();
    const uint32 selected = m_menu->GetSelectedId();
    if (selected != 0) {
        m_skipSelectSound = true;
        OnSelectionChanged(selected);
    }
    m_showcase->Refresh();
}

void AlchemyMenu::Update(float dt) {
    if (m_skipUpdate) {
        m_skipUpdate = false;
        return;
    }
    if (m_inputCooldown > 0.0f) m_inputCooldown -= dt;
    // The HUD has no health row that animates on its own yet: it counts as settled.
    if (AlchemyMenuLanguage() != kLanguage_ChineseSimplified) {
        for (const tbShape& box : m_labelBoxes) m_shapeDraw->AddRect(box, kBlack, false);
    }
    const SaveData& slot = AlchemyMenuSaveSlot();
    if (slot.uPlayerArmor == uint32(kShuffleArmor)) {
        for (int32 i = 0; i < kSlots; ++i) {
            m_scrambleTimers[i] -= dt;
            if (m_scrambleTimers[i] > 0.0f || m_icons[i]->GetItemType() == 0) continue;
            m_scrambleTimers[i] = 0.1f + Random01() * (0.1f + 0.1f * f32(i));
            if (kSlotTable[i].kind != kTonicKind) m_icons[i]->SetItem(RandomOfKind(kSlotTable[i].kind), false);
        }
        m_showcase->SetVisible(false);
    }
    if (m_itemList && m_itemList->IsFinished()) {
        CloseItemList();
        Refresh();
    }
    if (std::memcmp(m_equipmentSnapshot, slot.rPlayerEquipment, sizeof m_equipmentSnapshot) != 0 ||
        m_potionSnapshot != slot.uPlayerPotion) {
        std::memcpy(m_equipmentSnapshot, slot.rPlayerEquipment, sizeof m_equipmentSnapshot);
        m_potionSnapshot = slot.uPlayerPotion;
        if (!m_itemList) Refresh();
    }
    if (slot.uEquipmentNotify != m_notifySnapshot) RefreshNewMarks();
    UpdateComponents(dt);
}

void AlchemyMenu::CloseItemList() {
    RemoveComponent(m_itemList);
    delete m_itemList;
    m_itemList = nullptr;
    // The HUD's item picture shows the equipped arcana.
    if (gkEnvHud* hud = FirstHud()) hud->Refresh();
    m_cursor->SetVisible(true);
    m_inputCooldown = kListCooldown;
}

bool AlchemyMenu::CanChangeSelection(uint32, uint32) { return !m_itemList && m_inputCooldown <= 0.0f; }

void AlchemyMenu::DrinkTonic() {
    gkEnvPlayer* player = FirstPlayer();
    const bool raises = AlchemyMenuSaveSlot().uPlayerPotion > 0 && AlchemyTonic::IsAllowed(player) &&
                        AlchemyTonic::GetMaxHealth() < AlchemyTonic::kMaxHealthLimit;
    if (raises) m_skipUpdate = true;
    if (AlchemyTonic::WasUsed(AlchemyTonic::Drink(player, m_sound, MenuSound::kScene_Interface))) RefreshCount();
}

void AlchemyMenu::OnSelectAction(uint32 id) {
    if (m_itemList) return;
    const tbMenuAction* action = m_menu->FindActionById(id);
    if (!action || SlotOfId(id) < 0) return;
    const int32 kind = int32(action->m_data);
    if (kind == kTonicKind) {
        DrinkTonic();
        return;
    }
    if (m_challengeMode || DevoveItemTable::GetNextOwned(kind, 0) == 0 ||
        AlchemyMenuSaveSlot().uPlayerArmor == uint32(kShuffleArmor)) {
        MenuSound::Play(m_sound, kAlchemyMenuSound_Refused, MenuSound::kScene_Interface);
        return;
    }
    MenuSound::Play(m_sound, kAlchemyMenuSound_Confirm, MenuSound::kScene_Interface);
    m_itemList = new AlchemyItemList(&passMenu, kind, m_nameText, m_descText, false);
    AddComponent(m_itemList, true);
    m_cursor->SetVisible(false);
}

void AlchemyMenu::OnSelectionChanged(uint32 newId) {
    if (!m_nameText && !m_descText) return;
    const int32 slot = SlotOfId(newId);
    if (slot < 0) return;
    const int32 item = m_icons[slot]->GetItemType();
    if (item > 0) {
        if (AlchemyMenuSaveSlot().uPlayerArmor == uint32(kShuffleArmor) && item != AlchemyTonic::kTonicItem) {
            if (m_nameText) m_nameText->SetText("???");
            if (m_descText) m_descText->SetText("");
        } else {
            SetItemTexts(item, m_nameText, m_descText, m_menu->GetStringTable());
            if (item == AlchemyTonic::kTonicItem) DevoveItemTable::MarkSeen(item);
        }
        if (m_descText) m_descText->SetSpacing(AlchemyMenuDescriptionSpacing(item));
    }
    if (kSlotTable[slot].kind == kArcanaKind) {
        m_cursor->SetHalfSize(kAlchemyMenuCursorArcanaHalf);
        m_cursor->SetOffset(kAlchemyMenuCursorArcanaLift.x, kAlchemyMenuCursorArcanaLift.y,
                            kAlchemyMenuCursorArcanaLift.z);
    } else {
        m_cursor->SetHalfSize(kAlchemyMenuCursorHalf);
        m_cursor->SetOffset(kAlchemyMenuCursorLift.x, kAlchemyMenuCursorLift.y, kAlchemyMenuCursorLift.z);
    }
    if (m_skipSelectSound) {
        m_skipSelectSound = false;
    } else {
        MenuSound::Play(m_sound, kSound_Select, MenuSound::kScene_Game);
    }
}
