// The Qt dialogs behind UserInterface, driven for real on the offscreen
// platform: a polling timer answers each modal dialog as soon as it shows.

#include "platform/qt_user_interface.h"
#include "platform/test_taker_dialog.h"
#include "platform/text_encoding.h"
#include "util/encoding.h"
#include "util/version.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

namespace {

// Runs `act` on the next modal dialog as soon as it is shown.
void onNextModal(std::function<void(QWidget*)> act) {
    // The timer has no parent and deleteLater frees it after its one hit. It fires from whatever
    // event loop is running, and while a dialog is up that is the dialog's own exec loop. So this
    // must be called before the blocking call that opens the dialog.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // A widget can be the active modal one before it is on screen. Waiting until it is visible
        // means `act` only runs on a shown dialog, and meanwhile the timer keeps polling every 10
        // ms.
        if (!modal || !modal->isVisible()) return;
        // Stopping before `act` runs matters when `act` itself calls onNextModal for a second
        // dialog: this timer must not fire again and catch that dialog too.
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
}

// Another dialog than the one expected: close it so the test goes on (and fails).
void closeUnexpected(QWidget* modal) { modal->close(); }

// Both conversions pass the length explicitly, so zero bytes and bytes above 0x7F survive; a
// C-string conversion would stop at the first zero byte.
QByteArray bytes(const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); }
std::string str(const QByteArray& b) { return std::string(b.constData(), std::size_t(b.size())); }

// What the test does to a message box.
enum class Press { Ok, Yes, No, Cancel, CloseWindow };

// Each press clicks the button of that role. button() gives null for a role the box lacks, so the
// data rows only pair a press with a button set that holds it. CloseWindow dismisses the box
// without any button, to see what the interface answers for a box closed from its title bar.
void answerMessageBox(QMessageBox* box, Press press) {
    switch (press) {
    case Press::Ok: box->button(QMessageBox::Ok)->click(); break;
    case Press::Yes: box->button(QMessageBox::Yes)->click(); break;
    case Press::No: box->button(QMessageBox::No)->click(); break;
    case Press::Cancel: box->button(QMessageBox::Cancel)->click(); break;
    case Press::CloseWindow: box->close(); break;
    }
}

// What a message box showed.
struct Shown {
    // A record left at its defaults, with empty caption and text, fails the caption and text
    // comparisons; that is how a dialog of the wrong kind shows up in a test.
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::TextFormat format = Qt::AutoText;
};

// Records the box before answering it, because the click ends the box's exec. `shown` is captured
// by reference, so it must outlive the dialog; callers keep it on their stack until the blocking
// call returns.
void answerAndRecord(Press press, Shown& shown) {
    onNextModal([press, &shown](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A dialog of any other kind is closed and nothing is recorded, so the comparisons that
        // follow fail.
        if (!box) return closeUnexpected(modal);
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->textFormat()};
        answerMessageBox(box, press);
    });
}

// Each way the core asks something, asked through `ui`.
enum class Ask { MessageBox, PlainMessage, Confirmation, Input, Password, Promotion };

// Each case makes one blocking call that opens one modal dialog. Return values are dropped because
// the callers only look at which window owns the dialog.
void ask(QtUserInterface& ui, Ask what) {
    switch (what) {
    case Ask::MessageBox:
        ui.messageBox("This Is The Last Hint", "It lies on the Seine.", MessageIcon::Information, MessageButtons::Ok);
        break;
    case Ask::PlainMessage: ui.showMessage("The Copy Pair Function Is Not Available In Kardomat"); break;
    case Ask::Confirmation: ui.confirm("Do You Wish To Continue?"); break;
    case Ask::Input: ui.inputBox("Pair Number", "Enter Number Of Pair To Go To", ""); break;
    case Ask::Password: ui.passwordBox("File Password", "Please Enter The Password For This File"); break;
    case Ask::Promotion:
        ui.promotionMessage("Congratulations!! This Question Has Been Promoted To The Short Term Learned Category",
                            PromoMode::WaitForOk);
        break;
    }
}

// A top-level window with two fields, the second of them focused.
struct StudyLikeWindow : QWidget {
    // Both fields are children of this window and are placed by the layout built in the
    // constructor; `answer` is the one the tests give focus.
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* answer = new QLineEdit(this);
    StudyLikeWindow() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(answer);
    }
};

}  // namespace

