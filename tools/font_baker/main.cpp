// tools/font_baker/main.cpp - zynor-font-baker: command line of the font
// baker. Exit codes: 0 done, 1 a file could not be read or written, 2 bad
// arguments.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "tools/font_baker/font_layout.h"
#include "tools/font_baker/glyph_raster.h"
#include "tools/font_baker/png_writer.h"

namespace {

// Turns command-line options into one rasterized font and up to two outputs: a font file, and a
// descriptor with its marker image. Arguments are parsed into an Options value and checked, then
// the font is rendered once and both output branches lay out that same RasterFont. Helpers print a
// message and return the exit code, so main can stop with a single return. When both outputs are
// asked for, the font file is written before the descriptor branch starts, and within that branch
// the image goes before the descriptor.
constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kExitFile = 1;
constexpr int kExitUsage = 2;

// The arguments after the text fill its placeholders in order: default font, smallest size,
// largest size. Keep both in step when editing.
void PrintHelp() {
    std::printf(
        "Usage: zynor-font-baker [options]\n"
        "Bakes a TrueType or OpenType font at one pixel size into the host's font\n"
        "formats, for character codes 32-255 (Latin-1).\n"
        "\n"
        "  -f, --font PATH         font to bake (default %s)\n"
        "  -s, --size PX           pixel size, %d..%d (default 16)\n"
        "  -o, --out PATH          font file to write (ZYN_Font_v2); the host reads a\n"
        "                          path as a font file when it contains \".zft\"\n"
        "  -d, --description TEXT  description stored in the font file, at most 511\n"
        "                          bytes (default: family, style and size)\n"
        "      --descriptor PATH   also write a font descriptor (a path without \".zft\")\n"
        "      --image PATH        the descriptor's marker image, PNG (default: the\n"
        "                          descriptor path with \".png\" added)\n"
        "      --image-ref TEXT    image path written into the descriptor, as the host\n"
        "                          will open it (default: the --image path from the\n"
        "                          game folder)\n"
        "      --game-dir DIR      the game folder the host opens the image from\n"
        "                          (default: the descriptor's folder)\n"
        "  -h, --help              show this text\n"
        "\n"
        "At least one of --out and --descriptor is needed. Exit status: 0 done,\n"
        "1 a file could not be read or written, 2 bad arguments.\n",
        kDefaultFont, zyn::baker::kMinPixelSize, zyn::baker::kMaxPixelSize);
}

// Returns the exit code so that callers can report and leave main in one statement.
int Usage(const std::string& message) {
    std::fprintf(stderr, "zynor-font-baker: %s (try --help)\n", message.c_str());
    return kExitUsage;
}

int FileError(const std::string& message) {
    std::fprintf(stderr, "zynor-font-baker: %s\n", message.c_str());
    return kExitFile;
}

bool ParseSize(const char* text, int* size) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    // ERANGE catches numbers too large for long, end == text catches text without digits, and the
    // last test rejects trailing characters: "16px" stops at 'p' and fails.
    if (errno != 0 || end == text || *end != '\0') return false;
    if (value < zyn::baker::kMinPixelSize || value > zyn::baker::kMaxPixelSize) return false;
    *size = static_cast<int>(value);
    return true;
}

// Continues the "wrote ..." line that main has begun, which is why it starts with a comma and
// leaves the newline to the caller. With 50 of 20000 ink clipped it prints 0.25%.
void PrintClipping(const zyn::baker::LayoutReport& report, const char* limit) {
    if (report.clippedGlyphs == 0) return;
    const double share = report.inkTotal ? 100.0 * static_cast<double>(report.inkClipped) / static_cast<double>(report.inkTotal) : 0.0;
    std::printf(", %d glyphs clipped to their %s (%.2f%% of the ink)", report.clippedGlyphs,
                limit, share);
}

struct Options {
    std::string font = kDefaultFont;
    int size = 16;
    std::string out;
    std::string description;
    // Tells an explicit empty description, which is kept, from a missing one, which gets the
    // default.
    bool haveDescription = false;
    std::string descriptor;
    std::string image;
    std::string imageRef;
    std::string gameDir;
    bool haveGameDir = false;
};

