#include "pickups/RirozudoPickup.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "core/tbAssert.h"
#include "data/tbFileReader.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/ScreenWrapEffect.h"
#include "effects/SparkleEffect.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvBattle.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/AreaDisplacerComponent.h"
#include "pickups/BattleDrift.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "render/tbRenderDevice.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr RirozudoPickup::KindRow kRirozudoPickupKinds[RirozudoPickup::kKindCount] = {
    {1, 0.4f, 0.4f, 286, 1},  {5, 0.4f, 0.4f, 288, 1},  {10, 0.5f, 0.6f, 288, 1},
    {20, 0.6f, 0.6f, 288, 1}, {50, 0.8f, 0.7f, 289, 3}, {200, 0.9f, 0.8f, 287, 6},
};
constexpr int32 kRirozudoPickupFlag_SlidingDrops = 156;
constexpr int32 kRirozudoPickupFlag_FixedDrops = 266;
constexpr int32 kFlag_RegionalGem = 208;
constexpr int32 kRirozudoPickupFlag_NoGems = 253;
constexpr uint32 kRirozudoPickupPersistDropped = 9;
constexpr uint32 kAppearMask = kPhysMask_SolidNoGoo | kPhysCategory_Player | kPhysCategory_SoftCeiling;
// The battle results screen shows the gems without playing them.
constexpr uint32 kBattleSensorMask = kPhysCategory_Kill;
constexpr f32 kFinalPhaseFlashRate = 0.6f;

f32 RandomWhole(int32 lo, int32 hi) { return f32(lo + int32(tbRandom::Next() % uint32(hi - lo + 1))); }

}  // namespace

const RirozudoPickup::KindRow& RirozudoPickup::GetKindRow(int32 kind) {
    return kRirozudoPickupKinds[(kind >= 0 && kind < kKindCount) ? kind : 0];
}

int32 RirozudoPickup::ReadKind(const tbSpawnPoint* point) {
    const int32 kind = point ? point->GetPropertyInt("TYPE", 0) : 0;
    if (kind < 0 || kind >= kKindCount) {
        tbLog("RirozudoPickup: TYPE %d is not a gem kind (0 to 5); the gem is of kind 0\n", kind);
        return 0;
    }
    return kind;
}

int32 RirozudoPickup::ReadTreasureId(const tbSpawnPoint* point) {
    if (!point || !point->HasProperty("RIROZUDOID")) return -1;
    const int32 id = point->GetPropertyInt("RIROZUDOID", 0);
    if (id < -1 || id >= kTreasureIdCount) {
        tbLog("RirozudoPickup: RIROZUDOID %d lies beyond the %d of a treasure group; the gem has none\n", id,
              kTreasureIdCount);
        return -1;
    }
    return id;
}

