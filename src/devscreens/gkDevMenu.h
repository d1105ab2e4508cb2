#pragma once

#include "core/tbTypes.h"
#include "ui/tbDevMenu.h"

class CardViewer;
class gkDevMenuBattleCharacter;
class gkDevMenuOption;
class tbTextComponent;

/// The game's developer menu: the engine's state tree with build information, save-slot
/// controls, hero, language and multiplayer options on the story page, and the versus set-up
/// on the battle page ("b" switches). Its settings join the engine's in "devmenu.bin".
class gkDevMenu : public tbDevMenu {
public:
    static constexpr int32 kBuildRevision = 1;
    static constexpr int32 kGameInfoWords = 10;
    static constexpr int32 kInputPlayers = 16;
    static constexpr int32 kNoSlot = 20;
    static constexpr uint32 kInfoColour = 0xffffff00u;
    static constexpr uint32 kCodeColour = 0xff0000ffu;
    enum Page : int32 { kPage_Story = 0, kPage_Battle = 1, kPage_Cards = 2 };

    gkDevMenu();
    ~gkDevMenu() override;

    void Update(float dt) override;
    void SaveSettings() override;
    const char* GetStateName(int32 state) override;

    /// The options take keys only while the search panel is closed.
    bool IsInputActive() const;
    void ShowPage(int32 page);
    /// Selects the previous (-1) or next (+1) save slot, with "no slot" between 19 and 0.
    void StepSlot(int32 direction);
    void RefreshSlotTexts();
    /// The card viewer page's viewer; null until the page is first shown.
    CardViewer* GetCardViewer() const { return m_cardViewer; }

    static int32 GetDisplay() { return s_display; }
    static void SetDisplay(int32 page) { s_display = page; }
    bool IsMultiplayer() const { return m_multiplayer != 0; }
    bool HasPlayerSetupChanged() const { return m_setupChanged; }
    const tbTextComponent* GetSlotText() const { return m_slotText; }
    const tbTextComponent* GetSlotInfo() const { return m_slotInfo; }
    const tbTextComponent* GetMultiplayerText() const { return m_multiplayerText; }
    gkDevMenuOption* GetLanguageOption() const { return m_language; }
    gkDevMenuOption* GetHeroOption() const { return m_hero; }
    gkDevMenuOption* GetCompanionOption() const { return m_companion; }
    gkDevMenuOption* GetBattleModeOption() const { return m_battleMode; }
    gkDevMenuBattleCharacter* GetBattleCharacter(int32 i) const { return m_battleCharacters[i]; }

    /// The game's keys of a read "devmenu.bin": the multiplayer flag, the page shown and the
    /// versus set-up, each taking its default (logged) when out of range.
    static void ReadGameKeys(tbFileSettings& settings, int32* multiplayer);
    /// A pinned boot's hero type (1 to 3) and its equipment words from the game information,
    /// given to a save slot that has no player yet.
    static void ApplyGameType(uint32 type, const f32* info);
    /// One game information value as an equipment word: below zero or not a number is 0, past
    /// the word's range the largest a float holds below it (0xFFFFFF00).
    static uint32 EquipmentWord(f32 info);

private:
    tbTextComponent* AddText(const char* text, uint32 colour, const tbVector3& position);
    void PlaceRight(tbTextComponent* text, f32 yPixels, f32 leftPixels);
    void BuildTexts();
    void RefreshMultiplayerText();
    void GiveStartingEquipment();
    void KeepInputSetup();
    void SetupSessionByFlag();

    static int32 s_display;

    int32 m_multiplayer = 0;
    bool m_setupChanged = false;
    tbTextComponent* m_help = nullptr;
    tbTextComponent* m_slotText = nullptr;
    tbTextComponent* m_slotInfo = nullptr;
    tbTextComponent* m_multiplayerText = nullptr;
    tbTextComponent* m_battleHelp = nullptr;
    gkDevMenuOption* m_language = nullptr;
    gkDevMenuOption* m_hero = nullptr;
    gkDevMenuOption* m_companion = nullptr;
    gkDevMenuOption* m_battleMode = nullptr;
    gkDevMenuBattleCharacter* m_battleCharacters[4] = {};
    bool m_hasKeptInput = false;
    int32 m_keptPlayerCount = 0;
    int32 m_keptChannel[kInputPlayers] = {};
    bool m_keptKeyboard[kInputPlayers] = {};
    CardViewer* m_cardViewer = nullptr;
};
