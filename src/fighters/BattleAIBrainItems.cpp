// The battle items in a computer brain's eyes: which is worth the trip, where to stand for it,
// and, for the ones that are struck (a bubble to pop, a bomb to kick at an opponent), when to
// strike.
#include "fighters/BattleAIBrain.h"

#include <algorithm>
#include <cmath>

#include "fighters/BattleAIAttackEntry.h"
#include "fighters/BattleAIAttacks.h"
#include "fighters/BattleAICommandInput.h"
#include "fighters/BonusBubbleItem.h"
#include "fighters/btPlayer.h"
#include "math/tbRandom.h"
#include "objects/Bomb.h"
#include "pickups/Pickup.h"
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
/// What each kind of item is worth before its distance: a power-up (more to a hurt fighter when
/// it heals), a bubble that holds one, a bomb lying near an opponent.
constexpr f32 kItemPowerUp = 1.0f;
constexpr f32 kItemHealBonus = 2.0f;
constexpr f32 kItemBubble = 0.7f;
constexpr f32 kItemBomb = 1.2f;
/// A bomb is worth a kick when an opponent stands within this of it.
constexpr f32 kItemBombReach = 14.0f;
/// Where the fighter stands to kick a bomb: this far behind it from the target.
constexpr f32 kItemKickStand = 1.0f;
/// The healing power-up.
constexpr int32 kItemPotionId = 235;
/// A lit bomb is gone for while more than this is left on its fuse.
constexpr f32 kItemFuseLeft = 1.0f;
/// An unlit bomb is lit (struck down on) when an opponent stands within this of it, and kicked
/// at the opponent otherwise.
constexpr f32 kItemLightReach = 6.0f;
/// A bomb is hopped at from within this across, and struck down on from within this across
/// and this high above it.
constexpr f32 kItemHopReach = 1.2f;
constexpr f32 kItemHopHold = 0.12f;
constexpr f32 kItemOverReach = 0.9f;
constexpr f32 kItemOverLow = 0.6f;
constexpr f32 kItemOverHigh = 4.0f;
/// A trip is given up after this long.
constexpr f32 kItemTripLimit = 4.0f;

f32 ItemRoll() { return tbRandom::UnitF(); }

}  // namespace

BattleAIBrain::ItemKind BattleAIBrain::KindOfItem(const tbActor* item) {
    if (!item || item->IsDestroyPending()) return kItem_None;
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
        if (state == Bomb::kState_Lit) return bomb->GetFuseSeconds() > kItemFuseLeft ? kItem_Bomb : kItem_None;
        return state == Bomb::kState_Resting || state == Bomb::kState_Idle ? kItem_Bomb : kItem_None;
    }
    return kItem_None;
}

f32 BattleAIBrain::ItemValue(const tbActor* item, ItemKind kind) const {
    const btPlayer* self = m_fighter;
    switch (kind) {
        case kItem_PowerUp: {
            const auto* pickup = static_cast<const Pickup*>(item);
            const CombatCore& combat = self->GetCombat();
            const f32 hurt = combat.GetMaxHealth() > 0.0f ? 1.0f - combat.GetHealth() / combat.GetMaxHealth() : 0.0f;
            // A heal helps only the hurt.
            return pickup->GetItemId() == kItemPotionId ? kItemPowerUp * hurt * kItemHealBonus : kItemPowerUp;
        }
        case kItem_Bubble: return kItemBubble;
        case kItem_Bomb: {
            const tbActor* target = m_target.Get();
            if (!target) return 0.0f;
            const tbVector3 d = target->GetPosition() - item->GetPosition();
            return std::sqrt(d.x * d.x + d.y * d.y) < kItemBombReach ? kItemBomb : 0.0f;
        }
        default: return 0.0f;
    }
}

void BattleAIBrain::ChooseItem() {
    if (m_moveOnly || ItemRoll() >= kItemLookLow + (kItemLookHigh - kItemLookLow) * m_skill) return;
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
            if (kind == kItem_None) continue;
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
    if (!best || best == m_itemTarget.Get()) return;
    m_itemTarget.Set(best);
    m_itemTime = 0.0f;
    ++m_calls.itemTrips;
}

