#include "npc/PetNPC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "enemies/MimicBall.h"
#include "framework/FairyObjectLists.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveManager.h"
#include "framework/gkEnvPlayer.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "pickups/RirozudoPickup.h"
#include "sound/tbSoundEvent.h"
#include "sound/tbSoundHandle.h"
#include "sound/tbSoundManager.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr f32 kPetDepth = 1.75f;
constexpr int32 kPetCull = 2;
constexpr f32 kPetWalkHomeSpeed = 3.0f, kPetHomeReach = 0.4f;
constexpr f32 kPetJumpDefault = 4.8f, kPetLandingLift = 0.1f, kPetMinUpExtra = 10.0f;
constexpr f32 kPetWallBehind = 1.6f, kPetWallBeyond = 0.8f;
constexpr f32 kPetGemHeight = 0.8f;
constexpr f32 kPetBelowViewMargin = 2.0f;
constexpr f32 kPetKickHeight = 1.28f, kPetThrowUpAfter = 0.3f;
constexpr f32 kPetChewReach = 0.8f, kPetChewedDepth = 1.96f, kPetBallDepth = 1.64f;
constexpr f32 kPetChewSeconds = 9.0f, kPetJuggleGiveUp = 3.0f;
constexpr f32 kPetThrowGravity = -64.0f, kPetThrowMinUp = 22.0f;
constexpr f32 kPetBallAbove = 0.8f;
constexpr int32 kPetTowerHubState = 117;

enum PetSound : int32 {
    kPetSound_Bite = 148,
    kPetSound_LookDown = 276,
    kPetSound_Excited = 277,
    kPetSound_Kick = 376,
    kPetSound_Yip = 774,
};

}  // namespace

PetNPC::PetNPC(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position, const tbVector3& scale,
               int32 spawnValue)
    : NPCEntity(env, spawnPoint, position, scale, spawnValue), m_state(this) {
    AddComponent(&m_state, false);
    m_state.ForceState(kState_Sleeping);
    m_home = position;
    SetCullMode(kPetCull);
    m_body = dynamic_cast<tbPhysicsCharacterBox2D*>(AttachShapeBody(0, kBodyMask));
    AddComponent(&m_sound, false);
    m_soundAdded = true;
    tbAnimComponent* anim = GetAnim();
    if (anim) {
        tbVector3 offset = anim->GetOffset();
        offset.z = kPetDepth;
        anim->SetOffset(offset);
        GetNPCComponent().m_promptHeight = offset.y;
    }
    m_gemsLeft = (g_saveSlot.uTowerFlags & kGemsPaid) ? 0u : kGems;
    FairyObjectLists::s_fairyPet.Set(this);
}

PetNPC::~PetNPC() {
    if (FairyObjectLists::s_fairyPet.Get() == this) FairyObjectLists::s_fairyPet.Set(nullptr);
    m_ball.Set(nullptr);
    if (m_soundAdded) RemoveComponent(&m_sound);
    RemoveComponent(&m_state);
}

void PetNPC::Update(float dt) {
    SetTypeKey(kTypeKey);
    NPCEntity::Update(dt);
}

bool PetNPC::IsNamed(const char* name) const { return name && std::strcmp(name, "mimc") == 0; }

MimicBall* PetNPC::GetBall() const { return static_cast<MimicBall*>(m_ball.Get()); }

bool PetNPC::OnGround() const { return m_body && m_body->IsOnGround(); }

tbVector3 PetNPC::Facing(const tbVector3& v) const { return IsFacingLeft() ? tbVector3(-v.x, v.y, v.z) : v; }

void PetNPC::SetVelocityX(f32 x) {
    if (!m_body) return;
    tbVector3 v = m_body->GetVelocity();
    v.x = x;
    m_body->SetVelocity(v);
}

void PetNPC::Sound(int32 event, f32 volume, int32 parameter, f32 value) {
    if (tbSoundManager::GetInstance().GetSceneCount() <= 0) return;
    tbSoundHandle handle;
    m_sound.Play(handle, event, 0);
    if (!handle.IsEmpty()) {
        if (volume != 1.0f) handle->SetVolume(volume);
        if (parameter >= 0) handle->SetParameterValue(parameter, value);
    }
    handle.Release();
}

