#include "minigames/ChallengeManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "framework/ControllerLight.h"
#include "framework/CornerCursor.h"
#include "framework/DevoveItemTable.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/ItemDefines.h"
#include "framework/MenuSound.h"
#include "framework/ObjectUtil.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/TextFormat.h"
#include "framework/TiledRectAnim.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBanner.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkLevelHooks.h"
#include "framework/gkWorld.h"
#include "math/tbVector3.h"
#include "minigames/ChallengeTable.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "system/tbAchievements.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuFrame.h"
#include "ui/tbMenuItem.h"
#include "ui/tbMenuManager.h"
#include "world/tbLevel.h"
#include "world/tbSpawnManager.h"

int32 g_newChallengeClear = -1;

namespace {

constexpr int32 kChallengePlayerStartType = 1;
constexpr int32 kChallengeRespawnState = 89;
constexpr int32 kChallengeStandingState = 35;
constexpr int32 kChallengeCelebrateState = 47;
constexpr int32 kChallengeLightPriority = 5;
constexpr int32 kChallengeSound_Open = 386;
constexpr int32 kChallengeSound_Retry = 78;
constexpr int32 kChallengeSound_Back = 77;
constexpr int32 kChallengeSound_Move = 72;
constexpr f32 kChallengeClockDelay = 0.1f;
constexpr int32 kChallengeHalvesPerHeart = 2;
constexpr int32 kChallengeMaxCheats = 10;
constexpr f32 kChallengeStandingClockDelay = 2.0f;
constexpr f32 kChallengeClearBanner = 6.5f;
constexpr f32 kChallengeFailureBanner = 1.5f;
constexpr f32 kChallengeCourseClearTime = 5.0f;
constexpr f32 kChallengeCompleteTimer = 8.0f;
constexpr uint32 kChallengeGoalFrames = 10;

constexpr const char* kChallengeGoalNames[] = {"collectRirozudo", "defeatEnemies", "defeatBoss",
                                               "reachGoal",       "iron Man",      "survive"};
constexpr const char* kChallengeIntroKeys[] = {"challenge_intro_gold",    "challenge_intro_defeat",
                                               "challenge_intro_boss",    "challenge_intro_goal",
                                               "challenge_intro_ironman", "challenge_intro_survive"};

/// The rule readings over one property array: the challenge point's or the level's.
class ChallengeRuleSource {
public:
    ChallengeRuleSource(const tbProperty* entries, uint32 count) : m_entries(entries), m_count(count) {}

    const char* Value(const char* name) const {
        const tbProperty* p = tbPropertyList::Find(m_entries, m_count, tbHash::HashString(name));
        return p ? p->m_text : nullptr;
    }
    bool Has(const char* name) const {
        return tbPropertyList::Find(m_entries, m_count, tbHash::HashString(name)) != nullptr;
    }
    bool GetBool(const char* name) const {
        const char* text = Value(name);
        return text && std::strcmp(text, "TRUE") == 0;
    }
    int32 GetInt(const char* name) const {
        const char* text = Value(name);
        return text ? std::atoi(text) : 0;
    }
    f32 GetFloat(const char* name) const {
        const char* text = Value(name);
        return text ? f32(std::atof(text)) : 0.0f;
    }

private:
    const tbProperty* m_entries;
    uint32 m_count;
};

/// A rule number into a byte, clamped rather than wrapped.
uint8 ChallengeClampByte(int32 value) { return uint8(std::clamp(value, 0, 255)); }

bool ChallengeIsCourseState(int32 state) {
    return state == GAMESTATE_CHALLENGE_BR_VELL || state == GAMESTATE_CHALLENGE_BR_QUORN ||
           state == GAMESTATE_CHALLENGE_43;
}

/// The armour number of a name in a hero's list (index + 2), 0 for any other. An empty
/// candidate holds a number no armour uses, which no text (not even an empty one) picks.
uint32 ChallengeArmor(const char* name, std::initializer_list<const char*> names, uint32 firstValue = 2) {
    if (!name) return 0;
    uint32 value = firstValue;
    for (const char* candidate : names) {
        if (candidate[0] && std::strcmp(name, candidate) == 0) return value;
        ++value;
    }
    return 0;
}

const char* ChallengeSubWeaponName(int32 slot) {
    const int32 item = SubWeaponUtil::GetSubWeaponItemType(slot);
    const char* name = item > 0 ? ItemDefines::Get(item).name : nullptr;
    return name && name[0] ? name : nullptr;
}

void ChallengeCollectSubWeapon(uint64* collected, int32 slot) {
    *collected |= uint64(1) << slot;
    if (g_saveSlot.uPlayerSubWeaponCurrent == 0) g_saveSlot.uPlayerSubWeaponCurrent = uint32(slot);
}

/// A player start moved onto a challenge point starts there facing right, whatever the level
/// gave it.
void ChallengeMoveStart(tbSpawnPoint* start, const tbVector3& position) {
    start->SetPosition(position);
    start->SetCreationVector(tbVector3(1.0f, 1.0f, 0.0f));
}

int32 ChallengeLanguage() { return tbPlatform::GetInstance().GetLanguage(); }

}  // namespace

