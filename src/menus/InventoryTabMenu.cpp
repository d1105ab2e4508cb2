#include "menus/InventoryTabMenu.h"

#include <cstdio>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/ItemDefines.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnvPlayer.h"
#include "framework/MenuSound.h"
#include "math/tbMathUtil.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/SubWeaponIcon.h"
#include "menus/TabPageParts.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

using namespace SubWeaponUtil;
using namespace TabPageParts;

constexpr int32 kInventoryTabMenuSkeletonItem = 159;
constexpr const char* kSkeletonAltKey = "relic_ddvk_skeleton_desc_lvl1_alt";
constexpr const char* kInventoryTabMenuHudBundle = "HUD/HUD.anb";
constexpr const char* kInventoryTabMenuOverheatSequence = "devoveOverheatIcon";
constexpr f32 kHeaderY = 8.8f;
constexpr f32 kReaperHeaderY = 8.2f;
constexpr int32 kHeaderRows = 5;
constexpr f32 kInventoryTabMenuCursorZ = -10.0f;
constexpr f32 kReaperTextX = 1.8f;
constexpr f32 kReaperBoxWidth = 23.0f;
constexpr f32 kReaperStackCentre = 5.4f;
constexpr f32 kTextGap = 0.2f;

/// The reaper's level-two curio descriptions, for slots 13 to 23.
constexpr const char* kInventoryTabMenuCurioUpgradeKeys[] = {
    "relic_ddvk_sickle_desc_lvl%i",  "relic_ddvk_wheel_desc_lvl%i",    "relic_ddvk_claw_desc_lvl%i",
    "relic_ddvk_healing_desc_lvl%i", "relic_ddvk_lantern_desc_lvl%i",  "relic_ddvk_mirror_desc_lvl%i",
    "relic_ddvk_rebound_desc_lvl%i", "relic_ddvk_feather_desc_lvl%i",  "relic_ddvk_blink_desc_lvl%i",
    "relic_ddvk_time_desc_lvl%i",    "relic_ddvk_skeleton_desc_lvl%i",
};
static_assert(sizeof(kInventoryTabMenuCurioUpgradeKeys) / sizeof(kInventoryTabMenuCurioUpgradeKeys[0]) == 11,
              "a key per curio 13 to 23");
/// Upgrade descriptions whose line breaks traditional Chinese drops.
constexpr int32 kJoinedCurioSlots[] = {18, 23};

int32 InventoryTabMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool InventoryTabMenuIsChinese(int32 l) {
    return l == kLanguage_ChineseSimplified || l == kLanguage_ChineseTraditional;
}
bool InventoryTabMenuIsAsianWide(int32 l) {
    return l == kLanguage_JapaneseKanji || l == kLanguage_Korean || InventoryTabMenuIsChinese(l);
}
bool InventoryTabMenuIsGermanic(int32 l) {
    return l == kLanguage_German || l == kLanguage_Italian || l == kLanguage_Spanish;
}

}  // namespace

int32 InventoryTabMenu::FirstSlot(int32 variant) {
    return variant == kVariant_Reaper ? kFirstCurioSlot : variant == kVariant_King ? kFirstHeirloomSlot : 1;
}

tbVector3 InventoryTabMenu::CellPosition(int32 cell) {
    const int32 column = cell / kRows, row = cell % kRows;
    const f32 x = f32(column) * 4.8f - 12.8f + (column >= 3 ? 1.6f : 0.0f);
    return tbVector3(x, -2.4f - f32(row) * 6.4f, -5.0f);
}

InventoryTabMenu::InventoryTabMenu(tbRenderPass* pass, int32 playerIndex, int32 variant)
    : m_touchInput(this), m_renderPass(pass), m_playerIndex(playerIndex), m_variant(variant) {
    m_strings.Load(kStrings, InventoryTabMenuLanguage());
    AddComponent(&m_sound, false);
    AddComponent(&m_touchInput, false);
    Build();
}

