#include "errors/erro.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QToolButton>
#include <string>

#include "base/exception_guard.h"
#include "base/user_interaction.h"
#include "engine/query.h"
#include "errors/processar_contabilizacao_inconsistencia.h"
#include "forms/window_look.h"

TF_Erro* F_Erro = nullptr;

namespace {

// The dialog's background: white, a pale band on the left and a thin frame, as the window has
// no border of its own.
QPixmap background() {
    QPixmap pm(479, 209);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0, QColor(214, 226, 240));
    band.setColorAt(1, Qt::white);
    p.fillRect(0, 0, 150, 209, band);
    p.setPen(QColor(127, 157, 185));
    p.drawRect(0, 0, 478, 207);
    return pm;
}

// Runs an anonymous block over the module's alias on a query of its own.
void executeBlock(const std::string& block) {
    engine::Query q("Data_Base");
    q.addSql(block);
    q.execute();
}

}  // namespace

TF_Erro::TF_Erro(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Erro"));
    setWindowTitle(QStringLiteral("Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    forms::useFormFont(this);
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        setPalette(pal);
        setAutoFillBackground(true);
    }

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 479, 208);
    Image1->setPixmap(background());

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(164, 14, 53, 57);
    Image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image2->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(159, 71, 305, 90);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    {
        QPalette pal = Memo1->palette();
        pal.setColor(QPalette::Text, forms::kCaptionNavy);
        pal.setColor(QPalette::Base, Qt::white);
        Memo1->setPalette(pal);
    }
    Memo1->setPlainText(QString());

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(270, 169, 100, 25);
    SpeedButton1->setText(QStringLiteral("&OK"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setCursor(Qt::PointingHandCursor);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    forms::setNavyCaption(SpeedButton1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 =
        PopupMenu1->addAction(QString::fromUtf8("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);  // Enter closes the dialog wherever the focus is
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(Memo1->mapToGlobal(at)); });

    connect(SpeedButton1, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { SpeedButton1Click(SpeedButton1); }); });
    connect(Fechar1, &QAction::triggered, this,
            [this] { base::ExceptionGuard::run([this] { SpeedButton1Click(Fechar1); }); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this, [this] {
        base::ExceptionGuard::run(
            [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
    });

    setFocusProxy(Memo1);
    F_Erro = this;
}

TF_Erro::~TF_Erro() {
    if (F_Erro == this) F_Erro = nullptr;
}

void TF_Erro::SpeedButton1Click(QObject*) { accept(); }

void TF_Erro::Copiarinformaestcnicas1Click(QObject*) {
    const QString crlf = QStringLiteral("\r\n");
    const QString text =
        QStringLiteral("****** Mensagem Exibida ******") + crlf + Memo1->toPlainText() + crlf +
        crlf + QString::fromUtf8("****** Mensagem Técnica ******") + crlf + sMensagemTecnica + crlf;
    QApplication::clipboard()->setText(text);
}

void TF_Erro::Translate(QObject*, const std::exception& E) {
    const std::string message = E.what();
    if (message.find(kAccountingMarker) != std::string::npos) {
        showInconsistencies();
        return;
    }
    if (isVisible()) {
        // An error while the dialog is up (a timer of the host, say): a plain box over it.
        base::UserInteraction::current().message(
            this, base::UserInteraction::MessageKind::Error,
            base::UserInteraction::caption(base::UserInteraction::MessageKind::Error),
            QString::fromStdString(message), int(base::UserInteraction::Button::Ok));
        return;
    }
    sMensagemTecnica = QString::fromStdString(message);
    {
        engine::Query q("Data_Base");
        q.addSql("select tavro.pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.paramByName("1").setText(message);  // bound, never written into the statement
        q.open();
        Memo1->setPlainText(QString::fromStdString(q.fieldByName("mensagem").asString()));
    }
    forms::centreOnScreen(this);
    Memo1->setFocus();
    exec();
}

void TF_Erro::showInconsistencies() {
    executeBlock(
        "BEGIN"
        "  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"
        "END;");
    // From here on the server's collection is reset and the table emptied whatever happens.
    std::exception_ptr failure;
    QPointer<TF_ProcessarContabilizacaoInconsistencia> form;
    try {
        // Owned as the module's other windows are.
        form = new TF_ProcessarContabilizacaoInconsistencia(parentWidget());
        F_ProcessarContabilizacaoInconsistencia = form.data();
        form->reopen();
        if (!form->Q_Inconsistencia.isEmpty()) form->exec();
    } catch (...) {
        failure = std::current_exception();
    }
    if (form) form->deleteLater();
    executeBlock(
        "BEGIN"
        "  TAVRO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"
        "  DELETE TAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO;"
        "END;");
    if (failure) std::rethrow_exception(failure);
}
