// Python names bound twice in one scope of the SDK.
#include "name_refusals/python_name_clashes.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "base/join.h"
#include "base/text_display.h"
#include "document_refusals/shared/refusal_messages.h"
#include "ir/api/call_path.h"
#include "ir/api/endpoint.h"
#include "naming/words.h"

namespace tolvane::name_refusals {

using document_refusals::NameRefusal;
using document_refusals::RefusalFinding;
using document_refusals::Refused;

namespace {

// Every pair of operations that give one method is named in one message.
Refused check_methods(const ir::LoweredApi& api) {
  document_refusals::EveryPlace found;
  for (const ir::ReplacedEndpoint& replaced : api.replaced_endpoints) {
    found.add(RefusalFinding(NameRefusal::kSdkMethodCollision,
                             replaced.earlier_operation + " and " + replaced.later_operation +
                                 " both give the method " +
                                 ir::method_call_path(replaced.group_path, replaced.method_name),
                             "give one of them another name with x-tolvane-sdk-method-name"));
  }
  return std::move(found).finding();
}

// Where an argument of a method comes from, which says which extension renames it.
enum class ArgumentSource {
  Method,     // self, request, request_options: the method's own
  Parameter,  // a path or query parameter: x-tolvane-parameter-name
  Header,     // a header parameter: its name comes from the header alone
  Property,   // a body or form property: x-tolvane-property-name
};

struct Argument {
  std::string_view python_name;
  std::string_view document_name;
  ArgumentSource source;
  bool undeclared_placeholder = false;  // a path placeholder that no parameter declares
};

// The extension that renames the argument, or none.
std::optional<std::string_view> renaming_extension(ArgumentSource source) {
  switch (source) {
    case ArgumentSource::Parameter:
      return "x-tolvane-parameter-name";
    case ArgumentSource::Property:
      return "x-tolvane-property-name";
    case ArgumentSource::Method:
    case ArgumentSource::Header:
      return std::nullopt;
  }
  return std::nullopt;
}

// The arguments of the endpoint's method, as its signature lists them.
std::vector<Argument> method_arguments(const ir::Endpoint& endpoint) {
  std::vector<Argument> arguments{{"self", "self", ArgumentSource::Method}};
  for (const ir::PathParameter& parameter : endpoint.path_parameters) {
    arguments.push_back({parameter.python_name, parameter.name, ArgumentSource::Parameter, parameter.undeclared});
  }
  for (const ir::QueryParameter& parameter : endpoint.query_parameters) {
    arguments.push_back({parameter.python_name, parameter.name, ArgumentSource::Parameter});
  }
  for (const ir::HeaderParameter& header : endpoint.header_parameters) {
    arguments.push_back({header.python_name, header.name, ArgumentSource::Header});
  }
  const auto add_properties = [&](const std::vector<ir::BodyProperty>& properties) {
    for (const ir::BodyProperty& property : properties) {
      // The stream condition is chosen by the method, never passed.
      if (endpoint.stream_condition_property && property.wire_name == *endpoint.stream_condition_property) continue;
      arguments.push_back({property.python_name, property.wire_name, ArgumentSource::Property});
    }
  };
  if (endpoint.body) {
    if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) {
      add_properties(inline_body->properties);
    } else if (const auto* form = std::get_if<ir::FormBody>(&*endpoint.body)) {
      add_properties(form->properties);
    } else {
      arguments.push_back({"request", "request", ArgumentSource::Method});
    }
  }
  for (const ir::HeaderParameter& header : endpoint.idempotency_headers) {
    arguments.push_back({header.python_name, header.name, ArgumentSource::Header});
  }
  arguments.push_back({"request_options", "request_options", ArgumentSource::Method});
  return arguments;
}

// The fix names the extension that renames one of the two, the later when it can; a header, which takes its
// argument name from its wire name alone, can only be left out.
std::string argument_fix(const Argument& earlier, const Argument& later) {
  const Argument& renamed =
      renaming_extension(later.source) || !renaming_extension(earlier.source) ? later : earlier;
  if (const std::optional<std::string_view> extension = renaming_extension(renamed.source)) {
    return "give " + base::quoted_form(renamed.document_name) + " another name with " + std::string(*extension);
  }
  return "leave " + base::quoted_form(renamed.document_name) + " out with x-tolvane-ignore";
}

// A placeholder (`/search?query={query}`) that names a parameter declared elsewhere than in the path: renaming
// that parameter would leave the placeholder an argument of its own, sent in its stead.
bool undeclared_placeholder_clash(const Argument& earlier, const Argument& later) {
  return earlier.source != ArgumentSource::Method && earlier.undeclared_placeholder &&
         later.source == ArgumentSource::Parameter && earlier.document_name == later.document_name;
}

Refused argument_clash(const ir::Endpoint& endpoint, const Argument& earlier, const Argument& later) {
  const std::string prefix = std::string(endpoint.request_method) + " " + endpoint.path + " ";
  const std::string name(later.python_name);
  if (earlier.source == ArgumentSource::Method || later.source == ArgumentSource::Method) {
    const Argument& other = earlier.source == ArgumentSource::Method ? later : earlier;
    return RefusalFinding(NameRefusal::kRequestPropertyCamelcaseCollision,
                          prefix + "parameter " + base::quoted_form(other.document_name) +
                              " gives the argument " + name + " that the method takes itself",
                          argument_fix(other, other));
  }
  if (undeclared_placeholder_clash(earlier, later)) {
    return RefusalFinding(NameRefusal::kRequestPropertyCamelcaseCollision,
                          prefix + "placeholder {" + std::string(earlier.document_name) +
                              "} names a parameter that is not in: path, and both give the argument " + name +
                              "; declare " + base::quoted_form(later.document_name) +
                              " with in: path and required: true");
  }
  return RefusalFinding(NameRefusal::kRequestPropertyCamelcaseCollision,
                        prefix + "parameters " + base::quoted_form(earlier.document_name) + " and " +
                            base::quoted_form(later.document_name) + " normalize to the same identifier " + name,
                        argument_fix(earlier, later));
}

// Up to this many names, comparing each with those before it costs less than building a table.
constexpr std::size_t kNamesComparedPairwise = 16;

// The first argument whose Python name an earlier one has, with the earliest such: their indexes. Arguments without
// a name are left to the check that names every one of them.
std::optional<std::pair<std::size_t, std::size_t>> first_clash(const std::vector<Argument>& arguments) {
  if (arguments.size() <= kNamesComparedPairwise) {
    for (std::size_t later = 1; later < arguments.size(); ++later) {
      if (arguments[later].python_name.empty()) continue;
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        if (arguments[earlier].python_name == arguments[later].python_name) return std::pair{earlier, later};
      }
    }
    return std::nullopt;
  }
  std::unordered_map<std::string_view, std::size_t> first_by_name;
  first_by_name.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].python_name.empty()) continue;
    const auto [found, added] = first_by_name.try_emplace(arguments[i].python_name, i);
    if (!added) return std::pair{found->second, i};
  }
  return std::nullopt;
}

