#include "towns/VovaNPC.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "core/tbHash.h"
#include "core/tbLogOnce.h"
#include "framework/PaletteManager.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbMathUtil.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "physics/tbRayCastResult.h"
#include "pickups/PickupUtil.h"
#include "render/tbRenderObject.h"
#include "scene/tbPropertyList.h"
#include "scene/tbSpawnMarker.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"
#include "world/tbSpawnManager.h"

VovaNPC* VovaNPC::s_instance = nullptr;

const AttackDef VovaNPC::kAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0, nullptr, 0.0f};

namespace {

const tbVector3 kVovaNPCAnimOffset(0.0f, 0.0f, 1.5f);
constexpr f32 kBaseZ = 1.5f;
constexpr f32 kMarkerScale = 1.6f;
constexpr f32 kDepthMarkerLead = 3.2f;
constexpr f32 kFootClearance = 0.00075f;
constexpr f32 kWallDepth = 8.0f;
constexpr int32 kPaletteNormal = 515, kPaletteHeld = 516;
constexpr int32 kAttackTypeStrike = 27, kAttackTypeStrike2 = 28;
constexpr int32 kVovaNPCPlayerTypeKey = 1;
enum VovaNPCSound : int32 {
    kVovaNPCSound_Jump = 799,
    kVovaNPCSound_Grab = 800,
    kVovaNPCSound_Struck = 370,
    kVovaNPCSound_Hit = 191,
    kVovaNPCSound_Thud = 246,
};

bool RandomEven() { return (tbRandom::Next() & 1u) == 0; }

const tbProperty* FindProperty(const tbSpawnMarker& marker, const char* name) {
    return tbPropertyList::Find(marker.m_properties, marker.m_propertyCount, tbHash::HashString(name));
}

bool ReadFloat(const tbSpawnMarker& marker, const char* name, f32* out) {
    const tbProperty* p = FindProperty(marker, name);
    if (!p || !p->m_text) return false;
    *out = f32(std::atof(p->m_text));
    return true;
}

bool s_depthOverflowLogged = false;
bool s_targetOverflowLogged = false;

}  // namespace

VovaNPC::VovaNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_lightning(this), m_state(this), m_combat(this) {
    s_instance = this;
    FairyObjectLists::s_walkingCompanion.Set(this);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    AddComponent(&m_state, false);
    m_state.SetState(kState_Idle);

    m_pAnim = PickupUtil::AddSprite(this, kBundle, kVovaNPCAnimOffset);
    m_pAnim->PlaySequence("idle", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_pBody = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this,
            tbAnimShapeBodyDef(position, m_pAnim, "world_collision").Gravity(3.0f).HalfExtentsOut(&m_halfExtents));
    }
    if (m_pBody) {
        m_pBody->SetFriction(1.0f);
        m_pBody->SetCollisionFilter(kCategory, kMask);
        // Our filters let only shapes of one group meet, so he keeps the level's group 0: in
        // group 1 he would fall through every floor.
        AttachPhysicsComponent(m_pBody, true);
        m_pBody->m_acceleration.y = kGravity;
    } else {
        tbLog("VovaNPC: no body (the bundle lacks \"world_collision\"); he stands where he was placed\n");
    }

    m_combat.Init(env, m_pAnim, 1.0f, 0, 0);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(kStrikeMask);
    m_combat.SetDefenseMask(0);
    AddComponent(&m_combat, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);

    const tbVector3 placed = position + tbVector3(0.0f, m_halfExtents.y + kFootClearance, 0.0f);
    SetPosition(placed);
    if (m_pBody) m_pBody->SetPosition(placed);
    m_lightning.SetTargets(this, m_pAnim);
    AddComponent(&m_lightning, false);

    if (spawnPoint && spawnPoint->HasProperty("CAMPFIRE")) {
        m_layerDepthMode = 0;
        m_state.SetState(kState_Passive);
    }
    ReadMarkers();
}

