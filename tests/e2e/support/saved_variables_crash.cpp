/*
 * Runs rounds in which the app is killed during a change to the accounts' files and the next start
 * is judged. Each kill_at serves fresh contents, starts the app, checks the attempt that last_
 * kept from the round before, scans, looks for leftovers, then starts the new change and kills the
 * process at the chosen file event. A kill is therefore judged one call later, and finish() has to
 * follow the last kill_at. Findings gather in tally_, while originals_, trash_now_ and preset_ids_
 * hold what the checks compare against.
 */
#include "e2e/support/saved_variables_crash.hpp"

#include "common/files/safe_file_write.hpp"
#include "e2e/support/app_process.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/page_command.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "json/codec.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/managed_block.hpp"
#include "presets/mplus_trash_journal.hpp"
#include "support/temp_dir.hpp"

#include <fstream>
#include <stdexcept>
#include <system_error>

namespace e2e {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kReminders = "TimelineReminders.lua";
constexpr const char* kCore = "ExwindCore.lua";
constexpr const char* kCasts = "MythicDungeonCasts.lua";
constexpr const char* kState = "presets-state.json";
constexpr const char* kTrashRecord = "mplus-trash-setup-under-way.json";

// Two of every three accounts hold their own files before the first change.
bool has_own_files(int account) { return account % 3 != 2; }

// With 6 accounts, numbers 2 and 5 have no files and the result is 4. Account 0 has files, so one
// account or more gives at least 1.
int accounts_with_own_files(int accounts) {
  int count = 0;
  for (int account = 0; account < accounts; ++account) count += has_own_files(account) ? 1 : 0;
  return count;
}

KillMoment accept_moment(FileEvents::Kind kind, const std::string& file, int count, const std::string& what) {
  return {CrashOperation::accept_preset, kind, file, count, "accept_preset " + what};
}

KillMoment trash_moment(FileEvents::Kind kind, const std::string& file, int count, const std::string& what) {
  return {CrashOperation::mplus_trash_setup, kind, file, count, "M+ trash setup " + what};
}

std::string copies_made(int count) { return "after " + std::to_string(count) + " account files were read"; }
std::string renamed(const std::string& file, int count) {
  return "after " + file + " was written " + std::to_string(count) + " time" + (count == 1 ? "" : "s");
}

// An absent file gives nullopt and an empty one an empty string, which the checks treat as
// different. A path whose status cannot be read counts as absent, because this form of exists()
// then returns false.
std::optional<std::string> file_text(const fs::path& path) {
  std::error_code error;
  if (!fs::exists(path, error)) return std::nullopt;
  return test_support::read_file(path);
}

std::string shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "no file"; }

qm::json::Object reminder(int slot, const std::string& text) {
  return qm::json::Object{{"encounterID", 2902},
                          {"difficulty", 16},
                          {"slot", slot},
                          {"reminder", qm::json::Object{{"load", qm::json::Object{}},
                                                        {"trigger", qm::json::Object{{"time", 20 * slot}}},
                                                        {"display", qm::json::Object{{"text", text}}}}}};
}

}  // namespace

// Halves round down, so at least two accounts are needed for each count to reach 1.
std::vector<KillMoment> spread_kill_moments(int accounts) {
  using Kind = FileEvents::Kind;
  // Few kills, since each costs a start of the app; the campaign tool covers the steps between.
  const int own = accounts_with_own_files(accounts);
  // With 6 accounts own is 4. The first kill waits for read 6, which is past one read of each
  // existing reminders file; the second and the last wait for write 3, when half the accounts have
  // had their turn.
  return {
      accept_moment(Kind::read_closed, kReminders, own + own / 2, copies_made(own + own / 2) + " (new texts)"),
      accept_moment(Kind::renamed_in, kReminders, accounts / 2, renamed(kReminders, accounts / 2)),
      accept_moment(Kind::renamed_in, kState, 3, "once the acceptance was recorded"),
      trash_moment(Kind::read_closed, kCore, own / 2, copies_made(own / 2) + " (copies)"),
      trash_moment(Kind::renamed_in, kCasts, accounts / 2, renamed(kCasts, accounts / 2)),
  };
}

