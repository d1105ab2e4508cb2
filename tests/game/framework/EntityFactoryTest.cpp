// The entity factory against a recording registry: every id's class and arguments as the type
// table lists them, the endless-spawner redirect, the hero of each campaign, the co-op second
// hero and the states that change the hero.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/tbGameFlow.h"
#include "core/tbHash.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/EntityTypeTable.h"
#include "framework/GameStateTable.h"
#include "framework/SaveManager.h"
#include "framework/ControllerLight.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvChallenge.h"
#include "framework/gkLevelHooks.h"
#include "game/GameAreas.h"
#include "framework/gkEnvPlayer.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "scene/tbEntityFactory.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnPoint.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbLayerWriter.h"
#include "tbLogCapture.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerAutoScroll.h"
#include "world/tbLayerManager.h"

namespace EntityFactoryTests {

namespace {

// ---- the type table as the design lists it ------------------------------------------------------

const std::map<int32, const char*> kClasses = {{2, "Warp"},
                                               {3, "BlockObject"},
                                               {4, "BlockObject"},
                                               {5, "LaunchRock"},
                                               {8, "TurtleEnemy"},
                                               {9, "EndlessSpawnZone"},
                                               {10, "SineKnife"},
                                               {11, "RirozudoPickup"},
                                               {12, "RirozudoPickup"},
                                               {13, "DigPile"},
                                               {14, "Platter"},
                                               {17, "WizardEnemy"},
                                               {18, "RuzezeEnemy"},
                                               {20, "Chest"},
                                               {21, "tbLayerAutoScroll"},
                                               {22, "BubbleSpawner"},
                                               {23, "BubbleEnemy"},
                                               {25, "CheckpointTorch"},
                                               {26, "SwitchObject"},
                                               {27, "DropCauldron"},
                                               {28, "DoroDoduzuBoss"},
                                               {29, "MovingPlatform"},
                                               {30, "Bimben"},
                                               {31, "ItemPickup"},
                                               {32, "ItemPickup"},
                                               {33, "FlyingRat"},
                                               {34, "EndlessSpawner"},
                                               {35, "Jouster"},
                                               {36, "SwitchBlock"},
                                               {37, "ScarabEnemy"},
                                               {38, "GryphonEnemy"},
                                               {39, "JellyfishEnemy"},
                                               {40, "PropellerBattery"},
                                               {41, "EndlessSpawner"},
                                               {42, "EndlessSpawner"},
                                               {43, "Cannonball"},
                                               {44, "Cannonball"},
                                               {45, "PropellerMinion"},
                                               {46, "AnimTile"},
                                               {47, "AnimSequenceTrigger"},
                                               {48, "Hampuf"},
                                               {49, "ZadorazirOdaderBoss"},
                                               {50, "BlockObject"},
                                               {51, "BlockObject"},
                                               {52, "Bomb"},
                                               {54, "PopoutEnemy"},
                                               {55, "FlyingStomper"},
                                               {56, "DigPile"},
                                               {57, "BlobEnemy"},
                                               {58, "AngleBouncer"},
                                               {59, "LavaFish"},
                                               {60, "HorseHopper"},
                                               {61, "LavaGooPool"},
                                               {62, "EndlessSpawner"},
                                               {63, "GooBall"},
                                               {64, "EndlessSpawner"},
                                               {65, "LavaDrop"},
                                               {66, "BlockObject"},
                                               {67, "BlockObject"},
                                               {68, "BlockObject"},
                                               {69, "BlockObject"},
                                               {70, "BlockObject"},
                                               {71, "BlockObject"},
                                               {72, "ItemPickup"},
                                               {73, "BlockObject"},
                                               {74, "BlockObject"},
                                               {75, "MoleMinion"},
                                               {76, "BigBug"},
                                               {77, "BlockObject"},
                                               {78, "BlockObject"},
                                               {79, "SunfelRuzezeBoss"},
                                               {80, "BuriedPlatform"},
                                               {82, "AnchorPlatform"},
                                               {83, "CatfishEnemy"},
                                               {84, "MantaEnemy"},
                                               {85, "SkillClaw"},
                                               {86, "Barnacle"},
                                               {87, "Tentacle"},
                                               {88, "RollingDeath"},
                                               {89, "MoneyBagPickup"},
                                               {90, "NPCEntity"},
                                               {91, "ArcTosser"},
                                               {92, "FlipDoor"},
                                               {93, "Spider"},
                                               {94, "SlimeClone"},
                                               {95, "DudadiRaz"},
                                               {96, "CrowBomber"},
                                               {97, "EndlessSpawnZone"},
                                               {98, "EndlessSpawnZone"},
                                               {99, "Burner"},
                                               {100, "Valve"},
                                               {101, "Vat"},
                                               {102, "ItemPickup"},
                                               {103, "GoalMarker"},
                                               {104, "FishingPoint"},
                                               {105, "AutoScroll"},
                                               {106, "SkeletonEnemy"},
                                               {107, "AnglerFish"},
                                               {108, "HermitCrabEnemy"},
                                               {109, "RirozudoRuzezeBoss"},
                                               {111, "TorpedoLauncher"},
                                               {112, "DigClod"},
                                               {113, "ConveyorBelt"},
                                               {114, "CrushingLayer"},
                                               {115, "MawlemMage"},
                                               {116, "WindUpRat"},
                                               {117, "MovingRoom"},
                                               {118, "DrawBridge"},
                                               {119, "Encroacher"},
                                               {120, "Wakub"},
                                               {121, "PotionMaster"},
                                               {122, "ZidizoDovazuBoss"},
                                               {123, "RidizoZedoveBoss"},
                                               {125, "StatueIronRuzeze"},
                                               {126, "LightningArea"},
                                               {127, "WeightedPlatform"},
                                               {128, "SuperSkeleton"},
                                               {129, "VezadIzivavBoss"},
                                               {130, "BossRoundTable"},
                                               {131, "AmphibianEnemy"},
                                               {132, "SkeletonHead"},
                                               {133, "CampFire"},
                                               {134, "HeadStone"},
                                               {136, "GhostEncroacher"},
                                               {137, "RirozudoPickup"},
                                               {138, "RollerPlatform"},
                                               {139, "EndlessSpawner"},
                                               {140, "SnowFall"},
                                               {141, "RainbowBridge"},
                                               {142, "DireWolf"},
                                               {143, "NPCPasserbyRect"},
                                               {144, "NPCPasserby"},
                                               {145, "SpearViking"},
                                               {147, "DragonWhelp"},
                                               {148, "LadderClimber"},
                                               {149, "DarkRirirBossBarrier"},
                                               {150, "DoderUvedirBoss"},
                                               {153, "RadarBoss"},
                                               {154, "EndlessSpawner"},
                                               {156, "Tospel"},
                                               {157, "BoltBoss"},
                                               {158, "RirirBoss"},
                                               {160, "HatBoss"},
                                               {161, "BubbleDragon"},
                                               {162, "SecretPFDirt"},
                                               {163, "LayerLauncher"},
                                               {164, "BastionBlock"},
                                               {165, "BreakBlock"},
                                               {166, "CameraController"},
                                               {167, "HesmalinBoss"},
                                               {169, "BardNPC"},
                                               {170, "HoopKidNPC"},
                                               {174, "GhostHuntRoom"},
                                               {175, "GhostOrb"},
                                               {176, "BigGhost"},
                                               {177, "VevavuzuZovaNPC"},
                                               {178, "CatapultWarp"},
                                               {181, "WindRoom"},
                                               {182, "FallingBlock"},
                                               {188, "SoundParamObject"},
                                               {190, "BallBumper"},
                                               {191, "ShopSign"},
                                               {192, "ScreenShakeBorder"},
                                               {194, "GorvinRuzezeBoss"},
                                               {196, "ItemPickup"},
                                               {198, "HatBossLayerMarker"},
                                               {199, "ArmoryBattle"},
                                               {200, "CameraSwitchEntity"},
                                               {201, "GuardEnemy"},
                                               {202, "GuardEnemy"},
                                               {203, "GuardEnemy"},
                                               {206, "BrakkleBoss"},
                                               {207, "ItemPickup"},
                                               {212, "BrakklePose"},
                                               {214, "LayerMotionEntity"},
                                               {215, "DevoveIntroEntity"},
                                               {216, "BGPalLitFlash"},
                                               {217, "ExplodingBarrel"},
                                               {219, "SecretPFDirt"},
                                               {221, "ScienceBarrel"},
                                               {222, "VivavoNPC"},
                                               {226, "RoomFeat"},
                                               {229, "BlockObject"},
                                               {230, "WaterBlock"},
                                               {231, "SwitchButton"},
                                               {232, "SwitchToggle"},
                                               {235, "WallCrawler"},
                                               {236, "FryFall"},
                                               {237, "EndlessSpawner"},
                                               {238, "EndlessSpawnZone"},
                                               {239, "ScarabEnemy"},
                                               {240, "BlobThwimp"},
                                               {241, "RuzezeMaceEnemy"},
                                               {242, "ItemPickup"},
                                               {243, "MirrorNPC"},
                                               {244, "ItemPickup"},
                                               {245, "ReriruVovadeBoss"},
                                               {246, "InfiniteSlashObject"},
                                               {248, "ShadowKid"},
                                               {252, "ChainMace"},
                                               {254, "BlockObject"},
                                               {256, "MimicChest"},
                                               {257, "LayerToggleTrigger"},
                                               {258, "BeetleHopper"},
                                               {261, "RuzezeMaceEnemy"},
                                               {262, "BlockObject"},
                                               {263, "BlockObject"},
                                               {264, "LavaDrop"},
                                               {265, "FloatingPlatform"},
                                               {266, "BigFish"},
                                               {267, "WaterLayer"},
                                               {268, "SpinPad"},
                                               {269, "ItemPickup"},
                                               {270, "DarkRirirBoss"},
                                               {272, "GrindRail"},
                                               {273, "SepiaScene"},
                                               {274, "TowerHubScene"},
                                               {275, "TowerHubWindow"},
                                               {276, "FlyingSkiff"},
                                               {277, "EndlessSpawner"},
                                               {278, "TorqueLift"},
                                               {279, "ZadorazirOdaderBoat"},
                                               {284, "RailRiderEnemy"},
                                               {285, "RainbowBird"},
                                               {286, "ZovaVuvavaruvBoss"},
                                               {287, "VovaNPC"},
                                               {288, "CrowBomberPotion"},
                                               {289, "EndlessSpawner"},
                                               {292, "ClimbGameNPC"},
                                               {294, "TowerHubUnlockTile"},
                                               {296, "ZombieEnemy"},
                                               {297, "MovingPlatform"},
                                               {298, "ScreenWrapArea"},
                                               {299, "EndlessSpawnerManager"},
                                               {302, "FloatingGemPickup"},
                                               {303, "TowerHubBGMap"},
                                               {304, "TowerHubTilmalUpgrades"},
                                               {305, "GhostlyGas"},
                                               {307, "CurioNPC"},
                                               {308, "DarknessWell"},
                                               {309, "BoltBossIntroLightning"},
                                               {314, "TileBlock"},
                                               {316, "RainWeather"},
                                               {317, "NoRespawnZone"},
                                               {318, "PetNPC"},
                                               {319, "MimicBall"},
                                               {322, "FlyingRatZova"},
                                               {323, "RatRopeBalloon"},
                                               {324, "MovingLadder"},
                                               {326, "RelicMerchantNPC"},
                                               {327, "SumoRuzezeEnemy"},
                                               {331, "Chest"},
                                               {332, "BlockObject"},
                                               {333, "BlockObject"},
                                               {334, "GhostEncroacher"},
                                               {339, "Lilypad"},
                                               {340, "Fimpalt"},
                                               {341, "Rowboat"},
                                               {342, "BlockObject"},
                                               {343, "BlockObject"},
                                               {345, "EnemyTotem"},
                                               {347, "CorkPotion"},
                                               {348, "BigBlobEnemy"},
                                               {350, "BubbleFrog"},
                                               {351, "VevavuzuFishEnemy"},
                                               {352, "EndlessSpawnZone"},
                                               {353, "Worm"},
                                               {354, "EndlessSpawnZone"},
                                               {355, "EndlessSpawnZone"},
                                               {357, "VevavuzuZovaBoss"},
                                               {362, "VariableBlockObject"},
                                               {365, "BlockObject"},
                                               {366, "BonusWarp"},
                                               {367, "StorybookSceneController"},
                                               {369, "AirshipHubScene"},
                                               {370, "AirshipChain"},
                                               {373, "WallGem"},
                                               {374, "LizardManEnemy"},
                                               {375, "SkyFish"},
                                               {377, "AirshipPainting"},
                                               {378, "ZovaHawfelBoss"},
                                               {383, "ElectricTile"},
                                               {384, "BarrelBotEnemy"},
                                               {385, "TornadoWarp"},
                                               {386, "AirshipFlag"},
                                               {388, "CardHouseFlag"},
                                               {389, "AirshipSpinner"},
                                               {390, "CrushingPlatform"},
                                               {391, "MoleMinionBoss"},
                                               {393, "HoverFatty"},
                                               {394, "EndlessSpawnZone"},
                                               {395, "AnglerFishDestroyZone"},
                                               {396, "AirshipHatshopDirt"},
                                               {397, "AirshipWheel"},
                                               {398, "AirshipBrokenPF"},
                                               {400, "ZidevBoss"},
                                               {401, "GhostOrbChain"},
                                               {404, "GigaZovaBoss"},
                                               {405, "BlockObject"},
                                               {406, "BlockObject"},
                                               {407, "CardHouseTableFlag"},
                                               {408, "AirshipHatshopWindow"},
                                               {409, "FairyFollower"},
                                               {410, "HitAnimTile"},
                                               {411, "MomKitchen"},
                                               {412, "GigaCardiaBoss"},
                                               {413, "GigaCardiaBlock"},
                                               {416, "AirshipTable"},
                                               {417, "AirshipCardBoss"},
                                               {418, "AirshipCardTrophy"},
                                               {419, "FloorMirror"},
                                               {421, "AirshipBow"},
                                               {422, "BonusBubbleItem"},
                                               {424, "AreaDisplacer"},
                                               {426, "EntitySplineController"},
                                               {427, "VevavuzuZovaBattle"},
                                               {428, "ChanceChest"},
                                               {429, "BattleBossRoundTable"},
                                               {430, "CardHouseCrowd"},
                                               {431, "BattleGameOver"},
                                               {432, "GigaMirrorBoss"},
                                               {437, "RatBG"},
                                               {438, "BattleBGManager"},
                                               {440, "BattleSceneController"},
                                               {442, "BattleTargetZidev"},
                                               {445, "DigPileBig"},
                                               {462, "GigaMirrorHangingBG"},
                                               {463, "AirshipCardFlag"},
                                               {466, "HeroSceneTrigger"},
                                               {467, "LayerHideEntity"},
                                               {468, "SecretPFDirtMarker"}};

const char* const kEmptyIds =
    "6-7, 15-16, 19, 24, 53, 81, 110, 135, 146, 151-152, 155, 159, 168, 171-173, 179-180, 183-187, 189, 193, "
    "195, 197, 204-205, 208-211, 213, 218, 220, 223-225, 227-228, 233-234, 247, 249-251, 253, 255, 259-260, "
    "271, 280-283, 290-291, 293, 295, 300-301, 306, 310-313, 315, 320-321, 325, 328-330, 335-338, 344, 346, "
    "349, 356, 358-361, 363-364, 368, 371-372, 376, 379-382, 387, 392, 399, 402-403, 414-415, 420, 423, 425, "
    "433-436, 439, 441, 443-444, 446-461, 464-465";

/// Rows whose arguments are screen, spawn point and position, then what the row adds.
const struct {
    const char* args;
    const char* ids;
} kShapes[] = {
    {"screen, spawn point, position",
     "2, 5, 25, 26, 27, 28, 30, 36, 49, 63, 79, 80, 82, 100, 101, 103, 104, 105, 109, 114, 119, 122, 124, "
     "129, 130, 150, 153, 157, 158, 160, 163, 164, 165, 166, 174, 177, 182, 188, 192, 194, 198, 200, 206, "
     "212, 214, 215, 216, 217, 221, 226, 230, 236, 245, 265, 267, 268, 286, 287, 299, 302, 309, 339, 345, "
     "357, 367, 378, 385, 400, 404, 413, 427, 429, 438, 440, 468"},
    {"screen, spawn point, position, extents",
     "8, 10, 22, 35, 38, 39, 45, 54, 55, 59, 60, 61, 75, 76, 83, 84, 86, 88, 91, 93, 95, 96, 107, 112, 113, "
     "115, 116, 117, 118, 120, 121, 125, 126, 127, 128, 131, 133, 134, 138, 140, 141, 142, 143, 145, 148, "
     "149, 161, 167, 175, 178, 181, 190, 191, 232, 241, 246, 248, 252, 256, 258, 261, 266, 273, 274, 284, "
     "285, 288, 298, 304, 305, 308, 314, 316, 317, 319, 322, 327, 340, 350, 351, 362, 369, 373, 374, 384, "
     "391, 395, 401, 424, 426, 428, 430, 431, 437, 442"},
    {"screen, spawn point, position, extents, stored value",
     "46, 47, 92, 169, 170, 199, 222, 243, 275, 292, 294, 303, 307, 318, 326, 370, 377, 386, 388, 389, 396, "
     "397, 398, 408, 410, 411, 416, 417, 418, 419, 421, 462, 463"},
    {"screen, spawn point, position, extents, stored value copy", "257, 466, 467"},
    {"screen, spawn point, position, rotation", "85, 99, 231, 278, 347, 353, 383"},
    {"screen, spawn point, position, extents, rotation", "40, 111, 240"},
    {"screen, spawn point, position, extents, rotation copy", "87, 108, 156, 235"},
    {"screen, spawn point, position, extents copy", "276, 341"},
    {"screen, spawn point, position, extents copy, rotation copy", "324, 366, 390"},
};

/// What follows screen, spawn point and position, unless it begins with "whole list: ".
const struct {
    int32 id;
    const char* className;
    const char* args;
} kConstantRows[] = {
    {3, "BlockObject", "0, 0, 0, 0"},
    {4, "BlockObject", "0, 1, 0, 0"},
    {9, "EndlessSpawnZone", "extents, 10, 3.0"},
    {11, "RirozudoPickup", "4"},
    {12, "RirozudoPickup", "5"},
    {13, "DigPile", "0, 0"},
    {14, "Platter", "6, 0"},
    {17, "WizardEnemy", "0"},
    {18, "RuzezeEnemy", "extents, 0"},
    {20, "Chest", "extents, 0, 0"},
    {21, "tbLayerAutoScroll", "whole list: screen, spawn point, position (copy), extents (copy)"},
    {23, "BubbleEnemy", "0"},
    {29, "MovingPlatform", "extents (copy), rotation (copy), 0"},
    {31, "ItemPickup", "4"},
    {32, "ItemPickup", "5"},
    {33, "FlyingRat", "0"},
    {34, "EndlessSpawner", "extents, rotation (copy), 33, 3, 3.0, 3.0, 0"},
    {37, "ScarabEnemy", "extents, 0"},
    {41, "EndlessSpawner", "extents, rotation (copy), 43, 12, 1.9666667, 1.9666667, 0"},
    {42, "EndlessSpawner", "extents, rotation (copy), 44, 12, 1.9666667, 1.9666667, 0"},
    {43, "Cannonball", "0, extents (copy), rotation"},
    {44, "Cannonball", "1, extents (copy), rotation"},
    {48, "Hampuf", "extents, 0"},
    {50, "BlockObject", "1, 0, 0, 0"},
    {51, "BlockObject", "1, 1, 0, 0"},
    {52, "Bomb", "0, -1, 0"},
    {56, "DigPile", "1, 0"},
    {57, "BlobEnemy", "extents, 0"},
    {58, "AngleBouncer", "extents, 0"},
    {62, "EndlessSpawner", "extents, rotation (copy), 63, 1, 0.63334, 0.63334, 0"},
    {64, "EndlessSpawner", "extents, rotation (copy), 65, 1, 2.0, 1.0, 0"},
    {65, "LavaDrop", "whole list: screen, position, 0"},
    {66, "BlockObject", "3, 0, 0, 0"},
    {67, "BlockObject", "3, 1, 0, 0"},
    {68, "BlockObject", "2, 0, 0, 0"},
    {69, "BlockObject", "2, 1, 0, 0"},
    {70, "BlockObject", "4, 0, 0, 0"},
    {71, "BlockObject", "4, 1, 0, 0"},
    {72, "ItemPickup", "31"},
    {73, "BlockObject", "5, 0, 0, 0"},
    {74, "BlockObject", "5, 1, 0, 0"},
    {77, "BlockObject", "7, 0, 0, 0"},
    {78, "BlockObject", "7, 1, 0, 0"},
    {89, "MoneyBagPickup", "0, 0, 0, -1, -1"},
    {90, "NPCEntity", "extents, stored value, 0"},
    {94, "SlimeClone", "extents, 0"},
    {97, "EndlessSpawnZone", "extents, 10, 1.0"},
    {98, "EndlessSpawnZone", "extents, 96, 8.0"},
    {102, "ItemPickup", "34"},
    {106, "SkeletonEnemy", "extents, 0"},
    {123, "RidizoZedoveBoss", "0"},
    {132, "SkeletonHead", "1 when the extents' x is negative else 0, then 0, 0, 0"},
    {136, "GhostEncroacher", "0"},
    {137, "RirozudoPickup", "6"},
    {139, "EndlessSpawner", "extents, rotation (copy), 88, 2, 1.6666666, 0.5, 0"},
    {144, "NPCPasserby", "extents, 0, 0"},
    {147, "DragonWhelp", "extents, 0"},
    {154, "EndlessSpawner", "extents, rotation (copy), 23, 1, 1.8, 0.7, 0"},
    {162, "SecretPFDirt", "0"},
    {176, "BigGhost", "0"},
    {196, "ItemPickup", "61"},
    {201, "GuardEnemy", "extents, 0"},
    {202, "GuardEnemy", "extents, 1"},
    {203, "GuardEnemy", "extents, 2"},
    {207, "ItemPickup", "102"},
    {219, "SecretPFDirt", "type id"},
    {229, "BlockObject", "14, 0, 0, 0"},
    {237, "EndlessSpawner", "extents, rotation (copy), 236, 1, 4.5, 0.5, 0"},
    {238, "EndlessSpawnZone", "extents, 236, 8.0"},
    {239, "ScarabEnemy", "extents, 1"},
    {242, "ItemPickup", "137"},
    {244, "ItemPickup", "170"},
    {254, "BlockObject", "16, 0, 0, 0"},
    {262, "BlockObject", "17, 0, 0, 0"},
    {263, "BlockObject", "17, 1, 0, 0"},
    {264, "LavaDrop", "whole list: screen, position, 1"},
    {269, "ItemPickup", "184"},
    {270, "DarkRirirBoss", "0"},
    {272, "GrindRail", "extents, 0, -1"},
    {277, "EndlessSpawner", "extents, rotation (copy), 276, 20, 3.0, 3.0, 0"},
    {279, "ZadorazirOdaderBoat", "0"},
    {289, "EndlessSpawner", "extents, rotation (copy), 288, 1, 5.0, 2.5, 0"},
    {296, "ZombieEnemy", "extents, 0"},
    {297, "MovingPlatform", "extents (copy), rotation (copy), 1"},
    {323, "RatRopeBalloon", "extents (copy), rotation (copy), 0"},
    {331, "Chest", "extents, 0, 6"},
    {332, "BlockObject", "21, 0, 0, 0"},
    {333, "BlockObject", "21, 1, 0, 0"},
    {334, "GhostEncroacher", "1"},
    {342, "BlockObject", "22, 0, 0, 0"},
    {343, "BlockObject", "22, 1, 0, 0"},
    {348, "BigBlobEnemy", "extents, 0"},
    {352, "EndlessSpawnZone", "extents, 351, 2.5"},
    {354, "EndlessSpawnZone", "extents, 350, 8.0"},
    {355, "EndlessSpawnZone", "extents, 355, 3.0"},
    {365, "BlockObject", "23, 1, 0, 0"},
    {375, "SkyFish", "extents, rotation (copy), 0, 0"},
    {393, "HoverFatty", "extents, 0"},
    {394, "EndlessSpawnZone", "extents, 58, 3.0"},
    {405, "BlockObject", "13, 1, 0, 0"},
    {406, "BlockObject", "13, 0, 0, 0"},
    {407, "CardHouseTableFlag", "extents, stored value, -1, 0"},
    {409, "FairyFollower", "whole list: screen, spawn point, 0, position, -1, 0, 2"},
    {412, "GigaCardiaBoss", "whole list: spawn point, screen, position"},
    {422, "BonusBubbleItem", "zero vector, 0, 0, zero vector, -1"},
    {432, "GigaMirrorBoss", "whole list: spawn point, screen, position"},
    {445, "DigPileBig", "0, 0"},
};

std::vector<int32> ParseIds(const char* text) {
    std::vector<int32> ids;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const long first = std::strtol(p, &end, 10);
        long last = first;
        if (*end == '-') last = std::strtol(end + 1, &end, 10);
        for (long id = first; id <= last; ++id) ids.push_back(int32(id));
        p = end;
        while (*p == ',' || *p == ' ') ++p;
    }
    return ids;
}

std::string Trim(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

/// Argument words in one spelling: "(copy)" and "copy" dropped, floats marked with f.
std::vector<std::string> Canonical(const std::string& list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string word = Trim(list.substr(start, comma - start));
        for (const char* suffix : {" (copy)", " copy"}) {
            const size_t at = word.find(suffix);
            if (at != std::string::npos && at + std::strlen(suffix) == word.size()) word.erase(at);
        }
        if (word.find('.') != std::string::npos && (std::isdigit((unsigned char)word[0]) || word[0] == '-')) {
            char text[32];
            std::snprintf(text, sizeof(text), "f%.9g", double(std::strtof(word.c_str(), nullptr)));
            word = text;
        }
        if (!word.empty()) out.push_back(word);
        start = comma + 1;
    }
    return out;
}

struct Expected {
    std::string className;
    std::vector<std::string> args;
};

/// Every id that builds an object, from the lists above; 132's mirrored flag for the extents'
/// x of the request.
std::map<int32, Expected> ExpectedTable(f32 extentsX) {
    std::map<int32, Expected> table;
    for (const auto& shape : kShapes) {
        for (int32 id : ParseIds(shape.ids)) table[id].args = Canonical(shape.args);
    }
    for (const auto& row : kConstantRows) {
        std::string args = row.args;
        if (row.id == 132) {
            args = std::string("mirrored=") + (extentsX < 0.0f ? "1" : "0") + ", 0, 0, 0";
        }
        const std::string whole = "whole list: ";
        args = args.compare(0, whole.size(), whole) == 0 ? args.substr(whole.size())
                                                         : "screen, spawn point, position, " + args;
        table[row.id].args = Canonical(args);
    }
    for (auto& entry : table) {
        const auto found = kClasses.find(entry.first);
        entry.second.className = found != kClasses.end() ? found->second : "";
    }
    table[124].className = "DaveravEruzarBoss";
    return table;
}

// ---- the recording registry ---------------------------------------------------------------------

struct Call {
    std::string className;
    std::vector<std::string> args;
};
std::vector<Call> g_calls;

struct HeroCall {
    int32 hero;
    int32 playerIndex;
    tbVector3 position;
    tbActor* actor;
    gkEnvPlayer* player;
};
std::vector<HeroCall> g_heroCalls;

/// The request every sweep passes; a recorded argument names its kind only when its value is
/// the request's.
EntityRequest g_request;

std::string Describe(const EntityCreateArgs& args, int32 i) {
    const EntityRequest& r = g_request;
    char text[48];
    switch (args.GetKind(i)) {
        case kEntityArg_Screen: return args.GetEnv() == r.env ? "screen" : "screen?";
        case kEntityArg_SpawnPoint: return args.GetSpawnPoint() == r.point ? "spawn point" : "spawn point?";
        case kEntityArg_Position: return args.GetVector(i) == r.position ? "position" : "position?";
        case kEntityArg_Extents: return args.GetVector(i) == r.extents ? "extents" : "extents?";
        case kEntityArg_Rotation: return args.GetFloat(i) == r.rotation ? "rotation" : "rotation?";
        case kEntityArg_StoredValue: return args.GetInt(i) == r.storedValue ? "stored value" : "stored value?";
        case kEntityArg_TypeId: return args.GetInt(i) == r.typeId ? "type id" : "type id?";
        case kEntityArg_ZeroVector: return args.GetVector(i) == tbVector3() ? "zero vector" : "zero vector?";
        case kEntityArg_Mirrored: return "mirrored=" + std::to_string(args.GetInt(i));
        case kEntityArg_Int: return std::to_string(args.GetInt(i));
        case kEntityArg_Float: std::snprintf(text, sizeof(text), "f%.9g", double(args.GetFloat(i))); return text;
        default: return "none";
    }
}

tbActor* Record(const EntityCreateArgs& args) {
    Call call;
    call.className = args.GetClassName();
    for (int32 i = 0; i < args.GetCount(); ++i) call.args.push_back(Describe(args, i));
    g_calls.push_back(call);
    return new tbActor(args.GetEnv(), args.GetSpawnPoint());
}

template <int32 kHero>
gkEnvPlayer* RecordHero(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3&,
                        int32 playerIndex) {
    Player* player = new Player(env, point, position, playerIndex);
    g_heroCalls.push_back({kHero, playerIndex, position, player, player});
    return player;
}

const char* const kHeroNames[] = {"GorvinRuzeze", "RidizoZedove", "DaveravEruzar", "DoroDoduzu"};

// ---- the screen -------------------------------------------------------------------------------

struct Screen {
    int32 mode = kScreenMode_Stage;
    int32 secondStart = 0;
    int32 coopSets = 0;
    std::vector<std::pair<gkEnvPlayer*, bool>> registered;
};
Screen g_screen;

void RegisterRecorders() {
    std::set<std::string> names;
    for (const auto& entry : kClasses) names.insert(entry.second);
    names.insert("DaveravEruzarBoss");
    names.insert("DaveravEruzarEXBoss");
    for (const std::string& name : names) ASSERT_TRUE(EntityFactory::RegisterClass(name.c_str(), &Record)) << name;
    ASSERT_TRUE(EntityFactory::RegisterHero("GorvinRuzeze", &RecordHero<0>));
    ASSERT_TRUE(EntityFactory::RegisterHero("RidizoZedove", &RecordHero<1>));
    ASSERT_TRUE(EntityFactory::RegisterHero("DaveravEruzar", &RecordHero<2>));
    ASSERT_TRUE(EntityFactory::RegisterHero("DoroDoduzu", &RecordHero<3>));
    EntityFactory::ScreenHooks hooks;
    hooks.getMode = [](tbEnv*) { return g_screen.mode; };
    hooks.setCoop = [](tbEnv*) { ++g_screen.coopSets; };
    hooks.getChallengeSecondStart = [](tbEnv*) { return g_screen.secondStart; };
    hooks.registerPlayer = [](tbEnv*, gkEnvPlayer* player, bool force) {
        g_screen.registered.push_back({player, force});
    };
    EntityFactory::SetScreenHooks(hooks);
}

int32 NoWorlds(int32, int32) { return 0; }

void EnterState(int32 state) {
    tbGameFlow::SetWorldFactory(&NoWorlds);
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
    ASSERT_EQ(state, tbGameFlow::GetState());
}

class EntityFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        EntityFactory::ClearRegistry();
        RegisterRecorders();
        g_calls.clear();
        g_heroCalls.clear();
        g_screen = Screen();
        g_saveSlot.uPlayerType = 0;
        g_sessionManager.SetCoop(false);
        // Every player keeps a camera target on its screen's camera.
        m_env.SetGameCamera(&m_camera);
        m_point.Init(&m_env, tbSpawnPointDef(8));
        g_request.env = &m_env;
        g_request.point = &m_point;
        g_request.position = tbVector3(3.5f, -2.25f, 0.0f);
        g_request.extents = tbVector3(4.0f, 2.0f, 0.0f);
        g_request.rotation = 0.75f;
        g_request.storedValue = 17;
    }
    void TearDown() override {
        EntityFactory::ClearRegistry();
        EntityFactory::SetScreenHooks(EntityFactory::ScreenHooks());
        tbEntityFactory::SetCreateFunction(nullptr);
        g_saveSlot.uPlayerType = 0;
        g_sessionManager.SetCoop(false);
        g_sessionManager.SetPlayerHero(1, 0);
        tbGameFlow::Reset();
    }
    /// Creates with the shared request and the given id; the caller owns the result.
    tbActor* Create(int32 id, tbSpawnPoint* point, int32 noRedirect = 0) {
        g_request.typeId = id;
        g_request.point = point;
        return EntityFactory::Create(&m_env, point, id, g_request.position, g_request.extents, g_request.rotation,
                                     g_request.storedValue, noRedirect);
    }
    /// Heroes of the last Create; the second one hangs in the screen.
    void ClearHeroes(tbActor* first) {
        for (const HeroCall& call : g_heroCalls) {
            if (call.actor != first) m_env.RemoveActor(call.actor);
            delete call.actor;
        }
        g_heroCalls.clear();
    }

    tbGameCamera m_camera;
    tbEnv m_env;
    tbSpawnPoint m_point;
};

}  // namespace

