#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "scene/tbActorRef.h"
#include "scene/tbComponentContainer.h"
#include "versus/BattleHudPlate.h"

class CombatCore;
class EnemyEntity;
class HealthHUD;
class btPlayer;
class gkEnvPlayer;
class tbAnimComponent;
class tbAnimInstanced;
class tbTextComponent;
class tbTexture;

/// The plate of one fighter at the top of a versus match: name tag, portrait on a coloured back,
/// health bubbles, stock, the treasure mode's gem count, the leader's crown and, while the
/// fighter is down, its respawn countdown or the prompt to take a life from a team-mate. It
/// reads its fighter every frame; once the fighter goes it lets go of it and shows nothing more.
/// The boss form stands for the versus story's giant mirror: its name, portrait, a full row of
/// bubbles and the score at its colour, in the third column.
class btPlayerHUD : public BattleHudPlate, public tbComponentContainer {
public:
    static constexpr f32 kShakeTime = 0.25f;
    static constexpr f32 kGemFlashTime = 0.5f;
    static constexpr int32 kGemCap = 99999;
    /// The countdown shows from this many seconds before the fighter is back.
    static constexpr f32 kRespawnShown = 4.0f;
    static constexpr uint32 kWhite = 0xFFFFFFFFu;
    static constexpr uint32 kStockBlinkColor = 0xFF0038FCu;
    static constexpr int32 kBubblePalette = 336;
    static constexpr int32 kBubbleLowPalette = 38;
    static constexpr int32 kGemGainPalette = 75;
    static constexpr int32 kGemLossPalette = 458;
    static constexpr const char* kBattleBundle = "HUD/HUD_battle.anb";
    static constexpr const char* kHudBundle = "HUD/HUD.anb";
    /// The boss form's colour index, back and portrait palettes, portrait and its shift right.
    static constexpr int32 kBossColorIndex = 2;
    static constexpr int32 kBossBackPalette = 1062;
    static constexpr int32 kBossPortraitPalette = 1097;
    static constexpr const char* kBossPortrait = "dialogue/charPortraitGigaMirror1.anb";
    static constexpr f32 kBossShift = 3.0f;

    /// Where the plates' row starts and how its columns are spaced, by game width and height and
    /// the number of joined players.
    struct Row {
        f32 x, y, z, step, gap;
    };
    static Row GetRow(int32 width, int32 height, int32 joined);
    /// The column of a plate: `fightLayout` in the targets mode or a fight-banner match, where the
    /// boss takes column 2; `lowerPlaying` whether a slot below this one plays.
    static int32 GetColumn(bool fightLayout, bool boss, int32 slot, int32 joined, bool lowerPlaying);
    /// The plate's x in `column`; past the left half it crosses the centre gap and is snapped to
    /// the pixel grid of `pixelsPerUnit`.
    static f32 GetColumnX(const Row& row, int32 column, int32 joined, f32 pixelsPerUnit);
    /// One frame of a counter moving toward `target`: down at once, up by 1111, 111, 11 or 1 as it
    /// is more than 10000, 1000, 100 or 0 short.
    static int32 StepCounter(int32 counted, int32 target);
    /// The number the respawn countdown shows with `timeLeft` seconds to go, 0 when none shows.
    static int32 GetRespawnNumber(f32 timeLeft);
    /// The plate of a joining fighter; null for anything but a versus fighter.
    static BattleHudPlate* Create(gkEnvPlayer* player, int32 slot, uint32 nameColor);

    btPlayerHUD(btPlayer* player, int32 slot, uint32 nameColor);
    /// The boss form.
    btPlayerHUD(EnemyEntity* boss, uint32 nameColor);
    ~btPlayerHUD() override;

    void Update(float dt) override;
    void OnHit() override { m_shakeTimer = kShakeTime; }
    void FlashGems(bool gained) override {
        m_gemFlashTimer = kGemFlashTime;
        m_gemFlashGain = gained;
    }
    void SetPortrait(const char* path) override;
    /// Places every element at the base position plus the offset.
    void UpdateLayout(f32 dx, f32 dy, f32 dz);
    /// The lives the slot plays the match on (the match's own count, with what team-mates gave
    /// and took) less the lives lost; 0 without a fighter or a stock.
    int32 GetStockLeft() const;
    /// The match deals this plate's slot a stock (any slot's, for the boss plate).
    bool IsStockMatch() const;
    /// The score of the fighter's team; 0 without a fighter.
    int32 GetTeamScore() const;

