// The web-service calls against a loopback server: what a call sends, how every kind of answer ends it
// (exactly once, a failure as a failure), the answer's signature, and the account linking.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "online/webservice/AbstractPlatformNetworkCall.hpp"
#include "online/webservice/GetAuthTokenNetworkCall.hpp"
#include "online/webservice/LeaderboardKivPlatform.hpp"
#include "online/webservice/NetworkCallParams.hpp"
#include "online/webservice/NetworkCallTypes.hpp"
#include "online/webservice/NetworkManagerEvent.hpp"
#include "online/webservice/NetworkManagerUtil.hpp"
#include "online/webservice/PlatformCallResult.hpp"
#include "online/webservice/RegisterUserNetworkCall.hpp"
#include "platform/net/LoopbackServer.hpp"
#include "support/MemoryLocalStorage.hpp"
#include "support/ReplyServer.hpp"

namespace quorvale {
namespace {

using test::ReplyServer;
using Reply = ReplyServer::Reply;

// The path is the service address's "/svc/", then the ZEMBRA_KEY, then the call's own method path.
const std::string kTokenPath = "/svc/quorvale/User/GetToken";
const std::string kStart = "1700000000000";

// A call kind whose answers are verified: its Result is signed.
class SignedCall : public AbstractPlatformNetworkCall {
public:
    explicit SignedCall(Callback callback) : AbstractPlatformNetworkCall("Test/Signed", {}, std::move(callback)) {}

protected:
    // These values come first in the text the signature is made of, followed by the envelope's ts
    // and the salt: Result "v" at 1700000000123 is signed as "v1700000000123salt".
    std::vector<nlohmann::json> signatureKeys(const nlohmann::json& result) const override { return {result}; }
};

// Every report of one call, in order.
struct Ending {
    std::vector<std::string> events;
    std::vector<std::shared_ptr<PlatformCallResult>> callbacks;
    std::vector<int> completeIds;

    // The returned function holds a pointer to this Ending, so the Ending must stay in place for
    // as long as the call may still report.
    INetworkCall::Callback callback() {
        return [this](const std::shared_ptr<PlatformCallResult>& result) { callbacks.push_back(result); };
    }
    // Each listener dereferences its payload unchecked, so it relies on the event carrying exactly
    // the data type named for it; dataAs gives null for another type.
    void watch(INetworkCall& call) {
        call.addEventListener(NetworkManagerEvent::NETWORK_ERROR, this, [this](platform::Event& e) {
            events.push_back("networkError " + std::to_string(e.dataAs<NetworkErrorData>()->errorCode));
        });
        call.addEventListener(NetworkManagerEvent::CONNECTION_LOST, this, [this](platform::Event& e) {
            events.push_back("connectionLost " + std::to_string(e.dataAs<ConnectionLostData>()->errorCode));
        });
        call.addEventListener(NetworkManagerEvent::CALL_COMPLETE, this, [this](platform::Event& e) {
            events.push_back("callComplete");
            completeIds = e.dataAs<CallCompleteData>()->id;
        });
    }
    // at() throws if no callback has come, so a call that never ended fails the test instead of
    // reading past the vector.
    const PlatformCallResult& result() const { return *callbacks.at(0); }
};

// savedOptions is copied when the fixture is built, before a test can touch the shared HTTP
// options, and TearDown puts it back. Without that, a shortened timeout would carry over into
// later tests.
struct PlatformCallTest : ::testing::Test {
    ReplyServer server;
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
    platform::HttpOptions savedOptions = AbstractPlatformNetworkCall::httpOptions();

