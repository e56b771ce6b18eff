#include "shell/held_texts.hpp"

#include "json/codec.hpp"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qm::shell {

namespace {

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

// A long literal's text and a large value's JSON text are named apart even when their bytes are
// equal: the page keeps a value parsed, and a literal as its text.
enum class TextKind : char { literal, value };

struct KindAndText {
  TextKind kind;
  std::string_view text;
  bool operator==(const KindAndText&) const = default;
};

struct KindAndTextHash {
  std::size_t operator()(const KindAndText& key) const {
    return SampledTextHash{}(key.text) ^ static_cast<std::size_t>(key.kind);
  }
};

// What the app remembers of the long texts it sent or saw, the most recently used first; a name
// always means the one text it was given with. Bounded: a text forgotten is named anew.
class SentTexts {
 public:
  struct Naming {
    std::string name;
    bool known;  // named by an earlier answer
  };

  Naming name_of(TextKind kind, std::string_view text) {
    const std::lock_guard lock(mutex_);
    auto found = by_text_.find({kind, text});
    if (found != by_text_.end()) {
      order_.splice(order_.begin(), order_, found->second);
      return {found->second->name, true};
    }
    order_.push_front({kind, std::string(text), std::to_string(++last_name_)});
    by_text_.emplace(KindAndText{kind, order_.front().text}, order_.begin());
    bytes_ += text.size();
    while (bytes_ > kKeptBytes && order_.size() > 1) {
      bytes_ -= order_.back().text.size();
      by_text_.erase({order_.back().kind, order_.back().text});
      order_.pop_back();
    }
    return {order_.front().name, false};
  }

 private:
  static constexpr std::size_t kKeptBytes = 32u << 20;
  struct Sent {
    TextKind kind;
    std::string text;
    std::string name;
  };
  std::mutex mutex_;
  std::list<Sent> order_;
  std::unordered_map<KindAndText, std::list<Sent>::iterator, KindAndTextHash> by_text_;  // views into order_
  std::size_t bytes_ = 0;
  std::uint64_t last_name_ = 0;
};

SentTexts& sent_texts() {
  static SentTexts texts;
  return texts;
}

// The offset of the quote that closes the literal opened at `open`, or npos when it is not closed.
// Long literals seldom hold an escape: the quote is found first, then any backslash before it,
// both by memchr, which reads far more than a word at a time.
std::size_t closing_quote(std::string_view text, std::size_t open) {
  std::size_t quote = open;
  for (std::size_t at = open + 1;;) {
    if (quote < at) quote = text.find('"', at);
    if (quote == std::string_view::npos) return quote;
    const std::size_t escape = text.substr(0, quote).find('\\', at);
    if (escape == std::string_view::npos) return quote;
    at = escape + 2;  // the escaped character cannot close the literal
  }
}

struct LongLiteral {
  std::size_t open;   // offset of the opening quote
  std::size_t close;  // offset of the closing quote
  std::string name;
  bool held;
};

// The long literals of the answer, named; nullopt when one is not closed.
std::optional<std::vector<LongLiteral>> long_literals(std::string_view answer_json, const HeldTextNames& page_holds) {
  std::vector<LongLiteral> literals;
  for (std::size_t open = answer_json.find('"'); open != std::string_view::npos;) {
    const std::size_t close = closing_quote(answer_json, open);
    if (close == std::string_view::npos) return std::nullopt;
    if (close + 1 - open >= kHeldTextMinBytes) {
      std::string name = sent_texts().name_of(TextKind::literal, answer_json.substr(open + 1, close - open - 1)).name;
      const bool held = page_holds.contains(name);
      literals.push_back({open, close, std::move(name), held});
    }
    open = answer_json.find('"', close + 1);
  }
  return literals;
}

// The answer with each long literal's text replaced by the literal marker and its name.
std::string with_literal_markers(std::string_view answer_json, const std::vector<LongLiteral>& literals) {
  std::size_t size = answer_json.size();
  for (const LongLiteral& literal : literals) {
    size -= literal.close - literal.open - 1;  // the text between the quotes
    size += kHeldTextMarker.size() + literal.name.size();
  }
  std::string marked;
  marked.reserve(size);
  std::size_t copied = 0;
  for (const LongLiteral& literal : literals) {
    marked.append(answer_json, copied, literal.open + 1 - copied);
    marked += kHeldTextMarker;
    marked += literal.name;
    copied = literal.close;  // the closing quote stays
  }
  marked.append(answer_json, copied);
  return marked;
}

struct Span {
  std::size_t begin;
  std::size_t end;
};

// The arrays and objects at least kHeldTextMinBytes long that hold no other such one, in order;
// none when the brackets do not match. The text's literals are short by now: one byte at a time.
std::vector<Span> large_innermost_values(std::string_view json) {
  struct Open {
    std::size_t at;
    bool holds_large = false;
  };
  std::vector<Open> open;
  std::vector<Span> values;
  bool in_literal = false, escaped = false;
  for (std::size_t at = 0; at < json.size(); ++at) {
    const char c = json[at];
    if (in_literal) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_literal = false;
    } else if (c == '"') {
      in_literal = true;
    } else if (c == '{' || c == '[') {
      open.push_back({at});
    } else if (c == '}' || c == ']') {
      if (open.empty() || json[open.back().at] != (c == '}' ? '{' : '[')) return {};
      const Open value = open.back();
      open.pop_back();
      if (at + 1 - value.at < kHeldTextMinBytes) continue;
      if (!value.holds_large) values.push_back({value.at, at + 1});
      if (!open.empty()) open.back().holds_large = true;
    }
  }
  if (in_literal || !open.empty()) return {};
  return values;
}

