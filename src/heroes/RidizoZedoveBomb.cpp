#include "heroes/RidizoZedoveBomb.h"

#include <new>

#include "heroes/FishingBomb.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/Explosion.h"
#include "effects/ExplosionChain.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/SpakEffect.h"
#include "enemies/Projectile.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveTracer.h"
#include "heroes/StickyFuseEffect.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbCollisionContact.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

namespace {

constexpr f32 kRidizoZedoveBombFrame = 1.0f / 60.0f;

constexpr const char* kKindBundles[] = {"playerDevove/bombCases.anb", "playerDevove/bigBomb.anb",
                                        "playerDevove/smokeBubble.anb", "playerDevove/fishingBomb.anb",
                                        "objects/serumUltimus.anb"};
constexpr const char* kCasingSequences[RidizoZedoveBomb::kComponentCount] = {"bounce", "float", "lob",
                                                                             "orbit",  "drop",  "wire"};
constexpr const char* kDropBundle = "playerDevove/bombDrop.anb";
constexpr const char* kRidizoZedoveBombSparklerBundle = "playerDevove/sparkler.anb";
constexpr const char* kRidizoZedoveBombBubbleBundle = "effects/bubbleBurst.anb";
constexpr int32 kRidizoZedoveBombPoofEffect = 0;

/// Fuse seconds by casing, for the standard, long and quick fuses (sticky burns as quick).
constexpr f32 kFuseSeconds[RidizoZedoveBomb::kComponentCount][3] = {
    {0.8667f, 1.45f, 0.6f}, {0.85f, 1.2f, 0.55f},  {0.8f, 1.2f, 0.4f},
    {3.2f, 4.8f, 1.6f},     {1.12f, 1.68f, 0.56f}, {1.7f, 3.0f, 0.4f},
};
constexpr f32 kSerumFuse = 30.0f;
constexpr f32 kSmokeFuse = 0.6333f;
constexpr f32 kSmokeFuseQuick = 1.0f / 6.0f;
constexpr f32 kFishingFuse = 4.0f;

constexpr f32 kCasingGravity[RidizoZedoveBomb::kComponentCount] = {-80.0f, 35.0f, -60.0f, 0.0f, -80.0f, 0.0f};
/// The big bomb, the fishing bomb and the serum fall as a bounce casing does.
constexpr f32 kSpecialBombGravity = -80.0f;
constexpr f32 kWireSparkInterval = 0.2f, kFloatSparkInterval = 1.0f / 6.0f;
constexpr f32 kFloatGravityFast = 54.0f, kFloatDragFast = 5.0f, kFloatDrag = 14.0f, kFloatFastThrow = -10.0f;
constexpr int32 kCasingSounds[RidizoZedoveBomb::kComponentCount] = {-1, 552, 554, 567, -1, 550};

// Palettes: the default of the special bombs, then one per powder.
constexpr int32 kPaletteDefault = 279;
constexpr int32 kPalettePowderFirst = 280;

constexpr uint32 kRidizoZedoveBombPriority = 5;
/// The save's count of bombs thrown.
constexpr int32 kRidizoZedoveBombStat_Thrown = 8;
/// The versus team bits (of kCombatMask_Teams) of the first and second player.
constexpr uint32 kRidizoZedoveBombTeam_PlayerOne = 0x40, kRidizoZedoveBombTeam_PlayerTwo = 0x80;
constexpr f32 kOrbitDepth = -5.5f;
constexpr f32 kHostileDepth = 2.7f;
constexpr f32 kFallbackHalf = 0.4f;

constexpr AttackDef kFlightAttack = {1.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 19, 0.5f, 0.5f, 0xA0, nullptr, 0.0f};
constexpr AttackDef kStuckAttack = {0.0f, 0.0f, {0.0f, 0.0f, 0.0f}, 0, 0, 0.0f, 1.0f, 0x20, nullptr, 0.0f};

// Modifier flags of the session.
constexpr int32 kFlag_QuickSmoke = 180;
constexpr int32 kFlag_FastFish = 184;
constexpr int32 kFlag_WideCross = 175;
constexpr int32 kFlag_RingBlock = 216;
constexpr int32 kRidizoZedoveBombFlag_ExplosionsHitPlayers = 217;
constexpr int32 kFlag_DoubleScale = 220;
constexpr int32 kFlag_QuadScale = 221;

// Sounds.
constexpr int32 kSound_Stick = 581;
constexpr int32 kSound_Launch = 580;
constexpr int32 kSound_FishRun = 551;
constexpr int32 kSound_FloatPop = 553;
constexpr int32 kSound_Blast = 294;
constexpr int32 kSound_Cluster = 558;
constexpr int32 kSound_Tracer = 587;
constexpr int32 kSound_TracerPair = 455;
constexpr int32 kSound_BigFirst = 200;
constexpr int32 kSound_Smoke = 576;
constexpr int32 kSound_Volley = 578;
constexpr int32 kSound_VolleyForced = 579;

// Explosion types.
constexpr int32 kExplosion_Black = 8;
constexpr int32 kExplosion_Cascade = 9;
constexpr int32 kExplosion_Cluster = 13;
constexpr int32 kExplosion_Cross = 15;
constexpr int32 kExplosion_Sparkler = 16;
constexpr int32 kExplosion_Piece = 31;
constexpr int32 kExplosion_PieceBlack = 32;

/// Burst-state lifetime by powder.
constexpr f32 kBurstLifetime[RidizoZedoveBomb::kComponentCount] = {0.2f, 3.0f, 0.8667f, 0.6667f, 0.15f, 0.2f};

enum Pattern : int32 { kPattern_Cross = 0, kPattern_Smoke = 1, kPattern_Column = 2 };
struct SpecialBurst {
    int32 firstSound, secondSound;
    f32 shake, shakeSeconds;
    int32 pattern;
};
constexpr SpecialBurst kSpecialBursts[] = {
    {0, 0, 0.0f, 0.0f, 0},
    {kSound_BigFirst, kSound_Blast, 2.0f, 0.1f, kPattern_Cross},
    {kSound_Smoke, -1, 2.5f, 0.2f, kPattern_Smoke},
    {kSound_Blast, -1, 3.0f, 0.4f, kPattern_Column},
    {kSound_BigFirst, -1, 10.0f, -1.0f, kPattern_Cross},
};

constexpr int32 kChainSearch = 5;

/// The village state whose cauldron swallows a bomb dropped into it.
constexpr int32 kCauldronState = 349;
constexpr f32 kCauldronReach = 1.2f;
constexpr const char* kCauldronBundle = "levels/tilesets_v2/only_village/animatedTiles/vudiCauldron.anb";

bool IsFlag(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

f32 SignOr(f32 x, f32 fallback) { return x < 0.0f ? -1.0f : (x > 0.0f ? 1.0f : fallback); }

int32 TypeOf(const CombatCore* core) {
    const tbActor* owner = core ? core->GetOwnerEntity() : nullptr;
    return owner ? owner->GetTypeKey() : -1;
}

}  // namespace

// --- Construction ----------------------------------------------------------------------------------

RidizoZedoveBomb::RidizoZedoveBomb(tbEnv* env, const Throw& toss, int32 kind, bool countsStatistic)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    m_kind = kind < kKind_Assembled || kind > kKind_Serum ? kKind_Assembled : kind;
    m_countsStatistic = countsStatistic ? 1 : 0;
    Setup(nullptr, toss.fallback, toss.velocity, toss.playerIndex);
}

