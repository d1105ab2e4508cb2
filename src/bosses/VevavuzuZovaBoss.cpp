// The fish king: construction, his hit rules, the attack-pattern sequencer, the dance beat
// clock, the lil-vevavuzu volleys, the boat pushing and the outro guests. His states are in
// VevavuzuZovaBossStates.cpp.
#include "bosses/VevavuzuZovaBoss.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "core/tbList.h"
#include "core/tbLogOnce.h"
#include "framework/FairyObjectLists.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvRowboat.h"
#include "math/tbMathUtil.h"
#include "objects/LevelObjectUtil.h"
#include "objects/Rowboat.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbActorComponent.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "towns/VevavuzuFish.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

using VZ = VevavuzuZovaBoss;

VevavuzuZovaBoss* VevavuzuZovaBoss::s_instance = nullptr;

const AttackDef VZ::kBodyAttack = {1.0f, 25.0f, {1.0f, 0.0f, 0.0f}, 0, 1, 0.0f, 0.25f, 0, nullptr, 0.0f};

namespace {
constexpr uint16 kVevavuzuZovaPalette = 555;
constexpr BossEntity::DefTable kVevavuzuZovaDefs = {{VZ::kHealth, VZ::kCoopHealth, kVevavuzuZovaPalette, 0},
                                                    {VZ::kHealth, VZ::kCoopHealth, kVevavuzuZovaPalette, 0},
                                                    {VZ::kHealth, VZ::kCoopHealth, kVevavuzuZovaPalette, 0},
                                                    {VZ::kHealth, VZ::kCoopHealth, kVevavuzuZovaPalette, 0}};
constexpr uint32 kVevavuzuZovaCategory = 16, kVevavuzuZovaMask = 0;
constexpr uint32 kVevavuzuZovaEnemyFlags = 0xC01C;
constexpr int32 kVevavuzuZovaAfterIntro = 18;
constexpr int32 kVevavuzuZovaDanceStepSound = 433;
constexpr f32 kVevavuzuZovaDanceStepVolume = 0.8f;
const tbVector3 kVevavuzuZovaAnimOffset(0.0f, 0.0f, 2.0f);
const tbVector3 kVevavuzuZovaFallbackHalf(4.0f, 4.0f, 0.0f);
const tbVector3 kVevavuzuZovaPondOffsets[VZ::kPondFishCount] = {{-6.4f, 9.6f, 0.0f}, {-2.4f, 6.4f, 0.0f},
                                                                {1.6f, 9.6f, 0.0f},  {5.6f, 6.4f, 0.0f},
                                                                {11.2f, 9.6f, 0.0f}, {15.2f, 6.4f, 0.0f}};
constexpr f32 kVevavuzuZovaPondMaxDepth = 11.0f;
}  // namespace

// --- Rules ---------------------------------------------------------------------------------------

void VevavuzuZovaBoss::FillPattern(int32 cycle, int32 healDances, int32* kinds, int32* params) {
    for (int32 i = 0; i < kPatternSize; ++i) {
        kinds[i] = kPatternEnd;
        params[i] = -1;
    }
    int32 n = 0;
    auto add = [&](int32 kind, int32 param) {
        kinds[n] = kind;
        params[n] = param;
        ++n;
    };
    const bool opener = healDances < kMaxHealDances;
    switch (((cycle % 3) + 3) % 3) {
        case 0:
            add(kAttack_Dance, 3), add(kAttack_Dash, 5), add(kAttack_None, -1), add(kAttack_Spit, -1);
            add(kAttack_Submerge, -1), add(kAttack_Sneak, -1);
            break;
        case 1:
            if (opener) add(kAttack_Dance, 7);
            add(kAttack_Fountain, -1), add(kAttack_Spit, -1), add(kAttack_Dash, 5), add(kAttack_Sneak, -1);
            break;
        default:
            if (opener) add(kAttack_Dance, 7);
            add(kAttack_Dance, 2), add(kAttack_Spit, -1), add(kAttack_Dash, 5), add(kAttack_None, -1);
            add(kAttack_Fountain, -1), add(kAttack_Submerge, -1), add(kAttack_Sneak, -1);
            break;
    }
}

