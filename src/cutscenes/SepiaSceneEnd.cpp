// The death and epilogue episodes of the sepia scene: the hesmalin's strike, the hero's rise
// and the locket's transformation; the camp fire, the thrown locket and the end card.
#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "bosses/HesmalinNPC.h"
#include "core/tbAssert.h"
#include "cutscenes/SepiaScene.h"
#include "effects/AnimEffect.h"
#include "effects/LightningArea.h"
#include "effects/SpakEffect.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PlayerUtil.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbMathUtil.h"
#include "npc/NPCEntity.h"
#include "data/tbFileReader.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "scene/tbTransformFollowerComponent.h"
#include "towns/VovaNPC.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

constexpr int32 kStrikeMusic = 757;
constexpr int32 kSepiaSparkType = 29;
constexpr int32 kImpactSparkRow = 8;
constexpr f32 kSepiaSparkReach = 30.0f, kSepiaSparkSpeed = 65.0f, kSepiaSparkArrivedSq = 1.6f;
constexpr f32 kSepiaSlowScale = 0.15f;
/// The death's sounds, by what they are.
enum SepiaDeathSound : int32 {
    kSepiaSound_Thunder = 410,
    kSepiaSound_Liftoff = 136,
    kSepiaSound_BigStrike = 125,
    kSepiaSound_Reappear = 399,
    kSepiaSound_Summon = 397,
    kSepiaSound_RumbleEnd = 435,
    kSepiaSound_Anvil = 382,
    kSepiaSound_Charge = 175,
    kSepiaSound_RumbleLoop = 436,
};
constexpr f32 kSepiaRumbleEndVolume = 0.6f;
constexpr f32 kSepiaStrikeShake = 8.0f, kSepiaStrikeShakeTime = 1.5f;
/// The strike's white flash: one quad just in front of the view, and how long it lasts on impact.
constexpr int32 kSepiaFlashTriangles = 2;
constexpr f32 kSepiaFlashDepth = -10.0f, kSepiaImpactFlashTime = 0.05f;
/// On impact the scythe flies to this far inside the view's left edge, the locket is thrown
/// this far from the hero, and the sparks fly rightwards.
constexpr f32 kSepiaScytheFlyTime = 0.4f, kSepiaScytheEdgeInset = 2.4f, kSepiaLocketFlyTime = 2.0f;
const tbVector3 kSepiaLocketThrow(6.4f, -0.32000002f, 0.0f);
constexpr f32 kSepiaSparkRightward = 1.0f;
constexpr f32 kSepiaScytheSpinSpeed = 1.25f;
/// The locket rises by this much as it transforms, then floats back to the hero's hands.
constexpr f32 kSepiaLocketLiftTime = 1.5f, kSepiaLocketBackTime = 3.0f;
const tbVector3 kSepiaLocketLift(2.4f, 1.6f, 0.0f);
const tbVector3 kSepiaLocketHeld(1.2800001f, 0.4f, 0.0f);
/// The outro lasts at least this long, however soon its talk ends.
constexpr f32 kSepiaOutroTime = 3.0f;
constexpr uint32 kFlashColour = 0xFFFFFFFFu;
constexpr const char* kEndActions[] = {"buttonA", "buttonB", "buttonC", "start", "select"};

enum : int32 {
    kPlayer_Kneel = 124,
    kPlayer_Look = 125,
    kPlayer_Struck = 126,
    kPlayer_Rise = 128,
    kPlayer_HeldPose = 73,
};

bool SepiaEndRunOut(const tbAnimComponent* anim) { return anim && anim->GetLoopsRemaining() == 0; }

LightningArea* FirstLightning() { return LightningArea::HasAreaList() ? LightningArea::GetFirst() : nullptr; }

void LightningOff() {
    if (LightningArea* area = FirstLightning()) {
        area->SetFlash(false);
        area->m_longFlash = 0;
        area->m_flicker = 0;
    }
}

tbVector3 PlayerZeroPosition() {
    const tbActor* hero = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActiveEntity(0) : nullptr;
    return hero ? hero->GetPosition() : tbVector3();
}

