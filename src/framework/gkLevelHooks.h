#pragma once

#include "core/tbTypes.h"

class gkEnv;
class gkEnvBanner;
class gkEnvBattle;
class gkEnvChallenge;
class gkEnvCombat;
class gkEnvHud;
class gkEnvPlayer;
class gkEnvTalk;
class tbComponent;
class gkEnvTimer;
class NPCEventListener;
class tbActor;
class tbLayerManager;
class tbEnv;
class tbLevel;
class tbSpawnPoint;
class tbTransformComponent;
struct tbVector3;

/// What the gameplay world and screen take from the game's areas, which sit above the
/// framework: the parts a level builds and the area tables it reads. The game installs them
/// at start; a part left null is one the program lacks and a table left null knows no state.
struct gkLevelHooks {
    /// The combat registry of a screen.
    gkEnvCombat* (*createCombatEnv)() = nullptr;
    /// A player's HUD: kind 0, 1 (the local-exchange battleground) or 7 (co-op), the intro
    /// display flag and the HUD slot 0 to 3.
    gkEnvHud* (*createPlayerHud)(gkEnvPlayer* player, int32 kind, bool introDisplay, int32 slot) = nullptr;
    /// The level intro banner; a null title shows the level's own title.
    gkEnvBanner* (*createTitleBanner)(const char* title) = nullptr;
    /// A banner of a text as it stands (already localized), such as a challenge's intro.
    gkEnvBanner* (*createTextBanner)(const char* text) = nullptr;
    /// The exchange battle's round-over banner, which the world takes as its pause component.
    tbComponent* (*createRoundOver)() = nullptr;
    /// A steady (not blinking) banner over a player, following `follow`: the key's menu string,
    /// formatted with `number` when it is 0 or more.
    gkEnvBanner* (*createPlayerBanner)(const char* key, int32 number, const tbTransformComponent* follow) = nullptr;
    /// The countdown timer of the timed switch blocks, by name.
    gkEnvTimer* (*createCountdownTimer)(tbLevel* level, tbLayerManager* layers, const char* name) = nullptr;
    /// Empties what the layer triggers of a level share; run when a screen is made and on
    /// every room collision refresh.
    void (*resetLayerTriggers)() = nullptr;
    /// Once per physics step, before the world steps: the characters that keep apart from each
    /// other push themselves out of one another.
    void (*displaceCharacters)(f32 dt) = nullptr;
    /// Once per physics step, after the bodies have their movement: an auto-scrolling view
    /// holds the guarded bodies inside itself.
    void (*applyScrollBounds)(f32 dt) = nullptr;
    gkEnvBattle* (*createBattleManager)() = nullptr;
    /// A challenge manager; rule kind 0 for a challenge stage, 4 for a timed run of `time` seconds.
    gkEnvChallenge* (*createChallengeManager)(int32 ruleKind, f32 time) = nullptr;
    /// The hero type a challenge state is played with, -1 for any other state.
    int32 (*getChallengeHero)(int32 state) = nullptr;
    /// The size class (0 small, 1 medium, 2 large) of a versus stage, -1 for any other state.
    int32 (*getBattleStageSize)(int32 state) = nullptr;
    /// The versus adventure's current story scene (0 to 19), -1 when none.
    int32 (*getBattleStoryScene)() = nullptr;
    /// The balloon state (81 to 95) of the node the slot stands on in the king's map; 0 unknown.
    int32 (*getKingMapBalloonState)() = nullptr;
    /// Forgets the airship's hub event, so that the next visit decides it again (a new screen).
    void (*resetAirshipHubEvent)() = nullptr;
    /// The balloon state whose sky the airship shows, and the level that draws it.
    int32 (*getAirshipBackdropState)() = nullptr;
    const char* (*getAirshipBackdropPath)() = nullptr;
    /// The versus adventure's current step (0 to 19), 0 when unknown.
    int32 (*getBattleAdventureStep)() = nullptr;
    /// The character name of the versus adventure's current step, empty when unknown.
    const char* (*getBattleAdventureName)() = nullptr;
    /// Writes checkpoint number `index` of the session's checkpoint table from a torch's spawn
    /// point (its value, order and state bytes).
    void (*storeCheckpointRecord)(const tbSpawnPoint* torch, int32 index) = nullptr;
    /// The card houses of the king campaign, by game state.
    bool (*isCardHouseLevel)(int32 state) = nullptr;
    /// The champion of that card house's state is beaten; false while unset.
    bool (*isCardHouseComplete)(int32 state) = nullptr;
    /// The cards the slot holds; none while unset.
    int32 (*getCardCollectionCount)() = nullptr;
    /// A king's world is built: the card data loads and the slot gets its starter deck.
    void (*prepareKingCards)() = nullptr;
    /// The game shuts down: the card data is released.
    void (*releaseCardData)() = nullptr;
    /// The catch kind (0 to 15, 16 for none) that a fishing point's spawn keys select.
    int32 (*getFishingCatchKind)(const tbSpawnPoint* point) = nullptr;
    /// Every frame after the combat registry has run: the frame's attacks against the blocks of
    /// a boss's block grid, while one exists.
    void (*hitBlockGrid)(gkEnvCombat* combat) = nullptr;
    /// Scatters money of that amount as gems at a point (the pickups' money drop); without it
    /// a money drop pays nothing.
    void (*dropMoney)(tbEnv* env, const tbVector3& position, int32 amount) = nullptr;
    /// Leaves a dying player's loss where it died (spent from the player, left in money bags
    /// and, in the king campaign, death gems); without it the loss is kept.
    void (*dropDeathLoss)(gkEnvPlayer* player, int32 loss, bool moveUp) = nullptr;

    /// A talk component for a level object that speaks: bound to `owner`, sending its codes to
    /// `listener` and read from the owner's spawn point. Null while no NPC system is installed:
    /// the object then keeps its dialog but speaks none.
    gkEnvTalk* (*createTalk)(tbActor* owner, NPCEventListener* listener) = nullptr;

    /// A valve actor's turn value (0 at rest); null while no valve class is installed.
    f32 (*getValveTurn)(const tbActor* valve) = nullptr;
    /// A player has entered its ladder state on a moving ladder (type 324); null while no
    /// ladder class is installed.
    void (*grabMovingLadder)(tbActor* ladder) = nullptr;

    static gkLevelHooks& Get();
};
