#pragma once

namespace dz {

class AdRuntime;
class AudioSystem;
class CombatKit;
class Input;
class Navigation;
class Physics;
class Reachability;
class SaveGameSystem;
class UrlOpener;
class WebService;

// The fixed order of a World's services. Each hook of a frame (OnFrameBegin, OnFixedStep, ...) runs through
// them in this order, whichever of them the content happened to create first, and the World tears them down in
// the reverse order, so a service may hold on to any service listed above it. Services are still made on first
// use: a World without physics pays nothing for it.
//   Input        this frame's keys and touch axes, before anything reads them
//   Web          replies of the background downloads delivered at the start of the frame
//   Reachability the network's state as the web layer last saw it
//   UrlOpener    reaps the opener processes of earlier frames
//   Ads          the simulated networks, after the web replies they may wait on
//   Audio        sound player and sources
//   Physics      fixed steps, triggers
//   Navigation   agents step on the frame's time; the navmesh is rebuilt when a scene has loaded
//   CombatKit    the kit's hooks into the game
//   SaveGames    restores placements once the scene and its navmesh are built
// A service not named here runs after these, in the order it was created.
enum class ServiceOrder : int {
    Input,
    Web,
    Reachability,
    UrlOpener,
    Ads,
    Audio,
    Physics,
    Navigation,
    CombatKit,
    SaveGames,
    Unlisted,
};

// The place of service T in the order; the table above, as code.
template <class T> inline constexpr ServiceOrder kServiceOrderOf = ServiceOrder::Unlisted;
template <> inline constexpr ServiceOrder kServiceOrderOf<Input> = ServiceOrder::Input;
template <> inline constexpr ServiceOrder kServiceOrderOf<WebService> = ServiceOrder::Web;
template <> inline constexpr ServiceOrder kServiceOrderOf<Reachability> = ServiceOrder::Reachability;
template <> inline constexpr ServiceOrder kServiceOrderOf<UrlOpener> = ServiceOrder::UrlOpener;
template <> inline constexpr ServiceOrder kServiceOrderOf<AdRuntime> = ServiceOrder::Ads;
template <> inline constexpr ServiceOrder kServiceOrderOf<AudioSystem> = ServiceOrder::Audio;
template <> inline constexpr ServiceOrder kServiceOrderOf<Physics> = ServiceOrder::Physics;
template <> inline constexpr ServiceOrder kServiceOrderOf<Navigation> = ServiceOrder::Navigation;
template <> inline constexpr ServiceOrder kServiceOrderOf<CombatKit> = ServiceOrder::CombatKit;
template <> inline constexpr ServiceOrder kServiceOrderOf<SaveGameSystem> = ServiceOrder::SaveGames;

} // namespace dz
