#include "towns/AirshipHatshopWindow.h"

#include "anim/tbAnimComponent.h"
#include "effects/DebrisEffect.h"
#include "objects/LevelObjectUtil.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr f32 kHatshopWindowBroken = 1.0f;
constexpr f32 kHatshopWindowShake = 23.0f, kHatshopWindowShakeTime = 0.6f;
const tbVector3 kHatshopWindowDebrisCentre(4.2f, 4.2f, 0.0f);
const tbVector3 kHatshopWindowDebrisBox(4.8f, 3.2f, 0.0f);

}  // namespace

AirshipHatshopWindow::AirshipHatshopWindow(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                           const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetCullMode(kCull_OutsideActiveNoFlush);
    if (IsBroken() && m_pAnim) m_pAnim->PlaySequence("windowBroken", -1, 1.0f, false);
}

AirshipHatshopWindow::~AirshipHatshopWindow() = default;

bool AirshipHatshopWindow::IsBroken() const {
    return GetSpawnPoint() && GetSpawnPoint()->GetKeptValue(0) == kHatshopWindowBroken;
}

void AirshipHatshopWindow::Shatter() {
    if (IsBroken()) return;
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, kHatshopWindowBroken);
    LevelObjectUtil::ShakeCamera(GetEnv(), kHatshopWindowShake, kHatshopWindowShakeTime);
    if (GetEnv())
        DebrisEffect::SpawnBoxParticles(GetEnv(), GetPosition() + kHatshopWindowDebrisCentre, kHatshopWindowDebrisBox,
                                        1.0f);
    if (m_pAnim) {
        m_pAnim->PlaySequence("windowBroken", -1, 1.0f, false);
        m_pAnim->Update(0.0f);
    }
}
