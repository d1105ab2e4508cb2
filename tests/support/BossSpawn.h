#pragma once

#include <memory>
#include <vector>

#include "EnemyTestKit.h"
#include "core/tbTypes.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"
#include "scene/tbSpawnPoint.h"
#include "tbActorWatch.h"

/// Bosses put on an enemy kit's screen the ways their levels put them there, for the boss tests.
/// Every boss is watched in `watches`, so a case can tell when it leaves.
namespace BossSpawn {

using Points = std::vector<std::unique_ptr<tbSpawnPoint>>;
using Watches = std::vector<std::unique_ptr<tbActorWatch>>;

/// The boss `T` standing at `at`, from a spawn point of its own that carries `bossValue` (the
/// value a retry or a fight's variant is read from). The point is kept in `points`: the boss
/// reads it for as long as it lives.
template <class T>
T* AtPoint(EnemyTestKit& kit, Points& points, Watches& watches, const tbVector3& at, f32 bossValue) {
    points.emplace_back(new tbSpawnPoint());
    points.back()->Init(&kit.Env(), tbSpawnPointDef(T::kTypeKey).At(at).Creation(tbVector3(), bossValue));
    auto* boss = new T(kit.ScreenEnv(), points.back().get(), at);
    kit.AddToScreen(boss);
    watches.emplace_back(new tbActorWatch(boss));
    return boss;
}

/// The boss `T` on the floor at `x` in hero `hero`'s campaign, spawned with the "bossType" key
/// when `bossType` is given.
template <class T>
T* ForHero(EnemyTestKit& kit, Watches& watches, int32 hero, const char* bossType, f32 x) {
    g_saveSlot.uPlayerType = uint32(hero);
    EnemyTestKit::Properties keys;
    if (bossType) keys.push_back({"bossType", bossType});
    T* boss = kit.Spawn<T>(keys, tbVector3(x, 0.0f, 0.0f));
    watches.emplace_back(new tbActorWatch(boss));
    return boss;
}

}  // namespace BossSpawn
