#include "guests/BrakkleBikeManager.h"

#include <new>

#include "core/tbAssert.h"
#include "framework/gkEnv.h"
#include "guests/BrakkleBikeFloor.h"
#include "guests/BrakkleBikeObject.h"
#include "scene/tbSpawnPoint.h"
#include "world/tbSpawnManager.h"

BrakkleBikeManager* BrakkleBikeManager::s_instance = nullptr;

BrakkleBikeManager::BrakkleBikeManager() {
    if (s_instance) tbLog("BrakkleBikeManager: a second course manager replaces the first\n");
    s_instance = this;
    BikeCourseScroll::SetCurrent(this);
}

BrakkleBikeManager::~BrakkleBikeManager() {
    if (s_instance == this) s_instance = nullptr;
    if (BikeCourseScroll::GetCurrent() == this) BikeCourseScroll::SetCurrent(nullptr);
}

namespace {

template <class Piece>
int32 PlacePieces(gkEnv* screen, tbSpawnManager* spawns, uint32 type) {
    tbSpawnPoint* points[BrakkleBikeManager::kMaxPieces] = {};
    const uint8 count = spawns->FindSpawnPointsOfType(points, BrakkleBikeManager::kMaxPieces, type);
    int32 placed = 0;
    for (uint8 i = 0; i < count; ++i) {
        tbSpawnPoint* point = points[i];
        if (!point || point->GetSpawnedActor()) continue;
        Piece* piece = new (std::nothrow) Piece(screen, point, point->GetPosition(), point->GetCreationVector());
        if (!piece) continue;
        point->SetSpawnedActor(piece);
        screen->AddActor(piece);
        ++placed;
    }
    return placed;
}

}  // namespace

int32 BrakkleBikeManager::PlaceCourse(gkEnv* screen) {
    tbSpawnManager* spawns = screen ? screen->GetSpawnManager() : nullptr;
    if (!spawns) return 0;
    return PlacePieces<BrakkleBikeFloor>(screen, spawns, BrakkleBikeFloor::kTypeKey) +
           PlacePieces<BrakkleBikeObject>(screen, spawns, BrakkleBikeObject::kTypeKey);
}

BrakkleBikeFloor* BrakkleBikeManager::GetLastTakeOffPiece() const {
    return dynamic_cast<BrakkleBikeFloor*>(m_lastTakeOff.Get());
}

void BrakkleBikeManager::SetLastTakeOffPiece(BrakkleBikeFloor* piece) { m_lastTakeOff.Set(piece); }
