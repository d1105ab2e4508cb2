// Attack and defence boxes read from the rectangle nodes of a fixture bundle: position, facing,
// scale, the box scale of slot 0, turned boxes, missing and wrong nodes, name tables shorter
// than the box count, moves without a rebuild, and the overlap rules.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatFighter.h"
#include "anim/tbAnimComponent.h"
#include "combat/AttackShape.h"
#include "combat/CombatCore.h"
#include "combat/DefenseShape.h"
#include "math/tbQuaternion.h"
#include "math/tbShapeOrientedBox.h"
#include "render/tbRenderPass.h"
#include "scene/tbTransformFollowerComponent.h"
#include "tbAnbBundleWriter.h"
#include "tbTempFolder.h"
#include "world/tbEnv.h"

namespace CombatShapeTests {

namespace {

using Writer = tbAnbBundleWriter;
constexpr f32 kHalfTurn = 3.14159265f;

std::vector<uint8> BoxBundle() {
    Writer w;
    const int32 still = w.AddFrame(Writer::SolidPicture(4, 4, 0xffffffffu), 0, 0);
    w.AddFrameNode(still, Writer::Node::Rect("attack_collision", 20, 10, 8, 4));
    w.AddFrameNode(still, Writer::Node::Rect("attack_collision2", -10, 0, 5, 5, 0.5f));
    w.AddFrameNode(still, Writer::Node::Point("attack_collision3", 1, 1));
    for (int32 i = 0; i < 5; ++i) {
        const std::string name = i == 0 ? "defense_collision" : "defense_collision" + std::to_string(i + 1);
        w.AddFrameNode(still, Writer::Node::Rect(name, 0, -10.0f * f32(i), 2, 2));
        w.AddFrameNode(still, Writer::Node::Rect("hurt" + std::to_string(i), 10.0f * f32(i), 0, 1, 1));
    }
    const int32 grown = w.AddFrame(Writer::SolidPicture(4, 4, 0xffffffffu), 0, 0);
    w.AddFrameNode(grown, Writer::Node::Rect("attack_collision", 20, 10, 12, 4));
    w.AddFrameNode(grown, Writer::Node::Rect("attack_collision3", 0, 0, 1, 1));
    const int32 same = w.AddFrame(Writer::SolidPicture(4, 4, 0xffffffffu), 0, 0);
    w.AddFrameNode(same, Writer::Node::Rect("attack_collision", 30, 10, 12, 4));
    w.AddSequenceFrame(w.AddSequence("idle"), still, 10.0f);
    const int32 grow = w.AddSequence("grow");
    w.AddSequenceFrame(grow, grown, 0.5f);
    w.AddSequenceFrame(grow, same, 10.0f);
    return w.Build();
}

class CombatShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_folder.WriteFile("boxes.anb", BoxBundle());
        auto* anim = new tbAnimComponent(&passWorld);
        anim->SetAnimResource("boxes.anb");
        anim->PlaySequence("idle", -1, 1.0f, true);
        m_fighter = new CombatFighter(&m_env, "F", nullptr, 1.0f, 1, 1, anim);
        anim->SetFollowTarget(&m_fighter->GetTransform(), tbTransformFollowerComponent::kFollow_Position |
                                                              tbTransformFollowerComponent::kFollow_Scale |
                                                              tbTransformFollowerComponent::kFollow_Angle);
        m_env.AddActor(m_fighter);
        m_fighter->SetPosition(tbVector3(10, 5, 0));
        Core().SetAttackShapeCount(3);
    }
    CombatCore& Core() { return m_fighter->Core(); }
    void Step(f32 dt = 0.0f) { m_fighter->Update(dt); }

    tbTempFolder m_folder;
    tbEnv m_env;
    CombatFighter* m_fighter = nullptr;
};

