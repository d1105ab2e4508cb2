#include "cutscenes/CinemaEventZovaFlybyCardHouse.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "core/tbTypes.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/DebrisEffect.h"
#include "framework/gkEnv.h"
#include "heroes/RidizoZedoveBomb.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/CoinFlip.h"
#include "objects/ExplodingBarrel.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kZchScene = "CinemaEventZovaFlybyCardHouse";
constexpr const char* kZchBoardMarker = "card_board";
constexpr f32 kZchRollFrom = 7.0f, kZchRollUntil = 10.5f, kZchRollSpeed = 2.5f;
constexpr f32 kZchLaughAt = 10.9f, kZchTossAt = 11.3f, kZchSlowAt = 11.5f, kZchSlowEnd = 11.7f;
constexpr f32 kZchRunFrom = 11.9f, kZchRunSpeed = 18.0f, kZchRunAnimSpeed = 2.5f, kZchBarrelsEnd = 12.25f;
constexpr tbVector3 kZchKeyOffset(0.8f, 1.2f, 0.0f);
constexpr tbVector3 kZchKeyVelocity(12.0f, 16.0f, 0.0f);
constexpr f32 kZchBarrelMargin = 1.6f;
constexpr uint32 kZchBarrelSearch = 50;
constexpr f32 kZchDevoveThrowSpeed = 1.4f;
constexpr f32 kZchBombMinX = 25.0f, kZchBombMaxX = 40.0f, kZchBombMinY = 10.0f, kZchBombMaxY = 30.0f;
constexpr f32 kZchVudiLaughAt = 1.0f, kZchHedgeCheerAt = 1.6f;
constexpr f32 kZchClimbSpeed = 3.0f;
constexpr f32 kZchFalkesWalk = 10.0f, kZchGuardWalk = 6.0f;
constexpr tbVector3 kZchCardToss(-3.0f, 3.0f, 0.0f);
constexpr f32 kZchLeaveAnimSpeed = 2.0f, kZchLeaveExtra = 8.0f;
constexpr int32 kZchBarrelState = 0, kZchBombState = 1;

struct ZchThrowerRow {
    const char* name;
    f32 speed;
    f32 standTime;
    const char* marker;
};
constexpr ZchThrowerRow kZchThrowers[CinemaEventZovaFlybyCardHouse::kThrowerCount] = {
    {"lashet", 5.0f, 3.0f, "stop_1"}, {"hifen", 5.0f, 2.0f, "stop_2"}, {"goat", 7.0f, 1.0f, "stop_3"}};

bool s_zchTold[12] = {};

/// The member, or null with one line per member and run when the level lacks it.
NPCEntity* ZchMember(const tbActorRef& ref, int32 told, const char* name) {
    NPCEntity* npc = CinemaCast::AsNpc(ref);
    if (!npc) CinemaCast::NoteMissing(s_zchTold[told], kZchScene, name);
    return npc;
}

void ZchWalk(tbActor* actor, f32 dx) { CinemaCast::Nudge(actor, tbVector3(dx, 0.0f, 0.0f)); }

}  // namespace

f32 CinemaEventZovaFlybyCardHouse::RungY(f32 climbY) { return std::trunc(climbY / kRungHeight) * kRungHeight; }

CinemaEventZovaFlybyCardHouse::CinemaEventZovaFlybyCardHouse(gkEnv* env, CameraController* controller)
    : CinemaEventZovaFlybyVevavuzu(env, controller) {
    m_stateMachine.SetState(kZchBarrelState);
}

CinemaEventZovaFlybyCardHouse::~CinemaEventZovaFlybyCardHouse() {
    // A level that ends inside the slow motion leaves the screen at its normal pace.
    SetSlowMotion(false);
}

void CinemaEventZovaFlybyCardHouse::SetSlowMotion(bool on) {
    if (m_slowMotion == on) return;
    m_slowMotion = on;
    if (!m_env) return;
    // The screen scales its actors' time only while asked to; a scale set alone is undone by
    // the next frame.
    if (on) m_screenScaled = m_env->IsUsingTimeScale();
    m_env->SetTimeScale(on ? kSlowMotion : 1.0f);
    m_env->SetUseTimeScale(on || m_screenScaled);
}

