#pragma once
// The middle of a study window: the text pane (`textPane`) and the picture
// pane, which shows the pair's picture (`picture`), its rich-text page
// (`page`) over the picture area, or the video of the window's media player. The panes
// sit side by side in two halves or one of them takes the full width, with
// 6-pixel margins.

#include "platform/picture_loader.h"
#include "study/window_texts.h"

#include <QImage>
#include <QWidget>

class QTextBrowser;
class UserInterface;
class QTextEdit;
class QVideoWidget;

/// The picture of a study window's pane: centred, scaled to fit with its
/// proportions kept (or at its own size), or a short note when the picture
/// cannot be shown. A click emits `clicked`. (The editor's picture window is
/// PictureViewer in zoom_views.h.)
class ScaledPicture : public QWidget {
    Q_OBJECT
public:
    explicit ScaledPicture(QWidget* parent = nullptr);
    void setPicture(const QImage& picture, bool noScale);
    /// Shows `note` in place of a picture.
    void setNote(const QString& note);
    void clear();
    const QImage& picture() const { return picture_; }
    QString note() const { return note_; }
    bool noScale() const { return noScale_; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    QString note_;
    bool noScale_ = false;
};

class StudyPane : public QWidget {
    Q_OBJECT
public:
    explicit StudyPane(QWidget* parent = nullptr);

    QTextEdit* textPane() const { return textPane_; }
    ScaledPicture* picture() const { return picture_; }
    QTextBrowser* page() const { return page_; }

    /// The text pane's font and colours, and horizontal centring.
    void setTextLook(const QFont& font, const QColor& text, const QColor& background, bool centre);
    /// The text; with `centreVertically` blank lines are put in front so that
    /// it stands in the middle of the pane (worked out again on every resize).
    void setText(const QString& text, bool centreVertically);
    QString text() const { return text_; }

    /// The picture of the side (a null image and an empty note: none).
    void setPicture(const QImage& picture, bool noScale);
    void setPictureNote(const QString& note);
    /// Loads the rich-text page shown over the picture area; false when it
    /// cannot be read. `enableLinks`: its links open in the system's browser.
    bool setPage(const QString& path, const QColor& background, bool enableLinks);
    /// Asks before a link of the page starts a program; without it such a
    /// link does nothing.
    void setUserInterface(UserInterface* ui) { ui_ = ui; }
    QString pagePath() const { return pagePath_; }
    /// The video widget of the window's player, shown in the picture pane
    /// while `on` (over the picture, under a page).
    void setVideo(QVideoWidget* video, bool on);
    /// Nothing shown: no text, picture, page or video.
    void clear();

    void setPaneLayout(PaneLayout layout);
    PaneLayout paneLayout() const { return layout_; }
    /// The rectangles of the two panes (for tests and screenshots).
    QRect textRect() const;
    QRect pictureRect() const;

signals:
    void pictureClicked();
    void pageClicked();
    /// The pop-up menu was asked for over a pane (right click, the menu key,
    /// Shift+F10); `text` is the text under it (the text pane or the page),
    /// null over the picture.
    void menuRequested(const QPoint& globalPos, QTextEdit* text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void showText();

    QTextEdit* textPane_;
    ScaledPicture* picture_;
    QTextBrowser* page_;
    QVideoWidget* video_ = nullptr;
    bool videoOn_ = false;
    PaneLayout layout_ = PaneLayout::TextOnly;
    QString text_;
    QString pagePath_;
    bool centreV_ = false;
    bool centreH_ = false;
    bool linksEnabled_ = false;
    UserInterface* ui_ = nullptr;
};
