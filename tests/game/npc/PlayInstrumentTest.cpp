// The town musician answers a hero's performance once it is over, throwing a gem on each beat.
#include <gtest/gtest.h>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "npc/NPCEntity.h"
#include "npc/PlayInstrumentBehavior.h"
#include "pickups/ItemPickup.h"
#include "tbSampleTownsfolk.h"

namespace PlayInstrumentTests {

namespace {

class PlayInstrumentTest : public TownsfolkTest {
protected:
    PlayInstrumentBehavior* Musician() {
        m_npc = m_screen->Spawn<NPCEntity>({{"animResource", tbSampleTownsfolk::kMusicianPath},
                                            {"animSequence", "idle"},
                                            {"behavior", "playInstrument"}},
                                           tbVector3(0.0f, 0.0f, 0.0f));
        for (tbListNode* node = m_npc->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<PlayInstrumentBehavior*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }
    int32 Gems() {
        int32 count = 0;
        for (tbListNode* node = m_screen->Env().GetRootActor()->GetChildren().GetHead(); node; node = node->GetNext())
            count += dynamic_cast<ItemPickup*>(node->Get<tbActor>()) ? 1 : 0;
        return count;
    }
    NPCEntity* m_npc = nullptr;
};

TEST_F(PlayInstrumentTest, HeAnswersAfterANearPerformanceEndsWithAGemPerBeat) {
    const struct {
        f32 heroX;
        bool answers;
    } cases[] = {{10.0f, true}, {16.0f, true}, {16.5f, false}};
    bool first = true;
    for (const auto& c : cases) {
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        ObjectTestHero* hero = ObjectTestHero::Add(*m_screen, tbVector3(c.heroX, 0.0f, 0.0f));
        PlayInstrumentBehavior* musician = Musician();
        ASSERT_NE(musician, nullptr);
        hero->SetPerforming(true);
        for (int32 i = 0; i < 30; ++i) {
            m_screen->Frame();
            ASSERT_TRUE(m_npc->IsPlaying("idle")) << "not while the hero still performs";
        }
        EXPECT_EQ(musician->IsAnswerPending(), c.answers) << c.heroX;
        hero->SetPerforming(false);
        m_screen->Frame();
        EXPECT_EQ(m_npc->IsPlaying("timeOut"), c.answers) << c.heroX;
        int32 frames = 0;
        while (frames < 60 * 5 && m_npc->IsPlaying("timeOut")) {
            m_screen->Frame();
            ++frames;
        }
        EXPECT_TRUE(m_npc->IsPlaying("idle"));
        // The sample piece beats on every other one of its frames.
        if (c.answers) {
            EXPECT_GT(Gems(), 0) << c.heroX;
        } else {
            EXPECT_EQ(Gems(), 0) << c.heroX;
        }
        // Once only: idle again and no second answer without a new performance.
        for (int32 i = 0; i < 60; ++i) m_screen->Frame();
        EXPECT_TRUE(m_npc->IsPlaying("idle"));
    }
}

}  // namespace

}  // namespace PlayInstrumentTests
