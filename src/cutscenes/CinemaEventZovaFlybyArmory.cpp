#include "cutscenes/CinemaEventZovaFlybyArmory.h"

#include <cstdio>

#include "anim/tbAnimComponent.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "effects/AnimEffect.h"
#include "effects/DebrisEffect.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kZarShopLayers[] = {"FSHOP_PF", "FSHOP_MG", "FSHOP_BG"};
constexpr const char* kZarMotionNode = "motion";
constexpr f32 kZarFindAt = 0.1f;
constexpr tbVector3 kZarHatHalf(1.0f, 1.0f, 1.0f);
constexpr f32 kZarHatSink = -1.0f;
constexpr uint32 kZarFallCurve = 37;
constexpr f32 kZarFallTime = 1.75f;
constexpr tbVector3 kZarFallTarget(0.0f, -24.0f, 0.0f);
constexpr uint32 kZarPullCurve = 40;
constexpr f32 kZarPullTime = 2.8f, kZarPullFrom = 3.0f;
constexpr tbVector3 kZarPullTarget(51.2f, 0.0f, 0.0f);
constexpr const char* kZarRopeBundle = "objects/hambeskRope.anb";
constexpr const char* kZarRopeSequence = "ropeAttachmentHorizontal";
constexpr uint32 kZarRopeFollow = 1;
constexpr tbVector3 kZarRopeOffset(-0.2f, -1.0f, 0.1f);
constexpr f32 kZarStep0Time = 8.0f, kZarShopperDepth = -0.5f;
constexpr f32 kZarShakeAt = 0.65f, kZarShake = 15.0f, kZarShakeTime = 1.5f;
constexpr f32 kZarDropAt = 2.25f, kZarDropSpeed = -42.0f;
constexpr f32 kZarDebrisAt = 2.45f;
constexpr int32 kZarDebrisCount = 4;
constexpr tbVector3 kZarDebrisAbove(0.0f, 12.8f, 0.0f);
constexpr f32 kZarDebrisSpreadX = 2.4f, kZarDebrisSpreadY = 1.8f;
constexpr f32 kZarLandShakeFor = 0.41666666f;
constexpr f32 kZarShopStepTime = 4.0f;
constexpr f32 kZarBackAt = 2.4f, kZarBackHatAlone = 2.2f, kZarBackTime = 2.0f;
constexpr uint32 kZarBackCurve = 17;
constexpr tbVector3 kZarBackTarget(-17.92f, 0.0f, 0.0f);
constexpr f32 kZarGleamAt = 4.4f;
constexpr tbVector3 kZarGleamOffset(0.3f, 2.4f, 0.0f);
constexpr const char* kZarGleamBundle = "effects/gleamSparkle.anb";
constexpr f32 kZarWalkAt = 1.0f / 60.0f;

}  // namespace

CinemaEventZovaFlybyArmory::CinemaEventZovaFlybyArmory(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    m_hatFalls = (g_saveSlot.uMapEncounterFlags & kHatFallsFlag) != 0;
}

void CinemaEventZovaFlybyArmory::OffsetShop(const tbVector3& offset) {
    m_offset = offset;
    for (const char* name : kZarShopLayers)
        CinemaCast::SetLayerOffset(m_env, CinemaCast::FindLayer(m_env, name), offset);
}

void CinemaEventZovaFlybyArmory::PlaceHat(const tbVector3& offset) {
    tbActor* hat = m_hat.Get();
    if (!hat) return;
    hat->SetPosition(m_base + offset);
    hat->Update(0.0f);
}

void CinemaEventZovaFlybyArmory::MoveShop(f32 dt) {
    tbAnimComponent* anim = CinemaCast::AnimOf(m_hat.Get());
    if (anim && anim->GetBoolNode(kZarMotionNode, false)) m_tween.Update(dt);
    const tbVector3 offset = m_target * m_tween.m_value;
    OffsetShop(offset);
    PlaceHat(offset);
}

