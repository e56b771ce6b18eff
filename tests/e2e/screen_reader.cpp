/*
 * Runs a Python helper script as child processes and turns the JSON it writes into Heard and
 * PageReading values. The constructor starts a long-lived listener whose heard.jsonl holds one
 * record a line; heard, mark and wait_for read that file again from its start on each look, so a
 * position is simply an index into the list of things heard. Callers take mark() before an action
 * and pass it to wait_for or next_focus afterwards. read_page stands apart from the log: it runs
 * the script once more and waits for it to exit.
 */
#include "e2e/screen_reader.hpp"

#include "e2e/support/app_window.hpp"
#include "support/source_dir.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace {

using namespace std::chrono_literals;

// Debian's own interpreter, which the AT-SPI bindings are installed for.
constexpr const char* kPython = "/usr/bin/python3";

std::filesystem::path client_script() {
  return test_support::source_dir() / "tests" / "e2e" / "screen_reader_client.py";
}

// A missing key or a value that is not a string reads as empty, so a record may leave out fields
// without an exception.
std::string text_field(const Json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Heard heard_from(const Json& record) {
  Heard heard;
  heard.type = text_field(record, "type");
  heard.live = text_field(record, "live");
  heard.text = text_field(record, "text");
  if (const auto source = record.find("source"); source != record.end() && source->is_object()) {
    heard.role = text_field(*source, "role");
    heard.name = text_field(*source, "name");
  }
  return heard;
}

// What the listener has written: what it heard, and whether its last word says it has caught up.
struct Log {
  std::vector<Heard> heard;
  bool caught_up = false;
};

}  // namespace

ScreenReader::ScreenReader(const std::string& environment_entry) : entry_(environment_entry) {
  listener_ = std::make_unique<ChildProcess>(
      kPython,
      std::vector<std::string>{client_script().string(), "listen", entry_, (folder_.path() / "heard.jsonl").string()},
      std::map<std::string, std::string>{}, folder_.path() / "listener.log");
  const bool ready = wait_until(
      [&] {
        std::ifstream log(folder_.path() / "heard.jsonl");
        std::string first;
        return std::getline(log, first) && Json::parse(first, nullptr, false).value("type", "") == "ready";
      },
      30s);
  if (!ready) {
    throw std::runtime_error("the AT-SPI listener did not start: " +
                             test_support::read_file(folder_.path() / "listener.log"));
  }
}

namespace {

// "ready" and "caught-up" steer the reader and are left out of the heard list, so they never shift
// an index. A file that cannot be opened gives an empty log.
Log read_log(const std::filesystem::path& file) {
  Log log;
  std::ifstream lines(file);
  std::string line;
  // A last line still being written is read next time.
  while (std::getline(lines, line) && !lines.eof()) {
    const Json record = Json::parse(line, nullptr, false);
    if (!record.is_object()) continue;
    const std::string type = text_field(record, "type");
    // Set anew by each record, so only the last one counts: focus, caught-up gives true with one
    // thing heard, and a further focus makes it false with two.
    log.caught_up = type == "caught-up";
    if (type != "ready" && type != "caught-up") log.heard.push_back(heard_from(record));
  }
  return log;
}

}  // namespace

std::vector<Heard> ScreenReader::heard() const { return read_log(folder_.path() / "heard.jsonl").heard; }

// The count comes from the same read that saw "caught-up", so the two agree. A log with nothing
// heard yet passes at once with 0.
std::size_t ScreenReader::mark() const {
  std::size_t count = 0;
  const bool caught_up = wait_until([&] {
    const Log log = read_log(folder_.path() / "heard.jsonl");
    count = log.heard.size();
    return log.caught_up || count == 0;
  });
  if (!caught_up) throw std::runtime_error("the AT-SPI listener never caught up with the app");
  return count;
}

// The index is zero-based: after a mark of 3, all[3], the fourth thing, is the first one tried.
// Each poll starts again at `from`, so `matches` can see the same thing repeatedly and should not
// keep state.
std::optional<Heard> ScreenReader::wait_for(std::size_t from, const std::function<bool(const Heard&)>& matches,
                                            std::chrono::milliseconds timeout) const {
  std::optional<Heard> found;
  wait_until(
      [&] {
        const std::vector<Heard> all = heard();
        for (std::size_t index = from; index < all.size() && !found; ++index) {
          if (matches(all[index])) found = all[index];
        }
        return found.has_value();
      },
      timeout);
  return found;
}

std::optional<Heard> ScreenReader::next_focus(std::size_t from) const {
  return wait_for(from, [](const Heard& heard) { return heard.type.starts_with("object:state-changed:focused"); });
}

PageReading ScreenReader::read_page() const {
  const auto out = folder_.path() / "page.json";
  // Without this, a page left by an earlier call could be taken for the new reading.
  std::filesystem::remove(out);
  ChildProcess reader(kPython, {client_script().string(), "snapshot", entry_, out.string()}, {},
                      folder_.path() / "snapshot.log");
  if (reader.wait_for_exit(60s) != 0) {
    throw std::runtime_error("the AT-SPI reader failed: " + test_support::read_file(folder_.path() / "snapshot.log"));
  }
  const Json page = Json::parse(test_support::read_file(out));
  PageReading reading;
  reading.application = text_field(page, "application");
  for (const Json& landmark : page.at("landmarks"))
    reading.landmarks.emplace_back(landmark.at("kind"), landmark.at("name"));
  for (const Json& button : page.at("buttons")) reading.buttons.push_back(button.get<std::string>());
  return reading;
}

// Live and text appear only when they are not empty; a `from` past the end gives an empty string.
std::string heard_since(const ScreenReader& reader, std::size_t from) {
  std::ostringstream lines;
  const std::vector<Heard> all = reader.heard();
  for (std::size_t index = from; index < all.size(); ++index) {
    const Heard& heard = all[index];
    lines << heard.type << " [" << heard.role << "] \"" << heard.name << "\""
          << (heard.live.empty() ? "" : " live=" + heard.live)
          << (heard.text.empty() ? "" : " text=\"" + heard.text + "\"") << "\n";
  }
  return lines.str();
}

}  // namespace e2e
