// The run-time options every program of the sanitizer build starts with, so that a plain run
// or CTest needs no environment: leak suppressions from the file beside this one, and a
// stack trace with every report of undefined behaviour.
#ifndef CORVANDEL_LSAN_SUPPRESSIONS
#error "CORVANDEL_LSAN_SUPPRESSIONS names the suppression file"
#endif

#define CORVANDEL_SANITIZER_HOOK extern "C" __attribute__((visibility("default"), used))

CORVANDEL_SANITIZER_HOOK const char* __lsan_default_options()
{
    return "suppressions=" CORVANDEL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

CORVANDEL_SANITIZER_HOOK const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