RirozudoPickup::RirozudoPickup(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind)
    : Pickup(env, spawnPoint, position), m_treasureNode(this) {
    SetTypeKey(kTypeKey);
    gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    if (screen) screen->GetRegistry(gkEnv::kRegistry_Treasure).PushBack(&m_treasureNode);
    if (kind < 0 || kind > kKindFromSpawn) kind = 0;
    bool taken = false;
    if (spawnPoint) {
        if (kind == kKindFromSpawn) kind = ReadKind(spawnPoint);
        m_rirozudoId = ReadTreasureId(spawnPoint);
        const int32 group = TreasureGroup();
        if (m_rirozudoId >= 0 && group >= 0 && ((g_saveSlot.rRirozudoFlags[group] >> m_rirozudoId) & 1u)) taken = true;
        m_appearTime = spawnPoint->GetPropertyFloat("TIME", 0.0f);
        if (m_appearTime != 0.0f) m_state.SetState(kState_WaitAppear);
        if (spawnPoint->HasProperty("SPARKLEIN")) {
            m_sparkleIn = 1;
            m_appearTime = 0.0f;
            m_state.SetState(kState_WaitAppear);
        }
        if (spawnPoint->HasProperty("SPARKLE_WARNING")) m_sparkleWarning = 1;
        if (spawnPoint->HasProperty("NOGRAV")) m_hasGravity = 0;
    } else if (kind == kKindFromSpawn) {
        kind = 0;
    }
    m_kind = kind;
    m_landSound = true;
    const KindRow& row = GetKindRow(m_kind);
    const tbVector3 half(row.halfX, row.halfY, 0.5f);
    const bool battle = screen && screen->IsModeBattle();
    if (battle) {
        m_collectStyle = kCollect_Gem;
        m_idleStyle = 3;
        Setup(kBattleBundle, "idle", half, -1, true, true);
        m_pickupFlags |= kPickup_FallCap34;
        SetFlag(7);
    } else {
        Setup(kBundle, "gems", half, m_kind, true, true);
    }
    AddAreaDisplacer();
    m_collectSound = row.collectSound;
    m_sparkleCount = row.sparkleCount;
    if (m_kind == 5) m_randomSide = true;
    if (m_kind == 3 && g_sessionManager.IsFlagSet(kFlag_RegionalGem) && m_anim)
        m_anim->PlaySequence("JPN", 1, 0.0f, true);
    if (spawnPoint && spawnPoint->GetPersistMode() == kRirozudoPickupPersistDropped &&
        IsStatePending(kState_Airborne) && g_sessionManager.IsFlagSet(kRirozudoPickupFlag_SlidingDrops)) {
        m_state.SetState(kState_Sliding);
    }
    if (g_sessionManager.IsFlagSet(kRirozudoPickupFlag_NoGems) && spawnPoint) {
        spawnPoint->SetPersistMode(1);
        taken = true;
    }
    if (taken) SetFlag(kFlag_DestroyPending);
}

RirozudoPickup::~RirozudoPickup() { m_treasureNode.Unlink(); }

int32 RirozudoPickup::TreasureGroup() const { return GetTreasureGroup(GetEnv()); }

int32 RirozudoPickup::GetTreasureGroup(tbEnv* env) {
    const gkEnv* screen = PickupUtil::GetGameplayScreen(env);
    const int32 group = screen ? screen->GetRirozudoGroup() : 0;
    constexpr int32 kGroups = int32(sizeof(g_saveSlot.rRirozudoFlags) / sizeof(g_saveSlot.rRirozudoFlags[0]));
    return (group >= 0 && group < kGroups) ? group : -1;
}

bool RirozudoPickup::ApplyTo(Player* collector) {
    if (!collector) return false;
    const gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (screen && screen->IsModeBattle()) {
        collector->AddMoney(1, false, false, false, false, tbVector3(), this);
        return true;
    }
    collector->AddMoney(GetValue(), false, false, false, false, tbVector3(), this);
    const int32 group = TreasureGroup();
    if (m_rirozudoId >= 0 && group >= 0) g_saveSlot.rRirozudoFlags[group] |= 1u << m_rirozudoId;
    return true;
}

void RirozudoPickup::SetSparkleIn(bool on) {
    m_sparkleIn = on ? 1 : 0;
    if (on) {
        m_appearTime = 0.0f;
        m_state.SetState(kState_WaitAppear);
    }
}

void RirozudoPickup::Disappear() {
    if (PickupUtil::IsBattleScreen(GetEnv()) && m_state.GetState() != kState_Drifting) {
        Relaunch();
        return;
    }
    Pickup::Disappear();
}

