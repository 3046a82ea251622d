// Compiles a template text in the Jinja subset that emission uses into a tree of nodes.
#include "emit/templating/template_parser.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace tolvane::emit::templating {
namespace {

// Turns a template text into a node tree in two passes. The Lexer cuts the text into chunks,
// applying the whitespace rules and splitting tags into tokens; the Parser then walks the chunks
// by recursive descent and builds nodes and expressions. Names, attributes and filters are checked
// while parsing, so a misspelt key fails at compile time with its line. Included templates are
// only recorded by name, not opened. Both passes stop at the first error, and compile_template
// connects them.
struct Token {
  enum class Kind { Identifier, Text, Dot, Pipe, Equal, End };
  Kind kind;
  std::string text;
};

// One piece of the lexed template: plain text, or the tokens of an expression or statement tag.
struct Chunk {
  enum class Kind { Text, Print, Statement };
  Kind kind;
  std::string text;
  std::vector<Token> tokens;
  // Set for tags only, to the line where the tag opens; text chunks keep 0 because no error is
  // reported against them.
  std::size_t line = 0;
};

bool is_identifier_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

std::string at_line(std::size_t line, std::string_view what) {
  return "line " + std::to_string(line) + ": " + std::string(what);
}

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // Chunks own copies of their text, so the result does not depend on the template text staying
  // alive. Comments leave no chunk, but they still take part in the whitespace rules.
  base::Result<std::vector<Chunk>, TemplateError> run() {
    std::vector<Chunk> chunks;
    bool line_starting = true;  // the next text begins a line
    std::size_t pos = 0;
    while (pos < text_.size()) {
      const std::size_t open = next_opener(pos);
      std::string text(text_.substr(pos, open - pos));
      if (open == text_.size()) {
        chunks.push_back(Chunk{Chunk::Kind::Text, std::move(text), {}, 0});
        break;
      }
      const char opener = text_[open + 1];
      // A print tag keeps the spaces before it, because they are part of the output. This must run
      // before `line_starting` is reset below, as it needs to know how the text before this tag
      // began.
      if (opener != '{') strip_line_start(text, line_starting);
      if (!text.empty()) chunks.push_back(Chunk{Chunk::Kind::Text, std::move(text), {}, 0});
      const std::size_t line = line_of(open);
      pos = open + 2;
      if (opener == '#') {
        const std::size_t close = text_.find("#}", pos);
        if (close == std::string_view::npos) return at_line(line, "comment is not closed");
        pos = close + 2;
      } else {
        Chunk tag{opener == '{' ? Chunk::Kind::Print : Chunk::Kind::Statement, {}, {}, line};
        const char closer = opener == '{' ? '}' : '%';
        auto tokens = lex_tag(pos, closer, line);
        if (!tokens.ok()) return std::move(tokens).error();
        tag.tokens = std::move(tokens).value();
        chunks.push_back(std::move(tag));
      }
      line_starting = false;
      // Exactly one newline after a statement or comment is dropped, so a tag alone on its line
      // leaves no blank line. A newline after a print tag stays in the output.
      if (opener != '{' && pos < text_.size() && text_[pos] == '\n') {
        ++pos;  // trim_blocks
        line_starting = true;
      }
    }
    return chunks;
  }

 private:
  // Returns the text's size when no opener is left, which run() takes as the sign that the rest is
  // plain text. A lone `{` is not an opener, so Python braces pass through as text.
  std::size_t next_opener(std::size_t from) const {
    for (std::size_t i = from; i + 1 < text_.size(); ++i) {
      if (text_[i] == '{' && (text_[i + 1] == '{' || text_[i + 1] == '%' || text_[i + 1] == '#')) return i;
    }
    return text_.size();
  }

  // lstrip_blocks: spaces and tabs between the start of a line and a statement or comment tag go.
  static void strip_line_start(std::string& text, bool line_starting) {
    const std::size_t newline = text.rfind('\n');
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    // With no newline in the text, the tag starts its line only if the text itself did. In `{{ a
    // }}  {% if b %}` the two spaces follow a print tag and stay; in "x\n  {% if b %}" the cut
    // falls after the newline and leaves "x\n".
    if (newline == std::string::npos && !line_starting) return;
    if (text.find_first_not_of(" \t", start) == std::string::npos) text.resize(start);
  }

  // Tags are met in order, so the newlines are counted once, onwards from the last tag's place.
  std::size_t line_of(std::size_t pos) {
    // Counts in the original text, not in the chunks, so newlines that trimming removes still
    // count. For "a\n{% if b %}" the tag opens at place 2, one newline is passed and the line is
    // 2.
    for (; counted_ < pos; ++counted_) line_ += text_[counted_] == '\n' ? 1 : 0;
    return line_;
  }

