/*
 * Lays out and fills the middle of a study window: a read-only text view, a picture widget, a
 * rich-text browser for a page and an optional video widget, the last three sharing one picture
 * area. arrange places the text and picture rectangles for the current PaneLayout and picks who
 * shows in the picture area, a page first, then video, then the picture; it runs on every resize
 * and after each page, video or layout change. showText rebuilds the shown text from text_, adding
 * leading line breaks for vertical centring, so it runs again whenever size, font or text changes.
 * Clicks and menu requests of the children come out as the pane's own signals.
 */
#include "windows/study_pane.h"

#include "windows/page_links.h"

#include "platform/rtf_reader.h"
#include "windows/study_look.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QUrl>
#include <QVideoWidget>

namespace {
// Used both as the outer margin and as the gap between the two halves.
constexpr int kMargin = 6;
}

ScaledPicture::ScaledPicture(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picture"));
    setCursor(Qt::PointingHandCursor);
}

// A picture clears the note, and setNote clears the picture, so at most one of them is painted.
void ScaledPicture::setPicture(const QImage& picture, bool noScale) {
    picture_ = picture;
    noScale_ = noScale;
    note_.clear();
    update();
}

void ScaledPicture::setNote(const QString& note) {
    picture_ = QImage();
    note_ = note;
    update();
}

void ScaledPicture::clear() {
    picture_ = QImage();
    note_.clear();
    update();
}

void ScaledPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        const QSize size = scaledToFit(picture_.size(), this->size(), noScale_);
        // The scaled size is centred, for example 200 x 100 in a 300 x 200 widget starts at 50,
        // 50.
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(target, picture_);
    } else if (!note_.isEmpty()) {
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, note_);
    }
}

void ScaledPicture::mousePressEvent(QMouseEvent* event) {
    // Only a shown picture emits clicked, not a note or an empty pane; the base handler still
    // runs.
    if (event->button() == Qt::LeftButton && (!picture_.isNull())) emit clicked();
    QWidget::mousePressEvent(event);
}

StudyPane::StudyPane(QWidget* parent) : QWidget(parent) {
    textPane_ = new QTextEdit(this);
    textPane_->setObjectName(QStringLiteral("textPane"));
    textPane_->setReadOnly(true);
    textPane_->setAcceptRichText(false);
    // Click focus keeps the text pane out of the Tab order; focusTextOnPageKey is the keyboard's
    // way in.
    textPane_->setFocusPolicy(Qt::ClickFocus);
    picture_ = new ScaledPicture(this);
    page_ = new QTextBrowser(this);
    page_->setObjectName(QStringLiteral("page"));
    // The browser opens no link itself; anchorClicked below decides.
    page_->setOpenLinks(false);
    page_->setOpenExternalLinks(false);
    // Mouse events reach the viewport, not the browser, so the filter watches the viewport.
    page_->viewport()->installEventFilter(this);
    page_->hide();
    connect(picture_, &ScaledPicture::clicked, this, &StudyPane::pictureClicked);
    // The pair's menu opens over every pane, in place of the text's own.
    for (QTextEdit* view : {textPane_, static_cast<QTextEdit*>(page_)}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
            // A scroll area reports the menu position in its viewport's coordinates, hence the
            // mapping from the viewport.
            emit menuRequested(view->viewport()->mapToGlobal(at), view);
        });
    }
    nameForReaders(picture_, QStringLiteral("Picture"), QStringLiteral("The pair's picture; a click shows it larger"));
    nameForReaders(page_, QStringLiteral("Page"), QStringLiteral("The pair's page; a click shows it larger"));
    picture_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(picture_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { emit menuRequested(picture_->mapToGlobal(at), nullptr); });
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // Links are followed only when the page was loaded with links enabled, relative to the
        // page file's folder.
        if (linksEnabled_) followPageLink(url, *page_, QFileInfo(pagePath_).absolutePath(), ui_);
    });
}

void StudyPane::setTextLook(const QFont& font, const QColor& text, const QColor& background, bool centre) {
    textPane_->setFont(font);
    // The document's default font is set too, as it is the font setPlainText uses.
    textPane_->document()->setDefaultFont(font);
    QPalette pal = textPane_->palette();
    pal.setColor(QPalette::Base, background);
    pal.setColor(QPalette::Text, text);
    textPane_->setPalette(pal);
    // The same colours and font also go into a style sheet for this pane by object name, so they
    // hold where a style sheet is in force.
    textPane_->setStyleSheet(QStringLiteral("QTextEdit#textPane { background-color: %1; color: %2; %3 }")
                                 .arg(background.name(), text.name(), fontRule(font)));
    centreH_ = centre;
    // Redisplayed because the line count for vertical centring depends on the font.
    showText();
}

void StudyPane::setText(const QString& text, bool centreVertically) {
    text_ = text;
    centreV_ = centreVertically;
    showText();
}

