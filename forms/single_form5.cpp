#include "forms/single_form5.h"

#include <QAbstractItemView>
#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

#include "base/exception_guard.h"
#include "forms/data_grid.h"
#include "forms/key_preview.h"
#include "forms/toolbar_parts.h"

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setResizable(true);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    B_Sair = ToolbarParts::speedButton(ToolBar1, "B_Sair");
    B_Sair->move(1, 0);
    B_Sair->setText(tr("&Sair"));
    B_Sair->setToolTip(tr("Fechar a tela"));

    PopupMenu3 = new QMenu(this);
    PopupMenu3->setObjectName(QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addAction(tr("&Sair"));
    Sair1->setObjectName(QStringLiteral("Sair1"));
    Sair1->setShortcut(QKeySequence(Qt::Key_Escape));
    Sair1->setShortcutContext(Qt::WindowShortcut);
    addAction(Sair1);  // the shortcut works wherever the focus is in the form

    connect(B_Sair, &QToolButton::clicked, this,
            [this] { base::ExceptionGuard::run([this] { B_SairClick(B_Sair); }); });
    connect(Sair1, &QAction::triggered, this,
            [this] { base::ExceptionGuard::run([this] { Sair1Click(Sair1); }); });

    new KeyPreview(this, [this](QObject* Sender, QChar& Key) { FormKeyPress(Sender, Key); });
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5() { FormDestroy(); }

void TF_Single_Form5::FormCreate() {
    // User input stays queued until the form exists.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::FormShow() {}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->click(); }

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) {
    if (Key != QChar(13)) return;
    QWidget* active = focusWidget();
    if (DataGrid::advanceColumn(active)) return;
    // A memo starts a new line; any other grid receives the Enter itself.
    if (qobject_cast<QTextEdit*>(active) || qobject_cast<QPlainTextEdit*>(active) ||
        qobject_cast<QAbstractItemView*>(active))
        return;
    Key = QChar(0);
    focusNextChild();
}

void TF_Single_Form5::showEvent(QShowEvent* event) {
    TF_Global_Form5::showEvent(event);
    base::ExceptionGuard::run([this] { FormShow(); });
}

void TF_Single_Form5::keyPressEvent(QKeyEvent* event) {
    // No default button on Enter; Escape is the popup menu's shortcut.
    QWidget::keyPressEvent(event);
}

void TF_Single_Form5::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu3->popup(event->globalPos());
}
