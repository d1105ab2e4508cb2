#include "enemies/Jouster.h"

#include <algorithm>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kJousterHalfSize(1.2f, 1.2f, 1.0f);
constexpr uint32 kJousterPriority = 5;
constexpr f32 kMaxXMin = 1.0f, kMaxXMax = 32.0f, kMaxYLimit = 32.0f;
constexpr f32 kBackUpSpeed = -2.0f, kBackUpTime = 0.4f;
constexpr f32 kCrashAfter = 0.1f, kThrowX = 2.0f, kThrowY = 10.0f;
constexpr f32 kWreckSettle = 0.25f;
constexpr uint32 kJousterPersistGone = 1;
constexpr uint32 kDrop_ExplodingLoot = 0x10;
enum JousterSound : int32 { kJousterSound_Dash = 241, kJousterSound_Crash = 242, kJousterSound_Die = 192 };

}  // namespace

Jouster::Jouster(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale)
    : EnemyEntity(env, spawnPoint, position) {
    m_state.SetState(kJousterState_Wait);
    if (spawnPoint) {
        const f32 maxX = spawnPoint->GetPropertyFloat("CHARGE_MAX_X", 0.0f);
        if (maxX != 0.0f) m_chargeMaxX = std::clamp(maxX, kMaxXMin, kMaxXMax);
        if (spawnPoint->HasProperty("CHARGE_MAX_Y")) {
            m_chargeMaxY = std::clamp(spawnPoint->GetPropertyFloat("CHARGE_MAX_Y", 0.0f), -kMaxYLimit, kMaxYLimit);
        }
    }
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kJousterHalfSize.y, 2.0f));
    MakeCharacter(position, &kJousterHalfSize, 1.0f, kJousterPriority);
    m_combat.Init(env, anim, 1.0f, 2, 1);
    SetTouchAttack(false);
    AddEnemyFlags(kEnemyFlag_KeepBodyOnDeath | kEnemyFlag_AskedPuff);
    InitPhysics();
    SetTypeKey(kTypeKey);
    if (scale.x < 0.0f) FaceLeft();
    const gkEnv* screen = GetScreen();
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    if (screen && screen->IsModeBattle() && battle && battle->IsNoHazards()) {
        if (spawnPoint) spawnPoint->SetPersistMode(kJousterPersistGone);
        SetFlag(kFlag_DestroyPending);
    }
}

bool Jouster::IsHeroInChargeBox() const {
    return PlayerUtil::IsAnyActivePlayerInFacingBox(GetPosition(), IsFacingRight(), kChargeMinX, m_chargeMaxX,
                                                    kChargeAbove, m_chargeMaxY);
}

void Jouster::OnKilled(const AttackData& attack) {
    const f32 knockX = attack.GetKnockbackDir().x;
    const bool left = knockX < 0.0f || (knockX == 0.0f && IsFacingLeft());
    SetVelocity(tbVector3(left ? -kThrowX : kThrowX, kThrowY, 0.0f));
    EnemyEntity::OnKilled(attack);
}

void Jouster::OnDefeated(f32 direction, bool fewerItems) {
    if (m_dropsDue) EnemyEntity::OnDefeated(direction, fewerItems);
}

void Jouster::OnEnterState() {
    switch (m_state.GetState()) {
        case kJousterState_Wait: m_pAnim->PlaySequence("idle", -1, 1.0f); break;
        case kJousterState_BackUp:
            m_pAnim->PlaySequence("rush", -1, -1.0f);
            PlaySound(kJousterSound_Dash);
            break;
        case kJousterState_Charge: m_pAnim->PlaySequence("rush", -1, 1.0f); break;
        case kState_Death: {
            EnemyEntity::OnEnterState();
            if (GetDropFlags() & kDrop_ExplodingLoot) {
                SetFlag(kFlag_DestroyPending);
                break;
            }
            PlaySound(kJousterSound_Crash);
            m_pAnim->PlaySequence("piecesHorse", -1, 1.0f);
            m_pAnim->SetVisible(true);
            ThrowLance();
            break;
        }
        default: EnemyEntity::OnEnterState(); break;
    }
}

void Jouster::ThrowLance() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const bool left = IsFacingLeft();
    const tbVector3 speed(left ? kLanceThrowX : -kLanceThrowX, kLanceThrowY, 0.0f);
    auto* lance = new DebrisEffect(env, GetPosition(), speed, kDebris_Lance, nullptr);
    if (left) lance->FaceLeft();
    lance->SetZOffset(kLanceZOffset);
    env->AddActor(lance);
}

void Jouster::UpdateState() {
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kJousterState_Wait:
            if (IsHeroInChargeBox()) m_state.SetState(kJousterState_BackUp);
            break;
        case kJousterState_BackUp:
            SetVelocityX(ApplyFacing(kBackUpSpeed));
            if (t > kBackUpTime) m_state.SetState(kJousterState_Charge);
            break;
        case kJousterState_Charge:
            SetVelocityX(ApplyFacing(kChargeSpeed));
            if (t > kCrashAfter && IsTouchingWallAhead()) {
                SetVelocity(tbVector3(ApplyFacing(-kThrowX), kThrowY, 0.0f));
                m_state.SetState(kState_Death);
            }
            break;
        case kState_Death:
            if (IsDestroyPending()) break;
            if (t >= kWreckSettle && IsOnGround()) SetVelocity(tbVector3());
            if (t >= kWreckTime) {
                m_uEnemyFlags &= ~kEnemyFlag_AskedPuff;
                PlaySound(kJousterSound_Die);
                // A killing blow took its health; a crash leaves it.
                if (m_combat.IsDead() || m_combat.GetHealth() <= 0.0f) {
                    m_dropsDue = true;
                    OnDefeated(IsFacingLeft() ? 1.0f : -1.0f, false);
                }
                SpawnDeathEffect();
                SetFlag(kFlag_DestroyPending);
            }
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}
