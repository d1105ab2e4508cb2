#include "objects/InfiniteSlashObject.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "combat/CombatCore.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbShape.h"
#include "objects/LanternFlameFall.h"
#include "objects/LevelObjectUtil.h"
#include "objects/PlatformUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbShapeQuery.h"
#include "player/WaterListener.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

bool InfiniteSlashObject::s_arenaRunning = false;

namespace {

constexpr uint32 kInfiniteSlashObjectKingHero = 3;
constexpr f32 kInfiniteSlashObjectSpriteDepth = 3.0f;
constexpr f32 kUnderDepth = 3.05f;
constexpr f32 kLinkFront = -0.5f, kLinkBack = 2.9f;
constexpr f32 kInfiniteSlashObjectRaise = 0.8f;
constexpr f32 kUnhungNudge = 0.05f;
constexpr uint32 kInfiniteSlashObjectDefenseMask = 4;
constexpr uint32 kInfiniteSlashObjectAttackMask = 1024;
constexpr f32 kCrackedHealth = 3.0f, kInfiniteSlashObjectPlainHealth = 1.0f;
/// The point's second kept value is above 0 once the cracked lantern was broken.
constexpr uint32 kInfiniteSlashObjectKept_Broken = 1;
constexpr uint32 kInfiniteSlashObjectBodyMask = kPhysMask_Solid;
constexpr uint32 kInfiniteSlashObjectWaterCategory = kPhysCategory_Water;
const tbVector3 kInfiniteSlashObjectWaterProbe(1.0f, 1.0f, 0.5f);
const tbVector3 kInfiniteSlashObjectWaterSensorHalf(0.4f, 0.4f, 0.5f);
constexpr f32 kWallSpeed = 0.5f, kWallAcceleration = 25.0f;
constexpr f32 kInfiniteSlashObjectPushSpeed = 15.0f, kInfiniteSlashObjectPushAcceleration = 25.0f,
              kInfiniteSlashObjectPushTime = 0.6f, kInfiniteSlashObjectBashPush = 1.3f;
constexpr f32 kFaceMargin = 0.05f;
constexpr f32 kGooBlinkFrom = 4.25f, kGooFastFrom = 5.0f, kGooEnd = 5.5f;
constexpr f32 kGooPeriod = 0.2f, kGooFastPeriod = 0.15f;
constexpr f32 kGooStart = 0.01f;
constexpr f32 kInfiniteSlashObjectFallDrop = 1.6f;
constexpr uint32 kHitFlag_Origin = 2;
constexpr uint32 kHitFlag_Goo = 0x400;

constexpr uint32 kInfiniteSlashObjectAnswer_Goo = 0x80041;
constexpr uint32 kInfiniteSlashObjectAnswer_Bounce = 0x41;
constexpr uint32 kAnswer_Charge = 0x40001;
constexpr uint32 kAnswer_Block = 0x40041;

const char* const kNames[] = {"idle", "idleAngled", "getHit", "getHitAngled"};
const char* const kKingNames[] = {"idleZova", "idleAngledZova", "getHitZova", "getHitAngledZova"};

enum Name : int32 { kName_Idle = 0, kName_IdleAngled = 1, kName_Hit = 2, kName_HitAngled = 3 };

bool InfiniteSlashObjectBit(uint64 flags, int32 bit) { return (flags >> bit) & 1u; }

}  // namespace

int32 InfiniteSlashObject::CountChainLinks(f32 chainLength, f32 separation) {
    if (!(separation > 0.0f)) separation = kDefaultSeparation;
    const f32 spans = (chainLength - kTile) / separation;
    const int32 n = (spans > 0.0f ? int32(spans) : 0) + 1;
    return n > kMaxLinks ? kMaxLinks : n;
}

f32 InfiniteSlashObject::LinkFraction(int32 i, int32 n) { return n <= 1 ? 1.0f : f32(i) / f32(n - 1); }

bool InfiniteSlashObject::IsAngled(f32 angle) { return angle < kAngledLow || angle > kAngledHigh; }

int32 InfiniteSlashObject::CrackedPalette(uint64 flags, bool broken) {
    if (InfiniteSlashObjectBit(flags, 20) || InfiniteSlashObjectBit(flags, 19)) return broken ? 498 : 501;
    if (InfiniteSlashObjectBit(flags, 18)) return broken ? 499 : 498;
    if (InfiniteSlashObjectBit(flags, 17)) return broken ? 500 : 499;
    return 500;
}

