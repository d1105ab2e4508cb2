#include "enemies/Barnacle.h"

#include <cstdlib>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "enemies/BarnacleProjectile.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kBarnacleSpriteOffset(0.0f, 0.0f, 2.0f);
constexpr uint32 kBarnacleWaterCategory = kPhysCategory_Water;
constexpr f32 kBarnacleWaterProbe = 0.5f;
/// A hanging barnacle sits this far above its placed point beyond its body's half height.
constexpr f32 kCeilingLift = 2.54f;
constexpr f32 kMouthRaise = 0.2f, kHangingMouthDrop = 0.4f;
constexpr f32 kHangingWaterFactor = -0.08f, kHangingDryFactor = -0.48f;
constexpr f32 kCentreSpread = 0.5f;
enum BarnacleSound : int32 { kBarnacleSound_Throw = 197 };

/// The "SHOTDIR" texts: the start index and whether it stays there.
struct ShotDirRow {
    const char* text;
    int32 dir;
    bool fixed;
};
constexpr ShotDirRow kShotDirs[] = {
    {"LEFT", Barnacle::kDir_Left, true},           {"RIGHT", Barnacle::kDir_Right, true},
    {"CENTER", Barnacle::kDir_Centre, true},       {"START_TWO", Barnacle::kDir_Right, false},
    {"START_THREE", Barnacle::kDir_Centre, false},
};

f32 BarnacleReadFloat(const tbSpawnPoint* point, const char* key, f32 value) {
    const char* text = point->GetProperty(key);
    return text ? f32(std::atof(text)) : value;
}

}  // namespace

Barnacle::Barnacle(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    if (spawnPoint) {
        if (const char* dir = spawnPoint->GetProperty("SHOTDIR")) {
            for (const ShotDirRow& row : kShotDirs) {
                if (std::strcmp(dir, row.text) == 0) {
                    m_shotDir = row.dir;
                    m_fixedDir = row.fixed;
                }
            }
        }
        m_inOrder = spawnPoint->HasProperty("IN_ORDER");
        m_reverse = spawnPoint->HasProperty("REVERSE");
        m_shotTime = BarnacleReadFloat(spawnPoint, "TIME", m_shotTime);
        m_timeOffset = BarnacleReadFloat(spawnPoint, "TIME_OFFSET", m_timeOffset);
        m_triggerRangeX = BarnacleReadFloat(spawnPoint, "TRIGGER_RANGE_X", m_triggerRangeX);
        m_shotVelX = BarnacleReadFloat(spawnPoint, "VEL_X", m_shotVelX);
        m_shotVelY = BarnacleReadFloat(spawnPoint, "VEL_Y", m_shotVelY);
    }
    m_state.SetState(kBarnacle_Closed);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, kBarnacleSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f, true);
    MakeCharacter(position, nullptr, 0.0f, 0, 0);
    m_combat.Init(env, anim, 2.0f, 2, 1);
    SetTouchAttack(false);
    InitPhysics();
    if (scale.y < 0.0f) {
        FlipVertical();
        const f32 halfHeight = m_pBody ? m_pBody->GetHalfExtents().y : 0.0f;
        SetPosition(GetPosition() + tbVector3(0.0f, halfHeight + kCeilingLift, 0.0f));
        anim->SetOffset(tbVector3(0.0f, halfHeight, kBarnacleSpriteOffset.z));
    }
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_inWater =
            world->QueryShape(tbShape(GetPosition(), kBarnacleWaterProbe, kBarnacleWaterProbe, kBarnacleWaterProbe),
                              kBarnacleWaterCategory, 0, false, 0);
    }
}

Barnacle::~Barnacle() = default;

uint32 Barnacle::GetHitFlags(const AttackData& attack) { return EnemyEntity::GetHitFlags(attack); }

tbVector3 Barnacle::ShotVelocity(int32 dir) const {
    tbVector3 v(0.0f, m_inWater ? m_shotVelY : kDryShotSpeedY, 0.0f);
    if (IsUpsideDown()) v.y = m_shotVelY * (m_inWater ? kHangingWaterFactor : kHangingDryFactor);
    const int32 right = m_inOrder ? kDir_Centre : kDir_Right;
    if (dir == kDir_Left) {
        v.x = -m_shotVelX;
    } else if (dir == right) {
        v.x = m_shotVelX;
    } else {
        v.x = tbRandom::Range(-kCentreSpread, kCentreSpread);
    }
    return v;
}

int32 Barnacle::TakeShotDir() {
    const int32 dir = m_shotDir;
    if (!m_fixedDir) {
        m_shotDir += m_reverse ? -1 : 1;
        if (m_shotDir < 0) m_shotDir = kDirCount - 1;
        if (m_shotDir >= kDirCount) m_shotDir = 0;
    }
    return dir;
}

void Barnacle::Shoot() {
    m_pAnim->PlaySequence("open", -1, 1.0f, false);
    tbVector3 at = GetPosition() + tbVector3(0.0f, kMouthRaise, 0.0f);
    if (IsUpsideDown()) at.y -= kHangingMouthDrop;
    const tbVector3 velocity = ShotVelocity(TakeShotDir());
    PlaySound(kBarnacleSound_Throw);
    if (tbEnv* env = GetEnv()) env->AddActor(new BarnacleProjectile(env, at, velocity, m_inWater));
}

void Barnacle::OnEnterState() {
    switch (m_state.GetState()) {
        case kBarnacle_Closed:
            SetVelocity(tbVector3());
            m_pAnim->PlaySequence("idle", -1, 1.0f, false);
            break;
        case kBarnacle_Open: Shoot(); break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Barnacle::UpdateState() {
    switch (m_state.GetState()) {
        case kBarnacle_Closed:
            if (m_state.GetTimeInState() > m_shotTime - m_timeOffset &&
                (m_triggerRangeX <= 0.0f || IsAnyPlayerNear(m_triggerRangeX, false))) {
                m_timeOffset = 0.0f;
                m_state.SetState(kBarnacle_Open);
            }
            break;
        case kBarnacle_Open:
            if (m_state.GetTimeInState() > kOpenTime) m_state.SetState(kBarnacle_Closed);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
