#pragma once
// The zoom views of the study windows and the editor's picture viewer.
//
// PictureZoom: the picture of the question or answer window over the whole screen,
// black around it, scaled to fit with its proportions kept. PageZoom: the
// rich-text page over the whole screen. A click anywhere (or Escape) hides
// either. PictureViewer: a resizable window that shows a picture file and hands
// it to the outside graphics editor.

#include "platform/rtf_reader.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTextBrowser;
class UserInterface;

/// Borderless and black, the picture painted over it.
class PictureZoom : public QWidget {
    Q_OBJECT
public:
    explicit PictureZoom(QWidget* parent = nullptr);
    /// Covers the screen from its top-left corner with `picture` centred and
    /// scaled to fit (proportions kept), and shows the window.
    void showPicture(const QImage& picture);
    QImage picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage picture_;
};

/// Borderless, one rich-text view (`pageView`) filling it.
class PageZoom : public QWidget {
    Q_OBJECT
public:
    explicit PageZoom(QWidget* parent = nullptr);
    /// Loads the RTF page at `path` over the whole screen and shows the window.
    /// `background`: the view's background colour. Links act (opened by the
    /// system) only when `enableLinks`. `reading`: how the page is read (the
    /// look of its links). False, with nothing shown, when the file cannot be
    /// read as RTF.
    bool showPage(const QString& path, const QColor& background, bool enableLinks, const RtfOptions& reading = {});
    QTextBrowser* view() const { return view_; }
    /// Asks before a link starts a program (followPageLink); without it such
    /// a link does nothing.
    void setUserInterface(UserInterface* ui) { ui_ = ui; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextBrowser* view_;
    bool enableLinks_ = false;
    UserInterface* ui_ = nullptr;
    QString pageFolder_;  ///< folder of the page shown: relative links start there
};

/// The picture viewer: caption ".BMP Viewer", on top of other windows,
/// centred on the screen, never smaller than 377 x 452.
class PictureViewer : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinWidth = 377;
    static constexpr int kMinHeight = 452;

    explicit PictureViewer(QWidget* parent = nullptr);
    /// The picture file to show (the caller hides the viewer, sets the file
    /// and shows it again).
    void showPicture(const QString& file);
    QString file() const { return file_; }
    /// The outside graphics editor (the application setting GraphicsEditor);
    /// "Edit In Associated Graphics Editor " is enabled only when it names an
    /// existing program file.
    void setGraphicsEditor(const QString& program);

    QPushButton* editButton() const { return editButton_; }
    QPushButton* closeButton() const { return closeButton_; }
    QLabel* pictureLabel() const { return pictureLabel_; }

signals:
    /// The graphics editor was started on `file` (for tests and the editor).
    void editorStarted(const QString& program, const QString& file);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void edit();
    void fitPicture();
    /// True when the graphics editor names an existing executable file.
    bool editorExists() const;

    QScrollArea* scroll_;
    QLabel* pictureLabel_;
    QPushButton* editButton_;
    QPushButton* closeButton_;
    QString file_;
    QString editor_;
    QImage image_;
};

/// "My answer" (`MyAnswerDialog`): a modal window with one read-only text pane
/// showing the user's own answer in the given colours and font.
class MyAnswerDialog : public QDialog {
    Q_OBJECT
public:
    explicit MyAnswerDialog(QWidget* parent = nullptr);
    void setAnswer(const QString& text, const QFont& font, const QColor& textColour, const QColor& background);
    QString text() const;

private:
    QPlainTextEdit* pane_;
};
