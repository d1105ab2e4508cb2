#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/ShadowRuzezeComponent.h"
#include "framework/BodySwap.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvHud.h"
#include "heroes/DaveravEruzar.h"
#include "objects/LanternFlameManager.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "player/PlayerHUD.h"
#include "player/PlayerRules.h"

namespace {

/// The curios in type order. Darkness costs are the sub-weapon table's; the live limits count the
/// objects of the fighter record's group.
constexpr DaveravEruzar::CurioRow kDarknessCurios[] = {
    {13, 149, 10, 102, 2, 179, FighterData::kGroup_Sickle},
    {14, 150, 10, 103, 2, 180, FighterData::kGroup_Wheel},
    {15, 151, 18, 104, 0, -1, -1},
    {16, 152, 14, 105, 0, -1, -1},
    {17, 153, 18, 106, 0, -1, -1},
    {18, 154, 7, 107, 0, -1, -1},
    {19, 155, 10, 108, 2, 182, FighterData::kGroup_Stone},
    {20, 156, 25, 109, 0, -1, -1},
    {21, 157, 20, 110, 0, -1, -1},
    {22, 158, 40, 111, 0, -1, -1},
    {23, 159, 20, 112, 1, -1, FighterData::kGroup_Summon},
    {24, 160, 6, 114, 2, 241, FighterData::kGroup_Caltrops},
};

constexpr int32 kDarknessBaseMax = 40;
constexpr int32 kDarknessPerUpgrade = 20;
constexpr uint32 kDarknessCountedUpgrades = 3;
constexpr int32 kDarknessSound_Refused = kPlayerSound_Refused;
constexpr int32 kDarknessSound_CompanionLow = 836;
constexpr int32 kDarknessSound_CompanionGone = 212;
constexpr f32 kDarknessRegenTime = 0.8666667f;
constexpr f32 kDarknessCycleHealTime = 1.25f;
constexpr f32 kDarknessCycleDrainTime = 0.8333333f;
constexpr f32 kDarknessCycleIdleTime = 1.0f;
constexpr f32 kDarknessAfterHealTime = 1.8f;
constexpr f32 kDarknessAfterUseTime = 2.0f;
constexpr int32 kDarknessSkeletonCurio = 23;
constexpr int32 kDarknessFlameCurio = 17;
constexpr int32 kDarknessSkullCurio = 16;
constexpr int32 kDarknessShadowCurio = 18;
constexpr int32 kDarknessStoneCurio = 19;
constexpr int32 kDarknessStoneUpgradedLimit = 4;
constexpr int32 kDarknessFlag_NoCostume = 236;
constexpr int32 kDarknessPresentState = 117;

bool DarknessFlag(int32 flag) { return flag >= 0 && g_sessionManager.IsFlagSet(flag); }

bool IsHealthCurio(int32 type) { return type >= 20 && type <= 22; }

bool IsDarknessSepiaState(int32 state) { return (state >= 126 && state <= 129) || state == 245; }

}  // namespace

// --- The curio table ---------------------------------------------------------------------------------------

const DaveravEruzar::CurioRow* DaveravEruzar::FindCurio(int32 type) {
    if (type < kFirstCurio || type > kLastCurio) return nullptr;
    return &kDarknessCurios[type - kFirstCurio];
}

int32 DaveravEruzar::CurioOfState(int32 state) {
    if (state == kState_SkeletonDismiss) return kDarknessSkeletonCurio;
    for (const CurioRow& row : kDarknessCurios) {
        if (row.state == state) return row.type;
    }
    return 0;
}

int32 DaveravEruzar::ComputeMaxDarkness(uint32 upgrades) {
    const uint32 counted = upgrades < kDarknessCountedUpgrades ? upgrades : kDarknessCountedUpgrades;
    return kDarknessBaseMax + kDarknessPerUpgrade * int32(counted);
}

int32 DaveravEruzar::SecondCycleHealFor(int32 amount) {
    // As stated for this mode: the small and large pickups' amounts swap their heals.
    switch (amount) {
        case 12: return 12;
        case 30: return 60;
        case 60: return 30;
        default: return int32(f32(amount) * 1.5f);
    }
}

