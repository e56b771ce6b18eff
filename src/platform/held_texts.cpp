#include "platform/held_texts.hpp"

#include "json/word_scan.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace qm::platform {

namespace {

namespace scan = qm::json::word_scan;

// Hashes a long text by its length and a few dozen of its bytes: hashing every byte of the
// megabytes an answer carries would cost more than the rest of its reply. Texts that share a hash
// are still told apart by a full comparison.
struct SampledTextHash {
  std::size_t operator()(std::string_view text) const {
    constexpr std::size_t kSamples = 64;
    char sample[kSamples];
    const std::size_t step = text.size() / kSamples + 1;
    std::size_t taken = 0;
    for (std::size_t at = 0; at < text.size() && taken < kSamples; at += step) sample[taken++] = text[at];
    return std::hash<std::string_view>{}(std::string_view(sample, taken)) ^ (text.size() * 0x9e3779b97f4a7c15ull);
  }
};

// What the app remembers of the long texts it sent, the most recently sent first; a name always
// means the one text it was given with. Bounded: a text forgotten is sent again under a new name.
class SentTexts {
 public:
  // The name of the literal, given now when it is new.
  std::string name_of(std::string_view literal) {
    const std::lock_guard lock(mutex_);
    auto found = by_text_.find(literal);
    if (found != by_text_.end()) {
      order_.splice(order_.begin(), order_, found->second);
      return found->second->name;
    }
    order_.push_front({std::string(literal), std::to_string(++last_name_)});
    by_text_.emplace(order_.front().text, order_.begin());
    bytes_ += literal.size();
    while (bytes_ > kKeptBytes && order_.size() > 1) {
      bytes_ -= order_.back().text.size();
      by_text_.erase(order_.back().text);
      order_.pop_back();
    }
    return order_.front().name;
  }

 private:
  static constexpr std::size_t kKeptBytes = 32u << 20;
  struct Sent {
    std::string text;
    std::string name;
  };
  std::mutex mutex_;
  std::list<Sent> order_;
  std::unordered_map<std::string_view, std::list<Sent>::iterator, SampledTextHash> by_text_;  // views into order_
  std::size_t bytes_ = 0;
  std::uint64_t last_name_ = 0;
};

SentTexts& sent_texts() {
  static SentTexts texts;
  return texts;
}

// The offset of the quote that closes the literal opened at `open`, or npos when it is not closed.
std::size_t closing_quote(std::string_view text, std::size_t open) {
  for (std::size_t at = open + 1;;) {
    at = scan::find_first(
        text, at, [](scan::Word word) { return scan::any_equal(word, '"') | scan::any_equal(word, '\\'); },
        [](unsigned char byte) { return byte == '"' || byte == '\\'; });
    if (at >= text.size()) return std::string_view::npos;
    if (text[at] == '"') return at;
    at += 2;  // an escape: the next character cannot close the literal
  }
}

struct LongLiteral {
  std::size_t open;   // offset of the opening quote
  std::size_t close;  // offset of the closing quote
  std::string name;
  bool held;
};

}  // namespace

bool is_held_text_name(std::string_view text) {
  return !text.empty() && text.size() <= 20 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string answer_with_held_texts(std::string_view answer_json, const HeldTextNames& page_holds) {
  if (answer_json.find(kHeldTextMarker) != std::string_view::npos) return {};
  std::vector<LongLiteral> literals;
  for (std::size_t open = answer_json.find('"'); open != std::string_view::npos;) {
    const std::size_t close = closing_quote(answer_json, open);
    if (close == std::string_view::npos) return {};
    if (close + 1 - open >= kHeldTextMinBytes) {
      std::string name = sent_texts().name_of(answer_json.substr(open + 1, close - open - 1));
      const bool held = page_holds.contains(name);
      literals.push_back({open, close, std::move(name), held});
    }
    open = answer_json.find('"', close + 1);
  }
  if (literals.empty()) return {};

  // Sized once: on the first answer the texts are most of it.
  std::size_t size = answer_json.size() + 8;
  for (const LongLiteral& literal : literals)
    size += kHeldTextMarker.size() + 2 * literal.name.size() + 4 + (literal.held ? 0 : literal.close - literal.open);
  std::string reply;
  reply.reserve(size);
  reply += "[{";
  std::unordered_set<std::string_view> sent;
  for (const LongLiteral& literal : literals) {
    if (literal.held || !sent.insert(literal.name).second) continue;
    if (sent.size() > 1) reply += ',';
    reply += '"';
    reply += literal.name;
    reply += "\":";
    reply.append(answer_json, literal.open, literal.close + 1 - literal.open);
  }
  reply += "},";
  std::size_t copied = 0;
  for (const LongLiteral& literal : literals) {
    reply.append(answer_json, copied, literal.open + 1 - copied);
    reply += kHeldTextMarker;
    reply += literal.name;
    copied = literal.close;  // the closing quote stays
  }
  reply.append(answer_json, copied);
  reply += ']';
  return reply;
}

}  // namespace qm::platform
