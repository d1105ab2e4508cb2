#include "render/tbRenderResource.h"

tbRenderResource::tbRenderResource() : m_listNode(this) {}

// The node's own destructor unlinks it from the device's resource list.
tbRenderResource::~tbRenderResource() {}
