#include "cutscenes/CinemaEventFlybyVuvavaruv.h"

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "heroes/DoroDoduzuCrown.h"
#include "scene/tbActor.h"

namespace {

constexpr f32 kVuvaLeapAt = 8.5f;
constexpr tbVector3 kVuvaLeapVelocity(-2.0f, 8.0f, 0.0f);
constexpr tbVector3 kVuvaGravity(0.0f, -64.0f, 0.0f);
/// The king lands this far below his own spawn point.
constexpr f32 kVuvaLandBelow = 2.4f;
constexpr f32 kVuvaDashFrom = 0.1f, kVuvaDashTo = 0.4f;
constexpr f32 kVuvaDashSpeed = 8.5f;
constexpr f32 kVuvaRoarAt = 0.4f;
/// On this frame of his roar the king steps back this much deeper.
constexpr int32 kVuvaRoarStepFrame = 2;
constexpr f32 kVuvaRoarStepDepth = 2.0f;
constexpr f32 kVuvaLaughAt = 1.5f;
constexpr f32 kVuvaStunFrom = 0.4f, kVuvaCelebrateAt = 3.0f;
constexpr tbVector3 kVuvaCrownOffset(0.0f, 3.2f, 0.0f);
constexpr tbVector3 kVuvaCrownVelocity(6.0f, 12.0f, 0.0f);
/// The crown wears the body-swap look of its bundle.
constexpr int32 kVuvaCrownPalette = -1;
constexpr f32 kVuvaWashEndAt = 10.0f;

enum VuvavaruvStep : int32 { kVuvaStep_Wait, kVuvaStep_Leap, kVuvaStep_Dash, kVuvaStep_Roar };

}  // namespace

CinemaEventFlybyVuvavaruv::CinemaEventFlybyVuvavaruv(gkEnv* env, CameraController* controller)
    : CinemaEvent(env, controller), m_alchemist(g_saveSlot.uPlayerType == kPlayerType_Devove ? 1 : 0) {}

void CinemaEventFlybyVuvavaruv::Update(float dt) {
    m_time += dt;
    if (!m_zvk.Get()) {
        const CinemaCast::NpcSlot slots[] = {
            {"zvk", &m_zvk}, {"vudi", &m_vudi}, {"zova", &m_king}, {"devove", &m_devove}};
        CinemaCast::FillSlots(m_env, slots, int32(TB_ARRAY_SIZE(slots)));
        return;
    }
    if (m_alchemist)
        UpdateAlchemist(dt);
    else
        UpdateOther();
}

void CinemaEventFlybyVuvavaruv::UpdateAlchemist(f32 dt) {
    tbActor* king = m_king.Get();
    tbActor* devove = m_devove.Get();
    static bool s_toldKing = false;
    if (!king) CinemaCast::NoteMissing(s_toldKing, "CinemaEventFlybyVuvavaruv", "zova");
    switch (m_step) {
        case kVuvaStep_Wait:
            if (m_time >= kVuvaLeapAt && king) {
                NextStep(kVuvaStep_Leap);
                if (tbAnimComponent* anim = CinemaCast::AnimOf(king)) anim->GetRenderObject().m_drawDepth = 0.0f;
                CinemaCast::Play(king, "jumpDown", -1);
                m_kingVelocity = kVuvaLeapVelocity;
                m_kingAcceleration = kVuvaGravity;
            }
            break;
        case kVuvaStep_Leap: {
            if (!king) break;
            CinemaCast::Integrate(king, m_kingVelocity, m_kingAcceleration, dt);
            const f32 ground = CinemaCast::GetSpawnPosition(king).y - kVuvaLandBelow;
            if (king->GetPosition().y < ground) {
                CinemaCast::Play(king, "jumpDownLand", -1);
                king->FaceLeft();
                const tbVector3 p = king->GetPosition();
                king->SetPosition(tbVector3(p.x, ground, p.z));
                NextStep(kVuvaStep_Dash);
            }
            break;
        }
        case kVuvaStep_Dash:
            if (m_time > kVuvaDashFrom && m_time < kVuvaDashTo) {
                CinemaCast::Play(devove, "runLoop", -1);
                CinemaCast::Nudge(devove, tbVector3(kVuvaDashSpeed * dt, 0.0f, 0.0f));
            } else {
                CinemaCast::Play(devove, "idle", -1);
            }
            if (m_time >= kVuvaRoarAt) {
                CinemaCast::Play(king, "ruzeze", 1);
                NextStep(kVuvaStep_Roar);
            }
            break;
        case kVuvaStep_Roar: {
            tbAnimComponent* kingAnim = CinemaCast::AnimOf(king);
            if (kingAnim && kingAnim->IsPlaying("ruzeze") && kingAnim->HasFrameChanged() &&
                kingAnim->GetFrame() == kVuvaRoarStepFrame) {
                kingAnim->SetOffset(kingAnim->GetOffset() + tbVector3(0.0f, 0.0f, kVuvaRoarStepDepth));
            }
            if (m_time > kVuvaLaughAt) CinemaCast::Play(m_vudi.Get(), "laugh", -1);
            if (m_time > kVuvaCelebrateAt) {
                if (devove) devove->FaceRight();
                CinemaCast::Play(devove, "celebrate", -1);
            } else if (m_time > kVuvaStunFrom) {
                CinemaCast::Play(devove, "stunned", -1);
            }
            // "clap" never runs out, so only one crown flies; the byte keeps it so when a bundle
            // lacks the sequence.
            if (king && !m_crownThrown && CinemaCast::HasRunOut(king)) {
                CinemaCast::Play(king, "clap", -1);
                m_crownThrown = 1;
                if (m_env) {
                    m_env->AddActor(new DoroDoduzuCrown(m_env, king->GetPosition() + kVuvaCrownOffset,
                                                        kVuvaCrownVelocity, kVuvaCrownPalette, false));
                }
            }
            break;
        }
        default: break;
    }
}

void CinemaEventFlybyVuvavaruv::UpdateOther() {
    tbActor* zvk = m_zvk.Get();
    if (m_step == kVuvaStep_Wait && m_time >= kVuvaWashEndAt) {
        m_step = 1;
        CinemaCast::Play(zvk, "washingFloorOutro", 1);
    } else if (m_step == 1 && CinemaCast::HasRunOut(zvk)) {
        m_step = 2;
        CinemaCast::Play(zvk, "shakeFist", -1);
    }
}