void CinemaEventZovaFlybyCardHouse::FindCast() {
    const CinemaCast::NpcSlot slots[] = {
        {"devove", &m_devove},
        {"nombot", &m_climbers[kClimber_Nombot].npc},
        {"falkes", &m_falkes},
        {"vudi", &m_vudi},
        {"hedge", &m_hedge},
        {"bomb", &m_bomb},
        {"lashet", &m_throwers[kThrower_Lashet].npc},
        {"hifen", &m_throwers[kThrower_Hifen].npc},
        {"goat", &m_throwers[kThrower_Goat].npc},
        {"guard", &m_guard},
    };
    CinemaCast::FillSlots(m_env, slots, int32(TB_ARRAY_SIZE(slots)));
    m_devoveFound = m_devove.Get() != nullptr;
    m_climbers[kClimber_Falkes].npc.Set(m_falkes.Get());
    m_walkingFalkes.Set(m_falkes.Get());
    for (Climber& climber : m_climbers) {
        if (tbActor* npc = climber.npc.Get()) climber.climb = npc->GetPosition();
    }
    for (int32 i = 0; i < kThrowerCount; ++i) {
        m_throwers[i].speed = kZchThrowers[i].speed;
        m_throwers[i].standTime = kZchThrowers[i].standTime;
        m_throwers[i].marker = kZchThrowers[i].marker;
        m_throwers[i].walk = kWalk_Up;
    }
}

void CinemaEventZovaFlybyCardHouse::EnterKingState(int32 state) {
    if (state == kZchBarrelState) {
        FindCast();
        return;
    }
    if (state != kZchBombState) return;
    CinemaCast::Play(ZchMember(m_vudi, 0, "vudi"), "laughHandClosed", -1);
    CinemaCast::Play(ZchMember(m_devove, 1, "devove"), "throwStanding", -1, kZchDevoveThrowSpeed);
    if (NPCEntity* hedge = ZchMember(m_hedge, 2, "hedge")) {
        CinemaCast::Play(hedge, "celebrate", -1);
        hedge->FaceRight();
    }
}

void CinemaEventZovaFlybyCardHouse::UpdateBarrelScene(f32 t, f32 dt) {
    NPCEntity* hedge = ZchMember(m_hedge, 2, "hedge");
    NPCEntity* bomb = ZchMember(m_bomb, 3, "bomb");
    NPCEntity* vudi = ZchMember(m_vudi, 0, "vudi");
    if (t > kZchRollFrom && t < kZchRollUntil) {
        ZchWalk(hedge, kZchRollSpeed * dt);
        ZchWalk(bomb, kZchRollSpeed * dt);
    }
    if (PassedStateTime(kZchRollUntil)) {
        if (hedge) {
            hedge->FaceLeft();
            CinemaCast::Play(hedge, "sweatWipe", 1, 1.0f, true);
        }
        if (tbAnimComponent* anim = CinemaCast::AnimOf(bomb)) anim->SetVisible(false);
        const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
        if (camera) {
            const f32 edge = camera->GetPosition().x + camera->GetViewWidth() * 0.5f + kZchBarrelMargin;
            tbActor* barrels[kZchBarrelSearch];
            const uint32 n = m_env->FindActorsByType(kZchBarrelSearch, barrels, ExplodingBarrel::kTypeKey);
            for (uint32 i = 0; i < n; ++i) {
                if (barrels[i]->GetPosition().x >= edge) barrels[i]->SetFlag(tbActor::kFlag_DestroyPending);
            }
        }
    }
    if (PassedStateTime(kZchLaughAt)) CinemaCast::Play(vudi, "laughArmRaised", -1);
    if (PassedStateTime(kZchTossAt) && hedge && m_env) {
        CinemaCast::Play(hedge, "celebrate", -1);
        auto* key = new CoinFlip(m_env, hedge->GetPosition() + kZchKeyOffset, kZchKeyVelocity, CoinFlip::kKind_Key);
        m_env->AddActor(key);
        m_key.Set(key);
    }
    if (PassedStateTime(kZchSlowAt)) {
        SetSlowMotion(true);
        CinemaCast::Play(m_key.Get(), "shine", -1);
    }
    if (PassedStateTime(kZchSlowEnd)) {
        SetSlowMotion(false);
        CinemaCast::Play(vudi, "laughHandClosed", -1);
    }
    if (t > kZchRunFrom && hedge) {
        CinemaCast::Play(hedge, "walk", -1, kZchRunAnimSpeed);
        ZchWalk(hedge, -kZchRunSpeed * dt);
    }
    After(kZchBarrelsEnd, kZchBombState);
}

