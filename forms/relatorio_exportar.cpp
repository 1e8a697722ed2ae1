#include "forms/relatorio_exportar.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <stdexcept>

#include "base/exception_guard.h"
#include "base/user_interaction.h"
#include "forms/print_form5.h"

TF_RelatorioExportar* F_RelatorioExportar = nullptr;
TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

// The magnifying glass of the path button, 11 x 12 on a transparent ground.
QIcon magnifyingGlass() {
    QPixmap glyph(11, 12);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawEllipse(QRectF(0.8, 0.8, 6.5, 6.5));
    p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.8, 7.3), QPointF(9.8, 10.8));
    return QIcon(glyph);
}

}  // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent) {
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(tr("Exportar"));
    setClientSize(489, 168);

    B_Localiza->setText(tr("&Salvar"));
    B_Localiza->setProperty("hint", tr("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);

    Label1 = new QLabel(tr("Formato"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->move(24, 78);
    Label1->adjustSize();
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(75, 74, 219, cxComboFormaExportar->sizeHint().height());
    Label1->setBuddy(cxComboFormaExportar);

    Label11 = new QLabel(tr("Caminho"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label11->move(23, 108);
    Label11->adjustSize();
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(75, 104, 331, 21);
    Label11->setBuddy(caminho);

    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(magnifyingGlass());
    b_arquivo->setIconSize(QSize(11, 12));
    b_arquivo->setGeometry(412, 103, 20, 22);
    connect(b_arquivo, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { b_arquivoClick(b_arquivo); }); });

    // FormCreate: the template instance the exports go through, never shown.
    printForm_ = std::make_unique<TF_Print_Form5>();
    F_Print_Form5 = printForm_.get();
}

TF_RelatorioExportar::~TF_RelatorioExportar() {
    // FormDestroy: the template instance goes with the dialog.
    if (F_Print_Form5 == printForm_.get()) F_Print_Form5 = nullptr;
    printForm_.reset();
    if (F_RelatorioExportar == this) F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::FormShow() {
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick(QObject*) {
    QString chosen =
        base::UserInteraction::current().saveFileName(this, QString(), caminho->text(), QString());
    if (chosen.isEmpty()) return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".") + QLatin1String(kSaveDialogDefaultExt);
    caminho->setText(chosen);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender) {
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        base::UserInteraction::current().message(
            this, base::UserInteraction::MessageKind::Information,
            QCoreApplication::translate("MessageDialog", "Information"),
            tr("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"),
            int(base::UserInteraction::Button::Ok));
        caminho->setFocus();
        return;
    }
    if (cxComboFormaExportar->currentIndex() != 0) {
        if (!ppRelatorio) throw std::runtime_error("Não há relatório para exportar em PDF.");
        printForm_->exportar_pdf(*ppRelatorio, caminho->text() + QStringLiteral(".pdf"));
    } else {
        if (!Q_Registro) throw std::runtime_error("Não há consulta para exportar em planilha.");
        printForm_->exportar_excel2(*Q_Registro, caminho->text());
    }
}
