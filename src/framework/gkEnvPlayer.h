#pragma once

#include "core/tbTypes.h"

class tbActor;
class tbAnimComponent;
class tbController;
class tbPhysicsComponentBox2D;
struct CheckpointRecord;
struct PlayerStageRecord;
struct tbVector3;

/// What the gameplay screen asks of a player: the player base of every hero and fighter
/// implements it, so the screen keeps its players without knowing their classes.
class gkEnvPlayer {
public:
    virtual ~gkEnvPlayer() = default;

    virtual tbActor* GetActor() = 0;
    /// 0 to 7; 0 the first player.
    virtual int32 GetPlayerIndex() const = 0;
    virtual int32 GetPlayerState() const = 0;
    /// Takes effect at the player's next update.
    virtual void RequestPlayerState(int32 state) = 0;

    /// In the screen's active list.
    virtual bool IsActive() const = 0;
    /// The death pose has finished.
    virtual bool IsDeadSettled() const = 0;
    virtual bool IsInDeathState() const = 0;
    virtual bool IsInHurtState() const = 0;
    virtual bool IsOnGround() const = 0;
    /// Set on every player when the level is to be left for the level map.
    virtual bool WantsReturnToMap() const = 0;
    virtual void StartFalling() = 0;
    /// The falling-sky movement of a fight that drops through the sky, entered each frame the
    /// player stands on something there; heroes with no such movement keep their own.
    virtual void EnterSkyFallMode() {}
    /// Where a fall through the sky is held to (x and z from the one who broke the floor, y from
    /// the camera) with the hold's strength.
    virtual void SetFallAnchor(const tbVector3& anchor, f32 strength) {
        (void)anchor;
        (void)strength;
    }
    virtual void StartHiddenPose(tbActor* leader) = 0;
    virtual void SetVisible(bool visible) = 0;
    /// While the screen is frozen, keeps the jump and attack presses buffered.
    virtual void KeepBufferedInput(f32 dt) = 0;

    // Room changes.
    /// A conveyor belt under the player pushes it at the belt's surface speed; true when the
    /// player took the push itself. By default it does not, and the belt moves it as it moves
    /// any character.
    virtual bool ApplyConveyor(tbActor* belt, f32 speed) {
        (void)belt;
        (void)speed;
        return false;
    }
    virtual bool AllowsRoomChange() const = 0;
    virtual bool StateAllowsRoomChange() const = 0;
    virtual bool AllowsInstantRoomChange() const = 0;
    virtual bool AllowsRoomChangeUp() const = 0;
    virtual void BeginRoomTransition(bool follower, int32 state, tbActor* carrier) = 0;
    virtual void EndRoomTransition(bool follower) = 0;
    /// Places the player at from + (to - from) x fraction.
    virtual void MoveBetweenPoints(f32 dt, bool follower, const tbVector3& from, const tbVector3& to, f32 fraction) = 0;
    /// After an instant room switch; with force the player takes its room-entry state.
    virtual void SnapToRoom(bool force) = 0;
    virtual void SetCarrier(tbActor* platform) = 0;
    virtual tbActor* GetCarrier() const = 0;

    // Placement at the start of a level.
    /// The values a player carries from the previous level (health, magic, money).
    virtual void TakeCarriedValues(const PlayerStageRecord& record) = 0;
    /// Places the player at the checkpoint and makes it the respawn point.
    virtual void RespawnAtCheckpoint(const CheckpointRecord& checkpoint) = 0;
    /// Places the player, makes the position its respawn point and takes the spawn state.
    virtual void PlaceAtRespawnPoint(const tbVector3& position, bool faceRight) = 0;
    virtual void StartCatapultLanding() = 0;

