#include "report/document_text.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

Primitive text(int left, int top, QStringList lines, std::vector<int> lineX = {0},
               int lineHeight = 3000) {
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.box = QRect(left, top, 20000, lineHeight * static_cast<int>(lines.size()));
    p.lines = std::move(lines);
    p.lineX = std::move(lineX);
    p.lineHeight = lineHeight;
    return p;
}

TEST(DocumentText, PrintedLinesLeftToRightJoinedByTabsAndPagesEndedByAFormFeed) {
    Document doc;
    doc.pages.resize(2);
    auto& one = doc.pages[0].primitives;
    // Out of order on purpose; the value's top lies 0.4 mm below its caption's: the same line.
    one.push_back(text(60000, 10400, {"1.250,00"}, {15000}));  // right-aligned inside its box
    one.push_back(text(5000, 10000, {"Receitas de Vendas"}));
    one.push_back(text(90000, 10000, {"(+)"}));
    // 0.6 mm lower than the caption: a line of its own.
    one.push_back(text(5000, 10600, {"Devoluções"}));
    // A two-line text: each of its lines is a printed line; an empty field prints nothing.
    one.push_back(text(5000, 20000, {"first", "second"}, {0, 1000}));
    one.push_back(text(40000, 20000, {""}));
    Primitive rule;
    rule.kind = Primitive::Kind::Line;
    rule.box = QRect(0, 30000, 100000, 0);
    one.push_back(rule);
    doc.pages[1].primitives.push_back(text(5000, 5000, {"Página:"}));
    doc.pages[1].primitives.push_back(text(15000, 5000, {"2"}));
    EXPECT_EQ(DocumentText::toPlainText(doc),
              "Receitas de Vendas\t1.250,00\t(+)\n"
              "Devoluções\n"
              "first\n"
              "second\n"
              "\f\n"
              "Página:\t2\n"
              "\f\n");
}

TEST(DocumentText, AnEmptyDocumentHasNoLines) {
    EXPECT_EQ(DocumentText::toPlainText(Document{}), QString());
}

}  // namespace
