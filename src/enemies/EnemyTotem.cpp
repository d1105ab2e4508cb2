#include "enemies/EnemyTotem.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "enemies/EnemyTotemPiece.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/CrushDetector.h"
#include "player/ProximityDisplacerListener.h"
#include "player/WindReceiver.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"

namespace {

constexpr uint32 kEnemyTotemMask_Level = kPhysMask_Solid;
constexpr uint32 kEnemyTotemPriority = 5;
constexpr f32 kEnemyTotemWindFactor = 0.8f;
constexpr f32 kOwnerLift = 0.01f;
constexpr f32 kWarningTime = 0.75f;
constexpr f32 kFaceTimeMin = 3.0f, kFaceTimeSpread = 2.0f;
constexpr f32 kEnemyTotemLedgeDepth = 0.3f;
constexpr f32 kBoxShrink = 0.002f;
constexpr f32 kSinkBlock = -0.8f, kLiftBlock = 0.8f, kLiftCrushed = 0.9f;
constexpr int32 kDefaultSize = 3;
/// The stack's own sprite (hidden; its blocks draw it) and its health.
constexpr tbVector3 kEnemyTotemSpriteOffset(0.0f, -0.8f, 2.0f);
constexpr f32 kEnemyTotemHealth = 1.0f;

f32 FaceTime() { return kFaceTimeMin + kFaceTimeSpread * tbRandom::UnitF(); }

}  // namespace

EnemyTotem::EnemyTotem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : EnemyEntity(env, spawnPoint, position) {
    SetTypeKey(kTypeKey);
    bool wall = false;
    ReadStack(spawnPoint, &wall);
    const f32 h = std::fabs(m_size * kBlockHeight * 0.5f);
    const tbVector3 centre(position.x, position.y + h, position.z);

    m_state.SetState(kState_TotemWalk);
    SetPalette(kPaletteIndex);
    tbAnimComponent* anim = MakeSprite(kBundle, kEnemyTotemSpriteOffset);
    anim->PlaySequence("idle", -1, 1.0f);
    anim->SetVisible(false);
    FaceTarget(0.0f);

    tbPhysicsCharacterBox2D* body = MakeBody(env, position, centre, h);
    m_combat.Init(env, anim, kEnemyTotemHealth, 0, 0);
    SetTouchAttack(false);
    InitPhysics();
    // A stack squeezed by anything at all, not only by a pushing solid, is crushed.
    if (m_pCrushDetector) m_pCrushDetector->m_forced = true;
    m_wind = new WindReceiver();
    m_wind->SetTarget(body, kEnemyTotemWindFactor, kEnemyTotemWindFactor, 1.0f);
    m_wind->SetActive(false);
    AddComponent(m_wind, true);
    if (wall && body) {
        m_wall = new ProximityDisplacerListener();
        m_wall->SetPhysics(body);
        m_wall->SetExtentsFromBody();
        m_wall->m_solid = 1;
        AddComponent(m_wall, true);
    }
    BuildPieces(env, spawnPoint, centre, h);
    m_faceTimer = kFirstFaceTime;
    m_slideTime = 0.0f;
}

// The stack's size and face come from its spawn point, cut to what it can hold.
void EnemyTotem::ReadStack(tbSpawnPoint* spawnPoint, bool* wall) {
    int32 size = kDefaultSize;
    bool hasPiece = false;
    int32 piece = 0;
    if (spawnPoint) {
        size = spawnPoint->GetPropertyInt("SIZE", kDefaultSize);
        hasPiece = spawnPoint->HasProperty("PIECE");
        piece = spawnPoint->GetPropertyInt("PIECE", 0);
        *wall = spawnPoint->HasProperty("WALL");
    } else {
        tbLog("EnemyTotem: a stack needs its spawn point; it builds no blocks\n");
        size = 0;
    }
    // A negative face would name no slot: it is chosen at random as without the key.
    if (!hasPiece || piece < 0) piece = size > 0 ? int32(tbRandom::Next() % uint32(size)) : 0;
    m_facePiece = piece;
    // Blocks of an earlier stack from this point that are still loose make this one smaller.
    m_size = spawnPoint ? size + int32(spawnPoint->GetKeptValue(0)) : 0;
    if (m_size > kMaxPieces) {
        tbLog("EnemyTotem: a stack of %d blocks is cut to %d\n", m_size, kMaxPieces);
        m_size = kMaxPieces;
    }
    if (m_size < 0) m_size = 0;
    if (m_facePiece >= m_size) m_facePiece = m_size - 1;
    if (m_facePiece < 0) m_facePiece = 0;
}

