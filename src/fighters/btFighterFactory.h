#pragma once

#include "versus/BattleManager.h"

class gkEnv;
class tbActor;

/// The fighter class of each character index. Only the default fighter exists so far, so
/// every index plays it.
class btFighterFactory {
public:
    static constexpr const char* kDefaultBundle = "battle/btDefaultFighter.anb";

    /// The fighter of a battle slot, added to the screen.
    static tbActor* Create(gkEnv* env, const BattleManager::FighterSpawn& spawn);
};
