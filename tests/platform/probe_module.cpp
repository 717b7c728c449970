// A module that says which build it is.
extern "C" __attribute__((visibility("default"))) int ProbeValue() { return PROBE_VALUE; }
