/*
 * Feeds archives built in memory to ZipReader and checks what it hands out: entries in order,
 * descriptions, name checks, limits and failures. Each test makes its archives with makeZip, calls
 * read, and then looks at the reader's state. A read is expected to give the whole archive or
 * nothing, so the failure tests check both for a message and for an empty entry list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/ZipFixture.hpp"
#include "platform/files/ZipReader.hpp"

using namespace quorvale::platform;
using quorvale::test::makeZip;

namespace {

// Since 131 is odd, any 256 neighbouring bytes hold each value once: 7, 138, 13 and so on. Zero
// bytes are among them, so code that treats the content as a C string would cut it short.
std::string binaryBytes(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) % 256);
    return s;
}

std::vector<std::string> namesOf(const std::vector<ZipEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& e : entries) names.push_back(e.name);
    return names;
}

}  // namespace

TEST(ZipReader, DeliversFilesInArchiveOrderWithTheirBytesAndSkipsFolders) {
    const std::string binary = binaryBytes(70'000);  // more than one read buffer
    // The names are deliberately out of alphabetical order, with a folder in second place. A
    // reader that sorts, or that lists the folder, gives a different result below.
    std::string zip = makeZip({{"z.txt", "last letter first"},
                               {"config/", ""},
                               {"config/floor1.xml", "<floor id=\"1\"/>"},
                               {"m.bin", binary},
                               {"empty.txt", ""}});
    ZipReader reader;
    ASSERT_TRUE(reader.read(zip)) << reader.error();
    EXPECT_TRUE(reader.error().empty());
    EXPECT_EQ(namesOf(reader.entries()),
              (std::vector<std::string>{"z.txt", "config/floor1.xml", "m.bin", "empty.txt"}));
    EXPECT_EQ(reader.entries()[0].bytes, "last letter first");
    EXPECT_EQ(reader.entries()[1].bytes, "<floor id=\"1\"/>");
    EXPECT_EQ(reader.entries()[2].bytes, binary);
    EXPECT_EQ(reader.entries()[3].bytes, "");
    EXPECT_FALSE(reader.hasUnsafeNames());
    for (const auto& e : reader.entries()) EXPECT_TRUE(e.safeName) << e.name;
    EXPECT_EQ(reader.entries()[0].modified, 1700000000);
}

TEST(ZipReader, DescriptionIsStableForOneArchiveAndDiffersBetweenArchives) {
    // Both archives have the same entry name, content length and modification time. A description
    // made from those alone would be equal for both and fail the last check.
    std::string first = makeZip({{"library.json", "{\"frameRate\":24}"}});
    std::string second = makeZip({{"library.json", "{\"frameRate\":30}"}});
    ZipReader a, b, again;
    ASSERT_TRUE(a.read(first));
    ASSERT_TRUE(again.read(first));
    ASSERT_TRUE(b.read(second));
    EXPECT_EQ(a.entries()[0].description, again.entries()[0].description);
    EXPECT_NE(a.entries()[0].description, b.entries()[0].description);
}

TEST(ZipReader, BrokenArchivesFailWithAMessageAndNoEntries) {
    std::string good = makeZip({{"a.xml", std::string(5000, 'a') + binaryBytes(5000)}, {"b.xml", "<b/>"}});
    std::string corrupted = good;
    // The local header takes 30 bytes and the name "a.xml" another 5, so offset 60 lies beyond
    // both. XOR with a nonzero value is certain to change the byte.
    corrupted[60] = static_cast<char>(corrupted[60] ^ 0x5a);  // inside a's deflated data: CRC or inflate fails
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Even one missing byte matters, because a zip ends with the record that locates its
    // directory.
    const std::vector<Case> cases = {
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"not a zip at all", "<xml>this is not an archive</xml>"},
        {"empty", ""},
        {"corrupted data", corrupted},
    };
    for (const auto& c : cases) {
        ZipReader reader;
        ASSERT_TRUE(reader.read(good));  // an earlier success must not leak into the failed read
        EXPECT_FALSE(reader.read(c.bytes)) << c.what;
        EXPECT_FALSE(reader.ok()) << c.what;
        EXPECT_FALSE(reader.error().empty()) << c.what;
        // In the corrupted archive b.xml is still intact, yet it must not be handed out either.
        EXPECT_TRUE(reader.entries().empty()) << c.what;
    }
}

TEST(ZipReader, ReportsUnsafeEntryNamesInArchiveOrder) {
    // One harmless name is followed by five ways out of a target folder: a parent step, an
    // absolute path, a drive prefix, and a path that goes one level down and two up, with slashes
    // and with backslashes.
    std::string zip = makeZip({{"ok/fine.xml", "1"},
                               {"../x", "2"},
                               {"/etc/x", "3"},
                               {"C:x", "4"},
                               {"a/../../x", "5"},
                               {"a\\..\\..\\x", "6"}});
    ZipReader reader;
    // Bad names do not fail the read. The entries are still delivered, and the caller has to look
    // at the flags.
    ASSERT_TRUE(reader.read(zip)) << reader.error();
    EXPECT_TRUE(reader.hasUnsafeNames());
    EXPECT_EQ(reader.unsafeNames(), (std::vector<std::string>{"../x", "/etc/x", "C:x", "a/../../x", "a\\..\\..\\x"}));
    ASSERT_EQ(reader.entries().size(), 6u);
    EXPECT_TRUE(reader.entries()[0].safeName);
    for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(reader.entries()[i].safeName) << reader.entries()[i].name;
}

TEST(ZipReader, LimitsRejectTheWholeArchive) {
    // Zeros deflate to almost nothing: a small archive that inflates far beyond its size.
    std::string bomb = makeZip({{"small.txt", "fine"}, {"zeros.bin", std::string(4 * 1024 * 1024, '\0')}});
    // With the archive itself this small, the first case can only be refused for what zeros.bin
    // inflates to: 4 MiB against a limit of 1 MiB.
    ASSERT_LT(bomb.size(), 64u * 1024u);
    std::string two = makeZip({{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}});

    struct Case {
        const char* what;
        // A reference, so bomb and two must outlive the table.
        const std::string& archive;
        ZipLimits limits;
        const char* inMessage;
    };
    // In the second case each entry of 600 bytes fits the entry limit of 1000, but together they
    // make 1200 and break the total. In the third, the zip headers of two files alone take more
    // than 100 bytes.
    const std::vector<Case> cases = {
        {"entry over the entry limit", bomb, ZipLimits{.entryBytes = 1024 * 1024}, "zeros.bin"},
        {"entries over the total limit", two, ZipLimits{.entryBytes = 1000, .totalBytes = 1000}, "limit"},
        {"archive over the archive limit", two, ZipLimits{.archiveBytes = 100}, "larger than"},
        {"too many entries", two, ZipLimits{.entries = 1}, "entries"},
    };
    for (const auto& c : cases) {
        ZipReader reader(c.limits);
        EXPECT_FALSE(reader.read(c.archive)) << c.what;
        EXPECT_NE(reader.error().find(c.inMessage), std::string::npos) << c.what << ": " << reader.error();
        EXPECT_TRUE(reader.entries().empty()) << c.what;
    }
    // The same archives pass under the defaults.
    ZipReader defaults;
    EXPECT_TRUE(defaults.read(bomb)) << defaults.error();
    EXPECT_TRUE(defaults.read(two)) << defaults.error();
}
