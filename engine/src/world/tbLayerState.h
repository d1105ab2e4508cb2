#pragma once

#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// What the game changes of a layer at run time, beside its header.
struct tbLayerState {
    typedef void (*VertexCallback)(f32& x, f32& y, f32& z);

    uint32 m_visible = 1;
    tbVector3 m_position;
    f32 m_scaleX = 1.0f;
    f32 m_scaleY = 1.0f;
    f32 m_scaleZ = 1.0f;
    tbVector3 m_offset;
    tbVector3 m_offsetAtBuild;
    uint32 m_addColor = 0xFF000000u;
    uint32 m_tint = 0xFFFFFFFFu;
    uint32 m_cameraIndex = 0;
    uint32 m_modeEnabled = 1;
    f32 m_clipYMin = 0.0f;
    f32 m_clipYMax = 0.0f;
    uint32 m_paletteSwap = 0;
    VertexCallback m_vertexCallback = nullptr;
    uint8 m_buildEnabled = 1;
    /// A byte the game keeps with the layer (it marks which layers a layer swap shows).
    uint8 m_flag = 0;
    /// The layer is built whole, every room in one batch, instead of the rooms about the camera.
    uint8 m_batchFlag = 0;
};
