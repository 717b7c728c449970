// fuzz/font_file_fuzz.cpp - ReadFontFile on arbitrary bytes. The input is
// written to a scratch file whose name carries ".zft", read into a record
// outside the cache, and released again, so leaks show up as findings.
// Seed: corpus/font_file_fuzz/dejavu_sans_4px.zft, remade with
// zynor-font-baker -s 4 -d seed -o <that path>.
#include <cstdint>
#include <string>

#include "cache/cache.h"
#include "cache/fonts.h"
#include "fuzz/font_fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zyn::fuzz::WriteScratchFile(".zft", data, size);
    if (path.empty()) return 0;

    BitmapFont font{};
    font.name = zyn::CopyName(path.c_str());
    if (zyn::ReadFontFile(&font)) zyn::fuzz::CheckGlyphs(font);
    zyn::ClearFontRecord(&font);
    zyn::ReleaseName(font.name);
    return 0;
}
