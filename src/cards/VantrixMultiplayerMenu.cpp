#include "cards/VantrixMultiplayerMenu.h"

#include <cstdio>
#include <cstring>

#include "app/tbGameFlow.h"
#include "anim/tbAnimComponent.h"
#include "app/tbGameFlowTransitionFade.h"
#include "cards/CardDataManager.h"
#include "cards/CardDeckManager.h"
#include "cards/CardGameManager.h"
#include "cards/CardMatchParams.h"
#include "cards/CardShopMenu.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbReferenceHash.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "math/tbRandom.h"
#include "framework/DialogueManager.h"
#include "framework/CornerCursor.h"
#include "framework/DialogueSpeaker.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TiledRectAnim.h"
#include "framework/ZovaDefines.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "menus/MenuLayout.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kMultiplayerOwnSpeaker = "ZVK";
constexpr const char* kMultiplayerRandomName = "bodyswap_random";
constexpr const char* kMultiplayerRandomPortrait = "dialogue/charRandom.anb";
const char* const kMultiplayerLocations[5] = {"zova_w1_card_1", "zova_w2_card_1", "zova_w3_card_1", "zova_w4_card_1",
                                              "cardBattleTheme_cardia"};
constexpr uint32 kMultiplayerColour[2] = {0xfffc7800u, 0xff0010acu};
constexpr uint32 kMultiplayerHeaderColour = 0xfffcc038u;
constexpr uint32 kMultiplayerGreyColour = 0xff606060u;
constexpr int32 kMultiplayerPaletteRandom = 414;
constexpr int32 kMultiplayerPaletteSecondDeck = 539;
constexpr int32 kMultiplayerKingPortraitFlag = 258;
constexpr int32 kMultiplayerThemeHouses[3] = {55, 68, 78};
constexpr int32 kMultiplayerCrownItem = 222;
constexpr f32 kMultiplayerMatchFade = 0.9f;
constexpr f32 kMultiplayerEditorFade = 0.5f;
/// The side colours the two players' portrait windows take.
constexpr int32 kMultiplayerWindowPalettes[VantrixMultiplayerMenu::kWindowCount] = {-1, -1, -1, 447, 448};
constexpr const char* kMultiplayerPortraitNames[2] = {"p1portrait", "p2portrait"};
/// The cursor brackets a whole row.
const tbVector3 kMultiplayerCursorHalfSize(8.8f, 0.9f, 1.0f);

enum : int32 {
    kMultiplayerSound_Select = 78,
    kMultiplayerSound_Back = 77,
    kMultiplayerSound_Cursor = 72,
    kMultiplayerSound_Change = 82,
    kMultiplayerSound_Refused = 253,
    kMultiplayerSound_Return = 385,
    kMultiplayerSound_Close = 386,
    kMultiplayerSound_Match = 715,
};

bool MultiplayerPressed(const tbController* controller, const char* action) {
    return controller && controller->ActionPressed(action) > 0.0f;
}

bool MultiplayerHeld(const tbController* controller, const char* action) {
    return controller && controller->ActionHeldTimeOrPressed(action) > 0.0f;
}

const DialogueSpeaker* MultiplayerSpeaker(uint32 key) { return DialogueManager::GetInstance().FindRowByKey(key); }

const char* MultiplayerOwnName() {
    const DialogueSpeaker* row = MultiplayerSpeaker(tbHash::HashString(kMultiplayerOwnSpeaker));
    return row && row->displayName ? row->displayName : kMultiplayerOwnSpeaker;
}

const CardBattleRecord* MultiplayerBattle(int32 index) {
    return g_cardData.IsLoaded() ? g_cardData.FindBattle(index) : nullptr;
}

}  // namespace

const char* const VantrixMultiplayerMenu::kTextNames[kTextCount] = {"p1name", "p2name", "board", "theme", "info_deck"};
const char* const VantrixMultiplayerMenu::kWindowNames[kWindowCount] = {"window1", "window2", "window3", "window4",
                                                                        "window5"};

