#pragma once

#include <QChar>
#include <QObject>
#include <functional>

class QWidget;

// A form's key preview: every character typed in the form passes through `handler` before the
// focused control sees it. The handler may replace the character; the null character consumes
// the key. Enter arrives as character 13; keys that type no character pass untouched.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* Sender, QChar& Key)>;
    KeyPreview(QWidget* form, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    Handler handler_;
    bool sending_ = false;
};
