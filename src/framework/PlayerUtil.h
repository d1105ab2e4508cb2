#pragma once

#include <string>

#include "core/tbTypes.h"
#include "math/tbMathUtil.h"
#include "math/tbVector3.h"

class gkEnvPlayer;
class tbActor;
class tbEnv;
class tbPhysicsCharacterBox2D;
class tbPhysicsComponentBox2D;
class tbShape;
class tbTextComponent;

/// How every part of the game finds, questions and drives the players of the running level.
/// No state of its own: each call reads the current gameplay screen's player tables and the
/// session afresh. Two tables are walked, and each function says which: the player array
/// (player i is slot i, by player index; a slot is empty while that player has no actor) and
/// the active list (active player i is entry i: the players taking part, in the order they
/// became active). Without a gameplay screen there are no active players.
namespace PlayerUtil {

/// Scripted buttons the walks press.
constexpr int32 kButtonLeft = 44;
constexpr int32 kButtonRight = 47;
constexpr int32 kButtonUp = 66;
/// Entries of a slot table, by player index; -1 is no slot.
constexpr int32 kSlotCount = 8;
/// The spacing unit of rows and line walks.
constexpr f32 kRowUnit = 1.6f;
/// The distance most line walks keep from the camera centre, in row units.
constexpr f32 kLineDistance = 7.2f;

// --- Lookups and counts ---------------------------------------------------------------------------

/// The screen's active-list count; 0 without a gameplay screen.
int32 GetPlayerActiveCount();
/// The session's player count: 1 in single play, 2 after the co-op set-up.
int32 GetPlayerCount();
/// Active-list entry `index`; asserts it is below the count.
gkEnvPlayer* GetPlayerActive(int32 index);
tbActor* GetPlayerActiveEntity(int32 index);
/// Player-array slot `index` (null when empty); asserts 0 <= index < GetPlayerCount().
gkEnvPlayer* GetPlayer(int32 index);
tbActor* GetPlayerEntity(int32 index);
bool IsValidPlayerIndex(int32 index);
/// True without a gameplay screen; false for an empty slot or a player leaving the stage.
bool IsPlayerInPlay(int32 index);
/// The session's hero type of that player (0 first hero ... 3 king).
int32 GetPlayerHero(int32 index);
bool IsCoop();
/// The versus colours in the battle screen, the four co-op colours elsewhere.
void GetPlayerColor(tbColor* out, int32 index);

// --- Relic, chalice and fishing-rod questions -------------------------------------------------------
// Player 0 reads and writes the save slot; any other player its session join record.

void SetPlayerSubWeapon(int32 playerIndex, uint32 value);
uint32 GetPlayerSubWeapon(int32 playerIndex);
void SetPlayerSubWeaponSlot(int32 playerIndex, uint32 value);
uint32 GetPlayerSubWeaponSlot(int32 playerIndex);
bool HasChalice();
/// A collected chalice that holds nothing.
bool HasEmptyChalice();
int32 CountEmptyChalices();
/// Chalice contents that are 0, collected or not.
int32 CountEmptyChaliceSlots();
bool HasEmptyChaliceSlot();
bool HasFishingRod();

// --- Queries over the active players --------------------------------------------------------------
// Null, false or the stated default when there is no active player; the first one met wins
// ties.

gkEnvPlayer* GetRandomActivePlayer();
gkEnvPlayer* GetNearestActivePlayer(const tbVector3& point);
gkEnvPlayer* GetNearestActivePlayerX(f32 x);
/// The zero vector when there is none.
void GetNearestActivePlayerPositionX(tbVector3* out, f32 x);
/// The point minus the nearest player's position; the zero vector when there is none.
void OffsetFromNearestPlayer(tbVector3* out, const tbVector3& point);
/// 0 when there is none.
f32 GetDistanceToNearestPlayer(const tbVector3& point);
/// Into all three components; 1,000,000 when there is no other player.
void GetNearestOtherPlayerDistanceSq(tbVector3* out, const gkEnvPlayer* player);
/// Into all three components; -10000 when there is none.
void GetHighestActivePlayerY(tbVector3* out);
/// All components 3.4028235e38 when there is none.
void GetLowestActivePlayerPosition(tbVector3* out);
/// The zero vector when there is none.
void GetRightmostActivePlayerPosition(tbVector3* out);
void GetLeftmostActivePlayerPosition(tbVector3* out);
bool IsAnyActivePlayerInShape(const tbShape& shape);
/// The first one with the entrance-contact flag 0x800 standing in the box.
gkEnvPlayer* FindActivePlayerAtEntranceInShape(const tbShape& shape);
/// The first one alive, in control, without flag 0x200, standing in the box.
gkEnvPlayer* FindControllablePlayerInShape(const tbShape& shape);
/// d = point.x - px: unsided |d| <= range; sided with range >= 0 the player stands at or right
/// of the point within range, with range < 0 at or left of it within -range.
gkEnvPlayer* FindActivePlayerNearX(const tbVector3& point, f32 range, bool sided);
gkEnvPlayer* FindActivePlayerNearY(const tbVector3& point, f32 range);
gkEnvPlayer* FindActivePlayerInRange(const tbVector3& point, f32 rangeX, f32 rangeY, bool sided);
/// Passes the x test and stands no lower than `depth` below the point.
gkEnvPlayer* FindActivePlayerNearXAbove(const tbVector3& point, f32 rangeX, f32 depth, bool sided);
gkEnvPlayer* FindActivePlayerBelowY(const tbVector3& point);
gkEnvPlayer* FindActivePlayerRightOfX(const tbVector3& point);
gkEnvPlayer* FindActivePlayerInState(int32 state);
/// A player above the point coming down on it in a downward attack or a dash slash.
gkEnvPlayer* FindActivePlayerAttackingFromAbove(const tbVector3& point, bool facingLeft);
/// dx = point.x - px (negated with `mirror`), dy = point.y - py inside the ranges.
bool IsAnyActivePlayerInFacingBox(const tbVector3& point, bool mirror, f32 minX, f32 maxX, f32 minY, f32 maxY);
/// The player that has waited longest beside the gem, counting this frame; null when none waits.
gkEnvPlayer* FindPlayerWaitingAtGem(tbActor* gem, const gkEnvPlayer* excluded);
/// The target an enemy keeps: `index` and `weight` are the enemy's remembered ones.
gkEnvPlayer* ChooseTrackedPlayer(int32& index, f32& weight, const tbVector3& point, bool reset);
bool IsAnyActivePlayerOffScreen();

// --- Whole-group tests (the value for an empty list in brackets) ------------------------------------

bool AnyActiveOnGround();                     // [false]
bool AllActiveOnGround();                     // [true]
bool AreAllActivePlayersIdle();               // [true]
bool AreAllActivePlayersDying();              // [true]
bool AreAllActivePlayersDeadOrCelebrating();  // [true]
bool AllCelebrationsDone(f32 seconds);        // [true]
bool IsAnyActivePlayerInScriptedState();      // [false]
bool NoActivePlayerInScriptedState();         // [true]
bool IsAnyActivePlayerInScriptedFall();       // [false]
bool IsAnyActivePlayerHoldingInput();         // [false]

// --- Session set-up and joining -------------------------------------------------------------------

void SetupSinglePlayerSession();
void SetupCoopSession();
/// Two players at one machine: controller record 1 reads the keyboard and the first player
/// plays on it, the second on the pad of channel 0.
void SeatPlayersKeyboardFirst();
/// The controller that pressed confirm, jump or start this frame becomes the first player's;
/// co-op is set up whether or not one did.
void JoinCoopFromPressedController();

// --- Text glyphs ----------------------------------------------------------------------------------

/// Every input-button glyph of the text shows that player's bindings.
void SetTextGlyphsPlayer(tbTextComponent* text, int32 playerIndex);
/// The same with the player's index, 0 for no player.
void SetTextGlyphsForPlayer(tbTextComponent* text, const gkEnvPlayer* player);

// --- Broadcasts: one player operation applied to every player -------------------------------------
// "AllActive" walks the active list; "All" walks the player array, leaving out empty slots and
// players leaving the stage.

void ResetAllActive();
void StopAndIdleAllActive();
void SetInputEnabledAllActive(bool enabled);
void SetEventFlagAllActive(bool flag);
void SetAllActiveHoldFlag(bool flag);
/// The fall-out recovery of every active player not in a death state.
void SetFallOutRecoveryAllActive(bool on);
void SetAllActiveCutsceneFlag(bool flag);
/// Every active player's HUD: hides and freezes its read-outs (the HUD's two display flags).
void SetActivePlayersHudFlags(bool hidden, bool frozen);
/// Only the players scripts may lock.
void SetScriptLockAllActive(bool enabled);
void SetSoundEnabledAllActive(bool enabled);
void SetEnterFlagAllActive(bool flag);
void SetAuxFlagAllActive(bool flag);
void SetItemUseFlagAllActive(bool flag);
void SetRelicEnabledAllActive(bool enabled);
void SetTintAllActive(tbColor colour);
void SetVisibleAllActive(bool visible);
void SetFairyFlagsAllActive(uint8 a, uint8 b);
void SetFairyHoldAllActive(bool flag);
void RefillHealthAllActive();
/// Converted to an integer, low byte.
void SetHealthAllActive(f32 health);
void RefillMeterAllActive();
void EmptyMeterAllActive();
void StopVelocityAllActive();
void SetVelocityAllActive(f32 x, f32 y, f32 z);
void SetAccelerationAllActive(f32 x, f32 y, f32 z);
void AddMaskBitsAllActive(uint16 bits);
void RemoveMaskBitsAllActive(uint16 bits);
void SetFlagsAllActive(uint32 mask);
void ClearFlagsAllActive(uint32 mask);
/// Players in state 0 get flags 0x451.
void MarkIdlePlayersAllActive();
void MoveAllActiveBy(f32 dx, f32 dy, f32 dz);
void SetSpriteOffsetAllActive(f32 x, f32 y, f32 z);
void SetSpriteOffsetZAllActive(f32 z);
void SetFairySpriteOffsetZAllActive(f32 z);
void SetSpriteDepthAllActive(f32 depth);
void SetFairySpriteDepthAllActive(f32 depth);
void SetBossFlagAllActive(int32 flag);
void StartFallingAllActive();
void SetAllActiveIdle(bool force);
void SetIdleUnlessIdleAllActive();
void RequestStateAllActive(int32 state);
void PlayAnimAllActive(const char* name, int32 loops, f32 rate, uint32 flags);
void ClearJumpBufferAllActive();
void StopHorizontalAllActive();
void UpdateAllActive(f32 dt);
void SetInputOverrideAllActive(bool flag);
void ScriptedHitAllActive(bool clearFlags);
/// Clears flags 0x80000c7f.
void ClearStatusFlagsAllActive();
void SetActiveMarkAllActive(bool flag);
void FaceAllActiveToward(const tbActor* actor);
void FaceAllActiveTowardX(f32 x);
void FaceAllActiveRight();
void FaceAllActiveLeft();
void EndCelebrationAllActive();
void StartCampfireRestAllActive();
void ResetMoneyStreakAllActive();
void SetForceDownAllActive(bool flag);
void SetAllActiveScriptedButton(int32 button, bool pressed);
void ReleaseAllButtonsAllActive();
void SetCelebrateOverrideAllActive(bool flag);
void SetHeroModeFlagAllActive(bool flag);
void ExtendInvulnerabilityAllActive(f32 seconds);
void RestoreCollisionFilterAllActive();
void SetGhostCollisionFilterAllActive();
/// The reaper's rail riding.
void EnableRailsForReaperAllActive();
void StartCampfireSleepAll(bool withBubble);
void SetBossFightFlagAll(bool flag);
void SetControlMarkAll(bool flag);
void SetSceneFlagAll(bool flag);
void SetNoDeathDropAll(bool flag);
/// The waiting marker on every player not in its death state.
void SetAllPlayersWaitMarker(bool on);
/// The same, left alone while session modifier flag 107 is set.
void SetWaitingMarkerAll(bool on);
void SetQuickDeathAll(bool flag);
void SetDisplaceFlagAll(bool flag);
void SetScriptFlagAll(bool flag);
/// Players of that character type (all for a negative one), those leaving the stage included.
void AddUpgradesAll(uint32 mask, int32 characterType, bool save);

/// Every active player held by `holder` (every one for null) is flung; with a holder the
/// others take the hidden pose behind the first of them.
void FlingPlayersOf(bool flag, const tbActor* holder);
/// Every active player not held by `holder` takes the hidden pose behind the first one held.
void HidePlayersNotHeldBy(const tbActor* holder);
/// The other active players walk to stand 2.4 beside x at the opener's height.
void SendOthersBesideOpener(const gkEnvPlayer* opener, f32 x, bool toRight);

// --- Group choreography ---------------------------------------------------------------------------
// Called once a frame by the scene that drives them; most report whether everyone arrived.

/// `slots` (kSlotCount entries): mode 0 by x order (at most four places), 1 by player index,
/// any other by reversed player index.
void AssignPlayerSlots(int32* slots, int32 mode);
/// The player's offset in a row centred on 0, spaced `spacing` row units.
tbVector3 GetPlayerSlotOffset(tbVector3* out, const gkEnvPlayer* player, f32 spacing, int32 mode);
/// Every active player to (x, y, z), spread in a row when spacing is not 0.
void SetPositionAllActive(f32 x, f32 y, f32 z, f32 spacing, int32 mode);
/// Walks the player toward its place in a line whose nearest member stops `distance` row units
/// from the camera centre.
bool WalkPlayerToLine(bool rightward, gkEnvPlayer* player, const int32* slots, f32 distance);
bool WalkActivePlayersToLine(bool rightward, f32 distance);
/// Past x to the right, climbing off ladders first.
bool WalkActivePlayersPastX(f32 x);
bool WalkActivePlayersToCameraCentre();
/// Walks every active player with its scripted walk button toward the point `distance` inside
/// the view's right or left edge, releasing the button of those that stand there; true once
/// all of them do.
bool WalkAllActiveToViewEdge(const tbShape& view, bool right, f32 distance);
/// The same with the camera view of `env`; without a camera no one walks and it is true at once.
bool WalkAllActiveToViewEdge(tbEnv* env, bool right, f32 distance);
/// To a row centred on x; a player that steps over its mark is put on it.
bool WalkActivePlayersTo(f32 x);
/// Walks in the players near the view's edges and starts everyone else's celebration, facing
/// `target`; true when no one had to be walked in.
bool GatherActivePlayersOnScreen(const tbActor* target);
/// True when every celebrating player is celebrating or dead.
bool CelebrateAll(bool fancy);
/// Inside the view, free of bodies, and on ground a player may stand on. The ground found is
/// stored in `outGround` when it is a character that carries riders.
bool IsSpawnSpotClear(const tbVector3& position, const tbVector3& halfExtents, tbPhysicsCharacterBox2D** outGround,
                      const gkEnvPlayer* player);
/// A clear spot behind or in front of a partner who can host a respawn.
bool FindRespawnSpotNearPartner(tbVector3* out, bool requireHealthy, const tbVector3& halfExtents,
                                tbPhysicsCharacterBox2D** outGround);
/// True for no body; false for ground that belongs to an entity type players must not re-enter
/// on (moving, breaking or burning ground).
bool IsSafeGround(const tbPhysicsComponentBox2D* body);
/// A label text from the data with the player number in its number fields ("%d", "%i"); "%%"
/// is a percent sign and any other conversion shows as written, so a text can never read
/// arguments that are not there.
std::string FormatNumbers(const char* format, int32 number);

}  // namespace PlayerUtil
