#include "fighters/btPlayer.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIBrain.h"

#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "core/tbLogOnce.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/AnimTrailComponent.h"
#include "effects/DebrisEffect.h"
#include "effects/ScreenFreezeEffect.h"
#include "framework/ControllerLight.h"
#include "framework/ObjectUtil.h"
#include "framework/PaletteManager.h"
#include "text/tbTextComponent.h"
#include "objects/CoinFlip.h"
#include "world/tbGameCamera.h"
#include "framework/SaveManager.h"
#include "framework/SaveRecord.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "math/tbRandom.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/GigaOrb.h"
#include "fighters/PropellerPack.h"
#include "fighters/VantrixCardItem.h"
#include "fighters/WaistLaser.h"
#include "fighters/btAttackerFairy.h"
#include "objects/AngleBouncer.h"
#include "objects/Bomb.h"
#include "pickups/BattleItemObject.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderPass.h"
#include "versus/BattleSettings.h"
#include "versus/BattleManager.h"
#include "versus/BattleUnlocks.h"

namespace {

// The items the fighter itself acts on; the others act through their own objects.
enum BattleItemId : int32 {
    kBattleItem_Bubble = BonusBubbleItem::kBubbleItemId,
    kBattleItem_Potion = 235,
    kBattleItem_Magnet = 236,
    kBattleItem_Damage = 237,
    kBattleItem_Griffin = 238,
    kBattleItem_FairyFollow = 239,
    kBattleItem_Lightning = 240,
    kBattleItem_FairyRod = 241,
    kBattleItem_TimeSlow = 242,
    kBattleItem_Mirror = 244,
    kBattleItem_Laser = 245,
    kBattleItem_BombBasket = 246,
    kBattleItem_Propeller = 247,
    kBattleItem_Card = 248,
    kBattleItem_Hawfel = 250,
    kBattleItem_Orb = 252,
};

/// The name each item that acts here shows over the fighters it acts on.
struct ItemCalloutName {
    int32 id;
    const char* key;
};
constexpr ItemCalloutName kItemCalloutNames[] = {
    {kBattleItem_Bubble, "battle_item_bubble"},       {kBattleItem_Potion, "battle_item_potion"},
    {kBattleItem_Magnet, "battle_item_magnet"},       {kBattleItem_Damage, "battle_item_damage"},
    {kBattleItem_Griffin, "battle_item_griffin"},     {kBattleItem_FairyFollow, "battle_item_fairyFollow"},
    {kBattleItem_Lightning, "battle_item_lightning"}, {kBattleItem_FairyRod, "battle_item_fairy"},
    {kBattleItem_TimeSlow, "battle_item_timeSlow"},   {kBattleItem_Mirror, "battle_item_mirror"},
    {kBattleItem_Laser, "battle_item_laser"},         {kBattleItem_BombBasket, "battle_item_bombbasket"},
    {kBattleItem_Propeller, "battle_item_propeller"}, {kBattleItem_Card, "battle_item_card"},
    {kBattleItem_Hawfel, "battle_item_hawfel"},       {kBattleItem_Orb, "battle_item_orb"},
};
/// How long the name stands, and how high over the overhead arrow: clear of the name tag.
constexpr f32 kItemCalloutTime = 1.5f, kItemCalloutLift = 2.4f;
/// Centred on the fighter, its foot on its point.
constexpr uint32 kItemCalloutAlign = 0x04 | 0x20;

/// The queued items a knock-out keeps while the battle goes on: they strike the others anyway.
constexpr int32 kItemsSurvivingDeath[] = {kBattleItem_Lightning, kBattleItem_FairyRod, kBattleItem_TimeSlow,
                                          kBattleItem_Mirror,    kBattleItem_Card,     kBattleItem_Hawfel,
                                          kBattleItem_Orb};

constexpr int32 kItemSound_Potion[2] = {440, 317};
constexpr int32 kItemSound_Magnet = 447;
constexpr int32 kItemSound_Damage[2] = {780, 775};
constexpr int32 kItemSound_Lightning = 125;
constexpr int32 kItemSound_Fairy = 859, kItemSound_NoFairy = 316;
constexpr f32 kItemFairySecondVolume = 0.7f;
constexpr int32 kItemSound_TimeSlow[2] = {286, 133};
constexpr int32 kItemSound_Mirror[3] = {172, 118, 180};
constexpr f32 kItemMirrorHumVolume = 0.75f;
constexpr int32 kItemSound_Basket[2] = {142, 129};
constexpr int32 kItemSound_Card[2] = {699, 709};
constexpr int32 kItemSound_MagnetPulse = 388;
constexpr int32 kItemSound_Shuffle[2] = {182, 184};
constexpr int32 kItemSound_Revive[2] = {863, 679};

constexpr int32 kPotionPalette = 964;
constexpr uint32 kStruckPermissions = 0x10000000u;
constexpr int32 kItemLightPriority = 5;
constexpr int32 kCardPlaceLimit = 10;
constexpr int32 kBasketMaxBombs = btPlayer::kFollowerCount;
constexpr int32 kBasketBombKind = 2;
constexpr f32 kFollowerLift = 0.8f;
constexpr f32 kMagnetWidening = 5.6f;
constexpr f32 kMagnetFullFrom = 1.1f, kMagnetMediumFrom = 0.7f;
/// The push of the magnet's three levels, in units per second squared.
constexpr f32 kMagnetStrength[3] = {500.0f, 1200.0f, 2000.0f};
constexpr uint32 kMagnetOwnerMaskBit = 8;
constexpr f32 kMirrorDrop = 1.0f;
constexpr f32 kMirrorShuffleTime = 0.0f;
constexpr f32 kOverheadAfterShuffle = 2.0f;
constexpr f32 kReviveFairyTimeLong = 15.0f, kReviveFairyTime = 8.0f;
constexpr int32 kLongReviveBattleKind = 2;
constexpr f32 kZappedFairyHold = 2.0f;
constexpr uint32 kSessionFlag_EveryoneSmall = 248;

// The star field of the fairy rod: a 12 x 12 grid, rows and columns 4.0 apart.
constexpr const char* kRodStarsBundle = "levels/tilesets/dream_sequence/animatedTiles/stars.anb";
constexpr const char* kRodStarsSequence = "credits";
constexpr int32 kRodStarColumns = 12;
constexpr f32 kRodStarSpacing = 4.0f, kRodStarJitter = 3.0f, kRodStarLeft = -22.4f, kRodStarBottom = -28.8f;
constexpr int32 kRodStarFrames = 12;

/// A random whole number in 0 .. count - 1.
int32 ItemRandomBelow(int32 count) { return count > 0 ? int32(tbRandom::Next() % uint32(count)) : 0; }

// The time slow tosses four coins from where it was picked up, and the frost crystals fall at
// half the usual rate.
constexpr tbVector3 kTimeSlowCoinOffsets[4] = {
    {0.0f, 0.0f, 0.0f}, {-1.0f, -1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}, {0.0f, -1.5f, 0.0f}};
constexpr f32 kTimeSlowCoinSpeed = 15.0f;
constexpr int32 kTimeSlowCoinKind = 5;
constexpr f32 kTimeSlowFrostStep = 1.0f / 30.0f;
constexpr f32 kTimeSlowBurstX = 1.9f, kTimeSlowBurstY = 4.6f;

// The mirror circles in to the view's centre over its tween and flashes in its last seconds.
constexpr uint32 kMirrorTweenCurve = 33;
constexpr f32 kMirrorTweenTime = 1.5f;
constexpr f32 kMirrorFlashFrom = 2.0f, kMirrorShakeFrom = 0.4f;
constexpr f32 kMirrorWobble = 40.0f, kMirrorWobbleShare = 0.4f;
constexpr f32 kMirrorSparkStep = 0.045f, kMirrorSparkSpread = 0.03f;
constexpr f32 kMirrorSparkLift = 0.4f;
constexpr f32 kMirrorCrackBlink = 0.1f;
constexpr int32 kMirrorShards = 5;
constexpr int32 kShuffleRingColour = 4;
constexpr f32 kShuffleRingSpeed = 5.6f;
constexpr f32 kMirrorShardLift = 0.4f;
constexpr f32 kItemShake = 12.0f, kItemShakeTime = 1.0f / 3.0f;

// The orb bursts from eight shards of its shell.
constexpr int32 kOrbShards = 8, kOrbShardAnim = 134;

// The card's arrival: a 3 x 3 grid of team-coloured puffs around the point.
constexpr int32 kCardPuffKind = 27;
constexpr f32 kCardPuffSpacing = 1.8f;

// The damage booster's sparks, at random points of the body.
constexpr f32 kDamageSparkStep = 0.02f, kDamageSparkSpread = 0.05f;

// The potion: the body hurts a little beyond its box.
constexpr f32 kPotionBoxGrowth = 0.2f;
/// The potion's colours run with its time left, faster again in its last seconds; the fairy's
/// run down with its time in its last seconds only.
constexpr f32 kPotionCycleRate = 0.5f, kPotionQuickCycleRate = 2.0f, kPotionQuickCycleLeft = 2.0f;
constexpr f32 kFairyCycleRate = 0.5f, kFairyCycleLeft = 2.0f;

// The lightning's bolts: five stacked columns at the camera's x, from below the view's bottom.
constexpr const char* kBigLightningBundle = "effects/bigLightning.anb";
constexpr int32 kLightningColumns = 5;
constexpr f32 kLightningColumnStep = 24.0f, kLightningColumnDepth = 5.9f;

// The followers: each trails ten history points behind the one before, and bobs while walking.
constexpr f32 kHistoryStep = 1.0f / 60.0f;
constexpr f32 kFollowerBob = 0.15f, kFollowerBobRate = 40.0f, kFollowerPhaseMax = 2.0f;
constexpr f32 kWalkMoveEpsilon = 1e-4f;
constexpr int32 kBasketBombEntityType = 52;

constexpr tbVector3 kHawfelArrowOffset(0.0f, 1.15f, -19.0f);
constexpr tbVector3 kHawfelLabelOffset(-0.72f, 2.4f, -19.0f);

constexpr int32 kHawfelPalettes[8] = {1055, 1054, 1057, 1056, 1080, 1081, 1082, 1083};
constexpr int32 kItemSound_Griffin = 225, kItemSound_FairyFollow = 690;
constexpr int32 kItemSound_PropellerSpin = 205;
constexpr int32 kResetPuffKind = 26;
constexpr f32 kResetPuffColumns = 2.0f, kResetPuffRows = 1.6f, kResetPuffJitter = 0.5f, kResetPuffDelay = 1.0f / 15.0f;
constexpr f32 kPropellerSpinVolume = 0.6f;
constexpr int32 kItemSound_Laser = 572, kItemSound_Propeller = 329, kItemSound_Hawfel = 238, kItemSound_Orb = 213;

/// Sends an item object a state; anything else the reference holds is left alone.
void SendItemState(tbActorRef& ref, int32 state) {
    if (auto* object = dynamic_cast<BattleItemObject*>(ref.Get())) object->SendState(state);
}

void SendFairyAway(tbActorRef& ref) {
    if (auto* fairy = dynamic_cast<btAttackerFairy*>(ref.Get())) fairy->Leave();
}

void RemoveItemActor(tbActorRef& ref) {
    if (tbActor* actor = ref.Get()) actor->Destroy();
    ref.Set(nullptr);
}

bool SurvivesDeath(int32 id) {
    for (int32 kept : kItemsSurvivingDeath)
        if (kept == id) return true;
    return false;
}

template <typename Fn>
void ForEachScreenFighter(gkEnv* screen, Fn fn) {
    if (!screen) return;
    for (int32 i = 0; i < gkEnv::kPlayerMax; ++i) {
        gkEnvPlayer* player = screen->GetPlayer(i);
        if (btPlayer* fighter = player ? dynamic_cast<btPlayer*>(player->GetActor()) : nullptr) fn(fighter);
    }
}

/// A fighter the mirror, the rod and the lightning reach: on the stage, active, alive, unscripted.
bool IsFieldFighter(const btPlayer* fighter) {
    return !fighter->IsExitingStage() && fighter->IsActive() && !fighter->IsInDeathState() &&
           !Player::IsScriptedStateId(fighter->GetState().GetState());
}

}  // namespace

