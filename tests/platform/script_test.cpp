// The headless input script: parsing, and the messages it plays by frame.
#include "platform_fixture.h"

#include "platform/headless/input_script.h"

namespace zyn::plat::test {
namespace {

TEST(InputScriptParse, ItemsAndTheirArguments) {
    const auto items = ParseInputScript(
        "3 down A\n1 up F10 ; 2 repeat 0x41 -\n# comment\n4 press right 10 20 # trailing\n"
        "5 type héllo wörld\n6 resize 800 600\n7 syscommand 0xF030\n8 down CONSOLE ^\n9 lose back",
        "test");
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].frame, 1);  // sorted by frame, stable
    EXPECT_EQ(items[0].op, ScriptOp::KeyUp);
    EXPECT_EQ(items[0].vk, static_cast<uint32_t>(VK_F10));
    EXPECT_EQ(items[1].op, ScriptOp::KeyRepeat);
    EXPECT_EQ(items[1].vk, 0x41u);
    EXPECT_EQ(items[1].typedChar, 0);
    EXPECT_EQ(items[2].vk, static_cast<uint32_t>('A'));
    EXPECT_EQ(items[2].typedChar, -1);
    EXPECT_EQ(items[3].op, ScriptOp::Press);
    EXPECT_EQ(items[3].a, 1);
    EXPECT_EQ(items[3].b, 10);
    EXPECT_EQ(items[3].c, 20);
    EXPECT_EQ(items[4].text, "héllo wörld");
    EXPECT_EQ(items[5].b, 800);
    EXPECT_EQ(items[6].a, 0xF030);
    EXPECT_EQ(items[7].vk, 220u);
    EXPECT_EQ(items[7].typedChar, '^');
    EXPECT_EQ(items[8].op, ScriptOp::LoseBack);
}

TEST(InputScriptParse, BadItemsAreSkipped) {
    const char* bad[] = {
        "0 close", "x close", "1 down", "1 down NOKEY", "1 down 300", "1 press left 1", "1 press thumb 1 2",
        "1 dance", "1 close now", "1 resize -1 5", "1 type", "1 down A 999", "1 lose front",
    };
    for (const char* item : bad) EXPECT_TRUE(ParseInputScript(item, "test").empty()) << item;
}

TEST(InputScriptParse, KeyNames) {
    const struct {
        const char* token;
        uint32_t vk;
    } cases[] = {
        {"a", 'A'}, {"7", '7'}, {"F1", VK_F1}, {"f12", VK_F12}, {"PGUP", VK_PRIOR}, {"pgdn", VK_NEXT},
        {"END", VK_END}, {"BACK", VK_BACK}, {"ENTER", VK_RETURN}, {"UP", VK_UP}, {"220", 220}, {"0x20", VK_SPACE},
    };
    for (const auto& c : cases) {
        uint32_t vk = 0;
        EXPECT_TRUE(ParseVirtualKey(c.token, &vk)) << c.token;
        EXPECT_EQ(vk, c.vk) << c.token;
    }
}

TEST(UsLayout, Characters) {
    EXPECT_EQ(UsLayoutChar('A', false), 'a');
    EXPECT_EQ(UsLayoutChar('A', true), 'A');
    EXPECT_EQ(UsLayoutChar('1', true), '!');
    EXPECT_EQ(UsLayoutChar(VK_RETURN, false), '\r');
    EXPECT_EQ(UsLayoutChar(VK_OEM_5, false), '\\');
    EXPECT_EQ(UsLayoutChar(VK_F1, false), 0);
    EXPECT_EQ(UsLayoutChar(VK_LEFT, false), 0);
}

class Script : public HeadlessRun {
protected:
    void SetUp() override {}
    void Run(const char* script) {
        BackendOptions o;
        o.extra = {{"input", script}};
        Start(o);
        window_ = MakeWindow(WS_CAPTION | WS_THICKFRAME | WS_VISIBLE);
        Received().clear();
    }
    // Messages the procedure saw while frame n's items were played.
    std::vector<Seen> Frame() {
        Received().clear();
        Pump();
        FrameDone();
        std::vector<Seen> seen;
        for (const Seen& s : Received()) {
            if (s.message != WM_SETCURSOR) seen.push_back(s);
        }
        return seen;
    }
    Window window_ = nullptr;
};

TEST_F(Script, KeysCarryTheRepeatBitAndTheirCharacter) {
    Run("1 down A; 1 repeat A; 2 up A; 2 down SHIFT; 2 down B; 3 down F1; 3 down X -");
    auto f1 = Frame();
    ASSERT_EQ(f1.size(), 4u);
    EXPECT_EQ(f1[0].message, static_cast<uint32_t>(WM_KEYDOWN));
    EXPECT_EQ(f1[0].wParam, static_cast<WParam>('A'));
    EXPECT_EQ(f1[0].lParam & (1 << 30), 0);
    EXPECT_EQ(f1[1].message, static_cast<uint32_t>(WM_CHAR));
    EXPECT_EQ(f1[1].wParam, static_cast<WParam>('a'));
    EXPECT_EQ(f1[2].message, static_cast<uint32_t>(WM_KEYDOWN));
    EXPECT_NE(f1[2].lParam & (1 << 30), 0);  // auto-repeat
    auto f2 = Frame();
    ASSERT_EQ(f2.size(), 4u);
    EXPECT_EQ(f2[0].message, static_cast<uint32_t>(WM_KEYUP));
    EXPECT_EQ(f2[1].wParam, static_cast<WParam>(VK_SHIFT));
    EXPECT_EQ(f2[3].message, static_cast<uint32_t>(WM_CHAR));
    EXPECT_EQ(f2[3].wParam, static_cast<WParam>('B'));  // shift held
    auto f3 = Frame();
    ASSERT_EQ(f3.size(), 2u);  // F1 and X type nothing
    EXPECT_EQ(f3[0].wParam, static_cast<WParam>(VK_F1));
}

