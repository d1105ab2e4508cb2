#include "effects/ScreenWrapEffect.h"

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "framework/PaletteManager.h"
#include "math/tbVector3.h"
#include "world/tbEnv.h"

void ScreenWrapEffect::Show(tbEnv* screen, f32 x, f32 z, f32 outroY, f32 introY, f32 introDelay, f32 introLife) {
    if (!screen) return;
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(kPalette, true) : nullptr;
    const struct {
        const char* sequence;
        f32 y, depth, delay, life;
    } edges[] = {{"outro", outroY, kOutroDepth, 0.0f, 0.0f}, {"intro", introY, kIntroDepth, introDelay, introLife}};
    for (const auto& edge : edges) {
        auto* effect = new AnimEffect(screen, tbVector3(x, edge.y, z), kBundle, edge.sequence, 0, false);
        effect->SetDepth(edge.depth);
        if (edge.delay > 0.0f) effect->SetDelay(edge.delay);
        if (edge.life > 0.0f) effect->m_lifetime = edge.life;
        if (palette && effect->GetAnim()) effect->GetAnim()->SetOverridePalette(palette);
        screen->AddActor(effect);
    }
}
