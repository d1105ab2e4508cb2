#include "npc/DevoveIntroEntity.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "effects/Explosion.h"
#include "effects/PaletteFlashComponent.h"
#include "framework/DialogueManager.h"
#include "framework/GameStateTable.h"
#include "framework/PaletteManager.h"
#include "framework/PlayerUtil.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/gkEnv.h"
#include "framework/gkEnvPlayer.h"
#include "framework/gkWorld.h"
#include "heroes/RidizoZedoveBomb.h"
#include "input/tbController.h"
#include "menus/TitleBanner.h"
#include "npc/NPCEntity.h"
#include "objects/LevelObjectUtil.h"
#include "sound/tbSoundComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr tbVector3 kIntroMinionOffsets[2] = {tbVector3(1.6f, 0.0f, 0.0f), tbVector3(6.4f, 0.0f, 0.0f)};
constexpr int32 kIntroFlashCount = 4, kIntroFlashPreset = 8;
constexpr int32 kIntroThrowSound = 302, kIntroJumpSound = 304, kIntroBombJumpSound = 200;
constexpr int32 kIntroBurstExplosion = 8;
constexpr f32 kIntroBombBack = 1.2f, kIntroBombRaise = 3.2f;
constexpr tbVector3 kIntroBombVelocity(15.0f, 7.0f, 0.0f);

/// One step's sideways speed, fall per second and the speed it leaves at.
struct IntroJump {
    f32 sideways;
    f32 fall;
    f32 fallAfter;
};
constexpr IntroJump kIntroJump = {9.5f, 96.0f, 0.2f};
constexpr IntroJump kIntroBombJump = {19.0f, 92.0f, 0.0f};
constexpr IntroJump kIntroDoubleJump = {15.0f, 92.0f, 0.1f};
constexpr f32 kIntroJumpUp = 16.0f, kIntroBombJumpUp = 29.0f, kIntroLandSpeed = -8.0f;

}  // namespace

DevoveIntroEntity::DevoveIntroEntity(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint), m_state(this) {
    SetTypeKey(kTypeKey);
    if (tbGameFlow::GetPreviousState() == GAMESTATE_MENU_DEATHTALLY ||
        (g_saveSlot.uProgressFlags & kProgress_TutorialDone)) {
        SetFlag(kFlag_DestroyPending);
        return;
    }
    m_state.SetState(kState_Wait);
    SetPosition(position);
    SetCullMode(kCull_OnAreaChange);
    for (int32 i = 0; i < 2; ++i) {
        Demo& demo = m_demos[i];
        NPCEntity* minion = env ? new (std::nothrow) NPCEntity(env, nullptr, position + kIntroMinionOffsets[i],
                                                               tbVector3(1.0f, 1.0f, 1.0f), 0, kMinionBundle)
                                : nullptr;
        if (!minion) continue;
        demo.minion.Set(minion);
        minion->SetTypeKey(NPCEntity::kSceneFigureTypeKey);
        minion->PlaySequence("idle", -1);
        if (i == 1) {
            if (tbAnimComponent* anim = minion->GetAnim()) anim->SetFrame(1);
            minion->FaceLeft();
        }
        if (tbAnimComponent* anim = minion->GetAnim()) {
            if (PaletteManager::Exists())
                anim->SetOverridePalette(PaletteManager::GetInstance()->GetPalette(kMinionPalette, true));
            demo.flash =
                new (std::nothrow) PaletteFlashComponent(anim, kMinionPalette, kMinionPalette, kIntroFlashCount);
            if (demo.flash) AddComponent(demo.flash, true);
        }
        minion->SetCullMode(kCull_Never);
        env->AddActor(minion);
    }
    if (auto* screen = dynamic_cast<gkEnv*>(env)) screen->SetTutorialActive(true);
    m_sound = new (std::nothrow) tbSoundComponent();
    if (m_sound) AddComponent(m_sound, true);
}

DevoveIntroEntity::~DevoveIntroEntity() = default;

