#pragma once
// The sample service's own web pages, for the person trying the app in a browser: the stand-in
// Discord page where they choose who they sign in as, and the start page that holds what the app's
// views take from outside (the applicant snapshot Recruit Scout imports).
#include "fake-service/fake_service.hpp"

#include <string>

namespace fake_service {

// One link per viewer tier, pug to officer, each to `/auth/discord/login` with the same
// `desktopReturnUrl` and its `tier`.
std::string tier_choice_page(const std::string& desktop_return_url);

// The snapshot line in a field of its own, with a button that copies it.
std::string sample_start_page(const std::string& applicant_snapshot);

// Serves the start page at "/".
void serve_start_page(FakeService& service, const std::string& applicant_snapshot);

}  // namespace fake_service
