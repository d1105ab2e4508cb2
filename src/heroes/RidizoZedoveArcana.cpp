// The alchemist's arcana: the relic slot's special bombs, drinks, vat and staves, and the
// lasting effects of the drinks.
#include "heroes/RidizoZedove.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/AttackDef.h"
#include "combat/CombatCore.h"
#include "core/tbAssert.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/Explosion.h"
#include "framework/BodySwap.h"
#include "framework/PaletteManager.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "heroes/DevoveBombManager.h"
#include "heroes/DevovePotionDrop.h"
#include "heroes/RidizoZedoveBomb.h"
#include "heroes/RidizoZedoveVat.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr RidizoZedove::ArcanaRow kRidizoZedoveArcanaArcana[RidizoZedove::kArcanaCount] = {
    {93, "alchemyRelicBigBomb", 25, 10, RidizoZedove::kState_BigBomb},
    {94, "alchemyRelicSmokeBomb", 73, 7, RidizoZedove::kState_SmokeBomb},
    {95, "alchemyRelicFishBomb", 25, 14, RidizoZedove::kState_FishBomb},
    {96, "alchemyRelicVat", 60, 11, RidizoZedove::kState_Vat},
    {97, "alchemyRelicShine", 25, 6, RidizoZedove::kState_Shine},
    {98, "alchemyRelicBerserker", 50, 15, RidizoZedove::kState_Berserker},
    {99, "alchemyRelicLeech", 75, 9, RidizoZedove::kState_Leech},
    {100, "alchemyRelicSurgingStaff", 20, 8, RidizoZedove::kState_SurgingStaff},
    {101, "alchemyRelicBladedStaff", 10, 13, RidizoZedove::kState_BladedStaff},
};

constexpr int32 kItem_Berserker = 98;
constexpr int32 kItem_Leech = 99;

// Condition-word bits written by name.
constexpr uint32 kRidizoZedoveArcanaCond_Jump = 0x8;
constexpr uint32 kRidizoZedoveArcanaCond_Relic = 0x400;
constexpr uint32 kRidizoZedoveArcanaCond_AirControl = 0x10000;
constexpr uint32 kCond_PoseClear = 0x30000;

// Control words of the arcana states.
constexpr uint32 kWord_PoseGround = 0x22480888u;
constexpr uint32 kWord_PoseAir = 0x20490880u;
constexpr uint32 kWord_PoseAfterJump = 0x20000u;
constexpr uint32 kWord_Still = 0xC00080u;
constexpr uint32 kWord_StaffRiseHigh = 0x4000C8u;
constexpr uint32 kWord_StaffFall = 0x4000C0u;

// Sounds.
constexpr int32 kRidizoZedoveArcanaSound_Throw = 302;
constexpr int32 kRidizoZedoveArcanaSound_Drink = 575;
constexpr int32 kSound_Shine = 200;
constexpr int32 kSound_DrinkDown = 563;
constexpr int32 kRidizoZedoveArcanaSound_DrinkEnd = 564;
constexpr int32 kSound_Vat = 299;
constexpr int32 kSound_Staff = 585;
constexpr int32 kSound_Blades[3] = {582, 583, 584};
constexpr int32 kSound_SmokeEnding = 319;
constexpr int32 kSound_SmokeOver = 318;

// RidizoZedoveArcanaSession modifier flags.
constexpr int32 kSession_BerserkerLong = 177;
constexpr int32 kSession_LeechLong = 178;
constexpr int32 kRidizoZedoveArcanaSession_DashBurst = 179;
constexpr int32 kSession_LongSmoke = 180;
constexpr int32 kSession_HighStaff = 181;
constexpr int32 kSession_FastBlades = 183;
constexpr int32 kSession_SlowFishBomb = 184;

// Palettes.
constexpr int32 kPalette_ShineDrink = 145;
constexpr int32 kPalette_Berserker = 135;
constexpr int32 kPalette_Leech = 137;
constexpr int32 kPalette_Smoke = 7;
constexpr int32 kPalette_SmokeEnding = 8;