TEST(EntityTypeTable, ListsEveryIdOnce) {
    const std::vector<int32> empty = ParseIds(kEmptyIds);
    EXPECT_EQ(135u, empty.size());
    EXPECT_EQ(331u, kClasses.size());  // and ids 1 and 124, which choose their class
    for (int32 id : empty) {
        EXPECT_EQ(nullptr, g_entityTypes[id - 1].className) << id;
        EXPECT_EQ(0u, kClasses.count(id)) << id;
    }
    for (int32 id = 1; id <= kEntityTypeCount; ++id) EXPECT_EQ(id, g_entityTypes[id - 1].id);
}

TEST_F(EntityFactoryTest, EveryIdBuildsItsRowsClassWithItsArguments) {
    const std::map<int32, Expected> expected = ExpectedTable(g_request.extents.x);
    const std::vector<int32> emptyIds = ParseIds(kEmptyIds);
    const std::set<int32> empty(emptyIds.begin(), emptyIds.end());
    tbLogCapture log;
    for (int32 id = -1; id <= kEntityTypeCount + 1; ++id) {
        g_calls.clear();
        tbActor* actor = Create(id, &m_point);
        if (id == kEntityType_Player) {
            ASSERT_EQ(1u, g_heroCalls.size());
            EXPECT_EQ(0, g_heroCalls[0].hero);
            EXPECT_EQ(0, g_heroCalls[0].playerIndex);
            EXPECT_EQ(g_heroCalls[0].actor, actor);
            EXPECT_TRUE(g_calls.empty());
            ClearHeroes(actor);
            continue;
        }
        const auto row = expected.find(id);
        if (row == expected.end()) {
            EXPECT_EQ(nullptr, actor) << id;
            EXPECT_TRUE(g_calls.empty()) << id;
            EXPECT_TRUE(id < 1 || id > kEntityTypeCount || empty.count(id)) << id << " has no expected row";
            continue;
        }
        ASSERT_NE(nullptr, actor) << id;
        ASSERT_EQ(1u, g_calls.size()) << id;
        EXPECT_EQ(row->second.className, g_calls[0].className) << id;
        EXPECT_EQ(row->second.args, g_calls[0].args) << id;
        EXPECT_EQ(0, actor->GetTypeKey()) << id << ": the spawn point gives the key";
        delete actor;
    }
    EXPECT_TRUE(g_heroCalls.empty());
    EXPECT_FALSE(log.Contains("EntityFactory")) << "ids without a class are not reported: " << log.Text();
    EXPECT_EQ(333u + 135u, expected.size() + 1 + empty.size());
}

