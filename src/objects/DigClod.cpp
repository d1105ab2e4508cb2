#include "objects/DigClod.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/DebrisEffect.h"
#include "effects/LightningFlashComponent.h"
#include "framework/gkEnv.h"
#include "objects/DigMoney.h"
#include "objects/DigObject.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/RirozudoPickup.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBackShift = -0.8f;
constexpr f32 kDigClodRaise = 0.3f;
constexpr tbVector3 kDigClodHalfSize(1.0f, 1.0f, 1.0f);
constexpr tbVector3 kDigClodSpriteOffset(0.0f, -1.0f, 3.0f);
/// Pieces and money come from the clod's foot.
constexpr tbVector3 kFoot(0.0f, 1.0f, 0.0f);
constexpr uint32 kSlowdownCurve = 1;

using DigClodAttack = DigObject::AttackKind;

/// The attacks that still strike a clod when they carry the light or blast hit flags.
bool StrikesThroughFlags(int32 type) {
    switch (type) {
        case DigClodAttack::kAttack_Swing:
        case DigClodAttack::kAttack_Item:
        case DigClodAttack::kAttack_Thrown:
        case DigClodAttack::kAttack_Thrust:
        case DigClodAttack::kAttack_SpinningDrop:
        case DigClodAttack::kAttack_Bomb:
        case DigClodAttack::kAttack_Wave:
        case DigClodAttack::kAttack_CapeShot: return true;
        default: return false;
    }
}

}  // namespace

uint32 DigClod::ReadMoney(const tbSpawnPoint* point) {
    if (!point || !point->HasProperty("MONEYDROP")) return uint32(g_digClodMoney);
    const int32 money = point->GetPropertyInt("MONEYDROP", g_digClodMoney);
    if (money < 0 || money > kMaxMoney) {
        tbLog("DigClod: MONEYDROP %d lies outside 0 to %d; the clod pays %d\n", money, kMaxMoney,
              money < 0 ? 0 : kMaxMoney);
        return money < 0 ? 0u : uint32(kMaxMoney);
    }
    return uint32(money);
}

DigClod::DigClod(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Stuck);
    if (scale.x < 0.0f) FaceLeft();
    m_money = ReadMoney(spawnPoint);
    if (spawnPoint) {
        if (spawnPoint->HasProperty("LAUNCH_X")) m_launch.x = spawnPoint->GetPropertyFloat("LAUNCH_X", kLaunchX);
        if (spawnPoint->HasProperty("LAUNCH_Y")) m_launch.y = spawnPoint->GetPropertyFloat("LAUNCH_Y", kLaunchY);
        if (spawnPoint->HasProperty("WATERSPURT")) m_kind = kKind_Water;
    }
    SetPosition(position + tbVector3(ApplyFacing(kBackShift), kDigClodRaise, 0.0f));

    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pPhysics = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(GetPosition(), kDigClodHalfSize));
        if (m_pPhysics) {
            m_pPhysics->SetUnitMass();
            m_pPhysics->SetGravityScale(0.0f);
            m_pPhysics->SetCollisionFilter(0, 0);
            AttachPhysicsComponent(m_pPhysics, true);
        }
    } else {
        tbLog("DigClod: no physics world on its screen; the clod stays where it is\n");
    }

    m_pAnim = LevelObjectUtil::AddSprite(this, m_kind == kKind_Water ? kWaterBundle : kBundle, kDigClodSpriteOffset);
    m_lightning = new LightningFlashComponent(this);
    m_lightning->SetTargets(this, m_pAnim, nullptr);
    AddComponent(m_lightning, true);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        m_pWater = new WaterListener(screen, this, m_pPhysics, kDigClodHalfSize, WaterListener::kOption_None);
        AddComponent(m_pWater, true);
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, kHealth, kDefenseMask, 0);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

DigClod::~DigClod() { RemoveComponent(&m_state); }

void DigClod::SetBodyVelocity(f32 x, f32 y) {
    if (m_pPhysics) m_pPhysics->SetLinearVelocity(tbVector3(x, y, 0.0f));
}

bool DigClod::IsInWater() const { return m_pWater && m_pWater->IsInWater(); }

void DigClod::Launch(const tbVector3& velocity) {
    m_launch = velocity;
    m_kind = kKind_Launched;
    SetBodyVelocity(ApplyFacing(velocity.x), velocity.y);
    m_state.SetState(kState_KnockedLoose);
}

uint32 DigClod::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    const int32 state = m_state.GetState();
    if (state == kState_KnockedLoose) return 0;
    if (attack.HasFlags(kHitFlag_Light | kHitFlag_Blast) && !StrikesThroughFlags(type)) return 0;
    if (type == DigClodAttack::kAttack_LanternFlame) return 0;
    if (attack.HasFlags(kHitFlag_Rapid)) {
        if (m_hitCooldown > 0.0f) return 0;
        m_hitCooldown = kHitCooldown;
    }
    if (type == DigClodAttack::kAttack_BlinkSlash && state == kState_Stuck) return 0;
    return type == DigClodAttack::kAttack_DashSlash ? kAnswer_DashSlash : kAnswer_Hit;
}

