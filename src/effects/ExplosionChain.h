#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The lingering chain of blasts a component bomb leaves behind. Its parts and their blasts are
/// not built yet: the actor logs and records where it was asked for, holds no point and no
/// parts, and leaves after its first update.
class ExplosionChain : public tbActor {
public:
    static constexpr int32 kTypeKey = 218;

    struct Request {
        tbVector3 position;
        int32 playerIndex = -1;
        f32 facing = 1.0f;
    };

    ExplosionChain(tbEnv* env, const tbVector3& position, int32 playerIndex, f32 facing);

    void Update(float dt) override;

    /// Whether the point lies inside one of the chain's live parts.
    bool ContainsPoint(const tbVector3& point) const;
    /// Starts the chain's blasts again from the first part.
    void Retrigger();
    /// How many parts are still to go off.
    uint8 GetRemainingParts() const { return 0; }

    static const std::vector<Request>& GetRecent() { return s_recent; }
    static void ClearRecent() { s_recent.clear(); }
    static constexpr size_t kRecentCount = 64;

private:
    static std::vector<Request> s_recent;
};
