/*
 * Fetches web addresses off the main thread and hands each result to the game at the start of a
 * frame. WebService::Get logs the request and either notes a failure at once or submits it to
 * WebTransfers, whose background thread drives curl and files an outcome under the request's id.
 * OnFrameBegin walks the pending requests in the order they were made, collects outcomes, decodes
 * pictures against a shared count of held pixels and marks each delivered request done. Refused
 * requests go through the same pending list, so a caller sees refusal and network failure alike:
 * at a later frame, through the request's error.
 */
#include "platform/web/WebService.hpp"

#include "platform/log/Log.hpp"
#include "platform/trace/Timeline.hpp"
#include "platform/web/Reachability.hpp"
#include "platform/web/UrlOpener.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <curl/curl.h>
#include <deque>
#include <map>
#include <mutex>
#include <stb_image.h>
#include <string_view>
#include <thread>

namespace dz {

namespace {

constexpr const char* kUserAgent = "dropzone/0.1";
// Upper bound of one idle poll. Submitting and stopping both wake the poll, so neither has to wait
// this long.
constexpr int kPollMs = 1000;
// How late a cancel may be noticed by a waiting frame.
constexpr std::chrono::milliseconds kCancelSlice{20};

// curl_global_init has to run before other curl calls; the once_flag covers several Worlds
// creating their transfers, even from different threads.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The host of an absolute http or https address is a loopback one: no name to look up, nothing leaves the
// machine.
bool IsLoopbackAddress(std::string_view url)
{
    std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return false;
    }
    std::string_view rest = url.substr(scheme + 3);
    // The path, query and fragment go first, so that an '@' or ':' inside them is not taken for
    // part of the host.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (std::size_t at = rest.rfind('@'); at != std::string_view::npos) {
        rest = rest.substr(at + 1);
    }
    std::string_view host = rest;
    // An IPv6 address contains colons itself, so it is cut at its bracket instead. With no closing
    // bracket, npos + 1 wraps to 0 and the host is empty, which matches nothing.
    if (rest.starts_with("[")) {
        host = rest.substr(0, rest.find(']') + 1);
    } else if (std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
        host = rest.substr(0, colon);
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// A process run with this variable set (the test programs set it) sends requests to loopback addresses only.
bool LoopbackOnlyFromEnvironment()
{
    const char* value = std::getenv(WebService::kLoopbackOnlyVariable);
    return value != nullptr && *value != '\0' && std::string_view(value) != "0";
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
};

// The background side of the service: one thread that owns every transfer through one curl multi handle, at
// most WebService::kMaxTransfers at a time, the rest queued in submission order. The main thread only submits
// and collects, under one lock; nothing else is shared.
class WebTransfers {
  public:
    // The thread starts in the body, once every member is constructed: thread_ is declared before
    // the mutex and the queues that Run uses at once. multi_ must be set before it for the same
    // reason.
    WebTransfers()
    {
        GlobalInit();
        multi_ = curl_multi_init();
        thread_ = std::thread([this] { Run(); });
    }
    // Abandons what is still running: those jobs get no outcome. Only after the join may this
    // thread touch running_ and the multi handle, and each easy handle leaves the multi handle
    // before either is cleaned up.
    ~WebTransfers()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // Ends a poll in progress, so the join does not wait out kPollMs.
        curl_multi_wakeup(multi_);
        thread_.join();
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
            // incoming_ is just the handover point: Run moves its jobs to queued_, so the lock is
            // held for a push and not for any network work.
            incoming_.push_back(Job{id, std::move(url), options, {}, false});
        }
        curl_multi_wakeup(multi_);
    }

    // The outcome of id once it has finished; with wait, blocks until it has (each transfer ends by its time-out)
    // or until cancel holds a non-zero value. A signal handler cannot wake a condition variable, so the wait looks
    // at cancel between short slices.
    std::optional<WebOutcome> Collect(std::uint64_t id, bool wait, const std::atomic<int>* cancel)
    {
        // An outcome leaves the map when it is taken, so an id can be collected once. Waiting
        // without cancel on an id that was not submitted, or was already collected, would block
        // forever.
        std::unique_lock lock(mutex_);
        auto done = [&] { return finished_.count(id) != 0; };
        if (wait && cancel == nullptr) {
            finished_cv_.wait(lock, done);
        }
        // A cancel that is already set skips the wait, but an outcome that has arrived by then is
        // still returned below.
        while (wait && cancel != nullptr && cancel->load() == 0 && !done()) {
            finished_cv_.wait_for(lock, kCancelSlice, done);
        }
        auto it = finished_.find(id);
        if (it == finished_.end()) {
            return std::nullopt;
        }
        WebOutcome outcome = std::move(it->second);
        finished_.erase(it);
        return outcome;
    }

  private:
    // One transfer's state. While it runs, the background thread alone fills body and overLimit.
    struct Job {
        std::uint64_t id;
        std::string url;
        WebRequestOptions options;
        std::string body;
        bool overLimit;
    };

