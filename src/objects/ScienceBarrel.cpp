#include "objects/ScienceBarrel.h"

#include <cmath>
#include <string>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr ScienceBarrel::LaunchLooks kScienceBarrelLooks[] = {
    {"openIdle", "launchIntro", "launch"},
    {"downOpenIdle", "downLaunchIntro", "downLaunch"},
    {"horizOpenIdle", "horizLaunchIntro", "horizLaunch"},
    {"horizOpenIdle", "horizLaunchIntro", "horizLaunch"},
};

/// The "dir" values and the way each aims.
struct AimRow {
    const char* name;
    f32 x, y;
};
constexpr AimRow kScienceBarrelAims[] = {
    {"up", 0.0f, 1.0f}, {"down", 0.0f, -1.0f}, {"left", -1.0f, 0.0f}, {"right", 1.0f, 0.0f}};

constexpr f32 kScienceBarrelShiftX = 2.4f;
constexpr f32 kBarrelDepth = 3.5f;
const tbVector3 kCoverOffset(-0.1f, 0.2f, 3.4f);
constexpr f32 kLeftBarrelOffsetX = -0.1f;
/// Within this x reach the barrel shoots straight up or down.
constexpr f32 kStraightReach = 4.8f;
constexpr uint32 kScienceBarrelDefenseMask = 4;
constexpr int32 kAttackType_Ground = 2;
constexpr uint32 kScienceBarrelHit = 33;
constexpr uint32 kScienceBarrelCategory = kPhysCategory_Platform;
constexpr uint32 kScienceBarrelCollisionFlags = 0x180;
constexpr uint32 kScienceBarrelPriority = 5;
const tbVector3 kScienceBarrelFallbackHalf(1.2f, 1.6f, 1.0f);
constexpr f32 kHitWobbleTime = 0.25f, kHitWobbleMagnitude = 35.0f;
constexpr f32 kBreakWobbleTime = 0.4f, kBreakWobbleMagnitude = 50.0f;
constexpr f32 kWobbleScale = 0.04f;
constexpr f32 kIntakeShiftX = 0.05f;
constexpr f32 kBrokenKept = 1.0f;
constexpr uint32 kBrokenKeptSlot = 0;
const tbVector3 kBreakDebrisLift(0.0f, 0.5f, 0.0f);

}  // namespace

const ScienceBarrel::LaunchLooks& ScienceBarrel::GetLooks(uint8 orientation) {
    return kScienceBarrelLooks[orientation < 4 ? orientation : 0];
}

ScienceBarrel::ScienceBarrel(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position - tbVector3(kScienceBarrelShiftX, 0.0f, 0.0f));
    SetCullMode(kCull_OutsideNewArea);
    m_barrel = LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, kBarrelDepth));
    m_cover = LevelObjectUtil::AddSprite(this, kBundle, kCoverOffset);
    m_cover->PlaySequence("coverDamage0", -1, 1.0f, false);
    m_barrel->GetRenderObject().m_stencilMasked = 1;
    m_cover->GetRenderObject().m_stencilMasked = 1;

    // The target: a marker by name, or a direction; a later "dir" wins over "out".
    bool aimed = false;
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env);
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (const char* out = spawnPoint ? spawnPoint->GetProperty("out") : nullptr) {
        if (spawns && spawns->FindMarker(out)) {
            m_target = spawns->GetMarkerPosition(out);
            aimed = true;
        } else {
            tbLog("ScienceBarrel: no marker \"%s\" to shoot at; it aims straight up\n", out);
        }
    }
    if (const char* dir = spawnPoint ? spawnPoint->GetProperty("dir") : nullptr) {
        for (const AimRow& row : kScienceBarrelAims) {
            if (std::string(dir) != row.name) continue;
            m_target = position + tbVector3(row.x, row.y, 0.0f) * kAimReach;
            aimed = true;
        }
    }
    if (aimed) {
        const tbVector3 at = GetPosition();
        if (std::fabs(at.x - m_target.x) <= kStraightReach) {
            m_orientation = m_target.y < at.y ? kOrient_Down : kOrient_Up;
        } else if (m_target.x < at.x) {
            m_orientation = kOrient_Left;
            FaceLeft();
            m_barrel->SetOffset(tbVector3(kLeftBarrelOffsetX, 0.0f, kBarrelDepth));
        } else {
            m_orientation = kOrient_Right;
        }
    } else {
        // Nothing to aim at: straight up, never at the world's origin.
        if (!spawnPoint || !spawnPoint->GetProperty("out")) tbLog("ScienceBarrel: no target; it aims straight up\n");
        m_orientation = kOrient_Up;
        m_target = GetPosition() + tbVector3(0.0f, kAimReach, 0.0f);
    }

    m_combat = new CombatCore(this);
    m_combat->Init(env, m_barrel, kCoverHealth, kScienceBarrelDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_barrel->PlaySequence(GetLooks(m_orientation).openIdle, -1, 1.0f, false);
    if (spawnPoint && spawnPoint->GetKeptValue(kBrokenKeptSlot) == kBrokenKept) {
        m_combat->SetHealth(0.0f);
        m_combat->SetDead(true);
        m_cover->SetVisible(false);
    }

    m_body = LevelObjectUtil::AttachCharacterFromAnim(this, m_barrel, "world_collision", position,
                                                      kScienceBarrelFallbackHalf, kScienceBarrelPriority);
    if (m_body) {
        m_body->SetCollisionFilter(kScienceBarrelCategory, 0);
        m_body->SetCollisionFlags(kScienceBarrelCollisionFlags, 0);
        m_body->m_acceleration = tbVector3();
        // The body stands at the spawn point, the barrel beside it where the hero steps in: the
        // body must not carry the barrel onto itself.
        m_body->SetTargetTransform(nullptr);
    }
    SetPosition(position - tbVector3(kScienceBarrelShiftX, 0.0f, 0.0f));
    AddComponent(m_combat, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_barrelRest = m_barrel->GetOffset();
    m_coverRest = m_cover->GetOffset();
}

ScienceBarrel::~ScienceBarrel() = default;

bool ScienceBarrel::IsOpen() const { return m_combat->GetHealth() <= 0.0f; }

uint32 ScienceBarrel::GetHitFlags(const AttackData& attack) {
    if (attack.GetType() == kAttackType_Ground || m_combat->IsDead()) return 0;
    return kScienceBarrelHit;
}

void ScienceBarrel::Wobble(f32 seconds, f32 magnitude) {
    m_wobbleTime = seconds;
    m_wobble.SetDuration(seconds);
    m_wobble.SetMagnitude(magnitude);
}

void ScienceBarrel::OnDamaged(const AttackData&) {
    Wobble(kHitWobbleTime, kHitWobbleMagnitude);
    m_cover->PlaySequence(m_combat->GetHealth() == 1.0f ? "coverDamage2" : "coverDamage1", -1, 1.0f, false);
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + m_coverRest);
}

