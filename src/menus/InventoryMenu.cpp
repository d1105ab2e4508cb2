#include "menus/InventoryMenu.h"

#include <cstdio>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/CornerCursor.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/GearItems.h"
#include "framework/ItemDefines.h"
#include "framework/MenuSound.h"
#include "framework/PlayerIndicator.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/PaletteManager.h"
#include "framework/SessionManager.h"
#include "framework/SessionRecords.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/CardMenuHooks.h"
#include "menus/AlchemyMenu.h"
#include "menus/AlchemyQuickMenu.h"
#include "menus/BlinkingCursor.h"
#include "menus/GearInfoMenu.h"
#include "menus/IconAnim.h"
#include "menus/ItemIcon.h"
#include "menus/MenuLayout.h"
#include "menus/SubWeaponIcon.h"
#include "menus/SubweaponQuickMenu.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuAction.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuInput.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

using namespace SubWeaponUtil;

constexpr int32 kInventoryMenuSound_Move = 72;
constexpr int32 kInventoryMenuSound_Open = 74;
constexpr int32 kInventoryMenuSound_Back = 77;
constexpr int32 kInventoryMenuSound_Forward = 78;
constexpr int32 kInventoryMenuSound_Page = 82;
constexpr int32 kInventoryMenuSound_Refused = 253;
constexpr int32 kSound_QuickOpen = 385;
constexpr int32 kSound_QuickClosed = 387;
constexpr int32 kSelectionFramePalette = 158;
constexpr int32 kInventoryMenuFadeOutKind = kTransition_SidesClose;
constexpr int32 kInventoryMenuFadeInKind = kTransition_SidesOpen;
constexpr f32 kCellZ = 1.9f;
constexpr f32 kCellStep = 3.2f;
constexpr f32 kTopBlinkPeriod = 0.4f;
/// The cursor's blink counts frames at this rate.
constexpr f32 kInventoryMenuFrameRate = 60.0f;
constexpr uint32 kTabHighlight = 0xFF0038FCu;
constexpr int32 kDeckCellItem = 188;
constexpr int32 kInventoryMenuKingWeaponItem = 206;
constexpr int32 kInventoryMenuFirstCrown = 213, kInventoryMenuLastCrown = 216;
constexpr int32 kEmptyDecreeItem = 202;
constexpr int32 kEmptyCheatItem = 179;
constexpr int32 kBloodSkullItem = 137;
constexpr int32 kLocketItem = 148;
/// The locket state of player 0's session record while the locket flashes, and its palette.
constexpr int32 kLocketFlashing = 1;
constexpr int32 kLocketPalette = 391;
constexpr int32 kGuestArmors[] = {18, 19};
constexpr int32 kInventoryMenuSkeletonItem = 159;
constexpr const char* kInventoryMenuCursors = "menus/cursors.anb";
constexpr const char* kZovaBundle = "menus/inventoryZova.anb";
constexpr const char* kCheaterBundle = "cards/cardCheater.anb";
constexpr const char* kInventoryMenuItemsBundle = "HUD/items.anb";
constexpr const char* kInventoryMenuCurioUpgradeKeys[] = {
    "relic_ddvk_sickle_desc_lvl%i",  "relic_ddvk_wheel_desc_lvl%i",    "relic_ddvk_claw_desc_lvl%i",
    "relic_ddvk_healing_desc_lvl%i", "relic_ddvk_lantern_desc_lvl%i",  "relic_ddvk_mirror_desc_lvl%i",
    "relic_ddvk_rebound_desc_lvl%i", "relic_ddvk_feather_desc_lvl%i",  "relic_ddvk_blink_desc_lvl%i",
    "relic_ddvk_time_desc_lvl%i",    "relic_ddvk_skeleton_desc_lvl%i",
};
/// The game states in which the king's inventory opens on his cards.
constexpr int32 kCardStates[] = {36, 38, 55, 57, 68, 72, 78};
/// The game states that leave out the cards tab before the king has found his deck.
constexpr int32 kNoCardStates[] = {25, 26, 27, 80};
constexpr uint32 kCardsFoundBit = 1u << 2;
constexpr int32 kNoCardsFlag = 233;
constexpr int32 kCardsMode = 6;
/// The three cheat cards of the cards page: the save value, the item and the cheat's picture.
constexpr struct {
    int32 value, item;
    const char* sequence;
} kCheats[] = {{-2, 180, "oneTurnHand"}, {-3, 181, "allGemsFlip"}, {-4, 182, "bumkelTransmute"}};

int32 InventoryMenuLanguage() { return tbPlatform::GetInstance().GetLanguage(); }
bool InventoryMenuIsChinese(int32 l) { return l == kLanguage_ChineseSimplified || l == kLanguage_ChineseTraditional; }
bool InventoryMenuIsAsianWide(int32 l) {
    return l == kLanguage_JapaneseKanji || l == kLanguage_Korean || InventoryMenuIsChinese(l);
}
bool InventoryMenuIsGermanic(int32 l) {
    return l == kLanguage_German || l == kLanguage_Italian || l == kLanguage_Spanish;
}
gkWorld* World() { return gkWorld::Exists() ? gkWorld::GetInstance() : nullptr; }
SaveData& InventoryMenuSaveSlot() { return SaveManager::GetSaveSlot(); }
bool IsEmptyItem(int32 item) {
    const char* key = ItemDefines::Get(item).nameKey;
    return item <= 0 || !key || (key[0] == ' ' && key[1] == '\0');
}
bool InList(int32 value, const int32* list, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (list[i] == value) return true;
    }
    return false;
}
template <size_t N>
bool InList(int32 value, const int32 (&list)[N]) {
    return InList(value, list, N);
}
bool InventoryMenuIsPressed(const tbController* c, const char* action) { return c && c->ActionPressed(action) != 0.0f; }
bool IsHeldOrPressed(const tbController* c, const char* action) {
    return c && c->ActionHeldTimeOrPressed(action) > 0.0f;
}

}  // namespace

bool InventoryMenu::s_openDeckEditor = false;
bool InventoryMenu::s_openCardsTab = false;

uint32 InventoryMenu::CellId(const char* format, int32 column, int32 row) {
    char name[32];
    std::snprintf(name, sizeof name, format, column, row);
    return tbHash::HashString(name);
}

bool InventoryMenu::GetLanguageOffsets(int32 language, bool king, LanguageOffsets* out) {
    switch (language) {
        case kLanguage_English:
            if (!king) return false;
            *out = {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
            return true;
        case kLanguage_French:
        case kLanguage_Italian:
        case kLanguage_Spanish: *out = {-1.2f, -2.8f, 0.3f, 0.0f, 0.0f, 0.0f}; return true;
        case kLanguage_German: *out = {-1.6f, -3.2f, 0.7f, 0.0f, 0.0f, 0.0f}; return true;
        case kLanguage_JapaneseKanji: *out = {-1.2f, -2.8f, 0.6f, 0.0f, -0.4f, 0.2f}; return true;
        case kLanguage_Korean:
        case kLanguage_ChineseSimplified:
        case kLanguage_ChineseTraditional: *out = {-1.2f, -2.8f, 0.6f, 0.3f, 0.0f, 0.2f}; return true;
        default: *out = {-1.2f, -2.8f, 0.6f, 0.0f, 0.0f, 0.0f}; return true;
    }
}

int32 InventoryMenu::NextKingPage(int32 state, int32 step, bool cardsTab) {
    static const int32 kRing[] = {kInventoryState_Relics, kInventoryState_Cards, kInventoryState_Gear};
    static const int32 kShortRing[] = {kInventoryState_Relics, kInventoryState_Gear};
    const int32* ring = cardsTab ? kRing : kShortRing;
    const int32 count = cardsTab ? 3 : 2;
    int32 at = 0;
    for (int32 i = 0; i < count; ++i) {
        if (ring[i] == state) at = i;
    }
    return ring[((at + step) % count + count) % count];
}

InventoryMenu::InventoryMenu() : m_state(this) {
    AddComponent(&m_sound, false);
    AddComponent(&m_state, false);
    m_state.ForceState(kInventoryState_Closed);
    const gkWorld* world = World();
    m_bQuickMenusAllowed = InventoryMenuSaveSlot().uPlayerType == uint32(kPlayerType_Devove) && world &&
                           world->GetEnv() && world->GetScreenMode() != kScreenMode_Challenge;
}

InventoryMenu::~InventoryMenu() {
    // A menu deleted while open gives play back.
    if (IsOpen()) {
        if (gkWorld* world = World()) {
            if (world->GetPauseComponent() == this) {
                world->ClosePause();
                world->SetPauseHold(false);
                world->ResumeGameSounds();
            }
        }
    }
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
    RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

bool InventoryMenu::IsKing() const { return InventoryMenuSaveSlot().uPlayerType == uint32(kPlayerType_Zova); }
bool InventoryMenu::IsAlchemist() const { return InventoryMenuSaveSlot().uPlayerType == uint32(kPlayerType_Devove); }
bool InventoryMenu::IsReaper() const { return InventoryMenuSaveSlot().uPlayerType == uint32(kPlayerType_Devedid); }

const tbController* InventoryMenu::Controller() const {
    return tbInput::Exists() && m_playerIndex >= 0 ? tbInput::GetControllerForPlayer(m_playerIndex) : nullptr;
}

void InventoryMenu::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }
void InventoryMenu::PlayUiSound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Interface); }

