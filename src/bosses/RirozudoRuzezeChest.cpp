#include "bosses/RirozudoRuzezeChest.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

const AttackDef RirozudoRuzezeChest::kChestAttack = {0.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, 15, 0.0f, 1.0f, 0x20,
                                                     nullptr, 0.0f};
const AttackDef RirozudoRuzezeChest::kReleaseAttack = {0.0f,    30.0f, {0.5f, 0.5f, 0.0f}, 0, 1, 0.0f, 1.0f, 0x1000,
                                                       nullptr, 0.0f};

namespace {

constexpr tbVector3 kVortexChestHalfSize(0.6f, 0.6f, 1.0f);
constexpr tbVector3 kVortexChestSpriteOffset(0.0f, -0.6f, 3.0f);
constexpr f32 kVortexChestDensity = 2.0f;
constexpr uint32 kVortexChestPriority = 5;
constexpr uint32 kVortexChestMask = 0x82C5;
constexpr f32 kVortexChestDrop = 0.6f;
constexpr uint32 kVortexChestDefenseMask = 4, kVortexChestAttackMask = 1;
constexpr f32 kVortexChestThrowX = 15.0f, kVortexChestThrowY = 14.0f;
constexpr f32 kVortexChestLandDelay = 0.1f;
constexpr f32 kVortexChestHeldRaise = 1.4f;
constexpr uint32 kVortexChestBreakAnswer = 0x41;
constexpr int32 kVortexChestPoofEffect = 0;
constexpr uint32 kVortexChestReaperCampaign = 2;
enum RirozudoRuzezeChestSound : int32 {
    kVortexChestSound_BoulderDestroy = 137,
    kVortexChestSound_Open = 152,
    kVortexChestSound_Rummage = 153,
    kVortexChestSound_Item = 154,
    kVortexChestSound_DoorLock = 196,
    kVortexChestSound_IceLand = 349,
    kVortexChestSound_Vortex = 431
};

}  // namespace

RirozudoRuzezeChest::RirozudoRuzezeChest(tbEnv* env, const tbVector3& position, f32 direction)
    : EnemyShot(env, nullptr), m_state(this) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
    m_pAnim = PickupUtil::AddSprite(this, kBundle, kVortexChestSpriteOffset);
    m_pVortex = PickupUtil::AddSprite(this, kBundle, kVortexChestSpriteOffset);
    m_pVortex->SetVisible(false);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterBody(world, this,
                                                      tbCharacterBodyDef(position, kVortexChestHalfSize)
                                                          .Gravity(kVortexChestDensity)
                                                          .Priority(kVortexChestPriority)
                                                          .PlaceBody());
    }
    if (m_pBody) {
        m_pBody->SetCollisionFilter(0, kVortexChestMask);
        AttachPhysicsComponent(m_pBody, true);
        SetPosition(GetPosition() - tbVector3(0.0f, kVortexChestDrop, 0.0f));
    } else {
        tbLog("RirozudoRuzezeChest: no physics world; the chest cannot fall\n");
    }
    SetUpCombat(env, kVortexChestDefenseMask, kVortexChestAttackMask, &kChestAttack);
    m_combat.SetFollowFacing(false);
    AddSound();
    AddComponent(&m_state, false);
    if (direction > 0.0f) {
        FaceRight();
    } else {
        FaceLeft();
    }
    m_state.SetState(kState_Thrown);
}

RirozudoRuzezeChest::~RirozudoRuzezeChest() {
    if (m_sound) m_sound->Stop(kVortexChestSound_Vortex, false);
    RemoveComponent(&m_state);
}

Player* RirozudoRuzezeChest::GetHeldPlayer() const { return dynamic_cast<Player*>(m_held.Get()); }

f32 RirozudoRuzezeChest::PullSpeedFor(uint32 campaign) {
    return campaign == kVortexChestReaperCampaign ? kReaperPullSpeed : kPullSpeed;
}

uint32 RirozudoRuzezeChest::GetHitFlags(const AttackData& attack) {
    return (attack.GetType() == kBreakAttackType && attack.HasFlags(kBreakHitFlag)) ? kVortexChestBreakAnswer : 0;
}

void RirozudoRuzezeChest::OnKilled(const AttackData& attack) {
    (void)attack;
    PickupUtil::PlaySound(m_sound, kVortexChestSound_Item);
    m_state.SetState(kState_Breaking);
}

void RirozudoRuzezeChest::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)flags;
    if (m_released || !target || m_state.GetState() == kState_Holding) return;
    tbActor* owner = target->GetOwnerEntity();
    if (!owner) owner = dynamic_cast<tbActor*>(target->GetOwner());
    // Only a hero is caught.
    auto* player = dynamic_cast<Player*>(owner);
    if (!player) return;
    m_held.Set(player);
    PickupUtil::PlaySound(m_sound, kVortexChestSound_Rummage);
    player->TrapInChest();
    player->SetPosition(GetPosition() + tbVector3(0.0f, kVortexChestHeldRaise, 0.0f));
    m_state.SetState(kState_Holding);
}

