// host/params.cpp - invalid parameters are not failures: they are replaced
// by defaults, with a log line.
#include "host/params.h"

#include "base/log.h"
#include "display/display.h"

namespace zyn {

void ValidateVideoParams(HostInterface& host) {
    Log("> video parms: %dx%dx%d ", host.videoWidth, host.videoHeight, host.videoBpp);
    Log(host.windowed ? "windowed" : "fullscreen");
    // A size no display can make is as invalid as none at all.
    if ((host.windowed || (host.videoWidth > 0 && host.videoHeight > 0)) &&
        VideoSizeFits(host.videoWidth, host.videoHeight)) {
        Log("\n");
        return;
    }
    Log(" ... invalid => forcing ok\n");
    host.videoWidth = 640;
    host.videoHeight = 480;
    host.videoBpp = 32;
    host.windowed = 0;
    Log("Prog Video parms: %dx%dx%d fullscreen", host.videoWidth, host.videoHeight, host.videoBpp);
}

namespace {

// What was wrong with the program's audio parameters, and what is allowed.
void LogAudioParamsFault(int32_t rate, int32_t channels) {
    if (rate != 22050 && rate != 44100) Log("> audioRate %d: allowed are 22050 and 44100\n", rate);
    if (channels <= 0) Log("> audioChannels %d: allowed are 1 and more (mixer channels)\n", channels);
}

}  // namespace

void ValidateAudioParams(HostInterface& host) {
    Log("> audio parms: %dHz stereo output with %d channels", host.audioRate, host.audioChannels);
    if (host.audioChannels > 0 && (host.audioRate == 22050 || host.audioRate == 44100)) {
        Log("\n");
        return;
    }
    Log(" ... invalid  => forcing ok\n");
    const int32_t askedRate = host.audioRate;
    const int32_t askedChannels = host.audioChannels;
    host.audioRate = 44100;
    host.audioChannels = 32;
    Log("Progs Audio parms: %dHz stereo output with %d channels ... ok\n", host.audioRate, host.audioChannels);
    LogAudioParamsFault(askedRate, askedChannels);
}

}  // namespace zyn
