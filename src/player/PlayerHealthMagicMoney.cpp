// The player's resources: health and its bonus, magic and relic costs, money with its numbers and
// banking, relics, equipment and the card collection entries.
#include "player/Player.h"

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/NumberEffect.h"
#include "framework/PlayerUtilHooks.h"
#include "framework/gkEnv.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "math/tbMathUtil.h"
#include "player/PlayerRules.h"

namespace {

// Effects.
/// The reaper campaign's stage whose banking plays a sound of its own instead of the count.
constexpr int32 kReaperBankStage = 22;
constexpr int32 kSound_ReaperBank = 87;
constexpr f32 kSpendNumberY = 1.2f;

// Session flags.
constexpr int32 kFlag_FreeMagic = 75;
constexpr int32 kFlag_HalfMagic = 76;
constexpr int32 kFlag_DoubleMagic = 77;
constexpr int32 kFlag_FreeRelicFirst = 6;

/// The magic cost of relics 1 to 12; relics of the later heroes cost nothing until they land.
constexpr int32 kRelicCosts[] = {0, 4, 8, 2, 6, 8, 6, 20, 4, 6, 6, 0, 0};

}  // namespace

// --- Resources ---------------------------------------------------------------------------------------

void Player::ApplyBattleItem(tbActor* source, int32 id, bool immediate, const tbVector3& position) {
    (void)source, (void)immediate, (void)position;
    tbLog("Player: battle item %d reaches no fighter\n", id);
}

void Player::Heal(int32 amount) {
    if (amount <= 0) return;
    g_sessionManager.GetPlayerRecord(0).m_conditions[10] = true;
    m_combat.AddHealth(f32(amount), true);
}

void Player::SetMaxHealth(int32 health) {
    m_resources.SetHealthBonus(0);
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    m_combat.SetMaxHealth(ClampF(f32(health), 0.0f, cap));
    m_combat.RefillHealth();
}

void Player::AddMaxHealth(int32 amount, bool refill, bool) {
    m_resources.SetHealthBonus(m_resources.GetHealthBonus() + amount);
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    m_combat.SetMaxHealth(ClampF(m_combat.GetMaxHealth() + f32(amount), 2.0f, cap));
    if (refill) {
        m_combat.RefillHealth();
    } else {
        m_combat.AddHealth(f32(amount), true);
    }
}

void Player::SetMaxHealthBonus(int32 amount) {
    // The largest health without the old bonus, plus the new one.
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    const f32 base = m_combat.GetMaxHealth() - f32(m_resources.GetHealthBonus());
    m_resources.SetHealthBonus(amount);
    m_combat.SetMaxHealth(ClampF(base + f32(amount), 2.0f, cap));
    m_combat.ClampHealth();
}

void Player::AddHealthUpgrade(int32 amount) {
    const f32 cap = HeroTypeDefs::GetMaxHealthCap();
    if (GetHeroRow().Has(kHeroTrait_PlusHealthUpgrade) && g_saveSlot.uGameCompleteCount > 0) {
        m_combat.SetMaxHealth(HeroTypeDefs::GetStartMaxHealth());
        m_combat.ClampHealth();
        return;
    }
    if (m_resources.GetHealthBonus() >= 2 && m_combat.GetMaxHealth() >= cap) {
        const int32 bonus = m_resources.GetHealthBonus() - 2;
        m_resources.SetHealthBonus(bonus);
        g_saveSlot.uPlayerHealthSpecial = bonus >= 2 ? uint32(bonus / 2) : 0u;
    }
    m_combat.SetMaxHealth(ClampF(m_combat.GetMaxHealth() + f32(amount), 2.0f, cap));
}

void Player::SetMagic(int32 magic) { m_magic = magic < 0 ? 0 : (magic < m_maxMagic ? magic : m_maxMagic); }

void Player::SetMaxMagic(int32 magic) {
    m_maxMagic = magic < kPlayerBaseMagic ? kPlayerBaseMagic : (magic > kPlayerMaxMagic ? kPlayerMaxMagic : magic);
    if (m_magic > m_maxMagic) m_magic = m_maxMagic;
}

void Player::AddMaxMagic(int32 amount) {
    const int64 sum = int64(m_maxMagic) + amount;
    SetMaxMagic(sum > kPlayerMaxMagic ? kPlayerMaxMagic : (sum < kPlayerBaseMagic ? kPlayerBaseMagic : int32(sum)));
}

