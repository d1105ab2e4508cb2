#include "npc/NPCComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "framework/DialogueManager.h"
#include "framework/NPCEventListener.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/ZovaDefines.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "menus/CardMenuHooks.h"
#include "menus/RecipeMenu.h"
#include "menus/ShopMenu.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/ItemPickup.h"
#include "pickups/RirozudoPickup.h"
#include "player/Player.h"
#include "scene/tbActor.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundHandle.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kNpcRefusalSound = 253;
constexpr int32 kNpcKingFancyAbility = 223;
constexpr f32 kNpcRewardSpeedX = 6.0f;
constexpr f32 kNpcRewardSpeedY = 28.0f;
/// During the first frames of a talk the player walks away from the side the owner faces.
constexpr f32 kNpcApproachTurnTime = 4.0f / 60.0f;
constexpr f32 kNpcSpotTolerance = 0.3f;
constexpr f32 kNpcViewShrink = 1.6f;
constexpr int32 kNpcBlockedFramesToGiveUp = 4;
constexpr f32 kNpcFaceTolerance = 0.01f;

const char* NpcProperty(tbSpawnPoint* point, const char* name) { return point ? point->GetProperty(name) : nullptr; }

bool NpcEquals(const char* text, const char* word) { return text && std::strcmp(text, word) == 0; }

/// The name of a dialogue-list property: "dialog" for 0, "dialog%i" after it.
void NpcDialogName(char* out, size_t size, int32 index) {
    if (index == 0)
        std::snprintf(out, size, "dialog");
    else
        std::snprintf(out, size, "dialog%i", index);
}

gkEnv* NpcScreen(const tbActor* owner) { return owner ? dynamic_cast<gkEnv*>(owner->GetEnv()) : nullptr; }

Player* NpcMainPlayer(const tbActor* owner) {
    gkEnv* screen = NpcScreen(owner);
    gkEnvPlayer* main = screen ? screen->GetPlayer(0) : nullptr;
    return main ? dynamic_cast<Player*>(main) : nullptr;
}

bool NpcIdleSequence(const tbAnimComponent* anim, const char* talkAnim) {
    return anim->IsPlaying("idle") || anim->IsPlaying("idle2") || anim->IsPlaying("idleHunch") ||
           (talkAnim && anim->IsPlaying(talkAnim));
}

}  // namespace

namespace {
/// Every live figure's component: a player standing in the talk zones of two figures talks to
/// the nearer one.
std::vector<NPCComponent*>& NpcComponents() {
    static std::vector<NPCComponent*> components;
    return components;
}
}  // namespace

NPCComponent::NPCComponent() { NpcComponents().push_back(this); }

NPCComponent::~NPCComponent() {
    std::vector<NPCComponent*>& all = NpcComponents();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    delete m_shop;
}

// --- Set-up ------------------------------------------------------------------------------------

