#include "enemies/BigBlobEnemy.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/DebrisEffect.h"
#include "enemies/BlobEnemy.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kBigBlobEnemyHealth = 4.0f;
constexpr uint32 kFlagNoSplit = 0x200, kFlagAnySide = 0x400, kFlagOriginSide = 0x2;
constexpr uint32 kHitFlagBigBlob = 0x800000;
constexpr uint32 kEnemyHit = 65;
constexpr int32 kBigBlobEnemyAttack_Thrust = 4, kBigBlobEnemyAttack_KingSide = 34, kBigBlobEnemyAttack_KingSideAlt = 35,
                kBigBlobEnemyAttack_KingDown = 40;
/// Blows that land within this reach of the centre on the armoured side still hurt.
constexpr f32 kFrontReach = 0.8f;
constexpr f32 kBigBlobEnemyFirstHopBase = 6.0f, kBigBlobEnemyFirstHopSpread = 4.0f, kBigBlobEnemySecondHopBase = 12.0f,
              kBigBlobEnemySecondHopSpread = 8.0f, kBigBlobEnemySecondHopSpeed = 8.0f;
constexpr f32 kBigBlobEnemyApproachBehind = 1.6f;
constexpr f32 kBigBlobEnemyIdleSpeed = 0.5f, kBigBlobEnemyWalkSpeed = 1.0f, kBigBlobEnemyRushSpeed = 1.5f;
constexpr f32 kShuffleMove = 3.0f, kRushMove = 6.0f, kApproachMove = 1.0f;
constexpr f32 kDrillShake = 20.0f, kDrillFlash = 0.8f, kDrillPieceTime = 0.4f, kShakeShare = 0.2f;
constexpr f32 kBigBlobEnemySprayReach = 3.0f, kBigBlobEnemySprayHigh = 1.4f, kBigBlobEnemyPieceDrop = 1.4f;
constexpr uint32 kBurstMask = kPhysMask_Solid;
constexpr f32 kBurstSpeed = 10.0f, kBurstSpread = 5.0f, kBurstRise = 8.0f, kBurstNoHit = 1.0f / 6.0f;
enum BigBlobEnemySound : int32 { kBigBlobEnemySound_Hop = 303, kBigBlobEnemySound_Drill = 141 };

BlobBase::Look BigBlobEnemyMakeLook() {
    BlobBase::Look look{};
    look.normalPalette = BigBlobEnemy::kPaletteNormal;
    look.flamePalette = BigBlobEnemy::kPaletteFlame;
    const char* const pairs[3][2] = {{"idle", "idleFlame"}, {"hit", "hitFlame"}, {"turn", "turnFlame"}};
    for (int32 i = 0; i < 3; ++i) {
        look.pairs[i][0] = pairs[i][0];
        look.pairs[i][1] = pairs[i][1];
    }
    look.pairCount = 3;
    // The big blob makes up its mind twice as fast.
    look.timerScale = 0.5f;
    look.registry = gkEnv::kRegistry_BigBlobs;
    return look;
}
const BlobBase::Look kBigBlobEnemyLook = BigBlobEnemyMakeLook();

/// The blow comes from the right: by its origin when it carries the origin flag, else against
/// its knock-back.
bool IsFromRight(const AttackData& attack, f32 x) {
    if (attack.HasFlags(kFlagOriginSide)) return attack.GetOrigin().x > x;
    return attack.GetKnockbackDir().x < 0.0f;
}

}  // namespace

BigBlobEnemy::BigBlobEnemy(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extent,
                           int32 variant)
    : BlobBase(env, spawnPoint, position, kBlobType_Normal, kBigBlobEnemyLook) {
    (void)variant;
    SetTypeKey(kTypeKey);
    if (spawnPoint) ReadBlobKeys(*spawnPoint);
    m_state.SetState(kBigBlob_Idle);
    tbAnimComponent* anim = MakeSprite(kBundle, tbVector3(0.0f, -kHalfY, kBlobSpriteDepth));
    anim->PlaySequence(GetIdleSequenceName(), -1, 1.0f);
    ApplyPalette();
    const tbVector3 half(kHalfX, kHalfY, 1.0f);
    MakeCharacter(position + tbVector3(0.0f, 0.01f, 0.0f), &half, 1.0f, kBlobPriority, kBlobCategory);
    m_combat.Init(env, anim, kBigBlobEnemyHealth, kBlobDefenseMask, kBlobAttackMask);
    SetTouchAttack(false);
    // Faces the other way from most enemies: a positive placed x is left.
    if (extent.x > 0.0f) FaceLeft();
    AddEnemyFlags(kEnemyFlag_Jolts);
    m_moveTimer = 0.5f + 2.0f * Roll();
    InitPhysics();
    StartPatternIfSet(1.0f);
    m_shake.m_shakeX = 1;
    m_shake.m_shakeY = 1;
}