TEST_F(EntityFactoryTest, SkeletonHeadTurnsOnlyForANegativeX) {
    for (const f32 x : {-1.0f, 0.0f, -0.0f, 2.0f}) {
        g_request.extents.x = x;
        g_calls.clear();
        tbActor* actor = Create(132, &m_point);
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ(ExpectedTable(x).at(132).args, g_calls[0].args) << x;
        EXPECT_EQ(x < 0.0f ? "mirrored=1" : "mirrored=0", g_calls[0].args[3]) << x;
        delete actor;
    }
}

TEST_F(EntityFactoryTest, KingCampaignBuildsTheBossVariant) {
    const struct {
        uint32 playerType;
        const char* className;
    } cases[] = {
        {0, "DaveravEruzarBoss"}, {2, "DaveravEruzarBoss"}, {3, "DaveravEruzarEXBoss"}, {7, "DaveravEruzarBoss"}};
    for (const auto& c : cases) {
        g_saveSlot.uPlayerType = c.playerType;
        g_calls.clear();
        tbActor* actor = Create(124, &m_point);
        ASSERT_EQ(1u, g_calls.size());
        EXPECT_EQ(c.className, g_calls[0].className) << c.playerType;
        EXPECT_EQ(Canonical("screen, spawn point, position"), g_calls[0].args);
        delete actor;
    }
}

