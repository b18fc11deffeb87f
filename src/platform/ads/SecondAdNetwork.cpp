/*
 * Simulates an ad network that works by placement name and reports to listener objects. Load and
 * Show settle the fill, connection or outcome during the call and leave the rest to timed events,
 * which call the listeners directly. The two meet in the ready set: a filled load adds the
 * placement and the next show removes it, so each show needs a load that has finished before it.
 * The mutex guards that set between the events and IsReady.
 */
#include "platform/ads/SecondAdNetwork.hpp"

namespace dz {

namespace {
constexpr std::uint64_t kStreamSalt = 0x5345434f4e443131ULL;
}

std::string_view SecondErrorKindName(SecondErrorKind kind)
{
    // Without a default label, a compiler that checks switches can point out an enumerator added
    // without a name. The return below covers values outside the enum.
    switch (kind) {
    case SecondErrorKind::InternalError: return "INTERNAL_ERROR";
    case SecondErrorKind::InvalidArgument: return "INVALID_ARGUMENT";
    case SecondErrorKind::NoFill: return "NO_FILL";
    case SecondErrorKind::NotReady: return "NOT_READY";
    case SecondErrorKind::NoConnection: return "NO_CONNECTION";
    }
    return "INTERNAL_ERROR";
}

std::string_view SecondShowCompletionStateName(SecondShowCompletionState state)
{
    switch (state) {
    case SecondShowCompletionState::Skipped: return "SKIPPED";
    case SecondShowCompletionState::Completed: return "COMPLETED";
    case SecondShowCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

SecondAdNetwork::SecondAdNetwork(const AdContext& context) : AdNetwork(std::string(kName), context, kStreamSalt) {}

void SecondAdNetwork::Initialize(const std::string& gameId, bool testMode, std::shared_ptr<SecondInitListener> listener)
{
    testMode_ = testMode;
    Trace({"sdk", "initialize", gameId, testMode ? "test" : ""});
    bool online = Online();
    // An empty game id is checked before the connection, so an offline call without an id reports
    // InvalidArgument. The connection is the one seen at the call, not when this event runs. A
    // null listener is allowed and leaves just the trace.
    Events().At(Now() + adtiming::kInitialize, [this, gameId, online, listener = std::move(listener)] {
        if (gameId.empty()) {
            TraceLater({"sdk", "initialize-failed", gameId, "no game id"});
            if (listener) {
                listener->OnInitializationFailed(SecondErrorKind::InvalidArgument, "No game identifier given.");
            }
        } else if (!online) {
            TraceLater({"sdk", "initialize-failed", gameId, "offline"});
            if (listener) {
                listener->OnInitializationFailed(SecondErrorKind::InternalError, "The internet cannot be reached.");
            }
        } else {
            TraceLater({"sdk", "initialized", gameId, ""});
            if (listener) {
                listener->OnInitializationComplete();
            }
        }
    });
}

void SecondAdNetwork::Load(const std::string& placement, std::shared_ptr<SecondLoadListener> listener)
{
    bool filled = DrawFill(placement);
    bool online = Online();
    Trace({"placement", "request", placement, RequestDetail({})});
    Events().At(Now() + adtiming::kSecondLoad, [this, placement, filled, online, listener = std::move(listener)] {
        if (filled) {
            {
                // The placement becomes ready before the listener hears of it, so OnAdLoaded can
                // already ask IsReady or call Show. The lock ends first because IsReady takes the
                // same mutex. Loading a ready placement again adds nothing: two filled loads
                // followed by two shows give one opening and one NotReady failure.
                std::lock_guard lock(mutex_);
                ready_.insert(placement);
            }
            TraceLater({"placement", "loaded", placement, ""});
            if (listener) {
                listener->OnAdLoaded(placement);
            }
            return;
        }
        // Being offline matters only here, to choose the error; a filled load has already
        // returned.
        SecondErrorKind kind = online ? SecondErrorKind::NoFill : SecondErrorKind::NoConnection;
        std::string message = online ? "No ad to fill the placement." : "The internet cannot be reached.";
        TraceLater({"placement", "load-failed", placement, message});
        if (listener) {
            listener->OnAdFailedToLoad(placement, kind, message);
        }
    });
}

void SecondAdNetwork::Show(const std::string& placement, const std::shared_ptr<SecondShowListener>& listener)
{
    Trace({"placement", "show", placement, ""});
    AdShowOutcome outcome = Outcome();
    double start = Now();
    Events().At(start, [this, placement, outcome, start, listener] {
        bool wasReady = false;
        {
            std::lock_guard lock(mutex_);
            // Readiness is used up when this event runs, not at the Show call, and a show that
            // then fails uses it up too. Trying again therefore takes another load.
            wasReady = ready_.erase(placement) > 0;
        }
        // Not being ready outranks a failed outcome: when both hold, the listener gets NotReady
        // rather than InternalError.
        if (!wasReady || outcome == AdShowOutcome::Failed) {
            SecondErrorKind kind = wasReady ? SecondErrorKind::InternalError : SecondErrorKind::NotReady;
            std::string message = wasReady ? "The video player failed." : "The placement is not ready.";
            TraceLater({"placement", "show-failed", placement, message});
            if (listener) {
                listener->OnShowFailure(placement, kind, message);
            }
            return;
        }
        TraceLater({"placement", "opened", placement, ""});
        if (listener) {
            listener->OnShowStart(placement);
        }
        double length = ShowSeconds(outcome);
        // Failed has returned above, so Unknown stands for an outcome other than Completed,
        // Skipped or Failed.
        SecondShowCompletionState state = outcome == AdShowOutcome::Completed ? SecondShowCompletionState::Completed
                                          : outcome == AdShowOutcome::Skipped ? SecondShowCompletionState::Skipped
                                                                              : SecondShowCompletionState::Unknown;
        // Scheduled from inside the opening event, so a show that failed never reports completion.
        // The end counts from the start taken in Show: a start of 20 and a length of 5 close it at
        // 25. The placement can be loaded again meanwhile, since it left the ready set at the
        // opening.
        Events().At(start + length, [this, placement, state, listener] {
            TraceLater({"placement", "closed", placement, std::string(SecondShowCompletionStateName(state))});
            if (listener) {
                listener->OnShowComplete(placement, state);
            }
        });
    });
}

bool SecondAdNetwork::IsReady(const std::string& placement) const
{
    std::lock_guard lock(mutex_);
    return ready_.count(placement) > 0;
}

} // namespace dz
