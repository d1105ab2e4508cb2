// The battle items in a computer brain's eyes: which is worth the trip, where to stand for it,
// and, for the ones that are struck (a bubble to pop, a bomb to light and kick at an opponent),
// when and with what to strike; and when to get clear of a bomb about to go off.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "anim/tbAnimComponent.h"
#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/btPlayer.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/Bomb.h"
#include "pickups/Pickup.h"
#include "pickups/RirozudoPickup.h"
#include "versus/BattleManager.h"
#include "world/tbEnv.h"

namespace {

/// How far a brain looks for items (from none to full skill), and the share of thinks that
/// look at all.
constexpr f32 kItemReachLow = 6.0f;
constexpr f32 kItemReachHigh = 16.0f;
constexpr f32 kItemLookLow = 0.05f;
constexpr f32 kItemLookHigh = 0.6f;
constexpr uint32 kItemSearchMax = 32;
/// What each kind of item is worth before its distance: a power-up (by what it does), a bubble
/// that holds one, a bomb lying near an opponent.
constexpr f32 kItemPowerUp = 1.0f;
constexpr f32 kItemHurtBonus = 2.0f;
constexpr f32 kItemBubble = 0.7f;
constexpr f32 kItemBomb = 1.2f;
/// In a match fought for gems, a gem lying about is the match's own point: gone for before any
/// item, on every think that sees one and from farther (from a beginner's to the best's) than
/// items are, so that even a beginner plays for the gems a player who only fights leaves lying.
constexpr f32 kGemReachLow = 12.0f;
constexpr f32 kGemReachHigh = 24.0f;
/// The invincibility potion.
constexpr int32 kItemPotionId = 235;
/// A bomb is worth a kick when an opponent stands within this of it.
constexpr f32 kItemBombReach = 14.0f;
/// Where the fighter stands to kick a bomb: this far behind it from the target.
constexpr f32 kItemKickStand = 1.0f;
/// A lit bomb is gone for while more than this is left on its fuse: with less, the walk round
/// behind it and a kick's flight (0.6 to 0.75 s) leave the kicker by it when it goes off.
constexpr f32 kItemFuseLeft = 1.2f;
/// What a bomb's blast reaches around it (its four bursts lie 2.4 either side and 1.6 above and
/// below): a lit bomb is left to go off with the target this near it.
constexpr f32 kBlastAcross = 2.8f;
constexpr f32 kBlastUp = 2.2f;
/// A kick aims to bring the bomb down this far short of the target: one that lands on a fighter
/// bounces off it.
constexpr f32 kKickShort = 1.4f;
/// A kicked bomb must be down this long before its fuse ends.
constexpr f32 kKickFuseMargin = 0.15f;
/// An unlit bomb is kicked only when the kick brings it this much nearer the target.
constexpr f32 kKickGain = 1.0f;
/// An unlit bomb is lit where it lies with the target within this of it, and kicked nearer the
/// target otherwise: lit at once, it goes off while the fight is still about it (a kick then
/// sends it the rest of the way), where one kicked about unlit first often ends far off.
constexpr f32 kItemLightReach = 12.0f;
/// A bomb is hopped at from within this across, and struck down on from within this across
/// and this high above it.
constexpr f32 kItemHopReach = 1.2f;
constexpr f32 kItemHopHold = 0.12f;
constexpr f32 kItemOverReach = 0.9f;
constexpr f32 kItemOverLow = 0.6f;
constexpr f32 kItemOverHigh = 10.0f;
/// From this skill on a brain aims its bomb kicks by what it has seen them do; below it kicks
/// with the first strike that reaches.
constexpr f32 kItemAimSkill = 0.5f;
/// From this skill on (levels 8 and 9) a brain reads a kick's flight against the arena's grounds
/// and aims a bomb at the ground under the target: a bomb lit on another ground than the
/// target's mostly went off with the target on its platform, out of the blast. Such a bomb is
/// kicked onto the target's ground first, and is not worth a trip when no kick seen gets it
/// there.
constexpr f32 kItemGroundSkill = 0.8f;
/// The target's feet are on a ground within this above it.
constexpr f32 kTargetGroundSlack = 0.1f;
/// A trip is given up after this long.
constexpr f32 kItemTripLimit = 4.0f;
/// A fighter keeps this far from a bomb that is about to go off: a lit one with less than the
/// fuse below left (from a beginner's to the best's), or one fizzling. Getting clear sooner
/// leaves the opponent time to get clear too (and the fight by a bomb left to go off by the
/// target mostly holds the opponent there).
constexpr f32 kClearAcross = 4.6f;
constexpr f32 kClearUp = 3.2f;
constexpr f32 kClearFuseLow = 0.35f;
constexpr f32 kClearFuseHigh = 0.75f;
/// The bomb the fighter goes to kick is kicked, not run from, while this much fuse is left.
constexpr f32 kClearKickFuse = 0.8f;
/// Seconds between looks for a lit bomb to watch, within this many times the distance kept.
constexpr f32 kClearLookStep = 0.1f;
constexpr f32 kClearWatchScale = 2.0f;

/// A lit bomb's "lit" sequence plays one loop per step of its fuse, each this long.
constexpr f32 kLitLoopSeconds = 0.2f;
/// The sequence a big bomb plays when lit, before its fuse starts to burn.
constexpr const char* kShrinkSequence = "shrink";

f32 ItemRoll() { return tbRandom::UnitF(); }

/// What is left of a lit bomb's fuse. A big bomb shrinks first and reads its fuse as missing
/// meanwhile (a short one), though all of it is still to burn: read so, it ended the trip to the
/// bomb just lit and left it to the fight.
f32 FuseLeft(const Bomb* bomb) {
    const tbAnimComponent* anim = bomb->GetAnim();
    if (bomb->GetState() == Bomb::kState_Lit && anim && anim->IsPlaying(kShrinkSequence))
        return f32(bomb->GetFuseLoops()) * kLitLoopSeconds;
    return bomb->GetFuseSeconds();
}

}  // namespace