// Needs at least one account: a distribution whose upper bound lies below its lower one is
// undefined.
KillMoment random_kill_moment(std::mt19937& random, int accounts) {
  using Kind = FileEvents::Kind;
  const int own = accounts_with_own_files(accounts);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // Both bounds are included, so there are seven outcomes: reminders reads, state writes and core
  // reads get one in seven each, reminders writes (2 and 3) and trash writes (5 and 6) two in
  // seven each.
  switch (pick(0, 6)) {
    case 0: {
      const int count = pick(1, 2 * own);
      return accept_moment(Kind::read_closed, kReminders, count, copies_made(count));
    }
    case 1: {
      // The change recorded, its new files' digests recorded, the acceptance recorded.
      const int count = pick(1, 3);
      return accept_moment(Kind::renamed_in, kState, count, renamed(kState, count));
    }
    case 2:
    case 3: {
      const int count = pick(1, accounts);
      return accept_moment(Kind::renamed_in, kReminders, count, renamed(kReminders, count));
    }
    case 4: {
      const int count = pick(1, own);
      return trash_moment(Kind::read_closed, kCore, count, copies_made(count));
    }
    default: {
      const std::string file = pick(0, 1) == 0 ? kCore : kCasts;
      const int count = pick(1, accounts);
      return trash_moment(Kind::renamed_in, file, count, renamed(file, count));
    }
  }
}

// One run of the app under WebDriver, with its process id for the kill. Commands go through the
// bridge the shell installs before the page loads, so nothing waits for the page to render.
class SavedVariablesCrashCampaign::RunningApp {
 public:
  // session_ is declared before pid_ so that it is built first: its constructor launches the app
  // that find_process then looks for. A throw from the body still destroys session_, which closes
  // the session.
  RunningApp(WebDriver& driver, const SampleHome& home)
      : session_(driver, build_dir() / "quillmarrow", {"--automation"}),
        pid_(find_process(build_dir() / "quillmarrow", "LOCALAPPDATA=" + home.path().string())) {
    if (session_.wait_for("return typeof window.quillmarrow === 'object';", 30s) != true) {
      throw std::runtime_error("the app's page has no command bridge");
    }
  }

  std::optional<pid_t> pid() const { return pid_; }

  // Calls a command as the page does and waits for its answer: {"value": ...} or {"error": ...}.
  Json call(const std::string& name, const Json& args) { return call_page_command(session_, name, args); }

  // Starts a command and returns at once: the kill, not the answer, ends it.
  void start(const std::string& name, const Json& args) {
    // setTimeout puts the call after the script's own return, so the driver answers at once and
    // kill_at can wait for file events while the command runs.
    session_.execute("const [name, args] = arguments; setTimeout(() => window.quillmarrow.invoke(name, args), 0);",
                     Json::array({name, args}));
  }

 private:
  WebDriverSession session_;
  std::optional<pid_t> pid_;
};

SavedVariablesCrashCampaign::SavedVariablesCrashCampaign(int accounts) : snapshot_(fake_service::sample_toolkit()) {
  service_.start();
  home_.add_addon("Quillmarrow", "0.3.5");
  home_.add_addon("TimelineReminders", "2.1.0");
  for (int account = 0; account < accounts; ++account) {
    const std::string name = "ACCOUNT" + std::to_string(1000 + account);
    accounts_.push_back(name);
    fs::create_directories(saved_variables(name));
    if (has_own_files(account)) {
      std::ofstream(saved_variables(name) / kReminders) << "TimelineRemindersDB = {owner = \"" << name << "\"}\n";
      std::ofstream(saved_variables(name) / kCore) << "ExwindCoreDB = {owner = \"" << name << "\"}\n";
    }
    // Read after the writes above, whose temporary streams close at the end of each statement. The
    // casts file is not created here, so its original is nullopt.
    originals_[name] = read_account(name);
  }
  trash_now_ = originals_;
  snapshot_.presets.clear();
  auto environment = home_.environment(service_.base_url());
  // Against a service on loopback the app writes game files only when told to.
  environment["QUILLMARROW_LOCAL_CONFIG_APPLY"] = "1";
  driver_ = std::make_unique<WebDriver>(environment);
}

SavedVariablesCrashCampaign::~SavedVariablesCrashCampaign() = default;

fs::path SavedVariablesCrashCampaign::saved_variables(const std::string& account) const {
  return home_.retail() / "WTF" / "Account" / account / "SavedVariables";
}