// The stack's one body spans all its blocks; it is null in a world without physics.
tbPhysicsCharacterBox2D* EnemyTotem::MakeBody(tbEnv* env, const tbVector3& position, const tbVector3& centre,
                                              const f32 h) {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env);
    // A stack of no blocks keeps a box of one block's height until it leaves.
    const f32 bodyHalf = h > 0.0f ? h : kBlockHeight * 0.5f;
    tbPhysicsCharacterBox2D* body =
        world ? tbPhysicsUtils::CreateCharacterBody(world, this,
                                                    tbCharacterBodyDef(position, tbVector3(kHalfWidth, bodyHalf, 0.0f))
                                                        .Gravity(1.0f)
                                                        .Priority(kEnemyTotemPriority)
                                                        .PlaceBody())
              : nullptr;
    if (body) {
        body->SetTargetTransform(&GetTransform());
        body->SetCollisionFilter(0, kEnemyTotemMask_Level);
        body->SetContactListener(this);
        body->m_pusher = 1;
        AttachPhysicsComponent(body, true);
        m_pBody = body;
        SetPosition(centre + tbVector3(0.0f, kOwnerLift, 0.0f));
    }
    return body;
}

void EnemyTotem::BuildPieces(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& centre, const f32 h) {
    const f32 bottom = centre.y - h;
    for (int32 i = 0; i < m_size; ++i) {
        auto* block =
            new EnemyTotemPiece(env, spawnPoint, tbVector3(centre.x, bottom + kBlockHeight * i, centre.z), this);
        m_pieces[i].Set(block);
        block->SetSlot(0.0f, kBlockHeight * i - h + kBlockHeight * 0.5f, 0.0f);
        if (i == m_facePiece) {
            block->SetFace(true);
            block->GetStateComponent().SetState(EnemyTotemPiece::kState_PieceFace);
        }
        env->AddActor(block);
    }
}

EnemyTotem::~EnemyTotem() = default;

EnemyTotemPiece* EnemyTotem::GetPiece(int32 slot) const {
    if (slot < 0 || slot >= kMaxPieces) return nullptr;
    return static_cast<EnemyTotemPiece*>(m_pieces[slot].Get());
}

void EnemyTotem::RecordBlockedPlayer(const gkEnvPlayer* player) {
    if (!player) return;
    const int32 index = player->GetPlayerIndex();
    if (index < 0 || index >= kMaxPlayers) return;
    m_blockedPlayers[index] = index;
    m_blockTime[index] = kBlockRecordTime;
}

bool EnemyTotem::HasBlockedPlayer(const gkEnvPlayer* player) const {
    if (!player) return false;
    const int32 index = player->GetPlayerIndex();
    return index >= 0 && index < kMaxPlayers && m_blockTime[index] > 0.0f;
}

void EnemyTotem::RemoveDislodgedFace() {
    const EnemyTotemPiece* face = GetPiece(m_facePiece);
    if (m_size > 0 && (!face || face->IsDislodged())) RemovePiece(m_facePiece, false);
}

void EnemyTotem::RemovePiece(int32 slot, bool kill) {
    m_faceTimer = FaceTime();
    if (slot < 0 || slot >= m_size) {
        // A face slot past a shrunken stack names no block: the stack just loses its top.
        slot = m_size - 1;
    }
    if (slot < 0) return;
    EnemyTotemPiece* removed = GetPiece(slot);
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (removed) {
        if (kill) {
            removed->KillNow();
        } else {
            m_slideTime = kSlideTime;
            if (body) {
                const f32 push = removed->GetKnockDir() * removed->GetKnockStrength() * kSlideFactor;
                tbVector3 v = body->GetVelocity();
                v.x = push * EnemyTotemPiece::kKnockSpeed;
                body->SetVelocity(v);
                body->m_acceleration.x = -push * EnemyTotemPiece::kKnockBrake;
            }
        }
    }
    for (int32 i = slot; i + 1 < m_size; ++i) m_pieces[i].Set(m_pieces[i + 1].Get());
    m_pieces[m_size - 1].Set(nullptr);
    --m_size;
    if (m_size == 1) {
        if (EnemyTotemPiece* last = GetPiece(0)) {
            if (slot == 1) last->SetPosition(last->GetPosition() + tbVector3(0.0f, 0.8f, 0.0f));
            last->SetFallbackX(GetPosition().x);
            last->SetKnock(removed ? removed->GetKnockStrength() * 0.5f : 0.0f,
                           removed ? removed->GetKnockDir() : 0.0f);
            last->GetStateComponent().SetState(EnemyTotemPiece::kState_PieceKnockback);
            last->ApplyStateNow();
        }
        if (kill) SetFlag(0);
        return;
    }
    if (m_size <= 0) return;
    const f32 h = m_size * kBlockHeight * 0.5f;
    const tbVector3 movement(0.0f, slot > 0 ? kSinkBlock : (kill ? kLiftCrushed : kLiftBlock), 0.0f);
    SetPosition(GetPosition() + movement);
    if (body) body->SetBoxSize(tbVector3(kHalfWidth - kBoxShrink, h - kBoxShrink, 0.0f));
    if (m_wall) {
        m_wall->SetPhysics(body);
        m_wall->SetExtentsFromBody();
    }
    m_facePiece = int32(tbRandom::Next() % uint32(m_size));
    for (int32 j = 0; j < m_size; ++j) {
        EnemyTotemPiece* block = GetPiece(j);
        if (!block) continue;
        block->MoveToSlot(tbVector3(0.0f, kBlockHeight * j - h + kBlockHeight * 0.5f, 0.0f), movement);
        block->GetStateComponent().SetState(EnemyTotemPiece::kState_PieceShift);
        if (kill) block->ApplyStateNow();
        block->SetFace(j == m_facePiece);
    }
}

