/*
 * Runs HTTP transfers through libcurl's multi interface, driven by the runtime's frame event
 * instead of a thread of its own. start() queues a Transfer for each call, even a refused one, and
 * poll() moves data once per frame and reports progress and results to the requests. A report may
 * start or cancel transfers or destroy the client, so ending one takes two steps: release() frees
 * its handles and marks it dead, and sweep() erases it once no loop is using the list. The frame
 * listener is added when the list fills and removed when it empties.
 */
#include "platform/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

namespace quorvale::platform {

namespace {

// Given to libcurl for the first address and again for redirects, because isAllowedAddress only
// ever sees the first one.
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Quorvale/0.1";
const HttpOptions kDefaults{};

// Global setup has to precede other use of libcurl and is shared by the process, so several
// clients, even on different threads, run it once.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* multiOf(void* p) { return static_cast<CURLM*>(p); }

// Gives the scheme in lower case, or nothing when the address does not parse. A bare host name has
// no scheme and gives nothing, as no default is requested.
std::optional<std::string> schemeOf(const std::string& url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return std::nullopt;
    std::optional<std::string> out;
    // Without CURLU_NON_SUPPORT_SCHEME only schemes this libcurl knows parse; the check below narrows
    // them to the two we fetch.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme != nullptr) {
            std::string s = scheme;
            // Taking unsigned char matters: tolower is undefined for negative char values.
            std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
            out = s;
        }
        curl_free(scheme);
    }
    curl_url_cleanup(handle);
    return out;
}

// Translates a libcurl result into our error kinds. tooLarge separates an abort by Transfer::write
// from other write errors, as both arrive as CURLE_WRITE_ERROR; CURLE_FILESIZE_EXCEEDED is
// libcurl's own size check and needs no flag.
HttpError errorFor(CURLcode code, bool tooLarge) {
    HttpError e;
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_FILESIZE_EXCEEDED:
            e.kind = (tooLarge || code == CURLE_FILESIZE_EXCEEDED) ? HttpErrorKind::TooLarge : HttpErrorKind::Transfer;
            break;
        case CURLE_OPERATION_TIMEDOUT:
            e.kind = HttpErrorKind::Timeout;
            break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            e.kind = HttpErrorKind::Connect;
            break;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            e.kind = HttpErrorKind::InvalidAddress;
            break;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED:
            e.kind = HttpErrorKind::Security;
            break;
        // Whatever is not listed lands here, for example too many redirects or a connection lost
        // midway.
        default:
            e.kind = HttpErrorKind::Transfer;
            break;
    }
    if (e.kind == HttpErrorKind::TooLarge) {
        e.message = "body too large: the answer is longer than the limit";
    } else {
        e.message = std::string(toString(e.kind)) + ": " + curl_easy_strerror(code);
    }
    return e;
}

}  // namespace

// State of one request from start() until its last report. libcurl keeps raw pointers to this
// object and to postBody, so it must not move in memory; transfers_ therefore holds it by
// unique_ptr. It has no destructor that frees easy or headers, so release() must run before it is
// erased.
struct HttpClient::Transfer {
    std::shared_ptr<HttpRequest> request;
    CURL* easy = nullptr;
    HttpOptions options;
    std::string body;
    bool tooLarge = false;
    bool done = false;  // libcurl has finished it
    CURLcode result = CURLE_OK;
    std::optional<HttpError> refused;  // refused before any transfer
    // Body size at the last progress report; poll() reports again only when the size differs.
    std::uint64_t reportedBytes = 0;
    bool dead = false;                    // ended or cancelled; dropped by the next sweep
    std::optional<std::string> postBody;  // set for POST; libcurl reads it in place
    curl_slist* headers = nullptr;

    static size_t write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t length = size * count;
        // With a limit of 100 and 90 bytes held, a piece of 16 is refused whole. This also stops
        // an answer that never announced its length.
        if (t->body.size() + length > t->options.maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // makes libcurl abort with CURLE_WRITE_ERROR
        }
        t->body.append(data, length);
        return length;
    }
};

HttpClient::HttpClient(Runtime& runtime) : runtime_(&runtime) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

// Clearing the alive flag first tells a poll() still on the stack, which holds its own reference
// to the flag, to return without touching members. Callers may keep their requests longer than the
// client, so each one loses its pointer back to it.
HttpClient::~HttpClient() {
    *alive_ = false;
    for (auto& t : transfers_) {
        if (t->request) {
            t->request->client_ = nullptr;
            if (t->request->state_ == HttpRequest::State::Running) t->request->state_ = HttpRequest::State::Cancelled;
        }
        // Easy handles have to leave the multi handle before curl_multi_cleanup below.
        release(*t);
    }
    transfers_.clear();
    // The runtime pointer is used only while that runtime is still the current one; it may have
    // ended before the client.
    if (subscribed_ && Runtime::current() == runtime_) runtime_->removeEventListener(Runtime::ENTER_FRAME, this);
    curl_multi_cleanup(multiOf(multi_));
}