btPlayer::MagnetLevel btPlayer::GetMagnetLevel(f32 timeLeft) {
    if (timeLeft > kMagnetFullFrom) return kMagnetFull;
    if (timeLeft >= kMagnetMediumFrom) return kMagnetMedium;
    return kMagnetLow;
}

void btPlayer::ItemSound(int32 event, f32 volume) {
    m_lastItemSound = event;
    PlaySound(event, volume);
}

void btPlayer::SetItemDim(bool on) {
    m_itemDimOn = on;
    m_itemDimFadeTime = kDimFade;
}

bool btPlayer::AnyFieldItem() const {
    return m_timeSlowTime > 0.0f || m_fairyStarsTime > 0.0f || m_lightningTime > 0.0f || m_mirrorTime > 0.0f;
}

int32 btPlayer::GetFollowerCount() const {
    int32 count = 0;
    for (const tbActorRef& follower : m_followers)
        if (follower.Get()) ++count;
    return count;
}

bool btPlayer::IsItemTarget(const btPlayer* other) const {
    return other != this && IsFieldFighter(other) && other->GetTeam() != GetTeam() &&
           other->m_invulnerableBlinkTime <= 0.0f;
}

void btPlayer::CollectCardTargets(btPlayer* out[], int32* count) const {
    *count = 0;
    int32 best = kCardPlaceLimit + 1;
    ForEachScreenFighter(m_screen, [&](btPlayer* other) {
        if (other == this || !other->IsActive() || other->GetTeam() == GetTeam()) return;
        const int32 place = other->GetPlace();
        if (place > kCardPlaceLimit || place > best) return;
        if (place < best) {
            best = place;
            *count = 0;
        }
        if (*count < gkEnv::kPlayerMax) out[(*count)++] = other;
    });
}

// --- Applying an item ---------------------------------------------------------------------------