// Every argument whose Python name an earlier one has, each with the earliest such: their indexes, in the order of
// the later ones.
std::vector<std::pair<std::size_t, std::size_t>> all_clashes(const std::vector<Argument>& arguments) {
  std::vector<std::pair<std::size_t, std::size_t>> clashes;
  std::unordered_map<std::string_view, std::size_t> first_by_name;
  first_by_name.reserve(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i].python_name.empty()) continue;
    const auto [found, added] = first_by_name.try_emplace(arguments[i].python_name, i);
    if (!added) clashes.emplace_back(found->second, i);
  }
  return clashes;
}

// Every clash of every method's arguments is named in one message, so that one pass renames them all. A placeholder
// that names a parameter not in the path is met in path after path of one document (`/search/articles?query={query}`,
// `/search/users?query={query}`): when the first clash is one, the later endpoints so refused are named with it, so
// that one pass declares them all.
Refused check_arguments(const std::vector<ir::Endpoint>& endpoints) {
  for (auto endpoint = endpoints.begin(); endpoint != endpoints.end(); ++endpoint) {
    const std::vector<Argument> arguments = method_arguments(*endpoint);
    const auto clash = first_clash(arguments);
    if (!clash) continue;
    const Argument& earlier = arguments[clash->first];
    const Argument& later = arguments[clash->second];
    if (!undeclared_placeholder_clash(earlier, later)) {
      document_refusals::EveryPlace found;
      for (auto next = endpoint; next != endpoints.end(); ++next) {
        const std::vector<Argument> more = next == endpoint ? arguments : method_arguments(*next);
        for (const auto& [first, second] : all_clashes(more)) {
          if (undeclared_placeholder_clash(more[first], more[second])) continue;
          found.add(argument_clash(*next, more[first], more[second]));
        }
      }
      return std::move(found).finding();
    }
    Refused refused = argument_clash(*endpoint, earlier, later);
    std::vector<std::string> others;
    for (auto next = std::next(endpoint); next != endpoints.end(); ++next) {
      const std::vector<Argument> more = method_arguments(*next);
      const auto other = first_clash(more);
      if (!other || !undeclared_placeholder_clash(more[other->first], more[other->second])) continue;
      others.push_back(std::string(next->request_method) + " " + next->path + " (" +
                       base::quoted_form(more[other->second].document_name) + ")");
    }
    if (!others.empty()) {
      refused->evidence += "; so do the placeholders of " + base::join_listed(others) +
                           ": declare each such parameter with in: path and required: true";
    }
    return refused;
  }
  return std::nullopt;
}

