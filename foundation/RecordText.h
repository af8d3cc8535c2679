#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

namespace Kestrune::Core {

// Writes a flat saved record's JSON text byte for byte as the JSON library's dump() writes it
// (no spaces; the fields in the order given, which must be the library's sorted order), without
// building the JSON first: a slot or box record changes at nearly every action, and making the
// tree only to print it cost more than the write. Field names are written as given (plain
// names, nothing to escape).
class RecordText {
  public:
    RecordText() {
        text_.reserve(96);  // a slot's or a box's record, without growing on the way
        text_ = '{';
    }

    RecordText& field(std::string_view name, bool value) {
        key(name);
        text_ += value ? "true" : "false";
        return *this;
    }
    RecordText& field(std::string_view name, int value) {
        key(name);
        number(value);
        return *this;
    }
    RecordText& field(std::string_view name, const std::vector<int>& values) {
        key(name);
        text_ += '[';
        for (size_t i = 0; i < values.size(); ++i) {
            if (i > 0) text_ += ',';
            number(values[i]);
        }
        text_ += ']';
        return *this;
    }
    std::string take() {
        text_ += '}';
        return std::move(text_);
    }

  private:
    void key(std::string_view name) {
        if (text_.size() > 1) text_ += ',';
        text_ += '"';
        text_ += name;
        text_ += "\":";
    }
    void number(int value) {
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        text_.append(digits, end);
    }

    std::string text_;
};

}  // namespace Kestrune::Core
