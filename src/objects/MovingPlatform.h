#pragma once

#include "core/tbTypes.h"
#include "effects/LightningFlashComponent.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbComponent.h"

class EntitySplineComponent;
class MovingPlatform;
class TiledRectAnimSeq;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbSoundComponent;

/// The second body of a platform that crosses a screen wrap edge: it stands where the wrap
/// area would put the platform, so the platform stays solid on both sides of the edge.
class MovingPlatformWrapCollider : public tbComponent {
    TB_COMPONENT_TYPE(MovingPlatformWrapCollider)
public:
    MovingPlatformWrapCollider(MovingPlatform* owner, tbPhysicsCharacterBox2D* followed,
                               tbPhysicsCharacterBox2D* wrapBody);
    ~MovingPlatformWrapCollider() override;

    void Update(float dt) override;
    /// Places the wrap body at the wrapped place while the platform's box overlaps a wrap area.
    void Sync();

    tbPhysicsCharacterBox2D* GetWrapBody() const { return m_wrapBody; }
    MovingPlatform* GetPlatform() const { return m_owner; }
    const tbVector3& GetLastOffset() const { return m_lastOffset; }
    /// The last sync found a wrap area.
    bool IsWrapped() const { return m_wrapped; }

private:
    tbPhysicsCharacterBox2D* m_followed;
    tbPhysicsCharacterBox2D* m_wrapBody;
    MovingPlatform* m_owner;
    bool m_forceEntering = false;
    bool m_forcePaused = false;
    bool m_wrapped = false;
    tbVector3 m_lastOffset;
};

/// A solid platform that travels along its spawn point's path, in two variants: the ordinary
/// platform (type 29), a sprite with a body from its "world_collision" rectangle and up to two
/// hazard colliders from its "spike_collision" nodes; and the ghost wall (type 297), an unseen
/// wall of tiles (or one sprite for a 1 x 1 spawn) that shows itself, blinking and recoiling,
/// the first time a player touches it. With "WRAP" a second body keeps the platform solid
/// across a screen wrap edge.
class MovingPlatform : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 29;
    static constexpr int32 kGhostWallTypeKey = 297;
    enum Variant : int32 { kVariant_Platform = 0, kVariant_GhostWall = 1 };
    static constexpr const char* kBundle = "objects/movingPlatform.anb";
    static constexpr const char* kSepiaBundle = "objects/movingPlatformSepia.anb";
    static constexpr const char* kGhostBundle = "objects/ghostWall.anb";
    static constexpr uint32 kCategory = kPhysCategory_Platform;
    static constexpr uint32 kHazardCategory = kPhysCategory_Hazard;
    static constexpr uint32 kIceCategory = kPhysCategory_Platform | kPhysCategory_Ice;
    static constexpr uint32 kNoClimbCategory = kPhysCategory_Platform | kPhysCategory_NoClimb;
    static constexpr f32 kAnimDepth = 3.0f;
    /// The path's points are laid half a tile off the platform's centre.
    static constexpr f32 kHalfTile = 0.8f;
    static constexpr f32 kTileSize = 1.6f;
    static constexpr int32 kExtraColCount = 2;
    /// The ghost wall's reveal: its length, the blink (visible 4 of every 8 ticks of 1/240 s),
    /// and the recoil's size.
    static constexpr f32 kRevealSeconds = 0.2f;
    static constexpr f32 kRecoilTweenSeconds = 0.18f;
    static constexpr uint32 kRecoilCurve = 33;
    static constexpr f32 kRecoilDistance = 0.7f;
    static constexpr f32 kRevealed = -1.0f;
    static constexpr int32 kRevealSound = 211;

    /// Passing directions of the ghost wall's body (collision flag bits 20 to 23: no contact
    /// from above, below, the left or the right).
    static constexpr uint32 kFlagsTurned = 0xC00000;
    static constexpr uint32 kFlagsTurnedUp = 0xD00000;
    static constexpr uint32 kFlagsUpright = 0x300000;
    static constexpr uint32 kFlagFacesLeft = 0x400000;
    static constexpr uint32 kFlagFacesRight = 0x800000;
    /// Hazard colliders pointing up (0x800) or down (0x1000); an icy "dir_up" top likewise.
    static constexpr uint32 kFlagHazardUp = 0x800;
    static constexpr uint32 kFlagHazardDown = 0x1000;

    /// (screen, spawn point, position, the spawn box's size in level pixels, its rotation in
    /// radians, the variant: 0 the platform, 1 the ghost wall). A negative height turns the
    /// platform upside down; a negative width mirrors the single ghost wall.
    MovingPlatform(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                   f32 rotation, int32 variant);
    ~MovingPlatform() override;

    void Update(float dt) override;

    /// The ghost wall's reveal trigger: the first touch by a player.
    void OnCollision(const tbCollisionContact& contact) override;

    /// Moves the whole path by this much; nothing without a path.
    void SetPathOffset(f32 x, f32 y, f32 z);
    /// A hazard collider from the sprite's rectangle node, when the current frame has it.
    void AddExtraCollider(const char* node, const tbVector3& position, f32 width, f32 height);

    /// Whether a frame of the reveal (time left `timer`) shows the wall.
    static bool IsRevealFrameVisible(f32 timer);
    /// The filter category and collision flags of the ghost wall's body for its rotation and
    /// facing.
    struct GhostFilter {
        uint32 category;
        uint32 flags;
        tbVector3 push;
    };
    static GhostFilter GhostWallFilter(f32 rotation, bool facesLeft);

    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    EntitySplineComponent* GetPath() const { return m_pathMover; }
    int32 GetVariant() const { return m_variant; }
    TiledRectAnimSeq* GetTiles() const { return m_tiles; }
    tbPhysicsCharacterBox2D* GetExtraCollider(int32 i) const {
        return (i >= 0 && i < kExtraColCount) ? m_extraColliders[i] : nullptr;
    }
    MovingPlatformWrapCollider* GetWrapCollider() const { return m_wrapCollider; }
    f32 GetGhostTimer() const { return m_ghostTimer; }
    f32 GetRotation() const { return m_rotation; }
    const tbVector3& GetPushDirection() const { return m_pushDirection; }
    /// The ghost wall is drawn (its tiles or its sprite).
    bool IsWallVisible() const;
    /// Serial number of this platform among all built.
    int32 GetSerial() const { return m_serial; }