BattleAIBrain::ItemKind BattleAIBrain::KindOfItem(const tbActor* item) {
    if (!item || item->IsDestroyPending()) return kItem_None;
    if (dynamic_cast<const RirozudoPickup*>(item)) return kItem_Gem;
    if (const auto* pickup = dynamic_cast<const Pickup*>(item)) {
        const int32 id = pickup->GetItemId();
        return id >= BattleManager::kFirstItemId && id <= BattleManager::kLastItemId ? kItem_PowerUp : kItem_None;
    }
    if (const auto* bubble = dynamic_cast<const BonusBubbleItem*>(item))
        return bubble->GetHeld() || bubble->GetItemId() == BonusBubbleItem::kNoItem ? kItem_None : kItem_Bubble;
    if (const auto* bomb = dynamic_cast<const Bomb*>(item)) {
        // A bomb lying about, or one lit with time left on its fuse to send it off; one a
        // fighter carries or one about to go off is not.
        const int32 state = bomb->GetState();
        if (bomb->GetKind() == Bomb::kKind_Basket) return kItem_None;
        if (state == Bomb::kState_Lit) return FuseLeft(bomb) > kItemFuseLeft ? kItem_Bomb : kItem_None;
        return state == Bomb::kState_Resting || state == Bomb::kState_Idle ? kItem_Bomb : kItem_None;
    }
    return kItem_None;
}

f32 BattleAIBrain::PowerUpValue(int32 id) const {
    // Every power-up acts as it is picked up: what it does for the fighter then is its worth.
    struct Worth {
        int32 id;
        f32 value;
    };
    static constexpr Worth kWorths[] = {
        {235, 1.0f},  // invincible for 10 s, its body striking whoever it touches: most to the hurt
        {236, 0.6f},  // a magnet that blows the others away
        {237, 1.0f},  // harder blows for 15 s
        {238, 1.0f},  // a griffin that fights beside it
        {239, 1.0f},  // a fairy that fights beside it
        {240, 1.2f},  // lightning on every opponent
        {241, 1.2f},  // every opponent turned into a fairy
        {242, 1.0f},  // the others slowed for 10 s
        {244, 0.3f},  // a shuffle of everyone's places: as likely to hurt as to help
        {245, 0.8f},  // a laser cube
        {246, 0.2f},  // bombs that only trail the fighter and go off when it is knocked out
        {247, 0.8f},  // a propeller's higher jumps
        {248, 1.0f},  // a card thrown at the leading opponent
        {250, 0.8f},  // a hawfel
        {252, 1.0f},  // a giga orb
    };
    for (const Worth& w : kWorths) {
        if (w.id != id) continue;
        if (id != kItemPotionId) return w.value;
        const CombatCore& combat = m_fighter->GetCombat();
        const f32 hurt = combat.GetMaxHealth() > 0.0f ? 1.0f - combat.GetHealth() / combat.GetMaxHealth() : 0.0f;
        return w.value * (1.0f + hurt * kItemHurtBonus);
    }
    return 0.0f;
}

