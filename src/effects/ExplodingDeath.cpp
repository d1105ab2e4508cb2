#include "effects/ExplodingDeath.h"

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "effects/AnimEffect.h"
#include "effects/EffectHooks.h"
#include "effects/Explosion.h"
#include "framework/MoveTable.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kWaveSpacing = 0.25f;
constexpr int32 kCrackleSound = 199;
constexpr f32 kCrackleMin = 0.2f, kCrackleRange = 0.1f;
constexpr int32 kModifier_NoItems = 266;

constexpr uint32 kPlayerType_Reaper = 2;
constexpr uint32 kPlayerType_King = 3;
constexpr uint32 kKingGemFlags = 0x101;
constexpr int32 kHealthOrbVariant = 1;
constexpr int32 kItem_Big = 5, kItem_Small = 4;
constexpr int32 kHeartItem = 1;
constexpr int32 kBigMoneyPuff = 4;
/// The loot of a big death: rolls of 0 .. 9 drop `count` gems of `money` each; without items the
/// middle row always.
struct DeathLootRow {
    int32 lastRoll;
    uint32 money;
    int32 count;
};
constexpr DeathLootRow kDeathLoot[] = {{0, 200, 1}, {4, 50, 2}, {9, 20, 3}};
constexpr uint32 kDeathLootRolls = 10;
constexpr size_t kDeathLootWithoutItems = 1;
static_assert(kDeathLoot[TB_ARRAY_SIZE(kDeathLoot) - 1].lastRoll == int32(kDeathLootRolls) - 1,
              "every roll drops loot");
constexpr f32 kTailDepthBias = -2.0f;

/// The fish a wreck throws out, by catch kind: eight under water spread 6 about it, four on
/// land spread 2.
constexpr int32 kFishUnderwater[] = {1, 1, 2, 2, 0, 0, 0, 0};
constexpr int32 kFishOnLand[] = {0, 0, 1, 1};
constexpr f32 kFishSpreadUnderwater = 6.0f, kFishSpreadOnLand = 2.0f;
constexpr f32 kFishDrop = 2.0f, kFishPopSpeed = 10.0f, kFishRise = 3.0f;
/// The bubbles of an underwater death: a 6 x 6 grid 2 apart from 6 below and left of the wreck.
constexpr int32 kBubbleGrid = 6;
constexpr f32 kBubbleGridHalf = 6.0f, kBubbleGridStep = 2.0f, kBubbleJitter = 2.0f;
constexpr f32 kBubbleBiasTop = 4.0f, kBubbleBiasRange = 6.0f, kBubbleFrontDepth = 2.5f;

}  // namespace

ExplodingDeath::ExplodingDeath(tbEnv* env, const Def& def)
    : m_interval(def.interval), m_burstsLeft(uint8(def.count <= 0.0f     ? 0.0f
                                                   : def.count >= 255.0f ? 255.0f
                                                                         : def.count)),
      m_offset(def.boxOffset), m_halfWidth(def.halfWidth), m_halfHeight(def.halfHeight), m_dropKind(def.dropKind),
      m_money(def.money), m_duration(def.duration), m_pEnv(env), m_position(def.position) {}

ExplodingDeath::~ExplodingDeath() = default;

uint32 ExplodingDeath::KingFlags() const {
    return (m_dropKind == kDrop_FishUnderwater && g_saveSlot.uPlayerType == kPlayerType_King) ? kKingGemFlags : 0u;
}

void ExplodingDeath::DropMoney(const tbVector3& at, uint32 amount, uint32 flags) {
    if (amount == 0) return;
    static bool s_told = false;
    EffectHooks& hooks = EffectHooks::Get();
    if (!hooks.dropMoney) {
        tbLogOnce(s_told, "ExplodingDeath: no money drop is installed; the money is not paid out\n");
        return;
    }
    hooks.dropMoney(m_pEnv, at, amount, flags);
}

