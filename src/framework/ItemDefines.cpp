#include "framework/ItemDefines.h"

#include <cstring>

namespace {

// name, name key, description key, prompt key, icon anim, sequence, frame, collect sound,
// vanish particle, anim palette, render palette
constexpr ItemDefinition kItems[] = {
    {" ", " ", " ", " ", " ", " ", -1, 284, 3, -1, -1},                                                       // 0
    {"apple", "shop_apple_name", "shop_apple_desc", " ", "objects/apple.anb", "idle", -1, 284, 3, -1, -1},    // 1
    {"carrot", "shop_apple_name", "shop_apple_desc", " ", "objects/carrot.anb", "idle", -1, 284, 3, -1, -1},  // 2
    {"chicken", "chicken_name", "chicken_desc", " ", "objects/chicken.anb", "idle", -1, 290, 2, -1, -1},      // 3
    {"magicSmall", "shop_magic_name", "shop_magic_desc", " ", "objects/magicPots.anb", "small", -1, 285, 3, -1,
     -1},  // 4
    {"magicLarge", "shop_magic_name", "shop_magic_desc", " ", "objects/magicPots.anb", "large", -1, 285, 3, -1,
     -1},  // 5
    {"devoveMagicSmall", "shop_magic_name", "shop_magic_desc", " ", "objects/devoveMagicPots.anb", "small", -1, 285, 3,
     -1, -1},  // 6
    {"devoveMagicLarge", "shop_magic_name", "shop_magic_desc", " ", "objects/devoveMagicPots.anb", "large", -1, 285, 3,
     -1, -1},  // 7
    {"zovaMagicSmall", "shop_magic_name", "shop_magic_desc", " ", "objects/zovaMagicPots.anb", "small", -1, 285, 3, -1,
     -1},  // 8
    {"zovaMagicLarge", "shop_magic_name", "shop_magic_desc", " ", "objects/zovaMagicPots.anb", "large", -1, 285, 3, -1,
     -1},  // 9
    {"healthUpgrade", "gear_health_name", "gear_health_desc", " ", "HUD/items.anb", "upgrades", 0, 285, 6, -1,
     -1},                                                                                                         // 10
    {"magicUpgrade", "gear_magic_name", "gear_magic_desc", " ", "HUD/items.anb", "upgrades", 1, 285, 6, -1, -1},  // 11
    {"armorNormal", "armor_normal_name", "armor_normal_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0,
     0},                                                                                                      // 12
    {"armorMage", "armor_mage_name", "armor_mage_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0, 1},  // 13
    {"armorBounder", "armor_bounder_name", "armor_bounder_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0,
     4},                                                                                                         // 14
    {"armorHeavy", "armor_heavy_name", "armor_heavy_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0, 3},  // 15
    {"armorOrnate", "armor_ornate_name", "armor_ornate_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0,
     2},  // 16
    {"armorRetrieval", "armor_retrieval_name", "armor_retrieval_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0,
     5},                                                                                                           // 17
    {"armorChaos", "armor_chaos_name", "armor_chaos_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0, 203},  // 18
    {"armorZare", "armor_zare_name", "armor_zare_desc", " ", "HUD/gkArmor.anb", "Default", 0, 290, 6, 0, 202},     // 19
    {"gorvinBlue", "gorvin_blue_name", "gorvin_blue_desc", " ", "HUD/items.anb", "gorvin", 0, 290, 6, -1, -1},     // 20
    {"chargeUpgrade", "upgrade_charge_name", "upgrade_charge_desc", " ", "HUD/gorvinUpgrade.anb", "charge", 0, 285, 6,
     -1, -1},  // 21
    {"bigDigUpgrade", "upgrade_bigdig_name", "upgrade_bigdig_desc", " ", "HUD/gorvinUpgrade.anb", "bigdig", 0, 285, 6,
     -1, -1},  // 22
    {"sparkUpgrade", "upgrade_spark_name", "upgrade_spark_desc", " ", "HUD/gorvinUpgrade.anb", "spark", 0, 285, 6, -1,
     -1},  // 23
    {"devoveBomb", "gear_dvk_bomb_name", "gear_dvk_bomb_desc", " ", "objects/devoveBomb.anb", "idle", 0, 290, 6, -1,
     -1},  // 24
    {"armorDevoveNormal", "armor_dvk_normal_name", "armor_dvk_normal_desc", " ", "HUD/dvkArmor.anb", "Default", 0, 290,
     6, 236, 236},  // 25
    {"armorDevoveHeavy", "armor_dvk_heavy_name", "armor_dvk_heavy_desc", " ", "HUD/dvkArmor.anb", "Default", 0, 290, 6,
     236, 239},  // 26
    {"armorDevoveRetrieval", "armor_dvk_retrieval_name", "armor_dvk_retrieval_desc", " ", "HUD/dvkArmor.anb", "Default",
     0, 290, 6, 236, 240},  // 27
    {"armorDevoveGoo", "armor_dvk_goo_name", "armor_dvk_goo_desc", " ", "HUD/dvkArmor.anb", "Default", 0, 290, 6, 236,
     241},  // 28
    {"armorDevoveOrnate", "armor_dvk_ornate_name", "armor_dvk_ornate_desc", " ", "HUD/dvkArmor.anb", "Default", 0, 290,
     6, 236, 238},  // 29
    {"armorDevovePandemonium", "armor_dvk_pandemonium_name", "armor_dvk_pandemonium_desc", " ",
     "HUD/dvkArmorPandemonium.anb", "Default", 0, 290, 6, -1, -1},                                       // 30
    {"songScroll", "gorvin_gold_name", " ", " ", "objects/songScroll.anb", "idle", 0, 291, 6, 151, -1},  // 31
    {"mealTicket", "gear_mealticket_name", "gear_mealticket_desc", " ", "objects/mealTicket.anb", "idle", 0, 290, 6, -1,
     -1},  // 32
    {"relicTrade", "gear_relictrade_name", "gear_relictrade_desc", " ", "HUD/items.anb", "relicTrade", 0, 290, 6, -1,
     -1},                                                                                                          // 33
    {"timeClock", "time_clock_name", "time_clock_desc", " ", "objects/timeClock.anb", "idle", 0, 814, 6, -1, -1},  // 34
    {"fireWand", "relic_wand_name", "relic_wand_desc", "relic_wand_prompt", "HUD/items.anb", "relics", 0, 290, 6, -1,
     -1},  // 35
    {"phaseOut", "relic_phase_name", "relic_phase_desc", "relic_phase_prompt", "HUD/items.anb", "relics", 1, 290, 6, -1,
     -1},  // 36
    {"gritKnuckles", "relic_knuckles_name", "relic_knuckles_desc", "relic_knuckles_prompt", "HUD/items.anb", "relics",
     2, 290, 6, -1, -1},  // 37
    {"anchor", "relic_anchor_name", "relic_anchor_desc", "relic_anchor_prompt", "HUD/items.anb", "relics", 3, 290, 6,
     -1, -1},  // 38
    {"midasCoin", "relic_midas_name", "relic_midas_desc", "relic_midas_prompt", "HUD/items.anb", "relics", 4, 290, 6,
     -1, -1},  // 39
    {"trundleCog", "relic_cog_name", "relic_cog_desc", "relic_cog_prompt", "HUD/items.anb", "relics", 5, 290, 6, -1,
     -1},  // 40
    {"horn", "relic_horn_name", "relic_horn_desc", "relic_horn_prompt", "HUD/items.anb", "relics", 6, 290, 6, -1,
     -1},  // 41
    {"rotorDagger", "relic_dagger_name", "relic_dagger_desc", "relic_dagger_prompt", "HUD/items.anb", "relics", 7, 290,
     6, -1, -1},  // 42
    {"fishingRod", "relic_rod_name", "relic_rod_desc", "relic_rod_prompt", "HUD/items.anb", "relics", 8, 290, 6, -1,
     -1},  // 43
    {"bouncyBall", "relic_ball_name", "relic_ball_desc", "relic_ball_prompt", "HUD/items.anb", "relics", 9, 290, 6, -1,
     -1},  // 44
    {"chalice", "relic_chalice_name", "relic_chalice_empty_desc", "relic_chalice_empty_prompt", "HUD/chalice.anb",
     "Default", 0, 290, 6, 133, 133},  // 45
    {"chalice", "relic_chalice_name", "relic_chalice_empty_desc", "relic_chalice_empty_prompt", "HUD/chalice.anb",
     "Default", 0, 290, 6, 133, 133},  // 46
    {"gorvinOfMorwane", "gorvin_morwane_name", "gorvin_morwane_desc", "gorvin_morwane_prompt",
     "objects/gorvinOfMorwane.anb", "idle", 0, 724, 6, -1, -1},  // 47
    {"ichorEmpty", "relic_chalice_name", "relic_chalice_empty_desc", " ", "HUD/chalice.anb", "Default", 0, 284, 3, 133,
     133},  // 48
    {"ichorHealthMagic", "chalice_healthmagic_name", "chalice_healthmagic_desc", "chalice_healthmagic_prompt",
     "HUD/chalice.anb", "Default", 0, 284, 3, 133, 134},  // 49
    {"ichorInvincible", "chalice_invincible_name", "chalice_invincible_desc", "chalice_invincible_prompt",
     "HUD/chalice.anb", "Default", 0, 284, 3, 133, 135},  // 50
    {"ichorCelerity", "chalice_celerity_name", "chalice_celerity_desc", "chalice_celerity_prompt", "HUD/chalice.anb",
     "Default", 0, 284, 3, 133, 136},                                                   // 51
    {"shopExit", "shop_exit_name", "shop_exit_desc", " ", "", "", -1, 284, 0, -1, -1},  // 52
    {"shopExit", "shop_exit_name", "shop_exit_desc", " ", "", "", -1, 284, 0, -1, -1},  // 53
    {"shopExit", "shop_exit_name", "shop_exit_desc", " ", "", "", -1, 284, 0, -1, -1},  // 54
    {"shopExit", "shop_exit_name", "shop_exit_desc", " ", "", "", -1, 284, 0, -1, -1},  // 55
    {"shopExit", "shop_exit_name", "shop_exit_desc", " ", "", "", -1, 284, 0, -1, -1},  // 56
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},                         // 57
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},                         // 58
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},                         // 59
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},                         // 60
    {"devoveCoin", "gear_dvk_coin_name", "gear_dvk_coin_desc", "gear_dvk_coin_desc", "objects/devoveCoin.anb", "idle",
     -1, 559, 2, -1, -1},  // 61
    {"devoveHealthPotion", "falkesshop_potion_name", "falkesshop_potion_desc", "", "menus/devoveInventory.anb",
     "healthPotion", -1, 284, 2, -1, -1},  // 62
    {"devoveHealthPotionMax", "falkesshop_potionmax_name", "falkesshop_potionmax_desc", "", "menus/devoveInventory.anb",
     "healthPotionMax", -1, 284, 2, -1, -1},  // 63
    {"devoveHealthPotionMaxFirst", "falkesshop_potionmax_name", "falkesshop_potionmaxfirst_desc", "",
     "menus/devoveInventory.anb", "healthPotionMax", -1, 284, 2, -1, -1},  // 64
    {"devoveHealthPotionPickup", "falkesshop_potion_name", "falkesshop_potion_desc", "",
     "objects/healthPotionPickup.anb", "idle", -1, 284, 3, -1, -1},  // 65
    {"devoveMagicUpgrade", "gear_dvk_magic_name", "gear_dvk_magic_desc", "", "HUD/items.anb", "upgrades", 1, 285, 6, -1,
     -1},  // 66
    {"potionBagSmall", "potion_bag_small_name", "potion_bag_small_desc", "", "menus/devoveInventory.anb",
     "potionBagSmall", -1, 290, 2, -1, -1},  // 67
    {"potionBagBig", "potion_bag_big_name", "potion_bag_big_desc", "", "HUD/items.anb", "potionBag", 0, 290, 2, -1,
     -1},  // 68
    {"devoveChalicePandemonium", "relic_chalice_pandemonium_name", "relic_chalice_pandemonium_desc", "",
     "HUD/chalicePandemonium.anb", "Default", 0, 290, 6, -1, -1},  // 69
    {"caseBounce", "alchemy_caseBounce_name", "alchemy_caseBounce_desc", "", "menus/devoveInventory.anb", "caseBounce",
     -1, 290, 2, -1, -1},  // 70
    {"caseFloat", "alchemy_caseFloat_name", "alchemy_caseFloat_desc", "", "menus/devoveInventory.anb", "caseFloat", -1,
     290, 2, -1, -1},  // 71
    {"caseLob", "alchemy_caseLob_name", "alchemy_caseLob_desc", "", "menus/devoveInventory.anb", "caseLob", -1, 290, 2,
     -1, -1},  // 72
    {"caseOrbit", "alchemy_caseOrbit_name", "alchemy_caseOrbit_desc", "", "menus/devoveInventory.anb", "caseOrbit", -1,
     290, 2, -1, -1},  // 73
    {"caseDrop", "alchemy_caseDrop_name", "alchemy_caseDrop_desc", "", "menus/devoveInventory.anb", "caseDrop", -1, 290,
     2, -1, -1},  // 74
    {"caseWire", "alchemy_caseWire_name", "alchemy_caseWire_desc", "", "menus/devoveInventory.anb", "caseWire", -1, 290,
     2, -1, -1},  // 75
    {"fuseStandard", "alchemy_fuseStandard_name", "alchemy_fuseStandard_desc", "", "menus/devoveInventory.anb",
     "fuseStandard", -1, 290, 2, -1, -1},  // 76
    {"fuseLong", "alchemy_fuseLong_name", "alchemy_fuseLong_desc", "", "menus/devoveInventory.anb", "fuseLong", -1, 290,
     2, -1, -1},  // 77
    {"fuseQuick", "alchemy_fuseQuick_name", "alchemy_fuseQuick_desc", "", "menus/devoveInventory.anb", "fuseQuick", -1,
     290, 2, -1, -1},  // 78
    {"fuseImpact", "alchemy_fuseImpact_name", "alchemy_fuseImpact_desc", "", "menus/devoveInventory.anb", "fuseImpact",
     -1, 290, 2, -1, -1},  // 79
    {"fuseRemote", "alchemy_fuseRemote_name", "alchemy_fuseRemote_desc", "", "menus/devoveInventory.anb", "fuseRemote",
     -1, 290, 2, -1, -1},  // 80
    {"fuseSticky", "alchemy_fuseSticky_name", "alchemy_fuseSticky_desc", "", "menus/devoveInventory.anb", "fuseSticky",
     -1, 290, 2, -1, -1},  // 81
    {"powderBlack", "alchemy_powderBlack_name", "alchemy_powderBlack_desc", "", "menus/devoveInventory.anb",
     "powderBlack", -1, 290, 2, -1, -1},  // 82
    {"powderCascade", "alchemy_powderCascade_name", "alchemy_powderCascade_desc", "", "menus/devoveInventory.anb",
     "powderCascade", -1, 290, 2, -1, -1},  // 83
    {"powderCluster", "alchemy_powderCluster_name", "alchemy_powderCluster_desc", "", "menus/devoveInventory.anb",
     "powderCluster", -1, 290, 2, -1, -1},  // 84
    {"powderComponent", "alchemy_powderComponent_name", "alchemy_powderComponent_desc", "", "menus/devoveInventory.anb",
     "powderComponent", -1, 290, 2, -1, -1},  // 85
    {"powderSparkler", "alchemy_powderSparkler_name", "alchemy_powderSparkler_desc", "", "menus/devoveInventory.anb",
     "powderSparkler", -1, 290, 2, -1, -1},  // 86
    {"powderTracer", "alchemy_powderTracer_name", "alchemy_powderTracer_desc", "", "menus/devoveInventory.anb",
     "powderTracer", -1, 290, 2, -1, -1},  // 87
    {"detonateStandard", "alchemy_detonateStandard_name", "alchemy_detonateStandard_desc", "",
     "menus/devoveInventory.anb", "detonateStandard", -1, 290, 2, -1, -1},  // 88
    {"detonateAttack", "alchemy_detonateAttack_name", "alchemy_detonateAttack_desc", "", "menus/devoveInventory.anb",
     "detonateAttack", -1, 290, 2, -1, -1},  // 89
    {"detonateSparkler", "alchemy_detonateSparkler_name", "alchemy_detonateSparkler_desc", "",
     "menus/devoveInventory.anb", "detonateSparkler", -1, 290, 2, -1, -1},  // 90
    {"detonateFloat", "alchemy_detonateFloat_name", "alchemy_detonateFloat_desc", "", "menus/devoveInventory.anb",
     "detonateFloat", -1, 290, 2, -1, -1},  // 91
    {"detonateCloud", "alchemy_detonateCloud_name", "alchemy_detonateCloud_desc", "", "menus/devoveInventory.anb",
     "detonateCloud", -1, 290, 2, -1, -1},  // 92
    {"alchemyRelicBigBomb", "alchemy_relicBigBomb_name", "alchemy_relicBigBomb_desc", "", "menus/devoveInventory.anb",
     "relicBigBomb", -1, 290, 2, -1, -1},  // 93
    {"alchemyRelicSmokeBomb", "alchemy_relicSmokeBomb_name", "alchemy_relicSmokeBomb_desc", "",
     "menus/devoveInventory.anb", "relicSmokeBomb", -1, 290, 2, -1, -1},  // 94
    {"alchemyRelicFishBomb", "alchemy_relicFishBomb_name", "alchemy_relicFishBomb_desc", "",
     "menus/devoveInventory.anb", "relicFishBomb", -1, 290, 2, -1, -1},  // 95
    {"alchemyRelicVat", "alchemy_relicVat_name", "alchemy_relicVat_desc", "", "menus/devoveInventory.anb", "relicVat",
     -1, 290, 2, -1, -1},  // 96
    {"alchemyRelicShine", "alchemy_relicShine_name", "alchemy_relicShine_desc", "", "menus/devoveInventory.anb",
     "relicShine", -1, 290, 2, -1, -1},  // 97
    {"alchemyRelicBerserker", "alchemy_relicBerserker_name", "alchemy_relicBerserker_desc", "",
     "menus/devoveInventory.anb", "relicBerserker", -1, 290, 2, -1, -1},  // 98
    {"alchemyRelicLeech", "alchemy_relicLeech_name", "alchemy_relicLeech_desc", "", "menus/devoveInventory.anb",
     "relicLeech", -1, 290, 2, -1, -1},  // 99
    {"alchemyRelicSurgingStaff", "alchemy_relicSurgingStaff_name", "alchemy_relicSurgingStaff_desc", "",
     "menus/devoveInventory.anb", "relicSurgingStaff", -1, 290, 2, -1, -1},  // 100
    {"alchemyRelicBladedStaff", "alchemy_relicBladedStaff_name", "alchemy_relicBladedStaff_desc", "",
     "menus/devoveInventory.anb", "relicBladedStaff", -1, 290, 2, -1, -1},  // 101
    {"artifact_chaos", "artifact_chaos_name", "artifact_chaos_desc", "", "objects/varkonArtifact.anb", "idle", -1, 290,
     6, -1, -1},  // 102
    {"artifact_zare", "artifact_zare_name", "artifact_zare_desc", "", "objects/brakklesArtifact.anb", "idle", -1, 290,
     6, -1, -1},  // 103
    {"artifact_gravegorvin", "artifact_gravegorvin_name", "artifact_gravegorvin_desc", "",
     "objects/graveDiggersGorvin.anb", "idle", -1, 290, 6, -1, -1},  // 104
    {"customNone", "playerCustom_Item_none_name", "playerCustom_Item_none_desc", "", " ", " ", -1, 290, 2, -1,
     -1},  // 105
    {"burrowBomber", "playerCustom_Item_burrowBomber_name", "playerCustom_Item_burrowBomber_desc", "",
     "menus/customUpgrades.anb", "burrowBomber", 0, 290, 2, -1, -1},  // 106
    {"earthRazer", "playerCustom_Item_earthRazer_name", "playerCustom_Item_earthRazer_desc", "",
     "menus/customUpgrades.anb", "earthRazer", 0, 290, 2, -1, -1},  // 107
    {"bombBurst", "playerCustom_Item_bombBurst_name", "playerCustom_Item_bombBurst_desc", "",
     "menus/customUpgrades.anb", "bombBurst", 0, 290, 2, -1, -1},  // 108
    {"blinkDash", "playerCustom_Item_blinkDash_name", "playerCustom_Item_blinkDash_desc", "",
     "menus/customUpgrades.anb", "blinkDash", 0, 290, 2, -1, -1},  // 109
    {"cashBurst", "playerCustom_Item_cashBurst_name", "playerCustom_Item_cashBurst_desc", "",
     "menus/customUpgrades.anb", "cashBurst", 0, 290, 2, -1, -1},  // 110
    {"runningBoots", "playerCustom_Item_runningBoots_name", "playerCustom_Item_runningBoots_desc", "",
     "menus/customUpgrades.anb", "runningBoots", 0, 290, 2, -1, -1},  // 111
    {"gorvinBladeMax", "playerCustom_Item_gorvinBladeMax_name", "playerCustom_Item_gorvinBladeMax_desc", "",
     "menus/customUpgrades.anb", "gorvinBladeMax", 0, 290, 2, -1, -1},  // 112
    {"featherHat", "playerCustom_Item_featherHat_name", "playerCustom_Item_featherHat_desc", "",
     "menus/customUpgrades.anb", "featherHat", 0, 290, 2, -1, -1},  // 113
    {"doubleJump", "playerCustom_Item_doubleJump_name", "playerCustom_Item_doubleJump_desc", "",
     "menus/customUpgrades.anb", "doubleJump", 0, 290, 2, -1, -1},  // 114
    {"diagonalDrop", "playerCustom_Item_diagonalDrop_name", "playerCustom_Item_diagonalDrop_desc", "",
     "menus/customUpgrades.anb", "diagonalDrop", 0, 290, 2, -1, -1},  // 115
    {"devoveBomb", "playerCustom_Item_devoveBomb_name", "playerCustom_Item_devoveBomb_desc", "",
     "menus/customUpgrades.anb", "devoveBomb", 0, 290, 2, -1, -1},  // 116
    {"gestureRainbowSpit", "playerCustom_Item_gestureRainbowSpit_name", "playerCustom_Item_gestureRainbowSpit_desc", "",
     "menus/customUpgrades.anb", "gestureRainbowSpit", 0, 290, 2, -1, -1},  // 117
    {"gestureWhistle", "playerCustom_Item_gestureWhistle_name", "playerCustom_Item_gestureWhistle_desc", "",
     "menus/customUpgrades.anb", "gestureWhistle", 0, 290, 2, -1, -1},  // 118
    {"gestureAnnoyingLaugh", "playerCustom_Item_gestureAnnoyingLaugh_name",
     "playerCustom_Item_gestureAnnoyingLaugh_desc", "", "menus/customUpgrades.anb", "gestureAnnoyingLaugh", 0, 290, 2,
     -1, -1},  // 119
    {"gesturePlayDead", "playerCustom_Item_gesturePlayDead_name", "playerCustom_Item_gesturePlayDead_desc", "",
     "menus/customUpgrades.anb", "gesturePlayDead", 0, 290, 2, -1, -1},  // 120
    {"fxBee", "playerCustom_Item_fxBee_name", "playerCustom_Item_fxBee_desc", "", "menus/customUpgrades.anb", "fxBee",
     0, 290, 2, -1, -1},  // 121
    {"fxGhost", "playerCustom_Item_fxGhost_name", "playerCustom_Item_fxGhost_desc", "", "menus/customUpgrades.anb",
     "fxGhost", 0, 290, 2, -1, -1},  // 122
    {"fxFairy", "playerCustom_Item_fxFairy_name", "playerCustom_Item_fxFairy_desc", "", "menus/customUpgrades.anb",
     "fxFairy", 0, 290, 2, -1, -1},  // 123
    {"fSparkles", "playerCustom_Item_fSparkles_name", "playerCustom_Item_fSparkles_desc", "",
     "menus/customUpgrades.anb", "fSparkles", 0, 290, 2, -1, -1},  // 124
    {"fxShadow", "playerCustom_Item_fxShadow_name", "playerCustom_Item_fxShadow_desc", "", "menus/customUpgrades.anb",
     "fxShadow", 0, 290, 2, -1, -1},  // 125
    {"fxFire", "playerCustom_Item_fxFire_name", "playerCustom_Item_fxFire_desc", "", "menus/customUpgrades.anb",
     "fxFire", 0, 290, 2, -1, -1},  // 126
    {"superArmor", "playerCustom_Item_superArmor_name", "playerCustom_Item_superArmor_desc", "",
     "menus/customUpgrades.anb", "superArmor", 0, 290, 2, -1, -1},  // 127
    {"fishHead", "playerCustom_Item_fishHead_name", "playerCustom_Item_fishHead_desc", "", "menus/customUpgrades.anb",
     "fishHead", 0, 290, 2, -1, -1},  // 128
    {"cogProjectile", "playerCustom_Item_cogProjectile_name", "playerCustom_Item_cogProjectile_desc", "",
     "menus/customUpgrades.anb", "cogProjectile", 0, 290, 2, -1, -1},  // 129
    {"pifunkRod", "playerCustom_Item_pifunkRod_name", "playerCustom_Item_pifunkRod_desc", "",
     "menus/customUpgrades.anb", "pifunkRod", 0, 290, 2, -1, -1},  // 130
    {"lofteskGlove", "playerCustom_Item_lofteskGlove_name", "playerCustom_Item_lofteskGlove_desc", "",
     "menus/customUpgrades.anb", "lofteskGlove", 0, 290, 2, -1, -1},  // 131
    {"launchAnchor", "playerCustom_Item_launchAnchor_name", "playerCustom_Item_launchAnchor_desc", "",
     "menus/customUpgrades.anb", "launchAnchor", 0, 290, 2, -1, -1},  // 132
    {"risingDagger", "playerCustom_Item_risingDagger_name", "playerCustom_Item_risingDagger_desc", "",
     "menus/customUpgrades.anb", "risingDagger", 0, 290, 2, -1, -1},  // 133
    {"infiniteDagger", "playerCustom_Item_infiniteDagger_name", "playerCustom_Item_infiniteDagger_desc", "",
     "menus/customUpgrades.anb", "infiniteDagger", 0, 290, 2, -1, -1},  // 134
    {"shadowRuzeze", "playerCustom_Item_shadowRuzeze_name", "playerCustom_Item_shadowRuzeze_desc", "",
     "menus/customUpgrades.anb", "shadowRuzeze", 0, 290, 2, -1, -1},  // 135
    {"costumeBodySwap", "playerCustom_Item_costumeBodySwap_name", "playerCustom_Item_costumeBodySwap_desc", "",
     "menus/customUpgrades.anb", "costumeBodySwap", 0, 290, 2, -1, -1},  // 136
    {"bloodSkull", "gear_ddvk_skull_name", "gear_ddvk_skull_desc", "", "objects/bloodSkull.anb", "idle", -1, 823, 2, -1,
     -1},  // 137
    {"devedidMagicSmall", "shop_magic_name", "shop_magic_desc", "", "objects/devedidMagicPots.anb", "small", -1, 285, 3,
     -1, -1},  // 138
    {"devedidMagicLarge", "shop_magic_name", "shop_magic_desc", "", "objects/devedidMagicPots.anb", "large", -1, 285, 3,
     -1, -1},                                                    // 139
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},  // 140
    {"upgradeWill", "upgradeWill_name", "upgradeWill_desc", "upgradeWill_desc", "objects/willBoost.anb", "idle", -1,
     284, 6, 479, 479},  // 141
    {"upgradeDarkness", "upgradeDarkness_name", "upgradeDarkness_desc", "upgradeDarkness_desc", "objects/willBoost.anb",
     "idle", -1, 792, 6, 479, 480},                              // 142
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},  // 143
    {"powerUpRisk", "powerUpRisk_name", "powerUpRisk_desc", "", "objects/riskCheckpoint.anb", "idle", -1, 290, 6, -1,
     -1},  // 144
    {"gearWill", "gear_ddvk_gearWill_name", "gear_ddvk_gearWill_desc", "", "HUD/items.anb", "gear", 0, 285, 6, -1,
     -1},  // 145
    {"gearDarkness", "gear_ddvk_gearDarkness_name", "gear_ddvk_gearDarkness_desc", "", "HUD/items.anb", "gear", 1, 285,
     6, -1, -1},  // 146
    {"idleArmCross", "gear_ddvk_idleArmCross_name", "gear_ddvk_idleArmCross_desc", "", "HUD/items.anb", "gear", 2, 290,
     6, -1, -1},  // 147
    {"devedidLocket", "gear_ddvk_devedidLocket_name", "gear_ddvk_devedidLocket_desc", "", "HUD/items.anb", "locket", 0,
     290, 6, -1, -1},  // 148
    {"throwingSickle", "relic_ddvk_sickle_name", "relic_ddvk_sickle_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "throwingSickle", 0, 290, 2, -1, -1},  // 149
    {"scytheWheel", "relic_ddvk_wheel_name", "relic_ddvk_wheel_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "scytheWheel", 0, 290, 2, -1, -1},  // 150
    {"deathTouch", "relic_ddvk_touch_name", "relic_ddvk_touch_desc_lvl1", "", "HUD/devedidRelicIcons.anb", "deathTouch",
     0, 290, 2, -1, -1},  // 151
    {"healingSkull", "relic_ddvk_skull_name", "relic_ddvk_skull_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "healingSkull", 0, 290, 2, -1, -1},  // 152
    {"soulLantern", "relic_ddvk_lantern_name", "relic_ddvk_lantern_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "soulLantern", 0, 290, 2, -1, -1},  // 153
    {"bloodMirror", "relic_ddvk_mirror_name", "relic_ddvk_mirror_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "bloodMirror", 0, 290, 2, -1, -1},  // 154
    {"reboundStone", "relic_ddvk_stone_name", "relic_ddvk_stone_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "reboundStone", 0, 290, 2, -1, -1},  // 155
    {"flyFeather", "relic_ddvk_feather_name", "relic_ddvk_feather_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "flyFeather", 0, 290, 2, -1, -1},  // 156
    {"blinkSlash", "relic_ddvk_slash_name", "relic_ddvk_slash_desc_lvl1", "", "HUD/devedidRelicIcons.anb", "blinkSlash",
     0, 290, 2, -1, -1},  // 157
    {"timeSlow", "relic_ddvk_timeslow_name", "relic_ddvk_timeslow_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "timeSlow", 0, 290, 2, -1, -1},  // 158
    {"skeletonSummon", "relic_ddvk_skeleton_name", "relic_ddvk_skeleton_desc_lvl1", "", "HUD/devedidRelicIcons.anb",
     "skeletonSummon", 0, 290, 2, -1, -1},  // 159
    {"caltrops", "relic_ddvk_caltrops_name", "relic_ddvk_caltrops_desc_lvl1", "", "HUD/devedidJSRelicIcons.anb",
     "caltrops", 0, 290, 2, -1, -1},  // 160
    {"armorDevedidNormal", "armor_ddvk_normal_name", "armor_ddvk_normal_desc", "", "HUD/ddvkArmor.anb", "Default", 0,
     290, 2, 391, 391},  // 161
    {"armorDevedidStriker", "armor_ddvk_striker_name", "armor_ddvk_striker_desc", "", "HUD/ddvkArmor.anb", "Default", 0,
     290, 2, 391, 392},  // 162
    {"armorDevedidRail", "armor_ddvk_rail_name", "armor_ddvk_rail_desc", "", "HUD/ddvkArmor.anb", "Default", 0, 290, 2,
     391, 393},  // 163
    {"armorDevedidRisk", "armor_ddvk_risk_name", "armor_ddvk_risk_desc", "", "HUD/ddvkArmor.anb", "Default", 0, 290, 2,
     391, 395},  // 164
    {"armorDevedidClemency", "armor_ddvk_clemency_name", "armor_ddvk_clemency_desc", "", "HUD/ddvkArmor.anb", "Default",
     0, 290, 2, 391, 396},  // 165
    {"armorDevedidGarish", "armor_ddvk_garish_name", "armor_ddvk_garish_desc", "", "HUD/ddvkArmor.anb", "Default", 0,
     290, 2, 391, 397},  // 166
    {"armorDevedidRedirav", "armor_ddvk_redirav_name", "armor_ddvk_redirav_desc", "", "HUD/ddvkArmor.anb",
     "rediravArmor", 0, 290, 2, 391, 391},  // 167
    {"armorDevedidRediravInitial", "armor_ddvk_redirav_name", "armor_ddvk_redirav_desc", "", "HUD/ddvkArmor.anb",
     "rediravArmor", 0, 290, 2, 391, 391},                                                                        // 168
    {"shopSoldOut", " ", " ", " ", "", "", -1, 284, 0, -1, -1},                                                   // 169
    {"cardPickup", "card_item_name", "card_item_desc", "", "cards/cardIcons.anb", "Default", 0, 290, 2, -1, -1},  // 170
    {"card_mystery_1", "card_mystery_1_name", "card_mystery_1_desc", "", "cards/cardIcons.anb", "Default", 2, -1, 2, -1,
     -1},  // 171
    {"card_mystery_2", "card_mystery_2_name", "card_mystery_2_desc", "", "cards/cardIcons.anb", "Default", 3, -1, 2, -1,
     -1},  // 172
    {"card_mystery_3", "card_mystery_3_name", "card_mystery_3_desc", "", "cards/cardIcons.anb", "Default", 4, -1, 2, -1,
     -1},  // 173
    {"card_mystery_4", "card_mystery_4_name", "card_mystery_4_desc", "", "cards/cardIcons.anb", "Default", 5, -1, 2, -1,
     -1},  // 174
    {"card_mystery_1", "card_mystery_1_name", "card_mystery_1_desc", "", "objects/card.anb", "mystery", 0, -1, 2, -1,
     -1},  // 175
    {"card_mystery_2", "card_mystery_2_name", "card_mystery_2_desc", "", "objects/card.anb", "mystery", 1, -1, 2, -1,
     -1},  // 176
    {"card_mystery_3", "card_mystery_3_name", "card_mystery_3_desc", "", "objects/card.anb", "mystery", 2, -1, 2, -1,
     -1},  // 177
    {"card_mystery_4", "card_mystery_4_name", "card_mystery_4_desc", "", "objects/card.anb", "mystery", 3, -1, 2, -1,
     -1},  // 178
    {"card_cheat_Empty", "card_cheat_Empty_name", "card_cheat_Empty_desc", "", "cards/cardIcons.anb", "Default", 0, -1,
     2, -1, -1},  // 179
    {"card_cheat_OneTurnHand", "card_cheat_OneTurnHand_name", "card_cheat_OneTurnHand_desc", "", "cards/cardIcons.anb",
     "Default", 1, -1, 2, -1, -1},  // 180
    {"card_cheat_GemFlip", "card_cheat_GemFlip_name", "card_cheat_GemFlip_desc", "", "cards/cardIcons.anb", "Default",
     2, -1, 2, -1, -1},  // 181
    {"card_cheat_BumkelTransmute", "card_cheat_BumkelTransmute_name", "card_cheat_BumkelTransmute_desc", "",
     "cards/cardIcons.anb", "Default", 3, -1, 2, -1, -1},  // 182
    {"cardReclaimAll", "cardReclaimAll_name", "cardReclaimAll_desc", "", "cards/cardIcons.anb", "Default", 4, 559, 2,
     -1, -1},  // 183
    {"crownCoin", "gear_zvk_coin_name", "gear_zvk_coin_desc", "", "objects/crownCoin.anb", "idle", -1, 559, 2, -1,
     -1},  // 184
    {"zovaHealthUpgrade", "gear_zvk_health_name", "gear_zvk_health_desc", "", "HUD/items.anb", "upgrades", 2, 285, 6,
     -1, -1},  // 185
    {"zovaMagicUpgrade", "gear_zvk_magic_name", "zova_gear_magic_desc", "", "HUD/items.anb", "upgrades", 3, 285, 6, -1,
     -1},                                                                                                     // 186
    {"cardDeck", "cardDeck_name", "cardDeck_desc", "", "cards/cardIcons.anb", "Default", 5, 559, 2, -1, -1},  // 187
    {"cardDeckBuilder", "cardDeckBuilder_name", "cardDeckBuilder_desc", "", "cards/cardIcons.anb", "Default", 6, 559, 2,
     -1, -1},  // 188
    {"cardLibraryComplete", "cardLibraryComplete_name", "cardLibraryComplete_desc", "", "HUD/items.anb", "cards", 0,
     559, 2, -1, -1},  // 189
    {"duelingGlove", "relic_duelingglove_name", "relic_duelingglove_desc", "", "HUD/zovaRelicIcons.anb", "duelingGlove",
     0, 290, 2, -1, -1},  // 190
    {"bombRat", "relic_bombrat_name", "relic_bombrat_desc", "", "HUD/zovaRelicIcons.anb", "bombRat", 0, 290, 2, -1,
     -1},  // 191
    {"samuraislash", "relic_samuraislash_name", "relic_samuraislash_desc", "", "HUD/zovaRelicIcons.anb", "samuraislash",
     0, 290, 2, -1, -1},  // 192
    {"flameSword", "relic_flamesword_name", "relic_flamesword_desc", "", "HUD/zovaRelicIcons.anb", "flameSword", 0, 290,
     2, -1, -1},  // 193
    {"royalTrumpets", "relic_royaltrumpets_name", "relic_royaltrumpets_desc", "", "HUD/zovaRelicIcons.anb",
     "royalTrumpets", 0, 290, 2, -1, -1},  // 194
    {"topsyturvy", "relic_topsyturvy_name", "relic_topsyturvy_desc", "", "HUD/zovaRelicIcons.anb", "topsyturvy", 0, 290,
     2, -1, -1},  // 195
    {"capeCounter", "relic_capecounter_name", "relic_capecounter_desc", "", "HUD/zovaRelicIcons.anb", "capeCounter", 0,
     290, 2, -1, -1},  // 196
    {"daggerLance", "relic_daggerlance_name", "relic_daggerlance_desc", "", "HUD/zovaRelicIcons.anb", "daggerLance", 0,
     290, 2, -1, -1},  // 197
    {"bubbleFrog", "relic_bubblefrog_name", "relic_bubblefrog_desc", "", "HUD/zovaRelicIcons.anb", "bubbleFrog", 0, 290,
     2, -1, -1},  // 198
    {"heartHammer", "relic_hearthammer_name", "relic_hearthammer_desc", "", "HUD/zovaRelicIcons.anb", "heartHammer", 0,
     290, 2, -1, -1},  // 199
    {"decree", "decree_empty_name", "decree_empty_desc", "decree_prompt", "HUD/zovaRelicIcons.anb", "decreeEmpty", 0,
     290, 6, -1, -1},  // 200
    {"decree", "decree_empty_name", "decree_empty_desc", "decree_prompt", "HUD/zovaRelicIcons.anb", "decreeEmpty", 0,
     290, 6, -1, -1},  // 201
    {"decreeEmpty", "decree_empty_name", "decree_empty_desc", "", "HUD/zovaRelicIcons.anb", "decreeEmpty", 0, 284, 3,
     -1, -1},  // 202
    {"decreeAttack", "decree_attack_name", "decree_attack_desc", "", "HUD/zovaRelicIcons.anb", "decreeAttack", 0, 284,
     3, -1, -1},  // 203
    {"decreeHeal", "decree_heal_name", "decree_heal_desc", "", "HUD/zovaRelicIcons.anb", "decreeHeal", 0, 284, 3, -1,
     -1},  // 204
    {"decreeFly", "decree_fly_name", "decree_fly_desc", "", "HUD/zovaRelicIcons.anb", "decreeFly", 0, 284, 3, -1,
     -1},  // 205
    {"zovaWeapon", "gear_zvk_weapon_name", "gear_zvk_weapon_desc", "", "HUD/items.anb", "zovaWeapon", 0, 559, 6, -1,
     -1},  // 206
    {"armorZovaNormal", "armor_zvk_normal_name", "armor_zvk_normal_desc", "", "HUD/zvkArmor.anb", "Default", 0, 290, 2,
     414, 414},  // 207
    {"armorZovaRun", "armor_zvk_run_name", "armor_zvk_run_desc", "", "HUD/zvkArmor.anb", "Default", 0, 290, 2, 414,
     536},  // 208
    {"armorZovaMagic", "armor_zvk_magic_name", "armor_zvk_magic_desc", "", "HUD/zvkArmor.anb", "Default", 0, 290, 2,
     414, 538},  // 209
    {"armorZovaCharge", "armor_zvk_charge_name", "armor_zvk_charge_desc", "", "HUD/zvkArmor.anb", "Default", 0, 290, 2,
     414, 534},  // 210
    {"armorZovaCoward", "armor_zvk_coward_name", "armor_zvk_coward_desc", "", "HUD/zvkArmor.anb", "Default", 0, 290, 2,
     414, 537},  // 211
    {"armorZovaFancy", "armor_zvk_fancy_name", "armor_zvk_fancy_desc", "", "HUD/zvkArmor.anb", "Default", 0, 290, 2,
     414, 535},  // 212
    {"healingTears", "crown_abl_title_tears", "crown_abl_desc_tears", "", "HUD/zovaRelicIcons.anb", "upgradeCry", 0,
     559, 2, -1, -1},  // 213
    {"greedVortex", "crown_abl_title_greed", "crown_abl_desc_greed", "", "HUD/zovaRelicIcons.anb", "upgradeGreed", 0,
     559, 2, -1, -1},  // 214
    {"voltImpact", "crown_abl_title_volt", "crown_abl_desc_volt", "", "HUD/zovaRelicIcons.anb", "upgradeVolt", 0, 559,
     2, -1, -1},  // 215
    {"rollDamage", "crown_abl_title_roll", "crown_abl_desc_roll", "", "HUD/zovaRelicIcons.anb", "upgradeRoll", 0, 559,
     2, -1, -1},  // 216
    {"zovaIdlePose", "fancy_zvk_title_pose", "fancy_zvk_desc_pose", "", "HUD/items.anb", "zovaPose", 0, 559, 2, -1,
     -1},  // 217
    {"fancyHUD", "fancy_zvk_title_hud", "fancy_zvk_desc_hud", "", "menus/zvkFancyIcons.anb", "fancyHUD", 0, 559, 2, -1,
     -1},  // 218
    {"fancyShip", "fancy_zvk_title_ship", "fancy_zvk_desc_ship", "", "menus/zvkFancyIcons.anb", "fancyShip", 0, 559, 2,
     -1, -1},  // 219
    {"fancyShip2", "fancy_zvk_title_ship2", "fancy_zvk_desc_ship2", "", "menus/zvkFancyIcons.anb", "fancyShip2", 0, 559,
     2, -1, -1},  // 220
    {"fancyCards", "fancy_zvk_title_cards", "fancy_zvk_desc_cards", "", "menus/zvkFancyIcons.anb", "fancyCards", 0, 559,
     2, -1, -1},  // 221
    {"cardFinder", "fancy_zvk_title_cardfinder", "fancy_zvk_desc_cardfinder", "", "HUD/items.anb", "cardFinder", 0, 290,
     2, -1, -1},  // 222
    {"familyPortrait", "fancy_zvk_title_portrait", "fancy_zvk_desc_portrait", "", "menus/zvkFancyIcons.anb",
     "familyPortrait", 0, 559, 2, -1, -1},  // 223
    {"originalHUD", "fancy_zvk_title_hud_original", "fancy_zvk_desc_hud_original", "", "menus/zvkFancyIcons.anb",
     "originalHUD", 0, 559, 2, -1, -1},  // 224
    {"originalShip", "fancy_zvk_title_ship_original", "fancy_zvk_desc_ship_original", "", "menus/zvkFancyIcons.anb",
     "originalShip", 0, 559, 2, -1, -1},  // 225
    {"originalCards", "fancy_zvk_title_cards_original", "fancy_zvk_desc_cards_original", "", "menus/zvkFancyIcons.anb",
     "originalCards", 0, 559, 2, -1, -1},  // 226
    {"fancyCollection", "fancy_zvk_title_collection", "fancy_zvk_desc_collection", "", "menus/zvkFancyIcons.anb",
     "fancyCollection", 0, 559, 2, -1, -1},  // 227
    {"zovaRose", "zova_rose_name", "zova_rose_desc", "", "HUD/zovaRelicIcons.anb", "zovaRose", 0, 559, 2, -1,
     -1},                                                                            // 228
    {"relicEmpty", " ", " ", "", "HUD/items.anb", "relicEmpty", 0, 290, 2, -1, -1},  // 229
    {"fairyGorvin", "fairy_gorvin_title", "fairy_gorvin_desc", "", "NPCs/gorvinFairyAMenu.anb", "icon", 0, 559, 2, -1,
     -1},  // 230
    {"fairyDevove", "fairy_devove_title", "fairy_devove_desc", "", "NPCs/devoveFairyAMenu.anb", "icon", 0, 559, 2, -1,
     -1},  // 231
    {"fairyDevedid", "fairy_devedid_title", "fairy_devedid_desc", "", "NPCs/devedidFairyAMenu.anb", "icon", 0, 559, 2,
     -1, -1},  // 232
    {"fairyZova", "fairy_zova_title", "fairy_zova_desc", "", "NPCs/zovaFairyAMenu.anb", "icon", 0, 559, 2, -1,
     -1},                                                                            // 233
    {"battleBubble", "battle_item_bubble", " ", " ", " ", " ", -1, 559, 3, -1, -1},  // 234
    {"battleIchorInvincible", "battle_item_ichorinvincible", " ", " ", "battle/pickupIchorOfBoldness.anb", "idle", -1,
     284, 3, -1, -1},  // 235
    {"battleMagnet", "battle_item_magnet", " ", " ", "battle/pickupRepellingMagnet.anb", "idle", -1, 559, 8, -1,
     -1},  // 236
    {"battleDamageBoost", "battle_item_damageboost", " ", " ", "battle/pickupDamageBooster.anb", "idle", -1, 559, 8, -1,
     -1},                                                                                                       // 237
    {"battleGriffin", "battle_item_griffin", " ", " ", "battle/pickupEgg.anb", "griffin", -1, 559, 8, -1, -1},  // 238
    {"battleFairyFollow", "battle_item_fairyfollow", " ", " ", "battle/pickupEgg.anb", "fairy", -1, 559, 8, -1,
     -1},  // 239
    {"battleLightning", "battle_item_lightning", " ", " ", "battle/pickupLightningBolt.anb", "idle", -1, 284, 3, -1,
     -1},                                                                                                     // 240
    {"battleFairy", "battle_item_fairy", " ", " ", "battle/pickupFairyRod.anb", "idle", -1, 559, 3, -1, -1},  // 241
    {"battleChronosCoin", "battle_item_chronoscoin", " ", " ", "battle/pickupTimeSlow.anb", "idle", -1, 284, 3, -1,
     -1},  // 242
    {"battleChickenFlying", "battle_item_chickenflying", " ", " ", "objects/chickenFlying.anb", "idle", -1, 284, 3, -1,
     -1},  // 243
    {"battleMirror", "battle_item_mirror", " ", " ", "battle/pickupTeleportMirror.anb", "idle", -1, 559, 8, -1,
     -1},                                                                                                      // 244
    {"battleLaser", "battle_item_laser", " ", " ", "battle/pickupLaserCube.anb", "idle", -1, 559, 8, -1, -1},  // 245
    {"battleBombBasket", "battle_item_bombbasket", " ", " ", "battle/pickupBombBasket.anb", "idle", -1, 559, 3, -1,
     -1},  // 246
    {"battlePropeller", "battle_item_propeller", " ", " ", "battle/pickupPropellerPack.anb", "idle", -1, 559, 3, -1,
     -1},                                                                                                      // 247
    {"battleCard", "battle_item_card", " ", " ", "battle/pickupVantrixCard.anb", "idle", -1, 559, 3, -1, -1},  // 248
    {"battleSuperBomb", "battle_item_superbomb", " ", " ", "battle/pickupBigBomb.anb", "idle", -1, 559, 3, -1,
     -1},                                                                                                        // 249
    {"battleHawfel", "battle_item_hawfel", " ", " ", "battle/pickupHawfelEgg.anb", "idle", -1, 559, 3, -1, -1},  // 250
    {"battleAnvil", "battle_item_anvil", " ", " ", "battle/pickupAnvil.anb", "idle", -1, 559, 3, -1, -1},        // 251
    {"battleOrb", "battle_item_orb", " ", " ", "battle/pickupGigaOrb.anb", "idle", -1, 559, 3, -1, -1},          // 252
    {"battleBomb", "battle_item_bomb", " ", " ", "objects/bomb.anb", "idle", -1, 559, 3, -1, -1},                // 253
};

static_assert(sizeof(kItems) / sizeof(kItems[0]) == ItemDefines::kItemTypeCount, "a row per item type");

}  // namespace

namespace ItemDefines {

const ItemDefinition& Get(int32 itemType) {
    if (itemType < 0 || itemType >= kItemTypeCount) return kItems[kItem_None];
    return kItems[itemType];
}

int32 FindByName(const char* name) {
    if (!name) return -1;
    for (int32 type = 0; type < kItemTypeCount; ++type) {
        if (std::strcmp(kItems[type].name, name) == 0) return type;
    }
    return -1;
}

}  // namespace ItemDefines
