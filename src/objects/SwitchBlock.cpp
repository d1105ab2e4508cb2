#include "objects/SwitchBlock.h"

#include <cmath>

#include "anim/tbAnimComponent.h"
#include "effects/AnimEffect.h"
#include "math/tbRandom.h"
#include "objects/CountdownTimerComponent.h"
#include "objects/LevelObjectUtil.h"
#include "objects/SwitchObject.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "physics/tbPhysicsUtils.h"
#include "physics/tbPhysicsWorldComponent.h"
#include "player/DepenetrationListener.h"
#include "render/tbRenderPass.h"
#include "scene/tbSpawnPoint.h"
#include "scene/tbTransformFollowerComponent.h"
#include "world/tbEnv.h"

namespace {

constexpr f32 kSwitchBlockRise = 0.8f;
constexpr f32 kSwitchBlockFriction = 1.0f;
constexpr f32 kSwitchBlockDepth = 1.6f;
/// The listener's box stays this much inside the block.
constexpr f32 kSwitchBlockListenerInset = 0.01f;
constexpr uint32 kSwitchBlockSolidMask = 0xFFFF;
/// Hero types whose campaigns treat the blocks as solid tiles.
constexpr uint32 kSwitchBlockTileHeroFirst = 2;

}  // namespace

SwitchBlock::SwitchBlock(tbEnv* env, tbSpawnPoint* point, const tbVector3& position) : tbActor(env, point) {
    SetTypeKey(kTypeKey);
    const bool vertical = point && point->HasProperty("VP") && point->GetProperty("VP")[0] != '\0';
    if (vertical || LevelObjectUtil::GetHeroType() >= kSwitchBlockTileHeroFirst) m_category = kCategorySolid;
    m_pAnim = new tbAnimComponent(&passWorld);
    m_pAnim->SetAnimResource(vertical ? kBundleVertical : kBundle);
    m_pAnim->PlaySequence("idle", -1, 0.0f, false);
    m_pAnim->SetFrame(point ? point->GetPropertyInt("TYPE", 0) : 0);
    m_pAnim->SetOffset(tbVector3(0.0f, -kSwitchBlockRise, kAnimDepth));
    m_pAnim->SetFollowTarget(
        &GetTransform(), tbTransformFollowerComponent::kFollow_Position | tbTransformFollowerComponent::kFollow_Scale);
    m_pAnim->SetVisible(false);
    AddComponent(m_pAnim, true);
    const tbVector3 at = position + tbVector3(0.0f, kSwitchBlockRise, 0.0f);
    SetPosition(at);
    if (tbPhysicsWorldComponent* world = LevelObjectUtil::GetPhysicsWorld(env)) {
        m_body = tbPhysicsUtils::CreateBoxBody(world, this,
                                               tbBoxBodyDef(at, tbVector3(kHalf, kHalf, kSwitchBlockDepth)).Static());
    }
    if (m_body) {
        AttachPhysicsComponent(m_body, true);
        m_body->SetFriction(kSwitchBlockFriction);
        m_body->SetCollisionFilter(0, 0);
        m_depenetration = new DepenetrationListener();
        m_depenetration->SetPhysics(m_body);
        m_depenetration->m_grow = tbVector3(-kSwitchBlockListenerInset, -kSwitchBlockListenerInset, 0.0f);
        AddComponent(m_depenetration, true);
    }
}

SwitchBlock::~SwitchBlock() = default;

bool SwitchBlock::IsShown() const { return m_pAnim && m_pAnim->IsVisible(); }

bool SwitchBlock::IsBlinkVisible(f32 timeLeft) {
    return timeLeft > kBlinkTime || std::fmod(timeLeft, kBlinkPeriod) > kAppearTime;
}

void SwitchBlock::AddPuffs() {
    tbEnv* env = GetEnv();
    if (!env) return;
    const tbVector3 at = GetPosition();
    const f32 up = (tbRandom::Next() & 1) ? kPuffOffset : -kPuffOffset;
    const tbVector3 places[] = {at + tbVector3(kPuffOffset, up, 0.0f), at + tbVector3(-kPuffOffset, -up, 0.0f)};
    for (const tbVector3& place : places) {
        auto* puff = new AnimEffect(env, place, kPuffKind, false);
        puff->SetDepth(puff->GetDepth() + tbRandom::RangeF(kPuffDepthMin, kPuffDepthMax));
        env->AddActor(puff);
    }
}

void SwitchBlock::Update(float dt) {
    tbActor::Update(dt);
    if (!m_lookedUp) {
        m_lookedUp = true;
        m_pCountdown = SwitchObject::FindCountdown(GetEnv());
    }
    if (m_pCountdown && m_pCountdown->IsRunning()) {
        if (m_pCountdown->IsJustStarted()) {
            m_pAnim->SetVisible(true);
            AddPuffs();
        }
        if (!m_solid) {
            m_pAnim->SetVisible(true);
            if (m_body) m_body->SetCollisionFilter(m_category, kSwitchBlockSolidMask);
            m_solid = true;
        } else if (m_pCountdown->GetRemaining() <= kBlinkTime) {
            m_pAnim->SetVisible(IsBlinkVisible(m_pCountdown->GetRemaining()));
        }
        return;
    }
    if (m_solid) {
        if (m_body) m_body->SetCollisionFilter(0, 0);
        m_pAnim->SetVisible(false);
        m_solid = false;
    }
}
