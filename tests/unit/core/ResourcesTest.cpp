/*
 * Checks the embedded resource sets: how a path is normalised, what a lookup finds in the
 * documentation and UI sets, and that a set is built once even when threads race for it. The last
 * test ties the sets to the registry, since an effect's position there selects its documentation.
 */
#include "host/Resources.h"
#include "host/TavirRegistry.h"

#include <gtest/gtest.h>

#include <future>
#include <system_error>

namespace taviromnivar
{
TEST(Resources, NormalisedPaths)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Leading, trailing and repeated slashes go, so "///" becomes the empty root path. Dot
    // segments and backslashes stay as they are.
    const Case cases[] = {
        {"res/tqpdoc/A.txt", "res/tqpdoc/A.txt"},
        {"/res//tqpdoc/A.txt/", "res/tqpdoc/A.txt"},
        {"///", ""},
        {"", ""},
        {"a///b", "a/b"},
        {"./a/../b", "./a/../b"},
        {"a\\b", "a\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(normaliseResourcePath(c.in), c.out) << c.in;
}

TEST(Resources, LookupIsExactAndSetsAreSeparate)
{
    const ResourceFilesystem docs = getDocResources();
    const auto root = openResource(docs, "");
    ASSERT_TRUE(root.has_value());
    EXPECT_FALSE(root->isFile);
    const auto dir = openResource(docs, "/res/tqpdoc/");
    ASSERT_TRUE(dir.has_value());
    EXPECT_FALSE(dir->isFile);
    EXPECT_FALSE(isResourceFile(docs, "res/tqpdoc"));
    EXPECT_THROW(openResourceFile(docs, "res/tqpdoc"), std::system_error);
    EXPECT_FALSE(openResource(docs, "res/mono.svg").has_value());
    EXPECT_FALSE(isResourceFile(getUiResources(), "res/tqpdoc/Dravazz.txt"));
    // A default-constructed filesystem has not even a root, unlike the documentation set above.
    EXPECT_FALSE(openResource(ResourceFilesystem{}, "").has_value());
}

TEST(Resources, EveryDocumentIsReachableByItsNormalisedPath)
{
    const ResourceFilesystem docs = getDocResources();
    for (const auto& [path, entry] : *docs.index)
    {
        // The index lists directories too, and these cannot be opened as files.
        if (!entry->isFile) continue;
        EXPECT_TRUE(isResourceFile(docs, "/" + path + "/")) << path;
        const auto [begin, end] = openResourceFile(docs, path);
        EXPECT_LE(begin, end);
    }
}

TEST(Resources, SetsAreBuiltOnceAcrossThreads)
{
    auto a = std::async(std::launch::async, [] { return getDocResources().index; });
    auto b = std::async(std::launch::async, [] { return getDocResources().index; });
    // Equal index handles mean that both threads got the same set.
    EXPECT_EQ(a.get(), b.get());
}

TEST(Resources, DocumentationOfUnknownPositionsIsEmpty)
{
    EXPECT_EQ(getDocumentation(-1), "");
    EXPECT_EQ(getDocumentation(1 << 30), "");
}
} // namespace taviromnivar

namespace taviromnivar
{
TEST(Resources, EveryRegisteredEffectButOneHasItsText)
{
    const auto& records = TavirRegistry::registry().registry;
    for (int32 i = 0; i < static_cast<int32>(records.size()); ++i)
    {
        const std::string& name = records[static_cast<std::size_t>(i)].name;
        const std::string text = getDocumentation(i);
        if (name == "R5PryrkKvoashaeng")
        {
            // This one effect has no text, and the lookup must say so with an empty string.
            EXPECT_EQ(text, "");
            continue;
        }
        ASSERT_FALSE(text.empty()) << name << " has no text in res/tqpdoc/ (tools/update-docs.sh writes one)";
        // Searching backwards from position 0 can match only at the very start, so the text must
        // open with a heading.
        EXPECT_EQ(text.rfind("# ", 0), 0u) << name;
        EXPECT_NE(text.find("\r\n"), std::string::npos) << name;
    }
}
} // namespace taviromnivar
