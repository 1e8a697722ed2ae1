/*
 * Installs an application-wide event filter that catches key presses aimed at the focused widget
 * of one form and passes the typed character to the handler. The filter object is parented to the
 * form, so it is deleted along with it.
 */
#include "forms/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "base/exception_guard.h"

KeyPreview::KeyPreview(QWidget* form, Handler handler)
    : QObject(form), form_(form), handler_(std::move(handler)) {
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || sending_) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    // Once per key: when it reaches the focused control of this form.
    if (!target || target != QApplication::focusWidget() || target->window() != form_) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QChar typed;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        typed = QChar(13);
    else if (!key->text().isEmpty())
        typed = key->text().at(0);
    else
        return false;
    QChar replaced = typed;
    // When the handler throws, the guard reports failure and the key is swallowed.
    if (!base::ExceptionGuard::run([&] { handler_(form_, replaced); })) return true;
    if (replaced.isNull()) return true;  // consumed
    if (replaced == typed) return false;
    // The handler typed another character: the control receives that one instead.
    QKeyEvent other(QEvent::KeyPress, 0, key->modifiers(), QString(replaced));
    // sending_ keeps the filter from handing the replacement character back to the handler.
    sending_ = true;
    QCoreApplication::sendEvent(target, &other);
    sending_ = false;
    return true;
}
