#include "windows/zoom_views.h"

#include "platform/picture_loader.h"
#include "platform/rtf_reader.h"
#include "windows/page_links.h"
#include "windows/study_look.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The screen the zoom covers: the one its parent window is on, else the
// primary screen. Null only when the system reports no screen at all.
QScreen* screenFor(const QWidget* widget) {
    if (const QWidget* parent = widget->parentWidget()) {
        if (QScreen* screen = parent->window()->screen()) return screen;
    }
    return QGuiApplication::primaryScreen();
}

// Puts a top-level widget over the whole screen, from its top-left corner.
void coverScreen(QWidget* widget) {
    if (QScreen* screen = screenFor(widget)) widget->setGeometry(screen->geometry());
}

// Text and background colours for a widget. The palette serves the plain
// style; the widget's own style sheet wins over a skin's application-wide one.
// An invalid colour leaves that colour as the style has it.
void setColours(QWidget* widget, QPalette::ColorRole textRole, const QColor& text, const QColor& background) {
    QPalette palette = widget->palette();
    QString sheet;
    if (text.isValid()) {
        palette.setColor(textRole, text);
        sheet += QStringLiteral("color: %1;").arg(text.name());
    }
    if (background.isValid()) {
        palette.setColor(QPalette::Base, background);
        sheet += QStringLiteral("background-color: %1;").arg(background.name());
    }
    widget->setPalette(palette);
    widget->setStyleSheet(sheet.isEmpty()
                              ? QString()
                              : QStringLiteral("%1 { %2 }").arg(QString::fromLatin1(widget->metaObject()->className()),
                                                                sheet));
}

const QString kCannotDisplay = QStringLiteral("This picture cannot be displayed.");

}  // namespace

// ---------------------------------------------------------------------------
// PictureZoom

PictureZoom::PictureZoom(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("PictureZoom"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureZoom::showPicture(const QImage& picture) {
    picture_ = picture;
    coverScreen(this);
    show();
    raise();
    activateWindow();
    update();
}

void PictureZoom::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QSize shown = scaledToFit(picture_.size(), size(), false);
    if (shown.isEmpty()) return;
    const QRect target(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

void PictureZoom::mousePressEvent(QMouseEvent* event) {
    event->accept();
    hide();
}

void PictureZoom::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// PageZoom

PageZoom::PageZoom(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), view_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("PageZoom"));
    view_->setObjectName(QStringLiteral("pageView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);

    // Links are ours to follow (and only when the deck allows it), never the
    // browser's: it would try to load the target as a page of its own.
    view_->setOpenLinks(false);
    view_->setOpenExternalLinks(false);
    view_->viewport()->installEventFilter(this);
    connect(view_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        if (enableLinks_) followPageLink(link, *view_, pageFolder_, ui_);
    });
}

bool PageZoom::showPage(const QString& path, const QColor& background, bool enableLinks, const RtfOptions& reading) {
    if (!readRtfFile(path, *view_->document(), reading)) {
        view_->clear();
        hide();
        return false;
    }
    enableLinks_ = enableLinks;
    pageFolder_ = QFileInfo(path).absolutePath();
    setColours(view_, QPalette::Text, QColor(), background);
    view_->moveCursor(QTextCursor::Start);
    coverScreen(this);
    show();
    raise();
    activateWindow();
    return true;
}

bool PageZoom::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press on a link that may be followed goes on to the browser, which
        // reports the click when the button is released.
        if (enableLinks_ && !view_->anchorAt(mouse->position().toPoint()).isEmpty()) return false;
        hide();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PageZoom::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------
// PictureViewer

PictureViewer::PictureViewer(QWidget* parent)
    : QDialog(parent),
      scroll_(new QScrollArea(this)),
      pictureLabel_(new QLabel),
      editButton_(new QPushButton(QStringLiteral("Edit In Associated Graphics Editor "), this)),
      closeButton_(new QPushButton(QStringLiteral("&Close"), this)) {
    setObjectName(QStringLiteral("PictureViewer"));
    setWindowTitle(QStringLiteral(".BMP Viewer"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setMinimumSize(kMinWidth, kMinHeight);
    resize(kMinWidth, kMinHeight);

    pictureLabel_->setObjectName(QStringLiteral("pictureLabel"));
    pictureLabel_->setAlignment(Qt::AlignCenter);
    pictureLabel_->setWordWrap(true);
    scroll_->setWidget(pictureLabel_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);

    editButton_->setObjectName(QStringLiteral("editButton"));
    editButton_->setEnabled(false);
    editButton_->setAutoDefault(false);
    closeButton_->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(editButton_);
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll_, 1);
    layout->addLayout(buttons);

    connect(editButton_, &QPushButton::clicked, this, &PictureViewer::edit);
    connect(closeButton_, &QPushButton::clicked, this, &PictureViewer::close);
}

void PictureViewer::showPicture(const QString& file) {
    file_ = file;
    const PictureLoadResult result = loadPicture(file);
    image_ = result.image;
    fitPicture();
}

void PictureViewer::setGraphicsEditor(const QString& program) {
    editor_ = program;
    editButton_->setEnabled(editorExists());
}

bool PictureViewer::editorExists() const {
    if (editor_.isEmpty()) return false;
    const QFileInfo info(editor_);
    return info.isFile() && info.isExecutable();
}

void PictureViewer::showEvent(QShowEvent* event) {
    if (const QWidget* parent = parentWidget()) setFont(parent->window()->font());
    // The program file may have come or gone since the setting was made.
    editButton_->setEnabled(editorExists());
    if (QScreen* screen = screenFor(this)) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    fitPicture();
}

void PictureViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitPicture();
}

void PictureViewer::edit() {
    hide();
    if (!editorExists()) return;
    // Started directly, never through a shell, so that no file name can change
    // what runs.
    const QStringList arguments = file_.isEmpty() ? QStringList() : QStringList{file_};
    if (QProcess::startDetached(editor_, arguments)) emit editorStarted(editor_, file_);
}

void PictureViewer::fitPicture() {
    if (image_.isNull()) {
        pictureLabel_->setPixmap(QPixmap());
        pictureLabel_->setText(file_.isEmpty() ? QString() : kCannotDisplay);
        return;
    }
    // The scroll area's layout has already been given its new size here; its
    // viewport may not have been, so take the room from the area itself.
    const QSize shown = scaledToFit(image_.size(), scroll_->maximumViewportSize(), false);
    if (shown.isEmpty()) return;
    pictureLabel_->setPixmap(QPixmap::fromImage(image_.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// ---------------------------------------------------------------------------
// MyAnswerDialog

MyAnswerDialog::MyAnswerDialog(QWidget* parent) : QDialog(parent), pane_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("MyAnswerDialog"));
    setWindowTitle(QStringLiteral("My Answer"));
    setModal(true);
    pane_->setReadOnly(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pane_, 1);
    layout->addWidget(buttons);
    resize(400, 220);
}

void MyAnswerDialog::setAnswer(const QString& text, const QFont& font, const QColor& textColour,
                               const QColor& background) {
    pane_->setPlainText(text);
    pane_->setFont(font);
    setColours(pane_, QPalette::Text, textColour, background);
    pane_->setStyleSheet(pane_->styleSheet() + QStringLiteral("QPlainTextEdit { %1 }").arg(fontRule(font)));
}

QString MyAnswerDialog::text() const {
    return pane_->toPlainText();
}
