#include "tbActRecordingWriter.h"

#include <cstring>

namespace tbActRecordingWriter {

std::vector<uint8> Build(uint32 seed, const std::vector<tbControllerAct>& acts) {
    std::vector<uint8> out(tbControllerActRecorder::kHeaderBytes + acts.size() * sizeof(tbControllerAct));
    const uint32 header[3] = {uint32(acts.size()), seed, 0};
    std::memcpy(out.data(), header, sizeof(header));
    if (!acts.empty()) std::memcpy(out.data() + sizeof(header), acts.data(), acts.size() * sizeof(tbControllerAct));
    return out;
}

}  // namespace tbActRecordingWriter