void PetNPC::PickPlayMode() {
    m_playModeTimer = 4.0f + 8.0f * tbRandom::UnitF();
    const uint32 r = tbRandom::Next();
    m_playMode = m_modesUsed[kPlay_Nothing] ? 1 + int32(r % 4u) : int32(r % 5u);
    m_modesUsed[m_playMode] = true;
}

bool PetNPC::FindBall() {
    if (!m_ball.Get() && GetEnv()) {
        tbActor* found[kBallSearchMax];
        const uint32 count = GetEnv()->FindActorsByType(kBallSearchMax, found, MimicBall::kTypeKey);
        const tbVector3 at = GetPosition();
        for (uint32 i = 0; i < count; ++i) {
            auto* ball = dynamic_cast<MimicBall*>(found[i]);
            if (!ball) continue;
            const tbVector3 d = ball->GetPosition() - at;
            if (std::fabs(d.x) < kBallSight && std::fabs(d.y) < kBallSight) {
                m_ball.Set(ball);
                break;
            }
        }
    }
    return m_ball.Get() != nullptr;
}

bool PetNPC::IsFacingBall() const {
    const tbActor* ball = m_ball.Get();
    return ball && IsFacingActor(*ball);
}

bool PetNPC::IsBallWithin(f32 a, f32 b) const {
    const tbActor* ball = m_ball.Get();
    if (!ball) return false;
    const tbVector3 d = ball->GetPosition() - GetPosition();
    return std::fabs(d.x) < a && std::fabs(d.y) < b;
}

void PetNPC::FaceBall() {
    if (const tbActor* ball = m_ball.Get()) FaceActor(*ball);
}

void PetNPC::Kick(const tbVector3& velocity) {
    MimicBall* ball = GetBall();
    if (!ball) return;
    ball->Kick(velocity);
    Sound(kPetSound_Kick, 0.8f);
}

tbVector3 PetNPC::CastGroundAhead(f32 depth, f32 ahead, bool facingLeft) const {
    tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
    if (!world || !m_body) return tbVector3();
    // Straight down at the point ahead: a slanted ray from above the pet would strike the
    // ground it stands on before it ever reached a gap.
    const tbVector3 at = GetPosition();
    const f32 x = at.x + (facingLeft ? -ahead : ahead);
    const tbRayCastResult hit =
        world->RayCast(tbVector3(x, at.y + kCastHeight, at.z), tbVector3(x, at.y - depth, at.z), m_body->GetMaskBits());
    return hit.m_hit ? hit.m_point : tbVector3();
}

tbVector3 PetNPC::JumpVelocity(uint32 kind, uint32 second, f32 u, f32 v) {
    switch (kind % 4u) {
        case 0: return tbVector3(8.0f + f32(second % 6u), 20.0f + 8.0f * v, 0.0f);
        case 1: return tbVector3(15.0f + 5.0f * u, 10.0f + 5.0f * v, 0.0f);
        case 2: return tbVector3(6.0f + 4.0f * u, 9.0f + 5.0f * v, 0.0f);
        default: return tbVector3(16.0f + 4.0f * u, 16.0f + 4.0f * v, 0.0f);
    }
}

void PetNPC::PlanJump() {
    if (!m_body) return;
    const bool left = IsFacingLeft();
    const f32 side = left ? -1.0f : 1.0f;
    int32 gap = 0;
    for (int32 k = 1; k <= kGapSteps && gap == 0; ++k) {
        if (CastGroundAhead(kGroundCastDepth, kStepAhead * f32(k), left) == tbVector3()) gap = k;
    }
    if (gap == 0) return;
    const tbVector3 at = GetPosition();
    tbVector3 target = at + tbVector3(side * kPetJumpDefault, kPetJumpDefault, 0.0f);
    bool landing = false;
    for (int32 j = gap + 1; j <= gap + kLandingSteps && !landing; ++j) {
        const tbVector3 hit = CastGroundAhead(kGroundCastDepth, kStepAhead * f32(j), left);
        if (hit == tbVector3()) continue;
        target = hit + tbVector3(0.0f, m_body->GetHalfExtents().y, 0.0f);
        landing = true;
    }
    if (landing) {
        tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(GetEnv());
        const tbVector3 from(target.x - side * kPetWallBehind, target.y, target.z);
        const tbVector3 to(target.x + side * kPetWallBeyond, target.y, target.z);
        if (world && world->RayCast(from, to, m_body->GetMaskBits()).m_hit) {
            FlipFacing();
            SetVelocityX(-m_body->GetVelocity().x);
            return;
        }
    }
    const f32 gravity = m_body->m_acceleration.y;
    tbVector3 v = tbPhysicsUtils::ComputeLaunchVelocity(at, target + tbVector3(0.0f, kPetLandingLift, 0.0f), gravity,
                                                        m_body->GetVelocity().y + kPetMinUpExtra, true);
    v.y = std::min(v.y, kMaxJumpUp);
    m_body->SetVelocity(v);
}

