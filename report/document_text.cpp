#include "report/document_text.h"

#include <algorithm>
#include <vector>

namespace report {

namespace {

constexpr int kSameLine = 500;  // micrometres

struct Piece {
    int top;
    int x;
    QString text;
};

}  // namespace

QString DocumentText::toPlainText(const Document& doc) {
    QString out;
    for (const DocumentPage& page : doc.pages) {
        std::vector<Piece> pieces;
        for (const Primitive& prim : page.primitives) {
            if (prim.kind != Primitive::Kind::Text) continue;
            for (int i = 0; i < prim.lines.size(); ++i) {
                if (prim.lines[i].isEmpty()) continue;
                const int x = prim.box.left() + (i < static_cast<int>(prim.lineX.size())
                                                     ? prim.lineX[static_cast<std::size_t>(i)]
                                                     : 0);
                pieces.push_back(Piece{prim.box.top() + i * prim.lineHeight, x, prim.lines[i]});
            }
        }
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const Piece& a, const Piece& b) { return a.top < b.top; });
        for (std::size_t first = 0; first < pieces.size();) {
            std::size_t end = first + 1;
            while (end < pieces.size() && pieces[end].top - pieces[first].top <= kSameLine) ++end;
            std::stable_sort(pieces.begin() + static_cast<std::ptrdiff_t>(first),
                             pieces.begin() + static_cast<std::ptrdiff_t>(end),
                             [](const Piece& a, const Piece& b) { return a.x < b.x; });
            for (std::size_t i = first; i < end; ++i) {
                if (i > first) out += QLatin1Char('\t');
                out += pieces[i].text;
            }
            out += QLatin1Char('\n');
            first = end;
        }
        out += QStringLiteral("\f\n");
    }
    return out;
}

}  // namespace report
