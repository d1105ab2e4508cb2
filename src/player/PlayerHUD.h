#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "framework/gkEnvHud.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponentContainer.h"
#include "sound/tbSoundComponent.h"

class HealthHUD;
class MeterHUD;
class Player;
class tbAnimComponent;
class tbAnimInstanced;
class tbComponent;
class gkTimerSource;
class tbTextComponent;
struct SaveData;

/// The HUD of one player: health bubbles (or the reaper's health meter), the magic counter or
/// meter, money, the collectable and lives counters, a target's health bar, the clock, the border
/// with its per-language caption and the co-op revive text. It reads its hero every frame and
/// moves the read-outs toward the hero's values. The first player's HUD owns the pause menu.
class PlayerHUD : public gkEnvHud, public tbComponentContainer {
public:
    enum Kind : int32 { kKind_Normal = 0, kKind_Battleground = 1, kKind_Coop = 7 };
    enum Mode : int32 {
        kMode_FirstHero = 0,
        kMode_Arena = 1,
        kMode_Alchemist = 2,
        kMode_Reaper = 3,
        kMode_ReaperPlus = 4,
        kMode_King = 5,
        kMode_KingPlus = 6,
        kMode_Coop = 7,
    };
    static constexpr int32 kMoneySound = 86;
    static constexpr int32 kMoneyDoneSound = 87;
    static constexpr int32 kFancyAbility = 218;
    static constexpr int32 kNoRelic = 38;
    static constexpr int32 kMagicCap = 200;
    static constexpr int32 kMoneyCap = 99999;
    static constexpr int32 kCounterCap = 999;
    static constexpr uint32 kKingColor = 0xff00b8fcu;
    static constexpr const char* kBundle = "HUD/HUD.anb";
    static constexpr const char* kStrings = "loctext/menus.stb";
    static constexpr const char* kFont = "fonts/pressStart_8.fnt";

    /// `slot` above 0 makes the second co-op or arena HUD: shifted right, without border or menus.
    PlayerHUD(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot);
    ~PlayerHUD() override;

    void Update(f32 dt) override;
    void Refresh() override { ++m_refreshCount; }
    void SetTarget(gkEnvPlayer* player) override;
    void StartRunTimer(f32 seconds) override;
    /// A challenge with a time limit shows its remaining time on the clock.
    void SetChallengeManager(gkEnvChallenge* manager) override;
    void EnterDemoDisplay() override { m_demoDisplay = true; }
    void SetFrozen(bool frozen) override { m_frozen = frozen; }
    void SetDisplayFlags(bool hidden, bool frozen) override;
    bool IsHidden() const { return m_hidden; }
    void SetShift(const tbVector3& shift) override;
    bool IsFrozen() const { return m_frozen; }
    const tbVector3& GetShift() const { return m_shift; }
    /// One item information prompt at a time: a request while one is open is dropped.
    bool HasPromptOpen() const override { return m_itemPrompt != nullptr; }
    void ShowItemInfoPrompt(int32 itemType, f32 delay) override;
    tbComponent* GetItemPrompt() const { return m_itemPrompt; }

    /// Re-lays out the texts and the caption when the platform language changed.
    void CheckLanguage();
    void RefreshLanguage();
    void SnapMoney();
    void SetHealthTarget(tbActor* target);
    void ClearHealthTarget() { SetHealthTarget(nullptr); }
    /// The rate value of the target's health bar: a boss sets 0.4 as it binds the bar and 1.0
    /// as its fight starts. The bar keeps it.
    void SetHealthTargetRate(f32 rate) { m_healthTargetRate = rate; }
    f32 GetHealthTargetRate() const { return m_healthTargetRate; }
    void SnapHealth();
    void SetHealthBonus(int32 count);
    bool IsHealthSettled() const;
    void PlayHealthRefillEffect();
    void StartMoneyCountSound();
    void StopMoneyCountSound();
    /// Once only: the clock shows the source's elapsed time, and appears when the source runs.
    /// The source must outlive the HUD or be detached with `DetachTimerSource`.
    void AttachTimerSource(const gkTimerSource* source);
    void DetachTimerSource() { m_timerSource = nullptr; }
    void UpdateTimer(f32 spin);
    void UpdateRelicIcon(bool refresh);
    void UpdatePotionCount(bool refresh);
    void SetTextColorAll(uint32 colour);
    tbVector3 GetMagicMeterPosition(int32 value) const;
    void SetMagicMeterFlash(f32 seconds);