void CinemaEventZovaFlybyArmory::FindHat() {
    NPCEntity* hat = CinemaCast::FindNpc(m_env, m_hatFalls ? "hatFall" : "hatPull");
    if (!hat) return;
    m_hat.Set(hat);
    m_base = hat->GetPosition();
    tbAnimComponent* anim = CinemaCast::AnimOf(hat);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(m_env)) {
        m_hatBody =
            tbPhysicsUtils::CreateCharacterBody(world, hat, tbCharacterBodyDef(m_base, kZarHatHalf).Gravity(1.0f));
        if (m_hatBody) {
            m_hatBody->SetCollisionFilter(0, kHatMask);
            hat->AttachPhysicsComponent(m_hatBody, true);
        }
    }
    if (anim) anim->SetOffset(tbVector3(anim->GetOffset().x, kZarHatSink, anim->GetOffset().z));
    hat->SetPosition(m_base);
    if (m_hatFalls) {
        m_tween.Start(kZarFallCurve, kZarFallTime);
        m_target = kZarFallTarget;
        if (tbAnimComponent* puller = CinemaCast::AnimOf(CinemaCast::FindNpc(m_env, "hatPull")))
            puller->SetVisible(false);
        return;
    }
    m_target = kZarPullTarget;
    m_tween.Start(kZarPullCurve, kZarPullTime);
    m_rope = new tbAnimComponent(&passWorld);
    CinemaCast::LoadBundle(m_rope, kZarRopeBundle);
    m_rope->PlaySequence(kZarRopeSequence, -1, 1.0f, true);
    m_rope->SetFollowTarget(&hat->GetTransform(), kZarRopeFollow);
    m_rope->SetOffset(kZarRopeOffset);
    hat->AddComponent(m_rope, true);
}

void CinemaEventZovaFlybyArmory::FindShoppers() {
    NPCEntity* radar = CinemaCast::FindNpc(m_env, "radar");
    for (int32 i = 0; i <= kShopperCount; ++i) {
        NPCEntity* npc = radar;
        if (i < kShopperCount) {
            char name[16];
            std::snprintf(name, sizeof(name), "shopper%d", int(i));
            npc = CinemaCast::FindNpc(m_env, name);
        }
        if (!npc) continue;
        if (tbAnimComponent* anim = CinemaCast::AnimOf(npc)) {
            anim->SetOffset(tbVector3(anim->GetOffset().x, anim->GetOffset().y, kZarShopperDepth));
        }
        tbActorComponent* mover = CinemaCast::AddMover(npc, npc->GetPhysics());
        if (i < kShopperCount) {
            m_shoppers[i].Set(npc);
            m_shopperMovers[i] = mover;
        } else {
            m_radar.Set(npc);
            m_radarMover = mover;
        }
    }
}

void CinemaEventZovaFlybyArmory::UpdateFall(f32 dt) {
    tbActor* hat = m_hat.Get();
    m_tween.Update(dt);
    OffsetShop(m_target * m_tween.m_value);
    if (PassedTime(kZarShakeAt)) CinemaCast::Shake(m_env, kZarShake, kZarShakeTime);
    if (PassedTime(kZarDropAt) && GetHatBody()) {
        tbVector3 v = m_hatBody->GetVelocity();
        v.y = kZarDropSpeed;
        m_hatBody->SetVelocity(v);
    }
    if (PassedTime(kZarDebrisAt) && m_env && m_env->GetGameCamera()) {
        const tbVector3 above = m_env->GetGameCamera()->GetPosition() + kZarDebrisAbove;
        for (int32 i = 0; i < kZarDebrisCount; ++i) {
            const tbVector3 at = above + tbVector3(tbRandom::Range(-kZarDebrisSpreadX, kZarDebrisSpreadX),
                                                   tbRandom::Range(-kZarDebrisSpreadY, kZarDebrisSpreadY), 0.0f);
            DebrisEffect::SpawnRandomPiece(m_env, at, tbRandom::Range(-1.0f, 1.0f) < 0.0f ? -1.0f : 1.0f);
        }
    }
    tbAnimComponent* anim = CinemaCast::AnimOf(hat);
    if (!anim) return;
    if (anim->IsPlaying("jumpLand") && anim->GetPlayTime() < kZarLandShakeFor) {
        const tbVector3 o = anim->GetOffset();
        anim->SetOffset(tbVector3(o.x <= 0.0f ? kLandJitter : -kLandJitter, o.y, o.z));
    } else if (anim->GetOffset().x != 0.0f) {
        anim->SetOffset(tbVector3(0.0f, anim->GetOffset().y, anim->GetOffset().z));
    }
    if (anim->IsPlaying("jumpFall") && GetHatBody() && m_hatBody->IsOnGround()) {
        anim->PlaySequence("jumpLand", 1, 1.0f, true);
    }
    if (CinemaCast::HasRunOut(anim)) CinemaCast::Play(anim, "idle", -1);
}

