/*
 * Checks the expression parser and evaluator. It covers arithmetic over a scope's variables and
 * functions, parsing once and evaluating many times, and error messages that quote the text. It
 * also covers limits on nesting depth and chain length, and the wider report syntax with text
 * literals, comparisons and logic. sashScope supplies case-sensitive variable names and
 * case-insensitive function names with fixed argument counts.
 */
#include "base/expression.h"

#include "base/error.h"
#include "base/text.h"

#include <gtest/gtest.h>

#include <map>

namespace kvf {
namespace {

// A sash-like scope: exact names, functions by name ignoring case.
ExpressionScope sashScope() {
    ExpressionScope scope;
    // Unknown names give nullopt, which the evaluator reports as an unknown name; FН here uses a
    // Cyrillic Н, so the Latin FH in the error cases is unknown, and so is lower-case fb.
    scope.variable = [](std::string_view name) -> std::optional<double> {
        // std::less<> lets find take the string_view without building a std::string.
        static const std::map<std::string, double, std::less<>> names = {
            {"FB", 700}, {"FFB", 700}, {"FН", 1400}, {"x_1", 2}};
        const auto it = names.find(name);
        if (it == names.end())
            return std::nullopt;
        return it->second;
    };
    // A known function called with the wrong number of arguments also gives nullopt.
    scope.function = [](std::string_view name, const std::vector<double>& args) -> std::optional<double> {
        if (SameText(name, "FFL") && args.size() == 1)
            return args[0] == 2 ? 700.0 : 0.0;
        if (SameText(name, "MAX") && args.size() == 2)
            return std::max(args[0], args[1]);
        if (SameText(name, "PI") && args.empty())
            return 3.0;
        return std::nullopt;
    };
    return scope;
}

TEST(Expression, Arithmetic) {
    struct Case {
        const char* text;
        double value;
    };
    // "10-4-3" giving 3 and "12/3/2" giving 2 show left associativity; "-2*-3" and "--2" show that
    // unary signs repeat and bind tighter than the operators.
    const Case cases[] = {
        {"FFB*2", 1400},
        {"FB+1", 701},
        {"FН/2", 700},
        {"1+2*3", 7},
        {"(1+2)*3", 9},
        {"10-4-3", 3},
        {"12/3/2", 2},
        {"-2*-3", 6},
        {"--2", 2},
        {"+2", 2},
        {"2*-(1+1)", -4},
        {"1.5e2+.5", 150.5},
        {" ( FFB - 100 ) / 3 ", 200},
        {"ffl(2) + FFL(5)", 700},
        {"max(FB, FН) - PI()", 1397},
        {"x_1*x_1", 4},
    };
    const ExpressionScope scope = sashScope();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(c.value, EvaluateExpression(c.text, scope));
    }
}

TEST(Expression, ParsedOnceEvaluatedOften) {
    const Expression e = Expression::Parse("W*2+1");
    double w = 0;
    ExpressionScope scope;
    // Every name reads the current w, so one parsed tree gives a new result as w changes.
    scope.variable = [&w](std::string_view) -> std::optional<double> { return w; };
    for (w = 0; w < 3; ++w)
        EXPECT_EQ(w * 2 + 1, e.Evaluate(scope));
    EXPECT_EQ("W*2+1", e.Text());
    EXPECT_EQ(ExpressionNode::Kind::Add, e.Root().kind);
}

TEST(Expression, ErrorsNameTheText) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", "Ошибка в выражении \"\": пустое выражение"},
        {"1+", "Ошибка в выражении \"1+\": неожиданный конец выражения"},
        {"2*(3", "Ошибка в выражении \"2*(3\": неожиданный конец выражения"},
        {"2 3", "Ошибка в выражении \"2 3\": неожиданный символ '3' в позиции 3"},
        {"1.2.3", "Ошибка в выражении \"1.2.3\": неверное число \"1.2.3\""},
        {"FH+1", "Ошибка в выражении \"FH+1\": неизвестное имя \"FH\""},
        {"fb", "Ошибка в выражении \"fb\": неизвестное имя \"fb\""},
        {"SQRT(4)", "Ошибка в выражении \"SQRT(4)\": неизвестная функция \"SQRT\""},
        {"FB/(FB-700)", "Ошибка в выражении \"FB/(FB-700)\": деление на ноль"},
        {"FFL(1,)", "Ошибка в выражении \"FFL(1,)\": неожиданный символ ')' в позиции 7"},
    };
    const ExpressionScope scope = sashScope();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            EvaluateExpression(c.text, scope);
            FAIL() << "no error";
        } catch (const KvfError& e) {
            EXPECT_EQ(c.message, std::string(e.what()));
        }
    }
}

TEST(Expression, DeepNestingIsAnErrorNotACrash) {
    // 100000 nested brackets or signs must raise an error rather than exhaust the stack, while 50
    // levels still evaluate.
    const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
    EXPECT_THROW(Expression::Parse(deep), KvfError);
    EXPECT_THROW(Expression::Parse(std::string(100000, '-') + "1"), KvfError);
    EXPECT_EQ(1, EvaluateExpression(std::string(50, '(') + "1" + std::string(50, ')'), {}));
}

