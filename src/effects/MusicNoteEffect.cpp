#include "effects/MusicNoteEffect.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbMathUtil.h"
#include "render/tbRenderPass.h"

namespace {

constexpr uint32 kMusicNoteEffectFollowPositionScale = 5;
constexpr f32 kShortLife = 0.4f, kLife = 1.2f;
/// One swing of the wave every two of these seconds of remaining life.
constexpr f32 kHalfSwing = 0.33334f;
constexpr f32 kSwing = 2.5f;
constexpr f32 kShortSideSpeed = 10.0f, kShortRise = 2.8f;
constexpr f32 kDrift = 0.8f, kSpeed = 2.5f;

}  // namespace

MusicNoteEffect::MusicNoteEffect(tbEnv* screen, const tbVector3& position, const tbVector3& direction, bool isShort,
                                 int32 palette)
    : tbActor(screen, nullptr), m_dirX(direction.x < 0.0f ? -1.0f : 1.0f), m_life(isShort ? kShortLife : kLife),
      m_short(isShort), m_wavy(palette == kWavyPalette) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_anim = new tbAnimComponent(&passWorld);
    AnimEffect::LoadBundle(m_anim, kBundle);
    m_anim->PlaySequence("Default", -1, 1.0f);
    m_anim->SetFollowTarget(&GetTransform(), kMusicNoteEffectFollowPositionScale);
    m_anim->SetOffset(tbVector3(0.0f, -0.2f, 0.75f));
    if (palette != 0 && PaletteManager::Exists()) {
        if (const tbTexture* texture = PaletteManager::GetInstance()->GetPalette(palette, true)) {
            m_anim->SetOverridePalette(texture);
            m_anim->GetRenderObject().m_palette = texture;
        }
    }
    AddComponent(m_anim, true);
}

void MusicNoteEffect::Update(float dt) {
    const f32 c = std::cos(kPi * m_life / kHalfSwing);
    tbVector3 step;
    if (m_short) {
        step = tbVector3(m_dirX * kShortSideSpeed, kSwing * c + kShortRise, 0.0f);
    } else if (m_wavy) {
        step = tbVector3(kSwing * c + kDrift, kSpeed, 0.0f);
    } else {
        step = tbVector3(kSpeed * m_dirX, kSwing * c + kDrift, 0.0f);
    }
    SetPosition(GetPosition() + step * dt);
    m_life -= dt;
    if (m_life <= 0.0f) SetFlag(kFlag_DestroyPending);
    tbActor::Update(dt);
}
