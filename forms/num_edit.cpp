/*
 * A numeric line edit that keeps its text as a plain locale number with fixed decimals while
 * focused, and paints the number itself, grouped when showSeparator_ is set, while unfocused.
 * keyPressEvent turns each key into a character and runs it through filterKey, toggleSign,
 * jumpToDecimals and limitDecimals in that order. Each step may edit the text itself and return
 * the null character to swallow the key; a character that survives is inserted or handed back to
 * QLineEdit. Leaving the field with a value outside a nonzero range calls onOutOfRange_ or beeps,
 * then takes the focus back.
 */
#include "forms/num_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include "base/user_interaction.h"

namespace {
// Control characters that stand for copy, backspace, paste and cut, so those keys travel through
// the same character steps as typed ones.
constexpr char16_t kCtrlC = 3, kBackspace = 8, kCtrlV = 22, kCtrlX = 24;
}

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setTextAlignment(Alignment::Right);
    setValue(0);
}

QChar TNumEdit::decimalSeparator() {
    const QString sep = QLocale().decimalPoint();
    // When the locale gives no decimal point, a point is used.
    return sep.isEmpty() ? QChar(u'.') : sep[0];
}

void TNumEdit::setTextAlignment(Alignment alignment) {
    alignment_ = alignment;
    Qt::Alignment a = Qt::AlignVCenter;
    a |= alignment == Alignment::Left    ? Qt::AlignLeft
         : alignment == Alignment::Right ? Qt::AlignRight
                                         : Qt::AlignHCenter;
    setAlignment(a);
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::setDecimals(int decimals) {
    const double v = value();
    // The value is read before the change and written back, so the text is re-formatted with the
    // new count: "3.00" becomes "3" after setDecimals(0). The count is kept between 0 and 255.
    decimals_ = std::clamp(decimals, 0, 255);
    setValue(v);
}

void TNumEdit::setShowSeparator(bool show) {
    showSeparator_ = show;
    update();
}

// Without group separators, so that parseText can read the text back.
QString TNumEdit::formatPlain(double value, int decimals) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

void TNumEdit::setValue(double v) {
    setText(formatPlain(v, decimals_));
    if (hasFocus()) selectAll();
    update();
}

// Keeps only the digits and the first separator, behind a leading "0", and reads that; a minus at
// the very start flips the sign. With a comma separator, "-1.234,5" gives "01234,5", then 1234.5,
// then -1234.5. A minus anywhere else is ignored.
double TNumEdit::parseText(const QString& text) {
    const QChar sep = decimalSeparator();
    QString number = QStringLiteral("0");
    bool sepSeen = false;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            number += c;
        } else if (c == sep && !sepSeen) {
            number += c;
            sepSeen = true;
        }
    }
    QLocale locale;
    bool ok = false;
    double v = locale.toDouble(number, &ok);
    if (!ok) {
        // "0," alone: the separator without decimals.
        QString trimmed = number;
        if (trimmed.endsWith(sep)) trimmed.chop(1);
        v = locale.toDouble(trimmed, &ok);
        // When even the trimmed text fails to read, the value is 0.
        if (!ok) v = 0;
    }
    // "-0" reads as 0, not as a negative zero that would print with a sign.
    if (number != QLatin1String("0") && text.startsWith(u'-') && v != 0) v = -v;
    return v;
}

bool TNumEdit::valueInRange() const {
    // Both bounds at zero mean there is no range, so every value passes.
    if (maxValue_ == 0 && minValue_ == 0) return true;
    const double v = value();
    return minValue_ <= v && v <= maxValue_;
}

QString TNumEdit::displayText() const {
    if (!showSeparator_) return formatPlain(value(), decimals_);
    return QLocale().toString(value(), 'f', decimals_);
}

// An empty text counts as all selected.
bool TNumEdit::allSelected() const { return selectedText().size() == text().size(); }

void TNumEdit::refuse() { base::UserInteraction::current().beep(); }

