#include "enemies/EnemyClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/MuseumStage.h"
#include "enemies/AmphibianEnemy.h"
#include "enemies/ArcTosser.h"
#include "enemies/BarrelBotEnemy.h"
#include "enemies/BigBlobEnemy.h"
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
#include "enemies/GryphonEnemy.h"
#include "enemies/GuardEnemy.h"
#include "enemies/HermitCrabEnemy.h"
#include "enemies/HorseHopper.h"
#include "enemies/Jouster.h"
#include "enemies/LizardManEnemy.h"
#include "enemies/MawlemMage.h"
#include "enemies/RuzezeEnemy.h"
#include "enemies/RuzezeMaceEnemy.h"
#include "enemies/Tospel.h"
#include "enemies/Wakub.h"

namespace {

/// (screen, spawn point, position, extents): the extents' x carries the placed facing.
template <typename T>
tbActor* MakeSized(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, extents, rotation): the rotation is the surface it walks on.
tbActor* MakeHermitCrab(const EntityCreateArgs& args) {
    return new (std::nothrow)
        HermitCrabEnemy(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetFloat(4));
}

/// (screen, spawn point, position, extents, kind or variant).
template <typename T>
tbActor* MakeSizedKind(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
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

struct EnemyClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};
constexpr EnemyClassRow kEnemyClasses[] = {
    {"RuzezeEnemy", &MakeSized<RuzezeEnemy>},        // 18
    {"BubbleEnemy", &MakeBubble},                    // 23
    {"Jouster", &MakeSized<Jouster>},                // 35
    {"GryphonEnemy", &MakeSized<GryphonEnemy>},      // 38
    {"BlobEnemy", &MakeSizedKind<BlobEnemy>},        // 57
    {"HorseHopper", &MakeSized<HorseHopper>},        // 60
    {"ArcTosser", &MakeSized<ArcTosser>},            // 91
    {"CrowBomber", &MakeSized<CrowBomber>},          // 96
    {"HermitCrabEnemy", &MakeHermitCrab},            // 108
    {"MawlemMage", &MakeSized<MawlemMage>},          // 115
    {"Wakub", &MakeSized<Wakub>},                    // 120
    {"AmphibianEnemy", &MakeSized<AmphibianEnemy>},  // 131
    {"DireWolf", &MakeSized<DireWolf>},              // 142
    {"DragonWhelp", &MakeSizedKind<DragonWhelp>},    // 147
    {"Tospel", &MakeTospel},                         // 156
    {"BubbleDragon", &MakeSized<BubbleDragon>},      // 161
    {"GuardEnemy", &MakeSizedKind<GuardEnemy>},      // 201, 202, 203
    {"BlobThwimp", &MakeGeode},                      // 240
    {"RuzezeMaceEnemy", &MakeSized<RuzezeMaceEnemy>},  // 241, 261
    {"ChainMace", &MakeSized<ChainMace>},            // 252
    {"BeetleHopper", &MakeSized<BeetleHopper>},      // 258
    {"CrowBomberPotion", &MakeSized<CrowBomberPotion>},  // 288
    {"BigBlobEnemy", &MakeSizedKind<BigBlobEnemy>},  // 348
    {"BubbleFrog", &MakeSized<BubbleFrog>},          // 350
    {"LizardManEnemy", &MakeSized<LizardManEnemy>},  // 374
    {"BarrelBotEnemy", &MakeSized<BarrelBotEnemy>},  // 384
};

}  // namespace

void EnemyClasses::Register() {
    for (const EnemyClassRow& row : kEnemyClasses) EntityFactory::RegisterClass(row.className, row.create);
    MuseumStage::SetGuardAppearanceTest([](const tbSpawnPoint* point) { return !GuardEnemy::IsAbsentFromHall(point); });
}