int32 Player::AddMagic(int32 amount) {
    // Wider than the stored value: a full 200 plus 60 stays 200.
    const int64 sum = int64(m_magic) + amount;
    m_magic = sum > m_maxMagic ? m_maxMagic : (sum < 0 ? 0 : int32(sum));
    return sum > INT32_MAX ? INT32_MAX : int32(sum);
}

int32 Player::GetRelicCostOf(int32 relic) const {
    if (m_freeMagic || g_sessionManager.IsFlagSet(kFlag_FreeMagic)) return 0;
    if (relic < 0 || relic >= int32(TB_ARRAY_SIZE(kRelicCosts))) return 0;
    if (relic >= 1 && relic <= 10 && g_sessionManager.IsFlagSet(kFlag_FreeRelicFirst + relic - 1)) return 0;
    int32 cost = kRelicCosts[relic];
    if (g_sessionManager.IsFlagSet(kFlag_HalfMagic) && cost > 0) cost = (cost + 1) / 2 > 1 ? (cost + 1) / 2 : 1;
    if (g_sessionManager.IsFlagSet(kFlag_DoubleMagic)) cost *= 2;
    return cost;
}

bool Player::SpendMagicForRelic(int32 relic) { return SpendMagic(GetRelicCostOf(relic)); }

bool Player::SpendMagic(int32 amount) {
    if (m_freeMagic || g_sessionManager.IsFlagSet(kFlag_FreeMagic)) return true;
    m_magic = m_magic > amount ? m_magic - amount : 0;
    return true;
}

int32 Player::GetSharedMoney() const {
    if (m_playerIndex != 0 && m_battleMode == 0) {
        const gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
        if (first && first != this) return static_cast<const Player*>(first)->m_resources.GetMoney();
        return int32(g_saveSlot.uPlayerMoney);
    }
    return m_resources.GetMoney();
}

void Player::SetMoney(int32 value, bool onlyIfHigher) {
    if (onlyIfHigher && m_resources.GetMoney() >= value) return;
    m_resources.SetMoney(value);
    if (m_battleMode == 0) g_saveSlot.uPlayerMoney = uint32(m_resources.GetMoney());
}

void Player::AddMoney(int32 amount, bool showNumber, bool refund, bool countSound, bool noStatistic,
                      const tbVector3& offset, tbActor* source) {
    const bool versus = m_battleMode != 0;
    // A co-op partner's money is player 0's.
    if (m_playerIndex != 0 && !versus) {
        gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
        if (first && first != this) {
            static_cast<Player*>(first)->AddMoney(amount, false, refund, countSound, true, offset, source);
            if (!refund && !noStatistic) g_sessionManager.GetPlayerRecord(m_playerIndex).m_money += amount;
            if (showNumber && amount != 0) m_resources.ShowMoneyNumber(GetEnv(), GetPosition(), amount, offset);
            return;
        }
    }
    if (!versus) {
        if (!refund) {
            if (!noStatistic) g_sessionManager.GetPlayerRecord(m_playerIndex).m_money += amount;
        } else {
            g_saveSlot.uMoneyLost =
                uint32(amount) >= g_saveSlot.uMoneyLost ? 0u : g_saveSlot.uMoneyLost - uint32(amount);
        }
    }
    m_resources.AddMoney(amount);
    if (showNumber && amount != 0 && !versus) m_resources.ShowMoneyNumber(GetEnv(), GetPosition(), amount, offset);
    if (!versus) g_saveSlot.uPlayerMoney = uint32(m_resources.GetMoney());
    if (source) OnMoneyPickup(source);
    OnMoneyChanged();
}

void Player::BankLevelMoney() {
    CarriedMoneyRecord& carried = g_sessionManager.GetCarriedMoney();
    const bool mine = carried.m_playerIndex == m_playerIndex || !g_sessionManager.IsCoop();
    if (carried.m_amount != 0 && mine) {
        int32 amount = carried.m_amount;
        if (g_saveSlot.uPlayerType == kPlayerType_Zova && g_saveSlot.uGameCompleteCount != 0) {
            amount *= g_sessionManager.GetMoneyMultiplier();
        }
        const bool reaperStage =
            g_saveSlot.uPlayerType == kPlayerType_Devedid && tbGameFlow::GetState() == kReaperBankStage;
        AddMoney(amount, true, false, !reaperStage, false);
        if (reaperStage) PlaySound(kSound_ReaperBank);
    }
    g_saveSlot.uPlayerMoney = uint32(GetMoney());
    g_sessionManager.SetFinalScore(GetMoney(), g_saveSlot.fPlayTime);
}