f32 BattleAIBrain::ItemValue(const tbActor* item, ItemKind kind) const {
    switch (kind) {
        case kItem_PowerUp: return kItemPowerUp * PowerUpValue(static_cast<const Pickup*>(item)->GetItemId());
        case kItem_Bubble: return kItemBubble;
        case kItem_Bomb: {
            const tbActor* target = m_target.Get();
            if (!target) return 0.0f;
            const tbVector3 d = target->GetPosition() - item->GetPosition();
            if (std::sqrt(d.x * d.x + d.y * d.y) >= kItemBombReach) return 0.0f;
            const auto* bomb = static_cast<const Bomb*>(item);
            return IsBombOffTargetGround(bomb) && !KicksBombNearer(bomb) ? 0.0f : kItemBomb;
        }
        default: return 0.0f;
    }
}

void BattleAIBrain::ChooseItem(bool searchFirst) {
    if (IsPlayingForGems() && ChooseGem()) return;
    const f32 look = kItemLookLow + (kItemLookHigh - kItemLookLow) * m_skill;
    if (m_moveOnly || (!searchFirst && ItemRoll() >= look)) return;
    tbEnv* env = m_fighter->GetEnv();
    if (!env) return;
    const f32 reach = kItemReachLow + (kItemReachHigh - kItemReachLow) * m_skill;
    const tbVector3 at = m_fighter->GetPosition();
    tbActor* best = nullptr;
    f32 bestScore = 0.0f;
    for (int32 type : {Pickup::kTypeKey, BonusBubbleItem::kTypeKey, Bomb::kTypeKey}) {
        tbActor* found[kItemSearchMax] = {};
        const uint32 count = env->FindActorsByType(kItemSearchMax, found, type);
        for (uint32 i = 0; i < count; ++i) {
            const ItemKind kind = KindOfItem(found[i]);
            if (kind == kItem_None || kind == kItem_Gem) continue;
            const tbVector3 d = found[i]->GetPosition() - at;
            const f32 distance = std::sqrt(d.x * d.x + d.y * d.y);
            if (distance > reach) continue;
            const f32 score = ItemValue(found[i], kind) / (1.0f + distance / kItemReachLow);
            if (score > bestScore) {
                best = found[i];
                bestScore = score;
            }
        }
    }
    if (!best || best == m_itemTarget.Get() || (searchFirst && ItemRoll() >= look)) return;
    m_itemTarget.Set(best);
    m_itemTime = 0.0f;
    ++m_calls.itemTrips;
}

bool BattleAIBrain::IsPlayingForGems() const {
    const auto* screen = dynamic_cast<const gkEnv*>(m_fighter->GetEnv());
    const auto* battle = screen ? static_cast<const BattleManager*>(screen->GetBattleManager()) : nullptr;
    return battle && battle->GetTargetScore() > 0;
}

bool BattleAIBrain::ChooseGem() {
    if (m_moveOnly) return false;
    tbEnv* env = m_fighter->GetEnv();
    if (!env) return false;
    const f32 reach = kGemReachLow + (kGemReachHigh - kGemReachLow) * m_skill;
    const tbVector3 at = m_fighter->GetPosition();
    tbActor* found[kItemSearchMax] = {};
    const uint32 count = env->FindActorsByType(kItemSearchMax, found, RirozudoPickup::kTypeKey);
    tbActor* best = nullptr;
    f32 bestDistance = reach;
    for (uint32 i = 0; i < count; ++i) {
        if (KindOfItem(found[i]) != kItem_Gem) continue;
        const tbVector3 d = found[i]->GetPosition() - at;
        const f32 distance = std::sqrt(d.x * d.x + d.y * d.y);
        if (distance > bestDistance) continue;
        best = found[i];
        bestDistance = distance;
    }
    if (!best) return false;
    if (best == m_itemTarget.Get()) return true;
    m_itemTarget.Set(best);
    m_itemTime = 0.0f;
    ++m_calls.itemTrips;
    return true;
}

