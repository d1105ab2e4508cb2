// The teleport pad: it opens, shines and closes when asked, when its owner steps off it, or
// (following its owner) when he goes; art without the pad's sequences closes at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/gkEnv.h"
#include "ObjectTestScreen.h"
#include "anim/tbAnimComponent.h"
#include "objects/TeleportPlatform.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"
#include "tbAnbBundleWriter.h"
#include "tbGLTestContext.h"
#include "tbToolFiles.h"

namespace TeleportPlatformTests {

namespace {

constexpr const char* kPadBundle = "objects/testPad.anb";
constexpr const char* kPlainBundle = "objects/testPlainPad.anb";

class TeleportPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(tbToolFiles::MakeDir("objects", &error)) << error;
        // Each sequence lasts two frames of 0.05 s.
        for (const bool portal : {true, false}) {
            tbAnbBundleWriter w;
            const int32 frame = w.AddFrame(tbAnbBundleWriter::SolidPicture(16, 8, 0xffe0e040u), -8.0f, -8.0f);
            const char* names[] = {"teleportalIntro", "teleportalIdle", "teleportalOutro", "pad"};
            for (const char* name : names) {
                if (!portal && std::string(name) != "pad") continue;
                const int32 sequence = w.AddSequence(name);
                w.AddSequenceFrame(sequence, frame, 0.05f);
                w.AddSequenceFrame(sequence, frame, 0.05f);
            }
            ASSERT_TRUE(tbToolFiles::Write(portal ? kPadBundle : kPlainBundle, w.Build(), &error)) << error;
        }
        m_screen = std::make_unique<ObjectTestScreen>();
        m_owner = new tbActor(&m_screen->Env(), nullptr);
        m_owner->SetPosition(tbVector3(2.0f, 1.0f, 0.0f));
        m_screen->AddToScreen(m_owner);
    }
    void TearDown() override { m_screen.reset(); }

    TeleportPlatform* Pad(const char* bundle = kPadBundle) {
        auto* pad = new TeleportPlatform(&m_screen->Env(), tbVector3(2.0f, 0.0f, 0.0f), tbVector3(1.0f, 1.0f, 1.0f),
                                         m_owner, bundle, "pad");
        m_screen->AddToScreen(pad);
        return pad;
    }
    /// Frames until the pad has gone; false when it is still there after `limit` frames.
    bool RunUntilGone(const tbActorRef& pad, int32 limit) {
        for (int32 i = 0; i < limit && pad && !pad->IsDestroyPending(); ++i) m_screen->Frame();
        return !pad || pad->IsDestroyPending();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
    tbActor* m_owner = nullptr;
};

TEST_F(TeleportPlatformTest, ItOpensShinesAndClosesWhenAsked) {
    TeleportPlatform* pad = Pad();
    tbActorRef watch(pad);
    EXPECT_TRUE(pad->GetAnim()->IsPlaying("teleportalIntro"));
    EXPECT_FLOAT_EQ(pad->GetAnim()->GetOffset().z, TeleportPlatform::kArtDepth);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame();
    ASSERT_TRUE(watch);
    EXPECT_TRUE(pad->GetAnim()->IsPlaying("teleportalIdle"));
    pad->Close();
    m_screen->Frame();
    EXPECT_TRUE(pad->IsClosing());
    EXPECT_TRUE(pad->GetAnim()->IsPlaying("teleportalOutro"));
    EXPECT_TRUE(RunUntilGone(watch, 30));
}

TEST_F(TeleportPlatformTest, ItClosesWhenItsOwnerStepsOffAndStaysWhileHeStands) {
    TeleportPlatform* pad = Pad();
    tbActorRef watch(pad);
    for (int32 i = 0; i < 30; ++i) m_screen->Frame();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(pad->IsClosing());
    m_owner->SetPosition(tbVector3(3.0f, 1.0f, 0.0f));
    EXPECT_TRUE(RunUntilGone(watch, 30));
}

TEST_F(TeleportPlatformTest, AFollowingPadMovesWithItsOwnerAndClosesWhenHeGoes) {
    TeleportPlatform* pad = Pad();
    pad->FollowOwner(1.0f);
    tbActorRef watch(pad);
    m_owner->SetPosition(tbVector3(6.0f, 3.0f, 0.0f));
    for (int32 i = 0; i < 10; ++i) m_screen->Frame();
    ASSERT_TRUE(watch);
    EXPECT_FALSE(pad->IsClosing());
    EXPECT_FLOAT_EQ(pad->GetPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(pad->GetPosition().y, 2.0f);
    m_owner->Destroy();
    EXPECT_TRUE(RunUntilGone(watch, 30));
}

TEST_F(TeleportPlatformTest, ArtWithoutThePadsSequencesPlaysTheOwnersAndClosesAtOnce) {
    TeleportPlatform* pad = Pad(kPlainBundle);
    EXPECT_TRUE(pad->GetAnim()->IsPlaying("pad"));
    m_owner->SetPosition(tbVector3(3.0f, 1.0f, 0.0f));
    m_screen->Frame();
    EXPECT_FALSE(pad->IsDestroyPending());
    pad->Close();
    EXPECT_TRUE(pad->IsDestroyPending());
}

}  // namespace

}  // namespace TeleportPlatformTests
