#pragma once

#include <QString>

class QWidget;

namespace forms {

// Opens a saved workbook for the user: in LibreOffice when it is installed, else with the
// desktop's default opener; each started as a program with the file as its one argument, never
// through a shell. When neither starts, the user is told so.
class SpreadsheetOpener {
public:
    static void open(QWidget* parent, const QString& path);
};

}  // namespace forms
