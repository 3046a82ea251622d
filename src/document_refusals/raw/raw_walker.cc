// The walk over the parts of the raw document.
#include "document_refusals/raw/raw_walker.h"

#include "document_refusals/raw/raw_members.h"
#include "document_refusals/raw/raw_tree.h"

namespace tolvane::document_refusals {

namespace {

// Goes through a raw document depth first and hands the parts a visitor asked for to its hooks,
// passing the first refusal straight back up through every level. The wanted parts decide both
// which hooks run and which branches are entered, since a container must be entered when only
// something inside it is wanted. Operations, parameters, bodies, responses and component entries
// share the same helpers, so a schema is met the same way wherever its holder stands. The live
// operation walk is this same walk with an adapter visitor that filters operations before calling
// a plain function.
class RawWalk {
 public:
  // The parts are asked for once here, so a visitor's answer must hold for the whole walk.
  explicit RawWalk(RawVisitor& visitor) : visitor_(visitor), parts_(visitor.parts()) {}

  Refused document(const json::Value& tree) {
    TOLVANE_RETURN_REFUSAL(visitor_.document(tree));
    const RawPlace root("");
    if (wants(RawPart::Server)) TOLVANE_RETURN_REFUSAL(servers(tree, root));
    if (wants_path_items()) {
      for (const std::string_view section : {"paths", "webhooks"}) {
        const json::Object* items = object_member(tree, section);
        if (items == nullptr) continue;
        const RawPlace at(root, section);
        for (const auto& [key, item] : *items) {
          // An item that is no object is passed over without a call to any hook, unlike an
          // operation, which reaches its hook whatever its kind.
          if (!item.is_object()) continue;
          TOLVANE_RETURN_REFUSAL(path_item(item, RawOperationSite{section, key, {}, &item}, RawPlace(at, key)));
        }
      }
    }
    return components(tree, root);
  }

 private:
  RawVisitor& visitor_;
  RawPart parts_;

  // True when the two sets share a bit. With Parameter and Schema asked for, the set is 8 | 32 =
  // 40: testing Parameter gives 40 & 8 = 8, so yes, and testing MediaType gives 40 & 16 = 0, so
  // no.
  bool wants(RawPart part) const { return has_part(parts_, part); }
  // Whether anything in `paths` and `webhooks` is asked for.
  bool wants_path_items() const { return wants(RawPart::PathItem) || wants_operations(); }
  // Whether anything at or below a path item's operations is asked for.
  bool wants_operations() const {
    // Server counts here because operations carry their own servers. A visitor that asks for
    // Server alone therefore has each operation entered, while its parameters, body and responses
    // are skipped.
    return wants(RawPart::Operation) || wants(RawPart::Server) || wants_parameter_parts();
  }
  // Parameters hold schemas and content, so a visitor that asks only for Schema still has them
  // entered, though its parameter hook is not called. A new part found below parameters must be
  // added to this chain, or the walk never gets to it.
  bool wants_parameter_parts() const { return wants(RawPart::Parameter) || wants_content(); }
  bool wants_content() const { return wants(RawPart::MediaType) || wants(RawPart::Schema); }

  // Each item of the holder's list member `key`, with its place.
  template <class Visit>
  static Refused each_item(const json::Value& holder, std::string_view key, const RawPlace& at, Visit&& visit) {
    const json::Array* items = array_member(holder, key);
    if (items == nullptr) return std::nullopt;
    const RawPlace list(at, key);
    for (std::size_t i = 0; i < items->size(); ++i) TOLVANE_RETURN_REFUSAL(visit((*items)[i], RawPlace(list, i)));
    return std::nullopt;
  }

  // Each member of the holder's object member `key`, with its name and place.
  template <class Visit>
  static Refused each_member(const json::Value& holder, std::string_view key, const RawPlace& at, Visit&& visit) {
    const json::Object* members = object_member(holder, key);
    if (members == nullptr) return std::nullopt;
    const RawPlace map(at, key);
    for (const auto& [name, value] : *members) TOLVANE_RETURN_REFUSAL(visit(value, name, RawPlace(map, name)));
    return std::nullopt;
  }

  Refused servers(const json::Value& holder, const RawPlace& at) {
    return each_item(holder, "servers", at,
                     [&](const json::Value& server, const RawPlace& place) { return visitor_.server(server, place); });
  }

  // The site is taken by value because the visit below writes each method key into it before
  // passing it on.
  Refused path_item(const json::Value& item, RawOperationSite site, const RawPlace& at) {
    auto visit = [&](std::string_view method) -> Refused {
      const json::Value* operation = raw_member(item, method);
      if (operation == nullptr) return std::nullopt;
      site.method = method;
      // The local pointer named operation hides the method of that name, hence the explicit this.
      return this->operation(*operation, site, RawPlace(at, method));
    };
    if (!wants_operations()) {
      // Nothing below the item is asked for.
    } else if (visitor_.method_order() == MethodOrder::Read) {
      for (const std::string_view method : kReadMethods) TOLVANE_RETURN_REFUSAL(visit(method));
    } else {
      for (const std::string_view method : kMethodKeys) TOLVANE_RETURN_REFUSAL(visit(method));
    }
    if (wants_parameter_parts()) TOLVANE_RETURN_REFUSAL(parameters(item, at));
    // The visits above leave the last method found in the site; clearing it keeps the promise that
    // a path item's own site has an empty method.
    site.method = {};
    return wants(RawPart::PathItem) ? visitor_.path_item(item, site, at) : std::nullopt;
  }

