#include "bosses/ReriruVovadeGiga.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/GigaHesmalinBoss.h"
#include "bosses/GigaHesmalinGround.h"
#include "combat/AttackData.h"
#include "core/tbAssert.h"
#include "framework/FairyObjectLists.h"
#include "framework/BodySwap.h"
#include "framework/ControllerLight.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/GorvinRuzeze.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "pickups/PickupUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

ReriruVovadeGiga* g_activeReriruVovadeGiga = nullptr;

const AttackDef ReriruVovadeGiga::kGigaAttack = {2.0f, 10.0f, {1.0f, 0.0f, 0.0f}, 0, 2, 0.5f, 2.0f, 0, nullptr, 0.0f};

namespace {

using ReriruVovadeGigaG = ReriruVovadeGiga;

const tbVector3 kReriruVovadeGigaOffset(0.0f, 0.0f, 1.5f);
constexpr uint32 kReriruVovadeGigaCategory = kPhysCategory_Enemy, kReriruVovadeGigaMask = kPhysCategory_Level;
constexpr uint32 kReadyLight = 0xFF0038FCu;
constexpr f32 kReriruVovadeGigaGravity = -64.0f;
constexpr f32 kReriruVovadeGigaRunSpeed = 11.0f;
constexpr int32 kAttack_Downward = 4;
constexpr int32 kReriruVovadeGigaPlayerTypeKey = 1;
constexpr uint32 kReriruVovadeGigaHit_Clank = 2, kReriruVovadeGigaHit_Bounce = 0x42,
                 kReriruVovadeGigaHit_ThrowLeft = 0x800, kReriruVovadeGigaHit_ThrowRight = 0x1000;
enum ReriruVovadeGigaSound : int32 {
    kReriruVovadeGigaSound_Held = 155,
    kReriruVovadeGigaSound_Land = 156,
    kReriruVovadeGigaSound_Jump = 219,
    kReriruVovadeGigaSound_Clank = 380,
    kReriruVovadeGigaSound_Shield = 381,
};

}  // namespace

// --- Construction ------------------------------------------------------------------------------

ReriruVovadeGiga* ReriruVovadeGiga::CreateOn(tbEnv* env, const tbVector3& position, bool lightingKept) {
    if (!env) {
        tbLog("ReriruVovadeGiga: no gameplay screen; she is not made\n");
        return nullptr;
    }
    auto* giga = new (std::nothrow) ReriruVovadeGiga(env, position);
    if (!giga) return nullptr;
    env->AddActor(giga);
    if (!lightingKept) {
        ControllerLight::SetDefaultColor(kReadyLight, true);
        giga->m_floorY = position.y;
        giga->m_state.SetState(kState_Ready);
    }
    return giga;
}

ReriruVovadeGiga* ReriruVovadeGiga::Create(const tbVector3& position, bool lightingKept) {
    return CreateOn(gkWorld::Exists() ? gkWorld::GetInstance()->GetEnv() : nullptr, position, lightingKept);
}

