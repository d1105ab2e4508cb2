#include "objects/SpinPad.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kSpinPadCategory = kPhysCategory_Platform | kPhysCategory_Spring;
constexpr uint32 kSpinPadMask = kPhysCategory_Player | kPhysCategory_Enemy | kPhysCategory_Presser;

}  // namespace

SpinPad::SpinPad(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position) : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    const tbVector3 centre = position + tbVector3(0.0f, kHalfHeight, 0.0f);
    SetPosition(centre);
    if (spawnPoint && spawnPoint->HasProperty("bounceHeight")) {
        m_bounceSpeed = BounceSpeedFor(spawnPoint->GetPropertyFloat("bounceHeight", 0.0f));
    }
    m_anim = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, 0.5f));
    if (m_anim) m_anim->PlaySequence("idle", -1, 1.0f, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(centre, tbVector3(kHalfWidth, kHalfHeight, 1.0f), world, this, 0.0f,
                                               kSpinPadCategory, kSpinPadMask, true);
        if (m_body) {
            m_body->SetUserIndex(reinterpret_cast<intptr_t>(this));
            AttachPhysicsComponent(m_body, true);
        }
        SetPosition(centre);
    }
    static bool s_told = false;
    tbLogOnce(s_told, "SpinPad: the pad's spin and its launch of heroes are not built; it stands as a slab\n");
}
