#include "platform/qt_user_interface.h"

#include "platform/text_encoding.h"
#include "util/text.h"
#include "util/version.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The main window's font: that of the parent's window, else the application's.
QFont mainWindowFont(const QWidget* dialog) {
    if (const QWidget* parent = dialog->parentWidget()) return parent->window()->font();
    return QApplication::font();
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
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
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
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    default: return closed;
    }
}

}  // namespace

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
    setFont(mainWindowFont(this));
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
    setFont(mainWindowFont(this));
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
                  QMessageBox::NoIcon, MessageButtons::Ok);
}

bool QtUserInterface::confirm(const std::string& text) {
    return runMessageBox(parent_, QString::fromUtf8(kProgramTitle), fromDeckBytes(collapseDoubleAmpersands(text)),
                         QMessageBox::Question, MessageButtons::YesNo) == MessageResult::Yes;
}

std::optional<std::string> QtUserInterface::inputBox(const std::string& caption, const std::string& prompt,
                                                     const std::string& initialText) {
    QInputDialog dialog(parent_);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(fromDeckBytes(caption));
    dialog.setLabelText(fromDeckBytes(prompt));
    dialog.setTextValue(fromDeckBytes(initialText));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return toCore(dialog.textValue());
}

std::optional<std::string> QtUserInterface::passwordBox(const std::string& caption, const std::string& label) {
    PasswordDialog dialog(parent_);
    dialog.setWindowTitle(fromDeckBytes(caption));
    dialog.setLabelText(fromDeckBytes(label));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return toCore(dialog.answer());
}

void QtUserInterface::promotionMessage(const std::string& text, PromoMode mode) {
    if (mode == PromoMode::NotShown) return;
    PromotionDialog dialog(parent_);
    dialog.setText(fromDeckBytes(text));
    dialog.setClosesItself(mode == PromoMode::ClosesItself);
    dialog.exec();
}
