#pragma once

#include "anim/tbTween.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbActorRef.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"
#include "scene/tbTransformComponent.h"
#include "world/tbCameraShakeRandom.h"

class tbAnimComponent;
class tbEnv;
class tbRenderPass;
class tbSoundComponent;
class CardGameManager;
class CardDeckManager;
struct CardRecord;

/// One card as the player sees it (board, hand, deck editor, shop, prompts) and the board's
/// objects (rock, pit, gem square, open square) through negative ids: a stack of sprite layers
/// chosen from its record and state, the small game state the push rules read, and its
/// numbered animation states.
class CardGameCard : public tbComponentContainer, public tbComponent, public tbStateListener {
    TB_COMPONENT_TYPE(CardGameCard)

public:
    // Card ids below 1: pseudo cards of the board and the cheat cards.
    enum CardId : int32 {
        kId_None = -1,
        kId_CheatHand = -2,
        kId_CheatGems = -3,
        kId_CheatTransmute = -4,
        kId_Unknown = -5,
        kId_OpenSquare = -6,
        kId_Rock = -7,
        kId_Pit = -8,
        kId_GemSquare = -9,
        kId_Graveyard = -10,
        kId_Active = -11,
        kId_BlankFront = -12,
        kId_Random = -13,
        kId_Blank = -14,
    };
    // Flags of the state block.
    enum Flag : uint32 {
        kFlag_MirrorV = 0x1,
        kFlag_MirrorH = 0x2,
        kFlag_Busy = 0x10,
        kFlag_SlammerUsed = 0x100,
    };
    // Animation states: fixed numbers that the match and the holders set directly.
    enum State : int32 {
        kState_Hidden = 0,
        kState_Hit = 1,
        kState_Smash = 2,
        kState_DrawnWaiting = 3,
        kState_HitWaiting = 4,
        kState_Discard = 5,
        kState_Deal = 6,
        kState_RockDrop = 7,
        kState_RockLanded = 8,
        kState_RockBreak = 9,
        kState_AboutToFlip = 10,
        kState_Flipping = 11,
        kState_Resting = 12,
        kState_Idle = 13,
        kState_TurnedOver = 14,
        kState_Shown = 15,
        kState_MoveToSlot = 16,
        kState_Landing = 17,
        kState_FlipLand = 18,
        kState_Reward = 19,
        kState_Move = 20,
        kState_MoveLand = 21,
        kState_KnockedOff = 22,
        kState_Gone = 23,
        kState_CheatReveal = 24,
        kState_ScarabWait = 25,
        kState_ScarabLeap = 26,
        kState_BumkelTransform = 27,
        kState_Transformed = 28,
        kState_TurnOverWait = 29,
        kState_TurnOverStart = 30,
        kState_TurningOver = 31,
        kState_FlyOffFlip = 32,
        kState_FlyOff = 33,
        kState_FlyOffLand = 34,
        kState_CheatFlip = 35,
        kState_CheatShown = 36,
        kState_CheatVanish = 37,
        kState_Highlight = 38,
        kState_RewardFlipBack = 39,
        kState_RewardFly = 40,
        kState_RewardLand = 41,
        kState_FanFlip = 42,
    };
    static constexpr int32 kPaletteSide0 = 447;
    static constexpr int32 kPaletteSide1 = 448;
    static constexpr int32 kPaletteFancy = 661;
    static constexpr int32 kPaletteArtBase = 450;
    static constexpr int32 kPaletteGraveyardArt = 656;
    static constexpr int32 kPaletteHighlightArt = 29;

    /// What the placement of a match card records.
    struct Placement {
        int32 cardId;
        int32 value;
        int32 owner;
        int32 firstOwner;
        bool flag;
    };
    /// The per-card game state; copied whole to save, revert and reset.
    struct Block {
        int32 cardId;
        bool m_onGraveyard;
        bool m_onGem;
        int32 owner;
        int32 firstOwner;
        bool m_turned;
        uint32 flags;
        int32 m_countdown[4];
        int32 placementValue;
        bool placementFlag;
        bool m_placed;
        bool m_locked;
        int32 m_turnsOnBoard[2];
        int32 savedState;
    };

    /// Null for an id below -14 or for -1.
    static CardGameCard* CreateForMatch(CardGameManager* manager, int32 handIndex, const Placement& placement,
                                        bool fancyAllowed);
    static CardGameCard* CreateForHolder(CardDeckManager* holder, int32 cardId, bool fancyAllowed);
    static CardGameCard* Create(int32 cardId, bool fancyAllowed);
    ~CardGameCard() override;

    void Update(float dt) override;