bool BattleAIBrain::IsBombByTarget(const tbActor* item) const {
    const tbActor* target = m_target.Get();
    if (!target || KindOfItem(item) != kItem_Bomb) return false;
    if (static_cast<const Bomb*>(item)->GetState() == Bomb::kState_Lit) return false;
    const tbVector3 b = item->GetPosition(), t = target->GetPosition();
    return std::fabs(t.x - b.x) < kBlastAcross && std::fabs(t.y - b.y) < kBlastUp;
}

void BattleAIBrain::ChooseBombByTarget() {
    // A blow lands where the target stands; a bomb lit there hurts it more, and the lighter's
    // bounce off the bomb carries it out of the blast. The arena is searched before the roll,
    // so a match without bombs draws no more numbers than before.
    if (m_moveOnly || IsBombByTarget(m_itemTarget.Get()) || FindLightRow() < 0) return;
    tbEnv* env = m_fighter->GetEnv();
    if (!env) return;
    const f32 reach = kItemReachLow + (kItemReachHigh - kItemReachLow) * m_skill;
    const tbVector3 at = m_fighter->GetPosition();
    tbActor* found[kItemSearchMax] = {};
    const uint32 count = env->FindActorsByType(kItemSearchMax, found, Bomb::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (!IsBombByTarget(found[i])) continue;
        const tbVector3 d = found[i]->GetPosition() - at;
        if (d.x * d.x + d.y * d.y > reach * reach) continue;
        // A skilled brain never misses one; a beginner sees it as seldom as any item.
        if (m_skill < kItemAimSkill && ItemRoll() >= kItemLookLow + (kItemLookHigh - kItemLookLow) * m_skill) return;
        m_itemTarget.Set(found[i]);
        m_itemTime = 0.0f;
        ++m_calls.itemTrips;
        return;
    }
}

namespace {

bool WithinBlast(const tbVector3& bomb, const tbVector3& at, f32 across, f32 up) {
    return std::fabs(at.x - bomb.x) < across && std::fabs(at.y - bomb.y) < up;
}

}  // namespace

bool BattleAIBrain::IsOnBombTrip() const { return KindOfItem(m_itemTarget.Get()) == kItem_Bomb; }

bool BattleAIBrain::SeesBombWorthATrip() const {
    tbEnv* env = m_fighter->GetEnv();
    if (m_moveOnly || !env) return false;
    const f32 reach = kItemReachLow + (kItemReachHigh - kItemReachLow) * m_skill;
    const tbVector3 at = m_fighter->GetPosition();
    tbActor* found[kItemSearchMax] = {};
    const uint32 count = env->FindActorsByType(kItemSearchMax, found, Bomb::kTypeKey);
    for (uint32 i = 0; i < count; ++i) {
        if (KindOfItem(found[i]) != kItem_Bomb || ItemValue(found[i], kItem_Bomb) <= 0.0f) continue;
        const tbVector3 d = found[i]->GetPosition() - at;
        if (d.x * d.x + d.y * d.y <= reach * reach) return true;
    }
    return false;
}

bool BattleAIBrain::GetItemPoint(f32 dt, tbVector3* point) {
    tbActor* item = m_itemTarget.Get();
    const ItemKind kind = KindOfItem(item);
    m_itemTime += dt;
    const tbActor* target = m_target.Get();
    // A lit bomb by the target is left to go off there.
    const bool leave = kind == kItem_Bomb && target && static_cast<const Bomb*>(item)->GetState() == Bomb::kState_Lit &&
                       WithinBlast(item->GetPosition(), target->GetPosition(), kBlastAcross, kBlastUp);
    if (kind == kItem_None || m_itemTime > kItemTripLimit || leave) {
        m_itemTarget.Set(nullptr);
        return false;
    }
    *point = item->GetPosition();
    if (kind == kItem_Bomb && !WantsBombLit(static_cast<const Bomb*>(item))) {
        // Behind the bomb, so that the kick sends it at the target (one to be lit is gone at).
        const f32 side = target && target->GetPosition().x < point->x ? 1.0f : -1.0f;
        tbVector3 centre, half;
        BattleAIAttacks::GetTargetBox(m_fighter, &centre, &half);
        point->x += side * (half.x + kItemKickStand);
    }
    return true;
}

