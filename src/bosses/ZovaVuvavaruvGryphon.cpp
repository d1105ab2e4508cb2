#include "bosses/ZovaVuvavaruvGryphon.h"

#include <algorithm>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatFlags.h"
#include "effects/ExplodingDeath.h"
#include "enemies/GryphonProjectile.h"
#include "framework/SessionManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"

using G = ZovaVuvavaruvGryphon;

namespace {

constexpr int32 kVuvGryphonSound_Fly = 817, kVuvGryphonSound_Spit = 197;
constexpr int32 kVuvGryphonSound_Death = 224, kVuvGryphonSound_DeathJapanese = 141;
constexpr uint16 kVuvGryphonPalette = 22;
constexpr uint32 kVuvGryphonEnemyFlags = 0x401C;
constexpr uint32 kVuvGryphonDefenseMask = 2, kVuvGryphonAttackMask = 1;
constexpr uint32 kVuvGryphonBounceIgnoreFlag = 0x400;
// A bounce both pushes the hero back off the gryphon and hurts it: without the damage bit the
// gryphon could never be brought down.
constexpr uint32 kVuvGryphonHitFlags = kHitFlag_Damage | kHitFlag_Protection | kHitFlag_Recoil;
constexpr f32 kVuvGryphonFirstShot = 0.05f, kVuvGryphonShotGap = 0.4f;
constexpr f32 kVuvGryphonShootPose = 1.0f / 3.0f, kVuvGryphonFlyPose = 5.0f / 6.0f;
constexpr f32 kVuvGryphonHurtFlash = 1.8f;
constexpr f32 kVuvGryphonFleeRise = -12.0f, kVuvGryphonFleeMaxRise = 9.0f;
const tbVector3 kVuvGryphonSpriteOffset(0.0f, -0.8f, -0.5f);
const tbVector3 kVuvGryphonBodyHalf(0.8f, 0.8f, 0.0f);
const tbVector3 kVuvGryphonStartRaise(0.0f, 4.0f, 0.0f);

bool IsVuvGryphonBounce(int32 type) { return type == 4 || type == 40; }

}  // namespace

G::ZovaVuvavaruvGryphon(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, f32 facing)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    m_state.SetState(kState_Pass);
    const tbVector3 start = GetCameraPosition() + kVuvGryphonStartRaise;
    SetPosition(start);
    SetCullMode(kCull_OnAreaChange);
    SetPalette(kVuvGryphonPalette);

    tbAnimComponent* anim = MakeSprite(kBundle, kVuvGryphonSpriteOffset);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(start, kVuvGryphonBodyHalf));
        if (m_pBody) {
            m_pBody->SetUnitMass();
            m_pBody->SetGravityScale(0.0f);
            m_pBody->SetCollisionFilter(0, 0);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    m_combat.Init(env, anim, kHealth, kVuvGryphonDefenseMask, kVuvGryphonAttackMask);
    SetTouchAttack(false);
    SetEnemyFlags(kVuvGryphonEnemyFlags);
    InitPhysics();
    if (facing < 0.0f) FaceLeft();
}

G::~ZovaVuvavaruvGryphon() = default;

void ZovaVuvavaruvGryphon::StartEscort(uint32 index) {
    m_escortIndex = index;
    m_state.SetState(kState_Escort);
}

void ZovaVuvavaruvGryphon::StartFlee() { m_state.SetState(kState_Flee); }

uint32 ZovaVuvavaruvGryphon::HitFlagsFor(int32 type, bool ignoreFlag) {
    return IsVuvGryphonBounce(type) && !ignoreFlag ? kVuvGryphonHitFlags : 0u;
}

uint32 ZovaVuvavaruvGryphon::GetHitFlags(const AttackData& attack) {
    if (m_combat.IsDead()) return 0;
    return HitFlagsFor(attack.GetType(), attack.HasFlags(kVuvGryphonBounceIgnoreFlag));
}

void ZovaVuvavaruvGryphon::PlaceAt(const tbVector3& p) {
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void ZovaVuvavaruvGryphon::Play(const char* name, int32 loops) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, 1.0f, false);
}

void ZovaVuvavaruvGryphon::Select(const char* name) {
    if (m_pAnim) m_pAnim->SetSequenceByName(name);
}

