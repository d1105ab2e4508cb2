#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

class tbCardDataWriter;

/// The card bosses of the sample data: their battles ("fenmok", "vudi", "dogs", "zavodo",
/// "cardia2"), the two cards their powers name ("bumkel", "doderUvedir"), plain stand-ins of the
/// bundles their portraits, meteors, scarab, claw, flames and markers play, and their texts.
namespace tbSampleCardBosses {

constexpr int32 kBossBattleCount = 5;

/// The two cards, after the sample cards.
void AddCards(tbCardDataWriter& writer);
/// The five boss battles, after the other sample battles.
void AddBattles(tbCardDataWriter& writer);
/// Bundles the card archives carry for the powers.
std::vector<std::pair<std::string, std::vector<uint8>>> Bundles();
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleCardBosses
