#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"

class tbSpawnPoint;

/// Sets one parameter of the level music once the camera passes it (or at once), and in the
/// village also dims the controller lights by the value. Entity type 188.
class SoundParamObject : public tbActor {
public:
    static constexpr int32 kTypeKey = 188;
    /// The village: the music parameter waits for its own songs and the lights follow it.
    static constexpr int32 kLitState = 115;
    static constexpr int32 kLightPriority = 5;

    /// When the object sets its parameter: x and y are the object's and the camera's places.
    enum Trigger : int32 { kTrigger_AtOnce, kTrigger_PassedX, kTrigger_PassedY, kTrigger_Never };
    static bool IsTriggered(int32 trigger, const tbVector3& object, const tbVector3& camera);
    /// Whether the music takes the parameter: outside the village, or on a finished save,
    /// always; in the village on a first play-through only the village songs do.
    static bool AcceptsMusic(int32 state, uint32 saveWord, int32 musicId);
    /// The lights' colour: each of red, green and blue lowered by the low 8 bits of the value
    /// x 20 (truncated), clamped at 0; alpha full.
    static uint32 DimmedColor(uint32 base, f32 value);

    SoundParamObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);

    void Update(float dt) override;

    int32 GetIndex() const { return m_index; }
    f32 GetValue() const { return m_value; }
    bool IsDone() const { return m_done != 0; }
    int32 GetTrigger() const;

private:
    int32 m_index = 0;
    f32 m_value = 0.0f;
    uint8 m_done = 0;
    uint8 m_byY = 0;
    uint8 m_byX = 0;
};