BigBlobEnemy::~BigBlobEnemy() { m_killer.Set(nullptr); }

bool BigBlobEnemy::IsFromFront(const AttackData& attack) const {
    const f32 x = GetPosition().x, o = attack.GetOrigin().x;
    return IsFacingLeft() ? o <= x - kFrontReach : o >= x + kFrontReach;
}

uint32 BigBlobEnemy::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == kBigBlobEnemyAttack_Thrust || type == kBigBlobEnemyAttack_KingDown) return IsFlame() ? 0 : kEnemyHit;
    if (IsBodyTouch(attack)) {
        // Another body's touch: no harm, though lava sets a normal blob alight (only its idle
        // turns to the burning one).
        CatchLava(attack, 1);
        return 0;
    }
    if (!IsFromFront(attack) || attack.HasFlags(kFlagAnySide))
        return EnemyEntity::GetHitFlags(attack) | kHitFlagBigBlob;
    return kArmouredAnswer;
}

void BigBlobEnemy::OnInvulnerabilityHit(const AttackData& attack) {
    const tbVector3 p = GetPosition();
    const f32 side = IsFromRight(attack, p.x) ? 1.0f : -1.0f;
    const tbTexture* palette = GetGooPalette();
    DebrisEffect::SpawnGooDrips(
        GetEnv(), tbVector3(p.x + side * kBigBlobEnemySprayReach, p.y + kBigBlobEnemySprayHigh, p.z), palette);
    DebrisEffect::SpawnGooDrips(GetEnv(), tbVector3(p.x + side * kBigBlobEnemySprayReach, p.y, p.z), palette);
    if (m_pAnim) m_pAnim->PlaySequence(m_blobType == kBlobType_Flame ? "hitFlame" : "hit", 1, 1.0f, true);
}

void BigBlobEnemy::OnKilled(const AttackData& attack) {
    if (attack.HasFlags(kFlagNoSplit)) m_canSplit = false;
    EnemyEntity::OnKilled(attack);
    const int32 type = attack.GetType();
    if (GetState() != kBigBlob_Drill && (type == kBigBlobEnemyAttack_Thrust || type == kBigBlobEnemyAttack_KingDown)) {
        m_killer.Set(nullptr);
        if (attack.IsFromPlayer()) {
            if (gkEnvPlayer* player = PlayerUtil::GetPlayer(attack.GetPlayerIndex())) m_killer.Set(player->GetActor());
        }
        const tbVector3 o = attack.GetOrigin();
        DebrisEffect::SpawnGooBlob(GetEnv(), tbVector3(o.x, o.y - kBigBlobEnemyPieceDrop, o.z), GetGooPalette());
        m_state.SetState(kBigBlob_Drill);
    }
    if (type == kBigBlobEnemyAttack_KingSide || type == kBigBlobEnemyAttack_KingSideAlt) {
        m_deathDirection = IsFromRight(attack, GetPosition().x) ? -1.0f : 1.0f;
    }
}

const tbTexture* BigBlobEnemy::GetGooPalette() const {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(GetKindPalette(), true) : nullptr;
}

tbVector3 BigBlobEnemy::GetBurstPlace(int32 row, int32 column) const {
    static constexpr f32 kSpread[2] = {1.6f, 1.12f};
    const tbVector3 p = GetPosition();
    const tbVector3 place(p.x + (column == 0 ? -kSpread[row] : kSpread[row]), p.y + 0.8f * f32(row), p.z);
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return place;
    const tbShape box(place, BlobEnemy::kHalfX, BlobEnemy::kHalfY, 1.0f);
    return world->QueryShape(box, kBurstMask, 0, false, 0) ? p : place;
}