void RirozudoPickup::Relaunch() {
    if (m_state.GetState() == kState_Drifting) return;
    const f32 x = f32(3 * int32(tbRandom::Next() % 3)) - 3.0f;
    tbVector3 v(x + f32(int32(tbRandom::Next() % 3) - 1), 23.0f + tbRandom::Range(0.0f, 8.0f), 0.0f);
    if (tbGameFlow::GetState() == GAMESTATE_BATTLE_TOWER3 && BattleDrift::GetStageScroll(GetEnv()).y > 0.0f) {
        v.y += 10.0f + RandomWhole(0, 2);
    }
    if (g_sessionManager.IsFlagSet(kRirozudoPickupFlag_FixedDrops)) v = tbVector3(x, 24.0f, 0.0f);
    Launch(v);
    LaunchDrifting(v);
}

void RirozudoPickup::Appear() {
    auto* sparkle = new SparkleEffect(GetEnv(), GetPosition(), 3, tbVector3(1.0f, 1.0f, 1.0f), -1.0f);
    AddComponent(sparkle, true);
    PickupUtil::PlaySound(m_sound, kSound_Appear);
    PickupUtil::PlaySound(m_sound, kSound_AppearLand);
    if (m_pPhysics) {
        m_pPhysics->SetPosition(GetPosition());
        m_pPhysics->SetLinearVelocity(tbVector3());
        m_pPhysics->SetGravityScale(m_hasGravity ? kGravity : 0.0f);
        m_pPhysics->SetCollisionFilter(0, kAppearMask);
    }
    SetVisible(true);
    m_timed = true;
    m_state.SetState(kState_Resting);
}

void RirozudoPickup::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_WaitAppear:
            SetVisible(false);
            SetFilter(0, 0);
            SetGravity(0.0f);
            break;
        case kState_Warning:
            PickupUtil::PlaySound(m_sound, kSound_Warning);
            DebrisEffect::SpawnBurst(GetEnv(), GetPosition() + tbVector3(0.0f, 0.8f, 0.0f));
            break;
        case kState_Wrapped:
            SetVisible(false);
            SetGravity(0.0f);
            StopBody();
            m_collectDelay = 0.1f;
            break;
        case kState_Drifting:
            if (IsVersusGem() && !m_displacer) {
                if (m_anim && tbFileReader::IsAvailable(kDriftBundle)) {
                    m_anim->SetAnimResource(kDriftBundle);
                    m_anim->PlaySequence("idle", -1, 1.0f, true);
                    m_shownPhase = -1;
                }
                m_displacer = FindComponent<AreaDisplacerComponent>();
                if (!m_displacer && m_pPhysics) {
                    AddAreaDisplacer();
                    m_displacer = FindComponent<AreaDisplacerComponent>();
                }
            }
            Pickup::OnEnterState();
            break;
        default: Pickup::OnEnterState(); break;
    }
}

void RirozudoPickup::OnExitState() {
    if (m_state.GetPreviousState() == kState_WaitAppear && !m_sparkleIn && !m_sparkleWarning) {
        // A gem that should have appeared earlier starts part-way through its timeout.
        const gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
        const f32 behind = screen ? screen->GetTime() - m_appearTime : 0.0f;
        m_state.SetTimeInState(behind > 0.0f ? behind : 0.0f);
        return;
    }
    Pickup::OnExitState();
}

void RirozudoPickup::UpdateState() {
    const int32 s = m_state.GetState();
    if (s == kState_WaitAppear) {
        const gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
        const f32 now = screen ? screen->GetTime() : 0.0f;
        if (!m_sparkleIn && now < m_appearTime) return;
        if (m_sparkleWarning) {
            m_state.SetState(kState_Warning);
        } else {
            Appear();
        }
        return;
    }
    if (s == kState_Warning) {
        const f32 t = m_state.GetTimeInState();
        if (t >= m_warningTime - 0.2f) {
            SetDepth(kCollectDepth);
            SetVisible(!(m_anim && m_anim->IsVisible()));
        }
        if (t >= m_warningTime) {
            DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
            Appear();
        }
        return;
    }
    if (s == kState_Wrapped) {
        if (m_state.GetTimeInState() >= kWrapHideTime) {
            SetGravity(kGravity);
            SetVisible(true);
            m_state.SetState(kState_Airborne);
        }
        return;
    }
    if (IsVersusGem() && UpdateVersus(s)) return;
    Pickup::UpdateState();
}

