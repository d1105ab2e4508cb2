#include "fighters/btFighterFactory.h"

#include "core/tbLogOnce.h"
#include "fighters/FighterAttributes.h"
#include "fighters/btBolt.h"
#include "fighters/btDarkRirir.h"
#include "fighters/btDaveravEruzar.h"
#include "fighters/btDefaultFighter.h"
#include "fighters/btDoroDoduzu.h"
#include "fighters/btGorvinRuzeze.h"
#include "fighters/btHat.h"
#include "fighters/btReriruVovade.h"
#include "fighters/btRidizoZedove.h"
#include "fighters/btZidizoDovazu.h"
#include "framework/gkEnv.h"

tbActor* btFighterFactory::Create(gkEnv* env, const BattleManager::FighterSpawn& spawn) {
    if (!env) return nullptr;
    const FighterAttributes attributes =
        spawn.hasAttributes ? FighterAttributes::FromRow(spawn.attributes) : FighterAttributes();
    const char* bundle = spawn.bundle ? spawn.bundle : kDefaultBundle;
    btPlayer* fighter = nullptr;
    if (spawn.characterIndex == kDigger) {
        fighter = new btGorvinRuzeze(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                     spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kAlchemist) {
        fighter = new btRidizoZedove(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                     spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kShieldKnight) {
        fighter = new btReriruVovade(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                     spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kLightningSorcerer) {
        fighter = new btBolt(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette, spawn.basePalette,
                             attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kReaper) {
        fighter = new btDaveravEruzar(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                      spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kDarkKnight) {
        fighter = new btDarkRirir(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                  spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kPumbis) {
        fighter = new btZidizoDovazu(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                     spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kKing) {
        fighter = new btDoroDoduzu(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                   spawn.basePalette, attributes, spawn.playerIndex);
    } else if (spawn.characterIndex == kHatKnight) {
        fighter = new btHat(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette, spawn.basePalette,
                            attributes, spawn.playerIndex);
    } else {
        // Told once for every character number, so that each missing fighter shows in the log.
        static bool s_told[kToldNumbers + 1] = {};
        const int32 n = spawn.characterIndex;
        tbLogOnce(s_told[(n >= 0 && n < kToldNumbers) ? n : kToldNumbers],
                  "btFighterFactory: character %d has no fighter of its own; it plays the default fighter\n", n);
        fighter = new btDefaultFighter(env, nullptr, spawn.position, spawn.facing, bundle, spawn.palette,
                                       spawn.basePalette, attributes, spawn.playerIndex);
    }
    fighter->SetCharacterType(spawn.characterIndex - 1);
    fighter->SetStoryCharacter(spawn.characterIndex - 1);
    env->AddActor(fighter);
    env->AddPlayer(fighter);
    fighter->PlaceAtRespawnPoint(spawn.position, spawn.facing >= 0.0f);
    fighter->StoreNormalForm();
    return fighter;
}