void btPlayer::ApplyBattleItem(tbActor* source, int32 id, bool immediate, const tbVector3& position) {
    if (!immediate) {
        if (m_pendingItemCount == kPendingItemMax) {
            tbLog("btPlayer %d: battle item %d dropped, the queue is full\n", m_playerIndex, id);
            return;
        }
        PendingItem& item = m_pendingItems[m_pendingItemCount++];
        item.delay = kItemQueueDelay;
        item.id = id;
        item.position = source ? source->GetPosition() : position;
        item.source.Set(source);
        return;
    }
    ++m_itemsUsed;
    ShowItemCallout(id);
    const int32 index = BattleManager::GetItemIndex(id);
    if (index >= 0 && !m_brain && !m_computer && BattleUnlocks::MayRecord())
        SaveManager::GetSaveData().uBattleItemUsed |= 1u << index;

    switch (id) {
        case kBattleItem_Potion:
            m_invulnerableBlinkTime = kPotionTime;
            SetSpritePalette(kPotionPalette);
            ItemSound(kItemSound_Potion[0]);
            ItemSound(kItemSound_Potion[1]);
            break;
        case kBattleItem_Magnet:
            m_magnetTime = kMagnetTime;
            m_magnetPulseTime = 0.0f;
            ItemSound(kItemSound_Magnet);
            break;
        case kBattleItem_Damage:
            m_damageBoostTime = kDamageBoostTime;
            ItemSound(kItemSound_Damage[0]);
            ItemSound(kItemSound_Damage[1]);
            break;
        case kBattleItem_Lightning:
            m_lightningTime = kLightningTime;
            m_lightningStepTime = kLightningStep;
            m_lightningFlip = false;
            SetItemDim(true);
            ItemSound(kItemSound_Lightning);
            break;
        case kBattleItem_FairyRod: ApplyFairyRod(); break;
        case kBattleItem_TimeSlow: ApplyTimeSlow(position); break;
        case kBattleItem_Mirror: ApplyMirror(position); break;
        case kBattleItem_BombBasket: ApplyBombBasket(); break;
        case kBattleItem_Card: ApplyCard(position); break;
        case kBattleItem_Griffin:
        case kBattleItem_FairyFollow: ApplyGriffin(id, position); break;
        case kBattleItem_Laser: {
            SendItemState(m_laserRef, WaistLaser::kEndState);
            auto* laser = new WaistLaser(m_screen, this, GetPosition());
            m_laserRef.Set(laser);
            if (m_screen) m_screen->AddActor(laser);
            ItemSound(kItemSound_Laser);
            break;
        }
        case kBattleItem_Propeller: {
            SendItemState(m_propellerRef, PropellerPack::kEndState);
            ItemSound(kItemSound_Propeller);
            auto* pack = new PropellerPack(m_screen, this, GetPosition());
            m_propellerRef.Set(pack);
            AddChild(pack);
            break;
        }
        case kBattleItem_Hawfel: ApplyHawfel(position); break;
        case kBattleItem_Orb: {
            if (m_screen) DebrisEffect::SpawnPickupPieces(m_screen, position, kOrbShards, kOrbShardAnim);
            auto* orb = new GigaOrb(m_screen, this, position);
            m_orbRef.Set(orb);
            if (m_screen) m_screen->AddActor(orb);
            ItemSound(kItemSound_Orb);
            break;
        }
        default: break;
    }
}

void btPlayer::ApplyFairyRod() {
    int32 turned = 0;
    ForEachScreenFighter(m_screen, [&](btPlayer* other) {
        if (!IsItemTarget(other)) return;
        other->m_fairyTime = kFairyRodTime;
        other->RequestState(kStateFairyTransformIn);
        // Until the transform starts the turned fighter may do nothing else.
        other->m_flags.SetFlagWord(kStruckPermissions);
        // The small shape it is about to take is the rod's doing: the fighter says so.
        other->ShowItemCallout(kBattleItem_FairyRod);
        ++turned;
    });
    if (turned == 0) {
        ItemSound(kItemSound_NoFairy);
        return;
    }
    ItemSound(kItemSound_Fairy);
    ItemSound(kItemSound_Fairy, kItemFairySecondVolume);
    m_fairyStarsTime = kFairyStarsTime;
    SetItemDim(true);
    BuildStarField();
}

void btPlayer::ShowItemCallout(int32 id) {
    const ItemCalloutName* name = nullptr;
    for (const ItemCalloutName& row : kItemCalloutNames) {
        if (row.id == id) name = &row;
    }
    if (!name) return;
    if (!m_itemCallout) {
        m_itemCallout = MakeOverheadText();
        m_itemCallout->SetAlignFlags(kItemCalloutAlign);
    }
    const tbStringTable& strings = GetMenuStrings();
    m_itemCallout->SetText(strings.IsLoaded() ? strings.GetString(name->key) : name->key);
    m_itemCallout->SetVisible(true);
    m_itemCalloutTime = kItemCalloutTime;
    UpdateItemCallout(0.0f);
}

void btPlayer::UpdateItemCallout(f32 dt) {
    if (!m_itemCallout) return;
    m_itemCalloutTime = std::max(0.0f, m_itemCalloutTime - dt);
    // Over the overhead display, which rises with the fairy form.
    m_itemCallout->SetOffset(
        tbVector3(0.0f, GetArrowHeight() - GetCollisionOffset().y + kItemCalloutLift, kOverheadDepth));
    m_itemCallout->SetVisible(m_itemCalloutTime > 0.0f);
}

void btPlayer::ApplyTimeSlow(const tbVector3& position) {
    SetItemDim(true);
    ItemSound(kItemSound_TimeSlow[0]);
    ItemSound(kItemSound_TimeSlow[1]);
    for (const tbVector3& offset : kTimeSlowCoinOffsets) {
        if (!m_screen) break;
        auto* coin =
            new CoinFlip(m_screen, position + offset, tbVector3(0.0f, kTimeSlowCoinSpeed, 0.0f), kTimeSlowCoinKind);
        coin->SetCullMode(kCull_OutsideActive);
        m_screen->AddActor(coin);
    }
    if (m_screen) {
        auto* frost = dynamic_cast<ScreenFreezeEffect*>(m_screen->GetFreezeEffect());
        if (!frost) {
            frost = new ScreenFreezeEffect(m_screen);
            m_screen->SetFreezeEffect(frost);
            m_screen->AddActor(frost);
        }
        frost->SetLook(kTimeSlowFrostStep, BattleSettings::GetPlayerColor(m_playerIndex));
        const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
        DebrisEffect::SpawnBurst(m_screen, GetPosition() + tbVector3(kTimeSlowBurstX * facing, kTimeSlowBurstY, 0.0f));
    }
    m_timeSlowTime = kTimeSlowTime;
    SetTimeSlow(true, kTimeSlowTime);
}

