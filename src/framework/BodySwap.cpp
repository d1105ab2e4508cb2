#include "framework/BodySwap.h"

#include <cstring>

#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbString.h"
#include "framework/BodySwapVariantTable.h"
#include "framework/DialogueManager.h"
#include "framework/DialogueSpeaker.h"
#include "framework/GameStateTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/TextSplice.h"
#include "system/tbPlatform.h"

namespace {

constexpr BodySwap::Character kCharacters[BodySwap::kCharacterCount] = {
    {1, 1, "GorK"},  {0, 1, "DzK"}, {1, 1, "FNK"},   {1, 1, "DvK"},   {1, 1, "WmK"},  {1, 1, "ZVK"},
    {1, 1, "DdvK"},  {1, 1, "SFK"}, {1, 1, "RzK"},   {1, 1, "KbK"},   {1, 1, "PbK"},  {0, 1, "E"},
    {1, 0, "Ririr"}, {1, 0, "Hat"}, {1, 0, "Radar"}, {1, 0, "Radar"}, {1, 0, "Bolt"}, {1, 1, "NPC_zerodivoz"},
};

// Searched in this order: "thinks" comes before "he", "he's" before "he".
constexpr BodySwap::WordRow kWords[BodySwap::kWordCount] = {
    {{"thinks", "thinks", "think"}},
    {{"seems", "seems", "seem"}},
    {{"was", "was", "were"}},
    {{"him", "her", "them"}},
    {{"him", "her", "them"}},
    {{"he's", "she's", "they're"}},
    {{"he", "she", "they"}},
    {{"his", "her", "their"}},
    {{"boy", "girl", "dear"}},
    {{"mister", "miss", "mx."}},
    {{"chromeboy", "chromegirl", "chromie"}},
    {{"sir", "lady", "friend"}},
    {{"fella", "lass", "mate"}},
    {{"fellow", "lass", "worker"}},
    {{"boyo", "girly", "kiddo"}},
    {{"lad", "lass", "friend"}},
    {{"guy", "girl", "person"}},
    {{"dude", "dudette", "stud"}},
    {{"brother", "sister", "partner"}},
    {{"bro", "sis", "bud"}},
    {{"zova", "queen", "monarch"}},
    {{"'im", "'er", "'em"}},
    {{"man", "woman", "TEMP"}},
};

// An explicit alternative of a character written neutrally: its neutral partner.
constexpr const char* kNeutralPairs[BodySwap::kNeutralPairCount][2] = {
    {"hers", "theirs"}, {"gal", "can"}, {"his", "their"}, {"him", "them"}, {"His", "Their"},
};

constexpr int32 kFirstNonGameState = 449;
constexpr int32 kPlayerCount = 2;

struct WorkingState {
    uint64 body[kPlayerCount] = {0, 0};
    uint64 text = 0;
    uint64 neutral = 0;
    int32 pending[BodySwap::kCharacterCount][BodySwap::kOverridePlayers];
    int32 active[BodySwap::kCharacterCount][BodySwap::kOverridePlayers];
    WorkingState() {
        for (int32 c = 0; c < BodySwap::kCharacterCount; ++c) {
            for (int32 p = 0; p < BodySwap::kOverridePlayers; ++p) pending[c][p] = active[c][p] = -1;
        }
    }
};

WorkingState s_state;
char s_bodySwapText[BodySwap::kTextBufferSize];
BodySwap::VersusStoryFn s_versusStory = nullptr;

bool IsCharacter(int32 character) { return character >= 0 && character < BodySwap::kCharacterCount; }
bool IsOverridePlayer(int32 player) { return player >= 0 && player < BodySwap::kOverridePlayers; }
uint64 BodySwapBit(int32 character) { return 1ull << character; }

void SetBit(uint64& mask, int32 character, bool on) {
    if (on)
        mask |= BodySwapBit(character);
    else
        mask &= ~BodySwapBit(character);
}

bool IsVersusScene() {
    const int32 state = tbGameFlow::GetState();
    if (state < 0 || state >= kFirstNonGameState || state >= kGameStateCount) return false;
    const char* category = g_gameStates[state].category;
    return category && std::strncmp(category, "Battle", 6) == 0;
}

const char* NeutralPartner(const char* alternative) {
    for (const auto& pair : kNeutralPairs) {
        if (std::strcmp(alternative, pair[0]) == 0) return pair[1];
    }
    return alternative;
}

/// The text an insertion token stands for: the display name of the speaker keyed by it.
const char* InsertionText(const char* key) {
    const DialogueSpeaker* speaker = DialogueManager::GetInstance().FindRowByKey(tbHash::HashString(key));
    if (!speaker) return nullptr;
    return speaker->displayName ? speaker->displayName : "";
}

}  // namespace