TEST_F(EntityFactoryTest, ManagedSpawnPointsGetAnEndlessSpawner) {
    const char* managed = "TRUE";
    const tbProperty props[] = {{tbHash::HashString("ENDLESS_SPAWNER_MANAGED"), managed}};
    tbSpawnPoint point;
    point.Init(&m_env, tbSpawnPointDef(8).Properties(props, 1));
    for (const int32 id : {1, 8, 6, 300, 0, -1, 469}) {
        g_calls.clear();
        tbActor* actor = Create(id, &point);
        ASSERT_NE(nullptr, actor) << id;
        ASSERT_EQ(1u, g_calls.size()) << id;
        EXPECT_EQ("EndlessSpawner", g_calls[0].className);
        EXPECT_EQ(Canonical("screen, spawn point, position, extents, rotation, type id, 0, 0.0, 0.0, 1"),
                  g_calls[0].args)
            << id;
        EXPECT_EQ(EntityFactory::kRedirectTypeKey, actor->GetTypeKey());
        EXPECT_TRUE(g_heroCalls.empty());
        delete actor;
    }
    // The spawner's own requests build the row.
    g_calls.clear();
    tbActor* turtle = Create(8, &point, 1);
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ("TurtleEnemy", g_calls[0].className);
    EXPECT_EQ(0, turtle->GetTypeKey());
    delete turtle;
    EXPECT_EQ(nullptr, Create(6, &point, 1));
    tbActor* hero = Create(1, &point, 1);
    EXPECT_EQ(1u, g_heroCalls.size());
    ClearHeroes(hero);
    // Without the property nothing is redirected; a property without text does not count.
    const tbProperty empty[] = {{tbHash::HashString("ENDLESS_SPAWNER_MANAGED"), nullptr}};
    point.Init(&m_env, tbSpawnPointDef(8).Properties(empty, 1));
    g_calls.clear();
    delete Create(8, &point);
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ("TurtleEnemy", g_calls[0].className);
}