const int32 VantrixMultiplayerMenu::kDeckBattles[kDeckBattleCount] = {6,  7,  8,  9,  13, 14, 15, 16, 17, 21, 22, 23,
                                                                      24, 25, 26, 27, 28, 36, 37, 29, 30, 31, 32, 33,
                                                                      34, 35, 38, 39, 40, 41, 42, 43, 44, 45, 46};

VantrixMultiplayerMenu::VantrixMultiplayerMenu() : m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    m_state.ForceState(kState_Closed);
    if (tbStringTableFormat::GetCache().Find(kStrings) || tbFileReader::IsAvailable(kStrings))
        m_strings.Load(kStrings, tbPlatform::GetInstance().GetLanguage());
    g_cardData.LoadCardData();
    const SaveData& slot = SaveManager::GetSaveSlot();
    const bool all = g_sessionManager.IsFlagSet(kAllUnlockedFlag);
    m_deckCount = BuildDeckList(slot.rCardBattleWon, all, m_decks);
    tbLog("Decks available: %i\n", m_deckCount);
    m_themeCount = BuildThemeList(slot, all, m_themes);
    tbLog("Themes available: %i\n", m_themeCount);
}

VantrixMultiplayerMenu::~VantrixMultiplayerMenu() {
    DeleteFades();
    DeleteMenu();
    DeleteWindows();
    if (m_state.GetState() != kState_Closed) SetCardMenuFlag(false);
    if (m_match) {
        RemoveComponent(m_match);
        delete m_match;
        m_match = nullptr;
    }
    if (m_editor) {
        RemoveComponent(m_editor);
        delete m_editor;
        m_editor = nullptr;
    }
    if (m_worldPaused && gkWorld::Exists()) {
        gkWorld::GetInstance()->ResumeGameSounds();
        gkWorld::GetInstance()->ClosePause();
    }
    if (gkWorld::Exists()) gkWorld::GetInstance()->ForgetPauseComponent(this);
    RemoveComponent(&m_state);
    RemoveComponent(&m_sound);
}

// ---- lists and steps --------------------------------------------------------------------------

int32 VantrixMultiplayerMenu::BuildDeckList(uint64 wonBattles, bool all, int32 out[kMaxDecks]) {
    int32 count = 0;
    out[count++] = 0;
    out[count++] = 1;
    for (int32 battle : kDeckBattles) {
        if (all || (wonBattles & (uint64(1) << battle)) != 0) out[count++] = battle;
    }
    return count;
}

int32 VantrixMultiplayerMenu::BuildThemeList(const SaveData& slot, bool all, int32 out[kMaxThemes]) {
    int32 count = 0;
    out[count++] = 0;
    for (int32 i = 0; i < 3; ++i) {
        if (all || CardShopMenu::IsCardHouseStageBitSet(slot, kMultiplayerThemeHouses[i])) out[count++] = i + 1;
    }
    if (all || ZovaDefines::IsAbilityOwnedInSlot(slot, kMultiplayerCrownItem)) out[count++] = kThemeCardia;
    return count;
}

int32 VantrixMultiplayerMenu::StepChoice(int32 choice, int32 direction, int32 count) {
    choice += direction;
    if (choice > count) return 0;
    if (choice < 0) return count;
    return choice;
}

int32 VantrixMultiplayerMenu::StepTheme(int32 theme, int32 direction, int32 count) {
    if (theme == 0 && direction < 0) return count;
    theme += direction;
    return theme > count ? 0 : theme;
}

int32 VantrixMultiplayerMenu::StepBoard(int32 board, int32 direction) {
    if (board == 1 && direction < 0) return kRandomBoard;
    board += direction;
    return (board > kRandomBoard || board < 0) ? 1 : board;
}

int32 VantrixMultiplayerMenu::RandomBoard(uint32 first, uint32 second) {
    const uint32 r = first % 11u;
    if (r <= 2) return 1;
    if (r == 3) return 4;
    if (r == 4) return 5;
    return int32(second % uint32(kLastBoard)) + 1;
}

CardMultiplayerSettings& VantrixMultiplayerMenu::Settings() { return g_sessionManager.RefCardMultiplayer(); }

