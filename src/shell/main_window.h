#pragma once
// TFMain: the main window. It holds only the menus and tool buttons; studying
// happens in the question and answer windows, editing in the editor window.

#include <QMainWindow>

class TFMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFMain(QWidget* parent = nullptr);
};
