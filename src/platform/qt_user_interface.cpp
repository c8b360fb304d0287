#include "platform/qt_user_interface.h"

#include "platform/test_taker_dialog.h"
#include "platform/text_encoding.h"
#include "util/text.h"
#include "util/version.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

// The main window's font: that of `mainWindow`, else that of the parent's
// window, else the application's.
QFont mainWindowFont(const QWidget* dialog, const QWidget* mainWindow) {
    if (mainWindow) return mainWindow->window()->font();
    if (const QWidget* parent = dialog->parentWidget()) return parent->window()->font();
    return QApplication::font();
}

// The width of the screen a window shows on; null `window`: the primary screen.
int availableScreenWidth(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().width() : 1024;
}

// Keeps `box` at least as wide as a title bar needs to show its whole caption:
// the caption in the title font (title bars write the application font, most
// of them bold, some a little larger) and room for the window icon, three
// title-bar buttons and the gaps between them; never wider than the screen.
// The box fixes its own size from its layout's minimum width each time it
// shows, so the room is an empty item in the layout, under the buttons.
void makeRoomForCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0) titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    const QFontMetrics metrics(titleFont);
    const int titleBarButtons = 5 * (metrics.height() + 8);
    const int wanted = std::min(metrics.horizontalAdvance(box.windowTitle()) + titleBarButtons,
                                availableScreenWidth(box.parentWidget()));
    const QMargins margins = grid->contentsMargins();
    const int inside = wanted - margins.left() - margins.right();
    if (inside <= 0) return;
    grid->addItem(new QSpacerItem(inside, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

std::string toCore(const QString& text) { return text.toStdString(); }

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

MessageResult runMessageBox(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon,
                            MessageButtons buttons) {
    const DialogOwner owner(parent);
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, owner.window());
    // Deck text may hold "<" and "&"; it is never markup.
    box.setTextFormat(Qt::PlainText);
    // What closing the box (Escape, the title bar) answers.
    MessageResult closed = MessageResult::Ok;
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        closed = MessageResult::Cancel;
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
        closed = MessageResult::No;
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        closed = MessageResult::Cancel;
        break;
    }
    makeRoomForCaption(box);
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    default: return closed;
    }
}