const char* const* InfiniteSlashObject::AnimNames(uint32 heroType) {
    return heroType == kInfiniteSlashObjectKingHero ? kKingNames : kNames;
}

InfiniteSlashObject::InfiniteSlashObject(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                         const tbVector3& extents)
    : tbActor(env, spawnPoint), m_state(this), m_registryNode(this),
      m_float(0.0f, kInfiniteSlashObjectWaterProbe, kInfiniteSlashObjectWaterCategory) {
    SetTypeKey(kTypeKey);
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(env)) {
        screen->GetRegistry(gkEnv::kRegistry_InfiniteSlash).PushBack(&m_registryNode);
    }
    SetCullMode(kCull_OnAreaChange);
    AddComponent(&m_state, false);
    const uint32 hero = LevelObjectUtil::GetHeroType();
    m_names = AnimNames(hero);

    Placement placement;
    if (spawnPoint) ReadPlacement(*spawnPoint, placement);
    SizeSwing(placement);
    SetupArt(hero);
    SetupCombat(spawnPoint);
    const tbVector3 at = StartPosition(position, extents);
    SetPosition(at);
    if (m_water) SetupFloating(at);
    if (Swings()) {
        HangChain(placement.separation);
    } else {
        SetPosition(GetPosition() + tbVector3(kUnhungNudge, 0.0f, 0.0f));
    }
    StartSwing(placement.timeOffset);
    m_state.SetState(m_startsBroken ? kState_Broken : kState_Idle);
}

void InfiniteSlashObject::ReadPlacement(const tbSpawnPoint& p, Placement& placement) {
    m_water = p.HasProperty("WATER");
    if (const char* name = p.GetProperty("CHEAT_PLAT")) m_cheatName = name;
    m_block = p.HasProperty("BLOCK") ? 0 : 1;
    m_move = p.HasProperty("MOVE");
    m_chain = p.HasProperty("CHAIN");
    m_height = p.GetPropertyFloat("HEIGHT", m_height);
    m_width = p.GetPropertyFloat("WIDTH", m_width);
    placement.swingHeight = p.GetPropertyFloat("SWING_HEIGHT", placement.swingHeight);
    if (p.HasProperty("TIME_CYCLE")) {
        placement.timeCycleGiven = true;
        placement.timeCycle = p.GetPropertyFloat("TIME_CYCLE", 0.0f);
    }
    placement.timeOffset = p.GetPropertyFloat("TIME_OFFSET", 0.0f);
    m_patrolWidth = p.GetPropertyFloat("PATROL_X", 0.0f) * kTile;
    m_patrolTime = p.GetPropertyFloat("PATROL_TIME", m_patrolTime);
    m_bash = p.HasProperty("BASH");
    m_goo = p.HasProperty("GOO");
    m_halfTile = p.HasProperty("HALFTILE");
    m_chainBack = p.HasProperty("CHAIN_BACK");
    placement.separation = p.GetPropertyFloat("CHAIN_SEPARATION", placement.separation);
    m_cracked =
        p.HasProperty("BREAKABLE") && !InfiniteSlashObjectBit(g_saveSlot.uProgressFlags, kProgressBit_Unbreakable);
}

// A swinging lantern's height and width are given in tiles: its height is the chain's length,
// its width the whole swing.
void InfiniteSlashObject::SizeSwing(const Placement& placement) {
    if (Swings()) {
        m_height = m_height * kTile - kChainShort;
        m_width = m_width * 0.5f * kTile;
    }
    m_swingHeight = m_width * placement.swingHeight;
    if (m_chain) m_halfCycle = 0.0f;
    // A period of 0 or less leaves the lantern hanging still rather than dividing by it.
    if (placement.timeCycleGiven) m_halfCycle = placement.timeCycle > 0.0f ? placement.timeCycle * 0.5f : 0.0f;
}