const char* VantrixMultiplayerMenu::Text(const char* key) const {
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    return text && *text ? text : key;
}

int32 VantrixMultiplayerMenu::ChosenTheme() const {
    const int32 theme = Settings().theme;
    return theme >= 0 && theme < m_themeCount ? m_themes[theme] : -1;
}

int32 VantrixMultiplayerMenu::MatchBoard() const {
    if (ChosenTheme() == kThemeCardia) return 1;
    const int32 board = Settings().board;
    if (board != kRandomBoard) return board;
    const uint32 first = tbRandom::Next();
    return RandomBoard(first, tbRandom::Next());
}

// ---- open and close ---------------------------------------------------------------------------

void VantrixMultiplayerMenu::Open() {
    if (m_state.GetState() != kState_Closed || m_state.IsStatePending()) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(gkWorld::kPause_Travel, this);
    m_state.SetState(kState_Opening);
}

void VantrixMultiplayerMenu::Update(float dt) {
    m_dt = dt;
    UpdateComponents(dt);
    // The windows outlive the menu manager while they close, so they are updated here.
    for (tbMenuItem* window : m_windows) {
        if (window) window->UpdateComponents(dt);
    }
}

void VantrixMultiplayerMenu::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Game); }

void VantrixMultiplayerMenu::PauseWorld() {
    m_worldPaused = true;
    if (gkWorld::Exists()) {
        gkWorld* world = gkWorld::GetInstance();
        world->SetPauseState(gkWorld::kPause_Card, this);
        world->PauseMusic();
        world->PauseGameSounds();
    }
}

void VantrixMultiplayerMenu::SetCardMenuFlag(bool on) {
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetCardMenuOpen(on);
}

// ---- the menu and its windows -----------------------------------------------------------------

void VantrixMultiplayerMenu::CreateMenu() {
    if (m_menu) return;
    m_menu = new tbMenuManager(this);
    m_menu->SetApplyScreenOffset(true);
    MenuLayout::Open(m_menu, "VantrixMultiplayerMenu", kLayout, kStrings);
    MenuLayout::LoadPage(m_menu, kWindowPage);
    AddComponent(m_menu, true);
    // The windows are taken from the menu: they close after it is gone.
    for (int32 i = 0; i < kWindowCount; ++i) {
        TB_ASSERT(m_windows[i] == nullptr, "m_rWindows[i] == NULL");
        TB_ASSERT(m_windowFrames[i] == nullptr, "m_rWindowObjects[i] == NULL");
        tbMenuItem* item = m_menu->FindItemByName(kWindowNames[i]);
        if (!item) continue;
        m_menu->RemoveItem(item);
        m_windows[i] = item;
        TiledRectAnim* frame = dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>());
        m_windowFrames[i] = frame;
        if (!frame) continue;
        frame->m_stepInterval = kWindowStep;
        if (kMultiplayerWindowPalettes[i] >= 0) frame->SetPalette(MenuAnim::GetPalette(kMultiplayerWindowPalettes[i]));
        frame->m_rowsShown = 0;
        frame->SetVisible(false);
    }
}

void VantrixMultiplayerMenu::OpenWindows() {
    for (int32 i = 0; i < kWindowCount; ++i) {
        TiledRectAnim* frame = m_windowFrames[i];
        if (!frame) continue;
        frame->SetVisible(true);
        if (i == kOpeningWindow) {
            frame->m_rowsShown = 0;
            frame->StartGrowRows();
        }
    }
}

void VantrixMultiplayerMenu::CloseWindows() {
    for (int32 i = 0; i < kWindowCount; ++i) {
        TiledRectAnim* frame = m_windowFrames[i];
        if (!frame) continue;
        if (i == kOpeningWindow)
            frame->StartShrinkRows();
        else
            frame->SetVisible(false);
    }
}

bool VantrixMultiplayerMenu::IsOpeningWindowAnimating() const {
    const TiledRectAnim* frame = m_windowFrames[kOpeningWindow];
    return frame && frame->IsAnimating();
}

