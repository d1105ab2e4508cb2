#include "enemies/GryphonEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "combat/AttackData.h"
#include "effects/ParticlePresets.h"
#include "enemies/GryphonProjectile.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kGryphonEnemyHalfSize{0.8f, 0.8f, 1.0f};
constexpr uint32 kGryphonEnemyCategory = kPhysCategory_Enemy, kGryphonEnemyMask = kPhysMask_Solid;
constexpr f32 kGryphonEnemyHealth = 8.0f, kGryphonEnemyKingHealth = 5.0f;
constexpr uint32 kGryphonEnemyDefenseMask = 2, kGryphonEnemyAttackMask = 1;
constexpr uint32 kGryphonEnemyFlags = 0x401C;
constexpr f32 kGryphonEnemyTile = 1.6f;
constexpr f32 kDefaultWindCap = 20.0f, kDefaultWindPower = 100.0f;
/// How far behind itself the wind box starts.
constexpr f32 kWindBack = 4.0f;
constexpr f32 kGryphonEnemyDeathFlash = 1.8f;
// Its exploding death: item type 3 at the end and a box 3 x 2 either way of 5 bursts.
constexpr int32 kGryphonEnemyDeathDrop = 3;
constexpr f32 kGryphonEnemyDeathHalfWidth = 3.0f, kGryphonEnemyDeathHalfHeight = 2.0f;
constexpr f32 kGryphonEnemyDeathBursts = 5.0f, kGryphonEnemyDeathInterval = 1.0f;
constexpr f32 kHeartThrow = 0.5f;
constexpr f32 kScratchTime = 0.8f;
constexpr f32 kTimerTolerance = 1e-5f;
constexpr int32 kFlapLoops = 4;
constexpr int32 kDirection_Right = 1, kDirection_Left = 3;
constexpr int32 kGryphonEnemyAttack_Thrust = 4, kGryphonEnemyAttack_King1 = 34, kGryphonEnemyAttack_KingDown = 40;
constexpr uint32 kAttackFlag_Special = 0x400;
constexpr uint32 kGryphonEnemyHit_Bounce = 6, kGryphonEnemyHit_Armoured = 0x80000A,
                 kGryphonEnemyHit_KingMark = 0x800000;
enum GryphonEnemySound : int32 {
    kGryphonEnemySound_Fireball = 223,
    kGryphonEnemySound_Roar = 225,
    kGryphonEnemySound_Scratch = 222,
    kGryphonEnemySound_Die = 224,
    kGryphonEnemySound_DieJapanese = 141,
    kGryphonEnemySound_Flap = 797,
};

}  // namespace

GryphonEnemy::GryphonEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_credits = spawnPoint && spawnPoint->HasProperty("credits");
    m_state.SetState(kGryphonState_Start);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -0.8f, 2.0f));
    if (spawnPoint && spawnPoint->HasProperty("DARK")) {
        SetPalette(kDarkPaletteIndex);
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kDarkPaletteIndex, true));
    }
    const uint32 hero = g_saveSlot.uPlayerType;
    m_altCampaign = hero == kPlayerType_Devedid || hero == kPlayerType_Zova;
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(world, this,
                                                tbBoxBodyDef(position, kGryphonEnemyHalfSize)
                                                    .Gravity(1.0f)
                                                    .Filter(kGryphonEnemyCategory, kGryphonEnemyMask));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            m_pBody->SetContactListener(this);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    m_combat.Init(env, anim, hero == kPlayerType_Zova ? kGryphonEnemyKingHealth : kGryphonEnemyHealth,
                  kGryphonEnemyDefenseMask, kGryphonEnemyAttackMask);
    SetTouchAttack(false);
    SetEnemyFlags(kGryphonEnemyFlags);
    InitPhysics();
    if (m_altCampaign) {
        if (spawnPoint) {
            m_wind.m_maxSpeed = spawnPoint->GetPropertyFloat("WIND_VELCAP", kDefaultWindCap);
            m_wind.m_strength = spawnPoint->GetPropertyFloat("WIND_POWER", kDefaultWindPower);
            if (spawnPoint->HasProperty("WIND_DISTANCE")) {
                m_windDistance = spawnPoint->GetPropertyFloat("WIND_DISTANCE", 0.0f) * kGryphonEnemyTile;
            }
        } else {
            m_wind.m_maxSpeed = kDefaultWindCap;
            m_wind.m_strength = kDefaultWindPower;
        }
        AddComponent(&m_wind, false);
        const f32 half = std::fabs(m_windDistance) * 0.5f;
        m_windEffect = ParticlePresets::GustSparkles(env, half, half);
        if (m_windEffect) {
            m_windEffect->SetEmitting(false);
            AddComponent(m_windEffect, true);
        }
    }
    if (scale.x < 0.0f) FaceLeft();
    // The wind blows the way the gryphon finally faces: away from it, over the box ahead.
    m_wind.m_direction = tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f);
}

