#include "pickups/MoneyBagPickup.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "core/tbAssert.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/HeroTypeDefs.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "pickups/BattleDrift.h"
#include "pickups/BounceGemPickup.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr int32 kFlag_WholeBag = 103;
constexpr int32 kMoneyBagPickupFlag_FixedDrops = 266;
constexpr int32 kState_Hoops = 18;
constexpr uint32 kSolidBagMask = kPhysMask_SolidNoGoo | kPhysCategory_SoftCeiling;
constexpr uint32 kSoftMask = kPhysCategory_Platform;
constexpr uint32 kMoneyBagPickupFallMask = kPhysMask_Solid;
constexpr int32 kCurve_Fall = 25;
constexpr f32 kFallTime = 3.0f, kFallWait = 1.8f;
/// Where a death's bags spring from above a death that moved the hero up (the hero's height).
constexpr f32 kDropOffset = 1.6f;
constexpr f32 kBelowCameraTop = 2.5f;
constexpr uint32 kKingScatterCap = 10000;

// Sizes by their upper amounts: the first campaigns, then the king campaign.
constexpr uint32 kSizeLimits[2][3] = {{100, 500, 1000}, {250, 750, 1000}};
constexpr const char* kMoneyBagPickupSequences[3] = {"SMAir", "MDAir", "LGAir"};
constexpr int32 kCoopPalettes[2] = {365, 366};
constexpr int32 kBattlePalettes[4] = {1275, 1276, 1277, 1278};

bool MoneyBagPickupIsKingCampaign() { return g_saveSlot.uPlayerType == kPlayerType_Zova; }

const tbTexture* MoneyBagPickupPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

const char* BagAnim(int32 heroType) {
    if (PaletteManager::Exists() && PaletteManager::GetInstance()->IsOverrideActive()) {
        return HeroTypeDefs::GetHeroDef(0).m_moneyBagAnim;
    }
    const uint32 row = (heroType >= 0 && heroType <= 2) ? uint32(heroType) : g_saveSlot.uPlayerType;
    return HeroTypeDefs::GetHeroDef(row).m_moneyBagAnim;
}

}  // namespace

MoneyBagPickup::MoneyBagPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const Def& def)
    : Pickup(env, spawnPoint, position), m_amount(def.amount), m_recordTag(def.recordTag), m_dropKind(def.dropKind),
      m_playerIndex(def.playerIndex) {
    SetTypeKey(kTypeKey);
    // A bag drifting out of view still holds a player's money: it is never culled.
    SetCullMode(kCull_Never);
    const bool coop = PlayerUtil::IsCoop();
    if (spawnPoint) {
        const tbVector3& values = spawnPoint->GetCreationVector();
        m_amount = values.x > 0.0f ? uint32(values.x) : 0u;
        m_dropKind = 1;
        m_playerIndex = int32(values.y);
    } else if (!coop) {
        m_collectDelay = kSoloCollectDelay;
    }
    m_bagSize = GetBagSize(m_amount);

    const bool battle = IsBattle();
    if (battle) {
        Setup("objects/flyingGemBattle.anb", "idle", tbVector3(1.2f, 0.7f, 1.0f), -1, false, true);
        m_collectStyle = kCollect_Gem;
    } else {
        Setup(BagAnim(def.heroType), GetBagSequence(m_amount), tbVector3(1.2f, 1.2f, 1.0f), -1, false, true);
    }
    AddAreaDisplacer();
    SetDepth(kRestDepth);
    SetPosition(position);
    if (m_pPhysics) m_pPhysics->SetPosition(position);
    if (!battle) {
        SetPlayerIndex(m_playerIndex);
        if (m_pPhysics) m_pPhysics->RemoveMaskBits(kSoftMask);
    }

    m_combat = new CombatCore(this);
    AddComponent(m_combat, false);
    m_combat->Init(env, m_anim, 1.0f, 4, 0);
    m_combat->SetOwnerEntity(this);

    m_collectSound = kCollectSound;
    if (m_bagSize == kSize_Small) {
        m_sparkleCount = 3;
    } else if (m_bagSize == kSize_Large) {
        m_sparkleCount = 6;
        m_randomSide = true;
    }
}

MoneyBagPickup::~MoneyBagPickup() {
    if (m_combat) {
        RemoveComponent(m_combat);
        delete m_combat;
        m_combat = nullptr;
    }
}

