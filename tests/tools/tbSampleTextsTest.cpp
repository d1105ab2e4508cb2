// Every string key the game asks of its menu text table has a text of its own in the sample
// table, in every language, so that no screen shows a missing-string marker or a key in place of
// its text. The keys are gathered from the code itself: the keys its look-ups name, the
// constants and table rows that hold keys, the keys it builds, and the item texts of the sample
// menu layouts, which the menus look up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cutscenes/BattleSceneController.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "framework/AchievementDefines.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/TextFormat.h"
#include "frontend/BattleMoveTable.h"
#include "menus/MessageKindTable.h"
#include "menus/OptionsMenu.h"
#include "menus/TitleBanner.h"
#include "tbActionMapWriter.h"
#include "tbSampleCards.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "ui/tbMenuFormat.h"
#include "versus/BattleItemTable.h"
#include "versus/BattleRouletteRules.h"
#include "versus/BattleUnlocks.h"

namespace tbSampleTextsTests {

namespace fs = std::filesystem;

namespace {

/// Each key with the first place that asks for it, to go and look when it has no text.
using SampleTextKeys = std::map<std::string, std::string>;

/// Constants named as keys that hold no key of the text table: the store's own presence key.
const std::set<std::string> kSampleTextsNotTextKeys = {"kPresenceKey"};

std::string SampleTextsRead(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Moves `i` from an opening quote onto its closing one.
void SampleTextsSkipQuoted(const std::string& text, size_t& i) {
    const char quote = text[i];
    for (++i; i < text.size() && text[i] != quote; ++i)
        if (text[i] == '\\') ++i;
}

/// The source with its comments blanked (literals and line breaks kept), so that a key named in
/// a comment does not count as asked for.
std::string SampleTextsStripComments(const std::string& source) {
    std::string out = source;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {
            SampleTextsSkipQuoted(out, i);
        } else if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n') out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n') out[i] = ' ';
            --i;
        }
    }
    return out;
}

/// The text inside the bracket at `open` up to its partner; empty when it has none.
std::string SampleTextsInside(const std::string& text, size_t open) {
    int32 depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            SampleTextsSkipQuoted(text, i);
        } else if (c == '(' || c == '[' || c == '{') {
            ++depth;
        } else if ((c == ')' || c == ']' || c == '}') && --depth == 0) {
            return text.substr(open + 1, i - open - 1);
        }
    }
    return std::string();
}

/// `text` split at its top-level commas.
std::vector<std::string> SampleTextsSplit(const std::string& text) {
    std::vector<std::string> parts(1);
    int32 depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            SampleTextsSkipQuoted(text, i);
            parts.back() += text.substr(start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') --depth;
        if (c == ',' && depth == 0) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

/// The literals of `text` shaped as keys: letters, digits and underscores.
std::vector<std::string> SampleTextsKeyLiterals(const std::string& text) {
    static const std::regex literal("\"([A-Za-z][A-Za-z0-9_]+)\"");
    std::vector<std::string> out;
    for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) out.push_back((*it)[1]);
    return out;
}

/// What the text keys held in constants and tables look like: a lower-case word joined to
/// others by underscores. Property names, dialogue keys and ids of other tables stand apart.
bool SampleTextsLooksLikeTextKey(const std::string& literal) {
    return literal[0] >= 'a' && literal[0] <= 'z' && literal.find('_') != std::string::npos;
}

std::string SampleTextsWhere(const std::string& file, const std::string& text, size_t at) {
    return file + ":" + std::to_string(1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

struct SampleTextsSource {
    std::string file;
    std::string text;
};

/// Calls `visit(match, offset)` for every match of `pattern` on the lines of `text` that hold
/// one of `hints` (a cheap test first: matching the whole source at once is slow, and so is
/// trying the pattern on every line), with the offset of the match in the whole text. Every
/// match of the pattern must hold one of the hints.
template <typename Visit>
void SampleTextsForMatches(const std::string& text, std::initializer_list<const char*> hints, const std::regex& pattern,
                           Visit visit) {
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        const std::string line = text.substr(start, stop - start);
        const bool hinted = std::any_of(hints.begin(), hints.end(),
                                        [&](const char* hint) { return line.find(hint) != std::string::npos; });
        if (hinted) {
            for (std::sregex_iterator it(line.begin(), line.end(), pattern), end; it != end; ++it) {
                visit(*it, start + size_t(it->position(0)));
            }
        }
        start = stop + 1;
    }
}

std::vector<SampleTextsSource> SampleTextsSources() {
    std::vector<SampleTextsSource> sources;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TB_SOURCE_DIR) / "src")) {
        const fs::path& path = entry.path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        const std::string file = fs::relative(path, TB_SOURCE_DIR).string();
        sources.push_back({file, SampleTextsStripComments(SampleTextsRead(path))});
    }
    return sources;
}

