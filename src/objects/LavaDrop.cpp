#include "objects/LavaDrop.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kLavaDropHalf(0.75f, 0.75f, 1.0f);
const tbVector3 kLavaDropSpriteOffset(0.0f, -0.75f, 0.7f);
constexpr uint32 kLavaDropPriority = 5;
constexpr uint32 kLavaDropDefenseMask = 4;
constexpr uint32 kLavaDropFallingAttackMask = 1;
constexpr int32 kLavaDropAttack_Slash = 5, kLavaDropAttack_LanternFlame = 32;
constexpr AttackDef kDropAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0, nullptr, 0.0f};

}  // namespace

LavaDrop::LavaDrop(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 variant)
    : tbActor(env, spawnPoint), m_state(this), m_variant(variant != 0 ? 1 : 0) {
    SetTypeKey(kTypeKey);
    AddComponent(&m_state, false);
    const tbVector3 at = position + tbVector3(0.0f, kLavaDropHalf.y, 0.0f);
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kLavaDropSpriteOffset);
    m_pAnim->PlaySequence("drip", 1, 1.0f, true);
    if (m_variant && PaletteManager::Exists()) {
        m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kVariantPalette, true));
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(
            world, this,
            tbCharacterBodyDef(at - tbVector3(0.0f, kLavaDropHalf.y, 0.0f), kLavaDropHalf).Priority(kLavaDropPriority));
        if (m_pBody) {
            m_pBody->SetCollisionFilter(0, kMask);
            m_pBody->SetGravityScale(0.0f);
            AttachPhysicsComponent(m_pBody, true);
        }
    }
    SetPosition(at);

    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(env, m_pAnim, 1.0f, 0, 0);
    // While the digging boss of the caves fights, its drops burn half as much.
    AttackDef attack = kDropAttack;
    if (Boss().isFighting && Boss().isFighting()) attack.m_damage *= 0.5f;
    m_combat->SetAttack(attack);
    m_combat->SetOwnerEntity(this);
    m_combat->GetAttackData().SetAttacker(this);
    m_combat->SetDefenseMask(kLavaDropDefenseMask);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    m_state.SetState(kState_Forming);
}

LavaDrop::~LavaDrop() { RemoveComponent(&m_state); }

LavaDrop::BossHook& LavaDrop::Boss() {
    static BossHook s_hook;
    return s_hook;
}

uint32 LavaDrop::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    return (type == kLavaDropAttack_Slash || type == kLavaDropAttack_LanternFlame) ? 1 : 0;
}

void LavaDrop::OnKilled(const AttackData&) { m_state.SetState(kState_Burst); }

void LavaDrop::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Forming: m_pAnim->PlaySequence("drip", 1, 1.0f, true); break;
        case kState_Falling:
            m_combat->SetAttackMask(kLavaDropFallingAttackMask);
            m_pAnim->PlaySequence("fall", -1, 1.0f, true);
            if (m_pBody) m_pBody->SetVelocity(tbVector3(0.0f, kFallSpeed, 0.0f));
            break;
        case kState_Splash:
            m_pAnim->PlaySequence("splash", 1, 1.0f, true);
            if (m_pBody) m_pBody->SetVelocity(tbVector3());
            if (Boss().onSplash) Boss().onSplash(GetPosition().x);
            break;
        case kState_Burst:
            if (GetEnv()) DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
            SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}

void LavaDrop::UpdateState() {
    switch (m_state.GetState()) {
        case kState_Forming:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "drip")) m_state.SetState(kState_Falling);
            break;
        case kState_Falling:
            // It falls at one speed, whatever pushed it.
            if (m_pBody) m_pBody->SetVelocity(tbVector3(0.0f, kFallSpeed, 0.0f));
            if (m_pBody && m_pBody->IsOnGround()) m_state.SetState(kState_Splash);
            break;
        case kState_Splash:
            if (LevelObjectUtil::IsSequenceDone(m_pAnim, "splash")) SetFlag(kFlag_DestroyPending);
            break;
        default: break;
    }
}
