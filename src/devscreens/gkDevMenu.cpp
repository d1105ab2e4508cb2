#include "devscreens/gkDevMenu.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/tbGameFlow.h"
#include "cards/CardDataManager.h"
#include "cards/CardGameCard.h"
#include "cards/CardViewer.h"
#include "devscreens/gkDevMenuBattleCharacter.h"
#include "devscreens/gkDevMenuOption.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbDevMenuSearch.h"
#include "versus/BattleSettings.h"

namespace {

constexpr const char* kgkDevMenuFont = "fonts/04b_03_10.fnt";
constexpr const char* kFileHelp = "[]: File, del: Delete\nHome: Delete all";
constexpr const char* kBattleHelp = "#: Fwd        =# AI\nShift#: Back  -# Team\nCtrl#: Clear   /# Color";
constexpr const char* kKeyMultiplayer = "m_multiplayer";
constexpr const char* kKeyDisplay = "c_display";
constexpr const char* kKeySetup = "b_setup";
constexpr const char* kKeyMode = "b_mode";
constexpr int32 kgkDevMenuSlotCount = 20;
constexpr int32 kgkDevMenuHeroAlchemist = 1;
constexpr int32 kVersusStates[] = {341, 342};
constexpr f32 kRowPixels = 12.0f;
constexpr f32 kOptionGap = 2.8f;
constexpr f32 kBattleX[] = {13.0f, 15.2f, 17.4f, 19.6f};
constexpr f32 kBattleY = -6.7f;

int32 gkDevMenuKey(int32 keycode) { return tbKeyboard::FindKeyForKeycode(keycode); }

bool Pressed(const tbController& pad, int32 keycode) {
    const int32 key = gkDevMenuKey(keycode);
    return key >= 0 && pad.GetKeyDown(key) != 0.0f;
}

bool IsVersusState(int32 state) {
    if (state < 0 || state >= kGameStateCount) return false;
    if (g_gameStates[state].screenMode == kScreenMode_Battle) return true;
    for (int32 s : kVersusStates)
        if (s == state) return true;
    return false;
}

}  // namespace

int32 gkDevMenu::s_display = gkDevMenu::kPage_Story;

gkDevMenu::gkDevMenu() {
    if (tbGameFlow::GetPreviousState() == tbGameFlow::kGameStateNone) ApplyGameType(GetGameType(), GetGameInfo());
    ReadGameKeys(GetSettings(), &m_multiplayer);
    g_sessionManager.ClearCheckpoint();
    BuildTexts();
    if (m_multiplayer == 1) m_setupChanged = true;
    // A state that set up a session of its own (the two-player challenge, the versus title)
    // leaves it behind; the states entered from here get the one-player session the flag asks
    // for, as they would after any other state.
    const bool versus = IsVersusState(tbGameFlow::GetPreviousState());
    if (!versus && (g_sessionManager.GetPlayerCount() != 1 || g_sessionManager.IsCoop())) m_setupChanged = true;
    if (m_setupChanged) {
        PlayerUtil::SetupSinglePlayerSession();
    } else if (versus) {
        KeepInputSetup();
        PlayerUtil::SetupSinglePlayerSession();
    }
    g_saveManager.ApplyInputConfigAll();
    ShowPage(s_display);
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised()) {
        for (int32 i = 0; i < sound.GetSceneCount(); ++i) {
            tbSoundScene* scene = sound.GetScene(i);
            if (scene->IsPaused()) scene->SetPaused(false);
            scene->StopAll(true);
        }
    }
}

gkDevMenu::~gkDevMenu() {
    SaveSettings();
    const int32 next = tbGameFlow::GetNextState();
    if (IsVersusState(next)) {
        if (m_setupChanged) {
            SetupSessionByFlag();
        } else if (m_hasKeptInput) {
            PlayerUtil::SetupCoopSession();
            g_sessionManager.SetPlayerCount(m_keptPlayerCount);
            for (int32 i = 0; i < kInputPlayers; ++i) {
                tbInput::SetPlayerChannel(i, m_keptChannel[i]);
                tbController* pad = m_keptKeyboard[i] ? tbInput::GetController(m_keptChannel[i]) : nullptr;
                if (pad && tbKeyboard::Exists()) pad->SetKeyboard(tbKeyboard::GetInstance());
            }
        }
    } else if (m_setupChanged || m_hasKeptInput) {
        SetupSessionByFlag();
    }
    m_setupChanged = false;
    g_saveManager.ApplyInputConfigAll();
}

