// The web-service client's helpers: signatures, time stamps, service times, paths and the key lists.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/webservice/BaseEntity.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {
namespace {

// NetworkCallParams holds static state, so it is cleared both before and after each test;
// otherwise a salt or start time set by one test would change the signatures and times of the
// next. The runtime runs on a manual clock, which moves only when a test advances it.
struct NetworkManagerUtilTest : ::testing::Test {
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
    void SetUp() override { NetworkCallParams::clear(); }
    void TearDown() override { NetworkCallParams::clear(); }
};

TEST_F(NetworkManagerUtilTest, SignaturesAreTheMd5OfTheJoinedValuesAndTheSalt) {
    // The MD5 test vectors of RFC 1321.
    EXPECT_EQ(NetworkManagerUtil::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // No salt is set here, so the signed text is just the three values joined: "message digest".
    EXPECT_EQ(NetworkManagerUtil::createSignature({"message", " ", "digest"}), "f96b697d7cb7938d525a2f31aaf161d0");
    // The salt goes at the end: "mess" + "age dig" + "est" gives "message digest" again, hence the
    // same hash as above.
    NetworkCallParams::setData(NetworkCallParams::MD5_SIGN, "est");
    // None and the text "null" add nothing; numbers count by their decimal text.
    EXPECT_EQ(NetworkManagerUtil::createSignature({"mess", nullptr, "null", "age dig"}),
              "f96b697d7cb7938d525a2f31aaf161d0");
    NetworkCallParams::setData(NetworkCallParams::MD5_SIGN, std::nullopt);
    // 2.0 is joined as "2", not "2.0", and a salt set to nullopt adds nothing, which leaves "123".
    EXPECT_EQ(NetworkManagerUtil::createSignature({1, 2.0, "3"}), NetworkManagerUtil::md5Hex("123"));
}

TEST_F(NetworkManagerUtilTest, TheServerTimeIsAlwaysAWholeNumber) {
    NetworkCallParams::setData(NetworkCallParams::START_SERVER_TIME, "1700000000000");
    runtime.advance(250);
    // The start time plus the milliseconds passed on the runtime's clock: 1700000000000 + 250.
    EXPECT_EQ(NetworkManagerUtil::getServerTime(), "1700000000250");
    // Unset or unusable: the device's clock, never "NaN".
    for (std::optional<std::string> start : {std::optional<std::string>(), std::optional<std::string>("soon")}) {
        NetworkCallParams::setData(NetworkCallParams::START_SERVER_TIME, start);
        const std::string ts = NetworkManagerUtil::getServerTime();
        ASSERT_FALSE(ts.empty());
        EXPECT_EQ(ts.find_first_not_of("0123456789"), std::string::npos) << ts;
        // 1.6e12 ms falls in September 2020. The manual clock has advanced only 250 ms, so a value
        // this large has to come from the real clock.
        EXPECT_GT(std::stod(ts), 1.6e12);
    }
}

TEST_F(NetworkManagerUtilTest, ServiceTimesAddTheirOffsetInHoursAndMinutes) {
    const double ms = 1500000000000.0;
    // The offset is added with its sign, and the sign covers the minutes too: -0330 takes off
    // 10,800,000 + 1,800,000 ms and gives 1499987400000. Two digits are hours alone. Text without
    // a time yields nullopt, which stays distinct from a time of 0.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"/Date(1500000000000)/", ms},
        {"/Date(1500000000000+0300)/", ms + 3 * 3'600'000.0},
        {"/Date(1500000000000+0330)/", ms + 3 * 3'600'000.0 + 30 * 60'000.0},
        {"/Date(1500000000000-0330)/", ms - 3 * 3'600'000.0 - 30 * 60'000.0},
        {"/Date(1500000000000+03)/", ms + 3 * 3'600'000.0},
        {"/Date(1500000000000+9960)/", ms},  // not an offset: ignored
        {"no digits", std::nullopt},
        {"", std::nullopt},
    };
    // Exact comparison of doubles works because all these times are whole numbers far below 2^53.
    for (const auto& [text, expected] : cases) EXPECT_EQ(NetworkManagerUtil::msFromServerTime(text), expected) << text;
    EXPECT_EQ(BaseEntity::parseAsUnixData(""), std::nullopt);
    EXPECT_EQ(BaseEntity::parseAsUnixData("/Date(5)/"), 5.0);
}

TEST_F(NetworkManagerUtilTest, RelativePathsAreThoseWithoutHttpBeforeTheirScheme) {
    // What counts is "http" ahead of "://". In the ftp path it comes only after the scheme, so the
    // path is relative; "assets/http/a.xml" has no scheme, so "http" anywhere in it makes it not
    // relative.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://quorvale.org/a", false}, {"https://quorvale.org/a", false}, {"ftp://host/http/a", true},
        {"assets/config/a.xml", true},    {"assets/http/a.xml", false},
    };
    for (const auto& [path, relative] : cases) EXPECT_EQ(NetworkManagerUtil::isRelativePath(path), relative) << path;
}

TEST_F(NetworkManagerUtilTest, KeyListsGoToTextAndBack) {
    const nlohmann::json entries = nlohmann::json::array({
        {{"Key", "a"}, {"Quantity", 2}, {"SaleKey", "s"}},
        {{"Quantity", 5}},                // no key of its own: left out
        {{"Key", ""}, {"Quantity", 5}},   // an empty key is none
        {{"Key", "z"}, {"Quantity", 0}},  // nothing to count: left out
        {{"Id", "b"}, {"Quantity", 1}},
    });
    // "Id" serves as the key where "Key" is absent, and the sale key is written only if there is
    // one. Each record ends with a semicolon.
    const std::string text = NetworkManagerUtil::serializeKeyQuantitySaleKeyList(entries);
    EXPECT_EQ(text, "a,2,s;b,1;");
    // The way back is not an exact inverse: "b" went in under "Id" and returns under "Key".
    // Quantities come back as numbers here, but as text from the plain list below.
    EXPECT_EQ(NetworkManagerUtil::deserializeKeyQuantitySaleKeyList(text),
              nlohmann::json::parse(R"([{"Key":"a","Quantity":2,"SaleKey":"s"},{"Key":"b","Quantity":1}])"));

    // The plain list keeps an empty key and does not look at the quantity.
    EXPECT_EQ(NetworkManagerUtil::serializeKeyAndQuantityList(entries), "a,2;,5;z,0;b,1;");
    // The empty record between the two semicolons is skipped, and the last record needs no
    // semicolon after it.
    EXPECT_EQ(NetworkManagerUtil::deserializeKeyAndQuantityList("a,2;;b,1"),
              nlohmann::json::parse(R"([{"Key":"a","Quantity":"2"},{"Key":"b","Quantity":"1"}])"));
}

TEST_F(NetworkManagerUtilTest, ResultDataIsWrappedInAnEnvelope) {
    // A bare value is put in an object under "Value", while null stays null. An object's
    // error_code and error_message are copied up into the envelope and also remain in Result.
    const std::vector<std::pair<nlohmann::json, std::string>> cases = {
        {5, R"({"ErrorCode":0,"ErrorMessage":"OK","Result":{"Value":5}})"},
        {nullptr, R"({"ErrorCode":0,"ErrorMessage":"OK","Result":null})"},
        {{{"error_code", 7}, {"error_message", "no"}},
         R"({"ErrorCode":7,"ErrorMessage":"no","Result":{"error_code":7,"error_message":"no"}})"},
    };
    for (const auto& [data, envelope] : cases) {
        // Both sides are parsed first, so the order of keys and the spacing of the text do not
        // matter.
        EXPECT_EQ(nlohmann::json::parse(NetworkManagerUtil::createResultData(data)), nlohmann::json::parse(envelope));
    }
}

}  // namespace
}  // namespace quorvale
