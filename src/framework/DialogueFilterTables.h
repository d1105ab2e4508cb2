#pragma once

#include "core/tbTypes.h"

/// How one pair of a word list is replaced: in place (the replacement no longer than the
/// pattern), growing (longer), or as a kana word (not directly after a hiragana letter).
enum DialogueReplaceHelper : uint8 {
    kReplace_InPlace = 0,
    kReplace_Growing = 1,
    kReplace_Kana = 2,
};

struct DialogueReplacePair {
    const char* find;
    const char* replace;
    DialogueReplaceHelper helper;
};

/// A word list, applied pair by pair in order: a later pair may match what an earlier one wrote.
struct DialogueReplaceList {
    const DialogueReplacePair* pairs;
    int32 count;
};

/// The joke word lists that session modifier flags switch on in dialogue texts.
namespace DialogueFilterTables {

constexpr int32 kLanguageCount = 12;

/// Flag 207, every language.
const DialogueReplaceList& GetSpeechStyle();
/// Flags 0 and 209, by language; the Japanese languages have none.
const DialogueReplaceList& GetSillyWords(int32 language);
/// Flag 209 in Japanese (languages 5 and 6); an empty list for any other language.
const DialogueReplaceList& GetSquidWords(int32 language);
/// Flag 208 in Japanese (languages 5 and 6); an empty list for any other language.
const DialogueReplaceList& GetSamuraiWords(int32 language);

}  // namespace DialogueFilterTables