void BigBlobEnemy::SplitIntoBlobs() {
    if (!m_canSplit) return;
    // Once only: the drill's end and the death entry may both ask.
    m_canSplit = false;
    tbEnv* env = GetEnv();
    const tbVector3 p = GetPosition();
    const tbTexture* palette = GetGooPalette();
    tbSpawnPoint* point = GetSpawnPoint();
    for (int32 row = 0; row < 2; ++row) {
        for (int32 column = 0; column < 2; ++column) {
            const f32 u = Roll() * 0.6f - 0.3f, u2 = Roll() * 0.6f - 0.3f;
            DebrisEffect::SpawnGooBlob(env, tbVector3(p.x + 1.6f * f32(column) - 0.8f, p.y + 1.6f * f32(row) + u, p.z),
                                       palette);
            DebrisEffect::SpawnGooBlob(env, tbVector3(p.x + 4.8f * f32(column) - 2.4f, p.y + 1.6f * f32(row) + u2, p.z),
                                       palette);
            auto* blob = new BlobEnemy(env, point, GetBurstPlace(row, column), tbVector3(1.0f, 1.0f, 1.0f), m_blobType);
            blob->GetStateComponent().SetState(kState_Hop);
            blob->SetNoHitTime(kBurstNoHit);
            blob->Update(0.0f);
            const f32 vx = m_deathDirection != 0.0f ? m_deathDirection * (kBurstSpeed + kBurstSpread * f32(column))
                                                    : (column == 0 ? -kBurstSpeed : kBurstSpeed);
            if (tbAnimComponent* anim = blob->GetAnim())
                anim->PlaySequence(blob->GetIdleSequenceName(), -1, 1.0f, false);
            if (tbPhysicsCharacterBox2D* body = blob->GetCharacter())
                body->SetVelocity(tbVector3(vx, kBurstRise, 0.0f));
            if (point && point->GetFlag()) blob->AddEnemyFlags(kEnemyFlag_AlwaysMoney);
            env->AddActor(blob);
        }
    }
}

void BigBlobEnemy::TurnThen(int32 state) {
    m_returnState = state;
    m_state.SetState(kBigBlob_Turn);
}

void BigBlobEnemy::StartHop() {
    if (m_pAnim) m_pAnim->PlaySequence(GetIdleSequenceName(), -1, 1.0f, true);
    if (m_state.GetPreviousState() == kBigBlob_Hop) {
        // The second hop goes at the target; facing away it turns first and starts over.
        if (!IsFacingTarget()) {
            TurnThen(kBigBlob_Hop);
            return;
        }
        SetVelocity(tbVector3(ApplyFacing(m_lastHopFactor * kBigBlobEnemySecondHopSpread + kBigBlobEnemySecondHopBase),
                              kBigBlobEnemySecondHopSpeed, 0.0f));
    } else {
        m_lastHopFactor = tbRandom::Range(0.0f, 1.0f);
        SetVelocity(tbVector3(0.0f, m_lastHopFactor * kBigBlobEnemyFirstHopSpread + kBigBlobEnemyFirstHopBase, 0.0f));
    }
    PlaySound(kBigBlobEnemySound_Hop);
    LaunchFromLilypad();
}

void BigBlobEnemy::OnEnterState() {
    switch (m_state.GetState()) {
        case kBigBlob_Idle: PlayIdle(kBigBlobEnemyIdleSpeed); break;
        case kBigBlob_Hop: StartHop(); break;
        case kBigBlob_Shuffle:
        case kBigBlob_Approach: PlayIdle(kBigBlobEnemyWalkSpeed); break;
        case kBigBlob_Rush: PlayIdle(kBigBlobEnemyRushSpeed); break;
        case kBigBlob_Grow:
            if (m_pAnim) m_pAnim->PlaySequence("grow", 1, 1.0f, true);
            break;
        case kBigBlob_Drill: {
            if (m_pAnim) {
                m_pAnim->PlaySequence("drill", -1, 1.0f, false);
                m_animBaseOffset = m_pAnim->GetOffset();
            }
            m_shake.SetMagnitude(kDrillShake);
            StartHurtFlash(kDrillFlash, -1);
            const tbVector3 v = GetVelocity();
            SetVelocity(tbVector3(0.0f, v.y > 0.0f ? 0.0f : v.y, 0.0f));
            m_debrisTimer = 0.0f;
            PlaySound(kBigBlobEnemySound_Drill);
            break;
        }
        case kBigBlob_Turn:
            if (m_pAnim) m_pAnim->PlaySequence(IsFlame() ? "turnFlame" : "turn", 1, 1.0f, false);
            break;
        case kState_Death:
            SplitIntoBlobs();
            EnemyEntity::OnEnterState();
            break;
        default: EnemyEntity::OnEnterState(); break;
    }
}

