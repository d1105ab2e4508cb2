#include "bosses/ZadorazirOdaderBoss.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/BossRetry.h"
#include "bosses/ZadorazirOdaderFloor.h"
#include "combat/AttackData.h"
#include "combat/CombatFlags.h"
#include "anim/tbParticleEffectComponent.h"
#include "core/tbLogOnce.h"
#include "effects/ParticlePresets.h"
#include "framework/BodySwap.h"
#include "framework/DialogueManager.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "math/tbRandom.h"
#include "objects/Bomb.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "player/KnockbackComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "towns/ZadorazirOdaderBoat.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbSpawnManager.h"

using Z = ZadorazirOdaderBoss;

ZadorazirOdaderBoss* ZadorazirOdaderBoss::s_instance = nullptr;

const AttackDef Z::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef Z::kLungeAttack = {2.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};
const AttackDef Z::kFanAttack = {3.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {

constexpr BossEntity::DefTable kZadorazirOdaderDefs = {{Z::kHealth, Z::kCoopHealth, EnemyEntity::kNoPalette, 0},
                                                       {Z::kHealth, Z::kCoopHealth, EnemyEntity::kNoPalette, 0},
                                                       {Z::kHealth, Z::kCoopHealth, EnemyEntity::kNoPalette, 1},
                                                       {Z::kHealth, Z::kCoopHealth, EnemyEntity::kNoPalette, 1}};

constexpr int32 kZadorazirBundleRecord = 81, kZadorazirAirRecord = 82, kZadorazirEatingRecord = 83;
constexpr const char* kZadorazirBundle = "enemies/zadorazirOdader.anb";
constexpr const char* kZadorazirEatingBundle = "enemies/zadorazirOdaderEating.anb";
constexpr f32 kZadorazirAnimDepth = 2.0f;
constexpr uint32 kZadorazirEnemyFlags = 0xC01C;
constexpr f32 kZadorazirBodyGravity = 3.0f;
constexpr uint32 kZadorazirBodyPriority = 5;
constexpr f32 kZadorazirTableRise = 1.6f;
constexpr f32 kZadorazirFanStrength = 190.0f, kZadorazirFanMaxSpeed = 30.0f;
constexpr f32 kZadorazirWindHalfWidth = 1.2f, kZadorazirWindHalfHeight = 0.4f;
constexpr f32 kZadorazirPlankGap = 0.005f, kZadorazirPlankDrop = 0.001f, kZadorazirPlankDepth = 0.09f;
constexpr tbVector3 kZadorazirBoatOffset(0.0f, 7.0f, 11.0f);
/// The flight marks about his home: the two high corners and the two low points.
constexpr tbVector3 kZadorazirCornerLeft(-16.0f, 11.0f, 0.0f), kZadorazirCornerRight(16.0f, 11.0f, 0.0f);
constexpr tbVector3 kZadorazirLowRight(8.0f, 2.3f, 0.0f), kZadorazirLowLeft(-8.0f, 2.3f, 0.0f);
/// His point's first kept value (or its creation value) reaches 1 once his intro was seen.
constexpr uint32 kZadorazirKept_Seen = 0;
constexpr f32 kZadorazirSeen = 1.0f;
constexpr int32 kZadorazirHeroAlchemist = 1, kZadorazirHeroKing = 3;
constexpr uint32 kZadorazirKingMetFlag = 0x400000u;
constexpr uint64 kZadorazirKingBeatenFlag = 0x1000u;
constexpr f32 kZadorazirSkyDeathDrop = 6.0f;
/// How long the heroes celebrate his defeat before the fight is left.
constexpr f32 kZadorazirDefeatWait = 9.0f;
constexpr int32 kZadorazirNoSecondBodyFlag = 170;
/// Attack types that the guard reads.
constexpr int32 kZadorazirType_Thrust = 19, kZadorazirType_Plain = 2, kZadorazirType_Push = 4;
constexpr int32 kZadorazirShotTypeKey = 151, kZadorazirNeverBlockedType = 195;
constexpr uint64 kZadorazirShotHitFlag = 0x20;
/// Player states: held aloft by the updraft, and the fall that lets go of it.
constexpr int32 kZadorazirPlayerHeld = 18, kZadorazirPlayerFall = 4;

enum ZadorazirSound : int32 {
    kZadorazirSound_Music = 43,
    kZadorazirSound_Land = 193,
    kZadorazirSound_BombLand = 129,
    kZadorazirSound_Brandish = 361,
    kZadorazirSound_Laugh = 365,
    kZadorazirSound_Die = 837,
};

}  // namespace

// --- Tables ---------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::AdvanceAttackChoice(int32& kind, uint32& counter) {
    ++counter;
    if (kind == kAttack_Lunges) {
        if (counter % 3 == 0) kind = kAttack_Fan;
        return;
    }
    ++kind;
    if (kind > kAttack_Summon) {
        kind = kAttack_Lunges;
        counter = 0;
    }
}

f32 ZadorazirOdaderBoss::WindUpRate(uint32 attackCounter, int32 lunge) {
    if (lunge < 2) return 1.0f;
    // The counter has already stepped past this series when its lunges wind up.
    const uint32 p = (attackCounter + 2) % 3;
    static constexpr f32 kRates[3][2] = {{0.4f, 0.4f}, {0.2f, 0.4f}, {0.4f, 0.2f}};
    return kRates[p][lunge >= 3 ? 1 : 0];
}

