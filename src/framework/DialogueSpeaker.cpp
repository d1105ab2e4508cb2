#include "framework/DialogueSpeaker.h"

#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"

const char* DialogueSpeaker::GetPortrait() const {
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && portraitZova) return portraitZova;
    return portrait;
}

const char* DialogueSpeaker::GetPortraitLocalized() const {
    const char* path = GetPortrait();
    return g_sessionManager.IsJapanese() ? DialogueManager::GetJapanesePortrait(path) : path;
}

const char* DialogueSpeaker::GetPortraitVariant(bool bodySwapName, bool japanese) const {
    if (g_saveSlot.uPlayerType == kPlayerType_Zova && g_sessionManager.IsFlagSet(DialogueManager::kFlag_GiantKing)) {
        return DialogueManager::kGiantKingPortrait;
    }
    const char* path = GetPortrait();
    if (japanese && g_sessionManager.IsJapanese()) path = DialogueManager::GetJapanesePortrait(path);
    return bodySwapName ? BodySwap::GetVariantPathByName(path, 0) : path;
}