// QtTest runs each private slot as one test, in declaration order; a slot named X_data fills the
// rows, and slot X then runs once per row.
class QtUserInterfaceTest : public QObject {
    Q_OBJECT
private slots:
    void dialogsBelongToTheActiveWindowAndGiveItBack_data();
    void dialogsBelongToTheActiveWindowAndGiveItBack();
    void withoutAnActiveWindowDialogsBelongToTheMainWindow();
    void messageBoxesAreWideEnoughForTheirCaption_data();
    void messageBoxesAreWideEnoughForTheirCaption();
    void messageBoxShowsCaptionIconButtonsAndAnswers_data();
    void messageBoxShowsCaptionIconButtonsAndAnswers();
    void plainMessageHasProgramTitleAndCollapsedAmpersands();
    void confirmAnswersYesOnlyForYes_data();
    void confirmAnswersYesOnlyForYes();
    void inputBoxReturnsTypedTextOrNothing();
    void passwordBoxIsMaskedAndReturnsPasswordOrNothing();
    void passwordDialogClearsFieldOnEachShow();
    void testTakerDialogShowsValuesHelpsAndReturnsWhatWasTyped();
    void promotionWaitingForOk();
    void promotionClosesItselfAfterAboutThreeSeconds();
    void promotionNotShownShowsNothing();
    void deckBytesDecode_data();
    void deckBytesDecode();
    void deckBytesEncode_data();
    void deckBytesEncode();
    void everyWindows1252ByteRoundTrips();
};

// One row per kind of question, so the ownership test covers every dialog the core can open
// through the interface.
void QtUserInterfaceTest::dialogsBelongToTheActiveWindowAndGiveItBack_data() {
    QTest::addColumn<Ask>("what");
    QTest::newRow("message box") << Ask::MessageBox;
    QTest::newRow("plain message") << Ask::PlainMessage;
    QTest::newRow("confirmation") << Ask::Confirmation;
    QTest::newRow("input box") << Ask::Input;
    QTest::newRow("password") << Ask::Password;
    QTest::newRow("promotion") << Ask::Promotion;
}

// The main window is the interface's parent; a study window is active when the
// core asks. The dialog is the study window's, and afterwards the study window
// is active again with the keyboard in the field that had it.
void QtUserInterfaceTest::dialogsBelongToTheActiveWindowAndGiveItBack() {
    QFETCH(Ask, what);
    QWidget mainWindow;
    mainWindow.show();
    // qWaitForWindowExposed waits until the window is mapped, so the activation below acts on a
    // real window.
    QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
    StudyLikeWindow studyWindow;
    studyWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&studyWindow));
    // Activating the study window and focusing its second field sets up the state the dialog must
    // hand back. Checking the focus first proves that the setup itself worked.
    studyWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&studyWindow));
    studyWindow.answer->setFocus();
    QCOMPARE(QApplication::focusWidget(), studyWindow.answer);

    // The interface's parent is the main window, yet the dialog must take the active study window
    // as its parent.
    QtUserInterface ui(&mainWindow);
    QWidget* owner = nullptr;
    onNextModal([&owner](QWidget* modal) {
        owner = modal->parentWidget();
        modal->close();
    });
    // ask blocks until the answerer has closed the dialog; by then `owner` holds the dialog's
    // parent.
    ask(ui, what);

    QCOMPARE(owner, &studyWindow);
    // Activation and focus come back through events after the dialog closes, so QTRY_COMPARE
    // retries until they arrive or it times out.
    QTRY_COMPARE(QApplication::activeWindow(), &studyWindow);
    QTRY_COMPARE(QApplication::focusWidget(), studyWindow.answer);
}

void QtUserInterfaceTest::withoutAnActiveWindowDialogsBelongToTheMainWindow() {
    QWidget mainWindow;  // not shown, as before the program's first window opens
    // Precondition: with no window shown nothing is active, so the interface has to fall back to
    // its parent.
    QVERIFY(!QApplication::activeWindow());
    QtUserInterface ui(&mainWindow);
    QWidget* owner = nullptr;
    onNextModal([&owner](QWidget* modal) {
        owner = modal->parentWidget();
        modal->close();
    });
    ui.confirm("Do You Wish To Continue?");
    QCOMPARE(owner, &mainWindow);
}