int32 VevavuzuZovaBoss::PlanVolley(int32 param, int32 volleyCount, const VolleyStage& stage, VolleyLaunch* out) {
    const bool facingLeft = stage.facingLeft;
    const f32 x0 = stage.x0, edgeX = stage.edgeX, interval = stage.interval;
    const auto F = [facingLeft](f32 v) { return facingLeft ? -v : v; };
    int32 n = 0;
    auto add = [&](int32 slot, f32 x, f32 vx, f32 vy, f32 hang, f32 delay, bool heals) {
        if (n < kMaxVolley) out[n++] = VolleyLaunch{slot, x, tbVector3(vx, vy, 0.0f), hang, delay, heals};
    };
    switch (param) {
        case 5:
            for (int32 c = 0; c < 3; ++c) {
                const f32 delay = f32(c + 1) * interval / 2.0f;
                add(-1, edgeX + F((6.0f * f32(c) + 1.3f) * 1.6f), F(1.0f), 45.0f, interval, delay, false);
                add(-1, edgeX + F((6.0f * f32(c) + 3.0f) * 1.6f), -F(1.0f), 45.0f, interval, delay, false);
            }
            break;
        case 3:
            for (int32 h = 1; h <= 4; ++h) {
                int32 a = h - 1, b = h + 3;
                if (volleyCount % 2 != 0) std::swap(a, b);
                const f32 delay = f32(h) * interval / 2.0f;
                add(a, x0 + F(12.8f), -F(15.5f), 44.0f, 0.0f, delay, false);
                add(b, x0 - F(9.6f), F(15.5f), 44.0f, 0.0f, delay, false);
            }
            break;
        case 2: {
            const bool first = volleyCount == 0;
            const f32 s = first ? 1.0f : -1.0f;
            const f32 m = first ? 0.0f : F(14.72f);
            for (int32 c = 1; c <= 5; ++c) {
                const f32 delay = f32(c) * interval / 3.0f;
                add(-1, x0 - s * F(9.6f) + m, s * F(35.0f), 48.0f, 0.0f, delay, false);
                add(-1, x0 - s * F(12.0f) + m, s * F(35.0f), 48.0f, 0.0f, delay, false);
            }
            break;
        }
        case 1:
            add(volleyCount, x0 - 16.0f, 25.0f, 42.0f, 0.0f, 0.0f, false);
            add(16 - volleyCount, x0 + 16.0f, -25.0f, 42.0f, 0.0f, 0.0f, false);
            break;
        case 7: add(-1, x0 + F(16.8f), F(-22.0f), 31.4f, interval, 0.0f, true); break;
        case 4: {
            if (volleyCount >= 10) break;
            const int32 pairs = volleyCount == 0 ? 2 : 1;
            const f32 up = 34.0f + 16.0f * f32(8 - volleyCount) / 8.0f;
            for (int32 k = 1; k <= pairs; ++k) {
                const f32 d = f32(k - 1) * 0.4f + f32(volleyCount) * 1.6f + 0.4f;
                const f32 delay = f32(k) * interval / 2.0f;
                add(-1, x0 - d, -1.2f, up, 0.0f, delay, false);
                add(-1, x0 + d, 1.2f, up, 0.0f, delay, false);
            }
            break;
        }
        default: break;
    }
    return n;
}

bool VevavuzuZovaBoss::CrossesBeat(f32 prevClock, f32 clock, f32 period) {
    const f32 oldPhase = std::fmod(prevClock, period);
    const f32 newPhase = std::fmod(clock, period);
    const f32 half = period * 0.5f;
    return oldPhase > newPhase && newPhase <= half && oldPhase >= half;
}

