#include "menus/SliderMenuObject.h"

#include "anim/tbAnimComponent.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "framework/SaveRecord.h"
#include "math/tbMathUtil.h"
#include "menus/SliderMenuAction.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformComponent.h"
#include "sound/tbSoundManager.h"
#include "sound/tbSoundScene.h"
#include "text/tbTextComponent.h"
#include "ui/tbMenuManager.h"

namespace {
constexpr const char* kSliderMenuObjectFont = "fonts/pressStart_8.fnt";
constexpr const char* kSliderMenuObjectCursorBundle = "menus/cursors.anb";
constexpr uint32 kSliderMenuObjectLabelAlign = 17;
constexpr f32 kBackX[SliderMenuObject::kBackCount] = {18.01f, 19.61f, 21.21f};
constexpr f32 kRowHalfHeight = 0.5f;
constexpr const char* kLabels[] = {" ", "audio_sound_volume", "audio_music_volume"};

void SetSceneVolume(int32 scene, f32 volume) {
    tbSoundManager& manager = tbSoundManager::GetInstance();
    if (!manager.IsInitialised() || scene >= manager.GetSceneCount()) return;
    if (tbSoundScene* s = manager.GetScene(scene)) s->SetVolume(volume);
}
}  // namespace

SliderMenuObject::SliderMenuObject(tbMenuManager* menu, uint32 actionId, f32 x, f32 y, f32 z, int32 kind)
    : m_kind(kind) {
    SetId(actionId);
    tbRenderPass* pass = menu && menu->GetRenderPass() ? menu->GetRenderPass() : &passMenu;
    m_action = new SliderMenuAction(menu, actionId, this);
    const f32* saved = SavedVolume();
    m_action->m_value = saved ? *saved : 1.0f;
    AddComponent(m_action, true);

    m_transform = new tbTransformComponent();
    m_transform->SetPosition(tbVector3(x, y, z));
    AddComponent(m_transform, true);

    const int32 labelIndex = kind >= kKind_None && kind <= kKind_Music ? kind : kKind_None;
    const char* key = kLabels[labelIndex];
    const char* text = labelIndex != kKind_None && menu ? menu->GetText(key) : nullptr;
    m_label = new tbTextComponent();
    m_label->Init(tbTextDef(pass, kSliderMenuObjectFont)
                      .Content(text ? text : key)
                      .Colour(kWhite)
                      .Align(kSliderMenuObjectLabelAlign));
    m_label->GetRenderObject().SetPixelSnap(true);
    m_label->SetFollowTarget(m_transform, tbTransformFollowerComponent::kFollow_Position);
    m_label->SetPosition(tbVector3(x, y, z));
    AddComponent(m_label, true);
    m_label->Relayout();
    const f32 below = -m_label->GetLineHeight();

    for (int32 i = 0; i < kBackCount; ++i) {
        tbAnimComponent* back = new tbAnimComponent(pass);
        if (MenuAnim::Load(back, kSliderMenuObjectCursorBundle)) back->PlaySequence("slider_back", -1, 1.0f, false);
        back->SetFollowTarget(m_transform, tbTransformFollowerComponent::kFollow_Position);
        back->SetOffset(tbVector3(kBackX[i], below, 0.0f));
        AddComponent(back, true);
        m_backs[i] = back;
    }
    m_knob = new tbAnimComponent(pass);
    if (MenuAnim::Load(m_knob, kSliderMenuObjectCursorBundle)) m_knob->PlaySequence("slider", -1, 1.0f, false);
    m_knob->SetFollowTarget(m_transform, tbTransformFollowerComponent::kFollow_Position);
    m_knob->SetOffset(tbVector3(kKnobX, below, 0.0f));
    AddComponent(m_knob, true);
    AddComponent(&m_sound, false);
}

SliderMenuObject::~SliderMenuObject() { RemoveComponent(&m_sound); }

f32* SliderMenuObject::SavedVolume() const {
    if (m_kind == kKind_Sound) return &g_saveRecord.fVolumeSfx;
    if (m_kind == kKind_Music) return &g_saveRecord.fVolumeMusic;
    return nullptr;
}

void SliderMenuObject::GetCursorPlacement(tbVector3* offset, tbVector3* halfSize) const {
    // The knob at full travel stands furthest right; the bar's segments may end past it.
    f32 right = m_label ? m_label->GetTextWidth() : 0.0f;
    auto reach = [&right](const tbAnimComponent* anim, f32 x) {
        if (!anim) return;
        const f32 edge = x + (anim->GetFrameCenter().x + anim->GetFrameWidth() * 0.5f) * kPixelsToUnits;
        if (edge > right) right = edge;
    };
    for (int32 i = 0; i < kBackCount; ++i) reach(m_backs[i], kBackX[i]);
    reach(m_knob, kKnobX + kKnobTravel);
    const f32 halfWidth = right * 0.5f;
    // The label is drawn from its left edge down from its top, as an option row's is.
    *offset = tbVector3(halfWidth, -kRowHalfHeight, 0.0f);
    *halfSize = tbVector3(halfWidth, kRowHalfHeight, 0.0f);
}

f32 SliderMenuObject::GetValue() const { return m_action->m_value; }

void SliderMenuObject::Update(float) {
    const f32 range = m_action->m_maximum - m_action->m_minimum;
    const f32 fraction = range > 0.0f ? (m_action->m_value - m_action->m_minimum) / range : 0.0f;
    tbVector3 offset = m_knob->GetOffset();
    offset.x = kKnobX + kKnobTravel * fraction;
    m_knob->SetOffset(offset);

    f32* saved = SavedVolume();
    if (!saved) return;
    // A stored volume stays within 0..1 whatever range the action was given.
    const f32 value = Clamp01(m_action->m_value);
    if (value == *saved) return;
    *saved = value;
    if (m_kind == kKind_Sound) MenuSound::Play(m_sound, kSoundPreview, MenuSound::kScene_Interface);
    ApplyVolume(m_kind, value);
}

void SliderMenuObject::ReloadFromSave() {
    const f32* saved = SavedVolume();
    if (!saved) return;
    m_action->m_value = Clamp01(*saved);
    ApplyVolume(m_kind, m_action->m_value);
}

void SliderMenuObject::ApplyVolume(int32 kind, f32 volume) {
    if (kind == kKind_Sound) {
        SetSceneVolume(0, volume);
        SetSceneVolume(1, volume);
    } else if (kind == kKind_Music) {
        SetSceneVolume(2, volume);
    }
}
