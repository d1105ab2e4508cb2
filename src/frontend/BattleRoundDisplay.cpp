#include "frontend/BattleRoundDisplay.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "data/tbStringTable.h"
#include "framework/MenuAnim.h"
#include "render/tbCamera.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "system/tbPlatform.h"
#include "text/tbTextComponent.h"

namespace {
constexpr const char* kRoundDisplayFont = "fonts/pressStart_8.fnt";
constexpr const char* kRoundDisplayBundle = "cards/carder.anb";
constexpr const char* kRoundDisplaySequence = "roundPlate";
constexpr uint32 kRoundDisplayLabelAlign = 9, kRoundDisplayNumberAlign = 10;
constexpr f32 kRoundDisplaySpacing = 0.3f;
}  // namespace

BattleRoundDisplay::BattleRoundDisplay(const tbStringTable* strings) : m_strings(strings), m_state(this) {
    AddComponent(&m_carrier, false);
    // Korean and Chinese texts sit 0.1 closer together, one language's 0.1 further apart.
    const int32 language = tbPlatform::GetInstance().GetLanguage();
    const f32 shift = (language >= 9 && language <= 11) ? -0.1f : (language == 2 ? 0.1f : 0.0f);
    auto text = [&](const char* s, uint32 align, const tbVector3& at) {
        tbTextComponent* t = new tbTextComponent();
        t->Init(tbTextDef(&passMenu, kRoundDisplayFont).Content(s).Colour(kStyleColor).Align(align));
        t->SetSpacing(kRoundDisplaySpacing);
        t->SetFollowTarget(&m_carrier, tbTransformFollowerComponent::kFollow_Position);
        t->SetOffset(at);
        AddComponent(t, true);
        return t;
    };
    m_label = text(String("battle_round"), kRoundDisplayLabelAlign, tbVector3(-3.5f, -0.8f + shift, -13.0f));
    m_number = text("", kRoundDisplayNumberAlign, tbVector3(3.2f, -1.5f - shift, -13.0f));
    m_plate = new tbAnimComponent(&passMenu);
    if (MenuAnim::Load(m_plate, kRoundDisplayBundle) && m_plate->CanPlaySequence(kRoundDisplaySequence))
        m_plate->PlaySequence(kRoundDisplaySequence, -1, 1.0f, true);
    m_plate->SetFollowTarget(&m_carrier, tbTransformFollowerComponent::kFollow_Position);
    m_plate->SetOffset(tbVector3(0.0f, 0.2f, -12.8f));
    AddComponent(m_plate, true);
    m_from = m_to = m_offset = ScreenRest() + tbVector3(0.0f, kSlideHeight, 0.0f);
    m_state.SetState(kState_Hidden);
    SetVisible(false);
    Place();
}

BattleRoundDisplay::~BattleRoundDisplay() { RemoveComponent(&m_carrier); }

const char* BattleRoundDisplay::String(const char* key) const {
    const char* s = m_strings && m_strings->IsLoaded() ? m_strings->GetString(key) : nullptr;
    return s ? s : key;
}

tbVector3 BattleRoundDisplay::ScreenRest() {
    tbVector3 offset;
    if (tbRenderDevice::Exists()) tbRenderDevice::GetInstance()->GetScreenOffset(&offset);
    return offset + tbVector3(0.0f, kRestHeight, 0.0f);
}

void BattleRoundDisplay::Show(int32 round, int32 style) {
    char number[32];
    std::snprintf(number, sizeof(number), String("battle_roundnum"), round + 1);
    m_number->SetText(number);
    const uint32 colour = style == 1 ? kStyleOneColor : kStyleColor;
    m_label->SetColor(colour);
    m_number->SetColor(colour);
    m_holdTime = kHoldTime;
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : GetState();
    if (state == kState_Hidden || state == kState_Rising) m_state.SetState(kState_Dropping);
}

void BattleRoundDisplay::Hide() {
    const int32 state = m_state.IsStatePending() ? m_state.GetPendingState() : GetState();
    if (state == kState_Dropping || state == kState_Holding) m_state.SetState(kState_Rising);
}

void BattleRoundDisplay::SetVisible(bool visible) {
    m_visible = visible;
    m_label->SetVisible(visible);
    m_number->SetVisible(visible);
    m_plate->SetVisible(visible);
}

void BattleRoundDisplay::OnEnterState() {
    switch (GetState()) {
        case kState_Dropping:
            SetVisible(true);
            m_to = ScreenRest();
            m_from = m_to + tbVector3(0.0f, kSlideHeight, 0.0f);
            m_tween.Start(kTweenCurve_InQuad, kSlideTime);
            break;
        case kState_Rising:
            m_from = ScreenRest();
            m_to = m_from + tbVector3(0.0f, kSlideHeight, 0.0f);
            m_tween.Start(kTweenCurve_InQuad, kSlideTime);
            break;
        case kState_Hidden: SetVisible(false); break;
        default: break;
    }
}

void BattleRoundDisplay::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    switch (GetState()) {
        case kState_Dropping:
        case kState_Rising:
            m_tween.Update(dt);
            m_offset = m_from + (m_to - m_from) * m_tween.m_value;
            if (m_tween.m_value >= 1.0f)
                m_state.SetState(GetState() == kState_Dropping ? kState_Holding : kState_Hidden);
            break;
        case kState_Holding:
            if (m_state.GetTimeInState() >= m_holdTime) m_state.SetState(kState_Rising);
            break;
        default: break;
    }
}

void BattleRoundDisplay::Place() {
    // The plate rides with the first listed pass's camera.
    tbVector3 base;
    const tbRenderPass* pass = tbRenderPass::GetFirstListed();
    const tbCamera* camera = pass ? pass->GetCamera(0) : nullptr;
    if (camera) camera->GetPosition(&base);
    m_carrier.SetPosition(base + m_offset);
}

void BattleRoundDisplay::Update(float dt) {
    // The state runs first so that the pieces follow this frame's place.
    m_state.Update(dt);
    Place();
    UpdateComponents(dt);
}
