// Example values written as Python text: on one line, or laid out over lines within 80 columns.
#include "emit/examples/example_layout.h"

#include <algorithm>

#include "emit/python/code_printer.h"
#include "platform/utf8.h"

namespace tolvane::emit::examples {
namespace {

constexpr std::size_t kWidth = 80;

bool fits(const ExampleValue& value, std::size_t column) {
  return column + platform::decode_utf8(render_example_inline(value)).size() <= kWidth;
}

bool all_lists(const std::vector<ExampleValue>& items) {
  return std::all_of(items.begin(), items.end(), [](const ExampleValue& item) {
    return item.kind == ExampleKind::PlainList || item.kind == ExampleKind::DeclaredList;
  });
}

// The laid-out values below write their further lines relative to the line they start on; `depth` (that line's
// indentation) only places the columns that decide whether a nested value fits.

std::string render_list(const ExampleValue& value, std::size_t depth) {
  const std::size_t inner = depth + 4;
  const bool block = value.kind == ExampleKind::BlockList;
  const bool inline_items = block && value.items.size() >= 3 && all_lists(value.items);
  python::CodePrinter printer;
  printer.line("[");
  // A list laid out with no items keeps an empty line between its brackets.
  if (value.items.empty()) printer.blank_line();
  {
    const auto items = printer.indent();
    for (std::size_t i = 0; i < value.items.size(); ++i) {
      const ExampleValue& item = value.items[i];
      const bool last = i + 1 == value.items.size();
      printer.line((inline_items ? render_example_inline(item) : render_example(item, inner, inner)) +
                   ((block ? !last : value.items.size() >= 2) ? "," : ""));
    }
  }
  printer.line("]");
  return std::move(printer).block();
}

// `comma_after_last`: whether the last entry takes a comma too.
std::string render_dict(const ExampleValue& value, std::size_t depth, bool comma_after_last) {
  const std::size_t inner = depth + 4;
  python::CodePrinter printer;
  printer.line("{");
  if (value.entries.empty()) printer.blank_line();
  {
    const auto entries = printer.indent();
    for (std::size_t i = 0; i < value.entries.size(); ++i) {
      const ExampleEntry& entry = value.entries[i];
      const bool last = i + 1 == value.entries.size();
      printer.line("\"" + entry.key + "\": " + render_example(entry.value, inner, depth + 8 + entry.key.size()) +
                   (!last || comma_after_last ? "," : ""));
    }
  }
  printer.line("}");
  return std::move(printer).block();
}

// `callee(` and the arguments one a line, each followed by a comma.
std::string render_call(const ExampleValue& value, std::size_t depth) {
  const std::size_t inner = depth + 4;
  python::CodePrinter printer;
  printer.line(value.text + "(");
  {
    const auto arguments = printer.indent();
    for (const ExampleArg& arg : value.args) {
      const std::size_t keyword_width = arg.keyword ? arg.keyword->size() + 1 : 0;
      printer.line((arg.keyword ? *arg.keyword + "=" : "") + render_example(arg.value, inner, inner + keyword_width) +
                   ",");
    }
  }
  printer.line(")");
  return std::move(printer).block();
}

std::string render_wrapped(const ExampleValue& value, std::size_t depth) {
  python::CodePrinter printer;
  printer.line(value.text + "(");
  {
    const auto wrapped = printer.indent();
    printer.line("value=" + render_example(value.items.front(), depth + 4, depth + 10));
  }
  printer.line(")");
  return std::move(printer).block();
}

}  // namespace

std::string render_example_inline(const ExampleValue& value) {
  std::string out;
  switch (value.kind) {
    case ExampleKind::Text:
      return value.text;
    case ExampleKind::Call:
      out = value.text + "(";
      for (std::size_t i = 0; i < value.args.size(); ++i) {
        if (i > 0) out += ", ";
        if (value.args[i].keyword) out += *value.args[i].keyword + "=";
        out += render_example_inline(value.args[i].value);
      }
      return out + ")";
    case ExampleKind::Wrapped:
      return value.text + "(value=" + render_example_inline(value.items.front()) + ")";
    case ExampleKind::PlainList:
    case ExampleKind::DeclaredList:
    case ExampleKind::BlockList:
      out = "[";
      for (std::size_t i = 0; i < value.items.size(); ++i) {
        if (i > 0) out += ", ";
        out += render_example_inline(value.items[i]);
      }
      return out + "]";
    case ExampleKind::PlainDict:
    case ExampleKind::TightDict:
    case ExampleKind::BlockDict:
      out = "{";
      for (std::size_t i = 0; i < value.entries.size(); ++i) {
        if (i > 0) out += ", ";
        out += "\"" + value.entries[i].key + "\": " + render_example_inline(value.entries[i].value);
      }
      return out + "}";
  }
  return out;
}

bool forces_line_breaks(const ExampleValue& value) {
  switch (value.kind) {
    case ExampleKind::Text:
      return false;
    case ExampleKind::Call:
      return !value.args.empty();
    case ExampleKind::Wrapped:
      return true;
    case ExampleKind::PlainList:
    case ExampleKind::DeclaredList:
      return std::any_of(value.items.begin(), value.items.end(), forces_line_breaks);
    case ExampleKind::PlainDict:
    case ExampleKind::TightDict:
      return std::any_of(value.entries.begin(), value.entries.end(),
                         [](const ExampleEntry& entry) { return forces_line_breaks(entry.value); });
    case ExampleKind::BlockList:
      return !value.items.empty();
    case ExampleKind::BlockDict:
      return !value.entries.empty();
  }
  return false;
}

std::string render_example(const ExampleValue& value, std::size_t depth, std::size_t column) {
  switch (value.kind) {
    case ExampleKind::Text:
      return value.text;
    case ExampleKind::Call:
      if (value.args.empty()) return value.text + "()";
      return render_call(value, depth);
    case ExampleKind::Wrapped:
      return render_wrapped(value, depth);
    case ExampleKind::PlainList:
    case ExampleKind::DeclaredList: {
      const bool always_split =
          value.kind == ExampleKind::DeclaredList && value.items.size() >= 3 && all_lists(value.items);
      if (!always_split && !forces_line_breaks(value) && fits(value, column)) return render_example_inline(value);
      return render_list(value, depth);
    }
    case ExampleKind::BlockList:
      if (value.items.empty()) return "[]";
      return render_list(value, depth);
    case ExampleKind::PlainDict:
    case ExampleKind::TightDict: {
      if (forces_line_breaks(value)) return render_dict(value, depth, false);
      if (fits(value, column)) return render_example_inline(value);
      const bool comma_after_last = value.kind == ExampleKind::PlainDict && value.entries.size() >= 2;
      return render_dict(value, depth, comma_after_last);
    }
    case ExampleKind::BlockDict:
      if (value.entries.empty()) return "{}";
      return render_dict(value, depth, false);
  }
  return value.text;
}

}  // namespace tolvane::emit::examples
