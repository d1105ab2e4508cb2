#include "menus/PromptPreviewEnv.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "framework/DevoveItemTable.h"
#include "framework/Game.h"
#include "framework/ItemDefines.h"
#include "framework/MenuSound.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "menus/FiglinkDisplay.h"
#include "menus/FiglinkPrompt.h"
#include "menus/GameDataDisplay.h"
#include "menus/ItemPreview.h"
#include "menus/ItemTotalsDisplay.h"
#include "menus/MessageKindTable.h"
#include "menus/MessagePrompt.h"
#include "menus/NameEntryPrompt.h"
#include "menus/AlchemyMenu.h"
#include "menus/AlchemyQuickMenu.h"
#include "menus/OptionsMenu.h"
#include "menus/ItemInfoPrompt.h"
#include "menus/RecipeMenu.h"
#include "menus/RelicUpgradeMenu.h"
#include "menus/ShopCatalogue.h"
#include "menus/ShopMenu.h"
#include "menus/SubweaponQuickMenu.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kPromptPreviewEnvFont = "fonts/pressStart_8.fnt";
constexpr uint32 kSelected = 0xFF38C0FCu;
constexpr int32 kPromptPreviewEnvHeroCount = 4;
constexpr int32 kPromptPreviewEnvSound_Move = 80;
constexpr int32 kPromptPreviewEnvSound_Open = 78;
constexpr int32 kPromptPreviewEnvSound_Close = 77;
constexpr f32 kRowTop = 8.0f;
constexpr f32 kPromptPreviewEnvRowStep = 1.2f;
constexpr f32 kRowLeft = -18.0f;

/// The list: the message kinds, then a name entry per hero, the join prompt of the level map
/// and of the file select screen, and one game data display.
constexpr int32 kFiglinkModes[] = {FiglinkDisplay::kMode_LevelMap, FiglinkDisplay::kMode_FileSelect};
/// Then every item type but "no item", and the stages that hold song scrolls or coins.
constexpr int32 kItemEntryCount = ItemDefines::kItemTypeCount - 1;
constexpr int32 kTotalsStages[] = {13, 14, 15,  16,  17,  18,  19,  20,  21,  22,
                                   23, 24, 115, 117, 118, 119, 120, 132, 133, 134};
constexpr int32 kTotalsStageCount = int32(sizeof(kTotalsStages) / sizeof(kTotalsStages[0]));
/// The options screen in story, versus-title and versus-battle modes.
constexpr int32 kOptionsModeCount = 3;
/// The alchemist's page and his two quick menus.
constexpr int32 kGearMenuCount = 3;
/// Then every shop of the catalogue (with an offer for its offer slot), the recipe menu at
/// each recipe level, the relic upgrade menu and the information prompt of every item type.
constexpr int32 kRecipeLevelCount = 4;
constexpr int32 kShopEntryCount = ShopCatalogue::kShopCount + kRecipeLevelCount + 1 + kItemEntryCount;
constexpr int32 kEntryCount = kMessageKindCount + kPromptPreviewEnvHeroCount + 2 + 1 + kItemEntryCount +
                              kTotalsStageCount + kOptionsModeCount + kGearMenuCount + kShopEntryCount;
/// What the previews offer: the fire wand for 2000, traded for the phase out on a trade offer.
constexpr int32 kOfferItem = 35;
constexpr int32 kOfferPrice = 2000;
constexpr int32 kPreviewCurio = 149;
constexpr int32 kRecipeRow = 16;

/// A play time of 1 h 2 min 5 s and 12 feats.
constexpr f32 kSamplePlaySeconds = 3725.0f;
constexpr uint32 kSampleFeats = 12;

tbTextComponent* MakeText(const char* text, const tbVector3& at) {
    tbTextComponent* component = new tbTextComponent();
    component->Init(tbTextDef(&passMenu, kPromptPreviewEnvFont).Content(text).Colour(kWhite));
    component->SetPosition(at);
    component->SetVisible(true);
    return component;
}

/// The first part the alchemist's recipe shop sells at the slot's level.
int32 DevoveFirstPart() { return RecipeMenu::GetRecipeItem(0, 0); }

/// The first bomb part a recipe level unlocks.
int32 PartOfLevel(int32 level) {
    for (int32 i = 0; i < DevoveItemTable::kRowCount; ++i) {
        const DevoveItemTable::Row& row = DevoveItemTable::GetRow(i);
        if (row.category >= 0 && row.category <= 3 && int32(int8(row.tier)) == level) return row.item;
    }
    return 0;
}