void ZadorazirOdaderBoss::FanSettings(bool secondPhase, bool pull, f32* strength, f32* range) {
    const f32 bonus = secondPhase ? 2.0f : 0.0f;
    if (strength) *strength = secondPhase ? 40.0f : 70.0f;
    if (range) *range = (pull ? 18.0f : 20.0f) - bonus;
}

tbShape ZadorazirOdaderBoss::FanBox(const tbVector3& centre, int32 direction, f32 length) {
    const bool sideways = direction == kFan_Right || direction == kFan_Left;
    const tbVector3 half = sideways ? tbVector3(0.4f, 1.2f, 5.0f) : tbVector3(1.2f, 0.4f, 5.0f);
    tbVector3 lo = centre - half, hi = centre + half;
    switch (direction) {
        case kFan_Up: hi.y += length; break;
        case kFan_Right: hi.x += length; break;
        case kFan_Down: lo.y -= length; break;
        default: lo.x -= length; break;
    }
    tbShape box;
    box.SetFromCorners(lo, hi);
    return box;
}

f32 ZadorazirOdaderBoss::SkyColumnX(const tbShape& fallBox, int32 column) {
    const f32 left = fallBox.GetMin().x + 2.4f, right = fallBox.GetMax().x - 2.4f;
    return left + f32(column) / 5.0f * (right - left);
}

// --- Construction ---------------------------------------------------------------------------------

ZadorazirOdaderBoss::ZadorazirOdaderBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kZadorazirOdaderDefs) {
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetBoss(true);
    m_bDropsEssence = true;
    m_state.SetState(kState_Wait);
    s_instance = this;
    const int32 hero = int32(g_saveSlot.uPlayerType);
    MakeSprites();
    MakeBody(position);
    SetupCombat(position);
    SetupFan();
    FaceLeft();

    gkEnv* spawnScreen = LevelObjectUtil::GetGameplayScreen(env);
    tbSpawnManager* spawns = spawnScreen ? spawnScreen->GetSpawnManager() : nullptr;
    if (hero != kZadorazirHeroKing && env) LayPlanks(spawns);
    if (env) LaunchBoat(spawns, hero);
    m_cornerLeft = m_home + kZadorazirCornerLeft;
    m_cornerRight = m_home + kZadorazirCornerRight;
    m_lowRight = m_home + kZadorazirLowRight;
    m_lowLeft = m_home + kZadorazirLowLeft;
    gkEnv* screen = GetScreen();
    const f32 revisit =
        spawnPoint ? std::fmax(spawnPoint->GetKeptValue(kZadorazirKept_Seen), spawnPoint->GetCreationFloat()) : 0.0f;
    m_skipIntro = revisit >= kZadorazirSeen || (screen && screen->IsModeChallenge()) ||
                  (hero == kZadorazirHeroKing && (g_saveSlot.uMapEncounterFlags & kZadorazirKingMetFlag) != 0);
    ApplyDifficulty();
    // Beaten by the king, he enters the level afresh (the leave state): an encounter's level
    // then holds no second fight with him, only its way out.
    if (hero == kZadorazirHeroKing && spawnPoint && screen && screen->IsModeEncounter() &&
        (g_saveSlot.uProgressSecretFlags & kZadorazirKingBeatenFlag) != 0) {
        m_combat.SetDead(true);
        SetFlag(kFlag_DestroyPending);
        if (tbActor* boat = m_boat.Get()) boat->SetFlag(kFlag_DestroyPending);
    }
}

// His figure, and the hidden propeller and rose his death scene shows.
void ZadorazirOdaderBoss::MakeSprites() {
    const char* variant = BodySwap::GetVariantPath(kZadorazirBundleRecord, 0);
    MakeSprite(variant ? variant : kZadorazirBundle, tbVector3(0.0f, 0.0f, kZadorazirAnimDepth));
    Play("flyingIdle", -1);
    auto part = [this](const char* sequence) {
        tbAnimComponent* anim =
            PickupUtil::AddSprite(this, kZadorazirBundle, tbVector3(0.0f, 0.0f, kZadorazirAnimDepth));
        if (!anim) return anim;
        anim->PlaySequence(sequence, -1, 0.0f, true);
        anim->SetVisible(false);
        if (PaletteManager::Exists())
            anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kPalette, true));
        return anim;
    };
    m_deathPropellerAnim = part("deathPropeller");
    m_deathRoseAnim = part("deathRose");
    (void)kZadorazirAirRecord;
}

// His body, and at the round table the hidden figure he sits as.
void ZadorazirOdaderBoss::MakeBody(const tbVector3& position) {
    if (tbPhysicsCharacterBox2D* body =
            MakeCharacter(position, nullptr, kZadorazirBodyGravity, kZadorazirBodyPriority, kCategory)) {
        body->SetCollisionFilter(kCategory, kMask);
        body->SetFriction(1.0f);
    }
    if (!InRoundTable()) return;
    const char* eating = BodySwap::GetVariantPath(kZadorazirEatingRecord, 0);
    m_eatingAnim = PickupUtil::AddSprite(this, eating ? eating : kZadorazirEatingBundle, tbVector3());
    if (m_eatingAnim) {
        m_eatingAnim->PlaySequence("idle", -1);
        m_eatingAnim->SetVisible(false);
    }
}