GryphonEnemy::~GryphonEnemy() {
    m_wind.SetActive(false);
    if (m_altCampaign) RemoveComponent(&m_wind);
}

bool GryphonEnemy::CanSpawnHeart(f32* direction, tbVector3* position, int32 reason) {
    (void)position;
    (void)reason;
    if (direction) *direction = ApplyFacing(1.0f) * kHeartThrow;
    return true;
}

tbShape GryphonEnemy::GetWindArea() const {
    const f32 d = std::fabs(m_windDistance);
    const tbVector3 p = GetPosition();
    tbShape area;
    if (IsFacingRight()) {
        area.SetFromCorners(tbVector3(p.x - kWindBack, p.y - d, p.z), tbVector3(p.x + d, p.y + d, p.z));
    } else {
        area.SetFromCorners(tbVector3(p.x - d + kWindBack, p.y - d, p.z), tbVector3(p.x + kWindBack, p.y + d, p.z));
    }
    return area;
}

uint32 GryphonEnemy::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    const int32 type = attack.GetType();
    const bool special = attack.HasFlags(kAttackFlag_Special);
    if ((type == kGryphonEnemyAttack_Thrust || type == kGryphonEnemyAttack_KingDown) && !special)
        return kGryphonEnemyHit_Bounce;
    const tbVector3 origin = attack.GetOrigin(), p = GetPosition();
    // From above it is open only behind: its beak and claws guard the side it faces.
    const bool behind = IsFacingRight() ? origin.x <= p.x : origin.x >= p.x;
    if ((origin.y >= p.y + kAboveHeight && behind) || special) {
        uint32 flags = EnemyEntity::GetHitFlags(attack);
        if (type == kGryphonEnemyAttack_King1) flags |= kGryphonEnemyHit_KingMark;
        return flags;
    }
    return kGryphonEnemyHit_Armoured;
}

void GryphonEnemy::ChooseNextMove() {
    if (m_altCampaign) {
        m_state.SetState(m_lastAttack == kGryphonState_Fire ? kGryphonState_Flap : kGryphonState_Fire);
        return;
    }
    tbVector3 v;
    PlayerUtil::OffsetFromNearestPlayer(&v, GetPosition());
    if (IsFacingRight()) v.x = -v.x;
    const bool swipe = m_lastAttack != kGryphonState_Swipe && v.x >= kSwipeNear && v.x < kSwipeFar;
    m_state.SetState(swipe ? kGryphonState_Swipe : kGryphonState_Fire);
}

void GryphonEnemy::UpdateFire(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    bool open = false;
    for (const FireWindow& w : kFireWindows) open = open || (t > w.from && t < w.to);
    if (!open) return;
    m_fireTimer -= dt;
    // A fifteenth of a second is four frames: the rounding of four float steps must not hold
    // the next fireball to a fifth.
    if (m_fireTimer > kTimerTolerance) return;
    m_fireTimer = kFireInterval;
    if (m_fireballCount == 0 || m_fireballCount == 5) PlaySound(kGryphonEnemySound_Fireball);
    ++m_fireballCount;
    const tbVector3 at = GetPosition() + m_pAnim->GetNodePosition("fireball_point");
    const int32 mode = m_altCampaign ? GryphonProjectile::kMode_WaveUp : GryphonProjectile::kMode_WaveDown;
    GetEnv()->AddActor(new GryphonProjectile(GetEnv(), at, MakeFacingVector(1.0f, 0.0f), mode));
}

