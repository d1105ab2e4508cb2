#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbEnv;

/// The spark a blade throws along the ground. Its travel and hit are not built yet: it keeps
/// who threw it, with which attack id and facing, draws nothing and leaves after its life.
class GroundSpark : public tbActor {
public:
    static constexpr f32 kLife = 0.75f;

    GroundSpark(tbEnv* env, const tbVector3& position, int32 attackId, f32 facing, int32 playerIndex);

    void Update(float dt) override;

    int32 GetAttackId() const { return m_attackId; }
    f32 GetFacing() const { return m_facing; }
    int32 GetPlayerIndex() const { return m_playerIndex; }

private:
    int32 m_attackId;
    f32 m_facing;
    int32 m_playerIndex;
    f32 m_age = 0.0f;
};
