#pragma once

#include "core/tbTypes.h"
#include "framework/gkEnvBattle.h"
#include "versus/BattleNavManager.h"
#include "math/tbVector3.h"
#include "scene/tbActorRef.h"
#include "versus/BattleCharacterTable.h"
#include "versus/BattleItemSpawner.h"
#include "versus/BattleMatchFlow.h"
#include "versus/BattleRouletteEffects.h"

class BattleHudPlate;
class BattleTargetManager;
class tbActor;

/// The versus match manager of an arena. It keeps the players the screen reports, the arena it
/// was set up with, the hazards in force, its state word, its flags and timers, the scores and
/// the places, and builds a fighter per battle slot at the arena's respawners through the
/// factory the game installs. Its match flow (BattleMatchFlow) runs the match from the line-up
/// to the result and the tally; a story boss's stage ends through FinishStoryStage instead. Its
/// item spawner drops the battle items into a running match (docs/versus-items.md).
class BattleManager : public gkEnvBattle {
    TB_COMPONENT_TYPE(BattleManager)

public:
    static constexpr int32 kPlayerMax = 8;
    /// Character indices run from 1 to 20; an index without a class of its own plays the default
    /// fighter, and one outside the range plays it with the first row.
    static constexpr int32 kFirstCharacterIndex = 1;
    static constexpr int32 kLastCharacterIndex = 20;
    /// The battle items' ids.
    static constexpr int32 kFirstItemId = 234;
    static constexpr int32 kLastItemId = 253;
    /// The level markers a fighter starts and respawns at, "RESPAWNER1" to "RESPAWNER8". A
    /// marker's first parameter turns the fighter (negative: left; 0: toward the arena's middle);
    /// with the property kRespawnerRaisedKey the fighter starts 0.1 above the marker, else 0.8
    /// below it (the marker stands at the height of the fighter's middle).
    static constexpr int32 kRespawnerMax = kPlayerMax;
    static constexpr const char* kRespawnerName = "RESPAWNER%d";
    static constexpr const char* kRespawnerRaisedKey = "RAISED";
    static constexpr f32 kRespawnerDrop = 0.8f;
    static constexpr f32 kRespawnerRaise = 0.1f;
    /// What the factory is given for one slot.
    struct FighterSpawn {
        int32 characterIndex = kFirstCharacterIndex;
        int32 playerIndex = 0;
        tbVector3 position;
        f32 facing = 1.0f;
        /// The character's bundle from the entry table; null lets the factory use its default.
        const char* bundle = nullptr;
        int32 palette = 0;
        int32 basePalette = 0;
        /// The character's attribute row; `hasAttributes` false when the table has none.
        BattleCharacterAttributes attributes;
        bool hasAttributes = false;
    };
    /// Builds the fighter of a slot, adds it to the screen's players and places it (null when it
    /// cannot); installed by the game.
    using FighterFactory = tbActor* (*)(gkEnv* env, const FighterSpawn& spawn);
    static void SetFighterFactory(FighterFactory factory) { s_fighterFactory = factory; }
    static FighterFactory GetFighterFactory() { return s_fighterFactory; }
    /// Gives a computer fighter's brain a level and the behaviour of a character; false when the
    /// player has no brain. Installed by the game.
    using BrainSetter = bool (*)(gkEnvPlayer* player, int32 level, int32 character);
    static void SetBrainSetter(BrainSetter setter) { s_brainSetter = setter; }
    static BrainSetter GetBrainSetter() { return s_brainSetter; }
    /// The fighter of a slot, null when the slot has none.
    gkEnvPlayer* GetPlayer(int32 slot) const;
    /// Replaces a slot's fighter by one of `character` where it stands: the slot takes the
    /// character and the old fighter goes. False, with nothing changed, without a fighter
    /// factory, a fighter in the slot or a new fighter.
    bool RespawnPlayer(int32 slot, int32 character);
    /// The slot's computer brain takes `level` and the behaviour of `character`.
    bool SetComputerBrain(int32 slot, int32 level, int32 character) const;
    /// Builds the plate of a joining fighter (null when it cannot); installed by the game.
    using PlateFactory = BattleHudPlate* (*)(gkEnvPlayer* player, int32 slot, uint32 nameColor);
    static void SetPlateFactory(PlateFactory factory) { s_plateFactory = factory; }
    static PlateFactory GetPlateFactory() { return s_plateFactory; }
    /// Builds the score HUD of a target match; installed by the game.
    using ScoreHudFactory = tbComponent* (*)();
    static void SetScoreHudFactory(ScoreHudFactory factory) { s_scoreHudFactory = factory; }
    static ScoreHudFactory GetScoreHudFactory() { return s_scoreHudFactory; }
    /// Builds the clock that shows a timed match's time left; the game installs it like the
    /// score HUD's, and the clock itself shows only while the match has one.
    static void SetMatchClockFactory(ScoreHudFactory factory) { s_matchClockFactory = factory; }
    /// The slot's character index made safe: outside 1 to 20 becomes 1 (logged).
    static int32 ResolveCharacterIndex(int32 slot);
    /// The character attribute loader: the row of character index 1 to 20; false (logged) when
    /// the table has none.
    static bool LoadCharacterAttributes(int32 characterIndex, BattleCharacterAttributes* out);
    /// The fighter of an active slot at `position`, built with its character's bundle and
    /// attribute row; null for a slot that does not play, without an arena or without a factory.
    tbActor* SpawnFighter(int32 slot, const tbVector3& position, f32 facing);
    /// A fighter for every active slot, each at its respawner; the number built.
    int32 SpawnFighters();
    /// The respawn point pick: the slot's own respawner when it is free, else the first free one
    /// in order, else the slot's own; with `nearest` (a fighter coming back) the free respawner
    /// nearest to the point instead. It is held for the slot until ReleaseRespawner. False
    /// (nothing written) when the arena has no respawners.
    bool PickRespawnPoint(int32 slot, tbVector3* point, f32* facing, bool nearest = false);
    void ReleaseRespawner(int32 slot);
    /// The slot holding a respawner (-1 none).
    int32 GetRespawnerHolder(int32 respawner) const {
        return (respawner >= 0 && respawner < kRespawnerMax) ? m_respawnerHolder[respawner] : -1;
    }
    int32 GetRespawnerCount() const { return m_respawnerCount; }
    /// Where a found respawner puts a fighter (the origin for one the arena lacks).
    tbVector3 GetRespawnerPosition(int32 respawner) const {
        return (respawner >= 0 && respawner < m_respawnerCount) ? m_respawners[respawner] : tbVector3();
    }
    /// The respawner a slot holds, -1 none.
    int32 GetRespawnerHolderOf(int32 slot) const;
    /// The match's time limit in minutes (0 none) and the seconds left of it.
    bool HasTimeLimit() const { return m_timeLimit > 0.0f; }
    void SetTimeLimit(f32 minutes) { m_timeLimit = minutes; }
    void SetElapsed(f32 seconds) { m_elapsed = seconds; }
    f32 GetTimeLeft() const { return m_timeLimit * 60.0f - m_elapsed; }
    /// The seconds the match has run: from the end of the line-up until its result.
    f32 GetMatchTime() const { return m_elapsed; }
    /// The last kFinalCountdown seconds of a timed match run and the match is not over.
    static constexpr f32 kFinalCountdown = 20.0f;
    bool IsFinalCountdown() const;
    /// The name colour of a team (-1 no team: white); teams past the table are clamped to it.
    static uint32 GetTeamColor(int32 team);
    /// The match opens with the line-up: every fighter stands in it (its state 37) and taunts in
    /// turn; the line-up ends after the last one's turn and a moment of taunting.
    static constexpr int32 kPlayerState_LineUp = 37;
    static constexpr int32 kPlayerState_LineUpTaunt = 95;
    static constexpr f32 kLineUpFirstTurn = 0.6f, kLineUpTurn = 0.4f, kLineUpTauntTime = 1.2f;
    void StartLineUp();
    /// Sends the fighters still lined up into the match.
    void EndLineUp();
    bool IsLineUpRunning() const { return m_lineUpTime > 0.0f; }
    /// A story fight's line-up brings its first open opponent on as a computer in the first
    /// free slot from 1, at the story difficulty's level; the slot is the fight's own and is
    /// emptied again when the manager goes. The slot (-1 none: no line-up or no free slot).
    int32 BringOnStoryOpponent();
    /// A story fight's allies come on with the players, each a computer in the next free slot at
    /// the opponent's level, on the lives the players play on; while any does, teams play: the
    /// people and the allies on one side, the opponent on the other. The slots are the fight's
    /// own and the set-up's teams come back when the manager goes. How many came on.
    int32 BringOnStoryAllies();
    /// The slot holds an ally the story fight brought on.
    bool IsStoryAlly(int32 slot) const;
    /// The two sides of a story fight with allies.
    static constexpr int32 kStoryPlayersTeam = 0, kStoryOpponentsTeam = 1;
    /// The computer level of a story opponent by story difficulty (easy, medium, hard).
    static constexpr int32 kStoryOpponentLevels[3] = {1, 4, 6};
    /// The adventure battle's next opponent takes a slot: the slot's fighter (knocked out, hidden
    /// and out of the match) leaves, and a fighter of `character` (0 to 19) comes on at one of
    /// the arena's respawners. False, with the slot's fighter kept, when none can be built.
    bool CreateOpponent(int32 slot, int32 character);
    /// The index of a battle item in the item table, -1 for an id that is none.
    static int32 GetItemIndex(int32 itemId);
    /// The loot kind a versus platter at `position` holds, drawn over the platter items in
    /// play (BattlePlatterLoot); kNoPlatterLoot when none is, and the platter opens empty.
    int32 ChoosePlatterLoot(const tbVector3& position) const;
    /// The battle items' spawner of this arena.
    BattleItemSpawner& GetItemSpawner() { return m_itemSpawner; }
    /// Items drop: the line-up is over, the match is not decided, the stage lets its spawners add
    /// actors and the kind is versus or story (practice hands its items out from its menu, and
    /// the targets have their own platters).
    bool AreItemsDropping() const;
    /// The wind modifier's room-wide wind, built as the arena is set up (entity type 181).
    static constexpr int32 kWindRoomType = 181;
    static constexpr int32 kNoPlatterLoot = 23;
    /// The story boss of a stage as the manager sees it; the game installs the hooks, which
    /// answer "no boss" while left null.
    struct BossHooks {
        bool (*present)() = nullptr;
        bool (*defeated)() = nullptr;
        /// Asks the boss into one of the states the manager hands it (21, 22, 23).
        void (*request)(int32 state, bool retry) = nullptr;
        /// Takes the stage's captive fighter off the stage: inactive, hidden in its state 31.
        void (*holdCaptive)(gkEnvPlayer* fighter) = nullptr;
    };
    static void SetBossHooks(const BossHooks& hooks) { s_bossHooks = hooks; }
    static const BossHooks& GetBossHooks() { return s_bossHooks; }
    static constexpr int32 kBossState_PhaseWon = 21, kBossState_Reveal = 22, kBossState_SecondPhase = 23;
    /// How long the manager lets the boss slide home after its first round, and show its
    /// monster, before it hands the next phase on.
    static constexpr f32 kBossPhaseWonTime = 3.0f, kBossRevealTime = 8.5f;
    /// The round state while a round is fought.
    static constexpr int32 kState_Fighting = 2;
    /// Every active fighter is brought up to date with a zero step, then the round is fought.
    void StartFight();
    /// The survival rule for the rest of the match: the playing slots' victory flags are cleared
    /// and the round starts again.
    void StartSurvivalRound();
    /// The story stage is over: the run moves on to where it goes after this fight (the ending
    /// once the last stage is won).
    void FinishStoryStage();
    /// Hands the boss its next phase: the reveal after the first round is won, the second phase
    /// after the reveal (`retry` when the second phase starts again after a lost attempt).
    void EndBossRound(bool retry);
    /// A fighter of `character` (1 to 20) for `slot` at the slot's respawn point, built through
    /// the installed factory; null without one.
    tbActor* CreateFighter(gkEnv* env, int32 unused, int32 character, int32 slot);
    /// The fighters' plates are shown: a fighter that joins while they are not gets none.
    bool IsHudVisible() const { return m_hudVisible; }
    void SetHudVisible(bool visible) { m_hudVisible = visible; }
    /// The fighter the manager keeps aside for a boss stage, for the boss to take over; null when
    /// there is none. It is forgotten when that fighter leaves the manager or is deleted.
    gkEnvPlayer* GetCaptiveFighter() const;
    void SetCaptiveFighter(gkEnvPlayer* fighter);
    /// The giant mirror's captive, built as its story stage is set up: the run's boss fighter (the
    /// player's own fighter, held in the mirror; the first slot's character outside a run), a
    /// computer fighter without a plate in the first free slot from 2 to 4, held off the stage
    /// through the boss hooks. Null (logged) without a free slot, a hold hook or a fighter.
    gkEnvPlayer* CreateCaptive();
    static constexpr int32 kCaptiveFirstSlot = 2, kCaptiveLastSlot = 4;
    static constexpr int32 kCaptiveComputerLevel = 3;
    /// Spawners of the stage may add actors.
    void SetSpawnAllowed(bool allowed) { m_spawnAllowed = allowed; }
    /// The first phase of the mirror fight was won; kept until the manager goes.
    static bool IsMirrorPhaseWon() { return s_mirrorPhaseWon; }
    static void SetMirrorPhaseWon(bool won) { s_mirrorPhaseWon = won; }
    /// Back to the set-up defaults (erasing the versus data).
    static void ResetSettings();

