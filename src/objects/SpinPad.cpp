#include "objects/SpinPad.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "player/EntitySplineComponent.h"
#include "player/EntitySplineParams.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"

namespace {

constexpr uint32 kSpinPadCategory = kPhysCategory_Platform | kPhysCategory_Spring;
/// A moving pad in a versus battle is also soft ground.
constexpr uint32 kSpinPadBattleCategory = kPhysCategory_Soft;
/// What bounces the pad when it lands on it: players and pressers.
constexpr uint32 kSpinPadLanders = kPhysCategory_Presser | kPhysCategory_Player;
constexpr f32 kSpinPadBodyShiftX = 0.8f;
constexpr f32 kPadDepth = 3.0f, kPropellerDepth = 3.01f;
constexpr f32 kFromAboveNormal = -0.5f;
constexpr f32 kSinceBounceCap = 10.0f;
constexpr f32 kBounceVolume = 0.8f;
constexpr f32 kStruckSpeed = 2.0f;
constexpr uint32 kSpinPadPriority = 5;
constexpr uint32 kSpinPadDefenseMask = 4, kSpinPadAttackMask = 4;
constexpr int32 kPathReverse = 2;
constexpr f32 kPathOffsetY = 0.8f;

int32 s_spinPadSerial = 0;

}  // namespace

SpinPad::SpinPad(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this), m_lightning(this), m_propellerLightning(this) {
    SetTypeKey(kTypeKey);
    SetCullModeFromSpawn();
    m_serial = s_spinPadSerial++;
    m_hasPath = spawnPoint && spawnPoint->HasProperty("PATH") ? 1 : 0;
    SetPosition(position);
    m_anim = LevelObjectUtil::AddSprite(this, m_hasPath ? kMovingBundle : kBundle, tbVector3(0.0f, 0.0f, kPadDepth));
    m_anim->PlaySequence("idle", -1, 1.0f, false);
    if (m_hasPath) {
        m_propeller = LevelObjectUtil::AddSprite(this, kMovingBundle, tbVector3(0.0f, 0.0f, kPropellerDepth));
        m_propeller->PlaySequence("propellerSpin", -1, 1.0f, false);
        m_propeller->SetVisible(true);
    }

    const tbVector3 bodyAt = position - tbVector3(kSpinPadBodyShiftX, 0.0f, 0.0f);
    m_body = LevelObjectUtil::AttachCharacterFromAnim(this, m_anim, "world_collision", bodyAt,
                                                      tbVector3(kHalfWidth, kHalfHeight, 1.0f), kSpinPadPriority);
    if (m_body) {
        uint32 category = kSpinPadCategory;
        if (m_hasPath && LevelObjectUtil::IsBattleScreen(env)) category |= kSpinPadBattleCategory;
        m_body->SetContactListener(this);
        m_body->SetUserIndex(reinterpret_cast<intptr_t>(this));
        m_body->SetCollisionFilter(category, kSpinPadLanders | kPhysCategory_Enemy);
        m_body->m_acceleration = tbVector3();
    }

    m_lightning.SetTargets(this, m_anim);
    AddComponent(&m_lightning, false);
    if (m_propeller) {
        m_propellerLightning.SetTargets(this, m_propeller);
        AddComponent(&m_propellerLightning, false);
    }
    m_combat = new CombatCore(this);
    m_combat->Init(env, m_anim, 1.0f, kSpinPadDefenseMask, kSpinPadAttackMask);
    m_combat->SetOwnerEntity(this);
    AddComponent(m_combat, true);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_startPosition = GetPosition();
    if (spawnPoint) m_bounceSpeed = BounceSpeedFor(spawnPoint->GetPropertyFloat("bounceHeight", 0.0f));

    if (m_hasPath) {
        EntitySplineParams params;
        params.m_loopMode = kPathReverse;
        params.m_offset = tbVector3(0.0f, kPathOffsetY, 0.0f);
        m_pathMover = new (std::nothrow) EntitySplineComponent(this, params);
        if (m_pathMover) AddComponent(m_pathMover, true);
    }
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle, true);
}

SpinPad::~SpinPad() {
    RemoveComponent(&m_state);
    RemoveComponent(&m_propellerLightning);
    RemoveComponent(&m_lightning);
}

void SpinPad::OnCollision(const tbCollisionContact& contact) {
    if (!contact.other) return;
    const uint32 category = contact.otherShape.GetCategoryBits();
    // A dying hero falling onto the pad is not thrown back up; only a hero can be dying.
    if (category & kPhysCategory_Player) {
        const Player* player = dynamic_cast<const Player*>(contact.other->GetOwner());
        if (player && player->IsInDeathState()) return;
    }
    if (contact.normal.y >= kFromAboveNormal) return;
    if (category & kSpinPadLanders) Land();
}

void SpinPad::Land() {
    const int32 state = m_state.GetState();
    m_state.SetState(kState_Bounce, state == kState_Bounce || state == kState_Struck);
}

void SpinPad::OnDamaged(const AttackData&) { m_state.SetState(kState_Struck, true); }

void SpinPad::OnKilled(const AttackData& attack) {
    // The pad cannot be broken: a full hit only makes it flinch.
    m_combat->SetHealth(1.0f);
    OnDamaged(attack);
}

void SpinPad::UpdateState() {
    if (m_sinceBounce <= kSinceBounceCap) m_sinceBounce += m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if ((state == kState_Bounce || state == kState_Struck) && LevelObjectUtil::IsSequenceDone(m_anim, "depress"))
        m_state.SetState(kState_Idle);
}

void SpinPad::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle: m_anim->PlaySequence("idle", -1, 1.0f, false); break;
        case kState_Bounce:
            m_anim->PlaySequence("depress", 1, 1.0f, true);
            if (m_sinceBounce > kSoundGap) LevelObjectUtil::PlaySound(m_sound, kSound_Bounce, kBounceVolume);
            m_sinceBounce = 0.0f;
            break;
        case kState_Struck: m_anim->PlaySequence("depress", 1, kStruckSpeed, true); break;
        default: break;
    }
}
