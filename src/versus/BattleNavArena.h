#pragma once

#include <vector>

#include "core/tbTypes.h"

/// What the navigation of a versus arena is built from: the arena's collision as plain boxes
/// (world units, y up) of four kinds, and the screen-wrap portals that move whatever enters one
/// by a fixed offset. Read from a screen by the fighters' side, or written by hand in tests.
struct BattleNavArena {
    enum BoxKind : int32 {
        /// Ground, walls, ceilings and solid objects: stood on, blocks every way.
        kBox_Solid,
        /// Platforms passed from below and stood on from above.
        kBox_OneWay,
        /// Solid but hurts on touch: stood on only when nothing else will do.
        kBox_Hazard,
        /// Pits and the like: a flight that touches one is lost.
        kBox_Kill,
        /// A spring pad: solid, and whoever lands on it is thrown up by its jolt.
        kBox_Spring,
    };
    struct Box {
        f32 left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
        int32 kind = kBox_Solid;
        /// A platform that travels: its surface is only where it was when the arena was read.
        bool moving = false;
        /// A spring's jolt: the upward speed it gives, fading to nothing over its time.
        f32 joltSpeed = 0.0f, joltTime = 0.0f;
    };
    /// Whatever overlaps the area comes out moved by (dx, dy).
    struct Portal {
        f32 left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
        f32 dx = 0.0f, dy = 0.0f;
    };

    std::vector<Box> boxes;
    std::vector<Portal> portals;

    void AddBox(f32 left, f32 bottom, f32 right, f32 top, int32 kind = kBox_Solid, bool moving = false) {
        boxes.push_back(Box{left, bottom, right, top, kind, moving});
    }
    void AddSpring(f32 left, f32 bottom, f32 right, f32 top, f32 joltSpeed, f32 joltTime) {
        boxes.push_back(Box{left, bottom, right, top, kBox_Spring, false, joltSpeed, joltTime});
    }
    void AddPortal(f32 left, f32 bottom, f32 right, f32 top, f32 dx, f32 dy) {
        portals.push_back(Portal{left, bottom, right, top, dx, dy});
    }
    bool HasMovingBoxes() const {
        for (const Box& b : boxes) {
            if (b.moving) return true;
        }
        return false;
    }
    /// The same boxes and portals, each edge within `tolerance`.
    bool SameAs(const BattleNavArena& other, f32 tolerance = 0.01f) const;
};
