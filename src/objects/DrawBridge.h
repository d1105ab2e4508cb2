#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"

class ProximityDisplacerListener;
class Valve;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;
class tbSpawnPoint;

/// A row of bridge tiles that slides out of its head piece and back, on a fixed timer or while
/// valves are turned. Heroes stand on the extended tiles and fall when it retracts. Entity
/// type 118.
class DrawBridge : public tbActor {
public:
    static constexpr int32 kTypeKey = 118;
    static constexpr const char* kBundle = "objects/drawBridge.anb";
    static constexpr int32 kMaxTiles = 20;
    static constexpr int32 kMaxValves = 4;
    static constexpr f32 kTileLength = 1.6f;
    static constexpr f32 kBoostTime = 0.2f;
    /// Below this drive the valves count as stopped.
    static constexpr f32 kStoppedDrive = 0.001f;
    static constexpr int32 kSoundOut = 168;
    static constexpr int32 kSoundIn = 170;
    enum SingleBody : int32 { kBody_PerTile = 0, kBody_One = 1, kBody_Two = 2, kBody_Three = 3, kBody_None = 4 };

    /// The timing of one cycle: grow, stay out, shrink, stay in.
    struct Timing {
        f32 grow, on, shrink, off;
        f32 Period() const { return grow + on + shrink + off; }
    };

    DrawBridge(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);
    ~DrawBridge() override;

    void Update(float dt) override;

    /// The cycle's extension (0 in, 1 out) at that time into a timed cycle; a zero grow or
    /// shrink time jumps at once.
    static f32 TimedExtension(const Timing& timing, f32 cycleTime);
    /// Where a timed cycle starts for the offset: the offset modulo the period.
    static f32 StartPhase(const Timing& timing, f32 offset);
    /// The drive of the valves' values, at most 1.
    static f32 ValveDrive(const f32* values, int32 count);
    /// The winch's play speed for a frame's advance (see the bridge's update).
    static f32 WinchSpeed(f32 advance, bool valveBridge, bool reverse, bool still);

    f32 GetExtension() const { return m_extension; }
    f32 GetShownExtension() const { return m_shown; }
    f32 GetMaxExtension() const { return m_maxExtension; }
    int32 GetTileCount() const { return int32(m_tileCount); }
    const Timing& GetTiming() const { return m_timing; }
    bool IsRetracting() const { return m_retracting != 0; }
    const tbVector3& GetDirection() const { return m_direction; }
    tbAnimComponent* GetTileAnim(int32 i) const {
        return (i >= 0 && i < int32(m_tileCount)) ? m_tiles[i].anim : nullptr;
    }
    tbPhysicsCharacterBox2D* GetTileBody(int32 i) const {
        return (i >= 0 && i < kMaxTiles) ? m_tiles[i].body : nullptr;
    }
    tbPhysicsCharacterBox2D* GetSingleBody() const { return m_pSingle; }
    f32 GetWinchSpeed() const { return m_winchSpeed; }
    int32 GetSingleBodyKind() const { return m_singleBody; }
    bool HasValves() const { return m_valveNames[0] != nullptr; }

private:
    struct Tile {
        tbAnimComponent* anim = nullptr;
        tbPhysicsCharacterBox2D* body = nullptr;
        tbVector3 offset;
    };
    void ReadKeys(tbSpawnPoint* point);
    void PlaceTiles(f32 dt);
    bool HazardsOff() const;
    /// Advances the cycle and returns the advance made.
    f32 AdvanceTimed(f32 step);
    void AdvanceValves(f32 dt, f32 drive, f32 boost);

    tbVector3 m_direction = tbVector3(1.0f, 0.0f, 0.0f);
    tbVector3 m_bodyOffset;
    tbVector3 m_base;
    int32 m_singleBody = kBody_PerTile;
    tbSoundComponent* m_sound = nullptr;
    Tile m_tiles[kMaxTiles];
    uint32 m_tileCount = 5;
    uint32 m_bodyCategory = kPhysCategory_Platform;
    Valve* m_valves[kMaxValves] = {};
    const char* m_valveNames[kMaxValves] = {};
    f32 m_cycleTime = 0.0f;
    f32 m_phaseTime = 0.0f;
    f32 m_valveHold = 0.0f;
    f32 m_valveHoldLeft = 0.0f;
    Timing m_timing = {0.5f, 2.0f, 1.5f, 0.2f};
    f32 m_timeOffset = 0.0f;
    uint8 m_retracting = 0;
    uint8 m_reverse = 0;
    f32 m_extension = 0.0f;
    f32 m_shown = 0.0f;
    f32 m_valveBoostTimer = 0.0f;
    uint8 m_inverted = 0;
    f32 m_maxExtension = 1.0f;
    tbVector3 m_spawnPosition;
    ProximityDisplacerListener* m_displacer = nullptr;
    tbPhysicsCharacterBox2D* m_pSingle = nullptr;
    tbVector3 m_singleHalf;
    uint8 m_reachedEnd = 0;
    uint8 m_reachedStart = 1;
    f32 m_winchSpeed = 0.0f;
};