// --- Construction --------------------------------------------------------------------------------

ChallengeManager::ChallengeManager(int32 ruleKind, f32 time) {
    g_newChallengeClear = -1;
    AddComponent(&m_sound, false);
    const int32 state = tbGameFlow::GetState();
    m_challengeIndex = ChallengeTable::FindIndexByState(state);
    if (state == GAMESTATE_CHALLENGE_GHOSTGK) g_saveSlot.uGhostRoomsCleared |= 0xFu;
    if (m_challengeIndex >= 0) {
        g_saveSlot.uPlayerType = uint32(ChallengeTable::GetEntry(m_challengeIndex)->heroType);
        g_sessionManager.SetPlayersHero();
    }
    if (ruleKind == kRule_TimedRun) {
        SetTimedPlayMode();
        if (time > 0.0f) m_timeLimit = time;
    }
}

ChallengeManager::~ChallengeManager() {
    if (gkWorld::Exists()) gkWorld::GetInstance()->ReleasePause(this);
    RemoveComponent(&m_sound);
}

void ChallengeManager::SetTimedPlayMode() {
    m_goal = kGoal_TimedPlay;
    m_timeLimit = kTimedPlayLimit;
}

// --- Rules ---------------------------------------------------------------------------------------

void ChallengeManager::LoadRules(tbSpawnManager* spawnManager, tbLevel* level) {
    m_pSpawnManager = spawnManager;
    m_frameCount = 0;
    m_kills = 0;
    m_clockStopped = 0;
    // A challenge's rules and cheats would make achievements too easy; the next save slot
    // to be activated switches them back on with its own cheat.
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->SetEnabled(false);
    // The session's reset clears these rule changes again once the challenges are left.
    g_sessionManager.ClearFlags();

    if (level) {
        const tbProperty* entries = nullptr;
        uint32 count = 0;
        PlaceChallengePoints(spawnManager, &entries, &count);
        if (!entries) {
            if (const tbPropertyList* properties = level->GetPropertyList()) {
                entries = properties->GetEntries();
                count = properties->GetCount();
            }
        }
        if (entries) ReadRules(entries, count);
    }
    m_clockDelay = 0.0f;
    m_strings.Load(kStrings, ChallengeLanguage());
}

void ChallengeManager::PlaceChallengePoints(tbSpawnManager* spawnManager, const tbProperty** entries, uint32* count) {
    if (!spawnManager) return;
    const int32 state = tbGameFlow::GetState();
    const char* stateName = state >= 0 && state <= kGameStateCount ? g_gameStates[state].enumName : nullptr;
    if (!stateName) return;
    tbSpawnPoint* starts[2] = {};
    int32 startCount = 0;
    for (tbListNode* node = spawnManager->GetSpawnPoints().GetHead(); node && startCount < 2; node = node->GetNext()) {
        tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        if (point->GetType() == uint32(kChallengePlayerStartType)) starts[startCount++] = point;
    }
    for (tbListNode* node = spawnManager->GetSpawnPoints().GetHead(); node; node = node->GetNext()) {
        tbSpawnPoint* point = node->Get<tbSpawnPoint>();
        const char* challenge = point->GetProperty("challenge");
        if (!challenge || std::strcmp(challenge, stateName) != 0) continue;
        const int32 playerNumber = point->GetPropertyInt("PLAYERNUM", 0);
        if (playerNumber == 0) {
            if (starts[0]) ChallengeMoveStart(starts[0], point->GetPosition());
            *entries = point->GetProperties();
            *count = point->GetPropertyCount();
        } else if (startCount >= 2) {
            ChallengeMoveStart(starts[1], point->GetPosition());
        } else {
            m_secondPlayerStartInSession = 1;
            g_sessionManager.GetPlayerRecord(1).m_challengePosition = point->GetPosition();
        }
    }
}