ReriruVovadeGiga::ReriruVovadeGiga(tbEnv* env, const tbVector3& position)
    : tbActor(env, nullptr), m_baseOffset(kReriruVovadeGigaOffset), m_state(this), m_combat(this) {
    g_activeReriruVovadeGiga = this;
    FairyObjectLists::s_gigaReriru.Set(this);
    SetTypeKey(kTypeKey);
    SetCullMode(kCull_Never);
    SetPosition(position);
    AddComponent(&m_state, false);
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
    const char* path = BodySwap::GetVariantPath(kBundleEntry, 0);
    m_anim = PickupUtil::AddSprite(this, path ? path : kBundle, kReriruVovadeGigaOffset);
    m_anim->PlaySequence("fall", -1, 1.0f, true);
    if (tbPhysicsWorldComponent* world = PickupUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateCharacterFromAnimShape(
            world, this, tbAnimShapeBodyDef(position, m_anim, "world_collision").Gravity(3.0f));
    }
    if (m_body) {
        m_body->SetFriction(1.0f);
        m_body->SetCollisionFilter(kReriruVovadeGigaCategory, kReriruVovadeGigaMask);
        AttachPhysicsComponent(m_body, true);
    } else {
        tbLog("ReriruVovadeGiga: no body (her bundle lacks \"world_collision\"); she does not move\n");
    }
    m_combat.Init(env, m_anim, 1.0f, 0, 4);
    m_combat.SetOwnerEntity(this);
    AttackDef attack = kGigaAttack;
    attack.m_pAttacker = this;
    m_combat.SetAttack(attack);
    m_combat.SetAttackMask(4);
    m_combat.SetDefenseMask(0);
    AddComponent(&m_combat, false);
    m_lightningFlash.SetTargets(this, m_anim);
    AddComponent(&m_lightningFlash, false);
    m_tremble.m_shakeX = m_tremble.m_shakeY = 1;
    m_tremble.SetDuration(0.0f);

    tbActor* found[kGroundCount + 1] = {};
    const uint32 n = env ? env->FindActorsByType(kGroundCount + 1, found, GigaHesmalinGround::kTypeKey) : 0;
    // A row short of pillars (or with extras) still works: a missing pillar counts as fallen.
    if (n != uint32(kGroundCount)) {
        tbLog("ReriruVovadeGiga: %u pillars found instead of %d; she works with those\n", n, kGroundCount);
    }
    // The row is walked by index, left to right, whatever order the screen keeps them in.
    std::sort(found, found + std::min<uint32>(n, kGroundCount),
              [](tbActor* a, tbActor* b) { return a->GetPosition().x < b->GetPosition().x; });
    for (uint32 i = 0; i < n && i < uint32(kGroundCount); ++i) m_ground[i].Set(found[i]);
    m_state.SetState(kState_Transform, true);
}

ReriruVovadeGiga::~ReriruVovadeGiga() {
    if (g_activeReriruVovadeGiga == this) g_activeReriruVovadeGiga = nullptr;
    RemoveComponent(&m_lightningFlash);
    RemoveComponent(&m_combat);
    RemoveComponent(&m_state);
}

// --- Small helpers -----------------------------------------------------------------------------

void ReriruVovadeGiga::Play(const char* name, bool restart) {
    if (m_anim) m_anim->PlaySequence(name, -1, 1.0f, restart);
}

void ReriruVovadeGiga::SetVisible(bool visible) {
    if (m_anim) m_anim->SetVisible(visible);
}

bool ReriruVovadeGiga::IsVisible() const { return m_anim && m_anim->IsVisible(); }

tbVector3 ReriruVovadeGiga::GetVelocity() const { return m_body ? m_body->GetVelocity() : tbVector3(); }

void ReriruVovadeGiga::SetVelocity(const tbVector3& v) {
    if (m_body) m_body->SetVelocity(v);
}

void ReriruVovadeGiga::SetVelocityX(f32 x) {
    tbVector3 v = GetVelocity();
    v.x = x;
    SetVelocity(v);
}

void ReriruVovadeGiga::SetVelocityY(f32 y) {
    tbVector3 v = GetVelocity();
    v.y = y;
    SetVelocity(v);
}

void ReriruVovadeGiga::SetGravity(f32 g) {
    if (m_body) m_body->m_acceleration.y = g;
}

bool ReriruVovadeGiga::IsOnGround() const { return m_body && m_body->IsOnGround(); }

void ReriruVovadeGiga::StartTremble(f32 magnitude, f32 seconds) {
    m_tremble.SetMagnitude(magnitude);
    m_tremble.SetDuration(seconds);
}

GigaHesmalinGround* ReriruVovadeGiga::GetGround(int32 index) const {
    if (index < 0 || index >= kGroundCount) return nullptr;
    return static_cast<GigaHesmalinGround*>(m_ground[index].Get());
}

GigaHesmalinBoss* ReriruVovadeGiga::GetHesmalin() const { return static_cast<GigaHesmalinBoss*>(m_hesmalin.Get()); }

f32 ReriruVovadeGiga::PieceLeft() const {
    const GigaHesmalinGround* first = GetGround(0);
    return (first ? first->GetPosition().x : 0.0f) - kPieceHalf;
}

bool ReriruVovadeGiga::IsUsable(int32 index) const {
    const GigaHesmalinGround* piece = GetGround(index);
    return piece && piece->IsStanding();
}

