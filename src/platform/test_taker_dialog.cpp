/*
 * Builds the modal dialog that asks for a test taker's first name, last name and student ID. It
 * fills the fields from deck bytes through setTaker and reads them back as UTF-8 through taker. OK
 * accepts the dialog. Help runs whatever callback setHelp stored. Each time the dialog shows, it
 * takes its font from the main window or the parent's window and puts the focus in the first
 * field.
 */
#include "platform/test_taker_dialog.h"

#include "platform/text_encoding.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The object name lets callers find the field by name, and the accessible name labels it for
// assistive tools.
QLineEdit* field(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessibleName);
    return edit;
}

}  // namespace

TestTakerDialog::TestTakerDialog(QWidget* parent)
    : QDialog(parent),
      firstName_(field(this, "firstNameField", tr("First Name"))),
      lastName_(field(this, "lastNameField", tr("Last Name"))),
      studentId_(field(this, "studentIdField", tr("Student ID"))),
      okButton_(new QPushButton(tr("OK"), this)),
      helpButton_(new QPushButton(tr("Help"), this)) {
    setObjectName("TestTakerDialog");
    setWindowTitle("Please Enter Your Name And Student ID");
    setModal(true);
    okButton_->setObjectName("okButton");
    okButton_->setAccessibleName(tr("OK"));
    // With OK as the default button and Help not auto-default, Enter in any field accepts the
    // dialog.
    okButton_->setDefault(true);
    helpButton_->setObjectName("helpButton");
    helpButton_->setAccessibleName(tr("Help"));
    // Enter in a field presses OK, never Help.
    helpButton_->setAutoDefault(false);
    connect(okButton_, &QPushButton::clicked, this, &TestTakerDialog::accept);
    connect(helpButton_, &QPushButton::clicked, this, [this] {
        // An unset callback makes Help do nothing rather than call an empty function.
        if (showHelp_) showHelp_();
    });

    auto* form = new QFormLayout;
    const auto addRow = [this, form](const QString& text, QLineEdit* edit) {
        auto* label = new QLabel(text, this);
        // Ties the label to its field, so the pair acts as one labelled control.
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    addRow(tr("First Name"), firstName_);
    addRow(tr("Last Name"), lastName_);
    addRow(tr("Student ID"), studentId_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(helpButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Wide enough for the caption, which says what to enter, to show whole
    // beside the title bar's buttons (bold in most window managers).
    QFont bold = font();
    bold.setBold(true);
    // A title 280 pixels wide in bold gives 280 × 5/4 + 120 = 470, and resize then takes the
    // larger of that and 360.
    const int captionWidth = QFontMetrics(bold).horizontalAdvance(windowTitle()) * 5 / 4 + 120;
    resize(std::max(360, captionWidth), sizeHint().height());
}

void TestTakerDialog::setTaker(const TestTaker& taker) {
    // The one-argument overload decodes each field as UTF-8 when its bytes are valid UTF-8, else
    // as Windows-1252.
    firstName_->setText(fromDeckBytes(taker.firstName));
    lastName_->setText(fromDeckBytes(taker.lastName));
    studentId_->setText(fromDeckBytes(taker.studentId));
}

TestTaker TestTakerDialog::taker() const {
    // The values come back as UTF-8 whatever encoding setTaker decoded them from.
    return {firstName_->text().toStdString(), lastName_->text().toStdString(), studentId_->text().toStdString()};
}

// The font is applied before the base class shows the dialog, so the first layout already uses it.
void TestTakerDialog::showEvent(QShowEvent* event) {
    if (mainWindow_)
        setFont(mainWindow_->window()->font());
    else if (const QWidget* parent = parentWidget())
        setFont(parent->window()->font());
    QDialog::showEvent(event);
    firstName_->setFocus();
}
