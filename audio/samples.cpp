// audio/samples.cpp - the sample table: lookup by name, the loader that
// claims a record and runs a reader, and the release of every sample at
// shutdown. Caller's thread, no lock: the feeding thread only reads records
// that channels play, and a named record is never changed here.
#include <cstdlib>
#include <cstring>

#include "audio/mixer.h"
#include "audio/sample_readers.h"
#include "platform/resource_file.h"

namespace zyn {

namespace {

Sample* FindSample(const char* name) {
    for (Sample& sample : Mixer().samples)
        if (sample.name && std::strcmp(sample.name, name) == 0) return &sample;
    return nullptr;
}

Sample* FirstFreeSample() {
    for (Sample& sample : Mixer().samples)
        if (!sample.name) return &sample;
    return nullptr;
}

char* CopyText(const char* text) {
    const size_t bytes = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(bytes));
    if (copy) std::memcpy(copy, text, bytes);
    return copy;
}

bool EndsWithOgg(const char* name) {
    const size_t n = std::strlen(name);
    if (n < 4) return false;
    const char* tail = name + n - 4;
    auto is = [](char c, char lower) { return c == lower || c == lower - 'a' + 'A'; };
    return tail[0] == '.' && is(tail[1], 'o') && is(tail[2], 'g') && is(tail[3], 'g');
}

// -1 when the size cannot be taken.
int64_t FileBytes(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long end = std::ftell(file);
    if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
    return end;
}

}  // namespace

namespace {

thread_local std::string sampleFault;

// The second line after a file's line, naming what is at fault.
void LogSampleFault(const char* fileName, const std::string& fault) {
    if (!fault.empty()) MixerLog("SOMX   '%s': %s\n", fileName, fault.c_str());
}

}  // namespace

void NoteSampleFault(std::string text) { sampleFault = std::move(text); }

std::string TakeSampleFault() {
    std::string text;
    text.swap(sampleFault);
    return text;
}

Sample* SOMX_LoadSample(const char* fileName, int32_t flags) {
    MixerState& mixer = Mixer();
    // A nameless record would count as free and be handed out again while
    // its caller still uses it.
    if (!fileName) {
        MixerLog("SOMX sample without a file name.\n");
        return &mixer.spareSample;
    }
    if (Sample* found = FindSample(fileName)) return found;
    Sample* sample = FirstFreeSample();
    if (!sample) {
        MixerLog("SOMX Out of free samples.\n");
        return &mixer.spareSample;
    }
    *sample = Sample{};
    sample->name = CopyText(fileName);
    if (!sample->name) {
        MixerLog("SOMX sample name out of memory.\n");
        return &mixer.spareSample;
    }
    sample->flags = flags;
    MixerLog("SOMX sample <- '%s'", fileName);
    if (flags & SAMPLE_LOAD_NULL) {
        MixerLog(" NULL created ok\n");
        return sample;
    }
    FILE* file = plat::OpenResourceFile(fileName);
    if (!file) {
        MixerLog(" File not found:");
        MixerLog(" FAILED\n");
        LogSampleFault(fileName, plat::ResourceFileFault(fileName));
        return sample;
    }
    const int64_t fileBytes = FileBytes(file);
    ReadResult result = ReadResult::kFailed;
    if (fileBytes < 0) {
        MixerLog(" size unknown");
    } else {
        result = EndsWithOgg(fileName) ? ReadOggSample(file, *sample, fileBytes) : ReadWavSample(file, *sample, fileBytes);
    }
    if (result != ReadResult::kOkFileClosed && result != ReadResult::kFailedFileClosed) std::fclose(file);
    const bool ok = result == ReadResult::kOk || result == ReadResult::kOkFileClosed;
    MixerLog(ok ? " ok\n" : " FAILED\n");
    LogSampleFault(fileName, TakeSampleFault());
    return sample;
}

void FreeAllSamples() {
    for (Sample& sample : Mixer().samples) {
        if (!sample.name) continue;
        std::free(sample.name);
        std::free(sample.data);
        sample.name = nullptr;
        sample.data = nullptr;
    }
}

}  // namespace zyn
