#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "fighters/BattleAIMovementConfig.h"
#include "fighters/BattleAIMovementProfile.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"

class BattleAICommandInput;
class btPlayer;

/// The computer brain of one fighter. Its skill grows with the difficulty. It makes no plans: how
/// a computer fighter picks a target, finds a path and weighs threats is defined nowhere, so each
/// update leaves the fighter's pad released and a computer fighter stands where it is. It keeps
/// what the fighters tell it (their extra movements, the movement they just started) and counts
/// their calls, so that the fighters' side can be checked.
class BattleAIBrain {
public:
    /// `difficulty` 0 to 9 (the slot's computer level minus 1).
    explicit BattleAIBrain(int32 difficulty);

    /// `characterNumber` is the slot's character number (1 for the first); the fighter's travel
    /// constants are filled from its index, the number minus 1.
    void Init(btPlayer* fighter, int32 characterNumber, bool withNavigation);
    const BattleAIMovementProfile& GetMovementProfile() const { return m_profile; }
    /// A new computer level for the fighter (its difficulty is the level minus 1); the skill
    /// follows it.
    void SetLevel(int32 level);
    void Attach(btPlayer* fighter, int32 character, int32 flags);
    int32 GetLevel() const { return m_difficulty + 1; }
    void Update(f32 dt);
    void OnHurt(int32 state);
    void Reset();
    void OnTeleported();
    /// A random wait of 0.3 to 1.2 s (shorter with fewer than three players in the match).
    void StartRespawnWait(int32 playersInMatch);
    bool IsRespawnWaitOver() const { return m_respawnWait <= 0.0f; }
    f32 GetRespawnWait() const { return m_respawnWait; }

    int32 GetDifficulty() const { return m_difficulty; }
    /// min(1, max(0, difficulty x 0.125)).
    f32 GetSkill() const { return m_skill; }
    /// x + (1 - x) x skill.
    f32 Blend(f32 x) const { return x + (1.0f - x) * m_skill; }
    btPlayer* GetFighter() const { return m_fighter; }
    /// Where the brain's travel heads: an object (watched) and a point.
    void SetTravelTarget(tbActor* object, const tbVector3& point) {
        m_travelObject.Set(object);
        m_travelPoint = point;
    }
    tbActor* GetTravelObject() const { return m_travelObject.Get(); }
    const tbVector3& GetTravelPoint() const { return m_travelPoint; }
    int32 GetCharacterIndex() const { return m_characterIndex; }

    /// Replaces the fighter's extra movements with `count` records of `table`; 0 clears them.
    void SetMovementConfigurations(int32 count, const BattleAIMovementConfig* table);
    const std::vector<BattleAIMovementConfig>& GetMovementConfigurations() const { return m_movements; }
    /// A movement the fighter started on its own: its kind, word and command sequence.
    struct MoveStart {
        int32 kind = -1;
        int32 word = 0;
        uint32 sequence = 0;
    };
    void NotifyMove(int32 kind, int32 word, uint32 sequence);
    const MoveStart& GetCurrentMove() const { return m_currentMove; }

    struct Calls {
        int32 updates = 0;
        int32 hurts = 0;
        int32 lastHurtState = -1;
        int32 resets = 0;
        int32 teleports = 0;
        int32 movementSets = 0;
        int32 moveNotices = 0;
    };
    const Calls& GetCalls() const { return m_calls; }

private:
    int32 m_difficulty;
    f32 m_skill;
    btPlayer* m_fighter = nullptr;
    BattleAICommandInput* m_input = nullptr;
    int32 m_characterIndex = 0;
    f32 m_respawnWait = 0.0f;
    Calls m_calls;
    tbActorRef m_travelObject;
    tbVector3 m_travelPoint;
    std::vector<BattleAIMovementConfig> m_movements;
    BattleAIMovementProfile m_profile;
    MoveStart m_currentMove;
};
