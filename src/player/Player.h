#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbVector3.h"
#include "player/FlagsComponent.h"
#include "scene/tbActor.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class tbPhysicsComponentBox2D;

/// The base of every controllable character: its player number, its state machine and
/// condition word, its body, and the queries and requests by state number that the gameplay
/// screen and the level code make of any player. The heroes and fighters derive from it and
/// give the states their behaviour.
class Player : public tbActor, public tbStateListener, public gkEnvPlayer {
public:
    /// The shared states; the heroes' own states start at 90.
    enum PlayerState : int32 {
        kPlayerState_Idle = 0,
        kPlayerState_Run = 1,
        kPlayerState_Fall = 4,
        kPlayerState_DeathFall = 19,
        kPlayerState_Dead = 27,
        kPlayerState_DeadWait = 28,
        kPlayerState_Ghost = 29,
        kPlayerState_ExitStage = 30,
        kPlayerState_HiddenRespawn = 32,
        kPlayerState_Ladder = 33,
        kPlayerState_Spawn = 35,
        kPlayerState_Celebrate = 47,
        kPlayerState_CatapultFlight = 64,
        kPlayerState_CatapultFling = 65,
        kPlayerState_CatapultLanding = 66,
        kPlayerState_AlchemistCatapultFling = 68,
        kPlayerState_AlchemistCatapultLanding = 69,
        kPlayerState_CampfireRest = 71,
        kPlayerState_CampfireSleep = 72,
        kPlayerState_MoveToPoint = 82,
        kPlayerState_RoomEntry = 89,
        kPlayerState_FirstOwn = 90,
    };
    /// Condition bits that the gameplay screen's room changes read.
    enum Condition : uint32 {
        kCondition_ClimbUp = 0x100,
        kCondition_Bounce = 0x200,
        kCondition_Contacts = 0x380,
    };
    static constexpr int32 kPlayerMax = 8;
    static constexpr f32 kDeadSettleTime = 1.0f;
    static constexpr f32 kQuickDeadSettleTime = 0.1f;
    static constexpr int32 kScriptedButtonCount = 139;
    /// The character type of a player that no hero or fighter has set.
    static constexpr int32 kDefaultCharacterType = 22;
    /// Health and largest health until the hero table gives a hero its own.
    static constexpr int32 kDefaultMaxHealth = 4;

    Player(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 playerIndex);
    ~Player() override;

    /// Keeps the frame's start x, then updates the components and children.
    void Update(float dt) override;
    using tbActor::SetPosition;