InventoryTabMenu::~InventoryTabMenu() {
    RemoveComponent(&m_sound);
    RemoveComponent(&m_touchInput);
    m_strings.Release();
}

const char* InventoryTabMenu::String(const char* key) const {
    const char* text = m_strings.IsLoaded() && key ? m_strings.GetString(key) : nullptr;
    return text ? text : (key ? key : " ");
}

bool InventoryTabMenu::IsWideLayout() const {
    return m_variant != kVariant_FirstHero || InventoryTabMenuLanguage() != kLanguage_English;
}

tbTextComponent* InventoryTabMenu::MakeText(uint32 colour) {
    tbTextComponent* t =
        TabPageParts::MakeText(m_renderPass, " ", colour, true, 20.0f, tbRenderObjectFont::kAlign_Left);
    AddComponent(t, true);
    return t;
}

int32 InventoryTabMenu::ShownSlotFor(int32 cell) const {
    const SaveData& save = SaveManager::GetSaveSlot();
    const int32 slot = FirstSlot(m_variant) + cell;
    if (m_variant == kVariant_King && (slot == kFirstDecreeSlot || slot == kSecondDecreeSlot)) {
        return save.rChaliceContents[slot - kFirstDecreeSlot] != 0 ? slot : 0;
    }
    return (m_collectedSnapshot >> uint32(slot)) & 1u ? slot : 0;
}

void InventoryTabMenu::Build() {
    const SaveData& save = SaveManager::GetSaveSlot();
    const bool reaper = m_variant == kVariant_Reaper;
    m_pHeaderFrame =
        MakePanel(m_renderPass, reaper ? "cornerThin" : "cornerIn", reaper ? "barThin" : "barThin2", 17, kHeaderRows);
    AddComponent(m_pHeaderFrame, true);
    TiledRectAnim* grid = MakePanel(m_renderPass, "cornerOut", "barThin", 20, 8);
    grid->SetPosition(-16.0f, 0.8f, 10.0f);
    AddComponent(grid, true);

    m_pPreviewIcon = new ItemIcon(m_renderPass, tbVector3(0.0f, 0.0f, 0.0f), false, 0);
    AddComponent(m_pPreviewIcon, true);
    m_pPreviewFrame = new tbAnimComponent(m_renderPass);
    m_pPreviewFrame->SetAnimResource(kCursors);
    m_pPreviewFrame->PlaySequence("selectionFrame", -1, 1.0f);
    AddComponent(m_pPreviewFrame, true);

    m_pTitleText = MakeText(kTitleColour);
    m_pDescText = MakeText(kWhite);
    if (reaper) m_pUpgradeText = MakeText(kUpgradeColour);
    if (!reaper) {
        m_pCostText = TabPageParts::MakeText(m_renderPass, "8", kWhite, false, 0.0f, tbRenderObjectFont::kAlign_Left);
        AddComponent(m_pCostText, true);
        m_pCostIcon = new tbAnimComponent(m_renderPass);
        m_pCostIcon->SetAnimResource(kInventoryTabMenuHudBundle);
        const char* sequence = m_variant == kVariant_King
                                   ? (save.uGameCompleteCount != 0 ? "profileMoney" : "zovaMagicIcon")
                                   : "profileMagic";
        m_pCostIcon->PlaySequence(sequence, -1, 1.0f);
        m_pCostIcon->SetVisible(false);
        AddComponent(m_pCostIcon, true);
        m_bCostShown = false;
    }
    ApplyLayout();

    m_pCursor = new tbAnimComponent(m_renderPass);
    m_pCursor->SetAnimResource(kCursors);
    m_pCursor->PlaySequence("selectionFrame", -1, 1.0f);
    AddComponent(m_pCursor, true);

    m_collectedSnapshot = save.uSubWeaponCollected;
    for (int32 c = 0; c < kCells; ++c) {
        const tbVector3 at = CellPosition(c);
        const int32 slot = ShownSlotFor(c);
        AddComponent(MakeCellFrame(m_renderPass, at.x, at.y), true);
        auto* icon = new SubWeaponIcon(m_renderPass, at, false, slot);
        AddComponent(icon, true);
        m_cellIcons[c] = icon;
        m_cellItems[c] = slot != 0 ? GetSubWeaponItemType(slot) : 0;
        m_cellPictures[c] = icon->GetPicture();
        if (reaper && slot == kHealingSkullSlot && save.uGameCompleteCount != 0) icon->ShowOverheat(m_renderPass, true);
        m_touchInput.AddRegion(c, tbVector3(at.x, at.y, 0.0f), tbVector3(2.2f, 2.2f, 0.0f));
    }

    // The relic the player holds, when it is one of this page's, picks the first selection.
    const int32 first = FirstSlot(m_variant);
    int32 held = int32(PlayerUtil::GetPlayerSubWeapon(m_playerIndex));
    const int32 ownLast = m_variant == kVariant_King ? kLastHeirloomSlot : first + kCells - 1;
    if (held < first || held > ownLast) held = 0;
    if (held == 0) {
        Select(int32(save.uPlayerSubWeaponSlotCurrent), false, true, true);
    } else {
        const int32 item = GetSubWeaponItemType(held);
        for (int32 c = 0; c < kCellSlots; ++c) {
            if (m_cellItems[c] == item) {
                Select(c, false, true, true);
                break;
            }
        }
    }
}