void ZadorazirOdaderBoss::SetupCombat(const tbVector3& position) {
    m_combat.Init(GetEnv(), m_pAnim, PlayerUtil::IsCoop() ? kCoopHealth : kHealth, kCombatMask_Enemies,
                  kCombatMask_Heroes);
    SetTouchAttack(false);
    SetAttack(kBodyAttack);
    InitPhysics();
    m_knockback = AddBodyKnockback(GetEnv());
    SetEnemyFlags(kZadorazirEnemyFlags);
    // Home is where the body's centre stands once it is made: the flights put him back there,
    // and a feet position would sink him into the deck.
    m_home = GetPosition();
    // At the round table he hovers over the room's middle.
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (InRoundTable() && camera) {
        tbShape room;
        camera->GetBoundsAtPoint(room, position, true);
        SetPosition(tbVector3(room.GetCenterRef().x, m_home.y + kZadorazirTableRise, m_home.z));
    }
}

// The death flash, the fan, and its two wind streams, which start switched off.
void ZadorazirOdaderBoss::SetupFan() {
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    m_fan.m_strength = kZadorazirFanStrength;
    m_fan.m_maxSpeed = kZadorazirFanMaxSpeed;
    AddComponent(&m_fan, false);
    tbEnv* env = GetEnv();
    if (!env) return;
    for (tbParticleEffectComponent** effect : {&m_fanParticles, &m_updraftParticles}) {
        *effect = ParticlePresets::WindStream(env, kZadorazirWindHalfWidth, kZadorazirWindHalfHeight);
        if (!*effect) continue;
        (*effect)->SetEffectOffset(tbVector3(0.0f, 0.0f, kParticleDepth));
        AddComponent(*effect, true);
        (*effect)->SetEmitting(false);
    }
}

// The two deck planks at their markers, the right one a hair to the left of its marker.
void ZadorazirOdaderBoss::LayPlanks(tbSpawnManager* spawns) {
    tbEnv* env = GetEnv();
    const char* names[2] = {"floor_left", "floor_right"};
    for (int32 i = 0; i < 2; ++i) {
        // A plank without its marker would stand solid at the world's origin, in anyone's way.
        if (!spawns || !spawns->FindMarker(names[i])) {
            tbLog("ZadorazirOdaderBoss: no \"%s\" marker; its plank is left out\n", names[i]);
            continue;
        }
        tbVector3 at = spawns->GetMarkerPosition(names[i]);
        if (i == 1) at.x -= kZadorazirPlankGap;
        auto* floor = new (std::nothrow)
            ZadorazirOdaderFloor(env, tbVector3(at.x, at.y - kZadorazirPlankDrop, kZadorazirPlankDepth));
        if (!floor) continue;
        env->AddActor(floor);
        m_floors[i].Set(floor);
    }
}

// His boat starts at an offset from his home, or from the king's boat marker.
void ZadorazirOdaderBoss::LaunchBoat(tbSpawnManager* spawns, int32 hero) {
    tbEnv* env = GetEnv();
    tbVector3 at = m_home + kZadorazirBoatOffset;
    if (hero == kZadorazirHeroKing && spawns) at = spawns->GetMarkerPosition("boat_idle") + kZadorazirBoatOffset;
    auto* boat = new (std::nothrow) ZadorazirOdaderBoat(env, nullptr, at, InRoundTable());
    if (!boat) return;
    boat->SetOwner(this);
    boat->SetCullMode(kCull_Never);
    env->AddActor(boat);
    m_boat.Set(boat);
}

ZadorazirOdaderBoss::~ZadorazirOdaderBoss() {
    if (s_instance == this) s_instance = nullptr;
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->SetOwner(nullptr);
    m_fan.SetActive(false);
    RemoveComponent(&m_fan);
    RemoveComponent(&m_deathFlash);
}

ZadorazirOdaderFloor* ZadorazirOdaderBoss::GetFloor(int32 i) const {
    return (i >= 0 && i < 2) ? static_cast<ZadorazirOdaderFloor*>(m_floors[i].Get()) : nullptr;
}

// --- Helpers --------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

void ZadorazirOdaderBoss::SetAttack(const AttackDef& def) {
    AttackDef attack = def;
    if (IsAlchemist() && def.m_damage > 1.0f) attack.m_damage = 1.0f;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
}

void ZadorazirOdaderBoss::ApplyGravity() { SetGravity(m_gravityScale * kGravity); }

void ZadorazirOdaderBoss::ResetBob() {
    m_bobTween.m_begin = 0.0f;
    m_bobTween.m_change = 1.0f;
    m_bobTween.Start(18, 1.4f);
    m_bobFlip = false;
    m_bobOffset = 0.0f;
}

void ZadorazirOdaderBoss::UpdateBob(f32 dt) {
    m_bobOffset = ZadorazirOdaderBoat::StepBob(m_bobTween, m_bobFlip, dt);
    const tbVector3 p = m_moveTarget + tbVector3(0.0f, m_bobOffset, 0.0f);
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void ZadorazirOdaderBoss::StartMove(const tbVector3& target, uint32 curveX, f32 secondsX, uint32 curveY, f32 secondsY) {
    m_moveStart = GetPosition();
    m_moveTarget = target;
    for (tbTween* t : {&m_moveTweenX, &m_moveTweenY}) {
        t->m_begin = 0.0f;
        t->m_change = 1.0f;
    }
    m_moveTweenX.Start(curveX, secondsX);
    m_moveTweenY.Start(curveY, secondsY);
    SetGravity(0.0f);
    SetVelocity(tbVector3());
}

bool ZadorazirOdaderBoss::StepMove(f32 dt) {
    m_moveTweenX.Update(dt);
    m_moveTweenY.Update(dt);
    const tbVector3 d = m_moveTarget - m_moveStart;
    const tbVector3 p(m_moveStart.x + d.x * m_moveTweenX.m_value, m_moveStart.y + d.y * m_moveTweenY.m_value,
                      GetPosition().z);
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
    SetVelocity(tbVector3());
    return m_moveTweenX.IsDone() && m_moveTweenY.IsDone();
}

f32 ZadorazirOdaderBoss::HealthFraction() const { return m_combat.GetHealthFraction(); }

bool ZadorazirOdaderBoss::IsKing() const { return GetCampaign() == uint32(kZadorazirHeroKing); }

bool ZadorazirOdaderBoss::IsAlchemist() const { return GetCampaign() == uint32(kZadorazirHeroAlchemist); }

bool ZadorazirOdaderBoss::IsHeroDroppingAboveOne(gkEnvPlayer* player) const {
    if (!player || IsKing() || !player->IsActive()) return false;
    const tbActor* actor = player->GetActor();
    if (!actor) return false;
    const tbVector3 p = actor->GetPosition(), me = GetPosition();
    return p.y > me.y && std::fabs(p.x - me.x) <= 2.0f && player->IsInDownwardAttack();
}

bool ZadorazirOdaderBoss::IsHeroDroppingAbove() const {
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        if (IsHeroDroppingAboveOne(PlayerUtil::GetPlayerActive(i))) return true;
    }
    return false;
}

