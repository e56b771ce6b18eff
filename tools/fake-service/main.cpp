// The sample web service as a program:
// `quillmarrow-fake-service [--sample] [--port-file PATH] [--env-file PATH] [--installer PATH]`.
// It prints its address, writes its port to the port file and the settings that point the app's
// GitHub and CurseForge hosts at it to the env file (NAME=value lines) when asked, offers the
// installer file (as built by scripts/package) as its release 0.3.6, and serves until SIGINT or
// SIGTERM. Its sign-in lets the person choose their tier, and its start page ("/") holds an
// applicant snapshot to copy.
#include "fake-service/app_release_routes.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/coach_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/package_host_routes.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/raid_signup_routes.hpp"
#include "fake-service/sample_packages.hpp"
#include "fake-service/sample_pages.hpp"
#include "fake-service/scout_routes.hpp"
#include "fake-service/toolkit_routes.hpp"

#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

int main(int argc, char** argv) {
  std::string port_file;
  std::string env_file;
  std::optional<std::string> installer;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (argument == "--port-file" && i + 1 < argc) {
      port_file = argv[++i];
    } else if (argument == "--env-file" && i + 1 < argc) {
      env_file = argv[++i];
    } else if (argument == "--installer" && i + 1 < argc) {
      std::ifstream file(argv[++i], std::ios::binary);
      if (!file.is_open()) {
        std::cerr << "quillmarrow-fake-service: cannot read the installer " << argv[i] << "\n";
        return 2;
      }
      installer.emplace(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else if (argument != "--sample") {  // sample data is what the program serves
      std::cerr
          << "usage: quillmarrow-fake-service [--sample] [--port-file PATH] [--env-file PATH] [--installer PATH]\n";
      return 2;
    }
  }
  // Block the stop signals before any thread starts, so only sigwait below receives them.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  fake_service::AuthRoutes auth(service);
  fake_service::AppReleaseRoutes releases(service);
  releases.publish_sample(std::move(installer));
  fake_service::RaidSignupRoutes raid_signups(service);
  raid_signups.set_roster(fake_service::sample_guild_roster());
  fake_service::ScoutRoutes scout(service);
  auth.offer_tier_choice();
  auth.keep_sessions_across_runs();
  fake_service::CoachRoutes coach(service);
  coach.use_sample_data();
  fake_service::PackageHostRoutes package_hosts(service);
  fake_service::PayloadRoutes payloads(service);
  fake_service::serve_start_page(service, fake_service::sample_applicant_snapshot());
  service.start();
  fake_service::serve_sample_packages(toolkit, payloads, package_hosts);
  std::cout << "sample service at " << service.base_url() << std::endl;
  if (!env_file.empty()) {
    std::ofstream settings(env_file);
    for (const auto& [name, value] : package_hosts.endpoint_variables()) settings << name << '=' << value << '\n';
  }
  // Written last: the run script waits for the port file, so the env file is complete by then.
  if (!port_file.empty()) std::ofstream(port_file) << service.port();
  int received = 0;
  sigwait(&stop_signals, &received);
  service.stop();
  return 0;
}