void PetNPC::EnterJump() {
    FaceBall();
    Sound(kPetSound_Kick);
    if (tbRandom::Next() % 9u == 0) Sound(kPetSound_Yip, tbGameFlow::GetState() == kPetTowerHubState ? 0.4f : 1.0f);
    const uint32 kind = tbRandom::Next() % 4u;
    const uint32 second = tbRandom::Next();
    const f32 u = tbRandom::UnitF();
    const f32 v = tbRandom::UnitF();
    const tbVector3 jump = Facing(JumpVelocity(kind, second, u, v));
    if (m_gemsLeft > 0) {
        g_saveSlot.uTowerFlags |= kGemsPaid;
        const uint32 n = m_gemsLeft > 3 ? m_gemsLeft / 4 : m_gemsLeft;
        m_gemsLeft -= n;
        if (GetEnv())
            RirozudoPickup::DropMoney(GetEnv(), GemDropDef(GetPosition() + tbVector3(0.0f, kPetGemHeight, 0.0f), n)
                                                    .Side(IsFacingLeft() ? -1.0f : 1.0f));
    }
    PlaySequence("jumpRise", -1);
    if (m_body) m_body->SetVelocity(jump);
    PlanJump();
}

void PetNPC::OnEnterState() {
    NPCComponent& component = GetNPCComponent();
    component.m_interactEnabled = false;
    switch (m_state.GetState()) {
        case kState_Sleeping:
            PlaySequence("sleeping", -1);
            component.m_interactEnabled = true;
            SetVelocityX(0.0f);
            break;
        case kState_Excited:
            PlaySequence("excited", -1);
            m_timer = tbRandom::Range(0.5f, 1.2f);
            m_playMode = kPlay_Nothing;
            m_playModeTimer = tbRandom::Range(4.0f, 12.0f);
            SetVelocityX(0.0f);
            Sound(kPetSound_Yip);
            break;
        case kState_LookDown:
            PlaySequence("lookDown", -1);
            m_timer = tbRandom::Range(0.5f, 1.2f);
            SetVelocityX(0.0f);
            Sound(kPetSound_LookDown, 1.0f, 1, 0.1f);
            break;
        case kState_WalkHome:
            PlaySequence("walkSad", -1);
            FaceTowardX(m_home.x);
            SetVelocityX(IsFacingLeft() ? -kPetWalkHomeSpeed : kPetWalkHomeSpeed);
            break;
        case kState_Jump: EnterJump(); break;
        case kState_Landed:
            PlaySequence("jumpRise", -1);
            m_timer = tbRandom::Range(0.01f, 0.08f);
            break;
        case kState_Chewing:
            m_timer = tbRandom::Range(1.0f, 3.0f);
            PlaySequence("chewIdle", -1);
            if (MimicBall* ball = GetBall()) {
                const tbVector3 at = ball->GetPosition();
                ball->SetPosition(
                    tbVector3(GetPosition().x + (IsFacingLeft() ? -kPetChewReach : kPetChewReach), at.y, at.z));
                if (tbAnimComponent* sprite = ball->GetSprite())
                    sprite->SetOffset(tbVector3(0.0f, 0.0f, kPetChewedDepth));
            }
            break;
        case kState_BallExcited:
            PlaySequence("excited", -1);
            FaceBall();
            Sound(kPetSound_Excited);
            m_timer = 10.0f;
            break;
        case kState_ThrowUp:
            PlaySequence("playIntro", 1);
            if (MimicBall* ball = GetBall()) {
                const tbVector3 to = GetPosition() + tbVector3(0.0f, kPetBallAbove, 0.0f);
                ball->Kick(tbPhysicsUtils::ComputeLaunchVelocity(ball->GetPosition(), to, kPetThrowGravity,
                                                                 kPetThrowMinUp, true));
                Sound(kPetSound_Kick, 0.8f);
            }
            break;
        case kState_Juggling:
            PlaySequence("play", -1);
            m_timer = tbRandom::Range(5.0f, 12.0f);
            break;
        case kState_FinalThrow: PlaySequence("playOutro", 1); break;
        case kState_Nudge: PlaySequence("nudge", 1); break;
        default: break;
    }
}

