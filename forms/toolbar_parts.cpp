/*
 * Builds the parts of the white toolbar strip: a white panel, flat buttons, fixed-width dividers
 * and a lowered bottom line. placeStrip then stacks them vertically using the class's height
 * constants. Each part is created with the given parent, which owns it under Qt's parent-child
 * rules.
 */
#include "forms/toolbar_parts.h"

#include <QPainter>
#include <QToolButton>

#include "forms/window_look.h"

namespace {

class BottomLine : public QFrame {
public:
    explicit BottomLine(QWidget* parent) : QFrame(parent) {}

protected:
    // Two lines on the bottom two pixel rows, dark above and light below, give the lowered look.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(0, height() - 2, width() - 1, height() - 2);
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
};

}  // namespace

QFrame* ToolbarParts::whitePanel(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    // Without auto-fill the white palette colour would not be painted behind the children.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, Qt::white);
    f->setPalette(pal);
    return f;
}

QToolButton* ToolbarParts::speedButton(QWidget* parent, const char* name) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoRaise(true);
    b->setFixedSize(65, 26);
    // With no focus, clicking a button leaves the focus in the form's input controls.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    forms::setNavyCaption(b);
    return b;
}

QFrame* ToolbarParts::bottomLine(QWidget* parent, const char* name) {
    auto* f = new BottomLine(parent);
    f->setObjectName(QString::fromLatin1(name));
    return f;
}

QWidget* ToolbarParts::divider(QWidget* parent, const char* name, int width) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setFixedSize(width, 26);
    return w;
}

void ToolbarParts::placeStrip(QFrame* strip, QFrame* top, QWidget* buttonBar, QFrame* bevel,
                              int width) {
    // The top margin covers y 0 to 5, the button bar covers y 5 to 35, and the bevel covers the
    // last three rows, y 34 to 37.
    strip->setGeometry(0, 0, width, kStripHeight);
    top->setGeometry(0, 0, width, kTopMargin);
    buttonBar->setGeometry(0, kTopMargin, width, kButtonBarHeight);
    bevel->setGeometry(0, kStripHeight - kBevelHeight, width, kBevelHeight);
}
