#include "objects/CoinFlip.h"

#include "anim/tbAnimComponent.h"
#include "core/tbLogOnce.h"
#include "objects/LevelObjectUtil.h"
#include "world/tbEnv.h"
#include "world/tbGameCamera.h"

namespace {

struct CoinFlipLook {
    const char* bundle;
    const char* sequence;
    tbVector3 offset;
};

const CoinFlipLook kCoinFlipLooks[CoinFlip::kKindCount] = {
    {"effects/coinFlip.anb", "coinFlip", {0.0f, 0.0f, -0.6f}},
    {"playerDevove/fishingBomb.anb", "idle", {0.0f, 0.25f, 0.39999998f}},
    {"enemies/rirozudoRuzezeEndingDevedid.anb", "sack", {0.0f, 0.0f, -0.6f}},
    {"effects/coinFlip.anb", "coinFlip", {0.0f, 0.0f, -0.6f}},
    {"objects/hedgePupilKey.anb", "spin", {0.0f, 0.0f, -0.6f}},
    {"effects/coinFlip.anb", "coinFlip", {0.0f, -0.3f, -0.6f}},
    {"effects/coinFlip.anb", "coinFlip", {0.0f, -0.4f, -0.6f}},
};

/// How far below the view a falling prop is taken away.
constexpr f32 kCoinFlipBelowView = 3.2f;

}  // namespace

CoinFlip::CoinFlip(tbEnv* env, const tbVector3& position, const tbVector3& velocity, int32 kind)
    : tbActor(env, nullptr), m_velocity(velocity), m_kind(kind) {
    static bool s_told = false;
    tbLogOnce(s_told, "CoinFlip: the tossed prop's bounces are not built; it flies, falls and leaves the view\n");
    SetTypeKey(kTypeKey);
    const CoinFlipLook& look = kCoinFlipLooks[(kind >= 0 && kind < kKindCount) ? kind : kKind_Coin];
    m_anim = LevelObjectUtil::AddSprite(this, look.bundle, look.offset);
    if (m_anim) m_anim->PlaySequence(look.sequence, -1, 1.0f, false);
    SetPosition(position);
}

void CoinFlip::Update(float dt) {
    if (m_startDelay > 0.0f) {
        m_startDelay -= dt;
        if (m_anim) m_anim->SetVisible(m_startDelay <= 0.0f);
        tbActor::Update(dt);
        return;
    }
    m_age += dt;
    m_velocity.y -= kGravity * dt;
    SetPosition(GetPosition() + m_velocity * dt);
    const tbGameCamera* camera = GetEnv() ? GetEnv()->GetGameCamera() : nullptr;
    const bool below = camera && m_velocity.y < 0.0f && camera->IsBelowView(GetPosition().y, kCoinFlipBelowView, 1.0f, true);
    if (below || m_age >= kLifetime) Destroy();
    tbActor::Update(dt);
}
