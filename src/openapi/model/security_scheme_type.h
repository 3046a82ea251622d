// The kind of a security scheme (its `type` word, matched exactly) and the HTTP authentication scheme (its
// `scheme` word, matched without regard to ASCII case). An unknown word is the catch-all Other, never an error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.h"
#include "openapi/model/field_kinds.h"

namespace tolvane::openapi {

// The variant names are the document words.
enum class SecuritySchemeType : std::uint8_t { apiKey, http, oauth2, openIdConnect, mutualTLS, Other };

enum class HttpScheme : std::uint8_t { Bearer, Basic, Other };

// Exact, case-sensitive comparison with the five words; every other text (the empty text and "Other"
// included) gives Other.
SecuritySchemeType security_scheme_type_from_name(std::string_view name);
std::string_view security_scheme_type_name(SecuritySchemeType type);

// "bearer" and "basic" after ASCII lower-casing; every other text gives Other.
HttpScheme http_scheme_from_text(std::string_view text);
std::string_view http_scheme_name(HttpScheme scheme);

// `type`: any scalar names the variant, the null spellings included (they are no variant's word, so they
// give Other, as an absent key does); a one-entry mapping names it by its key; a sequence is refused. A
// source with words of its own reads null by its own rule (JSON text refuses it).
struct SecuritySchemeTypeKind {
  using value_type = SecuritySchemeType;
  static constexpr std::string_view expecting = "enum SecuritySchemeType";
  static SecuritySchemeType absent() { return SecuritySchemeType::Other; }
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, SecuritySchemeType& out);
  static json::Value dump(SecuritySchemeType type) {
    return json::Value::text(std::string(security_scheme_type_name(type)));
  }
};

// `scheme`: the text rule, then the case-blind match (the optional form is Opt<HttpSchemeKind>).
struct HttpSchemeKind {
  using value_type = HttpScheme;
  template <class Src>
  static ReadStatus read(Src& src, SourceValue<Src> value, HttpScheme& out);
  static json::Value dump(HttpScheme scheme) { return json::Value::text(std::string(http_scheme_name(scheme))); }
};

}  // namespace tolvane::openapi
