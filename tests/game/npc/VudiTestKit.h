#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ObjectTestHero.h"
#include "TownsfolkTest.h"
#include "app/tbGameFlow.h"
#include "npc/NPCEntity.h"
#include "npc/VudiNPC.h"
#include "scene/tbSpawnPoint.h"
#include "tbSampleDevoveHero.h"
#include "tbSampleRivalKnight.h"
#include "tbSampleVudi.h"

/// The alchemist's hub host on an object test screen: the game flow passed through a previous
/// state into the current one (no worlds built), the host's side figures in the townsfolk's
/// look, and frames run with the states she passes through recorded.
class VudiTest : public TownsfolkTest {
protected:
    static int32 NoWorlds(int32, int32) { return 0; }

    /// The game flow passes through `previous` into `current`, with no worlds built and no fade
    /// left showing.
    static void EnterStates(int32 previous, int32 current) {
        tbGameFlow::Reset();
        tbGameFlow::SetWorldFactory(&NoWorlds);
        for (int32 state : {previous, current}) {
            tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
            for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState() ||
                                         tbGameFlow::HasTransition());
                 ++i)
                tbGameFlow::Update(0.05f);
        }
    }

    void SetUp() override {
        TownsfolkTest::SetUp();
        std::string error;
        ASSERT_TRUE(tbSampleDevoveHero::Write(".", &error)) << error;
        ASSERT_TRUE(tbSampleVudi::Write(".", &error)) << error;
        // The host's props and the falkes.
        ASSERT_TRUE(tbSampleRivalKnight::WriteBundles(".", &error)) << error;
        // The minions wear the townsfolk's look here. The old file goes first: in a folder of
        // linked sample data a copy over it would change the shared copy.
        std::filesystem::remove(VudiNPC::kMinionBundle);
        std::filesystem::copy_file(tbSampleTownsfolk::kPath, VudiNPC::kMinionBundle,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        TownsfolkTest::TearDown();
        tbGameFlow::Reset();
    }
    void Restart() {
        TearDown();
        SetUp();
    }

    VudiNPC* Host(NPCEntity** npc, bool above = false, f32 spawnValue = 0.0f, f32 x = 0.0f) {
        ObjectTestScreen::Properties properties = {{"animResource", tbSampleVudi::kHostPath},
                                                   {"animSequence", "idle"},
                                                   {"npcName", "vudi"},
                                                   {"behavior", "vudi"}};
        if (above) properties.push_back({"above", "1"});
        tbSpawnPoint* point = m_screen->MakePoint(properties, tbVector3(x, 0.0f, 0.0f));
        point->SetKeptValue(0, spawnValue);
        m_lastPoint = point;
        auto* host = new NPCEntity(&m_screen->Env(), point, tbVector3(x, 0.0f, 0.0f));
        m_screen->AddToScreen(host);
        *npc = host;
        for (tbListNode* node = host->GetComponentList().GetHead(); node; node = node->GetNext()) {
            if (auto* found = dynamic_cast<VudiNPC*>(node->Get<tbComponent>())) return found;
        }
        return nullptr;
    }

    /// Runs frames until `done` holds or `frames` have run; each new state of the host is
    /// appended to `trace`.
    template <typename Done>
    bool RunUntil(VudiNPC* host, int32 frames, Done done, std::vector<int32>* trace = nullptr) {
        for (int32 i = 0; i < frames; ++i) {
            if (done()) return true;
            m_screen->Frame();
            if (trace && (trace->empty() || trace->back() != host->GetState())) trace->push_back(host->GetState());
        }
        return done();
    }

    static std::string Text(const std::vector<int32>& trace) {
        std::string out;
        for (int32 state : trace) out += std::to_string(state) + " ";
        return out;
    }

    tbSpawnPoint* m_lastPoint = nullptr;
};