SavedVariablesCrashCampaign::AccountFiles SavedVariablesCrashCampaign::read_account(const std::string& account) const {
  const fs::path folder = saved_variables(account);
  return {file_text(folder / kReminders), file_text(folder / kCore), file_text(folder / kCasts)};
}

// Records and goes on, so one campaign can gather several failures; a round left without a usable
// app throws instead.
void SavedVariablesCrashCampaign::fail(const std::string& what) { tally_.failures.push_back(what); }

// Each round's change is new: a preset of its own, or M+ trash contents of its own.
void SavedVariablesCrashCampaign::serve_round(int round, Attempt& attempt) {
  const std::string tag = std::to_string(round);
  if (attempt.operation == CrashOperation::accept_preset) {
    qm::PresetDefinition preset;
    preset.id = attempt.preset_id = "crash-" + tag;
    preset.target = "TimelineReminders";
    preset.kind = "reminders";
    preset.version = "1";
    preset.enforcement = "optional";
    qm::json::Array reminders;
    for (int slot = 1; slot <= 6; ++slot)
      reminders.push_back(reminder(slot, "Round " + tag + " step " + std::to_string(slot)));
    preset.payload = qm::json::Object{{"reminders", std::move(reminders)}};
    // Presets pile up in snapshot_, so later rounds still serve the earlier ones; the trash
    // contents below are replaced instead.
    snapshot_.presets.push_back(std::move(preset));
    preset_ids_.push_back(attempt.preset_id);
  } else {
    attempt.core = "ExwindCoreDB = {round = " + tag + "}\n";
    attempt.casts = "MythicDungeonCastsDB = {round = " + tag + "}\n";
    snapshot_.mplus_trash_saved_variables = {{"core", kCore, tag, attempt.core, std::nullopt},
                                             {"casts", kCasts, tag, attempt.casts, std::nullopt}};
  }
  // The copy leaves the base revision in snapshot_ alone: from a base of 10, rounds 1, 2 and 3
  // serve 11, 12 and 13, not a running sum. Signing comes after the last change, since a signature
  // covers the contents as they are when it is made.
  qm::ToolkitSnapshot served = snapshot_;
  served.revision += round;
  fake_service::sign_toolkit(served);
  toolkit_.set_toolkit(std::move(served));
}

void SavedVariablesCrashCampaign::kill_at(const KillMoment& moment) {
  Attempt attempt{moment.operation, "kill " + std::to_string(tally_.kills + 1) + " " + moment.label, {}, {}, {}};
  // Served before the app starts, so the new round is there from the beginning. This also adds the
  // new preset id before the last attempt is checked, where it has to be unaccepted and held by no
  // account.
  serve_round(tally_.kills + 1, attempt);
  RunningApp app(*driver_, home_);
  // Checked before the scan, so the verdict rests on what starting alone did with the interrupted
  // change.
  if (last_) check(*last_);
  // As the page does at start-up; its writes also sweep what a killed write left beside them.
  const Json scanned = app.call("scan", {{"retailPath", home_.retail().string()}});
  if (!scanned.contains("value")) fail(attempt.label + ": the scan failed: " + scanned.dump());
  check_no_leftovers();

  // The watches are set after the scan, so its file events do not add to the count, and before the
  // command starts, so its first events are not missed.
  FileEvents events;
  events.watch(home_.path() / "Quillmarrow");
  for (const std::string& account : accounts_) events.watch(saved_variables(account));
  if (moment.operation == CrashOperation::accept_preset) {
    app.start("accept_preset", {{"presetId", attempt.preset_id}, {"retailPath", home_.retail().string()}});
  } else {
    app.start("apply_mplus_trash_saved_variables", {{"retailPath", home_.retail().string()}});
  }
  // A timeout is recorded but the kill still follows, so the round counts and the next start is
  // checked as usual.
  if (!events.wait_for(moment.kind, moment.file, moment.count, 60s)) fail(attempt.label + ": that moment never came");
  if (!app.pid() || !kill_hard(*app.pid())) throw std::runtime_error(attempt.label + ": the app could not be killed");
  killed_.insert(*app.pid());
  ++tally_.kills;
  last_ = attempt;
}

void SavedVariablesCrashCampaign::finish() {
  RunningApp app(*driver_, home_);
  if (last_) check(*last_);
  app.call("scan", {{"retailPath", home_.retail().string()}});
  check_no_leftovers();
  // A second finish() then has no attempt to check and does not count the same kill twice.
  last_.reset();
}

