#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "physics/tbCollisionListener.h"
#include "physics/tbPhysicsCategories.h"
#include "scene/tbActor.h"
#include "scene/tbActorRef.h"

class DepenetrationListener;
class tbAnimComponent;
class tbPhysicsComponentBox2D;

/// One tile of a lava pool. Something gooey touching it hardens it into goo that heroes stand
/// on, and the goo floods every connected lava tile in the same call; some seconds later the
/// goo blinks and melts back. A tile may also be permanent goo. Entity type 61.
class LavaGooPool : public tbActor, public tbCollisionListener {
public:
    static constexpr int32 kTypeKey = 61;
    static constexpr const char* kBundle = "levels/tilesets/cinder_citadel/animatedTiles/lavaPool.anb";
    static constexpr int32 kTileTypeCount = 11;
    static constexpr const char* kSequences[kTileTypeCount] = {
        "lavaLeftBottom",  "lavaLeftDeep",  "lavaLeftMid",  "lavaLeftTop",  "lavaMid", "lavaMidTop",
        "lavaRightBottom", "lavaRightDeep", "lavaRightMid", "lavaRightTop", "deep"};
    static constexpr uint32 kGooBit = 0x200;
    static constexpr uint32 kLavaCategory = kPhysCategory_Kill | kPhysCategory_GooRider, kLavaMask = kPhysCategory_Goo;
    static constexpr uint32 kGooCategory = kPhysCategory_Goo, kGooMask = kPhysCategory_GooRider;
    static constexpr uint32 kMeltCategory = kPhysCategory_Goo | kPhysCategory_GooRider, kMeltMask = kPhysCategory_Goo;
    static constexpr int32 kPaletteLava = 38, kPaletteGoo = 39;
    /// Goo start of a tile that never melts.
    static constexpr f32 kPermanent = -1.0f;
    /// Neighbours lie within this of each other, on one row or column within kAligned.
    static constexpr f32 kNeighbourReach = 1.7f;
    static constexpr f32 kAligned = 0.1f;

    /// How long goo holds, blinks faster and melts: a level's and a versus battle's.
    struct Timing {
        f32 hold, lateBlink, meltMargin;
    };
    static constexpr Timing kTiming = {4.25f, 0.75f, 1.25f};
    static constexpr Timing kBattleTiming = {10.0f, 1.5f, 2.5f};

    LavaGooPool(tbEnv* env, tbSpawnPoint* spawnPoint, const tbVector3& position);
    ~LavaGooPool() override;

    void Update(float dt) override;

    // tbCollisionListener.
    void OnCollision(const tbCollisionContact& contact) override;

    /// Hardens (and floods the connected lava) or melts the tile.
    void SetGoo(bool on, f32 paletteDelay);
    /// Hardened or permanent goo.
    bool IsGoo() const { return m_gooStart != 0.0f; }
    bool IsPermanentGoo() const { return m_gooStart == kPermanent; }
    bool IsMelting() const { return m_returnCounter > 0; }
    bool IsBlinking() const { return m_blinking != 0; }
    /// A contact on the pool's outer side: the right edge tiles (6..9) for a normal x above
    /// 0.3, the left ones (0..3) below -0.3.
    bool IsSideContact(f32 normalX) const;
    static bool IsSideContact(int32 tileType, f32 normalX);
    void SetBlinkPalette(bool goo);

    int32 GetTileType() const { return m_tileType; }
    f32 GetGooStart() const { return m_gooStart; }
    tbAnimComponent* GetAnim() const { return m_pAnim; }
    tbPhysicsComponentBox2D* GetBody() const { return m_pBody; }
    DepenetrationListener* GetDepenetration() const { return m_pDepen; }
    int32 GetPalette() const { return m_palette; }
    LavaGooPool* GetNeighbour(int32 side) const;
    enum Side : int32 { kSide_Left = 0, kSide_Up = 1, kSide_Right = 2, kSide_Down = 3 };

private:
    void LinkNeighbours();
    void SetFilter(uint32 category, uint32 mask);
    void ApplyPalette(int32 palette);
    f32 Clock() const;
    const Timing& GetTiming() const;
    void UpdateGoo(f32 dt);
    /// Solid lava and drawn only near the screen, nothing farther away.
    void KeepNearScreen();

    uint8 m_gooContact = 0;
    uint8 m_blinking = 0;
    tbAnimComponent* m_pAnim = nullptr;
    tbPhysicsComponentBox2D* m_pBody = nullptr;
    f32 m_gooStart = 0.0f;
    f32 m_paletteDelay = 0.0f;
    int32 m_tileType = 0;
    tbActorRef m_neighbours[4];
    int32 m_returnCounter = 0;
    /// Only in the caves battle: on from a hardening to the next update.
    DepenetrationListener* m_pDepen = nullptr;
    uint8 m_envTime = 0;
    uint8 m_linked = 0;
    int32 m_palette = -1;
    tbListNode m_registryNode;
};
