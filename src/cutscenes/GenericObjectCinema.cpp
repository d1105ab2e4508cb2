#include "cutscenes/GenericObjectCinema.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "core/tbLogOnce.h"
#include "cutscenes/CinemaCast.h"
#include "effects/DebrisEffect.h"
#include "framework/PaletteManager.h"
#include "framework/gkEnv.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "world/tbEnv.h"
#include "world/tbLevel.h"

namespace {

struct GenericObjectCinemaKindRow {
    const char* bundle;
    /// Null for the walker, which runs on the floor.
    const char* spline;
    f32 splineTime;
    const char* firstMarker;
    int32 firstState;
};

const GenericObjectCinemaKindRow kGenericObjectCinemaKinds[GenericObjectCinema::kKindCount] = {
    {"NPCs/nafonClockwork.anb", nullptr, 0.0f, "nafon_transform", GenericObjectCinema::kState_Run},
    {"enemies/ratEndingDevedid.anb", "rat1", 10.0f, "rat_transform", GenericObjectCinema::kState_Held},
    {"enemies/sineKnifeEndingDevedid.anb", "knife1", 6.0f, "knife_fire", GenericObjectCinema::kState_Sword},
};

constexpr tbVector3 kGenericObjectCinemaSpriteOffset = {0.0f, 0.0f, 3.0f};
/// The walker's body when its bundle has no "world_collision" box.
constexpr tbVector3 kGenericObjectCinemaWalkerHalf = {0.5f, 0.5f, 0.0f};
constexpr uint32 kGenericObjectCinemaWalkerMask = 1;
constexpr int32 kGenericObjectCinemaPassedPalette = 13;
constexpr f32 kGenericObjectCinemaFallBrake = 20.0f;
constexpr f32 kGenericObjectCinemaMaxSpeed = 10.0f;
constexpr f32 kGenericObjectCinemaDeadRatSpeed = 5.16f;
constexpr f32 kGenericObjectCinemaRevivedSpeed = 7.0f;
constexpr f32 kGenericObjectCinemaHoverSpeed = 10.0f;
constexpr f32 kGenericObjectCinemaHoverHeight = 2.0f;
constexpr f32 kGenericObjectCinemaHoverRate = 3.0f;
/// The knife reaches for the blade this far before its firing mark.
constexpr f32 kGenericObjectCinemaBladeReach = 0.3f;
constexpr tbVector3 kGenericObjectCinemaScopeStep = {-0.6f, 1.6f, 0.0f};
constexpr int32 kGenericObjectCinemaSearch = 128;
constexpr int32 kGenericObjectCinemaBladeSearch = 256;
/// The curtain's lightning, its block and its end, in seconds into the state.
constexpr f32 kGenericObjectCinemaCurtainFlashAt = 0.25f, kGenericObjectCinemaCurtainBlockAt = 0.75f;
constexpr f32 kGenericObjectCinemaCurtainTime = 1.0f;
/// The claw winds down, loops and winds up at these seconds, and lets the rat go after the last.
constexpr f32 kGenericObjectCinemaClawDownAt = 0.2f, kGenericObjectCinemaClawLoopAt = 0.4f;
constexpr f32 kGenericObjectCinemaClawUpAt = 0.8f, kGenericObjectCinemaClawTime = 0.85f;
/// The blade is back this long into the cut.
constexpr f32 kGenericObjectCinemaBladeBackAt = 0.5f;
/// The tip turns into a rocket at this second and moves on from this one.
constexpr f32 kGenericObjectCinemaTipTurnAt = 0.2f, kGenericObjectCinemaTipMovesAt = 0.8f;
constexpr f32 kGenericObjectCinemaScopeTime = 0.8f;

const char* const kGenericObjectCinemaCurtain[] = {"curtainBlock", "curtainBlockLightning"};
const char* const kGenericObjectCinemaClaw[] = {"clawWindDown", "clawWindLoop", "clawWindUp", "clawWindUpIdle"};
const char* const kGenericObjectCinemaBlade[] = {"blade", "bladeCut"};

bool s_genericObjectCinemaToldMarker = false;
bool s_genericObjectCinemaToldLeave = false;

}  // namespace