void ChallengeManager::ReadRules(const tbProperty* entries, uint32 count) {
    const ChallengeRuleSource rules(entries, count);
    const int32 state = tbGameFlow::GetState();
    ReadGoalHealthAndEnemies(entries, count);
    if (rules.Has("enemyCantDrop") || state == GAMESTATE_CHALLENGE_27 || state == GAMESTATE_CHALLENGE_28)
        m_enemyCantDrop = 1;
    if (rules.Has("cheat1")) ApplyCheats(entries, count);
    ReadHero(entries, count);
    ReadMovesAndStart(entries, count);

    const int32 previous = tbGameFlow::GetPreviousState();
    m_multiplayer = rules.Has("multiplayer");
    if (m_multiplayer) {
        g_sessionManager.SetCoop(true);
        g_sessionManager.SetPlayerCount(2);
        g_sessionManager.SetPlayerHero(1, 0);
        // A restart keeps the pairing of the first attempt.
        if (previous != GAMESTATE_MENU_CHALLENGE && previous != state) {
            PlayerUtil::SetupCoopSession();
            PlayerUtil::SeatPlayersKeyboardFirst();
        }
    } else if (previous != GAMESTATE_MENU_CHALLENGE) {
        PlayerUtil::SetupSinglePlayerSession();
    }
    ReadLoadout(entries, count);
}

void ChallengeManager::ReadGoalHealthAndEnemies(const tbProperty* entries, uint32 count) {
    const ChallengeRuleSource rules(entries, count);
    if (const char* goal = rules.Value("goal")) {
        for (int32 i = 0; i < int32(TB_ARRAY_SIZE(kChallengeGoalNames)); ++i) {
            if (std::strcmp(goal, kChallengeGoalNames[i]) == 0) {
                m_goal = i;
                break;
            }
        }
        if (m_goal == kGoal_DefeatBoss) m_startKind = kStart_Standing;
    }
    // Any text asks for the timed finish; its value is not read.
    if (rules.Has("completeTimer")) m_completeTimer = kChallengeCompleteTimer;
    // The rules count whole hearts; the meter counts halves.
    if (rules.Has("healthMax")) {
        m_healthMax = std::max<uint8>(1, ChallengeClampByte(kChallengeHalvesPerHeart * rules.GetInt("healthMax")));
    }
    if (rules.Has("healthStart")) m_healthStart = std::max<uint8>(1, ChallengeClampByte(rules.GetInt("healthStart")));
    m_healthStart = std::min(m_healthStart, m_healthMax);
    if (rules.Has("enemyCount")) {
        m_enemyCount = rules.GetInt("enemyCount");
        if (m_enemyCount < 0) {
            tbLog("ChallengeManager: enemyCount %d is below 0; every level enemy counts\n", m_enemyCount);
            m_enemyCount = 0;
        }
    }
}

void ChallengeManager::ApplyCheats(const tbProperty* entries, uint32 count) {
    const ChallengeRuleSource rules(entries, count);
    // The cheats are numbered from cheat1 on; the first gap ends the list.
    for (int32 i = 1; i <= kChallengeMaxCheats; ++i) {
        char key[16];
        std::snprintf(key, sizeof(key), "cheat%i", i);
        const char* name = rules.Value(key);
        if (!name) break;
        const int32 cheat = g_sessionManager.FindCheatByName(name, false);
        if (cheat >= 0) g_sessionManager.ApplyModifierSet(cheat);
    }
}

