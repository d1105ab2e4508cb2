#include "cutscenes/CinemaEventZovaFlybyHawfel.h"

#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/gkEnv.h"
#include "npc/BushPopupBehavior.h"
#include "npc/DigPileCinemaBehavior.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"

namespace {

constexpr const char* kZhwScene = "CinemaEventZovaFlybyHawfel";
constexpr f32 kZhwSetUpAt = 1.0f / 30.0f, kZhwSettleFrom = 9.0f;
constexpr f32 kZhwKelbunWalk = 28.8f, kZhwPumbisWalk = 32.0f;

bool s_zhwToldKelbun = false, s_zhwToldPumbis = false, s_zhwToldSunfel = false, s_zhwToldDoder = false;

tbActorComponent* ZhwWalkOff(NPCEntity* npc, f32 distance) {
    tbActorComponent* mover = CinemaCast::AddMover(npc);
    if (!mover) return nullptr;
    const tbVector3 to = npc->GetPosition() + tbVector3(distance, 0.0f, 0.0f);
    mover->MoveTo(to.x, to.y, to.z);
    // They walk at their own pace whatever speed the mover was made with.
    mover->SetVelocity(tbVector3(CinemaEventZovaFlybyHawfel::kWalkSpeed, 0.0f, 0.0f));
    return mover;
}

}  // namespace

CinemaEventZovaFlybyHawfel::CinemaEventZovaFlybyHawfel(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {}

void CinemaEventZovaFlybyHawfel::SetUp() {
    NPCEntity* kelbun = CinemaCast::FindNpc(m_env, "kelbun");
    NPCEntity* pumbis = CinemaCast::FindNpc(m_env, "pumbis");
    NPCEntity* sunfel = CinemaCast::FindNpc(m_env, "sunfel");
    NPCEntity* doder = CinemaCast::FindNpc(m_env, "doderUvedir");
    if (kelbun) {
        m_kelbun.Set(kelbun);
        m_kelbunMover = ZhwWalkOff(kelbun, kZhwKelbunWalk);
    } else {
        CinemaCast::NoteMissing(s_zhwToldKelbun, kZhwScene, "kelbun");
    }
    if (pumbis) {
        m_pumbis.Set(pumbis);
        m_pumbisMover = ZhwWalkOff(pumbis, kZhwPumbisWalk);
    } else {
        CinemaCast::NoteMissing(s_zhwToldPumbis, kZhwScene, "pumbis");
    }
    if (sunfel) {
        sunfel->AddComponent(new DigPileCinemaBehavior(sunfel, CinemaCast::AnimOf(sunfel)), true);
    } else {
        CinemaCast::NoteMissing(s_zhwToldSunfel, kZhwScene, "sunfel");
    }
    if (doder) {
        m_fenmok.Set(doder);
        m_fenmokMover = CinemaCast::AddMover(doder);
        doder->AddComponent(new BushPopupBehavior(doder, CinemaCast::AnimOf(doder)), true);
    } else {
        CinemaCast::NoteMissing(s_zhwToldDoder, kZhwScene, "doderUvedir");
    }
}

void CinemaEventZovaFlybyHawfel::Settle(tbActor* walker, tbActorComponent* mover, bool* settling, const char* settle,
                                        const char* rest) {
    if (!walker || !mover || !mover->IsStopped() || CinemaCast::IsPlaying(walker, rest)) return;
    if (!*settling) {
        // Once, from its first frame, even when it already plays that sequence without end.
        *settling = true;
        CinemaCast::Play(walker, settle, 1, 1.0f, true);
    } else if (CinemaCast::HasRunOut(walker)) {
        CinemaCast::Play(walker, rest, -1);
    }
}

void CinemaEventZovaFlybyHawfel::UpdateKing(f32 dt) {
    (void)dt;
    if (PassedTime(kZhwSetUpAt)) SetUp();
    if (m_time <= kZhwSettleFrom) return;
    Settle(m_kelbun.Get(), GetKelbunMover(), &m_kelbunSettling, "idle", "idleBackCoronation");
    Settle(m_pumbis.Get(), GetPumbisMover(), &m_pumbisSettling, "idleGearTurn", "idleBack");
}
