#include "fighters/FighterClasses.h"

#include <new>

#include "fighters/BonusBubbleItem.h"
#include "framework/EntityCreateArgs.h"
#include "framework/EntityFactory.h"

namespace {

// Row 422: (screen, spawn point, position, ...); the rest waits for the bubble's own flight.
tbActor* CreateBonusBubble(const EntityCreateArgs& args) {
    return new (std::nothrow) BonusBubbleItem(args.GetEnv(), args.GetSpawnPoint(), args.GetVector(2));
}

}  // namespace

void FighterClasses::Register() { EntityFactory::RegisterClass("BonusBubbleItem", &CreateBonusBubble); }