tbVector3 ReriruVovadeGiga::TopPoint(int32 index) const {
    tbVector3 p;
    if (const GigaHesmalinGround* piece = GetGround(index)) {
        piece->GetTopPoint(&p);
    } else {
        // A piece that is gone keeps its place in the row.
        p = tbVector3(PieceLeft() + kPieceHalf + kPieceSpacing * f32(index), GetPosition().y, 0.0f);
    }
    return p;
}

f32 ReriruVovadeGiga::HesmalinGoalX() const {
    const GigaHesmalinBoss* giant = GetHesmalin();
    return giant ? giant->GetCompanionGoalX() : -1.0f;
}

bool ReriruVovadeGiga::BlockSignalled() const {
    const GigaHesmalinBoss* giant = GetHesmalin();
    return giant && giant->IsBlockSignalled();
}

void ReriruVovadeGiga::BounceFlag() {
    if (GigaHesmalinBoss* giant = GetHesmalin()) giant->SetHoldFlag();
}

int32 ReriruVovadeGiga::GroundIndexAt(f32 x) const {
    if (x == 0.0f) x = GetPosition().x;
    const int32 i = int32((x - PieceLeft()) / kPieceSpacing);
    return std::min(std::max(i, 0), kGroundCount - 1);
}

int32 ReriruVovadeGiga::NextUsableGround(int32 index, bool leftward) const {
    int32 i = index;
    for (;;) {
        i = std::min(std::max(i + (leftward ? -1 : 1), 0), kGroundCount - 1);
        if (IsUsable(i)) return i;
        if (i == 0 || i == kGroundCount - 1) return kNoWay;
    }
}

void ReriruVovadeGiga::SetPendingAnim(const char* name) {
    m_pendingAnim = name;
    SetVelocity(tbVector3());
    if (m_body) m_body->m_acceleration = tbVector3();
}

// --- Planning ----------------------------------------------------------------------------------

void ReriruVovadeGiga::GoTo() {
    const tbVector3 me = GetPosition();
    const GigaHesmalinGround* last = GetGround(kGroundCount - 1);
    const f32 rowLeft = PieceLeft() + kPieceHalf;
    const f32 rowRight = last ? last->GetPosition().x : rowLeft + kPieceSpacing * f32(kGroundCount - 1);

    const int32 goalPiece = GroundIndexAt(m_goal.x);
    const f32 goalX = std::min(std::max(m_goal.x, rowLeft + 1.2f), rowRight - 0.8f);
    m_goal = TopPoint(goalPiece);
    m_goal.x = goalX;
    const bool goalUsable = IsUsable(goalPiece);

    if (std::fabs(me.x - m_goal.x) <= 0.2f) {
        m_state.SetState(kState_Decide);
        return;
    }
    const int32 mine = GroundIndexAt(me.x);
    if (mine == goalPiece) {
        m_target = tbVector3(m_goal.x, me.y, me.z);
        m_state.SetState(kState_Run, true);
        return;
    }

    m_goalAdjusted = false;
    const int32 step = goalPiece > mine ? 1 : -1;
    int32 next = -1;
    bool passed = false;
    for (int32 i = mine + step;; i += step) {
        if (i < 0 || i >= kGroundCount) break;
        if (IsUsable(i)) {
            next = i;
            break;
        }
        if (i <= 0 || i >= kGroundCount - 1) break;
        passed = true;
    }
    bool way = next >= 0;
    if (way && passed && HesmalinGoalX() >= 0.0f && (next - goalPiece) * step > 0) {
        m_goal.x = TopPoint(next).x;
        m_goalAdjusted = true;
    }
    const int32 distance = way ? std::abs(next - mine) : 0;
    if (distance > 2) way = false;
    const bool jump = way && (distance > 1 || TopPoint(next).y > TopPoint(mine).y);

    if (way) m_nextGround = next;
    if (!way) {
        m_state.SetState(kState_Decide);
    } else if (jump) {
        m_target = TopPoint(next);
        m_target.z = me.z;
        m_state.SetState(kState_Jump, true);
    } else {
        m_target = tbVector3(TopPoint(next).x, me.y, me.z);
        m_state.SetState(kState_Run, true);
    }
    m_target.x = std::min(std::max(m_target.x, rowLeft + 0.8f), rowRight - 0.8f);
    if (!goalUsable) m_goal = m_target;
}