void InventoryTabMenu::ApplyLayout() {
    const int32 language = InventoryTabMenuLanguage();
    const bool wide = IsWideLayout();
    const bool reaper = m_variant == kVariant_Reaper, king = m_variant == kVariant_King;
    const bool chineseTight = (m_variant == kVariant_FirstHero || king) && InventoryTabMenuIsChinese(language);

    const int32 width = reaper ? 17 : wide ? 19 : 17;
    if (m_pHeaderFrame->GetWidth() != width) {
        const char* corner = m_pHeaderFrame->m_cornerPiece;
        const char* bar = m_pHeaderFrame->m_barPiece;
        m_pHeaderFrame->SetSize(width, kHeaderRows, false);
        m_pHeaderFrame->m_cornerPiece = corner;
        m_pHeaderFrame->m_barPiece = bar;
        m_pHeaderFrame->BuildTiles();
    }
    m_pHeaderFrame->SetPosition(-f32(width / 2) * 1.6f - 0.8f, reaper ? kReaperHeaderY : kHeaderY, 10.0f);

    f32 previewX = wide ? -10.4f : -8.8f;
    if (reaper || king) previewX -= 1.2f;
    m_pPreviewIcon->SetPosition(tbVector3(previewX, 4.8f, -3.0f));
    m_pPreviewFrame->SetPosition(tbVector3(previewX, 4.8f, -3.0f));

    m_pTitleText->SetPosition(wide ? tbVector3(2.0f, 7.0f, 0.0f) : tbVector3(3.8f, 7.0f, 0.0f));
    const f32 descY = wide && InventoryTabMenuIsAsianWide(language) ? 5.6f : 6.0f;
    const tbVector3 descAt = wide ? tbVector3(2.5f, descY, -4.0f) : tbVector3(2.8f, 6.0f, -4.0f);
    const f32 boxWidth = wide ? 21.0f : 18.0f;
    for (tbTextComponent* t : {m_pDescText, m_pUpgradeText}) {
        if (!t) continue;
        t->Init(tbTextDef(m_renderPass, kFont)
                    .Content(" ")
                    .Colour(t == m_pDescText ? kWhite : kUpgradeColour)
                    .Box(true, boxWidth, 0.0f)
                    .Align(tbRenderObjectFont::kAlign_Left));
        t->SetPosition(descAt);
        t->SetSpacing(t == m_pDescText && chineseTight ? -0.2f : 0.2f);
    }
    if (m_pCostText) {
        tbVector3 cost = wide ? tbVector3(-7.0f, 3.3f, 0.0f) : tbVector3(-5.2f, 3.3f, 0.0f);
        tbVector3 icon = wide ? tbVector3(-7.6f, 2.55f, 0.0f) : tbVector3(-5.8f, 2.55f, 0.0f);
        if (king && InventoryTabMenuIsGermanic(language)) {
            cost.x = 10.2f;
            icon.x = 9.4f;
        }
        if ((king && (language == kLanguage_JapaneseKanji || language == kLanguage_Korean)) || chineseTight) {
            cost = tbVector3(10.2f, 6.8f, 0.0f);
            icon = tbVector3(9.4f, 6.05f, 0.0f);
        }
        m_pCostText->SetPosition(cost);
        m_pCostIcon->SetPosition(icon);
    }
}

