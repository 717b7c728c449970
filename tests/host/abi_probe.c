/* Compiled by the tests for 32-bit and native targets: the offset checks in
 * the headers fail the compile when a record's layout is wrong. */
#include <zynor/zynor.h>
#include <zynor/image_tool.h>

int main(void) { return 0; }
