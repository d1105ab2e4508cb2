#include "menus/CalibrateScreenPrompt.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/Game.h"
#include "framework/GameStateTable.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveRecord.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"

namespace {

constexpr const char* kCalibrateScreenPromptFont = "fonts/pressStart_8.fnt";
/// Frames the whole window is cleared for after the scale mode switches.
constexpr int32 kClearFrames = 10;
constexpr f32 kArrowZ = -2.11f;
constexpr f32 kTextZ = -2.12f;
constexpr int32 kScaleMode_OneToOne = 1;
/// The backdrop's square is one unit across; it covers 400 x 240 units.
constexpr f32 kBackdropWidth = 400.0f;
constexpr f32 kBackdropHeight = 240.0f;

struct ArrowPlacement {
    f32 sx, sy;      ///< signs of the half width and height
    bool offsetTop;  ///< the screen offset's y applies
    f32 angle;
};
constexpr ArrowPlacement kArrows[] = {{1.0f, 1.0f, true, 0.0f},
                                      {-1.0f, -1.0f, false, kPi},
                                      {-1.0f, 1.0f, true, kPi / 2.0f},
                                      {1.0f, -1.0f, false, -kPi / 2.0f}};

bool Pressed(const tbController* controller, const char* action, const char* menuAction) {
    return controller->ActionPressed(action) != 0.0f || (menuAction && controller->ActionPressed(menuAction) != 0.0f);
}

tbVector3 CalibrateScreenPromptScreenOffset() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset;
}

tbAnimComponent* MakeAnim(const char* sequence, const tbVector3& at, f32 angle) {
    tbAnimComponent* anim = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(anim, CalibrateScreenPrompt::kBundle)) anim->PlaySequence(sequence, -1, 1.0f, true);
    anim->SetPosition(at);
    anim->SetAngle(angle);
    return anim;
}

bool InCalibrationState() { return tbGameFlow::GetState() == GAMESTATE_MENU_CALIBRATE; }

}  // namespace

CalibrateScreenPrompt::CalibrateScreenPrompt(tbMenuManager* menu, int32 kind)
    : m_pMenu(menu), m_kind(kind), m_player(menu ? int32(menu->GetFirstPlayer()) : -1) {
    tbRenderPass::SetScreenClearColor(kBlack);
    const tbVector3 o = CalibrateScreenPromptScreenOffset();
    if (kind == kKind_ScreenSize) {
        int32 width = 400, height = 240;
        if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetGameResolution(&width, &height);
        const f32 w = 0.5f * f32(width) * 0.1f, h = 0.5f * f32(height) * 0.1f;
        for (const ArrowPlacement& a : kArrows) {
            const tbVector3 at(a.sx * w, (a.offsetTop ? o.y : 0.0f) + a.sy * h, kArrowZ);
            AddComponent(MakeAnim("cornerArrow", at, a.angle), true);
        }
    } else {
        AddComponent(MakeAnim("brightnessTiles", tbVector3(o.x / 2.0f, o.y / 2.0f, kArrowZ), 0.0f), true);
    }
    // An opaque square behind everything, so that the page under the prompt does not show.
    tbAnimComponent* backdrop = MakeAnim("backdrop", tbVector3(0.0f, 0.0f, -1.0f), 0.0f);
    backdrop->SetScale(tbVector3(kBackdropWidth, kBackdropHeight, 1.0f));
    AddComponent(backdrop, true);

    const bool brightness = kind == kKind_Brightness;
    const tbVector3 titleAt =
        brightness ? tbVector3(o.x / 2.0f, o.y / 2.0f + 7.3f, kTextZ) : tbVector3(o.x, o.y + 3.2f, kTextZ);
    m_pTitle = AddText(brightness ? "video_bright_desc" : "video_scale_desc", 27.0f, tbRenderObjectFont::kAlign_Centre,
                       titleAt);
    m_pTitle->SetSpacing(0.6f);
    m_pTitle->Relayout();
    if (brightness) {
        AddText("video_bright_default", 24.0f, tbRenderObjectFont::kAlign_Right,
                tbVector3(o.x / 2.0f + 4.0f, o.y / 2.0f - 5.9f, -2.012f));
        AddText("video_bright_confirm", 16.0f, tbRenderObjectFont::kAlign_Right,
                tbVector3(o.x / 2.0f, o.y / 2.0f - 7.5f, kTextZ));
    } else {
        if (!InCalibrationState()) {
            m_pModeText = AddText("", 28.0f, tbRenderObjectFont::kAlign_Centre, tbVector3(o.x, o.y - 3.4f, kTextZ));
            WriteModeText();
            if (g_saveRecord.uScreenScaleMode == kScaleMode_OneToOne) m_pTitle->SetVisible(false);
        }
        AddText("video_bright_confirm", 28.0f, tbRenderObjectFont::kAlign_Centre,
                tbVector3(o.x / 2.0f, o.y / 2.0f - 7.5f, kTextZ));
    }
    AddComponent(&m_sound, false);
}

CalibrateScreenPrompt::~CalibrateScreenPrompt() { RemoveComponent(&m_sound); }

