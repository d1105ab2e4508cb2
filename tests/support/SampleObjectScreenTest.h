#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectSoundLog.h"
#include "ObjectTestScreen.h"
#include "SampleBundleCache.h"
#include "framework/SessionManager.h"
#include "tbGLTestContext.h"

/// A drawn object screen over a fresh session, with the sound log running and one sample
/// writer's bundles in the test's folder: the fixture of the tests of the objects that writer
/// draws. The log runs while the screen is built and torn down, so that sounds played at
/// construction and destruction are seen.
class SampleObjectScreenTest : public ::testing::Test {
protected:
    explicit SampleObjectScreenTest(SampleBundleCache::Writer writer) : m_writer(writer) {}

    void SetUp() override {
        g_sessionManager.Reset();
        std::string error;
        ASSERT_TRUE(SampleBundleCache::Write(m_writer, ".", &error)) << error;
        ObjectSoundLog::Start();
        Fresh();
    }
    /// A new screen in place of the last, for a case that needs an empty one.
    void Fresh() {
        m_screen.reset();
        m_screen = std::make_unique<ObjectTestScreen>();
    }
    void TearDown() override {
        m_screen.reset();
        ObjectSoundLog::Stop();
    }

    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;

private:
    SampleBundleCache::Writer m_writer;
};