void InventoryTabMenu::Select(int32 cell, bool apply, bool force, bool withSound) {
    if (cell < 0 || cell >= kCellSlots) return;
    const int32 item = m_cellItems[cell];
    const int32 slot = GetSubWeaponIndex(item);
    if (slot == m_currentSlot && cell == m_currentCell && !force) return;
    m_currentSlot = slot;
    m_currentCell = cell;
    if (apply) ApplySelection(cell, slot, withSound);

    const int32 shown = ShownItemOf(slot, item);
    const IconAnim* picture = m_cellPictures[cell];
    const tbVector3 at = picture ? picture->GetPosition() : tbVector3(0.0f, 0.0f, 0.0f);
    m_pCursor->SetPosition(tbVector3(at.x, at.y, kInventoryTabMenuCursorZ));

    m_pPreviewIcon->SetItem(shown, false);
    if (m_variant == kVariant_Reaper) ShowReaperPreview(slot);

    if (shown == 0) {
        ClearTexts();
    } else {
        const ItemDefinition& row = ItemDefines::Get(shown);
        m_pTitleText->SetText(String(row.nameKey));
        const bool altSkeleton = shown == kInventoryTabMenuSkeletonItem && !SaveData::UsesRelicInputForCampaign();
        m_pDescText->SetText(String(altSkeleton ? kSkeletonAltKey : row.descriptionKey));
        if (m_variant != kVariant_Reaper) {
            ShowCost(slot);
        } else {
            ShowCurioUpgrade(slot);
        }
    }
    if (m_variant == kVariant_Reaper) StackReaperTexts();
    m_pTitleText->Relayout();
    m_pDescText->Relayout();
    if (m_pUpgradeText) m_pUpgradeText->Relayout();
}

void InventoryTabMenu::ApplySelection(int32 cell, int32 slot, bool withSound) {
    if (withSound) MenuSound::Play(m_sound, kSound_Select, MenuSound::kScene_Game);
    if (PlayerUtil::GetPlayerActiveCount() > 0) {
        if (gkEnvPlayer* player = PlayerUtil::GetPlayer(m_playerIndex)) player->SetSubWeapon(slot, false, false, true);
    }
    SaveManager::GetSaveSlot().uPlayerSubWeaponSlotCurrent = uint32(cell);
    PlayerUtil::SetPlayerSubWeaponSlot(m_playerIndex, uint32(cell));
}

// The chalices and decrees show what they hold rather than themselves.
int32 InventoryTabMenu::ShownItemOf(int32 slot, int32 item) {
    const SaveData& save = SaveManager::GetSaveSlot();
    int32 shown = item;
    m_shownItem = -1;
    if (m_variant == kVariant_FirstHero && (slot == kFirstChaliceSlot || slot == kSecondChaliceSlot)) {
        shown = GetChaliceItemType(slot);
        m_shownItem = shown;
    } else if (m_variant == kVariant_King && (slot == kFirstDecreeSlot || slot == kSecondDecreeSlot)) {
        shown = save.rChaliceContents[slot - kFirstDecreeSlot] != 0 ? GetDecreeItemType(slot) : 0;
        m_shownItem = shown;
    }
    return shown;
}

