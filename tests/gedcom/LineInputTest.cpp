#include "gedcom/LineInput.h"
#include "tests/support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace tuvo;

namespace {

struct ReadLine {
    std::string text;
    bool hasNul = false;
    bool operator==(const ReadLine&) const = default;
};

std::vector<ReadLine> readLines(const std::string& bytes)
{
    const QString path = test::freshFolder(QStringLiteral("LineInput")) + QStringLiteral("/lines.ged");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    file.close();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    TLineInput input;
    input.start(fd, path, 0, std::int64_t(bytes.size()), UTF8);
    std::vector<ReadLine> lines;
    std::string_view line;
    while (input.next(line))
        lines.push_back({std::string(line), input.lineHasNul()});
    ::close(fd);
    return lines;
}

// What the input must deliver, found the plain way: a line ends at CR or LF, blank lines
// are passed over, a NUL byte is noted for its line.
std::vector<ReadLine> expectedLines(const std::string& bytes)
{
    std::vector<ReadLine> lines;
    ReadLine current;
    for (const char c : bytes) {
        if (c == '\r' || c == '\n') {
            if (!current.text.empty())
                lines.push_back(current);
            current = {};
            continue;
        }
        current.text.push_back(c);
        current.hasNul = current.hasNul || c == '\0';
    }
    if (!current.text.empty())
        lines.push_back(current);
    return lines;
}

} // namespace

TEST(LineInput, BreaksAndNulBytesAreFoundAtEveryPositionOfALine)
{
    // The bytes that look like a line break to a quick scan (other control characters, bytes
    // above 127) and those that are one, at every place of lines up to three times sixteen
    // bytes long, and lines that end exactly at the end of the file.
    const std::string specials[] = {"\t", "\x0B", "\x0C", "\x0E", "\x80", "\xFF", std::string(1, '\0')};
    const std::string breaks[] = {"\n", "\r", "\r\n", "\n\n"};
    std::string bytes;
    for (std::size_t length = 1; length <= 48; ++length)
        for (std::size_t at = 0; at < length; ++at)
            for (std::size_t s = 0; s < std::size(specials); ++s) {
                std::string line(length, char('a' + (length + at) % 26));
                line.replace(at, 1, specials[s]);
                bytes += line + breaks[(length + at + s) % std::size(breaks)];
            }
    bytes += "0 TRLR";
    const std::vector<ReadLine> expected = expectedLines(bytes);
    ASSERT_GT(expected.size(), 8000u);
    EXPECT_EQ(readLines(bytes), expected);

    using namespace std::string_literals;
    for (const std::string& small : {"0 HEAD"s, "\r\n\r\n0 HEAD\r\n"s, "0 HEAD\n1 NOTE a\0b\n0 TRLR"s})
        EXPECT_EQ(readLines(small), expectedLines(small));
}
