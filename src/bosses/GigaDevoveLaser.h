#pragma once

#include "bosses/GigaDevoveProj.h"

/// A segment of the giant alchemist's laser: it flies as the bubble does, but climbs or sinks
/// no further than its height limit from where it started and then runs level.
class GigaDevoveLaser final : public GigaDevoveProj {
public:
    static constexpr const char* kBundle = "enemies/gigaDevoveLaser.anb";

    /// A positive `limit` caps the climb above the start, a negative one the drop below it.
    GigaDevoveLaser(tbEnv* env, const tbVector3& position, const tbVector3& velocity, const tbVector3& acceleration,
                    f32 limit);

    f32 GetLimit() const { return m_limit; }
    const tbVector3& GetStart() const { return m_start; }

protected:
    tbVector3 Limit(const tbVector3& p) const override;

private:
    f32 m_limit = 0.0f;
    tbVector3 m_start;
};
