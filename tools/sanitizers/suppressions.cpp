// Linked into every program of a sanitizer build (KINROLL_SANITIZE, KINROLL_FUZZ), so that
// the tests, the build's own drawing steps and the fuzz targets all judge leaks alike.
//
// fontconfig keeps the configuration and the font patterns cairo asks for until the process
// ends, and reaches them through pointers the leak checker does not follow; they are the
// library's, not a leak of ours. Anything leaked under our own or cairo's allocations is
// still reported.

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The list of suppressions used would land on standard error, which tests compare.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