// Rows: a caption wider than a short text, a long caption, a caption of 400 W characters that no
// screen fits, and a text of 60 repeats of 13 characters (780 in all) that must wrap.
void QtUserInterfaceTest::messageBoxesAreWideEnoughForTheirCaption_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("caption longer than the text") << QStringLiteral("This Is The Last Hint")
                                                  << QStringLiteral("Seine.");
    QTest::newRow("long caption") << QStringLiteral("Kardomat Has Found More Than Three Hints In Question 12")
                                  << QStringLiteral("Please Limit The Hints To Three.");
    QTest::newRow("caption wider than the screen") << QString(400, QLatin1Char('W')) << QStringLiteral("OK?");
    QTest::newRow("long text") << QStringLiteral("Note")
                               << QStringLiteral("A long text. ").repeated(60);
}

// The title bar shows the whole caption: the box is as wide as the caption in
// the bold title font plus room for the window icon and three buttons, but
// never wider than the screen; a long text wraps inside it.
void QtUserInterfaceTest::messageBoxesAreWideEnoughForTheirCaption() {
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QtUserInterface ui;
    int width = 0, screenWidth = 0;
    bool wraps = false;
    // Width, screen width and the wrap flag are read while the box is open. The label whose text
    // equals the message decides `wraps`, which stays false if no label matches.
    onNextModal([&](QWidget* modal) {
        width = modal->width();
        screenWidth = modal->screen()->availableGeometry().width();
        const auto labels = modal->findChildren<QLabel*>();
        for (const QLabel* label : labels)
            if (label->text() == text) wraps = label->wordWrap();
        modal->close();
    });
    // toStdString hands the caption and text over as UTF-8.
    ui.messageBox(caption.toStdString(), text.toStdString(), MessageIcon::Information, MessageButtons::Ok);

    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    const QFontMetrics title(titleFont);
    // Four line heights of the bold title font leave room for the window icon and three title-bar
    // buttons. For example, a caption 200 px wide with 16 px lines wants 264 px.
    const int wanted = title.horizontalAdvance(caption) + 4 * title.height();
    // The screen caps the wanted width. For the 400-W caption `wanted` exceeds the screen, so the
    // box need only reach the screen width, and the next check keeps it from going past it.
    QVERIFY2(width >= std::min(wanted, screenWidth), qPrintable(QStringLiteral("%1 < %2").arg(width).arg(wanted)));
    QVERIFY(width <= screenWidth);
    // Wrapping is required only when the text, in the normal font, is wider than the box; for
    // short texts the flag is not checked.
    if (QFontMetrics(QApplication::font()).horizontalAdvance(text) > width) QVERIFY(wraps);
}

// A box closed from its title bar answers OK for an OK box, No for Yes/No and Cancel for
// Yes/No/Cancel. MessageIcon::Error maps to QMessageBox::Critical and None maps to NoIcon.
void QtUserInterfaceTest::messageBoxShowsCaptionIconButtonsAndAnswers_data() {
    QTest::addColumn<MessageIcon>("icon");
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<Press>("press");
    QTest::addColumn<QMessageBox::Icon>("qtIcon");
    QTest::addColumn<QMessageBox::StandardButtons>("qtButtons");
    QTest::addColumn<MessageResult>("result");

    // QMessageBox::Ok alone is a single enum value; it is wrapped in the flags type so it matches
    // the column's type.
    const auto ok = QMessageBox::StandardButtons(QMessageBox::Ok);
    const auto yesNo = QMessageBox::Yes | QMessageBox::No;
    const auto yesNoCancel = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    QTest::newRow("information, OK") << MessageIcon::Information << MessageButtons::Ok << Press::Ok
                                     << QMessageBox::Information << ok << MessageResult::Ok;
    QTest::newRow("warning, OK box closed") << MessageIcon::Warning << MessageButtons::Ok << Press::CloseWindow
                                            << QMessageBox::Warning << ok << MessageResult::Ok;
    QTest::newRow("error") << MessageIcon::Error << MessageButtons::Ok << Press::Ok << QMessageBox::Critical << ok
                           << MessageResult::Ok;
    QTest::newRow("question, Yes") << MessageIcon::Question << MessageButtons::YesNo << Press::Yes
                                   << QMessageBox::Question << yesNo << MessageResult::Yes;
    QTest::newRow("Yes/No, No") << MessageIcon::Information << MessageButtons::YesNo << Press::No
                                << QMessageBox::Information << yesNo << MessageResult::No;
    QTest::newRow("Yes/No closed is No") << MessageIcon::Information << MessageButtons::YesNo << Press::CloseWindow
                                         << QMessageBox::Information << yesNo << MessageResult::No;
    QTest::newRow("Yes/No/Cancel, No") << MessageIcon::Warning << MessageButtons::YesNoCancel << Press::No
                                       << QMessageBox::Warning << yesNoCancel << MessageResult::No;
    QTest::newRow("Yes/No/Cancel, Cancel") << MessageIcon::None << MessageButtons::YesNoCancel << Press::Cancel
                                           << QMessageBox::NoIcon << yesNoCancel << MessageResult::Cancel;
    QTest::newRow("Yes/No/Cancel closed is Cancel") << MessageIcon::Question << MessageButtons::YesNoCancel
                                                    << Press::CloseWindow << QMessageBox::Question << yesNoCancel
                                                    << MessageResult::Cancel;
}