    // curl's write callback, static because curl takes a plain function pointer. Returning less
    // than it was given makes curl abort the transfer. The test comes before the append, so body
    // never exceeds the limit: with a limit of 100 and 90 bytes held, a piece of 10 is accepted
    // and one of 11 refused.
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
        // The job moves to the heap because curl keeps its raw address for OnBody, and that
        // address must stay fixed until the handle is cleaned up.
        auto owned = std::make_unique<Job>(std::move(job));
        Job* j = owned.get();
        if (easy == nullptr) {
            // A job that cannot start still gets an outcome; without one, a Collect that waits for
            // it would not return.
            Finish(*j, WebOutcome{"cannot start the transfer", 0, {}});
            return;
        }
        curl_easy_setopt(easy, CURLOPT_URL, j->url.c_str());
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        // Keeps curl from using signals, which are process-wide and unsuitable for a transfer
        // outside the main thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are checked separately from the first address, so the same two schemes are set
        // for them.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, j->options.maxRedirects);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, j->options.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, j->options.totalTimeoutMs);
        // Ends the transfer early when the server announces a length over the limit; OnBody
        // catches a body whose length was not announced.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(j->options.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfers::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, j);
        if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
            curl_easy_cleanup(easy);
            Finish(*j, WebOutcome{"cannot start the transfer", 0, {}});
            return;
        }
        running_.emplace(easy, std::move(owned));
    }

    // Turns a finished handle into an outcome and frees its slot in running_, which lets
    // StartQueued start another job.
    void Completed(CURL* easy, CURLcode code)
    {
        auto it = running_.find(easy);
        if (it == running_.end()) {
            return;
        }
        std::unique_ptr<Job> job = std::move(it->second);
        running_.erase(it);
        WebOutcome outcome;
        // Must come before the cleanup, which destroys the handle the status is read from.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        // Fixed texts only: curl's detailed message carries elapsed milliseconds, which would make the
        // timeline depend on the machine.
        if (job->overLimit || code == CURLE_FILESIZE_EXCEEDED) {
            // OnBody's refusal arrives as a general write error, so the job's flag, not the code,
            // tells that the size was the cause.
            outcome.error = SizeLimitText(job->options.maxBodyBytes);
        } else if (code != CURLE_OK) {
            outcome.error = curl_easy_strerror(code);
        } else if (outcome.status >= 400) {
            outcome.error = "HTTP " + std::to_string(outcome.status);
        }
        // A failed request keeps its status but loses its body: a 404 page gives status 404, error
        // "HTTP 404" and empty text.
        if (outcome.error.empty()) {
            outcome.body = std::move(job->body);
        }
        Finish(*job, std::move(outcome));
    }

    void Finish(const Job& job, WebOutcome outcome)
    {
        {
            std::lock_guard lock(mutex_);
            finished_[job.id] = std::move(outcome);
        }
        // Notified after the lock is released, so a woken Collect does not run straight into a
        // mutex still held here.
        finished_cv_.notify_all();
    }

    // Starts queued jobs while there is room. A job's time limits are set on its handle only now, so the time it
    // waited in the queue is not taken from them.
    void StartQueued()
    {
        while (running_.size() < WebService::kMaxTransfers && !queued_.empty()) {
            Job job = std::move(queued_.front());
            queued_.pop_front();
            // A job that fails to start takes no place in running_, so the loop goes on to the
            // next one.
            Start(std::move(job));
        }
    }

    // The thread's loop: take new jobs under the lock, fill free slots, let curl work, file what
    // finished, then sleep until there is something to do.
    void Run()
    {
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (stop_) {
                    return;
                }
                for (Job& job : incoming_) {
                    queued_.push_back(std::move(job));
                }
                incoming_.clear();
            }
            StartQueued();
            int stillRunning = 0;
            curl_multi_perform(multi_, &stillRunning);
            int left = 0;
            bool freed = false;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg == CURLMSG_DONE) {
                    // The result is copied into the call because Completed removes the handle,
                    // after which msg must not be read.
                    Completed(msg->easy_handle, msg->data.result);
                    freed = true;
                }
            }
            // A finished transfer makes room: the next in the queue starts now, not after a poll's wait.
            if (freed && !queued_.empty()) {
                continue;
            }
            // Returns early on socket activity or a wakeup. curl remembers a wakeup sent before
            // the poll begins, so a Submit that lands between the lock above and this line is not
            // lost.
            curl_multi_poll(multi_, nullptr, 0, kPollMs, nullptr);
        }
    }

    // Used by the background thread, apart from wakeups and the setup and teardown around that
    // thread's life.
    CURLM* multi_ = nullptr;
    std::thread thread_;
    // Guards stop_, incoming_ and finished_.
    std::mutex mutex_;
    std::condition_variable finished_cv_;
    bool stop_ = false;
    std::vector<Job> incoming_;
    std::map<std::uint64_t, WebOutcome> finished_;
    // Touched by the background thread only.
    std::map<CURL*, std::unique_ptr<Job>> running_;
    std::deque<Job> queued_;
};

WebService& WebService::Of(World& world)
{
    if (auto* service = world.GetService<WebService>()) {
        return *service;
    }
    return world.AddService<WebService>(world);
}