void NPCComponent::Init(tbActor* owner, NPCEventListener* listener, tbAnimComponent* anim) {
    m_owner = owner;
    m_listener = listener;
    m_anim = anim;
    m_talkTarget = owner;
    m_shopByTrigger = false;
    m_prePurchaseIndex = 0;
    m_prePurchaseRunning = false;
    m_hasPrePurchaseAnims = false;
    if (anim) m_promptHeight = anim->GetOffset().y;
    tbSpawnPoint* point = owner ? owner->GetSpawnPoint() : nullptr;
    if (!point) return;

    const char* shopName = point->GetProperty("shop");
    if (!shopName) {
        shopName = point->GetProperty("shoptrigger");
        if (shopName) m_shopByTrigger = true;
    }
    if (shopName) {
        if (NpcEquals(shopName, "recipe")) {
            m_shop = new (std::nothrow) RecipeMenu();
        } else if (NpcEquals(shopName, "cardShop")) {
            const CardMenuHooks& cards = CardMenuHooks::Get();
            if (cards.createCardShop) {
                m_shop = cards.createCardShop(false);
            } else {
                tbLog("NPCComponent: this program has no card game; the card shop stays shut\n");
            }
        } else {
            if (NpcEquals(shopName, "zovaFancy") && g_saveSlot.uGameCompleteCount > 0 &&
                !ZovaDefines::IsAbilityActive(kNpcKingFancyAbility))
                shopName = "zovaFancyGamePlus";
            m_shop = new (std::nothrow) ShopMenu(shopName);
        }
        if (m_shop) {
            if (const char* noFunds = point->GetProperty("shop_nofunds")) m_shop->m_noFundsKey = noFunds;
        }
    }
    const bool hasShopClose = point->HasProperty("shopClose");

    m_dialogOrder = kOrder_SequenceLoop;
    m_dialogCount = 0;
    m_dialogIndex = 0;
    m_prevDialogIndex = 0;
    char name[16];
    for (int32 i = 0; i < kMaxDialogCount; ++i) {
        NpcDialogName(name, sizeof(name), i);
        if (!point->GetProperty(name)) break;
        ++m_dialogCount;
    }
    if (const char* order = point->GetProperty("dialogOrder")) {
        if (NpcEquals(order, "sequenceEnd"))
            m_dialogOrder = kOrder_SequenceEnd;
        else if (NpcEquals(order, "random"))
            m_dialogOrder = kOrder_Random;
    }
    if (m_dialogOrder == kOrder_Random && m_dialogCount > 0) SelectDialog(int32(tbRandom::Next() % m_dialogCount));

    m_postAnim = point->GetProperty("postAnim");
    m_talkAnim = point->GetProperty("talkAnim");
    m_postPurchaseAnim = point->GetProperty("postPurchaseAnim");
    m_postAnimPlaying = false;
    m_hasPrePurchaseAnims = point->GetProperty("prePurchaseAnim0") != nullptr;

    const f32 interactX = point->GetPropertyFloat("interactX", 0.0f);
    const f32 offsetX = point->GetPropertyFloat("interactOffsetX", 0.0f);
    const f32 interactY = point->GetPropertyFloat("interactY", 0.0f);
    if (interactX > 0.0f) m_interactX = interactX;
    if (offsetX > 0.0f) m_interactOffsetX = offsetX;
    if (interactY > 0.0f) m_interactY = interactY;

    if (m_shop && (m_hasPrePurchaseAnims || m_postPurchaseAnim || hasShopClose)) {
        // The component hands the goods over itself once its animations have played.
        m_shop->m_bAwardImmediately = false;
        m_shop->m_bCloseAfterPurchase = true;
    }
}

// --- Dialogue ----------------------------------------------------------------------------------

void NPCComponent::SelectDialog(int32 index) {
    char name[16];
    NpcDialogName(name, sizeof(name), index);
    m_dialogKey = NpcProperty(m_owner ? m_owner->GetSpawnPoint() : nullptr, name);
    m_dialogIndex = uint8(index);
    m_dialogHeroVariant = true;
}

void NPCComponent::OnDialogueEvent(int32 code) {
    if (m_dialogCount > 0 && code == kEvent_DialogueEnded) {
        m_prevDialogIndex = m_dialogIndex;
        const int32 last = m_dialogCount - 1;
        switch (m_dialogOrder) {
            case kOrder_SequenceLoop:
                if (m_dialogIndex < last) SelectDialog(m_dialogIndex + 1);
                break;
            case kOrder_SequenceEnd: SelectDialog(m_dialogIndex < last ? m_dialogIndex + 1 : 0); break;
            case kOrder_Random:
                if (m_dialogCount > 1) {
                    // A draw among the other lines, so the same line never comes twice in a row.
                    const int32 step = 1 + int32(tbRandom::Next() % uint32(m_dialogCount - 1));
                    SelectDialog((m_dialogIndex + step) % m_dialogCount);
                }
                break;
            default: break;
        }
    }
    if (m_listener) m_listener->OnEvent(code);
}