void ZovaVuvavaruvGryphon::EnterEntry(f32 y) {
    const tbVector3 camera = GetCameraPosition();
    PlaceAt(tbVector3(camera.x - ApplyFacing(kEntryDistance), y, camera.z));
    if (m_pBody) m_pBody->SetVelocityX(ApplyFacing(kFlySpeed));
    if (m_pAnim) m_pAnim->SetVisible(true);
    Play("fly", -1);
    PlaySound(kVuvGryphonSound_Fly);
    m_shotTimer = kVuvGryphonFirstShot;
    m_shotCount = 0;
}

void ZovaVuvavaruvGryphon::SpitFireball() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbVector3 at = GetPosition();
    if (m_pAnim) at += m_pAnim->GetNodePosition("fireball_point");
    auto* ball = new (std::nothrow) GryphonProjectile(env, at, tbVector3(ApplyFacing(1.0f), 0.0f, 0.0f), kFireballKind);
    if (ball) env->AddActor(ball);
}

void ZovaVuvavaruvGryphon::OnEnterState() {
    switch (GetState()) {
        case kState_Pass:
            FaceScreenCenter();
            EnterEntry(GetPosition().y);
            break;
        case kState_Hidden:
            if (m_pAnim) m_pAnim->SetVisible(false);
            if (m_pBody) m_pBody->SetVelocityX(0.0f);
            break;
        case kState_Escort: {
            m_combat.SetAttackEnabled(false);
            m_combat.SetDefenseMask(0);
            EnterEntry(GetCameraPosition().y - (2.0f * f32(m_escortIndex) + kEscortDrop));
            if (m_escortIndex == 0 && m_pAnim) {
                tbVector3 o = m_pAnim->GetOffset();
                o.z = -0.4f;
                m_pAnim->SetOffset(o);
            }
            break;
        }
        case kState_Flee:
            if (m_pBody) m_pBody->SetVelocityY(kVuvGryphonFleeRise);
            break;
        case kState_Killed: {
            Play("mouthOpen", -1);
            EnemyEntity::ExplodingDeathDef def;
            def.seconds = kVuvGryphonHurtFlash;
            def.dropKind = 3;
            def.halfWidth = 3.0f;
            def.halfHeight = 2.0f;
            def.count = 5.0f;
            def.interval = 1.0f;
            ExplodingDeath* death = StartExplodingDeath(def);
            if (death && (GetDeathFlags() & kDeath_BonusMoney)) death->EnableLootDrop();
            PlaySound(g_sessionManager.IsJapanese() ? kVuvGryphonSound_DeathJapanese : kVuvGryphonSound_Death);
            break;
        }
        default: break;
    }
}

void ZovaVuvavaruvGryphon::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Pass:
            m_shotTimer -= dt;
            if (m_shotTimer <= 0.0f && m_shotCount < kShotsPerPass) {
                Select("flyShoot");
                SpitFireball();
                PlaySound(kVuvGryphonSound_Spit);
                ++m_shotCount;
                m_shotTimer = kVuvGryphonShotGap;
            } else if (m_shotTimer <= kVuvGryphonShootPose && m_shotCount < kShotsPerPass) {
                Select("flyShoot");
            } else if (m_shotTimer <= kVuvGryphonFlyPose && m_pAnim && m_pAnim->IsPlaying("flyShoot")) {
                Select("fly");
            }
            if (t >= kPassTime) m_state.SetState(kState_Hidden);
            break;
        case kState_Hidden:
            if (m_bossDefeated) {
                SetFlag(kFlag_DestroyPending);
            } else if (t >= kHiddenTime) {
                m_state.SetState(kState_Pass);
            }
            break;
        case kState_Escort: break;
        case kState_Flee:
            if (m_pBody) {
                const f32 p1 = m_state.GetProgress(0.7f, 0.0f), p2 = m_state.GetProgress(0.4f, 0.0f);
                m_pBody->SetVelocityX(ApplyFacing(28.0f * (0.2f + 0.8f * p1)));
                const f32 vy = m_pBody->GetLinearVelocity().y + (15.0f + 25.0f * p2) * dt;
                m_pBody->SetVelocityY(std::min(vy, kVuvGryphonFleeMaxRise));
            }
            break;
        case kState_Killed:
            if (GetHurtFlashTime() <= 0.0f) SetFlag(kFlag_DestroyPending);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
