// The first hero's relic states: what the relic button turns into, and how each relic state
// moves him, spends his magic and ends.
#include <cmath>
#include <cstdint>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/PaletteFlashComponent.h"
#include "effects/MusicNoteEffect.h"
#include "enemies/Projectile.h"
#include "enemies/WizardFireball.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/SubWeaponUtil.h"
#include "framework/gkEnv.h"
#include "heroes/GorvinRuzeze.h"
#include "heroes/GorvinRuzezeTables.h"
#include "heroes/BounceProjectile.h"
#include "heroes/MidasCoin.h"
#include "heroes/TrundleCog.h"
#include "math/tbShape.h"
#include "minigames/FishingLine.h"
#include "physics/tbPhysicsCategories.h"
#include "world/tbGameCamera.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "system/tbAchievements.h"

namespace T = GorvinRuzezeTables;

namespace {

constexpr uint32 kCond_Ground = 0x8;
constexpr uint32 kCond_Idle = 0x1;
constexpr uint32 kGorvinRuzezeRelicsCond_AirControl = 0x10000;
constexpr uint32 kGorvinRuzezeRelicsCond_RiseControl = 0x20000;

constexpr uint32 kWord_ThrowGround = 0x2480888u;
constexpr uint32 kGorvinRuzezeRelicsWord_ThrowAir = 0x490880u;
constexpr uint32 kWord_Dagger = 0x480080u;
constexpr uint32 kWord_DaggerOutro = 0x4100C0u;
constexpr uint32 kWord_DaggerEnd = 0x4800C0u;
constexpr uint32 kWord_Brooch = 0x81080u;
constexpr uint32 kWord_Chalice = 0x480080u;

constexpr uint32 kGorvinRuzezeRelicsHit_Killed = 0x200;
constexpr uint32 kGorvinRuzezeRelicsHit_Entity = 0x80;
constexpr uint32 kHit_EndsDash = 0x4 | 0x8;

constexpr int32 kGorvinRuzezeRelicsSound_Refused = 316;
constexpr int32 kGorvinRuzezeRelicsSound_Anchor = 315;
constexpr int32 kSound_Dagger = 329;
constexpr int32 kGorvinRuzezeRelicsSound_Whoosh = 338;
constexpr int32 kSound_PhaseStart = 317;
constexpr int32 kSound_PhaseEnd = 318;
constexpr int32 kGorvinRuzezeRelicsSound_PhaseWarn = 319;
constexpr int32 kGorvinRuzezeRelicsSound_Drink = 286;
constexpr int32 kSound_DrinkDone = 285;
/// The drink's sparkle falls from this far above the hero; the six pieces circle this wide.
constexpr f32 kChaliceSparkleHeight = 2.8f;
constexpr f32 kChaliceRingRadius = 1.8f;
constexpr int32 kSound_Coin = 286;
constexpr int32 kSound_Cog = 331;
constexpr int32 kGorvinRuzezeRelicsSound_Orb = 450;
constexpr uint32 kOrbCollisionMask = kPhysMask_Walls;
constexpr int32 kSound_Knuckles = 222;
constexpr int32 kSound_Clarion = 334;

constexpr uint32 kWord_Knuckles = 0x2C84080u;
constexpr uint32 kWord_Rod = 0x2480084u;
constexpr uint32 kWord_Clarion = 0x2480080u;
constexpr uint32 kGorvinRuzezeRelicsCond_Relic = 0x400;
constexpr uint32 kGorvinRuzezeRelicsCond_Jump = 0x8;

constexpr int32 kSession_LongChains = 181;
constexpr int32 kSession_FastClarion = 182;
constexpr int32 kSession_FastRod = 184;
constexpr int32 kAchievement_LongChain = 23;
constexpr int32 kAchievement_FiveHornKills = 27;
constexpr uint32 kCogRayMask = kPhysMask_Solid;

constexpr int32 kGorvinRuzezeRelicsFlash_Ichor = 4;
constexpr int32 kGorvinRuzezeRelicsFlash_Magnet = 6;

// GorvinRuzezeRelicsSession flags that lift a relic's limit of live objects, or change its speeds.
constexpr int32 kSession_FireShotsUnlimited = 179;
constexpr int32 kSession_AnchorsUnlimited = 178;
constexpr int32 kSession_CoinsUnlimited = 175;
constexpr int32 kSession_CogsUnlimited = 176;
constexpr int32 kSession_OrbsUnlimited = 177;
constexpr int32 kSession_FastDagger = 183;
constexpr int32 kSession_LongPhase = 180;
constexpr int32 kSession_KeepChalice = 198;

constexpr int32 kAchievement_AllIchors = 5;
constexpr int32 kAchievement_ThreePropellerKills = 26;

constexpr uint32 kGorvinRuzezeRelicsLevelRayMask = kPhysMask_Firm & ~kPhysCategory_Block;
/// Under the feet: how far below the body the knuckles look for a footing.
constexpr f32 kFeetGap = 0.01f;
/// Collision flag of a body lunging through the knuckle chain.
constexpr uint32 kCollision_Lunge = 0x2000000u;
constexpr uint32 kDefence_Enemy = 2u;

const AttackDef kOrbAttack = {1.0f, 20.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0};
const AttackDef kAnchorAttack = {1.0f, 40.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 0.5f, 0x400u};

/// One row of the relic table: the state a type enters, the group of live objects that limits
/// it and the session flag that lifts that limit.
struct RelicRow {
    int32 state;
    int32 group;  ///< -1: no limit
    int32 liftFlag;
};

const RelicRow kRelicRows[13] = {
    {0, -1, 0},
    {GorvinRuzeze::kState_EmberBaton, FighterData::kGroup_FireShot, kSession_FireShotsUnlimited},
    {GorvinRuzeze::kState_WaverBrooch, -1, 0},
    {GorvinRuzeze::kState_GritKnuckles, -1, 0},
    {GorvinRuzeze::kState_Anchor, FighterData::kGroup_AnchorAndOrb, kSession_AnchorsUnlimited},
    {GorvinRuzeze::kState_Coin, FighterData::kGroup_Coin, kSession_CoinsUnlimited},
    {GorvinRuzeze::kState_TrundleCog, FighterData::kGroup_TrundleCog, kSession_CogsUnlimited},
    {GorvinRuzeze::kState_Clarion, -1, 0},
    {GorvinRuzeze::kState_RotorDagger, -1, 0},
    {GorvinRuzeze::kState_FishingRod, -1, 0},
    {GorvinRuzeze::kState_ChaosOrb, FighterData::kGroup_AnchorAndOrb, kSession_OrbsUnlimited},
    {GorvinRuzeze::kState_FirstChalice, -1, 0},
    {GorvinRuzeze::kState_SecondChalice, -1, 0},
};

constexpr uint32 kPhaseGroundCategory = 0x80;
constexpr f32 kPhaseGroundReach = 4.8f;
constexpr uint32 kPhaseMoneyAchievementAmount = 2000;
constexpr int32 kPhaseMoneyAchievement = 21;

bool GorvinRuzezeRelicsSession(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

void GorvinRuzezeRelicsUnlock(int32 achievement) {
    if (tbAchievements::Exists()) tbAchievements::GetInstance()->Unlock(achievement, 0.0f, false);
}

/// True on the frame on which a clock running by dt passes the mark.
bool GorvinRuzezeRelicsPassed(f32 t, f32 dt, f32 mark) { return t >= mark && t - dt < mark; }

}  // namespace

int32 GorvinRuzeze::GetRelicState(int32 type) { return type >= 1 && type <= 12 ? kRelicRows[type].state : 0; }

void GorvinRuzeze::UseSubWeapon(int32 type) {
    const bool battleground = m_screen && m_screen->IsModePassBy();
    if (battleground && m_waverTimer > 0.0f && type != 2) return;
    const int32 state = GetRelicState(type);
    bool request = state != 0;
    if (request) {
        const RelicRow& row = kRelicRows[type];
        if (row.group >= 0 && m_relics.IsFull(row.group) && !GorvinRuzezeRelicsSession(row.liftFlag)) request = false;
        if (type == 9 && !IsOnGround()) request = false;
    }
    if (request && (type == 11 || type == 12)) {
        const uint32 content = g_saveSlot.rChaliceContents[type - 11];
        if (content == 0 || battleground) {
            m_relicBuffer = m_attackBuffer = 0;
            if (!IsSoundPlaying(kGorvinRuzezeRelicsSound_Refused)) PlaySound(kGorvinRuzezeRelicsSound_Refused);
            request = false;
        }
    }
    if (request) {
        m_usedRelic = type;
        RequestState(state, true);
    }
    m_attackHeldTime = 0.0f;
}

void GorvinRuzeze::ShowPalette(int32 index) {
    const tbTexture* palette =
        PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
    if (m_anim && palette) m_anim->GetRenderObject().m_palette = palette;
}

void GorvinRuzeze::GroundOrFall() {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    const tbVector3 at = GetPosition();
    const bool ground =
        world && world->RayCastHit(at, at - tbVector3(0.0f, 2.0f, 0.0f), kGorvinRuzezeRelicsLevelRayMask);
    RequestState(ground ? kPlayerState_Idle : kPlayerState_Fall);
}

// --- Entry ---------------------------------------------------------------------------------------------

bool GorvinRuzeze::EnterRelicState(int32 state, int32 from) {
    switch (state) {
        case kState_EmberBaton:
        case kState_Coin:
        case kState_TrundleCog:
        case kState_Anchor:
        case kState_ChaosOrb: EnterThrownRelic(state, from); return true;
        case kState_RotorDagger: EnterRotorDagger(); return true;
        case kState_RotorDaggerEnd: EnterRotorDaggerEnd(); return true;
        case kState_GritKnuckles: EnterGritKnuckles(from); return true;
        case kState_KnuckleRise: EnterKnuckleRise(); return true;
        case kState_FishingRod: EnterFishingRod(); return true;
        case kState_FishingReel: PlayOnce("fishingRodIntro"); return true;
        case kState_WaverBrooch: EnterWaverBrooch(); return true;
        case kState_Clarion: EnterClarion(); return true;
        case kState_FirstChalice:
        case kState_SecondChalice: EnterChalice(state); return true;
        default: return false;
    }
}

void GorvinRuzeze::EnterThrownRelic(int32 state, int32 from) {
    SpendMagicForRelic(m_usedRelic);
    PlayOnce(state == kState_EmberBaton ? "wandShoot" : "itemThrow");
    const char* node = "throw_point";
    if (state == kState_EmberBaton) node = "projectile_point";
    if (state == kState_Coin) node = "bowl_point";
    if (state == kState_Anchor) node = "anchor_throw";
    tbVector3 offset;
    if (m_anim && m_anim->HasNode(node)) offset = m_anim->GetNodePosition(node);
    if (state == kState_ChaosOrb) offset.y -= 1.2f;
    // Out of a skid the pose still faces the old way.
    if (from == kPlayerState_Skid) offset.x = -offset.x;
    const tbVector3 at = GetPosition() + offset;
    if (IsOnGround()) {
        m_flags.SetFlagWord(kWord_ThrowGround);
    } else {
        m_flags.SetFlagWord(kGorvinRuzezeRelicsWord_ThrowAir);
        if (from == kPlayerState_Jump) m_flags.ClearFlags(kGorvinRuzezeRelicsCond_RiseControl);
    }
    tbEnv* env = GetEnv();
    if (!env) return;
    const f32 f = Facing();
    switch (state) {
        case kState_EmberBaton: {
            auto* shot = new WizardFireball(env, at - tbVector3(0.0f, m_collisionOffset.y, 0.0f),
                                            tbVector3(20.0f * f, 0.0f, 0.0f), MagicProjectile::kKind_Hero);
            m_relics.Register(FighterData::kGroup_FireShot, shot);
            env->AddActor(shot, true);
            return;
        }
        case kState_Coin: {
            PlaySound(kSound_Coin);
            auto* coin = new MidasCoin(env, at, f, m_combat.GetAttackMask(), m_playerIndex);
            m_relics.Register(FighterData::kGroup_Coin, coin);
            env->AddActor(coin, true);
            return;
        }
        case kState_TrundleCog: {
            PlaySound(kSound_Cog);
            tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
            const tbVector3 ahead = at + tbVector3(f, 0.0f, 0.0f);
            if (world && world->RayCastHit(at, ahead, kCogRayMask)) {
                // Walled in: the cog would start inside the level.
                env->AddActor(new AnimEffect(env, at, 0, !IsFacingRight()), true);
                m_relics.Clear(FighterData::kGroup_TrundleCog);
                return;
            }
            auto* cog = new TrundleCog(env, at, f, m_playerIndex);
            m_relics.Register(FighterData::kGroup_TrundleCog, cog);
            env->AddActor(cog, true);
            return;
        }
        case kState_Anchor: ThrowAnchor(at); return;
        case kState_ChaosOrb: ThrowChaosOrb(at); return;
        default: return;
    }
}

void GorvinRuzeze::ThrowChaosOrb(const tbVector3& at) {
    ProjectileParams params;
    params.anbPath = "player/chaosOrb.anb";
    params.animName = "orb";
    params.size = tbVector3(0.5f, 0.5f, 0.5f);
    params.flags = Projectile::kFlag_EndOnProtectHit;
    params.collisionMask = kOrbCollisionMask;
    params.lifetime = 2.5f;
    params.attack = kOrbAttack;
    params.attackMask = m_combat.GetAttackMask();
    PlaySound(kGorvinRuzezeRelicsSound_Orb);
    auto* orb = new BounceProjectile(GetEnv(), at, GetPosition(), tbVector3(12.0f * Facing(), 4.0f, 0.0f), params, 0);
    m_relics.Register(FighterData::kGroup_AnchorAndOrb, orb);
    orb->SetAttackId(m_combat.GetAttackData().GetId());
    GetEnv()->AddActor(orb, true);
}

void GorvinRuzeze::ThrowAnchor(const tbVector3& at) {
    if (!GetEnv()) return;
    ProjectileParams params;
    params.anbPath = "player/anchor.anb";
    params.animName = "idle";
    params.palette = 129;
    params.size = tbVector3(0.4f, 0.4f, 0.5f);
    params.lifetime = 3.0f;
    params.attack = kAnchorAttack;
    Projectile* anchor = new Projectile(GetEnv(), at, tbVector3(8.0f * Facing(), 38.0f, 0.0f), params);
    PlaySound(kGorvinRuzezeRelicsSound_Anchor);
    m_relics.Register(FighterData::kGroup_AnchorAndOrb, anchor);
    if (tbPhysicsComponentBox2D* body = anchor->GetPhysics()) {
        body->EnableGravity(true);
        body->SetGravityScale(2.5f);
    }
    anchor->GetCombat().GetAttackData().SetId(m_combat.GetAttackData().GetId());
    GetEnv()->AddActor(anchor, true);
}

void GorvinRuzeze::EnterRotorDagger() {
    SpendMagicForRelic(m_usedRelic);
    m_landedOnEntity = false;
    PlayLoop("rotorDagger");
    m_flags.SetFlagWord(kWord_Dagger);
    SetupAttack(T::kRotorDagger);
    m_speedX = 0.0f;
    const bool ground = IsOnGround();
    ZeroBody();
    if (ground) {
        // Lifted off the floor so the dash's wall and landing tests start in the air.
        const f32 dt = m_state.GetDeltaTime();
        if (dt <= 0.0f) {
            SetPosition(GetPosition() + tbVector3(0.0f, 0.001f, 0.0f));
        } else {
            SetVelocityY(0.001f / dt);
        }
    }
    PlaySound(kSound_Dagger);
    m_velocityFade.Reset();
    m_relicBuffer = 0;
}

void GorvinRuzeze::EnterRotorDaggerEnd() {
    PlayOnce("rotorDaggerOutro");
    m_flags.SetFlagWord(kWord_DaggerEnd);
    ++m_propellerAirUses;
    m_speedX = 0.0f;
    SetVelocity(tbVector3(0.0f, m_propellerAirUses < 3 ? 13.0f : 4.0f, 0.0f));
    PlaySound(kGorvinRuzezeRelicsSound_Whoosh);
    ApplyGravity();
}

void GorvinRuzeze::EnterGritKnuckles(int32 from) {
    m_knuckleLaunched = m_landedOnEntity = false;
    m_speedX = 0.0f;
    TurnToHeld();
    m_struckPosition = GetPosition();
    SpendMagicForRelic(m_usedRelic);
    PlayOnce((m_knuckleParity & 1u) ? "gritKnucklesL" : "gritKnucklesR");
    ++m_knuckleParity;
    m_flags.SetFlagWord(kWord_Knuckles);
    SetupAttack(T::kGritKnuckles);
    PlaySound(kSound_Knuckles);
    if (!IsOnGround()) {
        if (from == kPlayerState_Jump) m_flags.SetFlags(kGorvinRuzezeRelicsCond_RiseControl);
        if (m_knuckleChain == 0) m_flags.SetFlags(kGorvinRuzezeRelicsCond_AirControl);
    }
}

void GorvinRuzeze::EnterKnuckleRise() {
    PlayOnce("rotorDaggerOutro");
    m_flags.SetFlagWord(kWord_DaggerEnd);
    m_speedX = 0.0f;
    SetVelocity(tbVector3(0.0f, 15.0f, 0.0f));
    PlaySound(kGorvinRuzezeRelicsSound_Whoosh);
    ApplyGravity();
}

void GorvinRuzeze::EnterFishingRod() {
    m_flags.SetFlagWord(kWord_Rod);
    PlayOnce("fishingRodIntro", GorvinRuzezeRelicsSession(kSession_FastRod) ? 2.0f : 1.0f);
    m_speedX = 0.0f;
    const bool found = m_anim && m_anim->HasNode("fishingLineOrigin");
    tbVector3 node = found ? m_anim->GetNodePosition("fishingLineOrigin") : tbVector3();
    if (m_state.GetPreviousState() == kPlayerState_Skid) node.x = -node.x;
    const tbVector3 origin = GetPosition() + node;
    const f32 f = Facing();
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    const tbShape box(origin + tbVector3(-0.2f * f, -1.8f, 0.0f), 0.6f, 0.8f, 1.0f);
    const bool blocked = world && world->QueryShape(box, kGorvinRuzezeRelicsLevelRayMask, 0u, false, 0u);
    if (!m_fishingLine && found && !blocked && GetEnv()) {
        auto* line = new FishingLine(GetEnv(), this, m_anim, node, GetAttackMask(), m_playerIndex);
        AddChild(line);
        m_fishingLine.Set(line);
        SpendMagicForRelic(m_usedRelic);
    }
}

void GorvinRuzeze::EnterClarion() {
    SetupAttack(T::kClarion);
    PlayAnim("hornBlowIntro", 4, GorvinRuzezeRelicsSession(kSession_FastClarion) ? 4.0f : 1.0f, 1);
    m_onceMissing = !m_anim || !m_anim->HasSequence("hornBlowIntro");
    m_hornOrigin = GetPosition();
    m_flags.SetFlagWord(kWord_Clarion);
    ZeroBody();
    m_hornNotes = 0;
    m_hornNoteTimer = 0.0f;
    m_hornKills = 0;
    m_hornBlowing = false;
    m_speedX = 0.0f;
}

void GorvinRuzeze::EnterWaverBrooch() {
    PlaySound(kSound_PhaseStart);
    SpendMagicForRelic(m_usedRelic);
    PlayOnce("phaseOutIntro");
    if (m_waverTimer > 0.0f) ShowPalette(7);
    m_waverTimer = 0.0f;
    SetInvulnerableBlink(0.0f);
    m_flags.SetFlagWord(kWord_Brooch);
    m_speedX = 0.0f;
    ZeroBody();
    m_velocityFade.Reset();
}

void GorvinRuzeze::EnterChalice(int32 state) {
    PlayOnce("drink");
    m_flags.SetFlagWord(kWord_Chalice);
    m_speedX = 0.0f;
    ZeroBody();
    m_velocityFade.Reset();
    if (m_invulnTime < 2.0f) m_invulnTime = 2.0f;
    const int32 index = state == kState_FirstChalice ? 0 : 1;
    const uint32 content = g_saveSlot.rChaliceContents[index];
    m_chaliceEffectKind = 145;
    if (content != 0) PlaySound(kGorvinRuzezeRelicsSound_Drink);
    uint32 sampled = 0;
    switch (content) {
        case 1:
            Heal(GetMaxHealth());
            SetMagic(GetMaxMagic());
            m_chaliceEffectKind = 134;
            sampled = 1;
            break;
        case 2:
            m_invulnTime = 11.2f;
            if (m_paletteFlash) m_paletteFlash->PlayPreset(kGorvinRuzezeRelicsFlash_Ichor, true, -1.0f);
            m_chaliceEffectKind = 135;
            sampled = 2;
            break;
        case 3:
            if (m_paletteFlash) m_paletteFlash->PlayPreset(kGorvinRuzezeRelicsFlash_Magnet, true, -1.0f);
            m_chaliceEffectKind = 136;
            sampled = 4;
            break;
        default: break;
    }
    g_saveSlot.uIchorsSampled |= sampled;
    if (!GorvinRuzezeRelicsSession(kSession_KeepChalice)) g_saveSlot.rChaliceContents[index] = 0;
    if ((g_saveSlot.uIchorsSampled & 7u) == 7u) GorvinRuzezeRelicsUnlock(kAchievement_AllIchors);
    DebrisEffect::SpawnSparkleDrop(GetEnv(), GetPosition() + tbVector3(0.0f, kChaliceSparkleHeight, 0.0f),
                                   ChalicePalette());
}

const tbTexture* GorvinRuzeze::ChalicePalette() const {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(m_chaliceEffectKind, true) : nullptr;
}

// --- Update --------------------------------------------------------------------------------------------

bool GorvinRuzeze::UpdateRelicState(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_EmberBaton:
        case kState_Coin:
        case kState_TrundleCog:
        case kState_Anchor:
        case kState_ChaosOrb: UpdateThrownRelic(); return true;
        case kState_RotorDagger: UpdateRotorDagger(t, dt); return true;
        case kState_RotorDaggerEnd:
            if (m_relicBuffer == 1) m_relicBuffer = 2;
            UpdateRisingEnd(GorvinRuzezeRelicsSession(kSession_FastDagger) ? 13.0f : 7.0f, dt);
            return true;
        case kState_GritKnuckles: UpdateGritKnuckles(dt); return true;
        case kState_KnuckleRise: UpdateRisingEnd(-9.75f, dt); return true;
        case kState_FishingRod: UpdateFishingRod(t); return true;
        case kState_FishingReel:
            if (AnimEnded()) RequestState(kPlayerState_Idle);
            return true;
        case kState_WaverBrooch: UpdateWaverBrooch(t); return true;
        case kState_Clarion: UpdateClarion(t, dt); return true;
        case kState_FirstChalice:
        case kState_SecondChalice: UpdateChalice(t, dt); return true;
        default: return false;
    }
}