    void SetUp() override {
        NetworkCallParams::clear();
        NetworkCallParams::setData(NetworkCallParams::ZEMBRA_COMMON_SERVICE, server.url("/svc/"));
        NetworkCallParams::setData(NetworkCallParams::ZEMBRA_KEY, "quorvale");
        NetworkCallParams::setData(NetworkCallParams::MD5_SIGN, "salt");
        NetworkCallParams::setData(NetworkCallParams::AUTHORIZATION_KEY, "stand_alone_app");
        NetworkCallParams::setData(NetworkCallParams::START_SERVER_TIME, kStart);
    }
    void TearDown() override {
        AbstractPlatformNetworkCall::httpOptions() = savedOptions;
        NetworkCallParams::clear();
    }
    // Sends the call and steps the loop until it has ended, then a little longer.
    void run(const std::shared_ptr<INetworkCall>& call, Ending& ending) {
        // The listeners go on before execute(), because a call can end inside execute() itself, as
        // the base call does in ParametersIdsAndHash.
        ending.watch(*call);
        call->execute();
        // A failed assertion here leaves only run(), not the test that called it, so the tests
        // still check the callbacks themselves.
        ASSERT_TRUE(test::spinUntil(runtime, [&] { return !ending.callbacks.empty(); }));
        // The extra stepping gives a wrong second report the chance to arrive; the checks for
        // exactly one callback depend on it.
        test::spinFor(runtime);
    }
};

TEST_F(PlatformCallTest, AGoodAnswerCompletesWithItsEnvelope) {
    const std::string answer = R"({"GetTokenResult":{"ErrorCode":0,"ErrorMessage":"OK","Result":"token-1"}})";
    server.set(kTokenPath, {200, answer});
    Ending ending;
    auto call = std::make_shared<GetAuthTokenNetworkCall>("quorvale", "player-1", ending.callback());
    // The time stamp is fixed when the call is built. It is read back from the call so that the
    // expected signature below uses the same text.
    const std::string ts = call->getParamValue("ts").get<std::string>();
    EXPECT_EQ(ts, kStart);
    // The method path comes first, then the values in the order they were given. The signature
    // covers the login, the time stamp and the salt, but neither the zembraKey nor the
    // authorizationKey.
    EXPECT_EQ(call->paramList(),
              (std::vector<nlohmann::json>{"User/GetToken", "quorvale", "player-1", "stand_alone_app", ts,
                                           NetworkManagerUtil::md5Hex("player-1" + ts + "salt")}));
    const int id = call->uniqueId();
    run(call, ending);

    EXPECT_EQ(ending.events, std::vector<std::string>{"callComplete"});
    // The event carries a list of ids; a call sent by itself reports only its own.
    EXPECT_EQ(ending.completeIds, std::vector<int>{id});
    ASSERT_EQ(ending.callbacks.size(), 1u);
    EXPECT_TRUE(ending.result().succeeded());
    EXPECT_EQ(ending.result().Result, "token-1");
    EXPECT_EQ(ending.result().ErrorMessage, "OK");
    // The count is of the whole answer body, envelope included, not of the Result alone.
    EXPECT_EQ(call->bytesTotal(), static_cast<int>(answer.size()));

    const auto sent = server.request(kTokenPath);
    EXPECT_EQ(sent.contentType, "application/json");
    // The body holds the same values as paramList(), now under their names and without the method
    // path, which is in the URL.
    EXPECT_EQ(nlohmann::json::parse(sent.body),
              (nlohmann::json{{"zembraKey", "quorvale"},
                              {"login", "player-1"},
                              {"authorizationKey", "stand_alone_app"},
                              {"ts", ts},
                              {"sign", NetworkManagerUtil::md5Hex("player-1" + ts + "salt")}}));
}

TEST_F(PlatformCallTest, EveryFailureEndsTheCallOnceAsAFailure) {
    // Gives an address whose port refuses connections, for the "refused" case below.
    test::ClosedPort closed;
    struct Case {
        const char* name;
        Reply reply;
        std::function<void()> setUp;
        std::vector<std::string> events;
        int code;
    };
    // Transport trouble is reported as networkError, a bad HTTP status or a lost session as
    // connectionLost, and an answer that cannot be used only as callComplete with code 1005. The
    // HTTP 500 case carries a good envelope on purpose: the status decides before the body does.
    // Two envelopes in one answer count as unusable, since exactly one is expected.
    const std::vector<Case> cases = {
        {"HTTP 500", {500, R"({"R":{"ErrorCode":0,"Result":1}})"}, {}, {"connectionLost 1003", "callComplete"}, 1003},
        {"empty body", {200, ""}, {}, {"callComplete"}, 1005},
        {"not JSON", {200, "<html>busy</html>"}, {}, {"callComplete"}, 1005},
        {"two envelopes",
         {200, R"({"a":{"ErrorCode":0,"Result":1},"b":{"ErrorCode":0,"Result":2}})"},
         {},
         {"callComplete"},
         1005},
        {"no envelope", {200, R"({"GetTokenResult":"token"})"}, {}, {"callComplete"}, 1005},
        {"lost session",
         {200, R"({"R":{"ErrorCode":101,"ErrorMessage":"no session"}})"},
         {},
         {"connectionLost 101", "callComplete"},
         101},
        {"slow server",
         {200, "", true},
         [] { AbstractPlatformNetworkCall::httpOptions().totalTimeoutMs = test::kWaitedTimeoutMs; },
         {"networkError 1001", "callComplete"},
         1001},
        {"refused",
         {},
         [&] { NetworkCallParams::setData(NetworkCallParams::ZEMBRA_COMMON_SERVICE, closed.url("/svc/")); },
         {"networkError 1004", "callComplete"},
         1004},
        {"no service address",
         {},
         [] { NetworkCallParams::setData(NetworkCallParams::ZEMBRA_COMMON_SERVICE, std::nullopt); },
         {"networkError 99999", "callComplete"},
         99999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework runs SetUp once per test, not once per case, so each case calls it again:
        // the previous case ended with TearDown, which cleared the parameters.
        SetUp();
        server.set(kTokenPath, c.reply);
        // This has to follow SetUp, which would otherwise overwrite the case's own address. Most
        // cases leave the function empty, and calling an empty std::function throws.
        if (c.setUp) c.setUp();
        Ending ending;
        run(std::make_shared<GetAuthTokenNetworkCall>("quorvale", "player-1", ending.callback()), ending);
        EXPECT_EQ(ending.events, c.events);
        ASSERT_EQ(ending.callbacks.size(), 1u);
        EXPECT_FALSE(ending.result().succeeded());
        EXPECT_EQ(ending.result().ErrorCode, c.code);
        // Restores the timeout that the slow server case shortens, so that the cases after it run
        // with the normal one.
        TearDown();
    }
}

TEST_F(PlatformCallTest, ASignedResultNeedsItsSignatureAndTimeStamp) {
    // Result, ts and salt joined; the number counts by its decimal text.
    const std::string good = NetworkManagerUtil::md5Hex("v1700000000123salt");
    struct Case {
        std::string envelope;
        int code;
    };
    // The signature is good for "v" at 1700000000123 only. Changing either the Result or the ts
    // gives 501, and so does a missing sign or a ts of 0.
    const std::vector<Case> cases = {
        {R"({"ErrorCode":0,"Result":"v","ts":1700000000123,"sign":")" + good + R"("})", 0},
        {R"({"ErrorCode":0,"Result":"w","ts":1700000000123,"sign":")" + good + R"("})", 501},  // forged Result
        {R"({"ErrorCode":0,"Result":"v","ts":1700000000124,"sign":")" + good + R"("})", 501},  // another time
        {R"({"ErrorCode":0,"Result":"v","ts":1700000000123})", 501},
        {R"({"ErrorCode":0,"Result":"v","ts":0,"sign":")" + good + R"("})", 501},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.envelope);
        // The name around the envelope is free: other tests answer with plain "R" and succeed just
        // as well.
        server.set("/svc/quorvale/Test/Signed", {200, R"({"SignedResult":)" + c.envelope + "}"});
        Ending ending;
        run(std::make_shared<SignedCall>(ending.callback()), ending);
        EXPECT_EQ(ending.result().ErrorCode, c.code);
    }
}

TEST_F(PlatformCallTest, DestroyCancelsTheRequestUnderWay) {
    // The third field makes the server hold its answer back, so the request is still open when the
    // call is destroyed.
    server.set(kTokenPath, {200, "", true});
    Ending ending;
    auto call = std::make_shared<GetAuthTokenNetworkCall>("quorvale", "player-1", ending.callback());
    ending.watch(*call);
    call->execute();
    // Waiting for the hit makes sure the request has really gone out; destroying the call earlier
    // would only test one that was never sent.
    ASSERT_TRUE(test::spinUntil(runtime, [&] { return server.hits(kTokenPath) == 1; }));
    call->destroy();
    call.reset();
    // Steps the loop after the call is gone, so that any late report would show up. Destroying is
    // silent: unlike a failure, it gives neither callComplete nor a callback.
    test::spinFor(runtime);
    EXPECT_TRUE(ending.events.empty());
    EXPECT_TRUE(ending.callbacks.empty());
}

TEST_F(PlatformCallTest, ABatchAnswerGivesOneEnvelopePerMethod) {
    server.set("/svc/quorvale/Misc/BatchExecute",
               {200, R"({"BatchExecuteResult":{"ErrorCode":0,"Result":[{"MethodResult":{"ErrorCode":0,"Result":1}},
                        {"MethodResult":{"ErrorCode":352}},{"Other":1}]}})"});
    Ending ending;
    run(std::make_shared<AbstractPlatformNetworkCall>(NetworkCallTypes::BATCH_CALL, AbstractNetworkCall::Params{},
                                                      ending.callback()),
        ending);
    // The raw pointer stays valid because ending.callbacks still shares ownership of the result.
    const auto* batch = dynamic_cast<const BatchCallResult*>(ending.callbacks.at(0).get());
    ASSERT_NE(batch, nullptr);
    std::vector<int> codes;
    for (const auto& result : batch->results) codes.push_back(result->ErrorCode);
    // An entry without an envelope becomes a 1005 failure in its own place instead of being
    // dropped, so results keep the order of the methods. The batch as a whole can arrive while
    // single methods in it have failed, so each code has to be looked at.
    EXPECT_EQ(codes, (std::vector<int>{0, 352, 1005}));
}

