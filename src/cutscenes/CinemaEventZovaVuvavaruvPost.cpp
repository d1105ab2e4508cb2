#include "cutscenes/CinemaEventZovaVuvavaruvPost.h"

#include <algorithm>
#include <cstring>

#include "anim/tbAnimComponent.h"
#include "anim/tbAnimFrame.h"
#include "app/tbGameFlow.h"
#include "bosses/GorvinRuzezeBoss.h"
#include "cutscenes/CameraController.h"
#include "cutscenes/CinemaCast.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "framework/gkWorld.h"
#include "input/tbController.h"
#include "input/tbInput.h"
#include "math/tbRandom.h"
#include "math/tbShape.h"
#include "npc/NPCEntity.h"
#include "physics/tbActorComponent.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "render/tbShapeDraw.h"
#include "render/tbTexture.h"
#include "scene/tbComponentContainer.h"
#include "world/tbGameCamera.h"

namespace {

constexpr const char* kZvoBossMarker = "gk_enter";
constexpr const char* kZvoDoorLayer = "PF_DOOR";
constexpr const char* kZvoSparkleBundle = "effects/pickupSparkle.anb";
constexpr f32 kZvoSparkleFirstTimer = 3.5f, kZvoSparkleTimerSpread = 5.0f;
constexpr f32 kZvoSparkleRangeX = 15.0f, kZvoSparkleRangeY = 10.0f, kZvoSparkleZ = -2.0f, kZvoSparkleDepthLow = -5.0f;
constexpr f32 kZvoSparkleTimerLow = 1.5f, kZvoSparkleTimerHigh = 4.5f;
constexpr tbVector3 kZvoBarPlace(0.0f, 0.0f, 10.0f);
constexpr tbVector3 kZvoBarCentre(0.0f, 10.4f, 0.0f);
constexpr f32 kZvoBarHalfHeight = 0.2f;
constexpr uint32 kZvoBlack = 0xff000000u;
constexpr f32 kZvoMusicVolume = 0.6f;
constexpr f32 kZvoSetUpAt = 1.0f / 30.0f, kZvoTalkAt = 2.0f;
constexpr const char* kZvoEndCardBundle = "levels/tilesets_v2/sepia/animatedTiles/theEndDevedid.anb";
constexpr const char* kZvoFrameBundle = "menus/theEndFrame.anb";
constexpr f32 kZvoEndCardDepth = -10.0f, kZvoEndCardDrawDepth = -3.0f;
constexpr f32 kZvoLeaveAfter = 4.0f;
constexpr const char* kZvoLeaveButtons[] = {"buttonA", "buttonB", "buttonC", "start", "select"};
constexpr f32 kZvoDissolveFrom = 0.3f;
constexpr int32 kZvoDissolveSound = 385, kZvoRumbleSound = 146, kZvoDoorUpSound = 203, kZvoLandSound = 305;
constexpr int32 kZvoDoorLoopSound = 195, kZvoDoorShutSound = 200;
constexpr f32 kZvoShakeFrom = 1.75f, kZvoShakeUntil = 2.2f, kZvoRiseFrom = 2.3f, kZvoRiseUntil = 3.3f;
constexpr f32 kZvoDoorSpeed = 20.0f, kZvoDoorShake = 5.0f, kZvoDoorShakeTime = 0.25f;
constexpr f32 kZvoBossAt = 3.1f, kZvoBossRise = 1.6f, kZvoBossRun = 10.4f, kZvoLandFrom = 3.9f;
constexpr f32 kZvoRevealAt = 6.5f, kZvoLeaveAt = 8.5f, kZvoLeaveHold = 2.0f;
constexpr int32 kZvoSplashFade = kTransition_Cut;
// The first tenth of the rows wait from the top down; every fifth row goes first.
constexpr int32 kZvoEvenRow = 5;
constexpr f32 kZvoEvenWait = 0.08f, kZvoWait = 0.4f, kZvoWaitShare = 0.4f, kZvoWaitJitter = 0.2f;

bool s_zvoToldTexture = false;

}  // namespace

int32 CinemaEventZovaVuvavaruvPost::DissolveRate(int32 row, int32 rows) {
    const f32 left = rows > 0 ? 1.0f - f32(row) / f32(rows) : 1.0f;
    if (left < 0.25f) return 120;
    if (left < 0.5f) return 60;
    return 30;
}