  // Reads tokens up to the closing "}}" or "%}", leaving `pos` after it.
  base::Result<std::vector<Token>, TemplateError> lex_tag(std::size_t& pos, char closer, std::size_t line) {
    std::vector<Token> tokens;
    while (true) {
      while (pos < text_.size() && (text_[pos] == ' ' || text_[pos] == '\t' || text_[pos] == '\n')) ++pos;
      if (pos >= text_.size()) return at_line(line, "tag is not closed");
      const char c = text_[pos];
      // Tested before the other characters. A closer inside quotes does not end the tag, because a
      // literal is consumed whole in one step below.
      if (c == closer && pos + 1 < text_.size() && text_[pos + 1] == '}') {
        pos += 2;
        tokens.push_back(Token{Token::Kind::End, {}});
        return tokens;
      }
      if (is_identifier_start(c)) {
        const std::size_t start = pos;
        while (pos < text_.size() && is_identifier_char(text_[pos])) ++pos;
        tokens.push_back(Token{Token::Kind::Identifier, std::string(text_.substr(start, pos - start))});
      } else if (c == '"' || c == '\'') {
        const std::size_t close = text_.find(c, pos + 1);
        if (close == std::string_view::npos) return at_line(line, "text literal is not closed");
        std::string literal(text_.substr(pos + 1, close - pos - 1));
        if (literal.find('\\') != std::string::npos) return at_line(line, "escapes in text literals are not supported");
        tokens.push_back(Token{Token::Kind::Text, std::move(literal)});
        pos = close + 1;
      } else if (c == '.') {
        tokens.push_back(Token{Token::Kind::Dot, "."});
        ++pos;
      } else if (c == '|') {
        tokens.push_back(Token{Token::Kind::Pipe, "|"});
        ++pos;
      } else if (c == '=' && pos + 1 < text_.size() && text_[pos + 1] == '=') {
        tokens.push_back(Token{Token::Kind::Equal, "=="});
        pos += 2;
      } else {
        // Whatever the subset lacks ends here: digits, parentheses, a single `=`, and the `-` of
        // `{%-`. Filters therefore cannot take arguments.
        return at_line(line, std::string("unexpected character '") + c + "' in a tag");
      }
    }
  }

  std::string_view text_;
  std::size_t counted_ = 0;  // the text before this place is counted in `line_`
  std::size_t line_ = 1;
};

struct LoopVariable {
  std::string name;
  std::string list_key;  // the declared list it iterates, or empty
};

// The members from `next_` on are one shared cursor: parse_block moves it from chunk to chunk and
// the expression methods move `at_` within the current tag. A nested block overwrites `line_`,
// `tokens_` and `at_`, so whatever must survive one is copied first.
class Parser {
 public:
  Parser(std::vector<Chunk> chunks, Template& out, const std::set<std::string, std::less<>>& filters)
      : chunks_(std::move(chunks)), out_(out), filters_(filters) {}

  base::Result<std::vector<Node>, TemplateError> parse_all() {
    std::vector<Node> nodes;
    std::string end;
    auto status = parse_block(nodes, {}, end, 0);
    if (!status.ok()) return std::move(status).error();
    return nodes;
  }

 private:
  using Status = base::Result<void, TemplateError>;

  // Parses nodes until a statement named in `terminators` (stored in `end`) or the end of the template.
  Status parse_block(std::vector<Node>& nodes, const std::vector<std::string>& terminators, std::string& end,
                     std::size_t open_line) {
    while (next_ < chunks_.size()) {
      Chunk& chunk = chunks_[next_++];
      if (chunk.kind == Chunk::Kind::Text) {
        nodes.push_back(Node{Node::Kind::Text, std::move(chunk.text), nullptr, {}, {}});
        continue;
      }
      line_ = chunk.line;
      tokens_ = &chunk.tokens;
      at_ = 0;
      if (chunk.kind == Chunk::Kind::Print) {
        auto expr = parse_expression();
        if (!expr.ok()) return std::move(expr).error();
        if (auto done = expect_end(); !done.ok()) return done;
        nodes.push_back(Node{Node::Kind::Print, {}, std::move(expr).value(), {}, {}});
        continue;
      }
      if (peek().kind != Token::Kind::Identifier) return error("a statement needs a keyword");
      const std::string keyword = take().text;
      // Terminators come before the other keywords and are consumed here; `end` tells the caller
      // which one closed the block.
      for (const std::string& terminator : terminators) {
        if (keyword == terminator) {
          end = keyword;
          return expect_end();
        }
      }
      if (keyword == "if") {
        if (auto status = parse_if(nodes); !status.ok()) return status;
      } else if (keyword == "for") {
        if (auto status = parse_for(nodes); !status.ok()) return status;
      } else if (keyword == "include") {
        if (peek().kind != Token::Kind::Text) return error("include needs a template name in quotes");
        std::string name = take().text;
        if (auto done = expect_end(); !done.ok()) return done;
        // The name is copied into the list before the node takes it by move on the next line.
        out_.includes.push_back(name);
        nodes.push_back(Node{Node::Kind::Include, std::move(name), nullptr, {}, {}});
      } else {
        return error("unexpected statement `" + keyword + "`");
      }
    }
    if (!terminators.empty()) return at_line(open_line, "block is not closed; expected `" + terminators.back() + "`");
    return {};
  }

