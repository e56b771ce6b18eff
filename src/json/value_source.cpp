/*
 * Walks a parsed Value in place, so that Value must outlive the source. `current_` is the value
 * the next read takes, and `frames_` holds the open containers, innermost last. next_element and
 * next_key move `current_` to a child. The typed reads dereference without a check, so the kind
 * must be known from peek first.
 */
#include "json/value_source.hpp"

namespace qm::json {

Kind ValueSource::peek() {
  // The indexes follow the order of the alternatives in Value::Storage; 2, 3 and 4 are the
  // unsigned, signed and double numbers.
  switch (current_->storage().index()) {
    case 0:
      return Kind::null;
    case 1:
      return Kind::boolean;
    case 2:
    case 3:
    case 4:
      return Kind::number;
    case 5:
      return Kind::string;
    case 6:
      return Kind::array;
    default:
      return Kind::object;
  }
}

bool ValueSource::read_bool() { return *current_->get_if<bool>(); }

Number ValueSource::read_number() {
  if (const auto* unsigned_value = current_->get_if<std::uint64_t>()) return *unsigned_value;
  if (const auto* signed_value = current_->get_if<std::int64_t>()) return *signed_value;
  return *current_->get_if<double>();
}

std::string ValueSource::read_string() { return *current_->get_if<std::string>(); }

void ValueSource::begin_array() { frames_.push_back(Frame{current_, 0, {}}); }

bool ValueSource::next_element() {
  Frame& frame = frames_.back();
  const Array& elements = *frame.container->get_if<Array>();
  if (frame.next_index == elements.size()) return false;
  current_ = &elements[frame.next_index++];
  return true;
}

void ValueSource::end_array() {
  // Copied, because pop_back destroys the frame. With three elements and two taken, 2 < 3 fails
  // with "invalid length 3".
  const Frame frame = frames_.back();
  frames_.pop_back();
  const std::size_t length = frame.container->get_if<Array>()->size();
  if (frame.next_index < length) {
    fail("invalid length " + std::to_string(length) + ", expected fewer elements in array");
  }
}

void ValueSource::begin_object() { frames_.push_back(Frame{current_, 0, current_->get_if<Object>()->begin()}); }

std::optional<std::string> ValueSource::next_key() {
  Frame& frame = frames_.back();
  if (frame.next_member == frame.container->get_if<Object>()->end()) return std::nullopt;
  // The references bind to the map's entry, not the iterator, so they hold after it advances.
  const auto& [key, value] = *frame.next_member++;
  current_ = &value;
  return key;
}

void ValueSource::end_object() { frames_.pop_back(); }

}  // namespace qm::json