const char* InventoryMenu::Text(const char* key) const {
    const char* text =
        m_pMenuManager && m_pMenuManager->GetStringTable().IsLoaded() && key ? m_pMenuManager->GetText(key) : nullptr;
    return text ? text : (key ? key : " ");
}

bool InventoryMenu::WorldAllowsMenu() const {
    const gkWorld* world = World();
    if (!world || tbGameFlow::HasTransition()) return false;
    return world->GetPauseState() == gkWorld::kPause_None && world->IsPauseAllowed() && world->IsMenuGateOpen();
}

void InventoryMenu::Pause(int32 state, bool pauseSound, bool openSound) {
    if (gkWorld* world = World()) {
        world->SetPauseState(kPauseState, this);
        // The world holds play and updates this menu in its place.
        world->SetPauseHold(true);
        if (pauseSound) world->PauseGameSounds();
    }
    if (openSound) PlayUiSound(kInventoryMenuSound_Open);
    m_state.SetState(state);
}

void InventoryMenu::Unpause() {
    if (gkWorld* world = World()) {
        if (world->GetPauseComponent() == this || world->GetPauseState() == kPauseState ||
            world->GetPauseState() == kDeckEditorPauseState) {
            world->ClosePause();
            world->SetPauseHold(false);
        }
        world->ResumeGameSounds();
    }
}

// ---- component ------------------------------------------------------------------------------

void InventoryMenu::Update(float dt) {
    UpdateComponents(dt);
    if (m_state.GetState() == kInventoryState_Relics && !m_bTabBarFocus) FollowRelicSlot();
    if (m_state.GetState() == kInventoryState_Gear) CycleLocketPalette();
}

void InventoryMenu::CycleLocketPalette() {
    // A flashing locket cycles through its palette at half a row a second.
    if (!IsReaper() || !m_pLocketIcon) return;
    if (g_sessionManager.GetPlayerRecord(0).m_heroState != kLocketFlashing) return;
    if (PaletteManager::Exists())
        m_pLocketIcon->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kLocketPalette, true));
    m_pLocketIcon->GetRenderObject().m_paletteCyclePhase = 0.5f * m_state.GetTimeInState();
}

void InventoryMenu::FollowRelicSlot() {
    // The grid follows relic changes made elsewhere, for instance by the quick menu. A slot of
    // twelve or more has no cell: the grid keeps its selection.
    const uint32 slot = PlayerUtil::GetPlayerSubWeaponSlot(m_playerIndex < 0 ? 0 : m_playerIndex);
    if (slot >= uint32(kGridCells) || slot == m_shownSlot || !m_pMenuManager) return;
    m_bMuteNextMove = 1;
    m_pMenuManager->SetSelection(m_relicCellIds[slot], true, false);
}

// ---- states ---------------------------------------------------------------------------------

void InventoryMenu::OnEnterState() {
    const int32 state = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    switch (state) {
        case kInventoryState_Opening: BuildBase(); break;
        case kInventoryState_Relics:
        case kInventoryState_Alchemy:
            if (m_pMenuManager) m_pMenuManager->RemovePage("gear");
            if (state == kInventoryState_Relics) {
                BuildRelicPage();
            } else {
                BuildAlchemyPage();
            }
            if (m_pPlayerIndicator) m_pPlayerIndicator->Show(PlayerUtil::IsCoop(), m_playerIndex);
            break;
        case kInventoryState_Gear:
            if (m_pMenuManager) {
                m_pMenuManager->RemovePage("alchemy");
                m_pMenuManager->RemovePage("gear_details");
            }
            m_pCostText = nullptr;
            m_pCostIcon = nullptr;
            if (m_pPlayerIndicator) m_pPlayerIndicator->Show(PlayerUtil::IsCoop(), m_playerIndex);
            BuildGearPage();
            break;
        case kInventoryState_Cards:
            m_pCostText = nullptr;
            m_pCostIcon = nullptr;
            if (m_pMenuManager) m_pMenuManager->RemovePage("gear");
            if (previous != kInventoryState_DeckEditorClose) BuildCardsPage();
            break;
        case kInventoryState_GearInfo:
            if (!m_pGearInfo) {
                m_pGearInfo = new (std::nothrow) GearInfoMenu(m_playerIndex);
                if (m_pGearInfo) AddComponent(m_pGearInfo, true);
            }
            if (m_pSelectionFrame) m_pSelectionFrame->SetVisible(false);
            PlaySound(kInventoryMenuSound_Forward);
            if (m_pMenuManager) m_pMenuManager->RemovePage("gear");
            return;
        case kInventoryState_DeckEditorOpen:
        case kInventoryState_DeckEditorClose:
            for (tbGameFlowTransitionFade*& fade : m_fades) delete fade;
            m_fades[0] = new (std::nothrow) tbGameFlowTransitionFade(kInventoryMenuFadeOutKind, kFadeTime, 0.0f);
            m_fades[1] = new (std::nothrow) tbGameFlowTransitionFade(kInventoryMenuFadeInKind, kFadeTime, 0.0f);
            m_fadeIndex = 0;
            if (gkWorld* world = World()) {
                world->SetPauseStateOnly(state == kInventoryState_DeckEditorOpen ? kDeckEditorPauseState : kPauseState);
            }
            return;
        case kInventoryState_AlchemyQuick:
        case kInventoryState_RelicQuick:
            PlaySound(kSound_QuickOpen);
            if (state == kInventoryState_AlchemyQuick && !m_pAlchemyQuickMenu) {
                m_pAlchemyQuickMenu = new (std::nothrow) AlchemyQuickMenu(m_playerIndex);
                if (m_pAlchemyQuickMenu) AddComponent(m_pAlchemyQuickMenu, true);
            } else if (state == kInventoryState_RelicQuick && !m_pSubWeaponQuickMenu) {
                m_pSubWeaponQuickMenu = new (std::nothrow) SubweaponQuickMenu(m_playerIndex);
                if (m_pSubWeaponQuickMenu) AddComponent(m_pSubWeaponQuickMenu, true);
            }
            if (m_pSelectionFrame) m_pSelectionFrame->SetVisible(false);
            return;
        case kInventoryState_Closing:
            if (m_pFrame) {
                m_pFrame->SetVisible(true);
                m_pFrame->StartShrinkRows();
            }
            return;
        default: return;
    }
    if (state == kInventoryState_Relics || state == kInventoryState_Alchemy || state == kInventoryState_Gear ||
        state == kInventoryState_Cards) {
        if (IsKing()) {
            SetTabBarFocus(m_bTabBarFocus != 0);
        } else {
            if (m_pFrame) m_pFrame->SetVisible(false);
            if (m_pBackground) m_pBackground->SetVisible(true);
        }
    }
}

void InventoryMenu::UpdateState() {
    switch (m_state.GetState()) {
        case kInventoryState_Closed: UpdateListening(); break;
        case kInventoryState_Opening: UpdateOpening(); break;
        case kInventoryState_Relics:
        case kInventoryState_Alchemy:
        case kInventoryState_Gear:
        case kInventoryState_Cards: UpdateBrowsing(); break;
        case kInventoryState_GearInfo: UpdateGearInfo(); break;
        case kInventoryState_DeckEditorOpen: UpdateDeckEditor(true); break;
        case kInventoryState_DeckEditorClose: UpdateDeckEditor(false); break;
        case kInventoryState_AlchemyQuick:
        case kInventoryState_RelicQuick: UpdateQuickMenu(); break;
        case kInventoryState_Closing:
            if (m_pFrame) m_pFrame->Update(m_state.GetDeltaTime());
            if (!m_pFrame || !m_pFrame->IsAnimating()) {
                Unpause();
                m_state.SetState(kInventoryState_Closed);
            }
            break;
        default: break;
    }
}

void InventoryMenu::OnExitState() {
    // The state component calls this once it has switched: the state left is the previous one.
    const int32 left = m_state.GetPreviousState();
    const int32 next = m_state.GetState();
    auto removeGridPages = [&](bool keepCards) {
        if (!m_pMenuManager) return;
        for (const char* page : {"curio_upgrade", "relics", "alchemy", "curio", "heirlooms"})
            m_pMenuManager->RemovePage(page);
        if (!keepCards) m_pMenuManager->RemovePage("cards");
    };
    switch (left) {
        case kInventoryState_Relics:
        case kInventoryState_Alchemy:
        case kInventoryState_Cards:
            if (left == kInventoryState_Relics && m_pHeirloomMarker) m_pHeirloomMarker->SetVisible(false);
            removeGridPages(next == kInventoryState_DeckEditorOpen);
            if (next == kInventoryState_Relics || next == kInventoryState_Gear || next == kInventoryState_GearInfo ||
                next == kInventoryState_Cards || next == kInventoryState_DeckEditorOpen) {
                if (m_pAlchemyPage) {
                    RemoveComponent(m_pAlchemyPage);
                    delete m_pAlchemyPage;
                    m_pAlchemyPage = nullptr;
                }
                return;
            }
            ClearPages();
            return;
        case kInventoryState_Gear:
            SetItemVisible(kItemExtraHint, false);
            ClearDetails();
            if (next == kInventoryState_Relics || next == kInventoryState_Alchemy || next == kInventoryState_GearInfo ||
                next == kInventoryState_Cards || next == kInventoryState_DeckEditorOpen) {
                return;
            }
            ClearPages();
            return;
        case kInventoryState_GearInfo:
            if (next == kInventoryState_Gear) return;
            SetItemVisible(kItemExtraHint, false);
            ClearDetails();
            ClearPages();
            return;
        case kInventoryState_Closing:
            if (m_pWindowItem) {
                delete m_pWindowItem;
                m_pWindowItem = nullptr;
            }
            m_pFrame = nullptr;
            return;
        default: return;
    }
}

