#include "ConfettiScreenTest.h"

#include <filesystem>

#include "app/tbGameFlow.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "math/tbRandom.h"
#include "tbAnbBundleWriter.h"
#include "tbTestFrame.h"
#include "tbToolFiles.h"

namespace {

constexpr int32 kConfettiHubState = 13;
constexpr f32 kConfettiNodeX = 8.0f, kConfettiNodeY = 4.0f;
constexpr uint32 kConfettiSeed = 1234;

int32 ConfettiNoWorlds(int32, int32) { return 0; }

}  // namespace

void ConfettiScreenTest::SetUp() {
    g_sessionManager.Reset();
    g_saveSlot.uPlayerType = 0;
    GoToState(kConfettiHubState);
    m_screen = std::make_unique<ObjectTestScreen>();
    m_screen->MoveCamera(0.0f, 0.0f);
    const char* const fairy[] = {"confettiBlue", "confettiRed", "confettiGreen"};
    WriteBundle("NPCs/zovaFairyA.anb", fairy, 3, 3, false);
    WriteBundles();
    tbRandom::Seed(kConfettiSeed);
}

void ConfettiScreenTest::TearDown() {
    m_screen.reset();
    tbGameFlow::Reset();
}

void ConfettiScreenTest::GoToState(int32 state) {
    tbGameFlow::Reset();
    tbGameFlow::SetWorldFactory(&ConfettiNoWorlds);
    tbGameFlow::ChangeState(state, kTransition_FadeClose, kTransition_FadeClose, 0.0f, 0.0f, 0.0f);
    for (int32 i = 0; i < 20 && (tbGameFlow::GetState() != state || tbGameFlow::IsChangingState()); ++i) {
        tbGameFlow::Update(0.05f);
    }
}

void ConfettiScreenTest::WriteBundle(const std::string& path, const char* const* sequences, int32 count,
                                     int32 framesEach, bool node) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    tbAnbBundleWriter w;
    for (int32 s = 0; s < count; ++s) {
        const int32 seq = w.AddSequence(sequences[s]);
        for (int32 f = 0; f < framesEach; ++f) {
            const int32 frame =
                w.AddFrame(tbAnbBundleWriter::SolidPicture(4, 4, 0xff0000ffu | uint32(s * 40) << 8), -2, -2);
            if (node) {
                w.AddFrameNode(frame, tbAnbBundleWriter::Node::Point("confetti", kConfettiNodeX, kConfettiNodeY));
            }
            w.AddSequenceFrame(seq, frame, 0.1f);
        }
    }
    std::string error;
    EXPECT_TRUE(tbToolFiles::Write(path, w.Build(), &error)) << error;
}

void ConfettiScreenTest::Run(f32 seconds) {
    for (f32 t = 0.0f; t < seconds - 1e-4f; t += kFrame) m_screen->Frame(kFrame);
}
