// The arguments that show an endpoint's request body in a usage snippet.
#include "emit/examples/snippet_body_args.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/departure.h"
#include "emit/examples/declared_example.h"
#include "emit/examples/example_type_tests.h"
#include "emit/examples/synthetic_example.h"
#include "emit/python/string_text.h"
#include "ir/api/endpoint.h"
#include "naming/identifiers.h"

namespace tolvane::emit::examples {
namespace {

// Compared as a prefix, so an example with a fraction or zone after the seconds matches too.
constexpr std::string_view kSampleDateTime = "2000-01-23T04:56:07";

ExampleValue empty_dict(SnippetForm form) {
  return ExampleValue::dict(form == SnippetForm::Reference ? ExampleKind::BlockDict : ExampleKind::PlainDict, {});
}

// A dict of one entry; in the reference document the value is written inline inside a block dict.
ExampleValue single_entry_dict(SnippetForm form, const std::string& wire_key, ExampleValue value) {
  const std::string key = python::verbatim_string_text(wire_key);
  if (form == SnippetForm::Reference) {
    return ExampleValue::dict(ExampleKind::BlockDict,
                              {{key, ExampleValue::one_line(std::move(value))}});
  }
  return ExampleValue::dict(ExampleKind::PlainDict, {{key, std::move(value)}});
}

// Returns a pointer into `type`, so it must not outlive it. Null means the type is neither a list
// nor a set.
const ir::TypeRef* item_type(const ir::TypeRef& type) {
  if (const auto* list = type.get_if<ir::ListType>()) return &*list->inner;
  if (const auto* set = type.get_if<ir::SetType>()) return &*set->inner;
  return nullptr;
}

bool is_any_through_optional(const ir::TypeRef& type) {
  return through_optional(type).is_primitive(ir::PrimitiveKind::Any);
}

// A dict whose value type, through Optional, is Any.
bool is_any_valued_dict(const ir::TypeRef& type) {
  const auto* dict = type.get_if<ir::DictType>();
  return dict != nullptr && is_any_through_optional(*dict->value);
}

// What the endpoint's example facts say about one body property.
ir::PropertyExampleFacts property_facts(const ir::Endpoint& endpoint, std::size_t index, const std::string& wire) {
  const std::vector<ir::PropertyExampleFacts>& all = endpoint.example_facts.properties;
  // The facts usually sit at the property's own index, but the wire name is checked before they
  // are trusted. When the positions differ, the search by name below finds them, and a property
  // without an entry gets default facts.
  if (index < all.size() && all[index].wire_name == wire) return all[index];
  for (const ir::PropertyExampleFacts& facts : all) {
    if (facts.wire_name == wire) return facts;
  }
  return {};
}

// One property of a flattened body with the facts it is chosen by.
struct ShownProperty {
  // Points into the body's property list, so the endpoint must outlive the selection.
  const ir::BodyProperty* property;
  ir::PropertyExampleFacts facts;
  std::size_t position;  // in the body's property list
};

// The settings shared by all properties of one body. `example_object` is null when the endpoint
// has no example or the example is not an object; `markdown` holds for each form but the
// docstring.
struct Selection {
  const json::Object* example_object;
  bool markdown;
  bool suppression;
};

const json::Value* example_member(const Selection& selection, const std::string& wire) {
  // Null stands both for a missing example object and for a missing member; a member that is JSON
  // null comes back as a pointer to that null.
  return selection.example_object == nullptr ? nullptr : selection.example_object->get(wire);
}

// Decides whether a property appears in the call at all. The tests run in order of strength: a
// null example first, then requiredness, then the facts and the example object.
bool shows_body_property(const Selection& selection, const ShownProperty& shown) {
  const ir::BodyProperty& p = *shown.property;
  const json::Value* member = example_member(selection, p.wire_name);
  // With an example object only an explicit null member counts; an absent member does not. Without
  // one, the property's own null example counts if the facts mark a null default.
  const bool counts_null = selection.example_object != nullptr
                               ? member != nullptr && member->is_null()
                               : shown.facts.null_default && p.example && p.example->is_null();
  const bool any = is_any_through_optional(p.type_ref);
  if (counts_null) {
    if (!p.is_required) return false;
    if (!p.is_optional || any) return true;
    // A required property of Optional type whose example is null: markdown shows it, and
    // `property_arg` writes None there, while a docstring leaves it out.
    return selection.markdown;
  }
  // These appear even when the example object lacks them, so the call does not miss a required
  // argument; `property_arg` then makes up a value.
  if (p.is_required && (!p.is_optional || any)) return true;
  if (shown.facts.example_only) return false;
  if (member != nullptr && !member->is_null()) return true;
  // Once an example object exists it has the last word: an optional property it does not mention
  // stays out, whatever its own example says.
  if (selection.example_object != nullptr) return false;
  if (!shown.facts.null_default) return false;
  return !selection.suppression;
}

std::vector<ShownProperty> chosen_properties(const ir::Endpoint& endpoint, const std::vector<ir::BodyProperty>& all,
                                             const Selection& selection, SnippetForm form) {
  std::vector<ShownProperty> candidates;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // The index is kept as the position because the lists below are filtered and reordered, and
    // the rank may need the original place.
    candidates.push_back({&all[i], property_facts(endpoint, i, all[i].wire_name), i});
  }
  const ir::ExamplePropertyOrder order = endpoint.example_facts.property_order;
  const bool ordered = order != ir::ExamplePropertyOrder::Body;
  // One property with a null default and no sample date is enough to switch the whole body to
  // required-first order.
  const bool split = ordered && std::any_of(candidates.begin(), candidates.end(), [](const ShownProperty& shown) {
                       return shown.facts.null_default && !shown.facts.sample_date;
                     });
  std::vector<ShownProperty> chosen;
  const auto accepts = [&](const ShownProperty& shown) { return shows_body_property(selection, shown); };
  if (split) {
    for (const ShownProperty& shown : candidates) {
      if (shown.property->is_required && accepts(shown)) chosen.push_back(shown);
    }
    if (selection.example_object != nullptr) {
      // Optional properties follow the key order of the example object here, not the order of the
      // body.
      for (const auto& [key, value] : *selection.example_object) {
        for (const ShownProperty& shown : candidates) {
          if (shown.property->wire_name == key && !shown.property->is_required && accepts(shown)) {
            chosen.push_back(shown);
          }
        }
      }
    } else {
      for (const ShownProperty& shown : candidates) {
        if (!shown.property->is_required && accepts(shown)) chosen.push_back(shown);
      }
    }
  } else {
    for (const ShownProperty& shown : candidates) {
      if (accepts(shown)) chosen.push_back(shown);
    }
  }
  if (ordered) {
    // The docstring ranks by `order_b`. The other forms rank by `order_c` under inheritance order
    // and by body position otherwise.
    const auto rank = [&](const ShownProperty& shown) -> std::uint64_t {
      if (form == SnippetForm::Docstring) return shown.property->order_b;
      return order == ir::ExamplePropertyOrder::Inheritance ? shown.property->order_c : shown.position;
    };
    // Stability matters when ranks tie: equal properties keep the required-first arrangement built
    // above. Body positions are distinct, so under that rank the sort alone settles the order.
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const ShownProperty& a, const ShownProperty& b) { return rank(a) < rank(b); });
  }
  // The property that switches streaming is dropped last, even when it is required.
  if (endpoint.stream_condition_property) {
    std::erase_if(chosen, [&](const ShownProperty& shown) {
      return shown.property->wire_name == *endpoint.stream_condition_property;
    });
  }
  return chosen;
}

