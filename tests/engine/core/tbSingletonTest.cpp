#include <gtest/gtest.h>

#include "core/tbSingleton.h"

namespace tbSingletonTests {

namespace {
class Manager : public tbSingleton<Manager> {};
}  // namespace

TEST(tbSingleton, CreateGetDestroy) {
    EXPECT_FALSE(Manager::Exists());
    Manager* m = Manager::Create();
    EXPECT_EQ(Manager::GetInstance(), m);
    Manager::Destroy();
    EXPECT_FALSE(Manager::Exists());
}

TEST(tbSingletonDeathTest, MisuseAssertsWithTheExactTexts) {
    EXPECT_EXIT(Manager::GetInstance(), ::testing::ExitedWithCode(255),
                "engine/src/tbSingleton: 24\nif\\(!\\(s_singleton\\)\\)");
    EXPECT_EXIT(Manager::Destroy(), ::testing::ExitedWithCode(255), "engine/src/tbSingleton: 30");
    EXPECT_EXIT(
        {
            Manager::Create();
            Manager::Create();
        },
        ::testing::ExitedWithCode(255), "engine/src/tbSingleton: 12\nif\\(!\\(s_singleton == NULL\\)\\)");
}

}  // namespace tbSingletonTests