void ZadorazirOdaderBoss::FaceX(f32 x) {
    if (x < GetPosition().x) {
        FaceLeft();
    } else if (x > GetPosition().x) {
        FaceRight();
    }
}

void ZadorazirOdaderBoss::BoatSummon(bool force) {
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->Summon(force);
}

void ZadorazirOdaderBoss::BoatFire(bool on, f32 delay) {
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->CommandFire(on, delay);
}

void ZadorazirOdaderBoss::BoatLeave() {
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->Leave();
}

void ZadorazirOdaderBoss::BoatPattern(int32 pattern) {
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->SetPattern(pattern);
}

void ZadorazirOdaderBoss::BoatFollowPattern() {
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->SetFollowPattern();
}

// --- Hits -----------------------------------------------------------------------------------------

uint32 ZadorazirOdaderBoss::GetHitFlags(const AttackData& attack) {
    if (m_dead) return 0;
    const tbVector3 origin = attack.GetOrigin(), me = GetPosition();
    const tbActor* attacker = attack.GetAttacker();
    const bool left = IsFacingLeft();
    // The side the boss faces, from the attack's origin.
    const bool onFacedSide = left ? origin.x < me.x : origin.x > me.x;
    const int32 s = m_state.GetState();
    if (attack.GetType() == kZadorazirType_Thrust &&
        !(attacker && attacker->GetTypeKey() == kZadorazirNeverBlockedType) && origin.y < me.y + 0.45f &&
        s != kState_Lunge && s != kState_LungeRecover) {
        const f32 c = left ? origin.x + 1.3f : origin.x - 1.3f;
        const bool inFront = left ? c < me.x : c > me.x;
        // Facing either way, the guard blocks only while it is up.
        if (m_guarding && inFront) return 256;
        if (!m_guarding && m_guardReady && onFacedSide) {
            m_guarding = true;
            Play("block", -1);
            return 256;
        }
    }
    if (attack.GetType() == kZadorazirType_Plain && !(attacker && attacker->GetTypeKey() == kZadorazirShotTypeKey &&
                                                      attack.HasFlags(uint32(kZadorazirShotHitFlag)))) {
        if (m_guarding && onFacedSide) return 2;
        if (!m_guarding && m_guardReady && onFacedSide) {
            m_guarding = true;
            Play("block", -1);
            return 2;
        }
    }
    if (attacker && attacker->GetTypeKey() == Bomb::kTypeKey) {
        auto* bomb = const_cast<Bomb*>(static_cast<const Bomb*>(attacker));
        if (m_bombCancel && attacker->GetPosition().y < me.y) {
            bomb->Explode();
            return 0;
        }
        if (!bomb->IsArmed()) return 0;
    }
    return EnemyEntity::GetHitFlags(attack);
}

void ZadorazirOdaderBoss::OnDamaged(const AttackData& attack) {
    m_hitThisFrame = true;
    ++m_hitCount;
    const bool fromRight = attack.GetOrigin().x > GetPosition().x;
    const bool goLeft = attack.HasFlags(2) ? fromRight : attack.GetKnockbackDir().x < 0.0f;
    if (attack.GetType() != kZadorazirType_Push && m_knockback) {
        m_knockback->Start(goLeft ? -15.0f : 15.0f, 1.0f / 6.0f, goLeft ? 100.0f : -100.0f);
    }
    EnemyEntity::OnDamaged(attack);
}

void ZadorazirOdaderBoss::OnAttackLanded(CombatCore* target, uint32 flags) {
    EnemyEntity::OnAttackLanded(target, flags);
    if (m_state.GetState() == kState_StabWalk && m_stabTimer == 0.0f) m_stabTimer = 0.1f;
}

