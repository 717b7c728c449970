// host/params.h - validation of the program's display and audio parameters.
#pragma once

#include <zynor/host.h>

namespace zyn {

// Logs the parameter lines and replaces invalid values by the defaults.
void ValidateVideoParams(HostInterface& host);
void ValidateAudioParams(HostInterface& host);

}  // namespace zyn
