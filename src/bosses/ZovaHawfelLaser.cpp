#include "bosses/ZovaHawfelLaser.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "combat/AttackData.h"
#include "effects/DebrisEffect.h"
#include "framework/ObjectUtil.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/PickupUtil.h"
#include "player/Player.h"
#include "versus/BattleSettings.h"
#include "math/tbShape.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kZovaLaserPi = 3.14159265f;
constexpr uint32 kZovaLaserMask = 1, kZovaLaserWaistMask = 0x82C7;
constexpr uint32 kZovaLaserSideOnCategories = 0x42;
constexpr f32 kZovaLaserSegmentDepth = 2.2f, kZovaLaserGiantDepth = -4.9f, kZovaLaserGiantBlastDepth = -5.0f;
constexpr f32 kZovaLaserWaistReadyDepth = 0.85f;
constexpr int32 kZovaLaserFullFrame = 10, kZovaLaserFrames = 11;
constexpr int32 kZovaLaserSound_Ready = 815, kZovaLaserSound_Waist = 207, kZovaLaserSound_WaistFallback = 721;
constexpr f32 kZovaLaserWaistPitch = 0.05f;

const ZovaHawfelLaser::KindRow kZovaLaserKinds[ZovaHawfelLaser::kKinds] = {
    {"enemies/zovaHawfel.anb", {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 53, 0.0f, 1.0f, 0x2000, nullptr, 0.0f}},
    {"enemies/gigaZova.anb", {2.0f, 30.0f, {0.5f, 0.5f, 0.0f}, 0, 53, 0.0f, 1.0f, 0x2000, nullptr, 0.0f}},
    {"battle/pickupLaserCube.anb", {1.0f, 30.0f, {0.5f, 0.9f, 0.0f}, 0, 53, 0.15f, 1.0f, 0x400, nullptr, 0.0f}},
};

/// A body the battle rule lets a beam pass side-on: the rays' filter skips it. The game runs
/// on one thread, and each cast sets and clears it.
const tbPhysicsComponentBox2D* s_zovaLaserSkipped = nullptr;

}  // namespace

const ZovaHawfelLaser::KindRow& ZovaHawfelLaser::Row(int32 kind) {
    return kZovaLaserKinds[(kind >= 0 && kind < kKinds) ? kind : 0];
}

ZovaHawfelLaser::ZovaHawfelLaser(tbEnv* env, const Def& def) : tbActor(env, nullptr), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(kState_Extend);
    m_parent.Set(def.parent);
    m_kind = (def.kind >= 0 && def.kind < kKinds) ? def.kind : kKind_BirdKing;
    SetCullMode(m_kind == kKind_GiantKing ? kCull_OutsideActive : kCull_Never);
    m_dir = def.dir;
    m_speed = def.speed;
    m_tail = def.origin;
    m_depth = def.depth;
    bool vertical = std::fabs(def.dir.y) > 0.1f;
    f32 angle = 0.0f;
    if (m_kind == kKind_GiantKing && std::fabs(def.dir.y) == 1.0f) {
        vertical = false;
        angle = -kZovaLaserPi * 0.5f;
    } else if (vertical && def.dir.y > 0.0f) {
        angle = def.dir.x >= 0.0f ? kZovaLaserPi * 0.5f : -kZovaLaserPi * 0.5f;
    }
    const KindRow& row = Row(m_kind);
    for (int32 i = 0; i < kSegments; ++i) {
        tbAnimComponent* segment = LevelObjectUtil::AddSprite(this, row.bundle, tbVector3());
        m_segments[i] = segment;
        if (segment) {
            segment->PlaySequence(vertical ? "laser" : "laserHorizontal", -1, 1.0f, false);
            segment->SetSpeed(0.0f);
            segment->SetAngle(angle);
            segment->SetVisible(false);
            // A beam reaches from wall to wall and up to the top of the view, where the health
            // display stands: it keeps off what the HUD has drawn.
            segment->GetRenderObject().m_stencilMasked = 1;
        }
        auto* core = new (std::nothrow) CombatCore(this);
        m_segmentCores[i] = core;
        if (!core) continue;
        core->Init(env, segment, 1.0f, 0, 1);
        core->SetOwnerEntity(this);
        core->SetShapesRotate(true);
        AddComponent(core, false);
        AttackDef attack = row.attack;
        attack.m_pAttacker = this;
        core->SetAttack(attack);
        // The whole beam is one attack: a target touched by several segments is struck once.
        if (i > 0 && m_segmentCores[0]) core->GetAttackData().SetId(m_segmentCores[0]->GetAttackData().GetId());
    }
    m_readyAnim = LevelObjectUtil::AddSprite(this, row.bundle, tbVector3());
    if (m_readyAnim) {
        m_readyAnim->PlaySequence("laserReady", -1, 1.0f, false);
        m_readyAnim->SetVisible(false);
        m_readyAnim->GetRenderObject().m_stencilMasked = 1;
    }
    m_blastAnim = LevelObjectUtil::AddSprite(this, row.bundle, tbVector3());
    if (m_blastAnim) {
        m_blastAnim->PlaySequence("laserBlast", -1, 1.0f, false);
        m_blastAnim->SetVisible(false);
    }
    if (def.dir.x < 0.0f) {
        tbVector3 scale = GetTransform().GetScale();
        scale.x = -scale.x;
        GetTransform().SetScale(scale);
    }
    SetPosition(def.origin + def.offset);
    SetTypeKey(kTypeKey);
    AddComponent(&m_sound, false);
    // The waist laser hums a little higher; without that event it plays the plain beam sound.
    if (m_kind == kKind_WaistLaser &&
        !PickupUtil::PlaySoundAtPitch(&m_sound, kZovaLaserSound_Waist, kZovaLaserWaistPitch))
        PickupUtil::PlaySound(&m_sound, kZovaLaserSound_WaistFallback);
}