VevavuzuZovaBoss::DanceTiming VevavuzuZovaBoss::DanceTimingFor(int32 param) {
    switch (param) {
        case 1: return {20.0f, 20.0f, 3};
        case 2: return {6.0f, 6.0f, 4};
        case 3: return {6.0f, 5.0f, 3};
        case 7: return {2.8f, 2.6f, 0};
        default: return {6.0f, 5.0f, 0};
    }
}

// --- Construction --------------------------------------------------------------------------------

VevavuzuZovaBoss::VevavuzuZovaBoss(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : BossEntity(env, spawnPoint, position, kVevavuzuZovaDefs), m_lightning(this) {
    SetTypeKey(kTypeKey);
    s_instance = this;
    VevavuzuFishEnemy::s_liveBoss = this;
    SetCullMode(kCull_Never);
    FaceRight();
    m_state.SetState(kState_Hidden);
    m_bDropsEssence = true;
    SetBoss(true);
    for (int32 i = 0; i < kPatternSize; ++i) {
        m_patternKinds[i] = kPatternEnd;
        m_patternParams[i] = -1;
    }
    m_wobble.m_shakeX = 1;
    m_wobble.m_shakeY = 1;

    MakeSprite(kBundle, kVevavuzuZovaAnimOffset);
    Play("idle", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        tbPhysicsCharacterBox2D* body =
            m_pAnim
                ? tbPhysicsUtils::CreateCharacterFromAnimShape(
                      world, this, tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(1.0f).Priority(3))
                : nullptr;
        if (!body)
            body = tbPhysicsUtils::CreateCharacterBody(
                world, this,
                tbCharacterBodyDef(position, kVevavuzuZovaFallbackHalf).Gravity(1.0f).Priority(3).PlaceBody());
        if (body) {
            body->SetFriction(1.0f);
            body->SetCollisionFilter(kVevavuzuZovaCategory, kVevavuzuZovaMask);
            body->SetContactListener(this);
            body->SetTargetTransform(&GetTransform());
            AttachPhysicsComponent(body, true);
            m_pBody = body;
        }
    }
    m_combat.Init(env, m_pAnim, GetBossHealth(), 2, 1);
    SetTouchAttack(false);
    InitPhysics();
    // Neither hurts nor can be hurt until the fight starts.
    m_combat.SetAttackMask(0);
    m_combat.SetDefenseMask(0);
    AddBodyKnockback(env);
    SetEnemyFlags(kVevavuzuZovaEnemyFlags);
    m_homePosition = position;
    m_deathFlash.SetOwner(this);
    AddComponent(&m_deathFlash, false);
    FaceLeft();
    // The companion fairy keeps an eye on the king.
    FairyObjectLists::Set(0, this);
    if (m_pAnim) m_animRestOffset = m_pAnim->GetOffset();

    gkEnv* screen = GetScreen();
    m_quickIntro = (spawnPoint && std::fmax(spawnPoint->GetKeptValue(0), spawnPoint->GetCreationFloat()) >= 1.0f) ||
                   (screen && screen->IsModeChallenge());
    const tbGameCamera* camera = env ? env->GetGameCamera() : nullptr;
    if (camera) {
        camera->GetBoundsAtPoint(m_room, position, true);
    } else {
        m_room = tbShape(position, 24.0f, 13.5f, 1.0f);
    }
    m_roomCenter = m_room.GetCenterRef();
    m_waterSurfaceY = m_room.GetMin().y + 3.2f;
    m_edgeInset = m_room.GetMax().x - position.x + 1.6f;
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);
    ApplyDifficulty();

    // The background fish of the pond.
    tbLayerManager* layers = screen ? screen->GetLayerManager(0) : nullptr;
    const int32 layer = layers ? layers->GetLayerIndex("PF_BG") : -1;
    const f32 layerValue = layer >= 0 ? layers->GetLayerBatchValue(layer) : 0.0f;
    for (int32 i = 0; i < kPondFishCount && env; ++i) {
        auto* fish = new (std::nothrow)
            VevavuzuFish(env, m_roomCenter + kVevavuzuZovaPondOffsets[i], layerValue, kVevavuzuZovaPondMaxDepth);
        if (!fish) continue;
        // Held in the tree, the fish only learns the pond's levels: where it floats and splashes.
        fish->SetPond(m_room);
        fish->UpdatePondLevels();
        m_pondFish[i].Set(fish);
        env->AddActor(fish);
    }
}

