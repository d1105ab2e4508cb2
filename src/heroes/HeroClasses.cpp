#include "heroes/HeroClasses.h"

#include "framework/DialogueHooks.h"
#include "framework/EntityFactory.h"
#include "framework/HeroTypeHooks.h"
#include "framework/ZovaDefines.h"
#include "enemies/EnemyEssence.h"
#include "heroes/DaveravEruzar.h"
#include "heroes/DevoveEssence.h"
#include "heroes/DoroDoduzu.h"
#include "heroes/DoroDoduzuCapeProj.h"
#include "heroes/FairyFollower.h"
#include "heroes/GorvinRuzeze.h"
#include "heroes/RidizoZedove.h"
#include "objects/LanternFlame.h"

void HeroClasses::Register() {
    EntityFactory::RegisterHero("GorvinRuzeze", &GorvinRuzeze::Create);
    EntityFactory::RegisterHero("RidizoZedove", &RidizoZedove::Create);
    EntityFactory::RegisterHero("DoroDoduzu", &DoroDoduzu::Create);
    EntityFactory::RegisterHero("DaveravEruzar", &DaveravEruzar::Create);
    EnemyEssence::InstallMaker(&DevoveEssence::MakeDormant);
    EntityFactory::RegisterClass("FairyFollower", &FairyFollower::CreateLevelCompanion);
    PlayerCompanion::SetCreator(&FairyFollower::CreateHeroCompanion);
    LanternFlame::InstallCastShotMaker(&DoroDoduzuCapeProj::MakeFromCast);
    HeroTypeHooks::Get().isKingAbilityOwned = &ZovaDefines::IsAbilityOwned;
    DialogueHooks::Get().getKingStageCounts = [](int32* completed, int32* counted) {
        *completed = ZovaDefines::CountCompletedMapGoals();
        *counted = ZovaDefines::CountMapGoals();
    };
}
