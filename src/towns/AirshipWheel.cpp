#include "towns/AirshipWheel.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"

namespace {

constexpr int32 kWheelMirroredRight[] = {GAMESTATE_ZVK_AIRSHIP, GAMESTATE_CINEMA_ENDING_FLYBY_START,
                                         GAMESTATE_CHALLENGE_WAMSELZVK, 355};
constexpr f32 kWheelShift = 1.6f;

}  // namespace

AirshipWheel::AirshipWheel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                           int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    bool mirrored = false;
    const f32 shift = GetMirrorShift(tbGameFlow::GetState(), &mirrored);
    if (mirrored) {
        GetTransform().SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        m_layerOffset.x += shift;
    }
    PlayIdle();
}

AirshipWheel::~AirshipWheel() = default;

f32 AirshipWheel::GetMirrorShift(int32 gameState, bool* mirrored) {
    for (int32 state : kWheelMirroredRight) {
        if (state == gameState) {
            if (mirrored) *mirrored = true;
            return kWheelShift;
        }
    }
    const bool bossIntro =
        gameState >= GAMESTATE_ZVK_BOSSINTRO_VUVAVARUV && gameState <= GAMESTATE_ZVK_BOSSINTRO_HESMALIN;
    if (mirrored) *mirrored = bossIntro;
    return bossIntro ? -kWheelShift : 0.0f;
}

void AirshipWheel::PlayIdle() {
    if (m_pAnim) m_pAnim->PlaySequence("idle", -1, 1.0f, true);
}

void AirshipWheel::Update(float dt) { AnimTile::Update(dt); }
