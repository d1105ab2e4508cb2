#include "scene/tbActor.h"

#include <cstring>

#include "core/tbHash.h"
#include "scene/tbActorBody.h"
#include "scene/tbActorRef.h"
#include "scene/tbSpawnPoint.h"

tbActor::tbActor(tbEnv* env, tbSpawnPoint* spawnPoint) : m_env(env), m_spawnPoint(spawnPoint), m_childNode(this) {}

tbActor::~tbActor() {
    if (m_spawnPoint) {
        // Deleted without Destroy: the object is gone for good.
        m_spawnPoint->SetState(tbSpawnPoint::kState_Removed);
        m_spawnPoint->SetSpawnedActor(nullptr);
        m_spawnPoint = nullptr;
    }
    while (tbListNode* node = m_children.GetHead()) {
        tbActor* child = node->Get<tbActor>();
        node->Unlink();
        delete child;
    }
    m_transform.GetNode().Unlink();
    m_childNode.Unlink();
    while (tbListNode* node = m_references.GetHead()) node->Get<tbActorRef>()->OnTargetDeleted();
    // The physics component, when owned, is deleted with the other components below.
    m_body = nullptr;
}

void tbActor::Update(float dt) {
    const float scaled = m_timeScale * dt;
    m_dt = scaled;
    UpdateComponents(scaled);
    UpdateChildren(scaled);
    m_clock += scaled;
}

void tbActor::UpdateChildren(float dt) {
    m_children.ForEach<tbActor>([dt](tbActor* child) { child->Update(dt); });
}

tbSpawnPoint* tbActor::Destroy() {
    OnDestroy();
    tbSpawnPoint* former = m_spawnPoint;
    if (m_spawnPoint) {
        m_spawnPoint->SetState(tbSpawnPoint::kState_Culled);
        m_spawnPoint->SetSpawnedActor(nullptr);
        m_spawnPoint = nullptr;
    }
    SetFlag(kFlag_DestroyPending);
    return former;
}

void tbActor::DeleteDestroyedChildren() {
    tbListIterator it(m_children);
    while (tbActor* child = it.NextItem<tbActor>()) {
        if (child->HasFlag(kFlag_DestroyPending)) {
            child->m_childNode.Unlink();
            delete child;
        } else {
            child->DeleteDestroyedChildren();
        }
    }
}

void tbActor::DeleteActor() {
    m_childNode.Unlink();
    delete this;
}

void tbActor::AddChild(tbActor* child) {
    m_children.PushBack(&child->m_childNode);
    child->m_parent = this;
}

void tbActor::InsertChildFront(tbActor* child) {
    m_children.PushFront(&child->m_childNode);
    child->m_parent = this;
}

void tbActor::RemoveChild(tbActor* child) {
    if (child->m_parent == this) child->m_childNode.Unlink();
}

tbVector3 tbActor::GetPosition() const {
    if (m_body) return m_body->GetPosition();
    return m_transform.GetPosition();
}

void tbActor::SetPosition(const tbVector3& p) {
    if (m_body) m_body->SetPosition(tbVector3(p.x, p.y, 0.0f));
    m_transform.SetPosition(p);
}

void tbActor::MoveByVelocity(const tbVector3& v) {
    if (m_body) {
        m_body->AddMovement(v);
        return;
    }
    SetPosition(GetPosition() + v * m_dt);
}

void tbActor::Translate(const tbVector3& offset) {
    if (m_dt != 0.0f) {
        MoveByVelocity(offset * (1.0f / m_dt));
        return;
    }
    SetPosition(GetPosition() + offset);
}

void tbActor::AttachPhysicsComponent(tbActorBody* c, bool owned) {
    if (!c) return;
    if (!m_body) {
        m_body = c;
        c->SetTargetTransform(&m_transform);
        const tbVector3& p = m_transform.GetPosition();
        c->SetPosition(tbVector3(p.x, p.y, 0.0f));
    }
    AddComponent(c, owned);
}