RidizoZedoveBomb::RidizoZedoveBomb(tbEnv* env, const Throw& toss, const Recipe& recipe, bool thrownInAir)
    : tbActor(env, nullptr), m_state(this), m_combat(this) {
    // Component indices come from the save slot's equipment: anything else takes the first.
    auto clamp = [](int32 i) { return i < 0 || i >= kComponentCount ? 0 : i; };
    m_casing = clamp(recipe.casing);
    m_fuse = clamp(recipe.fuse);
    m_powder = clamp(recipe.powder);
    m_thrownInAir = thrownInAir ? 1 : 0;
    m_countsStatistic = 1;
    Setup(nullptr, toss.fallback, toss.velocity, toss.playerIndex);
}

RidizoZedoveBomb::~RidizoZedoveBomb() {
    delete m_sticky;
    delete m_paletteFlash;
    RemoveComponent(&m_state);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_flash);
}

f32 RidizoZedoveBomb::GetFuseSeconds(int32 casing, int32 fuse) {
    if (casing < 0 || casing >= kComponentCount) return 0.0f;
    switch (fuse) {
        case kFuse_Standard: return kFuseSeconds[casing][0];
        case kFuse_Long: return kFuseSeconds[casing][1];
        case kFuse_Quick:
        case kFuse_Sticky: return kFuseSeconds[casing][2];
        default: return 0.0f;
    }
}

void RidizoZedoveBomb::Setup(tbSpawnPoint* spawnPoint, const tbVector3& fallback, const tbVector3& velocity,
                             int32 playerIndex) {
    m_throwVelocity = m_initialVelocity = velocity;
    m_targetPoint = fallback;
    if (m_countsStatistic) ++SaveManager::GetSaveSlot().rStats[kRidizoZedoveBombStat_Thrown];
    SetTypeKey(kTypeKey);
    SetupPicture();
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    SetupBody(world, spawnPoint ? spawnPoint->GetPosition() : fallback, velocity);
    SetupFall(velocity);
    SetupParts(world);

    // A bomb thrown into a wall tries its fallback point, and bursts where it is without one.
    m_state.SetState(kState_Flight);
    if (OverlapsLevel(GetPosition())) {
        if (!OverlapsLevel(fallback)) {
            SetPosition(fallback);
            if (m_body) m_body->SetPosition(fallback);
        } else {
            m_state.SetState(kState_Burst);
        }
    }
    SetupCombat(playerIndex, velocity);
    SetupFuse();
}