// The component schema a variant's type stands on, as `component schema "Pet"`; empty when none does.
std::string component_place(const ir::LoweredApi& api, const std::optional<std::string>& type) {
  if (!type) return "";
  for (const std::string& key : api.component_schema_keys) {
    if (naming::pascal_case(key) == *type) return "component schema " + base::quoted_form(key);
  }
  return "";
}

// What a variant class stands on, for a message: the type its fields come from, and whether the clash is with the
// discriminant, which the union writes itself. The component behind the type is looked for only once a clash is
// found: the search reads every component's name, and the variants of a large API are many.
struct VariantOrigin {
  const ir::LoweredApi& api;
  const std::optional<std::string>& referenced_type;
  bool with_discriminant = false;
};

Refused field_clash(const std::string& class_name, std::string_view earlier_wire, const ir::ModelField& field,
                    const VariantOrigin* origin = nullptr) {
  // One property declared twice with different schemas (two parts of an allOf): a value must satisfy both, which
  // no one field type says. Renaming one would read the same key twice.
  const std::string place = earlier_wire == field.wire_name && origin != nullptr
                                ? component_place(origin->api, origin->referenced_type)
                                : std::string();
  if (!place.empty()) {
    const std::string property = base::quoted_form(field.wire_name);
    if (origin->with_discriminant) {
      // The variant's own declaration of the discriminant stays among its fields when another variant extends its
      // component: two fields of one name, and the union's literal is lost.
      return RefusalFinding(NameRefusal::kObjectPropertyNameCollision,
                            "type " + class_name + ", the variant of " + place + ", declares the union's " +
                                "discriminant " + property + " again besides the one the union writes; declare it " +
                                "once: remove " + property + " from the properties of " + place +
                                " (and of its allOf parts), leaving it to the schema that declares the discriminator");
    }
    return RefusalFinding(NameRefusal::kObjectPropertyNameCollision,
                          "type " + class_name + ", the variant of " + place + ", declares property " +
                              property + " twice with different schemas, in " + place +
                              " (or its allOf parts) and in a schema it extends; declare it once, or give both "
                              "declarations one schema");
  }
  if (earlier_wire == field.wire_name) {
    return RefusalFinding(NameRefusal::kObjectPropertyNameCollision,
                          "type " + class_name + " declares property " + base::quoted_form(field.wire_name) +
                              " twice with different schemas (in two parts of an allOf); declare it once, or give "
                              "both declarations one schema");
  }
  return RefusalFinding(NameRefusal::kObjectPropertyNameCollision,
                        "type " + class_name + " properties " + base::quoted_form(earlier_wire) + " and " +
                            base::quoted_form(field.wire_name) + " give one field " + field.python_name + "; give " +
                            base::quoted_form(field.wire_name) + " another name with x-tolvane-property-name");
}