int32 MoneyBagPickup::GetBagSize(uint32 amount) {
    const uint32* limits = kSizeLimits[MoneyBagPickupIsKingCampaign() ? 1 : 0];
    for (int32 size = 0; size < 3; ++size) {
        if (amount <= limits[size]) return size;
    }
    return kSize_Large;
}

const char* MoneyBagPickup::GetBagSequence(uint32 amount) { return kMoneyBagPickupSequences[GetBagSize(amount)]; }

int32 MoneyBagPickup::GetBagPalette(int32 playerIndex, bool battle) {
    if (!PlayerUtil::IsCoop()) return kPalette_Solo;
    if (battle) return (playerIndex >= 0 && playerIndex < 4) ? kBattlePalettes[playerIndex] : kPalette_Solo;
    return (playerIndex >= 0 && playerIndex < 2) ? kCoopPalettes[playerIndex] : kPalette_Solo;
}

void MoneyBagPickup::SetPlayerIndex(int32 index) {
    m_playerIndex = index;
    if (PlayerUtil::IsCoop() && m_anim)
        m_anim->SetOverridePalette(MoneyBagPickupPalette(GetBagPalette(index, IsBattle())));
}

int32 MoneyBagPickup::SplitAmount(uint32 amount, bool coop, uint32 out[3]) {
    if (amount == 0) return 0;
    const int32 count = coop ? 2 : 3;
    const bool even = coop || GetBagSize(amount / 4) == GetBagSize(amount / 2);
    uint32 left = amount;
    int32 made = 0;
    for (int32 i = 0; i < count && left > 0; ++i) {
        uint32 share;
        if ((i == 0 && amount < 200) || g_sessionManager.IsFlagSet(kFlag_WholeBag) || i == count - 1) {
            share = left;
        } else if (even) {
            share = amount / uint32(count);
        } else {
            share = i == 0 ? amount / 2 : amount / 4;
        }
        if (share > left) share = left;
        out[made++] = share;
        left -= share;
        if (i == 0 && (amount < 200 || g_sessionManager.IsFlagSet(kFlag_WholeBag))) break;
    }
    return made;
}

MoneyBagPickup* MoneyBagPickup::Drop(tbEnv* env, const tbVector3& position, const DropDef& def) {
    uint32 shares[3];
    const int32 count = SplitAmount(def.amount, PlayerUtil::IsCoop(), shares);
    if (count == 0 || !env) return nullptr;
    const bool battle = PickupUtil::IsBattleScreen(env);
    const int32 state = tbGameFlow::GetState();
    int32 side = int32(tbRandom::Next() % 3);
    MoneyBagPickup* last = nullptr;
    for (int32 i = 0; i < count; ++i) {
        MoneyBagPickup::Def bagDef;
        bagDef.amount = shares[i];
        bagDef.dropKind = 1;
        bagDef.heroType = def.heroType;
        bagDef.playerIndex = def.playerIndex;
        auto* bag = new (std::nothrow) MoneyBagPickup(env, nullptr, position, bagDef);
        if (!bag) {
            tbLog("MoneyBagPickup: no memory for a bag of %u\n", shares[i]);
            continue;
        }
        bag->SetTimed(battle);
        bag->m_ignoreCelebration = def.ignoreCelebration;
        const f32 sideX = f32(side * 3 - 3);
        tbVector3 v(sideX + f32(int32(tbRandom::Next() % 3) - 1), 19.0f, 0.0f);
        if (def.launchHigh) {
            v.y = 21.0f + tbRandom::Range(0.0f, 8.0f);
            PlayerStageRecord record;
            g_sessionManager.CopyPlayerRecord(&record, 0);
            // Byte 24 of the record: a boss fight is running.
            if (record.m_conditions[0]) {
                bool offScreen = false;
                if (state == 14) {
                    v.y = 29.0f + tbRandom::Range(0.0f, 3.0f);
                    offScreen = true;
                } else if (state == 77) {
                    CheckpointRecord checkpoint;
                    g_sessionManager.CopyCheckpoint(&checkpoint);
                    if (checkpoint.m_word == -3) {
                        v.y = 22.0f + tbRandom::Range(0.0f, 7.0f);
                        offScreen = true;
                    }
                }
                if (offScreen) {
                    bag->m_solidWhenOnScreen = true;
                    if (bag->m_pPhysics) bag->m_pPhysics->SetCollisionFilter(0, 0);
                }
            }
        }
        if (g_sessionManager.IsFlagSet(kMoneyBagPickupFlag_FixedDrops))
            v = tbVector3(sideX, def.launchHigh ? 24.0f : 19.0f, 0.0f);
        if (bag->m_pPhysics) {
            bag->Launch(v, false);
            bag->LaunchDrifting(v);
        }
        env->AddActor(bag);
        side = (side + 1) % 3;
        last = bag;
    }
    return last;
}

