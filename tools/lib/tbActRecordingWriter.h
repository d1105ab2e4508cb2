#pragma once

#include <vector>

#include "core/tbTypes.h"
#include "input/tbControllerActRecorder.h"

/// Writes input recordings as tbControllerActRecorder loads them: the act count, the seed of
/// the run's random stream, a zero word, then the 8-byte acts in order.
namespace tbActRecordingWriter {

std::vector<uint8> Build(uint32 seed, const std::vector<tbControllerAct>& acts);

}  // namespace tbActRecordingWriter