bool TNumEdit::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // The window's shortcuts (Ctrl+Z among them) win over the edit's own undo.
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->matches(QKeySequence::Undo) || ke->matches(QKeySequence::Redo)) {
            e->ignore();
            return false;
        }
    }
    return QLineEdit::event(e);
}

void TNumEdit::focusInEvent(QFocusEvent* e) {
    // A click gives the focus before the press arrives: the press then still selects all.
    focusByClick_ = e->reason() == Qt::MouseFocusReason;
    QLineEdit::focusInEvent(e);
    setText(formatPlain(value(), decimals_));  // drops any thousands separators
    emit entered();
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Another window or a menu taking the focus is no leaving of the field.
    if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason) {
        update();
        return;
    }
    // exited is emitted only when the value is in range; an out-of-range value never reports
    // leaving.
    if (valueInRange()) {
        update();
        emit exited();
        return;
    }
    if (onOutOfRange_)
        onOutOfRange_(this);
    else
        refuse();
    selectAll();
    // Qt cannot veto a focus change: the focus is taken back as soon as it has moved.
    QTimer::singleShot(0, this, [this] {
        setFocus(Qt::OtherFocusReason);
        selectAll();
    });
}

void TNumEdit::mousePressEvent(QMouseEvent* e) {
    // had is true only when the edit already had the focus before this click. A first click
    // therefore selects everything, and later clicks place the caret.
    const bool had = hasFocus() && !focusByClick_;
    focusByClick_ = false;
    QLineEdit::mousePressEvent(e);
    if (!had && e->button() == Qt::LeftButton) selectAll();
}

QPoint TNumEdit::editMargins() const {
    int b = 0;
    if (hasFrame()) {
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        b = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, this);
    }
    // Two pixels are the line edit's own inner margin, as the focused edit draws its text.
    return QPoint(b + textMargins().left() + 2, b + textMargins().top());
}