VovaNPC::~VovaNPC() {
    if (s_instance == this) s_instance = nullptr;
    RemoveComponent(&m_lightning);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

void VovaNPC::ReadMarkers() {
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    const tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns) return;
    for (uint32 i = 0; i < spawns->GetMarkerCount(); ++i) {
        const tbSpawnMarker* marker = spawns->GetMarker(i);
        if (!marker) continue;
        if (FindProperty(*marker, "vovaD")) {
            // Bad level data must not stop the game: the first markers are kept.
            if (m_depthMarkerCount < kVovaDepthMarkerMax) {
                m_depthMarkers[m_depthMarkerCount++] = marker;
            } else {
                tbLogOnce(s_depthOverflowLogged, "VovaNPC: more than %d \"vovaD\" markers; the first %d are kept\n",
                          kVovaDepthMarkerMax, kVovaDepthMarkerMax);
            }
        }
        if (FindProperty(*marker, "vovaTarget")) {
            if (m_targetMarkerCount >= kVovaDepthMarkerMax) {
                tbLogOnce(s_targetOverflowLogged,
                          "VovaNPC: more than %d \"vovaTarget\" markers; the first %d are kept\n", kVovaDepthMarkerMax,
                          kVovaDepthMarkerMax);
                continue;
            }
            TargetMarker& t = m_targets[m_targetMarkerCount++];
            t = TargetMarker();
            t.marker = marker;
            ReadFloat(*marker, "RUN_SCALE", &t.runScale);
            f32 v = 0.0f;
            if (ReadFloat(*marker, "RANGE_XLEFT", &v)) t.left = v * kMarkerScale;
            if (ReadFloat(*marker, "RANGE_XRIGHT", &v)) t.right = v * kMarkerScale;
            if (ReadFloat(*marker, "RANGE_LEAVE_X", &v)) t.leave = v * kMarkerScale;
            if (FindProperty(*marker, "FACING")) t.facing = FindProperty(*marker, "FLIP") ? 2 : 1;
            if (FindProperty(*marker, "NOEXIT")) t.noExit = 1;
        }
    }
}

// --- Small helpers --------------------------------------------------------------------------------

bool VovaNPC::OnGround() const { return m_pBody && m_pBody->IsOnGround(); }
tbVector3 VovaNPC::Velocity() const { return m_pBody ? m_pBody->GetVelocity() : tbVector3(); }
void VovaNPC::SetVelocity(const tbVector3& v) {
    if (m_pBody) m_pBody->SetVelocity(v);
}
void VovaNPC::SetVelocityX(f32 x) {
    tbVector3 v = Velocity();
    v.x = x;
    SetVelocity(v);
}
void VovaNPC::SetGravity(f32 g) {
    if (m_pBody) m_pBody->m_acceleration.y = g;
}
void VovaNPC::ZeroBody() {
    if (!m_pBody) return;
    m_pBody->m_acceleration = tbVector3();
    m_pBody->SetVelocity(tbVector3());
}
void VovaNPC::SetDefence(uint32 mask) { m_combat.SetDefenseMask(mask); }
void VovaNPC::PlayAnim(const char* name, int32 loops, f32 speed) { m_pAnim->PlaySequence(name, loops, speed, true); }
bool VovaNPC::AnimRunOut() const { return m_pAnim->GetLoopsRemaining() == 0; }
bool VovaNPC::AnimPlaying(const char* name) const { return m_pAnim->IsPlaying(name); }
void VovaNPC::PlaySound(int32 event) { PickupUtil::PlaySound(m_sound, event); }
void VovaNPC::FaceToward(f32 x) {
    if (x >= GetPosition().x) {
        FaceRight();
    } else {
        FaceLeft();
    }
}
void VovaNPC::SetAnimZ(f32 z) {
    tbVector3 o = m_pAnim->GetOffset();
    o.z = z;
    m_pAnim->SetOffset(o);
}
void VovaNPC::SetAnimDepth(f32 depth) { m_pAnim->GetRenderObject().m_drawDepth = depth; }
void VovaNPC::SetPaletteRow(int32 row) {
    if (PaletteManager* palettes = PaletteManager::GetInstance())
        m_pAnim->SetOverridePalette(palettes->GetPalette(row, true));
}
tbGameCamera* VovaNPC::Camera() const { return GetEnv() ? GetEnv()->GetGameCamera() : nullptr; }
f32 VovaNPC::TimeScale() const { return GetEnv() ? GetEnv()->GetTimeScale() : 1.0f; }
void VovaNPC::RestoreTimeScale() {
    if (GetEnv() && TimeScale() != 1.0f && m_state.GetTimeInState() > 0.7f * TimeScale()) GetEnv()->SetSlowMotion(1.0f);
}

tbVector3 VovaNPC::NearestPlayerPosition() const {
    tbVector3 p;
    PlayerUtil::GetNearestActivePlayerPositionX(&p, GetPosition().x);
    return p;
}

void VovaNPC::FaceByMarker(bool awayFromPlayerOtherwise) {
    switch (GetTargetFacing()) {
        case 2: FaceLeft(); break;
        case 1: FaceRight(); break;
        default:
            if (awayFromPlayerOtherwise) FaceAwayFromNearest();
            break;
    }
}

void VovaNPC::FaceAwayFromNearest() {
    FaceNearestPlayer(0.0f);
    if (PlayerUtil::GetNearestActivePlayer(GetPosition())) FaceDirection(IsFacingLeft() ? 1.0f : -1.0f);
}

void VovaNPC::Launch(const tbVector3& goal, f32 gravity) {
    const tbVector3 p = GetPosition();
    const bool flat = std::fabs(goal.y - p.y) < 1.6f || goal.y < p.y;
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(p, goal, gravity, flat ? 20.0f : 0.0f, true));
}