// ---- listening and opening ---------------------------------------------------------------------

void InventoryMenu::UpdateListening() {
    const SaveRecord& global = g_saveRecord;
    const bool quickPossible = m_bQuickMenusAllowed && global.uAlchemyQuickSelect != 0 && global.uRelicQuickSelect != 0;
    Request request = kRequest_None;
    const int32 players = g_sessionManager.GetPlayerCount() > 0 ? g_sessionManager.GetPlayerCount() : 1;
    for (int32 p = 0; p < players && request == kRequest_None; ++p) {
        if (p > 0 && !g_sessionManager.IsPlayerJoined(p)) continue;
        const tbController* c = tbInput::Exists() ? tbInput::GetControllerForPlayer(p) : nullptr;
        if (!c) continue;
        if (InventoryMenuIsPressed(c, "select")) {
            request = kRequest_Open;
        } else if (quickPossible && IsHeldOrPressed(c, "buttonR")) {
            request = kRequest_AlchemyQuick;
        } else if (quickPossible && IsHeldOrPressed(c, "buttonL")) {
            request = kRequest_RelicQuick;
        }
        if (request != kRequest_None) m_playerIndex = p;
    }
    if (s_openDeckEditor) {
        // The deck editor's request opens the menu without the world's checks.
        m_playerIndex = 0;
        Pause(kInventoryState_Opening, true, true);
        return;
    }
    if (!WorldAllowsMenu()) {
        if (s_openCardsTab) {
            s_openCardsTab = false;
            PlaySound(kInventoryMenuSound_Refused);
        }
        return;
    }
    if (s_openCardsTab) {
        m_playerIndex = 0;
        Pause(kInventoryState_Opening, true, true);
    } else if (request == kRequest_AlchemyQuick) {
        Pause(kInventoryState_AlchemyQuick, false, false);
    } else if (request == kRequest_RelicQuick) {
        Pause(kInventoryState_RelicQuick, false, false);
    } else if (request == kRequest_Open) {
        Pause(kInventoryState_Opening, true, true);
    }
}

void InventoryMenu::BuildBase() {
    if (!m_pMenuManager) {
        m_pMenuManager = new tbMenuManager(this);
        m_pMenuManager->SetPlayers(uint32(m_playerIndex < 0 ? 0 : m_playerIndex), 1);
        m_pMenuManager->SetRenderPass(&passMenu);
        MenuLayout::Open(m_pMenuManager, "InventoryMenu", kLayout, kStrings);
        MenuLayout::LoadPage(m_pMenuManager, "base");
        AddComponent(m_pMenuManager, true);
        m_pPlayerIndicator = new PlayerIndicator(tbVector3(7.4f, 8.5f, 0.0f), &m_pMenuManager->GetStringTable(), 1);
        m_pPlayerIndicator->Show(false, 0);
        AddComponent(m_pPlayerIndicator, true);
    } else {
        m_pMenuManager->SetPlayers(uint32(m_playerIndex < 0 ? 0 : m_playerIndex), 1);
    }
    if ((m_pBackgroundItem = m_pMenuManager->FindItemByName("menuBG"))) {
        m_pBackground = m_pBackgroundItem->FindComponent<tbAnimComponent>();
        if (m_pBackground) {
            m_pBackground->SetSpeed(0.0f);
            m_pBackground->SetFrame(0);
            if (IsKing()) m_pBackground->SetVisible(false);
        }
    }
    if ((m_pWindowItem = m_pMenuManager->FindItemByName("window"))) {
        m_pFrame = dynamic_cast<TiledRectAnim*>(m_pWindowItem->FindComponent<tbMenuFrame>());
    }
    if (m_pFrame) {
        m_pFrame->m_stepInterval = 1.0f / 60.0f;
        if (IsAlchemist()) m_pFrame->m_stepCount = 2;
        if (IsKing()) {
            m_pFrame->SetSize(14, 12, true);
            const tbVector3 at = m_pFrame->GetPosition();
            m_pFrame->SetPosition(at.x, at.y + 2.72f, 2.0f);
        }
        m_pFrame->SetVisible(true);
        m_pFrame->StartGrowRows();
    }
    if (m_pBackground) m_pBackground->SetVisible(false);
}

void InventoryMenu::UpdateOpening() {
    if (m_pFrame && m_pFrame->IsAnimating()) return;
    if (IsKing()) BuildTabBar();
    int32 page = IsAlchemist() ? kInventoryState_Alchemy : kInventoryState_Relics;
    if (s_openDeckEditor || s_openCardsTab) page = kInventoryState_Cards;
    if (IsKing() && HasCardsTab() && InList(tbGameFlow::GetState(), kCardStates)) page = kInventoryState_Cards;
    if (page == kInventoryState_Cards && !IsKing()) page = kInventoryState_Relics;
    if (IsKing()) {
        m_bTabBarFocus = 0;
        MarkTab(page);
    }
    m_state.SetState(page);
}

// ---- browsing -----------------------------------------------------------------------------------

void InventoryMenu::UpdateBrowsing() {
    const int32 state = m_state.GetState();
    const tbController* c = Controller();
    const bool king = IsKing();
    if (state == kInventoryState_Relics && m_pHeirloomMarker)
        m_pHeirloomMarker->SetVisible(m_bTabBarFocus && !m_bEmptySelection);
    if (OpenRequestedPage(state)) return;

    const gkWorld* world = World();
    const bool paused = !world || world->GetPauseState() == kPauseState;
    bool closing = InventoryMenuIsPressed(c, "select") || InventoryMenuIsPressed(c, "start");
    if (!king && (state == kInventoryState_Relics || state == kInventoryState_Gear)) {
        closing = closing || InventoryMenuIsPressed(c, Game::GetConfirmButtonName()) || Game::IsAltConfirmPressed(c);
    }
    if (closing && c) {
        if (paused) {
            PlayUiSound(kInventoryMenuSound_Back);
            m_state.SetState(kInventoryState_Closing);
        }
        return;
    }

    const bool listOpen = state == kInventoryState_Alchemy && m_pAlchemyPage && m_pAlchemyPage->IsItemListOpen();
    if (g_saveRecord.uRelicQuickSelect != 0 &&
        (InventoryMenuIsPressed(c, "buttonR") || InventoryMenuIsPressed(c, "buttonL"))) {
        if (!listOpen && !(king && m_bTabBarFocus)) TurnPageByShoulder(state, c, king);
        return;
    }

    if (!paused || !c || !Game::IsCancelPressed(c, true, false) || listOpen) return;
    if (!king) {
        PlaySound(kInventoryMenuSound_Forward);
        m_bMuteNextMove = 1;
        const int32 first = IsAlchemist() ? kInventoryState_Alchemy : kInventoryState_Relics;
        m_state.SetState(state == kInventoryState_Gear ? first : kInventoryState_Gear);
        return;
    }
    if (m_bTabBarFocus) {
        PlayUiSound(kInventoryMenuSound_Back);
        m_state.SetState(kInventoryState_Closing);
        return;
    }
    FocusTabBarFromPage(state);
}

// A request from outside the menu opens the deck editor or the cards page; true when one did.
bool InventoryMenu::OpenRequestedPage(const int32 state) {
    if (s_openDeckEditor) {
        PlaySound(kInventoryMenuSound_Forward);
        m_state.SetState(kInventoryState_DeckEditorOpen);
        return true;
    }
    if (!s_openCardsTab) return false;
    if (!HasCardsTab()) {
        s_openCardsTab = false;
        return false;
    }
    if (state == kInventoryState_Cards) {
        PlaySound(kInventoryMenuSound_Forward);
        m_state.SetState(kInventoryState_DeckEditorOpen);
        return true;
    }
    m_state.SetState(kInventoryState_Cards);
    if (m_pMenuManager) m_pMenuManager->SetSelection(kTabCards, true, false);
    return true;
}

// With quick select on, a shoulder button turns the page: the king's through his tabs either
// way, the others' between the gear and their first page.
void InventoryMenu::TurnPageByShoulder(const int32 state, const tbController* c, const bool king) {
    SetItemVisible(kItemHint, false);
    PlaySound(king ? kInventoryMenuSound_Page : kInventoryMenuSound_Forward);
    m_bMuteNextMove = 1;
    const int32 first = IsAlchemist() ? kInventoryState_Alchemy : kInventoryState_Relics;
    int32 next = state == kInventoryState_Gear ? first : kInventoryState_Gear;
    if (king) next = NextKingPage(state, InventoryMenuIsPressed(c, "buttonR") ? 1 : -1, HasCardsTab());
    if (king) MarkTab(next);
    m_state.SetState(next);
}

