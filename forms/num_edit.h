#pragma once

#include <QLineEdit>
#include <functional>

// A single-line numeric edit. The text is the only store of the number; `value()` always parses
// it. Without the focus the number is painted with thousands separators; with the focus it is
// edited plainly, and the typed keys are filtered, the minus key toggles the sign and the decimal
// separator jumps to the decimals.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    enum class Alignment { Left, Right, Center };

    explicit TNumEdit(QWidget* parent = nullptr);

    Alignment textAlignment() const { return alignment_; }
    void setTextAlignment(Alignment alignment);
    int decimals() const { return decimals_; }
    void setDecimals(int decimals);  // 0 to 255; re-formats the current value
    double maxValue() const { return maxValue_; }
    void setMaxValue(double v) { maxValue_ = v; }
    double minValue() const { return minValue_; }
    void setMinValue(double v) { minValue_ = v; }
    bool showSeparator() const { return showSeparator_; }
    void setShowSeparator(bool show);

    double value() const { return parseText(text()); }
    void setValue(double v);

    // Both bounds 0: no range; otherwise MinValue <= Value <= MaxValue.
    bool valueInRange() const;
    // Called when the focus leaves with the value out of range; without it the edit beeps.
    void setOnOutOfRange(std::function<void(TNumEdit*)> handler) {
        onOutOfRange_ = std::move(handler);
    }

    // The digits of `text` and its first decimal separator (of the current locale), read as a
    // number; a leading "-" negates. Text without digits reads as 0.
    static double parseText(const QString& text);
    // The value in fixed-point notation with `decimals` digits, without thousands separators.
    static QString formatPlain(double value, int decimals);
    // Margins of the painted text: left and top.
    QPoint editMargins() const;
    // The text shown while the edit has no focus.
    QString displayText() const;

signals:
    void entered();                  // the focus arrived (after the text was re-written)
    void exited();                   // the focus left with the value in range
    void keyDown(QKeyEvent* event);  // before the key is handled; the key is not consumed

protected:
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QChar filterKey(QChar key);
    QChar toggleSign(QChar key);
    QChar jumpToDecimals(QChar key);
    QChar limitDecimals(QChar key);
    bool allSelected() const;
    void refuse();
    static QChar decimalSeparator();

    Alignment alignment_ = Alignment::Right;
    int decimals_ = 2;
    double maxValue_ = 0;
    double minValue_ = 0;
    bool showSeparator_ = true;
    bool focusByClick_ = false;
    std::function<void(TNumEdit*)> onOutOfRange_;
};