// The fields of one class body; `extra` is a field the writer adds before them (a variant's discriminant). The
// first field whose Python name an earlier one has is refused, against the earliest such.
Refused check_fields(const std::string& class_name, const std::vector<ir::ModelField>& fields,
                     const ir::ModelField* extra, VariantOrigin* origin = nullptr) {
  const auto clash = [&](std::string_view earlier_wire, const ir::ModelField& field, bool with_extra) {
    if (origin != nullptr) origin->with_discriminant = with_extra;
    return field_clash(class_name, earlier_wire, field, origin);
  };
  if (fields.size() <= kNamesComparedPairwise) {
    for (std::size_t later = 0; later < fields.size(); ++later) {
      const std::string& name = fields[later].python_name;
      if (extra != nullptr && extra->python_name == name) return clash(extra->wire_name, fields[later], true);
      for (std::size_t earlier = 0; earlier < later; ++earlier) {
        if (fields[earlier].python_name == name) return clash(fields[earlier].wire_name, fields[later], false);
      }
    }
    return std::nullopt;
  }
  std::unordered_map<std::string_view, std::string_view> wire_by_python;
  wire_by_python.reserve(fields.size() + 1);
  if (extra != nullptr) wire_by_python.emplace(extra->python_name, extra->wire_name);
  for (const ir::ModelField& field : fields) {
    const auto [found, added] = wire_by_python.try_emplace(field.python_name, field.wire_name);
    if (!added) {
      const bool with_extra = extra != nullptr && found->second.data() == extra->wire_name.data();
      return clash(found->second, field, with_extra);
    }
  }
  return std::nullopt;
}

Refused check_definition(const ir::LoweredApi& api, const ir::TypeDefinition& definition) {
  if (const auto* model = std::get_if<ir::Model>(&definition)) {
    return check_fields(model->type_name, model->fields, nullptr);
  }
  const auto* union_type = std::get_if<ir::DiscriminatedUnion>(&definition);
  if (union_type == nullptr) return std::nullopt;
  TOLVANE_RETURN_REFUSAL(check_fields(union_type->type_name, union_type->base_fields, nullptr));
  ir::ModelField discriminant;
  discriminant.wire_name = union_type->discriminant;
  discriminant.python_name = ir::discriminant_python_name(*union_type);
  for (const ir::DiscriminatedVariant& variant : union_type->variants) {
    VariantOrigin origin{.api = api, .referenced_type = variant.referenced_type};
    TOLVANE_RETURN_REFUSAL(check_fields(variant.class_name, variant.fields, &discriminant, &origin));
  }
  return std::nullopt;
}

// Every class with a clash is named in one message, so that one pass over the document mends them all.
Refused all_field_clashes(const ir::LoweredApi& api) {
  document_refusals::EveryPlace found;
  for (const ir::TypeDefinition& definition : api.type_definitions) found.add(check_definition(api, definition));
  for (const ir::NamespacedType& namespaced : api.namespaced_types) {
    found.add(check_definition(api, namespaced.definition));
  }
  return std::move(found).finding();
}

}  // namespace

Refused check_python_name_clashes(const ir::LoweredApi& api) {
  TOLVANE_RETURN_REFUSAL(check_methods(api));
  TOLVANE_RETURN_REFUSAL(check_arguments(api.endpoints));
  return all_field_clashes(api);
}

}  // namespace tolvane::name_refusals