void ChallengeManager::ReadHero(const tbProperty* entries, uint32 count) {
    const ChallengeRuleSource rules(entries, count);
    g_saveSlot.uPlayerType = kPlayerType_Gorvin;
    g_saveSlot.uPlayerArmor = 0;
    g_saveSlot.uPlayerUpgrades = 0;
    g_saveSlot.uPlayerUpgradesActive = 0;
    if (const char* player = rules.Value("player")) {
        if (std::strcmp(player, "DVK") == 0)
            g_saveSlot.uPlayerType = kPlayerType_Devove;
        else if (std::strcmp(player, "ZVK") == 0)
            g_saveSlot.uPlayerType = kPlayerType_Zova;
        else if (std::strcmp(player, "DDVK") == 0)
            g_saveSlot.uPlayerType = kPlayerType_Devedid;
    }
    g_sessionManager.SetPlayersHero();
}

void ChallengeManager::ReadMovesAndStart(const tbProperty* entries, uint32 count) {
    const ChallengeRuleSource rules(entries, count);
    if (rules.Has("magicStart")) m_magicStart = ChallengeClampByte(rules.GetInt("magicStart"));
    if (rules.Has("magicMax")) m_magicMax = ChallengeClampByte(rules.GetInt("magicMax"));
    if (rules.Has("bossValue")) m_bossValue = rules.GetFloat("bossValue");
    m_timeLimit = rules.GetFloat("timeLimit");
    m_goldGoal = uint16(std::clamp(rules.GetInt("goldGoal"), 0, int32(std::numeric_limits<uint16>::max())));
    if (rules.GetBool("pacifism")) {
        m_disabledMoves = kDisable_Attack | kDisable_DownThrust | kDisable_Pacifism | kDisable_Charge;
    } else {
        if (rules.Has("disableAttack")) m_disabledMoves |= kDisable_Attack;
        if (rules.Has("disableDownThrust")) m_disabledMoves |= kDisable_DownThrust;
        if (rules.Has("disableCharge")) m_disabledMoves |= kDisable_Charge;
        if (rules.Has("disableCoreAttacks")) m_disabledMoves |= kDisable_Attack | kDisable_DownThrust | kDisable_Charge;
    }
    if (rules.Has("disableJump")) m_disabledMoves |= kDisable_Jump;
    if (const char* start = rules.Value("start")) {
        if (std::strcmp(start, "flyin") == 0)
            m_startKind = kStart_FlyIn;
        else if (std::strcmp(start, "standing") == 0)
            m_startKind = kStart_Standing;
    }
}

void ChallengeManager::ReadLoadout(const tbProperty* entries, uint32 count) {
    const ChallengeRuleSource rules(entries, count);
    const char* armor = rules.Value("armor");
    switch (g_saveSlot.uPlayerType) {
        case 0: {
            uint64 collected = 0;
            for (int32 slot = 0; slot < SubWeaponUtil::kSubWeaponCount; ++slot) {
                const char* name = ChallengeSubWeaponName(slot);
                if (!name) continue;
                if (rules.GetBool(name)) {
                    ChallengeCollectSubWeapon(&collected, slot);
                } else {
                    const int32 holder = rules.GetInt(name);
                    if (holder == 1 || holder == 2) m_subWeapon[holder - 1] = slot;
                }
            }
            g_saveSlot.uSubWeaponCollected = collected;
            const char* upgrades[] = {"chargeUpgrade", "bigDigUpgrade", "sparkUpgrade"};
            for (int32 i = 0; i < 3; ++i) {
                if (rules.Has(upgrades[i])) g_saveSlot.uPlayerUpgrades |= 1u << i;
            }
            g_saveSlot.uPlayerArmor = ChallengeArmor(
                armor, {"armorMage", "armorBounder", "armorHeavy", "armorOrnate", "armorRetrieval", "", "armorZare"});
            break;
        }
        case 1: {
            // Parts the rules leave out stay at the alchemist's own first bomb.
            HeroTypeDefs::GiveAlchemistStartItems(&g_saveSlot);
            g_saveSlot.uEquipmentNotify = 0xFFFFFFu;
            for (int32 item = 70; item <= 101; ++item) {
                const char* name = ItemDefines::Get(item).name;
                if (!name || !name[0] || !rules.Has(name)) continue;
                const DevoveItemTable::Row& row = DevoveItemTable::FindRow(item);
                if (row.category >= 0 && row.category < int32(TB_ARRAY_SIZE(g_saveSlot.rPlayerEquipment)))
                    g_saveSlot.rPlayerEquipment[row.category] = uint32(item);
                DevoveItemTable::SetCollected(g_saveSlot, item);
            }
            g_saveSlot.uPlayerArmor =
                ChallengeArmor(armor, {"armorDevoveHeavy", "armorDevoveRetrieval", "armorDevoveGoo",
                                       "armorDevoveOrnate", "armorDevovePandemonium"});
            break;
        }
        case 2: {
            for (int32 slot = 0; slot < SubWeaponUtil::kSubWeaponCount; ++slot) {
                const char* name = ChallengeSubWeaponName(slot);
                if (!name || !rules.Has(name)) continue;
                const int32 value = rules.GetInt(name);
                if (value == 0) continue;
                if (value == 1 || value == 2) g_saveSlot.rSubWeaponUpgradeLevel[slot] = uint32(value - 1);
                ChallengeCollectSubWeapon(&g_saveSlot.uSubWeaponCollected, slot);
            }
            g_saveSlot.uPlayerArmor =
                ChallengeArmor(armor, {"armorDevedidStriker", "armorDevedidRail", "armorDevedidRisk",
                                       "armorDevedidClemency", "armorDevedidGarish"});
            break;
        }
        case 3: {
            for (int32 slot = 0; slot < SubWeaponUtil::kSubWeaponCount; ++slot) {
                const char* name = ChallengeSubWeaponName(slot);
                if (name && rules.Has(name)) ChallengeCollectSubWeapon(&g_saveSlot.uSubWeaponCollected, slot);
            }
            g_saveSlot.uPlayerArmor = ChallengeArmor(
                armor, {"armorZovaRun", "armorZovaMagic", "armorZovaCharge", "armorZovaCoward", "armorZovaFancy"});
            const char* upgrades[] = {"healingTears", "greedVortex", "voltImpact", "rollDamage"};
            for (int32 i = 0; i < 4; ++i) {
                if (!rules.Has(upgrades[i])) continue;
                g_saveSlot.uPlayerUpgrades |= 1u << i;
                g_saveSlot.uPlayerUpgradesActive |= 1u << i;
            }
            break;
        }
        default: break;
    }
}

