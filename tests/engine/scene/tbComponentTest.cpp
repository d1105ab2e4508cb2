#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/tbComponent.h"
#include "scene/tbComponentContainer.h"
#include "scene/tbTransformComponent.h"
#include "scene/tbTransformFollowerComponent.h"

namespace tbComponentTests {

namespace {

std::vector<std::string> g_log;

/// Logs its updates and its deletion; a hook lets a test act from inside Update.
class Probe : public tbComponent {
public:
    explicit Probe(std::string name, bool* deleted = nullptr) : m_name(std::move(name)), m_deleted(deleted) {}
    ~Probe() override {
        if (m_deleted) *m_deleted = true;
    }
    void Update(float) override {
        g_log.push_back(m_name);
        if (onUpdate) onUpdate(this);
    }
    void (*onUpdate)(Probe*) = nullptr;
    tbComponent* other = nullptr;

private:
    std::string m_name;
    bool* m_deleted;
};

class TypedA : public Probe {
    TB_COMPONENT_TYPE(TypedA)
public:
    using Probe::Probe;
};

class TypedB : public Probe {
    TB_COMPONENT_TYPE(TypedB)
public:
    using Probe::Probe;
};

/// Has no id of its own: answers with TypedA's.
class DerivedA : public TypedA {
public:
    using TypedA::TypedA;
};

}  // namespace

TEST(tbComponent, TypeIdsAreDistinctPerClassAndInherited) {
    const int32 a = TypedA::GetStaticTypeId();
    const int32 b = TypedB::GetStaticTypeId();
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(TypedA::GetStaticTypeId(), a);  // stable for the run

    Probe untyped("u");
    DerivedA derived("d");
    EXPECT_EQ(untyped.GetTypeId(), 0);
    EXPECT_FALSE(untyped.IsType(0));
    EXPECT_FALSE(derived.IsType(0));
    EXPECT_TRUE(derived.IsType(a));
    EXPECT_FALSE(derived.IsType(b));

    // Followers answer to the transform id.
    tbTransformFollowerComponent follower;
    EXPECT_TRUE(follower.IsType(tbTransformComponent::GetStaticTypeId()));
}

TEST(tbComponentContainer, FindInsertAndDestroyByType) {
    tbComponentContainer c;
    TypedA a1("a1"), a2("a2");
    TypedB b("b");
    c.AddComponent(&a1, false);
    c.AddComponent(&b, false);
    c.InsertComponent(&a2, &a1, false);  // becomes the head
    EXPECT_EQ(c.GetComponentList().GetSize(), 3);
    EXPECT_EQ(c.FindComponent(TypedA::GetStaticTypeId()), &a2);
    EXPECT_EQ(c.FindComponent(0), nullptr);

    tbComponent* found[4] = {};
    EXPECT_EQ(c.FindComponents(0, found, TypedA::GetStaticTypeId()), 0u);
    EXPECT_EQ(c.FindComponents(1, found, TypedA::GetStaticTypeId()), 1u);
    EXPECT_EQ(c.FindComponents(4, found, TypedA::GetStaticTypeId()), 2u);
    EXPECT_EQ(found[0], &a2);
    EXPECT_EQ(found[1], &a1);

    c.RemoveComponent(&b);
    EXPECT_EQ(b.GetOwner(), nullptr);
    EXPECT_FALSE(b.GetNode().IsLinked());
    c.RemoveComponent(&a1);
    c.RemoveComponent(&a2);

    // DestroyComponentOfType deletes the first match even when it was added unowned.
    bool firstDeleted = false, secondDeleted = false;
    TypedB* first = new TypedB("first", &firstDeleted);
    TypedB* second = new TypedB("second", &secondDeleted);
    c.AddComponent(first, false);
    c.AddComponent(second, true);
    c.DestroyComponentOfType(TypedB::GetStaticTypeId());
    EXPECT_TRUE(firstDeleted);
    EXPECT_FALSE(secondDeleted);
    EXPECT_EQ(c.FindComponent(TypedB::GetStaticTypeId()), second);
    // The owned one goes too, while the flag it sets still exists.
    c.DestroyComponentOfType(TypedB::GetStaticTypeId());
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(c.FindComponent(TypedB::GetStaticTypeId()), nullptr);
}

TEST(tbComponentContainer, DestructionDeletesOwnedAndReleasesUnowned) {
    bool ownedDeleted = false;
    Probe unowned("unowned");
    {
        tbComponentContainer c;
        c.AddComponent(new Probe("owned", &ownedDeleted), true);
        c.AddComponent(&unowned, false);
    }
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(unowned.GetNode().IsLinked());
    EXPECT_NE(unowned.GetOwner(), nullptr);  // the owner pointer is left as it was
}

TEST(tbComponentContainer, ComponentDeletedWhileLinkedUnlinksItself) {
    tbComponentContainer c;
    Probe* p = new Probe("p");
    Probe keep("keep");
    c.AddComponent(p, true);
    c.AddComponent(&keep, false);
    delete p;
    EXPECT_EQ(c.GetComponentList().GetSize(), 1);
    EXPECT_EQ(c.FindComponent(0), nullptr);
    c.RemoveComponent(&keep);
}

TEST(tbComponentContainer, UpdateSurvivesRemovalAndDeletionDuringThePass) {
    tbComponentContainer c;
    Probe first("first"), last("last");
    Probe* selfDeleting = new Probe("self");
    selfDeleting->onUpdate = [](Probe* p) { delete p; };
    Probe remover("remover");
    remover.onUpdate = [](Probe* p) { p->GetOwner()->RemoveComponent(p); };
    Probe killer("killer");
    bool victimDeleted = false;
    Probe* victim = new Probe("victim", &victimDeleted);
    killer.other = victim;
    killer.onUpdate = [](Probe* p) {
        delete p->other;
        p->other = nullptr;
    };

    c.AddComponent(&first, false);
    c.AddComponent(selfDeleting, true);
    c.AddComponent(&remover, false);
    c.AddComponent(&killer, false);
    c.AddComponent(victim, true);
    c.AddComponent(&last, false);

    g_log.clear();
    c.UpdateComponents(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "self", "remover", "killer", "last"}));
    EXPECT_TRUE(victimDeleted);
    EXPECT_EQ(c.GetComponentList().GetSize(), 3);

    g_log.clear();
    c.UpdateComponents(0.016f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "killer", "last"}));
    c.RemoveComponent(&first);
    c.RemoveComponent(&killer);
    c.RemoveComponent(&last);
}