void Player::SpendMoney(int32 amount, bool showNumber, f32 height) {
    const bool versus = m_battleMode != 0;
    if (m_playerIndex != 0 && !versus) {
        gkEnvPlayer* first = g_currentEnv ? g_currentEnv->GetPlayer(0) : nullptr;
        if (first && first != this) {
            static_cast<Player*>(first)->SpendMoney(amount, false, 0.0f);
            return;
        }
    }
    m_resources.SpendMoney(amount);
    if (showNumber && amount != 0 && !versus && GetEnv()) {
        GetEnv()->AddActor(
            new NumberEffect(GetEnv(), GetPosition() + tbVector3(0.0f, kSpendNumberY + height, 0.0f), -amount));
    }
    if (!versus) g_saveSlot.uPlayerMoney = uint32(m_resources.GetMoney());
    OnMoneyChanged();
}

void Player::SetArmor(int32 armor) {
    m_armor = armor;
    g_saveSlot.uPlayerArmor = uint32(armor);
    if (armor > 0 && armor <= 32) g_saveSlot.uArmorCollected |= 1u << (armor - 1);
    ApplyEquipment();
}

void Player::SetArmorOnly(int32 armor) {
    m_armor = armor;
    ApplyEquipment();
}

void Player::SetWeapon(int32 weapon) {
    m_weapon = weapon;
    g_saveSlot.uPlayerWeapon = uint32(weapon);
}

void Player::AddUpgradeFlags(uint32 flags, bool save) {
    m_upgradeFlags |= flags;
    if (save) {
        g_saveSlot.uPlayerUpgrades |= flags;
        g_saveSlot.uPlayerUpgradesActive |= flags;
    }
    ApplyEquipment();
}

void Player::SetPlayerFlagByte(bool on) {
    m_playerFlagByte = on;
    m_playerFlags = on ? (m_playerFlags | 1) : (m_playerFlags & ~1);
}

bool Player::AdjustCardCount(int32 card, bool notify, bool remove) {
    if (card < 0 || card >= SaveData::kCardCount) {
        tbLog("Player %d: no card %d in the collection\n", m_playerIndex, card);
        return false;
    }
    const int32 count = g_saveSlot.rCardsCollected[card];
    if (!remove && count >= 0) g_saveSlot.SetCardCount(uint32(card), count + 1);
    if (remove && count > 0) g_saveSlot.SetCardCount(uint32(card), count - 1);
    const PlayerUtilHooks& hooks = PlayerUtilHooks::Get();
    if (notify && hooks.showCardNotice) hooks.showCardNotice(card, !remove);
    return true;
}

int32 Player::GetSubWeapon(bool fromSave) const { return fromSave ? 0 : m_subWeaponType; }

void Player::SetSubWeapon(int32 type, bool check, bool clear, bool notify) {
    if (clear) {
        if (!check) m_subWeaponType = kNoSubWeapon;
        return;
    }
    if (check && !HasSubWeapon(type)) return;
    if (type != kNoSubWeapon && (type < 0 || type >= HeroTypeDefs::kSubWeaponCount)) {
        tbLog("Player %d: no relic %d\n", m_playerIndex, type);
        return;
    }
    m_subWeaponType = type;
    (void)notify;
}

bool Player::HasAnySubWeapon(bool fromSave) const { return !fromSave && g_saveSlot.uSubWeaponCollected != 0; }

bool Player::HasSubWeapon(int32 type) const {
    return type >= 0 && type < HeroTypeDefs::kSubWeaponCount && ((g_saveSlot.uSubWeaponCollected >> type) & 1u) != 0;
}

void Player::CollectSubWeapon(int32 relic, bool save) {
    if (save && relic >= 0 && relic < HeroTypeDefs::kSubWeaponCount)
        g_saveSlot.uSubWeaponCollected |= uint64(1) << relic;
    switch (g_saveSlot.uPlayerType) {
        case kPlayerType_Gorvin: SetSubWeapon(relic, false, false, save); break;
        case kPlayerType_Zova:
            if (relic == 35 || relic == 36) break;
            [[fallthrough]];
        case kPlayerType_Devedid:
            if (relic != m_subWeaponType) m_prevSubWeaponType = m_subWeaponType;
            SetSubWeapon(relic, false, false, save);
            break;
        default: break;
    }
}

void Player::TrapInChest() {
    m_flags.ClearFlags(kChestTrapClearedFlags);
    RequestState(kPlayerState_Grabbed, true);
}