void ExpectBox(const tbShape* box, const tbVector3& centre, const tbVector3& half, f32 angle) {
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->GetCenterRef().x, centre.x, 1e-4);
    EXPECT_NEAR(box->GetCenterRef().y, centre.y, 1e-4);
    EXPECT_EQ(box->GetCenterRef().z, 0.0f);
    EXPECT_NEAR(box->GetHalfExtentsRef().x, half.x, 1e-4);
    EXPECT_NEAR(box->GetHalfExtentsRef().y, half.y, 1e-4);
    EXPECT_EQ(box->GetHalfExtentsRef().z, 1.0f);
    if (angle == 0.0f) {
        EXPECT_EQ(box->GetType(), tbShape::kShapeType_AABB);
        return;
    }
    ASSERT_EQ(box->GetType(), tbShape::kShapeType_OrientedBox);
    const tbVector3 axis = static_cast<const tbShapeOrientedBox*>(box)->GetAxis(0);
    EXPECT_NEAR(axis.x, std::cos(angle), 1e-4);
    EXPECT_NEAR(axis.y, std::sin(angle), 1e-4);
}

TEST_F(CombatShapeTest, BoxesFollowPositionFacingScaleAndTurn) {
    struct Case {
        const char* what;
        tbVector3 scale;
        f32 boxScale, spriteAngle;
        bool rotate;
        tbVector3 centre0, half0;
        f32 angle0;
        tbVector3 centre1, half1;
        f32 angle1;
    } const cases[] = {
        {"plain", {1, 1, 1}, 1, 0, false, {12, 6, 0}, {0.8f, 0.4f, 1}, 0, {9, 5, 0}, {0.5f, 0.5f, 1}, 0.5f},
        {"facing left", {-1, 1, 1}, 1, 0, false, {8, 6, 0}, {0.8f, 0.4f, 1}, 0, {11, 5, 0}, {0.5f, 0.5f, 1}, -0.5f},
        {"scaled", {2, 2, 1}, 1, 0, false, {14, 7, 0}, {1.6f, 0.8f, 1}, 0, {8, 5, 0}, {1, 1, 1}, 0.5f},
        {"box scale on slot 0",
         {1, 1, 1},
         1.5f,
         0,
         false,
         {13, 6.5f, 0},
         {1.2f, 0.6f, 1},
         0,
         {9, 5, 0},
         {0.5f, 0.5f, 1},
         0.5f},
        {"turned sprite, not rotating",
         {1, 1, 1},
         1,
         kHalfTurn / 2,
         false,
         {12, 6, 0},
         {0.8f, 0.4f, 1},
         0,
         {9, 5, 0},
         {0.5f, 0.5f, 1},
         0.5f},
        {"turned sprite, rotating",
         {1, 1, 1},
         1,
         kHalfTurn / 2,
         true,
         {9, 7, 0},
         {0.8f, 0.4f, 1},
         kHalfTurn / 2,
         {10, 4, 0},
         {0.5f, 0.5f, 1},
         0.5f + kHalfTurn / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_fighter->GetTransform().SetScale(c.scale);
        m_fighter->GetTransform().SetAngle(c.spriteAngle);
        Core().GetAttackShape()->SetBoxScale(c.boxScale);
        Core().SetShapesRotate(c.rotate);
        Core().GetAttackShape()->RequestRefresh(true);
        Core().GetDefenseShape()->RequestRefresh(true);
        Step();
        AttackShape* shape = Core().GetAttackShape();
        ExpectBox(shape->GetBox(0), c.centre0, c.half0, c.angle0);
        ExpectBox(shape->GetBox(1), c.centre1, c.half1, c.angle1);
        EXPECT_EQ(shape->GetBox(2), nullptr) << "a point node gives no box";
        ExpectBox(Core().GetDefenseShape()->GetBox(0), {10, 5, 0}, {0.2f * std::fabs(c.scale.x), 0.2f * c.scale.y, 1},
                  c.rotate ? c.spriteAngle : 0.0f);
    }
}

TEST_F(CombatShapeTest, AMoveShiftsTheBoxesAndANewFrameRebuildsThem) {
    Step();
    const tbShape* box = Core().GetAttackShape()->GetBox(0);
    ASSERT_NE(box, nullptr);
    m_fighter->SetPosition(tbVector3(11, 3, 0));
    Step(0.1f);
    EXPECT_EQ(Core().GetAttackShape()->GetBox(0), box) << "moved, not rebuilt";
    ExpectBox(box, {13, 4, 0}, {0.8f, 0.4f, 1}, 0);
    EXPECT_NEAR(Core().GetAttackShape()->GetTimer(), 0.1f, 1e-6);

    // The new frame resizes box 0 (its timer starts again) and turns the point into a box.
    Core().GetAttackShape()->GetAnimation()->PlaySequence("grow", -1, 1.0f, true);
    Step(0.0f);
    ExpectBox(Core().GetAttackShape()->GetBox(0), {13, 4, 0}, {1.2f, 0.4f, 1}, 0);
    EXPECT_EQ(Core().GetAttackShape()->GetBox(1), nullptr) << "the node is missing in this frame";
    ExpectBox(Core().GetAttackShape()->GetBox(2), {11, 3, 0}, {0.1f, 0.1f, 1}, 0);
    EXPECT_EQ(Core().GetAttackShape()->GetTimer(), 0.0f);
    // The next frame keeps the size: the timer runs on.
    Step(0.6f);
    ExpectBox(Core().GetAttackShape()->GetBox(0), {14, 4, 0}, {1.2f, 0.4f, 1}, 0);
    EXPECT_NEAR(Core().GetAttackShape()->GetTimer(), 0.6f, 1e-6);
}

TEST_F(CombatShapeTest, ShortNameTablesLeaveTheLaterSlotsEmpty) {
    Core().SetDefenseShapeCount(5);
    Step();
    DefenseShape* defense = Core().GetDefenseShape();
    for (int32 slot = 0; slot < 3; ++slot) EXPECT_NE(defense->GetBox(slot), nullptr) << slot;
    EXPECT_EQ(defense->GetBox(3), nullptr) << "the default table names three boxes";
    EXPECT_EQ(defense->GetBox(4), nullptr);

    static const char* const kHurtBoxes[] = {"hurt0", "hurt1", "hurt2", "hurt3", "hurt4"};
    Core().SetDefenseBoxNames(kHurtBoxes);
    Step();
    for (int32 slot = 0; slot < 5; ++slot)
        ExpectBox(defense->GetBox(slot), {10.0f + f32(slot), 5, 0}, {0.1f, 0.1f, 1}, 0);

    // Lowering the attack count deletes the boxes that fall out.
    Core().SetAttackShapeCount(1);
    EXPECT_NE(Core().GetAttackShape()->GetBox(0), nullptr);
    EXPECT_EQ(Core().GetAttackShape()->GetBox(1), nullptr);
}

TEST_F(CombatShapeTest, BoxesSetByHandStayWhereNoNodeNamesThem) {
    static const char* const kNone[] = {"missing"};
    Core().SetDefenseBoxNames(kNone);
    Core().GetDefenseShape()->SetBox(new tbShape(tbVector3(1, 1, 0), 2, 2, 1), 0);
    Step();
    ExpectBox(Core().GetDefenseShape()->GetBox(0), {1, 1, 0}, {2, 2, 1}, 0);
    Core().GetDefenseShape()->RemoveBox(Core().GetDefenseShape()->GetBox(0));
    EXPECT_FALSE(Core().GetDefenseShape()->IsManual());
    EXPECT_EQ(Core().GetDefenseShape()->GetBox(0), nullptr);
}

TEST(CombatShapeOverlap, KindsOfBoxes) {
    const tbShape a(tbVector3(0, 0, 0), 1, 1, 1);
    const tbShape farInZ(tbVector3(1.5f, 0, 50), 1, 1, 1);
    const tbShape negative(tbVector3(0, 0, 0), -1, 1, 1);
    const tbShapeOrientedBox diamond(tbVector3(2.3f, 0, 0), tbVector3(1, 1, 1),
                                     QuatFromAxisAngle(kHalfTurn / 4, {0, 0, 1}));
    const tbShapeOrientedBox square(tbVector3(2.3f, 0, 0), tbVector3(1, 1, 1), tbQuaternion());
    struct Case {
        const tbShape* first;
        const tbShape* second;
        bool overlaps;
    } const cases[] = {
        {&a, &farInZ, true},  // axis-aligned pairs are tested in x and y only
        {&a, &negative, false}, {&a, nullptr, false},      {&a, &diamond, true},
        {&square, &a, false},   {&diamond, &square, true},
    };
    for (const Case& c : cases) EXPECT_EQ(CombatShape::BoxesOverlap(c.first, c.second), c.overlaps);
    EXPECT_EQ(CombatShape::GetBoxCenter(&diamond), tbVector3(2.3f, 0, 0));
    EXPECT_EQ(CombatShape::GetBoxCenter(nullptr), tbVector3());
}

}  // namespace

}  // namespace CombatShapeTests
