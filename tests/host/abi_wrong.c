/* Must not compile: claims a Surface size that is not the record's. */
#include <zynor/surface.h>

ZYN_SIZE(Surface, 36, 60);
int main(void) { return 0; }