bool BattleAIBrain::IsBombToClear(const Bomb* bomb) const {
    // About to go off around the fighter; a more skilled brain sees one coming sooner.
    if (!bomb || bomb->IsDestroyPending() || bomb->GetKind() == Bomb::kKind_Basket) return false;
    const int32 state = bomb->GetState();
    if (state != Bomb::kState_Lit && state != Bomb::kState_Fizzling) return false;
    const tbVector3 b = bomb->GetPosition();
    if (!WithinBlast(b, m_fighter->GetPosition(), kClearAcross, kClearUp)) return false;
    if (state == Bomb::kState_Fizzling) return true;
    const f32 fuse = FuseLeft(bomb);
    if (fuse > kClearFuseLow + (kClearFuseHigh - kClearFuseLow) * m_skill) return false;
    // The bomb it goes to kick is kicked while a kick can still carry it off.
    const tbActor* target = m_target.Get();
    const bool left = target && WithinBlast(b, target->GetPosition(), kBlastAcross, kBlastUp);
    return bomb != m_itemTarget.Get() || left || fuse <= kClearKickFuse;
}

bool BattleAIBrain::GetBombClearPoint(f32 dt, tbVector3* point) {
    // The arena is looked over now and then for the nearest lit bomb close by (a scan of its
    // actors each update would cost more than the rest of the brain), and that one is watched
    // each update until it is about to go off.
    m_clearLook -= dt;
    tbEnv* env = m_fighter->GetEnv();
    if (m_clearLook <= 0.0f && env) {
        m_clearLook = kClearLookStep;
        const tbVector3 at = m_fighter->GetPosition();
        tbActor* found[kItemSearchMax] = {};
        const uint32 count = env->FindActorsByType(kItemSearchMax, found, Bomb::kTypeKey);
        Bomb* nearest = nullptr;
        for (uint32 i = 0; i < count; ++i) {
            auto* bomb = dynamic_cast<Bomb*>(found[i]);
            if (!bomb || bomb->IsDestroyPending() || bomb->GetKind() == Bomb::kKind_Basket) continue;
            if (bomb->GetState() != Bomb::kState_Lit && bomb->GetState() != Bomb::kState_Fizzling) continue;
            const tbVector3 b = bomb->GetPosition();
            if (!WithinBlast(b, at, kClearAcross * kClearWatchScale, kClearUp * kClearWatchScale)) continue;
            if (!nearest || std::fabs(b.x - at.x) < std::fabs(nearest->GetPosition().x - at.x)) nearest = bomb;
        }
        m_clearBomb.Set(nearest);
    }
    const auto* bomb = dynamic_cast<const Bomb*>(m_clearBomb.Get());
    if (!IsBombToClear(bomb)) return false;
    // Away from it on the fighter's own side; straight over it, away from the target.
    const tbVector3 at = m_fighter->GetPosition(), b = bomb->GetPosition();
    const tbActor* target = m_target.Get();
    f32 side = at.x < b.x ? -1.0f : 1.0f;
    if (std::fabs(at.x - b.x) < kItemHopReach && target) side = target->GetPosition().x < b.x ? 1.0f : -1.0f;
    *point = tbVector3(b.x + side * (kClearAcross + kItemKickStand), at.y, at.z);
    return true;
}

bool BattleAIBrain::WantsBombLit(const Bomb* bomb) const {
    // Lit where it lies with the target near enough, by a fighter with a strike that lights it;
    // farther off it is kicked nearer first.
    const tbActor* target = m_target.Get();
    if (!bomb || !target || bomb->GetState() == Bomb::kState_Lit || FindLightRow() < 0) return false;
    const tbVector3 d = target->GetPosition() - bomb->GetPosition();
    if (d.x * d.x + d.y * d.y >= kItemLightReach * kItemLightReach || IsBombOffTargetGround(bomb)) return false;
    // The lighter's bounce off the bomb keeps it from kicking the bomb it lit: a skilled brain
    // first kicks it by the target when a kick it has seen brings it nearer.
    return IsBombByTarget(bomb) || m_skill < kItemAimSkill || !KicksBombNearer(bomb);
}

