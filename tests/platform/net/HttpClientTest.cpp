/*
 * Runs HttpClient against a real HTTP server on the loopback interface and checks what each
 * request reports, in which order and on which thread. A test starts requests, attaches callbacks
 * to the returned handles, and then steps the runtime with spinUntil until the awaited reports are
 * in. Reports are delivered while the loop turns, which is why callbacks can still be attached
 * after the request was started. Where silence matters, spinFor turns the loop a little longer
 * before the counts are checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/HttpClient.hpp"
#include "platform/net/LoopbackServer.hpp"

using namespace quorvale::platform;
using namespace std::chrono_literals;
using quorvale::test::ClosedPort;
using quorvale::test::LoopbackServer;
using quorvale::test::spinFor;
using quorvale::test::spinUntil;

namespace {

// Records every report of one request, in order, and where it was delivered.
struct Recorder {
    std::vector<std::string> order;
    std::vector<HttpProgress> progress;
    std::optional<HttpResponse> response;
    std::optional<HttpError> error;
    // Counted by the event listeners, apart from the callbacks, so that a test can compare the two
    // ways of reporting.
    int eventsSeen = 0;
    bool offLoopThread = false;
    // The thread that creates the recorder. The tests step the runtime on that same thread, so a
    // callback on another one did not come from the loop.
    std::thread::id loopThread = std::this_thread::get_id();

    // The callbacks capture this recorder's address, so it must not move, and must outlive the
    // reports of the request.
    void attach(HttpRequest& request) {
        request.onProgress = [this](const HttpProgress& p) {
            check();
            order.push_back("progress");
            progress.push_back(p);
        };
        request.onComplete = [this](const HttpResponse& r) {
            check();
            order.push_back("complete");
            response = r;
        };
        request.onError = [this](const HttpError& e) {
            check();
            order.push_back("error");
            error = e;
        };
        for (const auto* type : {&HttpRequest::PROGRESS, &HttpRequest::COMPLETE, &HttpRequest::IO_ERROR})
            request.addEventListener(*type, this, [this](Event&) { ++eventsSeen; });
    }
    void check() {
        if (std::this_thread::get_id() != loopThread) offLoopThread = true;
    }
    // Progress does not count as an end; only a response or an error does.
    bool ended() const { return response.has_value() || error.has_value(); }
    std::size_t reports() const { return order.size(); }
};

// Members are destroyed in reverse order: the client goes first, while the runtime it was built on
// and the server still exist.
struct HttpClientTest : ::testing::Test {
    LoopbackServer server;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    HttpClient client{runtime};

    // Attaches the recorder after get has returned. That loses nothing only as long as get itself
    // reports nothing, which the first test checks.
    std::shared_ptr<HttpRequest> fetch(Recorder& rec, const std::string& url, HttpOptions options = {}) {
        auto request = client.get(url, options);
        rec.attach(*request);
        return request;
    }
};

}  // namespace

TEST_F(HttpClientTest, TextArrivesOnTheLoopThreadAndNeverInsideGet) {
    Recorder rec;
    auto request = fetch(rec, server.url("/text"));
    EXPECT_EQ(rec.reports(), 0u);
    EXPECT_TRUE(request->isRunning());
    ASSERT_TRUE(spinUntil(runtime, [&] { return rec.ended(); }));
    ASSERT_TRUE(rec.response.has_value()) << rec.error->message;
    EXPECT_EQ(rec.response->status, 200);
    EXPECT_EQ(rec.response->body, "hello over the loop");
    EXPECT_EQ(rec.response->contentType, "text/plain");
    EXPECT_EQ(rec.order.back(), "complete");
    EXPECT_EQ(request->state(), HttpRequest::State::Completed);
    EXPECT_FALSE(rec.offLoopThread);
    EXPECT_EQ(static_cast<std::size_t>(rec.eventsSeen), rec.reports());  // every report is also an event

    // The loop runs on after the end, so a second completion would show up in the count.
    spinFor(runtime);
    EXPECT_EQ(std::count(rec.order.begin(), rec.order.end(), "complete"), 1);
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_FALSE(runtime.hasEventListener(Runtime::ENTER_FRAME));  // idle clients cost the loop nothing
}

TEST_F(HttpClientTest, BytesArriveWholeWithRisingProgressBeforeCompletion) {
    const std::string expected = quorvale::test::patternBytes();
    Recorder rec;
    fetch(rec, server.url("/bytes"));
    ASSERT_TRUE(spinUntil(runtime, [&] { return rec.ended(); }));
    ASSERT_TRUE(rec.response.has_value()) << rec.error->message;
    EXPECT_EQ(rec.response->body.size(), expected.size());
    EXPECT_TRUE(rec.response->body == expected);

    ASSERT_FALSE(rec.progress.empty());
    // Strictly rising: a report that repeats the previous byte count fails too.
    for (std::size_t i = 1; i < rec.progress.size(); ++i)
        EXPECT_GT(rec.progress[i].bytesLoaded, rec.progress[i - 1].bytesLoaded);
    EXPECT_EQ(rec.progress.back().bytesLoaded, expected.size());
    // The total is known here because the server announces the length of /bytes.
    EXPECT_EQ(rec.progress.back().bytesTotal, expected.size());
    EXPECT_DOUBLE_EQ(rec.progress.back().ratio(), 1.0);
    EXPECT_EQ(rec.order.back(), "complete");
    EXPECT_EQ(std::count(rec.order.begin(), rec.order.end(), "complete"), 1);
}

TEST_F(HttpClientTest, EveryFailureEndsInOneErrorOfItsKind) {
    ClosedPort closed;
    HttpOptions small;
    // 10 KiB against the 100 KiB that /big and /big-chunked send. The first can be refused by its
    // announced length, the second only by counting what arrives.
    small.maxBodyBytes = 10 * 1024;
    HttpOptions quick;
    quick.totalTimeoutMs = quorvale::test::kWaitedTimeoutMs;
    struct Case {
        const char* what;
        std::string url;
        HttpOptions options;
        HttpErrorKind kind;
        // 0 means that the status is not checked for this case.
        int status;
    };
    const std::vector<Case> cases = {
        {"missing file", server.url("/missing"), {}, HttpErrorKind::Status, 404},
        {"refused connection", closed.url("/text"), {}, HttpErrorKind::Connect, 0},
        {"file scheme", "file:///etc/passwd", {}, HttpErrorKind::InvalidAddress, 0},
        {"ftp scheme",
         "ftp://127.0.0.1:" + std::to_string(server.port()) + "/text",
         {},
         HttpErrorKind::InvalidAddress,
         0},
        {"not an address", "not an address at all", {}, HttpErrorKind::InvalidAddress, 0},
        {"announced body over the limit", server.url("/big"), small, HttpErrorKind::TooLarge, 0},
        {"chunked body over the limit", server.url("/big-chunked"), small, HttpErrorKind::TooLarge, 0},
        {"server never answers", server.url("/hang"), quick, HttpErrorKind::Timeout, 0},
        {"redirect to a file", server.url("/redirect-file"), {}, HttpErrorKind::InvalidAddress, 0},
        {"endless redirects", server.url("/loop"), {}, HttpErrorKind::Transfer, 0},
    };
    // All at once: the client runs them side by side.
    std::vector<Recorder> recs(cases.size());
    std::vector<std::shared_ptr<HttpRequest>> requests;
    // attach stores each recorder's address, so recs already has its full size here and must not
    // grow afterwards.
    for (std::size_t i = 0; i < cases.size(); ++i) requests.push_back(fetch(recs[i], cases[i].url, cases[i].options));
    // This includes addresses that can be refused without any network traffic: their errors must
    // wait for the loop as well.
    for (const auto& r : recs) EXPECT_EQ(r.reports(), 0u);

    ASSERT_TRUE(spinUntil(
        runtime, [&] { return std::all_of(recs.begin(), recs.end(), [](const Recorder& r) { return r.ended(); }); }));
    spinFor(runtime);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        const auto& r = recs[i];
        // ended() held for each recorder, so one without an error has a response whose status can
        // be printed.
        ASSERT_TRUE(r.error.has_value()) << c.what << " completed with status " << r.response->status;
        EXPECT_FALSE(r.response.has_value()) << c.what;
        EXPECT_EQ(r.error->kind, c.kind) << c.what << ": " << r.error->message;
        if (c.status != 0) {
            EXPECT_EQ(r.error->status, c.status) << c.what;
        }
        EXPECT_FALSE(r.error->message.empty()) << c.what;
        // The message must not give away the address that was contacted.
        EXPECT_EQ(r.error->message.find("127.0.0.1"), std::string::npos) << c.what << ": " << r.error->message;
        EXPECT_EQ(r.order.back(), "error") << c.what;
        EXPECT_EQ(std::count(r.order.begin(), r.order.end(), "error"), 1) << c.what;
        EXPECT_EQ(requests[i]->state(), HttpRequest::State::Failed) << c.what;
    }
    // Indices 5 and 6 are the two cases over the body limit, so they have to follow any reordering
    // of the table. No progress at all counts as 0 bytes; otherwise the last count may be 10240 at
    // most.
    EXPECT_LE(recs[5].progress.empty() ? 0 : recs[5].progress.back().bytesLoaded, small.maxBodyBytes);
    EXPECT_LE(recs[6].progress.empty() ? 0 : recs[6].progress.back().bytesLoaded, small.maxBodyBytes);
}

TEST_F(HttpClientTest, AnswersOtherThan2xxCompleteWhenAskedAndRedirectsAreFollowed) {
    HttpOptions any;
    any.acceptAnyStatus = true;
    Recorder missing, redirected, headOnly, notFollowed;
    fetch(missing, server.url("/missing"), any);
    fetch(redirected, server.url("/redirect"));
    // The returned handle is dropped at once, so the answer can only arrive if the request is kept
    // alive elsewhere. Only onComplete is set: a failure would show as spinUntil running out of
    // time.
    client.head(server.url("/bytes"))->onComplete = [&](const HttpResponse& r) { headOnly.response = r; };
    // Copied from any because the 302 itself becomes the final answer when no redirect is
    // followed, and it is not a 2xx status.
    HttpOptions noRedirects = any;
    noRedirects.maxRedirects = 0;
    fetch(notFollowed, server.url("/redirect"), noRedirects);

    ASSERT_TRUE(spinUntil(
        runtime, [&] { return missing.ended() && redirected.ended() && headOnly.ended() && notFollowed.ended(); }));
    ASSERT_TRUE(missing.response.has_value());
    EXPECT_EQ(missing.response->status, 404);
    ASSERT_TRUE(redirected.response.has_value()) << redirected.error->message;
    EXPECT_EQ(redirected.response->body, "hello over the loop");
    ASSERT_TRUE(headOnly.response.has_value());
    EXPECT_EQ(headOnly.response->status, 200);
    EXPECT_TRUE(headOnly.response->body.empty());
    ASSERT_TRUE(notFollowed.response.has_value());
    EXPECT_EQ(notFollowed.response->status, 302);
}

TEST_F(HttpClientTest, CancelledRequestsReportNothing) {
    Recorder beforeAnyTurn, whileHanging, fromProgress, refused;
    // Cancelled before the loop has turned even once.
    fetch(beforeAnyTurn, server.url("/bytes"))->cancel();
    auto hanging = fetch(whileHanging, server.url("/hang"));
    auto chunked = fetch(fromProgress, server.url("/big-chunked"));
    // Replaces the callback set by the recorder, while its event listeners stay in place. Both add
    // to eventsSeen, so a count of 1 at the end proves that cancelling here also held back the
    // progress event that would have followed.
    chunked->onProgress = [&](const HttpProgress&) {
        ++fromProgress.eventsSeen;
        chunked->cancel();
    };
    // The address is refused, but its error is still waiting for the loop when cancel is called,
    // and must be dropped.
    fetch(refused, "file:///etc/passwd")->cancel();

    // /hang and /big-chunked are the two requests still alive. Waiting for both to reach the
    // server means that hanging is cancelled in mid-transfer.
    ASSERT_TRUE(spinUntil(runtime, [&] { return server.requests() >= 2 && fromProgress.eventsSeen > 0; }));
    hanging->cancel();
    EXPECT_EQ(hanging->state(), HttpRequest::State::Cancelled);
    hanging->cancel();  // twice is harmless
    spinFor(runtime);

    EXPECT_EQ(beforeAnyTurn.reports(), 0u);
    EXPECT_EQ(whileHanging.reports(), 0u);
    EXPECT_EQ(refused.reports(), 0u);
    EXPECT_FALSE(fromProgress.ended());
    EXPECT_EQ(fromProgress.eventsSeen, 1);  // the callback that cancelled, then no event and nothing more
    EXPECT_EQ(chunked->state(), HttpRequest::State::Cancelled);
    EXPECT_EQ(client.activeCount(), 0u);
    EXPECT_FALSE(runtime.hasEventListener(Runtime::ENTER_FRAME));
}

TEST_F(HttpClientTest, AReportMayStartTheNextTransfer) {
    // The way the start-up update chains its version file and its archive.
    Recorder second;
    // Declared outside the callback so that the handle outlives it.
    std::shared_ptr<HttpRequest> next;
    auto first = client.get(server.url("/text"));
    // Runs inside a loop turn. Attaching after get works here too only if get reports nothing when
    // called from within a report.
    first->onComplete = [&](const HttpResponse&) {
        next = client.get(server.url("/bytes"));
        second.attach(*next);
    };
    ASSERT_TRUE(spinUntil(runtime, [&] { return second.ended(); }));
    ASSERT_TRUE(second.response.has_value()) << second.error->message;
    EXPECT_EQ(second.response->body.size(), quorvale::test::patternBytes().size());
}

TEST(HttpClient, DestroyingTheClientEndsItsTransfersSilently) {
    LoopbackServer server;
    // Built by hand instead of using the fixture, because here the client has to die before the
    // runtime and the request handle.
    Runtime runtime{std::make_shared<ManualClock>()};
    Recorder rec;
    std::shared_ptr<HttpRequest> request;
    {
        HttpClient client{runtime};
        request = client.get(server.url("/hang"));
        rec.attach(*request);
        // Makes sure that the transfer has reached the server, so the client is destroyed with
        // work under way.
        ASSERT_TRUE(spinUntil(runtime, [&] { return server.requests() >= 1; }));
    }
    EXPECT_EQ(request->state(), HttpRequest::State::Cancelled);
    request->cancel();  // the client is gone; still harmless
    // Further turns would bring out a frame listener or a late report left behind by the destroyed
    // client.
    spinFor(runtime);
    EXPECT_EQ(rec.reports(), 0u);
    EXPECT_FALSE(runtime.hasEventListener(Runtime::ENTER_FRAME));
}

TEST(HttpClient, AllowsOnlyHttpAndHttpsAddresses) {
    EXPECT_TRUE(HttpClient::isAllowedAddress("http://127.0.0.1/vevad/updates/version.xml"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(HttpClient::isAllowedAddress("HTTPS://example.com/a.zip"));
    // Besides other schemes, an address with no scheme, an empty one and one lacking the colon are
    // refused.
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "dict://127.0.0.1/",
                            "/relative/path", "", "http//missing-colon"})
        EXPECT_FALSE(HttpClient::isAllowedAddress(url)) << url;
}