  Status parse_if(std::vector<Node>& nodes) {
    const std::size_t line = line_;
    auto condition = parse_expression();
    if (!condition.ok()) return std::move(condition).error();
    if (auto done = expect_end(); !done.ok()) return done;
    Node node{Node::Kind::If, {}, std::move(condition).value(), {}, {}};
    std::string end;
    if (auto status = parse_block(node.body, {"else", "endif"}, end, line); !status.ok()) return status;
    if (end == "else") {
      // Only `endif` may close this part, so a second `else` is an error. There is no `elif`;
      // nested `if` blocks take its place.
      if (auto status = parse_block(node.else_body, {"endif"}, end, line); !status.ok()) return status;
    }
    nodes.push_back(std::move(node));
    return {};
  }

  Status parse_for(std::vector<Node>& nodes) {
    const std::size_t line = line_;
    if (peek().kind != Token::Kind::Identifier) return error("for needs a loop variable");
    std::string variable = take().text;
    if (peek().kind != Token::Kind::Identifier || take().text != "in") return error("for needs `in`");
    std::string list_key;
    // Only a bare name gives the items a key to look attributes up under. The place after an
    // identifier exists in any case, since lex_tag ends each token list with End. For a filtered
    // list the key stays empty, and the items' attributes are refused.
    if (peek().kind == Token::Kind::Identifier && (*tokens_)[at_ + 1].kind == Token::Kind::End) {
      list_key = peek().text;
    }
    auto list = parse_expression();
    if (!list.ok()) return std::move(list).error();
    if (auto done = expect_end(); !done.ok()) return done;
    Node node{Node::Kind::For, variable, std::move(list).value(), {}, {}};
    // Pushed only after the list expression is parsed, so in `for x in x` the second `x` means an
    // outer name. The entry is popped before the status is checked, which keeps pushes and pops
    // paired on errors too.
    loops_.push_back(LoopVariable{std::move(variable), std::move(list_key)});
    std::string end;
    auto status = parse_block(node.body, {"endfor"}, end, line);
    loops_.pop_back();
    if (!status.ok()) return status;
    nodes.push_back(std::move(node));
    return {};
  }

  using ExprResult = base::Result<std::unique_ptr<Expr>, TemplateError>;

  static std::unique_ptr<Expr> make(Expr::Kind kind, std::string text, std::unique_ptr<Expr> left = nullptr,
                                    std::unique_ptr<Expr> right = nullptr) {
    auto expr = std::make_unique<Expr>();
    expr->kind = kind;
    expr->text = std::move(text);
    expr->left = std::move(left);
    expr->right = std::move(right);
    return expr;
  }

  // `and` binds loosest and groups to the left: `a and b and c` becomes And(And(a, b), c). An `or`
  // is left over as a token and refused by expect_end.
  ExprResult parse_expression() {
    auto left = parse_not();
    if (!left.ok()) return left;
    std::unique_ptr<Expr> expr = std::move(left).value();
    while (is_keyword("and")) {
      take();
      auto right = parse_not();
      if (!right.ok()) return right;
      expr = make(Expr::Kind::And, "and", std::move(expr), std::move(right).value());
    }
    return expr;
  }

  ExprResult parse_not() {
    if (is_keyword("not")) {
      take();
      // The operand includes a comparison, so `not a == b` means Not(Equal(a, b)). Comparisons do
      // not chain: a second `==` is left for expect_end to refuse.
      auto operand = parse_not();
      if (!operand.ok()) return operand;
      return make(Expr::Kind::Not, "not", std::move(operand).value());
    }
    auto left = parse_tested();
    if (!left.ok()) return left;
    if (peek().kind != Token::Kind::Equal) return left;
    take();
    auto right = parse_tested();
    if (!right.ok()) return right;
    return make(Expr::Kind::Equal, "==", std::move(left).value(), std::move(right).value());
  }