// n copies of the term joined by the operator.
std::string chain(const std::string& term, const std::string& op, int n) {
    std::string text = term;
    for (int i = 1; i < n; ++i)
        text += op + term;
    return text;
}

TEST(Expression, LongOperatorChainIsAnErrorNotACrash) {
    struct Case {
        const char* name;
        std::string text;
        ExpressionSyntax syntax;
    };
    // Each chain has 40000 operations, far beyond the limit, in both syntaxes and inside brackets
    // and call arguments.
    const Case cases[] = {
        {"sum", chain("1", "+", 40000), ExpressionSyntax::Arithmetic},
        {"difference and product", chain("2*FB", "-", 40000), ExpressionSyntax::Arithmetic},
        {"quotient", chain("1", "/", 40000), ExpressionSyntax::Arithmetic},
        {"negations in a product", chain("-1", "*-", 40000), ExpressionSyntax::Arithmetic},
        {"chain inside brackets", "(" + chain("1", "+", 40000) + ")*2", ExpressionSyntax::Arithmetic},
        {"chain as an argument", "MAX(1, " + chain("1", "+", 40000) + ")", ExpressionSyntax::Arithmetic},
        {"joined texts", chain("'a'", "+", 40000), ExpressionSyntax::Report},
        {"conditions", chain("1=1", " and ", 40000), ExpressionSyntax::Report},
        {"alternatives", chain("x", " or ", 40000), ExpressionSyntax::Report},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            Expression::Parse(c.text, c.syntax);
            FAIL() << "no error";
        } catch (const KvfError& e) {
            const std::string message = e.what();
            EXPECT_NE(std::string::npos,
                      message.find("выражение слишком длинное: более 1000 операций в одной цепочке"))
                << message.substr(0, 400);
            // The message stays under 500 bytes because it quotes only the start of the long text.
            EXPECT_LT(message.size(), 500u) << "the message quotes only the start of the text";
        }
    }
    // The longest chain allowed is still a formula.
    EXPECT_EQ(kMaxExpressionHeight, EvaluateExpression(chain("1", "+", kMaxExpressionHeight), {}));
    EXPECT_THROW(Expression::Parse(chain("1", "+", kMaxExpressionHeight + 1)), KvfError);
}

TEST(Expression, NoScopeMeansEveryNameIsUnknown) {
    EXPECT_THROW(EvaluateExpression("a", {}), KvfError);
    EXPECT_THROW(EvaluateExpression("f(1)", {}), KvfError);
}

TEST(Expression, ReportSyntaxIsWiderThanFormulas) {
    struct Case {
        const char* text;
        bool formula; // parses as a catalog formula too
    };
    const Case cases[] = {
        {"'text'", false},
        {"a = 1", false},
        {"a <> 'x' and not b or c", false},
        {"f('a, b', x <= 2)", false},
        {"W*2+(H-1)/3", true},
        {"IIF(a, 1, 2)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NO_THROW(Expression::Parse(c.text, ExpressionSyntax::Report));
        if (c.formula)
            EXPECT_NO_THROW(Expression::Parse(c.text));
        else
            EXPECT_THROW(Expression::Parse(c.text), KvfError);
    }
    // Precedence: or < and < not < comparison < sum.
    const Expression e = Expression::Parse("a or b and not c = d + 1", ExpressionSyntax::Report);
    // The tree is a or (b and (not (c = (d + 1)))), so operands[1] of the Or is the And.
    ASSERT_EQ(ExpressionNode::Kind::Or, e.Root().kind);
    const ExpressionNode& conjunction = *e.Root().operands[1];
    ASSERT_EQ(ExpressionNode::Kind::And, conjunction.kind);
    ASSERT_EQ(ExpressionNode::Kind::Not, conjunction.operands[1]->kind);
    EXPECT_EQ(ExpressionNode::Kind::Equal, conjunction.operands[1]->operands[0]->kind);
    // Call arguments keep their own text; a doubled quote is one quote.
    const Expression call = Expression::Parse("F( x + 1 , 'it''s' )", ExpressionSyntax::Report);
    // Each argument's source is trimmed of the spaces around it.
    EXPECT_EQ("x + 1", call.Root().operands[0]->source);
    EXPECT_EQ("'it''s'", call.Root().operands[1]->source);
    EXPECT_EQ("it's", call.Root().operands[1]->name);
    // Words are operators only as whole words.
    EXPECT_EQ(ExpressionNode::Kind::Name, Expression::Parse("order", ExpressionSyntax::Report).Root().kind);
    EXPECT_THROW(Expression::Parse("'open", ExpressionSyntax::Report), KvfError);
    // The formula syntax has no comparisons, even with an empty scope.
    EXPECT_THROW(EvaluateExpression("1 = 1", {}), KvfError);
}

} // namespace
} // namespace kvf