tbVector3 SepiaLerp(const tbVector3& a, const tbVector3& b, f32 t) {
    tbVector3 out;
    LerpVector(out, a, b, t);
    return out;
}

void PlayAll(const char* name, int32 loops = -1, f32 speed = 1.0f) {
    PlayerUtil::PlayAnimAllActive(name, loops, speed, 0);
}

}  // namespace

// --- Sprites ------------------------------------------------------------------------------------------

tbAnimComponent* SepiaScene::AddSprite(const char* bundle, const char* sequence, f32 z) {
    auto* anim = new tbAnimComponent(&passWorld);
    if (tbFileReader::IsAvailable(bundle)) {
        anim->SetAnimResource(bundle);
        anim->PlaySequence(sequence, -1, 1.0f, true);
    } else {
        tbLog("SepiaScene: no bundle \"%s\"; its sprite is not drawn\n", bundle);
    }
    anim->SetOffset(tbVector3(0.0f, 0.0f, z));
    AddComponent(anim, true);
    return anim;
}

void SepiaScene::PlaceSprite(tbAnimComponent* sprite, const tbVector3& at) {
    if (!sprite) return;
    const tbVector3 offset = sprite->GetOffset();
    sprite->SetPosition(tbVector3(at.x, at.y, offset.z));
}

tbVector3 SepiaScene::SpritePosition(const tbAnimComponent* sprite) const {
    return sprite ? sprite->GetPosition() : tbVector3();
}

void SepiaScene::StepScythe(f32 dt) {
    m_tweenS.Update(dt);
    PlaceSprite(m_scythe, SepiaLerp(m_scytheStart, m_scytheEnd, m_tweenS.m_value));
}

tbVector3 SepiaScene::StepLocket(f32 dt) {
    // x eases by tween X, the height by tween Y: the locket flies an arc.
    m_tweenX.Update(dt);
    m_tweenY.Update(dt);
    const tbVector3 byX = SepiaLerp(m_locketStart, m_locketEnd, m_tweenX.m_value);
    const tbVector3 byY = SepiaLerp(m_locketStart, m_locketEnd, m_tweenY.m_value);
    const tbVector3 at(byX.x, byY.y, byY.z);
    PlaceSprite(m_locket, at);
    return at;
}

int32 SepiaScene::GetLiveSparks() const {
    int32 live = 0;
    for (const tbActorRef& spark : m_sparks) live += spark.Get() ? 1 : 0;
    return live;
}

void SepiaScene::SpawnSpark(const tbVector3& at) {
    int32 slot = -1;
    for (int32 i = 0; i < kSparkSlots && slot < 0; ++i) {
        if (!m_sparks[i].Get()) slot = i;
    }
    // With every slot taken the spark waits for the next update.
    if (slot < 0 || !GetEnv()) return;
    tbVector3 direction;
    tbRandom::UnitCircle(direction);
    auto* spark = new (std::nothrow) AnimEffect(GetEnv(), at + direction * kSepiaSparkReach, kSepiaSparkType, false);
    if (!spark) return;
    spark->SetCullMode(kCull_Never);
    GetEnv()->AddActor(spark);
    m_sparks[slot].Set(spark);
}

void SepiaScene::ClearSparks() {
    for (tbActorRef& spark : m_sparks) {
        if (tbActor* actor = spark.Get()) actor->SetFlag(0);
        spark.Set(nullptr);
    }
}

// --- The death ----------------------------------------------------------------------------------------

