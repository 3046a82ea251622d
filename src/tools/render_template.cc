// Test-support program: render-template NAME [KEY=TEXT | --true KEY | --false KEY]... renders the compiled-in
// template NAME with the given texts and flags, as emission renders it, and prints the result; so that tests of the
// SDK's runtime fill templates exactly as the generator does.
// A template error prints its text and exits with status 1; a usage error exits with status 2.
#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/error.h"
#include "emit/templating/embedded_templates.h"
#include "emit/templating/template_environment.h"
#include "platform/debug_quote.h"

namespace {

void write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

int usage() {
  write(stderr, "usage: render-template NAME [KEY=TEXT | --true KEY | --false KEY]...\n");
  return 2;
}

int fail(std::string_view message) {
  write(stderr, "render-template: " + tolvane::platform::escape_controls(message) + "\n");
  return 1;
}

const tolvane::emit::templating::EmbeddedTemplate* find_template(std::string_view name) {
  for (const auto& embedded : tolvane::emit::templating::embedded_templates()) {
    if (embedded.name == name) return &embedded;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  tolvane::emit::templating::TemplateContext context;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--true" || arg == "--false") {
      if (i + 1 == argc) return usage();
      context.insert_or_assign(argv[++i], tolvane::emit::templating::Value::boolean(arg == "--true"));
      continue;
    }
    const std::size_t equals = arg.find('=');
    if (equals == std::string_view::npos || equals == 0) return usage();
    context.insert_or_assign(std::string(arg.substr(0, equals)), std::string(arg.substr(equals + 1)));
  }
  const tolvane::emit::templating::EmbeddedTemplate* embedded = find_template(name);
  if (embedded == nullptr) return fail("no template is named " + std::string(name));
  for (const auto& [key, value] : context) {
    if (std::ranges::find(embedded->keys, key) == embedded->keys.end()) {
      return fail(std::string(name) + " does not read " + key);
    }
  }
  const tolvane::emit::templating::Environment environment = tolvane::emit::templating::build_template_environment();
  auto rendered = tolvane::emit::templating::render_template(environment, name, name, context);
  if (!rendered.ok()) return fail(tolvane::base::error_message(rendered.error()));
  write(stdout, rendered.value());
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
