#include "npc/BoltCreditsZovaBehavior.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/ControllerLight.h"
#include "framework/PaletteManager.h"
#include "heroes/DoroDoduzu.h"
#include "input/tbInput.h"
#include "math/tbShape.h"
#include "npc/BushPopupBehavior.h"
#include "npc/NPCEntity.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr uint32 kBoltZovaFlashColours[BoltCreditsZovaBehavior::kFlashSteps + 1] = {0xFFFFFFFFu, 0xFFC4C0BCu,
                                                                                    0xFF2C2C2Cu, 0xFF000000u};
constexpr f32 kBoltZovaFlashStep = 1.0f / 15.0f;
constexpr f32 kBoltZovaStrikeSeconds = 52.0f / 60.0f;
constexpr int32 kBoltZovaLightPriority = 5;
constexpr int32 kBoltZovaFlashTriangles = 2;
constexpr f32 kBoltZovaFlashDepth = 4.0f, kBoltZovaFlashLift = -4.3f;
constexpr f32 kBoltZovaRobeSeconds = 1.5f, kBoltZovaRobedSeconds = 3.0f;
constexpr tbVector3 kBoltZovaRobeAt(-1.2f, 1.2f, 0.0f);
constexpr f32 kBoltZovaComboSeconds = 0.2333f;
constexpr f32 kBoltZovaComboStep = 16.0f, kBoltZovaLastComboStep = 30.0f;
constexpr f32 kBoltZovaStanceSeconds = 2.3f;

}  // namespace

uint32 BoltCreditsZovaBehavior::GetFlashColour(int32 step) {
    return kBoltZovaFlashColours[step < 0 ? 0 : (step > kFlashSteps ? kFlashSteps : step)];
}

BoltCreditsZovaBehavior::BoltCreditsZovaBehavior(const Context& context) : NPCBehavior(context), m_state(this) {
    m_state.SetState(kState_Wait);
    if (NPCEntity* npc = context.npc) {
        m_flashDraw = new tbShapeDraw(&passWorld, kBoltZovaFlashTriangles, 0);
        m_flashDraw->SetPosition(tbVector3(0.0f, 0.0f, kBoltZovaFlashDepth));
        npc->AddComponent(m_flashDraw, true);
        m_body = BushPopupBehavior::EnsureBody(npc, context.anim, context.env);
    }
}

BoltCreditsZovaBehavior::~BoltCreditsZovaBehavior() = default;

void BoltCreditsZovaBehavior::ShowPalette(int32 palette) {
    if (m_paletteShown == palette) return;
    m_paletteShown = palette;
    if (m_context.anim && PaletteManager::Exists())
        m_context.anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(palette, false));
}

void BoltCreditsZovaBehavior::FillView(uint32 colour) {
    const tbGameCamera* camera = m_context.env ? m_context.env->GetGameCamera() : nullptr;
    if (!m_flashDraw || !camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    tbVector3 lift;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&lift);
    const tbVector3 half = view.GetHalfExtentsRef() + tbVector3(1.0f, 1.0f, 0.0f);
    const tbVector3 centre = view.GetCenterRef() + lift + tbVector3(0.0f, 0.0f, kBoltZovaFlashLift);
    m_flashDraw->AddRect(tbShape(centre, half.x, half.y, 0.0f), colour, true);
}

void BoltCreditsZovaBehavior::UpdateFlash(f32 dt) {
    if (m_flashTimer <= 0.0f && !m_flashing) return;
    if (m_flashStep < kFlashSteps) {
        m_flashTimer -= dt;
        if (m_flashTimer <= 0.0f) {
            ++m_flashStep;
            m_flashTimer = kBoltZovaFlashStep;
            const uint32 colour = GetFlashColour(m_flashStep);
            ControllerLight::SetColor(tbInput::GetController(0), colour, kBoltZovaLightPriority);
            ControllerLight::SetDefaultColor(m_flashing ? colour : DoroDoduzu::kHeroColor, true);
        }
    }
    if (m_flashStep < kFlashSteps || m_flashing) {
        // While the strike lasts the steps run one a frame and the screen stays dark after them.
        if (m_flashing) m_flashTimer = 0.0f;
        FillView(GetFlashColour(m_flashStep));
        ShowPalette(kPalette_FirstFlash + m_flashStep);
    } else {
        // The last step shown, the flash is over: nothing is left to count down.
        m_flashStep = 0;
        m_flashTimer = 0.0f;
        ShowPalette(kPalette_Own);
    }
}

