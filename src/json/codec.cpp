/*
 * Holds the codecs that are not templates and the entry points that run a typed read. A typed read
 * checks the kind ahead, raises an error if it does not fit, then consumes the value; errors
 * travel as exceptions out of any depth of nesting. `read_document` and `read_parsed` turn them
 * into a returned failure, so typed reads are meant to run inside one of the two.
 */
#include "json/codec.hpp"

#include "json/text_source.hpp"
#include "json/unexpected.hpp"
#include "json/value_source.hpp"

namespace qm::json {

void Codec<std::nullptr_t>::read(Source& source, std::nullptr_t&) {
  if (source.peek() != Kind::null) source.fail_invalid_type("unit");
  source.read_null();
}

void Codec<std::string>::read(Source& source, std::string& out) {
  if (source.peek() != Kind::string) source.fail_invalid_type("a string");
  out = source.read_string();
}

void Codec<bool>::read(Source& source, bool& out) {
  if (source.peek() != Kind::boolean) source.fail_invalid_type("a boolean");
  out = source.read_bool();
}

void Codec<double>::read(Source& source, double& out) {
  if (source.peek() != Kind::number) source.fail_invalid_type("f64");
  // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
  out = std::visit([](auto number) { return static_cast<double>(number); }, source.read_number());
}

// Unsigned values are tested against `max` and signed ones against `min`. For u32 (0 to
// 4294967295), an unsigned 4294967296 fails the first test and a signed -1 the second. The number
// comes back in the alternative it was read in, and the caller casts it.
Number read_integer(Source& source, std::int64_t min, std::uint64_t max, std::string_view expected) {
  if (source.peek() != Kind::number) source.fail_invalid_type(expected);
  const Number number = source.read_number();
  if (const auto* unsigned_value = std::get_if<std::uint64_t>(&number)) {
    if (*unsigned_value > max) source.fail(invalid_value(describe_number(number), expected));
    return number;
  }
  if (const auto* signed_value = std::get_if<std::int64_t>(&number)) {
    if (*signed_value < min) source.fail(invalid_value(describe_number(number), expected));
    return number;
  }
  // What remains is a double, refused as a wrong type even when its value is whole. No return
  // follows, so `fail` has to throw.
  source.fail(invalid_type(describe_number(number), expected));
}

void Codec<Value>::read(Source& source, Value& out) {
  switch (source.peek()) {
    case Kind::null:
      source.read_null();
      out = Value();
      return;
    case Kind::boolean:
      out = source.read_bool();
      return;
    case Kind::number: {
      const Number number = source.read_number();
      // Visiting keeps the alternative: an unsigned number stays unsigned in the Value.
      std::visit([&](auto n) { out = Value(n); }, number);
      return;
    }
    case Kind::string:
      out = source.read_string();
      return;
    case Kind::array: {
      Array elements;
      source.begin_array();
      while (source.next_element()) read(source, elements.emplace_back());
      source.end_array();
      // Assigned only once the array is closed, so a read that throws part-way leaves `out` as it
      // was.
      out = std::move(elements);
      return;
    }
    case Kind::object: {
      Object members;
      source.begin_object();
      while (auto key = source.next_key()) {
        source.begin_member_value();
        Value member;
        read(source, member);
        // A repeated key keeps its later value: {"a":1,"a":2} gives a = 2.
        members.insert_or_assign(std::move(*key), std::move(member));
      }
      source.end_object();
      out = std::move(members);
      return;
    }
  }
}

void Codec<Value>::write(Writer& writer, const Value& value) {
  std::visit(
      [&](const auto& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          writer.null();
        } else if constexpr (std::is_same_v<Held, bool>) {
          writer.boolean(held);
        } else if constexpr (std::is_same_v<Held, std::uint64_t>) {
          writer.unsigned_integer(held);
        } else if constexpr (std::is_same_v<Held, std::int64_t>) {
          writer.integer(held);
        } else if constexpr (std::is_same_v<Held, double>) {
          writer.number(held);
        } else if constexpr (std::is_same_v<Held, std::string>) {
          writer.string(held);
        } else if constexpr (std::is_same_v<Held, Array>) {
          writer.begin_array();
          for (const Value& element : held) write(writer, element);
          writer.end_array();
        } else {
          // Objects are the only alternative left; a new one added to Value would land here unless
          // given its own branch above.
          writer.begin_object();
          for (const auto& [key, member] : held) {
            writer.key(key);
            write(writer, member);
          }
          writer.end_object();
        }
      },
      value.storage());
}

MaybeFailure read_document(std::string_view text, Utf8Check check, const std::function<void(Source&)>& read) {
  try {
    TextSource source(text, check);
    read(source);
    // Kept inside the try, so an error found after the value is returned like one found within it.
    source.end_document();
    return std::nullopt;
  } catch (const DecodeError& error) {
    // Only DecodeError becomes a failure; other exceptions, such as std::bad_alloc, pass through
    // to the caller.
    return Failure{error.what()};
  }
}

MaybeFailure read_parsed(const Value& value, const std::function<void(Source&)>& read) {
  try {
    ValueSource source(value);
    read(source);
    return std::nullopt;
  } catch (const DecodeError& error) {
    return Failure{error.what()};
  }
}

std::string encode(std::string_view text) {
  Writer writer(Style::compact);
  writer.string(text);
  return writer.take();
}

}  // namespace qm::json
