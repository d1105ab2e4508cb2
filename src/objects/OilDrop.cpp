#include "objects/OilDrop.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "sound/tbSoundComponent.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

int32 OilDrop::s_landingSounds = 0;
f32 OilDrop::s_lastLandingClock = -1.0f;
const void* OilDrop::s_lastLandingScreen = nullptr;

namespace {

const tbVector3 kOilDropHalf(0.8f, 0.8f, 1.0f);
const tbVector3 kOilDropSpriteOffset(0.0f, -0.8f, 0.7f);
const tbVector3 kOilDropLift(0.0f, 0.8f, 0.0f);
constexpr uint32 kOilDropMask = 0x82C7;
constexpr uint32 kOilDropAttackMask = 1;
constexpr uint32 kOilDropOwnHitFlags = 0x4001;
constexpr int32 kOilDropCatcherType = 312;
constexpr f32 kOilDropBelowMargin = 1.0f;
constexpr f32 kOilDropBelowFactor = 1.5f;

constexpr AttackDef kOilDropAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0, nullptr, 0.0f};
constexpr AttackDef kOilDropBattleAttack = {1.0f, 8.0f, {1.0f, 2.75f, 0.0f}, 0, 2, 0.0f, 0.25f, 0, nullptr, 0.0f};

bool OilDropSoundUp() {
    tbSoundManager& sound = tbSoundManager::GetInstance();
    return sound.IsInitialised() && sound.GetSceneCount() > LevelObjectUtil::kSoundScene;
}

}  // namespace

OilDrop::OilDrop(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr), m_state(this) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_OnAreaChange);
    AddComponent(&m_state, false);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pBody =
            tbPhysicsUtils::CreateBoxBody(world, this, tbBoxBodyDef(position, kOilDropHalf).Filter(0, kOilDropMask));
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, kOilDropMask);
        m_pBody->SetGravityScale(0.0f);
        AttachPhysicsComponent(m_pBody, true);
    }
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kOilDropSpriteOffset);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, 0, 0);
    const AttackDef& attack = LevelObjectUtil::IsBattleScreen(env) ? kOilDropBattleAttack : kOilDropAttack;
    m_combat->SetAttack(attack);
    m_combat->SetAttackMask(kOilDropAttackMask);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->GetAttackData().SetTimeout(attack.m_damageTimeout);

    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    SetPosition(position + kOilDropLift);
    if (!(OilDropSoundUp() &&
          tbSoundManager::GetInstance().IsEventPlaying(kSound_Pour, LevelObjectUtil::kSoundScene))) {
        LevelObjectUtil::PlaySound(m_sound, kSound_Pour);
    }
    m_state.ForceState(kState_Falling);
}

OilDrop::~OilDrop() { RemoveComponent(&m_state); }

void OilDrop::AddMaskBit32() {
    if (m_pBody) m_pBody->SetCollisionFilter(0, m_pBody->GetMaskBits() | kMaskBit32);
}

void OilDrop::OnAttackRegistered(CombatCore* other, uint32 flags) {
    if (!(flags & kOilDropOwnHitFlags) || !other) return;
    const tbActor* owner = other->GetOwnerEntity();
    if (owner && owner->GetTypeKey() == kOilDropCatcherType) m_state.SetState(kState_Landed);
}

void OilDrop::PlayOnce(int32 event) {
    // Drops land in bunches: one splash sound for all that land on one frame, and none over
    // one still playing.
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const f32 clock = screen ? screen->GetTime() : 0.0f;
    if (s_lastLandingScreen == screen && s_lastLandingClock == clock) return;
    if (OilDropSoundUp() && tbSoundManager::GetInstance().IsEventPlaying(event, LevelObjectUtil::kSoundScene)) return;
    s_lastLandingScreen = screen;
    s_lastLandingClock = clock;
    ++s_landingSounds;
    LevelObjectUtil::PlaySound(m_sound, event);
}

void OilDrop::OnEnterState() {
    const int32 state = m_state.GetState();
    if (state == kState_Falling) {
        m_pAnim->PlaySequence("magma", -1, 1.0f, false);
        if (m_pBody) m_pBody->SetLinearVelocity(tbVector3(0.0f, -kFallSpeed, 0.0f));
        return;
    }
    if (state != kState_Landed) return;
    if (m_pBody) m_pBody->SetLinearVelocity(tbVector3());
    if (GetEnv()) DebrisEffect::SpawnOilSplash(GetEnv(), GetPosition());
    PlayOnce(kSound_Land);
}

void OilDrop::UpdateState() {
    if (m_state.GetState() == kState_Landed) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    if (m_pBody && m_pBody->IsOnGround()) {
        m_state.SetState(kState_Landed);
        return;
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsBelowView(GetPosition().y, kOilDropBelowMargin, kOilDropBelowFactor, false)) {
        SetFlag(kFlag_DestroyPending);
    }
}
