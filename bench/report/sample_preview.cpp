// Shows the sample report in the preview window (for a look under xvfb), or writes it to PDF:
//   report_sample_preview [rows] [--pdf FILE]
#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

#include "forms/preview.h"
#include "report/pdf_file_device.h"
#include "report/report_layout.h"
#include "report/report_viewer.h"
#include "sample_report.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    int rows = 2000;
    const char* pdf = nullptr;
    int quitAfterMs = 0;
    int zoom = -1;
    int page = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--pdf") && i + 1 < argc)
            pdf = argv[++i];
        else if (!std::strcmp(argv[i], "--zoom") && i + 1 < argc)
            zoom = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--page") && i + 1 < argc)
            page = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--quit-after") && i + 1 < argc)
            quitAfterMs = std::atoi(argv[++i]);
        else
            rows = std::atoi(argv[i]);
    }
    QTemporaryDir dir;
    const std::string db = dir.filePath("sample.db").toStdString();
    SampleReport::createDatabase(db, rows);
    SampleReport s(db);
    s.open();
    if (pdf) {
        report::ReportLayout layout(s.report());
        auto doc = layout.run();
        report::PdfFileDevice(pdf).output(*doc, nullptr);
        return 0;
    }
    auto* preview = new TF_Preview;
    F_Preview = preview;
    if (zoom >= 0 || page > 0) {
        QTimer::singleShot(1500, preview, [preview, zoom, page] {
            if (zoom >= 0) preview->AdrockComboBox1->setCurrentIndex(zoom);
            if (page > 0) preview->ppViewer1->gotoPage(page);
        });
    }
    if (quitAfterMs > 0) QTimer::singleShot(quitAfterMs, preview, [preview] { preview->close(); });
    preview->Execute(&s.report());
    delete preview;
    return 0;
}