void CinemaEventZovaFlybyCardHouse::UpdateBombThrows(f32 t) {
    (void)t;
    NPCEntity* devove = CinemaCast::AsNpc(m_devove);
    tbAnimComponent* anim = CinemaCast::AnimOf(devove);
    if (anim && m_env) {
        const int32 frame = anim->GetFrame();
        if (frame != m_devoveFrame) {
            m_devoveFrame = frame;
            const tbVector3 node = anim->GetNodePosition("throw");
            if (node.x != 0.0f || node.y != 0.0f || node.z != 0.0f) {
                const tbVector3 from = devove->GetPosition() + anim->GetOffset() + node;
                const tbVector3 v(tbRandom::Range(kZchBombMinX, kZchBombMaxX),
                                  tbRandom::Range(kZchBombMinY, kZchBombMaxY), 0.0f);
                m_env->AddActor(
                    new RidizoZedoveBomb(m_env, {from, v, -1},
                                         {RidizoZedoveBomb::kCasing_Bounce, RidizoZedoveBomb::kFuse_Standard,
                                          RidizoZedoveBomb::kPowder_Black},
                                         true));
                ++m_bombsThrown;
            }
        }
    }
    if (PassedStateTime(kZchVudiLaughAt)) CinemaCast::Play(ZchMember(m_vudi, 0, "vudi"), "laugh", -1);
    if (PassedStateTime(kZchHedgeCheerAt)) CinemaCast::Play(ZchMember(m_hedge, 2, "hedge"), "celebrate", -1);
}

void CinemaEventZovaFlybyCardHouse::UpdateClimbers(f32 dt) {
    bool boardFound = false;
    const tbVector3 board = CinemaCast::GetMarker(m_env, kZchBoardMarker, &boardFound);
    if (!boardFound) return;
    for (int32 i = 0; i < kClimberCount; ++i) {
        Climber& climber = m_climbers[i];
        tbActor* npc = climber.npc.Get();
        if (!npc || npc->GetPosition().x < board.x) continue;
        if (i == kClimber_Falkes) m_walkingFalkes.Set(nullptr);
        tbAnimComponent* anim = CinemaCast::AnimOf(npc);
        CinemaCast::Play(anim, "ladderClimb", -1);
        climber.climb.y += kZchClimbSpeed * dt;
        if (anim) anim->SetSpeed(0.0f);
        const f32 y = RungY(climber.climb.y);
        if (y != npc->GetPosition().y && anim) anim->SetFrame(anim->GetFrame() == 0 ? 1 : 0);
        npc->SetPosition(tbVector3(board.x, y, climber.climb.z));
    }
}

void CinemaEventZovaFlybyCardHouse::UpdateWalkers(f32 dt) {
    const struct {
        tbActor* walker;
        f32 speed;
    } walkers[] = {{m_walkingFalkes.Get(), kZchFalkesWalk}, {m_guard.Get(), kZchGuardWalk}};
    for (const auto& w : walkers) {
        if (!w.walker) continue;
        CinemaCast::Play(w.walker, "walk", -1);
        ZchWalk(w.walker, w.speed * dt);
    }
}

void CinemaEventZovaFlybyCardHouse::UpdateThrowers(f32 dt) {
    for (Thrower& thrower : m_throwers) {
        tbActor* npc = thrower.npc.Get();
        if (!npc) continue;
        switch (thrower.walk) {
            case kWalk_Up: {
                CinemaCast::Play(npc, "walkCards", -1);
                ZchWalk(npc, -thrower.speed * dt);
                if (CinemaCast::GetMarker(m_env, thrower.marker).x >= npc->GetPosition().x) thrower.walk = kWalk_Stand;
                break;
            }
            case kWalk_Stand:
                CinemaCast::Play(npc, "standCards", -1);
                thrower.standTime -= dt;
                if (thrower.standTime <= 0.0f) {
                    thrower.walk = kWalk_Throw;
                    DebrisEffect::SpawnRandomPiece(m_env, npc->GetPosition() + kZchCardToss, -1.0f);
                }
                break;
            case kWalk_Throw:
                CinemaCast::Play(npc, "walkThrowCards", 1);
                if (CinemaCast::HasRunOut(npc)) thrower.walk = kWalk_Leave;
                break;
            case kWalk_Leave:
                npc->FaceRight();
                CinemaCast::Play(npc, "walk", -1, kZchLeaveAnimSpeed);
                ZchWalk(npc, (thrower.speed + kZchLeaveExtra) * dt);
                break;
            default: break;
        }
    }
}

void CinemaEventZovaFlybyCardHouse::UpdateKingState(int32 state) {
    const f32 t = TimeInState();
    const f32 dt = StateDt();
    if (state == kZchBarrelState)
        UpdateBarrelScene(t, dt);
    else if (state == kZchBombState)
        UpdateBombThrows(t);
    if (!m_devoveFound) return;
    UpdateClimbers(dt);
    UpdateWalkers(dt);
    UpdateThrowers(dt);
}
