#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbAnimComponent;
class tbSpawnPoint;

/// A knight statue with a loose helmet on its shoulders. While its spawn point still holds the
/// helmet (and its treasure), the statue puts a StatueIronRuzezeHelmet at its "helmet_point".
/// "old" and "tower" change its palette; "dizadiK" shows no statue, only a sturdier helmet.
/// Entity type 125.
class StatueIronRuzeze : public tbActor {
public:
    static constexpr int32 kTypeKey = 125;
    static constexpr const char* kBundle = "objects/statue.anb";
    /// A statue facing left stands this far right of its point.
    static constexpr f32 kLeftShift = 4.8f;
    static constexpr f32 kDizadiHelmetLift = 0.2f;

    StatueIronRuzeze(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale);

    tbAnimComponent* GetAnim() const { return m_anim; }
    tbActor* GetHelmet() const { return m_helmet; }

    /// The statue's and helmet's palette for the spawn point (0: the bundle's own).
    static uint16 PaletteFor(const tbSpawnPoint* spawnPoint);
    /// The depth offset given to statue and helmet by "tower" (else `normal`).
    static f32 DepthFor(const tbSpawnPoint* spawnPoint, f32 normal);

private:
    tbAnimComponent* m_anim = nullptr;
    tbActor* m_helmet = nullptr;
};