// --- Players -------------------------------------------------------------------------------------

void ChallengeManager::OnPlayerRemoved(gkEnvPlayer* player) {
    // A guest rider who hands the course back is deleted while the attempt runs; the next first
    // player the screen adds takes his place.
    if (m_pPlayer == player) m_pPlayer = nullptr;
}

void ChallengeManager::ApplyToPlayer(gkEnvPlayer* player) {
    if (!player) {
        tbLog("ChallengeManager: a null player is ignored (pPlayer)\n");
        return;
    }
    const int32 index = player->GetPlayerIndex();
    if (index == 0) m_pPlayer = player;
    player->SetMaxHealth(m_healthMax);
    player->SetHealth(m_healthStart, false);
    player->SetMaxMagic(m_magicMax);
    player->SetMagic(m_magicStart);
    player->SetDisabledMoves(m_disabledMoves);
    if (index == 0 && m_subWeapon[0] != 0) player->SetSubWeapon(m_subWeapon[0], false, false, true);
    if (index == 1 && m_subWeapon[1] != 0) player->SetSubWeapon(m_subWeapon[1], false, false, true);
}

f32 ChallengeManager::GetTimeRemaining() const { return std::max(0.0f, m_timeLimit - m_elapsed); }

const char* ChallengeManager::Localize(const char* key) const {
    const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
    return text ? text : key;
}

const char* ChallengeManager::GetIntroText() {
    if (!m_strings.IsLoaded()) m_strings.Load(kStrings, ChallengeLanguage());
    const int32 goal = std::clamp(m_goal, 0, int32(TB_ARRAY_SIZE(kChallengeIntroKeys)) - 1);
    if (goal != kGoal_CollectRirozudo) return Localize(kChallengeIntroKeys[goal]);
    // The format is data: a text whose conversions do not take the one number shows as it
    // stands (the formatter logs it).
    TextFormat::Format(m_introText, sizeof(m_introText), Localize(kChallengeIntroKeys[goal]), {int32(m_goldGoal)});
    return m_introText;
}

void ChallengeManager::RefreshLanguage() {
    const int32 language = ChallengeLanguage();
    if (!m_strings.IsLoaded())
        m_strings.Load(kStrings, language);
    else if (!m_strings.IsCurrentLanguage(language))
        m_strings.RefreshLanguage(language);
}

