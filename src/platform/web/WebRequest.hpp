#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dz {

// Limits of one GET. The defaults are the platform's: a server that does not connect within 5 s or finish
// within 15 s ends the request with a time-out, a body over 2 MiB is cut off as an error, and at most 3
// redirects are followed, only to http or https.
struct WebRequestOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBodyBytes = std::size_t{2} << 20;
    long maxRedirects = 3;
    // Decode the body as a picture (PNG, JPEG, BMP, GIF, TGA) when it is handed to the game, on the main thread,
    // so that decoding never holds up a transfer. A body that does not decode, a picture larger than
    // maxImageSide on a side, or one past the service's budget of decoded pixels makes the request fail.
    bool decodeImage = false;
    int maxImageSide = 4096;
};

// A decoded picture: 8-bit RGBA rows from the top.
struct WebImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The decoded pixels that a service's requests hold; shared with the requests, which may outlive the service.
struct WebPixelLedger {
    std::uint64_t held = 0;
};

// One GET and, once it is done, its result. Made by the WebService and shared with the caller, which polls
// IsDone from the frame loop (a timed sequence waits a frame at a time). Its fields change only on the main
// thread, at the service's delivery point of a frame, so game code reads them without locks.
class WebRequest {
  public:
    WebRequest() = default;
    // Gives the picture's pixels back to the service's budget.
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    std::uint64_t Id() const { return id_; }
    const std::string& Url() const { return url_; }

    bool IsDone() const { return done_; }
    // Done without an error: an answer with a status below 400 whose body is within the limit (and decoded,
    // when a picture was asked for).
    bool Succeeded() const { return done_ && error_.empty(); }
    // Empty on success; otherwise a fixed text ("HTTP 404", "Timeout was reached", "offline", ...).
    const std::string& Error() const { return error_; }
    // The HTTP status, 0 when no answer came.
    long Status() const { return status_; }
    const std::string& Text() const { return body_; }
    // Set only for a decoded picture.
    const WebImage* Image() const { return image_.get(); }

  private:
    friend class WebService;

    std::uint64_t id_ = 0;
    std::string url_;
    bool done_ = false;
    std::string error_;
    long status_ = 0;
    std::string body_;
    std::unique_ptr<WebImage> image_;
    std::shared_ptr<WebPixelLedger> ledger_;
};

} // namespace dz
