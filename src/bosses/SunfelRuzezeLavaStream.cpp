#include "bosses/SunfelRuzezeLavaStream.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeBoss.h"
#include "combat/AttackShape.h"
#include "framework/PaletteManager.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"

const AttackDef SunfelRuzezeLavaStream::kStreamAttack = {1.0f,    25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0,
                                                         nullptr, 0.0f};

namespace {

const tbTexture* LavaStreamPalette() {
    if (const SunfelRuzezeBoss* boss = SunfelRuzezeBoss::GetInstance()) return boss->GetPalette();
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(SunfelRuzezeBoss::kPalette, true)
                                    : nullptr;
}

tbAnimComponent* LavaStreamPiece(tbActor* owner, const char* sequence, const tbVector3& offset) {
    tbAnimComponent* piece = LevelObjectUtil::AddSprite(owner, SunfelRuzezeLavaStream::kBundle, offset);
    if (!piece) return nullptr;
    piece->PlaySequence(sequence, -1, 1.0f, false);
    piece->SetVisible(false);
    return piece;
}

}  // namespace

SunfelRuzezeLavaStream::SunfelRuzezeLavaStream(tbEnv* env, int32 flag, int32 count)
    : tbActor(env, nullptr), m_combat(this) {
    SetCullMode(kCull_Never);
    m_count = count != 0 ? count : (flag ? 9 : 8);
    if (m_count > kMaxPieces) m_count = kMaxPieces;
    if (m_count < 0) m_count = 0;
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
    m_bottom = LavaStreamPiece(this, "bottom", tbVector3(0.1f, 1.12f, 1.8f));
    for (int32 i = 0; i < m_count; ++i) {
        m_middle[i] = LavaStreamPiece(this, "middle", tbVector3(0.1f, 1.12f + kPieceHeight * f32(i), 1.9f));
    }
    m_top = LavaStreamPiece(this, "top", tbVector3(0.1f, 1.12f + kPieceHeight * f32(m_count) - 1.2f, -0.85f));
    RefreshPalette();

    AddComponent(&m_combat, false);
    m_combat.Init(env, m_bottom, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    if (AttackShape* shape = m_combat.GetAttackShape()) {
        m_attackBox = new tbShape(GetPosition(), 1.0f, 1.0f, 1.0f);
        shape->SetBox(m_attackBox, 0);
        // The column's box is the stream's own: following the bottom piece would rebuild it
        // from that sprite's node in every actor update and leave only the foot burning.
        shape->SetAnimation(nullptr);
    }
    AttackDef attack = kStreamAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(0);
}

void SunfelRuzezeLavaStream::ForEachPiece(void (*fn)(tbAnimComponent*, const void*), const void* arg) {
    if (m_bottom) fn(m_bottom, arg);
    for (int32 i = 0; i < m_count; ++i) {
        if (m_middle[i]) fn(m_middle[i], arg);
    }
    if (m_top) fn(m_top, arg);
}

void SunfelRuzezeLavaStream::SetActive(bool on) {
    m_active = on ? 1 : 0;
    m_combat.SetAttackMask(on ? 1 : 0);
    ForEachPiece([](tbAnimComponent* piece, const void* shown) { piece->SetVisible(*static_cast<const bool*>(shown)); },
                 &on);
}

void SunfelRuzezeLavaStream::RefreshPalette() {
    const tbTexture* palette = LavaStreamPalette();
    ForEachPiece(
        [](tbAnimComponent* piece, const void* p) { piece->SetOverridePalette(static_cast<const tbTexture*>(p)); },
        palette);
}

void SunfelRuzezeLavaStream::Update(float dt) {
    if (m_attackBox) {
        const tbVector3 p = GetPosition();
        m_attackBox->SetFromCorners(tbVector3(p.x - kBoxHalfWidth, p.y, p.z - kBoxHalfDepth),
                                    tbVector3(p.x + kBoxHalfWidth, p.y + kBoxHeight, p.z + kBoxHalfDepth));
    }
    tbActor::Update(dt);
}
