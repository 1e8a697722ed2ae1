#pragma once

#include "report/output_device.h"

class QPdfWriter;

namespace report {

// A PDF file per run, fonts embedded; an existing file is replaced.
class PdfFileDevice : public OutputDevice {
public:
    explicit PdfFileDevice(QString fileName) : fileName_(std::move(fileName)) {}
    QString name() const override { return QStringLiteral("PDFFile"); }
    // Throws std::runtime_error when the file cannot be written.
    bool output(const Document& doc, QWidget* parent) override;
    const QString& fileName() const { return fileName_; }

    static void configure(QPdfWriter& writer, const Document& doc);

private:
    QString fileName_;
};

}  // namespace report