VevavuzuZovaBoss::~VevavuzuZovaBoss() {
    if (s_instance == this) s_instance = nullptr;
    if (VevavuzuFishEnemy::s_liveBoss == this) VevavuzuFishEnemy::s_liveBoss = nullptr;
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_deathFlash);
}

// --- Helpers -------------------------------------------------------------------------------------

void VevavuzuZovaBoss::Play(const char* name, int32 loops, f32 speed, bool restart) {
    if (m_pAnim) m_pAnim->PlaySequence(name, loops, speed, restart);
}

bool VevavuzuZovaBoss::Playing(const char* name) const { return m_pAnim && m_pAnim->IsPlaying(name); }

bool VevavuzuZovaBoss::IsFacingLeft() const { return tbActor::IsFacingLeft(); }

void VevavuzuZovaBoss::PlaceAt(const tbVector3& p) {
    SetPosition(p);
    if (m_pBody) m_pBody->SetPosition(p);
}

void VevavuzuZovaBoss::StartLerp(const tbVector3& from, const tbVector3& to, uint32 curve, f32 seconds) {
    m_lerpStart = from;
    m_lerpEnd = to;
    m_moveTween.Start(curve, seconds);
}

void VevavuzuZovaBoss::Lerp(f32 dt) {
    m_moveTween.Update(dt);
    PlaceAt(m_lerpStart + (m_lerpEnd - m_lerpStart) * m_moveTween.m_value);
}

void VevavuzuZovaBoss::LerpWithLift(f32 dt) {
    m_moveTween.Update(dt);
    m_liftTween.Update(dt);
    const tbVector3 along = m_lerpStart + (m_lerpEnd - m_lerpStart) * m_moveTween.m_value;
    const f32 y = m_lerpStart.y + (m_lerpEnd.y - m_lerpStart.y) * m_liftTween.m_value;
    PlaceAt(tbVector3(along.x, y, along.z));
}

void VevavuzuZovaBoss::Tremble(f32 k, f32 dt) {
    m_wobble.SetMagnitude(m_wobble.GetMagnitude() + 10.0f * dt);
    m_wobble.Update(dt);
    const tbVector3& w = m_wobble.GetOffset();
    if (m_pAnim) m_pAnim->SetOffset(m_animRestOffset + tbVector3(w.x * k, w.y * k, 0.0f));
}

f32 VevavuzuZovaBoss::HealthFraction() const { return m_combat.GetHealthFraction(); }

VevavuzuFishEnemy* VevavuzuZovaBoss::GetSlotFish(int32 slot) const {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    return static_cast<VevavuzuFishEnemy*>(m_slotFish[slot].Get());
}

VevavuzuFish* VevavuzuZovaBoss::GetPondFish(int32 i) const {
    if (i < 0 || i >= kPondFishCount) return nullptr;
    return static_cast<VevavuzuFish*>(m_pondFish[i].Get());
}

tbActor* VevavuzuZovaBoss::FirstRowboat() const {
    gkEnv* screen = GetScreen();
    if (!screen) return nullptr;
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Rowboats));
    gkEnvRowboat* boat = it.NextItem<gkEnvRowboat>();
    return boat ? boat->GetRowboatActor() : nullptr;
}

bool VevavuzuZovaBoss::TargetRightOfCentre() { return GetTargetPosition().x > m_roomCenter.x; }

void VevavuzuZovaBoss::StopSounds() {
    if (m_sound) m_sound->StopAll(false);
}

void VevavuzuZovaBoss::PlayDanceStepSound() { PlaySound(kVevavuzuZovaDanceStepSound, kVevavuzuZovaDanceStepVolume); }