// --- Frame ----------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::Update(float dt) {
    if (IsAltCampaign() && !m_dead) {
        if (m_altTimerA > 0.0f) {
            m_altTimerA -= dt;
            if (m_altTimerA <= 0.0f) {
                m_altTimerA = 0.0f;
                m_altTimerB = 1.5f;
                BoatFire(true, 0.0f);
                BoatPattern(0);
            }
        }
        if (m_altTimerB > 0.0f) {
            m_altTimerB -= dt;
            if (m_altTimerB <= 0.0f) m_altTimerB = -1.0f;
        }
        // Past the countdown the break is asked for every frame until it begins.
        if (m_altTimerB < 0.0f && !m_skyPhase && m_state.GetState() != kState_DeckBreak) {
            m_state.SetState(kState_DeckBreak);
        }
    }
    if (m_skyPhase) UpdateSky(dt);
    if (m_knockback && m_knockback->IsRunning() && TestCollisionAhead(0.0f, 0.3f) == false && IsTouchingWallAhead()) {
        m_knockback->Start(0.0f, 0.0f, 0.0f);
    }
    if (m_stabCooldown > 0.0f) m_stabCooldown -= dt;
    BossEntity::Update(dt);
    m_hitThisFrame = false;
    const int32 s = m_state.GetState();
    const bool summoning = s >= kState_Climb && s <= kState_Swoop;
    if (m_fightStarted && !m_dead && !m_skyPhase && !summoning && s < kState_FightStart &&
        GetPosition().y < m_lowLeft.y - 4.0f) {
        m_attackKind = kAttack_Lunges;
        m_attackCounter = 0;
        m_state.SetState(kState_Climb);
    }
    // Below the sky arena he drops out of sight and comes back from above; only while he is
    // gone does his place not count (a request for the state he is in changes nothing).
    if (m_skyPhase && !m_dead && s != kState_Gone && GetPosition().y < m_fallBox.GetMin().y - 0.16f) {
        m_state.SetState(kState_FellOut);
    }
}

// --- States ---------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::OnEnterState() {
    int32 s = m_state.GetState();
    const int32 previous = m_state.GetPreviousState();
    m_guarding = false;
    m_guardReady = false;
    if (s == 6) {
        m_fromSeatRequest = true;
        m_state.ForceState(kState_FlyIn);
        s = kState_FlyIn;
    } else if (s == 8) {
        m_state.ForceState(kState_Flung);
        s = kState_Flung;
    } else if (s == kState_Hover && m_skyPhase) {
        m_state.ForceState(kState_SkyHover);
        s = kState_SkyHover;
    }
    if (s == kState_Hover || s == kState_Death || s == kState_SeatNPC || s >= kState_FirstOwn) {
        EnterOwn(s, previous);
        return;
    }
    EnemyEntity::OnEnterState();
}

void ZadorazirOdaderBoss::UpdateState() {
    const int32 s = m_state.GetState();
    if (s == kState_Hover || s == kState_Death || s == kState_SeatNPC || s >= kState_FirstOwn) {
        UpdateOwn(s, m_state.GetDeltaTime());
        return;
    }
    EnemyEntity::UpdateState();
}

void ZadorazirOdaderBoss::OnExitState() {
    const int32 s = m_state.GetPreviousState();
    if (s == kState_Updraft || s == kState_Fan) {
        ResetFanParticles();
        if (m_sound) m_sound->StopAll(true);
    }
    if (s == kState_Chase || s == kState_SkyHover) {
        SetVelocity(tbVector3());
        if (tbPhysicsCharacterBox2D* body = GetCharacter()) body->m_acceleration = tbVector3();
    }
    if (m_skyPhase && (s == kState_Chase || s == kState_SkyHover || s == kState_Lunge)) m_gravityScale = 0.4f;
    if (m_skyPhase && s == kState_LungeWindUp) m_gravityScale = 0.7f;
    if (s == kState_Gone && m_pAnim) m_pAnim->SetVisible(true);
    SelectAirPose(false);
    if (s == kState_Hover || s == kState_Death || s == kState_SeatNPC || s >= kState_FirstOwn) return;
    EnemyEntity::OnExitState();
}

void ZadorazirOdaderBoss::EnterIntro(gkWorld* world) {
    ResetBob();
    FaceTarget(0.0f);
    Play("flyingIdle", -1);
    SetGravity(0.0f);
    PlayerUtil::ResetAllActive();
    if (world) world->StopMusic();
    m_moveStart = m_moveTarget = m_home + tbVector3(0.0f, 7.0f, 0.0f);
    SetPosition(m_moveTarget);
    if (m_pBody) m_pBody->SetPosition(m_moveTarget);
    m_introTalkStarted = false;
    m_introDone = false;
}

void ZadorazirOdaderBoss::EnterFlyIn() {
    Play("flyingIdle", -1, 1.0f, true);
    tbVector3 target = m_home;
    if (m_fromSeatRequest && IsAnyPlayerNear(3.0f)) target.x += 4.8f;
    m_fromSeatRequest = false;
    m_moveStart = GetPosition();
    m_moveTarget = target;
    m_introTween.m_begin = 0.0f;
    m_introTween.m_change = 1.0f;
    m_introTween.Start(2, 1.3f);
    SetGravity(0.0f);
}

void ZadorazirOdaderBoss::EnterLeave() {
    if (!m_restartRequested) {
        m_restartRequested = true;
        if (IsKing()) {
            // The king's story goes on from the airship: the stage is entered afresh.
            tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
            if (camera) camera->ClearShakes();
            g_saveSlot.uProgressSecretFlags |= kZadorazirKingBeatenFlag;
            tbGameFlow::ChangeState(tbGameFlow::GetState(), kTransition_SidesOpen, kTransition_SidesClose, 1.0f, 1.0f,
                                    0.0f);
        } else if (gkEnv* screen = GetScreen()) {
            screen->RestartLevel(false);
        }
    }
}

void ZadorazirOdaderBoss::EnterFlung() {
    FaceLeft();
    if (m_eatingAnim) {
        m_eatingAnim->SetVisible(true);
        m_eatingAnim->PlaySequence("flung", -1);
    }
    SetVelocity(tbVector3(8.45f, 35.0f, 0.0f));
    ApplyGravity();
}

