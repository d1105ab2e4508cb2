// The dialogue and speaker tables from arbitrary bytes, read as the dialogue manager reads them
// and shown: the first byte picks the table the rest replaces (the other stays the sample's),
// then the first rows of the dialogue table are shown one after another and played through with
// confirm presses, their speakers, names, portraits, voices, markup, answers and chained rows
// taken as the table gives them. A table that reads must never stop the game.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "DialogueTestScope.h"
#include "data/tbStringTable.h"
#include "data/tbStringTableFormat.h"
#include "framework/DialogueManager.h"
#include "tbFuzzMark.h"
#include "tbFuzzSetup.h"
#include "tbSampleDialogue.h"
#include "tbTempFolder.h"

namespace {

DialogueTestScope* g_scope = nullptr;
constexpr const char* kDialoguePath = "fuzz/dialogue.stb";
constexpr const char* kSpeakerPath = "fuzz/speakers.stb";
constexpr uint32 kRowsShown = 6;
constexpr int32 kFramesPerRow = 90;
/// Every this many frames a confirm press, so that pages, answers and chained rows go on.
constexpr int32 kFramesPerPress = 8;
constexpr f32 kFrame = 1.0f / 60.0f;

void Write(const char* path, const std::vector<uint8>& bytes) {
    FILE* file = std::fopen((g_scope->Folder() + "/" + path).c_str(), "wb");
    if (!file) std::abort();
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void PlayRow(DialogueManager& dialogue, const char* key, bool heroPrefix) {
    if (!dialogue.ShowDialogue(key, heroPrefix, false)) return;
    for (int32 frame = 0; frame < kFramesPerRow && !dialogue.IsFinished(); ++frame) {
        const bool press = frame % kFramesPerPress == kFramesPerPress - 1;
        if (press)
            g_scope->Key(SDL_SCANCODE_RETURN, true);
        else
            g_scope->Frame();
        dialogue.Update(kFrame);
        if (press) g_scope->Key(SDL_SCANCODE_RETURN, false);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tbFuzzSetUp();
    g_scope = new DialogueTestScope();
    if (!g_scope->Ok()) {
        std::fprintf(stderr, "fuzz_dialogue: %s\n", g_scope->Error().c_str());
        std::abort();
    }
    DialogueManager::GetInstance().Unload();
    std::filesystem::create_directories(g_scope->Folder() + "/fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) return 0;
    const bool speakers = data[0] & 1;
    const std::vector<uint8> table = tbFuzzMarked(tbStringTableFormat::kMasterMark, data + 1, size - 1);
    Write(kDialoguePath, speakers ? tbSampleDialogue::DialogueTable() : table);
    Write(kSpeakerPath, speakers ? table : tbSampleDialogue::SpeakerTable());
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.LoadTables(kDialoguePath, kSpeakerPath);
    if (dialogue.IsLoaded()) {
        // The sample's keys (its chain, question and pages), then the table's own first rows.
        for (const char* key : {tbSampleDialogue::kChainKey, tbSampleDialogue::kQuestionKey,
                                tbSampleDialogue::kGreetingKey, tbSampleDialogue::kStoryKey}) {
            PlayRow(dialogue, key, false);
        }
        tbStringTable rows;
        rows.Load(kDialoguePath, 0);
        for (uint32 row = 0; rows.GetFormat() && row < rows.GetRowCount() && row < kRowsShown; ++row) {
            const char* key = rows.GetFormat()->GetStringByColumnName(int32(row), tbSampleDialogue::kKeyColumn);
            if (key && *key) PlayRow(dialogue, std::string(key).c_str(), row % 2 == 1);
        }
        rows.Release();
    }
    dialogue.Unload();
    return 0;
}