const char* ModeName(int32 mode) {
    switch (mode) {
        case kMessageMode_Timed: return "timed";
        case kMessageMode_Ok: return "ok";
        case kMessageMode_YesNo: return "yes/no";
        default: return "mode";
    }
}

}  // namespace

tbEnv* PromptPreviewEnv::CreateForState(int32 state) {
    if (state != kGameState) return nullptr;
    return new (std::nothrow) PromptPreviewEnv();
}

int32 PromptPreviewEnv::GetEntryCount() { return kEntryCount; }

PromptPreviewEnv::Entry PromptPreviewEnv::GetEntry(int32 index) {
    if (index < kMessageKindCount) return {kEntry_Message, index};
    index -= kMessageKindCount;
    if (index < kPromptPreviewEnvHeroCount) return {kEntry_NameEntry, index};
    index -= kPromptPreviewEnvHeroCount;
    if (index < 2) return {kEntry_Figlink, kFiglinkModes[index]};
    index -= 2;
    if (index < 1) return {kEntry_GameData, 0};
    index -= 1;
    if (index < kItemEntryCount) return {kEntry_Item, index + 1};
    index -= kItemEntryCount;
    if (index < kTotalsStageCount) return {kEntry_ItemTotals, kTotalsStages[index]};
    index -= kTotalsStageCount;
    if (index < kOptionsModeCount) return {kEntry_Options, index};
    index -= kOptionsModeCount;
    const int32 gear[kGearMenuCount] = {kEntry_AlchemyMenu, kEntry_AlchemyQuick, kEntry_SubweaponQuick};
    if (index < kGearMenuCount) return {gear[index >= 0 ? index : 0], 0};
    index -= kGearMenuCount;
    if (index < ShopCatalogue::kShopCount) return {kEntry_Shop, index};
    index -= ShopCatalogue::kShopCount;
    if (index < kRecipeLevelCount) return {kEntry_Recipe, index};
    index -= kRecipeLevelCount;
    if (index < 1) return {kEntry_RelicUpgrade, kPreviewCurio};
    index -= 1;
    return {kEntry_ItemPrompt, index < kItemEntryCount ? index + 1 : 1};
}

void PromptPreviewEnv::DescribeEntry(int32 index, char* out, size_t size) {
    const Entry entry = GetEntry(index);
    switch (entry.kind) {
        case kEntry_Message:
            std::snprintf(out, size, "Message %2d  mode %d %s", entry.value, g_messageKinds[entry.value].mode,
                          ModeName(g_messageKinds[entry.value].mode));
            break;
        case kEntry_NameEntry: std::snprintf(out, size, "Name entry  hero %d", entry.value); break;
        case kEntry_Figlink: std::snprintf(out, size, "Figure prompt  mode %d", entry.value); break;
        case kEntry_Item:
            std::snprintf(out, size, "Item %3d  %s", entry.value, ItemDefines::Get(entry.value).name);
            break;
        case kEntry_ItemTotals: std::snprintf(out, size, "Item totals  stage %d", entry.value); break;
        case kEntry_Options: std::snprintf(out, size, "Options  mode %d", entry.value); break;
        case kEntry_AlchemyMenu: std::snprintf(out, size, "Alchemy page"); break;
        case kEntry_AlchemyQuick: std::snprintf(out, size, "Alchemy quick menu"); break;
        case kEntry_SubweaponQuick: std::snprintf(out, size, "Arcana quick menu"); break;
        case kEntry_Shop:
            std::snprintf(out, size, "Shop %2d  %s", entry.value, ShopCatalogue::GetShop(entry.value)->name);
            break;
        case kEntry_Recipe: std::snprintf(out, size, "Recipe menu  level %d", entry.value); break;
        case kEntry_RelicUpgrade: std::snprintf(out, size, "Relic upgrade  item %d", entry.value); break;
        case kEntry_ItemPrompt:
            std::snprintf(out, size, "Item prompt %3d  %s", entry.value, ItemDefines::Get(entry.value).name);
            break;
        default: std::snprintf(out, size, "Game data display"); break;
    }
}

PromptPreviewEnv::PromptPreviewEnv() {
    AddComponent(&m_sound, false);
    m_title = MakeText("Prompt previews", tbVector3(kRowLeft, kRowTop + 2.0f, -1.0f));
    AddComponent(m_title, true);
    for (int32 row = 0; row < kVisibleRows; ++row) {
        m_rows[row] = MakeText("", tbVector3(kRowLeft, kRowTop - kPromptPreviewEnvRowStep * f32(row), -1.0f));
        AddComponent(m_rows[row], true);
    }
    RefreshRows();
}

