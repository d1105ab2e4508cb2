#include "towns/TownClasses.h"

#include <new>

#include "core/tbAssert.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "framework/SaveManager.h"
#include "heroes/DoroDoduzu.h"
#include "objects/BlockHooks.h"
#include "world/tbEnv.h"
#include "towns/AirshipBow.h"
#include "towns/AirshipBrokenPF.h"
#include "towns/AirshipCardBoss.h"
#include "towns/AirshipCardFlag.h"
#include "towns/AirshipCardTrophy.h"
#include "towns/AirshipChain.h"
#include "towns/AirshipFlag.h"
#include "towns/AirshipHatshopDirt.h"
#include "towns/AirshipHatshopWindow.h"
#include "towns/AirshipHubScene.h"
#include "towns/AirshipPainting.h"
#include "towns/AirshipSpinner.h"
#include "towns/AirshipTable.h"
#include "towns/AirshipWheel.h"
#include "towns/CampFire.h"
#include "towns/VevavuzuSpit.h"
#include "towns/VevavuzuZovaNPC.h"
#include "towns/CardHouseCrowd.h"
#include "towns/CardHouseFlag.h"
#include "towns/CardHouseTableFlag.h"
#include "towns/MomKitchen.h"
#include "towns/RatBG.h"
#include "towns/ShadowKid.h"
#include "towns/ShopSign.h"
#include "towns/TowerHubBGMap.h"
#include "towns/TowerHubScene.h"
#include "towns/TowerHubTilmalUpgrades.h"
#include "towns/TowerHubUnlockTile.h"
#include "towns/TowerHubWindow.h"
#include "towns/VovaNPC.h"
#include "towns/ZadorazirOdaderBoat.h"

namespace {

/// (screen, spawn point, position).
/// (screen, spawn point, position, 0): a level's airship wears its palette outside the king's
/// campaign.
tbActor* MakeZadorazirOdaderBoat(const EntityCreateArgs& args) {
    return new (std::nothrow)
        ZadorazirOdaderBoat(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), g_saveSlot.uPlayerType != 3u);
}

tbActor* MakeCampFire(const EntityCreateArgs& args) {
    return new (std::nothrow) CampFire(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position, extents, stored value): the decor tiles, the stored value
/// the layer they lie on. A tile is level data and reads its look from its spawn point.
template <typename T>
tbActor* MakeTownTile(const EntityCreateArgs& args) {
    return new (std::nothrow)
        T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

/// The same for the tiles whose state lives in their spawn point: without one there is
/// nothing to build them from, so the row is refused.
template <typename T>
tbActor* MakeTownTileFromPoint(const EntityCreateArgs& args) {
    if (!args.GetSpawnPoint()) {
        tbLog("TownClasses: the level's %s needs its spawn point; none is built\n", args.GetClassName());
        return nullptr;
    }
    return MakeTownTile<T>(args);
}

/// (screen, spawn point, position, extents, stored value, index, by battle).
tbActor* MakeCardHouseTableFlag(const EntityCreateArgs& args) {
    if (!args.GetSpawnPoint() && args.GetInt(5) < 0) {
        tbLog("TownClasses: a CardHouseTableFlag needs its spawn point or an index; none is built\n");
        return nullptr;
    }
    return CardHouseTableFlag::Create(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2),
                                      {args.GetVector(3), args.GetInt(4), args.GetInt(5), args.GetInt(6) != 0});
}

/// (screen, spawn point, position, extents).
tbActor* MakeCardHouseCrowd(const EntityCreateArgs& args) {
    return new (std::nothrow) CardHouseCrowd(args.GetEnv(), args.GetSpawnPoint());
}

/// (screen, spawn point, position); the row's extents carry nothing the scene reads.
tbActor* MakeAirshipHubScene(const EntityCreateArgs& args) {
    return new (std::nothrow) AirshipHubScene(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), 0);
}

/// (screen, spawn point, position): a kid a level places stands facing right.
tbActor* MakeShadowKid(const EntityCreateArgs& args) {
    return new (std::nothrow)
        ShadowKid(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), tbVector3(-1.0f, 1.0f, 1.0f));
}

/// (screen, spawn point, position, extents): a negative x of the placed size turns the piece left.
template <typename T>
tbActor* MakeTownFacing(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position); the row's extents carry nothing the scene reads.
tbActor* MakeTowerHubScene(const EntityCreateArgs& args) {
    return new (std::nothrow) TowerHubScene(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), 0);
}

