#include "bosses/BossClasses.h"

#include <new>

#include "bosses/RirozudoRuzezeBoss.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"

namespace {

/// (screen, spawn point, position).
template <typename T>
tbActor* MakePlaced(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

struct BossClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};
constexpr BossClassRow kBossClasses[] = {
    {"RirozudoRuzezeBoss", &MakePlaced<RirozudoRuzezeBoss>},  // 109
};

}  // namespace

void BossClasses::Register() {
    for (const BossClassRow& row : kBossClasses) EntityFactory::RegisterClass(row.className, row.create);
}
