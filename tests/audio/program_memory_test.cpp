// Before a game program's library goes, the mixer lets go of the program's
// memory: channels playing samples the program made itself stop, lists
// naming them are emptied, its own functions leave the table. The mixer's
// own records and what plays from them are left as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "audio/interface.h"
#include "tests/audio/playback_fixture.h"

namespace zyn::test {
namespace {

using ProgramMemoryTest = PlaybackTest;

constexpr char kStopped[] = "stopped: it played a sample of the program being unloaded\n";
constexpr char kEmptied[] = "emptied: it named a sample of the program being unloaded\n";

int32_t GameSink(const char*) { return 0; }
int32_t GamePlay(Sample*, float, float, uint32_t) { return 0; }

TEST_F(ProgramMemoryTest, OnlyWhatLeadsIntoTheProgramGoes) {
    const std::vector<int16_t> tone = Tone(kRate, 1, kRate, 440.0);
    Sample* beep = Wav("beep.wav", tone, 1);
    Sample* boop = Wav("boop.wav", tone, 1);
    // Samples "in the program's memory": records of the test's own.
    std::vector<int16_t> pcm = tone;
    Sample own = *beep;
    own.name = nullptr;
    own.instances = 0;
    own.data = reinterpret_cast<uint8_t*>(pcm.data());
    Sample ownList{};
    ownList.kind = SAMPLE_DYNAMIC;
    ownList.channels = 1;
    ownList.rate = kRate;
    ownList.segments[0] = boop;
    ownList.segmentCount = 1;

    Sample* kept = List("kept", {beep, boop});
    Sample* mixed = List("mixed", {beep, &own});
    Sample* idle = List("idle", {beep});
    idle->segments[5] = &own;  // beyond the count: the game may raise it later
    Sample* spare = SOMX_LoadSample(nullptr, 0);
    ASSERT_EQ(spare, &Mixer().spareSample);
    spare->kind = SAMPLE_DYNAMIC;
    spare->segments[0] = &own;

    const int32_t playsTable = SOMX_Play(beep, 1.0f, 0.0f, PLAY_LOOP);
    const int32_t playsKept = SOMX_Play(kept, 1.0f, 0.0f, 0);
    const int32_t playsOwn = SOMX_Play(&own, 1.0f, 0.0f, PLAY_LOOP);
    const int32_t playsMixed = SOMX_Play(mixed, 1.0f, 0.0f, 0);
    const int32_t playsOwnList = SOMX_Play(&ownList, 1.0f, 0.0f, 0);
    for (int32_t id : {playsTable, playsKept, playsOwn, playsMixed, playsOwnList}) ASSERT_NE(id, 0);
    const int32_t ownChannel = IndexOf(playsOwn), mixedChannel = IndexOf(playsMixed);
    const int32_t ownListChannel = IndexOf(playsOwnList);
    Step();

    ForgetProgramMemory(&KeepLine);
    EXPECT_EQ(SOMX_GetState(playsTable), 1);
    EXPECT_EQ(SOMX_GetState(playsKept), 1);
    EXPECT_EQ(SOMX_GetState(playsOwn), 0);
    EXPECT_EQ(SOMX_GetState(playsMixed), 0);
    EXPECT_EQ(SOMX_GetState(playsOwnList), 0);
    EXPECT_EQ(own.instances, 0);
    EXPECT_EQ(ownList.instances, 0);
    EXPECT_EQ(Mixer().playingCount, 2);

    EXPECT_EQ(kept->kind, SAMPLE_DYNAMIC);
    EXPECT_EQ(kept->segmentCount, 2);
    for (Sample* list : {mixed, idle, spare}) {
        EXPECT_EQ(list->kind, SAMPLE_NULL);
        EXPECT_EQ(list->segmentCount, 0);
        EXPECT_TRUE(std::all_of(std::begin(list->segments), std::end(list->segments),
                                [](const Sample* s) { return s == nullptr; }));
    }
    for (int32_t channel : {ownChannel, mixedChannel, ownListChannel})
        EXPECT_EQ(CountLines("SOMX channel " + std::to_string(channel) + " " + kStopped), 1) << channel;
    EXPECT_EQ(LinesStartingWith("SOMX channel ").size(), 3u);
    for (const char* name : {"mixed", "idle", ""}) EXPECT_EQ(CountLines(std::string("SOMX list '") + name + "' " + kEmptied), 1);
    EXPECT_EQ(LinesStartingWith("SOMX list ").size(), 3u);

    // What stays plays on: the next refills read only the mixer's records.
    Run(3000);
    EXPECT_EQ(SOMX_GetState(playsTable), 1);
    // An emptied list played again is silence, not the program's memory.
    EXPECT_NE(SOMX_Play(mixed, 1.0f, 0.0f, 0), 0);
    Run(200);
}

TEST_F(ProgramMemoryTest, TheTableAndTheSinkAreTheMixersAgain) {
    // The table a game reaches is writable: it may put functions of its own in.
    auto* table = const_cast<AudioInterface*>(GetAudioInterface());
    table->SOMX_Play = &GamePlay;
    table->SOMX_SetLogCallback(&GameSink);
    ForgetProgramMemory(&KeepLine);
    EXPECT_EQ(table->SOMX_Play, &SOMX_Play);
    EXPECT_EQ(Mixer().logSink.load(), &KeepLine);
    EXPECT_EQ(GetAudioInterface(), table);
}

}  // namespace
}  // namespace zyn::test