// The example of a property: its member of the example object, else its own literal.
std::optional<DeclaredExample> property_example(const ir::Endpoint& endpoint, const Selection& selection,
                                                const ShownProperty& shown) {
  const ir::BodyProperty& p = *shown.property;
  if (selection.example_object != nullptr) {
    const json::Value* member = example_member(selection, p.wire_name);
    if (member != nullptr && !member->is_null()) return DeclaredExample::of_value(*member);
    // With an example object the property's own literal is not consulted, so a null or absent
    // member goes on to the fallbacks in `property_arg`.
    return std::nullopt;
  }
  if (!p.example) return std::nullopt;
  if (p.example->is_null() && shown.facts.null_default) return std::nullopt;
  if (selection.suppression) return std::nullopt;
  // For a file response, a null-default property gives up its literal unless the facts mark a
  // sample date.
  if (endpoint.response_kind.file && shown.facts.null_default && !shown.facts.sample_date) return std::nullopt;
  return DeclaredExample::of_literal(*p.example);
}

// A string list's example with its null items read as the property's name, so that the example stays a list of
// strings; none when it holds no null item.
std::optional<json::Value> null_string_items_named(ExampleContext& ctx, const ir::BodyProperty& p,
                                                   const DeclaredExample& example) {
  const ir::TypeRef* item = item_type(p.type_ref);
  if (item == nullptr || !is_str_type(ctx, *item) || !example.opens_with('[')) return std::nullopt;
  std::optional<json::Value> value = example.lenient();
  if (!value || !value->is_array()) return std::nullopt;
  bool named = false;
  // For a property `tags`, the example `["a", null]` becomes `["a", "tags"]`.
  for (json::Value& element : value->as_array()) {
    if (!element.is_null()) continue;
    element = json::Value::text(p.wire_name);
    named = true;
  }
  return named ? std::move(value) : std::nullopt;
}

