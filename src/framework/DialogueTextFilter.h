#pragma once

#include "core/tbTypes.h"

struct DialogueReplaceList;

/// What every dialogue text goes through after its formatting and before it is laid out: the
/// joke word lists that session modifier flags switch on, then the placeholders "@a" to "@z",
/// which show numbers and names of the save slot and the session (full-width in Japanese). Texts
/// live in buffers of kTextBufferSize bytes and are edited in place; nothing is written past
/// the buffer, growth that would not fit is left out.
class DialogueTextFilter {
public:
    static constexpr int32 kTextBufferSize = 2048;
    /// The level's name string is kept in a block of this size.
    static constexpr int32 kNameAreaSize = 128;

    /// Session modifier flags that switch the lists on.
    enum : int32 {
        kFlag_SillyWords = 0,
        kFlag_SpeechStyle = 207,
        kFlag_SamuraiWords = 208,
        kFlag_SquidWords = 209,
    };

    /// `text` is a buffer of kTextBufferSize bytes.
    static void FilterText(char* text);
    /// The pairs of a list in order, each with its helper; a pair whose replacement does not fit
    /// its helper's rule is replaced by the helper that fits.
    static void ApplyList(char* text, const DialogueReplaceList& list);
    /// Every occurrence, left to right; the replacement must not be longer than the pattern.
    static bool ReplaceInPlace(char* text, const char* find, const char* replace);
    /// For replacements longer than the pattern: occurrences of the text as it was are replaced
    /// while the growth fits in the room the buffer has left. True when the pattern occurs.
    static bool ReplaceGrowing(char* text, const char* find, const char* replace);
    /// As ReplaceGrowing for kana words, but an occurrence right after a hiragana letter stays.
    /// True when something was replaced.
    static bool ReplaceKana(char* text, const char* find, const char* replace);
    static void ReplacePlaceholders(char* text);

    /// The text a placeholder letter stands for, written to the placeholder buffer; false (the
    /// buffer unchanged) for a character outside 'a' to 'z'.
    static bool FormatPlaceholder(char letter);
    static const char* GetPlaceholderText();
    /// Blanks as U+3000 and '!' to '~' as their full-width forms; the rest as it is. Returns the
    /// length written, cut to fit `size` with its terminator.
    static int32 MakeFullWidth(const char* text, char* out, int32 size);
    /// The percentage of counted card battles the slot has won, over the battles from index 1 to
    /// the one named "cardia2", without the teaching, fire and challenge battles.
    static int32 GetCardBattleWinPercent();
};
