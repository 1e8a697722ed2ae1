#pragma once

#include <QFrame>

class QToolButton;

// The pieces of the white toolbar strip every template draws: white panels, the lowered line
// under the strip and the flat buttons with bold navy captions.
class ToolbarParts {
public:
    static constexpr int kStripHeight = 37;
    static constexpr int kTopMargin = 5;
    static constexpr int kButtonBarHeight = 30;
    static constexpr int kBevelHeight = 3;

    static QFrame* whitePanel(QWidget* parent, const char* name);
    // A flat button, 65 x 26 unless sized again, that never takes the focus.
    static QToolButton* speedButton(QWidget* parent, const char* name);
    // The bevel under the strip, drawn as one lowered line at its bottom.
    static QFrame* bottomLine(QWidget* parent, const char* name);
    // A divider of `width` pixels between toolbar buttons.
    static QWidget* divider(QWidget* parent, const char* name, int width);
    // Lays the strip's panels out over `width` pixels (the form's width).
    static void placeStrip(QFrame* strip, QFrame* top, QWidget* buttonBar, QFrame* bevel,
                           int width);
};
