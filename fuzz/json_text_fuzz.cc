// libFuzzer target for the JSON-text cursor: any bytes must be skipped, read whole and read by typed readers, or
// fail cleanly with a positioned error; skipping must accept whatever a whole read accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "openapi/json_text/json_text_reader.h"
#include "openapi/json_text/raw_value.h"

namespace {

namespace jt = tolvane::openapi::json_text;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

void check_error(const jt::JsonTextError& error, std::string_view text) {
  check(!error.message().empty());
  check(error.has_position());
  check(error.column() <= text.size());
  check(!error.text().empty());
}

// Reads a value the way typed readers do, choosing the reader from the value's kind and from key texts: keys
// starting with 'k' hold named choices, with 's' are skipped, with 'n' hold unsigned integers, with 't' texts,
// with 'b' booleans, with 'r' raw values, with 'x' a duplicate check; every other value is walked recursively.
jt::JsonTextStatus walk(jt::JsonTextReader& reader) {
  switch (reader.peek_kind()) {
    case jt::JsonTextKind::kObject: {
      bool seen_x = false;
      return reader.read_object([&](std::string_view key) -> jt::JsonTextStatus {
        char first = key.empty() ? '\0' : key.front();
        if (first == 'x') {
          if (seen_x) return jt::duplicate_field_error("x");
          seen_x = true;
        }
        if (jt::JsonTextStatus colon = reader.expect_colon(); !colon) return colon;
        switch (first) {
          case 'k': {
            auto name = reader.read_choice_name();
            if (!name) return std::move(name).error();
            return {};
          }
          case 's':
            return reader.skip_value();
          case 'n': {
            auto was_null = reader.read_null();
            if (!was_null) return std::move(was_null).error();
            if (*was_null) return {};
            auto n = reader.read_u64();
            if (!n) return std::move(n).error();
            return {};
          }
          case 't': {
            auto text = reader.read_string();
            if (!text) return std::move(text).error();
            return {};
          }
          case 'b': {
            auto flag = reader.read_bool();
            if (!flag) return std::move(flag).error();
            return {};
          }
          case 'r': {
            auto value = jt::read_optional_raw_value(reader);
            if (!value) return std::move(value).error();
            return {};
          }
          default:
            return walk(reader);
        }
      });
    }
    case jt::JsonTextKind::kArray:
      return reader.read_array([&](jt::ContainerProgress& progress) -> jt::JsonTextStatus {
        // A record's array form: at most three elements are taken.
        for (int field = 0; field < 3; ++field) {
          auto more = reader.has_next_element(progress);
          if (!more) return std::move(more).error();
          if (!*more) return {};
          if (jt::JsonTextStatus element = walk(reader); !element) return element;
        }
        return {};
      });
    case jt::JsonTextKind::kString: {
      auto text = reader.read_string_view();
      if (!text) return std::move(text).error();
      if (text->size() % 2 == 1) return jt::untagged_mismatch_error("Odd");
      return {};
    }
    case jt::JsonTextKind::kNumber: {
      auto number = reader.read_number();
      if (!number) return std::move(number).error();
      return {};
    }
    default:
      return reader.type_error("struct Walk");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  jt::JsonTextReader skipper(text);
  jt::JsonTextStatus skipped = skipper.skip_value();
  if (skipped) skipped = skipper.finish();
  if (!skipped) check_error(skipped.error(), text);

  jt::JsonTextReader reader(text);
  auto value = jt::read_raw_value(reader);
  jt::JsonTextStatus whole = value ? reader.finish() : jt::JsonTextStatus(std::move(value).error());
  if (whole) {
    check(skipped.ok());
    check(reader.position() == skipper.position());
    check(reader.remaining_depth() == jt::JsonTextReader::kInitialDepth);
  } else {
    check_error(whole.error(), text);
  }

  jt::JsonTextReader typed(text);
  jt::JsonTextStatus walked = walk(typed);
  if (walked) walked = typed.finish();
  if (walked) {
    check(typed.remaining_depth() == jt::JsonTextReader::kInitialDepth);
  } else {
    check_error(typed.locate(std::move(walked).error()), text);
  }
  return 0;
}
