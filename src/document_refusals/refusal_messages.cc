// The refusal ids and the messages built from them.
#include "document_refusals/refusal_messages.h"

#include <array>
#include <string>
#include <utility>

namespace tolvane::document_refusals {

namespace {

// Builds refusal errors as an id, a colon and a detail, taking the ids from tables indexed by the
// enum values. Tables and enums expand the same list, so their order agrees without upkeep by
// hand. A document refusal gets its strict suffix at once, while a name refusal gets it only when
// its status passes through finish_name_refusal.
constexpr std::array kDocumentRefusalIds{
#define TOLVANE_DOCUMENT_REFUSAL(name, id) std::string_view(id),
#include "document_refusals/refusal_ids.def"
};

constexpr std::array kNameRefusalIds{
#define TOLVANE_NAME_REFUSAL(name, id) std::string_view(id),
#include "document_refusals/refusal_ids.def"
};

// The two kinds of refusal word vorn-strict mode differently: a document refusal is one Vorn makes itself,
// a name refusal is tolvane's own that Vorn would make too.
enum class RefusalFamily { Document, Name };

std::string_view strict_suffix(RefusalFamily kind) {
  return kind == RefusalFamily::Document ? " (vorn-strict refusal)" : " (vorn-strict: Vorn refuses this document)";
}

}  // namespace

std::string_view refusal_id(DocumentRefusal refusal) {
  // An enum value outside the table makes at() throw instead of reading past the end.
  return kDocumentRefusalIds.at(static_cast<std::size_t>(refusal));
}

std::string_view refusal_id(NameRefusal refusal) { return kNameRefusalIds.at(static_cast<std::size_t>(refusal)); }

base::Error document_refusal(const std::filesystem::path& spec, bool vorn_strict, DocumentRefusal refusal,
                             std::string_view evidence) {
  std::string message(refusal_id(refusal));
  message.append(": ").append(evidence);
  if (vorn_strict) message += strict_suffix(RefusalFamily::Document);
  return base::errors::InvalidSpec{spec, std::move(message)};
}

base::Error name_refusal(const std::filesystem::path& spec, NameRefusal refusal, std::string_view message) {
  std::string text(refusal_id(refusal));
  text.append(": ").append(message);
  return base::errors::InvalidSpec{spec, std::move(text)};
}

// Call this once per result: in strict mode a second pass would append the suffix again.
base::Status finish_name_refusal(base::Status result, bool vorn_strict) {
  if (result.ok()) return result;
  const base::errors::InvalidSpec* invalid = result.error().get_if<base::errors::InvalidSpec>();
  if (invalid == nullptr) return result;
  std::string message;
  // Line breaks are written out as two characters each, which keeps the message on one line: a
  // line feed between "a" and "b" gives a\nb.
  for (const char c : invalid->message) {
    if (c == '\n') message += "\\n";
    else if (c == '\r') message += "\\r";
    else message += c;
  }
  if (vorn_strict) message += strict_suffix(RefusalFamily::Name);
  return base::errors::InvalidSpec{invalid->path, std::move(message)};
}

}  // namespace tolvane::document_refusals
