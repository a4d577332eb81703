# How the tests that open OpenGL windows run under AddressSanitizer's leak check.
#
# They bring in the X server's software GL driver, which keeps a few allocations for the
# life of the process. The driver is unloaded when the last display closes, before the leak
# check at exit, so those blocks would look leaked and carry no module name a suppression
# could match. The window tests therefore link a small constructor that keeps the driver
# loaded (tests/sanitizers/KeepGlDriverLoaded.cpp): its blocks stay reachable, and a frame
# inside it keeps its name. Full stacks (fast_unwind_on_malloc=0) would reach a named frame
# too, but the unwinder then deadlocks in the driver's JIT when it registers its code.
#
# What is left that belongs to libraries we do not build is suppressed by
# tests/sanitizers/lsan.supp; tests/sanitizers/LeakOnPurpose.cpp proves that a leak of ours
# still fails the run with those settings.
set(TAVIRRO_LSAN_SUPPRESSIONS "${PROJECT_SOURCE_DIR}/tests/sanitizers/lsan.supp")
set(TAVIRRO_ASAN_OPTIONS "detect_leaks=1:abort_on_error=1:detect_odr_violation=0")

if(TAVIRRO_SANITIZE MATCHES "address")
    find_file(TAVIRRO_SOFTWARE_GL_DRIVER swrast_dri.so
        PATHS "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/dri" /usr/lib/dri NO_DEFAULT_PATH)
    if(TAVIRRO_SOFTWARE_GL_DRIVER)
        add_library(tavirro_keep_gl_driver OBJECT "${PROJECT_SOURCE_DIR}/tests/sanitizers/KeepGlDriverLoaded.cpp")
        target_compile_definitions(tavirro_keep_gl_driver PRIVATE
            TAVIRRO_SOFTWARE_GL_DRIVER="${TAVIRRO_SOFTWARE_GL_DRIVER}")
    else()
        message(WARNING "No software GL driver found: window tests may report the driver's allocations as leaks")
    endif()
endif()

# tavirro_window_tests(<target> <test>...): <target> opens OpenGL windows and <test>s run
# it. Without AddressSanitizer it does nothing.
function(tavirro_window_tests target)
    if(NOT TAVIRRO_SANITIZE MATCHES "address")
        return()
    endif()
    if(TARGET tavirro_keep_gl_driver)
        target_link_libraries(${target} PRIVATE tavirro_keep_gl_driver)
    endif()
    set_tests_properties(${ARGN} PROPERTIES ENVIRONMENT
        "ASAN_OPTIONS=${TAVIRRO_ASAN_OPTIONS};LSAN_OPTIONS=suppressions=${TAVIRRO_LSAN_SUPPRESSIONS}:print_suppressions=1")
endfunction()