// The art of the lantern's kind; a lantern of neither water nor goo also carries its plain art,
// hidden, under it.
void InfiniteSlashObject::SetupArt(uint32 hero) {
    if (m_cracked) {
        m_artBundle = kCrackedBundle;
    } else if (m_water) {
        m_artBundle = hero == kInfiniteSlashObjectKingHero ? kKingWaterBundle : kWaterBundle;
    } else if (m_bash) {
        m_artBundle = kBashBundle;
    } else if (m_goo) {
        m_artBundle = kGooBundle;
    }
    m_plainBundle = m_bash ? kBashBundle : (m_cracked ? kCrackedBundle : kBundle);
    if (!m_water && !m_goo)
        m_pUnder = LevelObjectUtil::AddSprite(this, m_plainBundle, tbVector3(0.0f, 0.0f, kUnderDepth));
    if (m_pUnder) {
        m_pUnder->PlaySequence(m_names[kName_Idle], -1, 1.0f, false);
        m_pUnder->SetVisible(false);
    }
    m_pAnim = LevelObjectUtil::AddSprite(this, m_artBundle, tbVector3(0.0f, 0.0f, kInfiniteSlashObjectSpriteDepth));
    m_pAnim->PlaySequence(m_names[kName_Idle], -1, 1.0f, false);
}

// A cracked lantern takes several hits, shows its cracks in its palette and stays broken once
// its point remembers it so.
void InfiniteSlashObject::SetupCombat(tbSpawnPoint* spawnPoint) {
    m_startsBroken = m_cracked && spawnPoint && spawnPoint->GetKeptValue(kInfiniteSlashObjectKept_Broken) > 0.0f;
    if (m_cracked) {
        m_palette = CrackedPalette(g_saveSlot.uProgressFlags, m_startsBroken);
        if (PaletteManager::Exists())
            m_pAnim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(m_palette, true));
    }
    m_combat = new CombatCore(this);
    AddComponent(m_combat, true);
    m_combat->Init(GetEnv(), m_pAnim, m_cracked ? kCrackedHealth : kInfiniteSlashObjectPlainHealth,
                   kInfiniteSlashObjectDefenseMask, kInfiniteSlashObjectAttackMask);
    m_combat->SetOwnerEntity(this);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

// The lantern hangs half a tile above its point; a half-tile lantern sits half a tile over, and
// art drawn off the grid ("half_x") brings it back.
tbVector3 InfiniteSlashObject::StartPosition(const tbVector3& position, const tbVector3& extents) {
    tbVector3 at = position + tbVector3(0.0f, kInfiniteSlashObjectRaise, 0.0f);
    if (m_halfTile) at.x += kInfiniteSlashObjectRaise;
    if (m_pAnim->HasNode("half_x")) at.x -= kInfiniteSlashObjectRaise;
    if (extents.x < 0.0f) FaceLeft();
    return at;
}

// A water lantern has a body that floats; one placed in water starts a step higher.
void InfiniteSlashObject::SetupFloating(const tbVector3& at) {
    m_pBody = PlatformUtil::AttachAnimBody(this, m_pAnim, at, 0, kInfiniteSlashObjectBodyMask, "InfiniteSlashObject");
    if (m_pBody) m_pBody->SetUserIndex(reinterpret_cast<intptr_t>(this));
    if (gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv())) {
        m_pWater =
            new WaterListener(screen, this, m_pBody, kInfiniteSlashObjectWaterSensorHalf, WaterListener::kOption_None);
        AddComponent(m_pWater, true);
    }
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv())) {
        tbShapeQuery found;
        world->QueryShapeInto(
            found,
            tbShape(at - tbVector3(0.0f, kInfiniteSlashObjectRaise, 0.0f), kInfiniteSlashObjectWaterProbe.x,
                    kInfiniteSlashObjectWaterProbe.y, kInfiniteSlashObjectWaterProbe.z),
            kInfiniteSlashObjectWaterCategory, false, false, 0);
        if (found.m_count > 0) SetPosition(GetPosition() + tbVector3(0.0f, kInfiniteSlashObjectRaise, 0.0f));
    }
    m_patrolCentre = GetPosition().x;
}

void InfiniteSlashObject::HangChain(f32 separation) {
    m_linkCount = CountChainLinks(m_height, separation);
    for (int32 i = 0; i < m_linkCount; ++i) {
        m_links[i] =
            LevelObjectUtil::AddSprite(this, kBundle, tbVector3(0.0f, 0.0f, m_chainBack ? kLinkBack : kLinkFront));
        m_links[i]->PlaySequence("chain", -1, 1.0f, false);
    }
}

// Lanterns of one level swing in step with the level's clock, each shifted by its offset.
void InfiniteSlashObject::StartSwing(f32 timeOffset) {
    m_anchor = GetPosition();
    m_chainTop = m_anchor + tbVector3(0.0f, m_height, 0.0f);
    m_swing.m_begin = 0.0f;
    m_swing.m_change = 1.0f;
    m_swing.Start(kTweenCurve_InOutQuad, m_halfCycle);
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    m_phase = timeOffset + (screen ? screen->GetTime() : 0.0f);
    m_phasePending = true;
    if (Swings()) Swing(0.0f);
}

