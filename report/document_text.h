#pragma once

#include <QString>

#include "report/document.h"

namespace report {

// A laid-out report as plain text, one line per printed line: the texts whose tops lie within
// 0.5 mm of the first of them, left to right, joined by a tab character, exactly as printed
// (empty texts print nothing); each page ends with a line holding only a form feed. Two months'
// statements can be compared with diff, and figures read back.
class DocumentText {
public:
    static QString toPlainText(const Document& doc);
};

}  // namespace report
