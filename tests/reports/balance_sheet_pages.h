#pragma once

// Reading a laid-out balance sheet as a reader does: the printed lines of a page (texts whose
// tops lie within 0.5 mm, left to right, joined by a tab) and the lines drawn on it.

#include <QStringList>
#include <algorithm>
#include <vector>

#include "report/document.h"

namespace balance_sheet_test {

inline QStringList printedLines(const report::Document& doc, int page) {
    struct Piece {
        int top;
        int x;
        QString text;
    };
    std::vector<Piece> pieces;
    for (const report::Primitive& p : doc.pages.at(static_cast<std::size_t>(page)).primitives) {
        if (p.kind != report::Primitive::Kind::Text) continue;
        for (int i = 0; i < p.lines.size(); ++i) {
            if (p.lines[i].isEmpty()) continue;
            const int x = p.box.left() + (i < static_cast<int>(p.lineX.size()) ? p.lineX[i] : 0);
            pieces.push_back({p.box.top() + i * p.lineHeight, x, p.lines[i]});
        }
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.top != b.top ? a.top < b.top : a.x < b.x;
    });
    QStringList lines;
    std::vector<Piece> row;
    auto flush = [&] {
        if (row.empty()) return;
        std::sort(row.begin(), row.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
        QStringList texts;
        for (const Piece& p : row) texts << p.text;
        lines << texts.join(QLatin1Char('\t'));
        row.clear();
    };
    for (const Piece& p : pieces) {
        if (!row.empty() && p.top - row.front().top > 500) flush();
        row.push_back(p);
    }
    flush();
    return lines;
}

// The tops (micrometres) of the dotted lines of a page.
inline std::vector<int> dottedLineTops(const report::Document& doc, int page) {
    std::vector<int> tops;
    for (const report::Primitive& p : doc.pages.at(static_cast<std::size_t>(page)).primitives)
        if (p.kind == report::Primitive::Kind::Line && p.lineStyle == report::LineStyle::Dotted)
            tops.push_back(p.box.top());
    return tops;
}

}  // namespace balance_sheet_test