void GorvinRuzeze::UpdateThrownRelic() {
    if (IsOnGround()) {
        m_speedX = m_speedX > 0.0f ? std::fmax(0.0f, m_speedX - 39.0f * m_state.GetDeltaTime())
                                   : std::fmin(0.0f, m_speedX + 39.0f * m_state.GetDeltaTime());
        m_flags.SetFlags(kCond_Ground);
        m_flags.ClearFlags(kGorvinRuzezeRelicsCond_AirControl);
        if (AnimEnded()) {
            m_flags.SetFlags(kCond_Idle);
            RequestState(kPlayerState_Idle);
        }
        return;
    }
    m_flags.ClearFlags(kCond_Ground);
    m_flags.SetFlags(kGorvinRuzezeRelicsCond_AirControl);
    m_speedX = 0.0f;
    if (AnimEnded()) {
        const bool launch = m_jumpHeld && m_flags.HasAnyFlag(kGorvinRuzezeRelicsCond_RiseControl) && (m_moveFlags & 4u);
        RequestState(launch ? kPlayerState_Launch : kPlayerState_Fall);
    }
}

void GorvinRuzeze::UpdateRotorDagger(f32 t, f32 dt) {
    const bool fast = GorvinRuzezeRelicsSession(kSession_FastDagger);
    const bool dashing = m_anim && m_anim->IsPlaying("rotorDagger");
    if (dashing || !m_anim) {
        SetPosition(GetPosition() + tbVector3((fast ? 40.0f : 20.0f) * Facing() * dt, 0.0f, 0.0f));
        const f32 animTime = m_anim ? m_anim->GetSequenceTime() : t;
        if (animTime < 0.4f) {
            const bool wall = m_body && m_body->IsTouchingWall(!IsFacingRight());
            if (t > 0.1f && (wall || m_landedOnEntity || m_combat.HasAttackLanded())) {
                RequestState(kState_RotorDaggerEnd);
            }
        } else if (IsOnGround()) {
            RequestState(kPlayerState_Idle);
        } else {
            ApplyGravity();
            m_flags.SetFlagWord(kWord_DaggerOutro);
            PlayOnce("rotorDaggerOutro", fast ? 2.0f : 1.0f);
        }
        return;
    }
    if (m_relicBuffer == 1) m_relicBuffer = 2;
    if (IsOnGround()) {
        RequestState(kPlayerState_Idle);
    } else if (AnimEnded()) {
        RequestState(kPlayerState_Fall);
    }
}

