#include "objects/StatueIronRuzeze.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "framework/PaletteManager.h"
#include "objects/LevelObjectUtil.h"
#include "objects/StatueIronRuzezeHelmet.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kStatueDepth = 4.0f;
constexpr f32 kTowerDepth = 2.9f;
constexpr uint16 kOldPalette = 18, kTowerPalette = 530;
/// The reaper's and the king's campaigns show every statue old.
constexpr uint32 kReaperHero = 2, kKingHero = 3;

/// A scale of 0 in a component (a point written without one) means 1.
tbVector3 UsableScale(const tbVector3& scale) {
    return tbVector3(scale.x == 0.0f ? 1.0f : scale.x, scale.y == 0.0f ? 1.0f : scale.y,
                     scale.z == 0.0f ? 1.0f : scale.z);
}

}  // namespace

uint16 StatueIronRuzeze::PaletteFor(const tbSpawnPoint* spawnPoint) {
    if (spawnPoint && spawnPoint->HasProperty("tower")) return kTowerPalette;
    const uint32 hero = LevelObjectUtil::GetHeroType();
    if ((spawnPoint && spawnPoint->HasProperty("old")) || hero == kReaperHero || hero == kKingHero) return kOldPalette;
    return 0;
}

f32 StatueIronRuzeze::DepthFor(const tbSpawnPoint* spawnPoint, f32 normal) {
    return spawnPoint && spawnPoint->HasProperty("tower") ? kTowerDepth : normal;
}

StatueIronRuzeze::StatueIronRuzeze(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                   const tbVector3& scale)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    const tbVector3 s = UsableScale(scale);
    GetTransform().SetScale(s);
    SetPosition(s.x < 0.0f ? position + tbVector3(kLeftShift, 0.0f, 0.0f) : position);
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, DepthFor(spawnPoint, kStatueDepth)));
    m_anim->PlaySequence("headOff", -1, 1.0f, false);
    if (const uint16 palette = PaletteFor(spawnPoint); palette != 0 && PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, false);
    const bool dizadi = spawnPoint && spawnPoint->HasProperty("dizadiK");
    if (dizadi) m_anim->SetVisible(false);

    // The helmet and its treasure are still there until the helmet is destroyed.
    if (spawnPoint && spawnPoint->GetFlag()) {
        tbVector3 at = GetPosition() + m_anim->GetNodePosition("helmet_point");
        if (dizadi) at.y += kDizadiHelmetLift;
        auto* helmet = new StatueIronRuzezeHelmet(env, spawnPoint, at, s);
        helmet->SetCullMode(GetCullMode());
        env->AddActor(helmet);
        m_helmet = helmet;
    }
}