void InventoryTabMenu::ShowReaperPreview(int32 slot) {
    const SaveData& save = SaveManager::GetSaveSlot();
    m_pPreviewIcon->ShowCurioFrame(m_renderPass);
    m_pPreviewIcon->ShowUpgradeLevel();
    if (save.uGameCompleteCount != 0 && slot == kHealingSkullSlot) {
        IconAnim* overlay =
            m_pPreviewIcon->GetOverlay() ? m_pPreviewIcon->GetOverlay() : m_pPreviewIcon->CreateOverlay(m_renderPass);
        if (overlay) {
            overlay->SetLook(kInventoryTabMenuHudBundle, -1);
            overlay->PlayLook(kInventoryTabMenuOverheatSequence, -1, 1.0f);
        }
    } else if (m_pPreviewIcon->GetOverlay()) {
        m_pPreviewIcon->RemoveOverlay();
    }
}

void InventoryTabMenu::ClearTexts() {
    m_pTitleText->SetText(" ");
    m_pDescText->SetText(" ");
    if (m_pUpgradeText) m_pUpgradeText->SetText(" ");
    if (m_pCostText) {
        m_pCostText->SetText(" ");
        m_pCostIcon->SetVisible(false);
        m_bCostShown = false;
    }
}

void InventoryTabMenu::ShowCost(int32 slot) {
    int32 cost = GetSubWeaponMagicCost(m_playerIndex, slot, true);
    if (m_variant == kVariant_King) cost = GetZovaGoldCost(cost);
    const bool decree = slot == kFirstDecreeSlot || slot == kSecondDecreeSlot;
    if (cost == 0 || (m_variant == kVariant_King && decree)) {
        m_pCostText->SetText(" ");
        m_pCostIcon->SetVisible(false);
        m_bCostShown = false;
    } else {
        m_pCostText->SetTextF("%i", cost);
        m_pCostIcon->SetVisible(m_bShown);
        m_bCostShown = true;
    }
}

void InventoryTabMenu::ShowCurioUpgrade(int32 slot) {
    const SaveData& save = SaveManager::GetSaveSlot();
    const uint32 level = slot >= 0 && slot < kSubWeaponCount ? save.rSubWeaponUpgradeLevel[slot] : 0;
    if (level == 0 || slot < kFirstCurioSlot || slot > kFirstCurioSlot + 10) {
        m_pUpgradeText->SetText(" ");
        return;
    }
    char key[64];
    std::snprintf(key, sizeof key, kInventoryTabMenuCurioUpgradeKeys[slot - kFirstCurioSlot], 2);
    std::string text = String(key);
    // The joined curios' lines read as one in traditional Chinese.
    const bool joined = slot == kJoinedCurioSlots[0] || slot == kJoinedCurioSlots[1];
    if (joined && InventoryTabMenuLanguage() == kLanguage_ChineseTraditional) {
        std::string flat;
        for (char ch : text) {
            if (ch != '\n') flat += ch;
        }
        text = flat;
    }
    m_pUpgradeText->SetText(text.c_str());
}