InfiniteSlashObject::~InfiniteSlashObject() {
    m_registryNode.Unlink();
    RemoveComponent(&m_state);
}

void InfiniteSlashObject::OffsetStoredPositions(const tbVector3& offset) {
    m_anchor += offset;
    m_chainTop += offset;
    m_patrolCentre += offset.x;
}

void InfiniteSlashObject::SetArt(const char* bundle) {
    if (!m_pAnim) return;
    const int32 frame = m_pAnim->GetFrame();
    const uint32 sequence = m_pAnim->GetSequenceNameHash();
    const tbTexture* palette = m_pAnim->GetOverridePalette();
    m_pAnim->SetAnimResource(bundle);
    m_pAnim->SetOverridePalette(palette);
    m_pAnim->PlaySequenceByHash(sequence, -1, 1.0f, false);
    m_pAnim->SetFrame(frame);
}

void InfiniteSlashObject::PlayName(int32 which, int32 loops) {
    // An angled lantern plays the angled variant of what it plays.
    if (m_angled && (which == kName_Idle || which == kName_Hit)) ++which;
    m_pAnim->PlaySequence(m_names[which], loops, 1.0f, loops >= 0);
}

void InfiniteSlashObject::Swing(f32 dt) {
    if (m_halfCycle <= 0.0f) {
        m_angle = 1.5f * 3.14159265f;
        m_angled = 0;
        SetPosition(m_anchor);
        LayChain();
        return;
    }
    if (m_phasePending) {
        m_phasePending = false;
        f32 phase = std::fmod(m_phase, 2.0f * m_halfCycle);
        if (phase < 0.0f) phase += 2.0f * m_halfCycle;
        if (phase > m_halfCycle) {
            phase -= m_halfCycle;
            const f32 start = m_swingStart;
            m_swingStart = m_swingEnd;
            m_swingEnd = start;
            m_swing.Start(kTweenCurve_InOutQuad, m_halfCycle);
        }
        m_swing.Update(phase);
    }
    m_swing.Update(dt);
    m_angle = m_swingStart + (m_swingEnd - m_swingStart) * m_swing.m_value;
    if (m_swing.IsDone()) {
        const f32 start = m_swingStart;
        m_swingStart = m_swingEnd;
        m_swingEnd = start;
        m_swing.Start(kTweenCurve_InOutQuad, m_halfCycle);
    }
    const uint8 angled = IsAngled(m_angle) ? 1 : 0;
    if (angled) {
        if (m_angle < kAngledLow) {
            FaceLeft();
        } else {
            FaceRight();
        }
    }
    if (angled != m_angled && m_pAnim) {
        m_angled = angled;
        const bool hit = m_pAnim->IsPlaying(m_names[kName_Hit]) || m_pAnim->IsPlaying(m_names[kName_HitAngled]);
        const bool idle = m_pAnim->IsPlaying(m_names[kName_Idle]) || m_pAnim->IsPlaying(m_names[kName_IdleAngled]);
        if (idle) m_pAnim->PlaySequence(m_names[angled ? kName_IdleAngled : kName_Idle], -1, 1.0f, false);
        if (hit) m_pAnim->PlaySequence(m_names[angled ? kName_HitAngled : kName_Hit], 1, 1.0f, false);
    }
    const tbVector3 target =
        m_anchor + tbVector3(std::cos(m_angle) * m_width, (std::sin(m_angle) + 1.0f) * m_swingHeight, 0.0f);
    if (dt == 0.0f) {
        SetPosition(target);
    } else {
        MoveByVelocity((target - GetPosition()) * (1.0f / dt));
    }
    LayChain();
}

void InfiniteSlashObject::LayChain() {
    if (m_linkCount == 0 || !m_pAnim) return;
    const tbVector3 at = GetPosition();
    const tbVector3 from = m_pAnim->HasNode("link_pos") ? at + m_pAnim->GetNodePosition("link_pos") : at;
    for (int32 i = 0; i < m_linkCount; ++i) {
        const f32 f = LinkFraction(i, m_linkCount);
        const tbVector3 p = from + (m_chainTop - from) * f;
        const tbVector3 local = p - at;
        m_links[i]->SetOffset(tbVector3(ApplyFacing(local.x), local.y, m_links[i]->GetOffset().z));
    }
}