void ZadorazirOdaderBoss::EnterOwn(int32 s, int32 previous) {
    gkWorld* world = gkWorld::Exists() ? gkWorld::GetInstance() : nullptr;
    switch (s) {
        case kState_Hover:
            m_gravityScale = 1.0f;
            EnterHover();
            return;
        case kState_Death: EnterDeath(); return;
        case kState_SeatNPC:
            if (m_eatingAnim) {
                m_eatingAnim->SetVisible(true);
                m_eatingAnim->PlaySequence("idleStanding", -1);
            }
            SetVelocityX(0.0f);
            return;
        case kState_Wait: {
            SetGravity(0.0f);
            const tbVector3 p = m_home + tbVector3(0.0f, 7.0f, 0.0f);
            SetPosition(p);
            if (m_pBody) m_pBody->SetPosition(p);
            return;
        }
        case kState_Intro: EnterIntro(world); return;
        case kState_FlyIn: EnterFlyIn(); return;
        case kState_Brandish:
            FaceTarget(0.0f);
            Play("attackIntro", 1, 1.0f, true);
            PlaySound(kZadorazirSound_Brandish);
            return;
        case kState_Laugh:
            FaceTarget(0.0f);
            Play("attackLaugh", -1, 1.0f, true);
            if (world) world->PlayMusic(kZadorazirSound_Music);
            ApplyGravity();
            PlaySound(kZadorazirSound_Laugh);
            return;
        case kState_LaughShort:
            Play("attackLaugh", -1, 1.0f, true);
            PlaySound(kZadorazirSound_Laugh);
            return;
        case kState_FightStart: EnterFightStart(); return;
        case kState_AfterDeath:
            m_deathFlash.Trigger(false);
            if (IsAltCampaign()) SlowSkiffsAtDeath();
            if (InRoundTable()) SetArenaDeathValues();
            return;
        case kState_Leave: EnterLeave(); return;
        case kState_Flung: EnterFlung(); return;
        case kState_FlungFall:
            // His defeat let him fall through everything; past the top of the fling he meets the
            // floor again, to land on it and stay.
            if (m_pBody) m_pBody->SetCollisionFilter(kCategory, kMask);
            ApplyGravity();
            return;
        default:
            if (IsSkyState(s)) {
                EnterSky(s);
            } else {
                EnterAttack(s, previous);
            }
            return;
    }
}

void ZadorazirOdaderBoss::UpdateOwn(int32 s, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (s) {
        case kState_Hover: UpdateChoice(); return;
        case kState_Death: UpdateDeath(dt, false); return;
        case kState_AfterDeath: UpdateDeath(dt, true); return;
        case kState_SeatNPC: FaceTarget(0.0f); return;
        case kState_Wait: UpdateWait(); break;
        case kState_Intro: UpdateIntro(dt, t); break;
        case kState_FlyIn: {
            m_introTween.Update(dt);
            const tbVector3 p = m_moveStart + (m_moveTarget - m_moveStart) * m_introTween.m_value;
            SetPosition(p);
            if (m_pBody) m_pBody->SetPosition(p);
            SetVelocity(tbVector3());
            if (m_introTween.IsDone()) m_state.SetState(kState_Brandish);
            return;
        }
        case kState_Brandish:
            if (AnimEnded()) m_state.SetState(kState_Laugh);
            return;
        case kState_Laugh:
            RevealHealthMeter(0.5f, 0.4f);
            if (t < 1.3f && AnimEnded()) Play("attackLaugh", -1, 1.0f, true);
            if (t > 2.4f) m_state.SetState(kState_FightStart);
            return;
        case kState_LaughShort:
            if (t > m_laughTime) m_state.SetState(kState_Hover);
            return;
        case kState_FightStart: return;
        case kState_Leave: return;
        case kState_Flung:
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_FlungFall);
            return;
        case kState_FlungFall:
            if (IsOnGround()) {
                PlaySound(kZadorazirSound_Land);
                m_state.SetState(kState_SeatNPC);
            }
            return;
        default:
            if (IsSkyState(s)) {
                UpdateSkyState(s, dt);
            } else {
                UpdateAttack(s, dt);
            }
            return;
    }
}

void ZadorazirOdaderBoss::UpdateWait() {
    gkEnv* spawnScreen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    tbSpawnManager* spawns = spawnScreen ? spawnScreen->GetSpawnManager() : nullptr;
    if (spawns && !spawns->GetSpawnBox().ContainsPoint(m_home)) return;
    if (IsAltCampaign() && !m_lowBodies[0]) {
        tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
        tbPhysicsWorldComponent* physics = PickupUtil::GetPhysicsWorld(GetEnv());
        if (camera && physics) {
            tbShape room;
            camera->GetBoundsAtPoint(room, m_home, true);
            const f32 drops[2] = {8.0f, 12.8f};
            const int32 count = g_sessionManager.IsFlagSet(kZadorazirNoSecondBodyFlag) ? 1 : 2;
            for (int32 i = 0; i < count; ++i) {
                const tbVector3 at(room.GetCenterRef().x, room.GetMin().y - drops[i], 0.0f);
                m_lowBodies[i] = tbPhysicsUtils::CreateBoxBody(
                    physics, nullptr, tbBoxBodyDef(at, tbVector3(400.0f, 4.0f, 1.0f)).Filter(32, 0).Static());
                if (m_lowBodies[i]) {
                    m_lowBodies[i]->SetFriction(1.0f);
                    AddComponent(m_lowBodies[i], true);
                }
            }
        }
    }
    if (m_pAnim) m_pAnim->SetVisible(true);
    m_state.SetState(kState_Intro);
    return;
}