// Timings and tuning.
constexpr f32 kShineAt = 0.2333f;
constexpr f32 kDrinkDownAt = 0.2f;
constexpr f32 kBerserkerDrinkTime = 0.5333f;
constexpr f32 kLeechDrinkTime = 1.0f;
constexpr f32 kEffectPace = 0.05f;
constexpr f32 kSmokeEndingTime = 0.2667f;
constexpr f32 kSmokeWarnTime = 1.0f;
constexpr f32 kRidizoZedoveArcanaGroundProbe = 2.0f;
constexpr f32 kSplashHeight = 2.8f;
constexpr f32 kDepthStep = -0.1f;
constexpr f32 kVatJump = 22.0f;
constexpr f32 kVatFallWait = 0.1667f;
constexpr f32 kStaffTimeout = 0.1333f;
constexpr uint32 kStaffStartFlag = 0x100000u;
constexpr f32 kStaffRiseTime = 0.3167f;
constexpr f32 kStaffPause = 1.0f / 15.0f;
constexpr f32 kStaffFinishedWait = 0.3333f;
constexpr f32 kBladeAirGravity = -40.0f;
constexpr f32 kRidizoZedoveArcanaMomentumBrake = 45.0f;
constexpr f32 kRidizoZedoveArcanaGroundFriction = 23.0f;
constexpr uint32 kRidizoZedoveArcanaAttackMask = 16;
constexpr uint32 kRidizoZedoveArcanaLevelRayMask = kPhysMask_Firm & ~kPhysCategory_Block;
constexpr int32 kRidizoZedoveArcanaSparkRows[2] = {5, 6};
constexpr int32 kAllLargeSparksFrom = 15;

constexpr AttackDef MakeStaffDef(f32 invulnerable, f32 timeout, uint64 flags, f32 force) {
    AttackDef def;
    def.m_damage = 1.0f;
    def.m_force = force;
    def.m_knockbackDir = tbVector3(0.5f, 0.5f, 0.0f);
    def.m_subKind = 0;
    def.m_type = 1;
    def.m_invulnerableTime = invulnerable;
    def.m_damageTimeout = timeout;
    def.m_flags = flags;
    return def;
}
constexpr AttackDef kSurgingDef = MakeStaffDef(0.0f, 1.2f, 0x20000u, 30.0f);
constexpr AttackDef kBladedDef = MakeStaffDef(0.2f, 0.4f, 0x100100u, 30.0f);
constexpr AttackDef kBerserkerDef = MakeStaffDef(0.2f, 0.4f, 0x2000u, 25.0f);

bool RidizoZedoveArcanaSession(int32 flag) { return g_sessionManager.IsFlagSet(flag); }

/// True on the frame on which a clock running by dt passes the mark.
bool RidizoZedoveArcanaPassed(f32 t, f32 dt, f32 mark) { return t >= mark && t - dt < mark; }

f32 RidizoZedoveArcanaMoveToward(f32 value, f32 target, f32 step) {
    if (value < target) return value + step > target ? target : value + step;
    return value - step < target ? target : value - step;
}

const tbTexture* RidizoZedoveArcanaPalette(int32 index) {
    return PaletteManager::Exists() ? PaletteManager::GetInstance()->GetPalette(index, true) : nullptr;
}

int32 DrinkPalette(int32 state) {
    if (state == RidizoZedove::kState_Berserker) return kPalette_Berserker;
    if (state == RidizoZedove::kState_Leech) return kPalette_Leech;
    return kPalette_ShineDrink;
}

bool IsArcanaState(int32 state) {
    return state >= RidizoZedove::kState_BigBomb && state <= RidizoZedove::kState_BladedStaffAir;
}

}  // namespace

// --- Table and costs ------------------------------------------------------------------------------------

const RidizoZedove::ArcanaRow* RidizoZedove::FindArcana(int32 item) {
    for (const ArcanaRow& row : kRidizoZedoveArcanaArcana) {
        if (row.item == item) return &row;
    }
    return nullptr;
}

const RidizoZedove::ArcanaRow& RidizoZedove::GetArcanaRow(int32 index) {
    TB_ASSERT(index >= 0 && index < kArcanaCount);
    return kRidizoZedoveArcanaArcana[(index >= 0 && index < kArcanaCount) ? index : 0];
}

int32 RidizoZedove::EquippedArcana() { return int32(g_saveSlot.rPlayerEquipment[4]); }

int32 RidizoZedove::GetArcanaCost() const {
    const ArcanaRow* row = FindArcana(EquippedArcana());
    if (!row || m_freeMagic || RidizoZedoveArcanaSession(row->freeFlag)) return 0;
    return m_armor == kArmour_Pandemonium && row->cost > kArcanaCostCap ? kArcanaCostCap : row->cost;
}

