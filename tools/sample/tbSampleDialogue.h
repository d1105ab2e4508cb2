#pragma once

#include <string>
#include <vector>

#include "core/tbTypes.h"

/// The dialogue of the sample data: "loctext/dialogue.stb" with a chain of rows by one speaker,
/// a question of three answers (one answer a trigger word), rows for the heroes' prefixes, a
/// row long enough for three pages, trigger rows and rows with pronoun tokens and placeholders;
/// "dialogue/speakers.stb" with its header row, hero rows per prefix, tag-keyed rows with swap
/// and neutral names, and the portraits they name, each playing "Default".
namespace tbSampleDialogue {

/// A few keys the tests and the level's script use.
constexpr const char* kChainKey = "DEF_ElderWelcome";
constexpr const char* kQuestionKey = "DEF_ElderQuestion";
constexpr const char* kGreetingKey = "ElderGreeting";
constexpr const char* kStoryKey = "DEF_ElderStory";
constexpr const char* kAboutAlchemistKey = "DEF_ElderAboutDevove";
constexpr const char* kPainterKey = "DEF_PainterOffer";
constexpr const char* kElderName = "Elder";
constexpr const char* kElderPortrait = "dialogue/charPortraitsGeneric.anb";
constexpr const char* kHeroPortrait = "dialogue/charPortraitGK.anb";
constexpr const char* kHeroSwapPortrait = "dialogue/charPortraitGKBSwap.anb";
constexpr const char* kAlchemistPortrait = "dialogue/charPortraitsDvK.anb";

/// The dialogue and menu tables' column of each row's own key (the speaker table's "Speaker"
/// column is its key already).
constexpr const char* kKeyColumn = "ID";

/// The column names of the two tables, in order.
std::vector<std::string> DialogueColumns();
std::vector<std::string> SpeakerColumns();

std::vector<uint8> DialogueTable();
std::vector<uint8> SpeakerTable();
/// The portrait bundles, as loose files under the data folder.
bool WritePortraits(const std::string& folder, std::string* error);

}  // namespace tbSampleDialogue