void MoneyBagPickup::DropDeathLossHook(gkEnvPlayer* who, int32 loss, bool moveUp) {
    auto* player = static_cast<Player*>(who);
    if (!player) return;
    tbEnv* env = player->GetEnv();
    const bool battle = PickupUtil::IsBattleScreen(env);
    uint32 lost = loss > 0 ? uint32(loss) : 0u;
    const tbVector3 at = player->GetPosition();
    // The king on a completed save scatters what he keeps as death gems, and the gems still
    // lying from earlier deaths join this loss.
    if (!battle && MoneyBagPickupIsKingCampaign() && g_saveSlot.uGameCompleteCount > 0 && env) {
        const int32 kept = player->GetMoney() - int32(lost);
        if (kept > 0) {
            const uint32 scatter = uint32(kept) > kKingScatterCap ? kKingScatterCap : uint32(kept);
            DebrisEffect::SpawnBurst(env, at + tbVector3(0.0f, 0.4f, 0.0f));
            BounceGemPickup::Scatter(env, at, scatter, 0.0f, 0);
        }
        tbActor* gems[64];
        const uint32 found = env->FindActorsByType(64, gems, BounceGemPickup::kTypeKey);
        for (uint32 i = 0; i < found; ++i) {
            auto* gem = dynamic_cast<BounceGemPickup*>(gems[i]);
            if (!gem || gem->GetState() == kState_Collected) continue;
            lost += gem->GetValue();
            gem->SetSizeFactor(tbRandom::Range(0.75f, 1.2f));
        }
    }
    if (lost == 0) return;
    const int32 before = player->GetMoney();
    player->SpendMoney(int32(lost > 0x7fffffffu ? 0x7fffffffu : lost), true, moveUp ? kDropOffset : 0.0f);
    const int32 removed = before - player->GetMoney();
    if (!battle && removed > 0) g_saveSlot.uMoneyLost += uint32(removed);
    tbVector3 drop = at;
    if (moveUp) drop.y += kDropOffset;
    if (const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr) {
        tbShape view;
        camera->GetViewBounds(view);
        const f32 top = view.GetMax().y - kBelowCameraTop;
        if (drop.y > top) drop.y = top;
    }
    if (battle) {
        // Fighters leave one small flying bag per unit, over a width of at most 9.6 units.
        const f32 width = std::fmin(f32(lost), 9.6f);
        for (uint32 i = 0; i < lost; ++i) {
            const f32 x = lost > 1 ? -0.5f - width * 0.5f + width * f32(i) / f32(lost - 1) : 0.0f;
            MoneyBagPickup::DropDef def;
            def.amount = 1;
            def.launchHigh = moveUp;
            def.heroType = -1;
            def.playerIndex = player->GetPlayerIndex();
            Drop(env, drop + tbVector3(x, 0.5f * f32(i), 0.0f), def);
        }
        return;
    }
    MoneyBagPickup::DropDef dropDef;
    dropDef.amount = lost;
    dropDef.launchHigh = moveUp;
    dropDef.heroType = -1;
    dropDef.playerIndex = player->GetPlayerIndex();
    Drop(env, drop, dropDef);
}

void MoneyBagPickup::Burst() {
    if (GetState() == kState_Collected || IsStatePending(kState_Collected)) return;
    m_state.SetState(kState_Burst);
}

bool MoneyBagPickup::BelongsTo(const tbActor* object) const {
    const gkEnvPlayer* player = PickupUtil::FindPlayerOf(object);
    return player && player->GetPlayerIndex() == m_playerIndex;
}

bool MoneyBagPickup::IsTaken() const {
    const int32 s = GetState();
    return s == kState_Collected || s == kState_Vanishing || IsStatePending(kState_Collected);
}

bool MoneyBagPickup::IsOnGround() const { return GetState() == kState_Resting; }

bool MoneyBagPickup::ApplyTo(Player* collector) {
    if (m_amount == 0) return true;
    if (!collector) return false;
    collector->AddMoney(GetValue(), true, true, false, false, tbVector3(), IsBattle() ? this : nullptr);
    return true;
}

uint32 MoneyBagPickup::GetHitFlags(const AttackData& attack) {
    constexpr uint32 kAttack_TakesBags = 0x20000000u;
    if (attack.HasFlags(kAttack_TakesBags)) return 1;
    if (attack.HasFlags(0x40000u) || attack.HasFlags(0x1000u)) return 0;
    const int32 type = attack.GetType();
    return (type == 5 || type == 3 || type == 26 || type == 33) ? 1u : 0u;
}