/// The one argument of a text look-up ("Text", "String", "GetText", "GetString" and their
/// English forms), every key of it when it chooses between literals.
void SampleTextsAddLookups(const SampleTextsSource& source, SampleTextKeys* keys) {
    static const std::regex lookup(R"(\b(Text|String|GetText|GetString|GetEnglishText|GetEnglishString)\s*\()");
    const std::string& text = source.text;
    SampleTextsForMatches(text, {"Text", "String"}, lookup, [&](const std::smatch& match, size_t at) {
        const size_t open = at + size_t(match.length(0) - 1);
        const std::string arguments = SampleTextsInside(text, open);
        if (SampleTextsSplit(arguments).size() != 1) return;
        // Upper-case words are the keys of property lists and settings, which these names read too.
        for (const std::string& key : SampleTextsKeyLiterals(arguments))
            if (key[0] >= 'a' && key[0] <= 'z') keys->emplace(key, SampleTextsWhere(source.file, text, open));
    });
}

/// The keys of a constant whose name says it holds them ("kTitleKey", "kLabelKeys", "kLabels").
void SampleTextsAddConstants(const SampleTextsSource& source, SampleTextKeys* keys) {
    static const std::regex constant(R"(\b(k\w*(Keys?|Labels))\s*(\[[^\]]*\])?\s*=)");
    const std::string& text = source.text;
    SampleTextsForMatches(text, {"Key", "Labels"}, constant, [&](const std::smatch& match, size_t at) {
        if (kSampleTextsNotTextKeys.count(match[1])) return;
        const size_t from = at + size_t(match.length(0));
        const std::string initialiser = text.substr(from, text.find(';', from) - from);
        for (const std::string& key : SampleTextsKeyLiterals(initialiser))
            if (SampleTextsLooksLikeTextKey(key)) keys->emplace(key, SampleTextsWhere(source.file, text, from));
    });
}

/// For every struct with members that hold keys ("key", "titleKey", "m_pNameKey"), the places
/// of those members among its fields.
std::map<std::string, std::vector<size_t>> SampleTextsKeyFields(const std::vector<SampleTextsSource>& sources) {
    static const std::regex head(R"(\bstruct\s+(\w+)\s*\{)");
    static const std::regex keyName(R"((^|_|[a-z])([kK]ey)$)");
    std::map<std::string, std::vector<size_t>> fields;
    for (const SampleTextsSource& source : sources) {
        const std::string& text = source.text;
        SampleTextsForMatches(text, {"struct"}, head, [&](const std::smatch& match, size_t at) {
            const std::string body = SampleTextsInside(text, at + size_t(match.length(0) - 1));
            std::vector<size_t> keyFields;
            size_t field = 0;
            std::stringstream declarations(body);
            std::string declaration;
            while (std::getline(declarations, declaration, ';')) {
                // Member functions and nested blocks are no fields.
                if (declaration.find('(') != std::string::npos || declaration.find('{') != std::string::npos) continue;
                const size_t equals = declaration.find('=');
                if (equals != std::string::npos) declaration.resize(equals);
                std::smatch name;
                static const std::regex last(R"((\w+)\s*(\[[^\]]*\])?\s*$)");
                if (!std::regex_search(declaration, name, last)) continue;
                const bool holdsText =
                    declaration.find("char") != std::string::npos && declaration.find('*') != std::string::npos;
                if (holdsText && std::regex_search(std::string(name[1]), keyName)) keyFields.push_back(field);
                ++field;
            }
            if (!keyFields.empty()) fields[match[1]] = keyFields;
        });
    }
    return fields;
}

