#include "cutscenes/CinemaEventBattleOutro10.h"

#include <cstdio>
#include <new>

#include "anim/tbAnimComponent.h"
#include "bosses/SunfelRuzezeLavaStream.h"
#include "core/tbAssert.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "player/Player.h"
#include "world/tbLayerManager.h"

namespace {

using SmokeRow = CinemaEventBattleOutro10::SmokeRow;

constexpr SmokeRow kOutro10Smoke[] = {
    {4.0f / 60.0f, 1.6f, 1.6f, false, false, false}, {0.2f, 3.6f, 2.4f, true, true, false},
    {0.3f, -2.4f, 4.7f, false, false, false},        {0.53333336f, 5.6f, 0.8f, false, false, false},
    {0.6666667f, 1.6f, 1.6f, false, false, false},   {1.1f, 3.6f, 2.8f, true, true, false},
    {1.8f, -2.4f, 4.8f, false, false, false},        {2.0f, 5.6f, 0.8f, false, true, true},
    {2.3333333f, 0.8f, 7.2f, true, true, true},
};

constexpr const char* kOutro10Mole = "sunfelRuzeze";
constexpr const char* kOutro10StreamMarker = "stream%i";
constexpr f32 kOutro10StreamTop = 12.8f;
constexpr f32 kOutro10StreamBottom = 4.8f;
constexpr f32 kOutro10EruptionDelay = 1.2f;
constexpr f32 kOutro10DirtReach = 6.4f;
constexpr int32 kOutro10MostDirt = 128;
constexpr int32 kOutro10LastDirt = 16;
constexpr int32 kOutro10StreamsInState1 = 6;
constexpr int32 kOutro10LastStream = 7;
constexpr f32 kOutro10StreamRise = 3.0f;
constexpr tbVector3 kOutro10MoleBox = {0.8f, 0.8f, 0.8f};
constexpr uint32 kOutro10MoleMask = 33479;
constexpr f32 kOutro10SmokeDepth = -11.0f;
constexpr f32 kOutro10QuarterTurn = -1.5707964f;
constexpr f32 kOutro10LavaRise = 4.8f;
constexpr int32 kOutro10HopState = 107;
constexpr f32 kOutro10HopSpeed = -6.5f;

void Outro10Play(NPCEntity* npc, const char* name, int32 loops) {
    if (npc && npc->GetAnim()) npc->GetAnim()->PlaySequence(name, loops);
}

}  // namespace

CinemaEventBattleOutro10::CinemaEventBattleOutro10(gkEnv* env, BattleSceneController* controller)
    : CinemaEventBattle(env, controller) {
    m_stateMachine.SetState(0, false);
}

CinemaEventBattleOutro10::~CinemaEventBattleOutro10() = default;

const SmokeRow* CinemaEventBattleOutro10::GetSmokeRows(int32* count) {
    if (count) *count = int32(TB_ARRAY_SIZE(kOutro10Smoke));
    return kOutro10Smoke;
}

NPCEntity* CinemaEventBattleOutro10::Mole() const { return static_cast<NPCEntity*>(m_mole.Get()); }

void CinemaEventBattleOutro10::SpawnSmoke(const tbVector3& position, bool mirrored, bool vertical, bool rotated) {
    auto* smoke = new (std::nothrow) AnimEffect(
        m_env, position, vertical ? "effects/smokePoofVertical.anb" : "effects/smokePoof.anb", "idle", 0, mirrored);
    if (!smoke) return;
    if (tbAnimComponent* anim = smoke->GetAnim()) anim->GetRenderObject().m_depthOffset = kOutro10SmokeDepth;
    if (rotated) smoke->GetTransform().SetAngle(kOutro10QuarterTurn);
    AddEffect(smoke, true);
    ++m_smokes;
}

void CinemaEventBattleOutro10::NextStream() {
    char name[16];
    std::snprintf(name, sizeof(name), kOutro10StreamMarker, m_streamCounter);
    tbVector3 m;
    if (!GetMarker(name, &m)) {
        ++m_streamCounter;
        return;
    }
    const f32 top = m.y + kOutro10StreamTop, bottom = m.y - kOutro10StreamBottom;
    m_streamPosition = tbVector3(m.x, bottom, m.z);
    const bool up = (m_streamCounter & 1) != 0;
    m_travelStart = tbVector3(m.x, up ? bottom : top, m.z);
    m_travelEnd = tbVector3(m.x, up ? top : bottom, m.z);
    if (NPCEntity* mole = Mole()) {
        if (mole->IsUpsideDown() != up) mole->FlipVertical();
        mole->SetPosition(m_travelStart);
    }
    m_travel.Start(40, 0.75f);
    BreakSecretDirt(kOutro10MostDirt, &m_travelStart, kOutro10DirtReach);
    ++m_streamCounter;
    m_eruptionDelay = kOutro10EruptionDelay;
    auto* shot = new (std::nothrow) AnimEffect(m_env, m, "objects/lavaShot.anb", "bottom", 0, false);
    if (shot && shot->GetAnim()) {
        shot->GetAnim()->SetLoopCount(kEndless);
        shot->GetAnim()->GetRenderObject().m_depthOffset = 0.7f;
    }
    AddEffect(shot, true);
    if (m_streamCounter > kOutro10LastStream) {
        if (Player* fighter = GetFighter()) m_landingTarget = fighter->GetPosition() + tbVector3(4.0f, 0.0f, 0.0f);
    }
}

