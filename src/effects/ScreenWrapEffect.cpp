#include "effects/ScreenWrapEffect.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbVector3.h"
#include "world/tbEnv.h"

void ScreenWrapEffect::Show(tbEnv* screen, const Def& def) {
    if (!screen) return;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPalette, true) : nullptr;
    const struct {
        const char* sequence;
        f32 y, depth, delay, life;
    } edges[] = {{"outro", def.outroY, kOutroDepth, 0.0f, 0.0f},
                 {"intro", def.introY, kIntroDepth, def.introDelay, def.introLife}};
    for (const auto& edge : edges) {
        auto* effect = new AnimEffect(screen, tbVector3(def.x, edge.y, def.z), kBundle, edge.sequence, 0, false);
        effect->SetDepth(edge.depth);
        if (edge.delay > 0.0f) effect->SetDelay(edge.delay);
        if (edge.life > 0.0f) effect->m_lifetime = edge.life;
        if (palette && effect->GetAnim()) effect->GetAnim()->SetOverridePalette(palette);
        screen->AddActor(effect);
    }
}
