#pragma once

#include <QDialog>
#include <QString>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// The module's error dialog and exception handler. An ordinary error shows the database's
// message for it in a small borderless dialog; an error of the online accounting (marked
// "CTB_ONLINE") has the server record its inconsistencies and lists them instead.
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kAccountingMarker = "CTB_ONLINE";

    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    QLabel* Image1 = nullptr;  // background
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Image2 = nullptr;  // icon
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;  // shortcut Enter
    // The untranslated message of the last ordinary error shown.
    QString sMensagemTecnica;

    // The exception handler. Fails with the database's error when a statement it runs fails;
    // the inconsistency clean-up runs all the same once the inconsistencies were recorded.
    void Translate(QObject* Sender, const std::exception& E);
    void SpeedButton1Click(QObject* Sender);
    // Puts the message shown and the technical message on the clipboard.
    void Copiarinformaestcnicas1Click(QObject* Sender);

private:
    void showInconsistencies();
};

// The module's error dialog, created hidden at load.
extern TF_Erro* F_Erro;