void GorvinRuzeze::UpdateRisingEnd(f32 backSpeed, f32 dt) {
    SetPosition(GetPosition() - tbVector3(backSpeed * Facing() * dt, 0.0f, 0.0f));
    if (IsOnGround() && VelocityY() <= 0.0f) {
        RequestState(kPlayerState_Idle);
        return;
    }
    tbVector3 v = GetBodyVelocity();
    v.x = 0.0f;
    SetVelocity(v);
    if (AnimEnded()) RequestState(kPlayerState_Fall);
}

bool GorvinRuzeze::FeetOnSomething() const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    if (!world || !m_body) return false;
    const tbVector3 half = m_body->GetHalfExtents();
    const tbVector3 centre = m_body->GetPosition();
    const tbShape feet(tbVector3(centre.x, centre.y - half.y - kFeetGap, 0.0f), half.x * 0.5f, kFeetGap * 0.5f, 1.0f);
    return world->QueryShape(feet, m_body->GetMaskBits(), 0u, false, 0u);
}

void GorvinRuzeze::UpdateGritKnuckles(f32 dt) {
    const f32 before = m_knuckleChainTime;
    m_knuckleChainTime += dt;
    if (before <= 4.0f && m_knuckleChainTime > 4.0f) GorvinRuzezeRelicsUnlock(kAchievement_LongChain);
    const bool ground = IsOnGround();
    const bool longChains = GorvinRuzezeRelicsSession(kSession_LongChains);
    if (m_combat.HasAttackLanded()) {
        if (m_landedOnEntity) {
            // Strikes on enemies keep the chain short: only things without a defence shape
            // lead up to the high rise.
            m_knuckleChain = 1;
            m_flags.ClearFlags(kGorvinRuzezeRelicsCond_AirControl | kGorvinRuzezeRelicsCond_RiseControl);
            if (m_knuckleLaunched) {
                const f32 y = m_struckPosition.y + m_collisionOffset.y + 0.00075f;
                if (dt <= 0.0f) {
                    SetPosition(tbVector3(GetPosition().x, y, 0.0f));
                } else {
                    SetVelocityY((y - GetPosition().y) / dt);
                }
            }
        }
        if (m_body) m_body->AddMovementX((1.0f - m_lunge.m_value) * (longChains ? 72.0f : 36.0f) * Facing());
        m_lunge.Update(dt);
        m_speedX = 0.0f;
        if (!m_knuckleLaunched) {
            ++m_knuckleChain;
            m_knuckleLaunched = true;
            if (m_invulnTime < 0.38333336f) m_invulnTime = 0.38333336f;
            m_combat.SetAttackEnabled(false);
            m_flags.ClearFlags(kGorvinRuzezeRelicsCond_AirControl);
            SetBodyGravity(-1.0f);
            if (m_body) m_body->AddCollisionFlags(kCollision_Lunge, 0);
            SetVelocityY(0.0f);
            m_lunge.m_begin = 0.0f;
            m_lunge.m_change = 1.0f;
            m_lunge.Start(kTweenCurve_OutSine, 0.3f);
            m_displacer.SetEnabled(false);
        } else if (!m_landedOnEntity) {
            SetVelocityY(0.0f);
        }
        if (m_knuckleLaunched && m_anim && m_anim->GetFrame() >= 1) {
            if (m_relicBuffer == 1) m_relicBuffer = 2;
            if (m_jumpBuffer == 1) m_jumpBuffer = 2;
        }
    } else if (ground) {
        m_flags.ClearFlags(kGorvinRuzezeRelicsCond_AirControl);
    } else if (m_knuckleChain == 0) {
        m_flags.SetFlags(kGorvinRuzezeRelicsCond_AirControl);
    }
    const bool spent = m_knuckleLaunched ? (m_lunge.IsDone() || m_lunge.m_progress > 0.8f) : AnimEnded();
    if (spent) {
        if (m_knuckleChain > (longChains ? 10000 : 3)) {
            RequestState(kState_KnuckleRise);
        } else if (ground || (m_landedOnEntity && FeetOnSomething())) {
            m_flags.SetFlags(kGorvinRuzezeRelicsCond_Jump);
        }
        m_flags.SetFlags(kGorvinRuzezeRelicsCond_Relic);
    }
    if (AnimEnded() && m_lunge.IsDone() &&
        !(m_state.IsStatePending() && m_state.GetPendingState() == kState_KnuckleRise)) {
        const bool standing = ground || (m_landedOnEntity && FeetOnSomething());
        RequestState(standing ? kPlayerState_Idle : kPlayerState_Fall);
    }
}