    // Presentation.
    void BuildLayers();
    void RefreshFace();
    void UpdateLayers();
    void SetVisible(bool show, bool refreshNow);
    void SetDepth(f32 depth);
    void SetRenderPass(tbRenderPass* pass);
    void SetPosition(f32 x, f32 y, f32 z);
    const tbVector3& GetPosition() const { return m_transform.GetPosition(); }
    void SetOnGraveyard(bool on);
    void SetOnGem(bool on);
    bool IsFoil() const;
    bool IsOnGem() const { return m_block.m_onGem; }
    /// The player palette of the current owner (after the card colours option).
    int32 GetPlayerPalette() const { return PaletteFor(m_block.owner, m_fancyAllowed); }
    bool IsFancy() const;

    // State block.
    void SaveState();
    void Revert(int32 mode);
    void Reset();
    void SwapOwner();
    void ApplyOwnerScale();
    void MarkPlaced();
    bool IsOwnedByAndHome(int32 player) const;
    bool IsOwnedByAndAway(int32 player) const;
    Block& GetBlock() { return m_block; }
    const Block& GetBlock() const { return m_block; }
    const CardRecord& GetRecord() const { return *m_cardData; }
    int32 GetCardId() const { return m_block.cardId; }

    // Rule queries: sides are looked up through the mirror flags.
    int32 RotateSide(int32 side) const;
    int32 PushStrength(int32 direction) const;
    bool ResistsPush(int32 direction, int32 strength) const;
    bool HasBlockingFacing(int32 direction) const;
    bool HasArmedBomb(int32 direction) const;
    bool SlammerHits(int32 direction) const;
    bool HasUnusedFan() const;
    bool IsGraveWalker() const;
    bool IsRock() const { return m_block.cardId == kId_Rock; }
    bool CanConvey(int32 side, int32 player) const;
    bool HasActiveSwitch() const;
    const char* ActiveArrowName(int32 side) const;
    uint32 AICellWord() const;

    // Ability actions.
    void TriggerSwitches();
    void OnTurnPassed(int32 player, bool silent);

    // Animation requests.
    void DealToHand(const tbVector3& target, bool onGem, bool onGraveyard);
    void MoveTo(const tbVector3& start, const tbVector3& end);
    void DropRock(const tbVector3& start, const tbVector3& end);
    void StartHit() { m_state.SetState(kState_Hit); }
    void StartSmash() { m_state.SetState(kState_Smash); }
    void StartFlip();
    void MoveToSlot(const tbVector3& start, const tbVector3& end);
    void MoveToDeckList(const tbVector3& start, const tbVector3& end);
    void StartFlipLand() { m_state.SetState(kState_FlipLand); }
    void SetMoveTarget(const tbVector3& target) { m_moveTarget = target; }
    /// The last move to a slot or to a library place has landed.
    bool HasArrived() const { return m_arrived; }

    // Ability displays.
    void PlayConveyor(int32 side, bool active);
    void PlayFan(bool active);
    void PlayBombExplode(int32 side);
    void SetCarderPalette(int32 palette);
    void SetBrightness(f32 value);
    void StartShine();
    tbStateComponent& GetStateComponent() { return m_state; }
    int32 GetState() const { return m_state.GetState(); }

    // Layers, for what draws and tests them.
    tbAnimComponent* GetFaceLayer() const { return m_pFaceLayer; }
    tbAnimComponent* GetFrontLayer() const { return m_pFrontLayer; }
    tbAnimComponent* GetArrowLayer(int32 side) const { return m_pArrowLayer[side]; }
    tbAnimComponent* GetIconLayer(int32 side) const { return m_pIconLayer[side]; }
    tbAnimComponent* GetBadge(int32 slot) const { return m_pAbilityLayer[slot]; }
    tbAnimComponent* GetBadgePlate() const { return m_pBadgePlate; }
    f32 GetArrowRotation(int32 side) const;

    /// The arrow of a side turned by the mirror flags: side * pi/2, plus pi under the mirror
    /// that faces it.
    static f32 ArrowRotation(int32 side, uint32 flags);
    /// Where the icon of an arrow at a rotation sits on the card.
    static tbVector3 IconOffset(f32 rotation, bool wideBomb);
    /// 448 for side 1, the fancy or plain palette for side 0, after the card colours option.
    static int32 PaletteFor(int32 owner, bool fancyAllowed);
    static int32 GraveyardPaletteFor(int32 owner, bool fancy);
    /// A card id whose number of normal-arrow sides lies in [minSides, maxSides]; 0 for none.
    static int32 RandomCardId(int32 minSides, int32 maxSides);
    static int32 CardCount();
    /// The built-in record of a pseudo card (-2 to -11); null for any other id.
    static const CardRecord* PseudoRecord(int32 id);

    /// The draw depth that new card visuals take; the match and the deck editor set it.
    static f32 s_cardDepth;