TEST_F(PlatformCallTest, ParametersIdsAndHash) {
    AbstractNetworkCall base("Misc/Ping", {{"a", 1}, {"b", "x"}, {"a", 2}});
    RegisterUserNetworkCall registration("quorvale", "rs-text");
    GetAuthTokenNetworkCall token("quorvale", "p");
    // Ids are handed out one by one across all kinds of call. The check holds only while these
    // three are built in this order with no other call in between.
    EXPECT_EQ(registration.uniqueId(), base.uniqueId() + 1);
    EXPECT_EQ(token.uniqueId(), base.uniqueId() + 2);

    EXPECT_EQ(base.getParamValue("a"), 2);  // a name given twice keeps its later value
    // The hash takes every given value in order, so both values of "a" are in it although a lookup
    // by name finds only the later one.
    EXPECT_EQ(base.hash(), "Misc/Ping,1,x,2");
    base.setParamValue("b", nullptr);
    base.setParamValue("c", true);
    // Setting null takes "b" out and an unknown name is added at the end, while both values of "a"
    // stay: 1, 2, true.
    EXPECT_EQ(base.paramList(), (std::vector<nlohmann::json>{"Misc/Ping", 1, 2, true}));
    // Parameters changed after the first hash() no longer count in it, so they have to be final
    // before it is asked for.
    EXPECT_EQ(base.hash(), "Misc/Ping,1,x,2");  // made once
    EXPECT_EQ(base.batchMethodName(), "MiscPing");

    // This base sends nothing: it stops at once, as a failure.
    Ending ending;
    base.setCallback(ending.callback());
    ending.watch(base);
    // The loop is not stepped here: the events and the callback arrive before execute() returns.
    base.execute();
    EXPECT_EQ(ending.events, std::vector<std::string>{"callComplete"});
    EXPECT_EQ(ending.result().ErrorCode, NetworkErrorCodes::CALL_STOPPED);

    // A removed parameter is not sent.
    server.set(kTokenPath, {200, R"({"R":{"ErrorCode":0,"Result":"t"}})"});
    Ending sent;
    auto call = std::make_shared<GetAuthTokenNetworkCall>("quorvale", "p", sent.callback());
    call->setParamValue("authorizationKey", nullptr);
    run(call, sent);
    EXPECT_FALSE(nlohmann::json::parse(server.request(kTokenPath).body).contains("authorizationKey"));
}

