#pragma once

#include <string>
#include <string_view>

// The outbound pages, built from build settings: the store's host (DZ_STORE_HOST), the publisher's name on the
// store (DZ_STORE_PUBLISHER) and the publisher's web site (DZ_PRIVACY_SITE). Opened through the engine's UrlOpener.
namespace dz::store {

// Scheme and host, no trailing '/'.
std::string_view Host();
std::string_view PublisherName();

// Host + path + "?id=" + id, the id percent-encoded so that it can only ever be the query's value.
std::string Page(std::string_view path, std::string_view id);
// The publisher's page: every game by the same maker.
std::string DeveloperPage();
// The page of one game, by its application identifier.
std::string AppDetailsPage(std::string_view applicationId);
// The privacy policy on the publisher's site (the build setting DZ_PRIVACY_SITE).
std::string PrivacyPolicyPage();

} // namespace dz::store
