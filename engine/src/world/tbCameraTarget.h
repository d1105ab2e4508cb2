#pragma once

#include "core/tbList.h"
#include "core/tbTypes.h"
#include "math/tbVector3.h"

/// Something the game camera keeps in view: the box from position + m_min to position + m_max.
class tbCameraTarget {
public:
    tbCameraTarget() : m_node(this) {}
    /// Leaves the camera's targets, so a target may go without telling the camera.
    virtual ~tbCameraTarget() { m_node.Unlink(); }
    tbCameraTarget(const tbCameraTarget&) = delete;
    tbCameraTarget& operator=(const tbCameraTarget&) = delete;

    /// Where the target is now, in world units; the box's corners are offsets from it.
    virtual tbVector3 GetTargetPosition() const = 0;

    uint8 m_enabled = 1;
    tbVector3 m_min;
    tbVector3 m_max;
    tbListNode m_node;
};