void CinemaEventZovaFlybyArmory::UpdateShoppers() {
    if (PassedTime(kZarWalkAt)) {
        for (int32 i = 0; i < kShopperCount; ++i) {
            tbActorComponent* mover = GetShopperMover(i);
            if (!mover) continue;
            char name[16];
            std::snprintf(name, sizeof(name), "shop%d", int(i));
            const tbVector3 to = CinemaCast::GetMarker(m_env, name);
            mover->MoveTo(to.x, to.y, to.z);
            CinemaCast::Play(m_shoppers[i].Get(), "walk", -1);
        }
        if (tbActorComponent* mover = GetRadarMover()) {
            const tbVector3 to = CinemaCast::GetMarker(m_env, "radarStop");
            mover->MoveTo(to.x, to.y, to.z);
            CinemaCast::Play(m_radar.Get(), "runNoWhip", -1);
        }
        return;
    }
    if (m_time <= kZarWalkAt) return;
    for (int32 i = 0; i < kShopperCount; ++i) {
        tbActorComponent* mover = GetShopperMover(i);
        if (!mover || !mover->IsStopped()) continue;
        if (i == kShopperCount - 1) m_shoppers[i].Get()->FaceRight();
        CinemaCast::Play(m_shoppers[i].Get(), "idle", -1);
    }
    if (tbActorComponent* mover = GetRadarMover()) {
        if (mover->IsStopped()) {
            tbActor* radar = m_radar.Get();
            radar->FaceRight();
            CinemaCast::Play(radar, "thinking", -1);
            if (tbAnimComponent* anim = CinemaCast::AnimOf(radar)) anim->SetSpeed(1.0f);
        }
    }
}

void CinemaEventZovaFlybyArmory::UpdateKing(f32 dt) {
    tbActor* hat = m_hat.Get();
    switch (m_step) {
        case 0:
            if (PassedTime(kZarFindAt) && !hat) FindHat();
            hat = m_hat.Get();
            if (!hat) break;
            if (!m_hatFalls && m_time > kZarPullFrom) MoveShop(dt);
            if (PassedTime(kZarStep0Time)) {
                NextStep(m_hatFalls ? 1 : 2);
                FindShoppers();
            }
            break;
        case 1:
            UpdateFall(dt);
            if (m_time >= kZarShopStepTime) NextStep(3);
            break;
        case 2:
            MoveShop(dt);
            if (m_time >= kZarShopStepTime) NextStep(3);
            break;
        case 3: {
            if (!m_hatFalls && hat) {
                if (PassedTime(kZarBackAt)) {
                    m_tween.Start(kZarBackCurve, kZarBackTime);
                    CinemaCast::Play(hat, "idle", -1, 1.0f, true);
                    hat->FaceLeft();
                    if (m_rope) m_rope->SetVisible(false);
                    m_base = hat->GetPosition();
                    m_target = kZarBackTarget;
                }
                if (m_time < kZarBackHatAlone) {
                    MoveShop(dt);
                } else {
                    m_tween.Update(dt);
                    PlaceHat(m_target * m_tween.m_value);
                }
            }
            if (hat && CinemaCast::HasRunOut(hat)) CinemaCast::Play(hat, "idle", -1);
            if (PassedTime(kZarGleamAt) && hat && m_env) {
                const tbVector3 at =
                    hat->GetPosition() + tbVector3(hat->ApplyFacing(kZarGleamOffset.x), kZarGleamOffset.y, 0.0f);
                m_env->AddActor(new AnimEffect(m_env, at, kZarGleamBundle, "idle", 0, false));
            }
            UpdateShoppers();
            break;
        }
        default: break;
    }
}
