// The baked configuration: settings.xml and the files it lists in the compressed form, everything else
// as written.
#include <zlib.h>

#include "BakeSupport.hpp"

namespace {

using namespace bake_test;

struct Unpacked {
    bool compressed = false;  // the header says zlib and the stream decodes to its end
    std::string text;
};

// Reads the compressed form: byte 0 anything, byte 1 zero, then one whole zlib stream.
Unpacked unpack(const std::string& bytes) {
    Unpacked result;
    if (bytes.size() < 3 || bytes[1] != 0) return result;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return result;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + 2));
    stream.avail_in = static_cast<uInt>(bytes.size() - 2);
    char buffer[4096];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        result.text.append(buffer, sizeof buffer - stream.avail_out);
    }
    result.compressed = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    return result;
}

TEST_F(BakeOurContent, SettingsFileIsCompressedAndListsTheCompressedConfiguration) {
    const std::string source = readFile(kContent / "config/settings.xml");
    const std::string baked = readFile(out() / "assets/config/settings.xml");
    const Unpacked settings = unpack(baked);
    ASSERT_TRUE(settings.compressed);
    EXPECT_EQ(std::uint8_t(baked[0]), 0x51);
    EXPECT_EQ(settings.text, source);

    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(settings.text.c_str()));
    std::set<std::string> names;
    for (const auto& file : document.document_element().children("file"))
        names.insert(file.attribute("name").as_string());
    EXPECT_EQ(names,
              (std::set<std::string>{"gameConfig", "floor=1::7", "store", "inAppStore", "credits", "facebookConfig"}));
    // The sounds list is not among them: it is read as plain text.
    EXPECT_EQ(readFile(out() / "assets/config/sounds.xml"), readFile(kContent / "config/sounds.xml"));
}

TEST_F(BakeMadeUpContent, ListedNamesAndRangesAreCompressedAndEverythingElseIsCopied) {
    put("config/settings.xml",
        "<settings><file name=\"gameConfig\"/><file name=\"floor=2::3\"/><file name=\"store\"/>"
        "<file name=\"credits\"/><file name=\"missing\"/></settings>");
    struct Case {
        const char* path;
        bool compressed;
    };
    const std::vector<Case> cases = {
        {"gameConfig.xml", true},                                   // a listed name
        {"floor/floor1.xml", false},                                // below the range
        {"floor/floor2.xml", true},                                 // the range's first
        {"floor/floor3.xml", true},                                 // and last
        {"floor/floor4.xml", false},                                // above it
        {"floor/floor23.xml", false},                               // a name that merely starts like one of the range
        {"store/store.v2.xml", true},                               // the base name ends at the first point
        {"store/store-v2.xml", false},                              // '-' belongs to the base name
        {"gameConfigOld.xml", false},  {"credits.json", false},     // only XML files are read compressed
        {"level select.XML", false},   {"sub/settings.xml", true},  // the settings name is compressed wherever it lies
    };
    for (const Case& c : cases) put(std::string("config/") + c.path, std::string("<doc path=\"") + c.path + "\"/>\n");
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string source = readFile(content() / "config" / c.path);
        const std::string baked = readFile(out() / "assets/config" / c.path);
        const Unpacked unpacked = unpack(baked);
        EXPECT_EQ(unpacked.compressed, c.compressed);
        EXPECT_EQ(c.compressed ? unpacked.text : baked, source);
    }
    EXPECT_EQ(unpack(readFile(out() / "assets/config/settings.xml")).text, readFile(content() / "config/settings.xml"));
    EXPECT_FALSE(fs::exists(out() / "assets/config/missing.xml"));
}

TEST_F(BakeMadeUpContent, WithoutASettingsFileOnlyTheSettingsNameWouldBeCompressed) {
    put("config/gameConfig.xml", "<gameConfig/>");
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readFile(out() / "assets/config/gameConfig.xml"), "<gameConfig/>");
}

// A level node draws its title with the digit pictures 0-9 only: a floor file with any other title
// character is refused at bake, naming the level.
TEST_F(BakeMadeUpContent, FloorFilesWithTitlesOutsideTheNodeDigitsAreRefused) {
    const struct {
        const char* title;
        bool accepted;
    } cases[] = {{"12", true}, {"1a", false}, {"", false}};
    for (const auto& c : cases) {
        put("config/floor/floor1.xml", std::string("<floor><level id=\"012\" title=\"") + c.title + "\"/></floor>");
        const auto result = bake(content(), out());
        EXPECT_EQ(result.status == 0, c.accepted) << c.title << ": " << result.errors;
        if (!c.accepted) {
            EXPECT_NE(result.errors.find("\"012\""), std::string::npos) << result.errors;
        }
    }
}

}  // namespace
