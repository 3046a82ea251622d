// The receiver of one JSON value read whole from the text: raw values and buffered copies are built through it.
#pragma once

#include <string_view>

#include "openapi/json_text/json_number.h"

namespace tolvane::openapi::json_text {

// Receives the parts of one value in text order. Texts and keys are decoded and valid only during the call.
// Object members arrive as key(...) followed by the member's value; repeated keys arrive as often as written.
class JsonValueSink {
 public:
  virtual ~JsonValueSink() = default;

  virtual void null_value() = 0;
  virtual void boolean(bool value) = 0;
  virtual void number(const JsonNumber& number) = 0;
  virtual void text(std::string_view decoded) = 0;
  virtual void begin_array() = 0;
  virtual void end_array() = 0;
  virtual void begin_object() = 0;
  virtual void key(std::string_view decoded) = 0;
  virtual void end_object() = 0;
};

}  // namespace tolvane::openapi::json_text