void StudyPane::showText() {
    QString shown = text_;
    if (centreV_ && !text_.isEmpty()) {
        // Measure the lines the text takes at the pane's width, then pad it
        // with line breaks in front.
        QTextDocument measure;
        // The measuring document copies the pane's font and margin so its lines break as the
        // pane's do.
        measure.setDefaultFont(textPane_->font());
        measure.setDocumentMargin(textPane_->document()->documentMargin());
        measure.setPlainText(text_);
        // The text pane's inside (its viewport may not have been resized yet
        // while the window is hidden).
        const QRect inside = textPane_->contentsRect();
        measure.setTextWidth(inside.width());
        // Asking for the layout makes the text laid out, so the line counts below exist.
        measure.documentLayout();  // lays the text out
        int lines = 0;
        for (QTextBlock b = measure.begin(); b.isValid(); b = b.next())
            lines += b.layout() ? std::max(1, b.layout()->lineCount()) : 1;
        // centringLineBreaks turns the pane's height, line spacing and line count into the number
        // of line breaks put in front.
        const int breaks = centringLineBreaks(inside.height(),
                                              QFontMetricsF(textPane_->font()).lineSpacing(), lines);
        shown = QString(breaks, QLatin1Char('\n')) + text_;
    }
    // The text is only replaced when it differs, so a resize that changes nothing keeps the scroll
    // position and selection.
    if (textPane_->toPlainText() != shown) textPane_->setPlainText(shown);
    QTextCursor cursor(textPane_->document());
    // Alignment is merged over the whole document each time, as setPlainText drops block formats.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(centreH_ ? Qt::AlignHCenter : Qt::AlignLeft);
    cursor.mergeBlockFormat(format);
}

void StudyPane::setPicture(const QImage& picture, bool noScale) { picture_->setPicture(picture, noScale); }

void StudyPane::setPictureNote(const QString& note) { picture_->setNote(note); }

bool StudyPane::setPage(const QString& path, const QColor& background, bool enableLinks) {
    // Path and contents are reset first, so a failed load leaves no old page behind.
    linksEnabled_ = enableLinks;
    pagePath_.clear();
    page_->clear();
    // An empty path or an unreadable file hides the page and returns false.
    if (path.isEmpty() || !readRtfFile(path, *page_->document())) {
        page_->hide();
        return false;
    }
    pagePath_ = path;
    QPalette pal = page_->palette();
    pal.setColor(QPalette::Base, background);
    page_->setPalette(pal);
    page_->viewport()->setCursor(Qt::PointingHandCursor);
    page_->show();
    // arrange decides the final visibility, so in the TextOnly layout the page is hidden again.
    arrange();
    return true;
}

void StudyPane::setVideo(QVideoWidget* video, bool on) {
    // The video widget is reparented into the pane so it can take the picture area.
    if (video && video->parentWidget() != this) video->setParent(this);
    // A replaced video widget is hidden.
    if (video_ && video_ != video) video_->hide();
    video_ = video;
    // Video counts as on only when a widget was given.
    videoOn_ = on && video;
    if (video_) video_->setVisible(videoOn_);
    arrange();
}

void StudyPane::clear() {
    text_.clear();
    textPane_->clear();
    picture_->clear();
    page_->clear();
    page_->hide();
    pagePath_.clear();
    // clear keeps the video widget and the layout but hides the widget.
    if (video_) video_->hide();
    videoOn_ = false;
}

void StudyPane::setPaneLayout(PaneLayout layout) {
    layout_ = layout;
    arrange();
}

QRect StudyPane::textRect() const {
    const QRect all = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    switch (layout_) {
        case PaneLayout::TextOnly: return all;
        case PaneLayout::PictureOnly: return {};
        // For example a 400-pixel-wide pane leaves 388 inside, so the text half is (388 - 6) / 2 =
        // 191 wide and the picture half starts 6 pixels after it, also 191 wide.
        case PaneLayout::Split: return QRect(all.left(), all.top(), (all.width() - kMargin) / 2, all.height());
    }
    // Reached only for a value outside the enum.
    return all;
}

QRect StudyPane::pictureRect() const {
    const QRect all = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    switch (layout_) {
        case PaneLayout::TextOnly: return {};
        case PaneLayout::PictureOnly: return all;
        case PaneLayout::Split: {
            const int half = (all.width() - kMargin) / 2;
            return QRect(all.left() + half + kMargin, all.top(), all.width() - half - kMargin, all.height());
        }
    }
    return {};
}

void StudyPane::arrange() {
    const QRect text = textRect();
    const QRect picture = pictureRect();
    textPane_->setVisible(!text.isEmpty());
    textPane_->setGeometry(text);
    const bool pictureArea = !picture.isEmpty();
    // A loaded page takes the picture area over the video and the picture.
    const bool page = pictureArea && !pagePath_.isEmpty();
    picture_->setVisible(pictureArea && !page && !videoOn_);
    picture_->setGeometry(picture);
    page_->setVisible(page);
    page_->setGeometry(picture);
    if (video_) {
        video_->setVisible(pictureArea && !page && videoOn_);
        video_->setGeometry(picture);
    }
    // The text is shown again because the pane's width, and with it the centring, may have
    // changed.
    showText();
}

void StudyPane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

bool StudyPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A click on a link is the link's; anywhere else it zooms the page.
        if (mouse->button() == Qt::LeftButton && page_->anchorAt(mouse->position().toPoint()).isEmpty())
            emit pageClicked();
    }
    // The event is passed on, never consumed here.
    return QWidget::eventFilter(watched, event);
}