// --- Characters ------------------------------------------------------------------------------------

uint8 BodySwap::GetDefaultForm(int32 character) {
    return IsCharacter(character) ? kCharacters[character].defaultForm : uint8(kForm_First);
}

uint8 BodySwap::HasPronounForms(int32 character) {
    return IsCharacter(character) ? kCharacters[character].hasPronounForms : 0;
}

const char* BodySwap::GetTag(int32 character) { return IsCharacter(character) ? kCharacters[character].tag : nullptr; }

int32 BodySwap::FindCharacter(const char* tag) {
    if (!tag) return -1;
    for (int32 c = 0; c < kCharacterCount; ++c) {
        if (std::strcmp(kCharacters[c].tag, tag) == 0) return c;
    }
    return -1;
}

const BodySwap::WordRow& BodySwap::GetWordRow(int32 row) { return kWords[row >= 0 && row < kWordCount ? row : 0]; }

// --- Saved settings --------------------------------------------------------------------------------

void BodySwap::SetBodyType(int32 character, int32 value, int32 player) {
    if (!IsCharacter(character)) return;
    uint64& mask = player == 0 ? g_saveSlot.uBodyType : g_saveSlot.uBodyTypeP2;
    SetBit(mask, character, value != GetDefaultForm(character));
}

int32 BodySwap::GetBodyType(int32 character, int32 player) {
    if (!IsCharacter(character)) return kForm_First;
    const uint64 mask = player == 0 ? g_saveSlot.uBodyType : g_saveSlot.uBodyTypeP2;
    return GetDefaultForm(character) ^ int32((mask >> character) & 1);
}

bool BodySwap::IsBodySwapped(int32 character, int32 player) {
    if (player >= kPlayerCount) TB_ASSERT_TEXT("playerIndex < 2");
    if (player < 0 || player >= kPlayerCount || !IsCharacter(character)) return false;
    return (s_state.body[player] & BodySwapBit(character)) != 0;
}

void BodySwap::SetTextForm(int32 character, int32 value) {
    if (!IsCharacter(character)) return;
    if (value == kForm_Neutral) {
        SetBit(g_saveSlot.uBodyTextType, character, false);
        SetBit(g_saveSlot.uBodyTextTypeNeutral, character, true);
    } else if (value == GetDefaultForm(character)) {
        SetBit(g_saveSlot.uBodyTextType, character, false);
        SetBit(g_saveSlot.uBodyTextTypeNeutral, character, false);
    } else {
        SetBit(g_saveSlot.uBodyTextType, character, true);
        SetBit(g_saveSlot.uBodyTextTypeNeutral, character, false);
    }
}

int32 BodySwap::GetTextForm(int32 character) {
    if (!IsCharacter(character)) return kForm_First;
    if (g_saveSlot.uBodyTextTypeNeutral & BodySwapBit(character)) return kForm_Neutral;
    return GetDefaultForm(character) ^ int32((g_saveSlot.uBodyTextType >> character) & 1);
}

int32 BodySwap::GetTextFormBits(int32 character) {
    if (!IsCharacter(character)) return 0;
    if (g_saveSlot.uBodyTextTypeNeutral & BodySwapBit(character)) return kForm_Neutral;
    return int32((g_saveSlot.uBodyTextType >> character) & 1);
}