void DigClod::PrepareHit(AttackData& attack) { attack.SetDamage(1.0f); }

void DigClod::OnDamaged(const AttackData& attack) {
    if (attack.GetType() == DigClodAttack::kAttack_DashSlash) {
        m_state.SetState(kState_BrokenUp);
        return;
    }
    if (m_state.GetState() != kState_Stuck) return;
    if (attack.GetType() == DigClodAttack::kAttack_ShoulderBash) {
        m_launch.x *= kBashFar;
        m_launch.y *= kBashHigh;
    }
    SetBodyVelocity(ApplyFacing(m_launch.x), m_launch.y);
    m_state.SetState(kState_KnockedLoose);
}

void DigClod::OnKilled(const AttackData& attack) {
    // Controller rumble (hit flag 0x1000000) has no device on this platform.
    (void)attack;
    m_state.SetState(kState_Broken);
}

void DigClod::UpdateState() {
    const f32 dt = GetDeltaTime();
    if (m_hitCooldown > 0.0f) m_hitCooldown -= dt;
    switch (m_state.GetState()) {
        case kState_Stuck:
            if (m_state.GetTimeInState() > kGlintTime) {
                m_state.SetState(kState_Stuck, true);
            } else if ((m_pAnim->IsPlaying("glimmer") && LevelObjectUtil::IsSequenceDone(m_pAnim, "glimmer")) ||
                       (m_pAnim->IsPlaying("spurt") && LevelObjectUtil::IsSequenceDone(m_pAnim, "spurt"))) {
                m_state.SetState(kState_Stuck, true);
            }
            break;
        case kState_KnockedLoose: m_state.SetState(kState_Flying); break;
        case kState_Flying: {
            if (!m_pPhysics) break;
            m_slowdown.Update(dt);
            tbVector3 v = m_pPhysics->GetLinearVelocity();
            if (!m_slowdown.IsDone() && v.x != 0.0f) v.x = (1.0f - m_slowdown.m_value) * ApplyFacing(m_launch.x);
            if (m_pPhysics->IsOnGround()) {
                if (!m_landed) {
                    LevelObjectUtil::PlaySound(m_sound, kSound_Land);
                    m_landed = 1;
                }
                v.x = 0.0f;
            }
            if (IsInWater() && v.y < kMinWaterFall) v.y = kMinWaterFall;
            m_pPhysics->SetLinearVelocity(v);
            break;
        }
        default: break;
    }
}

void DigClod::OnEnterState() {
    const tbVector3 foot = GetPosition() - kFoot;
    switch (m_state.GetState()) {
        case kState_Stuck:
            if (m_pAnim->IsPlaying("stuck")) {
                if (m_kind == kKind_Gold) m_pAnim->PlaySequence("glimmer", 1, 1.0f, true);
                if (m_kind == kKind_Water) m_pAnim->PlaySequence("spurt", 1, 1.0f, true);
            } else {
                m_pAnim->PlaySequence("stuck", -1, 1.0f, false);
            }
            break;
        case kState_KnockedLoose:
            LevelObjectUtil::PlaySound(m_sound, kSound_Break);
            m_pAnim->PlaySequence("rock", -1, 1.0f, false);
            if (m_pPhysics) {
                m_pPhysics->SetCollisionFilter(0, kFlyingMask);
                m_pPhysics->SetGravityScale(kFlyingGravity);
            }
            if (m_kind != kKind_Launched) DebrisEffect::SpawnDigClodHalves(GetEnv(), foot, ApplyFacing(1.0f));
            // A clod knocked loose never comes back.
            if (tbSpawnPoint* point = GetSpawnPoint()) {
                point->SetFlag(false);
                point->MarkRemoved();
                ClearSpawnPoint();
            }
            m_slowdown.Start(kSlowdownCurve, kSlowdownTime);
            break;
        case kState_Flying: m_pAnim->PlaySequence("rock", -1, 1.0f, false); break;
        case kState_BrokenUp:
            DebrisEffect::SpawnDigClodHalves(GetEnv(), foot, ApplyFacing(1.0f));
            Break(true);
            break;
        case kState_Broken: Break(false); break;
        default: break;
    }
}

void DigClod::Break(bool upward) {
    LevelObjectUtil::PlaySound(m_sound, kSound_Break);
    const tbVector3 foot = GetPosition() - kFoot;
    if (m_kind != kKind_Water) {
        const tbVector3 direction = upward ? tbVector3(0.0f, kBrokenUpSpeed, 0.0f) : tbVector3();
        RirozudoPickup::DropMoney(GetEnv(), GemDropDef(foot, m_money).Velocity(direction));
    }
    DebrisEffect::SpawnSpread(
        GetEnv(),
        DebrisSpreadDef(foot, DigObject::kDirtCount).Rise(DigObject::kDirtSpeedMin, DigObject::kDirtSpeedMax));
    SetFlag(kFlag_DestroyPending);
}
