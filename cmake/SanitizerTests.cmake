# How the tests run under AddressSanitizer's leak check.
#
# Every test runs with the leak check on. Some tests load libraries that keep a little
# memory for the life of the process, pointed to from their own data: the X server's
# software GL driver (in the tests that open OpenGL windows) and the FFT library (with the
# convolution and noise-reduction bundles). Both can be unloaded before the check runs at
# exit: the driver when the last display closes, the FFT library when the test host unloads
# a bundle. Their blocks would then look leaked, and carry no module name a suppression
# could match. Those tests therefore link a constructor that keeps the libraries loaded
# (tests/sanitizers/KeepLibrariesLoaded.cpp): the blocks stay reachable, and a frame inside
# the libraries keeps its name.
#
# Full stacks (fast_unwind_on_malloc=0) would reach a named frame too, but the unwinder
# then deadlocks inside the GL driver's JIT, which registers its code's unwind tables while
# holding the unwinder's own lock.
#
# These tests also leave the sanitizer's own record of dynamically allocated thread-local
# blocks off (intercept_tls_get_addr=0). The record guesses a block's bounds from a header
# that this C library does not write, and for a block that happens to start 16 bytes into
# a page it reads the allocator's header instead: the leak check then scans a nonsense
# range and crashes now and then in the GL tests. Without the record those blocks count as
# the dynamic loader's own allocations, which the check already treats as reachable.
#
# Anything those libraries really leak is suppressed by tests/sanitizers/lsan.supp;
# tests/sanitizers/LeakOnPurpose.cpp proves that a leak of ours still fails the run.
set(TAVIRRO_LSAN_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp")
set(TAVIRRO_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:detect_odr_violation=0")

if(TAVIRRO_SANITIZE MATCHES "address")
    find_file(TAVIRRO_SOFTWARE_GL_DRIVER swrast_dri.so
        PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri" /usr/lib/dri NO_DEFAULT_PATH)
    if(NOT TAVIRRO_SOFTWARE_GL_DRIVER)
        message(WARNING "No software GL driver found: the window tests may report its memory as leaked")
        set(TAVIRRO_SOFTWARE_GL_DRIVER "")
    endif()
    add_library(tavirro_keep_libraries OBJECT "${PROJECT_SOURCE_DIR}/tests/sanitizers/KeepLibrariesLoaded.cpp")
    target_compile_definitions(tavirro_keep_libraries PRIVATE
        TAVIRRO_SOFTWARE_GL_DRIVER="${TAVIRRO_SOFTWARE_GL_DRIVER}")
endif()

# tavirro_keep_libraries_loaded(<target> <test>...): <target> loads the GL driver or the FFT
# library (directly or through a bundle) and the <test>s run it. Without AddressSanitizer
# it does nothing.
function(tavirro_keep_libraries_loaded target)
    if(NOT TAVIRRO_SANITIZE MATCHES "address")
        return()
    endif()
    target_link_libraries(${target} PRIVATE tavirro_keep_libraries)
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT
        "ASAN_OPTIONS=${TAVIRRO_ASAN_OPTIONS}:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${TAVIRRO_LSAN_SUPPRESSIONS}:print_suppressions=1")
endfunction()
