#pragma once

#include "core/tbTypes.h"
#include "framework/gkPostTransformObject.h"
#include "scene/tbActor.h"

class tbEnv;
class tbShapeDraw;
class tbSpawnPoint;
struct tbVector3;

/// A black bar along one edge of a fixed single-screen arena, drawn while the camera shakes so
/// that the shaken view never shows what lies beyond the arena. Its kind comes from the spawn
/// key "TYPE", or from "BORDER" ("TOP", "BOTTOM", "LEFT", "RIGHT") when that names an edge.
class ScreenShakeBorder : public tbActor, public gkPostTransformObject {
public:
    static constexpr uint32 kColor = 0xff000000u;
    /// Kinds beyond the table (3, 7 and up, and negative ones) draw as kind 0.
    static constexpr int32 kKindCount = 7;

    ScreenShakeBorder(tbEnv* env, tbSpawnPoint* spawnRecord, const tbVector3& position);
    ~ScreenShakeBorder() override;

    /// All its work runs after the camera has been placed.
    void Update(float) override {}
    void PostTransformUpdate(f32 dt) override;

    /// The kind as read, before the table's fallback.
    int32 GetBorder() const { return m_border; }
    /// The table row it draws with.
    int32 GetKind() const;
    const tbShapeDraw* GetDrawer() const { return m_pDrawer; }

private:
    tbShapeDraw* m_pDrawer = nullptr;
    int32 m_border = 0;
};