// The image's path as the host opens it: from the game folder, with '/'.
std::string ImagePathFromGame(const std::string& image, const std::string& descriptor, const Options& opt) {
    namespace fs = std::filesystem;
    // A bare descriptor name such as "a.txt" has an empty parent path, which becomes "." below.
    const fs::path game = opt.haveGameDir ? fs::path(opt.gameDir) : fs::path(descriptor).parent_path();
    std::error_code error;
    const fs::path base = fs::absolute(game.empty() ? fs::path(".") : game, error).lexically_normal();
    const fs::path file = fs::absolute(image, error).lexically_normal();
    // Works on the path text alone, so the image need not exist yet; main calls this before
    // writing it. From base /w/game, /w/game/fonts/a.png gives "fonts/a.png" and /w/out/a.png
    // gives "../out/a.png". An empty result means no relative path exists, and the image path is
    // used unchanged.
    const fs::path relative = file.lexically_relative(base);
    return relative.empty() ? image : relative.generic_string();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zyn::baker;
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            PrintHelp();
            return 0;
        }
        // Each option listed here needs its own branch below, because the final else stores
        // whatever is left as the image reference.
        const bool takesValue = arg == "-f" || arg == "--font" || arg == "-s" || arg == "--size" ||
                                arg == "-o" || arg == "--out" || arg == "-d" ||
                                arg == "--description" || arg == "--descriptor" ||
                                arg == "--image" || arg == "--image-ref" || arg == "--game-dir";
        if (!takesValue) return Usage("unknown argument '" + arg + "'");
        if (i + 1 >= argc) return Usage(arg + " needs a value");
        // The next argument is taken as it stands, even if it begins with a dash. A repeated
        // option replaces the earlier value.
        const char* value = argv[++i];
        if (arg == "-f" || arg == "--font") {
            opt.font = value;
        } else if (arg == "-s" || arg == "--size") {
            if (!ParseSize(value, &opt.size))
                return Usage("bad size '" + std::string(value) + "': a whole number of pixels " +
                             std::to_string(kMinPixelSize) + ".." + std::to_string(kMaxPixelSize));
        } else if (arg == "-o" || arg == "--out") {
            opt.out = value;
        } else if (arg == "-d" || arg == "--description") {
            opt.description = value;
            opt.haveDescription = true;
        } else if (arg == "--descriptor") {
            opt.descriptor = value;
        } else if (arg == "--image") {
            opt.image = value;
        } else if (arg == "--game-dir") {
            opt.gameDir = value;
            opt.haveGameDir = true;
        } else {
            opt.imageRef = value;
        }
    }
    // These checks come before the font is opened, so a mistake caught here leaves no output
    // behind.
    if (opt.out.empty() && opt.descriptor.empty()) return Usage("nothing to write: give --out or --descriptor");
    // The search covers the whole path, so a folder name containing ".zft" counts too.
    if (!opt.descriptor.empty() && opt.descriptor.find(".zft") != std::string::npos)
        return Usage("descriptor path '" + opt.descriptor +
                     "' contains \".zft\"; the host would read it as a font file");
    // Counts bytes, so a non-ASCII character in UTF-8 uses two or more of the 511.
    if (opt.description.size() > 511) return Usage("description longer than 511 bytes");
    if (!opt.out.empty() && opt.out.find(".zft") == std::string::npos)
        std::fprintf(stderr,
                     "zynor-font-baker: warning: '%s' has no \".zft\" in its path; the host "
                     "reads such a path as a font descriptor\n",
                     opt.out.c_str());

    RasterFont font;
    std::string error;
    if (!RasterizeFont(opt.font, opt.size, &font, &error)) return FileError(error);

    if (!opt.out.empty()) {
        const std::string description =
            opt.haveDescription ? opt.description
                                : font.family + " " + font.style + " " + std::to_string(opt.size) + "px";
        LayoutReport report;
        // The cut matters for the default description, whose length depends on the font's own
        // names; a given one has already passed the limit.
        const FontFileContents file = LayoutFontFile(font, description.substr(0, 511), &report);
        if (!WriteFontFile(file, opt.out, &error)) return FileError(error);
        std::printf("wrote %s: %s, height %d px, line step %d px", opt.out.c_str(),
                    description.c_str(), file.height, file.lineStep);
        PrintClipping(report, "advance");
        std::printf("\n");
    }
    if (!opt.descriptor.empty()) {
        // The suffix is added to the full name: "a.txt" gives "a.txt.png".
        const std::string image = opt.image.empty() ? opt.descriptor + ".png" : opt.image;
        const std::string imageRef = opt.imageRef.empty() ? ImagePathFromGame(image, opt.descriptor, opt) : opt.imageRef;
        // A leading "../" means the path climbs out of the game folder. This is a warning, and the
        // run goes on.
        if (imageRef.rfind("../", 0) == 0)
            std::fprintf(stderr,
                         "zynor-font-baker: warning: the image '%s' lies outside the game folder; give the "
                         "game's folder with --game-dir\n",
                         image.c_str());
        // The descriptor is line-based, so a line break inside the reference would shift the
        // fields after it.
        if (imageRef.empty() || imageRef.size() > 508 || imageRef.find_first_of("\r\n") != std::string::npos)
            return Usage("image reference must be one line of 1..508 characters");
        // A fresh report, since clipping here is measured against the sheet's cells and not the
        // font file's advances.
        LayoutReport report;
        const MarkerSheet sheet = LayoutMarkerSheet(font, &report);
        if (!WritePng(image, sheet.width, sheet.height, sheet.rgba, &error)) return FileError(error);
        const std::string text = DescriptorText(imageRef, sheet);
        // Binary mode keeps the CR LF line ends exactly as DescriptorText built them.
        FILE* file = std::fopen(opt.descriptor.c_str(), "wb");
        if (!file) return FileError("cannot create '" + opt.descriptor + "': " + std::strerror(errno));
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // fclose comes first in the condition so the file is closed even after a short write. It
        // also flushes buffered data, so a full disk may show up only here.
        if (std::fclose(file) != 0 || !written) return FileError("cannot write '" + opt.descriptor + "'");
        std::printf("wrote %s and %s: %dx%d image, named '%s' from the game folder", opt.descriptor.c_str(),
                    image.c_str(), sheet.width, sheet.height, imageRef.c_str());
        PrintClipping(report, "cell");
        std::printf("\n");
    }
    return 0;
}
