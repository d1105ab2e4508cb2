#pragma once

#include "core/tbTypes.h"
#include "data/tbStringTable.h"
#include "frontend/BattleHoldRepeat.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "sound/tbSoundComponent.h"

class ArrowCursor;
class SparkleEffect;
class tbAnimComponent;
class tbTextComponent;

/// The game over of the versus story: the beaten fighters lie where they fell and the players
/// are asked whether to go on. "Yes" gets them up again and walks them off to the set-up
/// screen; "no" leads back to the versus title. Either way an unlock still waiting to be shown
/// is presented first.
class BattleGameOver : public tbActor, public tbStateListener {
public:
    enum State : int32 { kState_Question = 0, kState_Answer = 1, kState_Continue = 2, kState_GiveUp = 3 };
    static constexpr int32 kTypeKey = 431;
    static constexpr int32 kSlotCount = 8;
    static constexpr int32 kMusic = 16;
    static constexpr int32 kWalkInput = 47;
    static constexpr int32 kJumpInput = 6;
    static constexpr f32 kBlinkTime = 0.8f;
    static constexpr f32 kWalkOffTime = 1.5f;

    BattleGameOver(tbEnv* env, tbSpawnPoint* spawnPoint);
    ~BattleGameOver() override;

    void OnEnterState() override;
    void UpdateState() override;

    /// How a beaten player lies down: "death" after a hit of kinds 14, 15 and 17 or without a
    /// "deathLand" sequence, else "deathLand".
    static const char* GetLieDownSequence(int32 damageKind, bool hasDeathLand);
    /// The moment player `index` stands up on "yes".
    static f32 GetReviveTime(int32 index) { return 0.2f + 0.1f * f32(index); }

    int32 GetState() const { return m_state.GetState(); }
    /// False for "yes", true for "no".
    bool IsNoChosen() const { return m_no; }
    tbTextComponent* GetYes() const { return m_yes; }
    tbTextComponent* GetNo() const { return m_no_text; }
    /// The line under the answers that names the keys that choose and confirm.
    tbTextComponent* GetKeys() const { return m_keys; }
    SparkleEffect* GetSparkle(int32 slot) const {
        return (slot >= 0 && slot < kSlotCount) ? m_sparkles[slot] : nullptr;
    }

private:
    void LayPlayersDown();
    void ReadChoice(f32 dt);
    void Leave(int32 target);
    void PlaceTitle();

    tbStateComponent m_state;
    tbSoundComponent m_sound;
    tbStringTable m_strings;
    tbAnimComponent* m_title = nullptr;
    tbTextComponent* m_question = nullptr;
    tbTextComponent* m_yes = nullptr;
    tbTextComponent* m_no_text = nullptr;
    tbTextComponent* m_keys = nullptr;
    ArrowCursor* m_cursor = nullptr;
    bool m_no = false;
    bool m_revived[kSlotCount] = {};
    SparkleEffect* m_sparkles[kSlotCount] = {};
    BattleHoldRepeat m_left, m_right;
};
