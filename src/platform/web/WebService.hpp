#pragma once

#include "platform/core/World.hpp"
#include "platform/web/WebRequest.hpp"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dz {

class WebTransfers;

// Web GETs of one World. Transfers run on one background thread over libcurl's multi interface, started with
// the first request; results are handed to the main thread only at the start of a frame, in request order,
// each as a "web" timeline line, so game code never sees a result change under it.
//
// Delivery is deterministic by default: a request sent during frame N is delivered at the start of frame N+1,
// the frame waiting for it if it is still running (bounded by its time-out). A run then depends only on what
// the servers answer, not on how fast. A windowed game that must not stall sets Delivery::WhenReady, which
// hands over at each frame start whatever has finished.
//
// At most kMaxTransfers run at once; the others wait their turn, and a transfer's time limits start only when it
// does. Pictures are decoded at delivery, in request order, within a budget of decoded pixels held at once by
// the requests still alive, so what fits does not depend on how fast anything ran. While the device is offline
// (Reachability) nothing is sent: every request fails at its delivery with the error "offline".
class WebService : public WorldService {
  public:
    // The background downloads' replies are handed over at the start of the frame, after the input.
    static constexpr ServiceOrder kServiceOrder{20};

    enum class Delivery { NextFrame, WhenReady };

    // Enough to fill a screen of pictures quickly without holding a socket for every entry of a long list.
    static constexpr std::size_t kMaxTransfers = 4;
    // 64 Mi pixels, 256 MiB decoded: four pictures of the largest side at once.
    static constexpr std::uint64_t kDefaultPixelBudget = std::uint64_t{64} << 20;

    // Set in the environment (to anything but "" or "0"), only loopback addresses (127.0.0.1, localhost, [::1])
    // are requested; any other fails at its delivery with kNotLoopbackError, unsent and unresolved. The test
    // programs set it, so that no test reaches past the machine, and their own servers on 127.0.0.1 still answer.
    static constexpr const char* kLoopbackOnlyVariable = "DZ_WEB_LOOPBACK_ONLY";
    static constexpr const char* kNotLoopbackError = "not sent: this process reaches loopback addresses only";

    static WebService& Of(World& world);

    explicit WebService(World& world);
    ~WebService() override;
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    // Starts a GET of url with the service's default limits, or with options. Only absolute http and https
    // addresses are requested; anything else is refused with one warning line and fails at the next delivery
    // without touching the network.
    std::shared_ptr<const WebRequest> Get(std::string url);
    std::shared_ptr<const WebRequest> Get(std::string url, const WebRequestOptions& options);

    WebRequestOptions& Defaults() { return defaults_; }
    void SetDelivery(Delivery delivery) { delivery_ = delivery; }
    void SetPixelBudget(std::uint64_t pixels) { pixelBudget_ = pixels; }
    // While cancel holds a non-zero value (a stop request the program notes from a signal), a frame no longer
    // waits for an answer: what has not come stays pending, and the run can end at once. Null: waits as usual.
    void SetCancelWait(const std::atomic<int>* cancel) { cancelWait_ = cancel; }
    // Decoded pixels held by the pictures of requests still alive.
    std::uint64_t HeldPixels() const { return ledger_->held; }

    // Requests sent and not yet delivered.
    std::size_t Pending() const { return pending_.size(); }

    void OnFrameBegin() override;

  private:
    struct InFlight {
        std::shared_ptr<WebRequest> request;
        std::int64_t sentFrame = 0;
        // Set when the request was never sent: the error it fails with.
        std::string failure;
        bool decodeImage = false;
        int maxImageSide = 0;
    };

    void Decode(const InFlight& p, WebRequest& request);
    void Deliver(WebRequest& request);

    World* world_;
    WebRequestOptions defaults_;
    Delivery delivery_ = Delivery::NextFrame;
    std::uint64_t pixelBudget_ = kDefaultPixelBudget;
    std::shared_ptr<WebPixelLedger> ledger_ = std::make_shared<WebPixelLedger>();
    std::uint64_t nextId_ = 1;
    const std::atomic<int>* cancelWait_ = nullptr;
    bool loopbackOnly_;
    std::vector<InFlight> pending_;
    std::unique_ptr<WebTransfers> transfers_;
};

} // namespace dz