// The king's cancel on a page goes up to its tab, remembering the entry it left and hiding the
// page's item texts.
void InventoryMenu::FocusTabBarFromPage(const int32 state) {
    if (m_pMenuManager) m_defaultSelection = m_pMenuManager->GetSelectedId();
    SetTabBarFocus(true);
    PlaySound(kInventoryMenuSound_Back);
    m_bMuteNextMove = 1;
    SetItemVisible(kItemHint, true);
    SetItemText(kItemHint, "confirm_button_a");
    if (m_pMenuManager) {
        const uint32 tab = state == kInventoryState_Relics  ? kTabRelics
                           : state == kInventoryState_Cards ? kTabCards
                                                            : kTabGear;
        m_pMenuManager->SetSelection(tab, true, false);
    }
    if (m_pTopCursor) m_pTopCursor->m_blinkHalfPeriod = int32(kTopBlinkPeriod * kInventoryMenuFrameRate * 0.5f);
    for (tbComponent* part : {static_cast<tbComponent*>(m_pCostIcon), static_cast<tbComponent*>(m_pCostText),
                              static_cast<tbComponent*>(m_pDescText), static_cast<tbComponent*>(m_pTitleText)}) {
        if (auto* text = dynamic_cast<tbTextComponent*>(part)) text->SetVisible(false);
        if (auto* anim = dynamic_cast<tbAnimComponent*>(part)) anim->SetVisible(false);
    }
}

void InventoryMenu::UpdateGearInfo() {
    const tbController* c = Controller();
    if (InventoryMenuIsPressed(c, "start")) {
        if (m_pGearInfo) {
            RemoveComponent(m_pGearInfo);
            delete m_pGearInfo;
            m_pGearInfo = nullptr;
        }
        PlayUiSound(kInventoryMenuSound_Back);
        m_state.SetState(kInventoryState_Closing);
        return;
    }
    if (m_pGearInfo && c && Game::IsCancelPressed(c, true, false)) {
        m_pGearInfo->RequestClose();
        PlaySound(kInventoryMenuSound_Back);
        m_bMuteNextMove = 1;
    }
    if (!m_pGearInfo || m_pGearInfo->IsCloseRequested()) {
        if (m_pGearInfo) {
            RemoveComponent(m_pGearInfo);
            delete m_pGearInfo;
            m_pGearInfo = nullptr;
        }
        m_state.SetState(kInventoryState_Gear);
    }
}

void InventoryMenu::UpdateDeckEditor(bool opening) {
    const CardMenuHooks& cards = CardMenuHooks::Get();
    const f32 dt = m_state.GetDeltaTime();
    tbGameFlowTransitionFade* fade = m_fades[m_fadeIndex];
    if (fade) fade->Update(dt);
    const bool finished = !fade || fade->IsDone();
    if (finished) {
        delete fade;
        m_fades[m_fadeIndex] = nullptr;
        if (m_fadeIndex == 0) {
            m_fadeIndex = 1;
            if (m_fades[1]) m_fades[1]->Update(0.0f);
            if (opening) {
                s_openDeckEditor = false;
                s_openCardsTab = false;
                m_deckEditorRunning = true;
                m_pDeckEditor = cards.createDeckEditor ? cards.createDeckEditor(-1) : nullptr;
                if (m_pDeckEditor) {
                    AddComponent(m_pDeckEditor, true);
                } else {
                    static bool s_logged = false;
                    tbLogOnce(s_logged, "InventoryMenu: no deck editor is installed; it counts as done at once\n");
                }
            } else {
                if (m_pDeckEditor) {
                    RemoveComponent(m_pDeckEditor);
                    delete m_pDeckEditor;
                    m_pDeckEditor = nullptr;
                }
                m_deckEditorRunning = false;
            }
        } else if (opening) {
            // The editor is in front: from now on cancel may leave it.
            if (m_pDeckEditor && cards.setDeckEditorCancel) cards.setDeckEditorCancel(m_pDeckEditor, true);
        } else {
            m_state.SetState(kInventoryState_Cards);
            return;
        }
    }
    if (opening && m_deckEditorRunning &&
        (!m_pDeckEditor || !cards.isDeckEditorDone || cards.isDeckEditorDone(m_pDeckEditor))) {
        if (m_pDeckEditor && cards.setDeckEditorCancel) cards.setDeckEditorCancel(m_pDeckEditor, false);
        m_state.SetState(kInventoryState_DeckEditorClose);
    }
}

void InventoryMenu::UpdateQuickMenu() {
    const int32 state = m_state.GetState();
    const tbController* c = Controller();
    const char* shoulder = state == kInventoryState_AlchemyQuick ? "buttonR" : "buttonL";
    const bool held = c && c->ActionHeldTime(shoulder) > 0.0f;
    if (!held && m_state.GetTimeInState() > kQuickCloseDelay) {
        if (m_pAlchemyQuickMenu) m_pAlchemyQuickMenu->Close();
        if (m_pSubWeaponQuickMenu) m_pSubWeaponQuickMenu->Close();
    }
    const bool closed =
        (state == kInventoryState_AlchemyQuick && (!m_pAlchemyQuickMenu || m_pAlchemyQuickMenu->IsClosed())) ||
        (state == kInventoryState_RelicQuick && (!m_pSubWeaponQuickMenu || m_pSubWeaponQuickMenu->IsClosed()));
    if (!closed) return;
    m_sound.Stop(kSound_QuickOpen, true);
    Unpause();
    PlaySound(kSound_QuickClosed);
    if (m_pAlchemyQuickMenu) {
        RemoveComponent(m_pAlchemyQuickMenu);
        delete m_pAlchemyQuickMenu;
        m_pAlchemyQuickMenu = nullptr;
    }
    if (m_pSubWeaponQuickMenu) {
        RemoveComponent(m_pSubWeaponQuickMenu);
        delete m_pSubWeaponQuickMenu;
        m_pSubWeaponQuickMenu = nullptr;
    }
    m_state.SetState(kInventoryState_Closed);
}

// ---- implementor ------------------------------------------------------------------------------

bool InventoryMenu::CanChangeSelection(uint32, uint32) {
    const int32 state = m_state.GetState();
    return state != kInventoryState_DeckEditorOpen && state != kInventoryState_DeckEditorClose;
}

void InventoryMenu::OnSelectAction(uint32 id) {
    const int32 state = m_state.GetState();
    if (m_bTabBarFocus && state != kInventoryState_Closed && state != kInventoryState_Opening &&
        state != kInventoryState_Closing) {
        SetTabBarFocus(false);
        SetItemVisible(kItemHint, false);
        PlaySound(kInventoryMenuSound_Forward);
        m_bMuteNextMove = 1;
        if (m_pMenuManager) m_pMenuManager->SetSelection(m_defaultSelection, true, false);
        return;
    }
    const tbMenuAction* action = m_pMenuManager ? m_pMenuManager->FindActionById(id) : nullptr;
    if (!action) return;
    if (state == kInventoryState_Cards && action->m_data == uint32(kDeckCellItem)) {
        PlaySound(kInventoryMenuSound_Forward);
        m_state.SetState(kInventoryState_DeckEditorOpen);
        return;
    }
    if (state == kInventoryState_Gear && IsKing() && action->m_data == uint32(kInventoryMenuKingWeaponItem)) {
        bool anyActive = false;
        for (int32 a = kInventoryMenuFirstCrown; a <= kInventoryMenuLastCrown; ++a)
            anyActive = anyActive || ZovaDefines::IsAbilityActive(a);
        const bool justBack =
            m_state.GetPreviousState() == kInventoryState_GearInfo && m_state.GetTimeInState() <= 0.0f;
        if (anyActive && !justBack) m_state.SetState(kInventoryState_GearInfo);
    }
}

void InventoryMenu::OnSelectionChanged(uint32 newId) {
    if (m_bTabBarFocus) {
        if (m_bMuteNextMove) {
            m_bMuteNextMove = 0;
        } else {
            PlaySound(kInventoryMenuSound_Page);
        }
        const int32 state = m_state.GetState();
        int32 next = state;
        if (newId == kTabRelics) next = kInventoryState_Relics;
        if (newId == kTabCards) next = kInventoryState_Cards;
        if (newId == kTabGear) next = kInventoryState_Gear;
        if (next != state) m_state.SetState(next);
        return;
    }
    ShowSelection(newId);
}

// ---- the king's tab bar and the teardown -------------------------------------------------------

void InventoryMenu::BuildTabBar() {
    if (!m_pMenuManager) return;
    m_bMuteNextMove = 1;
    m_bTabBarFocus = 1;
    MenuLayout::LoadPage(m_pMenuManager, "button_bar");
    if (!m_pTopCursor) {
        m_pTopCursor = new BlinkingCursor(&passMenu, kZovaBundle, "topCursor", -1);
        AddComponent(m_pTopCursor, true);
    }
    m_pMenuManager->SetListener(m_pTopCursor);
    MenuLayout::LoadPage(m_pMenuManager, "tab_bar");
    const SaveData& save = InventoryMenuSaveSlot();
    const int32 state = tbGameFlow::GetState();
    const gkWorld* world = World();
    bool cardsTab = true;
    if ((save.uProgressFlags & kCardsFoundBit) == 0 && save.uGameCompleteCount == 0 && InList(state, kNoCardStates)) {
        cardsTab = false;
    }
    if (world && world->GetScreenMode() == kScreenMode_Challenge) cardsTab = false;
    if (g_sessionManager.IsFlagSet(kNoCardsFlag) && g_sessionManager.GetGameMode() != kCardsMode) cardsTab = false;
    const uint32 ids[3] = {kTabRelics, kTabCards, kTabGear};
    for (int32 i = 0; i < 3; ++i) {
        tbMenuItem* item = FindItem(ids[i]);
        m_tabAnims[i] = nullptr;
        if (!item) continue;
        if (i == 1 && !cardsTab) {
            m_pMenuManager->RemoveAction(ids[i], true);
            continue;
        }
        m_tabAnims[i] = item->FindComponent<tbAnimComponent>();
        if (m_tabAnims[i]) {
            m_tabAnims[i]->SetSpeed(0.0f);
            m_tabAnims[i]->SetFrame(1);
        }
    }
    SetItemVisible(kItemExtraHint, false);
    SetTabBarFocus(false);
    SetItemVisible(kItemHint, false);
}

