// One typed error of the SDK: an error status that an endpoint declares and that has a class name.
#pragma once

#include <cstdint>
#include <string>

#include "ir/types/type_ref.h"

namespace tolvane::ir {

struct ErrorClass {
  std::string class_name;  // always the class name of `status_code`
  TypeRef body_type = TypeRef::primitive(PrimitiveKind::Any);
  std::uint16_t status_code = 0;
  // The response declares no JSON body, only text or a media type without a schema: its body is kept as text.
  bool body_read_as_text = false;
  // The body is read as JSON, but an answer whose Content-Type names something else than JSON (XML, text, HTML) is
  // kept as text.
  bool other_media_as_text = false;
  // So is an answer whose body is no JSON at all (empty, a proxy's page sent as JSON); the class then takes either.
  bool no_json_as_text = false;
  friend bool operator==(const ErrorClass&, const ErrorClass&) = default;
};

}  // namespace tolvane::ir