namespace {

f32 Apart(const tbVector3& a, const tbVector3& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool BattleAIBrain::KicksBombNearer(const Bomb* bomb) const {
    const tbActor* target = m_target.Get();
    if (!target) return false;
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const tbVector3 b = bomb->GetPosition();
    const int32 direction = target->GetPosition().x < b.x ? -1 : 1;
    const tbVector3 aim = BombAimPoint(bomb, direction);
    const f32 now = Apart(aim, b);
    for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
        const BattleAIAttackEntry* entry = attacks.GetRow(row);
        if (!entry || (entry->m_flags & BattleAIAttacks::kRow_Thrown) || !attacks.PassesRowTest(row, m_skill)) continue;
        tbVector3 landing;
        f32 time = 0.0f;
        if (KickLanding(row, bomb, direction, &landing, &time) && Apart(landing, aim) < now - kKickGain) return true;
    }
    return false;
}

const BattleNavGraph* BattleAIBrain::BombGrounds() const {
    return m_skill >= kItemGroundSkill ? m_navigator.GetGraph() : nullptr;
}

tbVector3 BattleAIBrain::BombAimPoint(const Bomb* bomb, int32 direction) const {
    const tbActor* target = m_target.Get();
    tbVector3 aim = bomb->GetPosition();
    if (!target) return aim;
    aim.x = target->GetPosition().x - f32(direction) * kKickShort;
    const BattleNavGraph* grounds = BombGrounds();
    if (!grounds) return aim;
    tbVector3 centre, half;
    BattleAIAttacks::GetTargetBox(target, &centre, &half);
    const int32 ground = grounds->FindSurfaceBelow(centre.x, centre.y - half.y + kTargetGroundSlack);
    if (ground >= 0) aim.y = grounds->GetSurface(ground).y + Bomb::kHalfSize;
    return aim;
}

bool BattleAIBrain::KickLanding(int32 row, const Bomb* bomb, int32 direction, tbVector3* at, f32* time) const {
    if (const BattleNavGraph* grounds = BombGrounds())
        return m_bombKicks.LandingOn(row, bomb, direction, *grounds, at, time);
    f32 across = 0.0f;
    if (!m_bombKicks.Landing(row, bomb, direction, &across, time)) return false;
    *at = bomb->GetPosition();
    at->x += across;
    return true;
}

bool BattleAIBrain::IsBombOffTargetGround(const Bomb* bomb) const {
    const tbActor* target = m_target.Get();
    if (!BombGrounds() || !target) return false;
    const tbVector3 b = bomb->GetPosition();
    return std::fabs(BombAimPoint(bomb, target->GetPosition().x < b.x ? -1 : 1).y - b.y) >= kBlastUp;
}

int32 BattleAIBrain::FindLightRow() const {
    // The down moves pressed in the air (down held, the row classes 2 and 3) strike from above;
    // one seen striking bombs without lighting them is no use.
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
        const BattleAIAttackEntry* entry = attacks.GetRow(row);
        if (entry && (entry->m_class == 2 || entry->m_class == 3) && (entry->m_flags & BattleAIAttacks::kRow_Air) &&
            attacks.IsRowSelectable(row) && m_bombKicks.MayLight(row))
            return row;
    }
    return -1;
}

bool BattleAIBrain::TryLightBomb(Bomb* bomb) {
    const tbVector3 at = m_fighter->GetPosition(), b = bomb->GetPosition();
    const f32 dx = b.x - at.x, above = at.y - b.y;
    if (m_fighter->IsOnGround()) {
        // Beside it: a hop, and the thrust comes down on it.
        if (std::fabs(dx) < kItemHopReach) m_input->Press(BattleAICommandInput::kButton_Jump, kItemHopHold);
        return false;
    }
    if (std::fabs(dx) > kItemOverReach || above < kItemOverLow || above > kItemOverHigh) return false;
    // The fighter's own gate on a down move opens and shuts through a jump: the press waits
    // for it.
    const int32 row = FindLightRow();
    if (row < 0) return false;
    ++m_calls.bombKicks;
    m_opportunity.row = row;
    m_fighter->GetAttacks().SetCurrentAttack(row, bomb);
    StartRow(row, dx < 0.0f ? -1 : 1);
    m_bombKicks.Watch(bomb, row, dx < 0.0f ? -1 : 1, m_pressTime);
    return true;
}

