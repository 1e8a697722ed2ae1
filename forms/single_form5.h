#pragma once

#include <QChar>

#include "forms/global_form5.h"

class QAction;
class QMenu;
class QToolButton;

// The template of single screens: the close button, Escape closing the screen as the close
// button does, Enter moving between the input controls, and the show and destroy hooks that
// descendants extend (calling these first).
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair = nullptr;
    QMenu* PopupMenu3 = nullptr;  // the form's popup menu
    QAction* Sair1 = nullptr;     // shortcut Escape

    // Run (through the exception guard) every time the form is shown; nothing here.
    virtual void FormShow();
    // Every character typed in the form passes here first; see the source.
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    // Closes the form; a modal run ends with the cancel result.
    virtual void B_SairClick(QObject* Sender);
    // Clicks B_Sair, so that Escape does whatever B_Sair does in the descendant.
    void Sair1Click(QObject* Sender);

protected:
    // Lets the application handle the window messages already waiting; runs in the constructor,
    // before a descendant's own creation work.
    void FormCreate();
    // The template's part of the destruction (a descendant's own runs in its destructor).
    void FormDestroy();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
