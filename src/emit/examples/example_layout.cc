// Example values written as Python text: on one line, or laid out over lines within 80 columns.
#include "emit/examples/example_layout.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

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

// A call of datetime.date or datetime.datetime on one ISO text.
bool is_date_call(const ExampleValue& value) {
  return value.kind == ExampleKind::Call && value.text.starts_with("datetime.") &&
         value.text.ends_with(".fromisoformat") && value.args.size() == 1 &&
         value.args.front().value.kind == ExampleKind::Text;
}

// Whether the value, laid out where it starts at `column`, stays on one line.
bool stays_on_one_line(const ExampleValue& value, std::size_t column, const DocumentStyle* style) {
  switch (value.kind) {
    case ExampleKind::Text:
    case ExampleKind::OneLine:
      return true;
    case ExampleKind::Call:
      // The documents keep a date on one line, though it still breaks the container it stands in.
      return value.args.empty() || (style != nullptr && is_date_call(value));
    case ExampleKind::Wrapped:
      return false;
    case ExampleKind::PlainList:
    case ExampleKind::DeclaredList: {
      const bool always_split =
          value.kind == ExampleKind::DeclaredList && value.items.size() >= 3 && all_lists(value.items);
      return !always_split && !forces_line_breaks(value) && fits(value, column);
    }
    case ExampleKind::BlockList:
      return value.items.empty();
    case ExampleKind::PlainDict:
    case ExampleKind::TightDict:
      return !forces_line_breaks(value) && fits(value, column);
    case ExampleKind::BlockDict:
      return value.entries.empty();
  }
  return true;
}

// Whether the value on one line ends with a whole float's ".0".
bool ends_with_whole_float(const ExampleValue& value) {
  if (value.kind == ExampleKind::Text) return value.whole_float;
  return value.kind == ExampleKind::OneLine && ends_with_whole_float(value.items.front());
}

// The documents write a whole float that a comma follows at the end of its line as the integer it is.
std::string without_whole_float_zero(const ExampleValue& value, std::string text, const DocumentStyle* style) {
  if (style != nullptr && ends_with_whole_float(value)) text.resize(text.size() - 2);
  return text;
}

// The value's text at the end of its line, with the comma that follows it when `comma`.
std::string line_end(const ExampleValue& value, std::string text, bool comma, const DocumentStyle* style) {
  if (!comma) return text;
  return without_whole_float_zero(value, std::move(text), style) + ",";
}

// The one-line form of a value cut at each ", " that stands outside a string literal: where its items, entries and
// arguments part, and where those of a literal that a text writes do. Joined by ", ", the pieces are the value on
// one line.
class OneLinePieces {
 public:
  explicit OneLinePieces(const ExampleValue& value) { add(value); }
  std::vector<std::string> take() && { return std::move(pieces_); }

 private:
  void glue(std::string_view text) { pieces_.back() += text; }
  void cut() { pieces_.emplace_back(); }

  void add(const ExampleValue& value) {
    switch (value.kind) {
      case ExampleKind::Text:
        if (value.pieces.empty()) {
          glue(value.text);
          return;
        }
        for (std::size_t i = 0; i < value.pieces.size(); ++i) {
          if (i > 0) cut();
          glue(value.pieces[i]);
        }
        return;
      case ExampleKind::Call:
        glue(value.text + "(");
        for (std::size_t i = 0; i < value.args.size(); ++i) {
          if (i > 0) cut();
          if (value.args[i].keyword) glue(*value.args[i].keyword + "=");
          add(value.args[i].value);
        }
        glue(")");
        return;
      case ExampleKind::Wrapped:
        glue(value.text + "(value=");
        add(value.items.front());
        glue(")");
        return;
      case ExampleKind::OneLine:
        add(value.items.front());
        return;
      case ExampleKind::PlainList:
      case ExampleKind::DeclaredList:
      case ExampleKind::BlockList:
        glue("[");
        for (std::size_t i = 0; i < value.items.size(); ++i) {
          if (i > 0) cut();
          add(value.items[i]);
        }
        glue("]");
        return;
      case ExampleKind::PlainDict:
      case ExampleKind::TightDict:
      case ExampleKind::BlockDict:
        glue("{");
        for (std::size_t i = 0; i < value.entries.size(); ++i) {
          if (i > 0) cut();
          glue("\"" + value.entries[i].key + "\": ");
          add(value.entries[i].value);
        }
        glue("}");
        return;
    }
  }

  std::vector<std::string> pieces_{std::string()};
};

// A dict on one line whose only entry is a string key with a plain value: its text holds no bracket, and no second
// entry starts after a string value.
bool single_plain_entry(std::string_view entry) {
  return !entry.empty() && entry.front() == '"' && entry.find("\": ") != std::string_view::npos &&
         entry.find_first_of("[]{}") == std::string_view::npos && entry.find("\", \"") == std::string_view::npos;
}

// The value a one-line value shows: OneLine wrappers taken off.
const ExampleValue& shown_on_one_line(const ExampleValue& value) {
  const ExampleValue* current = &value;
  while (current->kind == ExampleKind::OneLine) current = &current->items.front();
  return *current;
}

bool writes_list(const ExampleValue& value) {
  return value.is_list() || (value.kind == ExampleKind::Text && value.literal == TextLiteral::List);
}

bool writes_dict(const ExampleValue& value) {
  const bool dict = value.kind == ExampleKind::PlainDict || value.kind == ExampleKind::TightDict ||
                    value.kind == ExampleKind::BlockDict;
  return dict || (value.kind == ExampleKind::Text && value.literal == TextLiteral::Dict);
}

