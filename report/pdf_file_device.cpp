#include "report/pdf_file_device.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <stdexcept>

#include "report/page_painter.h"

namespace report {

void PdfFileDevice::configure(QPdfWriter& writer, const Document& doc) {
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(QSizeF(doc.pageWidth / 1000.0, doc.pageHeight / 1000.0),
                                 QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setTitle(doc.documentName);
    writer.setCreator(QStringLiteral("ctbreports"));
}

bool PdfFileDevice::output(const Document& doc, QWidget*) {
    if (fileName_.isEmpty()) throw std::runtime_error("Nome do arquivo PDF não informado.");
    {
        // QPdfWriter reports no failure to open its file: find out first.
        QFile probe(fileName_);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1.")
                                         .arg(fileName_)
                                         .toStdString());
    }
    QPdfWriter writer(fileName_);
    configure(writer, doc);
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1.").arg(fileName_).toStdString());
    const QRectF sheet(0, 0, writer.width(), writer.height());
    for (int p = 0; p < doc.pageCount(); ++p) {
        if (p > 0) writer.newPage();
        PagePainter::paint(painter, doc, p, sheet);
    }
    painter.end();
    return true;
}

}  // namespace report