void SepiaScene::EnterDeath(int32 state) {
    const tbVector3 hero = PlayerZeroPosition();
    switch (state) {
        case kState_DeathHold:
            PlayerUtil::SetInputEnabledAllActive(false);
            PlayerUtil::RequestStateAllActive(kPlayer_Kneel);
            m_skip.m_enabled = true;
            break;
        case kState_DeathVova: Dialogue("hesmalinConvert_Vova01"); break;
        case kState_DeathStrike:
            Shake(kSepiaStrikeShake, kSepiaStrikeShakeTime);
            PlaySound(kSepiaSound_Thunder);
            break;
        case kState_DeathIntro:
            Dialogue("hesmalinConvert_Intro01");
            LightningOff();
            break;
        case kState_DeathThrow: EnterDeathThrow(); break;
        case kState_DeathImpact: EnterDeathImpact(hero); break;
        case kState_DeathGetScythe:
            PlayerUtil::RequestStateAllActive(kPlayer_HeldPose);
            PlayAll("deathRiseGetScythe");
            if (m_scythe) m_scythe->PlaySequence("scytheShake", -1, 1.0f, true);
            PlaySound(kSepiaSound_Summon);
            PlaySound(kSepiaSound_RumbleEnd, kSepiaRumbleEndVolume);
            break;
        case kState_DeathScytheSpin:
            PlayAll("deathRiseScytheSpin", 1, kSepiaScytheSpinSpeed);
            if (m_scythe) m_scythe->SetVisible(false);
            PlaySound(kSepiaSound_Anvil);
            break;
        case kState_DeathTransform:
            m_tweenX.Start(kTweenCurve_OutQuad, kSepiaLocketLiftTime);
            m_tweenY.Start(kTweenCurve_OutQuad, kSepiaLocketLiftTime);
            m_locketStart = SpritePosition(m_locket);
            m_locketEnd = m_locketStart + kSepiaLocketLift;
            if (m_hesmalin) m_hesmalin->PlaySequence("liftIntro", 1);
            PlaySound(kSepiaSound_Charge);
            PlaySound(kSepiaSound_RumbleLoop);
            break;
        case kState_DeathLocketBack:
            m_tweenX.Start(kTweenCurve_InOutQuad, kSepiaLocketBackTime);
            m_tweenY.Start(kTweenCurve_InOutCubic, kSepiaLocketBackTime);
            m_locketStart = SpritePosition(m_locket);
            m_locketEnd = hero + kSepiaLocketHeld;
            break;
        case kState_DeathOutro:
            m_tweenW.Start(kTweenCurve_InOutQuad, kSepiaOutroTime);
            Dialogue("hesmalinConvert_Outro01");
            break;
        case kState_DeathLeave:
            if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
            if (m_hesmalin) m_hesmalin->RequestState(HesmalinNPC::kState_Laugh);
            break;
        default: break;
    }
}

void SepiaScene::EnterDeathThrow() {
    if (PlayerUtil::GetPlayerActiveCount() > 0 && PlayerUtil::GetPlayerActive(0))
        PlayerUtil::GetPlayerActive(0)->RequestPlayerState(kPlayer_Struck);
    if (m_flash) {
        RemoveComponent(m_flash);
        delete m_flash;
    }
    m_flash = new tbShapeDraw(&passWorld, kSepiaFlashTriangles, 0);
    m_flash->SetPosition(tbVector3(0.0f, 0.0f, kSepiaFlashDepth));
    AddComponent(m_flash, true);
    m_flashTimer = 0.0f;
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kStrikeMusic);
    PlaySound(kSepiaSound_Liftoff);
}

void SepiaScene::EnterDeathImpact(const tbVector3& hero) {
    if (GetEnv()) GetEnv()->SetSlowMotion(kSepiaSlowScale);
    m_flashTimer = kSepiaImpactFlashTime;
    // The scythe flies on from where it struck to just inside the view's left edge.
    m_tweenS.Start(kTweenCurve_Linear, kSepiaScytheFlyTime);
    m_scytheStart = m_scytheEnd;
    tbShape view;
    if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetViewBounds(view);
    m_scytheEnd.x = CameraPosition().x - view.GetSize().x * 0.5f + kSepiaScytheEdgeInset;
    if (m_locket) {
        m_locket->SetVisible(true);
        PlaceSprite(m_locket, hero);
    }
    m_tweenX.Start(kTweenCurve_OutCubic, kSepiaLocketFlyTime);
    m_locketStart = hero;
    m_locketEnd = hero + kSepiaLocketThrow;
    PlaySound(kSepiaSound_BigStrike);
    PlaySound(kSepiaSound_Reappear);
    if (GetEnv()) {
        if (auto* spark = new (std::nothrow) SpakEffect(GetEnv(), hero, kSepiaSparkRightward, kImpactSparkRow, 0.0f))
            GetEnv()->AddActor(spark);
    }
    PlayAll("deathRiseImpact");
}