// Adds what the platform class takes from outside, a local storage and the service's environment
// variables, on top of the loopback server.
struct AccountLinkingTest : PlatformCallTest {
    testing::MemoryLocalStorage storage;
    std::string base;
    void SetUp() override {
        PlatformCallTest::SetUp();
        CommonManager::instance().setLocalStorage(&storage);
        // The address is the bare server. The platform's calls then go under its own SERVICE_PATH,
        // not under the "/svc/" of the base fixture, which is why base is built from that
        // constant.
        setenv("QUORVALE_WEB_SERVICE_ADDRESS", server.url("").c_str(), 1);
        setenv("QUORVALE_WEB_SERVICE_SALT", "salt", 1);
        base = "/" + LeaderboardKivPlatform::SERVICE_PATH + "quorvale/";
    }
    void TearDown() override {
        // The environment belongs to the whole process, so a value left behind would point later
        // tests at a server that is gone.
        unsetenv("QUORVALE_WEB_SERVICE_ADDRESS");
        unsetenv("QUORVALE_WEB_SERVICE_SALT");
        // CommonManager outlives the test and holds a plain pointer to the storage member, so it
        // must let go before the fixture is destroyed.
        CommonManager::instance().setLocalStorage(nullptr);
        PlatformCallTest::TearDown();
    }
};