int32 DaveravEruzar::GetCurioCost(int32 type) { return SubWeaponUtil::GetSubWeaponMagicCost(0, type, false); }

int32 DaveravEruzar::GetCurioUseCost(int32 type) const {
    if (m_freeMagic) return 0;
    return SubWeaponUtil::GetSubWeaponMagicCost(m_playerIndex, type, true);
}

int32 DaveravEruzar::GetCurioPalette14() const { return g_saveSlot.rSubWeaponUpgradeLevel[14] ? 444 : 443; }
int32 DaveravEruzar::GetCurioPalette15() const { return g_saveSlot.rSubWeaponUpgradeLevel[15] ? 426 : 425; }
int32 DaveravEruzar::GetCurioPalette16() const { return g_saveSlot.rSubWeaponUpgradeLevel[16] ? 421 : 420; }
int32 DaveravEruzar::GetCurioPalette17() const { return g_saveSlot.rSubWeaponUpgradeLevel[17] ? 424 : 423; }

// --- Darkness ----------------------------------------------------------------------------------------------

int32 DaveravEruzar::AddMagic(int32 amount) {
    if (!m_secondCycle) return Player::AddMagic(amount);
    Heal(SecondCycleHealFor(amount));
    m_darknessTimer = kDarknessAfterHealTime;
    return m_magic;
}

bool DaveravEruzar::SpendMagic(int32 amount) {
    if (!m_secondCycle) return Player::SpendMagic(amount);
    // Darkness comes out of his health here, and paying never kills him.
    const f32 health = m_combat.GetHealth();
    const int32 whole = int32(health);
    f32 take = f32(amount);
    if (health - take <= 0.0f) {
        if (whole < 2) return true;
        take = f32(whole - 1);
    }
    if (take > 0.0f) m_combat.ReduceHealth(take, true);
    return true;
}

bool DaveravEruzar::SpendMagicForRelic(int32 relic) {
    int32 cost = GetCurioUseCost(relic);
    if (m_secondCycle) cost /= 2;
    return SpendMagic(cost);
}

void DaveravEruzar::UpdateDarknessTimer(f32 dt) {
    if (m_secondCycle) {
        if (m_combat.GetHealth() > 0.0f && m_hasControl && !IsInScriptedState()) {
            m_darknessTimer -= dt;
            if (m_darknessTimer < 0.0f) {
                if (m_armourBits & kArmourBit_Regenerate) {
                    AddMagic(1);
                    m_darknessTimer = kDarknessCycleHealTime;
                } else {
                    SpendMagic(1);
                    m_darknessTimer = kDarknessCycleDrainTime;
                }
            }
        } else {
            m_darknessTimer = kDarknessCycleIdleTime;
        }
        return;
    }
    if ((m_armourBits & kArmourBit_Regenerate) == 0) return;
    if (m_magic < m_maxMagic) {
        m_darknessTimer -= dt;
        if (m_darknessTimer >= 0.0f) return;
        Player::AddMagic(1);
    }
    m_darknessTimer = kDarknessRegenTime;
}

void DaveravEruzar::RefillDarkness(bool full) {
    m_maxMagic = ComputeMaxDarkness(g_saveSlot.uPlayerMagicUpgrade);
    if (!full) {
        if (m_magic > m_maxMagic) m_magic = m_maxMagic;
        return;
    }
    if (m_secondCycle) {
        const uint32 health = 8u + 2u * g_saveSlot.uPlayerHealthUpgrade;
        const f32 max = f32((health < 20u ? health : 20u) + 2u * g_saveSlot.uPlayerMagicUpgrade) * 6.5f;
        m_combat.SetMaxHealth(max);
        m_combat.AddHealth(13.0f, true);
    } else if (m_screen) {
        auto* hud = dynamic_cast<PlayerHUD*>(m_screen->GetHud(m_playerIndex));
        if (hud) {
            const tbVector3 grown = hud->GetMagicMeterPosition(m_maxMagic);
            hud->SetMagicMeterFlash(1.0f);
            DebrisEffect::SpawnHudSparkles(m_screen, grown);
        }
    }
    m_magic = m_maxMagic;
}