void QtUserInterfaceTest::messageBoxShowsCaptionIconButtonsAndAnswers() {
    QFETCH(MessageIcon, icon);
    QFETCH(MessageButtons, buttons);
    QFETCH(Press, press);
    QFETCH(QMessageBox::Icon, qtIcon);
    QFETCH(QMessageBox::StandardButtons, qtButtons);
    QFETCH(MessageResult, result);

    QtUserInterface ui;
    Shown shown;
    // The answerer is armed before the blocking messageBox call, which returns only once the timer
    // has clicked or closed the box.
    answerAndRecord(press, shown);
    // A box with its own caption shows "&&" as written; "<b>" is text, not markup.
    const MessageResult answer =
        ui.messageBox("Q&A Read-Only Warning", "Q&&A <b>Caf\xE9</b> Is A Read-Only File.", icon, buttons);

    // The caller's caption keeps its single '&', and the text keeps '&&' as written. The lone byte
    // 0xE9 is not valid UTF-8 and shows as é. Plain-text format makes '<b>' show literally.
    QCOMPARE(shown.caption, QString("Q&A Read-Only Warning"));
    QCOMPARE(shown.text, QString::fromUtf8("Q&&A <b>Café</b> Is A Read-Only File."));
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.icon, qtIcon);
    QCOMPARE(shown.buttons, qtButtons);
    QCOMPARE(answer, result);
}

