#include "objects/FallingBlock.h"

#include <cmath>

#include "core/tbAssert.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCategories.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"
#include "world/tbLayerManager.h"

namespace {

constexpr uint32 kFallingBlockCategory_Moving = kPhysCategory_Platform;
/// The physics treats these categories as bodies others pass through from below.
constexpr uint32 kCategory_OneWay = kPhysCategory_Ladder;
constexpr uint32 kTopPriority = 1;

bool Near(f32 a, f32 b, f32 tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace

FallingBlock::FallingBlock(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    TB_ASSERT(spawnPoint, "pSpawnPoint");
    AddComponent(&m_state, false);
    const tbVector3 at(position.x, position.y + 0.8f, position.z);
    SetPosition(at);
    m_homePosition = at;
    if (!spawnPoint || !m_tile.SetLayer(env, spawnPoint->GetProperty("LAYER"), "FallingBlock")) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    const bool coop = PlayerUtil::IsCoop();
    if ((spawnPoint->HasProperty("COOP_ONLY") && !coop) || (spawnPoint->HasProperty("SINGLE_ONLY") && coop)) {
        // Not for this many players: the tile goes and leaves a gap.
        m_tile.GetLayers()->SetTile(m_tile.GetLayerIndex(), at.x, at.y, at.z, 0, true);
        SetFlag(kFlag_DestroyPending);
        return;
    }
    spawnPoint->SetInsertAtFront(false);
    SetCullModeFromSpawn();
    m_state.SetState(kState_Resting);
    m_standDelay = spawnPoint->GetPropertyFloat("TIME", kDefaultStandDelay);
    if (spawnPoint->HasProperty("CAP")) m_fallCap = -std::fabs(spawnPoint->GetPropertyFloat("CAP", -kDefaultFallCap));
    m_group = spawnPoint->GetPropertyInt("GROUP", 0);

    m_tile.Restore(spawnPoint, at, false, false);
    if (!m_tile.Lift(spawnPoint, at, false)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_tile.BuildQuad(kQuadHalf);
    m_tile.SetDrawPosition(at);
    m_tile.Show(&passWorld);
    SetTypeKey(kTypeKey);

    FindColumn();
    CreateBody();
    m_homePosition = GetPosition();
    m_relink = 1;
    m_sound = new tbSoundComponent();
    AddComponent(m_sound, true);
}

FallingBlock::~FallingBlock() { RemoveComponent(&m_state); }

void FallingBlock::FindColumn() {
    tbEnv* env = GetEnv();
    if (!env) return;
    tbActor* blocks[kSearchMax];
    const uint32 count = env->FindActorsByType(kSearchMax, blocks, kTypeKey);
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < count; ++i) {
        if (blocks[i] == this || blocks[i]->IsDestroyPending()) continue;
        const tbVector3 other = blocks[i]->GetPosition();
        if (other.x == at.x && other.y > at.y && other.y < at.y + kColumnReach) {
            m_above.Set(blocks[i]);
            return;
        }
    }
}

void FallingBlock::CreateBody() {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) {
        tbLog("FallingBlock: a screen without physics; the block stands without a body\n");
        return;
    }
    const tbVector3 at = GetPosition();
    const tbVector3 half(kHalf, kHalf, kHalf);
    if (m_above.Get()) {
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            world, this, tbBoxBodyDef(at, half).Gravity(1.0f).Filter(kFallingBlockCategory_Moving, 0));
        if (!body) return;
        body->SetUnitMass();
        body->SetGravityScale(0.0f);
        body->SetCollisionFilter(kFallingBlockCategory_Moving, 0);
        body->SetStatic();
        if (LevelObjectUtil::GetHeroType() != kPlayerType_Zova) body->SetCollisionFlags(kLowerCollisionFlags, 0);
        m_pPhysics = body;
    } else {
        const tbVector3 bottom(at.x, at.y - kHalf, at.z);
        tbPhysicsCharacterBox2D* body =
            tbPhysicsUtils::CreateCharacterBody(world, this, tbCharacterBodyDef(bottom, half).Priority(kTopPriority));
        if (!body) return;
        body->m_acceleration = tbVector3();
        body->SetCollisionFilter(kFallingBlockCategory_Moving | kCategory_OneWay, 0);
        m_pPhysics = body;
    }
    AttachPhysicsComponent(m_pPhysics, true);
    SetPosition(at);
}

bool FallingBlock::IsShaking() const {
    const tbVector3 v = m_drift + GetShakeOffset();
    return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
}