bool DaveravEruzar::LacksDarknessForCurio() const {
    const int32 type = m_subWeaponType;
    if (m_secondCycle) return IsHealthCurio(type) && m_combat.GetHealth() < f32(GetCurioUseCost(type));
    if (m_freeMagic) return false;
    return m_magic < GetCurioUseCost(type);
}

// --- The relic button --------------------------------------------------------------------------------------

void DaveravEruzar::UseRelic(int32 type) {
    const bool holdingFlame = IsHoldingFlame();
    if (type == kDarknessFlameCurio && holdingFlame) {
        m_attackBuffer = m_relicBuffer = 0;
        ThrowLanternFlame();
        return;
    }
    const auto refuse = [this]() {
        m_attackBuffer = m_relicBuffer = 0;
        if (!IsSoundPlaying(kDarknessSound_Refused)) PlaySound(kDarknessSound_Refused);
    };
    if (m_secondCycle && type == kDarknessSkullCurio) {
        refuse();
        return;
    }
    const CurioRow* row = FindCurio(type);
    const int32 cost = GetCurioUseCost(type);
    const int32 have = m_secondCycle ? int32(m_combat.GetHealth()) : m_magic;
    const bool skeletonOut = type == kDarknessSkeletonCurio && row && m_fighter.CountLive(row->group) > 0;
    if (cost > 0 && !m_freeMagic && (!m_secondCycle || IsHealthCurio(type)) && have < cost && !skeletonOut) {
        refuse();
        return;
    }
    if (row) {
        int32 state = row->state;
        bool allowed = true;
        switch (type) {
            case 13:
            case 14:
            case 24: allowed = DarknessFlag(row->liftFlag) || m_fighter.CountLive(row->group) < row->liveLimit; break;
            case kDarknessSkullCurio:
            case kDarknessShadowCurio: allowed = IsOnGroundNow() || !m_airCurio; break;
            case kDarknessStoneCurio: {
                const int32 limit = g_saveSlot.rSubWeaponUpgradeLevel[kDarknessStoneCurio] != 0
                                        ? kDarknessStoneUpgradedLimit
                                        : row->liveLimit;
                allowed = DarknessFlag(row->liftFlag) || m_fighter.CountLive(row->group) < limit;
                break;
            }
            case kDarknessSkeletonCurio:
                if (skeletonOut) state = kState_SkeletonDismiss;
                break;
            default: break;
        }
        // A use whose condition does not hold is simply not made: no sound, no timer.
        if (!allowed) return;
        // One press is one use: the buffered press would otherwise repeat it.
        m_relicBuffer = 0;
        RequestState(state, true);
    }
    if (!m_secondCycle) m_darknessTimer = kDarknessAfterUseTime;
    m_attackHeldTime = 0.0f;
}

void DaveravEruzar::SelectSavedCurio() {
    const int32 saved = int32(g_saveSlot.uPlayerSubWeaponCurrent);
    const int32 type = FindCurio(saved) ? saved : 0;
    // A save may name any number; what is not one of his curios selects none and is noted.
    if (type != saved && saved != 0) tbLog("DaveravEruzar: saved sub-weapon %d is not a curio; none selected\n", saved);
    SetSubWeapon(type, false, false, false);
    if (m_subWeaponType >= HeroTypeDefs::kSubWeaponCount && m_subWeaponType != kNoSubWeapon) {
        TB_ASSERT_TEXT("m_subWeaponType < kSubWeaponCount");
    }
}

// --- Armours -----------------------------------------------------------------------------------------------