// --- Combat --------------------------------------------------------------------------------------

uint32 VevavuzuZovaBoss::GetHitFlags(const AttackData& attack) {
    if (m_dying) return 0;
    uint32 flags = EnemyEntity::GetHitFlags(attack);
    if (flags & 0x8u) flags = (flags & ~0x8u) | 0x4u;
    return flags;
}

void VevavuzuZovaBoss::PrepareHit(AttackData& attack) {
    EnemyEntity::PrepareHit(attack);
    if (attack.GetAttacker() && attack.GetAttacker()->GetTypeKey() == kRowboatTypeKey) attack.SetDamage(kRamDamage);
}

void VevavuzuZovaBoss::OnDamaged(const AttackData& attack) {
    if (attack.GetAttacker() && attack.GetAttacker()->GetTypeKey() == kRowboatTypeKey) {
        if (auto* boat = dynamic_cast<Rowboat*>(attack.GetAttacker())) {
            boat->Push(attack.GetKnockbackDir().x > 0.0f ? kRamPush : -kRamPush);
        }
    }
    ++m_hitsTaken;
    EnemyEntity::OnDamaged(attack);
}

void VevavuzuZovaBoss::Heal() {
    if (m_dying || IsDestroyPending()) return;
    m_combat.AddHealth(kHealAmount, true);
}

void VevavuzuZovaBoss::OnFishSpat(VevavuzuFishEnemy* fish) {
    (void)fish;
    Heal();
}

// --- Pattern sequencer ---------------------------------------------------------------------------

void VevavuzuZovaBoss::BuildAttackPattern() {
    m_patternCursor = 0;
    m_patternFresh = false;
    FillPattern(m_patternCycle, m_healDanceCount, m_patternKinds, m_patternParams);
    ++m_patternCycle;
}

int32 VevavuzuZovaBoss::StartNextAttack() {
    if (m_patternCursor >= kPatternSize || m_patternCursor < 0 || m_patternKinds[m_patternCursor] == kPatternEnd) {
        BuildAttackPattern();
    }
    const int32 i = m_patternCursor;
    const int32 kind = m_patternKinds[i];
    int32 param = m_patternParams[i];
    ++m_patternCursor;
    int32 state = 0;
    switch (kind) {
        case kAttack_Dash:
            state = kState_DashIntro;
            m_attackParam = param;
            break;
        case kAttack_Dance:
            if (!m_extraDanceInserted && HealthFraction() <= 0.5f) {
                // Half health: this dance becomes the side-step dance, and a healing dance it
                // replaces still follows right after.
                if (param == 7) {
                    for (int32 j = kPatternSize - 1; j > i; --j) {
                        m_patternKinds[j] = m_patternKinds[j - 1];
                        m_patternParams[j] = m_patternParams[j - 1];
                    }
                }
                param = 1;
                m_extraDanceInserted = true;
            }
            state = kState_DanceWait;
            m_attackParam = param;
            break;
        case kAttack_Submerge: state = kState_Submerge; break;
        case kAttack_Spit: state = kState_SpitAim; break;
        case kAttack_Fountain: state = kState_FountainRise; break;
        case kAttack_Sneak: state = kState_Sneak; break;
        default: break;
    }
    if (state != 0) m_state.SetState(state, true);
    return state;
}

// --- Beat clock ----------------------------------------------------------------------------------

void VevavuzuZovaBoss::UpdateBeatClock(f32 dt) {
    m_prevBeatClock = m_beatClock;
    m_beatClock += dt;
    m_onBeat = m_onHalfBeat = m_onQuarterBeat = false;
    if (m_beatClock == m_prevBeatClock) return;
    if (CrossesBeat(m_prevBeatClock, m_beatClock, kBeat)) {
        ++m_beatCount;
        m_onBeat = true;
    }
    if (CrossesBeat(m_prevBeatClock, m_beatClock, kBeat * 0.5f)) {
        ++m_halfBeatCount;
        m_onHalfBeat = true;
    }
    m_onQuarterBeat = CrossesBeat(m_prevBeatClock, m_beatClock, kBeat * 0.25f);
}