void InventoryMenu::MarkTab(int32 state) {
    const int32 lit = state == kInventoryState_Relics ? 0 : state == kInventoryState_Cards ? 1 : 2;
    for (int32 i = 0; i < 3; ++i) {
        if (m_tabAnims[i]) m_tabAnims[i]->SetFrame(i == lit ? 0 : 1);
    }
}

void InventoryMenu::SetTabBarFocus(bool focus) {
    m_bTabBarFocus = focus ? 1 : 0;
    if (!m_pMenuManager) return;
    if (focus) {
        if (m_pSelectionFrame) m_pSelectionFrame->SetVisible(false);
        if (m_pCardCursor) m_pCardCursor->SetVisible(false);
        SetItemVisible(kItemExtraHint, false);
        if (m_pTopCursor) {
            m_pTopCursor->SetVisible(true);
            m_pMenuManager->SetListener(m_pTopCursor);
        }
        for (tbAnimComponent* tab : m_tabAnims) {
            if (tab) tab->SetFrame(0);
        }
        m_details.Hide();
        return;
    }
    m_pMenuManager->SetListener(m_pSelectionFrame);
    if (m_pCardCursor) m_pCardCursor->SetVisible(false);
    if (m_pTopCursor) m_pTopCursor->SetVisible(false);
    const int32 state = m_state.GetState();
    if (state == kInventoryState_Relics || state == kInventoryState_Gear || state == kInventoryState_Cards)
        MarkTab(state);
    if (state == kInventoryState_Cards && m_pCardCursor) {
        m_pCardCursor->MoveToItem(m_pMenuManager->GetSelectedItem());
        m_pCardCursor->SetVisible(true);
        m_pMenuManager->SetListener(m_pCardCursor);
    } else if (m_pSelectionFrame && (state == kInventoryState_Relics || state == kInventoryState_Gear)) {
        m_pSelectionFrame->SetVisible(true);
    }
}

void InventoryMenu::ClearPages() {
    if (m_pMenuManager && m_pWindowItem) m_pMenuManager->RemoveItem(m_pWindowItem);
    if (m_pAlchemyPage) {
        RemoveComponent(m_pAlchemyPage);
        delete m_pAlchemyPage;
        m_pAlchemyPage = nullptr;
    }
    ClearDetails();
    auto drop = [this](auto*& part) {
        if (!part) return;
        RemoveComponent(part);
        delete part;
        part = nullptr;
    };
    drop(m_pMenuManager);
    drop(m_pPlayerIndicator);
    drop(m_pSelectionFrame);
    drop(m_pTopCursor);
    drop(m_pCardCursor);
    drop(m_pHeirloomMarker);
    m_rowPage = 0;
    m_pBackground = nullptr;
    m_pBackgroundItem = nullptr;
    m_pTitleText = m_pDescText = m_pCostText = nullptr;
    m_pCostIcon = nullptr;
    m_pLocketIcon = nullptr;
    for (tbAnimComponent*& tab : m_tabAnims) tab = nullptr;
    m_bTabBarFocus = 0;
    m_bEmptySelection = 1;
    if (m_pFrame) {
        m_pFrame->SetVisible(true);
        m_pFrame->Update(1.0f / 60.0f);
    }
}

void InventoryMenu::ClearDetails() { m_details.Clear(*this); }

int32 InventoryMenu::CountDetailIcons() const { return m_details.CountIcons(); }

tbMenuItem* InventoryMenu::FindItem(uint32 id) const {
    return m_pMenuManager ? m_pMenuManager->FindItemById(id) : nullptr;
}

void InventoryMenu::SetItemVisible(uint32 id, bool visible) {
    if (tbMenuItem* item = FindItem(id)) item->SetVisible(visible, true, true);
}

void InventoryMenu::SetItemText(uint32 id, const char* key) {
    tbMenuItem* item = FindItem(id);
    tbTextComponent* text = item ? item->FindComponent<tbTextComponent>() : nullptr;
    if (text) text->SetText(Text(key));
}

// ---- the pages ------------------------------------------------------------------------------------

void InventoryMenu::FindCommonTexts(bool wideTitle) {
    const int32 language = InventoryMenuLanguage();
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("item_title")) {
        m_pTitleText = item->FindComponent<tbTextComponent>();
        if (m_pTitleText) {
            m_pTitleText->Relayout();
            if (language == kLanguage_Korean)
                m_pTitleText->SetPosition(m_pTitleText->GetPosition() - tbVector3(0.0f, 0.2f, 0.0f));
            if (wideTitle) m_pTitleText->SetBox(true, 23.0f, 0.0f, nullptr);
        }
    }
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("item_description")) {
        m_pDescText = item->FindComponent<tbTextComponent>();
        if (m_pDescText) {
            m_pDescText->SetSpacing(0.1f);
            const f32 drop = language == kLanguage_Korean ? 0.3f : InventoryMenuIsChinese(language) ? -0.1f : 0.2f;
            m_pDescText->SetPosition(m_pDescText->GetPosition() - tbVector3(0.0f, drop, 0.0f));
            if (wideTitle) m_descOffset = m_pDescText->GetOffset();
        }
    }
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("tab_button")) {
        if (IsKing()) item->SetVisible(false, true, true);
    }
}

void InventoryMenu::ApplyLanguageLayout() {
    if (!m_pMenuManager) return;
    const bool king = IsKing();
    const int32 language = InventoryMenuLanguage();
    LanguageOffsets o;
    const bool moves = GetLanguageOffsets(language, king, &o);
    auto shift = [this](const char* name, const tbVector3& by) {
        tbMenuItem* item = m_pMenuManager->FindItemByName(name);
        tbTextComponent* text = item ? item->FindComponent<tbTextComponent>() : nullptr;
        tbAnimComponent* anim = item ? item->FindComponent<tbAnimComponent>() : nullptr;
        if (text) text->SetOffset(text->GetOffset() + by);
        if (anim) anim->SetOffset(anim->GetOffset() + by);
    };
    if (moves) {
        f32 buttonX = o.tabButtonX;
        const tbController* c = Controller();
        if (language != kLanguage_English && c && !c->IsUsingPad()) buttonX += language >= 5 ? -0.8f : -0.3f;
        shift("tab_left", tbVector3(o.tabLeftX, 0.0f, 0.0f));
        shift("tab_right", tbVector3(o.tabRightX, 0.0f, 0.0f));
        shift("tab_button", tbVector3(buttonX, 0.0f, 0.0f));
        shift("item_title", tbVector3(0.0f, o.titleY, 0.0f));
        shift("item_description", tbVector3(0.0f, o.descY, 0.0f));
        shift("magic_cost", tbVector3(0.0f, o.costY, 0.0f));
        shift("magic_icon", tbVector3(0.0f, o.costY, 0.0f));
    }
    if (!king) return;
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("tab_left")) {
        if (tbTextComponent* text = item->FindComponent<tbTextComponent>()) {
            text->SetAlignFlags(tbRenderObjectFont::kAlign_Centre);
            text->SetOffset(tbVector3(8.8f, text->GetOffset().y, text->GetOffset().z));
            if (m_state.GetState() == kInventoryState_Gear) {
                text->SetText(Text("tab_gear"));
                text->SetColor(kTabHighlight);
            }
        }
    }
    SetItemVisible(
        m_pMenuManager->FindItemByName("tab_right") ? m_pMenuManager->FindItemByName("tab_right")->GetId() : 0, false);
}

void InventoryMenu::EnsureSelectionFrame() {
    if (!m_pSelectionFrame) {
        m_pSelectionFrame =
            new BlinkingCursor(&passMenu, kInventoryMenuCursors, "selectionFrame", kSelectionFramePalette);
        m_pSelectionFrame->SetFollowTarget(m_pMenuManager->GetRoot(), tbTransformFollowerComponent::kFollow_Position |
                                                                          tbTransformFollowerComponent::kFollow_Scale);
        AddComponent(m_pSelectionFrame, true);
    }
    if (m_bTabBarFocus) {
        m_pSelectionFrame->SetVisible(false);
    } else {
        m_pSelectionFrame->SetVisible(true);
        m_pMenuManager->SetListener(m_pSelectionFrame);
    }
}

void InventoryMenu::SetCurioHintsVisible(bool visible) {
    SetItemVisible(kItemCurioText, visible);
    SetItemVisible(kItemCurioIcon, visible);
}

tbMenuItem* InventoryMenu::AddCell(const char* page, uint32 id, const tbVector3& at, tbComponent* icon, uint32 datum) {
    tbMenuItem* item = new tbMenuItem();
    item->SetId(id);
    item->SetNameHash(id);
    item->SetPage(page);
    tbTransformComponent* place = new tbTransformComponent();
    place->SetPosition(at);
    item->AddComponent(place, true);
    if (icon) item->AddComponent(icon, true);
    if (datum != ~0u) {
        tbMenuAction* action = new tbMenuAction(m_pMenuManager, id);
        action->m_data = datum;
        item->AddComponent(action, true);
    }
    m_pMenuManager->AddItem(item);
    return item;
}