// --- Operations -----------------------------------------------------------------------------------

void VovaNPC::SetScripted(bool scripted) {
    m_scripted = scripted ? 1 : 0;
    m_hasTarget = m_jumpingToTarget = 0;
}

void VovaNPC::RunTo(f32 x, f32 y, f32 z) {
    m_moveTarget = tbVector3(x, y, z);
    m_scripted = 1;
    m_hasTarget = m_jumpingToTarget = 0;
    m_state.SetState(kState_Run, true);
}

int32 VovaNPC::GetTargetFacing() const {
    return (m_currentTarget >= 0 && m_currentTarget < m_targetMarkerCount) ? m_targets[m_currentTarget].facing : 0;
}

uint32 VovaNPC::GetHitFlags(const AttackData& attack) {
    return (attack.GetType() == kAttackTypeStrike || attack.GetType() == kAttackTypeStrike2) ? 1u : 0u;
}

void VovaNPC::PrepareHit(AttackData& attack) {
    if (attack.GetType() == kAttackTypeStrike) attack.SetSubKind(0);
}

void VovaNPC::OnKilled(const AttackData& attack) {
    const tbActor* attacker = attack.GetAttacker();
    if (attacker && attacker->GetTypeKey() == kVovaNPCPlayerTypeKey) m_state.SetState(kState_WallStruck);
}

tbVector3 VovaNPC::RayDown(f32 x, f32 y, f32 z, f32 length, f32 sideOffset, bool left) const {
    tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(GetEnv());
    if (!world) return tbVector3();
    const tbVector3 from(x, y, z), to(x + (left ? -sideOffset : sideOffset), y - length, z);
    const tbRayCastResult hit = world->RayCast(from, to, m_pBody ? m_pBody->GetMaskBits() : kMask);
    if (!hit.m_hit) return tbVector3();
    return from + (to - from) * hit.m_fraction;
}

void VovaNPC::Decelerate(f32 amount) {
    const f32 vx = Velocity().x;
    SetVelocityX(vx > 0.0f ? std::max(0.0f, vx - amount) : std::min(0.0f, vx + amount));
}

void VovaNPC::PickOffsetNearPlayer() {
    f32 o = 3.2f + 1.6f * tbRandom::UnitF();
    if (RandomEven()) o = -o;
    m_runOffset = tbVector3(o, 0.0f, 0.0f);
    m_moveTarget = NearestPlayerPosition() + m_runOffset;
}

void VovaNPC::FaceNearestPlayer(f32 min) {
    const gkEnvPlayer* player = PlayerUtil::GetNearestActivePlayer(GetPosition());
    tbActor* actor = player ? const_cast<gkEnvPlayer*>(player)->GetActor() : nullptr;
    if (!actor) return;
    const f32 dx = actor->GetPosition().x - GetPosition().x;
    if (min == 0.0f || std::fabs(dx) >= min) FaceDirection(dx);
}

int32 VovaNPC::FindLandingSpot() {
    const tbVector3 p = GetPosition();
    f32 h = p.y + 20.0f;
    if (tbGameCamera* camera = Camera()) {
        tbShape view;
        camera->GetViewBounds(view);
        h = std::min(m_cameraBounds.GetMax().y - 3.2f, view.GetCenterRef().y + view.GetHalfExtentsRef().y);
    }
    int32 limit = 6, gap = 0;
    tbVector3 gapPoint;
    bool found = false;
    tbVector3 spot;
    for (int32 i = 1; i < limit; ++i) {
        const tbVector3 hit = RayDown(p.x, h, p.z, 20.8f, 0.8f * f32(i), IsFacingLeft());
        const bool none = hit.x == 0.0f && hit.y == 0.0f && hit.z == 0.0f;
        if (none) {
            if (gap == 0) {
                gap = i;
                // The gap point lies to his right whatever his facing.
                gapPoint = tbVector3(p.x + 0.8f * f32(i), p.y, p.z);
                limit = 12;
            }
            continue;
        }
        if (gap != 0 || hit.y > p.y - m_halfExtents.y + 0.48f) {
            found = true;
            spot = hit;
            break;
        }
    }
    if (found) {
        m_moveTarget = spot;
        return 1;
    }
    if (gap != 0) {
        m_moveTarget = gapPoint;
        return gap + 2;
    }
    return 0;
}