    /// The mode a HUD takes: a given arena or co-op mode wins; otherwise the slot's hero type and
    /// completed games choose (a reaper under a palette override keeps the first hero's HUD).
    static int32 ResolveMode(int32 given, const SaveData& slot, bool paletteOverride);
    static const char* GetBorderFile(int32 mode, bool croppedHeight);
    static const char* GetBorderSequence(bool croppedHeight, bool fancy);
    static const char* GetCaptionSequence(int32 language, bool fancy);
    /// The money shown next frame on the way from `shown` to `actual`.
    static int32 NextShownMoney(int32 shown, int32 actual);
    /// The potion counter's frame for the slot's potions, or -1 when it hides.
    static int32 GetPotionFrame(const SaveData& slot, int32 mode);
    /// The lives shown for the first player's multiplier word.
    static int32 LivesFor(int32 multiplier) { return multiplier < 2 ? 1 : multiplier / 2 + 1; }

    /// What the screen handed it last (a hero, or the vehicle that stands in for one).
    gkEnvPlayer* GetTarget() const { return m_target; }
    /// The hero shown; null once its actor went.
    Player* GetPlayer() const;
    int32 GetMode() const { return m_mode; }
    int32 GetKind() const { return m_kind; }
    bool IsSecond() const { return m_second; }
    bool IsFancy() const { return m_fancy != 0; }
    int32 GetLanguage() const { return m_language; }
    bool HasIntroDisplay() const { return m_introDisplay; }
    int32 GetSlot() const { return m_slot; }
    f32 GetRunTimer() const { return m_runTimer; }
    gkEnvChallenge* GetChallengeManager() const { return m_challenge; }
    bool IsInDemoDisplay() const { return m_demoDisplay; }
    int32 GetRefreshCount() const { return m_refreshCount; }
    int32 GetShownMoney() const { return m_shownMoney; }
    f32 GetFlashTime() const { return m_flashTime; }
    bool IsMoneySoundOn() const { return m_moneySoundOn != 0; }
    /// The first player's HUD owns the stage's pause menu (null without the menus).
    tbComponent* GetPauseMenu() const { return m_pauseMenu; }
    /// The first player's HUD owns the inventory too (null without the menus).
    tbComponent* GetInventoryMenu() const { return m_inventoryMenu; }
    HealthHUD* GetHealthBubbles() const { return m_healthBubbles; }
    HealthHUD* GetTargetHealth() const { return m_targetHealth; }
    MeterHUD* GetHealthMeter() const { return m_healthMeter; }
    MeterHUD* GetMagicMeter() const { return m_magicMeter; }
    tbTextComponent* GetMagicText() const { return m_magicText; }
    tbTextComponent* GetMoneyText() const { return m_moneyText; }
    tbTextComponent* GetCollectText() const { return m_collectText; }
    tbTextComponent* GetLivesText() const { return m_livesText; }
    tbTextComponent* GetTimerText() const { return m_timerText; }
    tbTextComponent* GetReviveText() const { return m_reviveText; }
    tbTextComponent* GetStatText() const { return m_statText; }
    /// The mini-game counter's text (null until the session's counter first shows).
    tbTextComponent* GetCounterText() const { return m_counterText; }
    tbAnimComponent* GetBorder() const { return m_border; }
    tbAnimComponent* GetBorderCaption() const { return m_borderCaption; }
    tbAnimComponent* GetPotionCount() const { return m_potionCount; }
    tbAnimComponent* GetClockIcon() const { return m_clockIcon; }
    const char* GetBorderPath() const { return m_borderPath; }
    /// The icon beside the magic counter keeps what it is told: the relic it shows (or, for the
    /// item icon, the item), whether it shows and where.
    int32 GetRelicShown() const { return m_relicShown; }
    bool IsRelicIconVisible() const { return m_relicVisible; }
    const tbVector3& GetRelicIconPosition() const { return m_relicPosition; }
    int32 GetItemShown() const { return m_itemShown; }
    bool IsItemIconVisible() const { return m_itemVisible; }
    bool IsArenaGemLit(int32 gem) const { return gem >= 0 && gem < kArenaGems && m_arenaGems[gem] != 0; }
    tbAnimInstanced* GetIcons() const { return m_icons; }

private:
    static constexpr int32 kArenaGems = 5;

