#include "cutscenes/CinemaEventBattleOutro17.h"

#include <cmath>
#include <new>

#include "anim/tbAnimComponent.h"
#include "anim/tbParticleEffectComponent.h"
#include "anim/tbSplineComponent.h"
#include "core/tbAssert.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "effects/ParticlePresets.h"
#include "effects/SpakEffect.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "player/PlayerMovement.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbGameCamera.h"

namespace {

constexpr CinemaEventBattle::JumpHold kOutro17Jumps[] = {
    {2.35f, 1.0f / 3.0f}, {4.5f, 7.0f / 60.0f}, {6.35f, 5.0f / 60.0f}, {8.3f, 0.2f}};
constexpr uint32 kOutro17FollowAll = 15;
constexpr const char* kOutro17Bundle = "battle/btDarkRirir.anb";
constexpr f32 kOutro17GrindSpeed = 13.0f;
constexpr f32 kOutro17RailJump = 25.0f;
constexpr tbVector3 kOutro17SparkAt = {1.6f, 0.0f, 0.0f};
constexpr f32 kOutro17StarWidth = 4.8f;
/// Mint green (red in the lowest byte).
constexpr uint32 kOutro17StarColour = 0xFF9CF858u;
constexpr tbVector3 kOutro17StarsAt = {0.0f, -0.1f, 3.0f};
constexpr tbVector3 kOutro17SparklesAt = {0.0f, -0.5f, -2.0f};
constexpr f32 kOutro17Lift = 2.4f;

void Outro17Depth(tbAnimComponent* anim, f32 z) {
    if (anim) anim->GetRenderObject().m_depthOffset = z;
}

}  // namespace