void CinemaEventBattleOutro10::UpdateLava(f32 dt) {
    if (m_eruptionDelay > 0.0f) {
        m_eruptionDelay -= dt;
        if (m_eruptionDelay <= 0.0f) {
            Shake(14.0f, 0.15f);
            const int32 segments = m_streamCounter < kOutro10LastStream ? 5 : 6;
            auto* stream = new (std::nothrow) SunfelRuzezeLavaStream(m_env, 0, segments);
            if (stream) {
                stream->SetPosition(m_streamPosition + tbVector3(0.0f, kOutro10StreamRise, 0.0f));
                stream->SetActive(true);
                AddEffect(stream);
                ++m_eruptions;
            }
        }
    }
    NPCEntity* mole = Mole();
    if (m_travel.IsDone()) return;
    if (m_streamCounter <= kOutro10LastStream || m_travel.m_progress < 0.4f) {
        m_travel.Update(dt);
        if (mole) mole->SetPosition(m_travelStart + (m_travelEnd - m_travelStart) * m_travel.m_value);
        return;
    }
    if (!mole) return;
    if (!m_landed) {
        m_landed = true;
        if (mole->IsUpsideDown()) mole->FlipVertical();
        Outro10Play(mole, "diveLand", kEndless);
        mole->FaceRight();
        tbPhysicsComponentBox2D* body = tbPhysicsUtils::CreateBoxBody(
            m_env->GetPhysicsWorld(), mole,
            tbBoxBodyDef(mole->GetPosition(), kOutro10MoleBox).Gravity(1.2f).Filter(0, kOutro10MoleMask));
        if (body) {
            mole->AddComponent(body, true);
            body->SetVelocityY(28.0f);
        }
        if (tbAnimComponent* anim = mole->GetAnim()) {
            tbVector3 offset = anim->GetOffset();
            offset.y = -kOutro10MoleBox.y;
            anim->SetOffset(offset);
        }
        m_landingStart = mole->GetPosition();
        m_landing.Start(17, 0.6f);
    } else if (!m_landing.IsDone()) {
        m_landing.Update(dt);
        tbVector3 at = mole->GetPosition();
        at.x = m_landingStart.x + (m_landingTarget.x - m_landingStart.x) * m_landing.m_value;
        mole->SetPosition(at);
    }
}

void CinemaEventBattleOutro10::UpdateSmokeCycle(Player* fighter) {
    if (!m_smokeCycle) return;
    const f32 dt = Dt();
    for (const SmokeRow& row : kOutro10Smoke) {
        if (fighter && row.at > m_smokeClock && row.at <= m_smokeClock + dt)
            SpawnSmoke(fighter->GetPosition() + tbVector3(row.x, row.y, 0.0f), row.mirrored, row.vertical, row.rotated);
    }
    m_smokeClock += dt;
    if (m_smokeClock > kSmokeCycle) m_smokeClock = 0.0f;
}

void CinemaEventBattleOutro10::OnEnterState() {
    Player* fighter = GetFighter();
    switch (State()) {
        case 0:
            Play(fighter, "tinkering", kEndless, 1.0f, kRestart);
            if (tbAnimComponent* anim = AnimOf(fighter)) anim->SetSpeed(0.5f);
            m_mole.Set(FindNPC(kOutro10Mole));
            m_lavaLayer = CinemaCast::FindLayer(m_env, "lava");
            m_streamCounter = 1;
            m_eruptionDelay = 0.0f;
            m_eruptionTimer = 0.0f;
            break;
        case kStateRise: m_lava.Start(17, 3.0f); break;
        case kStateHighFive:
            m_eruptionTimer = 0.0f;
            SetRunSpeed(fighter, 1.0f);
            if (tbAnimComponent* anim = AnimOf(fighter)) anim->PlaySequence("idle", kEndless);
            break;
        default: break;
    }
}