// With Alt held the keys carry the context bit (lParam bit 29), as the
// window system sets it (Alt+Enter is read by it); F10 alone does not.
TEST_F(Script, AltKeysAreSystemKeys) {
    Run("1 down ALT; 1 down F4; 1 up F4; 1 up ALT; 1 down F10");
    auto f = Frame();
    ASSERT_EQ(f.size(), 5u);
    for (const Seen& s : f) EXPECT_TRUE(s.message == WM_SYSKEYDOWN || s.message == WM_SYSKEYUP) << s.message;
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(f[i].lParam & (1 << 29), 0) << i;
    EXPECT_EQ(f[4].lParam & (1 << 29), 0);
}

TEST_F(Script, TextBecomesLatin1Characters) {
    Run("1 type é€z");
    auto f = Frame();
    ASSERT_EQ(f.size(), 2u);  // the euro sign has no Latin-1 byte
    EXPECT_EQ(f[0].wParam, 0xE9u);
    EXPECT_EQ(f[1].wParam, static_cast<WParam>('z'));
}

TEST_F(Script, MouseInClientPixelsWithButtonsHeld) {
    Run("1 move 30 40; 1 press left 31 41; 1 move 60000 2; 1 release left 5 6; 1 press middle 0 0");
    auto f = Frame();
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0].message, static_cast<uint32_t>(WM_MOUSEMOVE));
    EXPECT_EQ(f[0].lParam, (40 << 16) | 30);
    EXPECT_EQ(f[1].message, static_cast<uint32_t>(WM_LBUTTONDOWN));
    EXPECT_EQ(f[1].lParam, (41 << 16) | 31);
    EXPECT_EQ(f[2].wParam, MK_LBUTTON);
    EXPECT_EQ(f[2].lParam & 0xFFFF, 60000);  // low 16 bits, unsigned
    EXPECT_EQ(f[3].message, static_cast<uint32_t>(WM_LBUTTONUP));
    EXPECT_EQ(f[3].wParam, 0u);
    EXPECT_EQ(f[4].message, static_cast<uint32_t>(WM_MBUTTONDOWN));
}

TEST_F(Script, WindowEventsByFrame) {
    Run("2 deactivate; 3 activate; 4 minimize; 5 restore; 6 resize 320 200; 7 close");
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(GetActiveWindow(), window_);
    auto f2 = Frame();
    ASSERT_EQ(f2.size(), 1u);
    EXPECT_EQ(f2[0].wParam, WA_INACTIVE);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    auto f3 = Frame();
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_EQ(f3[0].wParam, WA_ACTIVE);
    auto f4 = Frame();
    ASSERT_EQ(f4.size(), 2u);
    EXPECT_EQ(f4[0].message, static_cast<uint32_t>(WM_SIZE));
    EXPECT_EQ(f4[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(f4[1].wParam, WA_ACTIVE | (1u << 16));
    EXPECT_EQ(GetActiveWindow(), window_);  // active though minimised
    auto f5 = Frame();
    ASSERT_EQ(f5.size(), 2u);
    EXPECT_EQ(f5[0].wParam, SIZE_RESTORED);
    EXPECT_EQ(f5[1].wParam, WA_ACTIVE);
    auto f6 = Frame();
    ASSERT_EQ(f6.size(), 1u);
    EXPECT_EQ(f6[0].lParam, (200 << 16) | 320);
    WinRect client;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, 320);
    EXPECT_EQ(client.bottom, 200);
    Received().clear();
    int code = -1;
    EXPECT_FALSE(Pump(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(Script, SystemCommandReachesTheProcedure) {
    Run("1 syscommand 0xF030");
    auto f = Frame();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, static_cast<uint32_t>(WM_SYSCOMMAND));
    EXPECT_EQ(f[0].wParam, static_cast<WParam>(SC_MAXIMIZE));
}

TEST_F(Script, SetCursorPosOverTheWindowIsAMouseMove) {
    Run("");
    Point origin;
    ClientToScreen(window_, &origin);
    Received().clear();
    SetCursorPos(origin.x + 7, origin.y + 9);
    auto f = Frame();
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].message, static_cast<uint32_t>(WM_MOUSEMOVE));
    EXPECT_EQ(f[0].lParam, (9 << 16) | 7);
    SetCursorPos(-50, -50);  // off the window: nothing
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace zyn::plat::test