int32 VovaNPC::FindDropSpot(bool above) {
    tbActor* first = PlayerUtil::GetPlayerActiveEntity(0);
    const tbVector3 player = first ? first->GetPosition() : GetPosition();
    FaceLeft();
    if (m_roomBounds.GetCenterRef().x > player.x) FaceRight();
    const tbVector3 at = player + tbVector3(0.0f, (above ? 8.0f : -3.2f) + kFootClearance, 0.0f);
    SetPosition(at);
    m_moveTarget = at;
    for (int32 i = 1; i <= 19; ++i) {
        const tbVector3 hit = RayDown(at.x, at.y, at.z, 17.6f, 0.8f * f32(i), IsFacingLeft());
        if (hit.x != 0.0f || hit.y != 0.0f || hit.z != 0.0f) {
            m_moveTarget = hit;
            break;
        }
    }
    return 1;
}

int32 VovaNPC::ChooseDepthMarker(const f32* markerX, int32 count, f32 x) {
    if (count <= 0) return -1;
    int32 chosen = 0;
    f32 best = x - (markerX[0] + kDepthMarkerLead);
    for (int32 i = 1; i < count; ++i) {
        const f32 d = x - (markerX[i] + kDepthMarkerLead);
        if (d > 0.0f && (best <= 0.0f || d < best)) {
            chosen = i;
            best = d;
        }
    }
    return chosen;
}

// --- Frame ----------------------------------------------------------------------------------------

void VovaNPC::Update(float dt) {
    // Near the end of a room scroll he jumps after the heroes into the room above or below.
    gkEnv* screen = PickupUtil::GetGameplayScreen(GetEnv());
    if (screen && screen->IsRoomTransitionRunning() &&
        screen->GetRoomTransitionRemaining() < kRoomScrollJumpRemaining) {
        const f32 way = screen->GetScrollDirection().y;
        if (way > 0.0f) {
            m_state.SetState(kState_RoomAbove);
        } else if (way < 0.0f) {
            m_state.SetState(kState_RoomBelow);
        }
    }
    tbActor::Update(dt);
}

void VovaNPC::FramePreamble() {
    tbGameCamera* camera = Camera();
    if (camera) m_cameraBounds = camera->GetBoundsOverride();
    const tbVector3 p = GetPosition();
    f32 markerX[kVovaDepthMarkerMax];
    for (int32 i = 0; i < m_depthMarkerCount; ++i) markerX[i] = m_depthMarkers[i]->m_position.x;
    m_chosenDepth = ChooseDepthMarker(markerX, m_depthMarkerCount, p.x);
    m_depthZ = m_depthBias = 0.0f;
    if (m_layerDepthMode && m_chosenDepth >= 0 && !m_hold) {
        const tbProperty* name = FindProperty(*m_depthMarkers[m_chosenDepth], "vovaD");
        const tbLayerManager* layers = GetEnv() ? GetEnv()->GetLayerManager(0) : nullptr;
        const int32 layer = (layers && name && name->m_text) ? layers->GetLayerIndex(name->m_text) : -1;
        if (layer >= 0) {
            m_depthZ = layers->GetLayerPosition(layer).z;
            m_depthBias = layers->GetLayerBatchValue(layer);
        }
        SetAnimZ(m_depthZ + kBaseZ);
        SetAnimDepth(m_depthBias);
    }
    if (m_watch) m_scripted = m_hold = 1;
    if (m_scripted) return;
    if (OnGround() && PlayerUtil::GetPlayerActiveCount() > 0 && PlayerUtil::AreAllActivePlayersDying()) {
        m_state.SetState(kState_Mourn);
    }
    if (m_jumpingToTarget) {
        const f32 t = Clamp01((p.x - (m_targetPosition.x + kDepthMarkerLead)) / kDepthMarkerLead);
        SetAnimZ(m_depthZ * (1.0f - t) + kBaseZ);
        SetAnimDepth(m_depthBias * (1.0f - t));
    }
    if (!m_hasTarget && OnGround() && (!camera || camera->IsPointInBoundsOverride(p))) PickTarget();
    if (m_hasTarget) m_moveTarget = m_targetPosition;
}

void VovaNPC::PickTarget() {
    if (PlayerUtil::GetPlayerActiveCount() == 0) return;
    const tbVector3 player = NearestPlayerPosition();
    for (int32 i = 0; i < m_targetMarkerCount; ++i) {
        const TargetMarker& t = m_targets[i];
        const tbVector3& at = t.marker->m_position;
        const f32 u = player.x - at.x;
        if (-t.left < u && u < t.right && m_cameraBounds.ContainsPoint(at)) {
            m_currentTarget = i;
            m_targetPosition = at;
            m_hasTarget = 1;
            m_jumpingToTarget = 0;
            return;
        }
    }
}

void VovaNPC::EnterWallStruck() {
    PlayAnim("wallGrabOutro", 1);
    PlaySound(kVovaNPCSound_Struck);
    ZeroBody();
    SetPosition(m_targetPosition);
    if (m_pBody) m_pBody->SetPosition(m_targetPosition);
    // The struck pose turns the other way from his cling.
    switch (GetTargetFacing()) {
        case 2: FaceRight(); break;
        case 1: FaceLeft(); break;
        default: FaceAwayFromNearest(); break;
    }
}