// --- Lil vevavuzus -------------------------------------------------------------------------------

VevavuzuFishEnemy* VevavuzuZovaBoss::LaunchLilVevavuzu(const VolleyLaunch& launch, int32 beats) {
    const int32 slot = launch.slot;
    if (slot >= kSlotCount || slot < -1) {
        static bool s_told = false;
        tbLogOnce(s_told, "VevavuzuZovaBoss: a lil vevavuzu into slot %d, outside the %d slots, is ignored\n", slot,
                  kSlotCount);
        return nullptr;
    }
    tbEnv* env = GetEnv();
    VevavuzuFishEnemy* fish = slot >= 0 ? GetSlotFish(slot) : nullptr;
    if (!fish) {
        if (slot >= 0 && m_slotUsed[slot]) return nullptr;
        if (!env) return nullptr;
        fish = new (std::nothrow) VevavuzuFishEnemy(env, nullptr, m_roomCenter, tbVector3(1.0f, 0.0f, 0.0f));
        if (!fish) return nullptr;
        if (slot >= 0) {
            m_slotUsed[slot] = true;
            m_slotFish[slot].Set(fish);
        }
        AddChild(fish);
    }
    fish->QueueLeap(launch.x, launch.velocity, beats, launch.hangTime);
    fish->m_queuedDelay = launch.delay;
    fish->m_spitAtApex = launch.heals;
    if (slot < 0) fish->m_oneShot = true;
    return fish;
}

void VevavuzuZovaBoss::TriggerFish() {
    for (tbListNode* n = GetChildren().GetHead(); n; n = n->GetNext()) {
        auto* child = n->Get<tbActor>();
        if (child && child->GetTypeKey() == VevavuzuFishEnemy::kTypeKey && !child->IsDestroyPending()) {
            static_cast<VevavuzuFishEnemy*>(child)->CountDownLeap();
        }
    }
}

void VevavuzuZovaBoss::FreeSlots() {
    for (int32 i = 0; i < kSlotCount; ++i) {
        if (tbActor* fish = m_slotFish[i].Get()) fish->SetFlag(kFlag_DestroyPending);
        m_slotFish[i].Set(nullptr);
        m_slotUsed[i] = false;
    }
}

void VevavuzuZovaBoss::UpdateVolley(bool onBeat, bool onHalfBeat, f32 interval) {
    const f32 x0 = GetPosition().x;
    const f32 edgeX = IsFacingLeft() ? m_room.GetMax().x : m_room.GetMin().x;
    const auto build = [&] {
        VolleyLaunch plan[kMaxVolley];
        const int32 n = PlanVolley(m_attackParam, m_volleyCount, {IsFacingLeft(), x0, edgeX, interval}, plan);
        for (int32 i = 0; i < n; ++i) {
            LaunchLilVevavuzu(plan[i], 1);
        }
        m_volleyStarted = true;
    };
    switch (m_attackParam) {
        case 5:
        case 3:
        case 2:
        case 7: {
            bool due = false;
            int32 wait = 0;
            if (m_attackParam == 5) {
                due = m_volleyWait == 0 && m_volleyCount == 0;
            } else {
                due = onBeat && m_volleyWait == 0 && (m_attackParam != 2 || m_danceStarted);
                wait = m_attackParam == 3 ? 6 : m_attackParam == 2 ? 5 : 4;
            }
            if (due) {
                build();
                if (m_attackParam == 5) TriggerFish();
                m_volleyWait = wait;
                ++m_volleyCount;
            }
            if (onBeat) {
                if (m_volleyWait > 0) --m_volleyWait;
                TriggerFish();
            }
            break;
        }
        case 1:
            if (onHalfBeat && m_volleyWait == 0) {
                build();
                if (++m_volleyCount >= 8) m_volleyCount = 0;
                TriggerFish();
            }
            break;
        case 4:
            if (onHalfBeat && m_volleyWait == 0) {
                if (m_volleyCount < 10) {
                    build();
                    ++m_volleyCount;
                }
                TriggerFish();
            }
            break;
        default: break;
    }
}