// The kind's bundle, the casing's sequence and the powder's palette.
void RidizoZedoveBomb::SetupPicture() {
    const bool assembled = m_kind == kKind_Assembled;
    m_anim = new tbAnimComponent(&passWorld);
    m_anim->SetAnimResource(kKindBundles[m_kind]);
    m_anim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    int32 palette = kPaletteDefault;
    if (assembled) {
        m_anim->PlaySequence(kCasingSequences[m_casing], -1, 1.0f, false);
        palette = kPalettePowderFirst + m_powder;
    } else {
        m_anim->PlaySequence(m_kind == kKind_Serum ? "purified" : "idle", -1, 1.0f, false);
    }
    if (PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette = PaletteManager::GetInstance()->GetPalette(palette, true);
    const bool aroundOwner = assembled && (m_casing == kCasing_Orbit || m_casing == kCasing_Wire);
    m_anim->SetOffset(tbVector3(0.0f, 0.0f, aroundOwner ? kOrbitDepth : kReferenceDepth));
    m_anim->SetVisible(false);
    AddComponent(m_anim, true);
}

// The body from the bundle's collision box, else a small box of our own. Smoke, the orbit and a
// wire without an impact fuse pass through the level.
void RidizoZedoveBomb::SetupBody(tbPhysicsWorldComponent* world, const tbVector3& start, const tbVector3& velocity) {
    m_halfExtents = tbVector3(kFallbackHalf, kFallbackHalf, 1.0f);
    if (world) {
        if (m_anim->HasNode("world_collision")) {
            m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(world, this,
                                                                  tbAnimShapeBodyDef(start, m_anim, "world_collision")
                                                                      .Priority(kRidizoZedoveBombPriority)
                                                                      .HalfExtentsOut(&m_halfExtents));
        }
        if (!m_body) {
            tbLog("RidizoZedoveBomb: \"%s\" has no \"world_collision\" box; the bomb takes a box of %.1f\n",
                  kKindBundles[m_kind], kFallbackHalf);
            const tbVector3 bottom(start.x, start.y - m_halfExtents.y, start.z);
            m_body = tbPhysicsUtils::CreateCharacterBody(
                world, this, tbCharacterBodyDef(bottom, m_halfExtents).Priority(kRidizoZedoveBombPriority));
        }
    }
    SetPosition(start);
    if (!m_body) return;
    AttachPhysicsComponent(m_body, true);
    m_body->SetContactListener(this);
    m_body->SetUserIndex(reinterpret_cast<intptr_t>(this));
    m_body->SetVelocity(velocity);
    m_body->m_stopOnLanding = 0;
    const bool assembled = m_kind == kKind_Assembled;
    uint32 mask = kLevelMask;
    if (m_kind == kKind_Smoke || (assembled && m_casing == kCasing_Orbit) ||
        (assembled && m_casing == kCasing_Wire && m_fuse != kFuse_Impact)) {
        mask = 0;
    }
    m_body->SetCollisionFilter(0, mask);
}

// Smoke hangs in the air; a float casing rises, and a hard throw rises faster and brakes less.
void RidizoZedoveBomb::SetupFall(const tbVector3& velocity) {
    const bool assembled = m_kind == kKind_Assembled;
    if (m_kind == kKind_Smoke)
        SetGravity(0.0f);
    else if (!assembled)
        SetGravity(kSpecialBombGravity);
    else if (m_casing == kCasing_Float) {
        const bool fast = velocity.y < kFloatFastThrow;
        SetGravity(fast ? kFloatGravityFast : kCasingGravity[kCasing_Float]);
        if (m_body) m_body->m_acceleration.x = -SignOr(velocity.x, 1.0f) * (fast ? kFloatDragFast : kFloatDrag);
    } else {
        SetGravity(kCasingGravity[m_casing]);
    }
    if (assembled && m_casing == kCasing_Wire) m_wireFirstPass = 1;
}

// The hazard sensor, the flash, the states, the combat core and the sound.
void RidizoZedoveBomb::SetupParts(tbPhysicsWorldComponent* world) {
    if (world) {
        m_sensor = tbPhysicsUtils::CreateBoxComponent(GetPosition(), m_halfExtents, world,
                                                      reinterpret_cast<intptr_t>(this), false);
        if (m_sensor) {
            m_sensor->SetCollisionFilter(0, kPhysCategory_Kill | kPhysCategory_Hazard);
            m_sensor->SetContactListener(this);
            AddComponent(m_sensor, true);
        }
    }
    m_flash.SetTargets(this, m_anim);
    AddComponent(&m_flash, false);
    AddComponent(&m_state, false);
    m_combat.Init(GetEnv(), m_anim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

// In versus each player's bomb strikes through the other player's team bit and is struck
// through its owner's; it knocks back the way it was thrown.
void RidizoZedoveBomb::SetupCombat(int32 playerIndex, const tbVector3& velocity) {
    m_combat.GetAttackData().SetPlayerIndex(playerIndex);
    if (playerIndex == 1) {
        m_attackMaskAdd = kRidizoZedoveBombTeam_PlayerOne;
        m_defenseMaskAdd = kRidizoZedoveBombTeam_PlayerTwo;
    } else if (playerIndex == 0) {
        m_attackMaskAdd = kRidizoZedoveBombTeam_PlayerTwo;
        m_defenseMaskAdd = kRidizoZedoveBombTeam_PlayerOne;
    }
    m_combat.SetAttackEnabled(false);
    if (velocity.x < 0.0f) {
        m_anim->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
        m_combat.GetAttackData().SetKnockbackDir(tbVector3(-1.0f, 0.0f, 0.0f));
    } else {
        m_combat.GetAttackData().SetKnockbackDir(tbVector3(1.0f, 0.0f, 0.0f));
    }
    m_combat.SetFollowFacing(false);
}

// The sparks the wire and float casings trail, the fuse of the kind and the casing's throw sound.
void RidizoZedoveBomb::SetupFuse() {
    const bool assembled = m_kind == kKind_Assembled;
    if (assembled && m_casing == kCasing_Wire)
        m_sparkInterval = kWireSparkInterval;
    else if (assembled && m_casing == kCasing_Float)
        m_sparkInterval = kFloatSparkInterval;
    SetCullMode(kCull_OnAreaChange);
    switch (m_kind) {
        case kKind_Assembled: m_fuseTime = GetFuseSeconds(m_casing, m_fuse); break;
        case kKind_Serum: m_fuseTime = kSerumFuse; break;
        case kKind_Smoke: m_fuseTime = IsFlag(kFlag_QuickSmoke) ? kSmokeFuseQuick : kSmokeFuse; break;
        case kKind_Fishing: m_fuseTime = kFishingFuse; break;
        default: m_fuseTime = 0.0f; break;
    }
    if (assembled) LevelObjectUtil::PlaySound(m_sound, kCasingSounds[m_casing]);
}

bool RidizoZedoveBomb::OverlapsLevel(const tbVector3& at) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(at, m_halfExtents.x, m_halfExtents.y, 1.0f), kLevelMask, 0, false, 0);
}

// --- Small operations -------------------------------------------------------------------------------

tbVector3 RidizoZedoveBomb::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

tbVector3 RidizoZedoveBomb::GetAcceleration() const { return m_body ? m_body->m_acceleration : tbVector3(); }

f32 RidizoZedoveBomb::GetGravity() const { return m_body ? m_body->m_acceleration.y : 0.0f; }

f32 RidizoZedoveBomb::GetTimeToBurst() const {
    const f32 left = m_fuseTime - kRidizoZedoveBombFrame;
    return left < 0.4f ? left : 0.4f;
}

void RidizoZedoveBomb::GetFighterThrowPresets(tbVector3* first, tbVector3* second) {
    *first = tbVector3(4.5f, -10.0f, 0.0f);
    *second = tbVector3(5.0f, -10.0f, 0.0f);
}

f32 RidizoZedoveBomb::GetModifierScale() {
    return IsFlag(kFlag_QuadScale) ? 4.0f : (IsFlag(kFlag_DoubleScale) ? 2.0f : 1.0f);
}

int32 RidizoZedoveBomb::GetAttackId() const { return m_combat.GetAttackData().GetId(); }

void RidizoZedoveBomb::SetGravity(f32 gravity) {
    if (m_body) m_body->m_acceleration.y = gravity;
}

void RidizoZedoveBomb::SetVelocityXY(f32 x, f32 y) {
    if (m_body) m_body->SetVelocity(tbVector3(x, y, 0.0f));
}

void RidizoZedoveBomb::SetFilter(uint32 category, uint32 mask) {
    if (m_body) m_body->SetCollisionFilter(category, mask);
}

void RidizoZedoveBomb::SetOrbit(f32 direction, f32 angle) {
    m_orbitDirection = direction;
    m_orbitAngle = angle;
    m_combat.GetAttackData().SetKnockbackDir(tbVector3(-direction, 0.0f, 0.0f));
}

void RidizoZedoveBomb::AddMasks(uint32 attackMask, uint32 defenseMask) {
    m_attackMaskAdd |= attackMask;
    m_defenseMaskAdd |= defenseMask;
}

void RidizoZedoveBomb::SetPlayerMasks() {
    m_combat.AddAttackMask(m_attackMaskAdd);
    m_combat.AddDefenseMask(m_defenseMaskAdd);
}

void RidizoZedoveBomb::RemoteDetonate() {
    const int32 state = m_state.GetState();
    if (state == kState_Flight || state == kState_RemoteRest) m_state.SetState(kState_Burst);
}

void RidizoZedoveBomb::StartArmedFlash() {
    if (m_armedFlash || m_fuse != kFuse_Remote || m_casing == kCasing_Drop) return;
    if (m_powder == kPowder_Cascade && m_state.GetState() == kState_Burst) return;
    m_armedFlash = 1;
    m_paletteFlash = new PaletteFlashComponent(m_anim, kPaletteDefault, kPalettePowderFirst + m_powder, 4);
    m_paletteFlash->PlayPreset(1, true, -1.0f);
}

void RidizoZedoveBomb::Disable() {
    m_anim->SetVisible(false);
    SetFilter(0, 0);
    if (m_body) {
        m_body->SetVelocity(tbVector3());
        m_body->m_acceleration = tbVector3();
    }
    m_combat.SetAttackEnabled(false);
    m_combat.SetDefenseMask(0);
    SetCullMode(kCull_OnAreaChange);
}

bool RidizoZedoveBomb::AbsorbIntoChain() {
    tbActor* chains[kChainSearch] = {};
    const uint32 n = GetEnv()->FindActorsByType(kChainSearch, chains, ExplosionChain::kTypeKey);
    for (uint32 i = 0; i < n; ++i) {
        auto* chain = static_cast<ExplosionChain*>(chains[i]);
        if (chain->IsDestroyPending() || !chain->IsInChainRange(GetPosition())) continue;
        chain->Advance();
        return true;
    }
    return false;
}

// --- Per frame --------------------------------------------------------------------------------------

void RidizoZedoveBomb::Update(float dt) {
    const tbVector3 scale = GetTransform().GetScale();
    const f32 factor = GetModifierScale();
    if (factor != 1.0f) GetTransform().SetScale(scale * factor);
    tbActor::Update(dt);
    if (factor != 1.0f) GetTransform().SetScale(scale);
    if (m_sticky) m_sticky->Update(dt);
    if (m_paletteFlash) m_paletteFlash->Update(dt);
}

void RidizoZedoveBomb::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Flight:
            m_combat.SetMasks(1, 30);
            if (m_hostile) {
                m_combat.SetMasks(0, 1);
                m_combat.SetAttackPlayerIndex(-1);
                if (m_fuse == kFuse_Standard) {
                    const tbVector3& o = m_anim->GetOffset();
                    m_anim->SetOffset(tbVector3(o.x, o.y, kHostileDepth));
                }
            } else {
                SetPlayerMasks();
            }
            {
                const tbVector3 knockback = m_combat.GetAttackData().GetKnockbackDir();
                m_combat.SetAttack(kFlightAttack);
                m_combat.GetAttackData().SetKnockbackDir(knockback);
                m_combat.GetAttackData().SetAttacker(this);
            }
            m_combat.SetAttackEnabled(true);
            break;
        case kState_Batted:
            m_combat.SetMasks(1, 28u + (m_hitsPlayers ? 1u : 0u));
            SetPlayerMasks();
            m_batted = 1;
            SetGravity(-80.0f);
            SetFilter(0, kLevelMask);
            SetCullMode(kCull_OutsideActive);
            break;
        case kState_Burst: EnterBurst(); break;
        case kState_Stuck: {
            LevelObjectUtil::PlaySound(m_sound, kSound_Stick);
            if (m_body) {
                m_body->SetVelocity(tbVector3());
                m_body->m_acceleration = tbVector3();
            }
            SetFilter(0, 0);
            m_anim->SetSpeed(0.25f);
            m_sparkInterval = 0.0f;
            m_targetPoint = GetPosition();
            const int32 player = m_combat.GetAttackPlayerIndex();
            m_combat.SetAttack(kStuckAttack);
            m_combat.SetAttackPlayerIndex(player);
            m_combat.AddAttackMask(1);
            m_combat.SetAttackShapeCount(2);
            if (m_casing == kCasing_Drop && m_kind == kKind_Assembled)
                m_anim->PlaySequence("dropStick", -1, 1.0f, true);
            delete m_sticky;
            m_sticky = new StickyFuseEffect(&GetTransform());
            const f32 depth = m_anim->GetOffset().z;
            m_sticky->SetDepth(depth > 0.0f ? depth : -5.0f, 0);
            break;
        }
        case kState_FlyToPoint:
        case kState_Homing: {
            LevelObjectUtil::PlaySound(m_sound, kSound_Launch);
            const int32 player = m_combat.GetAttackPlayerIndex();
            m_combat.SetAttack(kStuckAttack);
            m_combat.SetAttackPlayerIndex(player);
            m_combat.SetDefenseMask(0);
            m_combat.SetAttackShapeCount(1);
            m_anim->SetSpeed(1.5f);
            SetFilter(0, 0);
            if (m_sticky) m_sticky->Close();
            break;
        }
        case kState_RemoteRest:
            if (m_body) m_body->SetVelocity(tbVector3());
            SetFilter(0, 0);
            m_combat.SetDefenseMask(0);
            m_combat.SetAttackEnabled(false);
            m_anim->SetSpeed(0.0f);
            m_sparkInterval = 0.0f;
            break;
        case kState_FishRun:
            if (m_body) m_body->SetVelocity(tbVector3());
            if (m_state.GetPreviousState() != kState_FishHop) LevelObjectUtil::PlaySound(m_sound, kSound_FishRun);
            break;
        default: break;
    }
}

