// The place of the value at a byte of a JSON text.
#include "openapi/json_text/value_place.h"

#include <cstdint>
#include <vector>

#include "json/json_pointer.h"
#include "platform/utf8.h"

namespace tolvane::openapi::json_text {

namespace {

// Finds the JSON pointer of the innermost value that covers a given byte, in one recursive descent
// that builds no tree. PlaceScanner moves a single cursor, i_, through the text, while path_ holds
// the keys and indexes that lead to the value being read. A value checks its own span once it has
// been read, so for {"a":[10,20]} and offset 9 the number 20 gives "/a/1". The match fills found_,
// and the false returned from there unwinds the open levels, so the text after it is not looked
// at.
constexpr int kMaxDepth = 512;

class PlaceScanner {
 public:
  PlaceScanner(std::string_view text, std::size_t offset) : text_(text), offset_(offset) {}

  std::optional<std::string> run() {
    skip_space();
    // The result is dropped because false stands for a match as well as for malformed text; only
    // found_ tells them apart.
    value(0);
    return found_;
  }

 private:
  // Reads one value from i_; false when the text is malformed there or the place is already known.
  bool value(int depth) {
    // Bounds the recursion, and with it the stack: the outermost value has depth 0, and a value at
    // depth 513 ends the scan.
    if (depth > kMaxDepth || i_ >= text_.size()) return false;
    const std::size_t start = i_;
    if (start > offset_) return false;  // past the byte: no value after it holds it
    bool ok = false;
    switch (text_[i_]) {
      case '{': ok = object(depth); break;
      case '[': ok = array(depth); break;
      case '"': ok = string(nullptr); break;
      default: ok = scalar(); break;
    }
    if (found_) return false;
    if (!ok) return false;
    // Inner values end first, so the first value found to hold the byte is the innermost.
    if (start <= offset_ && offset_ < i_) {
      std::string pointer;
      for (const std::string& token : path_) pointer += "/" + json::pointer_token(token);
      found_ = std::move(pointer);
      return false;
    }
    return true;
  }

  bool object(int depth) {
    ++i_;
    skip_space();
    // The cursor steps past the brace before returning, so the closing byte counts as part of the
    // object's span.
    if (at('}')) return ++i_, true;
    while (true) {
      std::string key;
      if (!at('"') || !string(&key)) return false;
      skip_space();
      if (!at(':')) return false;
      ++i_;
      skip_space();
      // The key is on path_ only while its value is read, since value() builds the pointer before
      // it returns.
      path_.push_back(std::move(key));
      const bool ok = value(depth + 1);
      path_.pop_back();
      if (!ok) return false;
      skip_space();
      if (at('}')) return ++i_, true;
      if (!at(',')) return false;
      ++i_;
      skip_space();
    }
  }

  bool array(int depth) {
    ++i_;
    skip_space();
    if (at(']')) return ++i_, true;
    for (std::size_t index = 0;; ++index) {
      path_.push_back(std::to_string(index));
      const bool ok = value(depth + 1);
      path_.pop_back();
      if (!ok) return false;
      skip_space();
      if (at(']')) return ++i_, true;
      if (!at(',')) return false;
      ++i_;
      skip_space();
    }
  }

  // A string from its opening quote; its decoded text goes to `out` when given.
  bool string(std::string* out) {
    ++i_;
    while (i_ < text_.size()) {
      const char c = text_[i_++];
      if (c == '"') return true;
      if (c != '\\') {
        if (out != nullptr) out->push_back(c);
        continue;
      }
      if (i_ >= text_.size()) return false;
      // The byte after a backslash is consumed even when nothing is decoded, so an escaped
      // quotation mark does not end the string.
      const char e = text_[i_++];
      if (e == 'u') {
        std::optional<std::uint32_t> unit = hex4();
        if (!unit) return false;
        std::uint32_t code = *unit;
        if (code >= 0xD800 && code < 0xDC00 && text_.substr(i_, 2) == "\\u") {
          i_ += 2;
          std::optional<std::uint32_t> low = hex4();
          if (!low) return false;
          code = (*low >= 0xDC00 && *low < 0xE000) ? 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00) : 0xFFFD;
        }
        if (out != nullptr) append_utf8(*out, code);
        continue;
      }
      if (out == nullptr) continue;
      switch (e) {
        case 'b': out->push_back('\b'); break;
        case 'f': out->push_back('\f'); break;
        case 'n': out->push_back('\n'); break;
        case 'r': out->push_back('\r'); break;
        case 't': out->push_back('\t'); break;
        default: out->push_back(e); break;
      }
    }
    return false;
  }

  // Takes the run up to a separator, white space or the end of the text, without checking that it
  // is a number or a literal. An empty run fails, which is how [1,] is turned down: the cursor
  // stands on the bracket where a value must start.
  bool scalar() {
    const std::size_t start = i_;
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == ',' || c == '}' || c == ']' || c == ' ' || c == '\t' || c == '\n' || c == '\r') break;
      ++i_;
    }
    return i_ > start;
  }

  std::optional<std::uint32_t> hex4() {
    if (i_ + 4 > text_.size()) return std::nullopt;
    std::uint32_t code = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[i_++];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
    }
    return code;
  }

  // A lone surrogate has no UTF-8 form: it is read as the replacement character, as the reader reads it.
  static void append_utf8(std::string& out, std::uint32_t code) {
    platform::append_utf8(out, code >= 0xD800 && code < 0xE000 ? U'\uFFFD' : static_cast<char32_t>(code));
  }

  bool at(char c) const { return i_ < text_.size() && text_[i_] == c; }

  void skip_space() {
    while (i_ < text_.size() && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\n' || text_[i_] == '\r')) {
      ++i_;
    }
  }

  std::string_view text_;
  std::size_t offset_;
  std::size_t i_ = 0;
  std::vector<std::string> path_;
  std::optional<std::string> found_;
};

}  // namespace

std::optional<std::string> pointer_of_value_at(std::string_view text, std::size_t offset) {
  return PlaceScanner(text, offset).run();
}

}  // namespace tolvane::openapi::json_text