namespace {

// The file is the user's: a value out of range takes its default, and the log says so.
int32 ReadKeyInRange(tbFileSettings& settings, const char* key, int32 fallback, int32 low, int32 high) {
    const int32 value = settings.GetInt(key, fallback);
    if (value >= low && value <= high) return value;
    tbLog("devmenu: %s of %i is not in %i..%i; now %i\n", key, value, low, high, fallback);
    return fallback;
}

}  // namespace

void gkDevMenu::ApplyGameType(uint32 type, const f32* info) {
    if (type < 1 || type > 3 || g_saveSlot.m_rPlayerName[0] != '\0') return;
    g_saveSlot.uPlayerType = type;
    g_sessionManager.SetPlayersHero();
    if (g_saveManager.HasActiveSlot() && type == uint32(kgkDevMenuHeroAlchemist))
        HeroTypeDefs::GiveAlchemistStartItemsTo(int32(g_saveManager.GetActiveSlotIndex()));
    for (int32 i = 0; i < kGameInfoWords; ++i) g_saveSlot.rPlayerEquipment[i] = EquipmentWord(info[i]);
}

uint32 gkDevMenu::EquipmentWord(f32 info) {
    // The file is the user's: a number past what a word holds would not convert.
    if (!(info >= 0.0f)) return 0u;
    return info < 4294967040.0f ? uint32(info) : 0xFFFFFF00u;
}

void gkDevMenu::ReadGameKeys(tbFileSettings& settings, int32* multiplayer) {
    *multiplayer = ReadKeyInRange(settings, kKeyMultiplayer, 0, 0, 1);
    const int32 display = settings.GetInt(kKeyDisplay, s_display);
    if (display == kPage_Story || display == kPage_Battle) {
        s_display = display;
    } else {
        tbLog("devmenu: %s of %i names no page; now %i\n", kKeyDisplay, display, s_display);
    }
    if (!settings.GetBool(kKeySetup, false)) return;
    BattleSettings::SetMode(ReadKeyInRange(settings, kKeyMode, 0, 0, BattleSettings::kModeCount - 1));
    for (int32 i = 0; i < BattleSettings::kDevMenuSlotCount; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "b_char%i", i);
        BattleSettings::SetSlotCharacter(
            i, ReadKeyInRange(settings, key, BattleSettings::kNoCharacter, BattleSettings::kNoCharacter,
                              BattleSettings::kCharacterCount - 1));
        std::snprintf(key, sizeof(key), "b_charAI%i", i);
        BattleSettings::SetSlotComputerLevel(i, ReadKeyInRange(settings, key, 0, 0, BattleSettings::kMaxComputerLevel));
    }
}

void gkDevMenu::SaveSettings() {
    tbFileSettings& settings = GetSettings();
    settings.SetInt(kKeyMultiplayer, m_multiplayer);
    settings.SetInt(kKeyDisplay, s_display);
    bool setup = false;
    for (int32 i = 0; i < BattleSettings::kDevMenuSlotCount; ++i)
        if (BattleSettings::GetSlot(i)->character >= 0) setup = true;
    settings.SetBool(kKeySetup, setup);
    settings.SetInt(kKeyMode, BattleSettings::GetMode());
    for (int32 i = 0; i < BattleSettings::kDevMenuSlotCount; ++i) {
        const BattleSettings::Slot* slot = BattleSettings::GetSlot(i);
        char key[32];
        std::snprintf(key, sizeof(key), "b_char%i", i);
        settings.SetInt(key, setup ? slot->character : BattleSettings::kNoCharacter);
        std::snprintf(key, sizeof(key), "b_charAI%i", i);
        settings.SetInt(key, setup ? slot->computerLevel : 0);
    }
    tbDevMenu::SaveSettings();
}

const char* gkDevMenu::GetStateName(int32 state) {
    // The numbered card-match states are named after their battle while the card data is loaded.
    constexpr int32 kFirstMatchState = 385, kLastMatchState = 448, kBattleOffset = 384;
    if (state >= kFirstMatchState && state <= kLastMatchState && g_cardData.IsLoaded()) {
        const CardBattleRecord* battle = g_cardData.FindBattle(state - kBattleOffset);
        if (battle) return battle->GetName();
    }
    return tbDevMenu::GetStateName(state);
}