void RidizoZedove::UseSubWeapon(int32) {
    const int32 cost = GetArcanaCost();
    if ((cost > 0 && m_magic == 0) || m_magicRefilling) {
        m_speedX = 0.0f;
        SetVelocity(tbVector3(0.0f, GetBodyVelocity().y, 0.0f));
        m_relicBuffer = 0;
        if (!IsSoundPlaying(kSound_ArcanaRefused)) PlaySound(kSound_ArcanaRefused);
        return;
    }
    const ArcanaRow* row = FindArcana(EquippedArcana());
    if (!row) return;
    int32 state = row->state;
    if (state == kState_BladedStaff && !IsOnGround()) state = kState_BladedStaffAir;
    m_relicBuffer = 0;
    RequestState(state, true);
    m_attackHeldTime = 0.0f;
    if (cost < m_magic) {
        m_magic -= cost;
        m_magicRegenTimer = kArcanaRegenDelay;
    } else {
        m_magic = 0;
        m_magicRegenTimer = -kArcanaRegenDelay;
        StartRefill();
    }
}

// --- Lasting effects --------------------------------------------------------------------------------------

void RidizoZedove::StartSmokeCover() {
    if (m_state.GetState() == kPlayerState_Grabbed) return;
    const f32 seconds = RidizoZedoveArcanaSession(kSession_LongSmoke) ? kSmokeCoverTime * 3.0f : kSmokeCoverTime;
    m_smokeTimer = seconds;
    m_invulnTime = seconds;
    m_smokeSoundPlayed = false;
    if (IsSoundPlaying(kSound_SmokeEnding)) StopSound(kSound_SmokeEnding, true);
}

void RidizoZedove::BerserkerCounter() {
    if (m_berserkerTime <= 0.0f || m_invulnTime > 0.0f) return;
    // The counter strikes whatever the hero's attack shape touches this frame.
    SetupCombatCore(kBerserkerDef, false);
    m_combat.SetAttackMask(kRidizoZedoveArcanaAttackMask);
    m_combat.SetAttackEnabled(true);
}

void RidizoZedove::EndLeech() {
    if (m_screen) m_screen->SetLeechActive(false);
    m_leechActive = false;
    m_leechTime = 0.0f;
    m_effectParticleTimer = 0.0f;
    if (GetEnv()) DebrisEffect::SpawnDigBurst(GetEnv(), GetPosition(), kPalette_Leech);
    PlaySound(kRidizoZedoveArcanaSound_DrinkEnd);
}

void RidizoZedove::EndBerserker() {
    m_berserkerTime = 0.0f;
    if (GetEnv()) DebrisEffect::SpawnDigBurst(GetEnv(), GetPosition(), kPalette_Berserker);
    PlaySound(kRidizoZedoveArcanaSound_DrinkEnd);
}

void RidizoZedove::UpdateDrinkEffects(f32 dt) {
    const int32 s = m_state.GetState();
    // Smoke cover.
    if (m_smokeTimer > 0.0f) {
        const f32 before = m_smokeTimer;
        m_smokeTimer -= dt;
        if (m_smokeTimer > 0.0f) {
            if (m_invulnTime > 0.0f)
                SetPaletteNow(m_smokeTimer <= kSmokeEndingTime ? kPalette_SmokeEnding : kPalette_Smoke);
            if (before >= kSmokeWarnTime && m_smokeTimer < kSmokeWarnTime && !m_smokeSoundPlayed) {
                m_smokeSoundPlayed = true;
                PlaySound(kSound_SmokeEnding);
            }
        } else {
            StopSound(kSound_SmokeEnding, true);
            PlaySound(kSound_SmokeOver);
            m_smokeTimer = 0.0f;
            RestorePalette();
        }
    }
    // Leech.
    if ((s >= kPlayerState_DeathDown && s <= kPlayerState_DeathCrush) || s == kPlayerState_Grabbed) {
        if (m_leechTime > 0.0f || m_leechActive) {
            if (m_screen) m_screen->SetLeechActive(false);
            m_leechActive = false;
        }
        m_leechTime = 0.0f;
    }
    if (m_leechTime > 0.0f) {
        m_leechTime -= dt;
        if (m_leechTime <= 0.0f || !m_hasControl || (EquippedArcana() != kItem_Leech && s != kState_Leech)) {
            EndLeech();
        } else {
            m_leechActive = true;
            if (m_screen) m_screen->SetLeechActive(true);
            m_effectParticleTimer -= dt;
            if (m_effectParticleTimer <= 0.0f) {
                m_effectParticleTimer = kEffectPace;
                if (GetEnv()) {
                    const tbVector3 at =
                        GetPosition() + tbVector3(tbRandom::Range(-1.2f, 1.2f), tbRandom::Range(-1.5f, 1.0f), 0.0f);
                    DebrisEffect::SpawnSparkle(GetEnv(), at, RidizoZedoveArcanaPalette(kPalette_Leech), 0.0f,
                                               kDepthStep);
                }
            }
        }
    }
    // Berserker: counted down here, its particles paced by the shared effect timer.
    if (m_berserkerTime > 0.0f) {
        if (EquippedArcana() != kItem_Berserker && s != kState_Berserker) {
            EndBerserker();
        } else {
            m_berserkerTime -= dt;
            if (m_berserkerTime <= 0.0f) {
                m_berserkerTime = 0.0f;
            } else if (m_leechTime <= 0.0f) {
                m_effectParticleTimer -= dt;
                if (m_effectParticleTimer <= 0.0f) {
                    m_effectParticleTimer = kEffectPace;
                    if (GetEnv())
                        DebrisEffect::SpawnSparkle(GetEnv(), GetPosition(),
                                                   RidizoZedoveArcanaPalette(kPalette_Berserker));
                }
            }
        }
    }
}