    // What the player utilities ask of every player.
    /// 0 first hero, 1 alchemist, 2 reaper, 3 king, the versus fighters their own numbers.
    virtual int32 GetCharacterType() const = 0;
    virtual f32 GetTimeInState() const = 0;
    /// The character body; null before the player has one.
    virtual tbPhysicsComponentBox2D* GetBody() const = 0;
    /// The controller that feeds the player's input; null when none does.
    virtual tbController* GetController() const = 0;
    /// Leaving the stage (state 30).
    virtual bool IsExitingStage() const = 0;
    /// The player has control.
    virtual bool IsInputEnabled() const = 0;
    virtual bool IsActiveAndAlive() const = 0;
    virtual bool IsInScriptedState() const = 0;
    /// Celebrating (47) or dead (27 to 29).
    virtual bool IsDeadOrCelebrating() const = 0;
    /// In 47 or 27 to 29 longer than `seconds`; 0 asks for the celebration's own length.
    virtual bool IsDeathOrCelebrationDone(f32 seconds) const = 0;
    virtual bool IsInDownwardAttack() const = 0;
    virtual bool IsInDashSlash() const = 0;
    /// Whether the hero's bash could start toward `direction` (+1 right, -1 left) now; only the
    /// king has one.
    virtual bool TryStartSamuraiSlash(int32 direction) const {
        (void)direction;
        return false;
    }
    /// A partner may re-enter beside it; `requireHealthy` asks for more than 1 health and control.
    virtual bool CanHostRespawn(bool requireHealthy) const = 0;
    virtual const tbVector3& GetRespawnPoint() const = 0;
    /// The x at the start of the current frame.
    virtual f32 GetFrameStartX() const = 0;
    /// 0 on foot, 1 riding the crossover bike, 2 rappelling.
    virtual int32 GetMovementMode() const = 0;
    /// The object holding the player (a catapult, a carrier); null when none.
    virtual tbActor* GetHolder() const = 0;
    /// The chest the player is opening.
    virtual tbActor* GetChestLink() const = 0;
    /// How long the player has waited beside a floating gem, and which one.
    virtual f32 GetGemWaitTime() const = 0;
    virtual tbActor* GetGemWaitTarget() const = 0;
    virtual void SetGemWait(f32 seconds, tbActor* gem) = 0;
    /// A versus fighter's leading entry id (its entry of the largest value); false for a player
    /// that is no fighter.
    virtual bool GetLeadingEntryId(int32* id) const {
        (void)id;
        return false;
    }

    // The condition word.
    virtual void SetConditionFlags(uint32 mask) = 0;
    virtual void ClearConditionFlags(uint32 mask) = 0;
    virtual bool HasAnyConditionFlag(uint32 mask) const = 0;

    // Control and scripted input.
    /// Enabling clears the scripted buttons, the press counter and the horizontal speed.
    virtual void SetInputEnabled(bool enabled) = 0;
    /// Buttons 0 to 138; 44 left, 47 right, 66 up.
    virtual void SetScriptedInput(int32 button, bool pressed) = 0;
    /// Releases all 139 and clears the press counter.
    virtual void ClearScriptedInput() = 0;
    virtual void ClearJumpBuffer() = 0;
    /// Scripts may lock this player.
    virtual bool IsScriptLockable() const = 0;
    /// A script takes control.
    virtual void OnScriptLock() = 0;

    // State requests.
    virtual void ReturnToIdle(bool force) = 0;
    /// State 0 unless already in it.
    virtual void RequestIdle() = 0;
    /// Clears the contacts, stops the body and requests state 0.
    virtual void StopAndIdle() = 0;
    virtual void ClearContactFlags() = 0;
    /// State 47 unless already in it; an airborne player high up only marks it pending.
    virtual void StartCelebrate(bool fancy, f32 delay, bool flag) = 0;
    virtual void EndCelebrate() = 0;
    /// Makes the player count as celebrating.
    virtual void SetCelebrateOverride(bool on) = 0;
    virtual void StartCampfireRest() = 0;
    virtual void StartCampfireSleep(bool withBubble) = 0;
    virtual void StartCatapultFling(bool flag) = 0;
    /// Walks to a point over `seconds` (state 82).
    virtual void MoveToPoint(const tbVector3& target, f32 seconds, bool flag) = 0;
    /// A hit of the scripts, through the player's own combat listener.
    virtual void TakeScriptedHit(bool clearFlags) = 0;
    virtual void PlayAnim(const char* name, int32 loops, f32 rate, uint32 flags) = 0;

    // Body and look.
    /// Moves the player, its companion and, when asked, its animation trail.
    virtual void SetPosition(const tbVector3& position, bool moveTrail) = 0;
    virtual void SetHorizontalSpeed(f32 speed) = 0;
    /// Category 8, mask 35559.
    virtual void RestoreCollisionFilter() = 0;
    /// Category 0, mask 0x140.
    virtual void SetGhostCollisionFilter() = 0;
    /// Tint of its sprites and its fairy's.
    virtual void SetTint(uint32 colour) = 0;
    virtual const tbVector3& GetSpriteOffset() const = 0;
    virtual void SetSpriteOffset(const tbVector3& offset) = 0;
    virtual void SetSpriteDepth(f32 depth) = 0;
    /// While off, the player starts no sound events.
    virtual void SetSoundEnabled(bool enabled) = 0;
    virtual void SetRailsEnabled(bool enabled) = 0;