  // A value with its filters and tests.
  ExprResult parse_tested() {
    auto operand = parse_value();
    if (!operand.ok()) return operand;
    std::unique_ptr<Expr> expr = std::move(operand).value();
    // Filters and tests apply from left to right and bind tighter than `==`, so `a | docstring is
    // none` tests the filter's result.
    while (true) {
      if (peek().kind == Token::Kind::Pipe) {
        take();
        if (peek().kind != Token::Kind::Identifier) return error("a filter needs a name");
        std::string filter = take().text;
        if (!filters_.contains(filter)) return error("unknown filter `" + filter + "`");
        expr = make(Expr::Kind::Filter, std::move(filter), std::move(expr));
      } else if (is_keyword("is")) {
        take();
        bool negated = false;
        if (is_keyword("not")) {
          take();
          negated = true;
        }
        if (!is_keyword("none")) return error("the only test is `none`");
        take();
        expr = make(Expr::Kind::IsNone, "none", std::move(expr));
        expr->negated = negated;
      } else {
        return expr;
      }
    }
  }

  ExprResult parse_value() {
    const Token& token = peek();
    if (token.kind == Token::Kind::Text) return make(Expr::Kind::Text, take().text);
    if (token.kind != Token::Kind::Identifier) return error("expected a name or a text");
    std::string name = take().text;
    const LoopVariable* loop = find_loop(name);
    if (peek().kind != Token::Kind::Dot) {
      // Bare names are accepted as loop variables, as `loop` inside a loop, or as declared keys,
      // in that order.
      if (loop == nullptr && !(name == "loop" && !loops_.empty()) && !out_.declared_keys.contains(name)) {
        return error("unknown variable `" + name + "`");
      }
      return make(Expr::Kind::Name, std::move(name));
    }
    take();
    if (peek().kind != Token::Kind::Identifier) return error("expected an attribute name after `.`");
    std::string attribute = take().text;
    if (peek().kind == Token::Kind::Dot) return error("only one level of attributes is supported");
    bool known = false;
    if (loop != nullptr) {
      // For `f` looping over `fields`, `f.decl` is looked up as "fields.decl". A dotted key works
      // only through a loop variable: `fields.decl` written directly is refused. Of `loop`, only
      // `last` is known.
      known = !loop->list_key.empty() && out_.declared_keys.contains(loop->list_key + "." + attribute);
    } else if (name == "loop" && !loops_.empty()) {
      known = attribute == "last";
    }
    if (!known) return error("unknown attribute `" + name + "." + attribute + "`");
    return make(Expr::Kind::Attribute, std::move(attribute), make(Expr::Kind::Name, std::move(name)));
  }

  const LoopVariable* find_loop(std::string_view name) const {
    // Searched from the innermost loop outwards, so an inner variable hides an outer one of the
    // same name.
    for (auto it = loops_.rbegin(); it != loops_.rend(); ++it) {
      if (it->name == name) return &*it;
    }
    return nullptr;
  }

  const Token& peek() const { return (*tokens_)[at_]; }
  // Does not move past the final End token, so peek() stays in range however often a method takes.
  const Token& take() { return (*tokens_)[at_ < tokens_->size() - 1 ? at_++ : at_]; }
  bool is_keyword(std::string_view word) const {
    return peek().kind == Token::Kind::Identifier && peek().text == word;
  }
  Status expect_end() {
    if (peek().kind != Token::Kind::End) return error("unexpected `" + peek().text + "`");
    return {};
  }
  std::string error(std::string_view what) const { return at_line(line_, what); }

  std::vector<Chunk> chunks_;
  Template& out_;
  const std::set<std::string, std::less<>>& filters_;
  std::size_t next_ = 0;
  std::size_t line_ = 0;
  const std::vector<Token>* tokens_ = nullptr;
  std::size_t at_ = 0;
  std::vector<LoopVariable> loops_;
};

}  // namespace

base::Result<Template, TemplateError> compile_template(std::string name, std::string_view text,
                                                     const std::vector<std::string>& declared_keys,
                                                   const std::set<std::string, std::less<>>& filters) {
  Template out;
  out.name = std::move(name);
  // Filled before parsing, because the parser checks names against `out` while it also appends the
  // includes to it.
  out.declared_keys.insert(declared_keys.begin(), declared_keys.end());
  auto chunks = Lexer(text).run();
  if (!chunks.ok()) return std::move(chunks).error();
  Parser parser(std::move(chunks).value(), out, filters);
  auto nodes = parser.parse_all();
  if (!nodes.ok()) return std::move(nodes).error();
  out.nodes = std::move(nodes).value();
  return out;
}

}  // namespace tolvane::emit::templating