    tbTextComponent* MakeText(const char* text, const tbVector3& at, bool visible);
    tbAnimComponent* MakeAnim(const char* path, const char* sequence, const tbVector3& at, bool visible);
    void Build();
    void BuildBorder();
    void PlaceElements(f32 shift, bool cropped);
    void BuildHealth(f32 shift);
    void BuildArena(const tbVector3& screenOffset);
    void UpdateMiniGameCounter(f32 dt);
    void UpdateMagic();
    void UpdateLives(f32 dt);
    void UpdateMoney();
    void UpdateItemPrompt(f32 dt);
    /// Turns the read-out off or on; answers whether it was showing. Anything else is left alone.
    static bool SetReadOutVisible(tbComponent* c, bool visible);
    void HideReadOuts(const tbComponentContainer& container);
    /// Whether the world updates `menu` this frame as the pause component it holds play for.
    static bool IsRunByWorld(const tbComponent* menu);
    /// Updates one of the menus this HUD owns, unless the world updates it this frame.
    static void UpdateMenu(tbComponent* menu, f32 dt);
    void UpdateModeRow(Player* hero);
    void UpdateReviveBlink(Player* hero, f32 dt);
    const char* String(const char* key) const;

    gkEnvPlayer* m_target;
    tbActorRef m_player;
    int32 m_kind;
    int32 m_mode = kMode_FirstHero;
    bool m_introDisplay;
    bool m_second;
    int32 m_slot;
    f32 m_runTimer = 0.0f;
    gkEnvChallenge* m_challenge = nullptr;
    bool m_demoDisplay = false;
    bool m_frozen = false;
    bool m_hidden = false;
    /// The read-outs the hidden flag turned off, to be shown again when it clears.
    std::vector<tbComponent*> m_hiddenParts;
    tbVector3 m_shift;
    int32 m_refreshCount = 0;
    tbComponent* m_pauseMenu = nullptr;
    tbComponent* m_inventoryMenu = nullptr;
    tbComponent* m_itemPrompt = nullptr;

    tbStringTable m_strings;
    int32 m_language = -1;
    f32 m_flashTime = 0.0f;
    tbAnimInstanced* m_icons = nullptr;
    HealthHUD* m_healthBubbles = nullptr;
    MeterHUD* m_healthMeter = nullptr;
    HealthHUD* m_targetHealth = nullptr;
    f32 m_healthTargetRate = 1.0f;
    MeterHUD* m_magicMeter = nullptr;
    tbTextComponent* m_magicText = nullptr;
    tbTextComponent* m_moneyText = nullptr;
    tbTextComponent* m_collectText = nullptr;
    tbTextComponent* m_livesText = nullptr;
    tbTextComponent* m_timerText = nullptr;
    tbTextComponent* m_reviveText = nullptr;
    tbTextComponent* m_statText = nullptr;
    int32 m_shownMoney = 0;
    uint8 m_snapMoney = 1;
    int32 m_relicShown = -1;
    bool m_relicVisible = true;
    tbVector3 m_relicPosition;
    int32 m_itemShown = -1;
    bool m_itemVisible = false;
    int32 m_lastMaxHealth = 0;
    tbSoundComponent m_sound;
    uint8 m_moneySoundOn = 0;
    tbAnimComponent* m_border = nullptr;
    tbAnimComponent* m_borderCaption = nullptr;
    const char* m_borderPath = nullptr;
    tbAnimComponent* m_clockIcon = nullptr;
    /// Clock: 0 counts the run timer down, above 0 a time limit, below 0 the play time.
    f32 m_timerMode = 0.0f;
    f32 m_countdownElapsed = 0.0f;
    const gkTimerSource* m_timerSource = nullptr;
    bool m_timerSourceAttached = false;
    tbTextComponent* m_counterText = nullptr;
    uint8 m_counterShown = 0;
    uint8 m_counterBlinks = 0;
    f32 m_counterBlinkTime = 0.0f;
    tbAnimComponent* m_potionCount = nullptr;
    uint32 m_textColor = 0xffffffffu;
    uint32 m_highlightColor = 0xfffcc038u;
    uint8 m_paletteOverride = 0;
    uint8 m_fancy = 0;
    uint8 m_colorCoded = 1;
    int32 m_lastLives = 0;
    f32 m_livesFlashTime = 0.0f;
    f32 m_livesFlashDir = 0.0f;
    f32 m_reviveBlinkTime = 0.0f;
    uint8 m_reviveBlinkOn = 0;
    uint8 m_arenaGems[kArenaGems] = {};
    int32 m_arenaGemInstances[kArenaGems] = {-1, -1, -1, -1, -1};
};