/// The keys in the rows of tables of those structs.
void SampleTextsAddTables(const SampleTextsSource& source, const std::map<std::string, std::vector<size_t>>& structs,
                          SampleTextKeys* keys) {
    static const std::regex table(R"(\b(\w+)\s+\w+\s*\[[^\]]*\]\s*=\s*\{)");
    const std::string& text = source.text;
    SampleTextsForMatches(text, {"["}, table, [&](const std::smatch& match, size_t at) {
        const auto found = structs.find(match[1]);
        if (found == structs.end()) return;
        const size_t open = at + size_t(match.length(0) - 1);
        for (const std::string& row : SampleTextsSplit(SampleTextsInside(text, open))) {
            const size_t brace = row.find('{');
            if (brace == std::string::npos) continue;
            const std::vector<std::string> cells = SampleTextsSplit(SampleTextsInside(row, brace));
            for (size_t field : found->second) {
                if (field >= cells.size()) continue;
                for (const std::string& key : SampleTextsKeyLiterals(cells[field]))
                    if (SampleTextsLooksLikeTextKey(key)) keys->emplace(key, SampleTextsWhere(source.file, text, open));
            }
        }
    });
}

/// The keys the code builds from a pattern and a number or a name.
void SampleTextsAddBuilt(SampleTextKeys* keys) {
    char key[96];
    for (const char* pattern : TitleBanner::kIntroKeys) {
        for (int32 line = 0; line < TitleBanner::kIntroLines; ++line) {
            std::snprintf(key, sizeof(key), pattern, line);
            keys->emplace(key, "TitleBanner::kIntroKeys");
        }
    }
    for (int32 line = 0; line < TitleBanner::kSepiaLines; ++line) {
        std::snprintf(key, sizeof(key), TitleBanner::kSepiaKey, line);
        keys->emplace(key, "TitleBanner::kSepiaKey");
    }
    for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        OptionsMenu::LanguageKey(language, key, sizeof(key));
        keys->emplace(key, "OptionsMenu::LanguageKey");
    }
    for (int32 index = 0; index < BattleUnlocks::kUnlockEntryCount; ++index) {
        BattleUnlocks::GetEntryName(index, key, sizeof(key));
        keys->emplace(key, "BattleUnlocks::GetEntryName");
        if (const BattleUnlocks::Entry* entry = BattleUnlocks::GetEntry(index))
            keys->emplace("battle_unlock_desc_" + std::to_string(entry->descriptionNumber), "BattleUnlocks::Entry");
    }
    for (int32 fighter = 0; fighter < BattleSceneController::kStoryCount; ++fighter) {
        for (int32 state : {GAMESTATE_BATTLE_STORYCHAR_INTRO, GAMESTATE_BATTLE_STORY_OUTRO}) {
            if (BattleSceneController::StoryTextKey(state, fighter, key, sizeof(key)))
                keys->emplace(key, "BattleSceneController::StoryTextKey");
        }
    }
    // The moves list shows each move's name and description; the roulette each rule's description.
    for (const BattleMoveTable::Record& record : BattleMoveTable::kMoveTable) {
        for (const BattleMoveTable::Move& move : record.moves) {
            for (const char* moveKey : {move.name, move.buttons, move.description})
                if (moveKey && *moveKey) keys->emplace(moveKey, "BattleMoveTable::kMoveTable");
        }
    }
    for (int32 rule = 1; rule < BattleRouletteRules::kRuleCount; ++rule)
        keys->emplace(std::string(BattleRouletteRules::Get(rule).key) + "_desc", "BattleRouletteRules");
    for (int32 index = 1; index <= AchievementDefines::kAchievementCount; ++index) {
        keys->emplace("achievement_name_" + std::to_string(index), "AchievementDefines");
        keys->emplace("achievement_description_" + std::to_string(index), "AchievementRow");
    }
}

/// The item texts of every menu layout in the data folder: the menus look up each one longer
/// than a letter in the menu text table.
void SampleTextsAddLayouts(const std::string& folder, SampleTextKeys* keys) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".mnb") continue;
        const std::string path = fs::relative(entry.path(), folder).string();
        tbMenuFormat* layout = tbMenuFormat::Acquire(path.c_str());
        ASSERT_NE(layout, nullptr) << path;
        for (uint32 p = 0; p < layout->GetPageCount(); ++p) {
            const tbMenuFormat::Page* page = layout->GetPage(p);
            for (uint32 i = 0; page && i < page->itemCount; ++i) {
                const std::string text = page->items[i].text;
                if (text.size() > 1) keys->emplace(text, path + ", page " + page->name);
            }
        }
        layout->Release();
    }
}

}  // namespace