void NPCComponent::StartDialogue(const char* key, bool heroVariant) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    const bool overridden = m_speakerOverride[1] != 0;
    if (overridden) dialogue.SetPortraitPaletteOverride(m_speakerOverride[0], int32(m_speakerOverride[1]));
    if (m_listener) m_listener->OnEvent(kEvent_DialogueStarting);
    std::snprintf(m_lastStartedKey, sizeof(m_lastStartedKey), "%s", key ? key : "");
    dialogue.ShowDialogue(key, heroVariant, false);
    dialogue.SetTriggerListener(m_listener);
    m_dialogueEndHandled = false;
    if (overridden) dialogue.SetPortraitPaletteOverride(0, 0);
}

void NPCComponent::TalkNow(const char* key) {
    const char* kept = m_dialogKey;
    m_dialogKey = key;
    m_dialogHeroVariant = true;
    m_autoTalk = true;
    Update(0.0f);
    Update(0.0f);
    StartDialogue(key, true);
    m_dialogKey = kept;
}

void NPCComponent::SetDialogueKey(const char* key) {
    m_dialogKey = key;
    m_dialogHeroVariant = true;
}

// --- Queries -----------------------------------------------------------------------------------

void NPCComponent::GetPlayerPosition(tbVector3& out) const {
    const Player* main = NpcMainPlayer(m_owner);
    out = main ? main->GetPosition() : tbVector3(0.0f, 0.0f, 0.0f);
}

bool NPCComponent::IsInTalkZone(const tbVector3& position) const {
    if (!m_owner) return false;
    const tbVector3& at = m_owner->GetPosition();
    const f32 cx = at.x + m_interactOffsetX;
    const f32 cy = at.y + m_promptHeight + kZoneRaise;
    return std::fabs(position.x - cx) <= m_interactX && std::fabs(position.y - cy) <= m_interactY &&
           std::fabs(position.z - at.z) <= kZoneHalfDepth;
}

bool NPCComponent::IsShopOrTalkActive() const {
    return m_shopOpen || (m_postAnimPlaying && m_shop && m_shop->m_bReopenAfterPurchase);
}

// --- Update ------------------------------------------------------------------------------------

void NPCComponent::Update(float dt) {
    m_sound.Update(dt);
    if (m_owner && !m_owner->IsDestroyPending() && m_interactEnabled) UpdateTalk(dt);
    if (m_shop) m_shop->Update(dt);
}

void NPCComponent::UpdateTalk(f32 dt) {
    DialogueManager& dialogue = DialogueManager::GetInstance();
    Player* main = NpcMainPlayer(m_owner);
    if (!m_talking) {
        if (m_anim && m_talkAnim && m_anim->IsPlaying(m_talkAnim)) m_anim->PlaySequence("idle", -1, 1.0f, false);
        if (!StartsTalk(main)) return;
        BeginTalk(main);
    }

    // The player's entrance byte doubles as his approach flag: a player kept out of entrances is
    // not walked to the talk spot either.
    if (m_approachEnabled && main && main->CanEnter() && !m_postAnimPlaying) {
        if (!m_faceInsteadOfApproach) {
            ApproachPlayer(m_owner->GetPosition().x + m_approachOffsetX, dt, true);
        } else if (std::fabs(main->GetPosition().x - m_owner->GetPosition().x) > kNpcFaceTolerance) {
            PlayerUtil::FaceAllActiveToward(m_talkTarget);
        }
    }

    const char* trigger = dialogue.GetCurrentEntry();
    if (trigger != m_currentTrigger) {
        const char* old = m_currentTrigger;
        m_currentTrigger = trigger;
        if (old) OnTriggerEnd(old);
        if (trigger) OnTriggerBegin(trigger);
    }

    if (!m_dialogueEndHandled && dialogue.IsFinished()) {
        if (m_nextDialogKey) {
            StartDialogue(m_nextDialogKey, true);
            dialogue.ClearCurrentEntry();
            m_nextDialogKey = nullptr;
        }
        m_currentTrigger = nullptr;
        m_dialogueEndHandled = true;
        if (const char* shown = dialogue.GetCurrentEntry()) OnTriggerEnd(shown);
    }
    if (!dialogue.IsFinished() || m_busy) return;

    if (m_shop && !m_postAnimPlaying && UpdateShop()) return;
    EndTalk(dt);
}