void ExplodingDeath::Update(float dt) {
    if (!m_pEnv) return;
    // Slow motion does not slow the death down; only a frozen screen stops it.
    if (m_pEnv->GetTimeScale() != 0.0f && g_currentEnv && static_cast<tbEnv*>(g_currentEnv) == m_pEnv) {
        dt = g_currentEnv->GetUnscaledDelta();
    }
    if (m_dropWaves != 0) {
        m_dropTimer -= dt;
        if (m_dropTimer <= 0.0f) {
            --m_dropWaves;
            if (m_dropWaves > 0) {
                m_dropTimer = kWaveSpacing;
                RunWave();
            }
        }
    }
    if (m_burstsLeft != 0) {
        m_burstTimer -= dt;
        if (m_burstTimer <= 0.0f) {
            --m_burstsLeft;
            m_burstTimer = m_interval * 0.25f;
            Burst();
        }
        m_soundTimer -= dt;
        if (m_soundTimer <= 0.0f) {
            m_soundTimer = kCrackleMin + tbRandom::RangeF(0.0f, kCrackleRange);
            ++m_crackles;
            Explosion::PlayEvent(m_sound, kCrackleSound);
        }
    }
    m_sound.Update(dt);
    if (!m_dropped) {
        m_duration -= dt;
        if (m_duration <= 0.0f) FinalDrop();
    }
}

void ExplodingDeath::RunWave() {
    EffectHooks& hooks = EffectHooks::Get();
    const uint32 r = tbRandom::Next() % 10u;
    if (g_saveSlot.uPlayerType == kPlayerType_Reaper) {
        const tbVector3 at =
            m_position + tbVector3(tbRandom::RangeF(-0.5f, 0.5f), 0.5f + tbRandom::RangeF(-1.0f, 1.0f), 0.0f);
        static bool s_told = false;
        if (hooks.spawnHealthOrb)
            hooks.spawnHealthOrb(m_pEnv, at, kHealthOrbVariant);
        else
            tbLogOnce(s_told, "ExplodingDeath: no health orbs are installed\n");
    } else if (!g_sessionManager.IsFlagSet(kModifier_NoItems) && r <= 5) {
        const uint32 n = tbRandom::Next() % 8u;
        const tbVector3 velocity(f32(n) * 1.875f - 7.5f, 26.0f, 0.0f);
        static bool s_told = false;
        if (hooks.launchItem)
            hooks.launchItem(m_pEnv, m_position, r == 0 ? kItem_Big : kItem_Small, velocity);
        else
            tbLogOnce(s_told, "ExplodingDeath: no item pickups are installed\n");
    }
    if (m_money != 0) {
        const uint32 part = m_money / 5u;
        m_money -= part;
        DropMoney(m_position, part, KingFlags());
    }
}

void ExplodingDeath::Burst() {
    const tbVector3 at =
        m_position + m_offset +
        tbVector3(tbRandom::RangeF(-m_halfWidth, m_halfWidth), tbRandom::RangeF(-m_halfHeight, m_halfHeight), 0.0f);
    Explosion* e = new Explosion(m_pEnv, ExplosionDef(at, 0).Attack(false));
    e->SetDepthBias(tbRandom::RangeF(-1.5f, -0.5f));
    m_pEnv->AddActor(e);
}

