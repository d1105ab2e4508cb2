#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ObjectTestScreen.h"
#include "core/tbList.h"
#include "StruckObjectKit.h"
#include "framework/FairyObjectLists.h"
#include "framework/SaveManager.h"
#include "framework/SessionManager.h"
#include "framework/gkEnv.h"
#include "npc/NPCEntity.h"
#include "scene/tbComponent.h"
#include "tbGLTestContext.h"
#include "tbSampleTownsfolk.h"

/// What the NPC tests share: a GL context, an object test screen with a floor across 80 units
/// whose top is y 0, the townsfolk's sample bundle in the working folder, and a fresh slot,
/// session and set of fairy records before and after each case.
class TownsfolkTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_sessionManager.Reset();
        g_saveSlot = SaveData();
        FairyObjectLists::ClearAll();
        std::string error;
        ASSERT_TRUE(tbSampleTownsfolk::Write(".", &error)) << error;
        m_screen = std::make_unique<ObjectTestScreen>();
        StruckObjectKit::AddSolid(&m_screen->Env(), -40.0f, 40.0f, 0.0f);
    }
    void TearDown() override {
        m_screen.reset();
        FairyObjectLists::ClearAll();
        g_saveSlot = SaveData();
    }

public:
    /// The NPC's first component of class T; null without one.
    template <class T>
    static T* Behavior(NPCEntity* npc) {
        T* found = nullptr;
        const_cast<tbList&>(npc->GetComponentList()).ForEach<tbComponent>([&](tbComponent* c) {
            if (!found) found = dynamic_cast<T*>(c);
        });
        return found;
    }

protected:
    tbGLTestContext m_gl;
    std::unique_ptr<ObjectTestScreen> m_screen;
};