// --- Shared pieces ----------------------------------------------------------------------------------------

bool RidizoZedove::IsGroundWithin(f32 depth) const {
    tbPhysicsWorldComponent* world = m_screen ? m_screen->GetPhysicsWorld() : nullptr;
    const tbVector3 at = GetPosition();
    return world && world->RayCastHit(at, at - tbVector3(0.0f, depth, 0.0f), kRidizoZedoveArcanaLevelRayMask);
}

void RidizoZedove::SetArcanaPoseFlags(int32 from) {
    const bool ground = IsOnGround();
    uint32 word = ground ? kWord_PoseGround : kWord_PoseAir;
    if (!ground && from == kPlayerState_Jump) word |= kWord_PoseAfterJump;
    m_flags.SetFlagWord(word);
    m_poseOnGround = ground ? 1 : 0;
}

bool RidizoZedove::StepBurstMomentum(f32 dt) {
    if (m_burstMomentum == 0.0f) return false;
    if (TryGooWallBounce()) return true;
    if (WallOnSide(m_burstMomentum)) {
        m_burstMomentum = 0.0f;
        m_flags.SetFlags(kRidizoZedoveArcanaCond_AirControl);
        return false;
    }
    AddMomentumToMovement();
    if ((m_burstMomentum > 0.0f) != IsFacingRight()) {
        m_burstMomentum = RidizoZedoveArcanaMoveToward(m_burstMomentum, 0.0f, kRidizoZedoveArcanaMomentumBrake * dt);
    }
    if (std::fabs(m_burstMomentum) <= 5.0f) {
        m_burstMomentum = 0.0f;
        m_flags.SetFlags(kRidizoZedoveArcanaCond_AirControl);
    }
    return false;
}

void RidizoZedove::EndArcanaPose(f32 dt) {
    const f32 run = m_move.maxRunSpeed;
    if (!IsOnGround()) {
        m_poseOnGround = 0;
        m_flags.ClearFlags(kRidizoZedoveArcanaCond_Jump);
        if (m_burstMomentum == 0.0f) m_flags.SetFlags(kRidizoZedoveArcanaCond_AirControl);
        m_speedX = m_lastVelocity.x;
        if (m_body) m_body->AddMovementX(m_speedX);
        if (AnimEnded()) RequestState(kPlayerState_Fall);
        return;
    }
    m_burstMomentum = 0.0f;
    if (std::fabs(m_speedX) > 1.5f * run) m_speedX = m_speedX > 0.0f ? 1.5f * run : -1.5f * run;
    ApplyFriction(kRidizoZedoveArcanaGroundFriction * dt);
    m_flags.ClearFlags(kRidizoZedoveArcanaCond_Jump | kRidizoZedoveArcanaCond_AirControl);
    ClearAirCounters();
    if (!AnimEnded()) return;
    RequestState(kPlayerState_Idle);
    const bool heldForward = (IsHoldingRight() && IsFacingRight()) || (IsHoldingLeft() && !IsFacingRight());
    if (!m_poseOnGround && heldForward) {
        m_speedX = Facing() * run;
        RequestState(kPlayerState_Run, true);
    } else {
        LandingDecision();
    }
}

