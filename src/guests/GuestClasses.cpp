#include "guests/GuestClasses.h"

#include <new>

#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"
#include "guests/BrakkleBikeManager.h"
#include "guests/BrakkleBoss.h"
#include "guests/BrakklePose.h"

namespace {

tbActor* MakeBrakkleBoss(const EntityCreateArgs& args) {
    return new (std::nothrow) BrakkleBoss(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

tbActor* MakeBrakklePose(const EntityCreateArgs& args) {
    return new (std::nothrow) BrakklePose(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

void GuestCourseCleared(BrakkleBikeManager* course) {
    (void)course;
    if (BrakkleBoss* boss = BrakkleBoss::GetInstance()) boss->StartPose();
}

}  // namespace

void GuestClasses::Register() {
    EntityFactory::RegisterClass("BrakkleBoss", &MakeBrakkleBoss);
    EntityFactory::RegisterClass("BrakklePose", &MakeBrakklePose);
    BrakkleBikeManager::SetClearedHook(&GuestCourseCleared);
}