void SepiaScene::UpdateDeath(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_DeathHold:
            if (t > 3.5f) m_state.SetState(kState_DeathVova);
            break;
        case kState_DeathVova:
            if (DialogueDone()) m_state.SetState(kState_DeathPause);
            break;
        case kState_DeathPause:
            if (t > 1.0f) m_state.SetState(kState_DeathStrike);
            break;
        case kState_DeathStrike:
            if (t < 0.5f) {
                if (LightningArea* area = FirstLightning()) area->m_flicker = 1;
                if (!m_hesmalin && t > 0.2f && GetEnv()) {
                    Shake(40.0f, 0.4f);
                    m_hesmalin = new (std::nothrow)
                        HesmalinNPC(GetEnv(), m_centre + tbVector3(8.8f, 3.76f, 0.0f), HesmalinNPC::kVariant_Hesmalin);
                    if (m_hesmalin) {
                        m_hesmalin->FaceLeftward();
                        GetEnv()->AddActor(m_hesmalin);
                    }
                }
            } else {
                LightningOff();
            }
            if (m_state.PassedTime(1.75f)) PlayerUtil::RequestStateAllActive(kPlayer_Look);
            if (t > 2.75f) m_state.SetState(kState_DeathIntro);
            break;
        case kState_DeathIntro:
            if (DialogueDone()) m_state.SetState(kState_DeathThrow);
            break;
        case kState_DeathThrow: UpdateThrow(); break;
        case kState_DeathImpact: UpdateImpact(dt); break;
        case kState_DeathGetScythe:
            if (m_state.PassedTime(1.4f)) {
                m_tweenS.Start(40, 0.3f);
                m_scytheStart = m_scytheEnd;
                m_scytheEnd = PlayerZeroPosition();
                if (m_scythe) m_scythe->PlaySequence("scytheLargeSpin", -1, 1.5f, true);
                PlaySound(401);
            }
            if (t > 1.4f) {
                StepScythe(dt);
                if (m_tweenS.IsDone()) {
                    PlaySound(400);
                    m_state.SetState(kState_DeathScytheSpin);
                }
            }
            break;
        case kState_DeathScytheSpin:
            if (m_state.PassedTime(1.2f)) PlayAll("idleDevedid");
            if (t > 1.6f) m_state.SetState(kState_DeathTransform);
            break;
        case kState_DeathTransform: UpdateTransform(dt); break;
        case kState_DeathLocketBack: UpdateLocketBack(dt); break;
        case kState_DeathOutro:
            m_tweenW.Update(dt);
            if (DialogueDone() && m_tweenW.IsDone()) m_state.SetState(kState_DeathLeave);
            break;
        case kState_DeathLeave:
            if (m_state.PassedTime(0.3f)) PlaySound(835, 0.2f);
            if (t > 2.8f) Leave();
            break;
        default: break;
    }
}

void SepiaScene::UpdateThrow() {
    const f32 t = m_state.GetTimeInState();
    const f32 dt = m_state.GetDeltaTime();
    if (t >= 6.0f && m_hesmalin) {
        if (m_state.PassedTime(6.0f)) m_hesmalin->PlaySequence("scytheThrow", 1);
        const tbAnimComponent* anim = m_hesmalin->GetAnim();
        // The scythe leaves her hand on the throw frame, or at the throw's end when her
        // sequence marks none.
        const bool thrown = anim && (anim->HasNode("throw") || !anim->HasSequence("scytheThrow") ||
                                     (!m_state.PassedTime(6.0f) && SepiaEndRunOut(anim)));
        if (m_scythe && !m_scythe->IsVisible() && thrown) {
            PlaceSprite(m_scythe, m_hesmalin->GetPosition());
            m_scythe->SetVisible(true);
            m_tweenS.Start(40, 0.3f);
            m_scytheStart = m_scytheEnd = m_hesmalin->GetPosition();
            m_scytheEnd.x = PlayerZeroPosition().x;
        }
        if (SepiaEndRunOut(anim)) m_hesmalin->PlaySequence("idle", -1);
    }
    StepScythe(dt);
    // Without the hesmalin nobody throws: the strike goes on with the scythe already landed.
    if ((m_scythe && m_scythe->IsVisible() && m_tweenS.IsDone()) || (!m_hesmalin && t >= 6.0f))
        m_state.SetState(kState_DeathImpact);
}