void GorvinRuzeze::UpdateFishingRod(f32 t) {
    if (m_anim && m_anim->IsPlaying("fishingRodIntro") && AnimEnded()) PlayLoop("fishingRodIdle");
    FishingLine* line = GetFishingLine();
    if (line && !line->IsDone()) {
        if (line->IsResting() && (IsAttackPressed() || IsRelicPressed() || IsJumpPressed())) {
            line->TryHook();
        } else if (line->IsBiting() && m_anim && m_anim->GetSequenceTime() > 0.0f) {
            PlayAnim("fishingRodIdle", -1, -2.0f, 0);
        }
        return;
    }
    if (t > 0.2f) RequestState(kState_FishingReel);
}

void GorvinRuzeze::DropFishingLine() {
    FishingLine* line = GetFishingLine();
    m_fishingLine.Set(nullptr);
    if (!line) return;
    // Unlinked from the hero before it goes, so his children never hold a deleted line.
    RemoveChild(line);
    line->DeleteActor();
}

FishingLine* GorvinRuzeze::GetFishingLine() const {
    tbActor* line = m_fishingLine.Get();
    return line && !line->IsDestroyPending() ? static_cast<FishingLine*>(line) : nullptr;
}

void GorvinRuzeze::UpdateClarion(f32 t, f32 dt) {
    if (m_hoverTime > 0.0f) {
        ApplyGravity();
    } else {
        SetBodyGravity(0.0f);
        SetVelocityY(0.0f);
    }
    const bool fast = GorvinRuzezeRelicsSession(kSession_FastClarion);
    if (!m_hornBlowing) {
        if (!AnimEnded()) {
            const int32 loops = m_anim ? m_anim->GetLoopCounter() : 0;
            SetVelocityY(loops < 2 ? 12.0f : -12.0f);
            return;
        }
        SpendMagicForRelic(m_usedRelic);
        if (GetEnv() && GetEnv()->GetGameCamera()) GetEnv()->GetGameCamera()->AddShake(4.0f, 0.4f);
        PlaySound(kSound_Clarion);
        const bool small = m_screen && m_screen->IsModePassBy();
        const char* blow = small ? "hornBlowSmall" : "hornBlow";
        PlayAnim(blow, 4, fast && !small ? 2.0f : 1.0f, 1);
        m_onceMissing = !m_anim || !m_anim->HasSequence(blow);
        SetVelocityY(0.0f);
        m_hornBlowing = true;
        m_hornNoteTimer = t;
        return;
    }
    const f32 blowTime = t - m_hornNoteTimer;
    // A note every 1/15 s for the first half second of the blow, to alternate sides.
    while (blowTime < 0.5f && f32(m_hornNotes) * (1.0f / 15.0f) <= blowTime && GetEnv()) {
        const f32 side = (m_hornNotes & 1u) ? -1.0f : 1.0f;
        GetEnv()->AddActor(new MusicNoteEffect(GetEnv(), GetPosition() + tbVector3(0.4f * side, 0.0f, 0.0f),
                                               tbVector3(side, 1.0f, 0.0f), false, -1),
                           true);
        ++m_hornNotes;
    }
    (void)dt;
    if (AnimEnded()) {
        ApplyGravity();
        GroundOrFall();
    }
}

