// The looks the sample data gives what draws from a bundle of its own: every particle preset
// finds the bundle its particles are drawn from, and every kind of orbiting shot its sprite.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SampleGameTest.h"
#include "anim/tbParticleEffectComponent.h"
#include "effects/ParticlePresets.h"
#include "enemies/OrbitProjectile.h"
#include "framework/AssetManager.h"
#include "framework/GameStateTable.h"
#include "framework/gkEnv.h"
#include "math/tbVector3.h"

namespace tbSampleLooksTests {

namespace {

using tbSampleLooksTest = SampleGameTest;
using P = ParticlePresets;

TEST_F(tbSampleLooksTest, EveryPresetFindsTheBundleItDrawsFrom) {
    AssetManager::GetInstance()->LoadGlobalAssets();
    Enter(GAMESTATE_SIMPLE_GYM);
    ASSERT_NE(Screen(), nullptr);
    tbEnv* env = Screen();
    const std::function<tbParticleEffectComponent*()> presets[] = {
        [&] { return P::GustSparkles(env, 2.0f, 2.0f); },
        [&] { return P::BlowSparkles(env, 2.0f, 2.0f); },
        [&] { return P::Leaves(env, 2.0f, 2.0f, true); },
        [&] { return P::FloorPieces(env, 0.0f); },
        [&] { return P::SweatBurst(env, 1.0f, 0.0f); },
        [&] { return P::CoinFlip(env, 0.0f); },
        [&] { return P::DustBurst(env, 0.0f); },
        [&] { return P::Sweat(env, 1.0f, 0.0f); },
        [&] { return P::SweatTrickle(env, 1.0f, 0.0f); },
        [&] { return P::SweatDrip(env, 1.0f); },
        [&] { return P::CreateTears(env, 1.0f); },
        [&] { return P::PickupSparkles(env, 4); },
        [&] { return P::DreamStars(env, 0.0f); },
        [&] { return P::DarkRirirFlames(env, 4.0f); },
        [&] { return P::CreditsBubbles(env, 0.0f); },
        [&] { return P::CreditsBubblesMore(env, 0.0f); },
        [&] { return P::TowerDebris(env, 0.0f); },
        [&] { return P::JewelFragments(env); },
        [&] { return P::JewelFragmentBurst(env); },
        [&] { return P::JewelFragmentBurstSmall(env); },
        [&] { return P::JewelFragmentBurstMedium(env); },
        [&] { return P::SparkleBurst(env); },
        [&] { return P::SparkleBurstFast(env); },
        [&] { return P::SparkleBurstLong(env, true); },
        [&] { return P::SparkleBurstSlow(env); },
        [&] { return P::SparkleStream(env, 2.0f, 2.0f); },
        [&] { return P::WindStream(env, 2.0f, 2.0f); },
        [&] { return P::SparkleBox(env, 2.0f, 2.0f); },
        [&] { return P::Hearts(env); },
        [&] { return P::IchorReceived(env); },
        [&] { return P::RespawnStars(env, 2.0f, 4.0f, 0.0f, -1); },
        [&] { return P::DarkStars(env, 2.0f, 4.0f, 0.0f, -1); },
        [&] { return P::Snowflakes(env, 0.0f); },
        [&] { return P::LightningWarning(env, 0.0f); },
        [&] { return P::CreditStars(env, 0.0f); },
        [&] { return P::CreateStarField(env, -1); },
        [&] { return P::BossMeteorBackdrop(env, 5.0f); },
        [&] { return P::BossTransmuteBackdrop(env, 5.0f); },
        [&] { return P::BossScratchBackdrop(env, 5.0f); },
        [&] { return P::BossLightningBackdrop(env, 5.0f); },
    };
    for (const auto& make : presets) {
        std::unique_ptr<tbParticleEffectComponent> effect(make());
        EXPECT_NE(effect, nullptr);
    }
    EXPECT_FALSE(m_log.Contains("are not drawn")) << m_log.Text();
}

TEST_F(tbSampleLooksTest, EveryKindOfOrbitingShotFindsItsSprite) {
    AssetManager::GetInstance()->LoadGlobalAssets();
    Enter(GAMESTATE_SIMPLE_GYM);
    ASSERT_NE(Screen(), nullptr);
    for (int32 kind = OrbitProjectile::kKind_EnergyBall; kind <= OrbitProjectile::kKind_BattleHelmet; ++kind) {
        Screen()->AddActor(new OrbitProjectile(Screen(), tbVector3(0.0f, 0.0f, 0.0f), kind));
    }
    EXPECT_FALSE(m_log.Contains("is not drawn")) << m_log.Text();
}

}  // namespace

}  // namespace tbSampleLooksTests