void SepiaScene::UpdateImpact(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (GetEnv() && t > GetEnv()->GetTimeScale() * 1.5f) GetEnv()->SetSlowMotion(1.0f);
    if (m_state.PassedTime(1.4f)) PlayerUtil::RequestStateAllActive(kPlayer_Rise);
    m_tweenX.Update(dt);
    PlaceSprite(m_locket, SepiaLerp(m_locketStart, m_locketEnd, m_tweenX.m_value));
    StepScythe(dt);
    if (m_tweenS.IsDone() && m_scythe && !m_scythe->IsPlaying("scythe"))
        m_scythe->PlaySequence("scythe", -1, 1.0f, true);
    if (m_flashTimer > 0.0f && m_flash) {
        tbShape view;
        if (const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr) camera->GetViewBounds(view);
        const tbVector3 half(view.GetSize().x * 0.6f, view.GetSize().y * 0.6f, 0.0f);
        const tbVector3 at = CameraPosition();
        m_flash->AddRect(tbShapeFromCorners(at - half, at + half), kFlashColour, true);
        m_flashTimer -= dt;
    } else {
        m_flashTimer = 0.0f;
    }
    if (m_state.PassedTime(3.5f)) m_state.SetState(kState_DeathGetScythe);
}

void SepiaScene::UpdateTransform(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    const tbVector3 p = StepLocket(dt);

    m_sparkTimer -= dt;
    if (t > kSparksFrom && t < kSparksUntil && m_sparkTimer <= 0.0f) {
        SpawnSpark(p);
        if (t > 4.0f) {
            m_sparkTimer = tbRandom::Range(0.01f, 0.03f);
        } else if (t > 3.0f) {
            m_sparkTimer = tbRandom::Range(0.025f, 0.1f);
        } else if (t > 2.0f) {
            m_sparkTimer = tbRandom::Range(0.1f, 0.2f);
        } else {
            m_sparkTimer = tbRandom::Range(0.2f, 0.4f);
        }
        Shake(5.0f, 0.2f);
        PlaySound(229, 0.25f);
    }
    for (tbActorRef& ref : m_sparks) {
        tbActor* spark = ref.Get();
        if (!spark) continue;
        const tbVector3 to = p - spark->GetPosition();
        if (to.x * to.x + to.y * to.y + to.z * to.z >= kSepiaSparkArrivedSq) {
            tbVector3 way;
            Vec3Normalize(to, way);
            spark->SetPosition(spark->GetPosition() + way * (dt * kSepiaSparkSpeed));
        } else {
            spark->SetFlag(0);
            ref.Set(nullptr);
        }
    }
    if (m_state.PassedTime(5.6f)) {
        if (m_hesmalin) m_hesmalin->PlaySequence("liftBlow", 1);
        if (m_sound) m_sound->StopAll(true);
        PlaySound(174);
    }
    if (t < 5.9f) {
        if (m_state.PassedTime(kSparksFrom) && m_locket) m_locket->PlaySequence("locketTransformIntro", 1, 1.0f, true);
        if (m_hesmalin && SepiaEndRunOut(m_hesmalin->GetAnim())) m_hesmalin->PlaySequence("lift", -1);
        if (t > kSparksFrom && SepiaEndRunOut(m_locket)) m_locket->PlaySequence("locketTransformIdle", -1, 1.0f, true);
    } else {
        if (m_state.PassedTime(5.9f) && m_locket) m_locket->PlaySequence("locketTransformOutro", 1, 1.0f, true);
        if (!m_locket || SepiaEndRunOut(m_locket)) {
            if (m_locket) m_locket->PlaySequence("locketTransformed", -1, 1.0f, true);
            m_state.SetState(kState_DeathLocketBack);
            ClearSparks();
        }
    }
}

