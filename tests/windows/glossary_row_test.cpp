// The glossary buttons on their own: faces by mode and side, a press that
// fills the clipboard and types into the answer box, the set selector, and
// buttons that never take the focus.
#include "util/app_profile.h"
#include "windows/glossary_row.h"

#include "support/temp_dir.h"

#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Set 1: two question strings and four answer strings (multi-byte first
// characters, one character, an ampersand); set 3 one of each; set 2 has no
// keys at all.
const char kSettings[] =
    "[Kardomat]\r\n"
    "G1QString1=qone\r\n"
    "G2QString1=\xC3\xA0 la\r\n"
    "G1AString1=\xC3\xB1o\xC3\xB1o\r\n"
    "G2AString1=x\r\n"
    "G3AString1=\xE2\x82\xAC uro\r\n"
    "G4AString1=R&D\r\n"
    "G1AString3=third\r\n"
    "G1QString3=tercero\r\n";

// A window with two answer boxes, another control and a glossary row of
// `kind` over a settings file with the strings above.
struct Host {
    TempDir dir;
    AppProfile file;
    QWidget window;
    QLineEdit* first;
    QLineEdit* second;
    QPushButton* other;
    GlossaryRow* row;

    explicit Host(GlossaryRowKind kind) : file(dir.write("kardomat.ini", kSettings)) {
        auto* column = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        second = new QLineEdit(&window);
        other = new QPushButton(QStringLiteral("Other"), &window);
        row = new GlossaryRow(kind, file, QStringLiteral("glossary"), &window);
        row->setAnswerBoxes({first, second});
        for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(second), static_cast<QWidget*>(other),
                           static_cast<QWidget*>(row)})
            column->addWidget(w);
    }
    bool showActive() {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
    QStringList faces() const {
        QStringList shown;
        for (int k = 1; k <= 10; ++k) shown << row->button(k)->text();
        return shown;
    }
};

QStringList numbers() {
    QStringList n;
    for (int k = 1; k <= 10; ++k) n << QString::number(k);
    return n;
}

// `known` faces, then empty ones up to ten.
QStringList faces(QStringList known) {
    while (known.size() < 10) known << QString();
    return known;
}

}  // namespace