void DaveravEruzar::ApplyArmour() {
    m_armourBits &= ~(kArmourBit_RegenArmour | kArmourBit_ArmsCrossed);
    m_reducedDeathLoss = false;
    m_spikesKill = true;
    m_danceLook = false;
    if (m_blinkTrail) m_blinkTrail->SetEnabled(false);
    m_move = ScaledMovement();

    const int32 game = tbGameFlow::GetState();
    const bool noCostume = DarknessFlag(kDarknessFlag_NoCostume);
    bool lookTaken = false;
    if (m_armor != kArmour_Costume && !noCostume && !IsDarknessSepiaState(game)) {
        if (BodySwap::GetVariantSetting(kBodySwapCharacter, 0) == 2) {
            lookTaken = true;
            if (game == kDarknessPresentState && m_anim) {
                PlayAnim("presentItem", 1, 1.0f, 1);
                m_anim->SetFrame(1);
                m_anim->Update(0.0f);
            }
            BodySwap::SetPendingVariant(kBodySwapCharacter, -1, 0);
        }
    }
    if (!noCostume) {
        const int32 mine = BodySwap::GetVariantSetting(kBodySwapCharacter, m_playerIndex);
        if ((mine == 2) != (m_armor == kArmour_Costume)) lookTaken = true;
    }

    const bool challenge = m_screen && m_screen->IsModeChallenge();
    switch (m_armor) {
        case kArmour_Regen:
            m_armourBits |= kArmourBit_RegenArmour;
            if (challenge) m_armourBits |= kArmourBit_Regenerate;
            if (m_armourBits & kArmourBit_Regenerate) {
                m_combat.SetMaxHealth(m_secondCycle ? 52.0f : 8.0f);
                m_combat.ClampHealth();
                if (!challenge) {
                    if (m_screen && m_screen->GetHud(m_playerIndex)) m_screen->GetHud(m_playerIndex)->Refresh();
                    RequestState(kState_PowerUp);
                }
            }
            break;
        case kArmour_Rescue:
            m_reducedDeathLoss = true;
            m_spikesKill = false;
            break;
        case kArmour_Fancy:
            UpdateTrailPalette();
            if (m_blinkTrail) m_blinkTrail->SetEnabled(true);
            break;
        case kArmour_Costume:
            // The costume carries the arms-crossed look and its dance.
            m_armourBits |= kArmourBit_ArmsCrossed;
            BodySwap::SetPendingVariant(kBodySwapCharacter, 2, 0);
            break;
        default: break;
    }
    if (!lookTaken) ResetPalette();
}

void DaveravEruzar::UpdateTrailPalette() {
    if (!m_blinkTrail) return;
    if (m_armor == kArmour_Fancy) {
        if (PaletteManager::Exists())
            m_blinkTrail->SetPalette(PaletteManager::GetInstance()->GetPalette(kFancyTrailPalette, true));
        return;
    }
    for (int32 i = 0; i < 3; ++i) {
        if (tbAnimComponent* copy = m_blinkTrail->GetCopy(i)) copy->SetAlpha(0.175f);
    }
}

// --- Relic upkeep ------------------------------------------------------------------------------------------

void DaveravEruzar::UpdateRelicUpkeep(f32 dt) {
    if (m_companion) {
        if (m_companion->IsEnabled() && m_subWeaponType == kDarknessShadowCurio) {
            const int32 cost = GetCurioUseCost(kDarknessShadowCurio);
            if (m_magic < 2 * cost) {
                if (m_companionWarning == 0) PlaySound(kDarknessSound_CompanionLow);
                m_companionWarning = 1;
            } else {
                m_companionWarning = 0;
            }
            if (!(m_magic >= cost && m_hasControl) && !m_attackState) {
                PlaySound(kDarknessSound_CompanionGone);
                DropCompanion();
            }
        } else {
            DropCompanion();
        }
    }
    if (IsHoldingFlame() && (IsInDeathState() || !m_hasControl || m_subWeaponType != kDarknessFlameCurio)) {
        m_lanternFlames->Release(false);
    }
    if (m_poseCopyHidePending) {
        m_poseCopyHidePending = false;
        if (m_poseCopy) {
            m_poseCopy->SetVisible(false);
            m_poseCopy->GetRenderObject().m_tint = m_poseCopyTint;
        }
    }
    m_danceTimer -= dt;
}