void RirozudoRuzezeChest::ReleaseOnBossDeath() {
    const int32 state = m_state.GetState();
    if (state == kState_Holding) {
        // A hero gone before the release is not struck at all.
        if (Player* player = GetHeldPlayer()) {
            AttackData release(kReleaseAttack);
            release.SetAttacker(this);
            player->OnDamaged(release);
        }
        m_state.SetState(kState_Breaking);
    } else if (state != kState_Closing) {
        m_state.SetState(kState_Closing);
    }
    m_released = true;
}

void RirozudoRuzezeChest::PullPlayers() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (!screen) return;
    const f32 speed = PullSpeedFor(g_saveSlot.uPlayerType);
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* entry = screen->GetActivePlayer(i);
        auto* player = entry ? dynamic_cast<Player*>(entry->GetActor()) : nullptr;
        if (!player || player->IsDestroyPending()) continue;
        const int32 state = player->GetPlayerState();
        bool skip = false;
        for (int32 unpulled : kUnpulledStates) skip = skip || state == unpulled;
        if (skip || player->GetDisplacer().GetOwner() != player) continue;
        tbVector3 to = GetPosition() - player->GetPosition();
        to.z = 0.0f;
        const f32 length = std::sqrt(to.x * to.x + to.y * to.y);
        if (length <= 0.0f) continue;
        player->MoveByVelocity(tbVector3(to.x / length * speed, to.y / length * speed, 0.0f));
    }
}

void RirozudoRuzezeChest::Close() {
    m_pAnim->PlaySequence("close", 1, 1.0f, true);
    m_combat.SetAttackEnabled(false);
    m_pVortex->SetVisible(false);
    PickupUtil::PlaySound(m_sound, kVortexChestSound_DoorLock);
    if (m_sound) m_sound->Stop(kVortexChestSound_Vortex, true);
}

void RirozudoRuzezeChest::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Thrown:
            if (m_pBody) m_pBody->SetVelocity(MakeFacingVector(kVortexChestThrowX, kVortexChestThrowY));
            m_pAnim->PlaySequence("closedIdle", -1, 1.0f);
            break;
        case kState_Opening:
            if (m_pBody) m_pBody->SetVelocity(tbVector3(0.0f, m_pBody->GetVelocity().y, 0.0f));
            m_pAnim->PlaySequence("open", 1, 1.0f);
            PickupUtil::PlaySound(m_sound, kVortexChestSound_Open);
            break;
        case kState_Vortex:
            m_pAnim->PlaySequence("openIdle", -1, 1.0f);
            m_pVortex->SetVisible(true);
            m_pVortex->PlaySequence("vortex", -1, 1.0f);
            PickupUtil::PlaySound(m_sound, kVortexChestSound_Vortex);
            break;
        case kState_Closing:
        case kState_Holding: Close(); break;
        case kState_Breaking:
            PickupUtil::PlaySound(m_sound, kVortexChestSound_IceLand);
            if (m_sound) m_sound->Stop(kVortexChestSound_Vortex, true);
            PickupUtil::PlaySound(m_sound, kVortexChestSound_BoulderDestroy);
            m_combat.ClearAttackMask();
            if (m_pBody) m_pBody->SetVelocity(tbVector3());
            if (GetEnv()) GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), kVortexChestPoofEffect, false));
            break;
        default: break;
    }
}

void RirozudoRuzezeChest::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Thrown:
            if (m_pBody && m_pBody->IsOnGround() && t > kVortexChestLandDelay) m_state.SetState(kState_Opening);
            break;
        case kState_Opening:
            if (m_pAnim->HasFinished("open")) m_state.SetState(kState_Vortex);
            break;
        case kState_Vortex:
            PullPlayers();
            if (t > kVortexTime) m_state.SetState(kState_Closing);
            break;
        case kState_Closing:
            if (m_pAnim->HasFinished("close")) m_state.SetState(kState_Breaking);
            break;
        case kState_Holding:
            if (!m_paid && m_state.PassedTime(kPayAt)) {
                m_paid = true;
                // Nobody held, nobody pays.
                if (Player* player = GetHeldPlayer()) {
                    const int32 amount = MoneyTakenFrom(player->GetMoney());
                    if (amount > 0) player->SpendMoney(amount, true, 0.0f);
                }
            }
            if (m_pAnim->HasFinished("close")) m_pAnim->PlaySequence("closedIdle", -1, 1.0f);
            if (m_released || t > kHoldTime) m_state.SetState(kState_Breaking);
            break;
        case kState_Breaking: SetFlag(kFlag_DestroyPending); break;
        default: break;
    }
}
