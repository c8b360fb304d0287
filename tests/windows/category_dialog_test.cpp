// The category dialog over the real category selection, and how the options
// dialog's "By Category" range opens it: the two sorted lists, moving names
// between them, OK refusing an empty selection, and the fall-back to the
// whole file when nothing is selected.
#include "windows/category_dialog.h"
#include "windows/options_dialog.h"

#include "session/deck_closing.h"
#include "state/program.h"

#include "support/deck_text.h"
#include "support/modal_dialogs.h"
#include "support/test_program.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

struct Categories : TestProgram {
    Categories() {
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
    }
    ~Categories() {
        if (program.shell.deckOpen) closeDeck(program);
    }
    // Four categories, one of them twice and two differing only in case.
    bool openDeck() {
        dir.write("Words.KDS", DeckText()
                                   .head()
                                   .pair("<NAM>Verbs%to go", "ir")
                                   .pair("<NAM>nouns%the house", "la casa")
                                   .pair("<NAM>Adjectives%big", "grande")
                                   .pair("<NAM>Verbs%to eat", "comer")
                                   .pair("<NAM>verbs%to be", "ser")
                                   .pair("no category", "ninguna"));
        return open(dir.file("Words.KDS"));
    }
};

QStringList texts(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

void select(QListWidget* list, const QStringList& names) {
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

}  // namespace

class CategoryDialogTest : public QObject {
    Q_OBJECT
private slots:
    void movesNamesBetweenTheSortedLists() {
        Categories s;
        QVERIFY(s.openDeck());
        CategoryDialog d(CategorySelection(deckCategoryNames(s.program.deck.categories, s.program.deck.pairCount),
                                           {"VERBS", "gone"}),
                         s.ui, s.program.deck.utf8, true);
        QCOMPARE(d.windowTitle(), QStringLiteral("Select Categories For Inclusion"));
        QCOMPARE(d.excludeButton()->toolTip(), QStringLiteral("Move selected categories to excluded status"));
        QCOMPARE(d.includeButton()->toolTip(), QStringLiteral("Move selected categories to included status"));
        // Selected without regard to case; a selected name no pair uses is gone.
        QCOMPARE(texts(d.includedList()), (QStringList{"Verbs", "verbs"}));
        QCOMPARE(texts(d.excludedList()), (QStringList{"Adjectives", "nouns"}));

        select(d.excludedList(), {"nouns", "Adjectives"});
        QTest::mouseClick(d.includeButton(), Qt::LeftButton);
        QCOMPARE(texts(d.includedList()), (QStringList{"Adjectives", "nouns", "Verbs", "verbs"}));
        QVERIFY(texts(d.excludedList()).isEmpty());
        select(d.includedList(), {"Verbs"});
        QTest::mouseClick(d.excludeButton(), Qt::LeftButton);
        QCOMPARE(texts(d.excludedList()), QStringList{"Verbs"});

        d.show();
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.selected(), (std::vector<std::string>{"Adjectives", "nouns", "verbs"}));
    }

    // With nothing included OK says so and the dialog stays open.
    void okRefusesAnEmptySelection() {
        Categories s;
        QVERIFY(s.openDeck());
        CategoryDialog d(CategorySelection(deckCategoryNames(s.program.deck.categories, s.program.deck.pairCount),
                                           {"nouns"}),
                         s.ui, s.program.deck.utf8, false);
        QVERIFY(d.excludeButton()->toolTip().isEmpty());  // no tips with EnableTips 0
        d.show();
        select(d.includedList(), {"nouns"});
        QTest::mouseClick(d.excludeButton(), Qt::LeftButton);
        s.ui.clearCalls();
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        QVERIFY(d.isVisible());
        QCOMPARE(s.ui.calls(), std::vector<UiCall>{plainMessage("You Must Select At Least One Of The Categories")});
    }

    // "By Category" with no category selected opens the dialog at once;
    // closed without a selection, the range is the entire file again.
    void byCategoryAsksForCategories() {
        Categories s;
        s.program.settings.SelectedRangeString = "1";
        s.program.settings.UseNamedRange = 3;
        QVERIFY(s.openDeck());
        OptionsDialog options(s.program, {});
        options.show();
        auto* byCategory = options.control<QRadioButton>("categoryRangeChoice");
        onModal<CategoryDialog>([](CategoryDialog* d) { d->reject(); });
        byCategory->click();
        QVERIFY(options.control<QRadioButton>("entireFileChoice")->isChecked());
        QVERIFY(!options.control<QPushButton>("selectCategoriesButton")->isEnabled());

        onModal<CategoryDialog>([](CategoryDialog* d) {
            select(d->excludedList(), {"nouns"});
            QTest::mouseClick(d->includeButton(), Qt::LeftButton);
            d->pressOk();
        });
        byCategory->click();
        QVERIFY(byCategory->isChecked());
        QVERIFY(options.control<QPushButton>("selectCategoriesButton")->isEnabled());
        QCOMPARE(options.model().draft().selectedCategories, std::vector<std::string>{"nouns"});
        options.pressOk();
        QCOMPARE(s.program.settings.UseNamedRange, 1);
    }
};

QTEST_MAIN(CategoryDialogTest)
#include "category_dialog_test.moc"