NPCEntity* DevoveIntroEntity::Demo::Minion() const { return static_cast<NPCEntity*>(minion.Get()); }

void DevoveIntroEntity::PlaySound(int32 event) { LevelObjectUtil::PlaySound(m_sound, event); }

void DevoveIntroEntity::Update(float dt) {
    // A flash paints its minion's sprite: a minion taken away by anything else takes its flash along.
    for (Demo& demo : m_demos) {
        if (demo.flash && !demo.minion) {
            RemoveComponent(demo.flash);
            delete demo.flash;
            demo.flash = nullptr;
        }
    }
    m_state.Update(dt);
    tbActor::Update(dt);
}

bool DevoveIntroEntity::IsStartPressed() const {
    const gkEnvPlayer* hero = PlayerUtil::GetPlayerActiveCount() > 0 ? PlayerUtil::GetPlayerActive(0) : nullptr;
    const tbController* controller = hero ? hero->GetController() : nullptr;
    return controller && controller->ActionPressed("start") > 0.0f;
}

void DevoveIntroEntity::Play(Demo& demo, const char* name, int32 loops) {
    NPCEntity* minion = demo.Minion();
    if (minion && !minion->IsPlaying(name)) minion->PlaySequence(name, loops);
}

void DevoveIntroEntity::ThrowBomb(Demo& demo) {
    NPCEntity* minion = demo.Minion();
    tbEnv* env = GetEnv();
    PlaySound(kIntroThrowSound);
    if (!env || !minion) return;
    const tbAnimComponent* anim = minion->GetAnim();
    const tbVector3 animOffset = anim ? anim->GetOffset() : tbVector3();
    const tbVector3 start =
        minion->GetPosition() + animOffset + tbVector3(minion->ApplyFacing(-kIntroBombBack), kIntroBombRaise, 0.0f);
    const tbVector3 velocity(minion->ApplyFacing(kIntroBombVelocity.x), kIntroBombVelocity.y, 0.0f);
    auto* bomb = new (std::nothrow) RidizoZedoveBomb(env, {start, velocity, 0}, {0, 0, 0}, false);
    if (bomb) env->AddActor(bomb);
}

void DevoveIntroEntity::RunDemo(Demo& demo, f32 stateDt, f32 dt) {
    NPCEntity* minion = demo.Minion();
    if (!minion || demo.step >= kStep_Done) return;
    demo.timer += stateDt;
    auto jump = [&](const IntroJump& move) {
        if (demo.timer > move.fallAfter) demo.speed -= move.fall * dt;
        minion->Translate(tbVector3(move.sideways * dt, demo.speed * dt, 0.0f));
    };
    switch (demo.step) {
        case kStep_Throw:
            Play(demo, "throw", -1);
            if (demo.timer >= 0.1f) {
                ThrowBomb(demo);
                demo.timer = demo.speed = 0.0f;
                demo.step = kStep_AfterThrow;
            }
            break;
        case kStep_AfterThrow:
            if (demo.timer >= 0.25f) {
                demo.timer = demo.speed = 0.0f;
                demo.step = kStep_Ready;
            }
            break;
        case kStep_Ready:
            Play(demo, "idle", -1);
            if (demo.timer >= 0.8f) {
                demo.timer = 0.0f;
                demo.step = kStep_Turn;
                if (demo.flash) demo.flash->PlayPreset(kIntroFlashPreset, false, -1.0f);
            }
            break;
        case kStep_Turn:
            minion->FaceRight();
            if (demo.timer >= 0.6f) {
                demo.timer = 0.0f;
                demo.step = kStep_Jump;
                demo.speed = kIntroJumpUp;
                PlaySound(kIntroJumpSound);
            }
            break;
        case kStep_Jump:
            Play(demo, "jump", -1);
            jump(kIntroJump);
            if (demo.speed <= kIntroLandSpeed) {
                demo.timer = 0.0f;
                demo.step = kStep_BombJump;
                demo.speed = kIntroBombJumpUp;
                PlaySound(kIntroBombJumpSound);
                if (tbEnv* env = GetEnv()) {
                    if (auto* burst = new (std::nothrow)
                            Explosion(env, ExplosionDef(minion->GetPosition(), kIntroBurstExplosion).Attack(false)))
                        env->AddActor(burst);
                }
                if (demo.flash) demo.flash->StopFlash(kIntroFlashPreset, false);
            }
            break;
        case kStep_BombJump:
            Play(demo, "bombJump", -1);
            jump(kIntroBombJump);
            if (demo.speed <= kIntroLandSpeed) {
                demo.timer = 0.0f;
                demo.step = kStep_DoubleJump;
                demo.speed = kIntroJumpUp;
                PlaySound(kIntroJumpSound);
            }
            break;
        case kStep_DoubleJump:
            Play(demo, "doubleJump", 1);
            jump(kIntroDoubleJump);
            if (demo.timer >= 0.8f) {
                demo.timer = 0.0f;
                demo.step = kStep_Done;
            }
            break;
        default: break;
    }
}

