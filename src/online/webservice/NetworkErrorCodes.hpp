#pragma once

namespace quorvale {

// Result and failure codes of the platform web service. Codes below 1000 come from the service in an
// answer's ErrorCode, except INVALID_SIGNATURE, which the client sets; the client's own failures use
// the codes from 1000 and SERVICE_UNSET. A call has failed whenever its result's ErrorCode is not
// SUCCESS.
struct NetworkErrorCodes {
    static constexpr int SUCCESS = 0;
    static constexpr int DATABASE_ERROR = 100;
    static constexpr int USER_SESSION_UNDEFINED = 101;
    static constexpr int WRONG_ZEMBRA_ACCESS_KEY = 200;
    static constexpr int CHEATING = 352;
    static constexpr int INVALID_SIGNATURE = 501;  // the answer's signature, sign or time stamp is wrong or missing
    static constexpr int BAD_CONNECTION = 1000;
    static constexpr int TIMEOUT = 1001;         // the service did not answer in time
    static constexpr int SECURITY_ERROR = 1002;  // the request was refused before it left (address, TLS)
    static constexpr int HTTP_STATUS = 1003;     // an HTTP status other than 200
    static constexpr int IO_ERROR = 1004;        // the transfer failed
    static constexpr int BAD_ANSWER = 1005;      // an empty answer, not JSON, or not an answer envelope
    static constexpr int CALL_STOPPED = 1006;    // the call was stopped before an answer
    static constexpr int FB_AUTH_STATUS = 2000;
    static constexpr int FB_AUTH_FAILD = 2001;
    static constexpr int FB_REQUEST_IO_ERROR = 2003;
    static constexpr int FB_REQUEST_FAILD = 2004;
    static constexpr int FB_DATA_ERROR = 2005;
    static constexpr int SERVICE_UNSET = 99999;  // the service address setting is unset
};

}  // namespace quorvale
