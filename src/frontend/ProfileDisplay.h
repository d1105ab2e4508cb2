#pragma once

#include "core/tbTypes.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"

class ItemIcon;
class tbAnimComponent;
class tbTextComponent;
struct SaveData;

/// The file select's panel of a save file in use: its name, cleared and new game plus marks, the
/// cheat mark, health, magic, money, play time, collectable count and armour icons. It reads the
/// slot records and changes nothing in them.
class ProfileDisplay : public tbComponentContainer, public tbComponent {
public:
    static constexpr int32 kArmorIconCount = 6;
    static constexpr uint32 kMarkColour = 0xFF0038FCu;
    static constexpr uint32 kFlashColour = 0xFF00188Cu;
    static constexpr f32 kFlashTime = 1.0f;

    /// The health bubbles and the magic meter: their values are kept, the bubbles and bars
    /// themselves are not drawn yet.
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

private:
    tbTextComponent* MakeText(const char* text, f32 x, f32 y, f32 z);
    tbAnimComponent* MakeAnim(const char* bundle, const char* sequence, f32 x, f32 y, f32 z);
    void FillArmorIcons(const SaveData& slot, int32 first, int32 last);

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
    Gauges m_gauges;
    f32 m_flashTime = 0.0f;
    int32 m_slot = -1;
    bool m_visible = false;
};
