#include "devscreens/PaletteTestEnv.h"

#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "input/tbKeyboard.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {

constexpr const char* kPaletteTestEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kHelpText =
    "Up/Down: Shift Palette\nLeft/Right: Change Palette\nQ/E: Change Sequence\nF3: Rebuilds\nF4: Reloads";
constexpr uint32 kPaletteTestEnvLabelAlign = 97;
constexpr int32 kPaletteTestEnvReloadFade = kTransition_Cut;
// The names are the body-swap variant table's spelling: bundle names are hashed case by case.
constexpr const char* kHeroBundles[] = {"player/GorvinRuzeze.anb", "playerDevove/ridizoZedove.anb",
                                        "playerDevedid/daveravEruzar.anb", "playerZova/doroDoduzu.anb"};

tbTextComponent* MakeText(const char* text, f32 width, const tbVector3& position) {
    tbTextComponent* label = new tbTextComponent();
    label->Init(
        tbTextDef(&passHud, kPaletteTestEnvFont).Content(text).Box(true, width, 0.0f).Align(kPaletteTestEnvLabelAlign));
    label->SetPosition(position);
    return label;
}

}  // namespace

int32 PaletteTestEnv::s_palette = -1;
int32 PaletteTestEnv::s_sequence = -1;
f32 PaletteTestEnv::s_shift = 0.0f;

void PaletteTestEnv::ResetRemembered() {
    s_palette = -1;
    s_sequence = -1;
    s_shift = 0.0f;
}

const char* PaletteTestEnv::GetHeroBundle(uint32 heroType) {
    return heroType >= 1 && heroType <= 3 ? kHeroBundles[heroType] : kHeroBundles[0];
}

PaletteTestEnv::PaletteTestEnv() {
    tbRenderPass::SetScreenClearColor(kClearColour);
    m_hero = new tbAnimComponent(&passWorld);
    m_hero->SetAnimResource(GetHeroBundle(g_saveSlot.uPlayerType));
    const bool reentered = tbGameFlow::GetState() == tbGameFlow::GetPreviousState();
    if (reentered && s_sequence >= 0) {
        m_hero->PlaySequenceByIndex(uint32(s_sequence), -1, 1.0f, false);
        m_hero->GetRenderObject().m_paletteCyclePhase = s_shift;
    } else {
        m_hero->PlaySequence("idle", -1, 1.0f, false);
        s_sequence = m_hero->GetSequenceIndex("idle");
    }
    if (s_palette >= 0 && PaletteManager::Exists())
        m_hero->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(s_palette, true));
    AddComponent(m_hero, true);

    m_paletteLabel = MakeText("", 40.0f, tbVector3(-20.0f, 9.6f, 0.0f));
    m_shiftLabel = MakeText("", 40.0f, tbVector3(-20.0f, 8.8f, 0.0f));
    m_help = MakeText(kHelpText, 30.0f, tbVector3(-20.0f, -12.0f, 0.0f));
    AddComponent(m_paletteLabel, true);
    AddComponent(m_shiftLabel, true);
    AddComponent(m_help, true);
    RefreshPaletteLabel();
}

PaletteTestEnv::~PaletteTestEnv() { tbRenderPass::SetScreenClearColor(0xFF000000u); }

void PaletteTestEnv::RefreshPaletteLabel() {
    if (s_palette < 0) {
        m_paletteLabel->SetText("Pal: None");
        m_hero->SetOverridePalette(nullptr);
        return;
    }
    const PaletteManager::Entry* entry =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetEntry(s_palette) : nullptr;
    const char* path = entry && entry->path ? entry->path : "";
    const char* slash = std::strchr(path, '/');
    m_paletteLabel->SetTextF("Pal: %i %s", s_palette, slash ? slash : path);
    if (PaletteManager::Exists())
        m_hero->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(s_palette, true));
}

void PaletteTestEnv::StepSequence(int32 delta) {
    const int32 count = m_hero->GetSequenceCount();
    if (count <= 0) return;
    s_sequence += delta;
    if (s_sequence < 0) s_sequence += count;
    if (s_sequence >= count) s_sequence -= count;
    // A remembered index can lie past a smaller bundle's end.
    if (s_sequence < 0 || s_sequence >= count) s_sequence = 0;
    m_hero->PlaySequenceByIndex(uint32(s_sequence), -1, 1.0f, true);
}

void PaletteTestEnv::SetShift(f32 shift) {
    s_shift = shift;
    m_hero->GetRenderObject().m_paletteCyclePhase = shift;
}

void PaletteTestEnv::Update(float dt) {
    tbController* pad = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (pad) {
        const int32 before = s_palette;
        if (pad->ActionPressed("left") != 0.0f) {
            if (--s_palette < 0) s_palette = kLastPalette;
        } else if (pad->ActionPressed("right") != 0.0f) {
            if (++s_palette > kLastPalette) s_palette = 0;
        }
        if (s_palette != before) {
            RefreshPaletteLabel();
            SetShift(0.0f);
        }
        if (pad->ActionHeldTime("up") > kHoldDelay)
            SetShift(s_shift + dt * kHoldRate);
        else if (pad->ActionHeldTime("down") > kHoldDelay)
            SetShift(s_shift - dt * kHoldRate);
        if (pad->ActionPressed("up") != 0.0f)
            SetShift(s_shift + kShiftStep);
        else if (pad->ActionPressed("down") != 0.0f)
            SetShift(s_shift - kShiftStep);
        if (pad->GetKeyDown(kKeyNextSequence) != 0.0f)
            StepSequence(1);
        else if (pad->GetKeyDown(kKeyPrevSequence) != 0.0f)
            StepSequence(-1);
        const tbKeyboard* keys = tbKeyboard::Exists() ? tbKeyboard::GetInstance() : nullptr;
        if (pad->ActionPressed("reloadEnv") != 0.0f || (keys && keys->GetKeyDown(kKeyReloadScreen) != 0.0f))
            tbGameFlow::ChangeState(tbGameFlow::GetState(), kPaletteTestEnvReloadFade, kPaletteTestEnvReloadFade);
        if (keys && keys->GetKeyDown(kKeyReloadPalettes) != 0.0f && PaletteManager::Exists())
            PaletteManager::GetInstance()->ReloadAll();
        m_shiftLabel->SetTextF("Shift: %.02f\n", double(m_hero->GetRenderObject().m_paletteCyclePhase));
    }
    tbEnv::Update(dt);
}
