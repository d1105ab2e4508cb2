#include "framework/AchievementDefines.h"

#include "app/tbGameFlow.h"
#include "framework/AchievementPopup.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionHooks.h"
#include "framework/SessionManager.h"

#include <cstdio>

namespace {
constexpr const char* kBundleMain = "menus/featsIcons.anb";
constexpr const char* kBundleDevove = "menus/featsIconsDevove.anb";
constexpr const char* kBundleDevedid = "menus/featsIconsDevedid.anb";
constexpr const char* kBundleZova = "menus/featsIconsZova.anb";

// The service's own view of the table: index and store name are all it reads.
tbAchievements::Record s_serviceTable[AchievementDefines::kAchievementCount];

bool InBattle() {
    const SessionHooks& hooks = SessionHooks::Get();
    return hooks.isBattleScreen && hooks.isBattleScreen();
}

void OnQueueFinished(tbAchievements*) { AchievementDefines::Save(); }
}  // namespace

const AchievementDef AchievementDefines::kAchievementTable[kAchievementCount] = {
    {0, "Victory", kBundleMain, "victory", 0, 0},
    {1, "MusicLover", kBundleMain, "musicLover", 0, 0},
    {2, "MasterAngler", kBundleMain, "masterAngler", 0, 0},
    {3, "DeckedOut", kBundleMain, "deckedOut", 0, 0},
    {4, "RelicRoundtable", kBundleMain, "relicRoundtable", 0, 0},
    {5, "IScreamForIchor", kBundleMain, "iScreamForIchor", 0, 0},
    {6, "NiceHat", kBundleMain, "niceHat", 0, 0},
    {7, "ReflectLord", kBundleMain, "reflectLord", 0, 0},
    {8, "Again", kBundleMain, "again", 0, 0},
    {9, "HallChampion", kBundleMain, "hallChampion", 0, 0},
    {10, "WellMet", kBundleMain, "wellMet", 0, 0},
    {11, "Halfway", kBundleMain, "halfway", 0, 0},
    {12, "HeyBigSpender", kBundleMain, "heyBigSpender", 0, 0},
    {13, "NoDamage", kBundleMain, "noDamage", 0, 0},
    {14, "Impossible", kBundleMain, "impossible", 0, 0},
    {15, "PennyPincher", kBundleMain, "pennyPincher", 0, 0},
    {16, "PerfectPlatformer", kBundleMain, "perfectPlatformer", 0, 0},
    {17, "Checkpointless", kBundleMain, "checkpointless", 0, 0},
    {18, "FirstPurchase", kBundleMain, "firstPurchase", 0, 0},
    {19, "MasterGorviner", kBundleMain, "masterGorviner", 0, 0},
    {20, "FlareWander", kBundleMain, "flareWander", 0, 0},
    {21, "AnotherDimension", kBundleMain, "anotherDimension", 0, 0},
    {22, "SuperSphere", kBundleMain, "superSphere", 0, 0},
    {23, "KnuckleDown", kBundleMain, "knuckleDown", 0, 0},
    {24, "ReflectedRiches", kBundleMain, "reflectedRiches", 0, 0},
    {25, "ArcOfIron", kBundleMain, "arcOfIron", 0, 0},
    {26, "FlyingFeat", kBundleMain, "flyingFeat", 0, 0},
    {27, "Boom", kBundleMain, "boom", 0, 0},
    {28, "ClearingAPath", kBundleMain, "clearingAPath", 0, 0},
    {29, "ImAlive!", kBundleMain, "imAlive", 0, 0},
    {30, "TrueGorvinry", kBundleMain, "trueGorvinry", 0, 0},
    {31, "HurryUp!", kBundleMain, "hurryUp", 0, 0},
    {32, "OrderOfHoarders", kBundleMain, "orderOfHoarders", 0, 0},
    {33, "GetThePoint", kBundleMain, "getThePoint", 0, 0},
    {34, "Untouched", kBundleMain, "untouched", 0, 0},
    {35, "GorvinEconomy", kBundleMain, "gorvinEconomy", 0, 0},
    {36, "OnADiet", kBundleMain, "onADiet", 0, 0},
    {37, "Sparker", kBundleMain, "sparker", 0, 0},
    {38, "YoureFired", kBundleMain, "youreFired", 0, 0},
    {39, "Pungent", kBundleMain, "pungent", 0, 0},
    {40, "Juggler", kBundleMain, "juggler", 0, 0},
    {41, "DirtPoor", kBundleMain, "dirtPoor", 0, 0},
    {42, "Hooper", kBundleMain, "hooper", 0, 0},
    {43, "VevavuzuAcolyte", kBundleMain, "vevavuzuAcolyte", 0, 0},
    {44, "OnlyYou", kBundleMain, "onlyYou", 0, 0},
    {45, "DVK_Victory", kBundleDevove, "victory", 0, 1},
    {46, "DVK_MintCondition", kBundleDevove, "mintCondition", 0, 1},
    {47, "DVK_DeckedOut", kBundleDevove, "deckedOut", 0, 1},
    {48, "DVK_Again", kBundleDevove, "again", 0, 1},
    {49, "DVK_HallVillain", kBundleDevove, "hallVillain", 0, 1},
    {50, "DVK_NoDamage", kBundleDevove, "noDamage", 0, 1},
    {51, "DVK_PennyPincher", kBundleDevove, "pennyPincher", 0, 1},
    {52, "DVK_NakedDevove", kBundleDevove, "nakedDevove", 0, 1},
    {53, "DVK_HurryUp", kBundleDevove, "hurryUp", 0, 1},
    {54, "DVK_Checkpointless", kBundleDevove, "checkpointless", 0, 1},
    {55, "DVK_Untouched", kBundleDevove, "untouched", 0, 1},
    {56, "DVK_DefendTheLab", kBundleDevove, "defendTheLab", 0, 1},
    {57, "DVK_TradingUp", kBundleDevove, "tradingUp", 0, 1},
    {58, "DVK_HangTime", kBundleDevove, "hangTime", 0, 1},
    {59, "DVK_BombJumpBlitz", kBundleDevove, "bombJumpBlitz", 0, 1},
    {60, "DVK_PoorVivavo", kBundleDevove, "poorVivavo", 0, 1},
    {61, "DVK_Creep", kBundleDevove, "voyeur", 0, 1},
    {62, "DVK_BombEconomy", kBundleDevove, "bombEconomy", 0, 1},
    {63, "DVK_Teetotaler", kBundleDevove, "teetotaler", 0, 1},
    {64, "DVK_GetOutOfMyRoom", kBundleDevove, "getOutOfMyRoom", 0, 1},
    {65, "DDVK_Victory", kBundleDevedid, "victory", 0, 2},
    {66, "DDVK_SkullSeeker", kBundleDevedid, "skullSeeker", 0, 2},
    {67, "DDVK_DeckedOut", kBundleDevedid, "deckedOut", 0, 2},
    {68, "DDVK_Again", kBundleDevedid, "again", 0, 2},
    {69, "DDVK_NakedDevedid", kBundleDevedid, "nakedDevedid", 0, 2},
    {70, "DDVK_NoDamage", kBundleDevedid, "noDamage", 0, 2},
    {71, "DDVK_HurryUp", kBundleDevedid, "hurryUp", 0, 2},
    {72, "DDVK_Checkpointless", kBundleDevedid, "checkpointless", 0, 2},
    {73, "DDVK_Untouched", kBundleDevedid, "untouched", 0, 2},
    {74, "DDVK_SelfMotivated", kBundleDevedid, "whispWhisperer", 0, 2},
    {75, "DDVK_RiseAndShine", kBundleDevedid, "vectorVictor", 0, 2},
    {76, "DDVK_MakeAKilling", kBundleDevedid, "makeAKilling", 0, 2},
    {77, "DDVK_Cheers", kBundleDevedid, "inhumanResources", 0, 2},
    {78, "DDVK_HarvestOfHeights", kBundleDevedid, "harvestOfHeights", 0, 2},
    {79, "DDVK_NoSlashing", kBundleDevedid, "scytheEconomy", 0, 2},
    {80, "DDVK_GetOutOfMyRoom", kBundleDevedid, "getOutOfMyRoom", 0, 2},
    {81, "DDVK_TowerPatron", kBundleDevedid, "spiritOfGiving", 0, 2},
    {82, "DDVK_Darkslide", kBundleDevedid, "darkslide", 0, 2},
    {83, "DDVK_CuriosOnly", kBundleDevedid, "curioConquest", 0, 2},
    {84, "DDVK_MoodyRuzeze", kBundleDevedid, "melancholy", 0, 2},
    {85, "ZVK_Victory", kBundleZova, "victory", 0, 3},
    {86, "ZVK_MeritBadge", kBundleZova, "meritBadge", 0, 3},
    {87, "ZVK_DeckedOut", kBundleZova, "deckedOut", 0, 3},
    {88, "ZVK_Again", kBundleZova, "again", 0, 3},
    {89, "ZVK_CartographyZova", kBundleZova, "cartographyZova", 0, 3},
    {90, "ZVK_CardCompletionist", kBundleZova, "cardCompletionist", 0, 3},
    {91, "ZVK_HouseChamp", kBundleZova, "houseChamp", 0, 3},
    {92, "ZVK_Beeline", kBundleZova, "beeline", 0, 3},
    {93, "ZVK_NakedZova", kBundleZova, "nakedZova", 0, 3},
    {94, "ZVK_HurryUp", kBundleZova, "hurryUp", 0, 3},
    {95, "ZVK_FearlessChamp", kBundleZova, "fearlessChamp", 0, 3},
    {96, "ZVK_Crownhollow", kBundleZova, "crownhollow", 0, 3},
    {97, "ZVK_PatronOfTheArts", kBundleZova, "patronOfTheArts", 0, 3},
    {98, "ZVK_GetOutOfMyRoom", kBundleZova, "getOutOfMyRoom", 0, 3},
    {99, "ZVK_ThatsMine", kBundleZova, "thatsMine", 0, 3},
    {100, "ZVK_ImACheater", kBundleZova, "imACheater", 0, 3},
    {101, "ZVK_HeirloomsOnly", kBundleZova, "heirloomsOnly", 0, 3},
    {102, "ZVK_JumpEconomy", kBundleZova, "jumpEconomy", 0, 3},
    {103, "ZVK_Heartless", kBundleZova, "heartless", 0, 3},
    {104, "ZVK_GemSweep", kBundleZova, "gemSweep", 0, 3},
    {105, "BT_SmackBack", kBundleMain, "victory", 0, 6},
    {106, "BT_DestructionDominoes", kBundleMain, "victory", 0, 6},
    {107, "BT_DarkDunk", kBundleMain, "victory", 0, 6},
    {108, "BT_FancyFeet", kBundleMain, "victory", 0, 6},
    {109, "BT_StayWhereYouAre", kBundleMain, "victory", 0, 6},
    {110, "BT_FromShadow", kBundleMain, "victory", 0, 6},
    {111, "BT_AerialAce", kBundleMain, "victory", 0, 6},
    {112, "BT_Undermined", kBundleMain, "victory", 0, 6},
    {113, "BT_ChainReaction", kBundleMain, "victory", 0, 6},
    {114, "BT_PlowerPower", kBundleMain, "victory", 0, 6},
    {115, "BT_Whoops", kBundleMain, "victory", 0, 6},
    {116, "BT_HoverQueenie", kBundleMain, "victory", 0, 6},
    {117, "BT_TheStormIsComing", kBundleMain, "victory", 0, 6},
    {118, "BT_RirirForTheSky", kBundleMain, "victory", 0, 6},
    {119, "BT_HatTrick", kBundleMain, "victory", 0, 6},
    {120, "BT_ShroudedStrike", kBundleMain, "victory", 0, 6},
    {121, "BT_Elementary", kBundleMain, "victory", 0, 6},
    {122, "BT_FromNowhere", kBundleMain, "victory", 0, 6},
    {123, "BT_HopsAndDreams", kBundleMain, "victory", 0, 6},
    {124, "BT_LiquidAssets", kBundleMain, "victory", 0, 6},
    {125, "BT_DoneInOne", kBundleMain, "victory", 0, 6},
    {126, "BT_BolmaksPal", kBundleMain, "victory", 0, 6},
    {127, "BT_SureFooted", kBundleMain, "victory", 0, 6},
    {128, "BT_ItemLord", kBundleMain, "victory", 0, 6},
    {129, "BT_OrderOfThwarters", kBundleMain, "victory", 0, 6},
    {130, "BT_WarpWalker", kBundleMain, "victory", 0, 6},
    {131, "BT_Shatterer", kBundleMain, "victory", 0, 6},
    {132, "BT_MagmaDay", kBundleMain, "victory", 0, 6},
    {133, "BT_VevavuzuTango", kBundleMain, "victory", 0, 6},
    {134, "BT_Eliminator", kBundleMain, "victory", 0, 6},
    {135, "BT_Stomped", kBundleMain, "victory", 0, 6},
    {136, "BT_Clutch", kBundleMain, "victory", 0, 6},
    {137, "BT_WiltopsChum", kBundleMain, "victory", 0, 6},
};