class GlossaryRowTest : public QObject {
    Q_OBJECT
private slots:
    void facesFollowTheModeAndTheSide_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<GlossarySide>("side");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("numbers") << 0 << GlossarySide::Answer << numbers();
        QTest::addRow("any other mode is numbers") << 5 << GlossarySide::Question << numbers();
        QTest::addRow("first character, answer side")
            << 1 << GlossarySide::Answer
            << faces({QStringLiteral("ñ"), QStringLiteral("x"), QStringLiteral("€"), QStringLiteral("R")});
        QTest::addRow("first two characters, answer side")
            << 2 << GlossarySide::Answer
            << faces({QStringLiteral("ño"), QStringLiteral("x"), QStringLiteral("€ "), QStringLiteral("R&&")});
        QTest::addRow("first two characters, question side")
            << 2 << GlossarySide::Question << faces({QStringLiteral("qo"), QStringLiteral("à ")});
    }
    void facesFollowTheModeAndTheSide() {
        QFETCH(int, mode);
        QFETCH(GlossarySide, side);
        QFETCH(QStringList, expected);
        Host host(GlossaryRowKind::Single);
        QFont serif(QStringLiteral("DejaVu Serif"));
        serif.setBold(true);
        host.row->setUp(1, mode, side, serif);
        QCOMPARE(host.faces(), expected);
        // Faces from the strings take the side's font; numbers the plain one.
        host.row->button(1)->ensurePolished();
        const QFont shown = host.row->button(1)->font();
        const bool text = mode == 1 || mode == 2;
        QCOMPARE(shown.family() == serif.family(), text);
        QCOMPARE(shown.bold(), text);
    }

    void aPressTypesIntoTheFocusedBoxAndFillsTheClipboard() {
        Host host(GlossaryRowKind::Several);
        host.row->setUp(1, 1, GlossarySide::Answer, QFont());
        QVERIFY(host.showActive());
        host.second->setFocus();
        QTest::keyClicks(host.second, QStringLiteral("ab"));
        QTest::keyClick(host.second, Qt::Key_Left);
        QTest::mouseClick(host.row->button(1), Qt::LeftButton);
        QCOMPARE(host.second->text(), QStringLiteral("añoñob"));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ñoño"));
        QVERIFY(host.second->hasFocus());
        QCOMPARE(host.first->text(), QString());
        // The student types on where the string went in.
        QTest::keyClicks(host.second, QStringLiteral("!"));
        QCOMPARE(host.second->text(), QStringLiteral("añoño!b"));

        // With the focus away from the boxes, the box that last had it takes
        // the string and gets the focus back.
        host.first->setFocus();
        host.other->setFocus();
        QVERIFY(host.other->hasFocus());
        QTest::mouseClick(host.row->button(4), Qt::LeftButton);
        QCOMPARE(host.first->text(), QStringLiteral("R&D"));
        QVERIFY(host.first->hasFocus());

        // An empty string empties the clipboard and inserts nothing.
        QTest::mouseClick(host.row->button(7), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QString());
        QCOMPARE(host.first->text(), QStringLiteral("R&D"));
    }

    void aPressInsertsFromTheFacesSideOnTheSingleRowAndTheAnswerSideOnTheOther_data() {
        QTest::addColumn<GlossaryRowKind>("kind");
        QTest::addColumn<GlossarySide>("faceSide");
        QTest::addColumn<QString>("inserted");
        QTest::addRow("single, answer faces") << GlossaryRowKind::Single << GlossarySide::Answer << QStringLiteral("ñoño");
        QTest::addRow("single, question faces") << GlossaryRowKind::Single << GlossarySide::Question << QStringLiteral("qone");
        QTest::addRow("several, answer faces") << GlossaryRowKind::Several << GlossarySide::Answer << QStringLiteral("ñoño");
        QTest::addRow("several, question faces") << GlossaryRowKind::Several << GlossarySide::Question << QStringLiteral("ñoño");
    }
    void aPressInsertsFromTheFacesSideOnTheSingleRowAndTheAnswerSideOnTheOther() {
        QFETCH(GlossaryRowKind, kind);
        QFETCH(GlossarySide, faceSide);
        QFETCH(QString, inserted);
        Host host(kind);
        host.row->setUp(1, 0, faceSide, QFont());
        QVERIFY(host.showActive());
        host.first->setFocus();
        host.row->press(1);
        QCOMPARE(host.first->text(), inserted);
        QCOMPARE(QApplication::clipboard()->text(), inserted);
    }

    void theSelectorLoadsTheChosenSet() {
        Host host(GlossaryRowKind::Single);
        QSpinBox* selector = host.row->setSelector();
        QVERIFY(selector);
        QCOMPARE(host.row->setLabel()->text(), QStringLiteral("Current Glossary Set:"));
        QCOMPARE(selector->minimum(), 1);
        QCOMPARE(selector->maximum(), 9);
        host.row->setUp(3, 1, GlossarySide::Answer, QFont());
        QCOMPARE(selector->value(), 3);
        QCOMPARE(host.faces(), faces({QStringLiteral("t")}));
        QVERIFY(host.showActive());
        QSignalSpy chosen(host.row, &GlossaryRow::setChosen);

        // Its number cannot be typed over; the arrows change it.
        selector->setFocus();
        QTest::keyClicks(selector, QStringLiteral("7"));
        QCOMPARE(selector->value(), 3);
        QCOMPARE(chosen.count(), 0);
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(selector->value(), 2);
        QCOMPARE(host.row->set(), 2);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 2);
        // Set 2 had no keys: its faces are empty and its keys are now in the file.
        QCOMPARE(host.faces(), faces({}));
        QVERIFY(host.dir.read("kardomat.ini").find("G10AString2=") != std::string::npos);
        QTest::keyClick(selector, Qt::Key_Down);
        QCOMPARE(host.faces(), faces({QStringLiteral("ñ"), QStringLiteral("x"), QStringLiteral("€"), QStringLiteral("R")}));
        host.row->press(2);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x"));

        // Set up again for the next question: the selector follows quietly.
        host.row->setUp(3, 1, GlossarySide::Answer, QFont());
        QCOMPARE(selector->value(), 3);
        QCOMPARE(chosen.count(), 2);
    }

    void theButtonsNeverTakeTheFocusAndEveryControlIsNamed_data() {
        QTest::addColumn<GlossaryRowKind>("kind");
        QTest::addRow("single") << GlossaryRowKind::Single;
        QTest::addRow("several") << GlossaryRowKind::Several;
    }
    void theButtonsNeverTakeTheFocusAndEveryControlIsNamed() {
        QFETCH(GlossaryRowKind, kind);
        Host host(kind);
        host.row->setUp(1, 0, GlossarySide::Answer, QFont());
        QCOMPARE(host.row->setSelector() != nullptr, kind == GlossaryRowKind::Single);
        QVERIFY(host.showActive());
        host.first->setFocus();
        for (int k = 1; k <= 10; ++k) {
            QToolButton* b = host.row->button(k);
            QCOMPARE(b->focusPolicy(), Qt::NoFocus);
            QCOMPARE(b->accessibleName(), QStringLiteral("Glossary %1").arg(k));
            QTest::mouseClick(b, Qt::LeftButton);
            QVERIFY(host.first->hasFocus());
        }
        // Tab goes from box to box and past the row's buttons.
        host.second->setFocus();
        QTest::keyClick(host.second, Qt::Key_Tab);
        QVERIFY(host.other->hasFocus());
        QTest::keyClick(host.other, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(),
                 kind == GlossaryRowKind::Single ? static_cast<QWidget*>(host.row->setSelector()) : host.first);
        for (QWidget* w : host.row->findChildren<QWidget*>()) {
            if (qobject_cast<QSpinBox*>(w->parentWidget())) continue;  // the selector's own parts
            QVERIFY2(!w->objectName().isEmpty(), w->metaObject()->className());
            if (!qobject_cast<QLabel*>(w)) QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(GlossaryRowTest)
#include "glossary_row_test.moc"
