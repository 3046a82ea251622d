// Renders compiled templates with a context; holds the templates and the filters they may use.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "emit/templating/template_parser.h"
#include "emit/templating/template_value.h"

namespace tolvane::emit::templating {

// A filter takes the filtered value; its error text becomes the render error.
using FilterResult = base::Result<Value, TemplateError>;
using Filter = std::function<FilterResult(const Value&)>;

class Environment {
 public:
  // Filters are registered before the templates that use them.
  void add_filter(std::string name, Filter filter);
  // Compiles and adds a template under `name`; the error is the compiler's.
  [[nodiscard]] base::Result<void, TemplateError> add_template(std::string name, std::string_view text,
                                                            const std::vector<std::string>& declared_keys);
  // The first `include` that names no template of the environment, as "name includes missing", or nothing.
  std::optional<std::string> missing_include() const;

  // Renders the named template. A context key the template does not declare is a broken invariant of the
  // caller; a declared key the context lacks is undefined. Errors: an unknown template, printing a value that
  // is not a text or an integer, iterating a value that is not a list, an attribute of a value that is not a
  // map, a failing filter.
  [[nodiscard]] base::Result<std::string, TemplateError> render(std::string_view name, const ValueMap& context) const;

 private:
  std::map<std::string, Template, std::less<>> templates_;
  std::map<std::string, Filter, std::less<>> filters_;
  std::set<std::string, std::less<>> filter_names_;
};

}  // namespace tolvane::emit::templating
