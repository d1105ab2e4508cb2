#pragma once

#include "core/tbTypes.h"

/// The body-swap settings of the 18 story characters: which body each shows for the first and
/// the second player, and which form of address its texts use (its default form, the other form
/// or a neutral one). It answers which animation bundle to load for a character's sprites (the
/// records of BodySwapVariantTable) and rewrites texts so that pronouns and forms of address fit
/// the chosen forms. The settings live in the save slot; LoadFromSave copies them into the
/// working masks that the lookups read.
class BodySwap {
public:
    static constexpr int32 kCharacterCount = 18;
    /// Rows of the override tables; only players 0 and 1 have body settings.
    static constexpr int32 kOverridePlayers = 4;
    static constexpr int32 kTextBufferSize = 2048;
    static constexpr int32 kAlternativeSize = 128;
    static constexpr int32 kWordCount = 23;
    static constexpr int32 kNeutralPairCount = 5;
    /// Insertion tokens one rewrite replaces at most: an inserted text that names itself again
    /// would otherwise grow without end.
    static constexpr int32 kMaxInsertions = 64;

    enum TextForm : int32 { kForm_Second = 0, kForm_First = 1, kForm_Neutral = 2 };
    enum PronounMode : int32 { kPronoun_Default = 0, kPronoun_Other = 1, kPronoun_Neutral = 2 };

    /// A character of the table: the form its texts are written in and the tag that names it in
    /// texts and in the dialogue tables.
    struct Character {
        uint8 defaultForm;
        uint8 hasPronounForms;
        const char* tag;
    };
    /// One row of the word table: the word in the first form, the second form and neutral.
    struct WordRow {
        const char* forms[3];
    };

    // Characters.
    static uint8 GetDefaultForm(int32 character);
    static uint8 HasPronounForms(int32 character);
    /// Null for a number outside 0-17.
    static const char* GetTag(int32 character);
    /// -1 when no character has exactly this tag.
    static int32 FindCharacter(const char* tag);
    static const WordRow& GetWordRow(int32 row);

    // Saved settings (player 0 the first player, any other the second).
    static void SetBodyType(int32 character, int32 value, int32 player);
    static int32 GetBodyType(int32 character, int32 player);
    /// The working body mask; a player of 2 or more asserts "playerIndex < 2".
    static bool IsBodySwapped(int32 character, int32 player);
    /// 0 or 1 a form, 2 neutral.
    static void SetTextForm(int32 character, int32 value);
    static int32 GetTextForm(int32 character);
    /// 2 for neutral, else the saved other-form bit.
    static int32 GetTextFormBits(int32 character);
    static int32 GetPronounMode(int32 character);
    /// The mode of the character with exactly this tag, in English and for characters with
    /// pronoun forms; 0 otherwise.
    static int32 GetPronounModeForTag(const char* tag);
    static bool IsPronounLanguage();

    // Variant overrides: -1 none, 0 the base path, 1-4 a variant column.
    static void SetPendingVariant(int32 character, int32 value, int32 player);
    static int32 GetPendingVariant(int32 character, int32 player);
    static int32 GetVariantSetting(int32 character, int32 player);
    static void ResetVariants();
    /// Copies the slot's settings into the working masks and the pending overrides into the
    /// active ones; a change of the text forms makes the dialogue rewrite its names and lines.
    static void LoadFromSave();

    // Animation paths.
    static int32 FindRecord(const char* path);
    static bool HasVariant(const char* path, int32 column);
    static const char* GetPath(int32 record, int32 column);
    static const char* GetPathOrBase(int32 record, int32 column);
    static const char* GetPathOrSwapped(int32 record, bool swapped);
    static const char* GetVariantPath(int32 record, int32 player);
    static const char* GetVariantPathByName(const char* path, int32 player);
    static const char* GetPathByName(const char* path, int32 column);
    /// As GetVariantPathByName, but a variant path passed in place of the base path resolves too.
    static const char* GetVariantPathAnyForm(const char* path, int32 player);

    /// The text with its tokens applied, in a buffer kept until the next call. Texts longer
    /// than the buffer, and insertions that would make them so, are cut at its end.
    static const char* ApplyPronouns(const char* text);

    /// Whether the versus story's fighter is shown in its other form; in the versus scenes this
    /// decides the pronoun mode instead of the masks. Unset, the answer is no.
    using VersusStoryFn = bool (*)();
    static void SetVersusStoryHook(VersusStoryFn fn);

private:
    static int32 ApplyWord(char* text, int32 length, int32 at, int32 character, int32 mode, const char* alternative);
};