void InfiniteSlashObject::StopPush() {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    v.x = 0.0f;
    m_pBody->SetVelocity(v);
    m_pBody->m_acceleration.x = 0.0f;
}

void InfiniteSlashObject::UpdateWater(f32 dt) {
    if (!m_pBody) return;
    tbVector3 v = m_pBody->GetVelocity();
    if (m_pBody->IsTouchingWallLeft()) {
        v.x = -v.x;
        if (v.x < kWallSpeed) v.x = kWallSpeed;
        m_pBody->m_acceleration.x = -kWallAcceleration;
    } else if (m_pBody->IsTouchingWallRight()) {
        v.x = -v.x;
        if (v.x > -kWallSpeed) v.x = -kWallSpeed;
        m_pBody->m_acceleration.x = kWallAcceleration;
    }
    m_pBody->SetVelocity(v);
    m_lastFloat = m_float.Apply(this, m_pBody, m_pWater, GetPosition());
    const bool pushed = v.x != 0.0f;
    if (m_lastFloat == WaterSurfaceFloat::kResult_Floating && m_patrolWidth > 0.0f && m_patrolTime > 0.0f && !pushed &&
        dt > 0.0f) {
        m_patrolPhase += dt;
        const f32 x = m_patrolCentre + std::sin(m_patrolPhase * kTwoPi / m_patrolTime) * m_patrolWidth * 0.5f;
        MoveByVelocity(tbVector3((x - GetPosition().x) / dt, 0.0f, 0.0f));
    } else {
        m_patrolCentre = GetPosition().x;
        m_patrolPhase = 0.0f;
    }
}

void InfiniteSlashObject::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Idle:
            if (m_cracked) {
                const f32 health = m_combat->GetHealth();
                m_pAnim->PlaySequence(
                    health <= 1.0f ? "idleCracked2" : (health <= 2.0f ? "idleCracked1" : m_names[kName_Idle]), -1, 1.0f,
                    false);
            } else {
                PlayName(kName_Idle, -1);
            }
            break;
        case kState_Hit:
            LevelObjectUtil::PlaySound(m_sound, kSound_Hit);
            if (m_cracked) {
                m_pAnim->PlaySequence(m_combat->GetHealth() <= 1.0f ? "getHit2" : "getHit1", 1, 1.0f, true);
            } else {
                PlayName(kName_Hit, 1);
            }
            if (m_water && m_pBody) {
                tbVector3 v = m_pBody->GetVelocity();
                v.x = m_pushSide * kInfiniteSlashObjectPushSpeed * m_pushFactor;
                m_pBody->SetVelocity(v);
                m_pBody->m_acceleration.x = m_pushSide * -kInfiniteSlashObjectPushAcceleration * m_pushFactor;
            }
            break;
        case kState_Broken:
            if (!m_startsBroken) {
                LevelObjectUtil::PlaySound(m_sound, kSound_Break);
                GetEnv()->AddActor(new LanternFlameFall(
                    GetEnv(), GetSpawnPoint(), GetPosition() - tbVector3(0.0f, kInfiniteSlashObjectFallDrop, 0.0f),
                    tbVector3(IsFacingLeft() ? -1.0f : 1.0f, 1.0f, 0.0f)));
            }
            m_pAnim->PlaySequence("broken", -1, 1.0f, false);
            break;
        default: break;
    }
}

void InfiniteSlashObject::OnExitState() {
    if (m_state.GetPreviousState() == kState_Hit && m_water) StopPush();
}

