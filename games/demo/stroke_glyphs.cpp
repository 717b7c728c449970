// games/demo/stroke_glyphs.cpp - the demo's own letter shapes: centre lines
// of a pen, in font units (baseline 0, x-height 7, cap height 10, ascender
// 10.5, descender -3). Letters with accents are built from a base letter and
// an accent mark; see stroke_font.h for the path language.
#include "games/demo/stroke_font.h"

#include <string>

namespace zyn::demo {

namespace {

// Codes 32..126.
const StrokeGlyph kAscii[] = {
    {' ', 5.0f, ""},
    {'!', 0, "M 1.5 10 L 1.5 3 M 1.5 0.2"},
    {'"', 0, "M 1 10 L 1 7 M 3.2 10 L 3.2 7"},
    {'#', 0, "M 2.6 0 L 3.8 10 M 5.8 0 L 7 10 M 0.8 3.3 L 8 3.3 M 1.2 6.7 L 8.4 6.7"},
    {'$', 0, "A 4 7 2.8 2 20 270 A 4 3 3 2 90 -160 M 4 10.5 L 4 -0.5"},
    {'%', 0, "O 2.3 7.8 1.5 2 O 6.9 2.2 1.5 2 M 7.5 10 L 1.7 0"},
    {'&', 0, "M 8 0 L 2.7 6.5 A 3.9 8.3 1.6 1.7 225 -45 L 1.4 2.8 A 3.6 2.2 2.2 2.2 165 330 L 7.6 4.2"},
    {'\'', 0, "M 1 10 L 1 7"},
    {'(', 0, "A 5 4.5 3.6 6.6 123 237"},
    {')', 0, "A -1 4.5 3.6 6.6 57 -57"},
    {'*', 0, "M 3.5 10 L 3.5 5 M 1.3 8.8 L 5.7 6.2 M 1.3 6.2 L 5.7 8.8"},
    {'+', 0, "M 4 1.5 L 4 8.5 M 0.8 5 L 7.2 5"},
    {',', 0, "M 1.8 0.6 L 0.9 -2"},
    {'-', 0, "M 1 4 L 5 4"},
    {'.', 0, "M 1.5 0.2"},
    {'/', 0, "M 5 10.5 L 0.5 -1.5"},
    {'0', 0, "O 4 5 3 5"},
    {'1', 0, "M 1.5 8 L 3.8 10 L 3.8 0"},
    {'2', 0, "A 4 7 3 3 160 -35 L 1 0 L 7 0"},
    {'3', 0, "A 4 7.5 2.7 2.5 150 -90 A 4 2.5 3 2.5 90 -150"},
    {'4', 0, "M 5.5 0 L 5.5 10 L 1 3 L 7.5 3"},
    {'5', 0, "M 6.5 10 L 1.8 10 L 1.5 5.5 A 4 3.3 3 3.3 128 -150"},
    {'6', 0, "O 4 3.2 3 3.2 M 1 3.2 L 1 5 A 4.2 5 3.2 5 180 60"},
    {'7', 0, "M 1 10 L 7 10 L 3 0"},
    {'8', 0, "O 4 7.6 2.6 2.4 O 4 2.6 3 2.6"},
    {'9', 0, "O 4 6.8 3 3.2 M 7 6.8 L 7 5 A 3.8 5 3.2 5 0 -120"},
    {':', 0, "M 1.5 6.5 M 1.5 0.2"},
    {';', 0, "M 1.8 6.5 M 1.8 0.6 L 0.9 -2"},
    {'<', 0, "M 7.5 8 L 1 5 L 7.5 2"},
    {'=', 0, "M 1 6.5 L 8 6.5 M 1 3.5 L 8 3.5"},
    {'>', 0, "M 1 8 L 7.5 5 L 1 2"},
    {'?', 0, "A 3.8 7.5 2.8 2.5 160 -60 L 3.8 3.8 L 3.8 2.6 M 3.8 0.2"},
    {'@', 0, "O 5.3 4.6 1.9 2.2 M 7.2 6.8 L 7.2 3.2 A 8.2 3.2 1 1 180 360 A 5.5 4.6 4.2 5.2 -15 300"},
    {'A', 0, "M 0.8 0 L 4.5 10 L 8.2 0 M 2.1 3.5 L 6.9 3.5"},
    {'B', 0, "M 1 0 L 1 10 L 4.5 10 A 4.5 7.6 2.4 2.4 90 -90 L 1 5.2 M 4.5 5.2 A 4.8 2.6 2.6 2.6 90 -90 L 1 0"},
    {'C', 0, "A 5 5 4 5 50 310"},
    {'D', 0, "M 1 0 L 1 10 L 3.5 10 A 3.5 5 4 5 90 -90 L 1 0"},
    {'E', 0, "M 7 10 L 1 10 L 1 0 L 7 0 M 1 5.2 L 6 5.2"},
    {'F', 0, "M 7 10 L 1 10 L 1 0 M 1 5.2 L 6 5.2"},
    {'G', 0, "A 5 5 4 5 55 360 L 9 4.5 L 5.5 4.5"},
    {'H', 0, "M 1 0 L 1 10 M 7.5 0 L 7.5 10 M 1 5.2 L 7.5 5.2"},
    {'I', 0, "M 1.5 0 L 1.5 10"},
    {'J', 0, "M 5 10 L 5 3 A 3 3 2 3 0 -180"},
    {'K', 0, "M 1 0 L 1 10 M 7.5 10 L 1 3.5 M 3.3 5.8 L 7.8 0"},
    {'L', 0, "M 1 10 L 1 0 L 6.5 0"},
    {'M', 0, "M 1 0 L 1 10 L 5 2 L 9 10 L 9 0"},
    {'N', 0, "M 1 0 L 1 10 L 7.5 0 L 7.5 10"},
    {'O', 0, "O 5 5 4 5"},
    {'P', 0, "M 1 0 L 1 10 L 4.5 10 A 4.5 7.3 2.7 2.7 90 -90 L 1 4.6"},
    {'Q', 0, "O 5 5 4 5 M 5.5 2.5 L 9 -0.5"},
    {'R', 0, "M 1 0 L 1 10 L 4.5 10 A 4.5 7.3 2.7 2.7 90 -90 L 1 4.6 M 4.2 4.6 L 7.5 0"},
    {'S', 0, "A 4 7.5 3 2.5 20 270 A 4 2.5 3 2.5 90 -160"},
    {'T', 0, "M 0.5 10 L 8.5 10 M 4.5 10 L 4.5 0"},
    {'U', 0, "M 1 10 L 1 3.5 A 4.5 3.5 3.5 3.5 180 360 L 8 10"},
    {'V', 0, "M 0.5 10 L 4.5 0 L 8.5 10"},
    {'W', 0, "M 0.5 10 L 3 0 L 6 8 L 9 0 L 11.5 10"},
    {'X', 0, "M 1 10 L 8 0 M 8 10 L 1 0"},
    {'Y', 0, "M 0.5 10 L 4.5 5 L 8.5 10 M 4.5 5 L 4.5 0"},
    {'Z', 0, "M 1 10 L 7.5 10 L 1 0 L 7.5 0"},
    {'[', 0, "M 4 11 L 1.8 11 L 1.8 -2 L 4 -2"},
    {'\\', 0, "M 0.5 10.5 L 5 -1.5"},
    {']', 0, "M 1 11 L 3.2 11 L 3.2 -2 L 1 -2"},
    {'^', 0, "M 1 6 L 4 10 L 7 6"},
    {'_', 0, "M 0.5 -2 L 7.5 -2"},
    {'`', 0, "M 1.5 10.5 L 3 8.5"},
    {'a', 0, "O 3.8 3.5 2.8 3.5 M 6.6 7 L 6.6 0"},
    {'b', 0, "M 1 10.5 L 1 0 O 3.9 3.5 2.9 3.5"},
    {'c', 0, "A 4 3.5 3 3.5 45 315"},
    {'d', 0, "O 3.8 3.5 2.9 3.5 M 6.7 10.5 L 6.7 0"},
    {'e', 0, "M 1 3.6 L 7 3.6 A 4 3.5 3 3.5 0 315"},
    {'f', 0, "A 5 8.6 1.8 1.9 30 180 L 3.2 0 M 1 7 L 5.6 7"},
    {'g', 0, "O 3.8 3.5 2.9 3.5 M 6.7 7 L 6.7 -0.5 A 3.8 -0.5 2.9 2.5 0 -160"},
    {'h', 0, "M 1 10.5 L 1 0 M 1 4.2 A 3.8 4.2 2.8 2.8 180 0 L 6.6 0"},
    {'i', 0, "M 1.5 7 L 1.5 0 M 1.5 10"},
    {'j', 0, "M 3.3 7 L 3.3 -1.5 A 1.8 -1.5 1.5 1.5 0 -150 M 3.3 10"},
    {'k', 0, "M 1 10.5 L 1 0 M 6 7 L 1 2.5 M 2.9 4.2 L 6.5 0"},
    {'l', 0, "M 1.5 10.5 L 1.5 0"},
    {'m', 0, "M 1 7 L 1 0 M 1 4.8 A 3 4.8 2 2.2 180 0 L 5 0 M 5 4.8 A 7 4.8 2 2.2 180 0 L 9 0"},
    {'n', 0, "M 1 7 L 1 0 M 1 4.2 A 3.8 4.2 2.8 2.8 180 0 L 6.6 0"},
    {'o', 0, "O 4 3.5 3 3.5"},
    {'p', 0, "M 1 7 L 1 -3 O 3.9 3.5 2.9 3.5"},
    {'q', 0, "O 3.8 3.5 2.9 3.5 M 6.7 7 L 6.7 -3"},
    {'r', 0, "M 1 7 L 1 0 M 1 4 A 3.8 4 2.8 3 180 60"},
    {'s', 0, "A 3.5 5.25 2.4 1.75 20 270 A 3.5 1.75 2.6 1.75 90 -160"},
    {'t', 0, "M 3 9.5 L 3 1.5 A 4.5 1.5 1.5 1.5 180 300 M 1 7 L 5.6 7"},
    {'u', 0, "M 1 7 L 1 2.8 A 3.8 2.8 2.8 2.8 180 360 M 6.6 7 L 6.6 0"},
    {'v', 0, "M 0.5 7 L 3.5 0 L 6.5 7"},
    {'w', 0, "M 0.5 7 L 2.7 0 L 5 5.5 L 7.3 0 L 9.5 7"},
    {'x', 0, "M 1 7 L 6.5 0 M 6.5 7 L 1 0"},
    {'y', 0, "M 0.5 7 L 3.7 0 M 6.8 7 L 3.3 -2 L 2.8 -2.7 L 1.5 -3"},
    {'z', 0, "M 1 7 L 6.5 7 L 1 0 L 6.5 0"},
    {'{', 0, "M 4.5 11 A 4.5 9.5 1.5 1.5 90 180 L 3 6 L 1.5 4.5 L 3 3 L 3 -0.5 A 4.5 -0.5 1.5 1.5 180 270"},
    {'|', 0, "M 1.5 11 L 1.5 -2"},
    {'}', 0, "M 1.5 11 A 1.5 9.5 1.5 1.5 90 0 L 3 6 L 4.5 4.5 L 3 3 L 3 -0.5 A 1.5 -0.5 1.5 1.5 0 -90"},
    {'~', 0, "M 1 4.3 L 2.2 5.3 L 3.6 5.1 L 4.8 4.3 L 6.2 4.1 L 7.4 5.1"},
};

// Latin-1 signs and letters with shapes of their own.
const StrokeGlyph kLatin1[] = {
    {0xA0, 4.0f, ""},                                             // no-break space
    {0xB0, 0, "O 2.5 8.5 1.5 1.5"},                               // degree
    {0xB7, 0, "M 1.5 4"},                                         // middle dot
    {0xC6, 0, "M 0.5 0 L 5.5 10 L 11 10 M 5.5 10 L 5.5 0 L 11 0 M 5.5 5.2 L 10 5.2 M 2.5 4 L 5.5 4"},  // AE
    {0xD0, 0, "M 1.8 0 L 1.8 10 L 4.3 10 A 4.3 5 4 5 90 -90 L 1.8 0 M 0.2 5 L 4 5"},                  // Eth
    {0xD7, 0, "M 1.5 2.5 L 6.5 7.5 M 6.5 2.5 L 1.5 7.5"},                                              // times
    {0xD8, 0, "O 5 5 4 5 M 8.5 10.5 L 1.5 -0.5"},                                                     // O stroke
    {0xDE, 0, "M 1 0 L 1 10 M 1 8 L 4.5 8 A 4.5 5.3 2.7 2.7 90 -90 L 1 2.6"},                         // Thorn
    {0xDF, 0, "M 1 0 L 1 7.8 A 3.4 7.8 2.4 2.4 180 -30 L 3.4 5.4 A 3.6 2.7 3 2.7 90 -120"},           // sharp s
    {0xE6, 0, "O 3.1 3.5 2.2 3.5 M 5.3 7 L 5.3 0 M 5.3 3.6 L 10.5 3.6 A 7.9 3.5 2.6 3.5 0 315"},      // ae
    {0xF0, 0, "O 3.9 3.2 2.9 3.2 M 6.8 3.2 A 2.3 3.5 4.5 6.5 0 60 M 2.8 9 L 6 8"},                    // eth
    {0xF7, 0, "M 0.8 5 L 7.2 5 M 4 8 M 4 2"},                                                          // divide
    {0xF8, 0, "O 4 3.5 3 3.5 M 7.2 7.5 L 0.8 -0.5"},                                                  // o stroke
    {0xFE, 0, "M 1 10.5 L 1 -3 O 3.9 3.5 2.9 3.5"},                                                   // thorn
};

// Accent marks, centred on x = 0, above a letter top of y = 0.
const char* const kAccents[] = {
    /* grave */ "M -1 2.2 L 0.6 0.8",
    /* acute */ "M -0.6 0.8 L 1 2.2",
    /* circumflex */ "M -1.6 0.8 L 0 2.2 L 1.6 0.8",
    /* tilde */ "M -1.9 1 L -1 1.8 L 0 1.4 L 1 1 L 1.9 1.8",
    /* diaeresis */ "M -1.3 1.4 M 1.3 1.4",
    /* ring */ "O 0 1.5 0.9 0.9",
};
// The values index kAccents, so both must keep the same order. kCedilla has no string there: its
// value, 6, lies one past the table's last index, and DemoGlyphShapes tests for it before
// indexing. A new accent drawn above the letter goes before kCedilla, with its path at the same
// position in the table.
enum Accent { kGrave, kAcute, kCircumflex, kTilde, kDiaeresis, kRing, kCedilla };

// Latin-1 letters made of a letter and a mark.
struct Composed {
    // The code the finished letter gets in the font; base only says whose strokes to borrow.
    int code;
    // Looked up in kAscii, except 'i', which takes kDotlessI. Its case also decides how high the
    // mark sits.
    char base;
    Accent accent;
};
// Together with kLatin1 these entries fill 0xC0 to 0xFF, each code once; the gaps here, such as
// 0xC6 or 0xD7, are shapes of their own there. A code listed twice would be rasterised twice into
// the same glyph slot, and the later entry would win.
const Composed kComposed[] = {
    {0xC0, 'A', kGrave}, {0xC1, 'A', kAcute}, {0xC2, 'A', kCircumflex}, {0xC3, 'A', kTilde},
    {0xC4, 'A', kDiaeresis}, {0xC5, 'A', kRing}, {0xC7, 'C', kCedilla}, {0xC8, 'E', kGrave},
    {0xC9, 'E', kAcute}, {0xCA, 'E', kCircumflex}, {0xCB, 'E', kDiaeresis}, {0xCC, 'I', kGrave},
    {0xCD, 'I', kAcute}, {0xCE, 'I', kCircumflex}, {0xCF, 'I', kDiaeresis}, {0xD1, 'N', kTilde},
    {0xD2, 'O', kGrave}, {0xD3, 'O', kAcute}, {0xD4, 'O', kCircumflex}, {0xD5, 'O', kTilde},
    {0xD6, 'O', kDiaeresis}, {0xD9, 'U', kGrave}, {0xDA, 'U', kAcute}, {0xDB, 'U', kCircumflex},
    {0xDC, 'U', kDiaeresis}, {0xDD, 'Y', kAcute}, {0xE0, 'a', kGrave}, {0xE1, 'a', kAcute},
    {0xE2, 'a', kCircumflex}, {0xE3, 'a', kTilde}, {0xE4, 'a', kDiaeresis}, {0xE5, 'a', kRing},
    {0xE7, 'c', kCedilla}, {0xE8, 'e', kGrave}, {0xE9, 'e', kAcute}, {0xEA, 'e', kCircumflex},
    {0xEB, 'e', kDiaeresis}, {0xEC, 'i', kGrave}, {0xED, 'i', kAcute}, {0xEE, 'i', kCircumflex},
    {0xEF, 'i', kDiaeresis}, {0xF1, 'n', kTilde}, {0xF2, 'o', kGrave}, {0xF3, 'o', kAcute},
    {0xF4, 'o', kCircumflex}, {0xF5, 'o', kTilde}, {0xF6, 'o', kDiaeresis}, {0xF9, 'u', kGrave},
    {0xFA, 'u', kAcute}, {0xFB, 'u', kCircumflex}, {0xFC, 'u', kDiaeresis}, {0xFD, 'y', kAcute},
    {0xFF, 'y', kDiaeresis},
};

// The i without its dot, under the marks of i with an accent.
const char kDotlessI[] = "M 1.5 7 L 1.5 0";
// A cedilla hangs below the baseline at the letter's centre.
const char kCedillaMark[] = "M 0 0 L 0 -1 L 1 -1.6 L -0.6 -2.8";

// Finds the path text of a base letter by a linear scan, which is enough for a build tool that
// asks once per composed letter. The pointer refers to a string literal, so the caller has nothing
// to free.
const char* AsciiPath(char code) {
    for (const StrokeGlyph& g : kAscii)
        if (g.code == code) return g.path;
    // Parsed accepts this null and reports it as a shape that does not parse, so a base letter
    // missing from the table stops the build of the font instead of leaving a blank glyph.
    return nullptr;
}

// Wraps ParsePath with a message naming the glyph. The code is that of the glyph being built, not
// of its base: a bad path for 'A' met while building 0xC1 is reported as code 193. ParsePath fills
// out only on success, and error is touched only on failure.
bool Parsed(const char* text, int code, Path* out, std::string* error) {
    if (text && ParsePath(text, out)) return true;
    *error = "the shape of code " + std::to_string(code) + " does not parse";
    return false;
}

}  // namespace

// Collects the shapes in a local list and moves it to out at the end, so a failure leaves the
// caller's list as it was. The order is kAscii, kLatin1, then the composed letters, but the
// rasteriser files each shape by its code and does not depend on it.
bool DemoGlyphShapes(std::vector<GlyphShape>* out, std::string* error) {
    std::vector<GlyphShape> shapes;
    // Serves both tables, whose entries carry a complete path. It captures by reference, so it
    // appends to the list above and writes to the caller's error; on false the loops below return
    // at once.
    auto addPlain = [&](const StrokeGlyph& g) {
        // The advance matters only where the path has no strokes; the rasteriser derives the step
        // of an inked glyph from its width.
        GlyphShape shape{g.code, g.spaceAdvance, {}, {}};
        if (!Parsed(g.path, g.code, &shape.path, error)) return false;
        shapes.push_back(std::move(shape));
        return true;
    };
    for (const StrokeGlyph& g : kAscii)
        if (!addPlain(g)) return false;
    for (const StrokeGlyph& g : kLatin1)
        if (!addPlain(g)) return false;
    for (const Composed& c : kComposed) {
        // Composed letters have ink, so they need no advance of their own.
        GlyphShape shape{c.code, 0, {}, {}};
        // For 0xED the stem alone is used. The dot of the plain i sits at height 10, and the
        // acute, moved up by 8, runs from 8.8 to 10.2, so the two would run into each other.
        if (!Parsed(c.base == 'i' ? kDotlessI : AsciiPath(c.base), c.code, &shape.path, error)) return false;
        // The mark stays apart from the letter's strokes because the rasteriser centres it on
        // their ink. For 0xC1 the A spans 0.8 to 8.2, centre 4.5, so the acute's -0.6 to 1 lands
        // on 3.9 to 5.5. Merged in here, it would keep its own x around 0.
        Mark mark;
        const bool cedilla = c.accent == kCedilla;
        // The cedilla must be sorted out first, as kAccents has no element for it.
        if (!Parsed(cedilla ? kCedillaMark : kAccents[c.accent], c.code, &mark.path, error)) return false;
        // Above the x-height for small letters, above the capitals for the others.
        const bool lower = c.base >= 'a' && c.base <= 'z';
        // These heights are tied to the vertical limits in stroke_font.cpp. The ring reaches 2.4
        // above its base, so over a capital it ends at 10.4 + 2.4 = 12.8, exactly kTop; a higher
        // base or a taller mark needs kTop raised as well, or the ink may leave its cell. The
        // cedilla is drawn in baseline coordinates already, hence 0, and its lowest point, -2.8,
        // stays above kBottom.
        mark.baseY = cedilla ? 0.0f : lower ? 8.0f : 10.4f;
        shape.marks.push_back(std::move(mark));
        // Both moves hand over the point lists without copying; shape and mark are built afresh on
        // the next pass.
        shapes.push_back(std::move(shape));
    }
    *out = std::move(shapes);
    // Success means that every path parsed. Whether the ink fits its cell depends on size and pen,
    // and is tested only in RasterizeStrokeFont.
    return true;
}

}  // namespace zyn::demo