void ChallengeManager::PlaySound(int32 event) { MenuSound::Play(m_sound, event, MenuSound::kScene_Interface); }

// --- Clear and failure ---------------------------------------------------------------------------

void ChallengeManager::ShowClear(bool celebrate) {
    if (m_runState != kRun_Running && m_runState != kRun_Failed) return;
    m_runStateTime = 0.0f;
    m_runState = kRun_Cleared;
    RefreshLanguage();
    gkEnv* screen = g_currentEnv;
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (screen && hooks.createTextBanner) {
        gkEnvBanner* banner = hooks.createTextBanner(Localize("challenge_clear"));
        if (banner) banner->SetDuration(kChallengeClearBanner);
        screen->ReplaceBanner(banner);
    }
    if (tbGameFlow::GetState() == GAMESTATE_CHALLENGE_43) {
        celebrate = false;
        PlayerUtil::SetInputEnabledAllActive(false);
        if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
        if (PlayerUtil::GetPlayerActiveCount() > 0) PlayerUtil::GetPlayerActive(0)->PlayCampaignSound();
    }
    if (screen) screen->SetLevelFinished(true);
    if (celebrate) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (!player) continue;
            if (player->GetPlayerIndex() == 0 && m_completeTimer != 0.0f) {
                player->PlayCampaignSound();
                if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
                PlayerUtil::SetInputEnabledAllActive(false);
            }
            player->StartCelebrate(true, 0.0f, true);
        }
    }
    if (m_challengeIndex >= 0) {
        const ChallengeEntry* row = ChallengeTable::GetEntry(m_challengeIndex);
        const bool before = SaveData::IsChallengeCleared(row->campaign, row->clearBit);
        SaveData::SetChallengeCleared(true, row->campaign, row->clearBit);
        if (!before) g_newChallengeClear = m_challengeIndex;
    }
}

void ChallengeManager::ShowFailure() {
    if (m_runState != kRun_Running) return;
    gkEnv* screen = g_currentEnv;
    if (screen && screen->IsLevelFinished()) return;
    m_runStateTime = 0.0f;
    m_runState = kRun_Failed;
    RefreshLanguage();
    const gkLevelHooks& hooks = gkLevelHooks::Get();
    if (screen && hooks.createTextBanner) {
        gkEnvBanner* banner = hooks.createTextBanner(Localize("challenge_failure"));
        if (banner) banner->SetDuration(kChallengeFailureBanner);
        screen->ReplaceBanner(banner);
    }
}

void ChallengeManager::KillSurvivors() {
    if (g_currentEnv && g_currentEnv->IsLevelFinished()) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && !player->IsInDeathState()) player->KillByChallenge();
    }
}

// --- Update --------------------------------------------------------------------------------------

void ChallengeManager::Update(float dt) {
    if (m_pRetryMenu) {
        // The attack button is also back: the menu reads nothing until every button held from
        // play has been let go, so that an attack pressed while dying leaves no challenge.
        if (!m_retryArmed) m_retryArmed = !Game::IsAnyMenuButtonDownForPlayer(0);
        m_pRetryMenu->SetEnabled(m_retryArmed && !tbGameFlow::HasTransition());
    }
    if (m_goal == kGoal_TimedPlay) {
        UpdateTimedPlay(dt);
        UpdateComponents(dt);
        return;
    }
    if (!UpdateRunState(dt)) return;
    UpdateClock(dt);
    UpdateFirstPlayer(dt);
    ++m_frameCount;
    CheckGoals();
    UpdateComponents(dt);
}

void ChallengeManager::UpdateTimedPlay(f32 dt) {
    (void)dt;
    if (!m_pHUD || tbGameFlow::IsChangingState() || !(g_saveSlot.fPlayTime > f64(kTimedPlayLimit))) return;
    if (gkWorld::Exists()) gkWorld::GetInstance()->SetChallengeByte(true);
    g_saveSlot.fPlayTime = kTimedPlayLimit;
    tbGameFlow::ChangeStateWithTransitions(GAMESTATE_MENU_DEATHTALLY,
                                           new tbGameFlowTransitionFade(kTransition_BlindsOpen, 1.0f, 0.0f),
                                           new tbGameFlowTransitionFade(kTransition_BlindsClose, 1.0f, 0.0f));
}