void InventoryMenu::PlaceRelicCostText(const int32 language, const bool king) {
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("magic_cost")) {
        m_pCostText = item->FindComponent<tbTextComponent>();
        if (m_pCostText) {
            m_pCostText->SetAlignFlags(0);
            m_pCostText->SetVisible(false);
        }
        if (InventoryMenuIsAsianWide(language))
            m_pMenuManager->SetItemVisualPosition(item->GetId(), tbVector3(10.3f, -4.9f, 0.0f));
        if (language == kLanguage_JapaneseKana)
            m_pMenuManager->SetItemVisualPosition(item->GetId(), tbVector3(9.9f, -7.5f, 0.0f));
        if (king && InventoryMenuIsGermanic(language)) {
            const tbVector3 at = item->GetVisualPosition();
            m_pMenuManager->SetItemVisualPosition(item->GetId(), tbVector3(10.2f, at.y, at.z));
        }
    }
}

void InventoryMenu::PlaceRelicCostIcon(const SaveData& save, const int32 language, const bool king, const bool reaper) {
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("magic_icon")) {
        m_pCostIcon = item->FindComponent<tbAnimComponent>();
        if (m_pCostIcon) {
            m_pCostIcon->SetOffset(m_pCostIcon->GetOffset() - tbVector3(0.15f, 0.0f, 0.0f));
            const char* sequence = reaper ? "devedidMagicIcon"
                                   : king ? (save.uGameCompleteCount != 0 ? "profileMoney" : "zovaMagicIcon")
                                          : nullptr;
            if (sequence && m_pCostIcon->HasSequence(sequence)) m_pCostIcon->PlaySequence(sequence, -1, 1.0f);
            m_pCostIcon->SetVisible(false);
        }
        if (InventoryMenuIsAsianWide(language))
            m_pMenuManager->SetItemVisualPosition(item->GetId(), tbVector3(7.8f, -5.65f, 0.0f));
        if (language == kLanguage_JapaneseKana)
            m_pMenuManager->SetItemVisualPosition(item->GetId(), tbVector3(7.4f, -8.25f, 0.0f));
        if (king && InventoryMenuIsGermanic(language)) {
            const tbVector3 at = item->GetVisualPosition();
            m_pMenuManager->SetItemVisualPosition(item->GetId(), tbVector3(7.7f, at.y, at.z));
        }
    }
}

bool InventoryMenu::BuildRelicGrid(const SaveData& save, const bool king, const bool reaper) {
    const int32 first = reaper ? kFirstCurioSlot : king ? kFirstHeirloomSlot : 1;
    const int32 current = int32(PlayerUtil::GetPlayerSubWeapon(m_playerIndex));
    const f32 top = king ? 1.6f : 0.8f;
    const char* page = reaper ? "curio" : king ? "heirlooms" : "relics";
    bool equippedFound = false;
    int32 index = 0;
    for (int32 c = 0; c < kGridColumns; ++c) {
        for (int32 r = 0; r < kGridRows; ++r, ++index) {
            const int32 slot = first + 2 * c + r;
            bool shown = slot < kSubWeaponCount && ((save.uSubWeaponCollected >> uint32(slot)) & 1u);
            if (shown && (slot == kFirstDecreeSlot || slot == kSecondDecreeSlot))
                shown = GetDecreeItemType(slot) != kEmptyDecreeItem;
            const int32 show = shown ? slot : 0;
            const uint32 id = CellId("relic_%i%i", c, r);
            if (show != 0 && show == current) {
                m_equippedCellId = id;
                equippedFound = true;
            }
            const tbVector3 at(f32(c) * kCellStep - 8.0f, top - f32(r) * kCellStep, kCellZ);
            auto* icon = new SubWeaponIcon(&passMenu, at, false, show);
            if (reaper && show == 16 && save.uGameCompleteCount != 0) icon->ShowOverheat(&passMenu, true);
            tbMenuItem* item = AddCell(page, id, at, icon, uint32(index));
            m_relicCellIds[index] = id;
            if (tbMenuAction* action = item->FindComponent<tbMenuAction>()) {
                action->SetTarget(kMenuInput_Up, CellId("relic_%i%i", c, (r + 1) % 2));
                action->SetTarget(kMenuInput_Down, CellId("relic_%i%i", c, (r + 1) % 2));
                action->SetTarget(kMenuInput_Left, CellId("relic_%i%i", (c + kGridColumns - 1) % kGridColumns, r));
                action->SetTarget(kMenuInput_Right, CellId("relic_%i%i", (c + 1) % kGridColumns, r));
            }
        }
    }
    return equippedFound;
}

void InventoryMenu::ShowHeirloomRows() {
    if (m_pTopCursor && m_pMenuManager->FindItemById(kTabRelics)) {
        m_pTopCursor->MoveTo(m_pMenuManager->FindItemById(kTabRelics)->GetVisualPosition(), true);
    }
    m_bMuteNextMove = 1;
    static const char* const kRows[] = {"single_row", "double_row", "double_row_thin"};
    m_pMenuManager->RemovePage(kRows[m_rowPage]);
    MenuLayout::LoadPage(m_pMenuManager, "double_row");
    m_rowPage = 1;
    if (!m_pHeirloomMarker) {
        m_pHeirloomMarker = new tbAnimComponent(&passMenu);
        m_pHeirloomMarker->SetAnimResource(kZovaBundle);
        m_pHeirloomMarker->PlaySequence("heirloomSelected", -1, 1.0f);
        AddComponent(m_pHeirloomMarker, true);
    }
    m_pHeirloomMarker->SetVisible(false);
}

void InventoryMenu::BuildRelicPage() {
    if (!m_pMenuManager) return;
    const SaveData& save = InventoryMenuSaveSlot();
    const bool reaper = IsReaper(), king = IsKing();
    if (reaper) {
        MenuLayout::LoadPage(m_pMenuManager, "curio");
        MenuLayout::LoadPage(m_pMenuManager, "curio_upgrade");
        SetCurioHintsVisible(false);
    } else {
        MenuLayout::LoadPage(m_pMenuManager, king ? "heirlooms" : "relics");
    }
    if (m_pBackground) m_pBackground->SetFrame(0);
    ApplyLanguageLayout();
    FindCommonTexts(false);
    const int32 language = InventoryMenuLanguage();
    PlaceRelicCostText(language, king);
    PlaceRelicCostIcon(save, language, king, reaper);
    EnsureSelectionFrame();

    const bool equippedFound = BuildRelicGrid(save, king, reaper);
    if (king) ShowHeirloomRows();
    if (reaper && InventoryMenuIsChinese(language)) {
        if (tbMenuItem* item = FindItem(kItemCurioText)) {
            if (auto* text = item->FindComponent<tbTextComponent>())
                text->SetOffset(text->GetOffset() + tbVector3(0.0f, 0.3f, 0.0f));
        }
    }
    // A slot read from the save that lies outside the grid counts as the first cell.
    uint32 slot = PlayerUtil::GetPlayerSubWeaponSlot(m_playerIndex);
    if (slot >= uint32(kGridCells)) slot = 0;
    m_defaultSelection = equippedFound ? m_equippedCellId : m_relicCellIds[slot];
    if (!m_bTabBarFocus) {
        m_bMuteNextMove = 1;
        m_pMenuManager->SetSelection(m_defaultSelection, true, false);
    }
}

void InventoryMenu::BuildGearPage() {
    if (!m_pMenuManager) return;
    MenuLayout::LoadPage(m_pMenuManager, "gear");
    if (m_pBackground) m_pBackground->SetFrame(1);
    ApplyLanguageLayout();
    FindCommonTexts(true);
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("tab_left")) {
        const char* key = IsAlchemist() ? "tab_alchemy" : IsReaper() ? "tab_curios" : IsKing() ? "tab_gear" : nullptr;
        if (key) {
            if (auto* text = item->FindComponent<tbTextComponent>()) text->SetText(Text(key));
        }
    }
    EnsureSelectionFrame();

    int32 items[kGearCells];
    for (int32 i = 0; i < kGearCells; ++i) items[i] = GetGearItem(i);
    const bool guest = items[1] == kGuestArmors[0] || items[1] == kGuestArmors[1];
    if (guest) items[0] = items[1];
    for (int32 i = 0; i < kGearCells; ++i) {
        const uint32 id = CellId("equip_%i%i", i, 0);
        const tbVector3 at(f32(i) * kCellStep - 8.0f, 0.0f, kCellZ);
        if (guest && i == 1) {
            AddCell("gear", id, at, nullptr, ~0u);
            continue;
        }
        auto* icon = new ItemIcon(&passMenu, at, false, items[i]);
        switch (items[i]) {
            case 19:
                if (IconAnim* picture = icon->GetPicture()) {
                    picture->SetRenderPalette(-1);
                    picture->SetLook("HUD/brakklesArmor.anb", -1);
                    picture->PlayLook("Default", -1, 1.0f);
                }
                break;
            case 61: icon->SetPosition(icon->GetPosition() + tbVector3(0.0f, -0.6f, 0.0f)); break;
            case kBloodSkullItem:
                if (IconAnim* picture = icon->GetPicture()) {
                    const SaveData& save = InventoryMenuSaveSlot();
                    const bool early = save.CountStageCollectables() < 80u || (save.uDialogueFlags & (1u << 9));
                    picture->SetLook(kInventoryMenuItemsBundle, -1);
                    picture->PlayLook(early ? "bloodSkull" : "bloodSkullFinal", -1, 1.0f);
                }
                icon->SetPosition(icon->GetPosition() + tbVector3(0.1f, 0.0f, 0.0f));
                break;
            case kLocketItem:
                if (IsReaper()) m_pLocketIcon = icon->GetPicture();
                break;
            case 184: icon->SetPosition(icon->GetPosition() + tbVector3(0.0f, -0.8f, 0.0f)); break;
            default: break;
        }
        tbMenuItem* item = AddCell("gear", id, at, icon, uint32(items[i]));
        if (tbMenuAction* action = item->FindComponent<tbMenuAction>()) {
            int32 left = (i + kGearCells - 1) % kGearCells, right = (i + 1) % kGearCells;
            if (guest && left == 1) left = 0;
            if (guest && right == 1) right = 2;
            action->SetTarget(kMenuInput_Left, CellId("equip_%i%i", left, 0));
            action->SetTarget(kMenuInput_Right, CellId("equip_%i%i", right, 0));
        }
    }
    m_defaultSelection = CellId("equip_%i%i", 0, 0);
    if (!m_bTabBarFocus) m_pMenuManager->SetSelection(m_defaultSelection, true, false);
    if (IsKing()) {
        if (m_pTopCursor && FindItem(kTabGear)) m_pTopCursor->MoveTo(FindItem(kTabGear)->GetVisualPosition(), true);
        m_bMuteNextMove = 1;
        static const char* const kRows[] = {"single_row", "double_row", "double_row_thin"};
        m_pMenuManager->RemovePage(kRows[m_rowPage]);
        MenuLayout::LoadPage(m_pMenuManager, "single_row");
        m_rowPage = 0;
    }
}