void InventoryTabMenu::StackReaperTexts() {
    const int32 language = InventoryTabMenuLanguage();
    const bool asian = InventoryTabMenuIsAsianWide(language);
    m_pTitleText->SetPosition(tbVector3(kReaperTextX, 6.5f, 0.0f));
    m_pTitleText->SetBox(true, kReaperBoxWidth, 0.0f, nullptr);
    m_pDescText->SetPosition(tbVector3(kReaperTextX, asian ? 5.1f : 5.5f, -4.0f));
    m_pDescText->SetBox(true, kReaperBoxWidth, 0.0f, nullptr);
    if (!m_pUpgradeText) return;
    m_pUpgradeText->SetBox(true, kReaperBoxWidth, 0.0f, nullptr);
    m_pUpgradeText->SetPosition(tbVector3(kReaperTextX, 6.0f, -4.0f));
    const std::string upgrade = m_pUpgradeText->GetText() ? m_pUpgradeText->GetText() : " ";
    if (upgrade == " ") return;
    m_pTitleText->Relayout();
    m_pDescText->Relayout();
    m_pUpgradeText->Relayout();
    const f32 titleH = m_pTitleText->GetTextHeight(), descH = m_pDescText->GetTextHeight();
    const f32 height = m_pUpgradeText->GetTextHeight() + (titleH + kTextGap) + (descH + kTextGap);
    f32 titleY = kReaperStackCentre + height * 0.5f - (m_pTitleText->GetLineHeight() + kTextGap);
    if (language == kLanguage_JapaneseKanji || language == kLanguage_Korean) titleY += 0.3f;
    if (InventoryTabMenuIsChinese(language)) titleY += 0.5f;
    m_pTitleText->SetPosition(tbVector3(kReaperTextX, titleY, 0.0f));
    const f32 descY = titleY - (titleH + kTextGap);
    m_pDescText->SetPosition(tbVector3(m_pDescText->GetPosition().x, descY, 0.0f));
    const std::string desc = m_pDescText->GetText() ? m_pDescText->GetText() : " ";
    m_pDescText->SetText(desc.c_str());
    f32 upgradeY = descY - (descH + kTextGap);
    if (language == kLanguage_Korean) upgradeY += 0.3f;
    if (InventoryTabMenuIsChinese(language)) upgradeY += 0.5f;
    m_pUpgradeText->SetPosition(tbVector3(m_pUpgradeText->GetPosition().x, upgradeY, 0.0f));
}

void InventoryTabMenu::OnTouchArea(int32 cell) {
    if (tbGameFlow::IsChangingState()) return;
    Select(cell, true, false, true);
}

void InventoryTabMenu::RefreshCells() {
    const SaveData& save = SaveManager::GetSaveSlot();
    m_collectedSnapshot = save.uSubWeaponCollected;
    bool decreeSelected = false;
    for (int32 c = 0; c < kCells; ++c) {
        if (!m_cellIcons[c]) continue;
        const int32 slot = ShownSlotFor(c);
        const int32 own = FirstSlot(m_variant) + c;
        if (m_variant == kVariant_King && (own == kFirstDecreeSlot || own == kSecondDecreeSlot) && c == m_currentCell) {
            decreeSelected = true;
        }
        m_cellItems[c] = slot != 0 ? GetSubWeaponItemType(slot) : 0;
        m_cellIcons[c]->SetSlot(slot);
    }
    if (PlayerUtil::GetPlayerSubWeaponSlot(m_playerIndex) != 0 || decreeSelected) {
        Select(int32(PlayerUtil::GetPlayerSubWeaponSlot(m_playerIndex)), false, true, true);
    }
}

void InventoryTabMenu::Update(float dt) {
    if (m_bShown) {
        LevelState& level = g_sessionManager.GetLevelState();
        if (level.m_newItem && m_variant != kVariant_FirstHero) {
            RefreshCells();
            level.m_newItem = false;
        } else if (SaveManager::GetSaveSlot().uSubWeaponCollected != m_collectedSnapshot) {
            RefreshCells();
        }
    }
    UpdateComponents(dt);
}

void InventoryTabMenu::RefreshLanguage(bool isCurrent) {
    const int32 language = InventoryTabMenuLanguage();
    m_strings.RefreshLanguage(language);
    ApplyLayout();
    Select(int32(SaveManager::GetSaveSlot().uPlayerSubWeaponSlotCurrent), false, true, true);
    for (SubWeaponIcon* icon : m_cellIcons) {
        if (icon) icon->RefreshLanguage();
    }
    if (!isCurrent) SetVisible(false);
}

void InventoryTabMenu::SetVisible(bool visible) {
    m_bShown = visible;
    TabPageParts::SetVisible(*this, visible);
    m_pPreviewIcon->SetVisible(visible);
    if (m_pCostIcon) m_pCostIcon->SetVisible(visible && m_bCostShown);
}

void InventoryTabMenu::Show() {
    m_touchInput.SetEnabled(true);
    SetVisible(true);
}

void InventoryTabMenu::Hide() {
    m_touchInput.SetEnabled(false);
    SetVisible(false);
}