void GorvinRuzeze::UpdateWaverBrooch(f32 t) {
    m_attackHeldTime = 0.0f;
    if (m_anim && m_anim->IsPlaying("phaseOutIntro") && AnimEnded()) PlayLoop("phaseOutIdle");
    {
        if (t >= 0.4f) {
            ShowPalette(8);
        } else if (t >= 0.26666668f) {
            ShowPalette(7);
        } else if (t >= 0.13333334f) {
            ShowPalette(6);
        }
    }
    if (t > 0.8f) {
        const f32 phase = GorvinRuzezeRelicsSession(kSession_LongPhase) ? 6.0f : 2.0f;
        SetInvulnerableBlink(phase);
        m_waverTimer = phase;
        GroundOrFall();
    }
}

void GorvinRuzeze::UpdatePhase(f32 dt) {
    if (m_waverTimer <= 0.0f) return;
    if (GetInvulnerableBlink() > 0.0f) {
        m_displacer.SetEnabled(false);
        const f32 before = m_waverTimer;
        m_waverTimer -= dt;
        ShowPalette(m_waverTimer < 0.26666668f ? 6 : (m_waverTimer < 0.4f ? 7 : 8));
        if (before > 1.0f && m_waverTimer <= 1.0f) PlaySound(kGorvinRuzezeRelicsSound_PhaseWarn);
        return;
    }
    // The blink ended (run out, or taken by a hit): the phase ends with it at once.
    const bool ranOut = m_waverTimer - dt <= 0.0f;
    m_displacer.SetEnabled(true);
    m_waverTimer = 0.0f;
    m_paletteIndex = -1;
    RefreshPalette();
    if (m_paletteFlash) m_paletteFlash->ApplyToAnim();
    StopSound(kGorvinRuzezeRelicsSound_PhaseWarn);
    if (ranOut) PlaySound(kSound_PhaseEnd);
}