void TNumEdit::paintEvent(QPaintEvent* e) {
    // While focused, QLineEdit draws its own editable text. Otherwise the style draws the frame
    // and displayText is placed according to alignment_.
    if (hasFocus()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    const QString shown = displayText();
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const QRect area = rect();
    const QPoint m = editMargins();
    const int w = p.fontMetrics().horizontalAdvance(shown);
    int x = 0;
    switch (alignment_) {
        case Alignment::Left:
            x = area.left() + m.x();
            break;
        case Alignment::Right:
            x = area.right() - w - m.x() - 1;
            break;
        case Alignment::Center:
            // Centring ignores the margins and uses the whole width.
            x = (area.left() + area.right() - w) / 2;
            break;
    }
    // Vertically centred as the focused edit shows it, so the number does not jump.
    const QRect clip = area.adjusted(m.y(), m.y(), -m.y(), -m.y());
    p.setClipRect(clip);
    p.drawText(QRect(x, clip.top(), w + 1, clip.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
}

QChar TNumEdit::filterKey(QChar key) {
    const QChar sep = decimalSeparator();
    // Comma and point both become the locale's separator, so either key starts the decimals.
    if (key == u',' || key == u'.') key = sep;
    const char16_t k = key.unicode();
    const bool admitted = k == kCtrlC || k == kBackspace || k == kCtrlV || k == kCtrlX ||
                          k == u',' || k == u'-' || k == u'.' || (k >= u'0' && k <= u'9');
    if (!admitted) {
        refuse();
        return QChar();
    }
    // With text "-12" and the caret before the minus, a digit would land in front of the sign and
    // is refused. The minus itself passes on to toggleSign.
    if (value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != u'-') {
        refuse();
        return QChar();
    }
    // With no decimals, a separator cannot be typed at all.
    if (key == sep && decimals_ == 0) {
        refuse();
        return QChar();
    }
    return key;
}

QChar TNumEdit::toggleSign(QChar key) {
    // When everything is selected, the minus passes on and replaces the selection.
    if (key != u'-' || allSelected()) return key;
    const int pos = cursorPosition();
    const int before = text().size();
    const double v = value();
    QString t = text();
    // The sign flips in place and the caret keeps its spot among the digits: "12" with the caret
    // at 1 becomes "-12" with the caret at 2. A zero is left unchanged, but the key is still
    // swallowed.
    if (v > 0)
        t.prepend(u'-');
    else if (v < 0)
        t.remove(0, 1);
    setText(t);
    setCursorPosition(pos + int(t.size()) - before);
    return QChar();
}

QChar TNumEdit::jumpToDecimals(QChar key) {
    const QChar sep = decimalSeparator();
    if (key != sep) return key;
    const QString t = text();
    // When a separator is already there, the key moves the caret just past it instead of typing a
    // second one: in "12,50" the caret goes from 0 to 3.
    if (t.contains(sep) && !allSelected()) {
        setCursorPosition(int(t.indexOf(sep)) + 1);
        return QChar();
    }
    // With 2 decimals, "12345" with the caret at 2 is cut to "1234". The separator is then
    // inserted at 2, which gives "12,34".
    if (!allSelected() && cursorPosition() + decimals_ < t.size()) {
        // The digits after the caret become the decimals.
        const int pos = cursorPosition();
        setText(t.left(pos + decimals_));
        setCursorPosition(pos);
    }
    return key;
}

QChar TNumEdit::limitDecimals(QChar key) {
    // Only typed characters: Backspace and the clipboard keys never drop a decimal.
    if (key.isNull() || key.unicode() < 32) return key;
    const QString t = text();
    const int p = int(t.indexOf(decimalSeparator())) + 1;  // counted from 1
    const int caret = cursorPosition();
    // When the caret is among the decimals and all of them are already filled, the last digit is
    // dropped so the typed one can take its place. With 2 decimals, "1,25" with the caret at 3
    // becomes "1,2" and typing 9 gives "1,29"; with the caret at the end, the key is refused.
    if (p > 0 && caret >= p && t.size() - p >= decimals_ && !hasSelectedText()) {
        if (caret < t.size()) {
            QString shorter = t;
            shorter.chop(1);
            setText(shorter);
            setCursorPosition(caret);
        } else {
            refuse();
            return QChar();
        }
    }
    return key;
}

void TNumEdit::keyPressEvent(QKeyEvent* e) {
    // keyDown is emitted for every key, before any handling.
    emit keyDown(e);
    QChar key;
    // Clipboard shortcuts and Backspace become their control characters. Delete, keys that type
    // nothing and any Ctrl, Alt or Meta combination become null and reach QLineEdit unchanged.
    if (e->matches(QKeySequence::Copy))
        key = QChar(kCtrlC);
    else if (e->matches(QKeySequence::Paste))
        key = QChar(kCtrlV);
    else if (e->matches(QKeySequence::Cut))
        key = QChar(kCtrlX);
    else if (e->key() == Qt::Key_Backspace)
        key = QChar(kBackspace);
    else if (e->key() == Qt::Key_Delete || e->text().isEmpty() ||
             (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        key = QChar();
    else
        key = e->text().at(0);
    if (key.isNull()) {
        // Caret movement, Delete and other keys that type nothing.
        QLineEdit::keyPressEvent(e);
        return;
    }
    QChar pending = filterKey(key);
    if (!pending.isNull()) pending = toggleSign(pending);
    if (!pending.isNull()) pending = jumpToDecimals(pending);
    if (!pending.isNull()) pending = limitDecimals(pending);
    if (pending.isNull()) {
        e->accept();
        return;
    }
    // A control character that came through unchanged is handed to QLineEdit for its own copy,
    // paste, cut or backspace. Any other character that survives, including a separator mapped
    // from a comma or point, is inserted in place of any selection.
    if (pending == key && pending.unicode() < 32) {
        QLineEdit::keyPressEvent(e);  // Backspace and the clipboard keys
    } else {
        insert(QString(pending));
    }
}