TEST_F(AccountLinkingTest, TheUserIdIsKeptUnderAKeyThatCannotMeetTheGamesOwn) {
    storage.values["inventory"] = "<inventory/>";
    // The three answers feed one another: registering yields the user id "777", the id is the
    // login for the token, and the token "tok" goes into the connect request.
    server.set(base + "User/Register", {200, R"({"RegisterResult":{"ErrorCode":0,"Result":"777"}})"});
    server.set(base + "User/GetToken", {200, R"({"GetTokenResult":{"ErrorCode":0,"Result":"tok"}})"});
    server.set(base + "User/ConnectAccounts", {200, R"({"ConnectAccountsResult":{"ErrorCode":0,"Result":true}})"});
    LeaderboardKivPlatform platform;
    EXPECT_EQ(NetworkCallParams::getData(NetworkCallParams::MD5_SIGN), "salt");
    EXPECT_EQ(NetworkCallParams::getData(NetworkCallParams::AUTHORIZATION_KEY), "stand_alone_app");
    EXPECT_FALSE(platform.isSignedIn());
    platform.initialize("inventory");  // a login text equal to one of the game's keys

    std::vector<bool> outcomes;
    platform.linkAccounts("rs-text", [&](bool linked) { outcomes.push_back(linked); });
    ASSERT_TRUE(test::spinUntil(runtime, [&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    // The game's own value is untouched although the login text equals its key, because the user
    // id is stored with the prefix "kivPlatformUser/".
    EXPECT_EQ(storage.values["inventory"].textForm(), "<inventory/>");
    EXPECT_EQ(storage.values["kivPlatformUser/inventory"].textForm(), "777");
    EXPECT_EQ(nlohmann::json::parse(server.request(base + "User/GetToken").body)["login"], "777");
    // Connecting sends the login text given to initialize(), not the user id, and uses "fb" as its
    // authorization key in place of the shared "stand_alone_app".
    const auto connect = nlohmann::json::parse(server.request(base + "User/ConnectAccounts").body);
    EXPECT_EQ(connect["userToken"], "tok");
    EXPECT_EQ(connect["login"], "inventory");
    EXPECT_EQ(connect["authorizationKey"], "fb");
}

TEST_F(AccountLinkingTest, AFailedStepEndsTheLinking) {
    // The HTTP status is fine here; the non-zero ErrorCode inside the envelope is what makes the
    // step fail.
    server.set(base + "User/Register", {200, R"({"RegisterResult":{"ErrorCode":200,"ErrorMessage":"wrong key"}})"});
    LeaderboardKivPlatform platform;
    platform.initialize("player");
    std::vector<bool> outcomes;
    platform.linkAccounts("rs-text", [&](bool linked) { outcomes.push_back(linked); });
    ASSERT_TRUE(test::spinUntil(runtime, [&] { return !outcomes.empty(); }));
    // Gives a wrongly continued linking time to show itself. After the failed registration no
    // token is asked for, no user id is stored, and the outcome is reported once.
    test::spinFor(runtime);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(server.hits(base + "User/GetToken"), 0);
    EXPECT_TRUE(storage.values.empty());
}

}  // namespace
}  // namespace quorvale
