// A loadable library that is not the printing module: it lacks the entry point.
extern "C" __attribute__((visibility("default"))) int sparvik_not_the_print_module() { return 1; }
