#include "npc/NpcClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCEntity.h"

namespace {

/// (screen, spawn point, position).
template <typename T>
tbActor* NpcClassesMakePlaced(const EntityCreateArgs& args) {
    return new (std::nothrow) T(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

/// (screen, spawn point, position, placed size, stored value); the row's last value is the
/// bundle override, which placed NPCs never have.
tbActor* NpcClassesMakeNPC(const EntityCreateArgs& args) {
    return new (std::nothrow)
        NPCEntity(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4), nullptr);
}

struct NpcClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};
constexpr NpcClassRow kNpcClasses[] = {
    {"NPCEntity", &NpcClassesMakeNPC},                // 90
    {"MirrorNPC", &NpcClassesMakePlaced<MirrorNPC>},  // 243
};

}  // namespace

void NpcClasses::Register() {
    for (const NpcClassRow& row : kNpcClasses) EntityFactory::RegisterClass(row.className, row.create);
}
