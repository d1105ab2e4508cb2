#include "cards/CardRoundPlate.h"

#include "anim/tbAnimComponent.h"
#include "cards/CardGameManager.h"
#include "cards/CardGameCard.h"
#include "data/tbStringTable.h"
#include "framework/MenuAnim.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kRoundBundle = "cards/carder.anb";
constexpr const char* kRoundFont = "fonts/pressStart_8.fnt";
constexpr uint32 kRoundColour[2] = {0xFFFCC038u, 0xFF0038FCu};
const tbVector3 kNumberOffset(3.2f, -1.5f, -6.5f);
const tbVector3 kRoundPlateOffset(0.0f, 0.2f, -6.3f);

tbVector3 RoundScreenBase() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset + tbVector3(0.0f, 12.0f, 0.0f);
}

}  // namespace

CardRoundPlate::CardRoundPlate(const tbStringTable* strings, const tbGameCamera* camera)
    : m_strings(strings), m_camera(camera), m_state(this) {
    AddComponent(&m_state, false);
    const auto makeText = [&](uint32 align) {
        tbTextComponent* text = new tbTextComponent();
        text->Init(tbTextDef(&passWorld, kRoundFont).Content(" ").Colour(kRoundColour[0]).Align(align));
        text->SetSpacing(0.3f);
        AddComponent(text, true);
        return text;
    };
    m_word = makeText(tbRenderObjectFont::kAlign_Left | tbRenderObjectFont::kAlign_Middle);
    m_number = makeText(tbRenderObjectFont::kAlign_Right | tbRenderObjectFont::kAlign_Middle);
    m_plate = MenuAnim::Make(&passWorld, kRoundBundle, "roundPlate", tbVector3());
    AddComponent(m_plate, true);
    RefreshRoundPlate();
    SetRoundPlateVisible(false);
    m_current = RoundScreenBase() + tbVector3(0.0f, 4.0f, 0.0f);
    m_state.SetState(kState_Hidden, true);
    PlaceLayers();
}

CardRoundPlate::~CardRoundPlate() { RemoveComponent(&m_state); }

tbVector3 CardRoundPlate::WordOffset() const {
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const bool low = language == kLanguage_Korean || language == kLanguage_ChineseSimplified ||
                     language == kLanguage_ChineseTraditional;
    return tbVector3(-3.5f, low ? -0.9f : -0.8f, -6.5f);
}

void CardRoundPlate::SetRound(int32 round, int32 player) {
    m_round = round;
    m_number->SetTextF("%i", round + 1);
    MenuAnim::SetPalette(m_plate, player == 0 ? CardGameCard::kPaletteSide0 : CardGameCard::kPaletteSide1);
    const uint32 colour = kRoundColour[player == 0 ? 0 : 1];
    m_word->SetColor(colour);
    m_number->SetColor(colour);
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
    if (state == kState_Leaving || state == kState_Hidden) m_state.SetState(kState_Coming);
    m_hold = kHold;
}

void CardRoundPlate::HurryRound() {
    if (m_state.GetState() == kState_Shown) {
        const f32 soon = m_state.GetTimeInState() + 0.4f;
        if (m_hold > soon) m_hold = soon;
    } else {
        m_hold = 0.6f;
    }
}

void CardRoundPlate::SetRoundPlateVisible(bool show) {
    m_visible = show;
    m_word->SetVisible(show);
    m_number->SetVisible(show);
    m_plate->SetVisible(show);
}

void CardRoundPlate::RefreshRoundPlate() {
    const char* word = m_strings && m_strings->IsLoaded() ? m_strings->GetString("card_round") : nullptr;
    m_word->SetText(word ? word : "card_round");
    m_number->SetTextF("%i", m_round + 1);
    m_word->Relayout();
    m_number->Relayout();
}

void CardRoundPlate::OnEnterState() {
    const tbVector3 base = RoundScreenBase();
    switch (m_state.GetState()) {
        case kState_Coming:
            m_slide.Start(kTweenCurve_InQuad, 0.3f);
            SetRoundPlateVisible(true);
            m_from = base + tbVector3(0.0f, 4.0f, 0.0f);
            m_to = base;
            m_hold = kHold;
            break;
        case kState_Leaving:
            m_slide.Start(kTweenCurve_InQuad, 0.3f);
            m_from = base;
            m_to = base + tbVector3(0.0f, 4.0f, 0.0f);
            m_hold = kHold;
            break;
        case kState_Hidden: SetRoundPlateVisible(false); break;
        default: break;
    }
}

void CardRoundPlate::UpdateState() {
    const int32 state = m_state.GetState();
    if (state == kState_Coming || state == kState_Leaving) {
        m_slide.Update(m_state.GetDeltaTime());
        m_current = m_from + (m_to - m_from) * m_slide.m_value;
        if (m_slide.IsDone()) m_state.SetState(state == kState_Coming ? kState_Shown : kState_Hidden);
    } else if (state == kState_Shown && m_state.GetTimeInState() > m_hold) {
        m_state.SetState(kState_Leaving);
    }
}

void CardRoundPlate::PlaceLayers() {
    // It comes down from the view's top edge, which a zoomed-out board view lifts.
    const tbVector3 base = (m_camera ? m_camera->GetPosition() : tbVector3()) + m_current +
                           tbVector3(0.0f, CardGameManager::ViewEdgeDrop(m_camera), 0.0f);
    m_word->SetPosition(base + WordOffset());
    m_number->SetPosition(base + kNumberOffset);
    m_plate->SetPosition(base + kRoundPlateOffset);
}

void CardRoundPlate::Update(float dt) {
    UpdateComponents(dt);
    PlaceLayers();
}
