// Renders compiled templates with a context; holds the templates and the filters they may use.
#include "emit/templating/template_renderer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/invariant.h"

namespace tolvane::emit::templating {
namespace {

// Context texts at least this long together have their room reserved in the output with this much more; shorter
// ones with the template's own text, which suits the small modules written by the ten thousand.
constexpr std::size_t kLongContextTexts = 64 * 1024;
constexpr std::size_t kTemplateTextRoom = 4096;

std::size_t text_bytes(const std::vector<Node>& nodes) {
  std::size_t bytes = 0;
  for (const Node& node : nodes) {
    if (node.kind == Node::Kind::Text) bytes += node.text.size();
    bytes += text_bytes(node.body) + text_bytes(node.else_body);
  }
  return bytes;
}

constexpr std::size_t kMaxIncludeDepth = 16;

// The key of a declared key or of a context entry, to compare the two.
std::string_view key_of(const std::string& key) { return key; }
std::string_view key_of(const std::pair<const std::string, Value>& entry) { return entry.first; }

const Value& undefined_value() {
  static const Value kUndefined;
  return kUndefined;
}

// Conditions only ever make these two values, so they are held rather than made.
const Value& boolean_value(bool b) {
  static const Value kTrue = Value::boolean(true);
  static const Value kFalse = Value::boolean(false);
  return b ? kTrue : kFalse;
}

// `loop` inside a for: only `last` is declared.
const Value& loop_value(bool last) {
  static const Value kLast = Value::map(ValueMap{{"last", Value::boolean(true)}});
  static const Value kNotLast = Value::map(ValueMap{{"last", Value::boolean(false)}});
  return last ? kLast : kNotLast;
}

// What an expression evaluates to: a value the context or a loop holds, borrowed for the render, or one the
// evaluation made. Borrowing keeps a read of a list or map from copying it.
class Evaluated {
 public:
  static Evaluated held(const Value& value) { return Evaluated(&value); }
  static Evaluated made(Value&& value) { return Evaluated(std::move(value)); }

  const Value& operator*() const { return held_ != nullptr ? *held_ : made_; }
  const Value* operator->() const { return &**this; }
  bool is_held() const { return held_ != nullptr; }

 private:
  explicit Evaluated(const Value* held) : held_(held) {}
  explicit Evaluated(Value&& made) : made_(std::move(made)) {}

  const Value* held_ = nullptr;
  Value made_;
};

// Names visible while rendering: the context, then loop variables, innermost last. A loop variable points into
// its list, which outlives the loop's body.
struct Scope {
  const ValueMap& context;
  std::vector<std::pair<std::string_view, const Value*>> locals;

  Evaluated lookup(std::string_view name) const {
    for (auto it = locals.rbegin(); it != locals.rend(); ++it) {
      if (it->first == name) return Evaluated::held(*it->second);
    }
    auto found = context.find(name);
    return Evaluated::held(found == context.end() ? undefined_value() : found->second);
  }
};

using EvalResult = base::Result<Evaluated, TemplateError>;
using Status = base::Result<void, TemplateError>;

class Renderer {
 public:
  Renderer(const std::map<std::string, Template, std::less<>>& templates,
           const std::map<std::string, Filter, std::less<>>& filters)
      : templates_(templates), filters_(filters) {}

  Status render_template(std::string_view name, Scope& scope, std::string& out, std::size_t depth) {
    auto found = templates_.find(name);
    if (found == templates_.end()) return "template `" + std::string(name) + "` does not exist";
    if (depth > kMaxIncludeDepth) return "templates include each other too deeply at `" + std::string(name) + "`";
    return render_nodes(found->second, found->second.nodes, scope, out, depth);
  }

 private:
  Status render_nodes(const Template& in, const std::vector<Node>& nodes, Scope& scope, std::string& out,
                      std::size_t depth) {
    for (const Node& node : nodes) {
      switch (node.kind) {
        case Node::Kind::Text:
          out += node.text;
          break;
        case Node::Kind::Print: {
          auto evaluated = eval(*node.expr, scope);
          if (!evaluated.ok()) return in_template(in, std::move(evaluated).error());
          const Value& value = **evaluated;
          if (value.kind() == ValueKind::Text) {
            out += value.as_text();
          } else if (value.kind() == ValueKind::Integer) {
            out += std::to_string(value.as_integer());
          } else if (value.kind() != ValueKind::Undefined) {
            return in_template(in, std::string("cannot print a ") + value_kind_name(value.kind()));
          }
          break;
        }
        case Node::Kind::If: {
          auto condition = eval(*node.expr, scope);
          if (!condition.ok()) return in_template(in, std::move(condition).error());
          auto status = render_nodes(in, (*condition)->truthy() ? node.body : node.else_body, scope, out, depth);
          if (!status.ok()) return status;
          break;
        }
        case Node::Kind::For: {
          auto list = eval(*node.expr, scope);
          if (!list.ok()) return in_template(in, std::move(list).error());
          const Value& value = **list;
          if (value.kind() == ValueKind::Undefined) break;
          if (value.kind() != ValueKind::List) {
            return in_template(in, std::string("cannot iterate over a ") + value_kind_name(value.kind()));
          }
          const ValueList& items = value.as_list();
          for (std::size_t i = 0; i < items.size(); ++i) {
            scope.locals.emplace_back(node.text, &items[i]);
            scope.locals.emplace_back("loop", &loop_value(i + 1 == items.size()));
            auto status = render_nodes(in, node.body, scope, out, depth);
            scope.locals.pop_back();
            scope.locals.pop_back();
            if (!status.ok()) return status;
          }
          break;
        }
        case Node::Kind::Include: {
          auto status = render_template(node.text, scope, out, depth + 1);
          if (!status.ok()) return status;
          break;
        }
      }
    }
    return {};
  }