void PetNPC::OnExitState() {
    MimicBall* ball = GetBall();
    if (!ball) return;
    if (m_state.GetState() == kState_Chewing) {
        if (tbAnimComponent* sprite = ball->GetSprite()) sprite->SetOffset(tbVector3(0.0f, 0.0f, kPetBallDepth));
    } else if (m_state.GetState() == kState_BallExcited) {
        ball->m_fetched = false;
    }
}

void PetNPC::UpdateJump() {
    if (!m_body) return;
    tbAnimComponent* anim = GetAnim();
    if (m_state.GetUpdateCount() == 1 && m_body->IsTouchingAnyWall()) {
        m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, tbRandom::Range(28.0f, 37.0f), 0.0f));
        PlanJump();
    }
    if (IsPlaying("jumpRise")) {
        if (m_body->GetVelocity().y <= 1.0f) {
            PlaySequence("jumpFall", -1);
        } else if (m_body->IsTouchingCeiling()) {
            PlaySequence("jumpFall", -1);
            if (m_body->GetVelocity().y > 0.0f) m_body->SetVelocity(tbVector3(m_body->GetVelocity().x, 0.0f, 0.0f));
        }
    }
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    if (camera && camera->IsBelowView(GetPosition().y, kPetBelowViewMargin, 1.0f, false)) {
        Destroy();
        return;
    }
    // Still standing where it took off: the contact is the ground it leaves, not a landing.
    if (!OnGround() || m_body->GetVelocity().y > 0.0f) return;
    SetVelocityX(0.0f);
    if (IsPlaying("jumpLand")) {
        if (anim && anim->GetLoopsRemaining() == 0)
            m_state.SetState(m_state.GetPreviousState() == kState_WalkHome ? kState_WalkHome : kState_Landed, true);
    } else {
        PlaySequence("jumpLand", 1);
    }
}

void PetNPC::UpdateLanded() {
    MimicBall* ball = GetBall();
    switch (m_playMode) {
        case kPlay_Nudge:
            FaceBall();
            if (IsBallWithin(1.12f, 1.6f)) m_state.SetState(kState_Nudge);
            break;
        case kPlay_NudgeToPlayer: {
            gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayerX(GetPosition().x);
            tbActor* player = nearest ? nearest->GetActor() : nullptr;
            if (player) {
                FaceActor(*player);
                if (IsFacingActor(*player) && IsBallWithin(1.12f, 1.6f)) m_state.SetState(kState_Nudge);
            }
            break;
        }
        case kPlay_Fetch: {
            FaceBall();
            gkEnvPlayer* nearest = PlayerUtil::GetNearestActivePlayerX(GetPosition().x);
            tbActor* player = nearest ? nearest->GetActor() : nullptr;
            if (player && ball && player->IsFacingX(ball->GetPosition().x) && player->IsFacingLeft() != IsFacingLeft())
                m_state.SetState(kState_BallExcited);
            break;
        }
        case kPlay_Chew:
            FaceBall();
            if (IsBallWithin(kPetChewReach, 1.6f)) m_state.SetState(kState_Chewing);
            break;
        default: break;
    }
    if (m_state.GetTimeInState() > m_timer) m_state.SetState(kState_Jump);
}

