#include "objects/MovingPlatform.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "scene/tbSpawnPoint.h"

MovingPlatform::MovingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                               const tbVector3& extents, f32 rotation, int32 variant)
    : tbActor(env, spawnPoint), m_variant(variant) {
    SetCullModeFromSpawn();
    if (extents.y < 0.0f) GetTransform().SetScale(tbVector3(1.0f, -1.0f, 1.0f));
    if (variant != 0) {
        static bool s_logged = false;
        tbLogOnce(s_logged, "MovingPlatform: the ghost wall is not built; it stands as a plain platform\n");
    }
    const char* bundle = spawnPoint ? spawnPoint->GetProperty("ANIM") : nullptr;
    m_anim =
        LevelObjectUtil::AddSprite(this, (bundle && *bundle) ? bundle : kBundle, tbVector3(0.0f, 0.0f, kAnimDepth));
    const char* sequence = spawnPoint ? spawnPoint->GetProperty("SEQUENCE") : nullptr;
    m_anim->PlaySequence((sequence && *sequence) ? sequence : "Default", -1, 1.0f, false);
    // The ordinary platform never turns.
    m_rotation = variant == 0 ? 0.0f : rotation;
    SetPosition(position);

    m_body = PlatformUtil::AttachAnimBody(this, m_anim, position, kCategory, 0, "MovingPlatform");
    if (m_body) m_body->SetContactListener(this);

    const bool offsetX = !(spawnPoint && spawnPoint->HasProperty("HALFTILE"));
    EntitySplineParams params;
    params.m_offset =
        tbVector3((offsetX ? kHalfTile : 0.0f) - (m_anim->HasNode("half_x") ? kHalfTile : 0.0f), -kHalfTile, 0.0f);
    m_pathMover = new (std::nothrow) EntitySplineComponent(this, params);
    if (m_pathMover) AddComponent(m_pathMover, true);
}

MovingPlatform::~MovingPlatform() = default;

void MovingPlatform::Update(float dt) { tbActor::Update(dt); }

void MovingPlatform::OnCollision(const tbCollisionContact& contact) { (void)contact; }
