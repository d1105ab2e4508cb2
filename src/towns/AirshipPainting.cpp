#include "towns/AirshipPainting.h"

#include "anim/tbAnimComponent.h"
#include "framework/AirshipHubState.h"
#include "framework/SaveData.h"
#include "framework/SaveManager.h"
#include "scene/tbSpawnPoint.h"

namespace {

constexpr uint32 kPaintingPictureBits[] = {0x40, 0x80, 0x100};
constexpr uint32 kPaintingRevisionBits = 0x3800;
constexpr uint32 kPaintingRevertBit = 0x200;
constexpr uint32 kPaintingAlternatePayout = 2;
constexpr const char* kPaintingPlainFrames[] = {"frame1", "frame2", "frame3", "frame4"};
constexpr const char* kPaintingAlternateFrames[] = {"frame1", "frame5", "frame6", "frame7"};
constexpr uint32 kPaintingOverrideSlot = 1, kPaintingPlainSlot = 0;

}  // namespace

const char* AirshipPainting::ChooseFrame(uint32 hubFlags, uint32 brakklePayout, f32 storedOverride, f32 storedPlain,
                                         int32* pictures) {
    int32 count = 0;
    for (uint32 bit : kPaintingPictureBits) count += (hubFlags & bit) ? 1 : 0;
    if (storedOverride >= 1.0f) count = int32(storedOverride);
    bool alternate = !(hubFlags & kPaintingRevisionBits) && brakklePayout > kPaintingAlternatePayout &&
                     !(hubFlags & kPaintingRevertBit);
    if (storedPlain == 1.0f) {
        alternate = false;
    } else if ((hubFlags & kPaintingRevertBit) || storedOverride == kNoPaint) {
        count -= 1;
        alternate = false;
    }
    if (pictures) *pictures = count;
    if (count < 0 || count > 3) return nullptr;
    return alternate ? kPaintingAlternateFrames[count] : kPaintingPlainFrames[count];
}

AirshipPainting::AirshipPainting(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position,
                                 const tbVector3& extents, int32 layerIndex)
    : AnimTile(env, spawnPoint, position, extents, layerIndex) {
    SetTypeKey(kTypeKey);
    const SaveData& slot = SaveManager::GetSaveSlot();
    const f32 storedOverride = spawnPoint ? spawnPoint->GetKeptValue(kPaintingOverrideSlot) : 0.0f;
    const f32 storedPlain = spawnPoint ? spawnPoint->GetKeptValue(kPaintingPlainSlot) : 0.0f;
    const char* frame = ChooseFrame(slot.uHubFlags, slot.uBrakklePayout, storedOverride, storedPlain, &m_pictures);
    if (frame && m_pAnim) m_pAnim->PlaySequence(frame, -1, 1.0f, false);
    if (m_pictures < 0) m_pictures = 0;
    g_currentPainting = this;
    g_currentPaintingPictures = m_pictures;
}

AirshipPainting::~AirshipPainting() {
    if (g_currentPainting == this) {
        g_currentPainting = nullptr;
        g_currentPaintingPictures = 0;
    }
}

void AirshipPainting::SetOverride(int32 pictures) {
    if (tbSpawnPoint* point = GetSpawnPoint())
        point->SetKeptValue(kPaintingOverrideSlot, pictures == 0 ? kNoPaint : f32(pictures));
}

void AirshipPainting::SetPlain() {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(kPaintingPlainSlot, 1.0f);
}

int32 AirshipPainting::GetOverride() const {
    const f32 value = GetSpawnPoint() ? GetSpawnPoint()->GetKeptValue(kPaintingOverrideSlot) : 0.0f;
    return value > 0.0f ? int32(value) : 0;
}

bool AirshipPainting::IsPlain() const {
    return GetSpawnPoint() && GetSpawnPoint()->GetKeptValue(kPaintingPlainSlot) == 1.0f;
}
