/*
 * Checks the data built into the program, through the path lookups getUiResources and
 * getDocResources. Interface files must be found, and the three SVG icons must also parse into
 * drawings with visible area. Documentation texts are read as raw bytes, so their layout, line
 * ends and encoding are tested exactly as stored.
 */
#include "EditorTestSupport.h"

#include "host/Resources.h"

namespace edtest
{
TEST(InterfaceResources, HoldTheFontsAndIcons)
{
    const auto ui = getUiResources();
    for (const char* path : {"res/PlusJakartaSans-Medium.ttf", "res/PlusJakartaSans-SemiBold.ttf",
                             "res/FiraMono-Regular.ttf", "res/clipper.svg", "res/mono.svg", "res/stereo.svg"})
        EXPECT_TRUE(isResourceFile(ui, path)) << path;
    for (const char* path : {"res/mono.svg", "res/stereo.svg", "res/clipper.svg"})
    {
        const auto [begin, end] = openResourceFile(ui, path);
        // The resource is a half-open byte range, so its size is end minus begin and no
        // terminating zero is counted.
        const auto drawable = juce::Drawable::createFromImageData(begin, static_cast<size_t>(end - begin));
        ASSERT_NE(drawable, nullptr) << path;
        EXPECT_FALSE(drawable->getDrawableBounds().isEmpty()) << path;
    }
}

// The general text and the family texts: a heading line "# " and a description, a
// blank line, then the body, with CR LF line ends throughout.
TEST(DocumentationTexts, HaveAHeadingABlankLineAndCrLfLineEnds)
{
    const auto docs = getDocResources();
    for (const char* name :
         {"", "DugiakGriasox", "DugiakGriasox2", "WKGriasox", "Griasox8", "Griasox8Skork", "Griasox4",
          "Griasox5", "R5PryrkGriasox", "Guzokvom", "HorkTus", "KvaelTras", "gZiang"})
    {
        const std::string path = std::string("res/tqpdoc/") + name + ".txt";
        ASSERT_TRUE(isResourceFile(docs, path)) << path;
        const auto [begin, end] = openResourceFile(docs, path);
        const std::string text(reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end));
        EXPECT_EQ(text.rfind("# ", 0), 0u) << path;
        const auto firstEnd = text.find("\r\n");
        ASSERT_NE(firstEnd, std::string::npos) << path;
        // The first two characters are the heading mark, so a line end at position 2 would mean an
        // empty description.
        EXPECT_GT(firstEnd, 2u) << path;
        EXPECT_EQ(text.compare(firstEnd, 4, "\r\n\r\n"), 0) << path;
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            if (text[i] == '\n')
            {
                // The index test comes first because a line feed at position 0 has no character
                // before it to read.
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << path << " at " << i;
            }
        }
        EXPECT_TRUE(juce::CharPointer_UTF8::isValidString(text.c_str(), static_cast<int>(text.size())))
            << path;
    }
}
} // namespace edtest