bool BattleAIBrain::GetItemPoint(f32 dt, tbVector3* point) {
    tbActor* item = m_itemTarget.Get();
    const ItemKind kind = KindOfItem(item);
    m_itemTime += dt;
    if (kind == kItem_None || m_itemTime > kItemTripLimit) {
        m_itemTarget.Set(nullptr);
        return false;
    }
    *point = item->GetPosition();
    if (kind == kItem_Bomb && !WantsBombLit(static_cast<const Bomb*>(item))) {
        // Behind the bomb, so that the kick sends it at the target (one to be lit is gone at).
        const tbActor* target = m_target.Get();
        const f32 side = target && target->GetPosition().x < point->x ? 1.0f : -1.0f;
        tbVector3 centre, half;
        BattleAIAttacks::GetTargetBox(m_fighter, &centre, &half);
        point->x += side * (half.x + kItemKickStand);
    }
    return true;
}

bool BattleAIBrain::WantsBombLit(const Bomb* bomb) const {
    // Lit by a down thrust on it when the opponent is near enough for the kick that follows;
    // a fighter with no down thrust kicks it as it lies.
    const tbActor* target = m_target.Get();
    if (!bomb || !target || bomb->GetState() == Bomb::kState_Lit || FindDownThrust() < 0) return false;
    const tbVector3 d = target->GetPosition() - bomb->GetPosition();
    return d.x * d.x + d.y * d.y < kItemLightReach * kItemLightReach;
}

int32 BattleAIBrain::FindDownThrust() const {
    // The down moves pressed in the air (down held, the row classes 2 and 3).
    const BattleAIAttacks& attacks = m_fighter->GetAttacks();
    for (int32 row = 0; row < attacks.GetRowCount(); ++row) {
        const BattleAIAttackEntry* entry = attacks.GetRow(row);
        if (entry && (entry->m_class == 2 || entry->m_class == 3) && (entry->m_flags & BattleAIAttacks::kRow_Air) &&
            attacks.PassesRowTest(row, m_skill))
            return row;
    }
    return -1;
}

bool BattleAIBrain::TryLightBomb(tbActor* bomb) {
    const tbVector3 at = m_fighter->GetPosition(), b = bomb->GetPosition();
    const f32 dx = b.x - at.x, above = at.y - b.y;
    if (m_fighter->IsOnGround()) {
        // Beside it: a hop, and the thrust comes down on it.
        if (std::fabs(dx) < kItemHopReach) m_input->Press(BattleAICommandInput::kButton_Jump, kItemHopHold);
        return false;
    }
    if (std::fabs(dx) > kItemOverReach || above < kItemOverLow || above > kItemOverHigh) return false;
    const int32 row = FindDownThrust();
    if (row < 0) return false;
    ++m_calls.bombKicks;
    m_opportunity.row = row;
    m_fighter->GetAttacks().SetCurrentAttack(row, bomb);
    StartRow(row, dx < 0.0f ? -1 : 1);
    return true;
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
    if (kind == kItem_Bomb && (itemX - selfX) * f32(direction) < 0.0f) return false;
    BattleAIAttacks& attacks = m_fighter->GetAttacks();
    if (kind == kItem_Bomb && WantsBombLit(static_cast<const Bomb*>(item))) return TryLightBomb(item);
    int32 chosen = -1;
    for (int32 row = 0; row < attacks.GetRowCount() && chosen < 0; ++row) {
        const BattleAIAttackEntry* entry = attacks.GetRow(row);
        if (!entry || !attacks.PassesRowTest(row, m_skill) || !attacks.IsReachableAt(row, item, direction)) continue;
        // Only a strike of the fighter's own: a throw would fly past it.
        if (!(entry->m_flags & BattleAIAttacks::kRow_Thrown)) chosen = row;
    }
    if (chosen < 0) return false;
    if (kind == kItem_Bomb) ++m_calls.bombKicks;
    m_opportunity.row = chosen;
    attacks.SetCurrentAttack(chosen, item);
    StartRow(chosen, direction);
    if (kind == kItem_Bubble) m_itemTarget.Set(nullptr);
    return true;
}