    BattleManager();
    ~BattleManager() override;

    void Update(float) override {}
    void OnPlayerAdded(gkEnvPlayer* player) override;
    void OnPlayerRemoved(gkEnvPlayer* player) override;
    void SetupArena(gkEnv* env, tbSpawnManager* spawnManager, tbLevel* level) override;
    /// This manager's own switch, or the hazards in force switched off.
    bool IsNoHazards() const override;
    void ReportSwitch(int32 number) override { m_nav.ReportSwitch(number); }
    BattleNavManager& GetNavManager() { return m_nav; }
    /// The plates update with the match.
    void UpdateMatch(f32 dt) override;
    bool IsSlotInactive(int32 slot) const override;
    int32 GetBattleState() const override { return m_state; }
    /// The flag of the stage's background manager on the arena's screen.
    bool IsBackgroundFlagSet() const override;

    bool IsFightOn() const override { return m_fightOn; }
    void SetFightOn(bool on) { m_fightOn = on; }
    bool IsFinalPhase() const override { return m_finalPhase; }
    void SetFinalPhase(bool on) { m_finalPhase = on; }
    /// Not decided, before the final blow and in a plain battle mode.
    bool IsMatchRunning() const override;
    bool IsQuickRespawn() const override { return m_quickRespawn; }
    /// The lives, the match's own count kept in its results (BattleResults): a slot dealt a
    /// stock plays on limited lives, its life count the stock plus what it took from team-mates
    /// less what it gave them. Every screen that shows lives reads this count.
    bool AreLivesLimited(int32 slot) const;
    int32 GetLifeCount(int32 slot) const;
    /// The lives the slot has not lost yet: its life count less its fighter's knock-outs (0
    /// when its lives are not limited).
    int32 GetLivesLeft(int32 slot) const;
    /// The slot starts the match on `stock` lives (0 none, below 0 unlimited ones).
    void DealLives(int32 slot, int32 stock);
    /// The slot plays on `count` lives from now on (its knock-outs so far included).
    void SetLifeCount(int32 slot, int32 count);
    bool IsOutOfLives(int32 slot, int32 deaths) const override;
    /// Only with teams in play, in the versus and practice kinds: a playing team-mate with
    /// limited lives and a life to spare (two with `keepsOne`); the first in slot order.
    int32 FindStealTarget(int32 slot, bool keepsOne) const override;
    bool TakeLife(int32 slot, int32 from) override;
    void SetQuickRespawn(bool on) { m_quickRespawn = on; }
    /// A scrolling stage's view moves with the screen's running auto-scroll; a still stage's
    /// speed is zero.
    tbVector3 GetStageScrollVelocity() const override;