GenericObjectCinema::GenericObjectCinema(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, int32 kind)
    : tbActor(env, spawnPoint), m_kind(kind), m_state(this) {
    SetCullMode(kCull_Never);
    SetPosition(position);
    if (kind < 0 || kind >= kKindCount) {
        Leave("a known kind");
        return;
    }
    const GenericObjectCinemaKindRow& row = kGenericObjectCinemaKinds[kind];
    m_anim = LevelObjectUtil::AddSprite(this, row.bundle, kGenericObjectCinemaSpriteOffset);
    if (m_anim) m_anim->PlaySequence("Default", -1, 1.0f, false);
    AddComponent(&m_state, false);

    if (kind == kKind_Walker) {
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env);
        if (world && m_anim) {
            tbVector3 half;
            m_physics = tbPhysicsUtils::CreateCharacterFromAnimShape(
                world, this,
                tbAnimShapeBodyDef(position, m_anim, "world_collision").Gravity(1.0f).HalfExtentsOut(&half));
            if (!m_physics)
                m_physics = tbPhysicsUtils::CreateCharacterBody(
                    world, this, tbCharacterBodyDef(position, kGenericObjectCinemaWalkerHalf).Gravity(1.0f));
        }
        if (m_physics) {
            m_physics->SetUnitMass();
            m_physics->SetCollisionFilter(0, kGenericObjectCinemaWalkerMask);
            AttachPhysicsComponent(m_physics, true);
        }
    }
    m_target = Marker(row.firstMarker);

    if (row.spline) {
        const tbLevel* level = env ? env->GetLevel() : nullptr;
        const tbSplineFormat* spline = level ? level->FindSpline(row.spline) : nullptr;
        if (!spline) {
            Leave(row.spline);
            return;
        }
        m_spline = new (std::nothrow) tbSplineComponent(this);
        if (m_spline) {
            tbSplineComponent::Params params;
            params.m_spline = spline;
            params.m_startPoint = position;
            params.m_travelTime = row.splineTime;
            params.m_mode = tbSplineComponent::kMode_Stop;
            m_spline->SetParams(params);
            m_spline->SetPaused(true);
            m_spline->SetEndCallback(&GenericObjectCinema::OnPathEnd, this);
            AddComponent(m_spline, true);
        }
    }
    m_state.SetState(row.firstState);
}

GenericObjectCinema::~GenericObjectCinema() { RemoveComponent(&m_state); }

void GenericObjectCinema::Leave(const char* what) {
    tbLogOnce(s_genericObjectCinemaToldLeave,
              "GenericObjectCinema: the level has no %s for a kind %d figure; it goes\n", what, m_kind);
    SetFlag(kFlag_DestroyPending);
}

void GenericObjectCinema::OnPathEnd(bool reachedEnd, void* object) {
    (void)reachedEnd;
    if (auto* self = static_cast<GenericObjectCinema*>(object)) self->m_pathDone = 1;
}

tbVector3 GenericObjectCinema::Marker(const char* name) const {
    bool found = false;
    const tbVector3 at = CinemaCast::GetMarker(LevelObjectUtil::GetGameplayScreen(GetEnv()), name, &found);
    if (!found)
        tbLogOnce(s_genericObjectCinemaToldMarker,
                  "GenericObjectCinema: no marker \"%s\" in the level; it reads zero\n", name);
    return at;
}

tbAnimComponent* GenericObjectCinema::FindProp(int32 limit, const char* const* sequences, int32 count) const {
    tbEnv* env = GetEnv();
    if (!env) return nullptr;
    tbActor* found[kGenericObjectCinemaBladeSearch] = {};
    const uint32 n = env->FindActorsByType(uint32(limit), found, kAnimTileType);
    for (uint32 i = 0; i < n; ++i) {
        tbAnimComponent* anim = CinemaCast::AnimOf(found[i]);
        if (!anim) continue;
        for (int32 s = 0; s < count; ++s) {
            if (anim->IsPlaying(sequences[s])) return anim;
        }
    }
    return nullptr;
}

void GenericObjectCinema::MoveBy(const tbVector3& delta) { SetPosition(GetPosition() + delta); }

f32 GenericObjectCinema::GetSpeed() const { return m_physics ? m_physics->GetVelocity().x : 0.0f; }