// Runs `act` once, when `widget` is about to show for the first time: its
// children are laid out then, and a change of its size shows from the start.
class BeforeFirstShow : public QObject {
public:
    BeforeFirstShow(QWidget* widget, std::function<void()> act) : QObject(widget), act_(std::move(act)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::Show && act_) {
            watched->removeEventFilter(this);
            std::exchange(act_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> act_;
};

}  // namespace

// ---- DialogOwner ----

DialogOwner::DialogOwner(QWidget* fallback) {
    QWidget* active = QApplication::activeWindow();
    // A window on its way out (hidden, its activation not yet handed on) would
    // leave the dialog without a place on screen.
    if (active && active->isVisible()) {
        window_ = active;
        focus_ = active->focusWidget();
        reactivate_ = true;
    } else {
        window_ = fallback;
    }
}

DialogOwner::~DialogOwner() {
    // A fallback owner was not active before: where the keyboard goes is the
    // window manager's choice then.
    if (!reactivate_ || !window_ || !window_->isVisible()) return;
    window_->activateWindow();
    if (focus_ && focus_->window() == window_ && focus_->isVisible()) focus_->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- File dialog columns ----

namespace {

// Widens `dialog` until `view` shows all its columns, its frame within the
// screen; never narrows it.
void widenForColumns(QFileDialog& dialog, const QTreeView& view) {
    const int lacking = view.header()->length() + view.verticalScrollBar()->sizeHint().width() +
                        2 * view.frameWidth() - view.width();
    const int widest =
        availableScreenWidth(dialog.parentWidget()) - (dialog.frameGeometry().width() - dialog.width());
    if (lacking > 0 && dialog.width() < widest)
        dialog.resize(std::min(dialog.width() + lacking, widest), dialog.height());
}

}  // namespace

void fitFileDialogColumns(QFileDialog& dialog) {
    // Qt's own dialog has a detail view; a native one has no widgets of ours to size.
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView* header = view->header();
    if (header->count() < 4) return;
    const QFontMetrics metrics(view->font());
    const int padding = metrics.horizontalAdvance(QStringLiteral("xxxx"));
    const auto widest = [&metrics](std::initializer_list<QString> texts) {
        int width = 0;
        for (const QString& text : texts) width = std::max(width, metrics.horizontalAdvance(text));
        return width;
    };
    // Sizes, types and dates as the dialog writes them, the widest of each
    // kind, so that the dialog opens wide enough for them; names get the width
    // of a short deck name until the folder's own are known.
    const QLocale locale = QLocale::system();
    const QMimeDatabase types;
    const QDateTime late(QDate(2028, 12, 28), QTime(23, 58, 58));
    const int samples[] = {
        metrics.horizontalAdvance(QStringLiteral("Multiplication Tables.KDS")) +
            view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view),
        widest({locale.formattedDataSize(1023), locale.formattedDataSize(1023 * 1024 - 1),
                locale.formattedDataSize(qint64(1023) * 1024 * 1024 - 1)}),
        widest({types.mimeTypeForName(QStringLiteral("text/plain")).comment(),
                types.mimeTypeForName(QStringLiteral("application/zip")).comment(),
                types.mimeTypeForName(QStringLiteral("application/octet-stream")).comment(),
                types.mimeTypeForName(QStringLiteral("inode/directory")).comment()}),
        widest({locale.toString(late, QLocale::ShortFormat)}),
    };
    for (int i = 0; i < 4; ++i)
        header->resizeSection(i, std::max(header->sectionSizeHint(i), samples[i] + padding));
    // Its splitter sizes the view only when the dialog is about to show.
    new BeforeFirstShow(&dialog, [&dialog, view] { widenForColumns(dialog, *view); });
    // Entries wider than the samples (a long file name, a long type) widen
    // their column once the folder is read, and the dialog with them.
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, view] {
            const QAbstractItemView* items = view;
            QHeaderView* columns = view->header();
            for (int i = 0; i < columns->count(); ++i)
                if (!columns->isSectionHidden(i))
                    columns->resizeSection(i, std::max(columns->sectionSize(i), items->sizeHintForColumn(i)));
            widenForColumns(dialog, *view);
        });
    }
}

// ---- PasswordDialog ----

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent),
      promptLabel_(new QLabel(this)),
      passwordField_(new QLineEdit(this)),
      okButton_(new QPushButton(tr("OK"), this)),
      cancelButton_(new QPushButton(tr("Cancel"), this)) {
    setObjectName("PasswordDialog");
    setModal(true);
    promptLabel_->setObjectName("promptLabel");
    promptLabel_->setTextFormat(Qt::PlainText);
    promptLabel_->setWordWrap(true);
    passwordField_->setObjectName("passwordField");
    passwordField_->setEchoMode(QLineEdit::Password);
    // Each typed character shows as "*", whatever the style's own mask is.
    passwordField_->setStyleSheet("lineedit-password-character: 42");
    okButton_->setObjectName("okButton");
    okButton_->setDefault(true);
    cancelButton_->setObjectName("cancelButton");
    connect(okButton_, &QPushButton::clicked, this, &PasswordDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &PasswordDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel_);
    layout->addWidget(passwordField_);
    layout->addLayout(buttons);
    resize(320, sizeHint().height());
}

void PasswordDialog::setLabelText(const QString& text) { promptLabel_->setText(text); }

void PasswordDialog::accept() {
    answer_ = passwordField_->text();
    QDialog::accept();
}

void PasswordDialog::showEvent(QShowEvent* event) {
    setFont(mainWindowFont(this, mainWindow_));
    passwordField_->clear();
    answer_.clear();
    QDialog::showEvent(event);
    passwordField_->setFocus();
}

// ---- PromotionDialog ----

