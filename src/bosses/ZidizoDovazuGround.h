#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class tbAnimComponent;
class tbPhysicsComponentBox2D;
class tbSpawnPoint;
class tbTransformComponent;

/// A block of square ground tiles laid ahead of the players in the pumbis's chase. It crumbles
/// column by column, from the left, as the machine it watches comes within reach or a platform
/// missile flies into it: the top tiles of a crumbled column fall away (the lowest visible row and
/// the hidden rows below the view stay). It removes itself once it lies far behind the view.
class ZidizoDovazuGround final : public tbActor, public tbStateListener {
public:
    static constexpr int32 kMaxSide = 12;
    static constexpr f32 kTile = 1.6f;
    static constexpr f32 kReach = 8.0f, kKingReach = 7.84f;
    static constexpr f32 kBehindView = 24.0f;
    static constexpr const char* kTilesPath = "levels/tilesets_v2/gearwork_spire/animatedTiles/bossTiles.anb";
    static constexpr const char* kKingTilesPath = "levels/tilesets_v2/cinder_citadel/animatedTiles/bossTiles.anb";

    /// `size` x is the columns, y the visible rows; `position` is the lower-left corner at the
    /// bottom of the camera bounds; `machine` is the transform whose x the block watches (none
    /// for a block only missiles crumble).
    ZidizoDovazuGround(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& size,
                       const tbTransformComponent* machine);
    ~ZidizoDovazuGround() override;

    /// The tile sequence of a place in a block of `columns` x `rows`.
    static const char* TileSequence(int32 column, int32 row, int32 columns, int32 rows);

    // tbActor.
    void OffsetStoredPositions(const tbVector3& offset) override;

    // tbStateListener.
    void OnEnterState() override {}
    void UpdateState() override;
    void OnExitState() override {}

    int32 GetColumns() const { return m_columns; }
    int32 GetRows() const { return m_rows; }
    int32 GetHiddenRows() const { return m_hiddenRows; }
    int32 GetCrumbled() const { return m_crumbled; }
    const tbVector3& GetCrumblePoint() const { return m_crumble; }
    const tbVector3& GetRightEdge() const { return m_rightEdge; }
    tbPhysicsComponentBox2D* GetTileBody(int32 column, int32 row) const;
    tbAnimComponent* GetTileSprite(int32 column, int32 row) const;

private:
    bool IsCrumbleDue(f32 dt) const;
    void Crumble();
    int32 FallingRows() const { return m_rows - m_hiddenRows - 1; }

    tbVector3 m_crumble;
    tbVector3 m_rightEdge;
    int32 m_columns = 0;
    int32 m_rows = 0;
    int32 m_hiddenRows = 3;
    bool m_firstFrame = true;
    int32 m_crumbled = 0;
    f32 m_columnTimers[kMaxSide] = {};
    tbPhysicsComponentBox2D* m_bodies[kMaxSide * kMaxSide] = {};
    tbAnimComponent* m_sprites[kMaxSide * kMaxSide] = {};
    LightningFlashComponent m_lightning;
    tbSoundComponent m_sound;
    tbStateComponent m_state;
    const tbTransformComponent* m_machine = nullptr;
};
