// The whistler and the versus stage's musician: how long a leerer leers, and when the
// musician's piece blows wind.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "anim/tbAnimComponent.h"
#include "math/tbRandom.h"
#include "npc/LeerWhistleBehavior.h"
#include "npc/NPCEntity.h"
#include "npc/PlayInstrumentBattleBehavior.h"
#include "tbSampleTownsfolk.h"

namespace MusiciansTests {

namespace {

class MusiciansTest : public TownsfolkTest {
protected:
    template <class T>
    T* Musician(const char* behavior, f32 x = 0.0f) {
        m_npc = m_screen->Spawn<NPCEntity>(
            {{"animResource", tbSampleTownsfolk::kMusicianPath}, {"animSequence", "idle"}, {"behavior", behavior}},
            tbVector3(x, 0.0f, 0.0f));
        for (tbListNode* node = m_npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<T*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
    NPCEntity* m_npc = nullptr;
};

TEST_F(MusiciansTest, ALeererStopsForGoodAfterBeingFacedASecondOrAfterTenSeconds) {
    const struct {
        bool heroFacesHim;
        f32 leerSeconds;
    } cases[] = {{true, 1.0f}, {false, 10.0f}};
    bool first = true;
    for (const auto& c : cases) {
        // Each case on a screen of its own.
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(5.0f, 0.0f, 0.0f));
        hero->SetInputEnabled(true);
        hero->FaceRight();
        LeerWhistleBehavior* leerer = Musician<LeerWhistleBehavior>("leerWhistle");
        ASSERT_NE(leerer, nullptr);
        leerer->SetWillLeer(true);
        // Turned away, the hero is whistled at, then leered at.
        int32 frames = 0;
        while (frames < 120 && !m_npc->IsPlaying("leer")) {
            m_screen->Frame();
            ++frames;
        }
        ASSERT_TRUE(m_npc->IsPlaying("leer"));
        EXPECT_GT(frames, 30) << "the whistle came first";
        if (c.heroFacesHim) hero->FaceLeft();
        int32 leered = 0;
        while (leered < 60 * 12 && m_npc->IsPlaying("leer")) {
            m_screen->Frame();
            ++leered;
        }
        // The leer clock may carry up to one check interval (0.2 s) from before the leer began.
        EXPECT_GE(f32(leered) / 60.0f, c.leerSeconds - LeerWhistleBehavior::kLeerCheck - 0.02f) << c.heroFacesHim;
        EXPECT_LE(f32(leered) / 60.0f, c.leerSeconds + 0.05f) << c.heroFacesHim;
        EXPECT_TRUE(m_npc->IsPlaying("idle"));
        EXPECT_FALSE(leerer->WillLeer());
        hero->FaceRight();
        for (int32 i = 0; i < 120; ++i) m_screen->Frame();
        EXPECT_TRUE(m_npc->IsPlaying("idle")) << "never again";
    }
}

TEST_F(MusiciansTest, ANonLeererNeverLeers) {
    ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(5.0f, 0.0f, 0.0f));
    hero->SetInputEnabled(true);
    hero->FaceRight();
    LeerWhistleBehavior* whistler = Musician<LeerWhistleBehavior>("leerWhistle");
    whistler->SetWillLeer(false);
    for (int32 i = 0; i < 300; ++i) {
        m_screen->Frame();
        ASSERT_TRUE(m_npc->IsPlaying("idle")) << i;
    }
}

TEST_F(MusiciansTest, TheBattleMusiciansWindBlowsOnlyAfterTheFirstSecondOfHisPiece) {
    ObjectTestHero::Add(*m_screen, tbVector3(3.0f, 0.0f, 0.0f));
    PlayInstrumentBattleBehavior* musician = Musician<PlayInstrumentBattleBehavior>("playInstrumentBattle");
    ASSERT_NE(musician, nullptr);
    EXPECT_EQ(m_npc->GetTypeKey(), PlayInstrumentBattleBehavior::kTypeKey);
    EXPECT_NE(PlayInstrumentBattleBehavior::GetStaticTypeId(), 0);
    EXPECT_EQ(m_npc->FindComponent<PlayInstrumentBattleBehavior>(), musician) << "found by its own type id";
    EXPECT_GE(musician->GetIdleTimer(), 5.0f);
    EXPECT_LE(musician->GetIdleTimer(), 9.0f);
    int32 frames = 0;
    while (frames < 60 * 10 && !m_npc->IsPlaying("timeOut")) {
        EXPECT_FALSE(musician->GetWind(0).IsActive());
        m_screen->Frame();
        ++frames;
    }
    ASSERT_TRUE(m_npc->IsPlaying("timeOut"));
    int32 played = 0;
    bool blew = false;
    while (played < 60 * 3 && m_npc->IsPlaying("timeOut")) {
        const f32 t = m_npc->GetAnim()->GetPlayTime();
        m_screen->Frame();
        ++played;
        if (!m_npc->IsPlaying("timeOut")) break;
        const bool on = musician->GetWind(0).IsActive();
        EXPECT_EQ(musician->GetWind(1).IsActive(), on);
        if (t + 1.0f / 60.0f < 1.0f - 1e-3f) {
            EXPECT_FALSE(on) << t;
        }
        if (t > 1.05f) {
            EXPECT_TRUE(on) << t;
        }
        blew = blew || on;
    }
    EXPECT_TRUE(blew);
    m_screen->Frame();
    EXPECT_FALSE(musician->GetWind(0).IsActive()) << "the piece is over";
    EXPECT_FALSE(musician->GetWind(1).IsActive());
    EXPECT_LT(musician->GetWind(0).m_direction.x, 0.0f);
    EXPECT_GT(musician->GetWind(1).m_direction.x, 0.0f);
}

}  // namespace

}  // namespace MusiciansTests
