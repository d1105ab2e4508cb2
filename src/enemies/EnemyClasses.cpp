#include "enemies/EnemyClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/MuseumStage.h"
#include "minigames/BattleBarSpawner.h"
#include "minigames/EndlessSpawner.h"
#include "enemies/AmphibianEnemy.h"
#include "enemies/ArcTosser.h"
#include "enemies/Barnacle.h"
#include "enemies/BigFish.h"
#include "enemies/CatfishEnemy.h"
#include "enemies/JellyfishEnemy.h"
#include "enemies/LavaFish.h"
#include "enemies/BarrelBotEnemy.h"
#include "enemies/BigBlobEnemy.h"
#include "enemies/AnglerFish.h"
#include "enemies/AnglerFishZone.h"
#include "enemies/BigBug.h"
#include "enemies/EnemyTotem.h"
#include "enemies/FlyingStomper.h"
#include "enemies/BlobEnemy.h"
#include "enemies/BlobThwimp.h"
#include "enemies/BubbleDragon.h"
#include "enemies/BubbleEnemy.h"
#include "enemies/BubbleFrog.h"
#include "enemies/BeetleHopper.h"
#include "enemies/ChainMace.h"
#include "enemies/CrowBomber.h"
#include "enemies/CrowBomberPotion.h"
#include "enemies/DireWolf.h"
#include "enemies/DragonWhelp.h"
#include "enemies/FlyingRat.h"
#include "enemies/DudadiRaz.h"
#include "enemies/EnemyEntity.h"
#include "enemies/FlyingRatZova.h"
#include "enemies/GryphonEnemy.h"
#include "enemies/GuardEnemy.h"
#include "enemies/Hampuf.h"
#include "enemies/HermitCrabEnemy.h"
#include "enemies/HorseHopper.h"
#include "enemies/HoverFatty.h"
#include "enemies/Jouster.h"
#include "enemies/LizardManEnemy.h"
#include "enemies/MantaEnemy.h"
#include "enemies/MawlemMage.h"
#include "enemies/PopoutEnemy.h"
#include "enemies/RuzezeEnemy.h"
#include "enemies/RailRiderEnemy.h"
#include "enemies/ScarabEnemy.h"
#include "enemies/SineKnife.h"
#include "enemies/SkyFish.h"
#include "enemies/VevavuzuFishEnemy.h"
#include "enemies/TurtleEnemy.h"
#include "enemies/WindUpRat.h"
#include "enemies/WizardEnemy.h"
#include "enemies/Spider.h"
#include "enemies/WallCrawler.h"
#include "enemies/RuzezeMaceEnemy.h"
#include "enemies/Tentacle.h"
#include "enemies/Tospel.h"
#include "enemies/Wakub.h"
#include "enemies/Encroacher.h"
#include "enemies/FryFall.h"
#include "enemies/GhostEncroacher.h"
#include "enemies/GhostOrbChain.h"
#include "enemies/LadderClimber.h"
#include "enemies/SkeletonEnemy.h"
#include "enemies/SkeletonHead.h"
#include "enemies/MimicBall.h"
#include "enemies/MimicChest.h"
#include "enemies/Worm.h"
#include "enemies/MoleMinion.h"
#include "enemies/SuperSkeleton.h"
#include "enemies/SumoRuzezeEnemy.h"
#include "enemies/Fimpalt.h"
#include "enemies/SlimeClone.h"
#include "enemies/SpearViking.h"
#include "enemies/PropellerMinion.h"
#include "enemies/ZombieEnemy.h"

namespace {

/// (screen, spawn point, position, extents): the extents' x carries the placed facing.
template <typename T>
tbActor* EnemyClassesMakeSized(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, rotation).
tbActor* MakeWorm(const EntityCreateArgs& args) {
    return new (std::nothrow) Worm(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetFloat(3));
}

/// (screen, spawn point, position, extents, rotation, leader, index): a level's point makes a lead
/// fish, which builds its school.
tbActor* MakeSkyFish(const EntityCreateArgs& args) {
    SkyFish::Def def;
    def.facing = args.GetVector(3);
    def.rotation = args.GetFloat(4);
    return new (std::nothrow) SkyFish(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), def);
}

