// The integration tests share one framework runtime, created on the main thread before any
// plug-in loads. HOME points at a fresh folder so that the plug-in's settings file starts
// empty and every run sees the plug-in's own defaults.
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);

    const std::filesystem::path home = std::filesystem::path(TAVIRRO_TEST_OUTPUT_DIR) / "home";
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);

    tavirrohost::HostRuntime runtime;
    return RUN_ALL_TESTS();
}
