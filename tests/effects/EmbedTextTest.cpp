#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

extern const char EMBED_SAMPLE[];

// The sample holds what breaks naive escaping: quotes, backslashes (one at a
// line end), a trigraph, CR LF, multi-byte UTF-8, a control byte and no final
// newline.
TEST(EmbedText, KeepsTheFileBytesExactlyAndEndsInNul)
{
    std::ifstream in(EMBED_SAMPLE_PATH, std::ios::binary);
    ASSERT_TRUE(in) << EMBED_SAMPLE_PATH;
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(std::string(EMBED_SAMPLE, file.size()), file);
    EXPECT_EQ(EMBED_SAMPLE[file.size()], '\0');
}