int32 BodySwap::GetPronounMode(int32 character) {
    if (IsVersusScene()) return s_versusStory && s_versusStory() ? kPronoun_Other : kPronoun_Default;
    if (!IsCharacter(character)) return kPronoun_Default;
    if (s_state.neutral & BodySwapBit(character)) return kPronoun_Neutral;
    if (s_state.text & BodySwapBit(character)) return kPronoun_Other;
    return kPronoun_Default;
}

int32 BodySwap::GetPronounModeForTag(const char* tag) {
    if (!IsPronounLanguage()) return kPronoun_Default;
    const int32 character = FindCharacter(tag);
    if (character < 0 || !HasPronounForms(character)) return kPronoun_Default;
    return GetPronounMode(character);
}

bool BodySwap::IsPronounLanguage() { return tbPlatform::GetInstance().GetLanguage() == kLanguage_English; }

void BodySwap::SetVersusStoryHook(VersusStoryFn fn) { s_versusStory = fn; }

// --- Variant overrides -----------------------------------------------------------------------------

void BodySwap::SetPendingVariant(int32 character, int32 value, int32 player) {
    if (IsCharacter(character) && IsOverridePlayer(player)) s_state.pending[character][player] = value;
}

int32 BodySwap::GetPendingVariant(int32 character, int32 player) {
    return IsCharacter(character) && IsOverridePlayer(player) ? s_state.pending[character][player] : -1;
}

int32 BodySwap::GetVariantSetting(int32 character, int32 player) {
    if (player >= kPlayerCount) TB_ASSERT_TEXT("playerIndex < 2");
    if (!IsCharacter(character) || player < 0 || player >= kPlayerCount) return 0;
    const int32 active = s_state.active[character][player];
    if (active >= 0) return active;
    return IsBodySwapped(character, player) ? 1 : 0;
}

void BodySwap::ResetVariants() {
    for (int32 c = 0; c < kCharacterCount; ++c) {
        for (int32 p = 0; p < kOverridePlayers; ++p) s_state.pending[c][p] = s_state.active[c][p] = -1;
    }
}

void BodySwap::LoadFromSave() {
    s_state.body[0] = g_saveSlot.uBodyType;
    s_state.body[1] = g_saveSlot.uBodyTypeP2;
    const bool textChanged =
        s_state.text != g_saveSlot.uBodyTextType || s_state.neutral != g_saveSlot.uBodyTextTypeNeutral;
    s_state.text = g_saveSlot.uBodyTextType;
    s_state.neutral = g_saveSlot.uBodyTextTypeNeutral;
    std::memcpy(s_state.active, s_state.pending, sizeof(s_state.active));
    if (textChanged) DialogueManager::GetInstance().ReloadLanguage(true);
}

// --- Animation paths -------------------------------------------------------------------------------

int32 BodySwap::FindRecord(const char* path) {
    if (!path) return -1;
    return BodySwapVariantTable::FindByHash(tbHash::HashString(path), false);
}

bool BodySwap::HasVariant(const char* path, int32 column) {
    const BodySwapVariantRecord* record = BodySwapVariantTable::GetRecord(FindRecord(path));
    if (!record || !record->hasVariants || column < 0 || column >= BodySwapVariantRecord::kColumnCount) return false;
    return record->paths[column] != nullptr;
}

const char* BodySwap::GetPath(int32 record, int32 column) {
    const BodySwapVariantRecord* row = BodySwapVariantTable::GetRecord(record);
    if (!row) return nullptr;
    if (column < 0 || column >= BodySwapVariantRecord::kColumnCount) column = 0;
    return row->paths[column];
}

const char* BodySwap::GetPathOrBase(int32 record, int32 column) {
    const char* path = GetPath(record, column);
    return path ? path : GetPath(record, 0);
}

const char* BodySwap::GetPathOrSwapped(int32 record, bool swapped) {
    const char* path = swapped ? GetPath(record, BodySwapVariantTable::kColumn_Swap) : nullptr;
    return path ? path : GetPath(record, 0);
}

const char* BodySwap::GetVariantPath(int32 record, int32 player) {
    const BodySwapVariantRecord* row = BodySwapVariantTable::GetRecord(record);
    if (!row) return nullptr;
    const int32 character = row->character;
    const int32 value = IsOverridePlayer(player) ? s_state.active[character][player] : -1;
    if (value >= 0) return GetPathOrBase(record, value);
    if (IsBodySwapped(character, player) && row->paths[BodySwapVariantTable::kColumn_Swap]) {
        return row->paths[BodySwapVariantTable::kColumn_Swap];
    }
    return row->paths[0];
}

