#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "npc/NPCEntity.h"
#include "scene/tbActorRef.h"

class HoopObject;
class tbSpawnPoint;

/// A town kid playing with a rolling hoop. It makes its hoop beside itself, walks after it and
/// kicks it along whenever it catches up (never twice within a second), kicks it back the other
/// way every five seconds, runs when the hoop gets far ahead, and stops to talk as any NPC does.
/// When a hero knocks the hoop out of play the kid says its line, slows to a stop and stands.
class HoopKidNPC final : public NPCEntity {
public:
    static constexpr int32 kTypeKey = 170;
    static constexpr const char* kName = "HoopKid";
    static constexpr const char* kGiveUpDialogue = "NPC_hoopKid_02";
    static constexpr f32 kHoopOffset = 1.2f;
    static constexpr f32 kKickWait = 1.0f;
    static constexpr f32 kKickReachX = 2.4f, kKickReachY = 1.2f;
    /// Every this many seconds a kick sends the hoop back the other way.
    static constexpr f32 kTurnBackTime = 5.0f;
    /// The kid turns toward a hoop farther off than this, and runs after one farther than kRunX.
    static constexpr f32 kTurnX = 2.8f, kRunX = 12.8f;
    static constexpr f32 kWalkSpeed = 4.5f, kRunSpeed = 9.0f;
    static constexpr f32 kRunRate = 2.0f;
    /// Seconds the kid follows a lost hoop, slowing down, before it stands.
    static constexpr f32 kGiveUpWalk = 1.25f;
    static constexpr f32 kGiveUpSlowing = 3.0f;

    HoopKidNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
               const tbVector3& scale = tbVector3(1.0f, 1.0f, 1.0f), int32 spawnValue = 0);
    HoopKidNPC(const HoopKidNPC&) = delete;
    HoopKidNPC& operator=(const HoopKidNPC&) = delete;

    void Update(float dt) override;
    /// "HoopKid" only.
    bool IsNamed(const char* name) const override;

    /// Null once the kid has given the hoop up (or the hoop went away).
    HoopObject* GetHoop() const;
    f32 GetSinceKick() const { return m_sinceKick; }
    f32 GetTurnTimer() const { return m_turnTimer; }
    bool IsRunning() const { return m_running != 0; }
    f32 GetGiveUpTime() const { return m_giveUpTime; }
    int32 GetKickCount() const { return m_kicks; }

private:
    void Play(f32 dt, HoopObject* hoop);
    void GiveUp(f32 dt);
    void SetAnimRate(f32 rate);

    tbActorRef m_hoop;
    f32 m_sinceKick = kKickWait;
    f32 m_turnTimer = 0.0f;
    uint8 m_running = 0;
    f32 m_giveUpTime = 0.0f;
    int32 m_kicks = 0;
};
