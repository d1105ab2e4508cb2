#include "framework/DialogueTextFilter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/tbString.h"
#include "framework/DialogueFilterTables.h"
#include "framework/DialogueHooks.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/TextSplice.h"
#include "system/tbPlatform.h"

namespace {

constexpr int32 kLimit = DialogueTextFilter::kTextBufferSize - 1;
constexpr int32 kMaxHours = 999;
constexpr int32 kMaxBattleWord = 999;
constexpr uint32 kCollectableCap = 135;
constexpr uint32 kMealTicketMask = 0x3Fu;

char s_placeholder[DialogueTextFilter::kTextBufferSize] = "";
char s_fullWidth[DialogueTextFilter::kTextBufferSize];

bool DialogueTextFilterIsKingCampaign() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

/// Whether the three bytes at `p` encode a hiragana letter (U+3041 to U+309E).
bool IsHiragana(const char* p) {
    const uint8 b0 = uint8(p[0]), b1 = uint8(p[1]), b2 = uint8(p[2]);
    if (b0 != 0xE3 || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return false;
    const uint32 code = (uint32(b0 & 0x0F) << 12) | (uint32(b1 & 0x3F) << 6) | uint32(b2 & 0x3F);
    return code >= 0x3041 && code <= 0x309E;
}

void PrintNumber(int32 value) { std::snprintf(s_placeholder, sizeof(s_placeholder), "%i", value); }

uint32 CollectableCount() { return g_saveSlot.CountStageCollectables(); }

/// The next ten above the king's collectables, at most the cap.
uint32 NextCollectableGoal() {
    const uint32 goal = 10 * (CollectableCount() / 10 + 1);
    return goal >= kCollectableCap ? kCollectableCap : goal;
}

uint32 LastCollectableGoal() {
    const uint32 count = CollectableCount();
    if (count >= kCollectableCap) return kCollectableCap;
    return 10 * (count / 10);
}

int32 KingStagePercent() {
    int32 completed = 0, counted = 0;
    if (DialogueHooks::Get().getKingStageCounts) DialogueHooks::Get().getKingStageCounts(&completed, &counted);
    return counted > 0 ? int32(f32(completed) * 100.0f / f32(counted)) : 0;
}

void PrintPlayTime() {
    const f64 seconds = g_saveSlot.fPlayTime > 0.0 ? g_saveSlot.fPlayTime : 0.0;
    f64 hours = seconds / 3600.0;
    if (hours > kMaxHours) hours = kMaxHours;
    std::snprintf(s_placeholder, sizeof(s_placeholder), "%i:%02i:%02i", int32(hours),
                  int32(std::fmod(seconds / 60.0, 60.0)), int32(std::fmod(seconds, 60.0)));
}

/// Shared by the growing helpers: replaces occurrences of the text as it was while `fits`
/// allows; `kana` keeps occurrences that follow a hiragana letter.
template <typename Fits>
bool ReplaceCopied(char* text, const char* find, const char* replace, bool kana, Fits fits) {
    char source[DialogueTextFilter::kTextBufferSize];
    const int32 length = TextSplice::Copy(source, sizeof(source), text);
    const int32 findLength = int32(std::strlen(find));
    const int32 replaceLength = int32(std::strlen(replace));
    int32 read = 0, write = 0, current = length;
    bool replaced = false;
    while (read < length) {
        if (std::strncmp(source + read, find, size_t(findLength)) == 0) {
            if (kana && read >= 3 && IsHiragana(source + read - 3)) {
                text[write++] = source[read++];
                continue;
            }
            if (fits(current, replaceLength - findLength)) {
                std::memcpy(text + write, replace, size_t(replaceLength));
                write += replaceLength;
                read += findLength;
                current += replaceLength - findLength;
                replaced = true;
                continue;
            }
        }
        text[write++] = source[read++];
    }
    text[write] = '\0';
    return replaced;
}

}  // namespace

// --- Helpers ---------------------------------------------------------------------------------------

bool DialogueTextFilter::ReplaceInPlace(char* text, const char* find, const char* replace) {
    if (std::strlen(replace) > std::strlen(find)) return ReplaceGrowing(text, find, replace);
    return tbString::ReplaceShrink(text, find, replace);
}

bool DialogueTextFilter::ReplaceGrowing(char* text, const char* find, const char* replace) {
    if (!find[0] || !std::strstr(text, find)) return false;
    if (std::strlen(replace) <= std::strlen(find)) {
        tbString::ReplaceShrink(text, find, replace);
        return true;
    }
    ReplaceCopied(text, find, replace, false, [](int32 length, int32 growth) { return growth < kLimit - length; });
    return true;
}

bool DialogueTextFilter::ReplaceKana(char* text, const char* find, const char* replace) {
    if (!find[0]) return false;
    return ReplaceCopied(text, find, replace, true,
                         [](int32 length, int32 growth) { return growth <= 0 || length + growth <= kLimit; });
}

void DialogueTextFilter::ApplyList(char* text, const DialogueReplaceList& list) {
    for (int32 i = 0; i < list.count; ++i) {
        const DialogueReplacePair& pair = list.pairs[i];
        const bool longer = std::strlen(pair.replace) > std::strlen(pair.find);
        switch (pair.helper) {
            case kReplace_Kana: ReplaceKana(text, pair.find, pair.replace); break;
            case kReplace_InPlace:
            case kReplace_Growing:
                if (longer)
                    ReplaceGrowing(text, pair.find, pair.replace);
                else
                    ReplaceInPlace(text, pair.find, pair.replace);
                break;
        }
    }
}

// --- Filter ----------------------------------------------------------------------------------------

void DialogueTextFilter::FilterText(char* text) {
    if (!text) return;
    // A text that reached its buffer without a terminator is ended at the last byte.
    text[kLimit] = '\0';
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool japanese = language == kLanguage_JapaneseKanji || language == kLanguage_JapaneseKana;
    if (g_sessionManager.IsFlagSet(kFlag_SpeechStyle)) ApplyList(text, DialogueFilterTables::GetSpeechStyle());
    if (g_sessionManager.IsFlagSet(kFlag_SillyWords) || g_sessionManager.IsFlagSet(kFlag_SquidWords)) {
        ApplyList(text, DialogueFilterTables::GetSillyWords(language));
    }
    if (japanese && g_sessionManager.IsFlagSet(kFlag_SquidWords)) {
        ApplyList(text, DialogueFilterTables::GetSquidWords(language));
    }
    if (japanese && g_sessionManager.IsFlagSet(kFlag_SamuraiWords)) {
        ApplyList(text, DialogueFilterTables::GetSamuraiWords(language));
    }
    if (std::strchr(text, '@')) ReplacePlaceholders(text);
}

// --- Placeholders ----------------------------------------------------------------------------------

const char* DialogueTextFilter::GetPlaceholderText() { return s_placeholder; }

int32 DialogueTextFilter::GetCardBattleWinPercent() {
    const DialogueHooks& hooks = DialogueHooks::Get();
    if (!hooks.getCardBattleName) return 0;
    int32 last = -1;
    for (int32 i = 0; i < 64; ++i) {
        const char* name = hooks.getCardBattleName(i);
        if (!name) break;
        if (std::strcmp(name, "cardia2") == 0) {
            last = i;
            break;
        }
    }
    int32 counted = 0, won = 0;
    for (int32 i = 1; i <= last; ++i) {
        const char* name = hooks.getCardBattleName(i);
        const bool leftOut =
            !name || std::strstr(name, "teacher") || std::strstr(name, "fireMospom") || std::strstr(name, "challenge");
        if (leftOut) continue;
        ++counted;
        if ((g_saveSlot.rCardBattleWon >> i) & 1) ++won;
    }
    return counted > 0 ? won * 100 / counted : 0;
}

bool DialogueTextFilter::FormatPlaceholder(char letter) {
    const bool king = DialogueTextFilterIsKingCampaign();
    const uint32* stats = g_saveSlot.rStats;
    switch (letter) {
        case 'a': PrintNumber(g_sessionManager.HasBothTestFiles() ? 1 : 0); break;
        case 'b':
            PrintNumber(int32(king ? g_saveSlot.CountStageCollectables() : g_saveSlot.CountSongScrollsToTurnIn()));
            break;
        case 'c':
        case 'k': PrintNumber(g_sessionManager.GetLevelState().m_chestWord); break;
        case 'd': PrintNumber(int32(stats[0])); break;
        case 'e': PrintNumber(int32(g_sessionManager.GetStatFloat(1))); break;
        case 'f': PrintNumber(king ? KingStagePercent() : int32(g_sessionManager.GetStatFloat(0))); break;
        case 'g': PrintNumber(g_sessionManager.GetSceneBlock().m_word0); break;
        case 'h': PrintNumber(g_sessionManager.GetSceneBlock().m_word1); break;
        case 'i': PrintNumber(int32(king ? stats[11] : g_saveSlot.uPassByDraws)); break;
        case 'j': PrintNumber(king ? GetCardBattleWinPercent() : int32(stats[6])); break;
        case 'l': PrintNumber(int32(king ? stats[10] : g_saveSlot.uPassByLosses)); break;
        case 'm': PrintNumber(int32(stats[1])); break;
        case 'n': PrintNumber(int32(stats[8])); break;
        case 'o': PrintNumber(int32(stats[9])); break;
        case 'p': TextSplice::Copy(s_placeholder, sizeof(s_placeholder), g_sessionManager.GetRivalName()); break;
        case 'q':
            if (king) {
                PrintNumber(int32(NextCollectableGoal()));
            } else {
                const int32 left = __builtin_popcount(g_saveSlot.uMealTicketCollected & kMealTicketMask) -
                                   __builtin_popcount(g_saveSlot.uMealTicketTurnedIn & kMealTicketMask);
                PrintNumber(left > 0 ? left : 0);
            }
            break;
        case 'r': {
            // The name lies in a block of the level state that need not hold a terminator.
            const uint8* area = g_sessionManager.GetLevelState().m_area;
            int32 length = 0;
            while (length < kNameAreaSize && area[length]) ++length;
            std::memcpy(s_placeholder, area, size_t(length));
            s_placeholder[length] = '\0';
            break;
        }
        case 's': PrintNumber(int32(king ? LastCollectableGoal() : stats[7])); break;
        case 't': PrintPlayTime(); break;
        case 'u': PrintNumber(int32(stats[12])); break;
        case 'v': PrintNumber(int32(stats[13])); break;
        case 'w': PrintNumber(int32(king ? stats[6] : g_saveSlot.uPassByWins)); break;
        case 'x':
            if (g_sessionManager.GetNpcFlag()) {
                std::snprintf(s_placeholder, sizeof(s_placeholder), "%llu", (unsigned long long)g_saveSlot.uDeathCount);
            } else {
                PrintNumber(int32(stats[2]));
            }
            break;
        case 'y': PrintNumber(g_sessionManager.GetPlayerRecord(0).m_counterA); break;
        case 'z': {
            const int32 word = g_sessionManager.GetPlayerRecord(0).m_battleWord;
            PrintNumber(word > kMaxBattleWord ? kMaxBattleWord : word);
            break;
        }
        default: return false;
    }
    return true;
}

int32 DialogueTextFilter::MakeFullWidth(const char* text, char* out, int32 size) {
    int32 written = 0;
    for (const char* p = text; *p; ++p) {
        const uint8 c = uint8(*p);
        uint32 code = 0;
        if (c == ' ')
            code = 0x3000;
        else if (c >= '!' && c <= '~')
            code = 0xFF01 + (c - '!');
        const int32 need = code ? 3 : 1;
        if (written + need > size - 1) break;
        if (code) {
            out[written++] = char(0xE0 | (code >> 12));
            out[written++] = char(0x80 | ((code >> 6) & 0x3F));
            out[written++] = char(0x80 | (code & 0x3F));
        } else {
            out[written++] = char(c);
        }
    }
    out[written] = '\0';
    return written;
}

void DialogueTextFilter::ReplacePlaceholders(char* text) {
    const bool kanji = tbPlatform::GetInstance().GetLanguage() == kLanguage_JapaneseKanji;
    int32 length = int32(std::strlen(text));
    int32 i = 0;
    while (i < length) {
        if (text[i] != '@') {
            ++i;
            continue;
        }
        const char letter = text[i + 1];
        if (letter == '\0') break;
        // Any other character after "@" leaves the pair as it is.
        if (!FormatPlaceholder(letter)) {
            ++i;
            continue;
        }
        const char* value = s_placeholder;
        int32 valueLength = int32(std::strlen(value));
        if (kanji && letter != 'r') {
            valueLength = MakeFullWidth(value, s_fullWidth, sizeof(s_fullWidth));
            value = s_fullWidth;
        }
        length = TextSplice::Replace({text, length, kTextBufferSize}, i, 2, value, valueLength);
        // The search resumes after what was inserted (less when the end of the buffer cut it).
        i += valueLength < length - i ? valueLength : length - i;
    }
}
