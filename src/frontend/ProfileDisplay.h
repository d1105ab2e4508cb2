#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class HealthHUD;
class ItemIcon;
class MeterHUD;
class tbAnimComponent;
class tbAnimInstanced;
struct tbVector3;
class tbTextComponent;
struct SaveData;

/// The file select's panel of a save file in use: its name, cleared and new game plus marks, the
/// cheat mark, health bubbles, magic (a number or the hero's meter), money, play time, the
/// collectable count, armour icons, the grid of the hero's relics, items, curios or decrees and
/// the hero's extra icons. It reads the slot records and changes nothing in them.
class ProfileDisplay : public tbComponentContainer, public tbComponent {
public:
    static constexpr int32 kArmorIconCount = 6;
    static constexpr int32 kGridIconMax = 64;
    static constexpr int32 kHealthInstances = 54;
    static constexpr uint32 kMarkColour = 0xFF0038FCu;
    static constexpr uint32 kFlashColour = 0xFF00188Cu;
    static constexpr f32 kFlashTime = 1.0f;

    /// What the health bubbles and the magic meter were given for the slot shown.
    struct Gauges {
        int32 maxHealth = 20;
        int32 healthStyle = 0;
        int32 extraHealth = 0;
        bool meterShown = false;
        int32 meterKind = 0;
        int32 meterBar = 0;
    };

    ProfileDisplay();
    ~ProfileDisplay() override;

    void Update(float dt) override;
    void SetVisible(bool visible);
    /// Fills the panel from save slot `index` (0 to 19); any other index shows nothing.
    void ShowSlot(int32 index);
    void FlashGamePlus() { m_flashTime = kFlashTime; }

    /// "%i:%02i:%02i" of a play time in seconds, hours capped at 999; a negative or unknown
    /// time shows 0:00:00.
    static void FormatPlayTime(f64 seconds, char* out, int32 size);
    static bool IsFileCleared(const SaveData& slot);

    bool IsShown() const { return m_visible; }
    int32 GetSlot() const { return m_slot; }
    const Gauges& GetGauges() const { return m_gauges; }
    tbTextComponent* GetNameText() const { return m_nameText; }
    tbTextComponent* GetClockText() const { return m_clockText; }
    tbTextComponent* GetMoneyText() const { return m_moneyText; }
    tbTextComponent* GetMagicText() const { return m_magicText; }
    tbTextComponent* GetCollectText() const { return m_collectText; }
    tbTextComponent* GetMoneyExtraText() const { return m_moneyExtraText; }
    tbTextComponent* GetClearedText() const { return m_clearedText; }
    tbTextComponent* GetGamePlusText() const { return m_gamePlusText; }
    tbAnimComponent* GetCheaterIcon() const { return m_pCheaterIcon; }
    tbAnimComponent* GetMagicIcon() const { return m_pMagicIcon; }
    ItemIcon* GetArmorIcon(int32 k) const { return m_rArmorIcons[k]; }
    tbAnimComponent* GetCollectIcon() const { return m_pCollectIcon; }
    tbAnimComponent* GetPortrait() const { return m_pPortrait; }
    tbTextComponent* GetMagicExtraText() const { return m_magicExtraText; }
    HealthHUD* GetHealth() const { return m_pHealth; }
    MeterHUD* GetMeter() const { return m_pMeter; }
    tbAnimComponent* GetExtraIcon(int32 which) const { return which == 0 ? m_pExtraIcon1 : m_pExtraIcon2; }
    int32 GetGridIconCount() const { return m_gridIconCount; }
    ItemIcon* GetGridIcon(int32 i) const { return (i >= 0 && i < m_gridIconCount) ? m_rGridIcons[i] : nullptr; }
    /// The grid icon showing `itemType`, or null.
    ItemIcon* FindGridIcon(int32 itemType) const;

private:
    tbTextComponent* MakeText(const char* text, f32 x, f32 y, f32 z);
    tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, f32 x, f32 y, f32 z);
    void FillArmorIcons(const SaveData& slot, int32 first, int32 last);
    ItemIcon* AddGridIcon(int32 itemType, const tbVector3& at, bool shown);
    void ClearGrid();
    void RemoveExtras();
    void SetCollectIcon(const char* bundle, const char* sequence, int32 loops, f32 x, f32 y);
    void ShowPortrait(const SaveData& s, uint32 hero, int32 index);
    void ShowFirstHero(const SaveData& s);
    void ShowAlchemist(const SaveData& s);
    void ShowReaper(const SaveData& s);
    void ShowKing(const SaveData& s);

    tbAnimComponent* m_pPortrait = nullptr;
    tbAnimComponent* m_pCheaterIcon = nullptr;
    tbAnimComponent* m_pMagicIcon = nullptr;
    tbAnimComponent* m_pMoneyIcon = nullptr;
    tbAnimComponent* m_pClockIcon = nullptr;
    tbAnimComponent* m_pCollectIcon = nullptr;
    tbTextComponent* m_nameText = nullptr;
    tbTextComponent* m_clearedText = nullptr;
    tbTextComponent* m_gamePlusText = nullptr;
    tbTextComponent* m_magicText = nullptr;
    tbTextComponent* m_magicExtraText = nullptr;
    tbTextComponent* m_moneyText = nullptr;
    tbTextComponent* m_moneyExtraText = nullptr;
    tbTextComponent* m_clockText = nullptr;
    tbTextComponent* m_collectText = nullptr;
    ItemIcon* m_rArmorIcons[kArmorIconCount] = {};
    ItemIcon* m_rGridIcons[kGridIconMax] = {};
    int32 m_gridIconCount = 0;
    tbAnimInstanced* m_pIconRenderer = nullptr;
    HealthHUD* m_pHealth = nullptr;
    MeterHUD* m_pMeter = nullptr;
    tbAnimComponent* m_pExtraIcon1 = nullptr;
    tbAnimComponent* m_pExtraIcon2 = nullptr;
    Gauges m_gauges;
    f32 m_flashTime = 0.0f;
    int32 m_slot = -1;
    bool m_visible = false;
};