TEST_F(EntityFactoryTest, UnregisteredClassesReturnNullAndAreReportedOncePerId) {
    EntityFactory::ClearRegistry();
    tbLogCapture log;
    EXPECT_EQ(nullptr, Create(8, &m_point));
    EXPECT_EQ(nullptr, Create(8, &m_point));
    EXPECT_EQ(nullptr, Create(3, &m_point));
    EXPECT_EQ(nullptr, Create(1, &m_point));
    EXPECT_EQ(nullptr, Create(1, &m_point));
    EXPECT_EQ(nullptr, Create(6, &m_point));
    const std::string text = log.Text();
    EXPECT_EQ(text.find("TurtleEnemy"), text.rfind("TurtleEnemy")) << text;
    EXPECT_NE(std::string::npos, text.find("type 8 builds TurtleEnemy")) << text;
    EXPECT_NE(std::string::npos, text.find("BlockObject")) << text;
    EXPECT_EQ(text.find("GorvinRuzeze"), text.rfind("GorvinRuzeze")) << text;
    EXPECT_NE(std::string::npos, text.find("GorvinRuzeze")) << text;
    EXPECT_EQ(std::string::npos, text.find("type 6")) << text;
    EXPECT_FALSE(EntityFactory::RegisterClass("NoSuchEntity", &Record));
    EXPECT_FALSE(EntityFactory::RegisterClass("Player", &Record));
    EXPECT_FALSE(EntityFactory::RegisterHero("TurtleEnemy", &RecordHero<0>));
    EXPECT_FALSE(EntityFactory::IsClassRegistered("TurtleEnemy"));
    EXPECT_TRUE(EntityFactory::RegisterClass("TurtleEnemy", &Record));
    EXPECT_TRUE(EntityFactory::IsClassRegistered("TurtleEnemy"));
    tbActor* turtle = Create(8, &m_point);
    EXPECT_NE(nullptr, turtle);
    delete turtle;
}

