// Decoding and writing a large toolkit document, as every sync and scan does: prints MB/s.
#include "json/codec.hpp"
#include "model/toolkit_document.hpp"
#include "support/timing.hpp"

#include <cstdio>
#include <string>

namespace {

// Builds 500 packages and 200 presets. The names hold characters of several UTF-8 bytes and the
// notes hold newlines, a tab and quotes, so the codec also has to handle text that must be escaped
// or is not plain ASCII.
qm::ToolkitSnapshot large_snapshot() {
  qm::ToolkitSnapshot snapshot;
  snapshot.toolkit_id = "guild";
  snapshot.revision = 42;
  for (int i = 0; i < 500; ++i) {
    qm::ManagedPackage package;
    package.id = "addon-" + std::to_string(i);
    package.name = "Add-on number " + std::to_string(i) + " \xe2\x80\x94 caf\xc3\xa9";
    package.version = "1." + std::to_string(i) + ".0";
    package.source.type = "githubRepository";
    package.source.url = "https://github.com/guild/" + package.id;
    package.dependencies = {"core", "lib-" + std::to_string(i % 7)};
    package.install_targets.push_back(
        {"addon", package.id, std::nullopt, std::nullopt, {package.id + ".toc", "core.lua"}, false});
    package.notes = "Line one\nline two\t\"quoted\"";
    snapshot.packages.push_back(package);
  }
  for (int i = 0; i < 200; ++i) {
    qm::PresetDefinition preset;
    preset.id = "preset-" + std::to_string(i);
    // Dereferenced without a check, which relies on this fixed text being valid JSON. Keep it
    // valid when changing it.
    preset.payload = *qm::json::parse_value(
        R"({"reminders":[{"time":12.5,"text":"Move out","spell":123456},{"time":30,"text":"Stack","spell":-1}],)"
        R"("settings":{"b":true,"a":null,"c":[1,2,3,4,5,6,7,8]}})");
    snapshot.presets.push_back(preset);
  }
  return snapshot;
}

// Times all rounds together and divides, so the result is a mean that includes the first, colder
// rounds. With 1 MiB, 50 rounds and 500 ms in all, it prints 10 ms per document and 100 MB/s, a MB
// being 1024 * 1024 bytes.
template <class Work>
void measure(const char* name, std::size_t bytes, int rounds, Work work) {
  const auto start = bench::Clock::now();
  for (int round = 0; round < rounds; ++round) work();
  const double elapsed_ms = bench::ms_since(start);
  const double megabytes = static_cast<double>(bytes) * rounds / (1024.0 * 1024.0);
  std::printf("%-28s %8.2f ms per document  %8.1f MB/s\n", name, elapsed_ms / rounds,
              megabytes / (elapsed_ms / 1000.0));
}

}  // namespace

int main() {
  const qm::ToolkitSnapshot snapshot = large_snapshot();
  // Both texts are made before any timing, so the decoding rows measure decoding alone.
  const std::string compact = qm::json::encode(snapshot);
  const std::string pretty = qm::json::encode_pretty(snapshot);
  std::printf("document: %zu bytes compact, %zu bytes pretty\n", compact.size(), pretty.size());
  constexpr int rounds = 50;
  measure("decode answer (compact)", compact.size(), rounds, [&] { (void)qm::decode_toolkit_snapshot(compact); });
  measure("decode cache (pretty)", pretty.size(), rounds, [&] { (void)qm::decode_toolkit_snapshot_text(pretty); });
  // Reads the same text as the first row, but into a free JSON value instead of a snapshot, so the
  // two rows can be compared directly.
  measure("parse free value", compact.size(), rounds, [&] { (void)qm::json::parse_value(compact); });
  // The encoding rows count the bytes written, which are the sizes of the texts made above from
  // the same snapshot.
  measure("encode compact", compact.size(), rounds, [&] { (void)qm::json::encode(snapshot); });
  measure("encode pretty", pretty.size(), rounds, [&] { (void)qm::json::encode_pretty(snapshot); });
  return 0;
}