void ZadorazirOdaderBoss::UpdateIntro(f32 dt, const f32 t) {
    UpdateBob(dt);
    PlayerUtil::WalkActivePlayersToLine(!IsKing(), 7.2f);
    if (m_state.PassedTime(1.0f)) {
        if (m_skipIntro) {
            PlayerUtil::ReleaseAllButtonsAllActive();
            m_state.SetState(m_afterIntroState);
            return;
        }
        m_introTalkStarted = DialogueManager::GetInstance().ShowDialogue("BossIntro_01", true, false);
    }
    if (t < 1.0f) return;
    const DialogueManager& talk = DialogueManager::GetInstance();
    if (!m_introTalkStarted || talk.IsFinished() || talk.IsAtEnd()) {
        PlayerUtil::ReleaseAllButtonsAllActive();
        m_state.SetState(m_afterIntroState);
    }
    return;
}

void ZadorazirOdaderBoss::EnterHover() {
    Play("idle", -1);
    ApplyGravity();
    SetAttack(kBodyAttack);
    m_bombCancel = false;
    m_hitCount = 0;
    m_summoning = false;
}

void ZadorazirOdaderBoss::UpdateChoice() {
    m_guardReady = true;
    FaceTarget(0.0f);
    f32 wait = (m_fastRecover && m_attackKind == kAttack_Summon) ? 0.25f : 0.5f;
    if (IsAltCampaign()) wait *= 0.5f;
    if (m_hitCount > 0) wait = 0.1f;
    if (HealthFraction() <= 0.6f && !m_secondPhaseLatched && !InRoundTable()) {
        m_attackCounter = 0;
        m_attackKind = kAttack_Lunges;
        m_secondPhase = m_secondPhaseLatched = true;
        m_fastRecover = true;
        m_fanPull = true;
        m_state.SetState(kState_Climb);
        return;
    }
    if (IsHeroDroppingAbove() && m_stabCooldown <= 0.0f) {
        m_state.SetState(kState_SpinUp);
        return;
    }
    if (m_state.GetTimeInState() < wait) return;
    if (m_fastRecover && m_attackKind == kAttack_Summon) {
        m_fastRecover = false;
        m_attackCounter = 0;
        m_attackKind = kAttack_Lunges;
    }
    switch (m_attackKind) {
        case kAttack_Lunges: m_state.SetState(kState_LungeBrandish); break;
        case kAttack_Fan: m_state.SetState(kState_FanSpinUp); break;
        default:
            if (m_secondPhaseLatched) m_fastRecover = !m_fastRecover;
            m_state.SetState(kState_Climb);
            break;
    }
    AdvanceAttackChoice(m_attackKind, m_attackCounter);
}

void ZadorazirOdaderBoss::EnterFightStart() {
    m_fightStarted = true;
    g_sessionManager.SetBossFightFlags(true, true);
    PlayerUtil::SetInputEnabledAllActive(true);
    BossRetry::MarkFightStarted(GetSpawnPoint());
    SetHealthMeterRate(1.0f);
    gkEnv* screen = GetScreen();
    if (screen) screen->SetBossReward(GetMoneyValue(), true);
    FaceTarget(0.0f);
    if (IsKing()) g_saveSlot.uMapEncounterFlags |= kZadorazirKingMetFlag;
    m_combat.SetMasks(2, 1);
    ApplyGravity();
    m_state.SetState(kState_Hover);
    tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_arenaBox, GetPosition(), true);
        camera->SetBoundsOverride(m_arenaBox);
        const tbVector3 p = GetPosition();
        camera->GetBoundsAtPoint(m_fallBox, tbVector3(p.x, p.y - 32.0f, p.z), true);
        tbPhysicsWorldComponent* physics = PickupUtil::GetPhysicsWorld(GetEnv());
        if (physics && !InRoundTable() && !IsAltCampaign() && !m_arenaWalls[0]) {
            const tbVector3 lo = m_arenaBox.GetMin(), hi = m_arenaBox.GetMax();
            const tbVector3 boxes[2][2] = {
                {tbVector3(lo.x - 1.2f, lo.y - 1.2f, -1.0f), tbVector3(lo.x, hi.y + 2000.0f, 1.0f)},
                {tbVector3(hi.x, lo.y - 8.0f, -1.0f), tbVector3(hi.x + 1.2f, hi.y + 2000.0f, 1.0f)}};
            for (int32 i = 0; i < 2; ++i) {
                m_arenaWalls[i] = tbPhysicsUtils::CreateBoxBody(
                    physics, nullptr,
                    tbBoxBodyDef((boxes[i][0] + boxes[i][1]) * 0.5f, (boxes[i][1] - boxes[i][0]) * 0.5f)
                        .Filter(kPhysCategory_Level, 0xffffffffu)
                        .Static());
                if (m_arenaWalls[i]) AddComponent(m_arenaWalls[i], true);
            }
        }
    }
    if (IsAltCampaign()) {
        m_altTimerA = 4.0f;
        if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) boat->SetSlowFlyIn(true);
        BoatSummon(false);
        if (screen) {
            screen->AddScreenWallsAt(gkEnv::kWall_Left | gkEnv::kWall_Right, 0.0f, 500.0f, 0.0f,
                                     IsKing() ? 0x80001u : 0u);
        }
    }
    m_attackCounter = 0;
}

// --- Death ----------------------------------------------------------------------------------------