TEST_F(EntityFactoryTest, HeroOfTheCampaign) {
    const struct {
        uint32 playerType;
        int32 state;
        int32 hero;
    } cases[] = {{0, GAMESTATE_PLAINS, 0},        {1, GAMESTATE_PLAINS, 1}, {2, GAMESTATE_PLAINS, 2},
                 {3, GAMESTATE_PLAINS, 3},        {7, GAMESTATE_PLAINS, 0}, {2, GAMESTATE_DREAM_SEQUENCE, 0},
                 {3, GAMESTATE_DREAM_SEQUENCE, 0}};
    for (const auto& c : cases) {
        EnterState(c.state);
        g_saveSlot.uPlayerType = c.playerType;
        tbActor* actor = Create(1, &m_point);
        ASSERT_EQ(1u, g_heroCalls.size()) << c.playerType << " in " << c.state;
        EXPECT_EQ(c.hero, g_heroCalls[0].hero) << c.playerType << " in " << c.state;
        EXPECT_EQ(g_request.position, g_heroCalls[0].position);
        EXPECT_EQ(0, actor->GetTypeKey());
        ClearHeroes(actor);
    }
    const struct { int32 heroType, hero; } direct[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}};
    for (const auto& c : direct) {
        gkEnvPlayer* player = EntityFactory::CreatePlayer(c.heroType, 1, &m_env, &m_point, 1, g_request.position,
                                                          g_request.extents, 0.0f, 0);
        ASSERT_EQ(1u, g_heroCalls.size());
        EXPECT_EQ(g_heroCalls[0].player, player);
        EXPECT_EQ(c.hero, g_heroCalls[0].hero) << c.heroType;
        EXPECT_EQ(1, g_heroCalls[0].playerIndex);
        ClearHeroes(nullptr);
    }
}