CinemaEventZovaVuvavaruvPost::CinemaEventZovaVuvavaruvPost(gkEnv* env, CameraController* controller)
    : CinemaEventZova(env, controller) {
    if (!IsKingCampaign() || !env) return;
    if (controller) controller->StopPath();
    auto* boss = new GorvinRuzezeBoss(env, nullptr, CinemaCast::GetMarker(env, kZvoBossMarker));
    boss->SetWalkPointMode(true);
    boss->SetSpriteShown(false);
    boss->RequestState(GorvinRuzezeBoss::kBoss_SceneEntrance);
    env->AddActor(boss);
    m_boss.Set(boss);
    m_holder = controller ? static_cast<tbComponentContainer*>(controller) : boss;
    for (int32 i = 0; i < kSparkleCount; ++i) {
        auto* sparkle = new tbAnimComponent(&passHud);
        CinemaCast::LoadBundle(sparkle, kZvoSparkleBundle);
        sparkle->SetVisible(false);
        sparkle->PlaySequence("sparkleIn", 1, 1.0f, false);
        m_holder->AddComponent(sparkle, true);
        m_sparkles[i] = sparkle;
        m_sparkleTimers[i] = kZvoSparkleFirstTimer + kZvoSparkleTimerSpread * tbRandom::Unit();
    }
    m_doorLayer = CinemaCast::FindLayer(env, kZvoDoorLayer);
    m_doorOffset = tbVector3(0.0f, kDoorDown, 0.0f);
    ApplyDoor();
    m_bar = new tbShapeDraw(&passScreen, 2, 2);
    m_bar->SetPosition(kZvoBarPlace);
    if (gkWorld::Exists()) gkWorld::GetInstance()->PlayMusic(kWorldMusic);
    (void)kZvoMusicVolume;
}

CinemaEventZovaVuvavaruvPost::~CinemaEventZovaVuvavaruvPost() { delete m_bar; }

GorvinRuzezeBoss* CinemaEventZovaVuvavaruvPost::GetBoss() const { return static_cast<GorvinRuzezeBoss*>(m_boss.Get()); }

void CinemaEventZovaVuvavaruvPost::ApplyDoor() { CinemaCast::SetLayerOffset(m_env, m_doorLayer, m_doorOffset); }

bool CinemaEventZovaVuvavaruvPost::LeavePressed() {
    if (m_leavePressed) {
        m_leavePressed = false;
        return true;
    }
    const tbController* pad = tbInput::GetControllerForPlayer(0);
    if (!pad) return false;
    for (const char* action : kZvoLeaveButtons) {
        if (pad->ActionPressed(action) != 0.0f) return true;
    }
    return false;
}

void CinemaEventZovaVuvavaruvPost::Twinkle(f32 dt) {
    for (int32 i = 0; i < kSparkleCount; ++i) {
        tbAnimComponent* sparkle = m_sparkles[i];
        if (!sparkle) continue;
        if (m_sparkleTimers[i] > 0.0f) {
            if (CinemaCast::HasRunOut(sparkle)) {
                sparkle->SetVisible(false);
                m_sparkleTimers[i] -= dt;
            }
            continue;
        }
        sparkle->SetPosition(tbVector3(tbRandom::Range(-kZvoSparkleRangeX, kZvoSparkleRangeX),
                                       tbRandom::Range(-kZvoSparkleRangeY, kZvoSparkleRangeY), kZvoSparkleZ));
        sparkle->SetVisible(true);
        sparkle->PlaySequence("sparkleIn", 1, 1.0f, true);
        sparkle->Update(dt);
        sparkle->GetRenderObject().m_drawDepth = tbRandom::Range(kZvoSparkleDepthLow, 0.0f);
        m_sparkleTimers[i] = tbRandom::Range(kZvoSparkleTimerLow, kZvoSparkleTimerHigh);
    }
}

