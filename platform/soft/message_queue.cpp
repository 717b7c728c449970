// platform/soft/message_queue.cpp - posted messages in arrival order; the quit
// message is a flag returned once nothing else waits, as window systems do.
// One mutex guards the queue: any thread may post, the main thread takes.
#include "platform/soft/message_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/driver.h"
#include "platform/soft/window_system.h"

namespace zyn::plat {
namespace {

struct MessageQueue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<Message> messages;
    bool quitPosted = false;
    int quitCode = 0;
};

MessageQueue queue;

// Native events first, so that what has arrived is waiting.
void PumpDriver() {
    if (Driver* driver = ActiveDriver()) driver->PumpEvents();
}

// Next message under the lock, without removing it.
bool Front(Message* out) {
    if (!queue.messages.empty()) {
        *out = queue.messages.front();
        return true;
    }
    if (queue.quitPosted) {
        *out = Message{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WParam>(static_cast<intptr_t>(queue.quitCode));
        return true;
    }
    return false;
}

}  // namespace

void EnqueueMessage(const Message& message) {
    {
        std::lock_guard<std::mutex> hold(queue.mutex);
        queue.messages.push_back(message);
    }
    queue.posted.notify_all();
}

void DropMessagesFor(Window window) {
    std::lock_guard<std::mutex> hold(queue.mutex);
    std::erase_if(queue.messages, [window](const Message& m) { return m.window == window; });
}

bool AttachTypedChar(Window window, uint8_t typedChar) {
    std::lock_guard<std::mutex> hold(queue.mutex);
    for (auto it = queue.messages.rbegin(); it != queue.messages.rend(); ++it) {
        if (it->window != window) continue;
        if (it->message != WM_KEYDOWN || it->typedChar != 0) return false;
        it->typedChar = typedChar;
        return true;
    }
    return false;
}

void ResetMessageQueue() {
    std::lock_guard<std::mutex> hold(queue.mutex);
    queue.messages.clear();
    queue.quitPosted = false;
    queue.quitCode = 0;
}

bool PeekMessage(Message* out) {
    PumpDriver();
    Message dummy;
    std::lock_guard<std::mutex> hold(queue.mutex);
    return Front(out ? out : &dummy);
}

int GetMessage(Message* out) {
    Message taken;
    for (;;) {
        PumpDriver();
        std::unique_lock<std::mutex> hold(queue.mutex);
        if (Front(&taken)) {
            if (!queue.messages.empty()) {
                queue.messages.pop_front();
            } else {
                queue.quitPosted = false;
            }
            break;
        }
        // Posts from other threads wake us; native events are polled.
        queue.posted.wait_for(hold, std::chrono::milliseconds(5));
        hold.unlock();
        if (Driver* driver = ActiveDriver()) driver->WaitEvents(5);
    }
    if (out) *out = taken;
    return taken.message == WM_QUIT ? 0 : 1;
}

void TranslateMessage(const Message& message) {
    if (message.message != WM_KEYDOWN || message.typedChar == 0) return;
    Message ch;
    ch.window = message.window;
    ch.message = WM_CHAR;
    ch.wParam = message.typedChar;
    ch.lParam = message.lParam;
    // The character comes next, right after its key.
    std::lock_guard<std::mutex> hold(queue.mutex);
    queue.messages.push_front(ch);
}

intptr_t DispatchMessage(const Message& message) {
    WindowObject* window = LiveWindow(message.window);
    if (!window || !window->procedure) return 0;
    return window->procedure(message.window, message.message, message.wParam, message.lParam);
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard<std::mutex> hold(queue.mutex);
        queue.quitPosted = true;
        queue.quitCode = exitCode;
    }
    queue.posted.notify_all();
}

bool PostMessage(Window window, uint32_t message, WParam wParam, LParam lParam) {
    // A window may be checked from the main thread only; null posts to the queue.
    if (window && !LiveWindow(window)) return false;
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    EnqueueMessage(m);
    return true;
}

intptr_t SendMessage(Window window, uint32_t message, WParam wParam, LParam lParam) {
    WindowObject* object = LiveWindow(window);
    if (!object || !object->procedure) return 0;
    return object->procedure(window, message, wParam, lParam);
}

}  // namespace zyn::plat