TEST_F(EntityFactoryTest, NoHeroInVersusModeAndTheGuestBikeStates) {
    g_sessionManager.SetCoop(true);
    for (const int32 state : {GAMESTATE_ENCOUNTER_BR, GAMESTATE_CHALLENGE_BR_VELL, GAMESTATE_CHALLENGE_BR_QUORN,
                              GAMESTATE_CHALLENGE_BR_TARROW}) {
        EnterState(state);
        EXPECT_EQ(nullptr, Create(1, &m_point)) << state;
    }
    EnterState(GAMESTATE_PLAINS);
    g_screen.mode = kScreenMode_Battle;
    EXPECT_EQ(nullptr, Create(1, &m_point));
    EXPECT_TRUE(g_heroCalls.empty());
    EXPECT_EQ(0, g_screen.coopSets);
}

TEST_F(EntityFactoryTest, CoopSessionsGetASecondHero) {
    g_sessionManager.SetCoop(true);
    g_sessionManager.SetPlayerHero(1, 2);
    g_saveSlot.uPlayerType = 1;
    const f32 x = g_request.position.x;
    const struct {
        int32 state;
        f32 first, second;
    } cases[] = {{GAMESTATE_PLAINS, x, x - 2.0f},
                 {GAMESTATE_BONUS_2, x + 1.6f, x - 0.4f},
                 {GAMESTATE_ENCOUNTER_02, x + 1.6f, x - 0.4f}};
    for (const auto& c : cases) {
        EnterState(c.state);
        g_screen = Screen();
        tbActor* actor = Create(1, &m_point);
        ASSERT_EQ(2u, g_heroCalls.size()) << c.state;
        const HeroCall& first = g_heroCalls[0];
        const HeroCall& second = g_heroCalls[1];
        EXPECT_EQ(first.actor, actor);
        EXPECT_EQ(1, first.hero);
        EXPECT_EQ(0, first.playerIndex);
        EXPECT_FLOAT_EQ(c.first, first.position.x) << c.state;
        EXPECT_EQ(2, second.hero);
        EXPECT_EQ(1, second.playerIndex);
        EXPECT_FLOAT_EQ(c.second, second.position.x) << c.state;
        EXPECT_EQ(g_request.position.y, second.position.y);
        EXPECT_EQ(nullptr, actor->GetParent()) << "the caller adds the first hero";
        EXPECT_EQ(m_env.GetRootActor(), second.actor->GetParent());
        EXPECT_EQ(&second.actor->GetChildNode(), m_env.GetRootActor()->GetChildren().GetTail()) << "added last";
        EXPECT_EQ(EntityFactory::kSecondHeroTypeKey, second.actor->GetTypeKey());
        EXPECT_EQ(0, actor->GetTypeKey());
        ASSERT_EQ(1u, g_screen.registered.size());
        EXPECT_EQ(second.player, g_screen.registered[0].first);
        EXPECT_TRUE(g_screen.registered[0].second);
        EXPECT_EQ(1, g_screen.coopSets);
        ClearHeroes(actor);
    }
}