void GenericObjectCinema::OnEnterState() {
    m_stepDone = 0;
    switch (m_state.GetState()) {
        case kState_Run: {
            CinemaCast::Play(m_anim, "runLoop", -1);
            f32 speed = kRunSpeed;
            if (GetClock() > kSpeedUpAfter) {
                if (m_serial == 0) speed = kFirstWalkerSpeed;
                if (m_serial == 1) speed = kSecondWalkerSpeed;
            }
            if (m_physics) {
                tbVector3 v = m_physics->GetVelocity();
                v.x = speed;
                m_physics->SetVelocity(v);
                m_physics->m_acceleration.y = kRunGravity;
            }
            break;
        }
        case kState_Fall: CinemaCast::Play(m_anim, "fall", -1); break;
        case kState_Held:
            CinemaCast::Play(m_anim, "held", -1);
            if (m_spline) m_spline->SetPaused(false);
            break;
        case kState_Curtain:
            if (m_spline) m_spline->SetPaused(true);
            m_prop = FindProp(kGenericObjectCinemaSearch, kGenericObjectCinemaCurtain, 2);
            break;
        case kState_DeadRat:
            CinemaCast::LoadBundle(m_anim, "enemies/windupRat.anb");
            CinemaCast::Play(m_anim, "dead", -1);
            m_target = Marker("rat_screw");
            break;
        case kState_Claw:
            m_clawTurned = 0;
            m_prop = FindProp(kGenericObjectCinemaSearch, kGenericObjectCinemaClaw, 4);
            break;
        case kState_Revive: CinemaCast::Play(m_anim, "revive", 1, 1.0f, true); break;
        case kState_Sword:
            CinemaCast::Play(m_anim, "sword", 1, 1.0f, true);
            m_target = Marker("knife_fire");
            if (m_spline) m_spline->SetPaused(false);
            m_prop = nullptr;
            break;
        case kState_Cut:
            CinemaCast::Play(m_anim, "bottomCut", 1);
            m_target = Marker("knife_tip");
            break;
        case kState_TipTurn:
            m_target = Marker("knife_tipturn");
            if (m_spline) m_spline->SetPaused(true);
            break;
        case kState_RocketTurn:
            CinemaCast::Play(m_anim, "tipRocket1Turn", 1);
            m_target = Marker("knife_tip2intro");
            break;
        case kState_RocketIntro:
            CinemaCast::Play(m_anim, "tipRocket2Intro", 1);
            m_target = Marker("knife_tip2");
            break;
        case kState_Rocket:
            CinemaCast::Play(m_anim, "tipRocket2", -1);
            m_target = Marker("knife_scope");
            break;
        case kState_Scope:
            CinemaCast::Play(m_anim, "tipRocket2Scope", 1);
            if (m_spline) m_spline->SetPaused(true);
            break;
        default: break;
    }
}

void GenericObjectCinema::UpdateState() {
    const f32 dt = GetDeltaTime();
    const f32 t = m_state.GetTimeInState();
    switch (m_state.GetState()) {
        case kState_Run: UpdateRun(); break;
        case kState_Fall: UpdateFall(dt); break;
        case kState_Held:
            if (m_pathDone) m_state.SetState(kState_Curtain);
            break;
        case kState_Curtain: UpdateCurtain(t); break;
        case kState_DeadRat:
            MoveBy(tbVector3(dt * kGenericObjectCinemaDeadRatSpeed, 0.0f, 0.0f));
            if (Passed()) m_state.SetState(kState_Claw);
            break;
        case kState_Claw: UpdateClaw(t); break;
        case kState_Revive:
            if (CinemaCast::HasRunOut(m_anim)) CinemaCast::Play(m_anim, "idle", -1);
            if (m_anim && m_anim->IsPlaying("idle"))
                MoveBy(tbVector3(dt * kGenericObjectCinemaRevivedSpeed, 0.0f, 0.0f));
            break;
        case kState_Sword:
            if (!m_prop && GetPosition().x > m_target.x - kGenericObjectCinemaBladeReach) {
                m_prop = FindProp(kGenericObjectCinemaBladeSearch, kGenericObjectCinemaBlade, 2);
                if (m_prop) CinemaCast::Play(m_prop, "bladeCut", -1);
            }
            if (Passed()) m_state.SetState(kState_Cut);
            break;
        case kState_Cut: UpdateCut(); break;
        case kState_TipTurn:
            if (m_state.PassedTime(kGenericObjectCinemaTipTurnAt)) CinemaCast::Play(m_anim, "tipRocket1", -1);
            if (t > kGenericObjectCinemaTipMovesAt && m_spline) m_spline->SetPaused(false);
            if (Passed()) m_state.SetState(kState_RocketTurn);
            break;
        case kState_RocketTurn:
            if (CinemaCast::HasRunOut(m_anim)) CinemaCast::Play(m_anim, "tipRocket1Turned", -1);
            if (Passed()) m_state.SetState(kState_RocketIntro);
            break;
        case kState_RocketIntro:
            if (CinemaCast::HasRunOut(m_anim)) m_state.SetState(kState_Rocket);
            break;
        case kState_Rocket:
            if (Passed()) m_state.SetState(kState_Scope);
            break;
        case kState_Scope: UpdateScope(); break;
        case kState_Hover: UpdateHover(dt, t); break;
        default: break;
    }
}

