#pragma once

class tbAnimComponent;
class tbTexture;

/// A sprite's own copy of the texture its current frame shows, for effects that write into the
/// pixels (holes, dissolves) without touching the bundle's shared texture. The copy is the
/// sprite's texture override until it is released.
class SpriteTextureCopy {
public:
    /// The copy in `slot`, made afresh when the frame now shows another texture than `source`
    /// records; null when the frame's texture keeps no pixels (`owner` names the logger).
    static tbTexture* Get(tbAnimComponent* anim, tbTexture** slot, const tbTexture** source, const char* owner);
    /// Drops the copy in `slot` (and the sprite's override when it is that copy).
    static void Release(tbAnimComponent* anim, tbTexture** slot);
};
