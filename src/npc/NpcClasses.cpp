#include "npc/NpcClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "npc/BardNPC.h"
#include "npc/ClimbGameNPC.h"
#include "npc/CurioNPC.h"
#include "npc/DevoveIntroEntity.h"
#include "npc/HoopKidNPC.h"
#include "npc/MirrorNPC.h"
#include "npc/NPCEntity.h"
#include "framework/gkEnv.h"
#include "npc/NPCPasserby.h"
#include "npc/NPCPasserbyCreator.h"
#include "npc/NPCPasserbyRect.h"
#include "npc/PetNPC.h"
#include "npc/RelicMerchantNPC.h"
#include "npc/RopeRuzezeBehavior.h"
#include "npc/ShipCrewBehavior.h"
#include "npc/VivavoNPC.h"
#include "objects/RatRopeBalloon.h"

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

/// (screen, spawn point, position, placed size, stored value).
tbActor* NpcClassesMakePet(const EntityCreateArgs& args) {
    return new (std::nothrow)
        PetNPC(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

/// (screen, spawn point, position, placed size).
tbActor* NpcClassesMakePasserbyRect(const EntityCreateArgs& args) {
    return new (std::nothrow)
        NPCPasserbyRect(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3));
}

/// (screen, spawn point, position, placed size); a placed passer-by names its row and rectangle.
tbActor* NpcClassesMakePasserby(const EntityCreateArgs& args) {
    return new (std::nothrow)
        NPCPasserby(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), nullptr, nullptr);
}

/// (screen, spawn point, position, placed size, stored value).
tbActor* NpcClassesMakeHoopKid(const EntityCreateArgs& args) {
    return new (std::nothrow)
        HoopKidNPC(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2), args.GetVector(3), args.GetInt(4));
}

struct NpcClassRow {
    const char* className;
    EntityFactory::CreateFn create;
};
constexpr NpcClassRow kNpcClasses[] = {
    {"NPCEntity", &NpcClassesMakeNPC},                                // 90
    {"NPCPasserbyRect", &NpcClassesMakePasserbyRect},                 // 143
    {"NPCPasserby", &NpcClassesMakePasserby},                         // 144
    {"BardNPC", &NpcClassesMakePlaced<BardNPC>},                      // 169
    {"DevoveIntroEntity", &NpcClassesMakePlaced<DevoveIntroEntity>},  // 215
    {"VivavoNPC", &NpcClassesMakePlaced<VivavoNPC>},                  // 222
    {"MirrorNPC", &NpcClassesMakePlaced<MirrorNPC>},                  // 243
    {"ClimbGameNPC", &NpcClassesMakePlaced<ClimbGameNPC>},            // 292
    {"CurioNPC", &NpcClassesMakePlaced<CurioNPC>},                    // 307
    {"PetNPC", &NpcClassesMakePet},                                   // 318
    {"RelicMerchantNPC", &NpcClassesMakePlaced<RelicMerchantNPC>},    // 326
    {"HoopKidNPC", &NpcClassesMakeHoopKid},                           // 170
};

}  // namespace

void NpcClasses::Register() {
    gkEnv::s_releasePasserbyTable = &NPCPasserbyCreator::Destroy;
    RatRopeBalloonHooks::Get().createMiniGameRider = &RopeRuzezeBehavior::CreateBalloonRider;
    RatRopeBalloonHooks::Get().setCrewState = &ShipCrewBehavior::SetStateOf;
    for (const NpcClassRow& row : kNpcClasses) EntityFactory::RegisterClass(row.className, row.create);
}
