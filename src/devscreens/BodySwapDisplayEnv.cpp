#include "devscreens/BodySwapDisplayEnv.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/MenuAnim.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "text/tbTextComponent.h"

extern char** environ;

namespace {

constexpr const char* kBodySwapDisplayEnvFont = "fonts/04b_03_10.fnt";
constexpr f32 kHelpBox = 18.0f;
constexpr uint32 kHelpAlign = 97;
constexpr int32 kBodySwapDisplayEnvReloadFade = kTransition_Cut;
constexpr const char* kRebuildTool = "tool_sampledata";
/// The pad buttons that widen and narrow the spread, and those that switch the background.
constexpr uint32 kButton_WiderX = 8;
constexpr uint32 kButton_TallerY = 9;
constexpr uint32 kButton_Background = 10;
constexpr uint32 kButton_NarrowerX = 11;
constexpr uint32 kButton_ShorterY = 12;
constexpr uint32 kButton_BackgroundAlt = 13;

constexpr const char* kBodySwapDisplayEnvHelpTexts[] = {
    "Select switch controls\nL3 switch BG Color\nL1/L2/R1/R2 zoom in/out\nUp/Down Switch Anim\n"
    "Left/Right switch sequence\nF3 Rebuilds\nF4 Reloads",
    "Select switch controls\nL3 switch BG Color\nL1/L2/R1/R2 zoom in/out\nUp/Down Move Anims\n"
    "Left/Right Move Anims\nF3 Rebuilds\nF4 Reloads",
};

bool BodySwapDisplayEnvPressed(const tbController* pad, const char* action) {
    return pad && pad->ActionPressed(action) != 0.0f;
}
bool BodySwapDisplayEnvHeld(const tbController* pad, const char* action) {
    return pad && pad->ActionHeldTime(action) != 0.0f;
}

int32 BodySwapDisplayEnvWrap(int32 value, int32 count) { return count > 0 ? ((value % count) + count) % count : 0; }

tbVector3 StartPlace(int32 i) { return tbVector3(f32(i % 2) * 16.0f - 8.0f, f32(i / 2) * -9.6f + 3.2f, 0.0f); }

}  // namespace

BodySwapDisplayEnv::View BodySwapDisplayEnv::s_view;

BodySwapDisplayEnv::BodySwapDisplayEnv() {
    tbRenderPass::SetScreenClearColor(kBlack);
    m_pHelpText = new tbTextComponent();
    m_pHelpText->Init(tbTextDef(&passWorld, kBodySwapDisplayEnvFont)
                          .Content(kBodySwapDisplayEnvHelpTexts[kMode_Switch])
                          .Box(true, kHelpBox, 0.0f)
                          .Align(kHelpAlign));
    m_pHelpText->SetPosition(tbVector3(-20.0f, -12.0f, 0.0f));
    AddComponent(m_pHelpText, true);
    for (tbAnimComponent*& anim : m_pAnims) {
        anim = new tbAnimComponent(&passWorld);
        AddComponent(anim, true);
    }
    RefreshAnims();
}

BodySwapDisplayEnv::~BodySwapDisplayEnv() {
    DialogueManager::GetInstance().Stop();
    tbRenderPass::SetScreenClearColor(kBlack);
}

void BodySwapDisplayEnv::RefreshAnims() {
    s_view.anim = BodySwapDisplayEnvWrap(s_view.anim, kAnimCount);
    for (int32 i = 0; i < kVariantCount; ++i) {
        // A file the data lacks counts as none: the slot stays hidden.
        const char* file = BodySwap::GetPathOrBase(s_view.anim, i);
        if (file && !MenuAnim::IsAvailable(file)) file = nullptr;
        if (!m_pAnims[i] || !file || !m_pAnims[i]->IsFrameSet(file)) {
            if (m_pAnims[i]) {
                RemoveComponent(m_pAnims[i]);
                delete m_pAnims[i];
            }
            m_pAnims[i] = new tbAnimComponent(&passWorld);
            if (file) m_pAnims[i]->SetAnimResource(file);
            AddComponent(m_pAnims[i], true);
        }
        tbAnimComponent* anim = m_pAnims[i];
        TB_ASSERT(anim);
        const int32 sequences = anim->GetSequenceCount();
        if (file && sequences > 0) {
            anim->SetVisible(true);
            if (s_view.sequence >= sequences || s_view.sequence < 0) s_view.sequence = 0;
            anim->PlaySequenceByIndex(uint32(s_view.sequence), -1, 1.0f, true);
        } else {
            anim->SetVisible(false);
        }
        anim->SetPosition(StartPlace(i));
    }
}

void BodySwapDisplayEnv::StepAnim(int32 delta) {
    s_view.anim = BodySwapDisplayEnvWrap(s_view.anim + delta, kAnimCount);
    RefreshAnims();
}

void BodySwapDisplayEnv::StepSequence(int32 delta) {
    // A first variant without sequences has nothing to step through.
    const int32 count = m_pAnims[0] ? m_pAnims[0]->GetSequenceCount() : 0;
    if (count <= 0) return;
    s_view.sequence = BodySwapDisplayEnvWrap(s_view.sequence + delta, count);
    RefreshAnims();
}