void InfiniteSlashObject::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    // The arena's lanterns leave behind the camera.
    if (m_arenaMarked && s_arenaRunning && GetCullMode() != kCull_OutsideActive) {
        const tbGameCamera* camera = GetEnv()->GetGameCamera();
        tbVector3 centre;
        if (camera) camera->GetViewCentre(&centre);
        if (camera && centre.x > GetPosition().x) SetCullMode(kCull_OutsideActive);
    }
    // The cheat platform.
    if (m_platformTimer > 0.0f) {
        m_platformTimer -= dt;
        if (m_platformTimer <= 0.0f) {
            m_platformTimer = 0.0f;
            tbActor* platform = m_cheatName.empty() ? nullptr : GetEnv()->FindActorBySpawnName(m_cheatName.c_str());
            auto* body = platform ? static_cast<tbPhysicsComponentBox2D*>(platform->GetActorBody()) : nullptr;
            if (body) body->ClearCollisionFlags(kCheatPlatformFlag, 0);
        }
    }
    // The goo coat blinks out.
    if (m_gooTimer > 0.0f) {
        m_gooTimer += dt;
        if (m_gooTimer > kGooEnd) {
            m_gooTimer = 0.0f;
            SetArt(m_plainBundle);
        } else if (m_gooTimer >= kGooBlinkFrom) {
            const f32 period = m_gooTimer >= kGooFastFrom ? kGooFastPeriod : kGooPeriod;
            const bool gooHalf = std::fmod(m_gooTimer, period) > period * 0.5f;
            const char* want = gooHalf ? kGooBundle : m_plainBundle;
            if (!m_pAnim->IsFrameSet(want)) SetArt(want);
        }
    }
    // Water.
    if (m_water) UpdateWater(dt);
    // The state's own work.
    if (m_state.GetState() == kState_Idle) {
        if (!(Swings() && m_halfCycle > 0.0f)) {
            if (gkEnvPlayer* player = PlayerUtil::GetNearestActivePlayerX(GetPosition().x)) {
                const f32 dx = player->GetActor()->GetPosition().x - GetPosition().x;
                if (std::fabs(dx) > kFaceMargin) FaceDirection(dx);
            }
        }
    } else if (m_state.GetState() == kState_Hit) {
        if (m_water && m_state.PassedTime(kInfiniteSlashObjectPushTime)) StopPush();
        const bool done = m_cracked ? (LevelObjectUtil::IsSequenceDone(m_pAnim, "getHit1") &&
                                       LevelObjectUtil::IsSequenceDone(m_pAnim, "getHit2"))
                                    : (LevelObjectUtil::IsSequenceDone(m_pAnim, m_names[kName_Hit]) &&
                                       LevelObjectUtil::IsSequenceDone(m_pAnim, m_names[kName_HitAngled]));
        if (done) m_state.SetState(kState_Idle);
    }
    // The swing.
    if (Swings()) Swing(dt);
}

uint32 InfiniteSlashObject::GetHitFlags(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 29) return 0;
    if (type == 28 && m_state.GetState() == kState_Broken) return 0;
    if (IsGooCoated()) return kInfiniteSlashObjectAnswer_Goo;
    if (type == 40) return kInfiniteSlashObjectAnswer_Bounce;
    if (type == 34 || type == 35) return (m_bash || m_water) ? kInfiniteSlashObjectAnswer_Bounce : kAnswer_Charge;
    if (m_block && type != 4) return kAnswer_Block;
    return kInfiniteSlashObjectAnswer_Bounce;
}

f32 InfiniteSlashObject::GetDamageTimeout(uint32, const AttackData&) { return 0.0f; }

void InfiniteSlashObject::PrepareHit(AttackData& attack) { attack.SetDamage(m_cracked ? 1.0f : 0.0f); }

void InfiniteSlashObject::OnDamaged(const AttackData& attack) {
    const int32 type = attack.GetType();
    if (type == 27 && !m_cheatName.empty()) {
        tbActor* platform = GetEnv()->FindActorBySpawnName(m_cheatName.c_str());
        auto* body = platform ? static_cast<tbPhysicsComponentBox2D*>(platform->GetActorBody()) : nullptr;
        if (body) {
            body->AddCollisionFlags(kCheatPlatformFlag, 0);
            m_platformTimer = kCheatPlatformTime;
        }
    }
    m_hitKnockX = attack.GetKnockbackDir().x;
    m_hitWasSwing = type == 5;
    if (attack.HasFlags(kHitFlag_Origin)) {
        m_pushSide = attack.GetOrigin().x < GetPosition().x ? 1.0f : -1.0f;
    } else {
        m_pushSide = m_hitKnockX > 0.0f ? 1.0f : -1.0f;
    }
    m_pushFactor = type == 34 ? kInfiniteSlashObjectBashPush : 1.0f;
    if (m_state.GetState() != kState_Broken) m_state.SetState(kState_Hit, true);
}

void InfiniteSlashObject::OnKilled(const AttackData& attack) {
    if (m_cracked) {
        m_state.SetState(kState_Broken);
    } else {
        OnDamaged(attack);
    }
}

void InfiniteSlashObject::OnAttackLanded(CombatCore* /*target*/, uint32 flags) {
    if (!(flags & kHitFlag_Goo)) return;
    SetArt(kGooBundle);
    m_gooTimer = kGooStart;
    m_state.SetState(kState_Hit, true);
}