    /// The gems of a team or slot (0 to 7).
    int32 GetScore(int32 teamOrSlot) const;
    void SetScore(int32 teamOrSlot, int32 score);
    /// One gem less for that team or slot (never below 0).
    void TakeTeamGem(int32 teamOrSlot);
    /// The slot's fighter picked up a gem: one more for its team or slot while gems count.
    void OnGemCollected(int32 slot);
    /// The match flow that ends the match by its rules.
    const BattleMatchFlow& GetMatchFlow() const { return m_flow; }
    /// A story boss stands on this stage and decides it itself.
    bool HasStoryBoss() const;
    int32 GetTargetScore() const { return m_targetScore; }
    void SetTargetScore(int32 score) { m_targetScore = score; }
    /// The target score while the match rule counts treasure, else 0.
    int32 GetTreasureGoal() const override;
    /// The set-up record's match rule and battle kind.
    int32 GetMatchRule() const override;
    int32 GetBattleKind() const override;
    /// Places by the score of each slot's team or slot: 0 for the most gems, ties share a place.
    /// Then the leading and trailing flags, and each fighter is told its place and whether it
    /// stands at match point (leading, one gem from the target, the match running).
    void RankPlayers();
    int32 GetPlace(int32 slot) const { return (slot >= 0 && slot < kPlayerMax) ? m_place[slot] : 0; }
    /// The player leads: first place and no other active slot of another team shares it.
    bool IsLeader(int32 slot) const;
    /// The ranking's flags: leading by at least the margin, or last and at least the margin
    /// behind the first; both false once the match is over.
    bool IsSlotLeading(int32 slot) const override;
    bool IsSlotTrailing(int32 slot) const override;
    /// The lead that makes a fighter leading (or trailing behind the first): 3 gems in battle
    /// modes 0 and 4, 2 in the others.
    static int32 GetLeadMargin();
    bool IsMatchPoint(int32 slot) const { return (slot >= 0 && slot < kPlayerMax) && m_matchPoint[slot]; }
    /// The gem-keeping byte: a fighter's dropped gems are not taken off its team.
    bool IsGemKeeping() const { return m_gemKeeping; }
    void SetGemKeeping(bool on) { m_gemKeeping = on; }
    /// The treasure highlight: while a side of a treasure match stands a gem from its goal,
    /// every crown shows its trail and the first place's plate cycles its colours (RankPlayers
    /// sets it with the match points).
    bool IsLeaderDisplayOn() const { return m_leaderDisplay && IsMatchRunning(); }
    /// The controller lights belong to one fighter at a time: its slot (-1 none) and the colour
    /// it lit them in.
    int32 GetLightSlot() const { return m_lightSlot; }
    uint32 GetLightColor() const { return m_lightColor; }
    void SetLight(int32 slot, uint32 colour) {
        m_lightSlot = slot;
        m_lightColor = colour;
    }
    /// The fairy-form bundle of the slot's character (null when the entry table has none).
    static const char* GetFairyBundle(int32 slot);
    /// The plate of a slot's fighter (null for a bad slot or a slot without one).
    BattleHudPlate* GetHud(int32 slot) const { return IsSlot(slot) ? m_huds[slot] : nullptr; }
    /// The score HUD of a target match, made when its first fighter joins (null otherwise).
    tbComponent* GetScoreHud() const { return m_scoreHud; }
    tbComponent* GetMatchClock() const { return m_matchClock; }
    /// The pause menu a player opens with start (Return) or Escape while the match is fought;
    /// made as the arena is set up, null without the game's pause hooks.
    tbComponent* GetPauseMenu() const { return m_pauseMenu; }
    /// The pause menu's versus contexts: a match and a practice match.
    static constexpr int32 kPauseContext_Match = 3, kPauseContext_Practice = 4;
    /// The target manager of a target match, made as its arena is set up (null otherwise).
    BattleTargetManager* GetTargetManager() const { return m_targetManager; }