void RidizoZedoveBomb::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    if (m_sensor) m_sensor->SetPosition(GetPosition());
    switch (m_state.GetState()) {
        case kState_Flight: UpdateFlight(dt); break;
        case kState_Batted:
            if (m_body && m_body->HasContact()) m_state.SetState(kState_Burst);
            break;
        case kState_Burst: UpdateBurst(); break;
        case kState_Stuck: {
            const f32 t = m_state.GetTimeInState();
            const tbVector3 at(m_targetPoint.x, m_targetPoint.y + 0.25f * std::sin(kPi * t), m_targetPoint.z);
            SetPosition(at);
            if (m_body) m_body->SetPosition(at);
            if (m_powder == kPowder_Sparkler && m_kind == kKind_Assembled) UpdateSparks(dt);
            if (m_powder == kPowder_Component && m_kind == kKind_Assembled && AbsorbIntoChain()) {
                Remove();
                break;
            }
            if (t >= 4.0f) m_state.SetState(kState_Burst);
            break;
        }
        case kState_FlyToPoint: {
            const tbVector3 to = m_targetPoint - GetPosition();
            const f32 length = std::sqrt(to.x * to.x + to.y * to.y);
            if (length > 0.0f) SetVelocityXY(to.x / length * 21.0f, to.y / length * 21.0f);
            const f32 t = m_state.GetTimeInState();
            if (t >= 0.1f && (t >= 1.0f || length <= 0.4f)) m_state.SetState(kState_Burst);
            break;
        }
        case kState_Homing: {
            tbActor* target = m_homeTarget.Get();
            const f32 t = m_state.GetTimeInState();
            // A target gone from the screen leaves nothing to follow: the bomb bursts where it is.
            if (!target || target->IsDestroyPending()) {
                m_state.SetState(kState_Burst);
                break;
            }
            const tbVector3 to = target->GetPosition() - GetPosition();
            const f32 length = std::sqrt(to.x * to.x + to.y * to.y);
            const f32 speed = 10.0f + 14.0f * m_state.GetProgress(1.4f);
            if (length > 0.0f) SetVelocityXY(to.x / length * speed, to.y / length * speed);
            if (t >= (m_hostile ? 0.5f : 3.0f) || length <= 0.4f) m_state.SetState(kState_Burst);
            break;
        }
        case kState_RemoteRest:
            if (SaveManager::GetSaveSlot().rPlayerEquipment[2] != uint32(kRemoteFuseItem)) {
                Remove();
                break;
            }
            if (m_powder == kPowder_Component && AbsorbIntoChain()) {
                Remove();
                break;
            }
            if (m_powder == kPowder_Sparkler) UpdateSparks(dt);
            break;
        case kState_FishRun: UpdateFishRun(dt, false); break;
        case kState_FishHop: UpdateFishRun(dt, true); break;
        default: break;
    }
}

void RidizoZedoveBomb::UpdateFlight(f32 dt) {
    m_flightTime += dt;
    if (!m_hostile && m_fuseTime > 0.0f) {
        m_fuseTime -= dt;
        if (m_fuseTime <= 0.0f) {
            m_fuseTime = 0.0f;
            m_state.SetState(m_fuse == kFuse_Sticky && m_kind == kKind_Assembled ? kState_Stuck : kState_Burst);
            return;
        }
    }
    tbVector3 v = GetVelocity();
    if (m_componentPiece && m_casing == kCasing_Bounce && v.y < -42.0f) SetVelocityXY(v.x, -42.0f);
    if (UpdateCauldronDrop()) return;
    if (m_componentPiece && m_flightTime >= 0.05f && m_body) {
        uint32 category = 0, mask = 0;
        m_body->GetCollisionFilter(category, mask);
        if (!(mask & kPhysCategory_Platform)) m_body->SetCollisionFilter(category, mask | kPhysCategory_Platform);
    }
    if (m_kind == kKind_Assembled && m_powder == kPowder_Component && AbsorbIntoChain()) {
        Remove();
        return;
    }
    v = GetVelocity();
    if (m_kind == kKind_Fishing && IsBelowView(1.6f)) {
        HandToFishing();
        return;
    }
    if (m_kind != kKind_Fishing && v.y <= 0.0f && GetCullMode() != kCull_OutsideView && IsBelowView(0.0f) &&
        !(m_kind == kKind_Assembled && (m_casing == kCasing_Orbit || m_casing == kCasing_Wire))) {
        SetCullMode(kCull_OutsideView);
    }
    const bool assembled = m_kind == kKind_Assembled;
    if (assembled && m_fuse == kFuse_Impact && m_casing == kCasing_Orbit && m_flightTime >= 0.8f &&
        OverlapsLevel(GetPosition())) {
        m_state.SetState(kState_Burst);
        return;
    }
    if (!m_visibleOnce) {
        m_visibleOnce = 1;
        m_anim->SetVisible(true);
    }
    if (assembled && m_casing == kCasing_Float && GetVelocity().y > 30.0f) SetVelocityXY(GetVelocity().x, 30.0f);
    UpdateOrbitAndWire(dt);
    if (IsDestroyPending()) return;
    if (assembled && m_casing == kCasing_Float && m_body && m_body->HasContact() && m_anim->IsPlaying("float")) {
        if (m_componentPiece) {
            m_state.SetState(kState_Burst);
            return;
        }
        LevelObjectUtil::PlaySound(m_sound, kSound_FloatPop);
        m_anim->PlaySequence("float_popped", -1, 1.0f, true);
        GetEnv()->AddActor(
            new AnimEffect(GetEnv(), GetPosition(), kRidizoZedoveBombBubbleBundle, "bubble_burst", 0, false));
    }
    if (assembled && m_powder == kPowder_Sparkler) UpdateSparks(dt);
    UpdateFlightContacts();
}

bool RidizoZedoveBomb::UpdateCauldronDrop() {
    if (tbGameFlow::GetState() != kCauldronState) return false;
    gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    const tbSpawnMarker* lid = spawns ? spawns->FindMarker("switch") : nullptr;
    if (!lid || GetPosition().y - lid->m_position.y > kCauldronReach) return false;
    LevelObjectUtil::ShakeCamera(GetEnv(), 2.5f, 0.2f);
    if (const tbSpawnMarker* splash = spawns->FindMarker("splash")) {
        GetEnv()->AddActor(new AnimEffect(GetEnv(), splash->m_position - tbVector3(0.0f, 0.8f, 0.0f), kCauldronBundle,
                                          "splash", 0, false));
    }
    m_state.SetState(kState_Burst);
    return true;
}