    bool m_fastFlip = false;
    bool m_locked = false;
    bool m_altSide = false;
    bool m_wasHit = false;
    f32 m_waitTime = 0.0f;
    tbEnv* m_pScreen = nullptr;
    int32 m_handIndex = -1;
    /// Where the scarab of state 26 leaps from, and the scarab while it lives.
    tbVector3 m_scarabStart;
    tbActorRef m_pBoardAttack;

private:
    CardGameCard(CardGameManager* manager, CardDeckManager* holder, int32 handIndex, const Placement& placement,
                 bool fancyAllowed);

    void OnEnterState() override;
    /// Hit or smashed: the card shakes about where it lies.
    void EnterHit();
    void EnterDiscard(const char* turn);
    void EnterDeal(const char* turn);
    void EnterRockDrop();
    void EnterRockLanded();
    void EnterMove(const char* turn);
    void EnterMoveLand();
    void EnterTurnOverStart();
    void EnterMoveToSlot(const char* turn);
    /// The flip onto its place, faster when it goes to the deck list.
    void EnterLanding();
    void EnterRewardFlipBack();
    void EnterCheatFlip();
    void EnterCheatVanish();
    void EnterScarabLeap();
    void EnterBumkelTransform();
    void EnterFlyOffFlip();
    void EnterFlyOff(const char* turn);
    void EnterRewardFly(const char* turn);
    void UpdateState() override;
    void UpdateDrawnWaiting(const f32 t);
    void UpdateDiscard(const f32 t);
    void UpdateDeal(const f32 t);
    void UpdateRockDrop(const f32 dt);
    void UpdateAboutToFlip(const f32 t);
    void UpdateFlipping(const f32 t);
    void UpdateResting();
    void UpdateMove(const f32 dt);
    void UpdateMoveLand(const bool faceDone);
    void UpdateKnockedOff(const f32 t);
    void UpdateTurningOver(const f32 t, const bool faceDone);
    void UpdateMoveToSlot(const f32 dt);
    void UpdateLanding(const bool faceDone);
    void UpdateFlipLand(const bool faceDone);
    void UpdateCheatFlip(const f32 t);
    void UpdateScarabLeap();
    void UpdateFlyOff(const f32 t);
    void UpdateFlyOffLand(const bool faceDone);
    /// The reward card's curve from its place to the reward spot, the first part of its state.
    void UpdateRewardFly(const f32 t);
    void UpdateRewardLand(const bool faceDone);
    void UpdateFanFlip(const f32 t, const bool faceDone);
    void OnExitState() override;

    void ResolveRecord();
    tbAnimComponent* MakeLayer(const char* bundle, const tbVector3& offset, bool followScale);
    void SetLayerPalette(tbAnimComponent* layer, int32 palette);
    void PlayFront();
    void PlaceIcon(int32 side, f32 rotation);
    void UpdateCountdownBlink(int32 side, f32 dt);
    void PlaySound(int32 event);
    void HideAll();
    void ShowCarderFace(const char* sequence, int32 loops, f32 speed, const tbVector3& offset);
    tbVector3 SidePoint(int32 owner) const;
    tbVector3 DealTarget() const;
    const char* SequenceName(const char* plain, const char* fancy) const;
    void UpdateHit(bool rockBreaks);

    tbTransformComponent m_transform;
    tbStateComponent m_state;
    CardGameManager* m_pManager;
    CardDeckManager* m_pHolder;
    const CardRecord* m_cardData;
    bool m_layersBuilt = false;
    tbSoundComponent* m_sound = nullptr;
    tbAnimComponent* m_pFaceLayer = nullptr;
    tbAnimComponent* m_pFrontLayer = nullptr;
    tbAnimComponent* m_pAbilityLayer[2] = {};
    tbAnimComponent* m_pBadgePlate = nullptr;
    tbAnimComponent* m_pArrowLayer[4] = {};
    tbAnimComponent* m_pIconLayer[4] = {};
    tbVector3 m_moveTarget;
    bool m_onGemWhenIdle = false;
    bool m_onGraveyardWhenIdle = false;
    tbVector3 m_pathStart;
    tbVector3 m_pathEnd;
    tbTween m_tween;
    f32 m_depthFrom = 0.0f;
    f32 m_depthTo = 0.0f;
    bool m_fancyAllowed;
    Block m_block;
    Block m_savedBlock;
    Block m_initialBlock;
    tbVector3 m_shakeBase;
    tbCameraShakeRandom m_shake;
    f32 m_depth = 8.0f;
    f32 m_flashTime[4] = {};
    f32 m_arrowRotation[4] = {};
    bool m_dealToLowerDepth = false;
    bool m_toDeckList = false;
    bool m_arrived = false;
    bool m_displayOnly = false;
    tbRenderPass* m_pass;
};
