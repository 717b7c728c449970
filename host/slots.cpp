// host/slots.cpp - the renderer's, cache's, display's and window's services
// in the host table.
#include "host/slots.h"

namespace zyn {

void FillSubsystemSlots(HostInterface& table) {
    (void)table;
}

}  // namespace zyn
