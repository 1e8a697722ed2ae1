#include "report/report_runner.h"

#include <stdexcept>

#include "report/output_device.h"
#include "report/report_layout.h"
#include "report/report_model.h"
#include "report/report_viewer.h"

namespace report {

bool ReportRunner::printToDevices(Report& report, ReportViewer* viewer, QWidget* parent) {
    if (report.deviceType.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0) {
        if (!viewer) throw std::runtime_error("Nenhum visualizador para o dispositivo Screen.");
        viewer->setReport(&report);
        return viewer->generate();
    }
    std::unique_ptr<OutputDevice> device = OutputDevice::create(report);
    if (!device)
        throw std::runtime_error(
            QStringLiteral("Dispositivo desconhecido: %1").arg(report.deviceType).toStdString());
    ReportLayout layout(report);
    std::shared_ptr<Document> doc = layout.run();
    return device->output(*doc, parent);
}

}  // namespace report