    btPlayer* GetFighter() const;
    /// The boss of a boss plate (null for a fighter's plate or once the boss went).
    EnemyEntity* GetBoss() const;
    bool IsBossPlate() const { return m_bossForm; }
    /// The boss's largest health as the plate recorded it (its bubbles show 20 whatever it is).
    int32 GetMaxHealth() const { return m_maxHealth; }
    int32 GetColorIndex() const { return m_colorIndex; }
    f32 GetBaseX() const { return m_x; }
    f32 GetBaseY() const { return m_y; }
    int32 GetColumn() const { return m_column; }
    int32 GetGemShown() const { return m_gemDrawn; }
    f32 GetShakeTimer() const { return m_shakeTimer; }
    f32 GetGemFlashTimer() const { return m_gemFlashTimer; }
    int32 GetBubblePalette() const { return m_bubblePalette; }
    f32 GetBubbleFlash() const { return m_bubbleFlash; }
    int32 GetGemIconPalette() const { return m_gemIconPalette; }
    int32 GetBackPalette() const { return m_backPalette; }
    bool IsBackCycling() const { return m_backCycling; }
    bool IsPortraitDefeated() const { return m_portraitDefeated; }
    const char* GetPortraitPath() const { return m_portraitPath; }
    tbAnimComponent* GetPortrait() const { return m_portrait; }
    tbTextComponent* GetNameText() const { return m_nameText; }
    tbTextComponent* GetStockText() const { return m_stockText; }
    tbTextComponent* GetGemText() const { return m_gemText; }
    tbTextComponent* GetRespawnText() const { return m_respawnText; }
    tbAnimComponent* GetCrownIcon() const { return m_crownIcon; }
    tbAnimComponent* GetGemIcon() const { return m_gemIcon; }
    tbAnimComponent* GetBack() const { return m_back; }
    HealthHUD* GetHealth() const { return m_health; }
    uint32 GetStockColor() const { return m_stockColor; }

private:
    void Init();
    /// An instanced renderer of `bundle`, added to the plate; null when the bundle cannot draw.
    tbAnimInstanced* MakeRenderer(const char* bundle);
    /// Seats the plate in its row's column for the game's size and the joined players.
    void PlaceInRow();
    void MakeNameAndStock();
    /// The gem icon, the coloured back, the crown and the portrait on its palette.
    void MakeBackAndPortrait();
    /// The health bubbles: the fighter's own, or the boss's full row.
    void MakeHealth();
    void HideAll();
    const char* String(const char* key) const;
    tbTextComponent* MakeText(const char* text, uint32 colour, uint32 align, bool visible);
    tbAnimComponent* MakeAnim(const char* path, const char* sequence, bool visible);
    void SetAnimPalette(tbAnimComponent* anim, int32 palette);
    void SetNameTag();
    void UpdateStock(btPlayer* fighter);
    void UpdateDownTexts(btPlayer* fighter);
    void UpdateBack(btPlayer* fighter, f32 dt);
    void UpdateShake(btPlayer* fighter, f32 dt);
    void UpdatePortraitPalette(const CombatCore& core);
    bool IsTreasure() const;

    tbStringTable m_strings;
    tbActorRef m_fighter;
    tbActorRef m_boss;
    bool m_bossForm = false;
    int32 m_slot;
    uint32 m_nameColor;
    tbAnimInstanced* m_hudRenderer = nullptr;
    tbAnimInstanced* m_battleRenderer = nullptr;
    tbTextComponent* m_nameText = nullptr;
    tbTextComponent* m_stockText = nullptr;
    tbTextComponent* m_gemText = nullptr;
    tbTextComponent* m_respawnText = nullptr;
    int32 m_stockDrawn = 0;
    int32 m_gemDrawn = -1;
    int32 m_gemCounted = 0;
    tbAnimComponent* m_gemIcon = nullptr;
    tbAnimComponent* m_portrait = nullptr;
    tbAnimComponent* m_back = nullptr;
    tbAnimComponent* m_crownIcon = nullptr;
    HealthHUD* m_health = nullptr;
    int32 m_colorIndex = 0;
    uint32 m_slotColor = kWhite;
    uint32 m_stockColor = kWhite;
    f32 m_x = 0.0f, m_y = 0.0f, m_z = 0.0f;
    int32 m_column = 0;
    int32 m_joined = 0;
    f32 m_shakeTimer = 0.0f;
    f32 m_gemFlashTimer = 0.0f;
    bool m_gemFlashGain = true;
    int32 m_maxHealth = 0;
    int32 m_bubblePalette = kBubblePalette;
    f32 m_bubbleFlash = 0.0f;
    int32 m_gemIconPalette = kBubblePalette;
    int32 m_backPalette = 0;
    f32 m_backPhase = 0.0f;
    bool m_backCycling = false;
    bool m_portraitDefeated = false;
    const char* m_portraitPath = nullptr;
    const tbTexture* m_portraitPalette = nullptr;
    tbTexture* m_defeatedPalette = nullptr;
};