// --- Entry ------------------------------------------------------------------------------------------------

void RidizoZedove::EnterArcanaState(int32 state, int32 from) {
    switch (state) {
        case kState_BigBomb:
        case kState_SmokeBomb:
        case kState_FishBomb:
            TurnToHeld();
            SetArcanaPoseFlags(from);
            PlayOnce("throwStanding");
            PlaySound(kRidizoZedoveArcanaSound_Throw);
            m_speedX = m_lastVelocity.x;
            m_throwReleased = 0;
            return;
        case kState_Shine:
        case kState_Berserker:
        case kState_Leech: {
            TurnToHeld();
            m_flags.SetFlagWord(kWord_Still);
            PlayLoop("drinkLoop");
            m_speedX = 0.0f;
            SetVelocity(tbVector3());
            SetGravityNow(0.0f);
            m_velocityFade.Reset();
            m_itemUseFlag = false;
            PlaySound(kRidizoZedoveArcanaSound_Drink);
            if (state != kState_Shine && GetEnv()) {
                auto* splash = new (std::nothrow)
                    AnimEffect(GetEnv(), GetPosition() + tbVector3(0.0f, kSplashHeight, 0.0f), 7, !IsFacingRight());
                if (splash) {
                    splash->SetDepth(kDepthStep);
                    GetEnv()->AddActor(splash);
                }
            }
            return;
        }
        case kState_Vat:
            TurnToHeld();
            m_flags.SetFlagWord(kWord_Still);
            PlayOnce("vatVault");
            m_speedX = 0.0f;
            SetVelocity(tbVector3());
            SetGravityNow(0.0f);
            m_velocityFade.Reset();
            m_burstKind = 0;
            m_itemUseFlag = false;
            PlaySound(kSound_Vat);
            m_throwReleased = 0;
            if (m_bombManager) m_bombManager->RemoveVat();
            return;
        case kState_SurgingStaff: EnterSurgingStaff(); return;
        case kState_BladedStaff:
        case kState_BladedStaffAir: EnterBladedStaff(state, from); return;
        default: return;
    }
}

void RidizoZedove::EnterSurgingStaff() {
    TurnToHeld();
    m_flags.SetFlagWord(kWord_Still);
    PlayOnce("staffOfSurgingIntro");
    m_speedX = 0.0f;
    SetVelocity(tbVector3());
    SetGravityNow(0.0f);
    m_velocityFade.Reset();
    m_itemUseFlag = false;
    PlaySound(kSound_Staff);
    AttackDef def = kSurgingDef;
    def.m_damageTimeout = kStaffTimeout;
    def.m_flags |= kStaffStartFlag;
    SetupCombatCore(def, false);
    m_combat.SetAttackEnabled(true);
    m_combat.SetAttackMask(kRidizoZedoveArcanaAttackMask);
    m_staffRiseDelay = 0.0f;
    m_staffSparkTimer = 0.0f;
    m_staffSparkCount = 0;
    m_staffFinished = 0;
    m_staffFallTime = 0.0f;
    m_staffTween = tbTween();
}

void RidizoZedove::EnterBladedStaff(int32 state, int32 from) {
    if (state == kState_BladedStaffAir) {
        m_speedX *= 0.6f;
        if (from != kState_BladedStaffAir) SetVelocityY(4.0f);
        SetGravityNow(0.0f);
    }
    TurnToHeld();
    m_bladedStaffStep = uint8((m_bladedStaffStep + 1) & 3);
    static constexpr const char* kSteps[4] = {"bladedStaff1", "bladedStaff2", "bladedStaff3", "bladedStaff4"};
    PlayOnce(kSteps[m_bladedStaffStep], RidizoZedoveArcanaSession(kSession_FastBlades) ? 3.0f : 1.0f);
    AttackDef def = kBladedDef;
    def.m_damageTimeout = kStaffTimeout;
    SetupCombatCore(def, false);
    m_combat.SetAttackEnabled(true);
    m_combat.SetAttackMask(kRidizoZedoveArcanaAttackMask);
    m_staffSparkCount = 0;
    m_bladedSlashMade = false;
    m_burstMomentum *= 0.5f;
    SetArcanaPoseFlags(from);
    m_flags.ClearFlags(kCond_PoseClear);
    PlaySound(kSound_Blades[tbRandom::Next() % 3u]);
}

// --- Update -----------------------------------------------------------------------------------------------

