#pragma once

#include <QString>
#include <memory>

#include "report/document.h"

class QWidget;

namespace report {

class Report;

// Where a laid-out report goes. Chosen per run by the report's device name.
class OutputDevice {
public:
    virtual ~OutputDevice() = default;
    virtual QString name() const = 0;
    // Sends the document; false when the user cancelled (the print dialog). Failures throw.
    virtual bool output(const Document& doc, QWidget* parent) = 0;

    // "Printer" or "PDFFile" set up from the report's settings; null for any other name
    // ("Screen" goes to a viewer, which the caller owns).
    static std::unique_ptr<OutputDevice> create(const Report& report);
};

}  // namespace report
