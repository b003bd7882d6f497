/*
 * Checks listing, describing and deleting files on a real temporary folder, and the rules that
 * keep a relative name inside a given folder. The fixture makes a fresh folder for each of its
 * tests and removes it afterwards, along with the storage folder setting that the tests share
 * through Files. The name checks go through a table of accepted and refused names, and need no
 * files on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Files.hpp"
#include "platform/files/FileSystem.hpp"

using namespace quorvale::platform;
namespace fs = std::filesystem;

namespace {

struct FileSystemTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // The process id and the test's name keep test programs running at the same time out of
        // each other's folders.
        root = fs::temp_directory_path() / ("quorvale-fs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run whose process id has come round again may have left files behind.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        std::error_code ec;
        // The error code overload reports failure without throwing, so the storage folder is still
        // reset below.
        fs::remove_all(root, ec);
        // The setting is static and would otherwise carry over into later tests, pointing at a
        // deleted folder.
        Files::setStorageFolder({});
    }
    void write(const std::string& relative, const std::string& bytes) {
        fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are written out
        // before a test asks for the size. Binary mode keeps their number exact.
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

std::vector<std::string> relativePaths(const std::vector<FileEntry>& entries) {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.relativePath);
    return out;
}

}  // namespace

TEST_F(FileSystemTest, ListingReportsFlagsNamesAndExtensionsInByteOrder) {
    write("b.txt", "bee");
    write("A.PNG", "png!");
    write(".hidden", "");
    write("noext", "x");
    write("a.b.xml", "<a/>");
    write("sub/c.xml", "<c/>");
    write("sub/.secret/x.txt", "not entered");

    auto entries = FileSystem::list(root);
    // Byte order puts "." before capitals and capitals before small letters. Stopping on a
    // mismatch also protects the indexed checks below.
    ASSERT_EQ(relativePaths(entries),
              (std::vector<std::string>{".hidden", "A.PNG", "a.b.xml", "b.txt", "noext", "sub"}));
    const FileEntry& hidden = entries[0];
    EXPECT_TRUE(hidden.exists);
    EXPECT_TRUE(hidden.isHidden);
    EXPECT_FALSE(hidden.isDirectory);
    // The leading point marks a hidden file and does not start an extension.
    EXPECT_EQ(hidden.extension, "");
    EXPECT_EQ(entries[1].name, "A.PNG");
    EXPECT_EQ(entries[1].extension, "PNG");  // as written; callers lower-case when they compare
    EXPECT_EQ(entries[1].size, 4u);
    EXPECT_EQ(entries[1].path, root / "A.PNG");
    // Only what follows the last point counts: "a.b.xml" gives "xml".
    EXPECT_EQ(entries[2].extension, "xml");
    EXPECT_EQ(entries[4].extension, "");
    EXPECT_TRUE(entries[5].isDirectory);
    EXPECT_FALSE(entries[5].isHidden);
    // Folders report size 0, whatever the file system stores for them.
    EXPECT_EQ(entries[5].size, 0u);

    // Recursive: each folder followed by its contents; the hidden folder is listed but not entered.
    auto all = FileSystem::list(root, {.recursive = true});
    // "sub/.secret" appears, but its x.txt does not. Paths stay relative to the folder that was
    // listed, not to the subfolder they were found in.
    EXPECT_EQ(relativePaths(all), (std::vector<std::string>{".hidden", "A.PNG", "a.b.xml", "b.txt", "noext", "sub",
                                                            "sub/.secret", "sub/c.xml"}));
    EXPECT_TRUE(all[6].isHidden);
    EXPECT_TRUE(all[6].isDirectory);
    EXPECT_EQ(all[7].path, root / "sub" / "c.xml");
}

TEST_F(FileSystemTest, MissingEntriesAndLinkedFolders) {
    EXPECT_TRUE(FileSystem::list(root / "missing").empty());
    // The name and extension come from the path itself, so they are filled in even when nothing
    // exists there.
    FileEntry missing = FileSystem::info(root / "missing.xml");
    EXPECT_FALSE(missing.exists);
    EXPECT_EQ(missing.name, "missing.xml");
    EXPECT_EQ(missing.extension, "xml");

    write("file.txt", "12345");
    EXPECT_TRUE(FileSystem::list(root / "file.txt").empty());  // a file is not a folder
    FileEntry file = FileSystem::info(root / "file.txt");
    EXPECT_TRUE(file.exists);
    EXPECT_FALSE(file.isDirectory);
    EXPECT_EQ(file.size, 5u);

    // A link back to the parent must not send a recursive listing round in circles.
    write("sub/inner.txt", "");
    fs::create_directory_symlink(root, root / "sub" / "loop");
    auto all = FileSystem::list(root, {.recursive = true});
    // "sub/loop" is listed once and not entered, although it counts as a directory because its
    // target is one.
    EXPECT_EQ(relativePaths(all), (std::vector<std::string>{"file.txt", "sub", "sub/inner.txt", "sub/loop"}));
    EXPECT_TRUE(all[3].isDirectory);
}

TEST_F(FileSystemTest, RemoveRecursiveDeletesATreeAndToleratesAbsence) {
    write("update2/config/floor1.xml", "<f/>");
    write("update2/updateDescription.xml", "<updates/>");
    write("update1/keep.xml", "<k/>");
    std::string error;
    EXPECT_TRUE(FileSystem::removeRecursive(root / "update2", &error)) << error;
    EXPECT_FALSE(fs::exists(root / "update2"));
    EXPECT_TRUE(fs::exists(root / "update1" / "keep.xml"));
    // The goal is that the tree is gone, so a missing one counts as success and deleting twice
    // does no harm.
    EXPECT_TRUE(FileSystem::removeRecursive(root / "update2", &error));  // nothing there: done already

    // An empty path, unlike a missing one, is refused with a reason.
    EXPECT_FALSE(FileSystem::removeRecursive(fs::path(), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileSystemTest, RemoveRecursiveDoesNotFollowLinksOutOfTheTree) {
    write("outside/precious.txt", "keep me");
    write("doomed/own.txt", "");
    // Following this link while deleting would wipe the folder outside; only the link itself may
    // go.
    fs::create_directory_symlink(root / "outside", root / "doomed" / "link");
    EXPECT_TRUE(FileSystem::removeRecursive(root / "doomed"));
    EXPECT_FALSE(fs::exists(root / "doomed"));
    EXPECT_TRUE(fs::exists(root / "outside" / "precious.txt"));
}

TEST(FileSystemResolveInside, ConfinesNamesToTheFolder) {
    const fs::path folder = "/data/storage/update1";
    struct Case {
        std::string name;
        const char* expected;  // nullptr: refused
    };
    // A ".." part is refused even where the result would stay inside, as in "a/../b". Names that
    // lead to the folder itself, such as "." or an empty one, are refused too. Backslashes and
    // colons are refused wherever they stand, which covers drive letters and stream names. The
    // last name is built with its length, 10, because the zero byte would otherwise end it after
    // "a".
    const std::vector<Case> cases = {
        {"floor1.xml", "/data/storage/update1/floor1.xml"},
        {"assets/config/floor1.xml", "/data/storage/update1/assets/config/floor1.xml"},
        {"./a.xml", "/data/storage/update1/a.xml"},
        {"a//b/./c.png", "/data/storage/update1/a/b/c.png"},
        {"dir/", "/data/storage/update1/dir"},
        {"level7 - Copy.xml", "/data/storage/update1/level7 - Copy.xml"},
        {"...xml", "/data/storage/update1/...xml"},  // points in a name are not a parent reference
        {"", nullptr},
        {".", nullptr},
        {"./", nullptr},
        {"/", nullptr},
        {"..", nullptr},
        {"../x", nullptr},
        {"a/..", nullptr},
        {"a/../b", nullptr},
        {"a/../../x", nullptr},
        {"/etc/x", nullptr},
        {"//server/share/x", nullptr},
        {"C:x", nullptr},
        {"C:/x", nullptr},
        {"c:\\x", nullptr},
        {"a\\..\\..\\x", nullptr},
        {"..\\x", nullptr},
        {"\\x", nullptr},
        {"file.xml:stream", nullptr},
        {std::string("a\0/../../x", 10), nullptr},
    };
    for (const auto& c : cases) {
        auto got = FileSystem::resolveInside(folder, c.name);
        if (c.expected == nullptr) {
            // The message is built only when the check fails, and then got does hold a value to
            // print.
            EXPECT_FALSE(got.has_value()) << "'" << c.name << "' gave " << got->string();
            // The yes-or-no check must agree with resolveInside on each name, since callers may
            // use either.
            EXPECT_FALSE(FileSystem::isSafeRelativeName(c.name)) << c.name;
        } else {
            ASSERT_TRUE(got.has_value()) << "'" << c.name << "' refused";
            EXPECT_EQ(got->string(), c.expected) << c.name;
            EXPECT_TRUE(FileSystem::isSafeRelativeName(c.name)) << c.name;
        }
    }
}

TEST_F(FileSystemTest, InStorageFolderJoinsOntoTheStorageFolder) {
    Files::setStorageFolder(root);
    // The files do not exist here: the name is joined without looking at the disk contents.
    EXPECT_EQ(FileSystem::inStorageFolder("update1/updateDescription.xml"), root / "update1" / "updateDescription.xml");
    // Names relative to the storage folder follow the same rule against parent references.
    EXPECT_FALSE(FileSystem::inStorageFolder("../settings.json").has_value());
}