/// (screen, spawn point, position, extents, rotation): the rotation is the surface it walks on.
tbActor* MakeHermitCrab(const EntityCreateArgs& args) {
    return new (std::nothrow)
        HermitCrabEnemy(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, extents, rotation): the rotation is the surface it crawls on.
tbActor* MakeWallCrawler(const EntityCreateArgs& args) {
    return new (std::nothrow)
        WallCrawler(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, extents, kind or variant).
template <typename T>
tbActor* MakeSizedKind(const EntityCreateArgs& args) {
    return new (std::nothrow)
        T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

/// (screen, spawn point, position, extents, rotation): the rotation turns the whole path.
tbActor* MakeGeode(const EntityCreateArgs& args) {
    return new (std::nothrow)
        BlobThwimp(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, extents, rotation): the rotation is the surface it clings to.
tbActor* MakeTospel(const EntityCreateArgs& args) {
    return new (std::nothrow)
        Tospel(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, variant).
tbActor* MakeBubble(const EntityCreateArgs& args) {
    return new (std::nothrow) BubbleEnemy(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

/// (screen, spawn point, position, scissors flag).
tbActor* MakeFlyingRat(const EntityCreateArgs& args) {
    return new (std::nothrow) FlyingRat(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

/// (screen, spawn point, position, extents, rappel flag).
tbActor* MakeHampuf(const EntityCreateArgs& args) {
    return new (std::nothrow)
        Hampuf(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4) != 0);
}

/// (screen, spawn point, position).
template <typename T>
tbActor* EnemyClassesMakePlaced(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position, kind).
tbActor* MakeGhost(const EntityCreateArgs& args) {
    return new (std::nothrow) GhostEncroacher(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

/// (screen, spawn point, position, facing left, palette, head type, flip).
tbActor* MakeSkeletonHead(const EntityCreateArgs& args) {
    SkeletonHead::Def def;
    def.faceLeft = args.GetInt(3) != 0;
    def.palette = args.GetInt(4);
    def.type = args.GetInt(5);
    def.flip = args.GetInt(6) != 0;
    return new (std::nothrow) SkeletonHead(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), def);
}

/// (screen, spawn point, position, extents, summoned flag).
tbActor* MakeSkeleton(const EntityCreateArgs& args) {
    return new (std::nothrow)
        SkeletonEnemy(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4) != 0);
}

/// (screen, spawn point, position, extents, hop-out flag).
tbActor* MakeSlimeClone(const EntityCreateArgs& args) {
    return new (std::nothrow)
        SlimeClone(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4) != 0);
}

/// (screen, spawn point, position, floating flag).
tbActor* MakeWizard(const EntityCreateArgs& args) {
    return new (std::nothrow) WizardEnemy(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetInt(3));
}

struct EnemyClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};
constexpr EnemyClassRow kEnemyClasses[] = {
    {"RuzezeEnemy", &EnemyClassesMakeSized<RuzezeEnemy>},               // 18
    {"BubbleEnemy", &MakeBubble},                                       // 23
    {"FlyingRat", &MakeFlyingRat},                                      // 33
    {"Jouster", &EnemyClassesMakeSized<Jouster>},                       // 35
    {"GryphonEnemy", &EnemyClassesMakeSized<GryphonEnemy>},             // 38
    {"Hampuf", &MakeHampuf},                                            // 48
    {"BlobEnemy", &MakeSizedKind<BlobEnemy>},                           // 57
    {"HorseHopper", &EnemyClassesMakeSized<HorseHopper>},               // 60
    {"ArcTosser", &EnemyClassesMakeSized<ArcTosser>},                   // 91
    {"DudadiRaz", &EnemyClassesMakeSized<DudadiRaz>},                   // 95
    {"CrowBomber", &EnemyClassesMakeSized<CrowBomber>},                 // 96
    {"HermitCrabEnemy", &MakeHermitCrab},                               // 108
    {"MawlemMage", &EnemyClassesMakeSized<MawlemMage>},                 // 115
    {"Wakub", &EnemyClassesMakeSized<Wakub>},                           // 120
    {"AmphibianEnemy", &EnemyClassesMakeSized<AmphibianEnemy>},         // 131
    {"DireWolf", &EnemyClassesMakeSized<DireWolf>},                     // 142
    {"DragonWhelp", &MakeSizedKind<DragonWhelp>},                       // 147
    {"Tospel", &MakeTospel},                                            // 156
    {"BubbleDragon", &EnemyClassesMakeSized<BubbleDragon>},             // 161
    {"GuardEnemy", &MakeSizedKind<GuardEnemy>},                         // 201, 202, 203
    {"BlobThwimp", &MakeGeode},                                         // 240
    {"RuzezeMaceEnemy", &EnemyClassesMakeSized<RuzezeMaceEnemy>},       // 241, 261
    {"ChainMace", &EnemyClassesMakeSized<ChainMace>},                   // 252
    {"ScarabEnemy", &MakeSizedKind<ScarabEnemy>},                       // 37, 239
    {"TurtleEnemy", &EnemyClassesMakeSized<TurtleEnemy>},               // 8
    {"SineKnife", &EnemyClassesMakeSized<SineKnife>},                   // 10
    {"WindUpRat", &EnemyClassesMakeSized<WindUpRat>},                   // 116
    {"Spider", &EnemyClassesMakeSized<Spider>},                         // 93
    {"WallCrawler", &MakeWallCrawler},                                  // 235
    {"BeetleHopper", &EnemyClassesMakeSized<BeetleHopper>},             // 258
    {"RailRiderEnemy", &EnemyClassesMakeSized<RailRiderEnemy>},         // 284
    {"CrowBomberPotion", &EnemyClassesMakeSized<CrowBomberPotion>},     // 288
    {"FlyingRatZova", &EnemyClassesMakeSized<FlyingRatZova>},           // 322
    {"BigBlobEnemy", &MakeSizedKind<BigBlobEnemy>},                     // 348
    {"BubbleFrog", &EnemyClassesMakeSized<BubbleFrog>},                 // 350
    {"LizardManEnemy", &EnemyClassesMakeSized<LizardManEnemy>},         // 374
    {"SkyFish", &MakeSkyFish},                                          // 375
    {"VevavuzuFishEnemy", &EnemyClassesMakeSized<VevavuzuFishEnemy>},   // 351
    {"BarrelBotEnemy", &EnemyClassesMakeSized<BarrelBotEnemy>},         // 384
    {"HoverFatty", &EnemyClassesMakeSized<HoverFatty>},                 // 393
    {"JellyfishEnemy", &EnemyClassesMakeSized<JellyfishEnemy>},         // 39
    {"LavaFish", &EnemyClassesMakeSized<LavaFish>},                     // 59
    {"CatfishEnemy", &EnemyClassesMakeSized<CatfishEnemy>},             // 83
    {"MantaEnemy", &EnemyClassesMakeSized<MantaEnemy>},                 // 84
    {"Barnacle", &EnemyClassesMakeSized<Barnacle>},                     // 86
    {"BigFish", &EnemyClassesMakeSized<BigFish>},                       // 266
    {"FlyingStomper", &EnemyClassesMakeSized<FlyingStomper>},           // 55
    {"BigBug", &EnemyClassesMakeSized<BigBug>},                         // 76
    {"EnemyTotem", &EnemyClassesMakePlaced<EnemyTotem>},                // 345
    {"AnglerFish", &EnemyClassesMakeSized<AnglerFish>},                 // 107
    {"AnglerFishDestroyZone", &EnemyClassesMakeSized<AnglerFishZone>},  // 395
    {"Encroacher", &EnemyClassesMakePlaced<Encroacher>},                // 119
    {"GhostEncroacher", &MakeGhost},                                    // 136, 334
    {"LadderClimber", &EnemyClassesMakeSized<LadderClimber>},           // 148
    {"FryFall", &EnemyClassesMakePlaced<FryFall>},                      // 236
    {"GhostOrbChain", &EnemyClassesMakeSized<GhostOrbChain>},           // 401
    {"SkeletonEnemy", &MakeSkeleton},                                   // 106
    {"SkeletonHead", &MakeSkeletonHead},                                // 132
    {"MimicBall", &EnemyClassesMakeSized<MimicBall>},                   // 319
    {"SuperSkeleton", &EnemyClassesMakeSized<SuperSkeleton>},           // 128
    {"ZombieEnemy", &EnemyClassesMakeSized<ZombieEnemy>},               // 296
    {"MoleMinion", &EnemyClassesMakeSized<MoleMinion>},                 // 75
    {"SumoRuzezeEnemy", &EnemyClassesMakeSized<SumoRuzezeEnemy>},       // 327
    {"Fimpalt", &EnemyClassesMakeSized<Fimpalt>},                       // 340
    {"SlimeClone", &MakeSlimeClone},                                    // 94
    {"SpearViking", &EnemyClassesMakeSized<SpearViking>},               // 145
    {"PropellerMinion", &EnemyClassesMakeSized<PropellerMinion>},       // 45
    {"WizardEnemy", &MakeWizard},                                       // 17
    {"PopoutEnemy", &EnemyClassesMakeSized<PopoutEnemy>},               // 54
    {"Tentacle", &EnemyClassesMakeSized<Tentacle>},                     // 87
    {"MimicChest", &EnemyClassesMakeSized<MimicChest>},                 // 256
    {"Worm", &MakeWorm},                                                // 353
};

}  // namespace

void EnemyClasses::Register() {
    for (const EnemyClassRow& row : kEnemyClasses) EntityFactory::RegisterClass(row.className, row.create);
    // The spawned enemies that report their end to their spawner count as alive.
    EndlessSpawner::SetSpawnSetup(23, [](EndlessSpawner& spawner, tbActor& spawned) {
        auto* bubble = dynamic_cast<BubbleEnemy*>(&spawned);
        if (!bubble) return false;
        bubble->SetSpawner(&spawner);
        bubble->SetCullMode(2);
        return true;
    });
    EndlessSpawner::SetSpawnSetup(33, [](EndlessSpawner& spawner, tbActor& spawned) {
        auto* rat = dynamic_cast<FlyingRat*>(&spawned);
        if (!rat) return false;
        rat->SetSpawner(&spawner);
        return true;
    });
    // A wave battle's spawner owns the enemy it adopts until the enemy dies.
    BattleBarSpawner::SetAdoptHook([](BattleBarSpawner& spawner, tbActor& entity) {
        if (auto* enemy = dynamic_cast<EnemyEntity*>(&entity)) enemy->SetWaveOwner(&spawner);
    });
    MuseumStage::SetGuardAppearanceTest([](const tbSpawnPoint* point) { return !GuardEnemy::IsAbsentFromHall(point); });
}
