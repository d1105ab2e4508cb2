#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "framework/ItemDefines.h"

namespace ItemDefinesTests {

namespace {

// Every row's name, by type, as the level data know them.
const char* const kNames[ItemDefines::kItemTypeCount] = {" ",
                                                         "apple",
                                                         "carrot",
                                                         "chicken",
                                                         "magicSmall",
                                                         "magicLarge",
                                                         "devoveMagicSmall",
                                                         "devoveMagicLarge",
                                                         "zovaMagicSmall",
                                                         "zovaMagicLarge",
                                                         "healthUpgrade",
                                                         "magicUpgrade",
                                                         "armorNormal",
                                                         "armorMage",
                                                         "armorBounder",
                                                         "armorHeavy",
                                                         "armorOrnate",
                                                         "armorRetrieval",
                                                         "armorChaos",
                                                         "armorZare",
                                                         "gorvinBlue",
                                                         "chargeUpgrade",
                                                         "bigDigUpgrade",
                                                         "sparkUpgrade",
                                                         "devoveBomb",
                                                         "armorDevoveNormal",
                                                         "armorDevoveHeavy",
                                                         "armorDevoveRetrieval",
                                                         "armorDevoveGoo",
                                                         "armorDevoveOrnate",
                                                         "armorDevovePandemonium",
                                                         "songScroll",
                                                         "mealTicket",
                                                         "relicTrade",
                                                         "timeClock",
                                                         "fireWand",
                                                         "phaseOut",
                                                         "gritKnuckles",
                                                         "anchor",
                                                         "midasCoin",
                                                         "trundleCog",
                                                         "horn",
                                                         "rotorDagger",
                                                         "fishingRod",
                                                         "bouncyBall",
                                                         "chalice",
                                                         "chalice",
                                                         "gorvinOfMorwane",
                                                         "ichorEmpty",
                                                         "ichorHealthMagic",
                                                         "ichorInvincible",
                                                         "ichorCelerity",
                                                         "shopExit",
                                                         "shopExit",
                                                         "shopExit",
                                                         "shopExit",
                                                         "shopExit",
                                                         "shopSoldOut",
                                                         "shopSoldOut",
                                                         "shopSoldOut",
                                                         "shopSoldOut",
                                                         "devoveCoin",
                                                         "devoveHealthPotion",
                                                         "devoveHealthPotionMax",
                                                         "devoveHealthPotionMaxFirst",
                                                         "devoveHealthPotionPickup",
                                                         "devoveMagicUpgrade",
                                                         "potionBagSmall",
                                                         "potionBagBig",
                                                         "devoveChalicePandemonium",
                                                         "caseBounce",
                                                         "caseFloat",
                                                         "caseLob",
                                                         "caseOrbit",
                                                         "caseDrop",
                                                         "caseWire",
                                                         "fuseStandard",
                                                         "fuseLong",
                                                         "fuseQuick",
                                                         "fuseImpact",
                                                         "fuseRemote",
                                                         "fuseSticky",
                                                         "powderBlack",
                                                         "powderCascade",
                                                         "powderCluster",
                                                         "powderComponent",
                                                         "powderSparkler",
                                                         "powderTracer",
                                                         "detonateStandard",
                                                         "detonateAttack",
                                                         "detonateSparkler",
                                                         "detonateFloat",
                                                         "detonateCloud",
                                                         "alchemyRelicBigBomb",
                                                         "alchemyRelicSmokeBomb",
                                                         "alchemyRelicFishBomb",
                                                         "alchemyRelicVat",
                                                         "alchemyRelicShine",
                                                         "alchemyRelicBerserker",
                                                         "alchemyRelicLeech",
                                                         "alchemyRelicSurgingStaff",
                                                         "alchemyRelicBladedStaff",
                                                         "artifact_chaos",
                                                         "artifact_zare",
                                                         "artifact_gravegorvin",
                                                         "customNone",
                                                         "burrowBomber",
                                                         "earthRazer",
                                                         "bombBurst",
                                                         "blinkDash",
                                                         "cashBurst",
                                                         "runningBoots",
                                                         "gorvinBladeMax",
                                                         "featherHat",
                                                         "doubleJump",
                                                         "diagonalDrop",
                                                         "devoveBomb",
                                                         "gestureRainbowSpit",
                                                         "gestureWhistle",
                                                         "gestureAnnoyingLaugh",
                                                         "gesturePlayDead",
                                                         "fxBee",
                                                         "fxGhost",
                                                         "fxFairy",
                                                         "fSparkles",
                                                         "fxShadow",
                                                         "fxFire",
                                                         "superArmor",
                                                         "fishHead",
                                                         "cogProjectile",
                                                         "pifunkRod",
                                                         "lofteskGlove",
                                                         "launchAnchor",
                                                         "risingDagger",
                                                         "infiniteDagger",
                                                         "shadowRuzeze",
                                                         "costumeBodySwap",
                                                         "bloodSkull",
                                                         "devedidMagicSmall",
                                                         "devedidMagicLarge",
                                                         "shopSoldOut",
                                                         "upgradeWill",
                                                         "upgradeDarkness",
                                                         "shopSoldOut",
                                                         "powerUpRisk",
                                                         "gearWill",
                                                         "gearDarkness",
                                                         "idleArmCross",
                                                         "devedidLocket",
                                                         "throwingSickle",
                                                         "scytheWheel",
                                                         "deathTouch",
                                                         "healingSkull",
                                                         "soulLantern",
                                                         "bloodMirror",
                                                         "reboundStone",
                                                         "flyFeather",
                                                         "blinkSlash",
                                                         "timeSlow",
                                                         "skeletonSummon",
                                                         "caltrops",
                                                         "armorDevedidNormal",
                                                         "armorDevedidStriker",
                                                         "armorDevedidRail",
                                                         "armorDevedidRisk",
                                                         "armorDevedidClemency",
                                                         "armorDevedidGarish",
                                                         "armorDevedidRedirav",
                                                         "armorDevedidRediravInitial",
                                                         "shopSoldOut",
                                                         "cardPickup",
                                                         "card_mystery_1",
                                                         "card_mystery_2",
                                                         "card_mystery_3",
                                                         "card_mystery_4",
                                                         "card_mystery_1",
                                                         "card_mystery_2",
                                                         "card_mystery_3",
                                                         "card_mystery_4",
                                                         "card_cheat_Empty",
                                                         "card_cheat_OneTurnHand",
                                                         "card_cheat_GemFlip",
                                                         "card_cheat_BumkelTransmute",
                                                         "cardReclaimAll",
                                                         "crownCoin",
                                                         "zovaHealthUpgrade",
                                                         "zovaMagicUpgrade",
                                                         "cardDeck",
                                                         "cardDeckBuilder",
                                                         "cardLibraryComplete",
                                                         "duelingGlove",
                                                         "bombRat",
                                                         "samuraislash",
                                                         "flameSword",
                                                         "royalTrumpets",
                                                         "topsyturvy",
                                                         "capeCounter",
                                                         "daggerLance",
                                                         "bubbleFrog",
                                                         "heartHammer",
                                                         "decree",
                                                         "decree",
                                                         "decreeEmpty",
                                                         "decreeAttack",
                                                         "decreeHeal",
                                                         "decreeFly",
                                                         "zovaWeapon",
                                                         "armorZovaNormal",
                                                         "armorZovaRun",
                                                         "armorZovaMagic",
                                                         "armorZovaCharge",
                                                         "armorZovaCoward",
                                                         "armorZovaFancy",
                                                         "healingTears",
                                                         "greedVortex",
                                                         "voltImpact",
                                                         "rollDamage",
                                                         "zovaIdlePose",
                                                         "fancyHUD",
                                                         "fancyShip",
                                                         "fancyShip2",
                                                         "fancyCards",
                                                         "cardFinder",
                                                         "familyPortrait",
                                                         "originalHUD",
                                                         "originalShip",
                                                         "originalCards",
                                                         "fancyCollection",
                                                         "zovaRose",
                                                         "relicEmpty",
                                                         "fairyGorvin",
                                                         "fairyDevove",
                                                         "fairyDevedid",
                                                         "fairyZova",
                                                         "battleBubble",
                                                         "battleIchorInvincible",
                                                         "battleMagnet",
                                                         "battleDamageBoost",
                                                         "battleGriffin",
                                                         "battleFairyFollow",
                                                         "battleLightning",
                                                         "battleFairy",
                                                         "battleChronosCoin",
                                                         "battleChickenFlying",
                                                         "battleMirror",
                                                         "battleLaser",
                                                         "battleBombBasket",
                                                         "battlePropeller",
                                                         "battleCard",
                                                         "battleSuperBomb",
                                                         "battleHawfel",
                                                         "battleAnvil",
                                                         "battleOrb",
                                                         "battleBomb"};

struct FullRow {
    int32 type;
    const char* name;
    const char* nameKey;
    const char* descriptionKey;
    const char* promptKey;
    const char* iconAnim;
    const char* sequence;
    int32 frame, sound, vanish, animPalette, renderPalette;
};

// The rows given whole, every column.
const FullRow kFullRows[] = {
    {0, " ", " ", " ", " ", " ", " ", -1, 284, 3, -1, -1},
    {1, "apple", "shop_apple_name", "shop_apple_desc", " ", "objects/apple.anb", "idle", -1, 284, 3, -1, -1},
    {2, "carrot", "shop_apple_name", "shop_apple_desc", " ", "objects/carrot.anb", "idle", -1, 284, 3, -1, -1},
    {4, "magicSmall", "shop_magic_name", "shop_magic_desc", " ", "objects/magicPots.anb", "small", -1, 285, 3, -1, -1},
    {12, "armorNormal", "armor_normal_name", "armor_normal_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0, 0},
    {20, "gorvinBlue", "gorvin_blue_name", "gorvin_blue_desc", " ", "HUD/items.anb", "gorvin", 0, 290, 6, -1, -1},
    {24, "devoveBomb", "gear_dvk_bomb_name", "gear_dvk_bomb_desc", " ", "objects/devoveBomb.anb", "idle", 0, 290, 6, -1,
     -1},
    {31, "songScroll", "gorvin_gold_name", " ", " ", "objects/songScroll.anb", "idle", 0, 291, 6, 151, -1},
    {35, "fireWand", "relic_wand_name", "relic_wand_desc", "relic_wand_prompt", "HUD/items.anb", "relics", 0, 290, 6,
     -1, -1},
    {45, "chalice", "relic_chalice_name", "relic_chalice_empty_desc", "relic_chalice_empty_prompt", "HUD/chalice.anb",
     "Default", 0, 290, 6, 133, 133},
    {49, "ichorHealthMagic", "chalice_healthmagic_name", "chalice_healthmagic_desc", "chalice_healthmagic_prompt",
     "HUD/chalice.anb", "Default", 0, 284, 3, 133, 134},
    {52, "shopExit", "shop_exit_name", "shop_exit_desc", " ", "", "", -1, 284, 0, -1, -1},
    {60, "shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},
    {61, "devoveCoin", "gear_dvk_coin_name", "gear_dvk_coin_desc", "gear_dvk_coin_desc", "objects/devoveCoin.anb",
     "idle", -1, 559, 2, -1, -1},
    {62, "devoveHealthPotion", "falkesshop_potion_name", "falkesshop_potion_desc", "", "menus/devoveInventory.anb",
     "healthPotion", -1, 284, 2, -1, -1},
    {70, "caseBounce", "alchemy_caseBounce_name", "alchemy_caseBounce_desc", "", "menus/devoveInventory.anb",
     "caseBounce", -1, 290, 2, -1, -1},
    {93, "alchemyRelicBigBomb", "alchemy_relicBigBomb_name", "alchemy_relicBigBomb_desc", "",
     "menus/devoveInventory.anb", "relicBigBomb", -1, 290, 2, -1, -1},
    {105, "customNone", "playerCustom_Item_none_name", "playerCustom_Item_none_desc", "", " ", " ", -1, 290, 2, -1, -1},
    {137, "bloodSkull", "gear_ddvk_skull_name", "gear_ddvk_skull_desc", "", "objects/bloodSkull.anb", "idle", -1, 823,
     2, -1, -1},
    {141, "upgradeWill", "upgradeWill_name", "upgradeWill_desc", "upgradeWill_desc", "objects/willBoost.anb", "idle",
     -1, 284, 6, 479, 479},
    {142, "upgradeDarkness", "upgradeDarkness_name", "upgradeDarkness_desc", "upgradeDarkness_desc",
     "objects/willBoost.anb", "idle", -1, 792, 6, 479, 480},
    {149, "throwingSickle", "relic_ddvk_sickle_name", "relic_ddvk_sickle_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "throwingSickle", 0, 290, 2, -1, -1},
    {161, "armorDevedidNormal", "armor_ddvk_normal_name", "armor_ddvk_normal_desc", "", "HUD/ddvkArmor.anb", "Default",
     0, 290, 2, 391, 391},
    {170, "cardPickup", "card_item_name", "card_item_desc", "", "cards/cardIcons.anb", "Default", 0, 290, 2, -1, -1},
    {180, "card_cheat_OneTurnHand", "card_cheat_OneTurnHand_name", "card_cheat_OneTurnHand_desc", "",
     "cards/cardIcons.anb", "Default", 1, -1, 2, -1, -1},
    {190, "duelingGlove", "relic_duelingglove_name", "relic_duelingglove_desc", "", "HUD/zovaRelicIcons.anb",
     "duelingGlove", 0, 290, 2, -1, -1},
    {200, "decree", "decree_empty_name", "decree_empty_desc", "decree_prompt", "HUD/zovaRelicIcons.anb", "decreeEmpty",
     0, 290, 6, -1, -1},
    {202, "decreeEmpty", "decree_empty_name", "decree_empty_desc", "", "HUD/zovaRelicIcons.anb", "decreeEmpty", 0, 284,
     3, -1, -1},
    {207, "armorZovaNormal", "armor_zvk_normal_name", "armor_zvk_normal_desc", "", "HUD/zvkArmor.anb", "Default", 0,
     290, 2, 414, 414},
    {213, "healingTears", "crown_abl_title_tears", "crown_abl_desc_tears", "", "HUD/zovaRelicIcons.anb", "upgradeCry",
     0, 559, 2, -1, -1},
    {224, "originalHUD", "fancy_zvk_title_hud_original", "fancy_zvk_desc_hud_original", "", "menus/zvkFancyIcons.anb",
     "originalHUD", 0, 559, 2, -1, -1},
    {230, "fairyGorvin", "fairy_gorvin_title", "fairy_gorvin_desc", "", "NPCs/gorvinFairyAMenu.anb", "icon", 0, 559, 2,
     -1, -1},
    {251, "battleAnvil", "battle_item_anvil", " ", " ", "battle/pickupAnvil.anb", "idle", -1, 559, 3, -1, -1},
    {253, "battleBomb", "battle_item_bomb", " ", " ", "objects/bomb.anb", "idle", -1, 559, 3, -1, -1},
};

TEST(ItemDefines, EveryRowHasItsName) {
    for (int32 type = 0; type < ItemDefines::kItemTypeCount; ++type) {
        EXPECT_STREQ(ItemDefines::Get(type).name, kNames[type]) << type;
    }
}

TEST(ItemDefines, FullRowsMatchEveryColumn) {
    for (const FullRow& r : kFullRows) {
        const ItemDefinition& d = ItemDefines::Get(r.type);
        EXPECT_STREQ(d.name, r.name) << r.type;
        EXPECT_STREQ(d.nameKey, r.nameKey) << r.type;
        EXPECT_STREQ(d.descriptionKey, r.descriptionKey) << r.type;
        EXPECT_STREQ(d.promptKey, r.promptKey) << r.type;
        EXPECT_STREQ(d.iconAnim, r.iconAnim) << r.type;
        EXPECT_STREQ(d.sequence, r.sequence) << r.type;
        EXPECT_EQ(d.frame, r.frame) << r.type;
        EXPECT_EQ(d.collectSound, r.sound) << r.type;
        EXPECT_EQ(d.vanishParticle, r.vanish) << r.type;
        EXPECT_EQ(d.animPalette, r.animPalette) << r.type;
        EXPECT_EQ(d.renderPalette, r.renderPalette) << r.type;
    }
}

TEST(ItemDefines, FilledRowsKeepTheBundleSoundAndParticleCounts) {
    std::map<std::string, int> bundles, sounds, particles;
    for (int32 type = 0; type < ItemDefines::kItemTypeCount; ++type) {
        const ItemDefinition& d = ItemDefines::Get(type);
        ++bundles[d.iconAnim];
        ++sounds[std::to_string(d.collectSound)];
        ++particles[std::to_string(d.vanishParticle)];
    }
    const std::pair<const char*, int> bundleCounts[] = {
        {"menus/devoveInventory.anb", 36},
        {"menus/customUpgrades.anb", 31},
        {"HUD/items.anb", 27},
        {"HUD/zovaRelicIcons.anb", 21},
        {"cards/cardIcons.anb", 12},
        {"HUD/devedidRelicIcons.anb", 11},
        {"menus/zvkFancyIcons.anb", 9},
        {"HUD/gkArmor.anb", 8},
        {"HUD/ddvkArmor.anb", 8},
        {"HUD/chalice.anb", 6},
        {"HUD/zvkArmor.anb", 6},
        {"HUD/dvkArmor.anb", 5},
        {"objects/card.anb", 4},
        {"HUD/gorvinUpgrade.anb", 3},
        {"objects/magicPots.anb", 2},
        {"battle/pickupEgg.anb", 2},
        {"objects/bomb.anb", 1},
        {"", 12},
    };
    for (const auto& c : bundleCounts) EXPECT_EQ(bundles[c.first], c.second) << c.first;
    const std::pair<const char*, int> soundCounts[] = {{"290", 145}, {"559", 42}, {"284", 32}, {"285", 18}, {"-1", 12},
                                                       {"291", 1},   {"823", 1},  {"792", 1},  {"814", 1},  {"724", 1}};
    for (const auto& c : soundCounts) EXPECT_EQ(sounds[c.first], c.second) << c.first;
    const std::pair<const char*, int> particleCounts[] = {{"2", 147}, {"6", 55}, {"3", 34}, {"0", 12}, {"8", 6}};
    for (const auto& c : particleCounts) EXPECT_EQ(particles[c.first], c.second) << c.first;
}

TEST(ItemDefines, LookAlikeRowsSwapPalettesInTypeOrder) {
    const struct {
        int32 first;
        const char* bundle;
        int32 animPalette;
        std::initializer_list<int32> palettes;
    } groups[] = {
        {12, "HUD/gkArmor.anb", 0, {0, 1, 4, 3, 2, 5, 203, 202}},
        {25, "HUD/dvkArmor.anb", 236, {236, 239, 240, 241, 238}},
        {161, "HUD/ddvkArmor.anb", 391, {391, 392, 393, 395, 396, 397, 391, 391}},
        {207, "HUD/zvkArmor.anb", 414, {414, 536, 538, 534, 537, 535}},
        {48, "HUD/chalice.anb", 133, {133, 134, 135, 136}},
    };
    for (const auto& g : groups) {
        int32 type = g.first;
        for (int32 palette : g.palettes) {
            const ItemDefinition& d = ItemDefines::Get(type);
            EXPECT_STREQ(d.iconAnim, g.bundle) << type;
            EXPECT_EQ(d.animPalette, g.animPalette) << type;
            EXPECT_EQ(d.renderPalette, palette) << type;
            ++type;
        }
    }
    EXPECT_STREQ(ItemDefines::Get(167).sequence, "rediravArmor");
    EXPECT_STREQ(ItemDefines::Get(168).sequence, "rediravArmor");
    EXPECT_STREQ(ItemDefines::Get(30).iconAnim, "HUD/dvkArmorPandemonium.anb");
    EXPECT_EQ(ItemDefines::Get(30).renderPalette, -1);
}

TEST(ItemDefines, NameLookupTakesTheLowestType) {
    const struct {
        const char* name;
        int32 type;
    } cases[] = {
        {"chalice", 45},    {"decree", 200},     {"shopExit", 52}, {"shopSoldOut", 57},      {"card_mystery_1", 171},
        {"devoveBomb", 24}, {"battleBomb", 253}, {"apple", 1},     {"nothingOfTheSort", -1}, {"", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ItemDefines::FindByName(c.name), c.type) << c.name;
    EXPECT_EQ(ItemDefines::FindByName(nullptr), -1);
}

TEST(ItemDefines, TypesOutsideTheTableAnswerTheEmptyRow) {
    for (int32 type : {-1, 254, 1000}) {
        EXPECT_EQ(&ItemDefines::Get(type), &ItemDefines::Get(0)) << type;
    }
    // A blank key and an empty key stay distinct values.
    EXPECT_STREQ(ItemDefines::Get(61).promptKey, "gear_dvk_coin_desc");
    EXPECT_STREQ(ItemDefines::Get(62).promptKey, "");
    EXPECT_STREQ(ItemDefines::Get(12).promptKey, " ");
}

}  // namespace

}  // namespace ItemDefinesTests