bool gkDevMenu::IsInputActive() const { return !(GetSearch() && GetSearch()->IsVisible()); }

tbTextComponent* gkDevMenu::AddText(const char* text, uint32 colour, const tbVector3& position) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(tbTextDef(&passHud, kgkDevMenuFont).Content(text).Colour(colour));
    label->SetPosition(position);
    AddComponent(label, true);
    return label;
}

void gkDevMenu::PlaceRight(tbTextComponent* text, f32 yPixels, f32 leftPixels) {
    f32 w, h;
    GetLogicalSize(&w, &h);
    text->Update(0.0f);
    // Widths are in units, ten pixels of the logical screen each.
    const f32 x = (w * 0.5f - text->GetTextWidth() * 10.0f - leftPixels) * 0.1f;
    text->SetPosition(tbVector3(x, (h * 0.5f - yPixels) * 0.1f, 0.0f));
}

void gkDevMenu::BuildTexts() {
    f32 w, h;
    GetLogicalSize(&w, &h);
    f32 y = 42.0f;
    PlaceRight(AddText("Build Info", kInfoColour, tbVector3()), y, 0.0f);
    char revision[32];
    std::snprintf(revision, sizeof(revision), "Revision: %i", kBuildRevision);
    PlaceRight(AddText(revision, 0xffffffffu, tbVector3()), y += kRowPixels, 0.0f);
    tbTextComponent* date = AddText(__DATE__, 0xffffffffu, tbVector3());
    PlaceRight(date, y += kRowPixels, 0.0f);
    const f32 dateLeft = (w * 0.5f - date->GetPosition().x * 10.0f) - date->GetTextWidth() * 10.0f;
    y += 2.0f * kRowPixels;
    m_help = AddText(kFileHelp, kInfoColour, tbVector3());
    PlaceRight(m_help, y, 0.0f);
    const f32 helpY = m_help->GetPosition().y;
    m_slotText = AddText("", 0xffffffffu, tbVector3());
    m_slotInfo = AddText("", 0xffffffffu, tbVector3());
    RefreshSlotTexts();
    PlaceRight(m_slotText, y += 20.0f, dateLeft + 4.0f);
    PlaceRight(m_slotInfo, y += kRowPixels, dateLeft + 4.0f);

    const f32 optionX = w * 0.05f - 0.4f;
    f32 optionY = (h * 0.5f - (y + 24.0f)) * 0.1f;
    m_language = new gkDevMenuOption(tbVector3(optionX, optionY, 0.0f), "<>: Language", "---");
    m_language->SetOwner(this);
    m_language->SetKind(gkDevMenuOption::kKind_Language);
    m_language->SetKeys(gkDevMenuKey(SDLK_PERIOD), gkDevMenuKey(SDLK_COMMA));
    m_language->SetButtons(4, gkDevMenuOption::kNoButton);
    m_language->ShowValue(tbPlatform::GetInstance().GetLanguage());
    AddComponent(m_language, true);
    optionY -= kOptionGap;
    m_hero = new gkDevMenuOption(tbVector3(optionX, optionY, 0.0f), "T: Character", "---");
    m_hero->SetOwner(this);
    m_hero->SetKind(gkDevMenuOption::kKind_Hero);
    m_hero->SetKeys(gkDevMenuKey(SDLK_t), gkDevMenuOption::kNoKey);
    m_hero->SetButtons(15, gkDevMenuOption::kNoButton);
    m_hero->ShowValue(int32(g_saveSlot.uPlayerType < 4 ? g_saveSlot.uPlayerType : 0));
    AddComponent(m_hero, true);
    optionY -= kOptionGap;
    m_companion = new gkDevMenuOption(tbVector3(optionX, optionY, 0.0f), "F: Companion", "---");
    m_companion->SetOwner(this);
    m_companion->SetKind(gkDevMenuOption::kKind_Companion);
    m_companion->SetKeys(gkDevMenuKey(SDLK_f), gkDevMenuOption::kNoKey);
    m_companion->ShowValue(g_sessionManager.GetCompanionCampaign());
    AddComponent(m_companion, true);
    optionY -= kOptionGap;
    m_multiplayerText = AddText("", kInfoColour, tbVector3(optionX, optionY, 0.0f));
    m_multiplayerText->SetAlignFlags(gkDevMenuOption::kLabelAlign);
    RefreshMultiplayerText();

    m_battleHelp = AddText(kBattleHelp, 0xffffffffu, tbVector3(optionX - 9.0f, -9.6f, 0.0f));
    m_battleMode = new gkDevMenuOption(tbVector3(optionX, helpY, 0.0f), "[]: Battle Mode", "---");
    m_battleMode->SetOwner(this);
    m_battleMode->SetKind(gkDevMenuOption::kKind_BattleMode);
    m_battleMode->SetKeys(gkDevMenuKey(SDLK_RIGHTBRACKET), gkDevMenuKey(SDLK_LEFTBRACKET));
    m_battleMode->ShowValue(BattleSettings::GetMode());
    AddComponent(m_battleMode, true);
    for (int32 i = 0; i < BattleSettings::kDevMenuSlotCount; ++i) {
        char label[8];
        std::snprintf(label, sizeof(label), "P%i", i + 1);
        m_battleCharacters[i] = new gkDevMenuBattleCharacter(tbVector3(kBattleX[i], kBattleY, 0.0f), label, "---", i);
        m_battleCharacters[i]->SetOwner(this);
        AddComponent(m_battleCharacters[i], true);
    }
}