void BigBlobEnemy::UpdateDrill(f32 dt) {
    const tbVector3 p = GetPosition();
    m_debrisTimer -= dt;
    if (m_debrisTimer <= 0.0f) {
        const tbActor* killer = m_killer.Get();
        const f32 k = killer ? killer->GetPosition().x : p.x;
        const f32 x = k + tbRandom::Range(-1.0f, 1.0f), y = p.y + tbRandom::Range(1.0f, 3.2f);
        DebrisEffect::SpawnGooDrips(GetEnv(), tbVector3(x, y, p.z), GetGooPalette());
        m_debrisTimer = tbRandom::Range(0.05f, 0.1f);
    }
    if (m_state.PassedTime(kDrillPieceTime)) DebrisEffect::SpawnGooBlob(GetEnv(), p, GetGooPalette());
    m_shake.Update(dt);
    const tbVector3& shake = m_shake.GetOffset();
    if (m_pAnim) m_pAnim->SetOffset(m_animBaseOffset + tbVector3(shake.x * kShakeShare, shake.y * kShakeShare, 0.0f));
    if (GetHurtFlashTime() <= 0.0f) {
        SplitIntoBlobs();
        SetFlag(kFlag_DestroyPending);
    }
}

void BigBlobEnemy::UpdateState() {
    if (IsFlame() && TouchedGoo()) SetNormal();
    if (m_pAnim && m_pAnim->GetLoopsRemaining() == 0 && m_pAnim->IsPlaying(IsFlame() ? "hitFlame" : "hit")) {
        m_pAnim->PlaySequence(GetIdleSequenceName(), -1, 1.0f, false);
    }
    TickMoveTimer(m_state.GetDeltaTime());
    const int32 state = m_state.GetState();
    switch (state) {
        case kBigBlob_Idle: UpdateIdle(); break;
        case kBigBlob_Hop:
            if (IsTouchingWallAhead()) {
                TurnThen(kBigBlob_Hop);
            } else if (IsBelowCameraBounds()) {
                m_state.SetState(kState_Death);
            } else if (IsOnGround() && m_state.GetUpdateCount() > 1) {
                SetVelocityX(0.0f);
                if (m_state.GetPreviousState() != kBigBlob_Hop) {
                    m_state.SetState(kBigBlob_Hop, true);
                } else if (!ChooseMove()) {
                    m_state.SetState(kBigBlob_Approach);
                }
            }
            break;
        case kBigBlob_Shuffle:
        case kBigBlob_Rush:
            ChooseMove();
            if (IsTouchingWallAhead()) {
                TurnThen(state);
            } else if (m_pBody) {
                m_pBody->AddMovementX(ApplyFacing(state == kBigBlob_Rush ? kRushMove : kShuffleMove));
            }
            break;
        case kBigBlob_Approach: {
            const tbVector3 fromTarget = GetVectorFromTarget();
            if (std::fabs(fromTarget.x) >= kReactRange) {
                m_state.SetState(kBigBlob_Idle);
            } else if (ApplyFacing(fromTarget.x) > kBigBlobEnemyApproachBehind) {
                TurnThen(kBigBlob_Approach);
            } else if (!ChooseMove() && m_pBody) {
                m_pBody->AddMovementX(ApplyFacing(kApproachMove));
            }
            break;
        }
        case kBigBlob_Grow:
            if (m_pAnim && m_pAnim->GetLoopsRemaining() == 0 && !ChooseMove()) m_state.SetState(kBigBlob_Approach);
            break;
        case kBigBlob_Drill: UpdateDrill(GetDeltaTime()); break;
        case kBigBlob_Turn:
            if (!m_pAnim || m_pAnim->GetLoopsRemaining() == 0) m_state.SetState(m_returnState);
            break;
        default: EnemyEntity::UpdateState(); break;
    }
}

void BigBlobEnemy::OnExitState() {
    if (m_state.GetPreviousState() == kBigBlob_Turn) FlipFacing();
    EnemyEntity::OnExitState();
}
