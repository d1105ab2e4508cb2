#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"
#include "scene/tbComponent.h"

class tbAnimComponent;
class tbRenderPass;
class tbTransformComponent;

/// A rectangle of any size in whole 1.6-unit tiles, each tile a sprite of its own playing a
/// sequence of one bundle: corner pieces, edge pieces and a centre piece. Pieces without a name
/// of their own are the default corner and bar turned into place. Tiles are laid from the
/// position to the right and downwards; the component owns them and adds them to no actor.
class TiledRectAnimSeq : public tbComponent {
    TB_COMPONENT_TYPE(TiledRectAnimSeq)

public:
    static constexpr f32 kTileSize = 1.6f;

    TiledRectAnimSeq();
    ~TiledRectAnimSeq() override;

    /// Replaces the tiles by columns x rows new ones; a size of 0 or less builds nothing.
    void Build(int32 columns, int32 rows, bool stencilMasked);
    void Clear();
    void Update(float dt) override;

    void SetVisible(bool visible);
    /// Moves every tile by the change; a tile that follows a parent has its follow offset moved.
    void SetPosition(f32 x, f32 y, f32 z);
    const tbVector3& GetPosition() const { return m_position; }
    void SetScale(f32 x, f32 y, f32 z);
    void MultiplyScale(f32 x, f32 y, f32 z);
    /// Every tile takes this angle; the pieces' own turns are replaced.
    void SetRotation(f32 angle);
    /// The tiles follow the parent from here on, keeping their place as their offset. Built
    /// tiles start unattached, so owners attach again after every build.
    void AttachTo(const tbTransformComponent* parent, int32 followFlags);
    void SetRenderPass(tbRenderPass* pass);
    tbRenderPass* GetRenderPass() const { return m_renderPass; }

    int32 GetColumns() const { return m_columns; }
    int32 GetRows() const { return m_rows; }
    int32 GetTileCount() const { return m_tileCount; }
    /// Row-major: column + row x columns; null outside.
    tbAnimComponent* GetTile(int32 index) const;
    tbAnimComponent* GetTile(int32 column, int32 row) const;

    const char* m_anbPath = "dialogue/textBG.anb";
    const char* m_centerAnim = "center";
    const char* m_cornerAnim = "corner";
    const char* m_topLeftAnim = nullptr;
    const char* m_topRightAnim = nullptr;
    const char* m_bottomLeftAnim = nullptr;
    const char* m_bottomRightAnim = nullptr;
    const char* m_barAnim = "bar";
    const char* m_leftAnim = nullptr;
    const char* m_rightAnim = nullptr;
    const char* m_topAnim = nullptr;
    const char* m_bottomAnim = nullptr;
    const char* m_columnTopAnim = nullptr;
    const char* m_columnMiddleAnim = nullptr;
    const char* m_columnBottomAnim = nullptr;
    /// Added to every tile's turn at the end of a build.
    f32 m_rotation = 0.0f;

private:
    /// Plays the piece's own name unturned, or else the default turned and shifted within its
    /// cell; nothing when neither is set.
    void PlacePiece(int32 column, int32 row, const char* own, const char* fallback, f32 turn, const tbVector3& shift);

    tbRenderPass* m_renderPass;
    const tbTransformComponent* m_parent = nullptr;
    int32 m_columns = 0;
    int32 m_rows = 0;
    tbAnimComponent** m_tiles = nullptr;
    int32 m_tileCount = 0;
    tbVector3 m_position;
};