protected:
    EntitySplineComponent* m_pathMover = nullptr;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    tbPhysicsCharacterBox2D* m_extraColliders[kExtraColCount] = {nullptr, nullptr};
    MovingPlatformWrapCollider* m_wrapCollider = nullptr;
    bool m_offsetY = true;
    bool m_offsetX = true;
    LightningFlashComponent m_lightning;
    tbAnimComponent* m_anim = nullptr;
    f32 m_ghostTimer = 0.0f;
    tbVector3 m_extraOffsets[kExtraColCount];
    int32 m_variant = 0;
    int32 m_serial = 0;
    TiledRectAnimSeq* m_tiles = nullptr;
    f32 m_rotation = 0.0f;
    tbVector3 m_baseOffset;
    tbVector3 m_pushDirection = tbVector3(0.0f, 1.0f, 0.0f);
    /// The ghost wall's reveal sound.
    tbSoundComponent* m_revealSound = nullptr;

private:
    // The constructor's steps, in the order it runs them.
    void BuildSingleGhostWall(f32 width, tbVector3& place, bool& facesLeft);
    bool BuildPlatformSprite(tbSpawnPoint* spawnPoint);
    /// Turns the sprite with the platform and moves its place along the turn.
    void TurnSprite(tbSpawnPoint* spawnPoint, tbVector3& place);
    void AttachSpriteBody(const tbVector3& place, bool wrap);
    void AttachTilesBody(const tbVector3& position, const tbVector3& half);
    void SetupBody(tbSpawnPoint* spawnPoint, bool facesLeft);
    void LayPath(const tbVector3& place, const tbVector3& position);
    void SetupLightning(tbSpawnPoint* spawnPoint);
    void BuildGhostTiles(tbSpawnPoint* spawnPoint, const tbVector3& half, bool* facesLeft);
    tbPhysicsCharacterBox2D* BuildBody(const tbVector3& position, const tbVector3& boxCentre, const tbVector3& half);
    void SetWallVisible(bool visible);
    void PlaceWall(const tbVector3& recoil);
};
