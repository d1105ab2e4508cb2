// Post-transform objects of the gameplay screen: who is called after the layers with which
// step, and registration that ends with either side.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/ControllerLight.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "framework/gkPostTransformObject.h"
#include "scene/tbActor.h"
#include "tbInputTestScope.h"

namespace gkPostTransformObjectTests {

namespace {

/// Keeps the steps it was called with.
class Recorder : public gkPostTransformObject {
public:
    explicit Recorder(tbActor* owner) : gkPostTransformObject(owner) {}
    void PostTransformUpdate(f32 dt) override { steps.push_back(dt); }
    std::vector<f32> steps;
};

class gkPostTransformObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        ControllerLight::Reset();
        m_env = std::make_unique<gkEnv>(0);
        m_owner = new tbActor(m_env.get(), nullptr);
        m_env->AddActor(m_owner);
    }
    void TearDown() override { m_env.reset(); }

    tbInputTestScope m_input;
    std::unique_ptr<gkEnv> m_env;
    tbActor* m_owner = nullptr;
};

TEST_F(gkPostTransformObjectTest, CalledWithTheStepWhileTheScreenUpdatesItsActors) {
    Recorder a(m_owner), b(m_owner);
    m_env->AddPostTransformObject(&a);
    m_env->AddPostTransformObject(&b);
    EXPECT_EQ(a.GetRegisteredEnv(), m_env.get());
    EXPECT_EQ(m_env->GetPostTransformObjectCount(), 2);
    m_env->UpdatePostTransformObjects(0.1f);
    EXPECT_EQ(a.steps, std::vector<f32>{0.1f});
    EXPECT_EQ(b.steps, std::vector<f32>{0.1f});

    // Slow motion scales the step by the screen's time scale.
    m_env->SetTimeScale(0.25f);
    m_env->SetSlowMotionTimer(1.0f);
    m_env->Update(0.1f);
    m_env->UpdatePostTransformObjects(0.1f);
    EXPECT_FLOAT_EQ(a.steps.back(), 0.025f);
    m_env->SetSlowMotionTimer(0.0f);

    // Frozen (actor updates off, no room transition): nobody is called.
    m_env->SetFreezeTimer(1.0f);
    m_env->Update(0.1f);
    ASSERT_FALSE(m_env->IsUpdatingActors());
    m_env->UpdatePostTransformObjects(0.1f);
    EXPECT_EQ(a.steps.size(), 2u);

    m_env->RemovePostTransformObject(&b);
    EXPECT_EQ(b.GetRegisteredEnv(), nullptr);
    EXPECT_EQ(m_env->GetPostTransformObjectCount(), 1);
}

TEST_F(gkPostTransformObjectTest, RegistrationEndsWithTheObjectOrTheScreen) {
    {
        Recorder gone(m_owner);
        m_env->AddPostTransformObject(&gone);
        EXPECT_EQ(m_env->GetPostTransformObjectCount(), 1);
    }
    EXPECT_EQ(m_env->GetPostTransformObjectCount(), 0);
    m_env->UpdatePostTransformObjects(0.1f);

    Recorder outlives(nullptr);
    m_env->AddPostTransformObject(&outlives);
    m_env->AddPostTransformObject(&outlives);
    EXPECT_EQ(m_env->GetPostTransformObjectCount(), 1) << "registered once";
    m_env.reset();
    EXPECT_EQ(outlives.GetRegisteredEnv(), nullptr);
}

}  // namespace

}  // namespace gkPostTransformObjectTests