TEST_F(EntityFactoryTest, CoopOnTheBattlegroundAndInChallenges) {
    g_sessionManager.SetCoop(true);
    EnterState(GAMESTATE_PLAINS);
    // The battleground keeps one hero and no co-op flag.
    g_screen.mode = kScreenMode_Battleground;
    tbActor* actor = Create(1, &m_point);
    EXPECT_EQ(1u, g_heroCalls.size());
    EXPECT_EQ(0, g_screen.coopSets);
    ClearHeroes(actor);
    // A challenge without a recorded second start builds one hero.
    g_screen = Screen();
    g_screen.mode = kScreenMode_Challenge;
    actor = Create(1, &m_point);
    EXPECT_EQ(1u, g_heroCalls.size());
    EXPECT_EQ(1, g_screen.coopSets);
    EXPECT_TRUE(g_screen.registered.empty());
    ClearHeroes(actor);
    // With one the second hero starts where the session recorded it, and so does the point.
    g_screen.secondStart = 1;
    const tbVector3 recorded(40.0f, 12.0f, 0.0f);
    g_sessionManager.GetPlayerRecord(1).m_challengePosition = recorded;
    actor = Create(1, &m_point);
    ASSERT_EQ(2u, g_heroCalls.size());
    EXPECT_EQ(g_request.position, g_heroCalls[0].position);
    EXPECT_EQ(recorded, g_heroCalls[1].position);
    EXPECT_EQ(recorded, m_point.GetPosition());
    EXPECT_EQ(1u, g_screen.registered.size());
    ClearHeroes(actor);
    g_sessionManager.GetPlayerRecord(1).m_challengePosition = tbVector3();
}

TEST_F(EntityFactoryTest, SpawnPointsBuildThroughTheInstalledFactory) {
    EntityFactory::Install();
    tbSpawnPoint point;
    point.Init(&m_env, tbSpawnPointDef(8).At(tbVector3(8.0f, 4.0f, 0.0f)).Creation(tbVector3(2.0f, 1.0f, 0.0f), 0.5f));
    g_request = EntityRequest();
    g_request.env = &m_env;
    g_request.point = &point;
    g_request.typeId = 8;
    g_request.position = point.GetPosition();
    g_request.extents = tbVector3(2.0f, 1.0f, 0.0f);
    tbActor* actor = point.Spawn(m_env.GetRootActor(), false);
    ASSERT_NE(nullptr, actor);
    EXPECT_EQ(8, actor->GetTypeKey());
    EXPECT_EQ(m_env.GetRootActor(), actor->GetParent());
    ASSERT_EQ(1u, g_calls.size());
    EXPECT_EQ("TurtleEnemy", g_calls[0].className);
    EXPECT_EQ(Canonical("screen, spawn point, position, extents"), g_calls[0].args);
    m_env.RemoveActor(actor);
    delete actor;  // before its spawn point goes
}

TEST_F(EntityFactoryTest, TheInstalledHooksAskTheGameplayScreen) {
    tbInputTestScope input;
    ControllerLight::Reset();
    EntityFactory::Install();
    GameAreas::Install();
    // The areas register the real first hero; this test records the calls instead.
    ASSERT_TRUE(EntityFactory::RegisterHero("GorvinRuzeze", &RecordHero<0>));
    g_sessionManager.SetCoop(true);
    EnterState(GAMESTATE_PLAINS);
    {
        tbGameCamera camera;
        gkEnv screen(gkEnv::kMode_Stage);
        screen.SetGameCamera(&camera);
        tbActor* first = EntityFactory::Create(&screen, nullptr, 1, tbVector3(4, 0, 0), tbVector3(), 0.0f, 0, 0);
        ASSERT_EQ(2u, g_heroCalls.size());
        EXPECT_EQ(first, g_heroCalls[0].actor);
        EXPECT_TRUE(screen.IsCoop());
        EXPECT_EQ(screen.GetPlayer(1), g_heroCalls[1].player) << "the second hero joins the screen";
        delete first;
        g_heroCalls.clear();
    }
    {
        // A challenge that has recorded no start for a second player builds one hero.
        tbGameCamera camera;
        gkEnv challenge(gkEnv::kMode_Challenge);
        challenge.SetGameCamera(&camera);
        ASSERT_NE(challenge.GetChallengeManager(), nullptr);
        EXPECT_EQ(0, challenge.GetChallengeManager()->GetSecondStart());
        tbActor* first = EntityFactory::Create(&challenge, nullptr, 1, tbVector3(), tbVector3(), 0.0f, 0, 0);
        EXPECT_EQ(1u, g_heroCalls.size());
        EXPECT_TRUE(challenge.IsCoop());
        delete first;
        g_heroCalls.clear();
    }
    gkLevelHooks::Get() = gkLevelHooks();
}

TEST_F(EntityFactoryTest, LayerAutoScrollNeedsItsLayer) {
    EntityFactory::ClearRegistry();
    EntityFactory::Install();
    EXPECT_TRUE(EntityFactory::IsClassRegistered("tbLayerAutoScroll"));
    tbLogCapture log;
    EXPECT_EQ(nullptr, Create(21, nullptr));
    EXPECT_EQ(nullptr, Create(21, &m_point)) << "a screen without layers";
    EXPECT_NE(std::string::npos, log.Text().find("layer auto-scroll")) << log.Text();

    tbGLTestContext gl;
    tbLayerWriter writer(16, 4, 3);
    tbLayerWriter::Image image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(4, 0xff0000ffu);
    const uint32 index = writer.AddImage(image);
    tbLayerWriter::Layer sky;
    sky.name = "BG_SKY";
    sky.parallaxX = 0.5f;
    sky.batches = {{1, index, 0, 0, writer.AddUvs({0.0f, 0.0f, 1.0f, 1.0f})}};
    writer.AddLayer(sky);
    std::string error;
    const std::string path = gl.Folder().Path() + "/sky.ltb";
    ASSERT_TRUE(writer.WriteFile(path, &error)) << error;
    tbLayerManager layers;
    ASSERT_TRUE(layers.Load("sky.ltb"));
    m_env.SetLayerManager(&layers);
    const char* wrong = "BG_NONE";
    const char* right = "BG_SKY";
    const tbProperty wrongLayer[] = {{tbHash::HashString("LAYER"), wrong}};
    tbSpawnPoint point;
    point.Init(&m_env, tbSpawnPointDef(21).Properties(wrongLayer, 1));
    EXPECT_EQ(nullptr, Create(21, &point));
    const tbProperty rightLayer[] = {{tbHash::HashString("LAYER"), right}, {tbHash::HashString("XSPEED"), "2"}};
    point.Init(&m_env, tbSpawnPointDef(21).Properties(rightLayer, 2));
    tbActor* actor = Create(21, &point);
    ASSERT_NE(nullptr, actor);
    EXPECT_EQ(layers.GetLayerIndex("BG_SKY"), static_cast<tbLayerAutoScroll*>(actor)->GetLayerIndex());
    delete actor;
    m_env.SetLayerManager(nullptr);
}

}  // namespace EntityFactoryTests
