#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbMatrix4.h"
#include "render/tbBackdropBase.h"

/// Base of everything drawn: a transform and the node that links it into one render pass.
/// Concrete objects are usually embedded in the component that owns them; the owner links
/// the object while it is shown and unlinks it when hidden, moved or destroyed.
class tbRenderObject {
public:
    enum Flags : uint32 {
        kFlag_Mirrored = 0x4,
        kFlag_DepthFlag = 0x8,  ///< handed to the device with the draw depth
        kFlag_NoRepeat = 0x10,  ///< a pass's repeat hook never draws it twice
        kFlag_TextLayout = 0x40,
        kFlag_PixelSnap = 0x80,      ///< translation snapped to main-target pixels before drawing
        kFlag_WrapVertical = 0x100,  ///< the screen wrap drew it across a top or bottom edge
        kFlag_WrapPaused = 0x200,    ///< its owner is paused: only areas that wrap paused draw it twice
    };
    enum { kBounds_HalfWidth = 0, kBounds_HalfHeight = 1, kBounds_CentreX = 2, kBounds_CentreY = 3 };

    tbRenderObject();
    /// Unlinks the object from its pass.
    virtual ~tbRenderObject();
    tbRenderObject(const tbRenderObject&) = delete;
    tbRenderObject& operator=(const tbRenderObject&) = delete;

    /// Issues the draw calls for the current pass and its camera in the object's slot.
    virtual void Draw() = 0;
    /// A plain layer fills in `layer` with what it would draw next in `pass` (the backdrop
    /// base may then paint it on the CPU); everything else says no.
    virtual bool DescribeBackdrop(const tbRenderPass& pass, tbBackdropBase::Layer* layer) const {
        (void)pass;
        (void)layer;
        return false;
    }

    bool IsLinked() const { return m_listNode.IsLinked(); }
    /// Whether m_bounds holds a rectangle (a half width that is not 0); the repeat hook needs one.
    bool HasBounds() const { return m_bounds[kBounds_HalfWidth] != 0.0f; }
    /// The z of the translation: what the passes sort by.
    f32 GetSortDepth() const { return m_transform.m[11]; }

    /// How many render objects the process has made; the next one's depth offset follows it.
    static uint32 GetConstructionCount();
    /// The depth nudge of the count-th object made: 64 steps from 0 down to just above -0.019.
    static f32 DepthOffsetFor(uint32 count);

    tbMatrix4 m_transform;
    tbListNode m_listNode;
    uint8 m_cameraIndex = 0;
    f32 m_drawDepth = 0.0f;
    /// A small per-object z nudge so that sprites at equal depth do not fight in the depth
    /// buffer; 64 steps below zero.
    f32 m_depthOffset = 0.0f;
    uint32 m_flags = 0;
    f32 m_bounds[4];
};