  static TemplateError in_template(const Template& in, const TemplateError& error) {
    return TemplateError("template `" + in.name + "`: " + error.message);
  }

  EvalResult eval(const Expr& expr, const Scope& scope) {
    switch (expr.kind) {
      case Expr::Kind::Name:
        return scope.lookup(expr.text);
      case Expr::Kind::Text:
        return Evaluated::made(Value(expr.text));
      case Expr::Kind::Attribute: {
        auto base = eval(*expr.left, scope);
        if (!base.ok()) return base;
        const Value& map = **base;
        if (map.kind() != ValueKind::Map) {
          return TemplateError("attribute `" + expr.text + "` of `" + expr.left->text + "`, which is " +
                               article(map.kind()) + value_kind_name(map.kind()));
        }
        auto found = map.as_map().find(expr.text);
        if (found == map.as_map().end()) return Evaluated::held(undefined_value());
        // A member of a map the evaluation made would not outlive it.
        return base->is_held() ? Evaluated::held(found->second) : Evaluated::made(Value(found->second));
      }
      case Expr::Kind::Not: {
        auto operand = eval(*expr.left, scope);
        if (!operand.ok()) return operand;
        return Evaluated::held(boolean_value(!(*operand)->truthy()));
      }
      case Expr::Kind::And: {
        auto left = eval(*expr.left, scope);
        if (!left.ok()) return left;
        if (!(*left)->truthy()) return Evaluated::held(boolean_value(false));
        auto right = eval(*expr.right, scope);
        if (!right.ok()) return right;
        return Evaluated::held(boolean_value((*right)->truthy()));
      }
      case Expr::Kind::Equal: {
        auto left = eval(*expr.left, scope);
        if (!left.ok()) return left;
        auto right = eval(*expr.right, scope);
        if (!right.ok()) return right;
        return Evaluated::held(boolean_value(**left == **right));
      }
      case Expr::Kind::IsNone: {
        auto operand = eval(*expr.left, scope);
        if (!operand.ok()) return operand;
        return Evaluated::held(boolean_value(((*operand)->kind() == ValueKind::None) != expr.negated));
      }
      case Expr::Kind::Filter: {
        auto operand = eval(*expr.left, scope);
        if (!operand.ok()) return operand;
        auto found = filters_.find(expr.text);
        if (found == filters_.end()) return TemplateError("filter `" + expr.text + "` does not exist");
        auto result = found->second(**operand);
        if (!result.ok()) return TemplateError("filter `" + expr.text + "`: " + result.error().message);
        return Evaluated::made(std::move(result).value());
      }
    }
    TOLVANE_UNREACHABLE("an expression kind without evaluation");
  }

  static const char* article(ValueKind kind) {
    return kind == ValueKind::Undefined || kind == ValueKind::Integer ? "an " : "a ";
  }

  const std::map<std::string, Template, std::less<>>& templates_;
  const std::map<std::string, Filter, std::less<>>& filters_;
};

}  // namespace

void Environment::add_filter(std::string name, Filter filter) {
  filter_names_.insert(name);
  filters_.insert_or_assign(std::move(name), std::move(filter));
}

base::Result<void, TemplateError> Environment::add_template(std::string name, std::string_view text,
                                                         const std::vector<std::string>& declared_keys) {
  auto compiled = compile_template(name, text, declared_keys, filter_names_);
  if (!compiled.ok()) return std::move(compiled).error();
  compiled.value().text_bytes = text_bytes(compiled.value().nodes);
  templates_.insert_or_assign(std::move(name), std::move(compiled).value());
  return {};
}

std::optional<std::string> Environment::missing_include() const {
  for (const auto& [name, compiled] : templates_) {
    for (const std::string& included : compiled.includes) {
      if (!templates_.contains(included)) return name + " includes " + included + ", which does not exist";
    }
  }
  return std::nullopt;
}

base::Result<std::string, TemplateError> Environment::render(std::string_view name, const ValueMap& context) const {
  auto found = templates_.find(name);
  if (found == templates_.end()) return TemplateError("template `" + std::string(name) + "` does not exist");
  // Both are sorted by the same order, so one walk over the two checks every key of the context.
  const auto& declared = found->second.declared_keys;
  TOLVANE_INVARIANT(std::includes(declared.begin(), declared.end(), context.begin(), context.end(),
                                  [](const auto& a, const auto& b) { return key_of(a) < key_of(b); }),
                    "a template context holds only declared keys");
  Scope scope{context, {}};
  // The output holds at least the context's texts printed once: room for them and the template's own text spares
  // the output most of the copies, and the doubled room, of growing.
  std::size_t texts = 0;
  for (const auto& [key, value] : context) {
    if (value.kind() == ValueKind::Text) texts += value.as_text().size();
  }
  std::string out;
  out.reserve(texts + (texts >= kLongContextTexts ? kTemplateTextRoom : found->second.text_bytes));
  Renderer renderer(templates_, filters_);
  auto status = renderer.render_template(name, scope, out, 0);
  if (!status.ok()) return std::move(status).error();
  return out;
}

}  // namespace tolvane::emit::templating