void RidizoZedove::UpdateArcanaState(int32 state, f32 t, f32 dt) {
    switch (state) {
        case kState_BigBomb:
        case kState_SmokeBomb:
        case kState_FishBomb: UpdateSpecialBomb(state, dt); return;
        case kState_Shine:
        case kState_Berserker:
        case kState_Leech: UpdateDrink(state, t, dt); return;
        case kState_Vat: UpdateVat(t); return;
        case kState_SurgingStaff: UpdateSurgingStaff(t, dt); return;
        case kState_BladedStaff:
        case kState_BladedStaffAir: UpdateBladedStaff(state, dt); return;
        default: return;
    }
}

void RidizoZedove::UpdateSpecialBomb(int32 state, f32 dt) {
    if (!m_throwReleased && ReachedThrowNode()) {
        m_throwReleased = 1;
        const tbVector3 hero = GetPosition();
        const tbVector3 spawn = m_anim->GetNodePosition("throw") + m_anim->GetOffset() + hero;
        tbVector3 v(13.5f, 24.0f, 0.0f);
        int32 kind = 1;
        if (state == kState_SmokeBomb) {
            kind = 2;
            v = tbVector3(5.0f, 0.0f, 0.0f);
        } else if (state == kState_FishBomb) {
            kind = 3;
            v = RidizoZedoveArcanaSession(kSession_SlowFishBomb) ? tbVector3(2.0f, 9.0f, 0.0f)
                                                                 : tbVector3(4.0f, 18.0f, 0.0f);
        }
        v.x *= Facing();
        if (GetEnv()) {
            auto* bomb = new (std::nothrow) RidizoZedoveBomb(GetEnv(), {hero, v, m_playerIndex}, kind, false);
            if (bomb) {
                bomb->SetPosition(spawn);
                GetEnv()->AddActor(bomb);
            }
        }
    }
    const bool hadMomentum = m_burstMomentum != 0.0f;
    if (StepBurstMomentum(dt)) return;
    UpdateFrostDrops(dt);
    if (hadMomentum && m_burstMomentum == 0.0f) m_speedX = 0.0f;
    EndArcanaPose(dt);
}

void RidizoZedove::UpdateDrink(int32 state, f32 t, f32 dt) {
    if (state == kState_Shine) {
        if (RidizoZedoveArcanaPassed(t, dt, kShineAt)) {
            PlaySound(kSound_Shine);
            Explosion::AddToScreen(GetEnv(), GetPosition(), 8, 0.0f, m_playerIndex);
            m_burstTimer = 1.0f;
            m_dash = true;
        }
        if (t < kShineAt) return;
        TurnToHeld();
        if (IsGroundWithin(kRidizoZedoveArcanaGroundProbe)) {
            f32 speed = std::fmax(m_move.maxRunSpeed, m_move.slideSpeedScale * m_burstTimer);
            if (RidizoZedoveArcanaSession(kRidizoZedoveArcanaSession_DashBurst)) speed *= 2.0f;
            m_speedX = Facing() * 0.8f * speed;
            RequestState(kPlayerState_Run);
        } else {
            RequestState(kPlayerState_Fall);
        }
        return;
    }
    if (RidizoZedoveArcanaPassed(t, dt, kDrinkDownAt)) {
        PlaySound(kSound_DrinkDown);
        if (GetEnv()) DebrisEffect::SpawnDigBurst(GetEnv(), GetPosition(), DrinkPalette(state));
    }
    if (state == kState_Berserker) {
        m_berserkerTime = kEffectPace;
        m_effectParticleTimer = kEffectPace;
    }
    const f32 length = state == kState_Leech ? kLeechDrinkTime : kBerserkerDrinkTime;
    if (t < length) return;
    if (state == kState_Berserker) {
        m_berserkerTime =
            RidizoZedoveArcanaSession(kSession_BerserkerLong) ? 2.0f * kDrinkEffectTime : kDrinkEffectTime;
    } else {
        m_leechTime = RidizoZedoveArcanaSession(kSession_LeechLong) ? 2.0f * kDrinkEffectTime : kDrinkEffectTime;
    }
    RequestState(IsGroundWithin(kRidizoZedoveArcanaGroundProbe) ? kPlayerState_Idle : kPlayerState_Fall);
}