void PetNPC::UpdateBallPlay(int32 state, f32 dt) {
    MimicBall* ball = GetBall();
    tbAnimComponent* anim = GetAnim();
    const bool sequenceDone = !anim || anim->GetLoopsRemaining() == 0;
    const f32 time = m_state.GetTimeInState();
    const f32 petY = GetPosition().y;
    switch (state) {
        case kState_Chewing:
            m_timer -= dt;
            if (m_timer <= 0.0f) {
                m_timer = tbRandom::Range(1.0f, 3.0f);
                if (IsPlaying("chewIdle")) {
                    PlaySequence("chewBite", -1);
                    Sound(kPetSound_Bite, 0.5f);
                } else {
                    PlaySequence("chewIdle", -1);
                }
            }
            FaceBall();
            if (!ball || ball->m_holdOff > 0 || time > kPetChewSeconds || !IsBallWithin(1.2f, kBallSight)) {
                PickPlayMode();
                m_state.SetState(kState_Landed);
            }
            break;
        case kState_BallExcited:
            if (ball) ball->m_fetched = true;
            FaceBall();
            if (IsBallWithin(0.96f, 0.8f)) m_state.SetState(kState_ThrowUp);
            if (!ball || time > m_timer) {
                PickPlayMode();
                m_state.SetState(kState_Landed);
            }
            break;
        case kState_ThrowUp:
            if (!ball || ball->m_holdOff > 0) {
                m_state.SetState(kState_FinalThrow);
                break;
            }
            if (time > kPetThrowUpAfter && ball->GetPosition().y < petY + kPetKickHeight)
                Kick(tbVector3(0.0f, tbRandom::Range(3.0f, 16.0f), 0.0f));
            if (sequenceDone) m_state.SetState(kState_Juggling);
            break;
        case kState_Juggling: {
            if (!ball || ball->m_holdOff > 0) {
                if (time > kPetJuggleGiveUp) PickPlayMode();
                m_state.SetState(kState_FinalThrow);
                break;
            }
            bool kicked = false;
            if (ball->GetPosition().y < petY + kPetKickHeight) {
                Kick(tbVector3(0.0f, tbRandom::Range(3.0f, 16.0f), 0.0f));
                kicked = true;
            }
            m_timer -= dt;
            if (m_timer <= 0.0f && kicked) {
                Kick(Facing(tbVector3(8.0f, 10.0f, 0.0f)));
                m_state.SetState(kState_FinalThrow);
            }
            break;
        }
        case kState_FinalThrow:
            if (ball && anim && anim->HasFrameChanged() && anim->GetFrame() == 3 && IsFacingBall() &&
                IsBallWithin(1.6f, 1.6f))
                Kick(Facing(tbVector3(15.0f, tbRandom::Range(8.0f, 10.0f), 0.0f)));
            if (sequenceDone) {
                PickPlayMode();
                m_state.SetState(kState_Landed);
            }
            break;
        case kState_Nudge:
            if (ball && anim && anim->HasFrameChanged() && anim->GetFrame() == 1 && IsBallWithin(1.12f, 1.6f))
                Kick(Facing(tbVector3(20.0f, tbRandom::Range(8.0f, 10.0f), 0.0f)));
            if (!ball || sequenceDone) m_state.SetState(kState_Landed);
            break;
        default: break;
    }
}

void PetNPC::UpdateState() {
    const int32 state = m_state.GetState();
    const f32 dt = m_state.GetDeltaTime();
    const bool resting = state == kState_Sleeping || state == kState_LookDown || state == kState_WalkHome;
    if (!resting) {
        m_playModeTimer -= dt;
        if (m_playModeTimer <= 0.0f) PickPlayMode();
        if (!m_ball.Get() && OnGround()) {
            m_state.SetState(kState_LookDown);
            return;
        }
    } else if (OnGround() && FindBall()) {
        m_state.SetState(kState_Excited);
        return;
    }
    const f32 time = m_state.GetTimeInState();
    switch (state) {
        case kState_Sleeping:
            if (FindBall()) m_state.SetState(kState_Excited);
            break;
        case kState_Excited:
            FaceBall();
            if (time > m_timer) m_state.SetState(kState_Jump);
            break;
        case kState_LookDown:
            if (time > m_timer) m_state.SetState(kState_WalkHome);
            break;
        case kState_WalkHome:
            if (!OnGround()) {
                m_state.SetState(kState_Jump);
            } else if (std::fabs(GetPosition().x - m_home.x) < kPetHomeReach) {
                m_state.SetState(kState_Sleeping);
            }
            break;
        case kState_Jump: UpdateJump(); break;
        case kState_Landed: UpdateLanded(); break;
        default: UpdateBallPlay(state, dt); break;
    }
}
