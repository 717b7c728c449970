// A headless run per test and a window procedure that records what it gets.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/window.h"

namespace zyn::plat::test {

struct Seen {
    Window window;
    uint32_t message;
    WParam wParam;
    LParam lParam;
};

inline std::vector<Seen>& Received() {
    static std::vector<Seen> received;
    return received;
}

// Records every message, quits on destruction, else the default handling.
inline intptr_t RecordingProc(Window w, uint32_t msg, WParam wp, LParam lp) {
    Received().push_back({w, msg, wp, lp});
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(w, msg, wp, lp);
}

class HeadlessRun : public ::testing::Test {
protected:
    void Start(BackendOptions options = {}) {
        options.name = "headless";
        ASSERT_TRUE(StartBackend(options));
        Received().clear();
        WindowClass c;
        c.procedure = RecordingProc;
        c.name = "TestClass";
        ASSERT_TRUE(RegisterClass(c));
    }
    void SetUp() override { Start(); }
    void TearDown() override { StopBackend(); }
    Window MakeWindow(uint32_t style = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX) {
        Window w = CreateWindow("TestClass", "test", style, 100, 50, 200, 150);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Messages of one kind the procedure has seen so far.
    static int Count(uint32_t message) {
        int n = 0;
        for (const Seen& s : Received()) n += s.message == message;
        return n;
    }
    // Pumps like the main loop; returns false once the quit message came.
    static bool Pump(int* exitCode = nullptr) {
        Message m;
        while (PeekMessage(&m)) {
            if (!GetMessage(&m)) {
                if (exitCode) *exitCode = static_cast<int>(m.wParam);
                return false;
            }
            TranslateMessage(m);
            DispatchMessage(m);
        }
        return true;
    }
};

}  // namespace zyn::plat::test