void ReriruVovadeGiga::WatchGround() {
    if (!IsOnGround()) return;
    const int32 under = GroundIndexAt(0.0f);
    if (IsUsable(under)) return;
    const int32 left = NextUsableGround(under, true);
    const int32 right = NextUsableGround(under, false);
    int32 pick = kNoWay;
    if (left != kNoWay && right != kNoWay) {
        const int32 dl = under - left, dr = right - under;
        pick = dl < dr ? left : (dr < dl ? right : (IsFacingLeft() ? left : right));
    } else {
        pick = left != kNoWay ? left : right;
    }
    if (pick == kNoWay) return;
    m_goal = m_target = TopPoint(pick);
    m_nextGround = pick;
    m_state.SetState(kState_Jump, true);
}

void ReriruVovadeGiga::FollowGoal(bool always) {
    if (!always && m_goalAdjusted) return;
    const f32 x = HesmalinGoalX();
    if (x >= 0.0f) m_goal.x = x;
}

bool ReriruVovadeGiga::ReachedTargetX() const {
    const f32 dx = m_target.x - GetPosition().x;
    return IsFacingLeft() ? dx >= 0.0f : dx <= 0.0f;
}

void ReriruVovadeGiga::Launch(const tbVector3& aim, f32 gravity, f32 minUp) {
    SetVelocity(tbPhysicsUtils::ComputeLaunchVelocity(GetPosition(), aim, gravity, minUp, true));
}

// --- Combat ------------------------------------------------------------------------------------

void ReriruVovadeGiga::TakeRider(const AttackData& attack) {
    tbActor* attacker = attack.GetAttacker();
    if (!attacker || attacker->GetTypeKey() != kReriruVovadeGigaPlayerTypeKey) return;
    auto* player = dynamic_cast<gkEnvPlayer*>(attacker);
    const int32 index = player ? player->GetPlayerIndex() : attack.GetPlayerIndex();
    if (index >= 0 && index < 8) m_riders[index].Set(attacker);
}

uint32 ReriruVovadeGiga::GetHitFlags(const AttackData& attack) {
    const int32 state = m_state.GetState();
    const bool flat = state >= kState_PlatformJump && state <= kState_PlatformFall;
    const bool raised = state >= kState_BlockJump && state <= kState_BlockFall;
    if (!flat && !raised) return 0;
    if (attack.GetType() != kAttack_Downward) return kReriruVovadeGigaHit_Clank;
    BounceFlag();
    if (m_anim) m_anim->SetOffset(m_baseOffset);
    if (flat) {
        StartTremble(30.0f, 0.15f);
        if (m_bounceExtension <= 0.0f) m_bounceExtension = std::min(m_state.GetTimeInState() + 0.9f, 2.0f);
        TakeRider(attack);
        return kReriruVovadeGigaHit_Bounce;
    }
    m_bounceExtension = 1.5f;
    StartTremble(50.0f, 0.15f);
    TakeRider(attack);
    return kReriruVovadeGigaHit_Bounce |
           (IsFacingLeft() ? kReriruVovadeGigaHit_ThrowLeft : kReriruVovadeGigaHit_ThrowRight);
}

void ReriruVovadeGiga::OnAttackLanded(CombatCore* target, uint32 flags) {
    (void)target;
    (void)flags;
    m_hoverTime = 0.1f;
    StartTremble(30.0f, 0.15f);
    const int32 state = m_state.GetState();
    if (state == kState_BlockHover || state == kState_PlatformHold) {
        SetVelocityY(0.0f);
        SetGravity(0.0f);
        if (m_sound && !m_sound->IsPlaying(kReriruVovadeGigaSound_Clank)) {
            PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Clank, m_escortMode ? 0.2f : -1.0f);
        }
    }
}

// --- Frame -------------------------------------------------------------------------------------

void ReriruVovadeGiga::Update(f32 dt) {
    tbActor::Update(dt);
    if (m_state.GetState() == kState_Held && m_state.GetUpdateCount() >= 1 && m_pendingAnim) {
        Play(m_pendingAnim);
        m_pendingAnim = nullptr;
    }
}

