// base/text_line.h - the one reader of "a line of at most 510 characters"
// that the settings file and the cache's text descriptors share.
#pragma once

#include <cstdio>

namespace zyn {

// fgets of at most maxChars characters into a buffer of maxChars + 1 bytes
// or more; the rest of a longer line is skipped and *tooLong set. False at
// the end of the file. The line end, where it fitted, stays in the buffer.
bool ReadTextLine(char* buffer, int maxChars, FILE* file, bool* tooLong);

}  // namespace zyn