void RirozudoPickup::OnCollision(const tbCollisionContact& contact) {
    if (m_battleSensor && (contact.otherShape.GetCategoryBits() & kBattleSensorMask) && GetState() != kState_Drifting) {
        Relaunch();
        return;
    }
    Pickup::OnCollision(contact);
}

void RirozudoPickup::OnWrapped(const tbVector3& offset) {
    if (offset.y <= 0.0f || GetState() == kState_Wrapped || IsStatePending(kState_Wrapped)) return;
    ShowWrapEffects();
    if (m_pPhysics) {
        tbVector3 v = m_pPhysics->GetLinearVelocity();
        v.y = 0.0f;
        m_pPhysics->SetLinearVelocity(v);
    }
    PickupUtil::PlaySound(m_sound, kSound_Wrap);
    m_state.SetState(kState_Wrapped);
}

void RirozudoPickup::ShowWrapEffects() {
    tbEnv* env = GetEnv();
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (!camera) return;
    tbShape view;
    camera->GetViewBounds(view);
    const bool cropped = tbRenderDevice::Exists() && tbRenderDevice::GetInstance()->IsCroppedHeight();
    const f32 lift = cropped ? kWrapIntroLiftCropped : kWrapIntroLift;
    const tbVector3 at = GetPosition();
    ScreenWrapEffect::Def def;
    def.x = at.x;
    def.z = at.z;
    def.outroY = view.GetMin().y;
    def.introY = view.GetMax().y + lift;
    ScreenWrapEffect::Show(env, def);
}

// Versus battles.
bool RirozudoPickup::IsVersusGem() const {
    return IsBattle() && tbGameFlow::GetState() != GAMESTATE_BATTLE_STORY_OUTRO;
}

bool RirozudoPickup::UpdateVersus(int32 state) {
    const gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    const gkEnvBattle* battle = screen ? screen->GetBattleManager() : nullptr;
    const bool finalPhase = battle && battle->IsFinalPhase();
    const f32 dt = m_state.GetDeltaTime();
    m_battleFlashTimer = std::fmax(0.0f, m_battleFlashTimer - (finalPhase ? kFinalPhaseFlashRate : 1.0f) * dt);
    ShowBattlePhase(finalPhase);
    const bool resting = state == kState_Resting || state == kState_Airborne;
    if (resting && !m_battleSensor) CreateBattleSensor();
    if (m_battleSensor) m_battleSensor->SetPosition(GetPosition());
    if ((state == kState_Resting || state == kState_Drifting) && battle && !battle->IsMatchRunning()) {
        m_state.SetState(kState_Collected);
        return true;
    }
    if (state == kState_Drifting) {
        // The floating drift of the base sets the vertical speed each frame: the pushes come
        // after it, or an escape downward would never be felt.
        if (TakeByCelebration()) return true;
        Pickup::UpdateState();
        if (GetState() == kState_Drifting && !m_state.IsStatePending()) UpdateVersusDrift();
        return true;
    }
    if (resting) PushRestingFromTrailingEdge();
    return false;
}

void RirozudoPickup::ShowBattlePhase(bool finalPhase) {
    const int8 phase = finalPhase ? 1 : 0;
    if (!m_anim || phase == m_shownPhase) return;
    m_shownPhase = phase;
    const char* sequence = finalPhase ? "last" : "idle";
    if (m_anim->CanPlaySequence(sequence)) m_anim->PlaySequence(sequence, -1, 1.0f, true);
    if (PaletteManager::Exists()) {
        m_anim->SetOverridePalette(
            PaletteManager::GetInstance()->GetPalette(finalPhase ? kPalette_BattleLast : kPalette_Battle, true));
    }
}