void gkDevMenu::RefreshMultiplayerText() {
    m_multiplayerText->SetTextF("M: <f cn=white>%s</f>", m_multiplayer ? "Multiplayer" : "Singleplayer");
}

void gkDevMenu::RefreshSlotTexts() {
    const bool active = g_saveManager.HasActiveSlot();
    m_slotText->SetTextF("Slot: %i\n", int32(g_saveManager.GetActiveSlotIndex()) + 1);
    char info[96];
    if (!active)
        std::snprintf(info, sizeof(info), "-Debug-");
    else if (g_saveSlot.m_rPlayerName[0])
        std::snprintf(info, sizeof(info), "%.*s\n", int32(sizeof(g_saveSlot.m_rPlayerName)), g_saveSlot.m_rPlayerName);
    else
        std::snprintf(info, sizeof(info), "-Invalid-");
    // A forced hub scene is easy to forget: it shows on the slot line, in red.
    const int32 selector = g_sessionManager.GetDevSceneSelector();
    if (selector != 0) {
        const size_t used = std::strlen(info);
        std::snprintf(info + used, sizeof(info) - used, " CS: %i", selector);
    }
    m_slotInfo->SetText(info);
    m_slotInfo->SetColor(selector != 0 ? 0xff0000ffu : 0xffffffffu);
}

void gkDevMenu::ShowPage(int32 page) {
    s_display = (page == kPage_Battle || page == kPage_Cards) ? page : kPage_Story;
    const bool story = s_display == kPage_Story;
    const bool cards = s_display == kPage_Cards;
    if (cards && !m_cardViewer) {
        m_cardViewer = new CardViewer(&passHud);
        AddComponent(m_cardViewer, true);
        m_cardViewer->Open();
    }
    if (m_cardViewer) m_cardViewer->SetVisible(cards);
    m_help->SetVisible(story);
    m_slotText->SetVisible(story);
    m_slotInfo->SetVisible(story);
    m_multiplayerText->SetVisible(story);
    m_hero->SetVisible(story);
    m_hero->SetEnabled(story);
    m_companion->SetVisible(story);
    m_companion->SetEnabled(story);
    const bool battle = s_display == kPage_Battle;
    m_battleMode->SetVisible(battle);
    m_battleMode->SetEnabled(battle);
    m_battleHelp->SetVisible(battle);
    for (gkDevMenuBattleCharacter* option : m_battleCharacters) {
        option->SetVisible(battle);
        option->SetEnabled(battle);
    }
}

void gkDevMenu::StepSlot(int32 direction) {
    const uint32 hero = g_saveSlot.uPlayerType;
    int32 index = g_saveManager.HasActiveSlot() ? int32(g_saveManager.GetActiveSlotIndex()) : kNoSlot;
    index = ((index + direction) % (kgkDevMenuSlotCount + 1) + kgkDevMenuSlotCount + 1) % (kgkDevMenuSlotCount + 1);
    if (index == kNoSlot)
        g_saveManager.ClearActiveSlot();
    else
        g_saveManager.SetActiveSlot(uint32(index));
    if (index == kNoSlot || g_saveSlot.m_rPlayerName[0] == '\0') g_saveSlot.uPlayerType = hero;
    g_sessionManager.SetPlayersHero();
    m_hero->ShowValue(int32(g_saveSlot.uPlayerType < 4 ? g_saveSlot.uPlayerType : 0));
    RefreshSlotTexts();
}

