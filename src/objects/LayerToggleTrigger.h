#pragma once

#include "core/tbTypes.h"
#include "math/tbShape.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

/// Shows and hides tile layers by where the camera is. A box trigger (a spawn point with
/// extents) shows its layers and hides its "off" layers while the camera's room lies inside
/// its box, and may set the lighting colour of the keyboard and controllers. A line trigger (no
/// extents) gives its layers the state that belongs to the part of the level the camera has
/// passed: of the passed line triggers of a layer the one furthest right decides, and they
/// apply themselves when they are made and whenever the screen refreshes, not while the camera
/// merely scrolls past. A trigger that is not permanent sets its layers when it is made and
/// flips them back when it goes (unless "DONE"). Draws nothing, collides with nothing.
class LayerToggleTrigger : public tbActor {
public:
    static constexpr int32 kMaxLayers = 10;
    /// How many layers the line triggers of a level remember.
    static constexpr int32 kMaxLineEntries = 10;
    /// The persistence mode of a permanent trigger.
    static constexpr uint32 kPermanentMode = 3;

    /// One layer the line triggers set, and where the trigger that set it last stands.
    struct LineEntry {
        int32 layer;
        tbVector3 position;
    };

    LayerToggleTrigger(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& extents,
                       int32 storedValue);
    ~LayerToggleTrigger() override;

    void Update(float dt) override;

    /// Every on-layer to the given visibility.
    void SetLayersVisible(bool visible);

    /// Empties the line triggers' registry (a new screen, a room collision refresh).
    static void ResetShared();
    static int32 GetLineEntryCount() { return s_lineCount; }
    static const LineEntry* GetLineEntry(int32 index) {
        return (index >= 0 && index < s_lineCount) ? &s_lines[index] : nullptr;
    }

    bool IsLineTrigger() const { return m_extents.x == 0.0f && m_extents.y == 0.0f; }
    const tbShape& GetBox() const { return m_box; }
    bool StartsOn() const { return m_startOn != 0; }
    bool HasColor() const { return m_hasColor != 0; }
    /// Red in the lowest byte, then green, blue and alpha.
    uint32 GetColor() const;
    int32 GetOnLayerCount() const { return m_onCount; }
    int32 GetOffLayerCount() const { return m_offCount; }
    int32 GetPendingFrames() const { return m_pending; }

private:
    bool IsPermanent() const;
    void UpdateBox();
    void UpdateLine();
    /// The gameplay screen's refresh counter; 0 on any other screen.
    int32 GetRefreshCounter() const;

    static LineEntry s_lines[kMaxLineEntries];
    static int32 s_lineCount;

    tbVector3 m_extents;
    int32 m_onLayers[kMaxLayers] = {};
    int32 m_onCount = 0;
    int32 m_offLayers[kMaxLayers] = {};
    int32 m_offCount = 0;
    uint8 m_startOn = 0;
    uint8 m_restoreOnDestroy = 1;
    int32 m_pending = 1;
    uint8 m_obeyY = 0;
    uint8 m_obeyNegY = 0;
    tbShape m_box;
    uint8 m_color[4] = {255, 255, 255, 255};
    uint8 m_hasColor = 0;
};