void CinemaEventZovaVuvavaruvPost::DissolveEndCard(f32 dt) {
    if (!m_endCard) return;
    m_endCard->SetSpeed(0.0f);
    const tbAnimFrame* frame = m_endCard->GetCurrentFrame();
    tbTexture* texture = frame ? frame->GetTexture() : nullptr;
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
        CinemaCast::NoteMissing(s_zvoToldTexture, "CinemaEventZovaVuvavaruvPost", "end card texture");
        m_dissolveTime += dt;
        return;
    }
    const int32 rows = texture->GetHeight();
    const int32 columns = texture->GetWidth();
    // The rows of the texture actually bound: a card that changed its picture starts afresh.
    if (int32(m_rowLimits.size()) != rows) {
        m_rowLimits.assign(size_t(rows), columns);
        m_rowThresholds.resize(size_t(rows));
        for (int32 i = 0; i < rows; ++i) {
            const f32 left = 1.0f - f32(i) / f32(rows);
            m_rowThresholds[size_t(i)] = (i % kZvoEvenRow == 0)
                                             ? kZvoEvenWait * left
                                             : kZvoWait * (kZvoWaitShare * left + kZvoWaitJitter * tbRandom::Unit());
        }
    }
    m_dissolveTimer -= dt;
    if (m_dissolveTimer <= 0.0f) {
        m_dissolveTimer += kDissolveStep;
        for (int32 i = 0; i < rows; ++i) {
            if (m_rowThresholds[size_t(i)] >= m_dissolveTime) continue;
            m_rowLimits[size_t(i)] = std::max(0, m_rowLimits[size_t(i)] - DissolveRate(i, rows));
        }
        uint8* pixels = texture->GetWritableData();
        const int32 bytes = tbTexture::GetBytesPerPixel(texture->GetFormat());
        const int32 pitch = texture->GetPitch() > 0 ? texture->GetPitch() : columns * bytes;
        if (pixels && bytes > 0) {
            for (int32 i = 0; i < rows; ++i) {
                const int32 limit = std::min(m_rowLimits[size_t(i)], columns);
                std::memset(pixels + size_t(i) * size_t(pitch) + size_t(limit) * size_t(bytes), 0,
                            size_t(columns - limit) * size_t(bytes));
            }
            texture->UploadAll();
        }
        m_endCard->Update(0.0f);
    }
    m_dissolveTime += dt;
}

void CinemaEventZovaVuvavaruvPost::UpdateDoor(f32 t, f32 dt) {
    if (t > kZvoShakeFrom && t <= kZvoShakeUntil) {
        const bool wide = tbRandom::Next() % 3 == 0;
        m_doorOffset.x = m_doorOffset.x >= 0.0f ? (wide ? -0.2f : -0.1f) : (wide ? 0.2f : 0.1f);
        ApplyDoor();
    }
    if (t > kZvoRiseFrom && t <= kZvoRiseUntil) {
        m_doorOffset.x = 0.0f;
        if (m_doorOffset.y < 0.0f) {
            m_doorOffset.y += kZvoDoorSpeed * dt;
            if (m_doorOffset.y >= 0.0f && !m_doorUp) {
                m_doorUp = true;
                CinemaCast::PlaySound(kZvoDoorUpSound);
                CinemaCast::Shake(m_env, kZvoDoorShake, kZvoDoorShakeTime);
            }
        }
        if (m_doorOffset.y >= 0.0f) m_doorOffset.y = 0.0f;
        ApplyDoor();
    }
    if (!m_doorShut && CinemaCast::IsPlaying(m_king.Get(), "bossIdle")) {
        if (m_doorOffset.y > kDoorDown) {
            m_doorOffset.y -= kZvoDoorSpeed * dt;
            if (!CinemaCast::IsSoundPlaying(kZvoDoorLoopSound)) CinemaCast::PlaySound(kZvoDoorLoopSound);
        }
        if (m_doorOffset.y <= kDoorDown) {
            m_doorOffset.y = kDoorDown;
            m_doorShut = true;
            CinemaCast::StopSound(kZvoDoorLoopSound);
            CinemaCast::PlaySound(kZvoDoorShutSound);
            CinemaCast::Shake(m_env, kZvoDoorShake, kZvoDoorShakeTime);
        }
        ApplyDoor();
    }
}