int32 BattleAIBrain::ChooseKickRow(const Bomb* bomb, int32 direction) const {
    // The row whose kick, as seen before, brings the bomb down nearest a little short of the
    // target (down before its fuse ends); a beginner kicks with the first row that reaches, and
    // a row not yet seen kicking one is tried when no known row will do.
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    const tbActor* target = m_target.Get();
    const tbVector3 b = bomb->GetPosition();
    const bool lit = bomb->GetState() == Bomb::kState_Lit;
    const tbVector3 aim = target ? BombAimPoint(bomb, direction) : b;
    const f32 now = Apart(aim, b);
    int32 best = -1, unseen = -1, first = -1;
    f32 bestMiss = lit ? kBlastAcross - kKickShort + 1.0f : now - kKickGain;
    for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
        const BattleAIAttackEntry* entry = attacks.GetRow(row);
        // Only a strike of the fighter's own: a throw or a shot would fly past it.
        if (!entry || !attacks.PassesRowTest(row, m_skill) || !attacks.IsReachableByBodyAt(row, bomb, direction))
            continue;
        if (entry->m_flags & BattleAIAttacks::kRow_Thrown) continue;
        // A row that never struck a bomb and keeps missing them is not pressed at one again.
        if (first < 0 && (m_bombKicks.HasSeen(row) || m_bombKicks.IsWorthTrying(row))) first = row;
        tbVector3 landing;
        f32 time = 0.0f;
        if (!KickLanding(row, bomb, direction, &landing, &time)) {
            if (unseen < 0 && m_bombKicks.IsWorthTrying(row)) unseen = row;
            continue;
        }
        if (lit && time > FuseLeft(bomb) - kKickFuseMargin) continue;
        const f32 miss = Apart(landing, aim);
        if (miss < bestMiss) {
            best = row;
            bestMiss = miss;
        }
    }
    // A fighter with no strike from above kicks an unlit bomb about as it lies: one of its other
    // strikes may light it.
    if (m_skill < kItemAimSkill || (!lit && FindLightRow() < 0)) return first;
    return best >= 0 ? best : unseen;
}

bool BattleAIBrain::TryStrikeItem() {
    tbActor* item = m_itemTarget.Get();
    const ItemKind kind = KindOfItem(item);
    if ((kind != kItem_Bubble && kind != kItem_Bomb) || m_pressRow >= 0 || !m_fighter->CanAct()) return false;
    // A bomb is kicked toward the target; a bubble is struck whichever way it lies.
    const tbActor* target = m_target.Get();
    const f32 itemX = item->GetPosition().x, selfX = m_fighter->GetPosition().x;
    const int32 direction =
        kind == kItem_Bomb && target ? (target->GetPosition().x < itemX ? -1 : 1) : (itemX < selfX ? -1 : 1);
    auto* bomb = kind == kItem_Bomb ? static_cast<Bomb*>(item) : nullptr;
    if (bomb && WantsBombLit(bomb)) return TryLightBomb(bomb);
    if (bomb && (itemX - selfX) * f32(direction) < 0.0f) return false;
    BattleAIAttacks& attacks = m_fighter->GetAttacks();
    int32 chosen = -1;
    if (bomb) {
        chosen = ChooseKickRow(bomb, direction);
    } else {
        for (int32 row = 0; row < attacks.GetRowCount() && chosen < 0; ++row) {
            const BattleAIAttackEntry* entry = attacks.GetRow(row);
            if (!entry || !attacks.PassesRowTest(row, m_skill) || !attacks.IsReachableAt(row, item, direction))
                continue;
            if (!(entry->m_flags & BattleAIAttacks::kRow_Thrown)) chosen = row;
        }
    }
    if (chosen < 0) return false;
    m_opportunity.row = chosen;
    attacks.SetCurrentAttack(chosen, item);
    StartRow(chosen, direction);
    if (bomb) {
        ++m_calls.bombKicks;
        m_bombKicks.Watch(bomb, chosen, direction, m_pressTime);
    } else {
        m_itemTarget.Set(nullptr);
    }
    return true;
}
