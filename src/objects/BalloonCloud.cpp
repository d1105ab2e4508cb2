#include "objects/BalloonCloud.h"

#include "anim/tbAnimComponent.h"
#include "app/tbGameFlow.h"
#include "framework/PaletteManager.h"
#include "math/tbRandom.h"
#include "objects/LevelObjectUtil.h"

namespace {

/// The balloon stages in game-state order, 81 to 95.
constexpr const char* kBalloonPalettes[BalloonCloud::kBalloonStateCount] = {
    "palettes/cloudsPlains.png",           // GAMESTATE_ZVK_BALLOON_PLAINS
    "palettes/cloudsPlainsMorning.png",    // GAMESTATE_ZVK_BALLOON_PLAINS_MORNING
    "palettes/cloudsPlainsEvening.png",    // GAMESTATE_ZVK_BALLOON_PLAINS_NIGHT
    "palettes/cloudsTower.png",            // GAMESTATE_ZVK_BALLOON_CARD_NIGHT
    "palettes/cloudsVuvavaruv.png",        // GAMESTATE_ZVK_BALLOON_VUVAVARUV
    "palettes/cloudsOssuary.png",          // GAMESTATE_ZVK_BALLOON_OSSUARY
    "palettes/cloudsBlastworks.png",       // GAMESTATE_ZVK_BALLOON_BLASTWORKS
    "palettes/cloudsBrassNarwhal.png",     // GAMESTATE_ZVK_BALLOON_BRASSNARWHAL
    "palettes/cloudsCinderCitadel.png",    // GAMESTATE_ZVK_BALLOON_CINDERCITADEL
    "palettes/cloudsVevavuzu.png",         // GAMESTATE_ZVK_BALLOON_VEVAVUZU
    "palettes/cloudsDerelictFrigate.png",  // GAMESTATE_ZVK_BALLOON_DERELICTFRIGATE
    "palettes/cloudsClockwork.png",        // GAMESTATE_ZVK_BALLOON_GEARWORKSPIRE
    "palettes/cloudsSkyGalleon.png",       // GAMESTATE_ZVK_BALLOON_SKYGALLEON
    "palettes/cloudsHawfel.png",           // GAMESTATE_ZVK_BALLOON_HAWFEL
    "palettes/cloudsTower.png",            // GAMESTATE_ZVK_BALLOON_TOWER
};

const tbVector3 kBalloonCloudSpriteOffset(0.0f, 0.0f, BalloonCloud::kBackDepth);

}  // namespace

const char* BalloonCloud::GetPalettePath(int32 gameState) {
    const int32 row = gameState - kFirstBalloonState;
    return (row >= 0 && row < kBalloonStateCount) ? kBalloonPalettes[row] : kDefaultPalette;
}

BalloonCloud::BalloonCloud(tbEnv* env, const tbVector3& position) : tbActor(env, nullptr), m_state(this) {
    AddComponent(&m_state, false);
    m_state.SetState(0);
    SetCullMode(kCull_Never);
    SetPosition(position);
    m_palettePath = GetPalettePath(tbGameFlow::GetState());
    m_pAnim = LevelObjectUtil::AddSprite(this, kBundle, kBalloonCloudSpriteOffset);
    if (PaletteManager::Exists()) {
        if (const tbTexture* palette = PaletteManager::GetInstance()->GetPaletteByName(m_palettePath)) {
            m_pAnim->SetOverridePalette(palette);
        }
    }
    m_pAnim->PlaySequence("Default", -1, 0.0f, false);
    if ((tbRandom::Next() & 1) == 0) m_pAnim->SetFrame(1);
    m_pAnim->GetRenderObject().m_stencilMasked = 1;
    SetTypeKey(kTypeKey);
    m_speedFactor = kMinFactor + kFactorSpread * tbRandom::Float(1.0f);
    if (m_speedFactor > kFrontFactor)
        m_pAnim->SetOffset(tbVector3(kBalloonCloudSpriteOffset.x, kBalloonCloudSpriteOffset.y, kFrontDepth));
    m_speedOffset = kOffsetSpread * tbRandom::Float(1.0f) - kOffsetSpread * 0.5f;
}

BalloonCloud::~BalloonCloud() { RemoveComponent(&m_state); }

f32 BalloonCloud::GetSpeed() const {
    // A cloud whose creator never shared its speed, or has gone, drifts by its own offset alone.
    const f32 shared = m_pSharedSpeed && m_speedOwner ? *m_pSharedSpeed : 0.0f;
    return (shared + m_speedOffset) * m_speedFactor;
}

void BalloonCloud::UpdateState() {
    if (!m_moving || m_state.GetState() != 0) return;
    tbVector3 at = GetPosition();
    at.y += GetSpeed() * GetDeltaTime();
    SetPosition(at);
}
