// tests/cache/sound_cache_test.cpp - CacheSound with the sound hook refusing
// (audio off) and with hooks that report a loaded sample.
#include "cache/cache.h"
#include "cache/storage.h"
#include "cache_fixture.h"

namespace zyn::test {
namespace {

bool Loads22050HalfSecond(SoundEntry* sound) {
    sound->rate = 22050;
    sound->channels = 2;
    sound->length = 11025;
    return true;
}

bool LoadsWithRateZero(SoundEntry* sound) {
    sound->length = 100;
    return true;
}

bool AudioOff(SoundEntry*) { return false; }

struct SoundCase {
    const char* name;
    SoundLoadHookFn hook;
    const char* logAfterName;
};

const SoundCase kSoundCases[] = {
    {"audio_off", AudioOff, "failed, bad or unfound file.\n"},
    {"no_hook", nullptr, "failed, bad or unfound file.\n"},
    {"loaded", Loads22050HalfSecond, "(22050Hz 0.50 secs)\n"},
    {"rate_zero", LoadsWithRateZero, "(0Hz 0.00 secs)\n"},
};

TEST_F(CacheTest, CacheSoundLogsTheHookOutcomeOnce) {
    for (const SoundCase& c : kSoundCases) {
        InstallCacheHooks(nullptr, c.hook);
        const std::string path = std::string(c.name) + ".wav";
        SoundEntry* first = nullptr;
        EXPECT_EQ(Logged([&] { first = CacheSound(path.c_str()); }),
                  "..caching sound '" + path + "' " + c.logAfterName) << c.name;
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first->name, path.c_str());
        SoundEntry* second = nullptr;
        EXPECT_EQ(Logged([&] { second = CacheSound(path.c_str()); }), "") << c.name;
        EXPECT_EQ(second, first);
    }
    EXPECT_EQ(FindSound("Loaded.wav"), nullptr);
    Logged([] { FlushSoundCache(); });
    EXPECT_EQ(GetCacheStorage().sounds[0].name, nullptr);
    EXPECT_EQ(GetCacheStorage().soundCount, int32_t(std::size(kSoundCases)));
}

}  // namespace
}  // namespace zyn::test