bool GorvinRuzeze::IsOverPhaseGround() const {
    if (m_body && (m_body->GetGroundCategories() & kPhaseGroundCategory)) return true;
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    return world && world->RayCastHit(GetPosition(), GetPosition() - tbVector3(0.0f, kPhaseGroundReach, 0.0f),
                                      kPhaseGroundCategory);
}

void GorvinRuzeze::AddMoney(int32 amount, bool showNumber, bool refund, bool countSound, bool noStatistic,
                            const tbVector3& offset, tbActor* source) {
    if (m_waverTimer > 0.0f && amount > 0 && IsOverPhaseGround()) {
        SaveData& slot = SaveManager::GetSaveSlot();
        slot.uPhaseMoney =
            slot.uPhaseMoney > UINT32_MAX - uint32(amount) ? UINT32_MAX : slot.uPhaseMoney + uint32(amount);
        if (slot.uPhaseMoney > kPhaseMoneyAchievementAmount) GorvinRuzezeRelicsUnlock(kPhaseMoneyAchievement);
    }
    Player::AddMoney(amount, showNumber, refund, countSound, noStatistic, offset, source);
}

void GorvinRuzeze::UpdateChalice(f32 t, f32 dt) {
    if (GorvinRuzezeRelicsPassed(t, dt, 0.2f)) {
        DebrisEffect::SpawnDigBurst(GetEnv(), GetPosition(), 145);
        DebrisEffect::SpawnSixPieces(GetEnv(), GetPosition(), ChalicePalette(), kChaliceRingRadius, 1.0f, 1.0f);
    }
    if (GorvinRuzezeRelicsPassed(t, dt, 0.4f)) PlaySound(kSound_DrinkDone);
    if (t > 1.2f) GroundOrFall();
}

