// platform/soft/message_queue.h - the process's one message queue, shared by
// window.h's queue calls, the window bookkeeping and the native events.
// Posting is safe from any thread; taking is for the main thread.
#pragma once

#include "platform/window.h"

namespace zyn::plat {

void EnqueueMessage(const Message& message);
// Drops the waiting messages of a window that is going away.
void DropMessagesFor(Window window);
// Gives the last waiting key-down of the window its typed character, when it
// has none yet; false when there is no such message.
bool AttachTypedChar(Window window, uint8_t typedChar);
// Empties the queue and clears a posted quit (end of a run, tests).
void ResetMessageQueue();

}  // namespace zyn::plat
