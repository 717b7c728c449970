// audio/sample_readers.h - the two file readers of the sample loader. Each
// fills a claimed, named record from an open file and adds its part of the
// loader's log line. Caller's thread; no lock (the record is not yet played).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include <zynor/audio.h>

namespace zyn {

// Decoded PCM above this is refused rather than allocated: 256 MiB is over
// 25 minutes of 44100 Hz stereo, far more than any sound kept in memory.
constexpr int64_t kMaxDecodedBytes = int64_t{256} << 20;

enum class ReadResult {
    kOk,
    kFailed,
    kFailedFileClosed,  // the decoder closed the file already
    kOkFileClosed,
};

ReadResult ReadWavSample(FILE* file, Sample& sample, int64_t fileBytes);
ReadResult ReadOggSample(FILE* file, Sample& sample, int64_t fileBytes);

// Leaves only the name and flags: a silent record that finds no channel.
void MakeSilent(Sample& sample);

// False, with a line, for a rate the sound driver cannot play
// (DSBFREQUENCY_MIN..MAX): the record would play at another channel's
// frequency, or at none.
bool PlayableRate(int64_t rate);

// A record's data of `bytes` bytes, zero-filled, counted against the sound
// budget (sound_budget.cpp); null with a line when it does not fit or no
// memory is left. Free with FreeSampleData, which gives the share back.
uint8_t* NewSampleData(Sample& sample, int64_t bytes);
void FreeSampleData(Sample& sample);

// A line the loader adds after its own for the file just read, saying what
// is wrong with it and what would play (the caller's thread's own note).
void NoteSampleFault(std::string text);
std::string TakeSampleFault();

}  // namespace zyn