void RidizoZedoveBomb::UpdateOrbitAndWire(f32 dt) {
    if (m_kind != kKind_Assembled) return;
    tbActor* owner = m_owner.Get();
    if (!owner || owner->IsDestroyPending()) return;
    const tbVector3 home = owner->GetPosition();
    if (m_casing == kCasing_Orbit) {
        m_orbitAngle += dt * 8.0f * m_orbitDirection;
        const tbVector3 at(home.x - 3.2f * std::sin(m_orbitAngle), home.y + 3.2f * std::cos(m_orbitAngle),
                           GetPosition().z);
        SetPosition(at);
        if (m_body) m_body->SetPosition(at);
        return;
    }
    if (m_casing != kCasing_Wire) return;
    const tbVector3 at = GetPosition();
    if (!m_wireFirstPass && std::fabs(at.x - home.x) <= 1.28f && std::fabs(at.y - home.y) <= 0.5f) {
        Remove();
        return;
    }
    tbVector3 v = GetVelocity();
    const f32 dx = home.x - at.x;
    if (std::fabs(dx) > 1.4f) {
        const f32 toward = dx > 0.0f ? 1.0f : -1.0f;
        const f32 before = v.x;
        v.x += toward * 140.0f * dt;
        if (v.x > 42.0f) v.x = 42.0f;
        if (v.x < -42.0f) v.x = -42.0f;
        if (m_wireFirstPass && before * toward <= 0.0f && v.x * toward > 0.0f) m_wireFirstPass = 0;
    }
    if (m_wireFirstPass) {
        if (v.y < 0.0f) {
            v.y += 140.0f * dt;
            if (v.y >= 0.0f) {
                v.y = 0.0f;
                m_wireFirstPass = 0;
            }
        }
    } else {
        const f32 toward = home.y > at.y ? 1.0f : -1.0f;
        if (v.y * toward < 0.0f) v.y = 0.0f;
        v.y += toward * 6.0f * dt;
    }
    SetVelocityXY(v.x, v.y);
}

void RidizoZedoveBomb::UpdateFlightContacts() {
    if (!m_body) return;
    const bool assembled = m_kind == kKind_Assembled;
    if (m_body->GetContactFlags() & 0x8000u) {
        m_state.SetState(m_hostile && m_fuse == kFuse_Sticky ? kState_Stuck : kState_Burst);
        return;
    }
    const bool contact = m_body->HasContact();
    if (assembled && m_fuse == kFuse_Impact) {
        if (contact) m_state.SetState(kState_Burst);
        return;
    }
    if (assembled && m_fuse == kFuse_Sticky) {
        if (contact) m_state.SetState(kState_Stuck);
        return;
    }
    if (assembled && m_fuse == kFuse_Remote) {
        const tbVector3 at = GetPosition();
        if (!contact) {
            m_lastFreePosition = at;
            return;
        }
        const tbVector3 d = m_lastFreePosition - at;
        if (d.x * d.x + d.y * d.y <= 0.4f * 0.4f) {
            m_stickOffset = d * 0.8f;
            m_restContacts = m_body->GetContactBits();
            m_state.SetState(kState_RemoteRest);
        }
        return;
    }
    if (!contact) return;

    tbVector3 v = GetVelocity();
    const bool wall = m_body->IsTouchingAnyWall();
    const bool floatOrFree = (assembled && m_casing == kCasing_Float) || GetGravity() == 0.0f;
    if (!wall) {
        if (m_body->IsOnGround()) {
            if (m_kind == kKind_Fishing) {
                m_state.SetState(kState_FishRun);
            } else if (m_kind == kKind_Big) {
                m_state.SetState(kState_Burst);
            } else if (m_kind == kKind_Serum) {
                SetVelocityXY(0.0f, 0.0f);
            } else if (assembled && m_casing == kCasing_Drop) {
                const f32 x = m_thrownInAir ? 8.0f : 5.0f;
                SetVelocityXY(SignOr(v.x, Facing()) * x, m_thrownInAir ? 28.0f : 19.0f);
            } else {
                if (floatOrFree) {
                    SetGravity(-80.0f);
                    m_body->m_acceleration.x = 0.0f;
                }
                if (m_componentPiece)
                    SetVelocityXY(0.0f, 0.0f);
                else
                    SetVelocityXY(SignOr(v.x, Facing()) * kGroundHopAlong, 11.0f);
            }
        } else if (m_body->IsTouchingCeiling()) {
            if ((assembled && m_casing == kCasing_Float) || GetGravity() == 0.0f) {
                SetGravity(-80.0f);
                m_body->m_acceleration.x = 0.0f;
                SetVelocityXY(SignOr(v.x, Facing()) * 5.0f, -8.0f);
            }
            v = GetVelocity();
            if (v.y > 0.0f) SetVelocityXY(v.x, -5.0f);
        }
        return;
    }
    const f32 away = m_body->IsTouchingWallLeft() ? 1.0f : -1.0f;
    if (floatOrFree) SetGravity(-80.0f);
    if (m_kind == kKind_Big) {
        m_anim->SetSpeed(1.25f * away);
        SetVelocityXY(4.0f * away, 14.0f);
    } else {
        SetVelocityXY(5.0f * away, -4.2f);
    }
    if (!m_state.IsStatePending()) {
        ++m_wallBounces;
        if (m_wallBounces > 3) m_state.SetState(kState_Burst);
    }
}

void RidizoZedoveBomb::HandToFishing() {
    // Below the view the bomb fishes: a fishing bomb takes its place, thrown from the same hand.
    if (GetEnv()) {
        if (auto* fishing = new (std::nothrow) FishingBomb(GetEnv(), GetPosition(), m_targetPoint, tbVector3()))
            GetEnv()->AddActor(fishing);
    }
    Remove();
}

bool RidizoZedoveBomb::IsAtLedge(const tbVector3& from) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return true;
    return !world->RayCastHit(from, from - tbVector3(0.0f, m_halfExtents.y + 0.8f, 0.0f), kLevelMask);
}

bool RidizoZedoveBomb::IsBelowView(f32 lift) const {
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    return GetPosition().y + lift < view.GetCenterRef().y - view.GetHalfExtentsRef().y;
}

void RidizoZedoveBomb::UpdateFishRun(f32 dt, bool hop) {
    (void)dt;
    const f32 facing = IsFacingLeft() || m_anim->GetScale().x < 0.0f ? -1.0f : 1.0f;
    if (hop) {
        if (IsBelowView(0.0f)) {
            HandToFishing();
            return;
        }
        m_fuseTime -= m_state.GetDeltaTime();
        if (m_fuseTime <= 0.0f || (m_body && m_body->IsTouchingAnyWall())) {
            m_state.SetState(kState_Burst);
        } else if (m_body && m_body->IsOnGround() && m_state.GetTimeInState() > kRidizoZedoveBombFrame) {
            m_state.SetState(kState_FishRun);
        }
        return;
    }
    const bool fromHop = m_state.GetPreviousState() == kState_FishHop;
    if (!fromHop && m_state.GetTimeInState() < 0.2333f) {
        SetVelocityXY(-1.0f * facing, GetVelocity().y);
        return;
    }
    m_anim->SetSpeed(2.0f);
    SetVelocityXY((IsFlag(kFlag_FastFish) ? 40.0f : 20.0f) * facing, GetVelocity().y);
    const tbVector3 at = GetPosition();
    if (IsAtLedge(at) && IsAtLedge(at + tbVector3(0.6f * facing, 0.0f, 0.0f))) {
        SetVelocityXY(4.0f * facing, 12.0f);
        m_anim->SetSpeed(1.0f);
        m_state.SetState(kState_FishHop);
    } else if (m_body && m_body->IsTouchingWall(facing < 0.0f)) {
        m_anim->SetSpeed(1.0f);
        m_state.SetState(kState_Burst);
    }
}