ZovaHawfelLaser::~ZovaHawfelLaser() {
    RemoveComponent(&m_sound);
    for (CombatCore*& core : m_segmentCores) {
        if (!core) continue;
        RemoveComponent(core);
        delete core;
        core = nullptr;
    }
    RemoveComponent(&m_state);
}

ZovaHawfelLaser* ZovaHawfelLaser::GetChild() const { return static_cast<ZovaHawfelLaser*>(m_child.Get()); }

ZovaHawfelLaser* ZovaHawfelLaser::GetParent() const { return static_cast<ZovaHawfelLaser*>(m_parent.Get()); }

void ZovaHawfelLaser::OffsetStoredPositions(const tbVector3& delta) {
    m_travel += delta;
    m_tail += delta;
}

bool ZovaHawfelLaser::FilterRayHit(f32, f32, f32, void*, tbPhysicsComponentBox2D* component) {
    if (!component) return true;
    if (component == s_zovaLaserSkipped) return false;
    const auto* owner = reinterpret_cast<const tbActor*>(component->GetUserIndex());
    return !(owner && owner->GetTypeKey() == kTransparentType);
}

tbRayCastResult ZovaHawfelLaser::Cast(const tbVector3& from, const tbVector3& to, uint32 mask) const {
    tbRayCastResult none;
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world) return none;
    tbRayCastResult hit = world->RayCast(from, to, mask, 0, &FilterRayHit);
    const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
    // In a battle a beam passes side-on through the bodies of those categories: cast again
    // without each such body met.
    for (int32 k = 0;
         k < 4 && screen && screen->IsModeBattle() && hit.m_hit && hit.m_hitComponent &&
         std::fabs(hit.m_normal.x) > 0.5f && (hit.m_hitComponent->GetCategoryBits() & kZovaLaserSideOnCategories) != 0;
         ++k) {
        s_zovaLaserSkipped = hit.m_hitComponent;
        hit = world->RayCast(from, to, mask, 0, &FilterRayHit);
        s_zovaLaserSkipped = nullptr;
    }
    return hit;
}

void ZovaHawfelLaser::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Extend:
            m_travel = GetPosition();
            if (m_depth == 0 && m_readyAnim) {
                tbVector3 at = m_tail - GetPosition();
                at.z = m_kind == kKind_GiantKing ? kZovaLaserGiantBlastDepth
                                                 : (m_kind == kKind_WaistLaser ? kZovaLaserWaistReadyDepth : m_tail.z);
                m_readyAnim->SetOffset(at);
                PickupUtil::PlaySound(&m_sound, kZovaLaserSound_Ready, m_kind == kKind_WaistLaser ? 0.9f : -1.0f);
                m_readyAnim->SetVisible(true);
            }
            return;
        case kState_Retract:
            SpawnReflection();
            ShowBlast();
            return;
        default: return;
    }
}

tbVector3 ZovaHawfelLaser::ReflectDirection(const tbVector3& dir, const tbVector3& n, int32 depth, bool up) {
    tbVector3 d = dir;
    if (depth == 0) d.y = up ? 1.0f : -1.0f;
    if (std::fabs(n.x) > 0.1f) {
        d.x = -d.x;
    } else {
        d.y = -d.y;
    }
    tbVector3 out;
    Vec3Normalize(d, out);
    return out;
}