bool NPCComponent::StartsTalk(Player* main) {
    gkEnv* screen = NpcScreen(m_owner);
    for (int32 i = 0; screen && i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* other = screen->GetActivePlayer(i);
        if (!other || other == static_cast<gkEnvPlayer*>(main)) continue;
        auto* player = dynamic_cast<Player*>(other);
        if (!player || !player->IsInputEnabled() || !IsInTalkZone(player->GetPosition()) || !player->WantsToEnter())
            continue;
        if (m_facingRequired && !m_owner->IsFacingActor(*player)) continue;
        player->PlaySound(kNpcRefusalSound);
    }
    if (m_autoTalk) return true;
    if (m_locked || !main || !IsInTalkZone(main->GetPosition()) || !main->WantsToEnter()) return false;
    const tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
    const tbVector3& at = m_owner->GetPosition();
    if (!camera || !camera->IsPointOnScreen(at.x, at.y, at.z, 0.0f, false)) return false;
    if (!OffersTalkTo(*main)) return false;
    // Where two figures' zones overlap, Up talks to the one the player stands nearer, not to
    // whichever the screen happened to update first.
    const f32 distance = std::fabs(main->GetPosition().x - at.x);
    for (const NPCComponent* other : NpcComponents()) {
        if (other == this || !other->m_owner || other->m_owner->IsDestroyPending() ||
            NpcScreen(other->m_owner) != screen)
            continue;
        if (!other->m_interactEnabled || other->m_talking || !other->OffersTalkTo(*main)) continue;
        if (std::fabs(main->GetPosition().x - other->m_owner->GetPosition().x) < distance) return false;
    }
    return true;
}

bool NPCComponent::OffersTalkTo(const Player& main) const {
    if (m_locked || !IsInTalkZone(main.GetPosition())) return false;
    if (m_facingRequired && !m_owner->IsFacingActor(main)) return false;
    return HasSomethingToSay();
}

bool NPCComponent::HasSomethingToSay() const {
    return m_dialogKey || NpcProperty(m_owner->GetSpawnPoint(), "dialog") || (m_shop && m_shopAvailable);
}

void NPCComponent::BeginTalk(Player* main) {
    m_approachClock = 0.0f;
    m_autoTalk = false;
    m_talking = true;
    m_shopOpen = false;
    if (m_faceOnTalk && main) m_owner->FaceTowardX(main->GetPosition().x);
    if (m_anim && m_talkAnim) m_anim->PlaySequence(m_talkAnim, -1, 1.0f, false);
    const char* key = m_dialogKey ? m_dialogKey : NpcProperty(m_owner->GetSpawnPoint(), "dialog");
    if (key) {
        m_talkTarget = m_owner;
        StartDialogue(key, m_dialogHeroVariant);
        m_dialogueEndHandled = false;
        PlayerUtil::SetInputEnabledAllActive(false);
        if (m_listener) m_listener->OnEvent(kEvent_TalkStarted);
    } else if (m_shop && m_shopAvailable) {
        m_shop->Open();
        PlayerUtil::SetInputEnabledAllActive(false);
        m_shopOpen = true;
        if (m_listener) m_listener->OnEvent(kEvent_ShopOpened);
    }
}

bool NPCComponent::SetShopOffer(int32 item, int32 price, int32 tradeItem) {
    if (!m_shop) return false;
    m_shop->SetOffer(item, price, tradeItem);
    return true;
}

bool NPCComponent::HasShopPurchase() const { return m_shop && m_shop->GetPurchasedItem() != 0; }

bool NPCComponent::UpdateShop() {
    if (m_prePurchaseRunning) return UpdatePrePurchase();
    if (m_shopOpen) {
        if (!m_shop->IsClosed()) return true;
        m_shopOpen = false;
        if (m_shop->GetPurchasedItem() != 0) {
            m_prePurchaseIndex = 0;
            m_prePurchaseRunning = true;
            return UpdatePrePurchase();
        }
        return false;
    }
    // The dialogue manager still shows the finished dialogue's last trigger; the component's own
    // copy was cleared when the dialogue ended, so it never names the shop's trigger here.
    if (m_shopByTrigger && !NpcEquals(DialogueManager::GetInstance().GetCurrentEntry(), "TriggerShop")) return false;
    if (!m_shopAvailable || m_shopOpenedThisTalk) return false;
    PlayerUtil::ReleaseAllButtonsAllActive();
    m_shop->Open();
    m_shopOpen = true;
    m_shopOpenedThisTalk = true;
    if (m_listener) m_listener->OnEvent(kEvent_ShopOpened);
    return true;
}