void GryphonEnemy::UpdateFlap() {
    if (m_pAnim->HasFrameChanged() && m_pAnim->GetBoolNode("sound", false)) PlaySound(kGryphonEnemySound_Flap);
    if (m_pAnim->GetLoopsRemaining() != 0) return;
    if (m_pAnim->IsPlaying("flap")) {
        m_pAnim->PlaySequence("flapEnd", 1, 1.0f, true);
    } else {
        m_state.SetState(kGryphonState_Idle);
    }
}

void GryphonEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kGryphonState_Start: m_pAnim->PlaySequence("idle", m_credits ? -1 : 1, 1.0f, false); break;
        case kGryphonState_Idle:
            m_pAnim->PlaySequence("idle", (m_altCampaign && m_lastAttack == kGryphonState_Fire) ? 1 : 2, 1.0f, true);
            break;
        case kGryphonState_Fire:
            PlaySound(kGryphonEnemySound_Roar);
            m_pAnim->PlaySequence("mouthOpen", -1, 1.0f, true);
            m_lastAttack = kGryphonState_Fire;
            m_fireTimer = 0.0f;
            m_fireballCount = 0;
            break;
        case kGryphonState_Swipe:
            m_pAnim->PlaySequence("swipe", 1, 1.0f, true);
            m_lastAttack = kGryphonState_Swipe;
            break;
        case kGryphonState_Flap: {
            m_pAnim->PlaySequence("flap", kFlapLoops, 1.0f, true);
            m_lastAttack = kGryphonState_Flap;
            const tbShape area = GetWindArea();
            m_wind.SetArea(area);
            m_wind.SetActive(true);
            PlaySound(kGryphonEnemySound_Flap);
            if (m_windEffect) {
                const tbVector3 centre = area.GetMin() * 0.5f + area.GetMax() * 0.5f;
                const f32 quarter = area.GetSize().x * 0.25f;
                const tbVector3 at(centre.x + ApplyFacing(quarter), centre.y, GetPosition().z + 0.0001f);
                m_windEffect->SetEffectOffset(at - GetPosition());
                ParticlePresets::SetVelocity(m_windEffect, m_wind.m_direction * m_wind.m_maxSpeed,
                                             IsFacingRight() ? kDirection_Right : kDirection_Left,
                                             ApplyFacing(quarter));
                m_windEffect->SetEmitting(true);
            }
            break;
        }
        case kState_Death:
            m_pAnim->PlaySequence("mouthOpen", -1, 1.0f);
            StartExplodingDeath({kGryphonEnemyDeathFlash, 0.0f, kGryphonEnemyDeathDrop, kGryphonEnemyDeathHalfWidth,
                                 kGryphonEnemyDeathHalfHeight, kGryphonEnemyDeathBursts, kGryphonEnemyDeathInterval});
            PlaySound(g_sessionManager.IsJapanese() ? kGryphonEnemySound_DieJapanese : kGryphonEnemySound_Die);
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void GryphonEnemy::UpdateState() {
    switch (m_state.GetState()) {
        case kGryphonState_Start:
        case kGryphonState_Idle:
            if (m_pAnim->GetLoopsRemaining() == 0 && m_pAnim->IsPlaying("idle")) ChooseNextMove();
            break;
        case kGryphonState_Fire:
            UpdateFire(m_state.GetDeltaTime());
            if (m_state.GetTimeInState() >= kFireTime) m_state.SetState(kGryphonState_Idle);
            break;
        case kGryphonState_Swipe:
            if (m_state.PassedTime(kScratchTime)) PlaySound(kGryphonEnemySound_Scratch);
            if (m_pAnim->HasFinished("swipe")) m_state.SetState(kGryphonState_Idle);
            break;
        case kGryphonState_Flap: UpdateFlap(); break;
        case kState_Death:
            if (GetHurtFlashTime() <= 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void GryphonEnemy::OnExitState() {
    // Runs after the switch: the state left is the previous one.
    if (m_state.GetPreviousState() == kGryphonState_Flap) {
        m_wind.SetActive(false);
        if (m_windEffect) m_windEffect->SetEmitting(false);
    }
    EnemyEntity::OnExitState();
}
