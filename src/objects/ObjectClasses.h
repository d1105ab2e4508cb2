#pragma once

/// The level objects of this area as the entity factory builds them, and the level hooks they
/// need. GameAreas::Install calls Register once.
class ObjectClasses {
public:
    static void Register();
};