void QtUserInterfaceTest::plainMessageHasProgramTitleAndCollapsedAmpersands() {
    QtUserInterface ui;
    Shown shown;
    answerAndRecord(Press::Ok, shown);
    // showMessage, unlike messageBox, collapses each '&&' to '&' while a lone '&' stays as it is.
    // '<The>' must survive as text because the format is plain, and the byte 0xFC shows as ü.
    ui.showMessage("Cannot Load This File. Q&&A Pair 3 Exceeds <The> Limit & More && M\xFC"
                   "ller.");

    // The caption is the program's own title; showMessage takes no caption from the caller.
    QCOMPARE(shown.caption, QString("Kardomat v9.1"));
    QCOMPARE(shown.text, QString::fromUtf8("Cannot Load This File. Q&A Pair 3 Exceeds <The> Limit & More & Müller."));
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(shown.icon, QMessageBox::Information);
    QCOMPARE(shown.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

// Only Yes gives true; No and a box closed from its title bar both give false.
void QtUserInterfaceTest::confirmAnswersYesOnlyForYes_data() {
    QTest::addColumn<Press>("press");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << Press::Yes << true;
    QTest::newRow("No") << Press::No << false;
    QTest::newRow("closed") << Press::CloseWindow << false;
}

void QtUserInterfaceTest::confirmAnswersYesOnlyForYes() {
    QFETCH(Press, press);
    QFETCH(bool, yes);
    QtUserInterface ui;
    Shown shown;
    answerAndRecord(press, shown);
    // The '&&' here collapses as in showMessage, as the text comparison below shows.
    const bool answer = ui.confirm("Cannot Load This File. Q&&A Pair 12 Exceeds The Limit.");

    QCOMPARE(answer, yes);
    QCOMPARE(shown.caption, QString(kProgramTitle));
    QCOMPARE(shown.text, QString("Cannot Load This File. Q&A Pair 12 Exceeds The Limit."));
    QCOMPARE(shown.icon, QMessageBox::Question);
    QCOMPARE(shown.buttons, QMessageBox::Yes | QMessageBox::No);
}

void QtUserInterfaceTest::inputBoxReturnsTypedTextOrNothing() {
    QtUserInterface ui;
    QString caption, prompt, initial;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        caption = dialog->windowTitle();
        prompt = dialog->labelText();
        initial = dialog->textValue();
        // selectAll makes the typed keys replace the initial 'Mü' rather than add to it.
        auto* field = dialog->findChild<QLineEdit*>();
        field->selectAll();
        QTest::keyClicks(field, "ab1");
        // The ü is sent as one key event that carries its text explicitly, which adds a non-ASCII
        // character to the answer.
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Udiaeresis, QString::fromUtf8("ü"), Qt::NoModifier);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<std::string> typed =
        ui.inputBox("Student ID", "Please Enter Your 4-Character Student ID", "M\xFC");
    QCOMPARE(caption, QString("Student ID"));
    QCOMPARE(prompt, QString("Please Enter Your 4-Character Student ID"));
    QCOMPARE(initial, QString::fromUtf8("Mü"));
    QVERIFY(typed);
    QCOMPARE(*typed, std::string("ab1\xC3\xBC"));  // answers come back as UTF-8

    // Cancel gives no value even though text was typed into the field.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        QTest::keyClicks(dialog->findChild<QLineEdit*>(), "ABCD");
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    QVERIFY(!ui.inputBox("Student ID", "Please Enter Your 4-Character Student ID", ""));
}

void QtUserInterfaceTest::passwordBoxIsMaskedAndReturnsPasswordOrNothing() {
    QWidget mainWindow;
    QFont font = mainWindow.font();
    // A distinctive point size on the main window shows whether the password dialog takes its font
    // from the interface's parent.
    font.setPointSize(17);
    mainWindow.setFont(font);
    QtUserInterface ui(&mainWindow);

    QString caption, label;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    int maskCharacter = 0;
    bool focusInField = false;
    int pointSize = 0;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<PasswordDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        caption = dialog->windowTitle();
        label = dialog->promptLabel()->text();
        QLineEdit* field = dialog->passwordField();
        echo = field->echoMode();
        // The mask character comes from the field's style hint, which is what the style draws in
        // Password mode; the test requires '*'.
        QStyleOptionFrame option;
        option.initFrom(field);
        maskCharacter = field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, &option, field);
        focusInField = dialog->focusWidget() == field;
        pointSize = dialog->font().pointSize();
        // A lone '&' in the password comes back unchanged, because no ampersand collapsing applies
        // to answers.
        QTest::keyClicks(field, "s3cr&t");
        dialog->okButton()->click();
    });
    const std::optional<std::string> password =
        ui.passwordBox("File Password", "Please Enter The Password For This File");
    QCOMPARE(caption, QString("File Password"));
    QCOMPARE(label, QString("Please Enter The Password For This File"));
    QCOMPARE(echo, QLineEdit::Password);
    QCOMPARE(maskCharacter, int('*'));
    QVERIFY(focusInField);
    QCOMPARE(pointSize, 17);
    QVERIFY(password);
    QCOMPARE(*password, std::string("s3cr&t"));

    // Cancel after typing returns no value.
    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<PasswordDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        QTest::keyClicks(dialog->passwordField(), "guess");
        dialog->cancelButton()->click();
    });
    QVERIFY(!ui.passwordBox("File Password", "Please Enter The Password For This File"));
}