// --- Being hit --------------------------------------------------------------------------------------

uint32 RidizoZedoveBomb::GetHitFlags(const AttackData& attack) {
    if (m_state.GetState() == kState_Burst) return 0;
    if (m_componentPiece) return attack.HasFlags(32) ? 0u : 1u;
    const int32 type = attack.GetType();
    if (type == 4 || type == 19 || type == 40 || type == 57) return 0;
    if (attack.GetAttacker() && attack.GetAttacker()->GetTypeKey() == 227) return 0;
    if (attack.GetAttacker() == this) return 0;
    if (!attack.IsFromPlayer()) return 1;
    return attack.GetPlayerIndex() == m_combat.GetAttackPlayerIndex() ? 0u : 1u;
}

void RidizoZedoveBomb::OnKilled(const AttackData& attack) {
    const int32 attackerType = attack.GetAttacker() ? attack.GetAttacker()->GetTypeKey() : -1;
    if (m_componentPiece && attack.IsFromPlayer()) {
        if (attack.GetType() == 44) {
            Remove();
        } else if (attack.GetType() == 5 && m_casing != kCasing_Float) {
            Bat(attack);
        } else {
            m_struck = 1;
            m_state.SetState(kState_Burst);
        }
        return;
    }
    if (attack.GetType() == 5) {
        Bat(attack);
        return;
    }
    if (attackerType == 228 || attackerType == 55 || attackerType == 88) m_state.SetState(kState_Burst);
}

void RidizoZedoveBomb::Bat(const AttackData& attack) {
    m_combat.GetAttackData().AddFlags(0x80000);
    GetEnv()->AddActor(new SpakEffect(GetEnv(), GetPosition(), Facing(), 5, 0.0f));
    f32 x = 15.0f;
    if (attack.GetKnockbackDir().x < 0.0f ||
        (attack.GetKnockbackDir().x == 0.0f && attack.GetOrigin().x > GetPosition().x)) {
        x = -15.0f;
    }
    f32 y = 10.0f;
    const tbActor* attacker = attack.GetAttacker();
    if (!m_componentPiece && attacker && attacker->GetTypeKey() == 194 && std::fabs(m_initialVelocity.x) > 20.0f &&
        tbGameFlow::GetState() != 23) {
        x *= 0.5f;
        y = -0.9f * GetVelocity().y;
    }
    if (m_componentPiece) m_combat.SetAttackPlayerIndex(attack.GetPlayerIndex());
    SetVelocityXY(x, y);
    m_state.SetState(kState_Batted, true);
    m_combat.SetMasks(4, 29);
    m_throwVelocity = GetVelocity();
    m_combat.SetHealth(1.0f);
    m_combat.SetDead(false);
}

void RidizoZedoveBomb::Reflect(bool halve) {
    SetVelocityXY(halve ? 10.0f * SignOr(-m_throwVelocity.x, 1.0f) : 20.0f * SignOr(-m_throwVelocity.x, 1.0f), 10.0f);
    m_hitsPlayers = halve ? 0 : 1;
    m_state.SetState(kState_Batted, true);
    m_combat.SetMasks(4, 29);
    m_throwVelocity = GetVelocity();
    m_combat.SetHealth(1.0f);
}

void RidizoZedoveBomb::OnAttackLanded(CombatCore* target, uint32 flags) {
    const int32 victim = TypeOf(target);
    if (((flags & 0x100u) || flags == 10u) && (victim == 49 || victim == 153 || victim == 157 || victim == 173)) {
        Reflect(victim == 173);
        return;
    }
    if (flags & 0x400u) return;
    if (m_state.GetState() != kState_Stuck) {
        if (m_kind == kKind_Assembled && m_powder == kPowder_Sparkler) return;
        m_burstByHit = 1;
        m_state.SetState(kState_Burst);
        return;
    }
    tbActor* owner = target ? target->GetOwnerEntity() : nullptr;
    if (!owner) return;
    if (m_hostile || victim == 1) {
        m_homeTarget.Set(owner);
        m_state.SetState(kState_Homing);
        return;
    }
    m_targetPoint = owner->GetPosition();
    m_state.SetState(kState_FlyToPoint);
}

void RidizoZedoveBomb::OnBattleOver() {
    if (!LevelObjectUtil::IsBattleScreen(GetEnv())) return;
    GetEnv()->AddActor(new AnimEffect(GetEnv(), GetPosition(), kRidizoZedoveBombPoofEffect, false));
    Remove();
}

void RidizoZedoveBomb::OnCollision(const tbCollisionContact& contact) {
    if (m_combat.IsDead() || !contact.other || contact.self != m_sensor) return;
    const uint32 category = contact.other->GetCategoryBits();
    const bool orbit = m_kind == kKind_Assembled && m_casing == kCasing_Orbit;
    if (category & kPhysCategory_Kill) {
        const auto* owner = reinterpret_cast<const tbActor*>(contact.other->GetUserIndex());
        if (!orbit || (owner && owner->GetTypeKey() == 61)) Remove();
        return;
    }
    if ((category & kPhysCategory_Hazard) && !orbit && m_state.GetState() != kState_Burst)
        m_state.SetState(kState_Burst);
}

// --- The burst --------------------------------------------------------------------------------------

Explosion* RidizoZedoveBomb::MakeExplosion(const tbVector3& at, int32 type, f32 delay) {
    Explosion* e = Explosion::AddToScreen(GetEnv(), at, type, delay, m_combat.GetAttackPlayerIndex());
    if (!e) return nullptr;
    Explosion::Request& r = e->GetRequest();
    if (m_groupAttackId == 0) m_groupAttackId = AttackData::NextId();
    r.attackId = m_groupAttackId;
    r.depthOffset = m_anim->GetOffset().z - m_referenceDepth;
    if (IsFlag(kRidizoZedoveBombFlag_ExplosionsHitPlayers)) r.attackMaskAdd |= 2u;
    r.scale = GetModifierScale();
    return e;
}

void RidizoZedoveBomb::EnterBurst() {
    delete m_sticky;
    m_sticky = nullptr;
    m_combat.SetAttackEnabled(false);
    if (m_kind != kKind_Assembled) {
        BurstSpecial();
        return;
    }
    const int32 powder = m_batted ? int32(kPowder_Black) : m_powder;
    switch (powder) {
        case kPowder_Black: BurstPlain(m_componentPiece ? kExplosion_PieceBlack : kExplosion_Black, false); break;
        case kPowder_Sparkler: BurstPlain(kExplosion_Sparkler, true); break;
        case kPowder_Cluster: BurstCluster(); break;
        case kPowder_Cascade: BurstCascade(); break;
        case kPowder_Component: BurstComponent(); break;
        case kPowder_Tracer: BurstTracer(); break;
        default: break;
    }
    if (m_casing == kCasing_Drop &&
        (powder == kPowder_Black || powder == kPowder_Sparkler || powder == kPowder_Tracer)) {
        KeepDropShell();
    }
}

void RidizoZedoveBomb::BurstSpecial() {
    const SpecialBurst& burst = kSpecialBursts[m_kind];
    LevelObjectUtil::PlaySound(m_sound, burst.firstSound);
    if (burst.secondSound >= 0) LevelObjectUtil::PlaySound(m_sound, burst.secondSound);
    LevelObjectUtil::ShakeCamera(GetEnv(), burst.shake, burst.shakeSeconds);
    SpawnExplosionPattern(burst.pattern, GetPosition());
    Remove();
}