void ScienceBarrel::OnKilled(const AttackData&) {
    m_combat->SetDead(true);
    Wobble(kBreakWobbleTime, kBreakWobbleMagnitude);
    m_barrel->PlaySequence(GetLooks(m_orientation).openIdle, -1, 1.0f, false);
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kBrokenKeptSlot, kBrokenKept);
    LevelObjectUtil::PlaySound(m_sound, kSound_CoverBroken);
    m_cover->SetVisible(false);
    DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + m_coverRest + kBreakDebrisLift);
}

void ScienceBarrel::UpdateIntake(f32 dt) {
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    Player* player = screen ? dynamic_cast<Player*>(screen->GetPlayer(0)) : nullptr;
    const LaunchLooks& looks = GetLooks(m_orientation);
    if (m_barrel->IsPlaying(looks.launch)) {
        if (!m_shot && player && m_barrel->GetBoolNode("shoot", false)) {
            m_shot = 1;
            player->LaunchFromBarrel();
            LevelObjectUtil::PlaySound(m_sound, kSound_Shot);
        }
        if (LevelObjectUtil::IsSequenceDone(m_barrel, looks.launch)) {
            m_barrel->PlaySequence(looks.openIdle, -1, 1.0f, false);
            m_shot = 0;
        }
        return;
    }
    if (!IsOpen()) return;
    if (IsLaunchPending()) {
        if (m_introTime > 0.0f) {
            m_introTime -= dt;
            if (m_introTime <= 0.0f) m_barrel->PlaySequence(looks.intro, 1, 1.0f, true);
        }
        if (m_launchTime > 0.0f) {
            m_launchTime -= dt;
            if (m_launchTime <= 0.0f) m_barrel->PlaySequence(looks.launch, 1, 1.0f, true);
        }
        return;
    }
    // A screen without a player has no one to take in.
    if (!player) return;
    const tbVector3 at = GetPosition() + m_barrelRest;
    const tbVector3 p = player->GetPosition();
    if (std::fabs(p.x - at.x) > kIntakeReachX || std::fabs(p.y - at.y) > kIntakeReachY) return;
    if (!player->IsOnGround() || player->GetPlayerState() != 0) return;
    player->SetPosition(tbVector3(at.x - kIntakeShiftX, p.y, p.z), true);
    player->EnterBarrel(m_target);
    if (player->IsFacingLeft() != IsFacingLeft()) player->FlipFacing();
    LevelObjectUtil::PlaySound(m_sound, kSound_Intake);
    m_launchTime = kLaunchDelay;
    m_introTime = kIntroDelay;
}

void ScienceBarrel::Update(float dt) {
    UpdateIntake(dt);
    if (m_wobbleTime > 0.0f) {
        m_wobbleTime -= dt;
        m_wobble.Update(dt);
        if (m_wobbleTime > 0.0f) {
            const tbVector3 shift = m_wobble.GetOffset() * kWobbleScale;
            m_barrel->SetOffset(m_barrelRest + tbVector3(shift.x, shift.y, 0.0f));
            m_cover->SetOffset(m_coverRest + tbVector3(shift.x, shift.y, 0.0f));
        } else {
            m_barrel->SetOffset(m_barrelRest);
            m_cover->SetOffset(m_coverRest);
        }
    }
    tbActor::Update(dt);
}