void MoneyBagPickup::OnKilled(const AttackData& attack) {
    Player* striker = nullptr;
    // Any fighter on the screen may strike a bag away, a computer as well as a session player.
    if (gkEnvPlayer* player = PickupUtil::FindActivePlayerOf(attack.GetAttacker())) {
        striker = static_cast<Player*>(player);
    } else if (attack.HasFlags(0x20000000u)) {
        if (gkEnvPlayer* player = PickupUtil::FindActivePlayer(attack.GetPlayerIndex()))
            striker = static_cast<Player*>(player);
    }
    const int32 s = GetState();
    if (!striker || !striker->CanCollectPickup(this) || s == 27 || s == 28 || s == 29 || s == 32 ||
        m_collectDelay > 0.0f || IsStatePending(kState_Collected)) {
        // The bag stays in play; the strike leaves it whole.
        if (m_combat) {
            m_combat->SetDead(false);
            m_combat->SetHealth(m_combat->GetMaxHealth());
        }
        return;
    }
    if (ApplyTo(striker)) {
        m_collector.Set(striker);
        m_state.SetState(kState_Collected);
    }
}

void MoneyBagPickup::Update(float dt) {
    Pickup::Update(dt);
    // Wrap areas are not placed by any level yet, so the bag keeps its depth.
}

void MoneyBagPickup::OnDestroy() {
    if (!PlayerUtil::IsCoop() || IsBattle() || GetSpawnPoint()) return;
    const int32 s = GetState();
    if (s == kState_Collected || s == kState_Vanishing) return;
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns) return;
    tbSpawnPoint* point = spawns->AddSpawnPoint(tbSpawnPointDef(uint32(kTypeKey))
                                                    .At(GetPosition())
                                                    .Creation(tbVector3(f32(m_amount), f32(m_playerIndex), 0.0f), 0.0f)
                                                    .Persist(2));
    if (!point) {
        tbLog("MoneyBagPickup: no spawn point left for an unclaimed bag of %u\n", m_amount);
        return;
    }
    point->SetKeptValue(1, f32(m_recordTag));
    tbLog("MoneyBagPickup: an unclaimed bag of %u of player %d waits in a spawn point\n", m_amount, m_playerIndex);
}

bool MoneyBagPickup::TakeByCelebration() {
    if (m_ignoreCelebration || (m_collectDelay < 0.0f && !PlayerUtil::IsCoop())) return false;
    Player* taker = BattleDrift::FindCelebratingTaker(this);
    if (!taker) return false;
    m_collector.Set(taker);
    m_state.SetState(kState_Collected);
    return true;
}

void MoneyBagPickup::PushFromTrailingEdge() {
    if (!m_pPhysics || !IsBattle()) return;
    const f32 scroll = BattleDrift::GetStageScroll(GetEnv()).x;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    const f32 vx = m_pPhysics->GetLinearVelocity().x;
    if (!BattleDrift::IsAtTrailingEdge(camera, at.x, vx, scroll, true)) return;
    m_pPhysics->SetVelocityX(BattleDrift::TrailingPushSpeed(vx, scroll));
    m_battleBrake = tbRandom::Range(4.0f, 7.0f);
    if (!BattleDrift::IsPinned(m_pPhysics, scroll)) return;
    BattleDrift::EscapeSign(m_battleDriftSign, camera, at.y, m_pPhysics);
    m_velocity = tbVector3(0.0f, BattleDrift::EscapeSpeed(m_battleDriftSign), 0.0f);
    m_pPhysics->SetVelocityY(m_velocity.y);
}

