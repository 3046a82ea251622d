// A header the root client takes once and sends with every request, and the statistics that promote one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ir/api/client_auth.h"

namespace tolvane::ir {

// The annotation kind of a header's constructor parameter; the codes are fixed.
enum class HeaderScalar : std::uint8_t {
  StrList = 0,
  IntList = 1,
  FloatList = 2,
  BoolList = 3,
  PlainStr = 4,  // also the fallback
  DateStr = 5,
  PlainInt = 6,
  PlainFloat = 7,
  PlainBool = 8,
};

const char* header_scalar_name(HeaderScalar scalar);

enum class HeaderPresence : std::uint8_t {
  Required = 0,
  Optional = 1,
  Defaulted = 2,          // required, with a default text
  OptionalDefaulted = 3,  // optional, with a default text
};

const char* header_presence_name(HeaderPresence presence);

struct ClientHeader {
  std::string header;     // the HTTP header name as sent
  std::string parameter;  // the Python parameter name
  std::optional<AuthParam> credential;  // present for the headers of API-key security schemes
  HeaderPresence presence = HeaderPresence::Required;
  std::optional<std::string> default_value;  // kept only for Defaulted and OptionalDefaulted
  HeaderScalar scalar = HeaderScalar::PlainStr;
  // Written before the key, for an API key scheme whose `x-tolvane-header` gives a prefix (`Ident <key>`).
  std::optional<std::string> prefix;
  friend bool operator==(const ClientHeader&, const ClientHeader&) = default;
};

// The parameter of a required or optional header is typed by its scalar; one with a declared value takes text.
bool takes_scalar(const ClientHeader& header);

// The parameter is a date, sent as its ISO text.
bool takes_date(const ClientHeader& header);

// One header parameter name over the operations of the document, in first-seen order.
struct HeaderUsage {
  std::string name;
  std::uint64_t count = 0;  // the operations that declare it
  bool required_everywhere = false;
  HeaderScalar scalar = HeaderScalar::PlainStr;  // of the first declaration
  std::optional<std::string> default_value;     // of the first declaration, when a string
  // The values that every inline string enum (or const) among its declarations allows; none when no declaration
  // has one. Empty when they share no value: no one value the client could hold suits every operation.
  std::optional<std::vector<std::string>> shared_values;
  friend bool operator==(const HeaderUsage&, const HeaderUsage&) = default;
};

}  // namespace tolvane::ir
