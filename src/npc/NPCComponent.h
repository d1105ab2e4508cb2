#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "framework/gkEnvTalk.h"
#include "sound/tbSoundComponent.h"

class NPCEventListener;
class Player;
class ShopMenu;
class tbActor;
class tbAnimComponent;
class tbSpawnPoint;
class DialogueManager;
struct SaveData;

/// The component that lets the players talk to an actor. It shows no prompt of its own: it
/// watches the talk zone around its owner, starts the dialogue when the first player presses up
/// inside it, walks him to a talk spot, follows the dialogue manager's trigger words, opens the
/// owner's shop, plays the talk, purchase and post-talk animations, hands out a reward and a tip
/// when the talk ends and steps through the owner's list of dialogue lines from talk to talk.
/// Owners and behaviours hold the machine through `m_locked`, `m_busy` and `m_interactEnabled`
/// and read the rest of its public state.
class NPCComponent final : public gkEnvTalk {
    TB_COMPONENT_TYPE(NPCComponent)

public:
    /// The codes the component sends to its listener.
    enum Event : int32 {
        kEvent_TalkStarted = 0,
        kEvent_DialogueEnded = 1,
        kEvent_Celebrate = 2,
        kEvent_ShopOpened = 3,
        kEvent_DialogueStarting = 4,
        kEvent_TriggerBegin = 5,
        kEvent_TriggerEnd = 6,
        kEvent_PrePurchaseAnim = 9,
        kEvent_PostTalkAnim = 10,
    };
    enum DialogOrder : int32 { kOrder_SequenceLoop = 0, kOrder_SequenceEnd = 1, kOrder_Random = 2 };

    static constexpr int32 kNoRewardItem = 254;
    /// The dialogue list is counted in a byte.
    static constexpr int32 kMaxDialogCount = 255;
    static constexpr f32 kDefaultInteractX = 3.2f;
    static constexpr f32 kDefaultInteractY = 0.7f;
    /// The talk zone stands this far above the owner's feet.
    static constexpr f32 kZoneRaise = 1.2f;
    static constexpr f32 kZoneHalfDepth = 1.0f;
    /// Rewards and tips leave the owner this high.
    static constexpr f32 kDropRaise = 2.4f;

    NPCComponent();
    ~NPCComponent() override;

    /// Binds the component to its owner, the listener of its codes (may be null) and the sprite
    /// it plays on (may be null), and reads the owner's spawn point. Called once, before the
    /// component is added to its owner.
    void Init(tbActor* owner, NPCEventListener* listener, tbAnimComponent* anim);
    void Update(float dt) override;

    // Dialogue.
    /// The key becomes the text of the list property for `index` (null when it is missing).
    void SelectDialog(int32 index);
    /// Steps the dialogue list when a dialogue ended (code 1), then passes the code on.
    void OnDialogueEvent(int32 code);
    void StartDialogue(const char* key, bool heroVariant);
    /// Starts `key` at once, without the zone and input checks, and keeps the owner's own key.
    void TalkNow(const char* key);
    /// The key the next talk opens, with the hero's speaker prefix looked up first. The text is
    /// not copied: literals and spawn-point texts live long enough.
    void SetDialogueKey(const char* key) override;
    /// How far off a player may stand to talk (kDefaultInteractX unless set).
    void SetInteractX(f32 distance) { m_interactX = distance; }
    const char* GetDialogueKey() const { return m_dialogKey; }
    int32 GetDialogCount() const { return m_dialogCount; }
    /// The key of the dialogue this component started last ("" before any).
    const char* GetLastStartedKey() const { return m_lastStartedKey; }

    // Approach and players.
    /// Walks the first player to the talk spot at `targetX`; true once he stands right or the
    /// approach gave up. Without `act` it only answers.
    bool ApproachPlayer(f32 targetX, f32 dt, bool act);
    /// The first player's position, the origin without one.
    void GetPlayerPosition(tbVector3& out) const;
    /// Whether `position` lies inside the owner's talk zone.
    bool IsInTalkZone(const tbVector3& position) const;

    // Shop.
    bool IsShopOrTalkActive() const;
    ShopMenu* GetShop() const { return m_shop; }

    // Dialogue triggers.
    /// A trigger word became the dialogue's current one.
    void OnTriggerBegin(const char* text);
    void BeginOpenMuseum(SaveData& slot);
    void BeginFixCatapult(SaveData& slot);
    void BeginDoeStory(SaveData& slot, tbSpawnPoint* point);
    void BeginTilmalStock();
    void BeginHasCurio(SaveData& slot);
    /// The research coin upgrade, in the first shop (`vudiShop`) or the second one.
    void BeginResearchCoin(SaveData& slot, bool vudiShop);
    void BeginAnim(const char* text, tbSpawnPoint* point);
    void BeginCardiaInit(SaveData& slot);
    void BeginFancyPayOff(SaveData& slot, Player* main, tbSpawnPoint* point);
    void BeginPay(SaveData& slot, DialogueManager& dialogue);
    void BeginTilmalLocations();
    /// The trigger words that only pick a line to say; false for any other.
    bool SayBeginLine(int32 trigger, SaveData& slot, Player* main);
    /// A trigger word stopped being current, or the dialogue ended on it.
    void OnTriggerEnd(const char* text);
    void EndZidevLine(int32 trigger, DialogueManager& dialogue);
    void EndZovaPose(SaveData& slot);
    void EndArenaGate(int32 trigger, DialogueManager& dialogue);
    void EndGiveCard(const char* name, const SaveData& slot);
    /// Pays the first player for every ten collectables not yet turned in.
    void PayCoinReward();