void QtUserInterfaceTest::testTakerDialogShowsValuesHelpsAndReturnsWhatWasTyped() {
    QWidget mainWindow;
    QFont font = mainWindow.font();
    // 15 pt, like the 17 pt above, shows whether the dialog takes on the main window's font.
    font.setPointSize(15);
    mainWindow.setFont(font);
    QtUserInterface ui(&mainWindow);

    QString caption, shownFirst, shownLast, shownId, helpCaption, helpText;
    QStringList accessibleNames;
    int pointSize = 0;
    bool stillOpenAfterHelp = false;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<TestTakerDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        caption = dialog->windowTitle();
        shownFirst = dialog->firstNameField()->text();
        shownLast = dialog->lastNameField()->text();
        shownId = dialog->studentIdField()->text();
        pointSize = dialog->font().pointSize();
        // Accessible names are collected in the order compared below: the three fields, then OK
        // and Help.
        for (QWidget* control : std::initializer_list<QWidget*>{dialog->firstNameField(), dialog->lastNameField(),
                                                                dialog->studentIdField(), dialog->okButton(),
                                                                dialog->helpButton()})
            accessibleNames << control->accessibleName();
        // Help shows its message over the dialog, which stays open.
        onNextModal([&, dialog](QWidget* help) {
            auto* box = qobject_cast<QMessageBox*>(help);
            if (!box) return closeUnexpected(help);
            helpCaption = box->windowTitle();
            helpText = box->text();
            box->button(QMessageBox::Ok)->click();
            // The help box's exec has not yet returned when its OK is clicked. A zero-delay single
            // shot runs once control is back in the test-taker dialog's loop, so the check sees
            // whether Help left that dialog open. Using `dialog` as the context drops the call if
            // the dialog is destroyed first.
            QTimer::singleShot(0, dialog, [&, dialog] {
                stillOpenAfterHelp = dialog->isVisible();
                dialog->studentIdField()->setText("ABC12026");
                dialog->okButton()->click();
            });
        });
        // Clicking Help opens the help box as a second modal. The outer timer has already stopped,
        // so only the inner one answers it.
        dialog->helpButton()->click();
    });
    const std::optional<TestTaker> taker =
        ui.askTestTaker({"Ann", "Lee", "AL"}, "Enter your names.");
    QCOMPARE(caption, QString("Please Enter Your Name And Student ID"));
    QCOMPARE(shownFirst, QString("Ann"));
    QCOMPARE(shownLast, QString("Lee"));
    QCOMPARE(shownId, QString("AL"));
    QCOMPARE(pointSize, 15);
    QCOMPARE(accessibleNames, (QStringList{"First Name", "Last Name", "Student ID", "OK", "Help"}));
    QCOMPARE(helpCaption, QString::fromUtf8(kProgramTitle));
    QCOMPARE(helpText, QString("Enter your names."));
    QVERIFY(stillOpenAfterHelp);
    QVERIFY(taker);
    // The first and last names come back as shown, and the ID comes back as typed over 'AL'.
    QCOMPARE(*taker, (TestTaker{"Ann", "Lee", "ABC12026"}));

    onNextModal([](QWidget* modal) {
        auto* dialog = qobject_cast<TestTakerDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        dialog->close();
    });
    // Closing the dialog without OK gives no value, here with an empty TestTaker.
    QVERIFY(!ui.askTestTaker({}, "help"));
}