// Turns a declared example into a snippet value. An empty result is not an error: `property_arg`
// then falls back to None, an empty dict or a synthetic value.
std::optional<ExampleValue> property_value(ExampleContext& ctx, const ir::Endpoint& endpoint,
                                           const Selection& selection, const ShownProperty& shown,
                                           const DeclaredExample& declared) {
  const ir::BodyProperty& p = *shown.property;
  const std::optional<json::Value> named = null_string_items_named(ctx, p, declared);
  const DeclaredExample example = named ? DeclaredExample::of_value(*named) : declared;
  // The sample date-time is refused for a date type, so the fallback supplies the value in its
  // place.
  if (shown.facts.sample_date && is_date_type(ctx, p.type_ref) && example.is_string_starting_with(kSampleDateTime)) {
    return std::nullopt;
  }
  // Applies only to a property's own literal. When the endpoint's facts do not allow literal
  // conversion and there is no null default, just scalars, collections, dates and a `{` example
  // for an Any type go through.
  if (selection.example_object == nullptr && !endpoint.example_facts.literal_conversion && !shown.facts.null_default) {
    const bool convertible = (example.opens_with('{') && is_any_type(ctx, p.type_ref)) ||
                             is_plain_scalar_type(ctx, p.type_ref) || is_collection_type(ctx, p.type_ref) ||
                             is_date_type(ctx, p.type_ref);
    if (!convertible) return std::nullopt;
  }
  return example_from_declared(ctx, p.type_ref, example);
}

// The identifier made from the wire name is used only when the name starts with a digit, the
// property has an example of its own and the endpoint's facts ask for it. The empty check guards
// `front()`.
std::string property_keyword(const ir::Endpoint& endpoint, const ir::BodyProperty& p) {
  // The method takes the property by its Python name; a different keyword would not reach it.
  const bool digit_led = !p.wire_name.empty() && p.wire_name.front() >= '0' && p.wire_name.front() <= '9';
  if (p.example && digit_led && endpoint.example_facts.digit_keyword) return naming::field_identifier(p.wire_name);
  return p.python_name;
}

ExampleArg property_arg(ExampleContext& ctx, const ir::Endpoint& endpoint, const Selection& selection,
                        SnippetForm form, const ShownProperty& shown) {
  const ir::BodyProperty& p = *shown.property;
  std::optional<ExampleValue> value;
  if (std::optional<DeclaredExample> example = property_example(endpoint, selection, shown)) {
    value = property_value(ctx, endpoint, selection, shown, *example);
  }
  if (!value) {
    const json::Value* member = example_member(selection, p.wire_name);
    // The same null test as in `shows_body_property`; the two must agree, or a property chosen for
    // its null would be shown with an invented value.
    const bool shown_as_null = selection.example_object != nullptr
                                   ? member != nullptr && member->is_null()
                                   : shown.facts.null_default && p.example && p.example->is_null();
    // An Any property is left out here and gets a synthetic value even when its example is null.
    if (selection.markdown && p.is_optional && !is_any_through_optional(p.type_ref) && shown_as_null) {
      value = ExampleValue::of_text("None");
    } else if (p.is_closed_empty_object &&
               departs(ctx.api->options.departures, base::Departure::kClosedEmptyObjectExample)) {
      value = empty_dict(form);
    } else {
      value = synthetic_example(ctx, p.type_ref, ExampleHint::field(p.wire_name));
    }
  }
  const bool plain_response = endpoint.example_facts.text_response || endpoint.response_kind.file;
  if ((plain_response || endpoint.example_facts.examples_suppressed) && p.is_required && value->is_list() &&
      !value->items.empty()) {
    // Brings a non-empty list to exactly two items: one item is repeated, and five are cut to the
    // first two. Keeping a single item at size one first stops `resize` from adding a blank one.
    value->items.resize(value->items.size() == 1 ? 1 : 2);
    if (value->items.size() == 1) value->items.push_back(value->items.front());
  }
  if (plain_response && is_any_valued_dict(p.type_ref)) {
    // Runs after the list adjustment and wraps the finished value, so a property `meta` gets a
    // dict whose one key is `meta`.
    value = single_entry_dict(form, p.wire_name, std::move(*value));
  }
  return {property_keyword(endpoint, p), std::move(*value)};
}