void AchievementDefines::Install() {
    for (int32 i = 0; i < kAchievementCount; ++i) {
        const AchievementDef& def = kAchievementTable[i];
        s_serviceTable[i] =
            tbAchievements::Record{int32(def.index), def.storeName, {int32(def.iconFrame), int32(def.kind), 0, 0}};
    }
    tbAchievements& service = *tbAchievements::GetInstance();
    service.SetTable(s_serviceTable);
    service.SetCallbacks(&IsForCurrentGame, &IsUnlocked, &OnQueueFinished, &Unlock);
}

void AchievementDefines::Award(int32 index) {
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(index, 0.0f, false);
}

bool AchievementDefines::IsUnlocked(int32 index) {
    if (index < 0 || index >= kAchievementCount) return false;
    return SaveManager::GetSaveData().uAchievementUnlocked[index] != 0;
}

bool AchievementDefines::IsForCurrentGame(int32 index) {
    if (index < 0 || index >= kAchievementCount) return false;
    const uint32 kind = kAchievementTable[index].kind;
    const uint32 hero = g_saveSlot.uPlayerType;
    const int32 state = tbGameFlow::GetState();
    if (kind == 0) return hero == 0 && !InBattle() && state != kStateBattleSetup;
    if (kind >= 1 && kind <= 3) return hero == kind;
    if (kind == kKindBattle) return InBattle() || state == kStateBattleSetup;
    return false;
}

bool AchievementDefines::Save() {
    g_saveManager.Save(false);
    return true;
}

bool AchievementDefines::AllUnlockedForKey(uint32 kind) {
    for (const AchievementDef& def : kAchievementTable) {
        if (def.kind == kind && !IsUnlocked(int32(def.index))) return false;
    }
    return true;
}

void AchievementDefines::Unlock(int32 index, const tbAchievements::Record* record, float delay) {
    (void)record;
    if (index < 0 || index >= kAchievementCount) return;
    SaveRecord& save = SaveManager::GetSaveData();
    save.uAchievementUnlocked[index] = 1;
    if (save.uAchievementPopupAllowed == 0) {
        Save();
        return;
    }
    // The save waits until the last pop-up of the queue has gone.
    tbAchievements::GetInstance()->QueueNotification(new AchievementPopup(index, delay));
}

const char* AchievementDefines::GetName(int32 index) {
    char key[64];
    std::snprintf(key, sizeof(key), "achievement_name_%i", index + 1);
    const char* text = g_sessionManager.GetMenuStrings().GetString(key);
    return text ? text : "";
}