void VantrixMultiplayerMenu::DeleteWindows() {
    for (int32 i = 0; i < kWindowCount; ++i) {
        delete m_windows[i];
        m_windows[i] = nullptr;
        m_windowFrames[i] = nullptr;
    }
}

void VantrixMultiplayerMenu::DeleteMenu() {
    DeleteOptions();
    if (!m_menu) return;
    RemoveComponent(m_menu);
    delete m_menu;
    m_menu = nullptr;
}

void VantrixMultiplayerMenu::BuildOptions() {
    if (m_menu && !m_textViews[kText_P1Name]) {
        MenuLayout::LoadPage(m_menu, kOptionPage);
        for (int32 i = 0; i < kTextCount; ++i) {
            tbMenuItem* item = m_menu->FindItemByName(kTextNames[i]);
            m_textViews[i] = item ? item->FindComponent<tbTextComponent>() : nullptr;
        }
        if (!m_cursor) {
            m_cursor = new CornerCursor(CornerCursor::kStyle_Default);
            m_cursor->SetRenderPass(&passMenu);
            m_cursor->m_defaultHalfSize = kMultiplayerCursorHalfSize;
            m_cursor->SetFollowTarget(m_menu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
            AddComponent(m_cursor, true);
            m_menu->SetListener(m_cursor);
        }
    }
    RefreshOptions(-1);
}

void VantrixMultiplayerMenu::DeleteOptions() {
    for (tbAnimComponent*& anim : m_portraits) {
        if (!anim) continue;
        RemoveComponent(anim);
        delete anim;
        anim = nullptr;
    }
    if (m_cursor) {
        if (m_menu) m_menu->SetListener(nullptr);
        RemoveComponent(m_cursor);
        delete m_cursor;
        m_cursor = nullptr;
    }
    for (tbTextComponent*& text : m_textViews) text = nullptr;
    if (m_menu) m_menu->RemovePage(kOptionPage);
    m_optionsBuilt = false;
}

void VantrixMultiplayerMenu::MakeFades(int32 outKind, int32 inKind, f32 time) {
    DeleteFades();
    m_fades[0] = new tbGameFlowTransitionFade(outKind, time, 0.0f);
    m_fades[0]->Build();
    m_fades[1] = new tbGameFlowTransitionFade(inKind, time, 0.0f);
    m_fades[1]->Build();
    m_fadeIndex = 0;
}

void VantrixMultiplayerMenu::DeleteFades() {
    for (tbGameFlowTransitionFade*& fade : m_fades) {
        delete fade;
        fade = nullptr;
    }
}

bool VantrixMultiplayerMenu::UpdateFades(f32 dt, bool* outEnded) {
    *outEnded = false;
    tbGameFlowTransitionFade* fade = m_fades[m_fadeIndex];
    if (!fade) return false;
    if (!fade->IsDone()) {
        fade->Update(dt);
        return false;
    }
    delete fade;
    m_fades[m_fadeIndex] = nullptr;
    if (m_fadeIndex == 0) {
        m_fadeIndex = 1;
        return true;
    }
    *outEnded = true;
    return false;
}

// ---- states -----------------------------------------------------------------------------------

void VantrixMultiplayerMenu::OnEnterState() {
    CardMultiplayerSettings& settings = Settings();
    switch (m_state.GetState()) {
        case kState_Browsing:
            if (!m_optionsBuilt) BuildOptions();
            SelectItem(m_lastChange);
            m_repeat = kRepeatFirst;
            break;
        case kState_Opening:
            if (m_state.GetPreviousState() == kState_BackFromMatch) PlaySound(kMultiplayerSound_Return);
            CreateMenu();
            SetCardMenuFlag(true);
            break;
        case kState_Leaving:
            PlaySound(kMultiplayerSound_Close);
            DeleteMenu();
            CloseWindows();
            break;
        case kState_Playing:
            DeleteMenu();
            DeleteWindows();
            MakeFades(kTransition_ClockClose, kTransition_MirroredClockOpen, kMultiplayerMatchFade);
            if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            PauseWorld();
            PlaySound(kMultiplayerSound_Match);
            break;
        case kState_BackFromMatch:
            MakeFades(kTransition_ClockClose, kTransition_ClockOpen, kMultiplayerMatchFade);
            break;
        case kState_EditDeck:
            m_editedDeck = m_selected == kItem_Player2Deck ? settings.deckChoice[1] : settings.deckChoice[0];
            MakeFades(kTransition_SidesClose, kTransition_SidesOpen, kMultiplayerEditorFade);
            if (gkWorld::Exists()) gkWorld::GetInstance()->SetPauseState(gkWorld::kPause_Card, this);
            break;
        case kState_LeaveEditor:
            MakeFades(kTransition_SidesClose, kTransition_SidesOpen, kMultiplayerEditorFade);
            break;
        default: break;
    }
}

void VantrixMultiplayerMenu::OnExitState() {
    if (m_state.GetPreviousState() != kState_Leaving) return;
    DeleteWindows();
    SetCardMenuFlag(false);
}

void VantrixMultiplayerMenu::UpdateState() {
    const f32 dt = m_dt;
    bool ended = false;
    switch (m_state.GetState()) {
        case kState_Browsing: UpdateBrowsing(dt); break;
        case kState_Opening:
            // The options wait for the windows' first rows, unless there is no window to wait for.
            if (m_windowFrames[kOpeningWindow] && m_state.GetTimeInState() <= kInputDelay) break;
            BuildOptions();
            OpenWindows();
            m_state.SetState(kState_Browsing);
            break;
        case kState_Leaving:
            if (IsOpeningWindowAnimating()) break;
            if (gkWorld::Exists()) {
                gkWorld* world = gkWorld::GetInstance();
                world->ResumeMusic();
                if (m_worldPaused) world->ResumeGameSounds();
                world->ClosePause();
            }
            m_worldPaused = false;
            m_state.SetState(kState_Closed);
            break;
        case kState_Playing:
            if (UpdateFades(dt, &ended)) StartMatch();
            if (m_match && m_match->GetState() == CardGameManager::kMatchStateLeave && !m_state.IsStatePending()) {
                PauseWorld();
                m_state.SetState(kState_BackFromMatch);
            }
            break;
        case kState_BackFromMatch:
            if (UpdateFades(dt, &ended) && m_match) {
                RemoveComponent(m_match);
                delete m_match;
                m_match = nullptr;
            }
            if (ended) m_state.SetState(kState_Opening);
            break;
        case kState_EditDeck:
            if (UpdateFades(dt, &ended) && !m_editor) {
                const bool second = m_editedDeck == 1;
                if (second) Settings().sessionDeckValid = 1;
                m_editor = new CardDeckManager(true, nullptr, -1, true, second);
                AddComponent(m_editor, true);
            }
            if (m_editor && m_editor->IsDone() && !m_state.IsStatePending()) m_state.SetState(kState_LeaveEditor);
            break;
        case kState_LeaveEditor:
            if (UpdateFades(dt, &ended) && m_editor) {
                RemoveComponent(m_editor);
                delete m_editor;
                m_editor = nullptr;
            }
            if (ended) m_state.SetState(kState_Browsing);
            break;
        default: break;
    }
}

// ---- browsing ---------------------------------------------------------------------------------

bool VantrixMultiplayerMenu::CanChangeSelection() const {
    return m_state.GetState() == kState_Browsing && !m_state.IsStatePending();
}

bool VantrixMultiplayerMenu::CanChangeSelection(uint32, uint32) { return CanChangeSelection(); }

void VantrixMultiplayerMenu::SelectItem(int32 item) {
    if (item < kItem_Player1Deck || item > kItem_Theme) return;
    if (m_menu && m_menu->FindItemById(uint32(item))) {
        m_menu->SetSelection(uint32(item), true, false);
        return;
    }
    // Without the layout's rows the choice is kept all the same.
    OnSelectionChanged(uint32(item));
}

void VantrixMultiplayerMenu::OnSelectionChanged(uint32 id) {
    const int32 item = int32(id);
    // The layout selects its first row as it loads, before the options stand: that is no
    // choice of the players'.
    if (!m_optionsBuilt || item < kItem_Player1Deck || item > kItem_Theme) return;
    if (!m_quietSelection) PlaySound(kMultiplayerSound_Cursor);
    m_quietSelection = false;
    m_selected = item;
    m_lastChange = item;
    UpdateHint();
}

void VantrixMultiplayerMenu::OnSelectAction(uint32) {
    if (!CanChangeSelection() || tbGameFlow::IsChangingState() || m_state.GetTimeInState() < kInputDelay) return;
    PlaySound(kMultiplayerSound_Select);
    m_state.SetState(kState_Playing);
}

bool VantrixMultiplayerMenu::OnEditAction() {
    if (!CanChangeSelection() || m_state.GetTimeInState() < kInputDelay) return false;
    const CardMultiplayerSettings& settings = Settings();
    const bool ownDeck = (m_selected == kItem_Player1Deck && settings.deckChoice[0] <= 1) ||
                         (m_selected == kItem_Player2Deck && settings.deckChoice[1] <= 1);
    if (!ownDeck) return false;
    m_state.SetState(kState_EditDeck);
    return true;
}

void VantrixMultiplayerMenu::OnSecondaryAction(uint32) {
    if (!CanChangeSelection() || m_state.GetTimeInState() < kInputDelay) return;
    PlaySound(kMultiplayerSound_Back);
    m_state.SetState(kState_Leaving);
}

bool VantrixMultiplayerMenu::MoveSelection(int32 direction) {
    if (!CanChangeSelection()) return false;
    CardMultiplayerSettings& settings = Settings();
    if ((m_selected == kItem_Board && ChosenTheme() == kThemeCardia) ||
        (m_selected == kItem_Theme && m_themeCount < 2)) {
        PlaySound(kMultiplayerSound_Refused);
        return false;
    }
    PlaySound(kMultiplayerSound_Change);
    switch (m_selected) {
        case kItem_Player1Deck:
        case kItem_Player2Deck: {
            int32& choice = settings.deckChoice[m_selected - kItem_Player1Deck];
            choice = StepChoice(choice, direction, m_deckCount);
            break;
        }
        case kItem_Board: settings.board = StepBoard(settings.board, direction); break;
        case kItem_Theme: settings.theme = StepTheme(settings.theme, direction, m_themeCount); break;
        default: break;
    }
    RefreshOptions(m_selected);
    return true;
}

void VantrixMultiplayerMenu::UpdateBrowsing(f32 dt) {
    if (m_state.IsStatePending()) return;
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    if (!pad) return;
    // Up and down, play and leave are the menu manager's; the rows change here.
    int32 direction = MultiplayerPressed(pad, "left") ? -1 : MultiplayerPressed(pad, "right") ? 1 : 0;
    bool repeated = false;
    if (direction == 0) {
        const int32 held = MultiplayerHeld(pad, "left") ? -1 : MultiplayerHeld(pad, "right") ? 1 : 0;
        if (held == 0) {
            m_repeat = kRepeatFirst;
        } else {
            m_repeat -= dt;
            if (m_repeat <= 0.0f) {
                direction = held;
                repeated = true;
            }
        }
    }
    if (direction != 0) {
        MoveSelection(direction);
        m_repeat = repeated ? kRepeatNext : kRepeatFirst;
    }
    if (MultiplayerPressed(pad, "select")) OnEditAction();
}

// ---- option texts -----------------------------------------------------------------------------

void VantrixMultiplayerMenu::UpdateHint() {
    const CardMultiplayerSettings& settings = Settings();
    m_hintShown = (m_selected == kItem_Player1Deck && (settings.deckChoice[0] == 0 || settings.deckChoice[0] == 1)) ||
                  (m_selected == kItem_Player2Deck && (settings.deckChoice[1] == 0 || settings.deckChoice[1] == 1));
    std::snprintf(m_texts[kText_DeckHint], sizeof(m_texts[0]), "%s", m_hintShown ? Text("info_deck") : "");
    ShowText(kText_DeckHint);
}

void VantrixMultiplayerMenu::RefreshPlayer(int32 player) {
    CardMultiplayerSettings& settings = Settings();
    int32& choice = settings.deckChoice[player];
    if (choice > m_deckCount || choice < 0) choice = 0;
    char* name = m_texts[kText_P1Name + player];
    const size_t size = sizeof(m_texts[0]);
    const bool kingPortrait = g_sessionManager.IsFlagSet(kMultiplayerKingPortraitFlag) &&
                              SaveManager::GetSaveSlot().uPlayerType == kPlayerType_Zova;
    const bool japanese = g_sessionManager.IsJapanese();
    const char* own = DialogueManager::GetInstance().GetHeroPortrait(false, japanese, -1);
    if (choice == 0) {
        std::snprintf(name, size, "%s", MultiplayerOwnName());
        settings.speakerKey[player] = tbHash::HashString(kMultiplayerOwnSpeaker);
        // The own deck is played by the hero as the slot dresses them.
        const SaveData& slot = SaveManager::GetSaveSlot();
        settings.palette[player] =
            kingPortrait ? kMultiplayerPaletteRandom
                         : HeroTypeDefs::GetPaletteIndex(slot.uPlayerType, slot.uPlayerArmor, 0, true, -1);
        ShowPortrait(player, own, kingPortrait ? -1 : settings.palette[player]);
    } else if (choice == 1) {
        std::snprintf(name, size, "%s %s", MultiplayerOwnName(), "2");
        settings.speakerKey[player] = tbHash::HashString(kMultiplayerOwnSpeaker);
        settings.palette[player] = kMultiplayerPaletteSecondDeck;
        ShowPortrait(player, own, kMultiplayerPaletteSecondDeck);
    } else if (choice == m_deckCount) {
        std::snprintf(name, size, "%s", Text(kMultiplayerRandomName));
        ShowPortrait(player, kMultiplayerRandomPortrait, -1);
    } else {
        const CardBattleRecord* battle = MultiplayerBattle(m_decks[choice]);
        const uint32 key = battle ? battle->speakerKey : 0u;
        const DialogueSpeaker* row = key ? MultiplayerSpeaker(key) : nullptr;
        std::snprintf(name, size, "%s", row && row->displayName ? row->displayName : battle ? battle->GetName() : "?");
        settings.speakerKey[player] = key;
        const char* portrait = row ? row->portrait : nullptr;
        ShowPortrait(player, japanese ? DialogueManager::GetJapanesePortrait(portrait) : portrait, -1);
    }
    ShowText(kText_P1Name + player);
}

void VantrixMultiplayerMenu::RefreshOptions(int32 item) {
    const bool all = item < 0;
    if (all || item == kItem_Player1Deck) RefreshPlayer(0);
    if (all || item == kItem_Player2Deck) RefreshPlayer(1);
    UpdateHint();
    CardMultiplayerSettings& settings = Settings();
    if (settings.theme > m_themeCount || settings.theme < 0) settings.theme = 0;
    if (settings.board > kRandomBoard || settings.board < 0) settings.board = 0;
    const size_t size = sizeof(m_texts[0]);
    if (all || item == kItem_Board || item == kItem_Theme) {
        if (ChosenTheme() == kThemeCardia)
            std::snprintf(m_texts[kText_Board], size, "%s: %i", Text("credits_stats_stage"), 1);
        else if (settings.board == kRandomBoard)
            std::snprintf(m_texts[kText_Board], size, "%s: %s", Text("credits_stats_stage"),
                          Text(kMultiplayerRandomName));
        else
            std::snprintf(m_texts[kText_Board], size, "%s: %i", Text("credits_stats_stage"), settings.board);
        ShowText(kText_Board);
    }
    if (all || item == kItem_Theme) {
        const int32 theme = ChosenTheme();
        TB_ASSERT(theme < int32(TB_ARRAY_SIZE(kMultiplayerLocations)),
                  "m_rThemeList[ g_sessionManager.RefCardMultiplayer().theme] < TB_ARRAY_SIZE( sLocationNames )");
        std::snprintf(m_texts[kText_Theme], size, "%s %s", Text("deck_info_crystal_location"),
                      Text(theme < 0 ? kMultiplayerRandomName : kMultiplayerLocations[theme]));
        ShowText(kText_Theme);
    }
    if (all) {
        m_optionsBuilt = true;
        m_quietSelection = true;
    }
}

void VantrixMultiplayerMenu::ShowPortrait(int32 player, const char* path, int32 palette) {
    m_portraitPaths[player] = path;
    if (tbAnimComponent*& old = m_portraits[player]) {
        RemoveComponent(old);
        delete old;
        old = nullptr;
    }
    tbMenuItem* place = m_menu ? m_menu->FindItemByName(kMultiplayerPortraitNames[player]) : nullptr;
    if (!place || !path || !*path) return;
    tbAnimComponent* anim = MenuAnim::Make(&passMenu, path, "Default", place->GetVisualPosition());
    MenuAnim::SetPalette(anim, palette);
    anim->SetVisible(true);
    AddComponent(anim, true);
    m_portraits[player] = anim;
}

void VantrixMultiplayerMenu::ShowText(int32 index) {
    tbTextComponent* text = m_textViews[index];
    if (!text) return;
    text->SetText(m_texts[index][0] ? m_texts[index] : " ");
    uint32 colour = kMultiplayerHeaderColour;
    if (index == kText_P1Name || index == kText_P2Name) colour = kMultiplayerColour[index - kText_P1Name];
    if (index == kText_Board && ChosenTheme() == kThemeCardia) colour = kMultiplayerGreyColour;
    text->SetColor(colour);
    text->Relayout();
}

// ---- the match --------------------------------------------------------------------------------

CardMatchParams VantrixMultiplayerMenu::BuildMatchParams() {
    CardMultiplayerSettings& settings = Settings();
    CardMatchParams params;
    params.battleIndex = CardMatchParams::kBattleTwoPlayer;
    params.sideController[0] = 0;
    params.sideController[1] = 0;
    params.ownerLeaves = true;
    params.boardIndex = MatchBoard();
    tbLog("Freeplay Battle\n");
    tbLog("Theme: %i[%i]\n", ChosenTheme(), settings.theme);
    tbLog("Board: %i\n", params.boardIndex);
    const SaveData& slot = SaveManager::GetSaveSlot();
    for (int32 p = 0; p < 2; ++p) {
        int32 k = settings.deckChoice[p];
        if (k == m_deckCount) {
            settings.palette[p] = kMultiplayerPaletteRandom;
            k = int32(tbRandom::Next() % uint32(m_deckCount));
            if (k <= 1) {
                settings.speakerKey[p] = tbHash::HashString(kMultiplayerOwnSpeaker);
                if (k == 1) settings.palette[p] = kMultiplayerPaletteSecondDeck;
            } else {
                const CardBattleRecord* battle = MultiplayerBattle(m_decks[k]);
                settings.speakerKey[p] = battle ? battle->speakerKey : 0u;
            }
        }
        const bool session = k == 1 && settings.sessionDeckValid;
        const CardBattleRecord* battle = k > 1 ? MultiplayerBattle(m_decks[k]) : nullptr;
        const CardDeckRecord* deck = battle ? &battle->GetOpponentDeck() : nullptr;
        tbLog("Deck%i: %i {", p, k);
        for (int32 i = 0; i < kCardDeckSize; ++i) {
            int32 card = 0;
            if (k <= 1)
                card = int32(session ? settings.sessionDeck[i] : slot.rCardsDeck[i]);
            else if (deck)
                card = deck->cards[i];
            params.decks[p][i] = card;
            tbLog("%i,", card);
        }
        tbLog("}\n");
    }
    return params;
}

void VantrixMultiplayerMenu::StartMatch() {
    if (m_match) return;
    const CardMatchParams params = BuildMatchParams();
    m_match = new CardGameManager(params);
    AddComponent(m_match, true);
}