const char* CalibrateScreenPrompt::Text(const char* key) const {
    if (!key[0] || !m_pMenu) return "";
    const char* text = m_pMenu->GetText(key);
    return text ? text : key;
}

tbTextComponent* CalibrateScreenPrompt::AddText(const char* key, f32 boxWidth, uint32 align, const tbVector3& at) {
    tbTextComponent* text = new tbTextComponent();
    text->Init(tbTextDef(&passMenu, kCalibrateScreenPromptFont)
                   .Content(Text(key))
                   .Colour(kWhite)
                   .Box(true, boxWidth, 0.0f)
                   .Align(align));
    text->SetPosition(at);
    text->SetVisible(true);
    text->Relayout();
    text->Update(1.0f / 60.0f);
    AddComponent(text, true);
    return text;
}

void CalibrateScreenPrompt::WriteModeText() {
    if (!m_pModeText) return;
    const bool oneToOne = g_saveRecord.uScreenScaleMode == kScaleMode_OneToOne;
    m_pModeText->SetTextF("%s %s", Text("video_scale_mode_prompt"),
                          Text(oneToOne ? "video_scale_mode_oneone" : "video_scale_mode_fit"));
    m_pModeText->Relayout();
}

void CalibrateScreenPrompt::Play(int32 event) {
    m_lastSound = event;
    MenuSound::Play(m_sound, event, MenuSound::kScene_Interface);
}

void CalibrateScreenPrompt::Update(float dt) {
    tbController* controller = m_bDone ? nullptr : tbInput::GetControllerForPlayer(m_player < 0 ? 0 : m_player);
    if (controller) {
        if (m_kind == kKind_ScreenSize) {
            UpdateScreenSize(controller);
        } else {
            UpdateBrightness(controller);
        }
        if (Game::IsConfirmPressed(controller, false, true, false)) {
            if (m_kind == kKind_ScreenSize) g_saveRecord.uMessagePromptsViewed |= kViewed_ScreenSize;
            Play(kSound_Confirmed);
            m_bDone = true;
        }
    }
    UpdateComponents(dt);
}

void CalibrateScreenPrompt::SwitchScaleMode() {
    Play(kSound_ModeSwitched);
    // The picture changes size: nothing of the old one may stay on screen.
    if (tbRenderDevice::Exists()) {
        tbRenderDevice::GetInstance()->ClearFrames(kClearFrames);
        tbRenderDevice::GetInstance()->Clear(true, kBlack, false, 1.0f, 0);
    }
    const bool oneToOne = g_saveRecord.uScreenScaleMode != kScaleMode_OneToOne;
    Game::SetPostProcessScaleMode(oneToOne);
    g_saveRecord.uScreenScaleMode = oneToOne ? kScaleMode_OneToOne : 0;
    WriteModeText();
    if (!oneToOne) m_pTitle->SetText(Text("video_scale_desc"));
    m_pTitle->SetVisible(!oneToOne);
}

void CalibrateScreenPrompt::UpdateScreenSize(tbController* controller) {
    const bool select = controller->ActionPressed("select") != 0.0f;
    const bool up = Pressed(controller, "up", "upMenu");
    const bool down = Pressed(controller, "down", "downMenu");
    tbRenderDevice* device = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr;
    const f32 current = device ? device->GetMultiplier() : kSizeMax;
    f32 s = current;
    bool changed = false, limit = false;
    if (down) s -= kSizeStep;
    if (up) s += kSizeStep;
    changed = up || down;
    // Rounded to the step, so that repeated steps land on the bounds exactly.
    s = std::round(s / kSizeStep) * kSizeStep;
    if (s <= kSizeMin || s >= kSizeMax) limit = true;
    s = std::fmin(kSizeMax, std::fmax(kSizeMin, s));
    if (g_saveRecord.uScreenScaleMode == kScaleMode_OneToOne) {
        s = kSizeMax;
        changed = current != kSizeMax;
    }
    if (select && !InCalibrationState()) {
        s = kSizeMax;
        SwitchScaleMode();
        changed = true;
    }
    if (!changed) return;
    Play(limit ? kSound_Limit : kSound_Changed);
    if (device) device->SetMultiplier(s);
}

void CalibrateScreenPrompt::UpdateBrightness(tbController* controller) {
    tbRenderDevice* device = tbRenderDevice::Exists() ? tbRenderDevice::GetInstance() : nullptr;
    f32 g = device ? device->GetGamma() : kGammaDefault;
    const bool back = Game::IsCancelPressed(controller, true, false);
    const bool left = Pressed(controller, "left", "leftMenu");
    const bool right = Pressed(controller, "right", "rightMenu");
    if (left) g -= kGammaStep;
    if (right) g += kGammaStep;
    const bool changed = left || right || back;
    bool limit = false;
    if (back) {
        g = kGammaDefault;
    } else {
        g = std::round(g / kGammaStep) * kGammaStep;
        limit = g >= 1.0f || g <= 0.0f;
        g = std::fmin(1.0f, std::fmax(0.0f, g));
    }
    if (!changed) return;
    Play(back ? kSound_Reset : limit ? kSound_Limit : kSound_Changed);
    if (device) device->SetGamma(g);
}