TEST(tbSampleTexts, EveryKeyTheGameAsksOfItsMenuTextsHasATextInEveryLanguage) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    SampleTextKeys keys;
    const std::vector<SampleTextsSource> sources = SampleTextsSources();
    const auto structs = SampleTextsKeyFields(sources);
    for (const SampleTextsSource& source : sources) {
        SampleTextsAddLookups(source, &keys);
        SampleTextsAddConstants(source, &keys);
        SampleTextsAddTables(source, structs, &keys);
    }
    SampleTextsAddBuilt(&keys);
    SampleTextsAddLayouts(folder.Path(), &keys);
    // The scan finds what it should: keys of each kind of place.
    for (const char* known : {"pause_exitMap", "death_recover", "message_nosteam_desc", "level_intro_gk_8",
                              "language_english", "start_to_skip", "shop_category_case", "option_enabled",
                              "audio_sound_volume", "battle_unlock_3", "achievement_description_46"}) {
        EXPECT_EQ(keys.count(known), 1u) << known;
    }

    // The texts are read as the game reads them at boot.
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
    tbStringTable table;
    table.Load("loctext/menus.stb", 0);
    ASSERT_TRUE(table.IsLoaded());
    std::set<std::string> missing;
    // Texts that only number what they stand for, or show a code, tell a player nothing.
    // So do texts spelt from their own key ("gk drop", "What gk attack does in a fight.").
    static const std::regex standIn(
        R"(^(Feat \d+|Unlock \d+|How unlock \d+ is earned\.|Onward, [a-z]+ \d+!|[A-Z]+_[A-Za-z]+|)"
        R"(Item \d+|Rule \d+|What rule \d+ does to the match\.|What [a-z ]+ does in a fight\.|)"
        R"((general|gk|dvk|ddvk|zvk|dzk|fnk|wmk|sfk|rzk|kbk|pbk|en|radar|rz|hat|bolt|vudi|drz|ga|lis) [A-Za-z ]+)$)");
    for (int32 language = 0; language < tbStringTableFormat::kLanguageCount; ++language) {
        table.RefreshLanguage(language);
        for (const auto& asked : keys) {
            const char* text = table.GetString(asked.first.c_str());
            if (!text || !*text || tbStringTableFormat::IsErrorString(text) || asked.first == text ||
                std::regex_match(text, standIn)) {
                missing.insert(asked.first + "  (" + asked.second + ")" + (text ? std::string(": ") + text : ""));
            }
        }
    }
    // A notice that any button closes says which one.
    table.RefreshLanguage(0);
    for (const MessageKind& kind : g_messageKinds) {
        if (kind.mode != kMessageMode_AnyInput || !kind.textKey) continue;
        const char* text = table.GetString(kind.textKey);
        EXPECT_TRUE(text && std::strstr(text, "<b menuaction=")) << kind.textKey << " shows no key to close it";
    }
    table.Release();
    AssetManager::Destroy();
    std::string list;
    for (const std::string& line : missing) list += "  " + line + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys without a real text:\n" << list;
}

