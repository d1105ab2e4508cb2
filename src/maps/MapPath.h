#pragma once

#include "core/tbTypes.h"
#include "maps/MapRevealEntry.h"
#include "maps/MapRevealItem.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"
#include "sound/tbSoundComponent.h"

class MapNode;
class tbAnimComponent;
class tbLayerManager;

/// A dotted path between two map nodes: one anim per 1.6 units (the tower's and the dirt
/// path), or the tiles of a tile layer (the king map). Its reveal shows one dot per step.
class MapPath : public tbComponent, public MapRevealItem {
    TB_COMPONENT_TYPE(MapPath)

public:
    enum Kind : int32 { kKind_Hesmalin = 0, kKind_Dirt = 1, kKind_Tiles = 2 };
    enum RevealMode : int32 { kReveal_Shown = 0, kReveal_Tiles = 1, kReveal_Dots = 2, kReveal_Tiles3 = 3 };
    static constexpr int32 kMaxDots = 100;
    static constexpr f32 kDotSpacing = 1.6f;
    static constexpr f32 kLeadIn = 1.25f;
    static constexpr f32 kDotDepth = 8.0f;
    static constexpr f32 kDotZ = 5.9f;
    static constexpr f32 kStep = 0.3f;
    static constexpr f32 kKingStep = 1.0f / 6.0f;
    static constexpr int32 kSound_Dot = 193;

    MapPath(const tbVector3& start, const tbVector3& end, int32 revealMode, int32 kind, bool kingMap);
    ~MapPath() override;

    void Update(float dt) override;

    /// The unit vector from start to end.
    void GetDirection(tbVector3& out) const;
    f32 GetRevealStep() const { return m_kingMap ? kKingStep : kStep; }
    void SetTileLayer(uint32 layerNameHash, tbLayerManager* layers);
    void PlaceTiles();
    void ShowAll();

    void SetNodes(MapNode* start, MapNode* end) {
        m_startNode = start;
        m_endNode = end;
    }
    /// Tile paths: draw from the end node toward the start.
    void SetReverse(bool on) { m_reverse = on ? 1 : 0; }
    /// Tile paths: keep the tiles under visible end nodes in place while the path draws.
    void SetTrim(bool on) { m_trim = on ? 1 : 0; }
    int32 GetDotCount() const { return m_dotCount; }
    tbAnimComponent* GetDot(int32 i) const { return m_dots[i]; }
    int32 GetRevealMode() const { return m_revealMode; }
    int32 GetKind() const { return m_kind; }
    const tbVector3& GetStart() const { return m_start; }
    const tbVector3& GetEnd() const { return m_end; }
    MapRevealEntry& GetRevealEntry() { return m_revealEntry; }

    /// How many dots a path of that length along its main axis gets.
    static int32 CountDots(f32 length, bool kingMap);

    // MapRevealItem.
    void StartReveal() override { m_started = 1; }
    bool IsRevealing() const override { return m_started && m_stepTimer > 0.0f; }
    void GetRevealPosition(tbVector3& out) const override;
    int32 GetRevealKind() const override { return kKind_Path; }

private:
    tbVector3 DotCell(int32 i) const;
    void UpdateDots(float dt);
    void UpdateTiles(float dt);

    tbVector3 m_start;
    tbVector3 m_end;
    MapNode* m_startNode = nullptr;
    MapNode* m_endNode = nullptr;
    int32 m_dotCount = 1;
    uint8 m_reverse = 0;
    uint8 m_trim = 1;
    tbAnimComponent* m_dots[kMaxDots] = {};
    uint16 m_tiles[kMaxDots] = {};
    uint8 m_done[kMaxDots] = {};
    int32 m_revealMode;
    f32 m_stepTimer;
    uint8 m_started = 0;
    MapRevealEntry m_revealEntry;
    tbSoundComponent m_sound;
    uint8 m_kingMap;
    int32 m_kind;
    uint32 m_tileLayer = 0;
    tbLayerManager* m_layers = nullptr;
    uint8 m_firstUpdate = 1;
};