// --- Exit and kills -------------------------------------------------------------------------------------

bool GorvinRuzeze::ExitRelicState(int32 left, int32 next) {
    switch (left) {
        case kState_GritKnuckles:
            if (next != kState_GritKnuckles) {
                m_knuckleChain = 0;
                if (m_body) m_body->ClearCollisionFlags(kCollision_Lunge, 0);
                ApplyGravity();
                m_displacer.SetEnabled(true);
            }
            m_combat.SetAttackEnabled(true);
            ResetAttackMask();
            return true;
        case kState_FishingRod: DropFishingLine(); return true;
        case kState_Clarion: ApplyGravity(); return true;
        case kState_KnuckleRise:
        case kState_FishingReel: return true;
        case kState_RotorDagger: ApplyGravity(); return true;
        case kState_RotorDaggerEnd:
            if (m_propellerAirUses > 2) m_propellerAirUses = 0;
            return true;
        case kState_WaverBrooch:
            if (m_waverTimer <= 0.0f) {
                SetInvulnerableBlink(2.0f);
                m_waverTimer = 2.0f;
            }
            ApplyGravity();
            return true;
        case kState_EmberBaton:
        case kState_Coin:
        case kState_TrundleCog:
        case kState_Anchor:
        case kState_ChaosOrb:
        case kState_FirstChalice:
        case kState_SecondChalice: (void)next; return true;
        default: return false;
    }
}

