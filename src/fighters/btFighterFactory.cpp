#include "fighters/btFighterFactory.h"

#include "core/tbLogOnce.h"
#include "fighters/FighterDef.h"
#include "fighters/btBolt.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDaveravEruzar.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btDoderUvedir.h"
#include "fighters/btDoroDoduzu.h"
#include "fighters/btGorvinRuzeze.h"
#include "fighters/btHat.h"
#include "fighters/btHesmalin.h"
#include "fighters/btReriruVovade.h"
#include "fighters/btRadar.h"
#include "fighters/btRirir.h"
#include "fighters/btRirozudoRuzeze.h"
#include "fighters/btZerodivoz.h"
#include "fighters/btRidizoZedove.h"
#include "fighters/btTospel.h"
#include "fighters/btVezadIzivav.h"
#include "fighters/btVudi.h"
#include "fighters/btSunfelRuzeze.h"
#include "fighters/btZadorazirOdader.h"
#include "fighters/btZidizoDovazu.h"
#include "framework/gkEnv.h"

namespace {

template <class T>
btPlayer* FactoryMakeFighter(gkEnv* env, const FighterDef& def) {
    return new T(env, def);
}

}  // namespace

tbActor* btFighterFactory::Create(gkEnv* env, const BattleManager::FighterSpawn& spawn) {
    if (!env) return nullptr;
    FighterDef def;
    def.position = spawn.position;
    def.facing = spawn.facing;
    def.animResource = spawn.bundle ? spawn.bundle : kDefaultBundle;
    def.palette = spawn.palette;
    def.basePalette = spawn.basePalette;
    def.attributes = spawn.hasAttributes ? FighterAttributes::FromRow(spawn.attributes) : FighterAttributes();
    def.playerIndex = spawn.playerIndex;
    btPlayer* fighter = nullptr;
    if (spawn.characterIndex == kDigger) {
        fighter = FactoryMakeFighter<btGorvinRuzeze>(env, def);
    } else if (spawn.characterIndex == kAlchemist) {
        fighter = FactoryMakeFighter<btRidizoZedove>(env, def);
    } else if (spawn.characterIndex == kShieldFighter) {
        fighter = FactoryMakeFighter<btReriruVovade>(env, def);
    } else if (spawn.characterIndex == kLightningSorcerer) {
        fighter = FactoryMakeFighter<btBolt>(env, def);
    } else if (spawn.characterIndex == kReaper) {
        fighter = FactoryMakeFighter<btDaveravEruzar>(env, def);
    } else if (spawn.characterIndex == kDarkKnight) {
        fighter = FactoryMakeFighter<btDarkRirir>(env, def);
    } else if (spawn.characterIndex == kPumbis) {
        fighter = FactoryMakeFighter<btZidizoDovazu>(env, def);
    } else if (spawn.characterIndex == kKing) {
        fighter = FactoryMakeFighter<btDoroDoduzu>(env, def);
    } else if (spawn.characterIndex == kHatKnight) {
        fighter = FactoryMakeFighter<btHat>(env, def);
    } else if (spawn.characterIndex == kDarkDigger) {
        fighter = FactoryMakeFighter<btDoderUvedir>(env, def);
    } else if (spawn.characterIndex == kTospel) {
        fighter = FactoryMakeFighter<btTospel>(env, def);
    } else if (spawn.characterIndex == kDiver) {
        fighter = FactoryMakeFighter<btRirozudoRuzeze>(env, def);
    } else if (spawn.characterIndex == kWhipFighter) {
        fighter = FactoryMakeFighter<btRadar>(env, def);
    } else if (spawn.characterIndex == kThrustKnight) {
        fighter = FactoryMakeFighter<btZerodivoz>(env, def);
    } else if (spawn.characterIndex == kClawDigger) {
        fighter = FactoryMakeFighter<btSunfelRuzeze>(env, def);
    } else if (spawn.characterIndex == kRapierFlier) {
        fighter = FactoryMakeFighter<btZadorazirOdader>(env, def);
    } else if (spawn.characterIndex == kBoomerangFighter) {
        fighter = FactoryMakeFighter<btRirir>(env, def);
    } else if (spawn.characterIndex == kFloatingSorceress) {
        fighter = FactoryMakeFighter<btHesmalin>(env, def);
    } else if (spawn.characterIndex == kAlchemistGirl) {
        fighter = FactoryMakeFighter<btVudi>(env, def);
    } else if (spawn.characterIndex == kSpadeKnight) {
        fighter = FactoryMakeFighter<btVezadIzivav>(env, def);
    } else {
        // Told once for every character number, so that each missing fighter shows in the log.
        static bool s_told[kToldNumbers + 1] = {};
        const int32 n = spawn.characterIndex;
        tbLogOnce(s_told[(n >= 0 && n < kToldNumbers) ? n : kToldNumbers],
                  "btFighterFactory: character %d has no fighter of its own; it plays the default fighter\n", n);
        fighter = FactoryMakeFighter<btDefaultFighter>(env, def);
    }
    fighter->SetCharacterType(spawn.characterIndex - 1);
    fighter->SetStoryCharacter(spawn.characterIndex - 1);
    env->AddActor(fighter);
    env->AddPlayer(fighter);
    fighter->PlaceAtRespawnPoint(spawn.position, spawn.facing >= 0.0f);
    fighter->StoreNormalForm();
    return fighter;
}
