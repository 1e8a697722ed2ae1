/*
 * Builds the template's white toolbar strip: an outer panel, a top panel, the button bar with its
 * one-pixel separator, and a bottom line. The strip is laid out again across the window's width on
 * every resize. A window has a fixed size unless setResizable(true) is called, and it is centred
 * on the screen at its first show.
 */
#include "forms/global_form5.h"

#include <QFrame>

#include "forms/toolbar_parts.h"
#include "forms/window_look.h"

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(tr("<Inserir um Título>"));
    forms::setTemplateFrame(this, Qt::white);

    Panel_ToolBar = ToolbarParts::whitePanel(this, "Panel_ToolBar");
    Panel_TopToolBar = ToolbarParts::whitePanel(Panel_ToolBar, "Panel_TopToolBar");
    ToolBar1 = ToolbarParts::whitePanel(Panel_ToolBar, "ToolBar1");
    Panel_Separator_1 = ToolbarParts::whitePanel(ToolBar1, "Panel_Separator_1");
    // The separator is 1 pixel wide and 26 tall, at the bottom of the button bar.
    Panel_Separator_1->setGeometry(0, ToolbarParts::kButtonBarHeight - 26, 1, 26);
    Bevel_Panel = ToolbarParts::bottomLine(Panel_ToolBar, "Bevel_Panel");
    // resizable_ is still false here, so this fixes the window at 398 by 210.
    setClientSize(398, 210);
}

void TF_Global_Form5::setResizable(bool resizable) {
    resizable_ = resizable;
    const QSize now = size();
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(now);
    } else {
        // Freezes the window at the size it has now; setClientSize then keeps sizes fixed as well.
        setFixedSize(now);
    }
}

void TF_Global_Form5::setClientSize(int width, int height) {
    if (resizable_)
        resize(width, height);
    else
        setFixedSize(width, height);
}

void TF_Global_Form5::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ToolbarParts::placeStrip(Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel, width());
}

void TF_Global_Form5::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show centres the window; later shows keep it where the user moved it.
    if (centred_) return;
    centred_ = true;
    forms::centreOnScreen(this);
}