void gkDevMenu::GiveStartingEquipment() {
    if (g_saveSlot.uPlayerType == uint32(kgkDevMenuHeroAlchemist)) HeroTypeDefs::GiveAlchemistStartItems(&g_saveSlot);
}

void gkDevMenu::KeepInputSetup() {
    m_hasKeptInput = true;
    m_keptPlayerCount = g_sessionManager.GetPlayerCount();
    for (int32 i = 0; i < kInputPlayers; ++i) {
        m_keptChannel[i] = tbInput::GetPlayerChannel(i);
        const tbController* pad = m_keptChannel[i] >= 0 ? tbInput::GetController(m_keptChannel[i]) : nullptr;
        m_keptKeyboard[i] = pad && pad->GetKeyboard() != nullptr;
    }
}

void gkDevMenu::SetupSessionByFlag() {
    if (m_multiplayer == 0) {
        PlayerUtil::SetupSinglePlayerSession();
        return;
    }
    PlayerUtil::SetupCoopSession();
    tbInput::SetPlayerChannel(0, 1);
    tbController* pad = tbInput::GetController(1);
    if (pad && tbKeyboard::Exists()) pad->SetKeyboard(tbKeyboard::GetInstance());
    tbInput::SetPlayerChannel(1, 0);
}

void gkDevMenu::Update(float dt) {
    tbDevMenu::Update(dt);
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad && IsInputActive()) {
        if (s_display == kPage_Story) {
            if (Pressed(*pad, SDLK_LEFTBRACKET))
                StepSlot(-1);
            else if (Pressed(*pad, SDLK_RIGHTBRACKET))
                StepSlot(1);
            if (Pressed(*pad, SDLK_DELETE)) {
                const uint32 hero = g_saveSlot.uPlayerType;
                g_saveSlot.Reset(false);
                g_saveSlot.uPlayerType = hero;
                g_sessionManager.SetPlayersHero();
                GiveStartingEquipment();
                g_saveManager.Save(true);
                RefreshSlotTexts();
            }
        }
        if (Pressed(*pad, SDLK_HOME)) {
            const uint32 hero = g_saveSlot.uPlayerType;
            g_saveManager.ResetAll();
            g_saveSlot.uPlayerType = hero;
            g_sessionManager.SetPlayersHero();
            GiveStartingEquipment();
            BattleSettings::Reset();
            g_saveManager.Save(true);
            m_battleMode->ShowValue(BattleSettings::GetMode());
            for (gkDevMenuBattleCharacter* option : m_battleCharacters) option->Refresh();
            RefreshSlotTexts();
        }
        if (Pressed(*pad, SDLK_m)) {
            m_multiplayer = m_multiplayer ? 0 : 1;
            m_setupChanged = true;
            RefreshMultiplayerText();
        }
        // Page Up and Page Down step the developer scene selector on either page.
        const int32 selectorStep = Pressed(*pad, SDLK_PAGEUP) ? 1 : (Pressed(*pad, SDLK_PAGEDOWN) ? -1 : 0);
        if (selectorStep != 0) {
            g_sessionManager.SetDevSceneSelector(std::max(0, g_sessionManager.GetDevSceneSelector() + selectorStep));
            RefreshSlotTexts();
        }
        if (Pressed(*pad, SDLK_b)) ShowPage(s_display == kPage_Story ? kPage_Battle : kPage_Story);
        // The card viewer: F5 opens and closes it, [ and ] step, F6 and F7 mirror.
        if (Pressed(*pad, SDLK_F5)) ShowPage(s_display == kPage_Cards ? kPage_Story : kPage_Cards);
        if (s_display == kPage_Cards && m_cardViewer) {
            if (Pressed(*pad, SDLK_LEFTBRACKET)) m_cardViewer->Step(-1);
            if (Pressed(*pad, SDLK_RIGHTBRACKET)) m_cardViewer->Step(1);
            if (Pressed(*pad, SDLK_F6)) m_cardViewer->ToggleMirror(CardGameCard::kFlag_MirrorV);
            if (Pressed(*pad, SDLK_F7)) m_cardViewer->ToggleMirror(CardGameCard::kFlag_MirrorH);
        }
    }
    SetGameType(g_saveSlot.uPlayerType);
}
