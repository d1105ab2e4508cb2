#include <gtest/gtest.h>

#include <vector>

#include "input/tbControllerActRecorder.h"
#include "tbActRecordingWriter.h"

namespace tbActRecordingWriterTests {

TEST(tbActRecordingWriterTest, TheRecorderReadsBackWhatIsWrittenAndWritesTheSameImage) {
    using R = tbControllerActRecorder;
    const std::vector<tbControllerAct> acts = {
        {0.0f, 4, R::kStart}, {0.5f, 1, R::kPressed}, {0.75f, 300, R::kEnded}, {1.0f, 2, R::kGameEvent}};
    const std::vector<uint8> image = tbActRecordingWriter::Build(99, acts);
    R recorder;
    ASSERT_TRUE(recorder.Load(image.data(), uint32(image.size()), false));
    ASSERT_EQ(recorder.GetActCount(), uint32(acts.size()));
    for (uint32 i = 0; i < acts.size(); ++i) {
        EXPECT_EQ(recorder.GetAct(i).time, acts[i].time) << i;
        EXPECT_EQ(recorder.GetAct(i).index, acts[i].index) << i;
        EXPECT_EQ(recorder.GetAct(i).kind, acts[i].kind) << i;
    }
    // The recorder's own image carries the run's seed; with that seed the two agree byte for byte.
    R::SetRunSeed(99);
    std::vector<uint8> again(recorder.BuildImage(nullptr, 0));
    recorder.BuildImage(again.data(), uint32(again.size()));
    EXPECT_EQ(again, image);
    R::SetRunSeed(0);
    EXPECT_EQ(tbActRecordingWriter::Build(7, {}).size(), size_t(R::kHeaderBytes));
}

}  // namespace tbActRecordingWriterTests