    // The fairy companion; the fairy operations do nothing without one.
    virtual bool HasFairy() const = 0;
    virtual void SetFairyFlags(uint8 a, uint8 b) = 0;
    virtual void SetFairyHold(bool hold) = 0;
    virtual void SetFairySpriteOffsetZ(f32 z) = 0;
    virtual void SetFairySpriteDepth(f32 depth) = 0;

    // Resources.
    virtual int32 GetMaxHealth() const = 0;
    virtual void SetHealth(uint8 health, bool refreshHud) = 0;
    /// The health of its combat core.
    virtual f32 GetCombatHealth() const = 0;
    virtual void SetCombatHealth(f32 health) = 0;
    virtual int32 GetMaxMagic() const = 0;
    /// Capped at the maximum.
    virtual void SetMagic(int32 magic) = 0;
    /// Raises the non-blinking invulnerability time.
    virtual void ExtendInvulnerability(f32 seconds) = 0;
    /// Ends any invulnerability at once.
    virtual void EndInvulnerability() {}
    /// Clears the money-pickup run.
    virtual void ResetMoneyStreak() = 0;
    /// ORs the mask into the upgrades and, with `save`, into the slot's upgrades.
    virtual void AddUpgrades(uint32 mask, bool save) = 0;
    /// The largest health, clamped to the hero table's cap; the health stays within it.
    virtual void SetMaxHealth(int32 health) = 0;
    virtual void SetMaxMagic(int32 magic) = 0;
    virtual void Heal(int32 amount) = 0;
    /// The money a challenge's gold goal counts; 0 for a player without money.
    virtual int32 GetMoneyTotal() const { return 0; }
    /// Adds money as a pickup would; a player without money ignores it.
    virtual void GiveMoney(int32 amount) { (void)amount; }
    /// Moves a challenge takes away: 0x1 attack, 0x2 downward thrust, 0x8 charge, 0x10 jump
    /// (0x4 comes with the others under pacifism). A player without those moves ignores it.
    virtual void SetDisabledMoves(uint32 moves) { (void)moves; }
    /// A failed challenge kills the players still standing, marked as killed by it.
    virtual void KillByChallenge() {}
    /// Wears that armour number and applies the equipment it brings.
    virtual void SetArmor(int32 armor) = 0;
    /// The hero re-selects its relic after relics were granted.
    virtual void RefreshSubWeapon() = 0;
    /// Equips a sub-weapon slot (for the alchemist an arcana); a player without relics
    /// ignores it.
    virtual void SetSubWeapon(int32 type, bool check, bool clear, bool notify) {
        (void)type, (void)check, (void)clear, (void)notify;
    }

    // Bytes that bosses, scenes and hero code set through the utilities.
    virtual void SetEnterFlag(bool on) = 0;
    virtual void SetAuxFlag(bool on) = 0;
    virtual void SetItemUseFlag(bool on) = 0;
    /// While blocked, the relic-use routine does nothing.
    virtual void SetRelicBlocked(bool blocked) = 0;
    virtual void SetBossFlag(bool on) = 0;
    virtual void SetBossFightFlag(bool on) = 0;
    virtual void SetHeroModeFlag(bool on) = 0;
    virtual void SetSceneFlag(bool on) = 0;
    virtual void SetDisplaceFlag(bool on) = 0;
    virtual void SetInputOverride(bool on) = 0;
    virtual void SetActiveMark(bool on) = 0;
    /// Left alone while session modifier flag 107 is set.
    virtual void SetScriptFlag(bool on) = 0;
    virtual void SetControlMark(bool on) = 0;
    /// While set, the death-drop routine does nothing.
    virtual void SetNoDeathDrop(bool on) = 0;
    /// Marks a player that a scene waits on to move; players that cannot wait ignore it.
    virtual void SetWaitingMarker(bool on) { (void)on; }
    virtual bool HasWaitingMarker() const { return false; }
    /// The settled-death test waits 0.1 s instead of 1.0 s.
    virtual void SetQuickDeath(bool on) = 0;
    /// The down button counts as held while set.
    virtual void SetForceDown(bool on) = 0;

    // Level exits and item gifts.
    /// Writes what the player carries into the next level (health, magic, money) into a
    /// stage record; `carry` keeps the values of the run.
    virtual void WriteCarriedValues(PlayerStageRecord& record, bool carry) {
        (void)record;
        (void)carry;
    }
    /// Where an item given to the player appears, from the player's position; left as it is
    /// (the caller's zero) by a player without an offset.
    virtual void GetItemOffset(tbVector3* offset) const { (void)offset; }
    /// The item pose; meal tickets 141 and 142 are held.
    virtual void PresentItem(int32 itemId) { (void)itemId; }
    /// The player holds its special object and that object's flag is set.
    virtual bool IsHoldingFlaggedObject() const { return false; }

