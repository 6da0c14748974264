/*
 * Parses formula and report texts into a tree of ExpressionNode by recursive descent, and
 * evaluates arithmetic trees against a caller's scope. Parser reads one text with a byte cursor.
 * Each grammar level calls the next tighter one and folds repeated operators into left-leaning
 * binary nodes, which measured() sizes and caps. Expression::Parse keeps its own copy of the text
 * and builds the tree once. Evaluate then walks that tree with evaluate(), which asks the scope
 * for every name and function and raises KvfError quoting the text through fail().
 */
#include "base/expression.h"

#include "base/error.h"

#include <algorithm>
#include <charconv>

namespace kvf {

namespace {

// Bounds the parser's own recursion. Each parenthesis, call argument, unary sign and "not" adds
// one level, so nesting deeper than this is refused before the stack grows further. Chains such as
// 1+1+1 stay at one level and are bounded by kMaxExpressionHeight instead.
constexpr int kMaxDepth = 200;

using Node = ExpressionNode;
using NodePtr = std::unique_ptr<ExpressionNode>;

constexpr size_t kQuotedTextLimit = 200;

// The text as a message quotes it: a long one is cut after whole characters.
std::string quoted(std::string_view text) {
    if (text.size() <= kQuotedTextLimit)
        return std::string(text);
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls before a character's
    // first byte. If byte 200 is the second byte of a two-byte letter, the cut lands at 199 and
    // that letter is left out whole.
    size_t end = kQuotedTextLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + "...";
}

[[noreturn]] void fail(std::string_view text, const std::string& detail) {
    throw KvfError("Ошибка в выражении \"" + quoted(text) + "\": " + detail);
}

bool nameStart(unsigned char c) {
    // Any byte from 0x80 counts, so every byte of a multi-byte UTF-8 letter joins a name without
    // decoding.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}

bool nameChar(unsigned char c) {
    return nameStart(c) || (c >= '0' && c <= '9');
}

class Parser {
public:
    Parser(std::string_view text, ExpressionSyntax syntax)
        : text_(text), report_(syntax == ExpressionSyntax::Report) {}

    // The whole text must form one expression: anything left after the top level returns, such as
    // the second number in "1 2" or a stray ")", is reported at its position.
    NodePtr ParseAll() {
        skipBlanks();
        if (pos_ >= text_.size())
            fail(text_, "пустое выражение");
        NodePtr root = top(0);
        skipBlanks();
        if (pos_ < text_.size())
            unexpected();
        return root;
    }

private:
    void skipBlanks() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' || text_[pos_] == '\n'))
            ++pos_;
    }

    bool accept(char c) {
        skipBlanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    [[noreturn]] void unexpected() {
        if (pos_ >= text_.size())
            fail(text_, "неожиданный конец выражения");
        // Positions in the message count bytes from 1.
        fail(text_, "неожиданный символ '" + std::string(1, text_[pos_]) + "' в позиции " +
                        std::to_string(pos_ + 1));
    }

    // The whole grammar of the syntax: report texts start at "or".
    NodePtr top(int depth) { return report_ ? disjunction(depth) : sum(depth); }

    // A word operator (and, or, not) in any case, not followed by a name character.
    bool acceptWord(std::string_view word) {
        skipBlanks();
        // Only ASCII letters of the text are lower-cased, so AND and And match. The check after
        // the loop stops "order" or "notes" from being read as a word followed by a name.
        if (pos_ + word.size() > text_.size())
            return false;
        for (size_t i = 0; i < word.size(); ++i) {
            char c = text_[pos_ + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != word[i])
                return false;
        }
        if (pos_ + word.size() < text_.size() &&
            nameChar(static_cast<unsigned char>(text_[pos_ + word.size()])))
            return false;
        pos_ += word.size();
        return true;
    }

    NodePtr disjunction(int depth) {
        NodePtr left = conjunction(depth);
        // Folds left, so "a or b or c" becomes Or(Or(a, b), c).
        while (acceptWord("or"))
            left = binary(Node::Kind::Or, std::move(left), conjunction(depth));
        return left;
    }

    NodePtr conjunction(int depth) {
        NodePtr left = negation(depth);
        while (acceptWord("and"))
            left = binary(Node::Kind::And, std::move(left), negation(depth));
        return left;
    }

    // "not" takes a whole comparison, so "not a = b" is Not(a = b); "not not x" nests one level
    // deeper.
    NodePtr negation(int depth) {
        if (depth > kMaxDepth)
            fail(text_, "слишком глубокая вложенность");
        if (acceptWord("not")) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->operands.push_back(negation(depth + 1));
            return measured(std::move(node));
        }
        return comparison(depth);
    }

    NodePtr comparison(int depth) {
        NodePtr left = sum(depth);
        skipBlanks();
        // Two-character operators come first so that "<=" is not read as "<" followed by "=". Only
        // one comparison is read: in "a < b < c" the second "<" is left in place and later
        // reported as unexpected.
        static const std::pair<std::string_view, Node::Kind> operators[] = {
            {"<=", Node::Kind::LessEqual}, {">=", Node::Kind::GreaterEqual}, {"<>", Node::Kind::NotEqual},
            {"=", Node::Kind::Equal},      {"<", Node::Kind::Less},          {">", Node::Kind::Greater}};
        for (const auto& [symbol, kind] : operators) {
            if (text_.substr(pos_, symbol.size()) == symbol) {
                pos_ += symbol.size();
                return binary(kind, std::move(left), sum(depth));
            }
        }
        return left;
    }

    NodePtr textLiteral() {
        // pos_ sits on the opening quote, which primary checked. The same character closes the
        // text, and two of it in a row stand for one, so 'It''s' gives It's.
        const char quote = text_[pos_++];
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Text;
        for (;;) {
            if (pos_ >= text_.size())
                fail(text_, "незакрытая строка");
            if (text_[pos_] == quote) {
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == quote) {
                    node->name += quote;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return node;
            }
            node->name += text_[pos_++];
        }
    }

    NodePtr binary(Node::Kind kind, NodePtr left, NodePtr right) {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        node->operands.push_back(std::move(left));
        node->operands.push_back(std::move(right));
        return measured(std::move(node));
    }

    // Sets the height of a node whose operands are complete; a chain of
    // operators grows the tree by one level per operator.
    NodePtr measured(NodePtr node) {
        // Example: a+b+c gives Add(Add(a,b),c), where the leaves have height 1, the inner Add 2
        // and the outer 3. A chain of 1000 operators would reach 1001 and is refused at its last
        // operator, though the parser's loop over it is flat.
        for (const NodePtr& operand : node->operands)
            node->height = std::max(node->height, operand->height + 1);
        if (node->height > kMaxExpressionHeight)
            fail(text_, "выражение слишком длинное: более " + std::to_string(kMaxExpressionHeight) +
                            " операций в одной цепочке, сократите его");
        return node;
    }

    // Loops rather than recurses, so 1-2-3 is (1-2)-3 and a long chain uses no stack.
    NodePtr sum(int depth) {
        NodePtr left = product(depth);
        for (;;) {
            if (accept('+'))
                left = binary(Node::Kind::Add, std::move(left), product(depth));
            else if (accept('-'))
                left = binary(Node::Kind::Subtract, std::move(left), product(depth));
            else
                return left;
        }
    }

    NodePtr product(int depth) {
        NodePtr left = unary(depth);
        for (;;) {
            if (accept('*'))
                left = binary(Node::Kind::Multiply, std::move(left), unary(depth));
            else if (accept('/'))
                left = binary(Node::Kind::Divide, std::move(left), unary(depth));
            else
                return left;
        }
    }

    NodePtr unary(int depth) {
        if (depth > kMaxDepth)
            fail(text_, "слишком глубокая вложенность");
        // A leading plus adds no node; minus wraps its operand, so "--x" is Negate(Negate(x)).
        if (accept('+'))
            return unary(depth + 1);
        if (accept('-')) {
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Negate;
            node->operands.push_back(unary(depth + 1));
            return measured(std::move(node));
        }
        return primary(depth);
    }

    NodePtr primary(int depth) {
        skipBlanks();
        if (pos_ >= text_.size())
            unexpected();
        const unsigned char c = static_cast<unsigned char>(text_[pos_]);
        // Quotes open text only in report syntax; in arithmetic a quote falls through to
        // unexpected().
        if (report_ && (c == '\'' || c == '"'))
            return textLiteral();
        if (c == '(') {
            ++pos_;
            // Parentheses restart at the top of the grammar, so any operator of the syntax may
            // appear inside. The inner node itself is returned, so the parentheses add no height.
            NodePtr inner = top(depth + 1);
            if (!accept(')'))
                unexpected();
            return inner;
        }
        if ((c >= '0' && c <= '9') || c == '.')
            return number();
        if (nameStart(c))
            return nameOrCall(depth);
        unexpected();
    }

    // Digits and dots are taken together and judged only by from_chars. "1.2.3" stops at the
    // second dot and is refused, as is an out-of-range value such as 1e999. An exponent is
    // consumed only with at least one digit, so in "2e" the e stays behind and is reported as
    // unexpected.
    NodePtr number() {
        const size_t start = pos_;
        while (pos_ < text_.size() && ((text_[pos_] >= '0' && text_[pos_] <= '9') || text_[pos_] == '.'))
            ++pos_;
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            size_t p = pos_ + 1;
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-'))
                ++p;
            if (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') {
                while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9')
                    ++p;
                pos_ = p;
            }
        }
        auto node = std::make_unique<Node>();
        const auto result = std::from_chars(text_.data() + start, text_.data() + pos_, node->number,
                                            std::chars_format::general);
        if (result.ec != std::errc() || result.ptr != text_.data() + pos_)
            fail(text_, "неверное число \"" + std::string(text_.substr(start, pos_ - start)) + "\"");
        return node;
    }