// Subtracts exactly what Decode added, since image_ and ledger_ are set together there. The count
// is a plain integer, so the last reference to a request belongs on the main thread.
WebRequest::~WebRequest()
{
    if (image_ && ledger_) {
        ledger_->held -= static_cast<std::uint64_t>(image_->width) * static_cast<std::uint64_t>(image_->height);
    }
}

// The environment is read once here; changing the variable later does not affect this service.
WebService::WebService(World& world) : world_(&world), loopbackOnly_(LoopbackOnlyFromEnvironment()) {}

// Defined here because WebTransfers is incomplete in the header. Requests still pending are
// dropped without being marked done.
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
    // The frame stamp holds delivery back until a later frame, even for a request that has already
    // failed.
    InFlight p{request, world_->Clock().FrameCount(), {}, options.decodeImage, options.maxImageSide};
    // A World without this service counts as online.
    const Reachability* reachability = world_->GetService<Reachability>();
    if (!UrlOpener::IsOpenable(request->url_)) {
        world_->GetLog().Warning("Web: refused to request \"" + request->url_ +
                                 "\": not an absolute http or https address");
        p.failure = "not an absolute http or https address";
    } else if (reachability != nullptr && !reachability->InternetReachable()) {
        p.failure = "offline";
    } else if (loopbackOnly_ && !IsLoopbackAddress(request->url_)) {
        p.failure = kNotLoopbackError;
    } else {
        // The background thread starts with the first request that is really sent; refused ones do
        // not need it.
        if (!transfers_) {
            transfers_ = std::make_unique<WebTransfers>();
        }
        transfers_->Submit(request->id_, request->url_, options);
    }
    pending_.push_back(std::move(p));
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
        bool due = p.sentFrame < frame;
        bool delivered = false;
        if (due && !p.failure.empty()) {
            p.request->error_ = p.failure;
            delivered = true;
        } else if (due) {
            // transfers_ exists here: an entry without a failure text was submitted, and
            // submitting creates it.
            std::optional<WebOutcome> outcome =
                transfers_->Collect(p.request->id_, delivery_ == Delivery::NextFrame, cancelWait_);
            if (outcome) {
                p.request->error_ = std::move(outcome->error);
                p.request->status_ = outcome->status;
                p.request->body_ = std::move(outcome->body);
                if (p.decodeImage && p.request->error_.empty()) {
                    Decode(p, *p.request);
                }
                delivered = true;
            }
        }
        if (delivered) {
            Deliver(*p.request);
        } else if (kept++ != i) {
            // Closes the gaps left by delivered entries while keeping the order. With A, B, C
            // pending and B delivered, A stays at 0, C moves from 2 to 1 and the list shrinks to
            // 2.
            pending_[kept - 1] = std::move(p);
        }
    }
    pending_.resize(kept);
}

// Either sets the image and charges its pixels to the ledger, or sets an error and leaves the
// image null. Side and budget are checked against the header, before memory for the pixels is
// allocated.
void WebService::Decode(const InFlight& p, WebRequest& request)
{
    const std::string& body = request.body_;
    // stb takes an int length; the body limit keeps far below it, but a caller may raise the limit.
    if (body.size() > static_cast<std::size_t>(INT32_MAX)) {
        request.error_ = "picture does not decode";
        return;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
    int length = static_cast<int>(body.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header first: a tiny body may claim a picture of gigabytes.
    if (stbi_info_from_memory(bytes, length, &width, &height, &channels) == 0) {
        request.error_ = "picture does not decode";
        return;
    }
    if (width <= 0 || height <= 0 || width > p.maxImageSide || height > p.maxImageSide) {
        request.error_ = "picture larger than " + std::to_string(p.maxImageSide) + " pixels a side";
        return;
    }
    // Widened before multiplying, so large sides cannot overflow an int. A 4096 by 4096 picture is
    // 16777216 pixels; four of them fill the default budget of 67108864 exactly, and a fifth fails
    // while they are held.
    std::uint64_t pixels = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (ledger_->held + pixels > pixelBudget_) {
        request.error_ = "picture of " + std::to_string(width) + "x" + std::to_string(height) +
                         " pixels over the budget of " + std::to_string(pixelBudget_) + " decoded pixels held at once";
        return;
    }
    // The final 4 asks for RGBA whatever the file holds; channels reports the file's own count, so
    // the copy below uses 4 instead.
    stbi_uc* rgba = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (rgba == nullptr) {
        request.error_ = "picture does not decode";
        return;
    }
    auto image = std::make_unique<WebImage>();
    image->width = width;
    image->height = height;
    image->rgba.assign(rgba, rgba + static_cast<std::size_t>(pixels) * 4);
    stbi_image_free(rgba);
    request.image_ = std::move(image);
    // The request shares the ledger so that it can give the pixels back even after the service is
    // gone.
    request.ledger_ = ledger_;
    ledger_->held += pixels;
}

// The last step for sent and refused requests alike; a refused one is recorded with status 0 and 0
// bytes.
void WebService::Deliver(WebRequest& request)
{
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
