#include "heroes/FighterData.h"

#include "anim/tbAnimComponent.h"
#include "physics/tbPhysicsCharacterBox2D.h"
#include "physics/tbPhysicsComponentBox2D.h"
#include "scene/tbActor.h"

namespace {

/// The most sprites of one object that hiding reaches.
constexpr uint32 kFighterDataHiddenAnimMax = 8;

constexpr int32 kFighterDataCapacities[FighterData::kGroupCount] = {2, 2, 2, 2, 1, 1, 1, 2, 2, 4, 1, 2, 1, 3,
                                                                    4, 2, 1, 1, 1, 3, 1, 4, 6, 2, 2, 2, 4, 5};
constexpr f32 kExemptStepFactor = 2.0f;

constexpr bool FighterDataHandlesAdd() {
    int32 sum = 0;
    for (int32 c : kFighterDataCapacities) sum += c;
    return sum == FighterData::kHandleCount;
}
static_assert(FighterDataHandlesAdd(), "the arrays hold 64 handles");

tbPhysicsComponentBox2D* FighterDataBody(tbActor* object) {
    auto* body = dynamic_cast<tbPhysicsComponentBox2D*>(object->GetActorBody());
    return (body && !tbPhysicsCharacterBox2D::IsCharacter(body)) ? body : nullptr;
}

}  // namespace

const int32 FighterData::kFirst[kGroupCount + 1] = {0,  2,  4,  6,  8,  9,  10, 11, 13, 15, 19, 20, 22, 23, 26,
                                                    26, 28, 29, 30, 31, 34, 35, 39, 45, 47, 49, 51, 55, 60};

FighterData::~FighterData() {
    for (int32 group = kGroupCount - 1; group >= 0; --group) {
        if (group == kGroup_ChainExplosion) continue;
        for (int32 i = GetCapacity(group) - 1; i >= 0; --i) Slot(group, i)->Set(nullptr);
    }
}

int32 FighterData::GetCapacity(int32 group) {
    return (group >= 0 && group < kGroupCount) ? kFighterDataCapacities[group] : 0;
}

const tbActorRef* FighterData::Slot(int32 group, int32 index) const {
    if (index < 0 || index >= GetCapacity(group) || group == kGroup_ChainExplosion) return nullptr;
    return &m_slots[kFirst[group] + index];
}

tbActorRef* FighterData::Slot(int32 group, int32 index) {
    return const_cast<tbActorRef*>(static_cast<const FighterData*>(this)->Slot(group, index));
}

tbActor* FighterData::Get(int32 group, int32 index) const {
    if (group == kGroup_ChainExplosion) return m_chainExplosions.Get(index);
    const tbActorRef* slot = Slot(group, index);
    return slot ? slot->Get() : nullptr;
}

int32 FighterData::CountLive(int32 group) const {
    int32 live = 0;
    ForEach(group, [&live](tbActor* object) { live += object->IsDestroyPending() ? 0 : 1; });
    return live;
}

bool FighterData::IsFull(int32 group) const {
    return group >= 0 && group < kGroupCount && CountLive(group) >= GetCapacity(group);
}

bool FighterData::Register(int32 group, tbActor* object) {
    if (group < 0 || group >= kGroupCount || !object) return false;
    if (group == kGroup_ChainExplosion) return m_chainExplosions.Add(object);
    for (int32 i = 0; i < GetCapacity(group); ++i) {
        tbActorRef* slot = Slot(group, i);
        tbActor* held = slot->Get();
        if (held && !held->IsDestroyPending()) continue;
        slot->Set(object);
        return true;
    }
    return false;
}

void FighterData::Clear(int32 group) {
    for (int32 i = 0; i < GetCapacity(group); ++i) {
        if (tbActorRef* slot = Slot(group, i)) slot->Set(nullptr);
    }
}

bool FighterData::Add(int32 group, tbActor* object) {
    if (group == kGroup_ChainExplosion) return !m_chainExplosions.Add(object);
    for (int32 i = 0; i < GetCapacity(group); ++i) {
        tbActorRef* slot = Slot(group, i);
        if (slot->Get()) continue;
        slot->Set(object);
        return false;
    }
    return true;
}

int32 FighterData::Count(int32 group, bool includeAll) const {
    if (!includeAll) return GetCapacity(group);
    int32 count = 0;
    ForEach(group, [&count](tbActor*) { ++count; });
    return count;
}

bool FighterData::IsAnySet(int32 group) const { return Count(group) > 0; }

bool FighterData::AreAllSet(int32 group) const { return GetCapacity(group) > 0 && Count(group) == GetCapacity(group); }

bool FighterData::FirstFree(int32 group, int32* index) const {
    for (int32 i = 0; i < GetCapacity(group); ++i) {
        if (Get(group, i)) continue;
        if (index) *index = i;
        return true;
    }
    return false;
}

void FighterData::SetTimeScaleExempt(int32 group, bool exempt) {
    ForEach(group, [exempt](tbActor* object) {
        if (object->HasFlag(tbActor::kFlag_UnscaledTime) == exempt) return;
        if (exempt)
            object->SetFlag(tbActor::kFlag_UnscaledTime);
        else
            object->ClearFlag(tbActor::kFlag_UnscaledTime);
        if (tbPhysicsComponentBox2D* body = FighterDataBody(object))
            body->SetTimeScale(exempt ? kExemptStepFactor : 1.0f);
    });
}

void FighterData::SetHiddenAll(int32 group, bool hidden) {
    ForEach(group, [hidden](tbActor* object) {
        tbComponent* anims[kFighterDataHiddenAnimMax];
        const uint32 count =
            object->FindComponents(kFighterDataHiddenAnimMax, anims, tbAnimComponent::GetStaticTypeId());
        for (uint32 i = 0; i < count; ++i) static_cast<tbAnimComponent*>(anims[i])->SetVisible(!hidden);
    });
}

void FighterData::ClearAll(int32 group) {
    ForEach(group, [](tbActor* object) { object->SetFlag(tbActor::kFlag_DestroyPending); });
}

void FighterData::StopAll(int32 group) {
    ForEach(group, [](tbActor* object) {
        if (tbPhysicsComponentBox2D* body = FighterDataBody(object)) body->SetVelocityX(0.0f);
    });
}
