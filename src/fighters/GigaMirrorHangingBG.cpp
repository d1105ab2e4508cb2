#include "fighters/GigaMirrorHangingBG.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "player/Player.h"

GigaMirrorHangingBG::GigaMirrorHangingBG(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                         const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex), m_state(this) {
    if (!spawnPoint) tbLog("GigaMirrorHangingBG: made without a spawn point; it sways with no tile of its own\n");
    SetPosition(position);
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
}

GigaMirrorHangingBG::~GigaMirrorHangingBG() { RemoveComponent(&m_state); }

void GigaMirrorHangingBG::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    tbAnimComponent* anim = GetAnim();
    const gkEnv* screen = GetGameplayScreen();
    if (anim && screen) {
        const tbVector3 at = GetPosition() + anim->GetOffset();
        const tbVector3 half = anim->GetFrameSize() * (0.5f * kPixelsToUnits);
        const tbShape box(tbVector3(at.x, at.y, 0.0f), half.x, half.y, 1.0f);
        for (int32 i = 0; i < screen->GetPlayerCount(); ++i) {
            gkEnvPlayer* entry = screen->GetPlayer(i);
            const auto* player = entry ? dynamic_cast<const Player*>(entry->GetActor()) : nullptr;
            if (!player || player->IsExitingStage()) continue;
            if (box.Overlaps2D(player->GetBodyShape())) m_touchTime = kSwingTime;
        }
    }
    if (m_touchTime > 0.0f) {
        m_rate = kSwingRate;
        m_touchTime -= dt;
    } else {
        m_touchTime = 0.0f;
        m_rate = kSwayRate;
    }
    if (anim) anim->SetSpeed(m_rate);
}
