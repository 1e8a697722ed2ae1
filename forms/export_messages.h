#pragma once

#include <QString>

class QWidget;

namespace forms {

// The questions and messages the export operations share, through the dialog seam.
class ExportMessages {
public:
    // When a file exists at `path`, asks whether to replace it; true to go on.
    static bool confirmOverwrite(QWidget* parent, const QString& path);
    // "Relatório exportado com sucesso".
    static void exported(QWidget* parent);
};

}  // namespace forms