void RidizoZedoveBomb::SpawnExplosionPattern(int32 pattern, const tbVector3& at) {
    tbEnv* env = GetEnv();
    const int32 player = m_combat.GetAttackPlayerIndex();
    switch (pattern) {
        case kPattern_Cross:
            LevelObjectUtil::ShakeCamera(env, 6.0f, 0.5333f);
            Explosion::SpawnCross(env, at, kExplosion_Cross, IsFlag(kFlag_WideCross) ? 12 : 3, player);
            break;
        case kPattern_Smoke:
            Explosion::SpawnSmoke(env, at + tbVector3(0.0f, 0.4f, 0.0f), tbVector3(Facing(), 0.0f, 0.0f), player);
            break;
        case kPattern_Column: Explosion::SpawnColumn(env, at, kExplosion_Black, player); break;
        default: break;
    }
}

void RidizoZedoveBomb::BurstPlain(int32 type, bool sparkler) {
    LevelObjectUtil::PlaySound(m_sound, kSound_Blast);
    if (sparkler) {
        FireSparkVolley(true);
        LevelObjectUtil::ShakeCamera(GetEnv(), 3.0f, 0.2f);
    } else if (!m_componentPiece) {
        LevelObjectUtil::ShakeCamera(GetEnv(), 2.0f, 0.1333f);
    }
    if (IsFlag(kFlag_RingBlock)) {
        static constexpr f32 kOffsets[] = {-6.4f, -3.2f, 0.0f};
        for (f32 ox : kOffsets) {
            for (f32 oy : kOffsets) {
                Explosion::SpawnCluster(GetEnv(), GetPosition() + tbVector3(ox, oy, 0.0f), type, true, true,
                                        m_combat.GetAttackPlayerIndex());
            }
        }
        LevelObjectUtil::ShakeCamera(GetEnv(), 12.0f, 0.4f);
    }
    Explosion* e = MakeExplosion(GetPosition(), type, 0.0f);
    if (e) {
        Explosion::Request& r = e->GetRequest();
        r.piece = m_componentPiece != 0;
        r.unscaledTime = HasFlag(kFlag_UnscaledTime);
        if (!m_struck) r.knockback = m_combat.GetAttackData().GetKnockbackDir();
        if (m_hostile) {
            r.strikesPlayers = true;
            r.attackMaskRemove |= 2u;
        }
        if ((m_attackMaskAdd || m_defenseMaskAdd) && !m_struck) {
            r.attackMaskAdd |= m_attackMaskAdd;
            r.defenseMaskAdd |= m_defenseMaskAdd;
            r.knockback = tbVector3(0.5f * SignOr(r.knockback.x, Facing()), 0.5f, 0.0f);
            r.force = 35.0f;
            r.invulnerableTime = 1.0f / 12.0f;
        }
        if (m_componentPiece && !m_struck) r.hitFlags |= 8u;
        if (m_batted) {
            if (m_hitsPlayers) r.attackMaskAdd |= 1u;
            r.attackMaskRemove |= 2u;
        }
        if (m_mega) r.damage = 500.0f;
    }
    if (sparkler)
        Disable();
    else
        Remove();
}

void RidizoZedoveBomb::BurstCluster() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Cluster);
    const f32 direction = m_throwVelocity.x < 0.0f ? -1.0f : 1.0f;
    Explosion::SpawnSeries(GetEnv(), GetPosition(), kExplosion_Cluster, direction,
                           m_hostile ? -1 : m_combat.GetAttackPlayerIndex());
    Disable();
    LevelObjectUtil::ShakeCamera(GetEnv(), 3.0f, 1.0f / 6.0f);
}

void RidizoZedoveBomb::BurstCascade() {
    LevelObjectUtil::ShakeCamera(GetEnv(), 4.0f, 0.4f);
    m_groupAttackId = 0;
    if (m_body && m_body->HasContact()) {
        SpawnTracerPair();
        Remove();
        return;
    }
    LevelObjectUtil::PlaySound(m_sound, kSound_Blast);
    const bool orbit = m_casing == kCasing_Orbit;
    tbVector3 at = GetPosition() + tbVector3(0.0f, orbit ? -0.8f : 0.0f, 1.0f);
    if (Explosion* e = MakeExplosion(at, kExplosion_Cascade, 0.0f)) e->GetRequest().damageTimeout = 0.5f;
    m_combat.GetAttackData().SetId(m_groupAttackId);
    delete m_paletteFlash;
    m_paletteFlash = nullptr;
    if (orbit) {
        const tbVector3 up = GetPosition() + tbVector3(0.0f, 0.8f, 0.0f);
        SetPosition(up);
        if (m_body) m_body->SetPosition(up);
        if (OverlapsLevel(up)) {
            m_removedMark = 1;
            Remove();
            return;
        }
    }
    // The shell drops a second bomb that makes the tracer pair where it lands.
    m_dropping = 1;
    m_anim->GetRenderObject().m_palette = nullptr;
    m_anim->SetAnimResource(kDropBundle);
    m_anim->PlaySequence("Default", -1, 1.0f, true);
    m_anim->SetVisible(true);
    if (m_body) {
        m_body->SetVelocity(tbVector3(0.0f, -8.0f, 0.0f));
        m_body->m_acceleration = tbVector3(0.0f, -80.0f, 0.0f);
    }
    SetFilter(0, kLevelMask);
    m_combat.SetDefenseMask(0);
    m_combat.SetAttackEnabled(false);
}

void RidizoZedoveBomb::BurstComponent() {
    if (m_componentPiece) {
        if (!m_struck && !m_burstByHit) {
            Explosion::SpawnRing(GetEnv(), GetPosition(), kExplosion_Piece, 1.6f, m_combat.GetAttackPlayerIndex());
        } else {
            LevelObjectUtil::PlaySound(m_sound, kSound_Blast);
            MakeExplosion(GetPosition(), kExplosion_Piece, 0.0f);
        }
        Remove();
        return;
    }
    if (!AbsorbIntoChain()) {
        const bool lift = m_casing == kCasing_Orbit && m_fuse == kFuse_Impact;
        GetEnv()->AddActor(new ExplosionChain(GetEnv(), GetPosition() + tbVector3(0.0f, lift ? 0.8f : 0.0f, 0.0f),
                                              m_combat.GetAttackPlayerIndex(), false));
    }
    Remove();
}

void RidizoZedoveBomb::Dress(const char* bundle, const char* sequence, f32 ownerDepth) {
    if (!m_anim) return;
    const f32 before = m_anim->GetOffset().z;
    AnimEffect::LoadBundle(m_anim, bundle);
    if (m_anim->HasSequence(sequence)) m_anim->PlaySequence(sequence, -1, 1.0f, true);
    tbVector3 o = m_anim->GetOffset();
    o.z = before - 1.0f + ownerDepth + (before != kReferenceDepth ? 5.0f : 0.0f);
    m_anim->SetOffset(o);
}