void ZovaHawfelLaser::SpawnReflection() {
    if (m_depth >= m_maxBounces || m_reflected) return;
    m_reflected = true;
    tbVector3 d = m_dir;
    const tbVector3 n = m_hit.m_normal;
    if (m_kind == kKind_GiantKing) {
        if (std::fabs(n.x) > 0.1f) {
            d.x = -d.x;
            if (m_nextDir.y != 0.0f) {
                d.y = m_nextDir.y;
                m_nextDir.y = 0.0f;
            }
        } else {
            d.y = -d.y;
            if (m_nextDir.x != 0.0f) {
                d.x = m_nextDir.x;
                m_nextDir.x = 0.0f;
            }
        }
        Vec3Normalize(tbVector3(d), d);
    } else {
        d = ReflectDirection(d, n, m_depth, (tbRandom::Next() & 1u) != 0);
    }
    // A reflection that starts in a corner turns once more.
    const f32 dt = GetDeltaTime();
    const tbRayCastResult ahead = Cast(GetPosition(), GetPosition() + d * (m_speed * dt), kZovaLaserMask);
    if (ahead.m_hit) {
        if (std::fabs(ahead.m_normal.x) > 0.1f) {
            d.x = -d.x;
        } else {
            d.y = -d.y;
        }
        Vec3Normalize(tbVector3(d), d);
    }
    const f32 r = m_step.Length() * (1.0f - m_hit.m_fraction);
    tbEnv* env = GetEnv();
    if (!env) return;
    ZovaHawfelLaser::Def def;
    def.origin = GetPosition();
    def.dir = d;
    def.offset = d * r;
    def.speed = m_speed;
    def.depth = m_depth + 1;
    def.parent = this;
    def.kind = m_kind;
    auto* child = new (std::nothrow) ZovaHawfelLaser(env, def);
    if (!child) return;
    env->AddActor(child);
    m_child.Set(child);
}

void ZovaHawfelLaser::ShowBlast() {
    if (!m_blastAnim || m_blastAnim->IsVisible()) return;
    m_blastAnim->SetVisible(true);
    const tbVector3 n = m_hit.m_normal;
    if (n.y > 0.3f) {
        m_blastAnim->SetAngle(0.0f);
    } else if (n.y < -0.3f) {
        m_blastAnim->SetAngle(kZovaLaserPi);
    } else if (n.x > 0.3f) {
        m_blastAnim->SetAngle(-kZovaLaserPi * 0.5f);
    } else if (n.x < -0.3f) {
        m_blastAnim->SetAngle(kZovaLaserPi * 0.5f);
    }
}

void ZovaHawfelLaser::Shift(const tbVector3& d) {
    const int32 s = m_state.GetState();
    if (s == kState_Travel) return;
    SetPosition(GetPosition() + d);
    m_tail += d;
    if (s == kState_Extend) m_travel += d;
}

void ZovaHawfelLaser::FollowCarrier() {
    auto* carrier = dynamic_cast<tbPhysicsCharacterBox2D*>(m_hit.m_hitComponent);
    if (!carrier || !carrier->m_pusher) return;
    const tbVector3 d = carrier->GetStepDisplacement();
    Shift(d);
    if (ZovaHawfelLaser* child = GetChild()) child->Shift(d);
    if (ZovaHawfelLaser* parent = GetParent()) parent->Shift(d);
}

void ZovaHawfelLaser::HandTo(const Player& player) {
    for (CombatCore* core : m_segmentCores) {
        if (core) player.ModifyCombatCore(core, false, false);
    }
    SetActorVisibleRecursive(this, false);
    SetCullMode(kCull_OutsideActive);
    m_maxBounces = 0;
}

void ZovaHawfelLaser::UpdateWaistLaser() {
    const int32 index = m_segmentCores[0] ? m_segmentCores[0]->GetAttackData().GetPlayerIndex() : -1;
    if (index >= 0) {
        const gkEnv* screen = LevelObjectUtil::GetGameplayScreen(GetEnv());
        const auto* player = screen ? dynamic_cast<const Player*>(screen->GetPlayer(index)) : nullptr;
        if (player && player->HasActorFlag1()) {
            SetFlag(kFlag_UnscaledTime);
        } else {
            ClearFlag(kFlag_UnscaledTime);
        }
    }
    for (int32 i = 0; i < kSegments; ++i) {
        if (!m_segments[i]) continue;
        const int32 owner = m_segmentCores[i] ? m_segmentCores[i]->GetAttackData().GetPlayerIndex() : -1;
        const bool shown = owner >= 0 && BattleSettings::IsPlayerActive(owner);
        m_segments[i]->GetRenderObject().m_outlineColour = shown ? BattleSettings::GetPlayerColor2(owner) : 0u;
    }
    if (LevelObjectUtil::IsBattleInactive(GetEnv())) {
        DebrisEffect::SpawnBurst(GetEnv(), GetPosition());
        SetFlag(kFlag_DestroyPending);
    }
}