bool ChallengeManager::UpdateRunState(f32 dt) {
    if (m_runState == kRun_Running) return true;
    m_runStateTime += dt;
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (m_runState == kRun_Failed) {
        for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
            gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
            if (player && player->GetPlayerState() == kChallengeRespawnState) {
                m_runState = kRun_Running;
                return false;
            }
        }
        if (world && !world->IsPaused()) world->SetPauseHold(false);
        KillSurvivors();
        const f32 delay = tbGameFlow::GetState() == GAMESTATE_CHALLENGE_GIGAZVK ? kRetryDelayGiant : kRetryDelay;
        if (m_runStateTime > delay) {
            if (world) {
                world->SetPauseState(gkWorld::kPause_Challenge, this);
                world->SetPauseHold(true);
            }
            if (!m_pRetryMenu) BuildRetryMenu();
        }
        if (m_pRetryFrame && !m_pRetryFrame->IsAnimating()) {
            m_pRetryMenu->LoadPage("retry");
            if (CornerCursor* cursor = FindComponent<CornerCursor>()) cursor->SetVisible(true);
            m_pRetryFrame = nullptr;
        }
        // The key line follows the bindings while the menu waits.
        if (tbMenuItem* keys = m_pRetryMenu ? m_pRetryMenu->FindItemById(kKeysItem) : nullptr) {
            if (tbTextComponent* text = keys->FindComponent<tbTextComponent>()) ObjectUtil::RefreshTextButtons(text);
        }
        return true;
    }
    if (world && !world->IsPaused()) world->SetPauseHold(false);
    PulseLight(dt);
    if (IsClearFinished()) FinishAttempt();
    return true;
}

uint32 ChallengeManager::PulseColour(f32 pulse, f32 direction) {
    f32 t = 2.0f * pulse;
    if (direction < 0.0f) t = 1.0f - t;
    t = std::clamp(t, 0.0f, 1.0f);
    const uint32 red = uint32(225.0f * t);
    const uint32 greenBlue = 225u - uint32(50.0f * t);
    return ControllerLight::MakeColor(red, greenBlue, greenBlue, 225u);
}

void ChallengeManager::PulseLight(f32 dt) {
    m_lightPulse += dt;
    ControllerLight::SetColorAll(PulseColour(m_lightPulse, m_lightDirection), kChallengeLightPriority);
    if (m_lightPulse >= 0.5f) {
        m_lightPulse = 0.0f;
        m_lightDirection = m_lightDirection == 1.0f ? -1.0f : 1.0f;
    }
}

bool ChallengeManager::IsClearFinished() {
    if (ChallengeIsCourseState(tbGameFlow::GetState())) return m_runStateTime > kChallengeCourseClearTime;
    if (m_completeTimer > 0.0f) return m_runStateTime > m_completeTimer;
    bool waiting = false;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (!player) continue;
        player->StartCelebrate(true, 0.0f, true);
        if (player->IsDeathOrCelebrationDone(0.0f)) return true;
        waiting = waiting || player->IsDeadOrCelebrating();
    }
    (void)waiting;
    return false;
}

void ChallengeManager::FinishAttempt() {
    if (gkWorld::Exists()) {
        gkWorld::GetInstance()->SetPauseState(gkWorld::kPause_Challenge, this);
        gkWorld::GetInstance()->SetPauseHold(true);
    }
    tbGameFlow::ChangeState(GAMESTATE_MENU_CHALLENGE, kTransition_BoxOpen, kTransition_BoxClose);
}

void ChallengeManager::UpdateClock(f32 dt) {
    if (!(m_timeLimit > 0.0f) || m_clockStopped || m_runState != kRun_Running || tbGameFlow::IsChangingState() ||
        !m_pPlayer)
        return;
    const int32 state = m_pPlayer->GetPlayerState();
    if (state == -1 || state == kChallengeStandingState || state == 37 || state == 38 ||
        state == kChallengeCelebrateState)
        return;
    const f32 delay = m_startKind == kStart_Standing ? kChallengeStandingClockDelay : kChallengeClockDelay;
    m_clockDelay += dt;
    if (m_clockDelay >= delay) {
        m_clockDelay = delay;
        m_elapsed += dt;
    }
    // The shown time reads whole seconds: the attempt ends as it reaches 1.
    if (m_elapsed + 1.0f >= m_timeLimit) {
        if (m_goal == kGoal_Survive)
            ShowClear(true);
        else
            ShowFailure();
    }
}

