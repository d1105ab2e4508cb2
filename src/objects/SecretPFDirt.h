#pragma once

#include "combat/CombatListener.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateListener.h"

class CombatCore;
class tbEnv;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A breakable tile of the playfield that hides a passage: struck by a suitable attack it
/// clears its tile (entity type 219: a 2 x 2 block of tiles) in up to three tile layers, bursts
/// into dirt and is gone for good. A breaking tile strikes its neighbours for a moment, so a
/// wall crumbles in a chain; "ID" keeps a chain to its own group.
class SecretPFDirt : public tbActor, public tbStateListener, public CombatListener {
public:
    static constexpr int32 kTypeKey = 162;
    static constexpr int32 kBlockTypeKey = 219;
    /// The kind word.
    static constexpr uint32 kKind_NoPlayer = 1;
    static constexpr uint32 kKind_Dirt = 2;
    /// Broken only by a barrel's blast (set with kKind_NoPlayer).
    static constexpr uint32 kKind_Barrel = 4;
    static constexpr uint32 kKind_MarkedForRemoval = 8;
    static constexpr uint32 kKind_Cannon = 0x10;
    static constexpr uint32 kKind_PBomb = 0x20;
    static constexpr uint32 kHit = 0xC1;
    static constexpr uint32 kHitSpecial = 0x8000A1;
    static constexpr f32 kBreakTime = 0.2f;
    static constexpr f32 kStrikeTime = 0.1f;
    static constexpr int32 kSoundCrumble = 118;
    static constexpr int32 kSoundCrumbleEnd = 119;
    enum NoSpawn : int32 { kNoSpawn_None = 0, kNoSpawn_Break = 1, kNoSpawn_Remove = 2 };

    SecretPFDirt(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 typeId);
    ~SecretPFDirt() override;

    void Update(float dt) override;
    void OnDestroy() override;
    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    /// Clears the tiles for good when the tile is gone (a barrel's blast calls it).
    void MarkForRemoval() { m_kind |= kKind_MarkedForRemoval; }

    uint32 GetKind() const { return m_kind; }
    void SetKind(uint32 kind) { m_kind = kind; }
    int32 GetId() const { return m_id; }
    int32 GetLayer(int32 which) const;
    int32 GetNoSpawn() const { return m_noSpawn; }
    bool IsBroken() const { return m_breakTime != 0.0f || m_broken; }
    /// Breaks the tile as a kill does.
    void BreakOpen();
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    CombatCore* GetCombat() const { return m_combat; }
    /// How many tiles are crumbling now.
    static int32 GetCrumbleCount();

private:
    /// False when none of the spawn's layers names a tile layer.
    bool FindLayers(tbEnv* env, const tbSpawnPoint* spawnPoint);
    /// A tile entered from the side its spawn names opens (or goes) at once.
    void ReadNoSpawn(tbEnv* env, const tbSpawnPoint& spawnPoint);
    void MakeCombat(tbEnv* env, const tbSpawnPoint* spawnPoint, const tbVector3& at);
    void MakeBody(tbEnv* env, const tbSpawnPoint* spawnPoint, const tbVector3& at);
    void ClearTiles(const tbVector3& at);
    void RaiseCrumble();
    void LowerCrumble();

    CombatCore* m_combat = nullptr;
    tbSoundComponent* m_sound = nullptr;
    int32 m_layer = -1, m_layer2 = -1, m_layer3 = -1;
    f32 m_breakTime = 0.0f;
    tbPhysicsComponentBox2D* m_body = nullptr;
    uint32 m_kind = 0;
    int32 m_id = -1;
    int32 m_noSpawn = kNoSpawn_None;
    bool m_block = false;
    bool m_broken = false;
    /// Only a tile that raised the crumble count lowers it.
    bool m_raisedCrumble = false;
};
