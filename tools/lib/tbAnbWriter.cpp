#include "tbAnbWriter.h"

#include "core/tbBytes.h"
#include "core/tbHash.h"
#include "tbSceneWriter.h"

namespace tbAnbWriter {

std::vector<uint8> Build(const std::vector<std::string>& sequenceNames,
                         const std::vector<std::vector<uint8>>& frameData) {
    tbSceneWriter writer;
    const int root = writer.AddNode(0, 0);
    const int bundle = writer.AddNode(13, 24);
    writer.AddChild(root, bundle);
    writer.SetU32(bundle, 16, uint32(sequenceNames.size()));
    writer.SetU32(bundle, 20, uint32(frameData.size()));
    std::vector<uint8> keys(8 + 4 * sequenceNames.size(), 0);
    for (size_t i = 0; i < sequenceNames.size(); ++i) {
        const std::string& name = sequenceNames[i];
        tbBytes::WriteU32(&keys[8 + 4 * i], tbHash::hashlittle(name.data(), name.size(), kNameHashSeed));
        const int sequence = writer.AddNode(8, 16);
        writer.SetU32(sequence, 16, uint32(i));
        writer.AddChild(bundle, sequence);
    }
    writer.PointToData(bundle, 32, writer.AddData(keys));
    std::vector<int> pieces;
    for (size_t i = 0; i < frameData.size(); ++i) {
        const int frame = writer.AddNode(9, 8);
        const int piece = writer.AddNode(1, 24);
        writer.SetU32(piece, 16, uint32(frameData[i].size()));
        writer.AddChild(frame, piece);
        writer.AddChild(bundle, frame);
        pieces.push_back(piece);
    }
    for (size_t i = 0; i < frameData.size(); ++i) writer.PointToData(pieces[i], 32, writer.AddData(frameData[i]));
    return writer.Build();
}

}  // namespace tbAnbWriter
