#pragma once
// Reads typed items out of an already parsed Value. Errors carry no position; an array with more
// elements than a record has fields is "invalid length {n}, expected fewer elements in array".
#include "json/source.hpp"
#include "json/value.hpp"

#include <vector>

namespace qm::json {

class ValueSource final : public Source {
 public:
  explicit ValueSource(const Value& value) : current_(&value) {}

  Kind peek() override;
  void read_null() override {}
  bool read_bool() override;
  Number read_number() override;
  std::string read_string() override;
  void begin_array() override;
  bool next_element() override;
  void end_array() override;
  void begin_object() override;
  std::optional<std::string> next_key() override;
  void begin_member_value() override {}
  void end_object() override;
  void skip() override {}

 private:
  std::string locate(std::string_view message) const override { return std::string(message); }

  struct Frame {
    const Value* container;
    std::size_t next_index = 0;          // arrays
    Object::const_iterator next_member;  // objects
  };

  const Value* current_;
  std::vector<Frame> frames_;
};

}  // namespace qm::json