    void SetNoHazards(bool on) { m_noHazards = on; }
    void SetBattleState(int32 state) { m_state = state; }
    bool HasResult() const override { return m_hasResult; }
    /// A decided round's result: the flag and one entry per slot (1 for a winner), set by the
    /// match flow at the final blow and by a story boss's rounds.
    void SetResult(bool decided) { m_hasResult = decided; }
    void SetSlotResult(int32 slot, int32 result) {
        if (slot >= 0 && slot < kPlayerMax) m_slotResults[slot] = result;
    }
    int32 GetSlotResult(int32 slot) const override {
        return (slot >= 0 && slot < kPlayerMax) ? m_slotResults[slot] : 0;
    }
    /// Set when a round's time runs out on a tie with sudden death switched on.
    void SetSuddenDeath(bool on) { m_suddenDeath = on; }
    bool IsSuddenDeath() const { return m_suddenDeath; }
    int32 GetPlayerCount() const { return m_playerCount; }
    gkEnv* GetArenaEnv() const { return m_env; }
    /// The arena's crushing layers (at most kCrushingLayerMax; more are logged and left out).
    static constexpr int32 kCrushingLayerMax = 16;
    void RegisterCrushingLayer(tbActor* layer) override;
    /// The registered layers that still stand.
    int32 GetCrushingLayerCount() const;
    /// The pair a gym entered with no slot set up fights: the characters of slots 0 (a person)
    /// and 1 (a computer of the level).
    static constexpr int32 kGymCharacters[2] = {0, 1};
    static constexpr int32 kGymComputerLevel = 3;
    /// Whether a game state is one of the versus story's scenes (its intros, its ending, its game
    /// over): fighters stand in them, but no match is fought and nothing pauses.
    static bool IsSceneState(int32 state);
    /// Whether a game state is one of the battle gyms, where a round is fought as soon as the
    /// fighters stand.
    static bool IsGymState(int32 state);

private:
    /// A fighter of `character` takes the slot in place of the slot's fighter, which leaves the
    /// screen: where the old one stood (`inPlace`) or at a respawner. Null, with the old fighter
    /// kept, when none can be built.
    tbActor* ReplaceFighter(int32 slot, int32 character, bool inPlace);