void CinemaEventBattleOutro10::UpdateHighFive(Player* fighter) {
    NPCEntity* mole = Mole();
    tbAnimComponent* moleAnim = mole ? mole->GetAnim() : nullptr;
    tbAnimComponent* anim = AnimOf(fighter);
    const f32 dt = Dt();
    if (At(3.0f) && mole) mole->FaceLeft();
    if (At(5.2f)) Outro10Play(mole, "highFiveIntro", kOnce);
    if (HasFinished(moleAnim, "highFiveIntro")) moleAnim->PlaySequence("highFiveIntroHold", kEndless);
    if (At(9.5f)) {
        EnterPoseState(fighter);
        if (anim) anim->PlaySequence("highFive", kOnce);
        Outro10Play(mole, "highFive", kEndless);
    }
    if (At(6.5f) && anim) anim->PlaySequence("highFiveIntro", kOnce);
    if (HasFinished(anim, "highFiveIntro")) anim->PlaySequence("idle", kEndless);
    if (At(8.5f) && fighter) {
        m_eruptionTimer = 1.0f / 3.0f;
        fighter->ReturnToIdle(true);
        fighter->FaceLeft();
        RequestFighterState(fighter, kOutro10HopState);
        Outro10Play(mole, "highFiveWait", kEndless);
    }
    const bool hopping = fighter && (fighter->GetState().GetState() == kOutro10HopState ||
                                     fighter->GetState().GetPendingState() == kOutro10HopState);
    if (m_eruptionTimer > 0.0f && fighter) {
        fighter->SetPosition(fighter->GetPosition() + tbVector3(kOutro10HopSpeed * dt, 0.0f, 0.0f));
        m_eruptionTimer -= dt;
        if (m_eruptionTimer <= 0.0f) {
            if (hopping) {
                m_eruptionTimer = 1.0f / 60.0f;
            } else {
                m_eruptionTimer = -0.25f;
                fighter->ReturnToIdle(true);
            }
        }
    }
    if (fighter && !hopping && m_eruptionTimer < 0.0f) {
        fighter->FaceRight();
        Press(fighter, kButton_Right, true);
        if (anim && !anim->IsPlaying("highFive")) anim->PlaySequence("highFiveWindup", kEndless);
        m_eruptionTimer += dt;
        if (m_eruptionTimer >= 0.0f) {
            m_eruptionTimer = 0.0f;
            Press(fighter, kButton_Right, false);
        }
    }
    After(13.0f, 4);
}

void CinemaEventBattleOutro10::UpdateState() {
    Player* fighter = GetFighter();
    UpdateSmokeCycle(fighter);
    const f32 dt = Dt();
    switch (State()) {
        case 0: After(0.1f, kStateStreams); break;
        case kStateStreams:
            m_eruptionTimer -= dt;
            if (m_eruptionTimer <= 0.0f) {
                m_eruptionTimer = kOutro10EruptionDelay;
                if (m_streamCounter < kOutro10StreamsInState1) NextStream();
            }
            UpdateLava(dt);
            if (T() >= 12.0f) Request(kStateRise);
            break;
        case kStateRise: {
            const f32 t = T();
            if (fighter) {
                if (At(0.56666666f)) SpawnSmoke(fighter->GetPosition() + tbVector3(1.6f, 1.6f, 0), false, false, false);
                if (At(2.75f)) SpawnSmoke(fighter->GetPosition() + tbVector3(3.6f, 2.4f, 0), true, true, false);
                if (At(2.1f)) {
                    Play(fighter, "surpriseIdle", kEndless);
                    fighter->FaceLeft();
                } else if (At(4.1f)) {
                    Play(fighter, "surpriseIdle", kEndless);
                    fighter->FaceRight();
                } else if (At(5.5f)) {
                    Play(fighter, "idle", kEndless);
                    fighter->FaceRight();
                }
            }
            if (At(4.9f)) Shake(9.0f, 1.1f);
            if (t > 6.0f && t < 8.0f) {
                m_lava.Update(dt);
                if (m_lavaLayer >= 0) {
                    tbLayerManager* layers = m_env->GetLayerManager(0);
                    tbVector3 offset = layers->GetLayerOffset(m_lavaLayer);
                    layers->SetLayerOffset(m_lavaLayer, offset.x, kOutro10LavaRise * m_lava.m_value, offset.z);
                }
            }
            if (At(6.6f)) {
                m_smokeCycle = false;
                Play(fighter, "taunt", kEndless);
                if (fighter) fighter->FaceRight();
            }
            if (At(4.78f)) BreakSecretDirt(kOutro10LastDirt);
            if (At(2.0f) || At(4.0f)) NextStream();
            UpdateLava(dt);
            if (At(5.8f)) Outro10Play(Mole(), "idle", kEndless);
            After(12.0f, kStateHighFive);
            break;
        }
        case kStateHighFive: UpdateHighFive(fighter); break;
        default: break;
    }
}