bool NPCComponent::UpdatePrePurchase() {
    if (m_anim && !NpcIdleSequence(m_anim, m_talkAnim) && m_anim->GetLoopsRemaining() != 0) return true;
    char name[32];
    std::snprintf(name, sizeof(name), "prePurchaseAnim%i", int32(m_prePurchaseIndex));
    const char* anim = NpcProperty(m_owner->GetSpawnPoint(), name);
    if (anim && m_anim) {
        m_anim->PlaySequence(anim, 1, 1.0f, true);
        if (m_listener) m_listener->OnEvent(kEvent_PrePurchaseAnim);
        ++m_prePurchaseIndex;
        return true;
    }
    if (!m_shop->m_bAwardImmediately) m_shop->AwardPurchase();
    m_prePurchaseRunning = false;
    return false;
}

void NPCComponent::EndTalk(f32 dt) {
    PlayerUtil::ReleaseAllButtonsAllActive();
    const bool purchased = m_shop && m_shop->GetPurchasedItem() != 0;
    g_saveSlot.uDialogueFlags |= m_dialogFlagsOnEnd;
    if (m_clearKeyOnEnd) {
        m_dialogKey = nullptr;
        m_dialogHeroVariant = true;
        m_clearKeyOnEnd = false;
    }
    HandOutRewards();

    const bool postAnimNamed = m_postAnim || (m_postPurchaseAnim && purchased);
    if (!m_anim || !postAnimNamed) {
        m_currentTrigger = nullptr;
        OnDialogueEvent(kEvent_DialogueEnded);
        if (m_dialogueEndHandled) FinishTalk();
        return;
    }

    const char* post = (purchased && m_postPurchaseAnim) ? m_postPurchaseAnim : m_postAnim;
    const bool none = NpcEquals(post, "idle");
    const bool stayOpen = m_shop && m_shop->m_bReopenAfterPurchase;
    if (!m_postAnimPlaying) {
        m_postAnimPlaying = true;
        m_postAnimClock = 0.0f;
        if (!none) m_anim->PlaySequence(post, 1, 1.0f, true);
        if (m_listener) m_listener->OnEvent(kEvent_PostTalkAnim);
        if (!stayOpen) PlayerUtil::SetInputEnabledAllActive(true);
    } else {
        m_postAnimClock += dt;
    }
    const bool looping = m_anim->GetLoopsRemaining() < 0;
    const bool timedOut = m_postAnimMaxTime > 0.0f && looping && m_postPurchaseAnim &&
                          !m_anim->IsPlaying(m_postPurchaseAnim) && m_postAnimClock > m_postAnimMaxTime;
    if (none || m_anim->GetLoopsRemaining() == 0 || timedOut) {
        m_postAnimPlaying = false;
        m_anim->PlaySequence("idle", -1, 1.0f, false);
        m_currentTrigger = nullptr;
        if (stayOpen) {
            // The goods were handed over before the animation: a purchase kept across the
            // reopening would be handed over again when the shop next closes empty.
            m_shop->ClearPurchasedItem();
            m_shop->Open();
            m_shopOpen = true;
            if (m_listener) m_listener->OnEvent(kEvent_ShopOpened);
        } else {
            OnDialogueEvent(kEvent_DialogueEnded);
            m_talking = false;
            m_shopOpenedThisTalk = false;
            if (m_shop) m_shop->ClearPurchasedItem();
        }
    }
}