void ExplodingDeath::FinalDrop() {
    m_dropped = true;
    EffectHooks& hooks = EffectHooks::Get();
    const tbVector3 centre = m_position + m_offset;
    static bool s_toldBomb = false, s_toldItem = false, s_toldHeart = false;
    if (m_underwater) {
        if (m_dropKind == kDrop_FishUnderwater)
            PopFish(kFishUnderwater, TB_ARRAY_SIZE(kFishUnderwater), kFishSpreadUnderwater);
        ReleaseBubbles();
        Tail(centre);
        return;
    }
    if (m_dropKind == kDrop_Nothing) {
        // No drop and no last blast, but the money it still holds is paid all the same.
        DropMoney(m_position, m_money, 0);
        m_money = 0;
        return;
    }
    if (m_dropKind == kDrop_Fish) {
        PopFish(kFishOnLand, TB_ARRAY_SIZE(kFishOnLand), kFishSpreadOnLand);
        Tail(centre);
        return;
    }
    if (g_saveSlot.uGameCompleteCount > 0 || m_gamePlusDrop) {
        if (hooks.launchLitBomb)
            hooks.launchLitBomb(m_pEnv, centre, tbVector3(0.0f, 16.0f, 0.0f));
        else
            tbLogOnce(s_toldBomb, "ExplodingDeath: no bombs are installed\n");
    } else if (g_saveSlot.uPlayerType == kPlayerType_King && m_dropKind == kHeartItem) {
        if (hooks.dropKingHeart)
            hooks.dropKingHeart(m_pEnv, centre);
        else
            tbLogOnce(s_toldHeart, "ExplodingDeath: no king's hearts are installed\n");
    } else if (hooks.launchItem) {
        hooks.launchItem(m_pEnv, centre, m_dropKind, tbVector3(0.0f, 20.0f, 0.0f));
    } else {
        tbLogOnce(s_toldItem, "ExplodingDeath: no item pickups are installed\n");
    }
    if (m_lootDrop) {
        const uint32 r = tbRandom::Next() % kDeathLootRolls;
        const bool noItems = g_sessionManager.IsFlagSet(kModifier_NoItems);
        const DeathLootRow* row = noItems ? &kDeathLoot[kDeathLootWithoutItems] : MoveTable::Pick(kDeathLoot, r);
        for (int32 i = 0; i < row->count; ++i) DropMoney(centre, row->money, 0);
    }
    Tail(centre);
}

void ExplodingDeath::PopFish(const int32* kinds, size_t count, f32 spread) {
    EffectHooks& hooks = EffectHooks::Get();
    static bool s_toldFish = false;
    if (!hooks.popOutFish) {
        tbLogOnce(s_toldFish, "ExplodingDeath: no fish are installed; the wreck throws none\n");
        return;
    }
    const tbVector3 centre = m_position + m_offset;
    for (size_t i = 0; i < count; ++i) {
        const tbVector3 at(centre.x + tbRandom::RangeF(-spread, spread),
                           centre.y - kFishDrop + tbRandom::RangeF(-spread, spread), centre.z);
        const f32 facing = (tbRandom::Next() & 1u) ? 1.0f : -1.0f;
        hooks.popOutFish(m_pEnv, at, facing, kinds[i], tbVector3(0.0f, kFishPopSpeed, 0.0f), centre.y + kFishRise);
    }
}

void ExplodingDeath::ReleaseBubbles() {
    EffectHooks& hooks = EffectHooks::Get();
    if (!hooks.spawnOxygenBubble) return;
    // A grid of bubbles about the wreck, each nudged at random; those drawn in front sit higher.
    for (int32 row = 0; row < kBubbleGrid; ++row) {
        for (int32 column = 0; column < kBubbleGrid; ++column) {
            const f32 x = m_position.x - kBubbleGridHalf + kBubbleGridStep * f32(column) +
                          tbRandom::RangeF(-kBubbleJitter, kBubbleJitter);
            const f32 y = m_position.y - kBubbleGridHalf + kBubbleGridStep * f32(row) +
                          tbRandom::RangeF(-kBubbleJitter, kBubbleJitter);
            const f32 bias = kBubbleBiasTop - tbRandom::RangeF(0.0f, kBubbleBiasRange);
            hooks.spawnOxygenBubble(m_pEnv, tbVector3(x, y, m_position.z), true,
                                    bias > 0.0f ? kBubbleFrontDepth : -1.0f);
        }
    }
}

void ExplodingDeath::Tail(const tbVector3& centre) {
    DropMoney(m_position, m_money, KingFlags());
    m_money = 0;
    if (m_lootDrop) {
        AnimEffect* puff = new AnimEffect(m_pEnv, centre, kBigMoneyPuff, false);
        puff->GetAnim()->GetRenderObject().m_drawDepth = kTailDepthBias;
        m_pEnv->AddActor(puff);
    } else {
        Explosion* e = new Explosion(m_pEnv, ExplosionDef(centre, 0).Attack(false));
        e->SetDepthBias(kTailDepthBias);
        m_pEnv->AddActor(e);
    }
}