    // gkEnvPlayer.
    tbActor* GetActor() override { return this; }
    int32 GetPlayerIndex() const override { return m_playerIndex; }
    int32 GetPlayerState() const override { return m_state.GetState(); }
    void RequestPlayerState(int32 state) override { m_state.SetState(state); }
    bool IsActive() const override { return m_isActive; }
    bool IsDeadSettled() const override;
    bool IsInDeathState() const override { return IsDeathStateId(m_state.GetState()); }
    bool IsInHurtState() const override { return IsHurtStateId(m_state.GetState()); }
    bool IsOnGround() const override;
    bool WantsReturnToMap() const override { return m_returnToMap; }
    void StartFalling() override;
    void StartHiddenPose(tbActor* leader) override;
    void SetVisible(bool visible) override { m_visible = visible; }
    void KeepBufferedInput(f32 dt) override;
    bool AllowsRoomChange() const override;
    bool StateAllowsRoomChange() const override { return m_flags.HasAnyFlag(kCondition_Contacts); }
    bool AllowsInstantRoomChange() const override { return m_flags.HasAnyFlag(kCondition_Bounce); }
    bool AllowsRoomChangeUp() const override;
    void BeginRoomTransition(bool follower, int32 state, tbActor* carrier) override;
    void EndRoomTransition(bool follower) override;
    void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) override;
    void SnapToRoom(bool force) override;
    void SetCarrier(tbActor* platform) override { m_carrier = platform; }
    tbActor* GetCarrier() const override { return m_carrier; }
    void TakeCarriedValues(const PlayerStageRecord& record) override;
    void RespawnAtCheckpoint(const CheckpointRecord& checkpoint) override;
    void PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) override;
    void StartCatapultLanding() override;

    // State numbers.
    static bool IsDeathStateId(int32 id) { return id >= 19 && id <= 29; }
    static bool IsHurtStateId(int32 id) { return id >= 19 && id <= 27; }
    static bool IsStunStateId(int32 id) { return id == 8 || id == 9 || id == 13 || (id >= 19 && id <= 23); }
    static bool IsFatalHazardStateId(int32 id) { return id == 20 || id == 21 || (id >= 23 && id <= 26); }
    static bool IsSpecialStateId(int32 id) { return id == 15 || (id >= 83 && id <= 88); }
    bool IsInScriptedState() const override;
    bool IsDying() const;
    bool IsInDeathRest() const { return m_state.GetState() == kPlayerState_DeadWait; }
    bool IsOnLadder() const { return m_state.GetState() == kPlayerState_Ladder; }
    bool IsExitingStage() const override { return m_state.GetState() == kPlayerState_ExitStage; }
    bool IsDeadOrCelebrating() const override;
    void ReturnToIdle(bool force) override { m_state.SetState(kPlayerState_Idle, force); }
    void RequestIdle() override;

    /// Enters or leaves the screen's active list.
    void SetActive(bool active);
    bool IsInRoomTransition() const { return m_inRoomTransition; }
    int32 GetRoomTransitionState() const { return m_roomTransitionState; }
    bool IsVisible() const { return m_visible; }
    void SetReturnToMap(bool on) { m_returnToMap = on; }
    void SetHasControl(bool on) { m_hasControl = on; }
    bool HasControl() const { return m_hasControl; }
    void SetReplayInput(bool on) { m_replayInput = on; }
    void SetQuickDeath(bool on) override { m_quickDeath = on; }
    /// While set (above 0), an upward room change needs the player above it.
    void SetRoomUpHeight(f32 height) { m_roomUpHeight = height; }
    const tbVector3& GetRespawnPoint() const override { return m_respawnPoint; }

    /// The character body; owned by the player from then on.
    void SetBody(tbPhysicsComponentBox2D* body);
    tbPhysicsComponentBox2D* GetBody() const override { return m_body; }
    tbStateComponent& GetState() { return m_state; }
    const tbStateComponent& GetState() const { return m_state; }
    FlagsComponent& GetFlags() { return m_flags; }

    // What the player utilities ask of a player.
    int32 GetCharacterType() const override { return m_characterType; }
    f32 GetTimeInState() const override { return m_state.GetTimeInState(); }
    tbController* GetController() const override;
    bool IsInputEnabled() const override { return m_hasControl; }
    bool IsActiveAndAlive() const override { return m_isActive && !IsInDeathState(); }
    bool IsDeathOrCelebrationDone(f32 seconds) const override;
    bool IsInDownwardAttack() const override { return false; }
    bool IsInDashSlash() const override { return false; }
    bool CanHostRespawn(bool requireHealthy) const override;
    f32 GetFrameStartX() const override { return m_frameStartX; }
    int32 GetMovementMode() const override { return m_movementMode; }
    tbActor* GetHolder() const override { return m_holder; }
    tbActor* GetChestLink() const override { return m_chestLink; }
    f32 GetGemWaitTime() const override { return m_gemWaitTime; }
    tbActor* GetGemWaitTarget() const override { return m_gemWaitTarget; }
    void SetGemWait(f32 seconds, tbActor* gem) override;
    void SetConditionFlags(uint32 mask) override { m_flags.SetFlags(mask); }
    void ClearConditionFlags(uint32 mask) override { m_flags.ClearFlags(mask); }
    bool HasAnyConditionFlag(uint32 mask) const override { return m_flags.HasAnyFlag(mask); }
    void SetInputEnabled(bool enabled) override;
    void SetScriptedInput(int32 button, bool pressed) override;
    void ClearScriptedInput() override;
    void ClearJumpBuffer() override { m_jumpBuffer = 0.0f; }
    bool IsScriptLockable() const override { return m_scriptLockable != 0; }
    void OnScriptLock() override {}
    void StopAndIdle() override;
    void ClearContactFlags() override;
    void StartCelebrate(bool fancy, f32 delay, bool flag) override;
    void EndCelebrate() override;
    void SetCelebrateOverride(bool on) override { m_celebrateOverride = on; }
    void StartCampfireRest() override;
    void StartCampfireSleep(bool withBubble) override;
    void StartCatapultFling(bool flag) override;
    void MoveToPoint(const tbVector3& target, f32 seconds, bool flag) override;
    void TakeScriptedHit(bool clearFlags) override;
    void PlayAnim(const char* name, int32 loops, f32 rate, uint32 flags) override;
    void SetPosition(const tbVector3& position, bool moveTrail) override;
    void SetHorizontalSpeed(f32 speed) override { m_speedX = speed; }
    void RestoreCollisionFilter() override;
    void SetGhostCollisionFilter() override;
    void SetTint(uint32 colour) override { m_tint = colour; }
    const tbVector3& GetSpriteOffset() const override { return m_spriteOffset; }
    void SetSpriteOffset(const tbVector3& offset) override { m_spriteOffset = offset; }
    void SetSpriteDepth(f32 depth) override { m_spriteDepth = depth; }
    void SetSoundEnabled(bool enabled) override { m_soundEnabled = enabled; }
    void SetRailsEnabled(bool enabled) override { m_railsEnabled = enabled; }
    // No fairy companion follows the player base yet.
    bool HasFairy() const override { return false; }
    void SetFairyFlags(uint8, uint8) override {}
    void SetFairyHold(bool) override {}
    void SetFairySpriteOffsetZ(f32) override {}
    void SetFairySpriteDepth(f32) override {}
    int32 GetMaxHealth() const override { return m_maxHealth; }
    void SetHealth(uint8 health, bool refreshHud) override;
    f32 GetCombatHealth() const override { return m_health; }
    void SetCombatHealth(f32 health) override { m_health = health; }
    int32 GetMaxMagic() const override { return m_maxMagic; }
    void SetMagic(int32 magic) override { m_magic = magic < m_maxMagic ? magic : m_maxMagic; }
    void ExtendInvulnerability(f32 seconds) override;
    void ResetMoneyStreak() override;
    void AddUpgrades(uint32 mask, bool save) override;
    void SetEnterFlag(bool on) override { m_enterFlag = on; }
    void SetAuxFlag(bool on) override { m_auxFlag = on; }
    void SetItemUseFlag(bool on) override { m_itemUseFlag = on; }
    void SetRelicBlocked(bool blocked) override { m_relicBlocked = blocked; }
    void SetBossFlag(bool on) override { m_bossFlag = on; }
    void SetBossFightFlag(bool on) override { m_bossFightFlag = on; }
    void SetHeroModeFlag(bool on) override { m_heroModeFlag = on; }
    void SetSceneFlag(bool on) override { m_sceneFlag = on; }
    void SetDisplaceFlag(bool on) override { m_displaceFlag = on; }
    void SetInputOverride(bool on) override { m_inputOverride = on; }
    void SetActiveMark(bool on) override { m_activeMark = on; }
    void SetScriptFlag(bool on) override;
    void SetControlMark(bool on) override { m_controlMark = on; }
    void SetNoDeathDrop(bool on) override { m_noDeathDrop = on; }
    void SetForceDown(bool on) override { m_forceDown = on; }

    /// What the utilities set, read back by the player's own code.
    struct ScriptBytes {
        bool enter, aux, itemUse, relicBlocked, boss, bossFight, heroMode, scene, displace, inputOverride,
            activeMark, script, controlMark, noDeathDrop, quickDeath, forceDown, celebrateOverride;
    };
    ScriptBytes GetScriptBytes() const;
    bool IsScriptedButtonHeld(int32 button) const;
    int32 GetScriptedPressCount() const { return m_scriptedPressCount; }
    f32 GetHorizontalSpeed() const { return m_speedX; }
    bool IsCelebratePending() const { return m_celebratePending; }
    bool IsFancyCelebration() const { return m_celebrateFancy; }
    const tbVector3& GetMoveTarget() const { return m_moveTarget; }
    uint32 GetTint() const { return m_tint; }
    f32 GetSpriteDepth() const { return m_spriteDepth; }
    bool IsSoundEnabled() const { return m_soundEnabled; }
    bool AreRailsEnabled() const { return m_railsEnabled; }
    int32 GetMagic() const { return m_magic; }
    uint32 GetUpgrades() const { return m_upgrades; }
    f32 GetInvulnerability() const { return m_invulnTime; }
    /// The name hash of the last animation asked for; 0 before any.
    uint32 GetLastAnimHash() const { return m_lastAnimHash; }
    uint32 GetLastScriptedHitFlags() const { return m_lastScriptedHitFlags; }
    void SetCharacterType(int32 type) { m_characterType = type; }
    void SetMovementMode(int32 mode) { m_movementMode = mode; }
    void SetHolder(tbActor* holder) { m_holder = holder; }
    void SetChestLink(tbActor* chest) { m_chestLink = chest; }
    /// The frame's safe-position byte that lets a partner re-enter beside the player.
    void SetPlaced(bool placed) { m_placed = placed; }
    void SetBattleWord(int32 word) { m_battleWord = word; }