void RirozudoPickup::CreateBattleSensor() {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world || !m_pPhysics) return;
    m_battleSensor =
        tbPhysicsUtils::CreateBoxComponent(GetPosition(), m_pPhysics->GetHalfExtents(), world, intptr_t(this), false);
    if (!m_battleSensor) return;
    m_battleSensor->SetCollisionFilter(0, kBattleSensorMask);
    m_battleSensor->SetContactListener(this);
    AddComponent(m_battleSensor, true);
}

bool RirozudoPickup::TakeByCelebration() {
    if (m_collectDelay <= 0.0f && !PlayerUtil::IsCoop()) return false;
    Player* taker = BattleDrift::FindCelebratingTaker(this);
    if (!taker) return false;
    m_collector.Set(taker);
    m_state.SetState(kState_Collected);
    return true;
}

void RirozudoPickup::UpdateVersusDrift() {
    if (!m_pPhysics) return;
    if (m_battleBrake == 0.0f && m_displacer && m_displacer->GetLastPush().x != 0.0f) {
        m_battleBrake = tbRandom::Range(2.0f, 5.0f);
    }
    BattleDrift::ApplyCoopBrake(m_pPhysics, m_battleBrake, m_state.GetTimeInState(), m_state.GetDeltaTime());
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    const f32 scroll = BattleDrift::GetStageScroll(GetEnv()).x;
    const f32 vx = m_pPhysics->GetLinearVelocity().x;
    if (scroll == 0.0f) {
        // Nothing carries a gem back down from the top of a still view.
        if (camera && camera->IsAboveView(at.y, -2.0f, 1.0f, false)) {
            m_battleDriftSign = -1.0f;
            m_velocity.y = BattleDrift::EscapeSpeed(m_battleDriftSign);
            m_pPhysics->SetVelocityY(m_velocity.y);
        }
        return;
    }
    if (!BattleDrift::IsAtTrailingEdge(camera, at.x, vx, scroll, false)) return;
    m_pPhysics->SetVelocityX(BattleDrift::TrailingPushSpeed(vx, scroll));
    m_battleBrake = tbRandom::Range(4.0f, 7.0f);
    if (BattleDrift::IsPinned(m_pPhysics, scroll)) {
        m_velocity.y = BattleDrift::EscapeSpeed(BattleDrift::EscapeSign(m_battleDriftSign, camera, at.y, m_pPhysics));
        m_pPhysics->SetVelocityY(m_velocity.y);
    }
}

void RirozudoPickup::PushRestingFromTrailingEdge() {
    if (!m_pPhysics) return;
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 scroll = BattleDrift::GetStageScroll(GetEnv()).x;
    const tbVector3 at = GetPosition();
    if (!BattleDrift::IsAtTrailingEdge(camera, at.x, m_pPhysics->GetLinearVelocity().x, scroll, true)) return;
    m_pPhysics->SetVelocityX(scroll);
    if (!BattleDrift::IsPinned(m_pPhysics, scroll)) return;
    Relaunch();
    BattleDrift::EscapeSign(m_battleDriftSign, camera, at.y, m_pPhysics);
}

// Money spawning.
uint32 RirozudoPickup::AdjustFlags(uint32 flags) {
    if (g_sessionManager.IsFlagSet(kRirozudoPickupFlag_SlidingDrops)) flags |= kSpawn_Slide;
    if (g_sessionManager.IsFlagSet(kRirozudoPickupFlag_FixedDrops)) flags |= kSpawn_FixedThrow;
    return flags;
}

