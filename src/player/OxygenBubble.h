#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// One air bubble rising from something under water. Its rise and its art come with the water
/// objects: until then it keeps its place and variant, draws nothing and leaves after its
/// first update, saying so once in the log.
class OxygenBubble : public tbActor {
public:
    OxygenBubble(tbEnv* env, const tbVector3& position, int32 variant);

    void Update(float dt) override;

    int32 GetVariant() const { return m_variant; }
    /// How many bubbles were ever made: they leave no trace a caller could count.
    static uint32 GetSpawnCount() { return s_spawnCount; }

private:
    int32 m_variant;

    static uint32 s_spawnCount;
};
