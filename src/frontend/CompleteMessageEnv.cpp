#include "frontend/CompleteMessageEnv.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "app/tbGameFlowTransitionFade.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "core/tbReferenceHash.h"
#include "data/tbFileReader.h"
#include "data/tbStringTableFormat.h"
#include "framework/ControllerLight.h"
#include "framework/GameStateTable.h"
#include "framework/HeroTypeDefs.h"
#include "framework/MenuAnim.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundManager.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {

constexpr int32 kCompleteMessageEnvLightPriority = 5;
constexpr int32 kCompleteMessageEnvSoundScene_Music = 2;
constexpr uint32 kCompleteMessageEnvAlignCentre = 20;
constexpr const char* kCompleteMessageEnvFont = "fonts/pressStart_8.fnt";
constexpr const char* kCompleteMessageEnvStrings = "loctext/menus.stb";
constexpr const char* kHeadsBundle = "menus/titleScreen.anb";
constexpr const char* kHeadSequences[CompleteMessageEnv::kHeadCount] = {"headGorvinRuzeze", "headRidizoZedove",
                                                                        "headDaveravEruzar", "headDoroDoduzu"};
constexpr f32 kHeadX[CompleteMessageEnv::kHeadCount] = {14.3f, -15.8f, 16.3f, -16.2f};
constexpr f32 kHeadY[CompleteMessageEnv::kHeadCount] = {-5.6f, -5.6f, 1.6f, 2.4f};
constexpr f32 kHeadDepth[CompleteMessageEnv::kHeadCount] = {6.0f, 6.0f, 10.0f, 10.0f};
constexpr uint32 kParagraphColors[CompleteMessageEnv::kParagraphCount] = {0xFF8C0094u, 0xFFFFFFFFu, 0xFFFCC038u};
constexpr f32 kCompleteMessageEnvBoxWidth = 21.0f;
constexpr f32 kBoxWidthChinese = 20.0f;
constexpr f32 kFirstY = 0.7f;
constexpr f32 kParagraphGap = 11.4f;
constexpr f32 kCompleteMessageEnvLine = 1.6f;
constexpr f32 kCompleteMessageEnvPaletteStart = 2.0f;
constexpr f32 kCompleteMessageEnvPaletteRate = 0.4f;
constexpr const char* kHoldButtons[] = {"buttonA", "buttonB", "buttonC"};
constexpr const char* kCompleteMessageEnvLeaveButtons[] = {"buttonA", "buttonB", "buttonC", "buttonStart", "start"};

bool s_toldPalette = false;

bool CompleteMessageEnvIsChinese(int32 language) {
    return language == kLanguage_ChineseSimplified || language == kLanguage_ChineseTraditional;
}

/// Without a sound device (or its scene) the screen stays silent.
void CompleteMessageEnvPlaySound(tbSoundComponent& sound, tbSoundHandle& handle, int32 event, int32 scene) {
    const tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!manager.IsInitialised() || scene >= manager.GetSceneCount()) return;
    sound.Play(handle, event, scene);
}

}  // namespace

CompleteMessageEnv::CompleteMessageEnv() {
    tbRenderPass::SetScreenClearColor(kBlack);
    if (tbStringTableFormat::GetCache().Find(kCompleteMessageEnvStrings) ||
        tbFileReader::IsAvailable(kCompleteMessageEnvStrings))
        m_strings.Load(kCompleteMessageEnvStrings, tbPlatform::GetInstance().GetLanguage());
    m_roll.SetPosition(tbVector3(0.0f, 0.0f, 0.0f));
    AddComponent(&m_roll, false);
    CompleteMessageEnvPlaySound(m_sound, m_music, kSound_Music, kCompleteMessageEnvSoundScene_Music);
    AddComponent(&m_sound, false);
    ControllerLight::SetColorAll(HeroTypeDefs::GetHeroDef(0).m_lightColor, kCompleteMessageEnvLightPriority);
    BuildMessage();
}

CompleteMessageEnv::~CompleteMessageEnv() {
    m_sound.Stop(kSound_Music, true);
    m_sound.Stop(kSound_After, true);
    tbRenderPass::SetScreenClearColor(kBlack);
    ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kCompleteMessageEnvLightPriority);
    m_music.Release();
    m_strings.Release();
    RemoveComponent(&m_roll);
    RemoveComponent(&m_sound);
}