TEST(tbTransformFollowerComponent, CopiesByFlagsWithTheOffsetAddedEachTime) {
    tbTransformComponent target;
    EXPECT_EQ(target.GetScale(), tbVector3(1, 1, 1));
    EXPECT_EQ(target.GetFacing(), tbVector3(1, 0, 0));
    target.SetPosition(tbVector3(1, 2, 3));
    target.SetScale(tbVector3(2, 2, 2));
    target.SetFacing(tbVector3(-1, 0, 0));
    target.SetAngle(0.5f);

    using F = tbTransformFollowerComponent;
    struct Case {
        uint32 flags;
        tbVector3 position;
        tbVector3 scale;
        f32 angle;
    };
    const Case cases[] = {
        {0, {0, 0, 0}, {1, 1, 1}, 0.0f},
        {F::kFollow_Position, {1.5f, 2, 3}, {1, 1, 1}, 0.0f},
        {F::kFollow_Scale, {0, 0, 0}, {2, 2, 2}, 0.0f},
        {F::kFollow_Angle, {0, 0, 0}, {1, 1, 1}, 0.5f},
        {F::kFollow_AngleAlt, {0, 0, 0}, {1, 1, 1}, 0.5f},
        {F::kFollow_Angle | F::kFollow_AngleAlt | F::kFollow_Position, {1.5f, 2, 3}, {1, 1, 1}, 0.5f},
    };
    for (const Case& c : cases) {
        F f;
        f.SetOffset(tbVector3(0.5f, 0, 0));
        f.SetFollowTarget(&target, c.flags);
        f.Update(0.016f);
        f.Update(0.016f);  // the offset is applied to the target each time, never accumulated
        EXPECT_EQ(f.GetPosition(), c.position) << c.flags;
        EXPECT_EQ(f.GetScale(), c.scale) << c.flags;
        EXPECT_EQ(f.GetAngle(), c.angle) << c.flags;
        EXPECT_EQ(f.GetFacing(), tbVector3(1, 0, 0)) << c.flags;
    }

    F f;
    f.SetFollowTarget(&target, F::kFollow_Position);
    EXPECT_EQ(f.GetPosition(), tbVector3(1, 2, 3));  // followed at once
    target.SetPosition(tbVector3(4, 4, 4));
    f.Update(0.016f);
    EXPECT_EQ(f.GetPosition(), tbVector3(4, 4, 4));
    f.FollowTransform(nullptr, F::kFollow_Position);
    EXPECT_EQ(f.GetPosition(), tbVector3(4, 4, 4));
    f.SetFollowTarget(nullptr, 0);
    target.SetPosition(tbVector3(9, 9, 9));
    f.Update(0.016f);
    EXPECT_EQ(f.GetPosition(), tbVector3(4, 4, 4));
}

}  // namespace tbComponentTests