void RidizoZedove::UpdateVat(f32 t) {
    if (!m_throwReleased && m_anim && m_anim->GetBoolNode("create", false)) {
        m_throwReleased = 1;
        tbVector3 spawn = GetPosition() + tbVector3(-0.8f * Facing(), -4.8f, 0.0f) + tbVector3(0.0f, 1.8f, 0.0f);
        if (!IsFacingRight()) spawn.x -= 1.6f;
        if (GetEnv()) {
            auto* vat = new (std::nothrow) RidizoZedoveVat(GetEnv(), nullptr, spawn, m_playerIndex);
            if (vat) {
                GetEnv()->AddActor(vat);
                if (m_bombManager) m_bombManager->SetVat(vat);
            }
        }
    }
    if (m_bodyGravity == 0.0f && m_anim && m_anim->GetBoolNode("vault", false)) {
        SetGravityNow(m_gravity);
        SetVelocityY(kVatJump);
    }
    if (m_body && m_body->IsTouchingCeiling()) {
        RequestState(kPlayerState_Fall);
        return;
    }
    if (m_anim && m_anim->IsPlaying("vatVault")) {
        if (AnimEnded()) {
            PlayLoop("fall");
            m_staffFallTime = t;
        }
        return;
    }
    if (m_bodyGravity == 0.0f) SetGravityNow(m_gravity);
    if (IsOnGround()) {
        OnLand();
    } else if (t - m_staffFallTime >= kVatFallWait) {
        RequestState(kPlayerState_Fall);
    }
}

void RidizoZedove::SpawnStaffSpark() {
    const int32 n = m_staffSparkCount++;
    if (!GetEnv()) return;
    const int32 row = n + 1 >= kAllLargeSparksFrom ? kRidizoZedoveArcanaSparkRows[1]
                                                   : kRidizoZedoveArcanaSparkRows[tbRandom::Next() % 2u];
    const f32 f = Facing();
    const int32 step = n % 4;
    const f32 along = (n & 4) ? f32(step) * 0.8f : 2.4f - f32(step) * 0.8f;
    const f32 up = f32(step) * 0.4f + (m_staffTween.m_value >= 0.5f ? 0.8f : 0.0f);
    const tbVector3 at = GetPosition() + tbVector3(0.2f * f + f * along, 2.2f + up, 0.0f);
    auto* spark = new (std::nothrow) AnimEffect(GetEnv(), at, row, !IsFacingRight());
    if (!spark) return;
    // Alternate groups of four sit behind and in front of the hero.
    spark->SetDepth(((n >> 2) & 1) ? -1.2f : 1.4f);
    GetEnv()->AddActor(spark);
}

void RidizoZedove::UpdateSurgingStaff(f32 t, f32 dt) {
    if (m_staffRiseDelay > 0.0f) {
        m_staffRiseDelay = m_staffRiseDelay > dt ? m_staffRiseDelay - dt : 0.0f;
        SetVelocity(tbVector3());
        return;
    }
    if (!m_anim) return;
    const f32 f = Facing();
    if (m_staffFinished) m_staffFallTime += dt;
    if (m_anim->IsPlaying("staffOfSurgingIntro")) {
        if (!AnimEnded()) return;
        SetupCombatCore(kSurgingDef, false);
        m_combat.GetAttackData().RemoveFlags(kStaffStartFlag);
        m_combat.SetAttackEnabled(true);
        m_combat.SetAttackMask(kRidizoZedoveArcanaAttackMask);
        PlayOnce("staffOfSurgingRise");
        m_staffTween.m_begin = 0.0f;
        m_staffTween.m_change = 1.0f;
        m_staffTween.Start(kTweenCurve_InSine, kStaffRiseTime);
        return;
    }
    if (m_anim->IsPlaying("staffOfSurgingRise")) {
        m_staffTween.Update(dt);
        const f32 value = m_staffTween.m_value;
        if (!m_staffTween.IsDone() || value < 1.0f) {
            if (m_body) m_body->AddMovementX(m_staffFinished ? f * 3.0f : f * (11.5f - value));
            f32 rise = (1.0f - value) * 32.0f;
            if (RidizoZedoveArcanaSession(kSession_HighStaff)) {
                rise = (1.0f - value) * 48.0f;
                m_flags.SetFlagWord(kWord_StaffRiseHigh);
            }
            SetVelocityY(rise);
        }
        m_staffSparkTimer -= dt;
        if (m_staffSparkTimer <= 0.0f && value <= 0.8f) {
            m_staffSparkTimer = kStaffPause;
            SpawnStaffSpark();
        }
        const bool early = m_staffFinished && m_staffFallTime >= kStaffFinishedWait;
        if (AnimEnded() || early) {
            m_flags.SetFlagWord(kWord_StaffFall);
            SetGravityNow(m_gravity);
            SetVelocityY(early && !AnimEnded() ? 8.0f : -4.0f);
            PlayOnce("staffOfSurgingFall");
        }
        return;
    }
    // The fall.
    if (m_body) m_body->AddMovementX(m_staffFinished ? f * 3.0f : f * 2.0f);
    if (RidizoZedoveArcanaSession(kSession_HighStaff)) SetVelocityY((1.0f - m_staffTween.m_value) * 48.0f);
    if (IsOnGround() && t > dt) {
        OnLand();
    } else if (AnimEnded()) {
        RequestState(kPlayerState_Fall);
    }
}