void ReriruVovadeGiga::EnterBlockJump(const tbVector3& p) {
    if (const GigaHesmalinBoss* giant = GetHesmalin()) FaceTowardX(giant->GetPosition().x);
    Play("jumpRiseDizadiBlock");
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 cameraY = camera ? camera->GetPosition().y : p.y;
    const tbVector3 aim(p.x + tbRandom::RangeF(-0.5f, 0.5f), cameraY - 4.0f - (m_escortMode ? 1.6f : 0.0f), p.z);
    SetGravity(-50.0f);
    Launch(aim, -50.0f, 20.0f);
    m_combat.SetDefenseMask(2);
    PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Shield);
    PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Jump);
}

void ReriruVovadeGiga::EnterPlatformJump(const tbVector3& p) {
    Play("jumpRiseDizadiPlatform");
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const f32 targetY = camera ? camera->GetDesiredPosition().y : p.y;
    const tbVector3 aim(p.x + tbRandom::RangeF(-0.5f, 0.5f), targetY - 4.16f, p.z);
    SetGravity(-92.0f);
    Launch(aim, -92.0f, 20.0f);
    m_combat.SetDefenseMask(2);
    PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Shield);
}

void ReriruVovadeGiga::EnterReady(const tbVector3& p) {
    Play("idle", false);
    SetVisible(true);
    SetVelocityX(0.0f);
    SetGravity(kReriruVovadeGigaGravity);
    const f32 half = m_body ? m_body->GetHalfExtents().y : 0.0f;
    SetPosition(tbVector3(p.x, m_floorY + half, p.z));
}

void ReriruVovadeGiga::EnterJump() {
    Play("jumpRise");
    FaceTowardX(m_target.x);
    SetGravity(kReriruVovadeGigaGravity);
    Launch(m_target, -70.0f, 18.0f);
    m_combat.SetDefenseMask(0);
    PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Jump);
}

void ReriruVovadeGiga::OnEnterState() {
    m_bounceExtension = 0.0f;
    const tbVector3 p = GetPosition();
    switch (m_state.GetState()) {
        case kState_Transform:
            Play("transform");
            SetVelocityY(0.0f);
            SetGravity(0.0f);
            break;
        case kState_TransformToFall:
            SetPosition(p - tbVector3(0.0f, 0.3f, 0.0f));
            Play("transformToFall");
            SetVelocityY(0.0f);
            SetGravity(-0.15f);
            break;
        case kState_Fall:
            Play("fall");
            SetVisible(true);
            SetVelocityY(0.0f);
            break;
        case kState_Drop:
            SetVisible(true);
            SetVelocity(tbVector3());
            if (m_body) m_body->m_acceleration = tbVector3();
            SetVelocityY(-30.0f);
            break;
        case kState_SlowFall: SetVelocityY(-10.0f); break;
        case kState_Held:
            PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Held);
            SetVelocity(tbVector3());
            if (m_body) m_body->m_acceleration = tbVector3();
            break;
        case kState_Landed:
            if (m_anim) m_anim->PlaySequence("fallLand", 1, 1.0f, true);
            PickupUtil::PlaySound(m_sound, kReriruVovadeGigaSound_Land);
            break;
        case kState_Ready: EnterReady(p); break;
        case kState_Decide:
            Play("idle", false);
            SetVelocityX(0.0f);
            SetGravity(kReriruVovadeGigaGravity);
            m_combat.SetDefenseMask(0);
            break;
        case kState_Run:
            Play("run", false);
            FaceTowardX(m_target.x);
            SetVelocityX(ApplyFacing(kReriruVovadeGigaRunSpeed));
            SetGravity(kReriruVovadeGigaGravity);
            break;
        case kState_Jump: EnterJump(); break;
        case kState_JumpFall:
            Play("jumpFall");
            SetGravity(kReriruVovadeGigaGravity);
            break;
        case kState_BlockJump: EnterBlockJump(p); break;
        case kState_BlockHover:
        case kState_BlockFall: Play("jumpFallDizadiBlock"); break;
        case kState_PlatformJump: EnterPlatformJump(p); break;
        case kState_PlatformHold:
            Play("jumpRiseDizadiPlatform");
            SetGravity(0.0f);
            break;
        case kState_PlatformFall:
            SetGravity(kReriruVovadeGigaGravity);
            Play("jumpFallDizadiPlatform");
            break;
        default: break;
    }
}