  Refused operation(const json::Value& operation, const RawOperationSite& site, const RawPlace& at) {
    if (wants(RawPart::Operation)) TOLVANE_RETURN_REFUSAL(visitor_.operation(operation, site, at));
    // The hook has already seen the value, so a check can refuse an operation of the wrong kind;
    // there is nothing below it to walk.
    if (!operation.is_object()) return std::nullopt;
    if (wants_parameter_parts()) TOLVANE_RETURN_REFUSAL(parameters(operation, at));
    if (wants_content()) {
      if (const json::Value* body = raw_member(operation, "requestBody")) {
        TOLVANE_RETURN_REFUSAL(content(*body, RawPlace(at, "requestBody")));
      }
      TOLVANE_RETURN_REFUSAL(each_member(operation, "responses", at,
                                         [&](const json::Value& response, std::string_view, const RawPlace& place) {
                                           return content(response, place);
                                         }));
    }
    return wants(RawPart::Server) ? servers(operation, at) : std::nullopt;
  }

  Refused parameters(const json::Value& holder, const RawPlace& at) {
    return each_item(holder, "parameters", at,
                     [&](const json::Value& item, const RawPlace& place) { return parameter(item, place); });
  }

  Refused parameter(const json::Value& parameter, const RawPlace& at) {
    if (wants(RawPart::Parameter)) TOLVANE_RETURN_REFUSAL(visitor_.parameter(parameter, at));
    if (!wants_content()) return std::nullopt;
    // A parameter may describe its value by a schema or by content; both are looked at, the schema
    // first.
    TOLVANE_RETURN_REFUSAL(schema(parameter, at));
    return content(parameter, at);
  }

  // The `schema` member of a parameter or media type.
  Refused schema(const json::Value& holder, const RawPlace& at) {
    const json::Value* found = raw_member(holder, "schema");
    if (found == nullptr || !wants(RawPart::Schema)) return std::nullopt;
    return visitor_.schema(*found, RawPlace(at, "schema"));
  }

  // The media types of the holder's `content`.
  Refused content(const json::Value& holder, const RawPlace& at) {
    return each_member(holder, "content", at,
                       [&](const json::Value& media, std::string_view name, const RawPlace& place) -> Refused {
                         if (wants(RawPart::MediaType)) TOLVANE_RETURN_REFUSAL(visitor_.media_type(media, name, place));
                         return schema(media, place);
                       });
  }

  Refused components(const json::Value& tree, const RawPlace& root) {
    const json::Value* components = raw_member(tree, "components");
    if (components == nullptr || !components->is_object()) return std::nullopt;
    const RawPlace at(root, "components");
    for (const std::string_view kind : kRawComponentSections) {
      const json::Value* section = raw_member(*components, kind);
      if (section == nullptr) continue;
      const RawPlace place(at, kind);
      // Called before the kind test below, so that a section that is no object still reaches the
      // hook.
      if (wants(RawPart::ComponentSection)) TOLVANE_RETURN_REFUSAL(visitor_.component_section(*section, kind, place));
      if (!section->is_object() || !wants_entries(kind)) continue;
      for (const auto& [name, entry] : section->as_object()) {
        const RawPlace entry_place(place, name);
        TOLVANE_RETURN_REFUSAL(component(entry, kind, entry_place));
      }
    }
    return std::nullopt;
  }

  // Must let through only kinds that the dispatch in component can handle, as its last branch
  // treats whatever remains as a holder of content. For "headers" this is always false: the
  // section itself may be reported, its entries are not walked.
  bool wants_entries(std::string_view kind) const {
    if (kind == "securitySchemes") return wants(RawPart::SecurityScheme);
    if (kind == "schemas") return wants(RawPart::Schema);
    if (kind == "parameters") return wants_parameter_parts();
    return (kind == "requestBodies" || kind == "responses") && wants_content();
  }

  Refused component(const json::Value& entry, std::string_view kind, const RawPlace& at) {
    // Only the kinds that wants_entries lets through come here.
    if (kind == "securitySchemes") return visitor_.security_scheme(entry, at);
    if (kind == "schemas") return visitor_.schema(entry, at);
    if (kind == "parameters") return parameter(entry, at);
    return content(entry, at);
  }
};

class LiveOperations : public RawVisitor {
 public:
  explicit LiveOperations(const LiveOperationVisit& visit) : visit_(visit) {}
  RawPart parts() const override { return RawPart::Operation; }
  Refused operation(const json::Value& operation, const RawOperationSite& site, const RawPlace&) override {
    // The walk also takes webhooks, so their operations are dropped here. The ignored mark is
    // tested before the visit, which thus need not look for it.
    if (site.section != "paths" || is_marked_ignored(operation)) return std::nullopt;
    return visit_(operation, site);
  }

 private:
  // Held by reference, so the function must outlive this visitor; it does in walk_live_operations,
  // where the visitor is a local that ends with the call.
  const LiveOperationVisit& visit_;
};

}  // namespace

Refused walk_live_operations(const json::Value& tree, const LiveOperationVisit& visit) {
  LiveOperations visitor(visit);
  return walk_raw_document(tree, visitor);
}

Refused walk_raw_document(const json::Value& tree, RawVisitor& visitor) {
  // A root that is no object ends the walk with no refusal and before any hook, the document hook
  // included.
  if (!tree.is_object()) return std::nullopt;
  return RawWalk(visitor).document(tree);
}

}  // namespace tolvane::document_refusals
