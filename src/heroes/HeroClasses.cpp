#include "heroes/HeroClasses.h"

#include "framework/EntityFactory.h"
#include "enemies/EnemyEssence.h"
#include "heroes/DevoveEssence.h"
#include "heroes/FairyFollower.h"
#include "heroes/GorvinRuzeze.h"
#include "heroes/RidizoZedove.h"

void HeroClasses::Register() {
    EntityFactory::RegisterHero("GorvinRuzeze", &GorvinRuzeze::Create);
    EntityFactory::RegisterHero("RidizoZedove", &RidizoZedove::Create);
    EnemyEssence::InstallMaker(&DevoveEssence::MakeDormant);
    EntityFactory::RegisterClass("FairyFollower", &FairyFollower::CreateLevelCompanion);
    PlayerCompanion::SetCreator(&FairyFollower::CreateHeroCompanion);
}