// --- Boats and guests ----------------------------------------------------------------------------

void VevavuzuZovaBoss::PushBoatsAside() {
    gkEnv* screen = GetScreen();
    if (!screen || !m_pAnim) return;
    tbVector3 centre = GetPosition(), half(2.0f, 2.0f, 1000.0f);
    // The frame is measured in the bundle's pixels; the boats stand in world units. Taken as
    // units, his box would span the whole pond and shove every boat against the bank.
    const tbVector3 size = m_pAnim->GetFrameSize() * kPixelsToUnits;
    if (size.x > 0.0f && size.y > 0.0f) {
        centre = GetPosition() + m_pAnim->GetFrameCenter() * kPixelsToUnits;
        half = tbVector3(size.x * 0.5f, size.y * 0.5f, 1000.0f);
    }
    half.x += m_pushMargin;
    half.y -= 1.0f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const tbShape box(centre, half.x, half.y, half.z);
    tbListIterator it(screen->GetRegistry(gkEnv::kRegistry_Rowboats));
    while (gkEnvRowboat* entry = it.NextItem<gkEnvRowboat>()) {
        auto* boat = dynamic_cast<Rowboat*>(entry->GetRowboatActor());
        if (!boat) continue;
        tbShape shape;
        boat->GetBox(shape);
        if (!shape.Overlaps(box)) continue;
        const f32 leftGap = std::fabs(box.GetMin().x - shape.GetMax().x);
        const f32 rightGap = std::fabs(box.GetMax().x - shape.GetMin().x);
        boat->Push(rightGap < leftGap ? 1.0f : -1.0f);
    }
}

void VevavuzuZovaBoss::SpawnGuests() {
    tbEnv* env = GetEnv();
    const int32 state = m_state.GetState();
    const f32 leaveX = m_room.GetMax().x + 8.0f;
    if (m_guestsSpawned) {
        if (state == kState_OutroTalk) return;
        for (tbActorRef& guest : m_guests) {
            tbActor* actor = guest.Get();
            if (auto* walker = actor ? actor->FindComponent<tbActorComponent>() : nullptr) {
                walker->MoveTo(leaveX, walker->GetPosition().y, walker->GetPosition().z);
            }
        }
        return;
    }
    m_guestsSpawned = true;
    if (!env) return;
    const bool fromRight = state == kState_OutroTalk && m_roomCenter.x < GetPosition().x;
    const f32 startX = fromRight ? m_room.GetMax().x + 3.2f : m_room.GetMin().x - 3.2f;
    const f32 y = m_room.GetMin().y + 3.2f, z = m_roomCenter.z;
    const f32 goalX = state == kState_OutroTalk ? GetPosition().x + F(9.6f) : leaveX;
    const struct {
        const char* bundle;
        f32 lower, depth;
    } guests[2] = {{VevavuzuFishEnemy::kBundle, 0.8f, -0.9f}, {kGuyBundle, 0.32f, -0.8f}};
    for (int32 i = 0; i < 2; ++i) {
        tbActorComponent* guest =
            ObjectUtil::SpawnSimpleActor(env, tbVector3(startX, y - guests[i].lower, z), guests[i].bundle);
        if (!guest) continue;
        m_guests[i].Set(guest->GetActor());
        if (tbAnimComponent* anim = guest->GetAnim()) {
            anim->SetOffset(anim->GetOffset() + tbVector3(0.0f, 0.0f, guests[i].depth));
            anim->PlaySequence("idle", -1, 1.0f, false);
        }
        // The companion fairy looks at the vevavuzu guy once he swims in.
        if (i == 1) FairyObjectLists::Set(0, guest->GetActor());
        guest->SetSpeed(16.0f);
        guest->MoveTo(goalX, guest->GetPosition().y, z);
    }
}
