// The sanitizers' settings, compiled into every program of a sanitizer build, so that a
// program run by hand behaves like one run by the tests.
//
// intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 takes some thread-local blocks
// of libraries loaded at run time (the media player's, for one) for blocks with an old
// glibc header and reads a range from the words before them. The leak check at exit then
// scans that bogus range and crashes ("Tracer caught signal 11") before it reports anything,
// in about every third run of a program that plays media. Without the interception those
// blocks go unscanned; static thread-local storage and every stack still are.

extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

// Memory that libraries keep on purpose until the process ends (each suppression says why).
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" TUVO_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