void SavedVariablesCrashCampaign::check(const Attempt& attempt) {
  if (attempt.operation == CrashOperation::accept_preset) {
    check_presets(attempt);
  } else {
    check_mplus_trash(attempt);
  }
}

void SavedVariablesCrashCampaign::check_presets(const Attempt& attempt) {
  // A missing state file is read as the empty state, with nothing accepted, as a kill before its
  // first write can leave it.
  const std::optional<std::string> text = file_text(home_.path() / "Quillmarrow" / kState);
  const auto state = text ? qm::json::decode<qm::presets::AcceptanceState>(*text)
                          : qm::Result<qm::presets::AcceptanceState>(qm::presets::empty_acceptance_state());
  if (!state) return fail(attempt.label + ": presets-state.json does not read: " + state.error());
  if (state->pending_acceptance) fail(attempt.label + ": an acceptance is still recorded as under way");
  std::map<std::string, AccountFiles> files;
  for (const std::string& account : accounts_) files[account] = read_account(account);

  for (const std::string& id : preset_ids_) {
    // The newline ends the match right after the id, so the marker of crash-1 is not found in the
    // block of crash-10.
    const std::string marker = qm::presets::managed_block_start(id) + "\n";
    std::size_t holders = 0;
    for (const auto& [account, held] : files)
      holders += held.reminders && held.reminders->find(marker) != std::string::npos;
    const bool accepted = state->accepted.contains(id);
    // With 6 accounts an accepted preset needs 6 holders and an unaccepted one 0; 3 holders fail
    // either way.
    if (holders != (accepted ? accounts_.size() : 0)) {
      fail(attempt.label + ": " + id + " is " + (accepted ? "" : "not ") + "accepted but " + std::to_string(holders) +
           " of " + std::to_string(accounts_.size()) + " accounts hold its block");
    }
    // The app's own record decides between whole and undone, even where the holder count has just
    // failed.
    if (id == attempt.preset_id) ++(accepted ? tally_.whole : tally_.undone);
  }
  // A file that holds no block at all is the player's own, byte for byte, or absent as it was.
  for (const auto& [account, held] : files) {
    // An empty id leaves the part that the blocks' start lines share, so this finds a block of any
    // preset.
    const bool managed =
        held.reminders && held.reminders->find(qm::presets::managed_block_start("")) != std::string::npos;
    if (!managed && held.reminders != originals_[account].reminders) {
      fail(attempt.label + ": " + account + "'s " + kReminders + " holds " + shown(held.reminders) + " instead of " +
           shown(originals_[account].reminders));
    }
  }
}

void SavedVariablesCrashCampaign::check_mplus_trash(const Attempt& attempt) {
  std::size_t written = 0;
  std::size_t as_before = 0;
  for (const std::string& account : accounts_) {
    const AccountFiles held = read_account(account);
    // Both files have to match for an account to count. An absent file does not equal the new
    // text, but absent before and absent now are equal on the next line.
    written += held.core == attempt.core && held.casts == attempt.casts;
    as_before += held.core == trash_now_[account].core && held.casts == trash_now_[account].casts;
  }
  // With 6 accounts, 3 new and 3 old fit neither case and are a failure. A whole change becomes
  // the baseline for later attempts; after an undone one the old baseline stays.
  if (written == accounts_.size()) {
    ++tally_.whole;
    for (const std::string& account : accounts_) trash_now_[account] = read_account(account);
  } else if (as_before == accounts_.size()) {
    ++tally_.undone;
  } else {
    fail(attempt.label + ": " + std::to_string(written) + " accounts hold the new set and " +
         std::to_string(as_before) + " the earlier one, of " + std::to_string(accounts_.size()));
  }
  if (fs::exists(home_.path() / "Quillmarrow" / kTrashRecord))
    fail(attempt.label + ": the run is still recorded as under way");
}

void SavedVariablesCrashCampaign::check_no_leftovers() {
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(home_.path(), error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // The running app may have temporary files of its own, so a file is reported just when its
    // writer is among the killed ids.
    const auto writer = qm::temporary_writer(it->path().filename().string());
    if (writer && killed_.contains(*writer)) fail("left by a killed app: " + it->path().string());
  }
}

}  // namespace e2e
