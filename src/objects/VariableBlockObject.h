#pragma once

#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class CombatCore;
class LightningFlashComponent;
class TiledRectAnim;
class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSoundComponent;
class tbSpawnPoint;
class tbTexture;

/// A diggable block of dirt, sand or double-dig dirt placed tile by tile (touching tiles of one
/// "ID" join into a group that shows one bordered piece and breaks as one) or as one rectangle
/// ("RECT"). "respawn" lets a broken group re-form after that many seconds once nothing stands
/// in its place.
class VariableBlockObject : public tbActor, public CombatListener, public tbStateListener {
public:
    static constexpr int32 kTypeKey = 362;
    enum Kind : int32 { kKind_Dirt = 0, kKind_DoubleDig = 3, kKind_Sand = 5 };
    enum State : int32 {
        kState_Intact = 0,
        kState_Broken = 1,
        kState_Cracked = 2,
        kState_Forming = 4,
        kState_Waiting = 6
    };
    enum Side : int32 { kSide_Left, kSide_Up, kSide_Right, kSide_Down, kSideCount };
    static constexpr uint32 kCategory = 0x8000;
    static constexpr uint32 kMask = 0xFFFF;
    static constexpr int32 kSoundCrack = 114;
    static constexpr int32 kSoundForm = 581;
    static constexpr int32 kSoundBreakEffect = 112;

    VariableBlockObject(tbEnv* env, tbSpawnPoint* point, const tbVector3& position, const tbVector3& size);
    ~VariableBlockObject() override;

    static bool IsVariableBlockType(int32 type) { return type == kTypeKey; }
    /// The border sequence of a tile with these neighbours (left, up, right, down); null keeps
    /// the one it has.
    static const char* SequenceFor(bool left, bool up, bool right, bool down);

    uint32 GetHitFlags(const AttackData& attack) override;
    void OnKilled(const AttackData& attack) override;
    void OnEnterState() override;
    void UpdateState() override;

    int32 GetKind() const { return m_kind; }
    int32 GetGroupId() const { return m_groupId; }
    int32 GetState() const { return m_state.GetState(); }
    const char* GetSequence() const { return m_sequence; }
    bool IsRectMode() const { return m_rectMode != 0; }
    bool IsShown() const { return m_shown != 0; }
    VariableBlockObject* GetNeighbour(int32 side) const;
    tbPhysicsComponentBox2D* GetBody() const { return m_body; }
    CombatCore* GetCombat() const { return m_combat; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    /// The rectangle's tiles (null for a tile block).
    TiledRectAnim* GetTiles() const { return m_tiles; }
    const tbShape& GetRect() const { return m_rect; }

private:
    template <typename Fn>
    void WalkGroup(Fn&& fn);
    void ClearVisited();
    void DisableCollisionGroup();
    void SetGroupState(int32 state);
    bool IsGroupReady();
    void SetCollision(uint32 category, uint32 mask);
    void LinkNeighbours();
    void ChooseSequence();
    /// Dirt takes the snowy stages' and the tower's palettes; null keeps the art's own.
    const tbTexture* DirtPalette() const;
    void LoadArt();
    void PlaySequence(const char* name);
    /// The rectangle's nine pieces, whole or cracked, written into its tiles.
    void BuildRectTiles(bool cracked);
    /// Where the art sits relative to the block: the tile's sprite or the rectangle's tiles.
    void SetArtOffset(const tbVector3& offset);
    void SetArtVisible(bool visible);
    /// A rectangle breaks as every tile of it, each with its own break effect.
    void SpawnRectBreakEffects();

    tbSoundComponent* m_sound = nullptr;
    tbStateComponent m_state;
    CombatCore* m_combat = nullptr;
    LightningFlashComponent* m_flash = nullptr;
    tbAnimComponent* m_anim = nullptr;
    char m_sequence[32];
    int32 m_kind = kKind_Dirt;
    tbVector3 m_baseOffset;
    f32 m_knockDir[2] = {0.0f, 0.0f};
    tbActorRef m_neighbours[kSideCount];
    uint8 m_linked = 0;
    int32 m_groupId = -1;
    uint8 m_visited = 0;
    f32 m_respawnTime = 0.0f;
    uint8 m_ready = 0;
    uint8 m_shown = 1;
    uint32 m_category = kCategory;
    uint32 m_mask = kMask;
    int32 m_broken = 0;
    uint8 m_rectMode = 0;
    tbShape m_rect;
    TiledRectAnim* m_tiles = nullptr;
    tbPhysicsComponentBox2D* m_body = nullptr;
    tbListNode m_registryNode;
};