void append_properties_args(ExampleContext& ctx, const ir::Endpoint& endpoint, const ir::InlineBody& body,
                            SnippetForm form, const json::Value* endpoint_example, std::vector<ExampleArg>& args) {
  // An endpoint example that is not an object, such as a bare list, is treated here as if there
  // were none.
  const Selection selection{
      endpoint_example != nullptr && endpoint_example->is_object() ? &endpoint_example->as_object() : nullptr,
      form != SnippetForm::Docstring, endpoint.example_facts.examples_suppressed};
  for (const ShownProperty& shown : chosen_properties(endpoint, body.properties, selection, form)) {
    args.push_back(property_arg(ctx, endpoint, selection, form, shown));
  }
}

void append_typed_arg(ExampleContext& ctx, const ir::Endpoint& endpoint, const ir::SingleBody& body,
                      SnippetForm form, const json::Value* endpoint_example, std::vector<ExampleArg>& args) {
  const ir::TypeRef& type = body.type_ref;
  std::optional<ExampleValue> value;
  // The endpoint's example comes before the body's own. If the one chosen cannot be converted to
  // the type, the synthetic value below takes over; the other is not tried.
  if (endpoint_example != nullptr) {
    value = example_from_declared(ctx, type, DeclaredExample::of_value(*endpoint_example));
  } else if (body.example) {
    value = example_from_literal(ctx, type, *body.example);
  }
  if (!value) value = synthetic_example(ctx, type, ExampleHint::plain());
  // Only the generic `"string"` text is given the bytes prefix; an example with any other text
  // stays as it is.
  if (departs(ctx.api->options.departures, base::Departure::kBinaryJsonBodyExample) &&
      type.is_primitive(ir::PrimitiveKind::Bytes) && body.described && value->kind == ExampleKind::Text &&
      value->text == "\"string\"") {
    value->text = "b\"string\"";
  }
  // The adjustments that follow touch made-up values only. A declared example keeps its shape even
  // when its conversion failed.
  const bool undeclared = endpoint_example == nullptr && !body.example;
  if (undeclared) {
    const bool any_path = std::any_of(endpoint.path_parameters.begin(), endpoint.path_parameters.end(),
                                      [](const ir::PathParameter& parameter) {
                                        return parameter.type_ref.is_primitive(ir::PrimitiveKind::Any);
                                      });
    // An Any path parameter together with an Any-valued dict body replaces the synthetic dict by
    // one entry under the key `string`.
    if (any_path && is_any_valued_dict(type)) {
      const ir::TypeRef any_type = ir::TypeRef::primitive(ir::PrimitiveKind::Any);
      ExampleValue any = synthetic_example(ctx, any_type, ExampleHint::map_value());
      value = ExampleValue::dict(form == SnippetForm::Reference ? ExampleKind::BlockDict : ExampleKind::PlainDict,
                                 {{"string", std::move(any)}});
    }
    if (endpoint.response_kind.file) value = double_single_list(std::move(*value));
    // This wraps whatever the steps above left, so after the path parameter case the result is a
    // `string` dict inside another.
    if (endpoint.example_facts.examples_suppressed && (is_any_valued_dict(type) || is_free_form_dict_type(ctx, type))) {
      value = single_entry_dict(form, "string", std::move(*value));
    }
    // An optional body of type Any is left out of the call: the function returns before the
    // argument is appended.
    if (!body.required && (is_any_through_optional(type) || is_any_type(ctx, type))) return;
  }
  // `rework_markdown_snippet` relies on this keyword to recognise an Any body.
  args.push_back({"request", std::move(*value)});
}