struct HeldValue {
  Span span;  // in the marked answer
  std::string name;
  bool held;
};

}  // namespace

bool is_held_text_name(std::string_view text) {
  return !text.empty() && text.size() <= 20 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string answer_with_held_texts(std::string_view answer_json, const HeldTextNames& page_holds) {
  // Nothing shorter than a held text can hold one.
  if (answer_json.size() < kHeldTextMinBytes || answer_json.find(kHeldMarkerStem) != std::string_view::npos) return {};
  const std::optional<std::vector<LongLiteral>> literals = long_literals(answer_json, page_holds);
  if (!literals) return {};
  const std::string marked_text = literals->empty() ? std::string() : with_literal_markers(answer_json, *literals);
  const std::string_view marked = literals->empty() ? answer_json : std::string_view(marked_text);
  std::vector<HeldValue> values;
  for (const Span& span : large_innermost_values(marked)) {
    SentTexts::Naming naming = sent_texts().name_of(TextKind::value, marked.substr(span.begin, span.end - span.begin));
    // A value seen for the first time crosses as itself: most answers change between calls.
    if (!naming.known) continue;
    const bool held = page_holds.contains(naming.name);
    values.push_back({span, std::move(naming.name), held});
  }
  if (literals->empty() && values.empty()) return {};

  // The texts the page lacks, each once; sized first: on the first answer they are most of it.
  std::vector<std::pair<std::string_view, std::string_view>> texts;
  std::deque<std::string> value_texts;  // stay in place while `texts` refers to them
  std::unordered_set<std::string_view> named;
  for (const LongLiteral& literal : *literals)
    if (!literal.held && named.insert(literal.name).second)
      texts.emplace_back(literal.name, answer_json.substr(literal.open, literal.close + 1 - literal.open));
  for (const HeldValue& value : values)
    if (!value.held && named.insert(value.name).second)
      texts.emplace_back(
          value.name,
          value_texts.emplace_back(json::encode(marked.substr(value.span.begin, value.span.end - value.span.begin))));
  std::size_t size = marked.size() + 8;
  for (const auto& [name, text] : texts) size += name.size() + text.size() + 4;
  for (const HeldValue& value : values) size += kHeldValueMarker.size() + value.name.size() + 2;

  std::string reply;
  reply.reserve(size);
  reply += "[{";
  for (const auto& [name, text] : texts) {
    if (reply.size() > 2) reply += ',';
    reply += '"';
    reply += name;
    reply += "\":";
    reply += text;
  }
  reply += "},";
  std::size_t copied = 0;
  for (const HeldValue& value : values) {
    reply.append(marked, copied, value.span.begin - copied);
    reply += '"';
    reply += kHeldValueMarker;
    reply += value.name;
    reply += '"';
    copied = value.span.end;
  }
  reply.append(marked, copied);
  reply += ']';
  return reply;
}

}  // namespace qm::shell
