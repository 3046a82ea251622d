// One walk over the parts of the raw document that the raw checks read, calling a visitor for each part it
// meets: the root, servers, path items and their operations, parameters, media types, schemas, component
// sections and security schemes. A hook is given whatever value stands at the place and checks its kind itself;
// the first refusal a hook returns ends the walk. The walk enters only the parts the visitor asks for, and
// follows no `$ref`: a part given by reference is met where it is defined.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "document_refusals/raw/http_methods.h"
#include "document_refusals/raw/raw_place.h"
#include "document_refusals/shared/refusal_messages.h"
#include "json/value.h"

namespace tolvane::document_refusals {

// The kinds of part a visitor is called for.
enum class RawPart : std::uint16_t {
  Server = 1 << 0,
  PathItem = 1 << 1,
  Operation = 1 << 2,
  Parameter = 1 << 3,
  MediaType = 1 << 4,
  Schema = 1 << 5,
  SecurityScheme = 1 << 6,
  ComponentSection = 1 << 7,
};

constexpr RawPart operator|(RawPart a, RawPart b) {
  return static_cast<RawPart>(static_cast<std::uint16_t>(a) | static_cast<std::uint16_t>(b));
}
constexpr bool has_part(RawPart set, RawPart part) {
  return (static_cast<std::uint16_t>(set) & static_cast<std::uint16_t>(part)) != 0;
}

// Where an operation or a path item stands: the root member that holds its path item ("paths" or "webhooks"),
// the path key, the method key (empty for the path item itself), and the path item.
struct RawOperationSite {
  std::string_view section;
  std::string_view path_key;
  std::string_view method;
  const json::Value* item = nullptr;
};

class RawVisitor {
 public:
  virtual ~RawVisitor() = default;

  // The parts this visitor is called for, and the order in which a path item's operations are taken.
  virtual RawPart parts() const = 0;
  virtual MethodOrder method_order() const { return MethodOrder::Fields; }

  // The document's root object, first of all.
  virtual Refused document(const json::Value& /*tree*/) { return std::nullopt; }
  // Each item of the `servers` of the root and of an operation (a path item's are not read).
  virtual Refused server(const json::Value& /*server*/, const RawPlace& /*at*/) { return std::nullopt; }
  // Each member of `paths` and `webhooks` that is an object, after its operations and its own parameters.
  virtual Refused path_item(const json::Value& /*item*/, const RawOperationSite& /*site*/, const RawPlace& /*at*/) {
    return std::nullopt;
  }
  // Each operation of a path item, whatever its kind, in the visitor's method order.
  virtual Refused operation(const json::Value& /*operation*/, const RawOperationSite& /*site*/,
                            const RawPlace& /*at*/) {
    return std::nullopt;
  }
  // Each item of an operation's `parameters`, then of its path item's, and each of components/parameters.
  virtual Refused parameter(const json::Value& /*parameter*/, const RawPlace& /*at*/) { return std::nullopt; }
  // Each member of the `content` of a parameter, request body or response (an operation's or a component's).
  virtual Refused media_type(const json::Value& /*media*/, std::string_view /*media_type*/, const RawPlace& /*at*/) {
    return std::nullopt;
  }
  // The `schema` of a parameter or media type, and each of components/schemas; the walk does not go inside.
  virtual Refused schema(const json::Value& /*schema*/, const RawPlace& /*at*/) { return std::nullopt; }
  // Each member of components/securitySchemes.
  virtual Refused security_scheme(const json::Value& /*scheme*/, const RawPlace& /*at*/) { return std::nullopt; }
  // Each member of `components` named in kRawComponentSections, whatever its kind, before its entries.
  virtual Refused component_section(const json::Value& /*section*/, std::string_view /*kind*/,
                                    const RawPlace& /*at*/) {
    return std::nullopt;
  }
};

// The component sections a walk takes, in its order.
inline constexpr std::string_view kRawComponentSections[] = {"securitySchemes", "requestBodies", "headers",
                                                             "schemas",         "parameters",    "responses"};

// Root, root servers, `paths` then `webhooks` (each path item's operations, each with its parameters, request
// body, responses and servers; then the item's own parameters; then the item), then `components`.
[[nodiscard]] Refused walk_raw_document(const json::Value& tree, RawVisitor& visitor);

// The walk for the checks that read each operation the generator may write: every operation of `paths` (of any
// kind: `visit` checks) not marked ignored, in the fields' order of methods.
using LiveOperationVisit = std::function<Refused(const json::Value& operation, const RawOperationSite& site)>;
[[nodiscard]] Refused walk_live_operations(const json::Value& tree, const LiveOperationVisit& visit);

}  // namespace tolvane::document_refusals
