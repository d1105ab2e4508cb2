#pragma once

#include "versus/BattleManager.h"

class gkEnv;
class tbActor;

/// The fighter class of each character index: the characters with a class of their own get
/// it, every other index plays the default fighter; each is built with its character's bundle
/// and attribute row, joins the screen's players and stands at its respawner.
class btFighterFactory {
public:
    static constexpr const char* kDefaultBundle = "battle/btDefaultFighter.anb";
    static constexpr int32 kDigger = 1;
    static constexpr int32 kAlchemist = 2;
    static constexpr int32 kShieldFighter = 5;
    static constexpr int32 kPumbis = 11;
    static constexpr int32 kKing = 4;
    static constexpr int32 kLightningSorcerer = 16;
    static constexpr int32 kDarkKnight = 18;
    static constexpr int32 kReaper = 3;
    static constexpr int32 kHatKnight = 15;
    static constexpr int32 kDarkDigger = 6;
    static constexpr int32 kTospel = 20;
    static constexpr int32 kDiver = 9;
    static constexpr int32 kWhipFighter = 13;
    static constexpr int32 kThrustKnight = 19;
    static constexpr int32 kClawDigger = 8;
    static constexpr int32 kRapierFlier = 7;
    static constexpr int32 kBoomerangFighter = 14;
    static constexpr int32 kFloatingSorceress = 12;
    static constexpr int32 kAlchemistGirl = 17;
    static constexpr int32 kSpadeKnight = 10;
    /// The character numbers whose default fighter is logged one by one; the rest share a line.
    static constexpr int32 kToldNumbers = 32;

    /// The fighter of a battle slot, added to the screen and placed.
    static tbActor* Create(gkEnv* env, const BattleManager::FighterSpawn& spawn);
};