void CinemaEventZovaVuvavaruvPost::UpdateFinale(f32 dt) {
    const f32 t = m_time;
    if (t > kZvoDissolveFrom) DissolveEndCard(dt);
    if (PassedTime(kZvoDissolveFrom)) CinemaCast::PlaySound(kZvoDissolveSound);
    if (PassedTime(kZvoShakeFrom)) CinemaCast::PlaySound(kZvoRumbleSound);
    UpdateDoor(t, dt);
    GorvinRuzezeBoss* boss = GetBoss();
    if (PassedTime(kZvoBossAt) && boss) {
        boss->SetPosition(CinemaCast::GetMarker(m_env, kZvoBossMarker) + tbVector3(0.0f, kZvoBossRise, 0.0f));
        boss->SetWalkPoint(boss->GetPosition() + tbVector3(kZvoBossRun, 0.0f, 0.0f));
        boss->SetSpriteShown(true);
    }
    if (boss) {
        const auto* body = dynamic_cast<const tbPhysicsComponentBox2D*>(boss->GetActorBody());
        const bool onGround = body && body->IsOnGround();
        if (t > kZvoLandFrom && onGround && !m_bossOnGround) CinemaCast::PlaySound(kZvoLandSound);
        m_bossOnGround = onGround;
    }
    tbActor* king = m_king.Get();
    if (PassedTime(kZvoRevealAt)) CinemaCast::Play(king, "bossReveal", 1, 1.0f, true);
    if (CinemaCast::IsPlaying(king, "bossReveal") && CinemaCast::HasRunOut(king))
        CinemaCast::Play(king, "bossIdle", -1);
    if (t >= kZvoLeaveAt && !m_leaveAsked && !tbGameFlow::IsChangingState()) {
        if (gkWorld::Exists()) gkWorld::GetInstance()->ReleaseTransitionHold();
        if (tbGameFlow::ChangeState(GAMESTATE_MENU_SPLASH, kZvoSplashFade, kZvoSplashFade, -1.0f, -1.0f,
                                    kZvoLeaveHold)) {
            m_leaveAsked = true;
        }
    }
}

void CinemaEventZovaVuvavaruvPost::UpdateKing(f32 dt) {
    if (m_bar) {
        if (!DialogueManager::GetInstance().IsFinished() && m_env) {
            const f32 halfWidth = f32(tbRenderDevice::kBaseWidth) * 0.5f;
            m_bar->AddRect(tbShape(kZvoBarCentre, halfWidth, kZvoBarHalfHeight, 0.0f), kZvoBlack, true);
        }
        m_bar->Update(dt);
    }
    switch (m_step) {
        case 0:
            if (PassedTime(kZvoSetUpAt) && !m_kingDressed) {
                m_kingDressed = true;
                if (NPCEntity* king = CinemaCast::FindNpc(m_env, "zova")) {
                    m_king.Set(king);
                    m_kingMover = DressKing(king);
                }
            }
            if (PassedTime(kZvoTalkAt))
                DialogueManager::GetInstance().ShowDialogue("Ending_VuvavaruvPost_01", true, false);
            if (m_time > kZvoTalkAt && DialogueManager::GetInstance().IsAtEnd()) {
                NextStep(1);
                if (!m_endCard && m_holder) {
                    m_endCard = new tbAnimComponent(&passWorld);
                    CinemaCast::LoadBundle(m_endCard, kZvoEndCardBundle);
                    m_endCard->PlaySequence("theEnd", 1, 1.0f, true);
                    m_endCard->SetVisible(true);
                    m_endCard->SetSpeed(1.0f);
                    const tbGameCamera* camera = m_env ? m_env->GetGameCamera() : nullptr;
                    const tbVector3 at = camera ? camera->GetPosition() : tbVector3();
                    m_endCard->SetPosition(tbVector3(at.x, at.y, at.z + kZvoEndCardDepth));
                    m_endCard->GetRenderObject().m_drawDepth = kZvoEndCardDrawDepth;
                    m_holder->AddComponent(m_endCard, true);
                }
            }
            break;
        case 1:
            Twinkle(dt);
            if (m_endCard && CinemaCast::HasRunOut(m_endCard) && m_time > kZvoLeaveAfter && LeavePressed()) {
                for (tbAnimComponent* sparkle : m_sparkles) {
                    if (sparkle) sparkle->SetVisible(false);
                }
                CinemaCast::LoadBundle(m_endCard, kZvoFrameBundle, CinemaCast::Palette(kFramePalette));
                m_endCard->PlaySequenceByIndex(0, -1, 1.0f, true);
                m_endCard->Update(0.0f);
                NextStep(2);
                if (gkWorld::Exists()) gkWorld::GetInstance()->StopMusic();
            }
            break;
        case 2: UpdateFinale(dt); break;
        default: break;
    }
}