    // Owner.
    tbActor* GetOwner() const { return m_owner; }
    tbAnimComponent* GetAnim() const { return m_anim; }
    NPCEventListener* GetListener() const { return m_listener; }
    /// The listener of the component's codes from now on (a behaviour registers itself each frame).
    void SetListener(NPCEventListener* listener) { m_listener = listener; }
    tbSoundComponent& GetSound() { return m_sound; }
    void SetTalkEnabled(bool on) override { m_interactEnabled = on; }
    bool CanTalk() const { return m_interactEnabled; }
    void SetTalkRequested(bool on) override { m_autoTalk = on; }
    bool IsTalking() const override { return m_talking; }
    bool SetShopOffer(int32 item, int32 price, int32 tradeItem) override;
    bool HasShopPurchase() const override;

    // The state owners and behaviours read and set.
    bool m_faceOnTalk = true;
    bool m_faceInsteadOfApproach = false;
    bool m_shopAvailable = true;
    bool m_postAnimPlaying = false;
    int32 m_dialogOrder = kOrder_SequenceLoop;
    uint8 m_dialogIndex = 0;
    uint8 m_prevDialogIndex = 0;
    f32 m_approachInner = 1.4f;
    f32 m_approachOuter = 0.45f;
    bool m_dialogueEndHandled = false;
    bool m_interactEnabled = true;
    int32 m_rewardItem = kNoRewardItem;
    uint16 m_tipAmount = 0;
    bool m_talking = false;
    bool m_busy = false;
    bool m_shopOpen = false;
    const char* m_currentTrigger = nullptr;
    bool m_shopByTrigger = false;
    const char* m_dialogKey = nullptr;
    const char* m_nextDialogKey = nullptr;
    bool m_dialogHeroVariant = true;
    uint32 m_dialogFlagsOnEnd = 0;
    bool m_clearKeyOnEnd = false;
    uint8 m_dialogCount = 0;
    bool m_autoTalk = false;
    f32 m_approachClock = 0.0f;
    f32 m_interactOffsetX = 0.0f;
    f32 m_interactX = kDefaultInteractX;
    f32 m_interactY = kDefaultInteractY;
    f32 m_promptHeight = 0.0f;
    bool m_facingRequired = false;
    const char* m_talkAnim = nullptr;
    const char* m_postAnim = nullptr;
    const char* m_postPurchaseAnim = nullptr;
    uint8 m_prePurchaseIndex = 0;
    bool m_prePurchaseRunning = false;
    bool m_hasPrePurchaseAnims = false;
    bool m_locked = false;
    bool m_approachGaveUp = false;
    f32 m_approachTime = 0.0f;
    f32 m_postAnimMaxTime = 0.0f;
    bool m_approachEnabled = true;
    bool m_endTalkReleasesInput = true;
    int32 m_approachBlockedFrames = 0;
    f32 m_approachOffsetX = 0.0f;
    tbActor* m_talkTarget = nullptr;
    bool m_faceAfterApproach = true;
    uint32 m_speakerOverride[2] = {0, 0};
    /// A guest encounter's fee was paid in this talk.
    bool m_encounterPaid = false;

private:
    void UpdateTalk(f32 dt);
    /// Other players pressing up in the zone only hear a refusal; true when the main one starts.
    bool StartsTalk(Player* main);
    /// A dialogue to open or a shop to show.
    bool HasSomethingToSay() const;
    /// Not locked, the player in the talk zone (and faced, where the figure must face him) and
    /// something to say: what a figure needs to answer his Up.
    bool OffersTalkTo(const Player& main) const;
    void BeginTalk(Player* main);
    /// True while the shop keeps the talk open this frame.
    bool UpdateShop();
    bool UpdatePrePurchase();
    void EndTalk(f32 dt);
    void FinishTalk();
    void HandOutRewards();
    void DropTip(f32 side);
    /// The screen's actor whose spawn point carries `name`.
    tbActor* FindSpawnNamed(const char* name) const;
    void Say(const char* key) { StartDialogue(key, true); }
    void SayRandom(const char* format, int32 first, int32 count);
    /// Ends the dialogue after the line it shows.
    void EndDialogue();
    /// Pays `amount` of money when the main player holds that much; false (nothing paid) when not.
    bool Charge(uint32 amount);
    void PlaySound(int32 event);
    void PlaySequence(const char* name);
    void GivePresent(int32 item, int32 card);

    tbActor* m_owner = nullptr;
    NPCEventListener* m_listener = nullptr;
    tbAnimComponent* m_anim = nullptr;
    tbSoundComponent m_sound;
    ShopMenu* m_shop = nullptr;
    /// The shop opened after the dialogue of this talk.
    bool m_shopOpenedThisTalk = false;
    f32 m_postAnimClock = 0.0f;
    char m_lastStartedKey[64] = {};
};