void InventoryMenu::BuildCardsPage() {
    if (!m_pMenuManager) return;
    MenuLayout::LoadPage(m_pMenuManager, "cards");
    if (m_pBackground) m_pBackground->SetFrame(0);
    ApplyLanguageLayout();
    FindCommonTexts(true);
    if (!m_pCardCursor) {
        m_pCardCursor = new CornerCursor(CornerCursor::kStyle_Default);
        m_pCardCursor->SetRenderPass(&passMenu);
        m_pCardCursor->SetOffset(tbVector3(0.0f, 0.0f, -1.0f));
        AddComponent(m_pCardCursor, true);
    }
    const SaveData& save = InventoryMenuSaveSlot();
    const int32 language = InventoryMenuLanguage();
    for (int32 r = 0; r < 2; ++r) {
        for (int32 c = 0; c < (r == 0 ? 2 : 3); ++c) {
            tbVector3 at(f32(c) * 3.6f - 8.0f, 2.0f - f32(r) * 3.8f, kCellZ);
            if (r == 0 && c == 0) at.x = -6.0f;
            if (r == 0 && c == 1) at = tbVector3(7.6f, 0.6f, kCellZ);
            int32 item = kDeckCellItem;
            const char* cheat = nullptr;
            if (r == 1) {
                item = kEmptyCheatItem;
                for (const auto& row : kCheats) {
                    if (save.rCardsCheat[c] == row.value) {
                        item = row.item;
                        cheat = row.sequence;
                    }
                }
            }
            auto* icon = new ItemIcon(&passMenu, at, false, item);
            if (IconAnim* picture = icon->GetPicture()) {
                picture->SetLook(kZovaBundle, -1);
                if (r == 0) {
                    picture->PlayLook(c == 0 ? "deckEdit" : "glossary", -1, 1.0f);
                    if (c == 0 && (language == kLanguage_Korean || InventoryMenuIsChinese(language))) {
                        icon->SetPosition(icon->GetPosition() - tbVector3(0.0f, 0.2f, 0.0f));
                    }
                } else {
                    picture->PlayLook("cheaterFrame", -1, 0.0f);
                    picture->SetLookFrame(cheat ? 0 : 1);
                    if (IconAnim* overlay = cheat ? icon->CreateOverlay(&passMenu) : nullptr) {
                        overlay->SetLook(kCheaterBundle, -1);
                        overlay->PlayLook(cheat, -1, 1.0f);
                    }
                }
            }
            const uint32 id = CellId("equip_%i%i", c, r);
            tbMenuItem* cell = AddCell("cards", id, at, icon, uint32(item));
            tbMenuAction* action = cell->FindComponent<tbMenuAction>();
            if (!action) continue;
            if (r == 1) {
                action->SetTarget(kMenuInput_Left, CellId("equip_%i%i", c == 0 ? 2 : c - 1, 1));
                action->SetTarget(kMenuInput_Right, CellId("equip_%i%i", (c + 1) % 3, 1));
                action->SetTarget(kMenuInput_Up, CellId("equip_%i%i", 0, 0));
                action->SetTarget(kMenuInput_Down, CellId("equip_%i%i", 0, 0));
            } else if (c == 0) {
                action->SetTarget(kMenuInput_Up, CellId("equip_%i%i", 0, 1));
                action->SetTarget(kMenuInput_Down, CellId("equip_%i%i", 0, 1));
            }
        }
    }
    m_defaultSelection = CellId("equip_%i%i", 0, 0);
    if (!m_bTabBarFocus) {
        m_bMuteNextMove = 1;
        m_pMenuManager->SetSelection(m_defaultSelection, true, false);
    }
    if (m_pTopCursor && FindItem(kTabCards)) m_pTopCursor->MoveTo(FindItem(kTabCards)->GetVisualPosition(), true);
    m_bMuteNextMove = 1;
    static const char* const kRows[] = {"single_row", "double_row", "double_row_thin"};
    m_pMenuManager->RemovePage(kRows[m_rowPage]);
    MenuLayout::LoadPage(m_pMenuManager, "double_row_thin");
    m_rowPage = 2;
}

void InventoryMenu::BuildAlchemyPage() {
    if (!m_pMenuManager) return;
    MenuLayout::LoadPage(m_pMenuManager, "alchemy");
    if (m_pBackground) m_pBackground->SetFrame(0);
    FindCommonTexts(false);
    tbTextComponent* count = nullptr;
    if (tbMenuItem* item = m_pMenuManager->FindItemByName("item_count")) {
        count = item->FindComponent<tbTextComponent>();
        if (count) {
            count->SetSpacing(0.2f);
            count->SetFont("fonts/04b_03_10.fnt", 0);
            count->Relayout();
        }
    }
    ApplyLanguageLayout();
    if (!m_pAlchemyPage) {
        m_pAlchemyPage = new (std::nothrow) AlchemyMenu(&passMenu, m_pTitleText, m_pDescText, count);
        if (m_pAlchemyPage) AddComponent(m_pAlchemyPage, true);
    }
    if (m_pSelectionFrame) m_pSelectionFrame->SetVisible(false);
}

// ---- the detail panel -----------------------------------------------------------------------------

void InventoryMenu::SetCost(int32 cost) {
    if (!m_pCostText) return;
    if (cost == 0 || IsReaper()) {
        m_pCostText->SetText(" ");
        m_pCostText->SetVisible(false);
        if (m_pCostIcon) m_pCostIcon->SetVisible(false);
        return;
    }
    m_pCostText->SetTextF("%i", cost);
    m_pCostText->SetVisible(true);
    if (m_pCostIcon) m_pCostIcon->SetVisible(true);
}

ItemIcon* InventoryMenu::AddDetailIcon(int32 item, const tbVector3& at) {
    for (ItemIcon*& slot : m_details.icons) {
        if (slot) continue;
        slot = new ItemIcon(&passMenu, at, false, item);
        AddComponent(slot, true);
        return slot;
    }
    return nullptr;
}

void InventoryMenu::ShowSelection(uint32 id) {
    const int32 state = m_state.GetState();
    if (state != kInventoryState_Cards && m_pSelectionFrame && !m_bTabBarFocus) {
        m_pSelectionFrame->SetVisible(true);
        m_pSelectionFrame->PlaySequence("selectionFrame");
    }
    tbMenuItem* item = FindItem(id);
    if (!item) return;
    if (m_bMuteNextMove) {
        m_bMuteNextMove = 0;
    } else {
        PlaySound(kInventoryMenuSound_Move);
    }
    ClearDetails();
    if (state == kInventoryState_Relics && m_pHeirloomMarker) m_pHeirloomMarker->SetPosition(item->GetVisualPosition());
    if (state != kInventoryState_Relics && state != kInventoryState_Gear && state != kInventoryState_Cards) return;
    const tbMenuAction* action = item->FindComponent<tbMenuAction>();
    if (!action) return;
    if (item->FindComponent<SubWeaponIcon>()) {
        ShowRelicSelection(item);
        return;
    }
    const int32 type = int32(action->m_data);
    if (IsEmptyItem(type)) {
        m_bEmptySelection = 1;
        for (tbTextComponent* t : {m_pTitleText, m_pDescText, m_pCostText}) {
            if (t) t->SetText(" ");
        }
        if (m_pCostIcon) m_pCostIcon->SetVisible(false);
        return;
    }
    if (state == kInventoryState_Gear) {
        ShowGearSelection(type);
        return;
    }
    if (m_pTitleText) m_pTitleText->SetText(Text(ItemDefines::Get(type).nameKey));
    if (m_pDescText) m_pDescText->SetText(Text(ItemDefines::Get(type).descriptionKey));
    SetCost(0);
    if (IsKing()) {
        SetItemVisible(kItemHint, type == kDeckCellItem);
        if (type == kDeckCellItem) SetItemText(kItemHint, "carddeckbuilder_action");
    }
}