PromotionDialog::PromotionDialog(QWidget* parent)
    : QDialog(parent),
      textLabel_(new QLabel(this)),
      buttonRow_(new QWidget(this)),
      okButton_(new QPushButton(tr("OK"), buttonRow_)) {
    setObjectName("PromotionDialog");
    setWindowTitle("Pair Promotion");
    setModal(true);
    textLabel_->setObjectName("textLabel");
    textLabel_->setTextFormat(Qt::PlainText);
    textLabel_->setAlignment(Qt::AlignCenter);
    textLabel_->setWordWrap(true);
    textLabel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    okButton_->setObjectName("okButton");
    // Default button for Enter; Escape rejects the dialog, which closes it too.
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &PromotionDialog::accept);

    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(okButton_);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textLabel_, 1);
    layout->addWidget(buttonRow_);

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &PromotionDialog::tick);
    setClosesItself(false);
}

void PromotionDialog::setText(const QString& text) { textLabel_->setText(text); }

void PromotionDialog::setClosesItself(bool closesItself) {
    closesItself_ = closesItself;
    buttonRow_->setVisible(!closesItself);
    // Let the layout drop the hidden row from its minimum before resizing.
    layout()->activate();
    resize(kWidth, closesItself ? kHeightClosingItself : kHeightWithButton);
}

void PromotionDialog::showEvent(QShowEvent* event) {
    setFont(mainWindowFont(this, mainWindow_));
    QDialog::showEvent(event);
    if (const QScreen* where = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(where->availableGeometry().center());
        move(frame.topLeft());
    }
    ticks_ = 0;
    if (closesItself_) timer_.start();
}

void PromotionDialog::hideEvent(QHideEvent* event) {
    timer_.stop();
    QDialog::hideEvent(event);
}

void PromotionDialog::tick() {
    if (++ticks_ < kTicksToClose) return;
    timer_.stop();
    accept();
}

// ---- QtUserInterface ----

QtUserInterface::QtUserInterface(QWidget* parent) : parent_(parent) {}

MessageResult QtUserInterface::messageBox(const std::string& caption, const std::string& text, MessageIcon icon,
                                          MessageButtons buttons) {
    return runMessageBox(parent_, fromDeckBytes(caption), fromDeckBytes(text), qtIcon(icon), buttons);
}

void QtUserInterface::showMessage(const std::string& text) {
    runMessageBox(parent_, QString::fromUtf8(kProgramTitle), fromDeckBytes(collapseDoubleAmpersands(text)),
                  QMessageBox::Information, MessageButtons::Ok);
}

bool QtUserInterface::confirm(const std::string& text) {
    return runMessageBox(parent_, QString::fromUtf8(kProgramTitle), fromDeckBytes(collapseDoubleAmpersands(text)),
                         QMessageBox::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

std::optional<std::string> QtUserInterface::inputBox(const std::string& caption, const std::string& prompt,
                                                     const std::string& initialText) {
    const DialogOwner owner(parent_);
    QInputDialog dialog(owner.window());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(fromDeckBytes(caption));
    dialog.setLabelText(fromDeckBytes(prompt));
    dialog.setTextValue(fromDeckBytes(initialText));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return toCore(dialog.textValue());
}

std::optional<std::string> QtUserInterface::passwordBox(const std::string& caption, const std::string& label) {
    const DialogOwner owner(parent_);
    PasswordDialog dialog(owner.window());
    dialog.setMainWindow(parent_);
    dialog.setWindowTitle(fromDeckBytes(caption));
    dialog.setLabelText(fromDeckBytes(label));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return toCore(dialog.answer());
}

void QtUserInterface::promotionMessage(const std::string& text, PromoMode mode) {
    if (mode == PromoMode::NotShown) return;
    const DialogOwner owner(parent_);
    PromotionDialog dialog(owner.window());
    dialog.setMainWindow(parent_);
    dialog.setText(fromDeckBytes(text));
    dialog.setClosesItself(mode == PromoMode::ClosesItself);
    dialog.exec();
}

std::optional<TestTaker> QtUserInterface::askTestTaker(const TestTaker& shown, const std::string& helpText) {
    const DialogOwner owner(parent_);
    TestTakerDialog dialog(owner.window());
    dialog.setMainWindow(parent_);
    dialog.setTaker(shown);
    // The help belongs to the dialog: it is the active window when Help is pressed.
    dialog.setHelp([this, helpText] { showMessage(helpText); });
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.taker();
}