FallingBlock* FallingBlock::GetRowLeader() {
    if (FallingBlock* leader = Get(m_rowLeader)) return leader;
    for (FallingBlock* n : {Get(m_right), Get(m_left), Get(m_above)}) {
        if (n && n->m_rowLeader.Get()) {
            m_rowLeader.Assign(n->m_rowLeader);
            return Get(m_rowLeader);
        }
    }
    return nullptr;
}

template <typename Fn>
void FallingBlock::ForChain(bool toRight, Fn fn) {
    // A row that links back on itself would never end.
    FallingBlock* b = toRight ? Get(m_right) : Get(m_left);
    for (int32 steps = 0; b && b != this && steps < kSearchMax; ++steps) {
        fn(b);
        b = toRight ? Get(b->m_right) : Get(b->m_left);
    }
}

bool FallingBlock::IsStill() const {
    if (GetDeltaTime() == 0.0f) return false;
    const tbVector3 at = GetPosition();
    if (at.x != m_homePosition.x || at.y != m_homePosition.y) return false;
    if (!m_pPhysics) return true;
    const tbVector3& movement = m_pPhysics->GetMovement();
    return movement.x == 0.0f && movement.y == 0.0f && movement.z == 0.0f;
}

void FallingBlock::FindRow() {
    if (m_linked || m_group <= 0 || GetDeltaTime() == 0.0f || !GetEnv()) return;
    m_linked = 1;
    tbActor* blocks[kSearchMax];
    const uint32 count = GetEnv()->FindActorsByType(kSearchMax, blocks, kTypeKey);
    const tbVector3 at = GetPosition();
    for (uint32 i = 0; i < count && !(m_left.Get() && m_right.Get()); ++i) {
        FallingBlock* other = static_cast<FallingBlock*>(blocks[i]);
        if (other == this || other->m_group != m_group || other->IsDestroyPending()) continue;
        const tbVector3 p = other->GetPosition();
        if (!Near(p.y, at.y, kRowTolerance)) continue;
        if (!m_right.Get() && Near(p.x, at.x + kTileWidth, kRowTolerance)) {
            m_right.Set(other);
            if (!other->m_left.Get()) other->m_left.Set(this);
        } else if (!m_left.Get() && Near(p.x, at.x - kTileWidth, kRowTolerance)) {
            m_left.Set(other);
            if (!other->m_right.Get()) other->m_right.Set(this);
        }
    }
}

void FallingBlock::Relink() {
    if (!m_relink || GetDeltaTime() == 0.0f) return;
    auto top = [](FallingBlock* b) {
        for (int32 steps = 0; b && b->m_above.Get() && steps < kSearchMax; ++steps) b = Get(b->m_above);
        return b;
    };
    if (FallingBlock* above = Get(m_above)) m_above.Set(top(above));
    if (FallingBlock* right = Get(m_right)) {
        FallingBlock* t = top(right);
        m_right.Set(t);
        if (t && t != this) t->m_left.Set(this);
    }
    if (FallingBlock* left = Get(m_left)) {
        FallingBlock* t = top(left);
        m_left.Set(t);
        if (t && t != this) t->m_right.Set(this);
    }
}

void FallingBlock::UpdateResting(uint64 frame, f32 dt) {
    FallingBlock* left = Get(m_left);
    FallingBlock* right = Get(m_right);
    if (m_group > 0) {
        if ((m_started && m_stamp == frame) || (left && left->m_stamp == frame) || (right && right->m_stamp == frame)) {
            m_state.SetState(kState_Shaking);
        }
    }
    if (FallingBlock* above = Get(m_above)) {
        if (above->m_stamp == frame) m_state.SetState(kState_Shaking);
        return;
    }
    if (m_pPhysics && m_pPhysics->IsTouchingCeiling()) {
        // The first press stamps the block and its row at once, so that they all start in the
        // next frame.
        if (m_standTime <= 0.0f && IsStill()) {
            m_stamp = frame + 1;
            const auto stamp = [frame](FallingBlock* b) {
                if (b->IsStill()) b->m_stamp = frame + 1;
            };
            ForChain(true, stamp);
            ForChain(false, stamp);
        }
        m_standTime += dt;
    }
    if (m_standTime > m_standDelay && !GetRowLeader()) {
        if (!((left && left->m_leader) || (right && right->m_leader))) m_leader = 1;
        if (m_group > 0 && m_leader) {
            const auto lead = [this, frame](FallingBlock* b) {
                b->m_rowLeader.Set(this);
                b->m_started = 1;
                b->m_stamp = frame + 1;
            };
            ForChain(true, lead);
            ForChain(false, lead);
            lead(this);
        }
    }
}

