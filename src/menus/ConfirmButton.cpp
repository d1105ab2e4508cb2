#include "menus/ConfirmButton.h"

#include "data/tbStringTable.h"
#include "framework/MenuSound.h"
#include "framework/TiledRectAnim.h"
#include "math/tbMathUtil.h"
#include "text/tbRenderObjectFont.h"
#include "text/tbTextComponent.h"

namespace {
constexpr const char* kConfirmButtonFont = "fonts/pressStart_8.fnt";
constexpr int32 kConfirmButtonFrameWidth = 4;
constexpr int32 kConfirmButtonFrameHeight = 2;
constexpr f32 kConfirmButtonFrameDepth = -4.0f;
constexpr uint32 kConfirmButtonLabelAlign = tbRenderObjectFont::kAlign_Centre | tbRenderObjectFont::kAlign_Top;
}  // namespace

ConfirmButton::ConfirmButton(tbRenderPass* pass, f32 x, f32 y, f32 z, const tbStringTable* stringTable, const char* key)
    : m_touchInput(this), m_position(x, y, z) {
    m_frame = new TiledRectAnim(kFrameType);
    m_frame->m_useTileOffsets = true;
    m_frame->SetRenderList(pass);
    m_frame->SetSize(kConfirmButtonFrameWidth, kConfirmButtonFrameHeight, true);
    // The depth is the frame's own, whatever the button's z.
    const tbVector3 centre = m_frame->GetCenterOffset();
    m_frame->SetPosition(x - 4.0f, centre.y + y - 0.8f, kConfirmButtonFrameDepth);
    m_frame->SetVisible(true);
    m_frame->StartGrowRows();
    AddComponent(m_frame, true);

    const char* text = stringTable && stringTable->IsLoaded() && key ? stringTable->GetString(key) : nullptr;
    m_label = new tbTextComponent();
    m_label->Init(tbTextDef(pass, kConfirmButtonFont)
                      .Content(text ? text : (key ? key : ""))
                      .Colour(kWhite)
                      .Align(kConfirmButtonLabelAlign));
    m_label->SetPosition(tbVector3(x - 0.8f, y - 0.4f, z - 5.0f));
    m_label->SetSpacing(0.2f);
    m_label->SetVisible(true);
    AddComponent(m_label, true);

    // The area covers the frame exactly.
    m_touchInput.AddRegion(0, tbVector3(x - 0.8f, y - 0.8f, z), tbVector3(3.2f, 1.6f, 0.0f));
    AddComponent(&m_touchInput, false);
    AddComponent(&m_sound, false);
    m_touchInput.SetEnabled(true);
}

ConfirmButton::~ConfirmButton() {
    RemoveComponent(&m_touchInput);
    RemoveComponent(&m_sound);
}

void ConfirmButton::Update(float dt) { UpdateComponents(dt); }

void ConfirmButton::SetVisible(bool visible) {
    m_visible = visible;
    m_frame->SetVisible(visible);
    m_label->SetVisible(visible);
    m_touchInput.SetEnabled(visible);
}

void ConfirmButton::OnTouchArea(int32) {
    if (!m_visible) return;
    if (!m_pressed && m_pressSound >= 0) MenuSound::Play(m_sound, m_pressSound, MenuSound::kScene_Game);
    m_pressed = true;
    m_frame->SetVisible(false);
    m_label->SetVisible(false);
}