PromptPreviewEnv::~PromptPreviewEnv() {
    DeletePreview();
    RemoveComponent(&m_sound);
}

void PromptPreviewEnv::SetSelection(int32 index) {
    if (index < 0) index = kEntryCount - 1;
    if (index >= kEntryCount) index = 0;
    m_selection = index;
    if (m_selection < m_firstRow) m_firstRow = m_selection;
    if (m_selection >= m_firstRow + kVisibleRows) m_firstRow = m_selection - kVisibleRows + 1;
    RefreshRows();
}

void PromptPreviewEnv::Move(int32 delta) {
    SetSelection(m_selection + delta);
    MenuSound::Play(m_sound, kPromptPreviewEnvSound_Move, MenuSound::kScene_Game);
}

void PromptPreviewEnv::RefreshRows() {
    const bool listShown = m_preview == nullptr;
    m_title->SetVisible(listShown);
    for (int32 row = 0; row < kVisibleRows; ++row) {
        const int32 index = m_firstRow + row;
        char line[64] = "";
        if (index < kEntryCount) DescribeEntry(index, line, sizeof(line));
        m_rows[row]->SetText(line);
        m_rows[row]->SetColor(index == m_selection ? kSelected : kWhite);
        m_rows[row]->SetVisible(listShown && index < kEntryCount);
    }
}

void PromptPreviewEnv::Open() {
    if (m_preview) return;
    const Entry entry = GetEntry(m_selection);
    switch (entry.kind) {
        case kEntry_Message: m_preview = new MessagePrompt(0.0f, 0.0f, 0.0f, entry.value, nullptr); break;
        case kEntry_NameEntry: m_preview = new NameEntryPrompt(entry.value); break;
        case kEntry_Figlink: m_preview = new FiglinkPrompt(0.0f, 0.0f, 0.0f, entry.value); break;
        case kEntry_Item: m_preview = new ItemPreview(entry.value); break;
        case kEntry_Options: m_preview = new OptionsMenu(true, 0, entry.value); break;
        // Without a world here the tonics are refused.
        case kEntry_AlchemyMenu: m_preview = new AlchemyMenu(&passMenu, nullptr, nullptr, nullptr); break;
        case kEntry_AlchemyQuick: m_preview = new AlchemyQuickMenu(0); break;
        case kEntry_SubweaponQuick: m_preview = new SubweaponQuickMenu(0); break;
        case kEntry_Shop: {
            const int32 row = entry.value;
            const bool recipe = row == kRecipeRow;
            ShopMenu* shop = recipe ? new RecipeMenu() : new ShopMenu(ShopCatalogue::GetShop(row)->name);
            shop->SetOffer(recipe ? DevoveFirstPart() : kOfferItem, kOfferPrice, 0);
            shop->Open();
            m_preview = shop;
            break;
        }
        case kEntry_Recipe: {
            RecipeMenu* recipe = new RecipeMenu();
            recipe->m_newRecipeLevel = int8(entry.value);
            const int32 part = PartOfLevel(entry.value);
            recipe->SetOffer(part, DevoveItemTable::FindRow(part).price, 0);
            recipe->Open();
            m_preview = recipe;
            break;
        }
        case kEntry_RelicUpgrade: {
            RelicUpgradeMenu* upgrade = new RelicUpgradeMenu();
            upgrade->SetForcedItem(entry.value, kOfferPrice);
            upgrade->Open();
            m_preview = upgrade;
            break;
        }
        case kEntry_ItemPrompt:
            m_preview = new ItemInfoPrompt(tbVector3(0.0f, 0.0f, 0.0f), entry.value, 0, 1.0f / 60.0f, false, -1);
            break;
        case kEntry_ItemTotals: {
            ItemTotalsDisplay* totals = new ItemTotalsDisplay();
            totals->SetStage(entry.value);
            totals->SetVisible(true);
            m_preview = totals;
            break;
        }
        default: {
            GameDataDisplay* display = new GameDataDisplay(tbVector3(-4.0f, 2.0f, -1.0f));
            display->SetData(kSamplePlaySeconds, kSampleFeats);
            m_preview = display;
            break;
        }
    }
    m_previewKind = entry.kind;
    // The shops take select from the same buttons: the press that opened one must not buy.
    if (entry.kind >= kEntry_Shop && tbInput::Exists()) tbInput::ClearAllInput();
    AddComponent(m_preview, true);
    MenuSound::Play(m_sound, kPromptPreviewEnvSound_Open, MenuSound::kScene_Game);
    RefreshRows();
}

