/*
 * Runs HTTP GETs on a background thread and hands their results to the main thread at the start of
 * a frame. Get records the request, queues it with WebTransfers and keeps it in pending_; the
 * thread runs it through curl, decodes a picture if asked, and files a WebOutcome under the
 * request's id. OnFrameBegin collects outcomes in request order, moves them into the shared
 * WebRequest and marks it done. The background thread does not touch WebRequest objects, so only
 * the queues between the two threads need the lock.
 */
#include "platform/web/WebService.hpp"

#include "platform/log/Log.hpp"
#include "platform/trace/Timeline.hpp"
#include "platform/web/UrlOpener.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <stb_image.h>
#include <thread>

namespace dz {

namespace {

constexpr const char* kUserAgent = "dropzone/0.1";
// Longest sleep between two rounds of the loop; curl wakes sooner for socket activity, its own
// timers or a wakeup.
constexpr int kPollMs = 1000;

void GlobalInit()
{
    // curl's global set-up belongs to the process, so several services share one call.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string SizeLimitText(std::size_t limit)
{
    return "body larger than " + std::to_string(limit) + " bytes";
}

} // namespace

// What the background thread hands back for one request.
struct WebOutcome {
    std::string error;
    long status = 0;
    std::string body;
    std::unique_ptr<WebImage> image;
};

// The background side of the service: one thread that owns every transfer through one curl multi handle. The
// main thread only submits and collects, under one lock; nothing else is shared.
class WebTransfers {
  public:
    WebTransfers()
    {
        GlobalInit();
        // The multi handle must exist before the thread starts, as Run uses it at once.
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }
    ~WebTransfers()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // Cuts the poll short, so the thread sees stop_ without sleeping out the interval.
        curl_multi_wakeup(multi_);
        thread_.join();
        // The thread has ended, so its unfinished transfers can be released here; easy handles
        // leave the multi handle before it is cleaned up.
        for (auto& [easy, job] : running_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
        }
        curl_multi_cleanup(multi_);
    }
    WebTransfers(const WebTransfers&) = delete;
    WebTransfers& operator=(const WebTransfers&) = delete;

    void Submit(std::uint64_t id, std::string url, const WebRequestOptions& options)
    {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(Job{id, std::move(url), options, {}, false});
        }
        // The curl multi call meant for use from another thread. A wakeup sent before the poll
        // begins makes that poll return at once, so the job is not left waiting.
        curl_multi_wakeup(multi_);
    }

    // The outcome of id once it has finished; with wait, blocks until it has (each transfer ends by its time-out).
    std::optional<WebOutcome> Collect(std::uint64_t id, bool wait)
    {
        std::unique_lock lock(mutex_);
        if (wait) {
            finished_cv_.wait(lock, [&] { return finished_.count(id) != 0; });
        }
        auto it = finished_.find(id);
        if (it == finished_.end()) {
            return std::nullopt;
        }
        WebOutcome outcome = std::move(it->second);
        // An outcome is handed out once; waiting for the same id a second time would never end.
        finished_.erase(it);
        return outcome;
    }

  private:
    struct Job {
        std::uint64_t id;
        std::string url;
        WebRequestOptions options;
        std::string body;
        bool overLimit;
    };

    // Returning fewer bytes than offered makes curl abort the transfer; overLimit tells Completed
    // why. With a limit of 10 and 8 bytes held, a chunk of 3 is refused whole.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* job = static_cast<Job*>(user);
        std::size_t n = size * count;
        if (job->body.size() + n > job->options.maxBodyBytes) {
            job->overLimit = true;
            return 0;
        }
        job->body.append(data, n);
        return n;
    }

    void Start(Job job)
    {
        CURL* easy = curl_easy_init();
        // curl keeps a raw pointer to the job for OnBody, so the job lives on the heap, where its
        // address survives the move into running_.
        auto owned = std::make_unique<Job>(std::move(job));
        Job* j = owned.get();
        if (easy == nullptr) {
            Finish(*j, WebOutcome{"cannot start the transfer", 0, {}, nullptr});
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, j->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals for time-outs, which do not suit a multi-threaded program.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, j->options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, j->options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, j->options.totalTimeoutMs);
        // Refuses at once a body whose announced size is too large; OnBody catches those that
        // announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(j->options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, j);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            Finish(*j, WebOutcome{"cannot start the transfer", 0, {}, nullptr});
            return;
        }
        running_.emplace(easy, std::move(owned));
    }

    static void DecodeInto(const Job& job, WebOutcome& outcome)
    {
        const auto* bytes = reinterpret_cast<const stbi_uc*>(outcome.body.data());
        // stb takes an int length; the body limit keeps far below it, but a caller may raise the limit.
        if (outcome.body.size() > static_cast<std::size_t>(INT32_MAX)) {
            outcome.error = "picture does not decode";
            return;
        }
        int length = static_cast<int>(outcome.body.size());
        int width = 0;
        int height = 0;
        int channels = 0;
        // The header first: a tiny body may claim a picture of gigabytes.
        if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
            outcome.error = "picture does not decode";
            return;
        }
        if (width <= 0 || height <= 0 || width > job.options.maxImageSide || height > job.options.maxImageSide) {
            outcome.error = "picture larger than " + std::to_string(job.options.maxImageSide) + " pixels a side";
            return;
        }
        // The final 4 forces RGBA output whatever the file holds, so the buffer is width * height
        // * 4 bytes; channels reports the file's own count.
        stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
        if (pixels == nullptr) {
            outcome.error = "picture does not decode";
            return;
        }
        auto image = std::make_unique<WebImage>();
        image->width = width;
        image->height = height;
        image->rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        stbi_image_free(pixels);
        outcome.image = std::move(image);
    }

    void Completed(CURL* easy, CURLcode code)
    {
        auto it = running_.find(easy);
        if (it == running_.end()) {
            return;
        }
        // Taken out of the map but kept alive past the handle's cleanup, since curl holds a
        // pointer to it.
        std::unique_ptr<Job> job = std::move(it->second);
        running_.erase(it);
        WebOutcome outcome;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // Fixed texts only: curl's detailed message carries elapsed milliseconds, which would make the
        // timeline depend on the machine.
        if (job->overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            // Tested ahead of the result code, because the abort from OnBody would otherwise show
            // as curl's general write error.
            outcome.error = SizeLimitText(job->options.maxBodyBytes);
        } else if (code != CURLE_OK) {
            outcome.error = curl_easy_strerror(code);
        } else if (outcome.status >= 400) {
            outcome.error = "HTTP " + std::to_string(outcome.status);
        }
        // A failed answer keeps its status but drops its body: a 404 page arrives as error "HTTP
        // 404" with empty text.
        if (outcome.error.empty()) {
            outcome.body = std::move(job->body);
            if (job->options.decodeImage) {
                DecodeInto(*job, outcome);
            }
        }
        Finish(*job, std::move(outcome));
    }

    void Finish(const Job& job, WebOutcome outcome)
    {
        {
            std::lock_guard lock(mutex_);
            finished_[job.id] = std::move(outcome);
        }
        finished_cv_.notify_all();
    }

    void Run()
    {
        for (;;) {
            std::vector<Job> starting;
            {
                std::lock_guard lock(mutex_);
                if (stop_) {
                    return;
                }
                // Only the swap happens under the lock, so Submit is not held up while transfers
                // start.
                starting.swap(incoming_);
            }
            for (Job& job : starting) {
                Start(std::move(job));
            }
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg == CURLMSG_DONE) {
                    // Handle and result are passed by value, as Completed removes the handle and
                    // the message becomes invalid with it.
                    Completed(msg->easy_handle, msg->data.result);
                }
            }
            curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
        }
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable finished_cv_;
    // mutex_ guards this flag, incoming_ and finished_.
    bool stop_ = false;
    std::vector<Job> incoming_;
    std::map<std::uint64_t, WebOutcome> finished_;
    // Touched by the background thread only.
    std::map<CURL*, std::unique_ptr<Job>> running_;
};