void ZovaHawfelLaser::UpdateState() {
    if (m_kind == kKind_WaistLaser) UpdateWaistLaser();
    const f32 dt = GetDeltaTime();
    m_step = m_dir * (m_speed * dt);
    if (m_step.x != 0.0f || m_step.y != 0.0f || m_step.z != 0.0f) {
        m_hit = Cast(GetPosition(), GetPosition() + m_step,
                     m_kind == kKind_WaistLaser ? kZovaLaserWaistMask : kZovaLaserMask);
    }
    tbVector3 pos = GetPosition();
    const f32 f = m_hit.m_fraction;
    const f32 before = m_length;
    switch (m_state.GetState()) {
        case kState_Extend: {
            if (!m_stopped) pos += m_step * f;
            m_travel += m_step;
            const f32 length = (m_travel - m_tail).Length();
            if (m_stopped) {
                SetPosition(pos);
                FollowCarrier();
                pos = GetPosition();
            }
            // The length is a sum of frame steps, which lands a hair short of a full length
            // it reaches exactly; without the slack the beam would grow a step too far.
            if (length >= kMaxLength - kLengthSlack) {
                m_state.SetState(m_hit.m_hit || m_stopped ? kState_Retract : kState_Travel);
                if (m_readyAnim) m_readyAnim->SetVisible(false);
            } else if (m_hit.m_hit) {
                m_stopped = true;
                SetPosition(pos);
                if (m_depth < kMostBounces) SpawnReflection();
                ShowBlast();
            }
            break;
        }
        case kState_Travel:
            m_tail += m_step;
            pos += m_step * f;
            if (m_hit.m_hit) m_state.SetState(kState_Retract);
            break;
        case kState_Retract:
            FollowCarrier();
            pos = GetPosition();
            m_tail += m_step;
            break;
        default: break;
    }
    SetPosition(pos);
    LayoutSegments();
    if (m_state.GetState() == kState_Retract && !(m_length < before)) SetFlag(kFlag_DestroyPending);
    if (GetCullMode() == kCull_Never && IsFarBeyondView()) SetFlag(kFlag_DestroyPending);
}

bool ZovaHawfelLaser::IsFarBeyondView() const {
    // A beam nothing culls and nothing stops would live for ever: once its head is a whole view
    // beyond the view it has left the fight.
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (!camera) return false;
    tbShape view;
    camera->GetViewBounds(view);
    const tbVector3 p = GetPosition(), lo = view.GetMin(), size = view.GetSize();
    const tbVector3 hi = lo + size;
    return p.x < lo.x - size.x || p.x > hi.x + size.x || p.y < lo.y - size.y || p.y > hi.y + size.y;
}

void ZovaHawfelLaser::LayoutSegments() {
    const tbVector3 head = GetPosition();
    const f32 sx = m_dir.x >= 0.0f ? 1.0f : -1.0f, sy = m_dir.y >= 0.0f ? 1.0f : -1.0f;
    f32 distance = 0.0f;
    tbVector3 spacing;
    if (std::fabs(m_dir.y) > 0.1f) {
        distance = std::fabs(head.y - m_tail.y);
        spacing = (m_kind == kKind_GiantKing && m_dir.x == 0.0f)
                      ? tbVector3(0.0f, kSegmentLength * sy, 0.0f)
                      : tbVector3(kSegmentLength * sx, kSegmentLength * sy, 0.0f);
    } else {
        distance = std::fabs(head.x - m_tail.x);
        spacing = tbVector3(kSegmentLength * sx, 0.0f, 0.0f);
    }
    int32 count = int32(distance / kSegmentLength) + 1;
    if (count > kSegments) count = kSegments;
    m_segmentCount = count;
    m_length = (head - m_tail).Length();
    const int32 lastFrame = int32(distance * 10.0f) % kZovaLaserFrames;
    for (int32 i = 0; i < kSegments; ++i) {
        tbAnimComponent* segment = m_segments[i];
        if (!segment) continue;
        if (i >= count) {
            segment->SetVisible(false);
            continue;
        }
        const tbVector3 at = m_tail + spacing * f32(i);
        segment->SetOffset(tbVector3(at.x - head.x, at.y - head.y,
                                     m_kind == kKind_GiantKing ? kZovaLaserGiantDepth : kZovaLaserSegmentDepth));
        segment->SetFrame(i == count - 1 ? lastFrame : kZovaLaserFullFrame);
        segment->SetVisible(true);
    }
    if (m_blastAnim && m_kind == kKind_GiantKing)
        m_blastAnim->SetOffset(tbVector3(0.0f, 0.0f, kZovaLaserGiantBlastDepth));
}
