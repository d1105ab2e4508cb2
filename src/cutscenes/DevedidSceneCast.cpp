#include "cutscenes/DevedidSceneCast.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CinemaCast.h"
#include "effects/LightningArea.h"
#include "framework/HeroTypeDefs.h"
#include "framework/SaveManager.h"
#include "npc/NPCEntity.h"
#include "objects/AnimTile.h"
#include "world/tbEnv.h"

namespace DevedidSceneCast {

NPCEntity* FindNpc(tbEnv* env, const char* name) {
    NPCEntity* npcs[CinemaCast::kSearchCount];
    const uint32 n = CinemaCast::FindNpcs(env, npcs, CinemaCast::kSearchCount);
    NPCEntity* found = nullptr;
    for (uint32 i = 0; i < n; ++i) {
        if (npcs[i]->IsNamed(name)) found = npcs[i];
    }
    return found;
}

uint32 FindTiles(tbEnv* env, AnimTile** out) {
    if (!env || !out) return 0;
    tbActor* found[kTileSearchCount];
    const uint32 n = env->FindActorsByType(kTileSearchCount, found, kAnimTileKey);
    uint32 tiles = 0;
    for (uint32 i = 0; i < n; ++i) {
        // Only the decor tiles carry the key, but a stray actor of it must not be read as one.
        if (auto* tile = dynamic_cast<AnimTile*>(found[i])) out[tiles++] = tile;
    }
    return tiles;
}

AnimTile* FindTilePlaying(tbEnv* env, const char* sequence) {
    AnimTile* tiles[kTileSearchCount];
    const uint32 n = FindTiles(env, tiles);
    for (uint32 i = 0; i < n; ++i) {
        if (CinemaCast::IsPlaying(tiles[i], sequence)) return tiles[i];
    }
    return nullptr;
}

const tbTexture* HeroPalette() {
    return CinemaCast::Palette(
        HeroTypeDefs::GetPaletteIndex(g_saveSlot.uPlayerType, g_saveSlot.uPlayerArmor, 0, true, -1));
}

void SetFirstStrobe(bool on) {
    LightningArea* area = LightningArea::GetFirst();
    if (!area) return;
    if (on) {
        area->m_flicker = 1;
        return;
    }
    area->SetFlash(false);
    area->m_longFlash = 0;
    area->m_flicker = 0;
}

void SetDepthBias(tbActor* actor, f32 bias) {
    if (tbAnimComponent* anim = CinemaCast::AnimOf(actor)) anim->GetRenderObject().m_drawDepth = bias;
}

}  // namespace DevedidSceneCast