void btPlayer::ApplyMirror(const tbVector3& position) {
    if (m_mirrorAnim) {
        m_mirrorAnim->PlaySequence("blink", -1, 1.0f);
        m_mirrorAnim->SetPosition(position - tbVector3(0.0f, kMirrorDrop, 0.0f));
        m_mirrorAnim->SetVisible(true);
    }
    if (m_mirrorTrail) m_mirrorTrail->SetEnabled(true);
    {
        const tbVector3 centre = m_screen ? m_screen->GetCameraTarget() : tbVector3();
        const tbVector3 offset = position - tbVector3(0.0f, kMirrorDrop, 0.0f) - centre;
        m_mirrorAngle = std::atan2(offset.y, offset.x);
        m_mirrorRadius = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    }
    SetItemDim(true);
    ItemSound(kItemSound_Mirror[0]);
    m_mirrorTime = kMirrorTime;
    ItemSound(kItemSound_Mirror[1], kItemMirrorHumVolume);
    ItemSound(kItemSound_Mirror[2]);
    m_mirrorSparkTime = 0.0f;
    m_itemMirrorTween.Start(kMirrorTweenCurve, kMirrorTweenTime);
}

void btPlayer::ApplyBombBasket() {
    // The bombs already following burn down a step: they make room for the new ones.
    int32 following = 0;
    for (tbActorRef& follower : m_followers) {
        if (auto* old = dynamic_cast<Bomb*>(follower.Get())) {
            old->UpdateFuse();
            ++following;
        } else if (follower.Get()) {
            ++following;
        }
    }
    ItemSound(kItemSound_Basket[0]);
    ItemSound(kItemSound_Basket[1]);
    const int32 made = std::min(following + kBasketBaseBombs, kBasketMaxBombs);
    for (int32 k = 0; k < made; ++k) {
        const tbVector3 at =
            m_positionHistory[kFollowerSpacing * k + kFollowerSpacing] + tbVector3(0.0f, kFollowerLift, 0.0f);
        // A bomb let go of here is already going off from its fuse step.
        if (tbActor* old = m_followers[k].Get()) {
            if (!dynamic_cast<Bomb*>(old) && !old->IsDestroyPending()) old->Destroy();
        }
        auto* bomb = new Bomb(m_screen, nullptr, at, false, m_playerIndex, kBasketBombKind);
        tbActorRef owner;
        owner.Set(this);
        bomb->SetOwner(owner, 0.0f, at);
        bomb->SetTypeKey(kBasketBombEntityType);
        if (PaletteManager::Exists() && bomb->GetAnim()) {
            if (const tbTexture* palette =
                    PaletteManager::GetInstance()->GetPalette(BattleSettings::GetBombPalette(m_playerIndex), true))
                bomb->GetAnim()->SetOverridePalette(palette);
        }
        m_followers[k].Set(bomb);
        if (m_screen) m_screen->AddActor(bomb);
    }
}

void btPlayer::ApplyCard(const tbVector3& position) {
    btPlayer* targets[gkEnv::kPlayerMax] = {};
    int32 count = 0;
    CollectCardTargets(targets, &count);
    btPlayer* target = count > 0 ? targets[ItemRandomBelow(count)] : nullptr;
    ItemSound(kItemSound_Card[0]);
    ItemSound(kItemSound_Card[1]);
    auto* card = new VantrixCardItem(m_screen, this, position, target);
    ModifyCombatCore(&card->GetCombat(), true, true);
    m_cardRef.Set(card);
    if (m_screen) m_screen->AddActor(card);
    for (int32 i = -1; i <= 1; ++i)
        for (int32 j = -1; j <= 1; ++j)
            ThrowPoof(position + tbVector3(f32(i) * kCardPuffSpacing, f32(j) * kCardPuffSpacing, 0.0f), kCardPuffKind,
                      0.0f, true);
}

void btPlayer::ApplyGriffin(int32 id, const tbVector3& position) {
    SendFairyAway(m_companionRef);
    const int32 kind = id == kBattleItem_Griffin ? btAttackerFairy::kVariant_Zuduraza : btAttackerFairy::kVariant_Fairy;
    auto* companion = new btAttackerFairy(m_screen, this, position, kind, false, IsFacingLeft());
    m_companionRef.Set(companion);
    if (m_screen) m_screen->AddActor(companion);
    ItemSound(id == kBattleItem_Griffin ? kItemSound_Griffin : kItemSound_FairyFollow);
}

void btPlayer::ApplyHawfel(const tbVector3& position) {
    const f32 side = ItemRandomBelow(2) ? -1.0f : 1.0f;
    auto* hawfel = new AngleBouncer(m_screen, nullptr, position, tbVector3(side, 0.0f, 0.0f), true);
    hawfel->SetPaletteIndex(GetHawfelPalette(GetTeam(), m_playerIndex));
    ModifyCombatCore(&hawfel->GetCombat(), true, true);
    LabelHawfel(hawfel);
    m_hawfelRef.Set(hawfel);
    if (m_screen) m_screen->AddActor(hawfel);
    ItemSound(kItemSound_Hawfel);
}