bool HttpClient::isAllowedAddress(const std::string& url) {
    auto scheme = schemeOf(url);
    return scheme && (*scheme == "http" || *scheme == "https");
}

std::shared_ptr<HttpRequest> HttpClient::head(const std::string& url, HttpOptions options) {
    options.head = true;
    return get(url, options);
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, HttpOptions options) {
    // A Transfer without postBody is sent as GET, or as HEAD when options.head is set.
    return start(url, options, std::make_unique<Transfer>());
}

std::shared_ptr<HttpRequest> HttpClient::post(const std::string& url, std::string body,
                                              std::vector<std::string> headers, HttpOptions options) {
    // A HEAD flag left in the caller's options would conflict with sending a body.
    options.head = false;
    auto transfer = std::make_unique<Transfer>();
    transfer->postBody = std::move(body);
    // libcurl copies each string, so the vector may go afterwards; the list itself belongs to the
    // transfer until release().
    for (const auto& header : headers) transfer->headers = curl_slist_append(transfer->headers, header.c_str());
    return start(url, options, std::move(transfer));
}

// Always returns a request. A refused address or a failed start is stored in the transfer and
// reported by a later poll(), so no error arrives before the caller holds the request.
std::shared_ptr<HttpRequest> HttpClient::start(const std::string& url, HttpOptions options,
                                               std::unique_ptr<Transfer> transfer) {
    // Zero means our default here. Passed on to libcurl, a total timeout of 0 would mean no limit
    // at all.
    if (options.connectTimeoutMs == 0) options.connectTimeoutMs = kDefaults.connectTimeoutMs;
    if (options.totalTimeoutMs == 0) options.totalTimeoutMs = kDefaults.totalTimeoutMs;
    // libcurl reads -1 as unlimited redirects, so negative values become 0.
    options.maxRedirects = std::max(0, options.maxRedirects);

    auto request = std::make_shared<HttpRequest>(url);
    request->client_ = this;
    transfer->request = request;
    transfer->options = options;

    CURL* easy = isAllowedAddress(url) ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        HttpError e;
        e.kind = HttpErrorKind::InvalidAddress;
        e.message = "invalid address: only http and https addresses are fetched";
        transfer->refused = e;
    } else {
        transfer->easy = easy;
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
        // With 0 redirects following is switched off, so a 302 arrives as the final answer instead
        // of ending in a too-many-redirects error.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeoutMs));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.totalTimeoutMs));
        // A transfer slower than the limit for this many seconds is aborted with
        // CURLE_OPERATION_TIMEDOUT, which errorFor reports as Timeout.
        if (options.lowSpeedSeconds > 0) {
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options.lowSpeedBytesPerSecond));
            curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options.lowSpeedSeconds));
        }
        // libcurl checks the announced length against this even for HEAD, which fetches no body.
        if (!options.head)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_NOBODY, options.head ? 1L : 0L);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::write);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        // Lets poll() get from a finished easy handle back to its Transfer.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
        // Keeps libcurl from using signals for timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // The first checks the certificate chain, the second that the certificate matches the host
        // name. A failure of either is reported as Security.
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // An empty caFile leaves libcurl's default certificate store in use.
        if (!options.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, options.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 64L * 1024L);
        if (transfer->postBody) {
            // libcurl does not copy these bytes, which is why the body was moved into the transfer
            // first. The explicit size lets it contain NUL characters or be empty.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->postBody->data());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->postBody->size()));
        }
        if (transfer->headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (curl_multi_add_handle(multiOf(multi_), easy) != CURLM_OK) {
            // The handle never joined the multi handle, so it is cleaned up directly and cleared,
            // which keeps release() from removing it again.
            curl_easy_cleanup(easy);
            transfer->easy = nullptr;
            HttpError e;
            e.kind = HttpErrorKind::Transfer;
            e.message = "transfer failed: cannot start the transfer";
            transfer->refused = e;
        }
    }
    transfers_.push_back(std::move(transfer));
    updateSubscription();
    return request;
}