void VovaNPC::EnterWatching(const int32 previous) {
    FaceRight();
    m_watchTimer = tbRandom::Range(3.0f, 8.0f);
    if (previous == kState_StepBack) {
        PlayAnim("watchingIntro", -1);
        m_watchTimer = 1.0f / 12.0f;
    } else {
        PlayAnim("watchingPause", -1);
    }
}

void VovaNPC::EnterStepBack(const tbVector3& p) {
    PlayAnim("backStep", 1);
    m_stepBackTween.Start(2, 0.5f);
    m_stepBackMoveTween.Start(40, 0.15f);
    SetPaletteRow(kPaletteHeld);
    FaceRight();
    m_stepBackStart = p;
    m_stepBackEnd = p - tbVector3(0.64f, 0.0f, 0.0f);
}

void VovaNPC::EnterWallGrab() {
    ZeroBody();
    SetDefence(kStrikeMask);
    SetPosition(m_targetPosition);
    if (m_pBody) m_pBody->SetPosition(m_targetPosition);
    PlaySound(kVovaNPCSound_Grab);
    FaceByMarker(false);
}

void VovaNPC::EnterHitWall() {
    SetVelocity(tbVector3());
    PlayAnim("hitWall", -1);
    if (tbGameCamera* camera = Camera()) camera->AddShake(12.0f, 0.4f);
    PlaySound(kVovaNPCSound_Hit);
    PlaySound(kVovaNPCSound_Thud);
}

void VovaNPC::OnEnterState() {
    m_previousMoveTarget = m_moveTarget;
    if (m_hasTarget) m_moveTarget = m_targetPosition;
    const int32 previous = m_state.GetPreviousState();
    const tbVector3 p = GetPosition();
    switch (m_state.GetState()) {
        case kState_Idle:
            PlayAnim("idle", -1);
            SetVelocityX(0.0f);
            SetGravity(kGravity);
            SetDefence(0);
            m_idleTimer = tbRandom::Range(0.2f, 0.5f);
            break;
        case kState_Run: EnterRun(p); break;
        case kState_RoomAbove:
        case kState_RoomBelow: EnterRoomJump(); break;
        case kState_Jump: EnterJump(); break;
        case kState_Fall: {
            PlayAnim("jumpFall", -1);
            const bool leap = previous == kState_Jump ? m_jumpingToTarget != 0 : m_hasTarget != 0;
            SetGravity(leap ? kTargetGravity : kGravity);
            break;
        }
        case kState_WallGrab: EnterWallGrab(); break;
        case kState_Cling:
            PlayAnim("wallGrabIdle", -1);
            ZeroBody();
            SetPosition(m_targetPosition);
            if (m_pBody) m_pBody->SetPosition(m_targetPosition);
            SetDefence(kStrikeMask);
            break;
        case kState_WallStruck: EnterWallStruck(); break;
        case kState_WallLeave: EnterWallLeave(); break;
        case kState_StepBack: EnterStepBack(p); break;
        case kState_Watching: EnterWatching(previous); break;
        case kState_BackAway:
            PlayAnim("backStep", 1, 3.0f);
            SetVelocityX(-ApplyFacing(3.0f));
            break;
        case kState_StruckAway:
            PlayAnim("getHit", -1);
            SetGravity(0.0f);
            SetVelocity(tbVector3(-ApplyFacing(40.0f), 8.0f, 0.0f));
            PlaySound(kVovaNPCSound_Hit);
            break;
        case kState_HitWall: EnterHitWall(); break;
        case kState_SlideDown:
            SetGravity(kGravity);
            SetVelocityX(ApplyFacing(4.0f));
            PlayAnim("hitWallFall", -1);
            break;
        case kState_Landed:
            SetVelocityX(0.0f);
            PlayAnim("hitWallLand", -1);
            PlaySound(kVovaNPCSound_Thud);
            break;
        case kState_Mourn: PlayAnim("idle", -1); break;
        case kState_Death:
            SetVelocityX(0.0f);
            PlayAnim("death", -1);
            SetGravity(kGravity);
            break;
        case kState_Passive:
        default: break;
    }
}

void VovaNPC::EnterRun(const tbVector3& p) {
    m_runTimer = tbRandom::Range(2.0f, 3.0f);
    const f32 d = std::fabs(m_moveTarget.x - p.x);
    if (!m_hasTarget && d < m_arriveDistance && std::fabs(m_moveTarget.y - m_halfExtents.y - p.y) < 1.6f) {
        if (FindLandingSpot() == 1) {
            m_jumpingToTarget = 0;
            m_state.SetState(kState_Jump);
        } else {
            m_state.SetState(kState_Idle);
        }
        return;
    }
    PlayAnim("run", -1);
    SetGravity(kGravity);
}

