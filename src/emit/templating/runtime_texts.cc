// Lookup of the compiled-in texts by path; the tables themselves are generated at build time.
#include "emit/templating/runtime_texts.h"

#include <string>

#include "platform/invariant.h"

namespace tolvane::emit::templating {
namespace {

std::optional<std::string_view> find_text(std::span<const RuntimeText> table, std::string_view path) {
  for (const RuntimeText& entry : table) {
    if (entry.path == path) return entry.text;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> runtime_text(std::string_view path) { return find_text(runtime_texts(), path); }

std::string_view template_text(std::string_view name) {
  const std::optional<std::string_view> text = find_text(template_texts(), name);
  if (!text) {
    const std::string what = "the template " + std::string(name) + " is compiled in";
    TOLVANE_UNREACHABLE(what.c_str());
  }
  return *text;
}

}  // namespace tolvane::emit::templating