bool RidizoZedoveBomb::FindTracerStart(f32 standoff, tbVector3* start, tbVector3* direction, tbVector3* hint,
                                       bool* ceiling) {
    const bool remote = m_fuse == kFuse_Remote;
    const uint8 bits = remote ? m_restContacts : (m_body ? m_body->GetContactBits() : uint8(0));
    const tbVector3 at = GetPosition() + (remote ? m_stickOffset : tbVector3());
    const f32 facing = Facing();
    *ceiling = false;
    bool surface = true;
    bool defaultStart = false;
    if (m_casing == kCasing_Orbit || m_burstByHit) {
        *start = at + tbVector3(0.0f, 0.7f, 0.0f);
        *direction = tbVector3(facing, 0.0f, 0.0f);
        *hint = tbVector3(0.0f, -1.0f, 0.0f);
    } else if (bits & kRest_Floor) {
        *start = at + tbVector3(0.0f, standoff, 0.0f);
        *direction = tbVector3(facing, 0.0f, 0.0f);
        *hint = tbVector3(0.0f, -1.0f, 0.0f);
    } else if (bits & kRest_Ceiling) {
        *start = at - tbVector3(0.0f, standoff, 0.0f);
        *direction = tbVector3(facing, 0.0f, 0.0f);
        *hint = tbVector3(0.0f, 1.0f, 0.0f);
        *ceiling = true;
    } else if (bits & (kRest_WallLeft | kRest_WallRight)) {
        const f32 side = (bits & kRest_WallLeft) ? -1.0f : 1.0f;
        *start = at - tbVector3(side * standoff, 0.0f, 0.0f);
        *direction = tbVector3(0.0f, 1.0f, 0.0f);
        *hint = tbVector3(side, 0.0f, 0.0f);
    } else {
        surface = false;
        defaultStart = true;
        *start = at + tbVector3(0.0f, standoff, 0.0f);
        *direction = tbVector3(facing, 0.0f, 0.0f);
        *hint = tbVector3();
    }
    if (!OverlapsStart(*start)) return true;
    if (surface || !defaultStart) return false;
    *start = at - tbVector3(0.0f, standoff, 0.0f);
    *hint = tbVector3(0.0f, 1.0f, 0.0f);
    *ceiling = true;
    if (OverlapsStart(*start)) m_removedMark = 1;
    return true;
}

bool RidizoZedoveBomb::OverlapsStart(const tbVector3& at) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    return world && world->QueryShape(tbShape(at, 0.2f, 0.2f, 1.0f), kLevelMask, 0, false, 0);
}

void RidizoZedoveBomb::SpawnTracers(const tbVector3& start, const tbVector3& direction, const tbVector3& hint,
                                    bool ceiling, int32 kind, int32 attackId) {
    const int32 player = m_combat.GetAttackPlayerIndex();
    const tbVector3 second = ceiling ? tbVector3(-direction.x, direction.y, 0.0f) : direction * -1.0f;
    const tbVector3 directions[2] = {direction, second};
    const f32 scale = GetModifierScale();
    for (const tbVector3& d : directions) {
        auto* tracer = new RidizoZedoveTracer(GetEnv(), start, d, hint, kind, player);
        tracer->GetCombat().GetAttackData().SetId(attackId);
        tracer->AddSpriteDepth(m_anim->GetOffset().z - m_referenceDepth);
        if (scale != 1.0f) tracer->GetTransform().SetScale(tbVector3(scale, scale, scale));
        GetEnv()->AddActor(tracer);
    }
}

void RidizoZedoveBomb::BurstTracer() {
    LevelObjectUtil::PlaySound(m_sound, kSound_Tracer);
    Explosion* e = MakeExplosion(GetPosition(), kExplosion_Black, 0.0f);
    if (e) e->GetRequest().damageTimeout = 0.8f;
    LevelObjectUtil::ShakeCamera(GetEnv(), 2.5f, 0.2333f);
    tbVector3 start, direction, hint;
    bool ceiling = false;
    if (FindTracerStart(0.1f, &start, &direction, &hint, &ceiling)) {
        SpawnTracers(start, direction, hint, ceiling, 0, m_groupAttackId);
    }
    Remove();
}

void RidizoZedoveBomb::SpawnTracerPair() {
    LevelObjectUtil::PlaySound(m_sound, kSound_TracerPair);
    LevelObjectUtil::PlaySound(m_sound, kSound_Tracer);
    // The pair and its blast share the bomb's own id, so a target is struck once by them all.
    const int32 ownId = m_combat.GetAttackData().GetId();
    if (ownId != 0) m_groupAttackId = ownId;
    MakeExplosion(GetPosition(), kExplosion_Cascade, 0.0f);
    tbVector3 start, direction, hint;
    bool ceiling = false;
    if (FindTracerStart(0.1f, &start, &direction, &hint, &ceiling)) {
        SpawnTracers(start, direction, hint, ceiling, 1, m_groupAttackId);
    }
}

void RidizoZedoveBomb::KeepDropShell() {
    delete m_paletteFlash;
    m_paletteFlash = nullptr;
    ClearFlag(kFlag_DestroyPending);
    m_shell = 1;
    m_anim->SetVisible(true);
    m_anim->PlaySequence("dropEmpty", -1, 1.0f, true);
    if (m_body) {
        m_body->SetVelocity(tbVector3());
        m_body->m_acceleration = tbVector3();
    }
    SetFilter(0, 0);
}

void RidizoZedoveBomb::UpdateBurst() {
    const f32 t = m_state.GetTimeInState();
    if (m_kind != kKind_Assembled) return;
    if (m_powder == kPowder_Cluster && !m_batted && (m_state.PassedTime(0.3f) || m_state.PassedTime(0.6f))) {
        LevelObjectUtil::ShakeCamera(GetEnv(), 3.0f, 1.0f / 6.0f);
    }
    if (m_dropping) {
        if (!m_removedMark && m_body && m_body->IsOnGround()) {
            SpawnTracerPair();
            Remove();
        }
    }
    if (m_shell) {
        const int32 frame = int32(t * 60.0f);
        m_anim->SetVisible(((frame >> 1) & 1) == 0);
        if (t >= 0.95f) Remove();
        return;
    }
    if (t >= kBurstLifetime[m_batted ? int32(kPowder_Black) : m_powder]) Remove();
}

void RidizoZedoveBomb::UpdateSparks(f32 dt) {
    m_sparkInterval -= dt;
    if (m_sparkInterval <= 0.0f) FireSparkVolley(false);
}

void RidizoZedoveBomb::FireSparkVolley(bool forced) {
    if (!forced && m_sparkInterval > 0.0f) return;
    const int32 state = m_state.GetState();
    if (state == kState_RemoteRest)
        m_sparkInterval = 1.2f;
    else if (m_casing == kCasing_Drop)
        m_sparkInterval = 0.5333f;
    else if (m_casing == kCasing_Float)
        m_sparkInterval = m_volleyCount == 1 ? 0.3333f : 0.4667f;
    else
        m_sparkInterval = 0.4333f;
    if (!forced && m_volleyCount >= 5) return;
    ++m_volleyCount;

    tbEnv* env = GetEnv();
    const tbVector3 at = GetPosition();
    const f32 facing = Facing();
    env->AddActor(new SpakEffect(env, at, facing, 2, 0.0f));
    const f32 sx = forced ? 28.0f : 23.8f, sy = forced ? 24.5f : 20.825f;
    ProjectileParams params;
    params.anbPath = kRidizoZedoveBombSparklerBundle;
    params.animName = "Default";
    params.attackMask = 22;
    params.size = tbVector3(0.2f, 0.2f, 0.2f);
    params.lifetime = forced ? 0.15f : 0.05f;
    params.attack = kFlightAttack;
    params.attack.m_knockbackDir = tbVector3(facing, 0.0f, 0.0f);
    const int32 volleyId = AttackData::NextId();
    for (int32 k = 0; k < 4; ++k) {
        const f32 dx = (k & 1) ? -1.0f : 1.0f, dy = (k & 2) ? -1.0f : 1.0f;
        auto* spark =
            new Projectile(env, at + tbVector3(0.6f * dx, 0.6f * dy, 0.0f), tbVector3(sx * dx, sy * dy, 0.0f), params);
        spark->SetAttackId(volleyId);
        spark->GetCombat().SetAttackPlayerIndex(m_combat.GetAttackPlayerIndex());
        env->AddActor(spark);
    }
    LevelObjectUtil::PlaySound(m_sound, forced ? kSound_VolleyForced : kSound_Volley);
}
