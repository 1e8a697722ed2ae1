#pragma once

#include <QDialog>

class QFrame;
class QResizeEvent;
class QShowEvent;

// The root of the screen templates: the white toolbar strip at the top of the window, with the
// button bar `ToolBar1` where descendants place their buttons at fixed positions.
class TF_Global_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    // Components, by their names.
    QFrame* Panel_ToolBar = nullptr;
    QFrame* Panel_TopToolBar = nullptr;
    QFrame* ToolBar1 = nullptr;
    QFrame* Panel_Separator_1 = nullptr;
    QFrame* Bevel_Panel = nullptr;

    // The client area; a fixed border keeps it at that size.
    void setClientSize(int width, int height);

protected:
    void setResizable(bool resizable);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool resizable_ = false;
    bool centred_ = false;
};