void SepiaScene::UpdateLocketBack(f32 dt) {
    const f32 t = m_state.GetTimeInState();
    if (m_state.PassedTime(0.1f)) PlayAll("idleDevedid");
    if (m_state.PassedTime(0.7f)) PlaySound(317, 0.5f);
    if (m_hesmalin && SepiaEndRunOut(m_hesmalin->GetAnim())) m_hesmalin->PlaySequence("idle", -1);
    if (t > 0.6f && t < 4.6f) {
        StepLocket(dt);
        if (m_tweenX.m_value > 0.9f) {
            if (m_locket && m_locket->IsVisible()) PlaySound(412, 0.5f);
            if (m_locket) m_locket->SetVisible(false);
            PlayAll("deathRiseLocketHold");
        }
    }
    if (m_state.PassedTime(4.6f)) {
        PlayAll("deathRiseLocketUnlock");
        PlaySound(392);
    }
    if (m_state.PassedTime(5.0f)) PlayAll("deathRiseLocketHoldOpen");
    if (t > 6.35f) m_state.SetState(kState_DeathOutro);
}

// --- The epilogue -------------------------------------------------------------------------------------

void SepiaScene::EnterEpilogue(int32 state) {
    switch (state) {
        case kState_EpilogueCamp: {
            m_endSprite = AddSprite(kEndBundle, "theEnd", 0.0f);
            m_endSprite->PlaySequence("theEnd", 1, 1.0f, true);
            m_endSprite->SetVisible(false);
            m_endSprite->SetSpeed(0.0f);
            m_endSprite->GetRenderObject().m_drawDepth = -3.0f;
            FindVova();
            if (m_vova) m_vova->SetScripted(true);
            m_devedid = nullptr;
            tbActor* npcs[30] = {};
            const uint32 count = GetEnv() ? GetEnv()->FindActorsByType(30, npcs, NPCEntity::kTypeKey) : 0;
            for (uint32 i = 0; i < count && !m_devedid; ++i) {
                auto* npc = dynamic_cast<NPCEntity*>(npcs[i]);
                if (npc && npc->IsNamed(kDevedidName)) m_devedid = npc;
            }
            if (!m_devedid) tbLog("SepiaScene: the epilogue has no \"%s\"; his poses are skipped\n", kDevedidName);
            VovaPlay("sittingCampfire", -1);
            if (m_vova) m_vova->FaceRight();
            if (m_devedid) {
                m_devedid->FaceLeft();
                if (tbAnimComponent* anim = m_devedid->GetAnim()) anim->PlaySequence("sittingCampfire", -1, 1.0f, true);
            }
            break;
        }
        case kState_EpilogueThrow: VovaPlay("sittingCampfireThrow", 1); break;
        case kState_EpilogueArc: {
            if (m_locket) {
                RemoveComponent(m_locket);
                delete m_locket;
            }
            m_locket = AddSprite(kLocketBundle, "locketThrownAngle", kLocketZ);
            m_locket->SetVisible(true);
            m_tweenX.Start(40, 2.0f);
            m_tweenY.Start(1, 1.0f);
            const tbVector3 vova = m_vova ? m_vova->GetPosition() : GetPosition();
            m_locketStart = vova + tbVector3(0.8f, 0.8f, 0.0f);
            // Without the devedid the locket lands where it was thrown from.
            m_locketEnd = m_devedid ? m_devedid->GetPosition() + tbVector3(-1.2f, 5.6f, 0.0f) : m_locketStart;
            PlaceSprite(m_locket, m_locketStart);
            PlaySound(385, 0.25f);
            break;
        }
        case kState_EpilogueCatch:
            if (tbAnimComponent* anim = m_devedid ? m_devedid->GetAnim() : nullptr)
                anim->PlaySequence("sittingCampfireCatch", 1, 1.0f, true);
            if (m_locket) m_locket->SetVisible(false);
            PlaySound(370, 0.12f);
            break;
        case kState_EpilogueTalk: Dialogue("Ending_Vova2_01"); break;
        case kState_EpilogueEnd: {
            const tbVector3 camera = CameraPosition();
            PlaceSprite(m_endSprite, tbVector3(camera.x - 0.4f, camera.y + 2.4f, 0.0f));
            break;
        }
        default: break;
    }
}

