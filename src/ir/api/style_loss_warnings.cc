// Parameters and form properties whose style or part encoding the SDK does not send as written.
#include "ir/api/style_loss_warnings.h"

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "ir/api/parameter_styles.h"
#include "ir/api/written_operations.h"
#include "platform/trim.h"

namespace tolvane::ir {

namespace {

// The media type a part is sent with (the first concrete entry of a list), when it names XML.
bool names_xml(std::string_view declared) {
  while (!declared.empty()) {
    const std::size_t comma = declared.find(',');
    std::string_view entry = platform::trim_white_space(declared.substr(0, comma));
    declared = comma == std::string_view::npos ? std::string_view() : declared.substr(comma + 1);
    if (entry.empty() || entry.find('*') != std::string_view::npos) continue;
    std::string essence(platform::trim_white_space(entry.substr(0, entry.find(';'))));
    for (char& c : essence) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return essence == "application/xml" || essence == "text/xml" || essence.ends_with("+xml");
  }
  return false;
}

// Whether the part's value goes as JSON text: an object or a composition, or a list whose items may be one (a list
// of scalars goes a part per item, each its text).
bool sent_as_json_text(const BodyProperty& property) {
  if (!property.is_json_part) return false;
  const TypeRef* type = &property.type_ref;
  if (const auto* optional = type->get_if<OptionalType>()) type = &*optional->inner;
  const TypeRef* item = nullptr;
  if (const auto* list = type->get_if<ListType>()) item = &*list->inner;
  if (const auto* set = type->get_if<SetType>()) item = &*set->inner;
  if (item == nullptr) return true;
  if (const auto* optional = item->get_if<OptionalType>()) item = &*optional->inner;
  const auto* primitive = item->get_if<PrimitiveType>();
  return primitive == nullptr || primitive->kind == PrimitiveKind::Any;
}

// The multipart parts whose encoding names XML, which the SDK does not write: their JSON text goes under that type.
void warn_xml_parts(const std::string& place, const Endpoint& endpoint, base::Warnings& warnings) {
  const auto* form = endpoint.body ? std::get_if<FormBody>(&*endpoint.body) : nullptr;
  if (form == nullptr || !form->multipart) return;
  for (const BodyProperty& property : form->properties) {
    if (!property.content_type || !names_xml(*property.content_type) || !sent_as_json_text(property)) continue;
    warnings.push_back({place,
                        "multipart part `" + property.wire_name + "` declares the content type `" +
                            *property.content_type +
                            "`, but the SDK writes no XML: the part is sent as JSON text under that type",
                        base::WarningKind::XmlPartSentAsJson});
  }
}

}  // namespace

base::Warnings style_loss_warnings(const openapi::OpenApi& document, const LoweredApi& api) {
  base::Warnings warnings;
  for (const auto& [place, operation, endpoint] : written_operations(document, api)) {
    for (const openapi::Parameter& parameter : operation->parameters) {
      if (std::optional<std::string> why = parameter_style_loss(parameter)) {
        warnings.push_back({place, std::move(*why), base::WarningKind::StyleNotSent});
      }
    }
    if (!operation->request_body) continue;
    warn_xml_parts(place, *endpoint, warnings);
    // A multipart entry is the body sent when there is one.
    const auto& content = operation->request_body->content;
    const auto* form = content.get("application/x-www-form-urlencoded");
    if (form == nullptr || content.get("multipart/form-data") != nullptr) continue;
    for (const auto& [property, encoding] : form->encoding) {
      if (std::optional<std::string> why = form_style_loss(property, encoding)) {
        warnings.push_back({place, std::move(*why), base::WarningKind::StyleNotSent});
      }
    }
  }
  return warnings;
}

}  // namespace tolvane::ir