void VovaNPC::EnterRoomJump() {
    const bool above = m_state.GetState() == kState_RoomAbove;
    tbGameCamera* camera = Camera();
    if (tbActor* first = PlayerUtil::GetPlayerActiveEntity(0)) {
        if (camera) camera->GetBoundsAtPoint(m_roomBounds, first->GetPosition(), false);
    }
    const tbVector3 kept = GetPosition();
    FindDropSpot(above);
    SetPosition(kept);
    if (m_pBody) {
        m_pBody->SetPosition(kept);
        m_pBody->SetCollisionFilter(0, 0);
    }
    if (camera && !camera->IsPointOnScreen(kept.x, kept.y, kept.z, 2.4f, false)) {
        const f32 s = m_moveTarget.x >= kept.x ? 1.0f : -1.0f;
        const f32 y = above ? m_roomBounds.GetMin().y - 6.4f : m_roomBounds.GetMax().y + 6.4f;
        const tbVector3 off(m_moveTarget.x + 2.4f * s, y + kFootClearance, m_moveTarget.z + 2.4f * s);
        SetPosition(off);
        if (m_pBody) m_pBody->SetPosition(off);
    }
    const tbVector3 rise(0.0f, m_halfExtents.y + 0.16f, 0.0f);
    if (above) {
        SetGravity(kRoomJumpGravity);
        Launch(m_moveTarget + rise, kRoomJumpGravity);
        PlayAnim("jumpRise", -1);
    } else {
        m_moveTarget = m_moveTarget + rise;
        SetGravity(kRoomJumpGravity);
        SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), m_moveTarget, kRoomJumpGravity, 0.0f, true));
        PlayAnim("jumpFall", -1);
    }
    FaceToward(m_moveTarget.x);
    m_hasTarget = m_jumpingToTarget = 0;
}

void VovaNPC::EnterJump() {
    PlayAnim("jumpRise", -1);
    SetGravity(kGravity);
    if (m_hasTarget) {
        if (!m_jumpingToTarget) {
            m_moveTarget = m_previousMoveTarget;
        } else {
            SetGravity(kTargetGravity);
        }
    } else {
        m_jumpingToTarget = 0;
    }
    FaceToward(m_moveTarget.x);
    const f32 h = m_jumpingToTarget ? 0.0f : m_halfExtents.y + 0.16f;
    Launch(m_moveTarget + tbVector3(0.0f, h, 0.0f), m_pBody ? m_pBody->m_acceleration.y : kGravity);
    SetDefence(0);
    PlaySound(kVovaNPCSound_Jump);
}

void VovaNPC::EnterWallLeave() {
    PlayAnim("wallGrabFlip", -1);
    PlaySound(kVovaNPCSound_Jump);
    if (GetTargetFacing() == 0) {
        FaceNearestPlayer(0.0f);
    } else {
        FaceByMarker(false);
    }
    ZeroBody();
    SetPosition(m_targetPosition);
    if (m_pBody) m_pBody->SetPosition(m_targetPosition);
    SetGravity(kGravity);
    SetVelocity(tbVector3(ApplyFacing(12.0f), 26.0f, 0.0f));
    m_hasTarget = m_jumpingToTarget = 0;
}

void VovaNPC::OnExitState() {
    switch (m_state.GetPreviousState()) {
        case kState_RoomAbove:
        case kState_RoomBelow:
            SetGravity(kGravity);
            if (m_pBody) m_pBody->SetCollisionFilter(kCategory, kMask);
            break;
        case kState_Jump:
        case kState_Fall: SetGravity(kGravity); break;
        case kState_Watching: SetPaletteRow(kPaletteNormal); break;
        default: break;
    }
}

void VovaNPC::UpdateState() {
    FramePreamble();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    const tbVector3 p = GetPosition();
    const tbVector3 v = Velocity();
    const f32 d = std::fabs(m_moveTarget.x - p.x);
    switch (m_state.GetState()) {
        case kState_Idle: UpdateIdle(t, p); break;
        case kState_Run: UpdateRun(dt, p, d); break;
        case kState_RoomAbove:
            if (v.y <= 0.0f) m_state.SetState(kState_Fall);
            break;
        case kState_RoomBelow: {
            tbGameCamera* camera = Camera();
            if (!camera || !camera->IsAboveView(p.y, -1.6f, 1.0f, false)) m_state.SetState(kState_Fall);
            break;
        }
        case kState_Jump: UpdateJump(p, v); break;
        case kState_Fall: UpdateFall(dt, p, d); break;
        case kState_WallGrab: UpdateWallGrab(); break;
        case kState_Cling: UpdateCling(t); break;
        case kState_WallStruck: UpdateWallStruck(); break;
        case kState_WallLeave:
            if (OnGround() && m_state.GetUpdateCount() > 0) m_state.SetState(kState_Idle);
            break;
        case kState_StepBack: UpdateStepBack(dt); break;
        case kState_Watching: UpdateWatching(t); break;
        case kState_BackAway: UpdateBackAway(); break;
        case kState_StruckAway:
            RestoreTimeScale();
            if (p.x < m_cameraBounds.GetMin().x + 3.2f || p.x > m_cameraBounds.GetMax().x - 3.2f) {
                m_state.SetState(kState_HitWall);
            }
            break;
        case kState_HitWall:
            RestoreTimeScale();
            if (t > 0.5f) m_state.SetState(kState_SlideDown);
            break;
        case kState_SlideDown:
            if (OnGround()) m_state.SetState(kState_Landed);
            break;
        case kState_Mourn: UpdateMourn(); break;
        default: break;
    }
}

