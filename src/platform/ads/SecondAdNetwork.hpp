#pragma once

#include "platform/ads/AdNetwork.hpp"

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace dz {

enum class SecondErrorKind { InternalError, InvalidArgument, NoFill, NotReady, NoConnection };
std::string_view SecondErrorKindName(SecondErrorKind kind);

// How a show of the second network ended.
enum class SecondShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };
std::string_view SecondShowCompletionStateName(SecondShowCompletionState state);

// The three listener roles of the second network. Called on the network's thread.
class SecondInitListener {
  public:
    virtual ~SecondInitListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(SecondErrorKind kind, const std::string& message) = 0;
};
class SecondLoadListener {
  public:
    virtual ~SecondLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, SecondErrorKind kind, const std::string& message) = 0;
};
class SecondShowListener {
  public:
    virtual ~SecondShowListener() = default;
    virtual void OnShowFailure(const std::string& placement, SecondErrorKind kind, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placement) = 0;
    virtual void OnShowClick(const std::string& placement) = 0;
    virtual void OnShowComplete(const std::string& placement, SecondShowCompletionState state) = 0;
};

// The simulated second ad network: placements by identifier, loaded and shown with listeners. A placement is
// ready from its load until it is shown. Called on the main thread; owned by the ad runtime.
class SecondAdNetwork : public AdNetwork {
  public:
    static constexpr std::string_view kName = "second";

    explicit SecondAdNetwork(const AdContext& context);

    void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondInitListener> listener);
    void Load(const std::string& placement, std::shared_ptr<SecondLoadListener> listener);
    void Show(const std::string& placement, const std::shared_ptr<SecondShowListener>& listener);
    bool IsReady(const std::string& placement) const;
    bool TestMode() const { return testMode_; }

  private:
    mutable std::mutex mutex_;
    std::set<std::string> ready_;
    bool testMode_ = false;
};

} // namespace dz