RirozudoPickup* RirozudoPickup::DropMoney(tbEnv* env, const GemDropDef& drop) {
    if (!env) return nullptr;
    const uint32 flags = AdjustFlags(drop.flags);
    const int32 playerIndex = drop.playerIndex;
    uint32 amount = drop.amount;
    int32 team = -1;
    // The dropper's team, looked up among the fighters on the screen: a computer slot is no
    // session player.
    if (playerIndex >= 0 && PickupUtil::IsBattleScreen(env)) {
        if (gkEnvPlayer* fighter = PickupUtil::FindActivePlayer(playerIndex))
            team = static_cast<Player*>(fighter)->GetTeam();
    }
    RirozudoPickup* last = nullptr;
    for (int32 kind = (flags & kSpawn_Bubble) ? 4 : 5; kind >= 0 && amount > 0; --kind) {
        const uint32 value = uint32(kRirozudoPickupKinds[kind].value);
        for (uint32 n = amount / value; n > 0; --n) {
            if (RirozudoPickup* gem = SpawnGem(env, kind, drop.position, drop.xScale, flags, drop.velocity)) {
                gem->SetTeam(team);
                last = gem;
            }
        }
        amount %= value;
    }
    return last;
}

RirozudoPickup* RirozudoPickup::SpawnGem(tbEnv* env, int32 kind, const tbVector3& position, f32 xScale, uint32 flags,
                                         const tbVector3& velocityOverride) {
    if (!env) return nullptr;
    auto* gem = new RirozudoPickup(env, nullptr, position, kind);
    env->AddActor(gem);
    if (!gem->GetPhysics()) return gem;
    if (flags & kSpawn_Hover) gem->HoldBobbing();
    tbVector3 v;
    if (flags & kSpawn_Bubble) {
        if (velocityOverride != tbVector3()) {
            v = velocityOverride;
        } else {
            v.x = xScale != 0.0f ? xScale * f32(1 + int32(tbRandom::Next() % 2)) : RandomWhole(-5, 4);
            v.y = 16.0f + RandomWhole(0, 11);
            if (flags & kSpawn_ShortBubble) {
                v.x *= 0.5f;
                v.y = 8.0f + RandomWhole(0, 11);
            }
            if (flags & kSpawn_LowBubble) v.y = 4.0f + RandomWhole(0, 11);
        }
        if (flags & kSpawn_HandAfterLanding) {
            gem->GiveToAndLand(tbVector3(v.x, 16.0f + RandomWhole(0, 7), 0.0f), 0);
        } else if (flags & kSpawn_HandToFirst) {
            gem->GiveTo(tbVector3(v.x, 8.0f + RandomWhole(0, 7), 0.0f), 0);
        } else {
            gem->LaunchInBubble(v);
        }
    } else {
        const f32 spread = 1.5f + tbRandom::Range(0.0f, 6.0f);
        if (velocityOverride != tbVector3()) {
            v = tbVector3(spread * xScale + velocityOverride.x, velocityOverride.y, velocityOverride.z);
        } else {
            v = tbVector3(xScale != 0.0f ? spread * xScale : RandomWhole(-5, 4), 20.0f + RandomWhole(0, 7), 0.0f);
            if (flags & kSpawn_FixedThrow) v = tbVector3(2.0f * xScale, 24.0f, 0.0f);
        }
        if (flags & kSpawn_HandAfterLanding) {
            gem->GiveToAndLand(tbVector3(v.x, 16.0f + RandomWhole(0, 7), 0.0f), 0);
        } else if (flags & kSpawn_HandToFirst) {
            gem->GiveTo(tbVector3(v.x, 8.0f + RandomWhole(0, 7), 0.0f), 0);
        } else if (flags & kSpawn_Slide) {
            gem->LaunchSliding(v);
        } else {
            gem->Launch(v);
        }
    }
    if (flags & kSpawn_Untimed) gem->SetTimed(false);
    return gem;
}

