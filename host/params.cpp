// host/params.cpp - invalid parameters are not failures: they are replaced
// by defaults, with a log line.
#include "host/params.h"

#include "display/display.h"
#include "host/log.h"

namespace zyn {

void ValidateVideoParams(HostInterface& host) {
    Log("> video parms: %dx%dx%d ", host.videoWidth, host.videoHeight, host.videoBpp);
    Log(host.windowed ? "windowed" : "fullscreen");
    // A size no display can make, or one over the pixel budget, is as
    // invalid as none at all.
    if ((host.windowed || (host.videoWidth > 0 && host.videoHeight > 0)) &&
        VideoSizeFits(host.videoWidth, host.videoHeight) && DisplayFitsPixelBudget(host.videoWidth, host.videoHeight)) {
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

void ValidateAudioParams(HostInterface& host) {
    Log("> audio parms: %dHz stereo output with %d channels", host.audioRate, host.audioChannels);
    if (host.audioChannels > 0 && (host.audioRate == 22050 || host.audioRate == 44100)) {
        Log("\n");
        return;
    }
    Log(" ... invalid  => forcing ok\n");
    host.audioRate = 44100;
    host.audioChannels = 32;
    Log("Progs Audio parms: %dHz stereo output with %d channels ... ok\n", host.audioRate, host.audioChannels);
}

}  // namespace zyn