void ReriruVovadeGiga::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    const f32 t = m_state.GetTimeInState();

    UpdatePreamble(state);

    const f32 goalX = HesmalinGoalX();
    switch (state) {
        case kState_Fall:
            if (t > 0.4f) SetGravity(-7.0f);
            break;
        case kState_Held: UpdateHeld(); break;
        case kState_Decide: UpdateDecide(dt, t, goalX); break;
        case kState_Run:
            FollowGoal(false);
            if (GetVelocity().y < 0.0f && !IsOnGround()) {
                m_state.SetState(kState_JumpFall);
            } else if (ReachedTargetX()) {
                GoTo();
                if (m_state.IsStatePending() && m_state.GetPendingState() == kState_Run)
                    m_state.SetState(kState_PlatformJump, true);
            }
            break;
        case kState_Jump:
            FollowGoal(false);
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_JumpFall);
            break;
        case kState_JumpFall:
            FollowGoal(false);
            if (m_state.GetPreviousState() == kState_Run && ReachedTargetX()) SetVelocityX(0.0f);
            if (IsOnGround() && t > 0.0f) {
                if (std::fabs(GetPosition().x - m_goal.x) <= 0.2f) {
                    m_state.SetState(kState_Decide);
                } else {
                    GoTo();
                }
            }
            break;
        case kState_BlockJump:
            SetGravity(kReriruVovadeGigaGravity);
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_BlockHover);
            break;
        case kState_BlockHover: UpdateBlockHover(t); break;
        case kState_BlockFall:
            SetGravity(kReriruVovadeGigaGravity);
            if (IsOnGround() && t > 0.0f) m_state.SetState(kState_Decide);
            break;
        case kState_PlatformJump:
            if (goalX >= 0.0f) {
                m_goal.x = goalX;
                GoTo();
            }
            if (GetVelocity().y <= 0.0f) m_state.SetState(kState_PlatformHold);
            break;
        case kState_PlatformHold:
            if (goalX >= 0.0f) {
                m_goal.x = goalX;
                GoTo();
            }
            if (GetVelocity().y < -0.6f) SetVelocityY(-0.6f);
            if (t > m_bounceExtension + 1.75f) m_state.SetState(kState_PlatformFall);
            break;
        case kState_PlatformFall:
            SetGravity(kReriruVovadeGigaGravity);
            if (goalX >= 0.0f) {
                m_goal.x = goalX;
                GoTo();
            }
            if (IsOnGround() && t > 0.0f) {
                m_platformJumps = std::max(m_platformJumps - 1, 0);
                m_state.SetState(kState_Decide);
            }
            break;
        default: break;
    }

    UpdateFrameTail(state, dt);
}

void ReriruVovadeGiga::UpdatePreamble(int32 state) {
    // Riders leave their slot once they are out of play or back on the ground.
    for (tbActorRef& ref : m_riders) {
        auto* player = dynamic_cast<gkEnvPlayer*>(ref.Get());
        if (ref.Get() && (!player || !player->IsActive() || player->IsOnGround())) ref.Set(nullptr);
    }
    if (state >= kState_Decide && !m_hesmalinLooked && GetEnv()) {
        m_hesmalinLooked = true;
        m_hesmalin.Set(GetEnv()->FindActorByType(GigaHesmalinBoss::kTypeKey));
    }
    // The bounce keeps its extra time only while a rider is still up.
    const int32 players = PlayerUtil::GetPlayerActiveCount();
    bool riderLeft = false;
    for (const tbActorRef& ref : m_riders) riderLeft = riderLeft || ref.Get() != nullptr;
    bool firstOnGround = false;
    if (players == 1) {
        gkEnvPlayer* first = PlayerUtil::GetPlayerActive(0);
        firstOnGround = first && first->IsOnGround();
    }
    if ((players == 1 && firstOnGround) || (players > 1 && !riderLeft) || m_escortMode) m_bounceExtension = 0.0f;
}

