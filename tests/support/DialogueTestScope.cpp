#include "DialogueTestScope.h"

#include "app/tbGameFlow.h"
#include "framework/AssetManager.h"
#include "framework/BodySwap.h"
#include "framework/DialogueHooks.h"
#include "framework/DialogueManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "system/tbPlatform.h"
#include "tbGLTestContext.h"
#include "tbInputTestScope.h"
#include "tbSampleDataCopy.h"
#include "tbTempFolder.h"
#include "text/tbFont.h"

namespace {

void ResetShared() {
    tbPlatform::GetInstance().SetLanguage(0);
    g_saveSlot = SaveData();
    g_sessionManager.Reset();
    g_sessionManager.ClearFlags();
    BodySwap::ResetVariants();
    BodySwap::LoadFromSave();
    DialogueHooks::Get() = DialogueHooks();
}

}  // namespace

DialogueTestScope::DialogueTestScope() {
    m_gl = std::make_unique<tbGLTestContext>();
    if (!tbSampleDataCopy::Fill(m_gl->Folder().Path(), &m_error)) return;
    m_input = std::make_unique<tbInputTestScope>();
    if (!m_input->Ok()) {
        m_error = "no input system";
        return;
    }
    tbGameFlow::Reset();
    ResetShared();
    AssetManager::Create();
    AssetManager::GetInstance()->LoadLocalizedText();
    AssetManager::GetInstance()->LoadGlobalAssets();
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.SetSpeakerPrefix(DialogueManager::kPrefix_GKM);
    const int32 first = 0;
    dialogue.SetInputDevices(1, &first);
    dialogue.LoadTables(DialogueManager::kDialogueTablePath, DialogueManager::kSpeakerTablePath);
    if (!dialogue.IsLoaded()) {
        m_error = "the dialogue tables did not load";
        return;
    }
    m_ok = true;
}

DialogueTestScope::~DialogueTestScope() {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    dialogue.Unload();
    dialogue.ResetBoxValues();
    dialogue.SetSpeakerPrefix(DialogueManager::kPrefix_GKM);
    dialogue.SetAutoAdvance(false);
    if (AssetManager::Exists()) AssetManager::Destroy();
    tbFont::FreeAll();
    tbFont::ClearAlternatives();
    tbGameFlow::Reset();
    ResetShared();
    m_input.reset();
    m_gl.reset();
}

const std::string& DialogueTestScope::Folder() const { return m_gl->Folder().Path(); }

void DialogueTestScope::Key(int32 sdlScancode, bool down) {
    m_input->Key(sdlScancode, down);
    m_input->Frame();
}

void DialogueTestScope::Frame() { m_input->Frame(); }