void ChallengeManager::UpdateFirstPlayer(f32 dt) {
    if (!m_pPlayer) return;
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    if (m_pPlayer->GetMovementMode() != 0) {
        if (m_runState == kRun_Running && world) world->ClosePause();
        return;
    }
    if (m_pPlayer->GetPlayerState() != kChallengeStandingState) return;
    m_standingStartTime += dt;
    if (m_standingStartTime >= 0.15f && world) world->ClosePause();
    if (m_standingStartTime >= 0.5f && m_startKind == kStart_Standing && world && !world->HasMusic() &&
        g_saveSlot.uPlayerType == 2 && m_goal != kGoal_DefeatBoss) {
        world->PlayLevelMusic();
    }
}

void ChallengeManager::CheckGoals() {
    if (m_goal == kGoal_CollectRirozudo) {
        if (m_pPlayer && m_pPlayer->GetMoneyTotal() >= int32(m_goldGoal)) ShowClear(true);
    } else if (m_goal == kGoal_DefeatEnemies && m_frameCount > kChallengeGoalFrames) {
        const bool done =
            m_enemyCount != 0 ? m_kills >= m_enemyCount : (g_currentEnv && g_currentEnv->GetEnemyCount() == 0);
        if (done) ShowClear(true);
    }
}

// --- Retry menu ----------------------------------------------------------------------------------

void ChallengeManager::BuildRetryMenu() {
    m_retryArmed = false;
    m_pRetryMenu = new tbMenuManager(this);
    m_pRetryMenu->SetLayout(kRetryLayout, kStrings);
    m_pRetryMenu->SetStartCancels(true);
    AddComponent(m_pRetryMenu, true);
    tbSoundManager& sound = tbSoundManager::GetInstance();
    if (sound.IsInitialised() && sound.GetSceneCount() > 0) sound.GetScene(0)->StopAll(true);
    if (m_pRetryMenu->GetLayout()) m_pRetryMenu->LoadPage("base");
    if (tbMenuItem* item = m_pRetryMenu->FindItemById(1)) {
        m_pRetryFrame = dynamic_cast<TiledRectAnim*>(item->FindComponent<tbMenuFrame>());
        if (m_pRetryFrame) m_pRetryFrame->StartGrowRows();
    }
    auto* cursor = new CornerCursor(CornerCursor::kStyle_Default);
    cursor->SetFollowTarget(m_pRetryMenu->GetRoot(), tbTransformFollowerComponent::kFollow_Position);
    cursor->SetHalfSize(tbVector3(7.2f, 7.2f, 1.0f));
    cursor->SetVisible(false);
    AddComponent(cursor, true);
    m_pRetryMenu->SetListener(cursor);
    PlaySound(kChallengeSound_Open);
    // Without a frame to wait for, the choices show at once.
    if (!m_pRetryFrame && m_pRetryMenu->GetLayout()) {
        m_pRetryMenu->LoadPage("retry");
        cursor->SetVisible(true);
    }
}

void ChallengeManager::OnSelectAction(uint32 id) {
    if (tbGameFlow::HasTransition()) return;
    if (id == kRetryItem) {
        PlaySound(kChallengeSound_Retry);
        tbGameFlow::ChangeState(tbGameFlow::GetState(), kTransition_SidesOpen, kTransition_BoxClose);
    } else if (id == kBackItem) {
        PlaySound(kChallengeSound_Back);
        tbGameFlow::ChangeState(GAMESTATE_MENU_CHALLENGE, kTransition_SidesOpen, kTransition_BoxClose);
    }
}

void ChallengeManager::OnSecondaryAction(uint32 id) {
    if (tbGameFlow::HasTransition()) return;
    if (id == kRetryItem) {
        PlaySound(kChallengeSound_Move);
        if (m_pRetryMenu) m_pRetryMenu->SetSelection(kBackItem, true, false);
    } else if (id == kBackItem) {
        OnSelectAction(kBackItem);
    }
}