    static bool IsSlot(int32 slot) { return slot >= 0 && slot < kPlayerMax; }
    gkEnvPlayer* m_players[kPlayerMax] = {};
    tbActorRef m_captive;
    /// The slot CreateCaptive filled (-1 none), emptied again when the manager goes.
    int32 m_captiveSlot = -1;
    /// The slot BringOnStoryOpponent filled (-1 none).
    int32 m_opponentSlot = -1;
    /// The slots BringOnStoryAllies filled (-1 none), and the set-up's teams they replaced.
    int32 m_allySlots[kPlayerMax] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32 m_allyCount = 0;
    bool m_keptTeamsOn = false;
    int32 m_keptTeams[kPlayerMax] = {};
    f32 m_timeLimit = 0.0f;
    f32 m_lineUpTime = 0.0f;
    bool m_gemKeeping = false;
    f32 m_elapsed = 0.0f;
    int32 m_playerCount = 0;
    gkEnv* m_env = nullptr;
    bool m_noHazards = false;
    BattleNavManager m_nav;
    BattleMatchFlow m_flow;
    BattleItemSpawner m_itemSpawner;
    BattleRouletteEffects m_roulette;
    int32 m_state = 0;
    bool m_hasResult = false;
    int32 m_slotResults[kPlayerMax] = {};
    bool m_suddenDeath = false;
    bool m_fightOn = false;
    bool m_finalPhase = false;
    bool m_quickRespawn = false;
    int32 m_scores[kPlayerMax] = {};
    int32 m_place[kPlayerMax] = {};
    bool m_leading[kPlayerMax] = {};
    bool m_trailing[kPlayerMax] = {};
    bool m_matchPoint[kPlayerMax] = {};
    bool m_leaderDisplay = false;
    int32 m_lightSlot = -1;
    uint32 m_lightColor = 0;
    tbVector3 m_respawners[kRespawnerMax];
    f32 m_respawnerFacing[kRespawnerMax] = {};
    int32 m_respawnerHolder[kRespawnerMax] = {-1, -1, -1, -1, -1, -1, -1, -1};
    /// The marker number (0 for "RESPAWNER1") of each found respawner.
    int32 m_respawnerNumber[kRespawnerMax] = {};
    int32 m_respawnerCount = 0;
    int32 m_targetScore = 0;
    BattleHudPlate* m_huds[kPlayerMax] = {};
    tbComponent* m_scoreHud = nullptr;
    tbComponent* m_matchClock = nullptr;
    tbComponent* m_pauseMenu = nullptr;
    BattleTargetManager* m_targetManager = nullptr;
    tbActorRef m_crushingLayers[kCrushingLayerMax];
    /// The story boss's round flow, run from UpdateMatch.
    void UpdateBossRound(f32 dt);
    /// Writes what the fighters have counted so far into the match's results (and the story
    /// kind's own arrays), so that the tally reads them after the match.
    void RecordResults();
    /// The gems a slot's record holds: its team's score on the team's first playing slot and 0
    /// on the others, so that the tally's team sums give the team's score once.
    int32 GetRecordedGems(int32 slot) const;
    bool HumansHoldTarget() const;
    /// An enlarged screen of a stage-select arena shows its whole resolution.
    void ShowWholeArena(gkEnv* env);
    bool m_hudVisible = true;
    bool m_spawnAllowed = true;
    int32 m_bossPhase = 0;
    f32 m_bossPhaseTime = 0.0f;
    static BossHooks s_bossHooks;
    static bool s_mirrorPhaseWon;
    static FighterFactory s_fighterFactory;
    static PlateFactory s_plateFactory;
    static BrainSetter s_brainSetter;
    static ScoreHudFactory s_scoreHudFactory;
    static ScoreHudFactory s_matchClockFactory;
};