void BoltCreditsZovaBehavior::Update(float dt) {
    UpdateFlash(dt);
    m_state.Update(dt);
}

void BoltCreditsZovaBehavior::OnEnterState() {
    tbAnimComponent* anim = m_context.anim;
    switch (m_state.GetState()) {
        case kState_Wait:
            if (anim) anim->SetVisible(false);
            break;
        case kState_Strike:
            if (anim) anim->SetVisible(false);
            m_flashTimer = kBoltZovaFlashStep;
            m_flashing = true;
            m_strikes = 1;
            break;
        case kState_Robed:
            if (anim) {
                anim->SetVisible(true);
                anim->PlaySequence("idleRobed", -1, 1.0f, true);
            }
            break;
        case kState_Combo:
            m_comboTween.Start(kTweenCurve_InSine, kBoltZovaComboSeconds);
            if (anim) {
                anim->PlaySequence("combo1", 1, 1.0f, true);
                anim->SetFrame(1);
            }
            break;
        case kState_Stance:
            if (anim) anim->PlaySequence("idleCombat", -1, 1.0f, true);
            break;
        case kState_Wind:
            if (anim) anim->PlaySequence("windChangeIntro", 1, -1.0f, true);
            break;
        default: break;
    }
}

void BoltCreditsZovaBehavior::UpdateState() {
    NPCEntity* npc = m_context.npc;
    tbAnimComponent* anim = m_context.anim;
    tbEnv* env = m_context.env;
    if (!npc) return;
    const bool finished = anim && anim->GetLoopsRemaining() == 0;
    switch (m_state.GetState()) {
        case kState_Wait:
            if (m_state.PassedTime(kEnterSeconds)) m_state.SetState(kState_Strike);
            break;
        case kState_Strike:
            while (m_strikes > 0 && m_flashTimer <= 0.0f) {
                --m_strikes;
                ++m_strikesMade;
                const tbVector3 at = npc->GetPosition() + (anim ? anim->GetOffset() : tbVector3());
                if (env)
                    env->AddActor(
                        new AnimEffect(env, at, "effects/introLightning.anb", "introStrike", 0, npc->IsFacingLeft()));
            }
            if (m_state.PassedTime(kBoltZovaStrikeSeconds)) {
                m_flashTimer = kBoltZovaFlashStep;
                m_flashStep = 0;
                m_flashing = false;
                m_state.SetState(kState_Robed);
            }
            break;
        case kState_Robed:
            if (!anim) break;
            if (m_state.PassedTime(kBoltZovaRobeSeconds)) anim->PlaySequence("idleRobedToCombat", 1, 1.0f, true);
            if (anim->IsPlaying("idleRobedToCombat") && anim->HasFrameChanged() &&
                anim->GetBoolNode("robe_off", false)) {
                const tbVector3 at = npc->GetPosition() + npc->ApplyFacingToVector(kBoltZovaRobeAt);
                DebrisEffect::SpawnSidePiece(env, at, kRobePiece, npc->IsFacingLeft() ? 1.0f : -1.0f, false, nullptr);
                ++m_robePieces;
            }
            if (finished && !anim->IsPlaying("idleCombat")) anim->PlaySequence("idleCombat", -1, 1.0f, true);
            if (m_state.GetTimeInState() > kBoltZovaRobedSeconds) m_state.SetState(kState_Combo);
            break;
        case kState_Combo: {
            if (!anim) break;
            const bool last = anim->IsPlaying("combo3");
            if (finished) {
                if (last) {
                    m_state.SetState(kState_Stance);
                    break;
                }
                anim->PlaySequence(anim->IsPlaying("combo1") ? "combo2" : "combo3", 1, 1.0f, true);
                m_comboTween.Start(kTweenCurve_InSine, kBoltZovaComboSeconds);
            }
            if (anim->HasNode("motion")) {
                m_comboTween.Update(m_state.GetDeltaTime());
                const f32 step = anim->IsPlaying("combo3") ? kBoltZovaLastComboStep : kBoltZovaComboStep;
                npc->MoveByVelocity(tbVector3(npc->ApplyFacing((1.0f - m_comboTween.m_value) * step), 0.0f, 0.0f));
            }
            break;
        }
        case kState_Stance:
            if (m_state.PassedTime(kBoltZovaStanceSeconds)) m_state.SetState(kState_Wind);
            break;
        case kState_Wind:
            if (finished && !anim->IsPlaying("windChangeIdle")) anim->PlaySequence("windChangeIdle", -1, 1.0f, true);
            break;
        default: break;
    }
}
