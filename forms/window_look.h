#pragma once

#include <QColor>

class QAbstractButton;
class QDialog;
class QWidget;

namespace forms {

// The navy of the module's captions.
inline const QColor kCaptionNavy(0, 0, 128);

// The module's windows write in an 11-pixel font.
void useFormFont(QWidget* window);
// A flat button's caption: bold, navy.
void setNavyCaption(QAbstractButton* button);
// The templates' frame: a dialog with title bar and close box only, the form font, captions in
// `text` and no size grip.
void setTemplateFrame(QDialog* form, const QColor& text);
// Puts `window` in the middle of its screen's free area.
void centreOnScreen(QWidget* window);

}  // namespace forms