CinemaEventBattleOutro17::CinemaEventBattleOutro17(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro17::~CinemaEventBattleOutro17() = default;

void CinemaEventBattleOutro17::OnEnterState() {
    Player* fighter = GetFighter();
    tbAnimComponent* anim = AnimOf(fighter);
    switch (State()) {
        case 0:
            EnterPoseState(fighter);
            if (anim) anim->PlaySequence("railGrind", kEndless);
            if (fighter) {
                PlayerMovement move = fighter->GetMovement();
                move.airJumps = 0.0f;
                move.jumpSpeed = kOutro17RailJump;
                fighter->SetMovement(move);
                if (tbPhysicsComponentBox2D* body = fighter->GetBody()) body->AddMovementY(-1.0f);
            }
            SetRunSpeed(fighter, kOutro17GrindSpeed);
            m_speed.Start(40, 32.0f / 60.0f);
            m_speedFrom = 25.0f;
            m_speedTo = 9.0f;
            m_speedDelay = 38.0f / 60.0f;
            break;
        case 1:
            RequestFighterState(fighter, kFighterIdleState);
            if (anim) anim->PlaySequence("railGrind", kEndless);
            m_jumpTimer = 0.0f;
            Press(fighter, kButton_Right, true);
            break;
        case 3: {
            m_jumpTimer = 0.0f;
            if (!fighter) break;
            Outro17Depth(anim, 1.0f);
            if (tbPhysicsComponentBox2D* body = fighter->GetBody()) {
                tbVector3 move = body->GetMovement();
                move.y = 0.0f;
                body->SetMovement(move);
                tbPhysicsUtils::SetBodyVelocity(body, tbVector3(tbPhysicsUtils::GetBodyVelocity(body).x, 0.0f, 0.0f));
            }
            m_liftStart = fighter->GetPosition();
            m_liftEnd = m_liftStart + tbVector3(0.0f, kOutro17Lift, 0.0f);
            m_lift.Start(40, 2.0f);
            if (!m_overlay) {
                m_overlay = new (std::nothrow) tbAnimComponent(&passWorld);
                if (m_overlay) {
                    CinemaCast::LoadBundle(m_overlay, kOutro17Bundle,
                                           anim ? anim->GetRenderObject().m_palette : nullptr);
                    m_overlay->SetFollowTarget(&fighter->GetTransform(), kOutro17FollowAll);
                    m_overlay->SetOffset(tbVector3(0.0f, anim ? anim->GetOffset().y : 0.0f, 0.0f));
                    m_overlay->SetVisible(false);
                    fighter->AddComponent(m_overlay, true);
                }
            }
            Shake(2.5f, 0.4f);
            for (tbParticleEffectComponent*& stars : m_stars) {
                if (stars) continue;
                stars = ParticlePresets::StarStream(m_env, kOutro17StarWidth, kOutro17StarColour);
                if (!stars) continue;
                ParticlePresets::SetEmitVector(stars, tbVector3(0.0f, 25.0f + 15.0f * tbRandom::UnitF(), 0.0f));
                stars->SetEmitting(false);
                stars->SetPosition(fighter->GetPosition() + kOutro17StarsAt);
                fighter->AddComponent(stars, true);
            }
            break;
        }
        default: break;
    }
}

void CinemaEventBattleOutro17::UpdateGrind(Player* fighter) {
    tbAnimComponent* anim = AnimOf(fighter);
    tbPhysicsComponentBox2D* body = fighter ? fighter->GetBody() : nullptr;
    const f32 t = T();
    const f32 dt = Dt();
    for (const JumpHold& pair : kOutro17Jumps) {
        if (At(pair.at)) ++m_jumps;
    }
    UpdateJumpHolds(fighter, kOutro17Jumps, int32(TB_ARRAY_SIZE(kOutro17Jumps)), &m_jumpTimer);
    const bool onGround = body && body->IsOnGround();
    if (t < 9.0f && fighter && anim) {
        if (onGround) {
            if (m_speedDelay > 0.0f)
                m_speedDelay -= dt;
            else
                m_speed.Update(dt);
            if (At(1.3f)) {
                m_speed.Start(40, 0.2f);
                m_speedFrom = 9.0f;
                m_speedTo = 13.0f;
                m_speedDelay = 8.0f / 60.0f;
            }
            SetRunSpeed(fighter, m_speedFrom + (m_speedTo - m_speedFrom) * m_speed.m_value);
            Outro17Depth(anim, -0.75f);
            const tbVector3 spark =
                fighter->GetPosition() + anim->GetOffset() + fighter->ApplyFacingToVector(kOutro17SparkAt);
            const f32 direction = fighter->IsFacingRight() ? -1.0f : 1.0f;
            if (m_wasOnGround) {
                m_sparkTimer -= dt;
                if (m_sparkTimer <= 0.0f) {
                    AddEffect(new (std::nothrow) SpakEffect(m_env, spark, direction, 0, 0.0f));
                    m_sparkTimer = 0.1f;
                }
            } else {
                AddEffect(new (std::nothrow) SpakEffect(m_env, spark, direction, 1, 0.0f));
                anim->PlaySequence("railGrind", kEndless);
                m_sparkTimer = m_speed.IsDone() ? 0.1f : 0.05f;
            }
        } else {
            if (m_jumps == 1 || m_jumps == 2)
                anim->PlaySequence("railGrindTrick1", kEndless);
            else if (m_jumps == 4)
                anim->PlaySequence("railGrindTrick2", kEndless);
            m_sparkTimer = 0.0f;
            Outro17Depth(anim, 1.0f);
        }
    }
    if (t >= 9.0f && onGround && anim) anim->PlaySequence("runLoop", kEndless);
    if (At(9.0f)) {
        if (tbSplineComponent* dolly = GetDolly()) dolly->SetSpeedOverride(0.8f);
        SetRunSpeed(fighter, 8.9f);
        Outro17Depth(anim, 1.0f);
    }
    m_wasOnGround = onGround;
    if (ArriveAt(fighter, "player_end", true)) Request(2);
}

void CinemaEventBattleOutro17::UpdateTransform(Player* fighter) {
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 t = T();
    if (!fighter) return;
    if (At(7.5f)) {
        for (tbParticleEffectComponent* stars : m_stars) {
            if (stars) stars->SetEmitting(true);
        }
        DebrisEffect::SpawnDissipate(m_env, fighter->GetPosition());
    }
    if (At(10.5f)) {
        for (tbParticleEffectComponent*& stars : m_stars) {
            if (!stars) continue;
            fighter->RemoveComponent(stars);
            delete stars;
            stars = nullptr;
        }
        Request(4);
    }
    if (At(5.0f))
        Shake(1.5f, 5.0f);
    else if (At(7.2f))
        Shake(2.5f, 5.0f);
    tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
    if (At(10.0f)) {
        if (camera) camera->ClearShakes();
        Shake(14.0f, 0.5f);
        if (m_overlay) m_overlay->PlaySequence("transformFireOutro", kOnce);
        auto* flame =
            new (std::nothrow) AnimEffect(m_env, fighter->GetPosition() + (anim ? anim->GetOffset() : tbVector3()),
                                          kOutro17Bundle, "teleportFlame", 0, fighter->IsFacingLeft());
        if (flame && flame->GetAnim()) {
            if (anim) flame->GetAnim()->GetRenderObject().m_palette = anim->GetRenderObject().m_palette;
            flame->GetAnim()->GetRenderObject().m_depthOffset = -1.0f;
        }
        AddEffect(flame);
        if (anim) anim->SetVisible(false);
    } else if (At(7.0f)) {
        if (camera) camera->ClearShakes();
        Shake(9.5f, 0.2f);
        if (m_overlay) {
            m_overlay->SetVisible(true);
            m_overlay->PlaySequence("transformFireIntro", kOnce);
        }
    } else if (t > 7.0f && m_overlay && NoLoopsLeft(m_overlay)) {
        if (m_overlay->IsPlaying("transformFireIntro")) {
            m_overlay->PlaySequence("transformFire", kEndless);
        } else if (m_overlay->IsPlaying("transformFireOutro") && m_overlay->IsVisible()) {
            m_overlay->SetVisible(false);
            if (!m_sparkles) {
                m_sparkles = ParticlePresets::SparkleStream(m_env, 1.6f, 1.6f);
                if (m_sparkles) {
                    m_sparkles->SetOffset(kOutro17SparklesAt);
                    m_sparkles->SetFollowTarget(&fighter->GetTransform(), kOutro17FollowAll);
                    m_sparkles->SetEmitting(true);
                    fighter->AddComponent(m_sparkles, true);
                }
            }
        }
    }
    m_lift.Update(Dt());
    tbVector3 at = m_liftStart + (m_liftEnd - m_liftStart) * m_lift.m_value;
    if (m_lift.IsDone()) at.y += 0.4f * std::sin(1.5f * m_jumpTimer);
    if (!m_overlay || !m_overlay->IsVisible()) m_jumpTimer += Dt();
    fighter->SetPosition(at);
}

void CinemaEventBattleOutro17::UpdateState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0: Request(1); break;
        case 1: UpdateGrind(fighter); break;
        case 2:
            if (At(2.0f)) {
                EnterPoseState(fighter);
                if (tbAnimComponent* anim = AnimOf(fighter)) anim->PlaySequence("teleport", kEndless);
            }
            if (T() >= 8.5f) Request(3);
            break;
        case 3: UpdateTransform(fighter); break;
        default: break;
    }
}
