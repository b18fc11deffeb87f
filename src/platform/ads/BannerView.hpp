#pragma once

#include "platform/ads/AdTypes.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace dz {

class PrimaryAdNetwork;

// A banner of the primary network: an ad unit, a size and a place on the screen; loads, shows and hides.
// Created by the network for whoever asks (the game keeps it in a shared pointer); its events are raised on
// the network's thread, or on the main thread when the network is told to. Destroy hides it and drops its
// events: a destroyed view raises nothing more.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    struct Events {
        std::function<void()> loaded;
        std::function<void(const AdError&)> loadFailed;
        std::function<void(const AdValue&)> paid;
        std::function<void()> impression;
        std::function<void()> clicked;
        std::function<void()> fullScreenOpened;
        std::function<void()> fullScreenClosed;
    };

    BannerView(PrimaryAdNetwork& network, std::string adUnit, AdSize size, AdPosition position, std::uint64_t id);

    // Main thread.
    void SetEvents(Events events);
    void LoadAd();
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    void Destroy();

    const std::string& AdUnit() const { return adUnit_; }
    AdSize Size() const { return size_; }
    std::uint64_t Id() const { return id_; }
    AdPosition Position() const;
    bool Visible() const;
    bool Loaded() const;
    bool Destroyed() const;
    std::string ResponseDescription() const;

  private:
    friend class PrimaryAdNetwork;
    // Network thread: the result of one load.
    void CompleteLoad(bool filled, std::uint64_t response, const AdError& error);
    void RecordImpression();
    Events EventsCopy() const;

    PrimaryAdNetwork* network_;
    std::string adUnit_;
    AdSize size_;
    std::uint64_t id_;
    mutable std::mutex mutex_;
    Events events_;
    AdPosition position_;
    bool visible_ = false;
    bool loaded_ = false;
    bool impressed_ = false;
    bool destroyed_ = false;
    std::uint64_t response_ = 0;
};

} // namespace dz