void FallingBlock::CapFall() {
    if (!(m_fallCap < 0.0f) || !m_pPhysics) return;
    if (tbPhysicsCharacterBox2D::IsCharacter(m_pPhysics)) {
        tbPhysicsCharacterBox2D* top = static_cast<tbPhysicsCharacterBox2D*>(m_pPhysics);
        tbVector3 v = top->GetVelocity();
        if (v.y < m_fallCap) {
            v.y = m_fallCap;
            top->SetVelocity(v);
            top->m_acceleration.y = 0.0f;
        }
        return;
    }
    tbVector3 v = m_pPhysics->GetLinearVelocity();
    if (v.y < m_fallCap) {
        v.y = m_fallCap;
        m_pPhysics->SetLinearVelocity(v);
        m_pPhysics->SetGravityScale(0.0f);
    }
}

void FallingBlock::UpdateState() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const uint64 frame = env->GetFrameCounter();
    const f32 dt = GetDeltaTime();
    FindRow();
    if (m_state.GetState() == kState_Resting) Relink();
    switch (m_state.GetState()) {
        case kState_Resting: UpdateResting(frame, dt); break;
        case kState_Shaking:
            if (m_leader) {
                m_stamp = frame;
                m_shareOffset = GetShakeOffset();
            }
            m_shake.Update(dt);
            if (m_shake.GetTimeLeft() <= 0.0f) m_state.SetState(kState_Falling);
            break;
        case kState_Falling: CapFall(); break;
        case kState_Ending: m_state.SetState(kState_Destroyed); break;
        default: break;
    }
}

void FallingBlock::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Shaking:
            m_shake.SetMagnitude(kShakeMagnitude);
            m_shake.SetDuration(PlayerUtil::IsCoop() ? kShakeTimeCoop : kShakeTime);
            // Only the leader shakes by itself; the rest take its shake.
            m_shake.m_shakeX = m_shake.m_shakeY = m_leader ? 1 : 0;
            SetCullMode(kCull_OutsideNewArea);
            if (m_leader) LevelObjectUtil::PlaySound(m_sound, kSound_Shake);
            break;
        case kState_Falling:
            m_shakeOn = false;
            if (m_pPhysics) {
                m_pPhysics->SetCollisionFilter(kFallingBlockCategory_Moving, 0);
                if (tbPhysicsCharacterBox2D::IsCharacter(m_pPhysics)) {
                    tbPhysicsCharacterBox2D* top = static_cast<tbPhysicsCharacterBox2D*>(m_pPhysics);
                    top->m_acceleration = tbVector3(0.0f, kTopGravity, 0.0f);
                    top->SetVelocity(top->m_acceleration * (GetDeltaTime() * 0.5f));
                } else {
                    m_pPhysics->SetDynamic();
                    m_pPhysics->SetLinearVelocity(tbVector3());
                    m_pPhysics->SetGravityScale(1.0f);
                    m_pPhysics->SetCollisionFlags(kLowerCollisionFlags, 0);
                }
            }
            m_drift.y = 0.0f;
            SetCullMode(kCull_OutsideActive);
            break;
        case kState_Destroyed: Destroy(); break;
        default: break;
    }
}

void FallingBlock::Update(float dt) {
    if (IsDestroyPending()) {
        tbActor::Update(dt);
        return;
    }
    tbActor::Update(dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const tbVector3 at = GetPosition();
    if (camera && GetDeltaTime() != 0.0f && camera->IsBelowView(at.y, kBelowViewMargin, 1.0f, false)) {
        // Fallen out of the view: its spawn point can build it again with its tile.
        Destroy();
    }

    tbVector3 offset = GetShakeOffset();
    tbVector3 drift = m_drift;
    const int32 state = m_state.GetState();
    if (state == kState_Resting || state == kState_Shaking) {
        const FallingBlock* source = nullptr;
        tbVector3 sourceOffset;
        if (m_group <= 0) {
            const FallingBlock* above = GetAbove();
            if (above && above->IsShaking()) {
                source = above;
                sourceOffset = above->GetShakeOffset();
            }
        } else if (state != kState_Shaking) {
            for (const FallingBlock* n : {GetAbove(), GetLeft(), GetRight()}) {
                if (n && n->IsShaking()) {
                    source = n;
                    sourceOffset = n->GetShakeOffset();
                }
            }
        } else if (const FallingBlock* leader = GetRowLeader()) {
            const uint64 frame = GetEnv() ? GetEnv()->GetFrameCounter() : 0;
            source = leader;
            sourceOffset = leader->m_stamp == frame ? leader->m_shareOffset : leader->GetShakeOffset();
        }
        if (source) {
            offset = sourceOffset;
            if (m_above.Get()) drift = source->m_drift;
        }
    }
    m_tile.SetDrawPosition(tbVector3(at.x + offset.x + drift.x, at.y + offset.y + drift.y, at.z));
}