void GorvinRuzeze::CountRelicKill(CombatCore* target, uint32 flags) {
    const int32 state = m_state.GetState();
    if (state == kState_RotorDagger && (flags & kHit_EndsDash)) RequestState(kState_RotorDaggerEnd);
    if (!(flags & kGorvinRuzezeRelicsHit_Killed) || (flags & kGorvinRuzezeRelicsHit_Entity)) return;
    const bool enemy = target && (target->GetDefenseMask() & kDefence_Enemy);
    if (m_waverTimer > 0.0f) SubWeaponUtil::MarkSubWeaponKill(2);
    if (state == kState_Clarion && enemy) {
        SubWeaponUtil::MarkSubWeaponKill(7);
        if (m_hornKills < 255) ++m_hornKills;
        if (m_hornKills == 5) GorvinRuzezeRelicsUnlock(kAchievement_FiveHornKills);
    }
    if (state == kState_GritKnuckles) SubWeaponUtil::MarkSubWeaponKill(3);
    if (state == kState_RotorDagger && enemy) {
        SubWeaponUtil::MarkSubWeaponKill(8);
        if (m_propellerKills < 255) ++m_propellerKills;
        if (m_propellerKills == 3) GorvinRuzezeRelicsUnlock(kAchievement_ThreePropellerKills);
    }
}