void VovaNPC::UpdateIdle(const f32 t, const tbVector3& p) {
    if (!OnGround() && m_state.GetUpdateCount() > 2) {
        m_state.SetState(kState_Fall);
        return;
    }
    if (m_scripted) {
        if (m_hold) m_state.SetState(kState_StepBack);
        return;
    }
    if (m_hasTarget) {
        m_moveTarget = m_targetPosition;
        m_state.SetState(kState_Run, true);
        return;
    }
    if (PlayerUtil::GetPlayerActiveCount() == 0) return;
    FaceNearestPlayer(0.4f);
    const tbVector3 player = NearestPlayerPosition();
    if ((t > m_idleTimer && !PlayerUtil::FindActivePlayerNearX(p, 6.4f, false)) || std::fabs(player.x - p.x) > 14.4f) {
        PickOffsetNearPlayer();
        FaceToward(m_moveTarget.x);
        const int32 spot = FindLandingSpot();
        if (spot == 0 || spot == 1) m_state.SetState(kState_Run);
    }
}

void VovaNPC::UpdateRun(const f32 dt, const tbVector3& p, const f32 d) {
    m_pAnim->SetSpeed(1.0f);
    if (!m_hasTarget && !m_scripted) {
        if (m_runTimer > 0.0f && d > 6.4f) {
            m_runTimer -= dt;
        } else {
            f32 o = tbRandom::Range(3.2f, 4.8f);
            if (RandomEven()) o = -o;
            m_runOffset = tbVector3(o, 0.0f, 0.0f);
            m_runTimer = tbRandom::Range(2.0f, 3.0f);
        }
        m_moveTarget = NearestPlayerPosition() + m_runOffset;
    }
    FaceToward(m_moveTarget.x);
    if (!OnGround()) {
        m_state.SetState(kState_Fall);
        return;
    }
    if (m_hasTarget && std::fabs(m_moveTarget.x - p.x) < 8.0f) {
        m_jumpingToTarget = 1;
        m_state.SetState(kState_Jump);
        return;
    }
    if (FindLandingSpot() == 1) {
        m_jumpingToTarget = 0;
        m_state.SetState(kState_Jump);
        return;
    }
    const f32 facing = IsFacingLeft() ? -1.0f : 1.0f;
    const f32 dd = std::fabs(m_moveTarget.x - p.x);
    if (dd < m_arriveDistance) {
        SetVelocityX(std::fabs(Velocity().x) * facing);
        Decelerate(58.5f * dt);
        const f32 vx = std::fabs(Velocity().x);
        m_pAnim->SetSpeed(std::min(1.0f, std::max(0.2f, vx / m_runSpeed)));
        if (vx < 0.2f || dd < 0.2f) m_state.SetState(kState_Idle);
    } else if (m_hasTarget) {
        const f32 k = Clamp01(dd / 19.2f);
        SetVelocityX(facing * m_runSpeed * (1.5f + 0.5f * k * m_targets[m_currentTarget].runScale));
        m_pAnim->SetSpeed(1.2f + 0.4f * k);
    } else if (dd <= 9.6f) {
        SetVelocityX(facing * m_runSpeed);
    } else {
        const f32 k = Clamp01((dd - 9.6f) / 9.6f);
        SetVelocityX(facing * m_runSpeed * (1.0f + 0.5f * k));
        m_pAnim->SetSpeed(1.0f + 0.2f * k);
    }
}

void VovaNPC::UpdateJump(const tbVector3& p, const tbVector3& v) {
    SetDefence(0);
    if (v.y <= 0.0f) m_state.SetState(kState_Fall);
    if (m_hasTarget) {
        const f32 sq = (m_targetPosition - p).LengthSquared();
        if (sq < 1.0f) {
            SetDefence(kStrikeMask);
            if (!AnimPlaying("wallGrabJump")) PlayAnim("wallGrabJump", 1);
        }
        if (sq < 0.2f) m_state.SetState(kState_WallGrab);
    }
}