void MoneyBagPickup::UpdateFloatAway(f32 dt) {
    if (!m_pPhysics) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    const f32 t = m_state.GetTimeInState();
    if (m_velocity.y != 0.0f) {
        m_velocity.y = std::fmax(2.0f, m_velocity.y - 8.0f * dt);
        if (camera && camera->IsAboveView(at.y - 3.2f, -2.2f, 1.0f, false)) m_velocity.y = 0.0f;
    }
    m_pPhysics->SetVelocityY(m_velocity.y != 0.0f ? m_velocity.y : 0.5f * std::sin(4.0f * t));
    if (m_velocity.x > 0.0f) {
        m_velocity.x = std::fmax(0.0f, m_velocity.x - 6.0f * dt);
    } else if (m_velocity.x < 0.0f) {
        m_velocity.x = std::fmin(0.0f, m_velocity.x + 6.0f * dt);
    }
    if (m_velocity.x != 0.0f) m_pPhysics->SetVelocityX(m_velocity.x);
    const f32 vx = m_pPhysics->GetLinearVelocity().x;
    const f32 pick = (tbRandom::Next() & 1) ? 0.5f : 1.5f;
    if (m_pPhysics->IsTouchingWallRight() || (vx > 0.0f && camera && camera->IsRightOfView(at.x, -1.0f, 1.0f, false))) {
        m_pPhysics->SetVelocityX(-pick);
    } else if (m_pPhysics->IsTouchingWallLeft() ||
               (vx < 0.0f && camera && camera->IsLeftOfView(at.x, -1.0f, 1.0f, false))) {
        m_pPhysics->SetVelocityX(pick);
    }
}

void MoneyBagPickup::UpdateDrifting(f32 dt) {
    if (TakeByCelebration()) return;
    if (m_solidWhenOnScreen && m_pPhysics) {
        const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        const tbVector3 at = GetPosition();
        if (camera && camera->IsPointOnScreen(at.x, at.y - 0.275f, at.z, 0.0f, false)) {
            if (m_pPhysics->GetMaskBits() == 0) m_pPhysics->SetCollisionFilter(0, kSolidBagMask);
            if (m_pPhysics->GetLinearVelocity().x == 0.0f) m_pPhysics->SetVelocityX(m_velocity.x);
            m_solidWhenOnScreen = false;
        }
    }
    if (m_floatAway) {
        UpdateFloatAway(dt);
        return;
    }
    BattleDrift::ApplyCoopBrake(m_pPhysics, m_battleBrake, m_state.GetTimeInState(), dt);
    // After the base's floating drift, which sets the vertical speed each frame: an escape
    // downward would never be felt before it.
    Pickup::UpdateState();
    if (GetState() == kState_Drifting && !m_state.IsStatePending()) PushFromTrailingEdge();
}

void MoneyBagPickup::OnEnterState() {
    switch (GetState()) {
        case kState_ReturnFromAbove: {
            m_fallTo = GetPosition() + tbVector3(0.0f, 4.6f, 0.0f);
            m_fallFrom = m_fallTo;
            if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) {
                m_fallFrom.y = camera->GetBoundsOverride().GetMax().y + 1.6f;
            }
            SetPosition(m_fallFrom);
            if (m_pPhysics) {
                m_pPhysics->SetPosition(m_fallFrom);
                m_pPhysics->RemoveMaskBits(kMoneyBagPickupFallMask);
            }
            SetDepth(-4.5f);
            m_fallTween.Start(kCurve_Fall, kFallTime);
            break;
        }
        case kState_Burst: {
            if (tbEnv* env = GetEnv()) {
                env->AddActor(new AnimEffect(env, GetPosition(), 0, false));
                // Debris pieces take no palette yet, so a co-op burst is not coloured.
                DebrisEffect::SpawnBurst(env, GetPosition());
            }
            SetFlag(kFlag_DestroyPending);
            break;
        }
        default: Pickup::OnEnterState(); break;
    }
}

void MoneyBagPickup::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (GetState()) {
        case kState_Resting:
            if (m_dropKind == 1 && m_pPhysics) m_pPhysics->SetVelocityY(-0.8f * kPi * std::sin(2.5f * t));
            Pickup::UpdateState();
            break;
        case kState_Airborne:
            if (m_pPhysics && t >= 0.1f && m_pPhysics->IsOnGround()) {
                StopBody();
                m_state.SetState(kState_Resting);
            }
            break;
        case kState_Bubble: SetGravity(0.0f); break;
        case kState_Drifting: UpdateDrifting(dt); break;
        case kState_ReturnFromAbove:
            if (t < kFallWait) break;
            m_fallTween.Update(GetDeltaTime() * GetTimeScale());
            {
                const tbVector3 at = m_fallFrom + (m_fallTo - m_fallFrom) * m_fallTween.m_value;
                SetPosition(at);
                if (m_pPhysics) m_pPhysics->SetPosition(at);
            }
            if (m_fallTween.IsDone()) {
                if (tbSpawnPoint* point = GetSpawnPoint()) point->SetPosition(GetPosition());
                m_dropKind = 1;
                m_state.SetState(kState_Resting);
            }
            break;
        case kState_Hoops:
        default: Pickup::UpdateState(); break;
    }
}
