// The base-path extension: a path text, or an object with the path, a flag and parameters of three shapes.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.h"
#include "openapi/model/field_kinds.h"
#include "openapi/model/untagged_variant.h"

namespace tolvane::openapi {

struct BasePathParameterSchema {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/base_path_parameter_schema.def"
  friend bool operator==(const BasePathParameterSchema&, const BasePathParameterSchema&) = default;
};

template <>
struct RecordTraits<BasePathParameterSchema> {
  using Self = BasePathParameterSchema;
  static constexpr std::string_view name = "BasePathParameterSchema";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/base_path_parameter_schema.def"
  >;
};

// The parameters of the object form: by name (index 0), a list of raw values (1) or one raw value (2).
using BasePathParametersKind =
    UntaggedVariant<"BasePathParameters", Map<RecordOf<BasePathParameterSchema>>, List<Raw>, Raw>;
using BasePathParameters = BasePathParametersKind::value_type;

struct BasePathObject {
#define TOLVANE_DEF_MEMBERS
#include "openapi/model/base_path_object.def"
  friend bool operator==(const BasePathObject&, const BasePathObject&) = default;
};

template <>
struct RecordTraits<BasePathObject> {
  using Self = BasePathObject;
  static constexpr std::string_view name = "BasePathObject";
  using fields = FieldListOf<void
#define TOLVANE_DEF_FIELDS
#include "openapi/model/base_path_object.def"
  >;
};

// The object form is read only from a mapping (a struct variant takes no positional form).
struct BasePathObjectKind {
  using value_type = BasePathObject;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, BasePathObject& out);
  static json::Value dump(const BasePathObject& object) { return dump_record(object); }
};

// The base path: the path text (index 0, `Plain`) or the object form (index 1, `Object`).
using BasePathKind = UntaggedVariant<"BasePath", Text, BasePathObjectKind>;
using BasePath = BasePathKind::value_type;

}  // namespace tolvane::openapi