void QtUserInterfaceTest::passwordDialogClearsFieldOnEachShow() {
    // One PasswordDialog is run twice to show that each show starts empty, even after an accepted
    // answer.
    PasswordDialog dialog;
    onNextModal([&dialog](QWidget*) {
        QTest::keyClicks(dialog.passwordField(), "first");
        dialog.okButton()->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(dialog.answer(), QString("first"));

    // The initial values differ from empty, so the comparisons fail if the second answerer never
    // ran.
    QString fieldAtShow = "not read";
    QString answerAtShow = "not read";
    onNextModal([&](QWidget*) {
        fieldAtShow = dialog.passwordField()->text();
        answerAtShow = dialog.answer();
        QTest::keyClicks(dialog.passwordField(), "second");
        dialog.cancelButton()->click();
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // At the second show both the field and the stored answer are empty, though the first exec
    // accepted 'first'.
    QCOMPARE(fieldAtShow, QString());
    QCOMPARE(answerAtShow, QString());
    QCOMPARE(dialog.answer(), QString());  // Cancel stores no answer
}

void QtUserInterfaceTest::promotionWaitingForOk() {
    QWidget mainWindow;
    QFont font = mainWindow.font();
    font.setPointSize(15);
    mainWindow.setFont(font);
    QtUserInterface ui(&mainWindow);
    const std::string text = "Congratulations!! This Question Has Been Promoted To The Short Term Learned Category";

    QString caption, shownText;
    Qt::Alignment alignment;
    bool wrapped = false, framed = false, okShown = false, okDefault = false, centred = false;
    int pointSize = 0;
    onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<PromotionDialog*>(modal);
        if (!dialog) return closeUnexpected(modal);
        caption = dialog->windowTitle();
        QLabel* label = dialog->textLabel();
        shownText = label->text();
        alignment = label->alignment();
        wrapped = label->wordWrap();
        framed = label->frameShape() != QFrame::NoFrame;
        // OK is on screen and is the default button, so Return answers it.
        okShown = dialog->okButton()->isVisible();
        okDefault = dialog->okButton()->isDefault();
        pointSize = dialog->font().pointSize();
        const QPoint screenCentre = dialog->screen()->availableGeometry().center();
        // Centred means the frame's centre lies within 2 px, counting x and y offsets together, of
        // the centre of the screen's available area.
        centred = (dialog->frameGeometry().center() - screenCentre).manhattanLength() <= 2;
        dialog->okButton()->click();
    });
    // With WaitForOk the call blocks until the OK click above.
    ui.promotionMessage(text, PromoMode::WaitForOk);
    QCOMPARE(caption, QString("Pair Promotion"));
    QCOMPARE(shownText, QString::fromStdString(text));
    QCOMPARE(alignment, Qt::AlignCenter);
    QVERIFY(wrapped);
    QVERIFY(framed);
    QVERIFY(okShown);
    QVERIFY(okDefault);
    QCOMPARE(pointSize, 15);
    QVERIFY(centred);

    // OK is also the cancel button: Escape closes the dialog.
    bool answered = false;
    onNextModal([&answered](QWidget* modal) {
        // `answered` is true only if the modal caught was a PromotionDialog; a dialog of any other
        // kind would still get the Escape.
        answered = qobject_cast<PromotionDialog*>(modal) != nullptr;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    ui.promotionMessage("Sorry - This Question Will Be Demoted Back To Unlearned Status", PromoMode::WaitForOk);
    QVERIFY(answered);
}

void QtUserInterfaceTest::promotionClosesItselfAfterAboutThreeSeconds() {
    // `waiting` is never shown. It only gives the height of a dialog that has its OK button, for
    // comparison.
    PromotionDialog waiting;
    waiting.setClosesItself(false);
    PromotionDialog dialog;
    dialog.setText("Congratulations!! This Question Has Been Promoted To The Long Term Learned Category");
    dialog.setClosesItself(true);

    QElapsedTimer clock;
    clock.start();
    // open() shows the dialog and returns at once, so the test can watch it close on its own.
    dialog.open();
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.okButton()->isVisible());
    // Without the OK button the self-closing dialog is shorter than the waiting one.
    QVERIFY(dialog.height() < waiting.height());
    // Waits up to 6 s for the dialog to hide itself. An elapsed time of at least 2.5 s then rules
    // out closing at once.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 6000);
    QVERIFY2(clock.elapsed() >= 2500, qPrintable(QString::number(clock.elapsed())));
    // Closing on its own ends the dialog as Accepted, as an OK click would.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void QtUserInterfaceTest::promotionNotShownShowsNothing() {
    QtUserInterface ui;
    QElapsedTimer clock;
    clock.start();
    ui.promotionMessage("Congratulations!! This Question Has Been Promoted To The Short Term Learned Category",
                        PromoMode::NotShown);
    // NotShown must return at once, in under 500 ms, and leave no PromotionDialog among the
    // top-level windows.
    QVERIFY(clock.elapsed() < 500);
    for (QWidget* window : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<PromotionDialog*>(window));
}

void QtUserInterfaceTest::deckBytesDecode_data() {
    QTest::addColumn<QByteArray>("deckBytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ASCII") << QByteArray("Q&A 1") << QString("Q&A 1");
    // Valid UTF-8 decodes as UTF-8: é from a two-byte sequence and € from a three-byte one.
    QTest::newRow("UTF-8") << QByteArray("Caf\xC3\xA9 \xE2\x82\xAC") << QString::fromUtf8("Café €");
    // 0xE9 alone is not valid UTF-8, so the bytes read as Windows-1252, where 0x80 is € and 0x96
    // is the en dash.
    QTest::newRow("Windows-1252") << QByteArray("Caf\xE9 \x80 \x96") << QString::fromUtf8("Café € –");
    // One invalid byte makes the whole text Windows-1252.
    QTest::newRow("mixed is 1252") << QByteArray("\xC3\xA9\xE9") << QString::fromUtf8("Ã©é");
    // 0x81 has no Windows-1252 character and maps to U+0081, so it still round-trips.
    QTest::newRow("undefined 1252 byte") << QByteArray("\x81") << QString(QChar(0x81));
}

void QtUserInterfaceTest::deckBytesDecode() {
    QFETCH(QByteArray, deckBytes);
    QFETCH(QString, shown);
    QCOMPARE(fromDeckBytes(str(deckBytes)), shown);
    // Shown text typed back into its deck gives the same bytes.
    const DeckBytes back = toDeckBytes(shown, isValidUtf8(str(deckBytes)));
    // Re-encoding in the deck's own encoding, chosen by isValidUtf8 on the source bytes, must give
    // the same bytes and must never ask for a UTF-8 deck.
    QCOMPARE(bytes(back.bytes), deckBytes);
    QVERIFY(!back.needsUtf8Deck);
}

void QtUserInterfaceTest::deckBytesEncode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("utf8Deck");
    QTest::addColumn<QByteArray>("deckBytes");
    QTest::addColumn<bool>("needsUtf8Deck");
    // In a Windows-1252 deck, ü, the curly quotes and € all have code-page bytes, so no UTF-8 is
    // needed.
    QTest::newRow("1252 deck, 1252 letters") << QString::fromUtf8("Müller “€”") << false
                                             << QByteArray("M\xFCller \x93\x80\x94") << false;
    // In a UTF-8 deck the text is stored as UTF-8 and no switch is reported.
    QTest::newRow("UTF-8 deck") << QString::fromUtf8("Müller €") << true << QByteArray("M\xC3\xBCller \xE2\x82\xAC")
                                << false;
    // The code page has no Greek: the whole text becomes UTF-8 and the deck must follow.
    QTest::newRow("1252 deck, Greek") << QString::fromUtf8("é Ω") << false << QByteArray("\xC3\xA9 \xCE\xA9")
                                      << true;
    // U+0080 is a control character, not the euro sign of byte 0x80.
    QTest::newRow("1252 deck, C1 control") << QString(QChar(0x80)) << false << QByteArray("\xC2\x80") << true;
    // A character outside the Basic Multilingual Plane is two UTF-16 units but one 4-byte UTF-8
    // sequence; the code page has no byte for it, so the deck must switch.
    QTest::newRow("1252 deck, outside the BMP") << QString::fromUtf8("a😀") << false
                                                << QByteArray("a\xF0\x9F\x98\x80") << true;
}

void QtUserInterfaceTest::deckBytesEncode() {
    QFETCH(QString, text);
    QFETCH(bool, utf8Deck);
    QFETCH(QByteArray, deckBytes);
    QFETCH(bool, needsUtf8Deck);
    const DeckBytes encoded = toDeckBytes(text, utf8Deck);
    QCOMPARE(bytes(encoded.bytes), deckBytes);
    // needsUtf8Deck reports whether a Windows-1252 deck would have to become UTF-8 to hold the
    // text.
    QCOMPARE(encoded.needsUtf8Deck, needsUtf8Deck);
    // Whatever was stored shows as it was typed.
    QCOMPARE(fromDeckBytes(encoded.bytes, utf8Deck || needsUtf8Deck), text);
}

void QtUserInterfaceTest::everyWindows1252ByteRoundTrips() {
    std::string all;
    // All 256 byte values in order, zero included. The string is not valid UTF-8 (0x80 alone, for
    // one), so it decodes as Windows-1252.
    for (int b = 0; b < 256; ++b) all += char(b);
    const QString shown = fromDeckBytes(all);
    // There is one character per byte: no byte is dropped or merged, not even the undefined ones.
    QCOMPARE(shown.size(), qsizetype(256));
    const DeckBytes back = toDeckBytes(shown, false);
    QVERIFY(!back.needsUtf8Deck);
    // Re-encoding for a Windows-1252 deck gives back every byte and needs no UTF-8 deck.
    QVERIFY(back.bytes == all);

    // A Windows-1252 deck whose text happens to be valid UTF-8 still shows as 1252.
    QCOMPARE(fromDeckBytes("\xC3\xA9", false), QString::fromUtf8("Ã©"));
    // Passing false forces Windows-1252 both ways, so bytes that happen to form valid UTF-8 are
    // kept as they are in such a deck.
    QCOMPARE(toDeckBytes(fromDeckBytes("\xC3\xA9", false), false).bytes, std::string("\xC3\xA9"));
}

QTEST_MAIN(QtUserInterfaceTest)
#include "qt_user_interface_test.moc"