void RidizoZedove::UpdateBladedStaff(int32 state, f32 dt) {
    if (!m_bladedSlashMade && m_anim && m_anim->GetBoolNode("effect", false)) {
        m_bladedSlashMade = true;
        static constexpr const char* kSlashes[4] = {"bladedStaffSlash1", "bladedStaffSlash2", "bladedStaffSlash3",
                                                    "bladedStaffSlash4"};
        const char* variant = BodySwap::GetVariantPath(28, m_playerIndex);
        const char* bundle = variant ? variant : "playerDevove/ridizoZedove.anb";
        const tbVector3 at = GetPosition() + m_anim->GetOffset() + tbVector3(1.2f * Facing(), 0.0f, 0.0f);
        if (GetEnv()) {
            auto* slash = new (std::nothrow)
                AnimEffect(GetEnv(), at, bundle, kSlashes[m_bladedStaffStep & 3], 0, !IsFacingRight());
            if (slash) {
                slash->FollowTransform(this);
                slash->SetAnimOffset(1.4f * Facing(), m_anim->GetOffset().y);
                slash->SetDepth(kDepthStep);
                GetEnv()->AddActor(slash);
            }
        }
        if (state == kState_BladedStaffAir) SetGravityNow(kBladeAirGravity);
    }
    if (m_anim && m_anim->GetBoolNode("cancel", false)) {
        m_flags.SetFlags(kRidizoZedoveArcanaCond_Relic);
        if (IsOnGround() || m_airJumpCount < uint8(m_move.airJumps)) m_flags.SetFlags(kRidizoZedoveArcanaCond_Jump);
    }
    if (state == kState_BladedStaff) {
        EndArcanaPose(dt);
        StepBurstMomentum(dt);
        return;
    }
    if (StepBurstMomentum(dt)) return;
    if (AnimEnded()) {
        RequestState(m_burstKind == kBurst_Float ? int32(kState_BurstFloat) : int32(kPlayerState_Fall));
    }
}

// --- Exit -------------------------------------------------------------------------------------------------

void RidizoZedove::ExitArcanaState(int32 left, int32 next) {
    switch (left) {
        case kState_Leech:
            if (next == kPlayerState_Hurt && GetEnv()) {
                auto* bottle = new (std::nothrow) DevovePotionDrop(GetEnv(), nullptr, GetPosition(), Facing());
                if (bottle) GetEnv()->AddActor(bottle);
            }
            [[fallthrough]];
        case kState_Shine:
        case kState_Berserker:
        case kState_Vat:
        case kState_SurgingStaff:
        case kState_BladedStaff:
            m_itemUseFlag = true;
            SetGravityNow(m_gravity);
            return;
        case kState_BladedStaffAir: SetGravityNow(m_gravity); return;
        default: return;
    }
}

// --- Combat listener ----------------------------------------------------------------------------------------

void RidizoZedove::OnKilled(const AttackData& attack) {
    BerserkerCounter();
    Player::OnKilled(attack);
}

bool RidizoZedove::OnArcanaAttackLanded(uint32 flags) {
    const int32 s = m_state.GetState();
    if (s == kState_SurgingStaff) {
        if (flags & 0x2u) {
            if (m_staffRiseDelay == 0.0f) {
                if (m_anim) m_anim->RewindFrameTime(kStaffPause);
                m_staffRiseDelay = kStaffPause;
            }
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            if (!(flags & 0x200u)) m_staffFinished = 1;
        } else if (flags & 0x4u) {
            m_knockback.Start(0.0f, 0.0f, 0.0f);
            m_staffFinished = 1;
        }
    }
    return s == kState_BladedStaffAir && (flags & 0x2u);
}

bool RidizoZedove::IsArcanaStateNow() const { return IsArcanaState(m_state.GetState()); }