// What runs after every state's update: the tremble, a block signal waited for on the ground,
// and the timers read next frame.
void ReriruVovadeGiga::UpdateFrameTail(int32 state, f32 dt) {
    m_tremble.Update(dt);
    if (m_anim) {
        if (m_tremble.GetTimeLeft() > 0.0f) {
            const tbVector3 o = m_tremble.GetOffset();
            m_anim->SetOffset(m_baseOffset + tbVector3(0.1f * o.x, 0.1f * o.y, 0.0f));
        } else {
            m_anim->SetOffset(m_baseOffset);
        }
    }
    if (BlockSignalled() && m_waitForBlockSignal && IsOnGround()) {
        m_waitForBlockSignal = false;
        m_state.SetState(kState_BlockJump);
    }
    if (state >= kState_Decide) WatchGround();
    m_noGoalLastFrame = HesmalinGoalX() < 0.0f;
    m_hoverTime = std::max(m_hoverTime - dt, 0.0f);
}

void ReriruVovadeGiga::UpdateHeld() {
    if (m_state.GetUpdateCount() < 1) return;
    for (int32 i = 0; i < PlayerUtil::GetPlayerActiveCount(); ++i) {
        auto* hero = dynamic_cast<GorvinRuzeze*>(PlayerUtil::GetPlayerActiveEntity(i));
        if (!hero || !hero->IsInCatchMode()) continue;
        const tbVector3 at = hero->GetPosition();
        tbVector3 offset;
        if (hero->GetAnim() && m_anim) offset = hero->GetAnim()->GetOffset() - m_anim->GetOffset();
        SetPosition(tbVector3(at.x + offset.x, at.y + offset.y, GetPosition().z));
        if (hero->IsFacingLeft() != IsFacingLeft()) FlipFacing();
        const tbPhysicsComponentBox2D* body = hero->GetBody();
        m_floorY = at.y - (body ? body->GetHalfExtents().y : 0.0f);
    }
}

void ReriruVovadeGiga::UpdateDecide(f32 dt, f32 t, const f32 goalX) {
    if (m_escortMode) {
        if (goalX >= 0.0f) {
            m_goal.x = goalX;
            GoTo();
        }
        if (BlockSignalled()) {
            m_waitForBlockSignal = false;
            m_state.SetState(kState_BlockJump);
        }
    } else if (goalX >= 0.0f) {
        if (m_noGoalLastFrame) {
            m_goal.x = goalX;
            GoTo();
        } else if (t > 0.15f) {
            if (BlockSignalled()) {
                m_waitForBlockSignal = false;
                m_state.SetState(kState_BlockJump);
            } else {
                m_waitForBlockSignal = true;
                m_goal.x = GetHesmalin()->GetCompanionRestX();
                GoTo();
            }
        }
    } else if (m_platformJumps > 0) {
        if (t > 0.25f) m_state.SetState(kState_PlatformJump);
    } else if (!m_hesmalinDefeated) {
        // Once the giant is beaten she stays where she stands for the outro.
        m_wanderTimer -= dt;
        const GigaHesmalinBoss* giant = GetHesmalin();
        if (m_wanderTimer <= 0.0f && giant && giant->WantsDizadiPlatformAt(GetPosition().x)) {
            m_wanderTimer = tbRandom::RangeF(1.0f, 1.25f);
            m_state.SetState(kState_PlatformJump);
        } else if (t > 0.5f && giant) {
            m_goal.x = giant->GetCompanionWanderX();
            GoTo();
        }
    }
}

void ReriruVovadeGiga::UpdateBlockHover(f32 t) {
    if (m_hoverTime <= 0.0f) SetGravity(kReriruVovadeGigaGravity);
    if (GetVelocity().y < -0.5f) SetVelocityY(-0.5f);
    if (m_escortMode) {
        if (const GigaHesmalinBoss* giant = GetHesmalin()) FaceTowardX(giant->GetPosition().x);
        SetVelocity(tbVector3());
        if (m_body) m_body->m_acceleration = tbVector3();
    }
    const GigaHesmalinBoss* giant = GetHesmalin();
    if (m_hoverTime <= 0.0f) {
        const f32 window = m_platformJumps > 0 ? 0.9f : 1.2f;
        const bool noGoal = giant ? giant->HasNoCompanionGoal() : true;
        if (t > window + m_bounceExtension || (noGoal && m_bounceExtension <= 0.0f)) {
            m_state.SetState(kState_BlockFall);
        }
    }
    if (IsOnGround() && t > 0.0f) m_state.SetState(kState_Decide);
}
