// Every menu screen and level of the sample data, entered as the game enters it: no text it
// shows through the screen's camera stands in the strip at the top that the cropped 16:9 view
// does not show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "SampleGameTest.h"
#include "app/tbGameFlow.h"
#include "framework/GameStateTable.h"
#include "render/tbRenderDevice.h"
#include "render/tbRenderPass.h"
#include "scene/tbActor.h"
#include "text/tbTextComponent.h"
#include "world/tbEnv.h"
#include "world/tbWorld.h"

namespace MenuTopStripTests {

namespace {

/// The cropped view shows y -12 to 10.5 around a screen-anchored pass's camera.
constexpr f32 kVisibleTop = 10.5f;
/// Half a pixel: a line whose top lies on the edge shows whole.
constexpr f32 kTolerance = 0.05f;

void CollectTexts(const tbComponentContainer& container, std::vector<tbTextComponent*>* out) {
    for (const tbListNode* n = container.GetComponentList().GetHead(); n; n = n->GetNext()) {
        tbComponent* component = n->Get<tbComponent>();
        if (!component) continue;
        if (component->IsType(tbTextComponent::GetStaticTypeId()))
            out->push_back(static_cast<tbTextComponent*>(component));
        if (auto* inner = dynamic_cast<const tbComponentContainer*>(component)) CollectTexts(*inner, out);
    }
}

void CollectActor(tbActor* actor, std::vector<tbTextComponent*>* out) {
    if (!actor) return;
    CollectTexts(*actor, out);
    for (const tbListNode* n = actor->GetChildren().GetHead(); n; n = n->GetNext())
        CollectActor(n->Get<tbActor>(), out);
}

/// Passes drawn through the screen's own camera in every world; a menu world draws its world
/// passes through it too.
bool ScreenAnchored(const tbRenderPass* pass, bool menuWorld) {
    return menuWorld || pass == &passMenu || pass == &passHud || pass == &passSaving || pass == &passTop;
}

/// The texts shown through the screen's camera whose first line's top lies above the view.
std::vector<std::string> TextsAboveTheView(bool menuWorld) {
    std::vector<tbTextComponent*> texts;
    for (const tbListNode* w = tbGameFlow::GetWorlds().GetHead(); w; w = w->GetNext()) {
        const tbWorld* world = w->Get<tbWorld>();
        for (const tbListNode* e = world->GetEnvs().GetHead(); e; e = e->GetNext()) {
            tbEnv* env = e->Get<tbEnv>();
            CollectTexts(*env, &texts);
            CollectActor(env->GetRootActor(), &texts);
        }
    }
    std::vector<std::string> found;
    for (tbTextComponent* text : texts) {
        if (!text->IsVisible() || !text->GetText() || !text->GetText()[0]) continue;
        if (!ScreenAnchored(text->GetRenderPass(), menuWorld)) continue;
        if (text->GetColor() >> 24 == 0) continue;
        text->LayOutNow();
        if (text->GetLineCount() == 0) continue;
        const f32 top = text->GetPosition().y + text->GetCharPosition(0).y;
        if (top <= kVisibleTop + kTolerance) continue;
        std::ostringstream line;
        line << "\"" << text->GetText() << "\" top " << top;
        found.push_back(line.str());
    }
    return found;
}

class MenuTopStripTest : public SampleGameTest {};

}  // namespace

TEST_F(MenuTopStripTest, NoScreenPutsATextInTheCroppedStrip) {
    ASSERT_TRUE(tbRenderDevice::GetInstance()->IsCroppedHeight());
    LoadMenuAssets();
    BuildHeroes();
    int32 entered = 0;
    for (int32 state = 0; state < kGameStateCount; ++state) {
        const int32 type = g_gameStates[state].worldType;
        if (type != kWorldType_Menu && type != kWorldType_Gameplay) continue;
        Enter(state, 90, kFrameStep);
        if (tbGameFlow::GetState() != state) continue;
        ++entered;
        for (const std::string& text : TextsAboveTheView(type == kWorldType_Menu))
            ADD_FAILURE() << g_gameStates[state].enumName << ": " << text;
    }
    EXPECT_GT(entered, 100) << "the sweep reached the screens";
}

}  // namespace MenuTopStripTests
