#pragma once
// Kills the real app (SIGKILL) while it writes the game accounts' SavedVariables, by accepting a
// preset or applying the M+ trash setup, starts it again and checks what the player is left
// with: every account holds the change and the app knows it, or no account does and the app says
// so; no temporary file of a killed process is left anywhere.
#include "e2e/support/file_events.hpp"
#include "e2e/support/sample_home.hpp"
#include "e2e/support/webdriver_client.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "model/toolkit_snapshot.hpp"

#include <sys/types.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace e2e {

enum class CrashOperation { accept_preset, mplus_trash_setup };

// A kill lands once the `count`th `kind` event on files named `file` has been seen.
struct KillMoment {
  CrashOperation operation;
  FileEvents::Kind kind;
  std::string file;
  int count = 1;
  std::string label;
};

// Kills spread over the steps of both operations on `accounts` accounts: before anything is
// written, midway through the writes, and once the change is done.
std::vector<KillMoment> spread_kill_moments(int accounts);
// Any moment the two operations reach, picked at random.
KillMoment random_kill_moment(std::mt19937& random, int accounts);

struct CrashTally {
  int kills = 0;
  // What the restarted app was found with: the change undone, or whole.
  int undone = 0;
  int whole = 0;
  std::vector<std::string> failures;
};

class SavedVariablesCrashCampaign {
 public:
  // A home with `accounts` game accounts, two of every three holding their own files already,
  // the sample service on loopback and one WebDriver.
  explicit SavedVariablesCrashCampaign(int accounts);
  ~SavedVariablesCrashCampaign();

  // Starts the app, checks what the kill before left, starts the moment's operation and kills the
  // app at that moment.
  void kill_at(const KillMoment& moment);
  // Starts the app once more and checks what the last kill left.
  void finish();

  const CrashTally& tally() const { return tally_; }

 private:
  struct Attempt {
    CrashOperation operation;
    std::string label;
    std::string preset_id;
    std::string core;
    std::string casts;
  };
  struct AccountFiles {
    std::optional<std::string> reminders;
    std::optional<std::string> core;
    std::optional<std::string> casts;
  };

  class RunningApp;

  std::filesystem::path saved_variables(const std::string& account) const;
  AccountFiles read_account(const std::string& account) const;
  void serve_round(int round, Attempt& attempt);
  void check(const Attempt& attempt);
  void check_presets(const Attempt& attempt);
  void check_mplus_trash(const Attempt& attempt);
  void check_no_leftovers();
  void fail(const std::string& what);

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  SampleHome home_;
  std::unique_ptr<WebDriver> driver_;
  qm::ToolkitSnapshot snapshot_;
  std::vector<std::string> accounts_;
  std::map<std::string, AccountFiles> originals_;
  // The M+ trash files each account holds as of the last check.
  std::map<std::string, AccountFiles> trash_now_;
  std::vector<std::string> preset_ids_;
  std::set<pid_t> killed_;
  std::optional<Attempt> last_;
  CrashTally tally_;
};

}  // namespace e2e
