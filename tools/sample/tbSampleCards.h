#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/tbTypes.h"

class tbCardDataWriter;

/// The card game's sample data: "cards/carddata.crd" with about twenty cards (every arrow
/// kind and ability once), decks, boards, a profile, a move list and the battles, in both
/// card archives, with the card sprites and the background archive.
namespace tbSampleCards {

constexpr const char* kCarderPath = "cards/carder.anb";
constexpr const char* kDeckPath = "cards/deck.anb";
constexpr const char* kPortraitPath = "cards/portraits.anb";
/// Twenty cards of every kind, then the bosses' "bumkel" and "doderUvedir".
constexpr int32 kSampleCardCount = 22;
/// Battle 0 "none", the five challenges, the tutorial, eight numbered battles, thirteen that
/// show the board's set-up rules, the first card house's three regulars, the five bosses and
/// thirteen players the levels' talks and the other houses name.
constexpr int32 kSampleBattleCount = 49;

/// The sample rows; tests build their fixtures from them and change copies.
void AddSampleData(tbCardDataWriter& writer);
std::vector<uint8> BuildCardData();
/// The card sprite bundle with every sequence the card objects, cursor and board play.
std::vector<uint8> CarderBundle();
/// Every bundle of the card archives by path: sprites, deck, portraits, glow and bomb icons.
std::vector<std::pair<std::string, std::vector<uint8>>> Bundles();
bool Write(const std::string& folder, std::string* error);
std::vector<std::pair<std::string, std::string>> MenuStrings();

}  // namespace tbSampleCards
