// host/slots.h - wiring of the subsystems' services into the host table.
#pragma once

#include <zynor/host.h>

namespace zyn {

void FillSubsystemSlots(HostInterface& table);

}  // namespace zyn
