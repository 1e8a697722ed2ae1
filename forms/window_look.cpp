/*
 * Shared look helpers for the module's windows: an 11-pixel font, bold navy button captions, the
 * templates' dialog frame and centring on the screen.
 */
#include "forms/window_look.h"

#include <QAbstractButton>
#include <QDialog>
#include <QScreen>

namespace forms {

void useFormFont(QWidget* window) {
    QFont f = window->font();
    f.setPixelSize(11);
    window->setFont(f);
}

void setNavyCaption(QAbstractButton* button) {
    QFont f = button->font();
    f.setBold(true);
    button->setFont(f);
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, kCaptionNavy);
    button->setPalette(pal);
}

void setTemplateFrame(QDialog* form, const QColor& text) {
    // setWindowFlags hides a visible widget, so this is meant to run before the form is shown.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    useFormFont(form);
    QPalette pal = form->palette();
    pal.setColor(QPalette::WindowText, text);
    form->setPalette(pal);
    form->setSizeGripEnabled(false);
}

// Centres the frame geometry, so the title bar is included; a window with no screen is not moved.
void centreOnScreen(QWidget* window) {
    if (QScreen* s = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

}  // namespace forms