void SepiaScene::UpdateEpilogue(int32 state, f32 dt) {
    const f32 t = m_state.GetTimeInState();
    switch (state) {
        case kState_EpilogueCamp:
            if (m_state.PassedTime(3.0f)) Dialogue("Ending_Vova1_01");
            if (t > 3.0f && DialogueDone()) m_state.SetState(kState_EpiloguePause);
            break;
        case kState_EpiloguePause:
            if (t > 0.5f) m_state.SetState(kState_EpilogueThrow);
            break;
        case kState_EpilogueThrow: {
            if (m_state.PassedTime(0.4f)) PlaySound(146, 0.25f);
            const tbAnimComponent* anim = m_vova ? m_vova->GetAnim() : nullptr;
            if (!anim || (anim->HasFrameChanged() && anim->GetFrame() == 15) || (SepiaEndRunOut(anim) && t > 0.4f))
                m_state.SetState(kState_EpilogueArc);
            break;
        }
        case kState_EpilogueArc: UpdateArc(dt); break;
        case kState_EpilogueCatch: {
            tbAnimComponent* anim = m_devedid ? m_devedid->GetAnim() : nullptr;
            if (SepiaEndRunOut(anim)) anim->PlaySequence("sittingCampfireCatchHold", -1, 1.0f, true);
            if (t > 2.0f) m_state.SetState(kState_EpilogueTalk);
            break;
        }
        case kState_EpilogueTalk:
            if (DialogueDone()) m_state.SetState(kState_EpilogueEnd);
            break;
        case kState_EpilogueEnd:
            if (m_state.PassedTime(4.0f) && m_endSprite) {
                m_endSprite->SetSpeed(1.0f);
                m_endSprite->PlaySequence("theEnd", 1, 1.0f, true);
                m_endSprite->SetVisible(true);
            }
            // One change for any number of presses: a change under way ignores the rest.
            if (t > kEndInputFrom && EndPressed() && !tbGameFlow::IsChangingState()) {
                if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
                tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kTransition_Cut, kTransition_WipeTopClose, -1.0f, 2.0f,
                                        1.0f);
            }
            break;
        default: break;
    }
}

bool SepiaScene::EndPressed() const {
    const tbController* controller = tbInput::Exists() ? tbInput::GetControllerForPlayer(0) : nullptr;
    if (!controller) return false;
    for (const char* action : kEndActions) {
        if (controller->ActionPressed(action) > 0.0f) return true;
    }
    return false;
}

void SepiaScene::UpdateArc(f32 dt) {
    if (tbAnimComponent* vova = m_vova ? m_vova->GetAnim() : nullptr) {
        if (SepiaEndRunOut(vova)) vova->PlaySequence("sittingCampfire", -1, 1.0f, true);
    }
    const f32 x = m_tweenX.m_value;
    if (m_locket) {
        if (x > 0.4f && x < 0.6f) {
            if (!m_locket->IsPlaying("locketThrownShine")) {
                PlaySound(293, 0.3f);
                m_locket->PlaySequence("locketThrownShine", -1, 1.0f, true);
            }
        } else {
            if (!m_locket->IsPlaying("locketThrownAngle")) m_locket->PlaySequence("locketThrownAngle", -1, 1.0f, true);
            if (x >= 0.7f) m_locket->SetAngle(-1.5707964f);
        }
    }
    if (m_tweenY.IsDone()) {
        m_tweenY.Start(0, 1.0f);
        m_locketStart.y = m_locketEnd.y;
        m_locketEnd.y = (m_devedid ? m_devedid->GetPosition().y : m_locketStart.y) + (m_devedid ? 2.0f : 0.0f);
    }
    StepLocket(dt);
    if (m_state.PassedTime(1.3f) && m_devedid) {
        if (tbAnimComponent* anim = m_devedid->GetAnim())
            anim->PlaySequence("sittingCampfireCatchIntro", 1, 1.0f, true);
    }
    if (m_tweenX.IsDone()) m_state.SetState(kState_EpilogueCatch);
}
