// base/text_line.cpp - one line of text ("zynor.ini", a ".zan", a font
// descriptor) read with fgets, but always to its end: a line longer than the
// buffer is one line, not the start of the next ones. Any thread.
#include <cstring>

#include "base/text_line.h"

namespace zyn {

bool ReadTextLine(char* buffer, int maxChars, FILE* file, bool* tooLong) {
    *tooLong = false;
    if (!std::fgets(buffer, maxChars + 1, file)) return false;
    if (std::strchr(buffer, '\n') || std::strlen(buffer) < static_cast<size_t>(maxChars)) return true;
    // The buffer is full without a line feed. A carriage return right after
    // the last character read ends the line there: the readers cut at it.
    int c = std::getc(file);
    *tooLong = c != '\n' && c != '\r' && c != EOF;
    while (c != '\n' && c != EOF) c = std::getc(file);
    return true;
}

}  // namespace zyn