void RirozudoPickup::SpawnGemRing(tbEnv* env, const tbVector3& position, int32 kind, uint32 amount, uint32 flags) {
    if (!env) return;
    const uint32 value = uint32(GetKindRow(kind).value);
    const int32 n = int32(amount / value);
    const tbVector3 centre(position.x, position.y + 0.2f, position.z);
    for (int32 i = 0; i < n; ++i) {
        const f32 angle = f32(i) * 2.0f * kPi / f32(n);
        const tbVector3 at = centre + tbVector3(std::cos(angle) * 0.8f, std::sin(angle) * 0.8f, 0.0f);
        auto* gem = new RirozudoPickup(env, nullptr, at, kind);
        env->AddActor(gem);
        if (flags & kSpawn_Bubble) {
            const f32 c = std::cos(angle);
            const f32 vx = std::fabs(c) <= 0.1f ? (i < n / 2 ? 0.75f : -0.75f) : c;
            if (gem->GetPhysics()) gem->LaunchInBubble(tbVector3(vx, 24.0f, 0.0f));
        } else {
            gem->LaunchInRing(centre, i, n);
        }
        if (flags & kSpawn_Untimed) gem->SetTimed(false);
    }
}

int32 RirozudoPickup::DropRandomGem(tbEnv* env, const tbVector3& position, const RandomGemDef& def) {
    if (!env) return 0;
    const uint32 flags = AdjustFlags(def.flags);
    int32 kinds;
    if (flags & kSpawn_RandomRange) {
        static constexpr int32 kRange[] = {3, 5, 4, 6, 6};
        kinds = kRange[tbRandom::Next() % 5];
    } else {
        static constexpr int32 kRange[] = {2, 4, 3, 5};
        kinds = kRange[(def.richness > 3 ? 1 : 0) + int32(tbRandom::Next() % 3)];
    }
    int32 kind = -1;
    for (int32 k = kinds - 1; k >= 0; --k) {
        if (uint32(kRirozudoPickupKinds[k].value) <= def.amount) {
            kind = k;
            break;
        }
    }
    if (kind < 0) return 0;
    auto* gem = new RirozudoPickup(env, nullptr, position, kind);
    env->AddActor(gem);
    const tbVector3 v((4.05f + tbRandom::Range(0.0f, 3.95f)) * def.xScale, 27.0f + RandomWhole(0, 2), 0.0f);
    if (gem->GetPhysics()) {
        if (flags & kSpawn_Slide) {
            gem->LaunchSliding(v, true);
        } else {
            gem->Launch(v, true);
        }
    }
    gem->SetCollectDelay(def.collectDelay);
    return kRirozudoPickupKinds[kind].value;
}

void RirozudoPickup::DropMoneyHook(tbEnv* env, const tbVector3& position, int32 amount) {
    if (amount <= 0) return;
    DropMoney(env, GemDropDef(position, uint32(amount)));
}

int32 RirozudoPickup::SpawnPayoutGem(tbEnv* env, const tbVector3& position, const PayoutGemDef& def) {
    constexpr int32 kBigCaps[] = {10, 50, 20, 200};
    constexpr int32 kCaps[] = {20, 10, 50};
    constexpr int32 kSmallCaps[] = {5, 20, 10};
    constexpr int32 kLargeSizeClass = 4;
    if (!env || def.amountLeft <= 0) return 0;
    const uint32 roll = tbRandom::Next();
    int32 cap;
    if (def.bigMoney) {
        cap = kBigCaps[roll % 4];
    } else {
        cap = def.sizeClass < kLargeSizeClass ? kSmallCaps[roll % 3] : kCaps[roll % 3];
    }
    if (cap > def.amountLeft) cap = def.amountLeft;
    int32 kind = kKindCount - 1;
    while (kind > 0 && kRirozudoPickupKinds[kind].value > cap) --kind;
    const tbVector3 velocity(def.side * (2.0f + RandomWhole(0, 3)) * def.speed, (16.0f + RandomWhole(0, 5)) * def.speed,
                             0.0f);
    if (!SpawnGem(env, kind, position, 0.0f, 0, velocity)) return 0;
    return kRirozudoPickupKinds[kind].value;
}