    // Scene switches over the player; a player without them ignores the call.
    /// Raised by a scene that took control for a scripted reaction: the next control update
    /// hands control back (out of the reaction, input on) and lowers it again.
    virtual void SetEventFlag(bool on) { (void)on; }
    /// While set the player cannot fall out of the level: a scene that takes the floor away or
    /// moves the camera keeps him in the picture.
    virtual void SetSceneHold(bool on) { (void)on; }
    /// While set, a player who falls out of the level is put back above the view's bottom by
    /// his own update instead of dying (an arena whose floor a fight can take away).
    virtual void SetFallOutRecovery(bool on) { (void)on; }
    /// While set the player takes no hits: a scene's leftover hazards cannot hurt him.
    virtual void SetCutsceneFlag(bool on) { (void)on; }

    // Warps, doors and camera marks. A player without the ride or the mark ignores the call.
    /// The player's sprite: riders hang by its nodes, doors draw the player in its palette.
    virtual tbAnimComponent* GetAnim() const { return nullptr; }
    /// The king's grab of a bonus warp that he stands under; true when he took hold of it.
    virtual bool GrabBonusWarp(tbActor* warp) {
        (void)warp;
        return false;
    }
    /// Swings the player through a flip door toward its exit point (state 57); in co-op the
    /// partner follows.
    virtual void EnterFlipDoor(tbActor* door, const tbVector3& exitPoint) {
        (void)door;
        (void)exitPoint;
    }
    /// The exit point of the door ride the player is on; left as it is (the caller's zero) by
    /// a player that rides no door.
    virtual void GetFlipDoorTarget(tbVector3* out) const { (void)out; }
    /// Thrown back (state 51).
    virtual void StartKnockback() {}
    /// The point the player's camera holds to while the anchor is on, and the anchor's timer.
    virtual void SetCameraAnchor(const tbVector3& point, bool on, f32 timer) {
        (void)point;
        (void)on;
        (void)timer;
    }
    virtual void SetCameraAnchorTimer(f32 seconds) { (void)seconds; }
    /// The campaign's own sound of the player's hero.
    virtual void PlayCampaignSound() {}
    /// The displacer that pushes other bodies out of the player.
    virtual void SetDisplacerEnabled(bool enabled) { (void)enabled; }

    // Pushes of level objects.
    /// Whether the player takes a push of that direction (a goo block's); every player does
    /// unless it says otherwise.
    virtual bool CanBePushed(f32 x, f32 y, f32 z) const {
        (void)x;
        (void)y;
        (void)z;
        return true;
    }
    /// A push off a struck object; a player without its own push ignores it.
    virtual void ApplyImpulse(f32 x, f32 y, f32 z) {
        (void)x;
        (void)y;
        (void)z;
    }
    /// Driven by the versus computer opponent rather than a controller.
    virtual bool IsComputerControlled() const { return false; }
    /// The lives the player has lost (its knock-outs in a battle).
    virtual int32 GetDeathCount() const { return 0; }
    /// A knocked-out player that may still come back with its knock-out taken back (a versus
    /// fighter that a bonus bubble holds or is about to catch): the lives it lost are not final.
    virtual bool IsAwaitingRevival() const { return false; }
    /// What a versus fighter has counted of its match so far, for the match's results; other
    /// players count nothing.
    struct MatchCounters {
        int32 knockOuts = 0;
        /// Health points taken by hits.
        f32 damageTaken = 0.0f;
        int32 foodEaten = 0;
        int32 itemsTaken = 0;
        /// The kind (attack type) of the last hit that hurt the fighter, -1 none.
        int32 lastDamageKind = -1;
    };
    virtual MatchCounters GetMatchCounters() const { return MatchCounters(); }

    // The versus fighters' steps; other players have none.
    /// The step a fighter queued for itself (`gkEnv::QueueFighterStep`).
    virtual void RunDeferredFighterStep() {}
    /// Every frame of a versus match, with the scaled time.
    virtual void UpdateFighter(f32 dt) { (void)dt; }
    /// The fighter's decision for the frame, made before any actor of the frame updates, with
    /// the step its own update gets.
    virtual void ThinkBeforeActors(f32 dt) { (void)dt; }
    /// The fighter's HUD and effects, with the unscaled time.
    virtual void UpdateFighterHud(f32 dt) { (void)dt; }
    /// The battle ranking's place (0 first) and whether the fighter stands one point from winning.
    virtual void SetMatchStanding(int32 place, bool matchPoint) {
        (void)place;
        (void)matchPoint;
    }
};
