/* A game program built against a function no library provides: the loader
 * refuses it when it binds every symbol at load time. */
#include <zynor/zynor.h>

extern ProgInterface* zt_missing_function(void);

ZYN_EXTERN_C ZYN_EXPORT ProgInterface* ZP_GetInterface(void) { return zt_missing_function(); }