// In the documents, a keyword argument laid out on one line as a list goes one item a line, and (in the README) one
// as a dict of a single entry goes over three lines. An empty list and a file placeholder list stay as they are.
// False when the argument is not spread. `argument` is laid out on one line.
bool print_spread_argument(const std::string& keyword, const ExampleValue& argument, const DocumentStyle& style,
                           python::CodePrinter& printer) {
  const ExampleValue& shown = shown_on_one_line(argument);
  if (writes_list(shown)) {
    // The pieces of the list without its brackets.
    std::vector<std::string> parts = OneLinePieces(argument).take();
    parts.front().erase(0, 1);
    parts.back().pop_back();
    if (parts.size() == 1 && (parts.front().empty() || parts.front() == "\"example_" + keyword + "\"")) return false;
    printer.line(keyword + "=[");
    {
      const auto items = printer.indent();
      for (std::size_t k = 0; k < parts.size(); ++k) printer.line(parts[k] + (k + 1 < parts.size() ? "," : ""));
    }
    printer.line("],");
    return true;
  }
  if (!style.spread_dicts || !writes_dict(shown) || style.one_line_dicts.contains(keyword)) return false;
  // Whether the entry is plain is a rule on the characters of its one-line text, so it is that text that is read.
  const std::string text = render_example_inline(argument);
  const std::string inside = text.substr(1, text.size() - 2);
  if (!single_plain_entry(inside)) return false;
  printer.line(keyword + "={");
  {
    const auto entry = printer.indent();
    printer.line(inside);
  }
  printer.line("},");
  return true;
}

// The laid-out values below write their further lines relative to the line they start on; `depth` (that line's
// indentation) only places the columns that decide whether a nested value fits.

std::string render_list(const ExampleValue& value, std::size_t depth, const DocumentStyle* style) {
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
      const bool comma = block ? !last : value.items.size() >= 2;
      std::string text = inline_items ? render_example_inline(item) : render_example(item, inner, inner, style);
      if (style != nullptr && last) {
        // The documents close a list without a comma after its last item.
        if (comma) text = without_whole_float_zero(item, std::move(text), style);
      } else {
        text = line_end(item, std::move(text), comma, style);
      }
      printer.line(text);
    }
  }
  printer.line("]");
  return std::move(printer).block();
}

// `comma_after_last`: whether the last entry takes a comma too.
std::string render_dict(const ExampleValue& value, std::size_t depth, bool comma_after_last,
                        const DocumentStyle* style) {
  const std::size_t inner = depth + 4;
  python::CodePrinter printer;
  printer.line("{");
  if (value.entries.empty()) printer.blank_line();
  {
    const auto entries = printer.indent();
    for (std::size_t i = 0; i < value.entries.size(); ++i) {
      const ExampleEntry& entry = value.entries[i];
      const bool last = i + 1 == value.entries.size();
      printer.line("\"" + entry.key + "\": " +
                   line_end(entry.value, render_example(entry.value, inner, depth + 8 + entry.key.size(), style),
                            !last || comma_after_last, style));
    }
  }
  printer.line("}");
  return std::move(printer).block();
}

// `callee(` and the arguments one a line, each followed by a comma.
std::string render_call(const ExampleValue& value, std::size_t depth, const DocumentStyle* style) {
  const std::size_t inner = depth + 4;
  python::CodePrinter printer;
  printer.line(value.text + "(");
  {
    const auto arguments = printer.indent();
    for (const ExampleArg& arg : value.args) {
      const std::size_t keyword_width = arg.keyword ? arg.keyword->size() + 1 : 0;
      const std::size_t column = inner + keyword_width;
      const bool one_line = stays_on_one_line(arg.value, column, style);
      if (style != nullptr && arg.keyword && one_line &&
          print_spread_argument(*arg.keyword, arg.value, *style, printer)) {
        continue;
      }
      const std::string text =
          one_line ? render_example_inline(arg.value) : render_example(arg.value, inner, column, style);
      printer.line((arg.keyword ? *arg.keyword + "=" : "") + line_end(arg.value, text, true, style));
    }
  }
  printer.line(")");
  return std::move(printer).block();
}

std::string render_wrapped(const ExampleValue& value, std::size_t depth, const DocumentStyle* style) {
  python::CodePrinter printer;
  printer.line(value.text + "(");
  {
    const auto wrapped = printer.indent();
    printer.line("value=" + render_example(value.items.front(), depth + 4, depth + 10, style));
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
    case ExampleKind::OneLine:
      return render_example_inline(value.items.front());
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
    case ExampleKind::OneLine:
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

std::string render_example(const ExampleValue& value, std::size_t depth, std::size_t column,
                           const DocumentStyle* style) {
  if (stays_on_one_line(value, column, style)) return render_example_inline(value);
  switch (value.kind) {
    case ExampleKind::Call:
      return render_call(value, depth, style);
    case ExampleKind::Wrapped:
      return render_wrapped(value, depth, style);
    case ExampleKind::PlainList:
    case ExampleKind::DeclaredList:
    case ExampleKind::BlockList:
      return render_list(value, depth, style);
    case ExampleKind::PlainDict:
    case ExampleKind::TightDict: {
      const bool comma_after_last =
          !forces_line_breaks(value) && value.kind == ExampleKind::PlainDict && value.entries.size() >= 2;
      return render_dict(value, depth, comma_after_last, style);
    }
    case ExampleKind::BlockDict:
      return render_dict(value, depth, false, style);
    case ExampleKind::Text:
    case ExampleKind::OneLine:
      break;
  }
  return render_example_inline(value);
}

}  // namespace tolvane::emit::examples