// Frees what libcurl holds for a transfer but leaves it in the list. The easy handle goes before
// the header list it points to. Cleared pointers make a second call harmless.
void HttpClient::release(Transfer& t) {
    if (t.easy != nullptr) {
        curl_multi_remove_handle(multiOf(multi_), t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    if (t.headers != nullptr) {
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
    }
    t.dead = true;
}

// Stops the transfer at once without making a report. A request that has already ended matches
// nothing live and is ignored.
void HttpClient::cancel(HttpRequest* request) {
    for (auto& t : transfers_) {
        if (t->request.get() == request && !t->dead) release(*t);
    }
    // During a poll() the entry must stay, because the loop there walks by index and holds a
    // reference to it; poll() sweeps at its end.
    if (!polling_) {
        sweep();
        updateSubscription();
    }
}

void HttpClient::sweep() {
    std::erase_if(transfers_, [](const std::unique_ptr<Transfer>& t) { return t->dead; });
}

// Counts transfers still waiting for their last report, refused ones included, but not dead ones
// awaiting the sweep.
std::size_t HttpClient::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(transfers_.begin(), transfers_.end(), [](const auto& t) { return !t->dead; }));
}

// Acts only on a change, so the listener is registered once however many transfers start. this
// serves as the key for removing it.
void HttpClient::updateSubscription() {
    bool want = !transfers_.empty();
    if (want == subscribed_) return;
    if (want) {
        runtime_->addEventListener(Runtime::ENTER_FRAME, this, [this](Event&) { poll(); });
    } else {
        runtime_->removeEventListener(Runtime::ENTER_FRAME, this);
    }
    subscribed_ = want;
}

void HttpClient::poll() {
    // A report that leads to another frame event would come back here in the middle of the loop.
    if (polling_) return;
    polling_ = true;
    // A shared copy of the flag outlives the client, so it can still be read after a report has
    // destroyed it.
    auto alive = alive_;

    int running = 0;
    curl_multi_perform(multiOf(multi_), &running);
    int left = 0;
    // Results are copied into the transfers first, since a message is no longer valid once its
    // handle is removed, and the loop below does that.
    while (CURLMsg* msg = curl_multi_info_read(multiOf(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (t != nullptr) {
            t->done = true;
            t->result = msg->data.result;
        }
    }

    // Reports may start or cancel transfers: walk by index over the ones that existed before them, and
    // erase ended ones only afterwards.
    const std::size_t count = transfers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference stays good when a report starts a transfer and the vector grows, because
        // only the pointers move.
        Transfer& t = *transfers_[i];
        if (t.dead) continue;
        // Keeps the request alive through its own report, even if the client and this Transfer are
        // destroyed meanwhile.
        std::shared_ptr<HttpRequest> request = t.request;

        if (t.refused) {
            HttpError e = *t.refused;
            // Released before the report, so a cancel() from inside it finds nothing live to end.
            release(t);
            request->reportError(std::move(e));
            if (!*alive) return;
            continue;
        }

        // At most one progress report per frame, and only when the body has changed. This comes
        // before the completion check, so the last bytes are reported before the result.
        if (t.body.size() != t.reportedBytes) {
            curl_off_t length = -1;
            curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            t.reportedBytes = t.body.size();
            request->progress_.bytesLoaded = t.reportedBytes;
            // libcurl gives -1 when the length is unknown, which becomes a total of 0.
            request->progress_.bytesTotal = length > 0 ? static_cast<std::uint64_t>(length) : 0;
            request->reportProgress();
            if (!*alive) return;
            if (t.dead) continue;  // cancelled from its own progress report
        }

        if (!t.done) continue;
        long status = 0;
        // Everything needed later is taken out before release(): the content type string belongs
        // to the easy handle. The status stays 0 when no answer came.
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        std::string contentType;
        if (char* type = nullptr; curl_easy_getinfo(t.easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            contentType = type;
        CURLcode result = t.result;
        bool tooLarge = t.tooLarge;
        std::string body = std::move(t.body);
        bool acceptAny = t.options.acceptAnyStatus;
        release(t);

        if (result != CURLE_OK) {
            HttpError e = errorFor(result, tooLarge);
            // A transfer can fail after the headers arrived, so a body cut off at the limit may
            // carry status 200 along with its error.
            e.status = static_cast<int>(status);
            request->reportError(std::move(e));
        } else if (!acceptAny && (status < 200 || status >= 300)) {
            // The transfer itself worked, but 304 or 404 fall outside 200 to 299 and count as
            // errors unless any status is accepted; the body is dropped.
            HttpError e;
            e.kind = HttpErrorKind::Status;
            e.status = static_cast<int>(status);
            e.message = "HTTP status " + std::to_string(status);
            request->reportError(std::move(e));
        } else {
            HttpResponse r;
            r.status = static_cast<int>(status);
            r.body = std::move(body);
            r.contentType = std::move(contentType);
            request->reportComplete(std::move(r));
        }
        if (!*alive) return;
    }

    // Sweeping comes before the subscription update, so the listener goes in the same frame as the
    // last transfer. Transfers started by reports are still listed and keep it.
    polling_ = false;
    sweep();
    updateSubscription();
}

}  // namespace quorvale::platform