void NPCComponent::FinishTalk() {
    m_approachTime = 0.0f;
    m_talking = false;
    m_approachGaveUp = false;
    m_shopOpenedThisTalk = false;
    if (m_shop) m_shop->ClearPurchasedItem();
    if (m_endTalkReleasesInput) {
        PlayerUtil::SetInputEnabledAllActive(true);
        PlayerUtil::ReleaseAllButtonsAllActive();
    }
}

void NPCComponent::HandOutRewards() {
    tbEnv* env = m_owner->GetEnv();
    tbSpawnPoint* point = m_owner->GetSpawnPoint();
    const f32 side = m_owner->IsFacingLeft() ? -1.0f : 1.0f;
    const tbVector3 from = m_owner->GetPosition() + tbVector3(0.0f, kDropRaise, 0.0f);
    if (m_rewardItem != kNoRewardItem) {
        if (auto* item = env ? new (std::nothrow) ItemPickup(env, nullptr, from, m_rewardItem) : nullptr) {
            env->AddActor(item);
            item->Launch(tbVector3(kNpcRewardSpeedX * side, kNpcRewardSpeedY, 0.0f));
        }
        m_rewardItem = kNoRewardItem;
        // Passers-by have no spawn point to remember the reward in.
        if (point) point->SetFlag(false);
    }
    if (m_tipAmount != 0) {
        DropTip(side);
        if (point) point->SetFlag(false);
    }
}

void NPCComponent::DropTip(f32 side) {
    tbEnv* env = m_owner->GetEnv();
    const tbVector3 from = m_owner->GetPosition() + tbVector3(0.0f, kDropRaise, 0.0f);
    if (env) RirozudoPickup::DropMoney(env, GemDropDef(from, m_tipAmount).Side(side));
    m_tipAmount = 0;
}

// --- Approach ----------------------------------------------------------------------------------

bool NPCComponent::ApproachPlayer(f32 targetX, f32 dt, bool act) {
    Player* main = NpcMainPlayer(m_owner);
    if (!main || !m_owner) return true;
    const f32 d = std::fabs(targetX - main->GetPosition().x);
    const bool spot = m_approachOffsetX != 0.0f;
    bool move;
    if (spot)
        move = d > kNpcSpotTolerance;
    else if (m_approachClock == 0.0f)
        move = d < m_interactX - m_approachInner;
    else
        move = !m_approachGaveUp && d < m_interactX - m_approachOuter;
    if (!move && !m_faceOnTalk && !spot && !m_owner->IsFacingActor(*main)) move = true;

    if (!move) {
        if (act) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            if (m_faceAfterApproach) PlayerUtil::FaceAllActiveToward(m_talkTarget);
            m_approachBlockedFrames = 0;
        }
        return true;
    }
    if (!act) return false;

    m_approachClock += dt;
    bool right;
    if (spot)
        right = targetX > main->GetPosition().x;
    else if (m_faceOnTalk && m_approachClock > kNpcApproachTurnTime)
        right = main->GetPosition().x >= m_owner->GetPosition().x;
    else
        right = !m_owner->IsFacingLeft();
    main->SetScriptedInput(Player::kScripted_LeftHeld, !right);
    main->SetScriptedInput(Player::kScripted_RightHeld, right);

    const tbPhysicsComponentBox2D* body = main->GetBody();
    const bool walled = body && body->IsTouchingAnyWall();
    if (std::fabs(main->GetBodyLastMove().x) <= 0.0f && m_approachClock > dt)
        ++m_approachBlockedFrames;
    else
        m_approachBlockedFrames = 0;
    gkEnv* screen = NpcScreen(m_owner);
    const tbGameCamera* camera = screen ? screen->GetGameCamera() : nullptr;
    const tbVector3& at = main->GetPosition();
    const bool outOfView = camera && !camera->IsPointOnScreen(at.x, at.y, at.z, -kNpcViewShrink, false);
    if (walled || m_approachBlockedFrames > kNpcBlockedFramesToGiveUp || outOfView) {
        m_approachGaveUp = true;
        m_approachBlockedFrames = 0;
        PlayerUtil::ReleaseAllButtonsAllActive();
        PlayerUtil::FaceAllActiveToward(m_talkTarget);
        return true;
    }
    m_approachTime += dt;
    return false;
}