void DevoveIntroEntity::OnEnterState() {
    switch (m_state.GetState()) {
        case kState_Talk: DialogueManager::GetInstance().StartDialogue("tutorialMinion_01", true, 0); break;
        case kState_Finish: {
            auto* screen = dynamic_cast<gkEnv*>(GetEnv());
            if (screen) screen->SetTutorialActive(false);
            for (Demo& demo : m_demos) {
                // The flashes paint the minions' sprites: they go before the minions do.
                if (demo.flash) {
                    RemoveComponent(demo.flash);
                    delete demo.flash;
                    demo.flash = nullptr;
                }
                if (NPCEntity* minion = demo.Minion()) minion->SetFlag(kFlag_DestroyPending);
                demo.minion.Set(nullptr);
            }
            if (gkWorld::Exists()) {
                gkWorld::GetInstance()->SetMenuGateFlag(false);
                gkWorld::GetInstance()->SetPauseBlocked(false);
            }
            if (screen) screen->ReplaceBanner(new (std::nothrow) TitleBanner());
            break;
        }
        default: break;
    }
}

void DevoveIntroEntity::UpdateState() {
    const f32 dt = m_state.GetDeltaTime();
    const int32 state = m_state.GetState();
    if (state >= kState_First && state <= kState_Both && gkWorld::Exists())
        gkWorld::GetInstance()->SetPauseBlocked(false);
    switch (state) {
        case kState_Wait:
            if (m_state.GetTimeInState() >= kWaitTime) m_state.SetState(kState_Talk);
            break;
        case kState_Talk:
            if (DialogueManager::GetInstance().IsFinished()) m_state.SetState(kState_First);
            break;
        case kState_First:
            RunDemo(m_demos[0], dt, dt);
            if (m_state.GetTimeInState() <= kStartWindow && IsStartPressed()) {
                m_state.SetState(kState_Both);
            } else if (m_demos[0].step >= kStep_Done || !m_demos[0].minion) {
                m_state.SetState(kState_Second);
            }
            break;
        case kState_Second:
        case kState_Both:
            if (state == kState_Both) RunDemo(m_demos[0], dt, dt);
            RunDemo(m_demos[1], dt, dt);
            if (m_demos[1].step >= kStep_DoubleJump && m_demos[1].timer > 0.5f) m_state.SetState(kState_Finish);
            // A minion that went missing has nothing to show.
            if (!m_demos[1].minion) m_state.SetState(kState_Finish);
            break;
        case kState_Finish: {
            const auto* screen = dynamic_cast<const gkEnv*>(GetEnv());
            const gkEnvBanner* banner = screen ? screen->GetIntroBanner() : nullptr;
            if (!banner || banner->IsDone()) {
                if (gkWorld::Exists()) gkWorld::GetInstance()->SetMenuGateFlag(true);
                SetFlag(kFlag_DestroyPending);
            }
            break;
        }
        default: break;
    }
}