const char* BodySwap::GetVariantPathByName(const char* path, int32 player) {
    const int32 record = FindRecord(path);
    return record < 0 ? path : GetVariantPath(record, player);
}

const char* BodySwap::GetPathByName(const char* path, int32 column) {
    const int32 record = FindRecord(path);
    return record < 0 ? path : GetPathOrBase(record, column);
}

const char* BodySwap::GetVariantPathAnyForm(const char* path, int32 player) {
    if (!path) return path;
    const int32 record = BodySwapVariantTable::FindByHash(tbHash::HashString(path), true);
    return record < 0 ? path : GetVariantPath(record, player);
}

// --- Texts -----------------------------------------------------------------------------------------

int32 BodySwap::ApplyWord(char* text, int32 length, int32 at, int32 character, int32 mode, const char* alternative) {
    const int32 written = GetDefaultForm(character) == kForm_First ? 0 : 1;
    const int32 replacementColumn = mode == kPronoun_Neutral ? 2 : 1 - written;
    for (const WordRow& row : kWords) {
        const char* word = row.forms[written];
        if (!tbString::BeginsWithNoCase(text + at, word)) continue;
        const char* replacement = alternative ? alternative : row.forms[replacementColumn];
        return TextSplice::Replace({text, length, kTextBufferSize}, at, int32(std::strlen(word)), replacement,
                                   int32(std::strlen(replacement)));
    }
    return length;
}

const char* BodySwap::ApplyPronouns(const char* text) {
    char* buffer = s_bodySwapText;
    int32 length = TextSplice::Copy(buffer, kTextBufferSize, text);
    if (text && length == kTextBufferSize - 1 && text[length]) {
        tbLog("BodySwap: a text of more than %d bytes is cut\n", kTextBufferSize - 1);
    }
    int32 insertions = 0;
    int32 open = -1;
    int32 i = 0;
    while (i < length) {
        if (buffer[i] == '[') {
            open = i++;
            continue;
        }
        if (buffer[i] != ']' || open < 0) {
            ++i;
            continue;
        }
        const int32 tokenStart = open;
        const int32 tokenLength = i + 1 - open;
        open = -1;

        char key[kTextBufferSize];
        TextSplice::Copy(key, tokenLength - 1, buffer + tokenStart + 1);
        if (key[0] == '!') {
            const char* inserted = InsertionText(key + 1);
            if (!inserted) {
                i = tokenStart + tokenLength;
            } else if (insertions >= kMaxInsertions) {
                tbLog("BodySwap: more than %d insertions in one text; [%s] is kept\n", kMaxInsertions, key);
                i = tokenStart + tokenLength;
            } else {
                ++insertions;
                length = TextSplice::Replace({buffer, length, kTextBufferSize}, tokenStart, tokenLength, inserted,
                                             int32(std::strlen(inserted)));
                i = tokenStart;
            }
            continue;
        }

        char alternativeBuffer[kAlternativeSize];
        const char* alternative = nullptr;
        if (char* bar = std::strchr(key, '|')) {
            *bar = '\0';
            TextSplice::Copy(alternativeBuffer, kAlternativeSize, bar + 1);
            alternative = alternativeBuffer;
        }
        const int32 character = FindCharacter(key);
        if (character < 0) {
            i = tokenStart + tokenLength;
            continue;
        }
        if (alternative && (s_state.neutral & BodySwapBit(character))) alternative = NeutralPartner(alternative);
        const int32 mode = GetPronounMode(character);
        length = TextSplice::Replace({buffer, length, kTextBufferSize}, tokenStart, tokenLength, nullptr, 0);
        if (HasPronounForms(character) && (mode == kPronoun_Other || mode == kPronoun_Neutral)) {
            length = ApplyWord(buffer, length, tokenStart, character, mode, alternative);
        }
        i = tokenStart;
    }
    return buffer;
}