void EnemyTotem::MoveFace() {
    m_facePiece = int32(tbRandom::Next() % uint32(m_size));
    m_faceTimer = FaceTime();
    for (int32 j = 0; j < m_size; ++j) {
        EnemyTotemPiece* block = GetPiece(j);
        if (!block) continue;
        block->GetStateComponent().SetState(EnemyTotemPiece::kState_PieceJiggle);
        block->ApplyStateNow();
        block->SetFace(j == m_facePiece);
    }
    FaceTarget(0.0f);
}

void EnemyTotem::Walk() {
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (!body) return;
    tbVector3 v = body->GetVelocity();
    v.x = ApplyFacing(kWalkSpeed);
    body->SetVelocity(v);
    if (TestCollisionAhead(kEnemyTotemLedgeDepth, 0.0f) || IsLeavingCameraBounds(ApplyFacing(1.0f)) ||
        IsTouchingWallAhead()) {
        FlipFacing();
    }
}

void EnemyTotem::OnEnterState() {
    RemoveDislodgedFace();
    switch (m_state.GetState()) {
        case kState_TotemWalk:
            if (m_wind) m_wind->SetActive(false);
            break;
        case kState_Death:
            if (GetDeathFlags() & kDeath_Crushed) {
                for (int32 j = 0; j < m_size; ++j) {
                    if (EnemyTotemPiece* block = GetPiece(j)) {
                        block->GetStateComponent().SetState(kState_Death);
                        block->ApplyStateNow();
                    }
                }
                m_pAnim->SetSpeed(0.0f);
                m_size = 0;
                SetFlag(0);
            } else {
                m_pAnim->SetSpeed(0.0f);
                EnemyEntity::OnEnterState();
            }
            break;
        default: break;
    }
}

void EnemyTotem::UpdateState() {
    if (HasFlag(0)) return;
    const f32 dt = m_state.GetDeltaTime();
    for (int32 i = 0; i < kMaxPlayers; ++i) {
        if (m_blockTime[i] <= 0.0f) continue;
        m_blockTime[i] -= dt;
        if (m_blockTime[i] <= 0.0f) {
            m_blockTime[i] = 0.0f;
            m_blockedPlayers[i] = -1;
        }
    }
    tbPhysicsCharacterBox2D* body = GetCharacter();
    if (m_slideTime > 0.0f) {
        m_slideTime -= dt;
        if (m_slideTime <= 0.0f) {
            FaceTarget(0.0f);
            if (body) {
                body->m_acceleration.x = 0.0f;
                tbVector3 v = body->GetVelocity();
                v.x = 0.0f;
                body->SetVelocity(v);
            }
        }
    }
    for (int32 j = 0; j < m_size; ++j) {
        if (EnemyTotemPiece* block = GetPiece(j)) block->SetFallbackX(GetPosition().x);
    }
    RemoveDislodgedFace();
    if (m_size > 0) {
        if (m_faceTimer <= 0.0f) {
            MoveFace();
        } else {
            const f32 before = m_faceTimer;
            m_faceTimer -= dt;
            EnemyTotemPiece* face = GetPiece(m_facePiece);
            if (before >= kWarningTime && m_faceTimer < kWarningTime && face && face->GetAnim() &&
                face->GetAnim()->IsPlaying("idle")) {
                face->GetAnim()->PlaySequence("idleWarning", 1, 1.0f, true);
            }
        }
    }
    if (m_size <= 0) {
        SetFlag(0);
        return;
    }
    if (m_state.GetState() == kState_TotemWalk) {
        if (m_slideTime <= 0.0f) Walk();
    } else {
        EnemyEntity::UpdateState();
    }
}