void CompleteMessageEnv::BuildMessage() {
    for (int32 i = 0; i < kHeadCount; ++i) {
        tbAnimComponent* head = new tbAnimComponent(&passMenu);
        if (MenuAnim::Load(head, kHeadsBundle)) head->PlaySequence(kHeadSequences[i], 1, 1.0f, true);
        head->SetPosition(tbVector3(kHeadX[i], kHeadY[i], 5.0f + 0.1f * f32(i)));
        head->GetRenderObject().m_drawDepth = kHeadDepth[i];
        head->SetVisible(true);
        AddComponent(head, true);
        m_rHeads[i] = head;
    }
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    f32 y = kFirstY;
    for (int32 j = 0; j < kParagraphCount; ++j) {
        char key[48];
        std::snprintf(key, sizeof(key), "message_allCampaignsClear_%i", j + 1);
        const char* text = m_strings.IsLoaded() ? m_strings.GetString(key) : nullptr;
        tbTextComponent* t = new tbTextComponent();
        t->Init(
            tbTextDef(&passWorld, kCompleteMessageEnvFont)
                .Content(text ? text : key)
                .Colour(kParagraphColors[j])
                .Box(true, CompleteMessageEnvIsChinese(language) ? kBoxWidthChinese : kCompleteMessageEnvBoxWidth, 0.0f)
                .Align(kCompleteMessageEnvAlignCentre));
        t->SetFollowTarget(&m_roll, tbTransformFollowerComponent::kFollow_Position);
        t->SetOffset(tbVector3(0.0f, y, 0.0f));
        t->SetPosition(m_roll.GetPosition() + tbVector3(0.0f, y, 0.0f));
        t->SetDepth(0.0f);
        t->SetVisible(true);
        AddComponent(t, true);
        m_rTexts[j] = t;
        t->Update(0.0f);
        y -= kCompleteMessageEnvLine * f32(t->GetLineCount()) + kParagraphGap;
    }
    m_pFirstText = m_rTexts[0];
    m_pLastText = m_rTexts[kParagraphCount - 1];
}

f32 CompleteMessageEnv::GetMusicVolume(f32 phaseTime) {
    const f32 v = 1.0f - (phaseTime - kFadeFrom) / kFadeLength;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

void CompleteMessageEnv::Update(float dt) {
    const tbController* one = tbInput::GetControllerForPlayer(0);
    f32 s = dt;
    if (m_phase != kPhase_End && one) {
        for (const char* button : kHoldButtons) {
            if (one->ActionHeldTime(button) != 0.0f) {
                s = dt * kFastForward;
                break;
            }
        }
    }
    tbEnv::Update(dt);
    m_totalTime += s;

    if (m_pFirstText) {
        m_colorTime += s;
        const tbTexture* palette =
            PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPalette, true) : nullptr;
        if (palette) {
            const uint32 colour = ObjectUtil::GetPaletteColor(palette, kCompleteMessageEnvPaletteStart,
                                                              m_colorTime * kCompleteMessageEnvPaletteRate);
            m_pFirstText->SetColor(colour);
            if (m_phase < kPhase_End || m_bDone) ControllerLight::SetColorAll(colour, kCompleteMessageEnvLightPriority);
        } else {
            tbLogOnce(s_toldPalette,
                      "CompleteMessageEnv: palette %d is missing; the first paragraph keeps its colour\n", kPalette);
        }
    }

    // The roll keeps its second speed for a threshold this screen never sets: one speed only.
    auto scroll = [this, s]() {
        tbVector3 at = m_roll.GetPosition();
        at.y += s * kScrollSpeed;
        m_roll.SetPosition(at);
    };
    if (m_phase == kPhase_Wait) {
        m_phaseTime += s;
        if (m_phaseTime > kWaitTime) m_phase = kPhase_Scroll;
    } else if (m_phase == kPhase_Scroll) {
        scroll();
        if (m_pLastText) {
            const f32 worldY = m_roll.GetPosition().y + m_pLastText->GetOffset().y;
            if (worldY >= kRestY) {
                const tbVector3 at = m_roll.GetPosition() + m_pLastText->GetOffset();
                m_pLastText->SetFollowTarget(nullptr, 0);
                m_pLastText->SetPosition(at);
                m_phase = kPhase_End;
                m_phaseTime = 0.0f;
                ControllerLight::SetColorAll(ControllerLight::GetDefaultColor(), kCompleteMessageEnvLightPriority);
            }
        }
    } else {
        if (m_phaseTime < kMoveOn) scroll();
        m_phaseTime += s;
        if (m_phaseTime >= kInputFrom && one) {
            bool pressed = false;
            for (const char* button : kCompleteMessageEnvLeaveButtons)
                pressed = pressed || one->ActionPressed(button) != 0.0f;
            if (pressed) Finish();
        }
        if (!m_bDone) {
            if (m_phaseTime >= kFadeFrom && !m_music.IsEmpty()) m_music->SetVolume(GetMusicVolume(m_phaseTime));
            if (m_phaseTime >= kMusicEnds) {
                m_bDone = true;
                m_sound.Stop(kSound_Music, true);
                tbSoundHandle after;
                CompleteMessageEnvPlaySound(m_sound, after, kSound_After, kCompleteMessageEnvSoundScene_Music);
            }
        }
    }
}

void CompleteMessageEnv::Finish() {
    if (tbGameFlow::IsChangingState()) return;
    ++m_finishCount;
    auto* in = new tbGameFlowTransitionFade(kTransition_BlindsOpen, 1.0f, 0.0f);
    auto* out = new tbGameFlowTransitionFade(kTransition_BlindsClose, 3.0f, 1.5f);
    tbGameFlow::ChangeStateWithTransitions(GAMESTATE_MENU_TITLE, in, out);
}
