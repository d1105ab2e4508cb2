#pragma once

/// Sends the physics library's allocations to the engine allocator from now on. Called once
/// during boot, before the first physics world exists.
void tbPhysicsRouteAllocations();
/// True once the routing is on.
bool tbPhysicsAllocationsRouted();
/// Blocks the physics library holds through the engine allocator right now.
int tbPhysicsLiveAllocations();