void BodySwapDisplayEnv::Rebuild() {
    char* base = SDL_GetBasePath();
    const std::string tool = std::string(base ? base : "") + kRebuildTool;
    if (base) SDL_free(base);
    char folder[1024];
    if (!getcwd(folder, sizeof(folder))) {
        tbLog("BodySwapDisplayEnv: the data folder's path is unknown; nothing rebuilt\n");
        return;
    }
    if (access(tool.c_str(), X_OK) != 0) {
        tbLog("BodySwapDisplayEnv: no rebuild tool at %s\n", tool.c_str());
        return;
    }
    char* const argv[] = {const_cast<char*>(tool.c_str()), folder, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, tool.c_str(), nullptr, nullptr, argv, environ);
    if (spawned != 0) {
        tbLog("BodySwapDisplayEnv: cannot start %s: %s\n", tool.c_str(), std::strerror(spawned));
        return;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    tbLog("BodySwapDisplayEnv: %s ended with exit code %i\n", kRebuildTool, code);
}

void BodySwapDisplayEnv::Update(float dt) {
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    DialogueManager::GetInstance().Update(dt);

    if (BodySwapDisplayEnvPressed(pad, "reloadEnv") || (pad && pad->GetKeyDown(kKey_Reload) != 0.0f))
        tbGameFlow::ChangeState(tbGameFlow::GetState(), kBodySwapDisplayEnvReloadFade, kBodySwapDisplayEnvReloadFade);
    if (pad && pad->GetKeyDown(kKey_Rebuild) != 0.0f) Rebuild();
    if (BodySwapDisplayEnvPressed(pad, "select")) s_view.mode = (s_view.mode + 1) % 2;

    if (s_view.mode == kMode_Switch) {
        struct Direction {
            const char* action;
            bool anim;
            int32 delta;
        };
        constexpr Direction kDirections[] = {
            {"up", true, -1}, {"down", true, 1}, {"left", false, -1}, {"right", false, 1}};
        for (const Direction& d : kDirections) {
            bool step = false;
            if (BodySwapDisplayEnvPressed(pad, d.action)) {
                step = true;
                m_repeatTime = kFirstRepeat;
            } else if (BodySwapDisplayEnvHeld(pad, d.action)) {
                m_repeatTime -= dt;
                if (m_repeatTime <= 0.0f) {
                    step = true;
                    m_repeatTime = kNextRepeat;
                }
            }
            if (!step) continue;
            if (d.anim) {
                StepAnim(d.delta);
            } else {
                StepSequence(d.delta);
            }
        }
    } else {
        if (BodySwapDisplayEnvHeld(pad, "right") || BodySwapDisplayEnvPressed(pad, "right"))
            s_view.offset.x += kMoveRate * dt;
        if (BodySwapDisplayEnvHeld(pad, "left") || BodySwapDisplayEnvPressed(pad, "left"))
            s_view.offset.x -= kMoveRate * dt;
        if (BodySwapDisplayEnvHeld(pad, "down") || BodySwapDisplayEnvPressed(pad, "down"))
            s_view.offset.y -= kMoveRate * dt;
        if (BodySwapDisplayEnvHeld(pad, "up") || BodySwapDisplayEnvPressed(pad, "up"))
            s_view.offset.y += kMoveRate * dt;
    }

    if (pad) {
        if (pad->GetButtonHeld(kButton_WiderX) != 0.0f) s_view.spread.x += kMoveRate * dt;
        if (pad->GetButtonHeld(kButton_NarrowerX) != 0.0f) s_view.spread.x -= kMoveRate * dt;
        if (pad->GetButtonHeld(kButton_TallerY) != 0.0f) s_view.spread.y += kMoveRate * dt;
        if (pad->GetButtonHeld(kButton_ShorterY) != 0.0f) s_view.spread.y -= kMoveRate * dt;
        if (pad->GetButtonDown(kButton_BackgroundAlt) != 0.0f || pad->GetButtonDown(kButton_Background) != 0.0f)
            s_view.background = (s_view.background + 1) % 2;
    }

    m_pHelpText->SetText(kBodySwapDisplayEnvHelpTexts[s_view.mode == kMode_Move ? kMode_Move : kMode_Switch]);
    const uint32 clear = s_view.background == 0 ? kGrey : kBlack;
    tbRenderPass::SetScreenClearColor(clear);
    m_pHelpText->SetColor((~clear & 0x00FFFFFFu) | 0xFF000000u);

    for (int32 k = 0; k < kVariantCount; ++k) {
        const tbVector3 at(s_view.offset.x + (f32(k % 2) - 0.5f) * s_view.spread.x,
                           s_view.offset.y + (f32(k / 2) - 0.5f) * s_view.spread.y, s_view.offset.z);
        m_pAnims[k]->SetPosition(at);
    }

    tbEnv::Update(dt);
    m_clock += dt;
}