/// (screen, spawn point, position, extents).
tbActor* MakeTowerHubTilmalUpgrades(const EntityCreateArgs& args) {
    return new (std::nothrow) TowerHubTilmalUpgrades(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeVevavuzuZovaNPC(const EntityCreateArgs& args) {
    return new (std::nothrow) VevavuzuZovaNPC(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeVovaNPC(const EntityCreateArgs& args) {
    return new (std::nothrow) VovaNPC(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

struct TownClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};

constexpr TownClassRow kTownClasses[] = {
    {"CampFire", &MakeCampFire},
    {"ZadorazirOdaderBoat", &MakeZadorazirOdaderBoat},  // 279
    {"VovaNPC", &MakeVovaNPC},
    {"VevavuzuZovaNPC", &MakeVevavuzuZovaNPC},
    {"AirshipHubScene", &MakeAirshipHubScene},
    {"AirshipChain", &MakeTownTileFromPoint<AirshipChain>},
    {"AirshipPainting", &MakeTownTileFromPoint<AirshipPainting>},
    {"AirshipFlag", &MakeTownTileFromPoint<AirshipFlag>},
    {"CardHouseFlag", &MakeTownTileFromPoint<CardHouseFlag>},
    {"AirshipSpinner", &MakeTownTile<AirshipSpinner>},
    {"AirshipHatshopDirt", &MakeTownTileFromPoint<AirshipHatshopDirt>},
    {"AirshipWheel", &MakeTownTileFromPoint<AirshipWheel>},
    {"AirshipBrokenPF", &MakeTownTileFromPoint<AirshipBrokenPF>},
    {"CardHouseTableFlag", &MakeCardHouseTableFlag},
    {"AirshipHatshopWindow", &MakeTownTileFromPoint<AirshipHatshopWindow>},
    {"MomKitchen", &MakeTownTileFromPoint<MomKitchen>},
    {"AirshipTable", &MakeTownTileFromPoint<AirshipTable>},
    {"AirshipCardBoss", &MakeTownTileFromPoint<AirshipCardBoss>},
    {"AirshipCardTrophy", &MakeTownTileFromPoint<AirshipCardTrophy>},
    {"AirshipBow", &MakeTownTileFromPoint<AirshipBow>},
    {"CardHouseCrowd", &MakeCardHouseCrowd},
    // A stand without its spawn point is the first row's.
    {"AirshipCardFlag", &MakeTownTile<AirshipCardFlag>},
    {"ShadowKid", &MakeShadowKid},
    {"ShopSign", &MakeTownFacing<ShopSign>},
    {"RatBG", &MakeTownFacing<RatBG>},
    {"TowerHubScene", &MakeTowerHubScene},
    {"TowerHubWindow", &MakeTownTile<TowerHubWindow>},
    {"TowerHubUnlockTile", &MakeTownTile<TowerHubUnlockTile>},
    {"TowerHubBGMap", &MakeTownTileFromPoint<TowerHubBGMap>},
    {"TowerHubTilmalUpgrades", &MakeTowerHubTilmalUpgrades},
};

}  // namespace

void TownClasses::Register() {
    for (const TownClassRow& row : kTownClasses) EntityFactory::RegisterClass(row.className, row.create);
    // The king's drills throw the ichor drop as their dirt: a free drop that falls until culled.
    DoroDoduzu::InstallDirtMaker([](tbEnv* env, const tbVector3& at, const tbVector3& velocity, f32 value) {
        if (auto* drop = new (std::nothrow) VevavuzuSpit(env, at, velocity, value, 0)) env->AddActor(drop);
    });
    // A devedid dirt block throws its kids out toward either side.
    BlockHooks::Get().releaseShadowKid = [](tbEnv* env, const tbVector3& at, f32 direction) -> tbActor* {
        auto* kid = env ? new (std::nothrow) ShadowKid(env, nullptr, at, tbVector3(-direction, 1.0f, 1.0f)) : nullptr;
        if (!kid) return nullptr;
        kid->Hop(1.0f);
        env->AddActor(kid);
        return kid;
    };
    AirshipHubScene::InstallHooks();
    TowerHubScene::InstallHooks();
    CampFire::InstallHooks();
}