void VovaNPC::UpdateFall(const f32 dt, const tbVector3& p, const f32 d) {
    SetDefence(0);
    if (m_jumpingToTarget) {
        const f32 sq = (m_targetPosition - p).LengthSquared();
        if (sq < 20.0f) {
            SetDefence(kStrikeMask);
            if (!AnimPlaying("wallGrabJump")) PlayAnim("wallGrabJump", 1);
        }
        if (sq < 1.0f) {
            m_state.SetState(kState_WallGrab);
            return;
        }
    }
    if (d < m_arriveDistance) Decelerate(58.5f * dt);
    if (OnGround()) {
        if (!PlayerUtil::FindActivePlayerNearX(p, 4.8f, false)) {
            m_state.SetState(kState_Run);
        } else if (std::fabs(Velocity().x) < 0.5f) {
            m_state.SetState(kState_Idle);
        } else {
            m_state.SetState(kState_Run);
        }
    }
}

void VovaNPC::UpdateWallGrab() {
    if (AnimPlaying("wallGrabIntro")) SetAnimDepth((1.0f - Clamp01(m_pAnim->GetPlayTime() / 0.3f)) * kWallDepth);
    if (m_jumpingToTarget) {
        if (!AnimPlaying("wallGrabJump")) PlayAnim("wallGrabJump", 1);
        if (AnimRunOut()) {
            m_jumpingToTarget = 0;
            PlayAnim("wallGrabIntro", 1);
        }
    } else if (AnimRunOut()) {
        m_state.SetState(kState_Cling);
    }
}

void VovaNPC::UpdateCling(const f32 t) {
    SetAnimDepth(m_state.GetPreviousState() == kState_WallStruck ? (1.0f - Clamp01(2.0f * t)) * kWallDepth : 0.0f);
    FaceByMarker(true);
    const TargetMarker& m = m_targets[m_currentTarget];
    const f32 u = NearestPlayerPosition().x - m.marker->m_position.x;
    const bool stays =
        m_cameraBounds.ContainsPoint(m.marker->m_position) && -(m.left + m.leave) < u && u < m.right + m.leave;
    if (!stays) m_state.SetState(kState_WallLeave);
}

void VovaNPC::UpdateWallStruck() {
    if (AnimRunOut()) {
        if (m_targets[m_currentTarget].noExit == 0) {
            m_state.SetState(kState_WallLeave);
        } else {
            FaceByMarker(true);
            m_state.SetState(kState_Cling);
        }
    }
}

void VovaNPC::UpdateStepBack(const f32 dt) {
    SetAnimZ(11.5f);
    SetAnimDepth(9.0f);
    const f32 step = dt;
    m_stepBackTween.Update(step);
    m_stepBackMoveTween.Update(step);
    tbVector3 at;
    LerpVector(at, m_stepBackStart, m_stepBackEnd, m_stepBackMoveTween.m_value);
    SetPosition(at);
    if (m_pBody) m_pBody->SetPosition(at);
    if (AnimRunOut() && !AnimPlaying("idle")) {
        SetPaletteRow(kPaletteHeld);
        PlayAnim("idle", -1);
    }
    if (m_watch && m_stepBackTween.m_value == 1.0f) {
        SetPaletteRow(kPaletteHeld);
        m_state.SetState(kState_Watching);
    }
}

void VovaNPC::UpdateWatching(const f32 t) {
    if (AnimRunOut()) PlayAnim("watchingPause", -1);
    if (t > m_watchTimer) {
        m_watchTimer = tbRandom::Range(3.0f, 8.0f);
        m_state.SetTimeInState(0.0f);
        switch (tbRandom::Next() % 3u) {
            case 0: PlayAnim("watchingLookBack", 1); break;
            case 1: PlayAnim("watching", 1 + int32(tbRandom::Next() % 5u)); break;
            default: PlayAnim("watchingShakeHead", 1); break;
        }
    }
}

void VovaNPC::UpdateBackAway() {
    if (AnimRunOut()) {
        if (AnimPlaying("idle")) {
            SetVelocityX(-ApplyFacing(3.0f));
            PlayAnim("backStep", 1, 3.0f);
        } else {
            SetVelocityX(0.0f);
            PlayAnim("idle", 1, 10.0f);
        }
    }
}

void VovaNPC::UpdateMourn() {
    if (m_pBody) m_pBody->m_acceleration.x = 0.0f;
    SetVelocityX(0.0f);
    if (m_state.PassedTime(0.6f)) {
        PlayAnim("mourn", 1);
        FaceNearestPlayer(0.0f);
    }
    if (!PlayerUtil::AreAllActivePlayersDying()) m_state.SetState(kState_Idle);
}