void InventoryMenu::ShowRelicSelection(tbMenuItem* item) {
    const SubWeaponIcon* icon = item->FindComponent<SubWeaponIcon>();
    const tbMenuAction* action = item->FindComponent<tbMenuAction>();
    const SaveData& save = InventoryMenuSaveSlot();
    const int32 k = icon->GetSlot();
    m_equippedCellId = item->GetId();
    const bool owned = k > 0 && k < kSubWeaponCount && ((save.uSubWeaponCollected >> uint32(k)) & 1u);
    const int32 equip = (k < kSubWeaponCount && owned) || !IsAlchemist() ? k : 0;
    const int32 player = m_playerIndex < 0 ? 0 : m_playerIndex;
    if (gkEnvPlayer* hero = PlayerUtil::GetPlayer(player)) hero->SetSubWeapon(equip, false, false, true);
    PlayerUtil::SetPlayerSubWeapon(player, uint32(equip));
    m_shownSlot = uint8(action->m_data);
    PlayerUtil::SetPlayerSubWeaponSlot(player, action->m_data);

    int32 shown = GetSubWeaponItemType(k);
    int32 cost = GetSubWeaponMagicCost(player, k, true);
    if (!IsKing() && (k == kFirstChaliceSlot || k == kSecondChaliceSlot)) shown = GetChaliceItemType(k);
    if (IsKing()) {
        cost = GetZovaGoldCost(cost);
        if (k == kFirstDecreeSlot || k == kSecondDecreeSlot) {
            shown = save.rChaliceContents[k - kFirstDecreeSlot] != 0 ? GetDecreeItemType(k) : 0;
            cost = 0;
        }
    }
    if (k == 0) shown = 0;
    if (IsEmptyItem(shown)) {
        m_bEmptySelection = 1;
        for (tbTextComponent* t : {m_pTitleText, m_pDescText, m_pCostText}) {
            if (t) t->SetText(" ");
        }
        if (m_pCostIcon) m_pCostIcon->SetVisible(false);
        if (IsReaper()) SetCurioHintsVisible(false);
        return;
    }
    m_bEmptySelection = 0;
    const ItemDefinition& row = ItemDefines::Get(shown);
    if (m_pTitleText) m_pTitleText->SetText(Text(row.nameKey));
    const bool altSkeleton = shown == kInventoryMenuSkeletonItem && !SaveData::UsesRelicInputForCampaign();
    if (m_pDescText) m_pDescText->SetText(Text(altSkeleton ? "relic_ddvk_skeleton_desc_lvl1_alt" : row.descriptionKey));
    if (IsReaper()) {
        SetCurioHintsVisible(false);
        if (save.rSubWeaponUpgradeLevel[k] != 0 && k >= kFirstCurioSlot && k <= kFirstCurioSlot + 10) {
            SetCurioHintsVisible(true);
            char key[64];
            std::snprintf(key, sizeof key, kInventoryMenuCurioUpgradeKeys[k - kFirstCurioSlot], 2);
            tbMenuItem* hint = FindItem(kItemCurioText);
            if (tbTextComponent* text = hint ? hint->FindComponent<tbTextComponent>() : nullptr) {
                const int32 language = InventoryMenuLanguage();
                text->SetText(Text(key));
                text->SetAlignFlags(0x4C);
                text->SetBox(true, language == kLanguage_Korean && k != 14 && k != 19 ? 19.0f : 20.75f, 0.0f, nullptr);
                text->SetSpacing(language == kLanguage_Korean ? 0.1f : InventoryMenuIsChinese(language) ? -0.3f : 0.2f);
            }
        }
    }
    SetCost(cost);
}

void InventoryMenu::ShowGearSelection(int32 itemType) {
    ClearDetails();
    SetItemVisible(kItemExtraHint, false);
    if (m_pTitleText) m_pTitleText->SetVisible(true);
    if (m_pDescText) m_pDescText->SetVisible(true);
    SetItemTexts(itemType, m_pTitleText, m_pDescText, m_pMenuManager->GetStringTable());
    if (m_pTitleText) m_pTitleText->Relayout();
    if (m_pDescText) {
        const bool shortTitle = !m_pTitleText || m_pTitleText->GetVisibleCharCount() < 2;
        m_pDescText->SetSpacing(shortTitle ? 0.0f : 0.2f);
        m_pDescText->SetOffset(shortTitle ? m_descOffset : m_descOffset - tbVector3(0.0f, 1.0f, 0.0f));
    }
    ShowGearExtras(itemType);
    if (m_pCostText) m_pCostText->SetVisible(false);
    if (m_pCostIcon) m_pCostIcon->SetVisible(false);
}

void InventoryMenu::ShowGearExtras(int32 itemType) {
    const SaveData& save = InventoryMenuSaveSlot();
    const int32 language = InventoryMenuLanguage();
    if (m_pDescText) m_pDescText->Relayout();
    const f32 descY = m_pDescText ? m_pDescText->GetPosition().y : 0.0f;
    const f32 lift = language == kLanguage_JapaneseKanji ? 0.4f : 0.0f;
    switch (itemType) {
        case 18:
        case 19:
            if (m_pSelectionFrame) m_pSelectionFrame->PlaySequence("selectionFrameWide");
            break;
        case 20:
            for (int32 b = 0; b < 3; ++b) {
                if (save.uPlayerUpgrades & (1u << uint32(b))) {
                    const f32 y = descY - 3.8f + lift + (language == kLanguage_Korean ? 0.2f : 0.0f);
                    AddDetailIcon(21 + b, tbVector3(f32(b) * 3.4f - 3.4f, y, 0.0f));
                }
            }
            break;
        case kInventoryMenuKingWeaponItem: {
            int32 n = 0;
            for (int32 a = kInventoryMenuFirstCrown; a <= kInventoryMenuLastCrown; ++a)
                n += ZovaDefines::IsAbilityActive(a) ? 1 : 0;
            int32 j = 0;
            const f32 y = descY - 3.8f + lift + (language == kLanguage_Korean ? 0.3f : 0.0f);
            for (int32 a = kInventoryMenuFirstCrown; a <= kInventoryMenuLastCrown; ++a) {
                if (!ZovaDefines::IsAbilityActive(a)) continue;
                AddDetailIcon(a, tbVector3(f32(j) * 2.4f - f32(n) * 1.2f + 1.2f, y, 0.0f));
                ++j;
            }
            if (n > 0) SetItemVisible(kItemExtraHint, true);
            break;
        }
        case 227: {
            if (m_pTitleText) m_pTitleText->SetText(" ");
            if (m_pDescText) m_pDescText->SetText(" ");
            static const int32 kCosmetics[][2] = {{218, 224}, {219, 225}, {221, 226}};
            int32 line = 0;
            for (const auto& c : kCosmetics) {
                if (!ZovaDefines::IsAbilityOwned(c[0])) continue;
                int32 shown = c[0];
                if (shown == 219 && ZovaDefines::IsAbilityActive(220)) shown = 220;
                if (!ZovaDefines::IsAbilityActive(shown)) shown = c[1];
                const f32 y = descY + 0.1f +
                              (language == kLanguage_JapaneseKanji || language == kLanguage_Korean ? 0.4f : 0.0f) -
                              2.0f * f32(line);
                AddDetailIcon(shown, tbVector3(-9.4f, y, 0.0f));
                auto* text = new tbTextComponent();
                text->Init(tbTextDef(&passMenu, "fonts/pressStart_8.fnt")
                               .Content(Text(ItemDefines::Get(shown).nameKey))
                               .Box(true, 22.4f, 0.0f)
                               .Align(0x51));
                text->SetPosition(tbVector3(-9.4f + 1.2f, y + (InventoryMenuIsChinese(language) ? 0.6f : 0.3f), 0.0f));
                text->SetVisible(true);
                AddComponent(text, true);
                m_details.texts[line++] = text;
            }
            break;
        }
        case 10:
            if (IsAlchemist() && save.GetMaxPotions() >= 6u) {
                tbVector3 at(0.0f, -7.6f, 0.0f);
                if (language == kLanguage_JapaneseKanji) at = tbVector3(6.0f, -7.4f, 0.0f);
                if (language == kLanguage_French) at = tbVector3(8.6f, -7.2f, 0.0f);
                if (language == kLanguage_Italian) at = tbVector3(7.4f, -7.2f, 0.0f);
                if (language == kLanguage_Korean || InventoryMenuIsChinese(language)) at = tbVector3(7.4f, -7.8f, 0.0f);
                AddDetailIcon(68, at);
            }
            break;
        case 33:
            for (int32 i = 1; i <= 8; ++i) {
                if (!((save.uSubWeaponCollected >> uint32(i)) & 1u)) continue;
                ItemIcon* icon = AddDetailIcon(GetSubWeaponItemType(i), tbVector3(f32(i) * 2.4f - 10.8f, -7.6f, 0.0f));
                if (icon && save.IsSubWeaponTurnedIn(i)) {
                    if (IconAnim* overlay = icon->CreateOverlay(&passMenu)) {
                        overlay->SetLook("HUD/HUD.anb", -1);
                        overlay->PlayLook("devoveOverheatIcon", -1, 1.0f);
                    }
                }
            }
            break;
        default: break;
    }
}
