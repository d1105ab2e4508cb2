#include "heroes/HeroClasses.h"

#include "framework/EntityFactory.h"
#include "heroes/GorvinRuzeze.h"
#include "heroes/RidizoZedove.h"

void HeroClasses::Register() {
    EntityFactory::RegisterHero("GorvinRuzeze", &GorvinRuzeze::Create);
    EntityFactory::RegisterHero("RidizoZedove", &RidizoZedove::Create);
}