// Past its marker the runner wears the passed palette; off the ground it falls.
void GenericObjectCinema::UpdateRun() {
    if (Passed() && m_anim && PaletteManager::Exists())
        m_anim->GetRenderObject().m_palette =
            PaletteManager::GetInstance()->GetPalette(kGenericObjectCinemaPassedPalette, true);
    if (m_physics && !m_physics->IsOnGround()) m_state.SetState(kState_Fall);
}

void GenericObjectCinema::UpdateFall(f32 dt) {
    if (!m_physics) return;
    tbVector3 v = m_physics->GetVelocity();
    v.x -= dt * kGenericObjectCinemaFallBrake;
    v.x = v.x < 0.0f ? 0.0f : (v.x > kGenericObjectCinemaMaxSpeed ? kGenericObjectCinemaMaxSpeed : v.x);
    m_physics->SetVelocity(v);
    if (m_physics->IsOnGround()) m_state.SetState(kState_Run);
}

void GenericObjectCinema::UpdateCurtain(f32 t) {
    if (!m_prop) {
        Leave("curtain");
        return;
    }
    if (m_state.PassedTime(kGenericObjectCinemaCurtainFlashAt)) CinemaCast::Play(m_prop, "curtainBlockLightning", -1);
    if (m_state.PassedTime(kGenericObjectCinemaCurtainBlockAt)) CinemaCast::Play(m_prop, "curtainBlock", -1);
    if (t > kGenericObjectCinemaCurtainTime) m_state.SetState(kState_DeadRat);
}

void GenericObjectCinema::UpdateClaw(f32 t) {
    if (!m_prop) {
        Leave("claw");
        return;
    }
    if (m_state.PassedTime(kGenericObjectCinemaClawDownAt)) {
        CinemaCast::Play(m_prop, "clawWindDown", 1, 1.0f, true);
        m_clawTurned = 1;
    }
    if (m_state.PassedTime(kGenericObjectCinemaClawLoopAt)) CinemaCast::Play(m_prop, "clawWindLoop", -1);
    if (m_state.PassedTime(kGenericObjectCinemaClawUpAt)) CinemaCast::Play(m_prop, "clawWindUp", 1, 1.0f, true);
    if (t > kGenericObjectCinemaClawTime) m_state.SetState(kState_Revive);
}

// The knife tips over once its cut has played out.
void GenericObjectCinema::UpdateCut() {
    if (!m_stepDone && CinemaCast::HasRunOut(m_anim) && !(m_anim && m_anim->IsPlaying("tip"))) {
        m_stepDone = 1;
        CinemaCast::Play(m_anim, "tip", -1);
        DebrisEffect::SpawnKnifeBottom(GetEnv(), GetPosition());
    }
    if (m_state.PassedTime(kGenericObjectCinemaBladeBackAt)) {
        m_prop = FindProp(kGenericObjectCinemaBladeSearch, kGenericObjectCinemaBlade, 2);
        if (m_prop) CinemaCast::Play(m_prop, "blade", -1);
    }
    if (Passed()) m_state.SetState(kState_TipTurn);
}

// Once the scope has played out the knife takes its hovering look, resting where it now is.
void GenericObjectCinema::UpdateScope() {
    if (!m_stepDone && CinemaCast::HasRunOut(m_anim)) {
        m_stepDone = 1;
        MoveBy(kGenericObjectCinemaScopeStep);
        m_rest = GetPosition();
        CinemaCast::LoadBundle(m_anim, "enemies/sineKnife.anb");
        CinemaCast::Play(m_anim, "idle", -1);
    }
    if (m_state.PassedTime(kGenericObjectCinemaScopeTime)) m_state.SetState(kState_Hover);
}

void GenericObjectCinema::UpdateHover(f32 dt, f32 t) {
    tbVector3 at = GetPosition();
    at.x += dt * kGenericObjectCinemaHoverSpeed;
    at.y = m_rest.y + kGenericObjectCinemaHoverHeight * std::sin(kGenericObjectCinemaHoverRate * t);
    at.z = 0.0f;
    SetPosition(at);
    CinemaCast::Play(m_anim, m_rest.y >= at.y ? "idle" : "idleThrustersOff", -1);
}