protected:
    tbStateComponent m_state;
    FlagsComponent m_flags;
    tbPhysicsComponentBox2D* m_body = nullptr;
    int32 m_playerIndex;
    bool m_hasControl = true;
    bool m_replayInput = false;
    bool m_isActive = true;
    bool m_quickDeath = false;
    bool m_visible = true;
    bool m_returnToMap = false;
    bool m_inRoomTransition = false;
    int32 m_roomTransitionState = 0;
    f32 m_roomUpHeight = 0.0f;
    tbActor* m_carrier = nullptr;
    tbVector3 m_respawnPoint;

    // Set and read through the player utilities.
    int32 m_characterType = kDefaultCharacterType;
    int32 m_movementMode = 0;
    f32 m_frameStartX = 0.0f;
    tbActor* m_holder = nullptr;
    tbActor* m_chestLink = nullptr;
    f32 m_gemWaitTime = 0.0f;
    tbActor* m_gemWaitTarget = nullptr;
    uint8 m_scriptedButtons[kScriptedButtonCount] = {};
    int32 m_scriptedPressCount = 0;
    f32 m_jumpBuffer = 0.0f;
    f32 m_speedX = 0.0f;
    uint8 m_scriptLockable = 1;
    bool m_placed = false;
    int32 m_battleWord = 0;
    bool m_celebratePending = false;
    bool m_celebrateRequested = false;
    bool m_celebrateFancy = false;
    bool m_celebrateFlag = false;
    f32 m_celebrateDelay = 0.0f;
    tbVector3 m_moveTarget;
    f32 m_moveTime = 0.0f;
    bool m_moveFlag = false;
    uint32 m_tint = 0xffffffffu;
    tbVector3 m_spriteOffset;
    f32 m_spriteDepth = 0.0f;
    bool m_soundEnabled = true;
    bool m_railsEnabled = true;
    f32 m_health = f32(kDefaultMaxHealth);
    int32 m_maxHealth = kDefaultMaxHealth;
    int32 m_magic = 0;
    int32 m_maxMagic = 0;
    f32 m_invulnTime = 0.0f;
    int32 m_moneyStreakCount = 0;
    f32 m_moneyStreakTimer = 0.0f;
    bool m_moneyStreakFlag = false;
    uint32 m_upgrades = 0;
    uint32 m_lastAnimHash = 0;
    uint32 m_lastScriptedHitFlags = 0;
    bool m_enterFlag = false;
    bool m_auxFlag = false;
    bool m_itemUseFlag = false;
    bool m_relicBlocked = false;
    bool m_bossFlag = false;
    bool m_bossFightFlag = false;
    bool m_heroModeFlag = false;
    bool m_sceneFlag = false;
    bool m_displaceFlag = false;
    bool m_inputOverride = false;
    bool m_activeMark = false;
    bool m_scriptFlag = false;
    bool m_controlMark = false;
    bool m_noDeathDrop = false;
    bool m_forceDown = false;
    bool m_celebrateOverride = false;
};