TEST(tbSampleTexts, EveryRuleItemAndMoveSaysMoreThanItsOwnName) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
    tbStringTable table;
    table.Load("loctext/menus.stb", 0);
    ASSERT_TRUE(table.IsLoaded());
    const auto text = [&table](const std::string& key) {
        const char* found = table.GetString(key.c_str());
        return std::string(found ? found : "");
    };
    const auto lower = [](std::string t) {
        for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    std::vector<std::string> bare;
    // A description that only gives the name back again, or nothing more, tells a player nothing.
    const auto check = [&](const std::string& nameKey, const std::string& descriptionKey, bool required) {
        const std::string name = text(nameKey), description = text(descriptionKey);
        if (description.empty() && !required) return;
        const std::string n = lower(name), d = lower(description);
        if (d.empty() || d == n || d == n + "." || d.size() <= n.size())
            bare.push_back(nameKey + " \"" + name + "\": \"" + description + "\"");
    };
    for (int32 rule = 1; rule < BattleRouletteRules::kRuleCount; ++rule) {
        const std::string key = BattleRouletteRules::Get(rule).key;
        check(key, key + "_desc", true);
    }
    for (int32 row = 0; row < BattleItemTable::kItemCount; ++row) {
        const std::string key = BattleItemTable::Get(row)->nameKey;
        check(key, key + "_desc", false);
    }
    for (const BattleMoveTable::Record& record : BattleMoveTable::kMoveTable) {
        for (const BattleMoveTable::Move& move : record.moves) {
            if (!move.name) break;
            if (move.description && *move.description && lower(text(move.description)) == lower(text(move.name)))
                bare.push_back(std::string(move.name) + ": its description is its name");
        }
    }
    table.Release();
    AssetManager::Destroy();
    std::string list;
    for (const std::string& line : bare) list += "  " + line + "\n";
    EXPECT_TRUE(bare.empty()) << list;
}

TEST(tbSampleTexts, EveryButtonGlyphInTheTextsNamesAnActionTheControlsBind) {
    tbTempFolder folder;
    std::string error;
    ASSERT_TRUE(tbSampleDataCopy::Fill(folder.Path(), &error)) << error;
    std::set<std::string> actions;
    for (const tbActionMapWriter::Action& action : tbActionMapWriter::DefaultActions()) actions.insert(action.name);
    // A glyph for an action no control binds shows no key at all.
    static const std::regex glyph(R"(<b (?:menu)?action=([A-Za-z]+)>)");
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
    std::set<std::string> unbound;
    size_t glyphs = 0;
    for (const std::string path : {"loctext/menus.stb", "loctext/dialogue.stb"}) {
        tbStringTable table;
        table.Load(path.c_str(), 0);
        EXPECT_TRUE(table.IsLoaded()) << path;
        for (uint32 row = 0; row < table.GetRowCount(); ++row) {
            const char* text = table.GetStringByRow(int32(row));
            if (!text) continue;
            const std::string line = text;
            for (std::sregex_iterator it(line.begin(), line.end(), glyph), end; it != end; ++it, ++glyphs)
                if (!actions.count((*it)[1])) unbound.insert(path + ": " + (*it)[1].str() + " in \"" + line + "\"");
        }
        table.Release();
    }
    AssetManager::Destroy();
    EXPECT_GT(glyphs, 20u) << "the texts were read";
    std::string list;
    for (const std::string& line : unbound) list += "  " + line + "\n";
    EXPECT_TRUE(unbound.empty()) << list;
}

TEST(tbSampleTexts, TheCardPlateTextsTakeTheArgumentsTheirCallersPass) {
    std::map<std::string, std::string> texts;
    for (const auto& row : tbSampleCards::MenuStrings()) texts[row.first] = row.second;
    // A text the plate formats with a name, a direction or the winner line needs a place for it,
    // and one shown as it stands has none: a mismatched format is shown raw and loses its word.
    const char* const word = "word";
    const struct {
        const char* key;
        std::initializer_list<TextFormat::Arg> args;
    } cases[] = {
        {"card_end_forfeit", {word}},
        {"card_end_turnlimit", {word}},
        {"card_end_no_cards_left", {word}},
        {"card_end_no_moves", {word}},
        {"card_end_center_full", {word}},
        {"card_illegal_no_own_arrow", {word}},
        {"card_illegal_blocking_arrow", {word}},
        {"card_illegal_no_room_row", {word}},
        {"card_illegal_no_room_column", {word}},
        {"card_illegal_rock", {word}},
        {"card_illegal_blocking_wall", {word}},
        {"card_illegal_occupied", {}},
        {"card_illegal_gem", {}},
        {"card_illegal_invalid", {}},
        {"card_reward_choose_mul", {1, 2}},
        {"card_match", {word, word}},
        {"card_match_turnlimit", {3}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(texts.count(c.key), 1u) << c.key;
        EXPECT_TRUE(TextFormat::Matches(texts[c.key].c_str(), c.args))
            << c.key << " \"" << texts[c.key] << "\" for " << c.args.size() << " argument(s)";
    }
}

}  // namespace tbSampleTextsTests
