#pragma once

#include "anim/tbTween.h"
#include "combat/CombatListener.h"
#include "core/tbList.h"
#include "core/tbTypes.h"
#include "framework/NPCEventListener.h"
#include "math/tbVector3.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "physics/tbCollisionListener.h"
#include "player/PlayerChest.h"
#include "scene/tbStateComponent.h"
#include "scene/tbStateListener.h"

class ChestMerchant;
class CombatCore;
class gkEnvTalk;
class LightningFlashComponent;
class Player;
class VelocityFadeComponent;
class tbAnimComponent;
class tbPhysicsCharacterBox2D;
class tbSoundComponent;

/// A treasure chest. What it holds, how it looks and whether it is already empty are read at
/// construction from its spawn point, the campaign and the save slot; struck open, it waits for
/// a hero to step up, then pays its gems, hands over its item or boost, or runs its trap or its
/// merchant's dialog, and records itself as looted. What lasts across culling lives in the
/// spawn point: its flag while the contents are there, kept value 0 once the lid is open, kept
/// value 1 while a hand-over was interrupted.
class Chest : public tbActor,
              public CombatListener,
              public tbStateListener,
              public NPCEventListener,
              public tbCollisionListener,
              public PlayerChest {
public:
    static constexpr int32 kTypeKey = 20;
    enum Kind : int32 {
        kKind_Plain = 0,
        kKind_Treasure = 1,
        kKind_Talking = 2,
        kKind_Fancy = 3,
        kKind_WillBoost = 4,
        kKind_DarknessBoost = 5,
        kKindCount = 6,
    };
    enum State : int32 {
        kState_Closed = 0,
        kState_Opening = 2,
        kState_Open = 4,
        kState_Payout = 5,
        kState_Boost = 6,
        kState_Done = 7,
        kState_Reaction = 8,
        kState_Shop = 9,
        kState_Talking = 10,
        kState_Lift = 11,
        kState_Split = 12,
    };
    enum Item : int32 {
        kItem_SongScroll = 31,
        kItem_MealTicket = 32,
        kItem_FirstRelic = 35,
        kItem_LastRelic = 46,
        kItem_PhaseOut = 36,
        kItem_DevovePotion = 63,
        kItem_FirstDevoveRelic = 93,
        kItem_LastDevoveRelic = 101,
        kItem_WillBoost = 141,
        kItem_DarknessBoost = 142,
        kItem_FirstDevedidRelic = 149,
        kItem_LastDevedidRelic = 160,
        kItem_Card = 170,
        kItem_MeritCoin = 184,
        kItem_FirstDecree = 202,
        kItem_LastDecree = 205,
        kItem_Rose = 228,
    };
    static constexpr int32 kBigGem = 200;
    static constexpr uint32 kBigMoneyFlag = 512;
    static constexpr f32 kFirstPayoutDelay = 0.41666666f;

    /// One row of the alchemist's trade table: the offered item, the first hero's relic it
    /// replaces, its price and its bit.
    struct TradeRow {
        int32 item;
        int32 relic;
        int32 price;
        uint32 bit;
    };
    /// Null when the item is not offered for a trade.
    static const TradeRow* FindTrade(int32 item);
    /// The hub bits a king's talking chest sets, by game state; 0 for any other state.
    static uint32 GetKingLevelBits(int32 gameState);
    /// The look of a kind (the red look replaces every kind's).
    static const char* GetBundle(int32 kind, bool red);

    Chest(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& direction, bool red,
          int32 kindOverride);
    ~Chest() override;

    // The player's chest states.
    void BeginOpen(Player* player) override;
    void GiveContents(Player* player);
    void GiveContent(Player* player) override { GiveContents(player); }
    bool HasPresentableContent() const override { return IsPresentable(); }
    /// Boosts are held up over the head.
    bool PresentsHeldUp() const override { return IsBoost(); }
    bool ThrowsBack() const override { return m_fake != 0; }
    bool IsPresentable() const;
    bool IsTalking() const { return m_kind == kKind_Talking; }
    bool IsBoost() const { return m_kind == kKind_WillBoost || m_kind == kKind_DarknessBoost; }
    /// The fairy companion asks it.
    bool HoldsPhaseOut() const { return m_item == kItem_PhaseOut; }
    bool IsOpening() const;
    bool IsFinished() const;
    /// A scripted scene opens the chest toward its facing, and later lifts it (state 11).
    void SetOpenFacing();
    /// A scripted scene asks for one of the chest's states (the lift among them); it takes
    /// effect at the chest's next update.
    void RequestState(int32 state) { m_state.SetState(state); }
    /// A vertical push faded out over `duration`.
    void Push(f32 speed, f32 duration);

    // The large fish drives its chests through the body.
    void Drop();
    void SetVelocity(const tbVector3& velocity);
    void SetGravityScale(f32 scale);
    f32 GetFallSpeed() const;

    // CombatListener.
    uint32 GetHitFlags(const AttackData& attack) override;
    f32 GetDamageTimeout(uint32, const AttackData&) override { return 0.0f; }
    void PrepareHit(AttackData& attack) override;
    void OnDamaged(const AttackData& attack) override;
    bool CanBeHit(const AttackData&) override { return true; }

    // NPCEventListener: the talking chest's dialog.
    enum NpcEvent : int32 { kNpcEvent_Idle = 1, kNpcEvent_Finished = 3 };
    void OnEvent(int32 code) override;

    // tbStateListener.
    void OnEnterState() override;
    void UpdateState() override;
    void OnExitState() override;

    // tbCollisionListener: contacts change nothing.
    void OnCollision(const tbCollisionContact&) override {}

    int32 GetKind() const { return m_kind; }
    int32 GetItem() const { return m_item; }
    /// A chest a scene places without a spawn point is given its content here.
    void SetContentItem(int32 item) { m_item = item; }
    int32 GetTradedItem() const { return m_tradedItem; }
    int32 GetSongIndex() const { return m_songIndex; }
    int32 GetBoostIndex() const { return m_boostIndex; }
    int32 GetMoney() const { return m_money; }
    int32 GetMoneyTotal() const { return m_moneyTotal; }
    int32 GetPaid() const { return m_paid; }
    int32 GetRirozudoId() const { return m_rirozudoId; }
    int32 GetPrice() const { return m_price; }
    int32 GetCardId() const { return m_cardId; }
    uint32 GetBigMoney() const { return m_bigMoney; }
    bool IsFake() const { return m_fake != 0; }
    bool IsGiven() const { return m_given != 0; }
    bool HasPayoutStarted() const { return m_payoutStarted != 0; }
    /// The dialog the chest's merchant speaks (null without one).
    const char* GetDialog() const { return m_dialog; }
    /// The talk component a talking chest speaks through (null for the others, and while no
    /// NPC system is installed).
    gkEnvTalk* GetTalk() const { return m_npc; }
    int32 GetState() const { return m_state.GetState(); }
    f32 GetSide() const { return m_side; }
    f32 GetPayoutTimer() const { return m_payoutTimer; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    tbPhysicsCharacterBox2D* GetBody() const { return m_body; }
    Player* GetOpener() const;
    void SetWalkIn(bool on) { m_walkIn = on ? 1 : 0; }
    /// The merchant's offer as the shop menu would show it.
    int32 GetOfferItem() const { return m_offerItem; }
    int32 GetOfferPrice() const { return m_offerPrice; }
    int32 GetOfferTrade() const { return m_offerTrade; }
    /// The merchant who sprang out when the shop opened; null before, and once he left.
    ChestMerchant* GetMerchant() const;

    /// What a treasure chest of that "MONEYDROP" pays out after its hand-over gem.
    static int32 GetPayoutMoney(int32 moneyDrop);

private:
    void ReadContents(tbSpawnPoint* point, bool* red);
    /// The kind of prize the point names: a song, a ticket, a coin, a rose, money or a card.
    void ReadTreasure(tbSpawnPoint* point, bool* red);
    void ReadPrice(tbSpawnPoint* point);
    /// What a plain chest holds, or any chest for the heroes who find more in them.
    void ReadHeroContents(tbSpawnPoint* point, bool alchemist);
    /// A merchant sitting in the chest, silent until the lid is open.
    void ReadMerchant(const char* dialog);
    void ReadBoost(tbSpawnPoint* point);
    void ReadLootDrop(tbSpawnPoint* point, const char* text);
    int32 PickStartState(tbSpawnPoint* point);
    void SetEmpty(tbSpawnPoint* point);
    void UpdateHandOver();
    void UpdatePayout();
    void UpdateReaction();
    void UpdateShop();
    void UpdateDialog();
    void UpdateLift();
    void UpdateSplit();
    void Record();
    void OpenShop(bool held);
    /// The merchant's dialog, also the key the talk component opens next.
    void SetDialog(const char* key);
    void SetTreasureMark(tbSpawnPoint* point, bool interrupted);
    f32 FacingSign() const { return IsFacingLeft() ? -1.0f : 1.0f; }
    bool IsTreasureRecorded() const;
    bool IsBoostIndexValid() const { return m_boostIndex >= 0 && m_boostIndex < 32; }

    tbListNode m_registryNode;
    uint8 m_payoutStarted = 0;
    uint8 m_walkIn = 0;
    uint8 m_walkedIn = 0;
    uint8 m_playerAccepted = 0;
    tbActorRef m_opener;
    uint8 m_given = 0;
    uint8 m_removeWhenDone = 0;
    uint8 m_fake = 0;
    uint8 m_hasNpc = 0;
    uint8 m_shopOpened = 0;
    uint8 m_dialogFinished = 0;
    /// A treasure chest whose "MONEYDROP" was below the hand-over gem gives none.
    uint8 m_handOverGem = 1;
    tbAnimComponent* m_anim = nullptr;
    tbAnimComponent* m_extraAnim = nullptr;
    tbStateComponent m_state;
    tbPhysicsCharacterBox2D* m_body = nullptr;
    /// Level chests float where they stand; the large fish drops its chests.
    f32 m_gravityScale = 0.0f;
    CombatCore* m_combat = nullptr;
    int32 m_kind = kKind_Plain;
    int32 m_item = 0;
    int32 m_tradedItem = 0;
    int32 m_songIndex = 0;
    int32 m_boostIndex = 0;
    int32 m_money = 0;
    int32 m_moneyTotal = 0;
    int32 m_paid = 0;
    int32 m_rirozudoId = -1;
    int32 m_price = 0;
    int32 m_cardId = -1;
    uint32 m_bigMoney = 0;
    const char* m_dialog = nullptr;
    gkEnvTalk* m_npc = nullptr;
    const char* m_dialogBought = nullptr;
    f32 m_payoutTimer = 0.0f;
    f32 m_side = 1.0f;
    tbSoundComponent* m_sound = nullptr;
    LightningFlashComponent* m_flash = nullptr;
    f32 m_payoutWait = 0.0f;
    tbTween m_tween;
    tbVector3 m_liftStart;
    tbVector3 m_liftTarget;
    tbVector3 m_animOffset;
    f32 m_blinkTimer = 0.0f;
    VelocityFadeComponent* m_fade = nullptr;
    int32 m_offerItem = 0;
    int32 m_offerPrice = 0;
    int32 m_offerTrade = 0;
    tbActorRef m_merchant;
};