void append_form_args(ExampleContext& ctx, const ir::Endpoint& endpoint, const ir::FormBody& body,
                      SnippetForm form, std::vector<ExampleArg>& args) {
  const bool markdown = form != SnippetForm::Docstring;
  // One property with a content type affects the whole form: optional files then count as wanted
  // in the docstring too.
  const bool content_types = std::any_of(body.properties.begin(), body.properties.end(),
                                         [](const ir::BodyProperty& p) { return p.content_type.has_value(); });
  std::vector<const ir::BodyProperty*> taken;
  for (std::size_t i = 0; i < body.properties.size(); ++i) {
    const ir::BodyProperty& p = body.properties[i];
    const bool null_default = property_facts(endpoint, i, p.wire_name).null_default;
    const bool wanted = p.is_required || null_default || (p.is_file && (content_types || markdown));
    // A docstring shows a file only if the body is multipart and the property is required and not
    // Optional. The markdown forms show each wanted one.
    const bool showable = markdown || !p.is_file || (body.multipart && p.is_required && !p.is_optional);
    if (wanted && showable) taken.push_back(&p);
  }
  if (markdown && body.multipart && taken.size() >= 2) {
    // Files move to the front, and both groups keep their order. The sequence of arguments
    // changes, not their keywords.
    std::stable_partition(taken.begin(), taken.end(), [](const ir::BodyProperty* p) { return p->is_file; });
  }
  for (const ir::BodyProperty* p : taken) {
    std::optional<ExampleValue> value;
    if (p->is_file && (markdown || body.multipart)) {
      // A file is shown as a placeholder text, so a property `avatar` gives `"example_avatar"`.
      // Any example it declares is not used.
      value = ExampleValue::of_text(python::verbatim_string_literal("example_" + p->wire_name));
      if (p->type_ref.is_list_or_set()) {
        value->text = "[" + value->text + "]";
        // The brackets are put in as plain text, so the literal kind has to be set to say that the
        // text is now a list.
        value->literal = TextLiteral::List;
      }
    } else if (p->is_closed_empty_object &&
               departs(ctx.api->options.departures, base::Departure::kClosedEmptyObjectExample)) {
      value = empty_dict(form);
    } else if (p->example && (is_plain_scalar_type(ctx, p->type_ref) || is_collection_type(ctx, p->type_ref) ||
                              is_date_type(ctx, p->type_ref) || is_model_type(ctx, p->type_ref))) {
      value = example_from_literal(ctx, p->type_ref, *p->example);
    }
    // Reached when no branch applied and also when the literal could not be converted, so each
    // property taken ends up with a value.
    if (!value) value = synthetic_example(ctx, p->type_ref, ExampleHint::field(p->wire_name));
    args.push_back({p->python_name, std::move(*value)});
  }
}

}  // namespace

// Repeats the item of a one-item list. Empty lists, longer lists and other kinds of value come
// back unchanged.
ExampleValue double_single_list(ExampleValue value) {
  const bool doubles = value.kind == ExampleKind::PlainList || value.kind == ExampleKind::BlockList;
  if (doubles && value.items.size() == 1) value.items.push_back(value.items.front());
  return value;
}

// Adds to the end of `args` and leaves what is there alone; without a body nothing is added.
// `endpoint_example` may be null. Form bodies do not receive it, so their values come from the
// properties themselves.
void append_body_args(ExampleContext& ctx, const ir::Endpoint& endpoint, SnippetForm form,
                      const json::Value* endpoint_example, std::vector<ExampleArg>& args) {
  if (!endpoint.body) return;
  if (const auto* single = std::get_if<ir::SingleBody>(&*endpoint.body)) {
    append_typed_arg(ctx, endpoint, *single, form, endpoint_example, args);
  } else if (const auto* inline_body = std::get_if<ir::InlineBody>(&*endpoint.body)) {
    append_properties_args(ctx, endpoint, *inline_body, form, endpoint_example, args);
  } else if (const auto* form_body = std::get_if<ir::FormBody>(&*endpoint.body)) {
    append_form_args(ctx, endpoint, *form_body, form, args);
  }
}

}  // namespace tolvane::emit::examples
