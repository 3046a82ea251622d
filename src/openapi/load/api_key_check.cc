// The loader's check that every apiKey security scheme names the parameter that carries the key.
#include "openapi/load/api_key_check.h"

#include "platform/unicode.h"
#include "platform/utf8.h"

namespace tolvane::openapi {

// Stops a spec at its first apiKey security scheme whose name is absent or blank, with an error
// that quotes the scheme's key. A single code point that is not white space makes a name count as
// present, so " k " passes and "" does not.
bool api_key_name_missing(const std::optional<std::string>& name) {
  if (!name) return true;
  // Decoded first, since white space outside ASCII takes several bytes in UTF-8.
  for (const char32_t c : platform::decode_utf8(*name)) {
    if (!platform::is_white_space(c)) return false;
  }
  return true;
}

base::Error api_key_name_error(const std::filesystem::path& spec, std::string_view scheme_key) {
  std::string message = "apiKey security scheme `";
  message.append(scheme_key).append("` is missing its required `name` (the parameter carrying the key)");
  return base::errors::InvalidSpec{spec, std::move(message)};
}

base::Status check_api_key_names(const Components& components, const std::filesystem::path& spec) {
  for (const auto& [key, scheme] : components.security_schemes) {
    if (scheme.ty == SecuritySchemeType::apiKey && api_key_name_missing(scheme.name)) {
      return api_key_name_error(spec, key);
    }
  }
  return {};
}

}  // namespace tolvane::openapi