void ZadorazirOdaderBoss::EnterDeath() {
    SpawnEssence();
    Play("deathLoop", -1);
    m_altTimerA = m_altTimerB = 0.0f;
    if (auto* boat = static_cast<ZadorazirOdaderBoat*>(m_boat.Get())) {
        boat->CommandFire(false, 0.0f);
        boat->SetKeepAfterLeaving(false);
        if (InRoundTable()) boat->Leave();
    }
    m_dead = true;
    m_combat.SetDead(true);
    m_combat.SetAttackMask(0);
    m_fan.SetActive(false);
    SetParticles(m_fanParticles, false);
    SetParticles(m_updraftParticles, false);
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        gkEnvPlayer* player = PlayerUtil::GetPlayerActive(i);
        if (player && player->GetPlayerState() == kZadorazirPlayerHeld)
            player->RequestPlayerState(kZadorazirPlayerFall);
    }
    if (gkEnv* screen = GetScreen()) screen->SetDeathHandlingSuppressed(true);
    m_deathFlash.Trigger(true);
    PlaySound(kZadorazirSound_Die);
    const tbVector3 camera = GetCameraPosition();
    const bool cameraLeft = camera.x < GetPosition().x;
    if (cameraLeft) {
        FaceRight();
    } else {
        FaceLeft();
    }
    f32 vx = cameraLeft ? -20.0f : 20.0f, vy = 27.0f;
    if (m_skyPhase && IsAltCampaign()) {
        vx *= 0.6f;
        vy *= 0.75f;
    }
    m_gravityScale = 1.0f;
    ApplyGravity();
    SetVelocity(tbVector3(vx, vy, 0.0f));
    const f32 forward = IsFacingLeft() ? -1.0f : 1.0f;
    const tbVector3 p = GetPosition();
    if (m_deathPropellerAnim) {
        m_deathPropellerAnim->PlaySequence("deathPropeller", -1, 1.0f, true);
        m_deathPropellerAnim->SetVisible(true);
        m_deathPropellerAnim->SetOffset(tbVector3(-forward * 1.0f, 1.5f, kZadorazirAnimDepth));
        const f32 speed = 4.0f + f32(tbRandom::Next() % 1000u) / 1000.0f;
        m_deathPropellerVelocity = tbVector3(forward * speed, 20.0f, 0.0f);
    }
    if (m_deathRoseAnim) {
        m_deathRoseAnim->PlaySequence("deathRose", -1, 1.0f, true);
        m_deathRoseAnim->SetVisible(!IsAltCampaign());
        m_deathRoseAnim->SetOffset(tbVector3(forward * 0.5f, 0.5f, kZadorazirAnimDepth));
        m_deathRoseVelocity = tbVector3(forward * 15.0f, 28.0f, 0.0f);
    }
    if (!m_deathBurst && GetEnv()) {
        m_deathBurst = ParticlePresets::SparkleBurst(GetEnv());
        if (m_deathBurst) {
            m_deathBurst->SetEffectOffset(tbVector3(forward * 0.5f, 0.5f, 0.0f));
            AddComponent(m_deathBurst, true);
        }
    }
    SetParticles(m_deathBurst, true);
    (void)p;
    if (m_pAnim) {
        tbVector3 o = m_pAnim->GetOffset();
        o.z = 1.1f;
        m_pAnim->SetOffset(o);
    }
    if (InRoundTable() && m_pBody) m_pBody->SetCollisionFilter(0, 0);
}

void ZadorazirOdaderBoss::UpdateDeathParts(f32 dt, f32 roseFall) {
    // The parts ride with the boss's transform; their offsets carry their own flight.
    const tbVector3 body = GetVelocity();
    auto fly = [&](tbAnimComponent* anim, tbVector3& v) {
        if (!anim || !anim->IsVisible()) return;
        const tbVector3 step = (v - body) * dt;
        anim->SetOffset(anim->GetOffset() + step);
        if (!IsOnScreen(5.0f) && anim->GetOffset().y < -20.0f) anim->SetVisible(false);
    };
    fly(m_deathPropellerAnim, m_deathPropellerVelocity);
    m_deathRoseVelocity.y -= roseFall * dt;
    fly(m_deathRoseAnim, m_deathRoseVelocity);
}

void ZadorazirOdaderBoss::UpdateDeath(f32 dt, bool after) {
    if (!after && (InRoundTable() || IsAltCampaign())) BoatLeave();
    UpdateDeathParts(dt, after ? 40.0f : 60.0f);
    // Beaten in the sky there is no deck to land on: once out of sight below the sky arena he is
    // held there, where the world's rooms still keep him, until the defeat has run its course.
    if (m_skyPhase && GetPosition().y < m_fallBox.GetMin().y - kZadorazirSkyDeathDrop) {
        SetGravity(0.0f);
        SetVelocity(tbVector3());
    }
    const tbVector3 v = GetVelocity();
    if (IsOnGround() && v.y <= 0.0f && v.x != 0.0f) {
        TriggerEssence();
        if (!(m_pAnim && m_pAnim->IsPlaying("deathLand"))) {
            Play("deathLand", 1, 1.0f, true);
            PlaySound(kZadorazirSound_Land);
        }
        SetVelocity(tbVector3());
    }
    if (!after) {
        if (IsDeathFinished(-1)) m_state.SetState(kState_AfterDeath);
        return;
    }
    if (!CelebrateDefeat(kZadorazirDefeatWait)) return;
    if (InRoundTable()) {
        SetParticles(m_deathBurst, false);
        m_state.SetState(kState_Hanging);
    } else {
        m_state.SetState(kState_Leave);
    }
    (void)kZadorazirSound_BombLand;
}