void tbActor::DetachPhysicsComponent(tbActorBody* c) {
    if (!c) return;
    if (m_body == c) {
        tbVector3 p = c->GetPosition();
        p.z = m_transform.GetPosition().z;
        m_transform.SetPosition(p);
        c->SetTargetTransform(nullptr);
        m_body = nullptr;
    }
    RemoveComponent(c);
}

float tbActor::GetX() const { return m_body ? m_body->GetPosition().x : m_transform.GetPosition().x; }

bool tbActor::IsFacingLeft() const {
    if (HasFlag(kFlag_FacingAxis)) return m_transform.GetFacing().x < 0.0f;
    return m_transform.GetScale().x < 0.0f;
}

bool tbActor::IsFacingRight() const {
    if (HasFlag(kFlag_FacingAxis)) return m_transform.GetFacing().x > 0.0f;
    return m_transform.GetScale().x > 0.0f;
}

void tbActor::FaceLeft() {
    if (HasFlag(kFlag_FacingAxis)) {
        m_transform.SetFacing(tbVector3(-1.0f, 0.0f, 0.0f));
        return;
    }
    tbVector3 s = m_transform.GetScale();
    if (s.x > 0.0f) s.x = -s.x;
    m_transform.SetScale(s);
}

void tbActor::FaceRight() {
    if (HasFlag(kFlag_FacingAxis)) {
        m_transform.SetFacing(tbVector3(1.0f, 0.0f, 0.0f));
        return;
    }
    tbVector3 s = m_transform.GetScale();
    if (s.x < 0.0f) s.x = -s.x;
    m_transform.SetScale(s);
}

void tbActor::FlipFacing() {
    if (HasFlag(kFlag_FacingAxis)) {
        tbVector3 a = m_transform.GetFacing();
        a.x = -a.x;
        a.y = -a.y;
        m_transform.SetFacing(a);
        return;
    }
    tbVector3 s = m_transform.GetScale();
    s.x = -s.x;
    m_transform.SetScale(s);
}

void tbActor::FlipVertical() {
    tbVector3 s = m_transform.GetScale();
    s.y = -s.y;
    m_transform.SetScale(s);
}

bool tbActor::IsFacingX(float x) const {
    const float own = GetX();
    return (IsFacingLeft() && x < own) || (IsFacingRight() && x > own);
}

bool tbActor::IsFacingDirection(float dx) const {
    return (IsFacingLeft() && dx < 0.0f) || (IsFacingRight() && dx > 0.0f);
}

void tbActor::FaceTowardX(float x) {
    if (IsFacingX(x)) return;
    if (HasFlag(kFlag_FacingAxis)) {
        if (x > GetX())
            FaceRight();
        else
            FaceLeft();
        return;
    }
    FlipFacing();
}

void tbActor::FaceActor(const tbActor& other) { FaceTowardX(other.GetX()); }

void tbActor::FaceDirection(float dx) {
    if (!IsFacingDirection(dx)) FlipFacing();
}

tbVector3 tbActor::ApplyFacingToVector(const tbVector3& v) const {
    if (HasFlag(kFlag_FacingAxis)) return tbVector3::Multiply(v, m_transform.GetFacing());
    return tbVector3(m_transform.GetScale().x < 0.0f ? -v.x : v.x, v.y, 0.0f);
}

tbVector3 tbActor::MakeFacingVector(float x, float y) const { return tbVector3(IsFacingLeft() ? -x : x, y, 0.0f); }

bool tbActor::IsSpawnName(const char* name) const {
    if (!m_spawnPoint || !name) return false;
    return m_spawnPoint->GetNameHash() == tbHash::hashlittle(name, std::strlen(name), kNameHashSeed);
}

void tbActor::SetCullModeFromSpawn() {
    if (!m_spawnPoint) return;
    switch (m_spawnPoint->GetPersistMode()) {
        case 3: m_cullMode = kCull_Never; break;
        case 4:
        case 11:
        case 12: m_cullMode = kCull_OnAreaChange; break;
        case 5:
        case 6: m_cullMode = kCull_OutsideNewArea; break;
        case 7:
        case 8: m_cullMode = kCull_OutsideActiveNoFlush; break;
        default: break;
    }
}