void PromptPreviewEnv::DeletePreview() {
    if (!m_preview) return;
    RemoveComponent(m_preview);
    delete m_preview;
    m_preview = nullptr;
    m_previewKind = -1;
    m_backFrames = 0;
}

void PromptPreviewEnv::Close() {
    if (!m_preview) return;
    if (m_previewKind == kEntry_Message) {
        static_cast<MessagePrompt*>(m_preview)->Close();
        return;
    }
    DeletePreview();
    MenuSound::Play(m_sound, kPromptPreviewEnvSound_Close, MenuSound::kScene_Game);
    RefreshRows();
}

bool PromptPreviewEnv::Repeats(const char* action, f32 dt, f32* held) {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    const bool active =
        controller && (controller->ActionPressed(action) != 0.0f || controller->ActionHeldTime(action) > 0.0f);
    if (!active) {
        *held = 0.0f;
        return false;
    }
    const f32 before = *held;
    *held += dt;
    if (before == 0.0f) return true;
    if (*held < kRepeatDelay) return false;
    if (before < kRepeatDelay) return true;
    return std::floor((*held - kRepeatDelay) / kRepeatInterval) > std::floor((before - kRepeatDelay) / kRepeatInterval);
}

void PromptPreviewEnv::UpdatePreview() {
    bool finished = false;
    switch (m_previewKind) {
        case kEntry_Message: finished = static_cast<MessagePrompt*>(m_preview)->IsFinished(); break;
        case kEntry_NameEntry: finished = static_cast<NameEntryPrompt*>(m_preview)->IsDone(); break;
        case kEntry_Figlink: finished = static_cast<FiglinkPrompt*>(m_preview)->IsDone(); break;
        case kEntry_Options: finished = static_cast<OptionsMenu*>(m_preview)->IsIdle(); break;
        case kEntry_AlchemyQuick: finished = static_cast<AlchemyQuickMenu*>(m_preview)->IsClosed(); break;
        case kEntry_SubweaponQuick: finished = static_cast<SubweaponQuickMenu*>(m_preview)->IsClosed(); break;
        case kEntry_Shop:
        case kEntry_Recipe: finished = static_cast<ShopMenu*>(m_preview)->IsClosed(); break;
        case kEntry_RelicUpgrade: finished = static_cast<RelicUpgradeMenu*>(m_preview)->IsClosed(); break;
        case kEntry_ItemPrompt: finished = static_cast<ItemInfoPrompt*>(m_preview)->IsFinished(); break;
        default: break;
    }
    if (finished) {
        DeletePreview();
        RefreshRows();
        return;
    }
    // The join prompt answers back itself. A message gets the frame after the press to take it
    // as its answer; one that is still waiting then (its owner closes it, or only its touch
    // buttons answer) is closed here, as are the other previews at once.
    // So do the shops (through their exit) and the item prompts.
    if (m_previewKind == kEntry_Figlink || m_previewKind == kEntry_Options || m_previewKind >= kEntry_Shop) return;
    if (m_backFrames > 0 && --m_backFrames == 0) {
        if (static_cast<MessagePrompt*>(m_preview)->IsWaiting()) Close();
        return;
    }
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!controller || !Game::IsCancelPressed(controller, false, false)) return;
    if (m_previewKind == kEntry_Message) {
        m_backFrames = 2;
    } else if (m_previewKind == kEntry_AlchemyQuick) {
        static_cast<AlchemyQuickMenu*>(m_preview)->Close();
    } else if (m_previewKind == kEntry_SubweaponQuick) {
        static_cast<SubweaponQuickMenu*>(m_preview)->Close();
    } else if (m_previewKind != kEntry_AlchemyMenu || !static_cast<AlchemyMenu*>(m_preview)->IsItemListOpen()) {
        Close();
    }
}

void PromptPreviewEnv::Update(float dt) {
    if (m_preview) {
        UpdatePreview();
    } else if (tbInput::Exists()) {
        if (Repeats("up", dt, &m_upHeld)) Move(-1);
        if (Repeats("down", dt, &m_downHeld)) Move(1);
        const tbController* controller = tbInput::GetControllerForPlayer(0);
        if (controller && Game::IsConfirmPressed(controller, false, true, false)) Open();
    }
    tbEnv::Update(dt);
}