void btPlayer::LabelHawfel(tbActor* hawfel) const {
    // An arrow and the owner's short name over the hawfel, in the team's colour, so that
    // everybody sees whose it is.
    const uint32 colour = BattleSettings::GetPlayerColor(m_playerIndex);
    auto* arrow = new tbAnimComponent(&passWorld);
    if (tbFileReader::IsAvailable(kCoopArrowBundle)) arrow->SetAnimResource(kCoopArrowBundle);
    arrow->PlaySequence(kCoopArrowSequence, -1, 1.0f);
    arrow->SetFollowTarget(&hawfel->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    arrow->SetOffset(kHawfelArrowOffset);
    arrow->GetRenderObject().m_tint = colour;
    hawfel->AddComponent(arrow, true);

    const bool battle = m_screen && m_screen->IsModeBattle();
    const std::string label = GetShortName(battle && IsComputerControlled());
    auto* text = new tbTextComponent();
    text->Init(tbTextDef(&passWorld, kHudFont).Content(label.c_str()).Colour(colour));
    if (battle) text->GetRenderObject().SetOutlineColor(0xff000000u);
    text->SetFollowTarget(&hawfel->GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    text->SetOffset(kHawfelLabelOffset);
    hawfel->AddComponent(text, true);
}

int32 btPlayer::GetHawfelPalette(int32 team, int32 playerIndex) {
    if (team >= 0 && team < 8) return kHawfelPalettes[team];
    const int32 entry = playerIndex >= 0 && playerIndex < 8 ? playerIndex : 0;
    tbLog("btPlayer: no hawfel palette for team %d; player %d's is used\n", team, playerIndex);
    return kHawfelPalettes[entry];
}

void btPlayer::EndItemObjects(bool removeAll) {
    SendFairyAway(m_companionRef);
    SendItemState(m_propellerRef, PropellerPack::kEndState);
    SendItemState(m_laserRef, WaistLaser::kEndState);
    if (!removeAll) return;
    RemoveItemActor(m_hawfelRef);
    RemoveItemActor(m_cardRef);
    RemoveItemActor(m_orbRef);
}

void btPlayer::ResetItems() {
    // The practice reset clears the stage around the fighter in a puff of smoke.
    for (int32 i = -1; i <= 1; ++i) {
        for (int32 j = -1; j <= 1; ++j) {
            const tbVector3 at(f32(i) * kResetPuffColumns + tbRandom::Range(-kResetPuffJitter, kResetPuffJitter),
                               f32(j) * kResetPuffRows + tbRandom::Range(-kResetPuffJitter, kResetPuffJitter), 0.0f);
            ThrowPoof(GetPosition() + at, kResetPuffKind, tbRandom::Range(0.0f, kResetPuffDelay), true);
        }
    }
    m_sound.Stop(kItemSound_Mirror[1], true);
    for (tbActorRef& follower : m_followers)
        if (auto* bomb = dynamic_cast<Bomb*>(follower.Get())) bomb->UpdateFuse();
    EndItemObjects(true);
}

void btPlayer::BuildStarField() {
    // A second rod while the stars are up replaces them: the old ones would stay for ever.
    DestroyStarField();
    const tbVector3 camera = m_screen ? m_screen->GetCameraTarget() : tbVector3();
    const bool present = tbFileReader::IsAvailable(kRodStarsBundle);
    for (int32 i = 0; i < kStarFieldSize; ++i) {
        auto* star = new tbAnimComponent(&passWorld);
        if (present) star->SetAnimResource(kRodStarsBundle);
        star->PlaySequence(kRodStarsSequence, -1, 0.0f);
        star->SetFrame(ItemRandomBelow(kRodStarFrames));
        const f32 x = f32(i % kRodStarColumns) * kRodStarSpacing + tbRandom::Range(-kRodStarJitter, kRodStarJitter) +
                      kRodStarLeft;
        const f32 y = f32(i / kRodStarColumns) * kRodStarSpacing + tbRandom::Range(-kRodStarJitter, kRodStarJitter) +
                      kRodStarBottom;
        star->SetPosition(camera + tbVector3(x, y, 0.0f));
        AddComponent(star, true);
        m_stars[i] = star;
    }
    m_starCount = kStarFieldSize;
}

void btPlayer::DestroyStarField() {
    for (int32 i = 0; i < m_starCount; ++i) {
        RemoveComponent(m_stars[i]);
        delete m_stars[i];
        m_stars[i] = nullptr;
    }
    m_starCount = 0;
}

// --- The items' frame -----------------------------------------------------------------------------

void btPlayer::ResetBattleItems(bool battleOn, bool dead) {
    int32 kept = 0;
    for (int32 i = 0; i < m_pendingItemCount; ++i) {
        if (battleOn && dead && SurvivesDeath(m_pendingItems[i].id)) {
            if (kept != i) {
                m_pendingItems[kept].delay = m_pendingItems[i].delay;
                m_pendingItems[kept].id = m_pendingItems[i].id;
                m_pendingItems[kept].position = m_pendingItems[i].position;
                m_pendingItems[kept].source.Assign(m_pendingItems[i].source);
            }
            ++kept;
        }
    }
    for (int32 i = kept; i < m_pendingItemCount; ++i) m_pendingItems[i].source.Set(nullptr);
    m_pendingItemCount = kept;
    if (!battleOn && !dead) {
        if (m_state.GetState() == kStateZapped) RequestState(kStateAir);
        const bool dyingNext = m_state.IsStatePending() && IsDeathStateId(m_state.GetPendingState());
        if (m_fairyTime > 0.0f && !dyingNext) RequestState(kStateFairyTransformOut);
    }
    if (m_invulnerableBlinkTime > 0.0f && m_state.GetState() != kStateKOBlastOff) {
        SetSpritePalette(m_paletteIndex);
    } else {
        m_invulnerableBlinkTime = 0.0f;
    }
    for (tbActorRef& follower : m_followers)
        if (auto* bomb = dynamic_cast<Bomb*>(follower.Get())) bomb->UpdateFuse();
    EndItemObjects(false);
    if (m_bodyAttackShape) m_bodyAttackShape->SetMask(0);
    if (m_animTrail && !m_trailWanted) m_animTrail->SetEnabled(false);
    m_fairyTime = 0.0f;
    for (int32 j = 0; j < 2; ++j) {
        if (m_magnetAnims[j]) m_magnetAnims[j]->SetVisible(false);
        m_windSources[j].SetActive(false);
    }
    m_magnetTime = m_magnetPulseTime = m_damageBoostTime = m_damageSparkTime = 0.0f;
    m_knockbackScale = (m_normalForm.stored ? m_normalForm.knockbackScale : m_knockbackScale);
    if (battleOn) {
        if (m_mirrorAnim) m_mirrorAnim->SetVisible(false);
        if (m_mirrorTrail) m_mirrorTrail->SetEnabled(false);
        if (m_timeSlowTime > 0.0f) SetTimeSlow(false, 0.0f);
        m_timeSlowTime = m_mirrorTime = m_lightningTime = 0.0f;
        if (m_fairyStarsTime > 0.0f) DestroyStarField();
        m_fairyStarsTime = 0.0f;
        if (m_itemDimOn) SetItemDim(false);
    }
    if (m_slowMotion == 0 && m_timeSlowTime <= 0.0f) ClearFlag(kFlag_UnscaledTime);
    m_combat.GetAttackData().RemoveFlags(kBoostHitFlag);
}

void btPlayer::SetPaletteCycleSpeed(f32 speed) {
    if (speed == 0.0f && m_paletteCycleSpeed != 0.0f && m_anim) m_anim->GetRenderObject().m_paletteCyclePhase = 0.0f;
    m_paletteCycleSpeed = speed;
}

void btPlayer::UpdatePropellerSpin() {
    // A live propeller pack counts as held: the jump limits apply.
    m_hasPropeller = m_propellerRef.Get() != nullptr && !m_propellerRef.Get()->IsDestroyPending();
    if (auto* pack = m_hasPropeller ? dynamic_cast<PropellerPack*>(m_propellerRef.Get()) : nullptr) {
        const bool spin = m_state.GetState() == kStateJump || m_propellerLifting;
        if (spin && !pack->IsSpinning()) ItemSound(kItemSound_PropellerSpin, kPropellerSpinVolume);
        pack->SetSpinning(spin);
    }
}

void btPlayer::UpdateMirrorCrack() {
    // The broken mirror blinks until its crack has played, then goes.
    if (m_mirrorAnim && m_mirrorAnim->IsPlaying("cracked")) {
        if (m_mirrorAnim->HasFinished("cracked")) {
            m_mirrorAnim->PlaySequence("idle", -1, 1.0f);
            m_mirrorAnim->SetVisible(false);
        } else {
            m_mirrorAnim->SetVisible(std::fmod(m_mirrorAnim->GetSequenceTime(), kMirrorCrackBlink) <
                                     kMirrorCrackBlink * 0.5f);
        }
        if (m_mirrorTrail) m_mirrorTrail->SetEnabled(false);
    }
}

void btPlayer::EndItemsOutOfPlay() {
    // Out of the rod's states the small form ends by itself. A requested state counts as
    // the one the fighter is in: a fairy on its way into a knock-out keeps floating.
    const int32 current = m_state.IsStatePending() ? m_state.GetPendingState() : m_state.GetState();
    if (m_fairyForm && !IsSpecialStateId(current) && current != kStateZapped && !IsDeathStateId(current) &&
        !g_sessionManager.IsFlagSet(kSessionFlag_EveryoneSmall)) {
        LeaveFairyForm();
    }

    // A knock-out or the end of the battle clears what the fighter carries.
    const gkEnvBattle* battle = m_screen ? m_screen->GetBattleManager() : nullptr;
    const bool battleOn = !battle || !battle->IsSlotInactive(-1);
    const bool dead = IsInDeathState();
    // Once per knock-out or battle end: an item that applies later (a kept lightning) must act.
    if (dead || !battleOn) {
        if (!m_itemsReset) ResetBattleItems(battleOn, dead);
        m_itemsReset = true;
    } else {
        m_itemsReset = false;
    }
}

void btPlayer::UpdateItemPaletteCycle(f32 dt) {
    // The potion's and the fairy's colour cycles follow their time left.
    f32 cycle = 0.0f;
    if (m_invulnerableBlinkTime > 0.0f) {
        const f32 left = m_invulnerableBlinkTime;
        cycle = left * (left <= kPotionQuickCycleLeft ? kPotionQuickCycleRate : kPotionCycleRate);
    } else if (m_fairyTime > 0.0f && m_fairyTime <= kFairyCycleLeft) {
        cycle = m_fairyTime * kFairyCycleRate;
    }
    SetPaletteCycleSpeed(cycle);
    if (m_anim && m_paletteCycleSpeed != 0.0f)
        m_anim->GetRenderObject().m_paletteCyclePhase += m_paletteCycleSpeed * dt;
}

void btPlayer::UpdateMirrorTime(f32 dt) {
    // The mirror circles in to the view's centre and then shuffles everybody.
    if (m_mirrorTime > 0.0f) {
        UpdateItemMirror(dt);
        m_mirrorTime -= dt;
        if (m_mirrorTime <= kMirrorShuffleTime) {
            m_mirrorTime = 0.0f;
            if (m_screen) m_screen->QueueFighterStep(this);
        }
    }

    if (m_mirrorTime <= 0.0f && m_sound.IsPlaying(kItemSound_Mirror[1])) m_sound.Stop(kItemSound_Mirror[1], true);
}

void btPlayer::UpdatePendingItems(f32 dt) {
    // The queued items follow their source and apply when their wait is over.
    for (int32 i = 0; i < m_pendingItemCount;) {
        PendingItem& item = m_pendingItems[i];
        if (tbActor* source = item.source.Get()) item.position = source->GetPosition();
        item.delay -= dt;
        if (item.delay > 0.0f) {
            ++i;
            continue;
        }
        const int32 id = item.id;
        const tbVector3 at = item.position;
        for (int32 j = i + 1; j < m_pendingItemCount; ++j) {
            m_pendingItems[j - 1].delay = m_pendingItems[j].delay;
            m_pendingItems[j - 1].id = m_pendingItems[j].id;
            m_pendingItems[j - 1].position = m_pendingItems[j].position;
            m_pendingItems[j - 1].source.Assign(m_pendingItems[j].source);
        }
        m_pendingItems[--m_pendingItemCount].source.Set(nullptr);
        ApplyBattleItem(nullptr, id, true, at);
    }
}

void btPlayer::UpdateStarFieldTime(f32 dt) {
    // The star field.
    if (m_fairyStarsTime > 0.0f) {
        UpdateStarField(dt);
        m_fairyStarsTime -= dt;
        if (m_fairyStarsTime <= 0.0f) {
            m_fairyStarsTime = 0.0f;
            DestroyStarField();
        }
    }
}

void btPlayer::UpdateBattleItems(f32 dt) {
    UpdatePropellerSpin();
    UpdateMirrorCrack();
    if (m_itemCalloutTime > 0.0f) UpdateItemCallout(dt);
    // The walk, the trail of foot points and the followers on it.
    UpdateFollowers(dt);
    EndItemsOutOfPlay();
    UpdateDamageBoost(dt);
    UpdateMagnet(dt);
    UpdatePotion(dt);
    UpdateFairyTime(dt);
    UpdateItemPaletteCycle(dt);
    UpdateMirrorTime(dt);
    UpdatePendingItems(dt);
    UpdateTimeSlow(dt);
    UpdateStarFieldTime(dt);
    UpdateLightning(dt);
    // The field items keep the screen dim.
    if (AnyFieldItem() && !m_itemDimOn) SetItemDim(true);
}

// The damage booster.
void btPlayer::UpdateDamageBoost(f32 dt) {
    if (m_damageBoostTime > 0.0f) {
        m_combat.GetAttackData().AddFlags(kBoostHitFlag);
        m_damageSparkTime -= dt;
        if (m_damageSparkTime <= 0.0f) {
            m_damageSparkTime = kDamageSparkStep + tbRandom::Range(0.0f, 1.0f) * kDamageSparkSpread;
            const tbShape body = GetFeetBox();
            const tbVector3 half = body.GetSize() * 0.5f;
            const tbVector3 at = body.GetCenterRef() +
                                 tbVector3(tbRandom::Range(-half.x, half.x), tbRandom::Range(-half.y, half.y), 0.0f);
            if (m_screen) DebrisEffect::SpawnBoostPulse(m_screen, at, HasFlag(kFlag_UnscaledTime), m_playerIndex);
        }
        m_damageBoostTime -= dt;
        if (m_damageBoostTime <= 0.0f) {
            m_combat.GetAttackData().RemoveFlags(kBoostHitFlag);
            m_knockbackScale = (m_normalForm.stored ? m_normalForm.knockbackScale : m_knockbackScale);
            m_damageBoostTime = 0.0f;
        }
    }
}

// The magnet pushes others away on both sides of the body.
void btPlayer::UpdateMagnet(f32 dt) {
    if (m_magnetTime > 0.0f) {
        tbShape box = GetFeetBox();
        box.SetHalfExtents(box.GetSize() * 0.5f + tbVector3(kMagnetWidening * 0.5f, 0.0f, 0.0f));
        const MagnetLevel level = GetMagnetLevel(m_magnetTime);
        for (int32 j = 0; j < 2; ++j) {
            const f32 side = j == 0 ? 1.0f : -1.0f;
            const tbVector3 half = box.GetSize() * 0.5f;
            const tbVector3 centre = box.GetCenterRef() + tbVector3(side * half.x * 0.5f, 0.0f, 0.0f);
            if (m_magnetAnims[j]) {
                m_magnetAnims[j]->SetPosition(box.GetCenterRef() + tbVector3(side * half.x, 0.0f, 0.0f));
                m_magnetAnims[j]->SetVisible(true);
            }
            WindSource& wind = m_windSources[j];
            wind.SetArea(tbShape(centre, half.x * 0.5f, half.y, half.z));
            wind.m_direction = tbVector3(side, 0.0f, 0.0f);
            wind.m_strength = kMagnetStrength[level];
            wind.m_categoryMask = m_combat.GetAttackMask() | kMagnetOwnerMaskBit;
            wind.SetActive(true);
        }
        m_magnetPulseTime -= dt;
        if (m_magnetPulseTime <= 0.0f) {
            m_magnetPulseTime += kMagnetPulseTime;
            ItemSound(kItemSound_MagnetPulse);
            if (m_screen)
                DebrisEffect::SpawnMagnetPulses(m_screen, box.GetCenterRef(), this, box.GetSize().x * 0.5f,
                                                HasFlag(kFlag_UnscaledTime));
        }
        m_magnetTime -= dt;
        if (m_magnetTime <= 0.0f) {
            m_magnetTime = 0.0f;
            for (int32 j = 0; j < 2; ++j) {
                m_windSources[j].SetActive(false);
                if (m_magnetAnims[j]) m_magnetAnims[j]->SetVisible(false);
            }
        }
    }
}

// The potion: the body hurts others and the fighter takes no hits.
void btPlayer::UpdatePotion(f32 dt) {
    if (m_invulnerableBlinkTime > 0.0f) {
        if (m_animTrail) m_animTrail->SetEnabled(true);
        if (m_bodyAttackShape) m_bodyAttackShape->SetMask(m_combat.GetAttackMask() | 14u);
        {
            const tbShape body = GetFeetBox();
            m_bodyHitBox = tbShape(body.GetCenterRef(), body.GetSize().x * 0.5f + kPotionBoxGrowth,
                                   body.GetSize().y * 0.5f + kPotionBoxGrowth, body.GetSize().z * 0.5f);
        }
        if (m_recoveryWindow > 0.0f) {
            if (m_anim) m_anim->SetVisible(true);
            m_recoveryWindow = 0.0f;
        }
        m_launchFlag = false;
        m_invulnerableBlinkTime -= dt;
        // The controller glows through the potion's colours.
        if (m_anim)
            ControllerLight::SetColor(
                m_controller,
                ObjectUtil::GetPaletteColor(m_anim->GetRenderObject().m_palette, 1.0f, m_invulnerableBlinkTime) |
                    0xFF000000u,
                kItemLightPriority);
        if (m_invulnerableBlinkTime <= 0.0f) {
            m_invulnerableBlinkTime = 0.0f;
            if (m_animTrail && !m_trailWanted) m_animTrail->SetEnabled(false);
            if (m_bodyAttackShape) m_bodyAttackShape->SetMask(0);
            SetSpritePalette(m_paletteIndex);
            ControllerLight::SetColor(m_controller, BattleSettings::GetPlayerColor(m_playerIndex), kItemLightPriority);
        }
    }
}

// The fairy time of a fighter the rod turned.
void btPlayer::UpdateFairyTime(f32 dt) {
    if (m_fairyTime > 0.0f || g_sessionManager.IsFlagSet(kSessionFlag_EveryoneSmall)) {
        // A fairy's body hurts whoever it flies into, except while it dashes or comes back.
        const int32 fairyState = m_state.GetState();
        if (fairyState != kStateFairyDash && fairyState != kStateRespawn) m_combat.SetAttackMask(14u);
        if (m_fairyTime > 0.0f) {
            m_fairyTime -= dt;
            if (m_state.GetState() == kStateZapped) m_fairyTime = std::fmax(m_fairyTime, kZappedFairyHold);
            if (m_fairyTime <= 0.0f) {
                m_fairyTime = 0.0f;
                RequestState(kStateFairyTransformOut);
            }
        }
    }
}

// The time slow: the fighter's side runs on real time, the slowed side on the screen's.
void btPlayer::UpdateTimeSlow(f32 dt) {
    if (m_timeSlowTime > 0.0f) {
        if (m_screen && m_screen->GetSlowMotionTimer() <= 0.0f) {
            SetTimeSlow(true, m_timeSlowTime);
            SetItemDim(true);
        }
        ForEachScreenFighter(m_screen, [&](btPlayer* other) {
            if (other->IsExitingStage()) return;
            if (dt > 0.0f && other->GetSlowedCount() == 0)
                other->SetFlag(kFlag_UnscaledTime);
            else
                other->ClearFlag(kFlag_UnscaledTime);
        });
        m_timeSlowTime -= m_screen ? m_screen->GetUnscaledDelta() : dt;
        if (m_timeSlowTime <= 0.0f) {
            m_timeSlowTime = 0.0f;
            SetTimeSlow(false, 0.0f);
            if (!AnyFieldItem()) SetItemDim(false);
        }
    }
}

// The lightning strikes the others once, a moment after it starts.
void btPlayer::UpdateLightning(f32 dt) {
    if (m_lightningTime > 0.0f) {
        if (m_lightningStepTime == kLightningStep) UpdateLightningBolts();
        const f32 before = m_lightningTime;
        m_lightningTime -= dt;
        if (before > kLightningStrikeAt && m_lightningTime <= kLightningStrikeAt) {
            ForEachScreenFighter(m_screen, [&](btPlayer* other) {
                if (!IsItemTarget(other)) return;
                other->RequestState(kStateZapped);
                other->m_flags.SetFlagWord(kStruckPermissions);
            });
        }
        m_lightningStepTime -= dt;
        if (m_lightningStepTime <= 0.0f) {
            m_lightningStepTime += kLightningStep;
            m_lightningFlip = !m_lightningFlip;
            if (m_lightningTime > 0.0f) UpdateLightningBolts();
        }
        if (m_lightningTime <= 0.0f) {
            m_lightningTime = 0.0f;
            if (!AnyFieldItem()) SetItemDim(false);
        }
    }
}

void btPlayer::UpdateFollowers(f32 dt) {
    const f32 halfHeight = m_body ? m_body->GetHalfExtents().y : 0.0f;
    tbVector3 foot = GetPosition() - tbVector3(0.0f, halfHeight, 0.0f);
    const bool walking = IsOnGround() && std::fabs(foot.x - m_lastFootX) > kWalkMoveEpsilon;
    m_lastFootX = foot.x;
    m_walkTime = walking ? m_walkTime + dt : 0.0f;

    m_historyStepTime += dt;
    while (m_historyStepTime >= kHistoryStep) {
        m_historyStepTime -= kHistoryStep;
        for (int32 i = kHistoryLength - 1; i > 0; --i) m_positionHistory[i] = m_positionHistory[i - 1];
        foot.z = walking ? m_walkTime + 0.01f : 0.0f;
        m_positionHistory[0] = foot;
    }

    // Gone followers leave no gap: the ones behind move up, keeping their order.
    int32 filled = 0;
    for (int32 k = 0; k < kFollowerCount; ++k) {
        if (!m_followers[k].Get()) continue;
        if (filled != k) {
            m_followers[filled].Assign(m_followers[k]);
            m_followers[k].Set(nullptr);
        }
        ++filled;
    }
    for (int32 k = 0; k < filled; ++k) {
        tbActor* follower = m_followers[k].Get();
        if (!walking) m_followerPhase[k] = tbRandom::Range(0.0f, kFollowerPhaseMax);
        tbVector3 at =
            m_positionHistory[kFollowerSpacing * k + kFollowerSpacing] + tbVector3(0.0f, kFollowerLift, 0.0f);
        if (walking) at.y += (std::sin((at.z + m_followerPhase[k]) * kFollowerBobRate) + 1.0f) * kFollowerBob;
        at.z = 0.0f;
        follower->SetPosition(at);
    }
}

void btPlayer::UpdateItemMirror(f32 dt) {
    m_itemMirrorTween.Update(dt);
    const f32 drawn = m_itemMirrorTween.m_value;
    m_mirrorAngle += (drawn * 4.0f + 6.0f) * dt;
    const tbVector3 centre = m_screen ? m_screen->GetCameraTarget() : tbVector3();
    const f32 radius = (1.0f - drawn) * m_mirrorRadius;
    tbVector3 at = centre + tbVector3(std::cos(m_mirrorAngle) * radius, std::sin(m_mirrorAngle) * radius, 0.0f);
    const f32 left = m_mirrorTime;
    if (left <= kMirrorFlashFrom) {
        // About to break: it shakes, flashes and draws sparkles from every fighter on the stage.
        at.x += kMirrorWobbleShare * std::sin(left * kMirrorWobble) * kMirrorWobbleShare;
        if (m_mirrorAnim && !m_mirrorAnim->IsPlaying("flash")) m_mirrorAnim->PlaySequence("flash", -1, 1.0f);
        m_mirrorSparkTime -= dt;
        if (m_mirrorSparkTime <= 0.0f) {
            m_mirrorSparkTime = kMirrorSparkStep + tbRandom::Range(0.0f, 1.0f) * kMirrorSparkSpread;
            ForEachScreenFighter(m_screen, [&](btPlayer* other) {
                if (!IsFieldFighter(other)) return;
                const tbVector3 half = other->m_body ? other->m_body->GetHalfExtents() : tbVector3(0.5f, 0.5f, 0.0f);
                DebrisEffect::SpawnGlideSparkle(m_screen, other->GetPosition(), half.x, half.y, at.x,
                                                at.y + kMirrorSparkLift, nullptr);
            });
        }
    }
    if (left > kMirrorShakeFrom && left - dt <= kMirrorShakeFrom) {
        if (tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr)
            camera->AddShake(kItemShake, kItemShakeTime);
    }
    if (m_mirrorAnim) m_mirrorAnim->SetPosition(at);
}

void btPlayer::UpdateLightningBolts() {
    tbGameCamera* camera = m_screen ? m_screen->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const f32 bottom = view.GetCenterRef().y - view.GetSize().y * 0.5f - 1.0f;
    const char* sequence = m_lightningFlip ? "strikeFlipped" : "strike";
    for (int32 i = 0; i < kLightningColumns; ++i) {
        const tbVector3 at(camera->GetPosition().x, bottom + kLightningColumnStep * f32(i), 0.0f);
        auto* bolt = new AnimEffect(m_screen, at, kBigLightningBundle, sequence, 0, false);
        bolt->SetDepth(kLightningColumnDepth);
        bolt->SetLifetime(kLightningStep);
        m_screen->AddActor(bolt);
    }
}

// --- The mirror's shuffle and the bubble ---------------------------------------------------------

void btPlayer::ResetSecondBody() {
    if (!m_sensorBody) return;
    m_sensorBody->SetPosition(GetPosition());
    m_sensorBody->SetLinearVelocity(tbVector3());
}

void btPlayer::RunMirrorShuffle() {
    ItemSound(kItemSound_Shuffle[0]);
    ItemSound(kItemSound_Shuffle[1]);
    if (m_mirrorAnim) {
        m_mirrorAnim->PlaySequence("cracked", 1, 1.0f);
        if (m_screen)
            DebrisEffect::SpawnMirrorPieces(
                m_screen, m_mirrorAnim->GetPosition() + tbVector3(0.0f, kMirrorShardLift, 0.0f), kMirrorShards);
    }
    btPlayer* listed[gkEnv::kPlayerMax] = {};
    tbVector3 feet[gkEnv::kPlayerMax];
    int32 n = 0;
    ForEachScreenFighter(m_screen, [&](btPlayer* other) {
        if (!IsFieldFighter(other)) return;
        if (other->GetState().IsStatePending() && IsDeathStateId(other->GetState().GetPendingState())) return;
        listed[n] = other;
        feet[n] = other->GetPosition();
        ++n;
    });
    if (n > 1) {
        const int32 turn = 1 + ItemRandomBelow(n - 1);
        const int32 shift = ItemRandomBelow(2) ? turn : n - turn;
        for (int32 i = 0; i < n; ++i) {
            btPlayer* fighter = listed[i];
            const tbVector3 target = feet[(i + shift) % n];
            const tbVector3 offset = target - feet[i];
            fighter->ClearFlag(kFlag_UnscaledTime);
            fighter->SetPosition(target, true);
            if (m_screen) {
                const uint32 colour = PaletteManager::Exists() ? PaletteManager::GetInstance()->GetColor(
                                                                     fighter->m_paletteIndex, kShuffleRingColour)
                                                               : 0xffffffffu;
                DebrisEffect::SpawnColouredRing(m_screen, target, colour, kShuffleRingSpeed, false);
            }
            fighter->ResetSecondBody();
            // A teleported fighter falls from its new point; a knock-out state here would end
            // everybody's life on the spot.
            if (!fighter->IsFairyForm()) fighter->RequestState(kStateAir);
            fighter->SetOverheadTime(kOverheadAfterShuffle);
            fighter->OffsetStoredPositionsWithCarried(offset);
            if (BattleAIBrain* brain = fighter->GetBrain()) brain->OnTeleported();
        }
    }
    SetItemDim(false);
}

bool btPlayer::IsAwaitingRevival() const {
    if (GetState().GetState() == kStateBubbleTrapped || GetState().GetPendingState() == kStateBubbleTrapped)
        return true;
    return IsInDeathState() && BonusBubbleItem::FindCatcher(GetEnv(), this) != nullptr;
}

void btPlayer::ReleaseFromBubble(bool revived) {
    if (!revived) {
        RequestState(kStateKODown);
        return;
    }
    m_fairySparkleTime = 1.0f;
    m_fairySparkleStep = 0.0f;
    // It flies on in the small form a while: the bubble that saved it is named over it, as on
    // its capture.
    ShowItemCallout(kBattleItem_Bubble);
    RequestState(kStateFairyFly);
    m_fairyTime = BattleSettings::GetMode() == kLongReviveBattleKind ? kReviveFairyTimeLong : kReviveFairyTime;
    ItemSound(kItemSound_Revive[0]);
    ItemSound(kItemSound_Revive[1]);
    // A bubble can hold a fighter whose knock-out was never counted: the count stays at 0. The
    // knock-out is taken back whole: the fighter credited with it loses it too, so that the
    // tally's knock-outs still match the lives lost.
    if (m_deathCount > 0) {
        --m_deathCount;
        if (btPlayer* killer = FindFighter(m_killer)) killer->TakeBackKnockOut();
        m_killer = -1;
    }
    SetHealth(uint8(GetMaxHealth()), true);
    Activate();
    if (m_brain) m_brain->Reset();
    // The released fighter flies on as a fairy: no knock-out state may follow the fly request.
    ResetSecondBody();
    NudgeDepth(0.0f);
    // Money it drops from here on is remembered again, as after any return to play.
    m_hasDropped = false;
    m_rememberDropped = true;
    m_launchFlag = false;
    m_combat.SetAttackEnabled(true);
    m_historyStepTime = 0.0f;
}
