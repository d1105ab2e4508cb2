#include "cards/CardScarab.h"

#include <new>

#include "anim/tbAnimComponent.h"
#include "cards/CardGameManager.h"
#include "effects/AnimEffect.h"
#include "framework/MenuAnim.h"
#include "framework/MenuSound.h"
#include "physics/tbPhysicsUtils.h"
#include "render/tbRenderPass.h"
#include "world/tbEnv.h"

namespace {

const tbVector3 kScarabSpriteOffset(0.0f, 0.0f, -0.3f);
constexpr int32 kScarabPoofType = 0;
constexpr int32 kSound_ScarabLeap = 93;
constexpr int32 kSound_ScarabLands = 192;

}  // namespace

CardScarab::CardScarab(const Launch& launch)
    : tbActor(launch.screen, nullptr), m_manager(launch.manager), m_gravity(0.0f, kGravity, 0.0f),
      m_target(launch.target - tbVector3(0.0f, kTargetDrop, 0.0f)), m_state(this) {
    AddComponent(&m_state, false);
    AddComponent(&m_sound, false);
    SetPosition(launch.start);
    m_velocity = tbPhysicsUtils::ComputeLaunchVelocity(launch.start, m_target, kGravity, kMinUpSpeed, true);
    m_sprite = MenuAnim::Make(&passWorld, "enemies/scarab.anb", "flipped", kScarabSpriteOffset);
    m_sprite->SetFollowTarget(&GetTransform(), tbTransformFollowerComponent::kFollow_Position);
    m_sprite->SetOffset(kScarabSpriteOffset);
    m_sprite->SetScale(tbVector3(-1.0f, 1.0f, 1.0f));
    AddComponent(m_sprite, true);
    m_state.SetState(0, true);
}

CardScarab::~CardScarab() = default;

bool CardScarab::SeesLanding(f32 x0, f32 x1, f32 y1, f32 vy, f32 tx, f32 ty) {
    if (vy > 0.0f) return false;
    if (x0 == x1) return x0 == tx && y1 <= ty;
    return (x0 <= tx && tx <= x1) || (x1 <= tx && tx <= x0);
}

void CardScarab::OnEnterState() { MenuSound::Play(m_sound, kSound_ScarabLeap, MenuSound::kScene_Game); }

void CardScarab::Update(float dt) {
    if (IsDestroyPending()) return;
    if (!m_manager || !m_manager->IsCheatCardRunning()) {
        Destroy();
        return;
    }
    tbActor::Update(dt);
    const tbVector3 h = m_gravity * (dt * 0.5f);
    const tbVector3 before = GetPosition();
    m_velocity = m_velocity + h;
    SetPosition(before + m_velocity * dt);
    m_velocity = m_velocity + h;
    if (m_landed || m_state.GetState() != 0) return;
    const tbVector3 after = GetPosition();
    if (!SeesLanding(before.x, after.x, after.y, m_velocity.y, m_target.x, m_target.y)) return;
    MenuSound::Play(m_sound, kSound_ScarabLands, MenuSound::kScene_Game);
    if (tbEnv* screen = GetEnv()) {
        const tbVector3 at(m_target.x, m_target.y + kTargetDrop, after.z);
        if (AnimEffect* poof = new (std::nothrow) AnimEffect(screen, at, kScarabPoofType, false))
            screen->AddActor(poof, false);
    }
    m_landed = true;
    m_sprite->SetVisible(false);
}