    NodePtr nameOrCall(int depth) {
        const size_t start = pos_;
        while (pos_ < text_.size() && nameChar(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        auto node = std::make_unique<Node>();
        node->kind = Node::Kind::Name;
        node->name = std::string(text_.substr(start, pos_ - start));
        // accept skips blanks, so "f (x)" is a call too; "f()" gets no operands.
        if (accept('(')) {
            node->kind = Node::Kind::Call;
            if (!accept(')')) {
                do {
                    skipBlanks();
                    const size_t start = pos_;
                    node->operands.push_back(top(depth + 1));
                    // Each argument's source is the text it was parsed from, with leading blanks
                    // skipped above and trailing spaces and tabs removed. In "max( a + 1 , b)" the
                    // first is "a + 1".
                    node->operands.back()->source = std::string(text_.substr(start, pos_ - start));
                    while (!node->operands.back()->source.empty() &&
                           (node->operands.back()->source.back() == ' ' ||
                            node->operands.back()->source.back() == '\t'))
                        node->operands.back()->source.pop_back();
                } while (accept(','));
                if (!accept(')'))
                    unexpected();
            }
        }
        return measured(std::move(node));
    }

    std::string_view text_;
    bool report_ = false;
    size_t pos_ = 0;
};

// The left operand is evaluated before the right, and all call arguments before the function, so
// the first failing part in that order is the one reported.
double evaluate(const Node& node, const ExpressionScope& scope, std::string_view text) {
    switch (node.kind) {
    case Node::Kind::Number:
        return node.number;
    case Node::Kind::Name: {
        std::optional<double> value;
        // An empty callback counts as unknown, just like an empty result.
        if (scope.variable)
            value = scope.variable(node.name);
        if (!value)
            fail(text, "неизвестное имя \"" + node.name + "\"");
        return *value;
    }
    case Node::Kind::Call: {
        std::vector<double> args;
        args.reserve(node.operands.size());
        for (const NodePtr& operand : node.operands)
            args.push_back(evaluate(*operand, scope, text));
        std::optional<double> value;
        if (scope.function)
            value = scope.function(node.name, args);
        if (!value)
            fail(text, "неизвестная функция \"" + node.name + "\"");
        return *value;
    }
    case Node::Kind::Negate:
        return -evaluate(*node.operands[0], scope, text);
    case Node::Kind::Add:
        return evaluate(*node.operands[0], scope, text) + evaluate(*node.operands[1], scope, text);
    case Node::Kind::Subtract:
        return evaluate(*node.operands[0], scope, text) - evaluate(*node.operands[1], scope, text);
    case Node::Kind::Multiply:
        return evaluate(*node.operands[0], scope, text) * evaluate(*node.operands[1], scope, text);
    case Node::Kind::Divide: {
        const double dividend = evaluate(*node.operands[0], scope, text);
        const double divisor = evaluate(*node.operands[1], scope, text);
        // Only a divisor equal to zero fails; a quotient that overflows comes back as infinity.
        if (divisor == 0)
            fail(text, "деление на ноль");
        return dividend / divisor;
    }
    default:
        // Reached by every report-only kind: Text, the comparisons, And, Or and Not.
        fail(text, "текст и сравнения допустимы только в отчетах");
    }
    return 0;
}

} // namespace

// The parser reads this Expression's own copy of the text. Nodes hold copied strings and numbers,
// not views, so the tree stays valid when the object is moved out. As a shared pointer, root_ lets
// copies of an Expression share one tree.
Expression Expression::Parse(std::string_view text, ExpressionSyntax syntax) {
    Expression expression;
    expression.text_ = std::string(text);
    expression.root_ = Parser(expression.text_, syntax).ParseAll();
    return expression;
}

double Expression::Evaluate(const ExpressionScope& scope) const {
    return evaluate(*root_, scope, text_);
}

// Parses anew on every call; keep an Expression to evaluate one text repeatedly.
double EvaluateExpression(std::string_view text, const ExpressionScope& scope) {
    return Expression::Parse(text).Evaluate(scope);
}

} // namespace kvf
