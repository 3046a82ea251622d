// The refusal ids and the messages built from what the checks find.
#include "document_refusals/shared/refusal_messages.h"

#include <array>
#include <utility>

namespace tolvane::document_refusals {

namespace {

constexpr std::array kDocumentRefusalIds{
#define TOLVANE_DOCUMENT_REFUSAL(name, id) std::string_view(id),
#include "document_refusals/shared/refusal_ids.def"
};

constexpr std::array kNameRefusalIds{
#define TOLVANE_NAME_REFUSAL(name, id) std::string_view(id),
#include "document_refusals/shared/refusal_ids.def"
};

std::string with_line_breaks_escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

}  // namespace

std::string_view refusal_id(DocumentRefusal refusal) {
  return kDocumentRefusalIds.at(static_cast<std::size_t>(refusal));
}

std::string_view refusal_id(NameRefusal refusal) { return kNameRefusalIds.at(static_cast<std::size_t>(refusal)); }

RefusalFinding::RefusalFinding(DocumentRefusal refusal, std::string text, std::string fix_text)
    : id(refusal_id(refusal)), evidence(std::move(text)), fix(std::move(fix_text)) {}

RefusalFinding::RefusalFinding(NameRefusal refusal, std::string text)
    : id(refusal_id(refusal)), evidence(std::move(text)) {}

RefusalFinding::RefusalFinding(std::string text) : evidence(std::move(text)) {}

std::string RefusalFinding::text() const {
  if (id.empty()) return evidence;
  std::string out(id);
  out.append(": ").append(evidence);
  if (!fix.empty()) out.append("; ").append(fix);
  return out;
}

base::Error refusal_error(const std::filesystem::path& spec, const base::DepartureOptions& departures,
                          RefusalFamily family,
                          const RefusalFinding& finding) {
  std::string message = finding.text();
  switch (family) {
    case RefusalFamily::Document:
      if (departures.vorn_strict) message += " (vorn-strict refusal)";
      break;
    case RefusalFamily::Name:
      message = with_line_breaks_escaped(message);
      if (departures.vorn_strict) message += " (vorn-strict: Vorn refuses this document)";
      break;
    case RefusalFamily::Plain:
      break;
  }
  return base::errors::InvalidSpec{spec, std::move(message)};
}

}  // namespace tolvane::document_refusals
