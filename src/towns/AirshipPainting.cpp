#include "towns/AirshipPainting.h"

#include "scene/tbSpawnPoint.h"

AirshipPainting::AirshipPainting(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position)
    : tbActor(env, spawnPoint) {
    SetTypeKey(kTypeKey);
    SetPosition(position);
}

AirshipPainting::~AirshipPainting() = default;

void AirshipPainting::SetPaintLevel(int32 level) {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(1, level == 0 ? kNoPaint : f32(level));
}

void AirshipPainting::MarkRepainted() {
    if (tbSpawnPoint* point = GetSpawnPoint()) point->SetKeptValue(0, 1.0f);
}

int32 AirshipPainting::GetPaintLevel() const {
    const f32 value = GetSpawnPoint() ? GetSpawnPoint()->GetKeptValue(1) : 0.0f;
    return value > 0.0f ? int32(value) : 0;
}

bool AirshipPainting::IsRepainted() const { return GetSpawnPoint() && GetSpawnPoint()->GetKeptValue(0) == 1.0f; }