WebService& WebService::Of(World& world)
{
    if (auto* service = world.GetService<WebService>()) {
        return *service;
    }
    return world.AddService<WebService>(world);
}

WebService::WebService(World& world) : world_(&world) {}

// Defined where WebTransfers is complete, as deleting it needs.
WebService::~WebService() = default;

std::shared_ptr<const WebRequest> WebService::Get(std::string url)
{
    return Get(std::move(url), defaults_);
}

std::shared_ptr<const WebRequest> WebService::Get(std::string url, const WebRequestOptions& options)
{
    auto request = std::make_shared<WebRequest>();
    request->id_ = nextId_++;
    request->url_ = std::move(url);
    world_->GetTimeline()
        .Record("web")
        .Str("event", "get")
        .Int("id", static_cast<std::int64_t>(request->id_))
        .Str("url", request->url_);
    // A refused request still gets an id and a place in pending_, so its caller learns of it on a
    // later frame like any other failure.
    bool refused = !UrlOpener::IsOpenable(request->url_);
    if (refused) {
        world_->GetLog().Warning("Web: refused to request \"" + request->url_ +
                                 "\": not an absolute http or https address");
    } else {
        if (!transfers_) {
            transfers_ = std::make_unique<WebTransfers>();
        }
        transfers_->Submit(request->id_, request->url_, options);
    }
    pending_.push_back(InFlight{request, world_->Clock().FrameCount(), refused});
    return request;
}

void WebService::OnFrameBegin()
{
    if (pending_.empty()) {
        return;
    }
    std::int64_t frame = world_->Clock().FrameCount();
    // In request order, so the timeline lines of one frame come in a fixed order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        InFlight& p = pending_[i];
        // A result is never delivered in the frame of its request, even if the transfer has
        // already finished.
        bool due = p.sentFrame < frame;
        bool delivered = false;
        if (due && p.refused) {
            p.request->error_ = "not an absolute http or https address";
            delivered = true;
        } else if (due) {
            // NextFrame blocks here until the transfer ends, so the delivery frame does not depend
            // on network speed; otherwise an unfinished request stays pending and is asked for
            // again on the next call.
            std::optional<WebOutcome> outcome = transfers_->Collect(p.request->id_, delivery_ == Delivery::NextFrame);
            if (outcome) {
                p.request->error_ = std::move(outcome->error);
                p.request->status_ = outcome->status;
                p.request->body_ = std::move(outcome->body);
                p.request->image_ = std::move(outcome->image);
                delivered = true;
            }
        }
        if (delivered) {
            Deliver(*p.request);
        } else if (kept++ != i) {
            // Closes the gaps in place: if the first of three is delivered, the second moves to
            // slot 0 and the third to slot 1, and resize drops the last.
            pending_[kept - 1] = std::move(p);
        }
    }
    pending_.resize(kept);
}

void WebService::Deliver(WebRequest& request)
{
    // Set after OnFrameBegin has filled the result fields, since callers take it as leave to read
    // them.
    request.done_ = true;
    Timeline::Event line = world_->GetTimeline().Record("web");
    line.Str("event", "result").Int("id", static_cast<std::int64_t>(request.id_)).Int("status", request.status_);
    line.Int("bytes", static_cast<std::int64_t>(request.body_.size()));
    if (request.image_) {
        line.Int("width", request.image_->width).Int("height", request.image_->height);
    }
    if (!request.error_.empty()) {
        line.Str("error", request.error_);
    }
}

} // namespace dz
