#pragma once

#include "core/tbTypes.h"
#include "enemies/EnemyEntity.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class EnemyTotemPiece;
class ProximityDisplacerListener;
class WindReceiver;
class tbPhysicsCharacterBox2D;
class gkEnvPlayer;

/// A walking stack of owl blocks: an invisible box that walks back and forth, each block an
/// enemy of its own riding at its slot. Only the face block can be hurt; the face role moves
/// every 3 to 5 s. A face block that is hit is knocked out, the blocks above settle into the
/// gap, and the stack is gone when its last block is knocked out.
class EnemyTotem final : public EnemyEntity {
public:
    static constexpr int32 kTypeKey = 345;
    static constexpr const char* kBundle = "enemies/owlStack.anb";
    static constexpr uint16 kPaletteIndex = 547;
    static constexpr int32 kMaxPieces = 20, kMaxPlayers = 8;
    static constexpr f32 kBlockHeight = 1.6f, kHalfWidth = 0.9f;
    static constexpr f32 kWalkSpeed = 1.5f, kBlockRecordTime = 0.2f, kFirstFaceTime = 5.0f;
    static constexpr f32 kSlideTime = 0.6f, kSlideFactor = 0.2f;
    enum : int32 { kState_TotemWalk = EnemyEntity::kState_FirstOwn };

    EnemyTotem(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~EnemyTotem() override;

    uint32 GetHitFlags(const AttackData&) override { return 0; }
    void PrepareHit(AttackData&) override {}
    void OnDamaged(const AttackData&) override {}
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override { EnemyEntity::OnExitState(); }

    /// A block of this stack turned the player's attack aside: the record holds 0.2 s.
    void RecordBlockedPlayer(const gkEnvPlayer* player);
    bool HasBlockedPlayer(const gkEnvPlayer* player) const;
    /// Takes the block at `slot` out of the stack; with `kill` the block dies.
    void RemovePiece(int32 slot, bool kill);

    int32 GetSize() const { return m_size; }
    int32 GetFacePiece() const { return m_facePiece; }
    f32 GetFaceTimer() const { return m_faceTimer; }
    f32 GetSlideTime() const { return m_slideTime; }
    EnemyTotemPiece* GetPiece(int32 slot) const;
    bool HasWall() const { return m_wall != nullptr; }

private:
    void ReadStack(tbSpawnPoint* spawnPoint, bool* wall);
    tbPhysicsCharacterBox2D* MakeBody(tbEnv* env, const tbVector3& position, const tbVector3& centre, const f32 h);
    void BuildPieces(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& centre, const f32 h);
    void RemoveDislodgedFace();
    void MoveFace();
    void Walk();

    int32 m_size = 0;
    int32 m_facePiece = 0;
    f32 m_faceTimer = kFirstFaceTime;
    ProximityDisplacerListener* m_wall = nullptr;
    WindReceiver* m_wind = nullptr;
    tbActorRef m_pieces[kMaxPieces];
    f32 m_slideTime = 0.0f;
    int32 m_blockedPlayers[kMaxPlayers] = {-1, -1, -1, -1, -1, -1, -1, -1};
    f32 m_blockTime[kMaxPlayers] = {};
};
