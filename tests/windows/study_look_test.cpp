// The look of the study windows under each shipped skin and under none: every
// caption shows whole at the smallest window size, and a disabled control
// looks disabled.
#include "platform/media_player.h"
#include "platform/program_style.h"
#include "platform/skins.h"
#include "session/deck_closing.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "windows/answer_window.h"
#include "windows/glossary_row.h"
#include "windows/question_window.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"

#include "support/test_program.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace {

// Every kind of question once, in the order the program asks them: a
// standard pair, multiple choice with all six choices, a fill-in, a question
// with six blanks, true/false and yes/no.
const char kDeck[] =
    "[Kardomat]\r\n"
    "IntroAudio=\r\n"
    "Q1=What is the capital of France?\r\n"
    "A1=Paris\r\n"
    "Q2=<MC1>Berlin<MC2>Bonn<MC3>Vienna<MC4>Prague<MC5>Warsaw<MC6>Bern%Which of these were capitals of Germany?\r\n"
    "A2=<FIB>30%Berlin again since 1990.\r\n"
    "Q3=<FIB>%The capital of Japan is ____.\r\n"
    "A3=<MC1>Tokyo\r\n"
    "Q4=<FCO>%Six colours of the rainbow: ____, ____, ____, ____, ____ and ____.\r\n"
    "A4=<MC1>red<MC2>orange<MC3>yellow<MC4>green<MC5>blue<MC6>violet\r\n"
    "Q5=<MC1>TrueFalse Pair%The Danube flows through Vienna.\r\n"
    "A5=<FIB>A\r\n"
    "Q6=<MC1>YesNo Pair%Is Canberra the capital of Australia?\r\n"
    "A6=<FIB>A\r\n";

// The folder of shipped skins, taken from the macro KARDOMAT_SKINS; the same path is copied into
// the program folder by Look and read by listSkins, useSkin and loadSkin.
QString shippedSkins() { return QStringLiteral(KARDOMAT_SKINS); }

// The shipped skins and "None".
QStringList everyLook() {
    // kNoSkin goes last, so the data rows run through each shipped skin and then the unskinned
    // look.
    QStringList looks = listSkins(shippedSkins());
    looks << kNoSkin;
    return looks;
}

// A program whose folder holds the shipped skins, started with the skin
// `skin` as the program starts, with the deck above open in study mode `mode`.
struct Look : TestProgram {
    // Declared as a member, so it is destroyed only after the destructor body has run; closeDeck
    // therefore still has the main window.
    std::unique_ptr<MainWindow> main;

    // The steps run in order: failures are routed to the test first, the skins are copied in
    // before MainSkin names one, and applyStartupSettings runs before openDeck.
    Look(const QString& skin, int mode) : TestProgram({.shuffleSeed = 7}) {
        // The failure is reported at this file and line, not at the caller's.
        ui.onFailure = [](const std::string& message) { QTest::qFail(message.c_str(), __FILE__, __LINE__); };
        std::filesystem::copy(KARDOMAT_SKINS, program.folders.programDir + "Skins");
        program.app.MainSkin = skin.toStdString();
        program.settings.Numerical = 1;
        // The data row's mode number (1, 6 or 7 in the caption test) is turned into the study-mode
        // setting here.
        program.settings.NoPriority = studyModeOf(mode);
        dir.write("LOOK.KDS", kDeck);
        main = std::make_unique<MainWindow>(&program);
        main->applyStartupSettings();
        main->openDeck(dir.file("LOOK.KDS"));
    }
    ~Look() {
        // The deck is closed only if it is still open. The application-wide style sheet is then
        // reset, because the skin leaves it set and the next data row checks that it is empty
        // exactly under kNoSkin.
        if (program.shell.deckOpen) closeDeck(program);
        qApp->setStyleSheet(QString());
    }
    QuestionWindow& q() { return *main->studyWindows()->question(); }
    AnswerWindow& a() { return *main->studyWindows()->answer(); }
    // Hands the pair number to ui as answer text, then runs goToPair. For example, go(2) brings up
    // Q2, the multiple-choice question.
    void go(int pair) {
        ui.answerText(std::to_string(pair));
        q().goToPair();
    }
};

// What the caption test looks at: a window and the answer panel it shows.
enum class Scene {
    // bringUp reaches each scene and showsItsPanel checks it. Browse and FastTimed rely only on
    // the study mode of their data rows; the others run in mode 1.
    Display,
    Choices,
    TrueFalse,
    YesNo,
    FillIn,
    Blanks,
    GlossaryFillIn,  // the fill-in panels of a test deck with glossary buttons
    GlossaryBlanks,
    Browse,
    FastTimed,
    Judge,
    Marked,
    AnswerBrowse,
};

// The study window on show, laid out.
QWidget* settle(QWidget* window) {
    // A null window passes straight through, so expectWholeCaptions reports it through its own
    // QVERIFY.
    if (!window) return nullptr;
    // Posted events are flushed before and after the layout is activated. The first flush takes in
    // resizes queued by the panel switch; the second takes in anything the activation itself
    // posts.
    QCoreApplication::sendPostedEvents();
    if (window->layout()) window->layout()->activate();
    QCoreApplication::sendPostedEvents();
    return window;
}

// Brings `scene` up in `look`; the window that shows it.
QWidget* bringUp(Look& look, Scene scene) {
    // Every enumerator has a case and there is no default; the final return is reached only for a
    // value outside the enum.
    switch (scene) {
        case Scene::Display: return settle(&look.q());
        case Scene::Choices: look.go(2); return settle(&look.q());
        case Scene::FillIn: look.go(3); return settle(&look.q());
        case Scene::Blanks: look.go(4); return settle(&look.q());
        case Scene::GlossaryFillIn:
        case Scene::GlossaryBlanks:
            // Taken for a test deck once open; "10" is the widest face.
            look.program.shell.deckKind = DeckKind::Test;
            // Set after the deck is open and before go, so the question brought up next is the one
            // that sees these glossary settings.
            look.program.testGlossary = {.ShowGlossary = 1, .UseFirstCharacter = 0, .UseGlossarySet = 1};
            look.go(scene == Scene::GlossaryFillIn ? 3 : 4);
            return settle(&look.q());
        case Scene::TrueFalse: look.go(5); return settle(&look.q());
        case Scene::YesNo: look.go(6); return settle(&look.q());
        case Scene::Browse:
        case Scene::FastTimed: return settle(&look.q());
        // Starts from the first pair's display panel; showing the answer moves the scene to the
        // answer window.
        case Scene::Judge: QTest::mouseClick(look.q().displayAnswerButton(), Qt::LeftButton); return settle(&look.a());
        case Scene::Marked:
            // Picks the first choice of Q2 and checks it, which leads to the answer window's
            // marked panel.
            look.go(2);
            QTest::mouseClick(look.q().choiceButton(1), Qt::LeftButton);
            QTest::mouseClick(look.q().checkChoicesButton(), Qt::LeftButton);
            return settle(&look.a());
        case Scene::AnswerBrowse:
            // The button is found by object name; this scene's data row uses mode 6.
            QTest::mouseClick(look.q().browseButton("showAnswerButton"), Qt::LeftButton);
            return settle(&look.a());
    }
    return nullptr;
}

// Whether the window on show shows the panel `scene` is about.
bool showsItsPanel(Look& look, Scene scene) {
    // True/false, yes/no and multiple choice all use the Choices panel. The glossary scenes also
    // require their glossary widget to be visible.
    switch (scene) {
        case Scene::Display: return look.q().panel() == QuestionPanel::Display;
        case Scene::Choices:
        case Scene::TrueFalse:
        case Scene::YesNo: return look.q().panel() == QuestionPanel::Choices;
        case Scene::FillIn: return look.q().panel() == QuestionPanel::FillIn;
        case Scene::Blanks: return look.q().panel() == QuestionPanel::Blanks;
        case Scene::GlossaryFillIn:
            return look.q().panel() == QuestionPanel::FillIn && look.q().fillInGlossary()->isVisible();
        case Scene::GlossaryBlanks:
            return look.q().panel() == QuestionPanel::Blanks && look.q().blanksGlossary()->isVisible();
        case Scene::Browse: return look.q().panel() == QuestionPanel::Browse;
        case Scene::FastTimed: return look.q().panel() == QuestionPanel::Timed;
        case Scene::Judge: return look.a().panel() == AnswerPanel::Judge;
        case Scene::Marked: return look.a().panel() == AnswerPanel::Marked;
        case Scene::AnswerBrowse: return look.a().panel() == AnswerPanel::Browse;
    }
    return false;
}

// Every button and label of `window` outside its text and picture panes
// shows its whole text, inside the window.
void expectWholeCaptions(QWidget* window, const QWidget* panes) {
    // Captions are judged only at the smallest size. The window must already be at its minimum,
    // because the test never resizes it.
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->size(), window->minimumSize());
    int looked = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Hidden children, such as the other panels, are skipped. So is anything inside the text
        // and picture panes, whose content is not a caption.
        if (!widget->isVisibleTo(window) || panes->isAncestorOf(widget)) continue;
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        const auto* label = qobject_cast<QLabel*>(widget);
        if (!button && !label) continue;
        ++looked;
        const QString text = button ? button->text() : label->text();
        const QString what = QStringLiteral("%1 \"%2\"").arg(widget->objectName(), text);
        // Width must reach the larger of sizeHint and minimumSizeHint, while height need only
        // reach minimumSizeHint. For example, with a hint of 120x30 and a minimum hint of 80x24,
        // the widget needs a width of at least 120 and a height of at least 24.
        const QSize needed = widget->sizeHint().expandedTo(widget->minimumSizeHint());
        QVERIFY2(widget->width() >= needed.width(),
                 qPrintable(QStringLiteral("%1 is %2 wide of %3").arg(what).arg(widget->width()).arg(needed.width())));
        QVERIFY2(widget->height() >= widget->minimumSizeHint().height(),
                 qPrintable(QStringLiteral("%1 is %2 high of %3")
                                .arg(what)
                                .arg(widget->height())
                                .arg(widget->minimumSizeHint().height())));
        // The widget's rectangle in window coordinates must lie wholly within the window, so a
        // wide enough caption pushed past an edge still fails.
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QVERIFY2(window->rect().contains(place),
                 qPrintable(QStringLiteral("%1 lies at %2,%3 %4x%5, outside the window")
                                .arg(what)
                                .arg(place.x())
                                .arg(place.y())
                                .arg(place.width())
                                .arg(place.height())));
    }
    // Keeps a scene in which nothing was looked at from passing.
    QVERIFY(looked > 0);
}

// Relative luminance and contrast ratio of two colours (as for readable text:
// 1 is no contrast, 21 black on white).
double luminance(const QColor& c) {
    // Each 0..1 channel is linearised before weighting. White gives 1.0 and black 0.0, so
    // contrast() for black on white is 1.05 / 0.05 = 21.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}
double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio does not depend on argument order; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The face of a grabbed control (its commonest colour) and its ink (the
// colour that stands out most from the face: text or icon).
struct Appearance {
    QColor face;
    QColor ink;
    double inkContrast() const { return contrast(ink, face); }
};

Appearance appearanceOf(const QImage& image, const QRect& area) {
    // Alpha is forced opaque, so one colour with different alpha counts once. An empty area leaves
    // counts empty, so face stays an invalid QColor, which the disabled test checks for.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    Appearance look;
    int most = 0;
    // Ties in count go to the first colour in QRgb key order, because the comparison is strict.
    for (const auto& [rgb, count] : counts)
        if (count > most) {
            most = count;
            look.face = QColor(rgb);
        }
    double strongest = 0;
    // Ink is the colour with the greatest contrast to the face, even if only one pixel has it. An
    // area of a single colour gives ink equal to face, with contrast 1.
    for (const auto& [rgb, count] : counts)
        if (const double c = contrast(QColor(rgb), look.face); c > strongest) {
            strongest = c;
            look.ink = QColor(rgb);
        }
    return look;
}

// The part of `widget` (a child of `top`) in `top`'s grab, less a margin for
// its frame.
QRect inside(const QWidget* top, const QWidget* widget, int margin) {
    // The rectangle shrinks by margin on every side: a 40x20 widget with margin 4 gives a 32x12
    // area.
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size()).adjusted(margin, margin, -margin, -margin);
}

// The controls the disabled test compares.
enum class Control { PushButton, ToolButton, PlayerButton, LineEdit, CheckBox, MenuItem, MenuBarTitle };

// An enabled and a disabled `control` as they show under the current style.
std::pair<Appearance, Appearance> enabledAndDisabled(Control control, QColor& windowColour) {
    // The widgets are parented to the dialog through its layout and die with it. menu is declared
    // later, so it is destroyed first, ahead of its parent dialog.
    QDialog dialog;
    auto* row = new QHBoxLayout(&dialog);
    QWidget* on = nullptr;
    QWidget* off = nullptr;
    int margin = 4;
    std::unique_ptr<QMenu> menu;
    QMenuBar* bar = nullptr;
    // Builds two identical widgets, so the only difference between on and off is the enabled state
    // set below.
    const auto twice = [&](const auto& make) {
        on = make();
        off = make();
    };
    switch (control) {
        case Control::PushButton: twice([] { return new QPushButton(QStringLiteral("Check My Answer")); }); break;
        case Control::ToolButton:
            twice([] {
                auto* b = new QToolButton;
                b->setText(QStringLiteral("Comment"));
                return b;
            });
            break;
        // Whole player bars go into the row and only their play buttons are compared. The enabled
        // one is set enabled explicitly, and its frame margin is 2.
        case Control::PlayerButton: {
            auto* a = new MediaPlayerBar;
            auto* b = new MediaPlayerBar;
            row->addWidget(a);
            row->addWidget(b);
            a->playButton()->setEnabled(true);
            on = a->playButton();
            off = b->playButton();
            margin = 2;
            break;
        }
        case Control::LineEdit: twice([] { return new QLineEdit(QStringLiteral("Tokyo Tokyo")); }); break;
        case Control::CheckBox: twice([] { return new QCheckBox(QStringLiteral("Show The Answer At Once")); }); break;
        case Control::MenuItem:
        case Control::MenuBarTitle: break;
    }
    // The player bars were already added, so they are not added again.
    if (on && control != Control::PlayerButton) {
        row->addWidget(on);
        row->addWidget(off);
    }
    // For menu items and menu bar titles, off stays null and nothing is disabled here.
    if (off) off->setEnabled(false);
    // Disabling the second menu makes its title the disabled one. The minimum width gives both
    // titles room on the bar.
    if (control == Control::MenuBarTitle) {
        bar = new QMenuBar;
        bar->addMenu(QStringLiteral("&File"));
        bar->addMenu(QStringLiteral("&Options"))->setEnabled(false);
        row->setMenuBar(bar);
        dialog.setMinimumWidth(300);
    }
    dialog.show();
    // An empty pair carries invalid faces, which the caller's isValid check turns into a failure.
    if (!QTest::qWaitForWindowExposed(&dialog)) return {};
    // The window colour is sampled two pixels in from the bottom-right corner, away from the
    // controls in the row.
    windowColour = dialog.grab().toImage().pixelColor(dialog.width() - 2, dialog.height() - 2);

    // The two actions carry identical text, so only the enabled state differs. The menu is grabbed
    // on its own, not through the dialog.
    if (control == Control::MenuItem) {
        menu = std::make_unique<QMenu>(&dialog);
        QAction* yes = menu->addAction(QStringLiteral("Open In Editor..."));
        QAction* no = menu->addAction(QStringLiteral("Open In Editor..."));
        no->setEnabled(false);
        menu->popup(dialog.mapToGlobal(QPoint(0, 0)));
        if (!QTest::qWaitForWindowExposed(menu.get())) return {};
        const QImage shot = menu->grab().toImage();
        // Clear of the item's edges.
        const auto area = [&](QAction* a) { return menu->actionGeometry(a).adjusted(3, 2, -3, -2); };
        return {appearanceOf(shot, area(yes)), appearanceOf(shot, area(no))};
    }
    const QImage shot = dialog.grab().toImage();
    if (control == Control::MenuBarTitle) {
        // titles[0] is the enabled File menu and titles[1] the disabled Options menu.
        const QList<QAction*> titles = bar->actions();
        const auto area = [&](QAction* a) {
            return QRect(bar->mapTo(&dialog, bar->actionGeometry(a).topLeft()), bar->actionGeometry(a).size())
                .adjusted(2, 2, -2, -2);
        };
        return {appearanceOf(shot, area(titles[0])), appearanceOf(shot, area(titles[1]))};
    }
    if (control == Control::CheckBox) {
        // The caption only, right of the box.
        const auto caption = [&](QWidget* w) {
            QRect r = inside(&dialog, w, 2);
            // Drops the left third, where the box sits. For a width of 180, the left edge moves in
            // by 60.
            r.setLeft(r.left() + r.width() / 3);
            return r;
        };
        return {appearanceOf(shot, caption(on)), appearanceOf(shot, caption(off))};
    }
    return {appearanceOf(shot, inside(&dialog, on, margin)), appearanceOf(shot, inside(&dialog, off, margin))};
}

// Gives the text used in the data row tags, such as "…, check box".
const char* controlName(Control control) {
    switch (control) {
        case Control::PushButton: return "push button";
        case Control::ToolButton: return "tool button";
        case Control::PlayerButton: return "player button";
        case Control::LineEdit: return "line edit";
        case Control::CheckBox: return "check box";
        case Control::MenuItem: return "menu item";
        case Control::MenuBarTitle: return "menu bar title";
    }
    return "";
}

}  // namespace

class StudyLookTest : public QObject {
    Q_OBJECT
private slots:
    // The program's own style, as the program starts.
    void initTestCase() { QApplication::setStyle(new ProgramStyle); }

    void everyCaptionShowsWholeAtTheSmallestSize_data() {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<int>("mode");
        QTest::addColumn<Scene>("scene");
        // Each scene carries its own study mode: browse uses 6, fast timed uses 7, and the rest
        // use 1.
        const struct {
            const char* name;
            int mode;
            Scene scene;
        } scenes[] = {
            {"display", 1, Scene::Display},         {"choices", 1, Scene::Choices},
            {"true/false", 1, Scene::TrueFalse},    {"yes/no", 1, Scene::YesNo},
            {"fill-in", 1, Scene::FillIn},          {"blanks", 1, Scene::Blanks},
            {"fill-in glossary", 1, Scene::GlossaryFillIn}, {"blanks glossary", 1, Scene::GlossaryBlanks},
            {"browse", 6, Scene::Browse},           {"fast timed", 7, Scene::FastTimed},
            {"answer judge", 1, Scene::Judge},      {"answer marked", 1, Scene::Marked},
            {"answer browse", 6, Scene::AnswerBrowse},
        };
        // One row per look and scene: 13 scenes for each shipped skin plus None.
        for (const QString& skin : everyLook())
            for (const auto& s : scenes)
                QTest::addRow("%s, %s", qPrintable(skin), s.name) << skin << s.mode << s.scene;
    }
    void everyCaptionShowsWholeAtTheSmallestSize() {
        QFETCH(QString, skin);
        QFETCH(int, mode);
        QFETCH(Scene, scene);
        Look look(skin, mode);
        // Confirms that the skin really took effect: the style sheet is empty exactly when no skin
        // is chosen.
        QCOMPARE(qApp->styleSheet().isEmpty(), skin == kNoSkin);
        QWidget* window = bringUp(look, scene);
        QVERIFY(showsItsPanel(look, scene));
        const bool answer = window == &look.a();
        // The cast gives both branches of the conditional one type. The pane of whichever window
        // is on show is excluded from the caption check.
        QWidget* panes = answer ? static_cast<QWidget*>(look.a().pane()) : look.q().pane();
        expectWholeCaptions(window, panes);
        // Only the Judge and Marked scenes go on to the longer captions.
        if (!answer || scene == Scene::AnswerBrowse) return;
        // The list and disable buttons with their longer captions.
        const char* list = scene == Scene::Judge ? "judgePriorityListButton" : "priorityListButton";
        const char* disable = scene == Scene::Judge ? "judgeDisableButton" : "disableButton";
        // The clicks change both captions. The comparisons confirm the change before the window is
        // laid out again and checked.
        QTest::mouseClick(look.a().button(list), Qt::LeftButton);
        QTest::mouseClick(look.a().button(disable), Qt::LeftButton);
        QCOMPARE(look.a().button(list)->text(), QStringLiteral("&Remove Pair From Priority List"));
        QCOMPARE(look.a().button(disable)->text(), QStringLiteral("Re-&enable This Pair"));
        expectWholeCaptions(settle(window), panes);
    }

    void disabledControlsLookDisabled_data() {
        QTest::addColumn<QString>("skin");
        QTest::addColumn<Control>("control");
        // Only shipped skins are used here, since the unskinned look is not part of this check.
        for (const QString& skin : listSkins(shippedSkins()))
            for (Control control : {Control::PushButton, Control::ToolButton, Control::PlayerButton, Control::LineEdit,
                                    Control::CheckBox, Control::MenuItem, Control::MenuBarTitle})
                QTest::addRow("%s, %s", qPrintable(skin), controlName(control)) << skin << control;
    }
    void disabledControlsLookDisabled() {
        QFETCH(QString, skin);
        QFETCH(Control, control);
        SkinData skins;
        // The skin is deactivated straight after the grab and before any assertion, so a failing
        // check does not leave it on for later rows.
        QVERIFY(skins.useSkin(shippedSkins(), skin));
        QColor windowColour;
        const auto [on, off] = enabledAndDisabled(control, windowColour);
        skins.deactivate();
        QVERIFY(on.face.isValid() && off.face.isValid());
        const QString seen = QStringLiteral("enabled: ink %1 on %2 (%3:1), disabled: ink %4 on %5 (%6:1)")
                                 .arg(on.ink.name(), on.face.name())
                                 .arg(on.inkContrast(), 0, 'f', 1)
                                 .arg(off.ink.name(), off.face.name())
                                 .arg(off.inkContrast(), 0, 'f', 1);
        // The enabled text reads easily; the disabled text is plainly fainter,
        // but still there.
        QVERIFY2(on.inkContrast() >= 4.5, qPrintable(seen));
        // Example: with enabled contrast 9.0, the disabled contrast must be at most 2.5 (9.0 / 2.5
        // = 3.6 is looser). With enabled contrast 5.0, it must be at most 2.0.
        QVERIFY2(off.inkContrast() <= 2.5 && off.inkContrast() <= on.inkContrast() / 2.5, qPrintable(seen));
        // The lower bound keeps disabled text from vanishing into its face.
        QVERIFY2(off.inkContrast() >= 1.3, qPrintable(seen));
        // A disabled button's face is paler: closer to the window around it.
        if (control == Control::PushButton || control == Control::ToolButton)
            QVERIFY2(contrast(off.face, windowColour) < contrast(on.face, windowColour),
                     qPrintable(seen + QStringLiteral(", window %1").arg(windowColour.name())));
    }

    // The control with the keyboard focus has a rim in the skin's highlight
    // colour that stands out from the window, where the others have a faint one.
    void theFocusMarkStandsOut_data() {
        // One row per shipped skin.
        QTest::addColumn<QString>("skin");
        for (const QString& skin : listSkins(shippedSkins())) QTest::addRow("%s", qPrintable(skin)) << skin;
    }
    void theFocusMarkStandsOut() {
        QFETCH(QString, skin);
        SkinData skins;
        QVERIFY(skins.useSkin(shippedSkins(), skin));
        // The colour the focus rim must match exactly, read from the skin itself.
        const QColor highlight = loadSkin(shippedSkins(), skin).skin.highlight;
        QDialog dialog;
        auto* row = new QHBoxLayout(&dialog);
        auto* tool = new QToolButton;
        tool->setText(QStringLiteral("Hint"));
        const QList<QWidget*> controls = {new QPushButton(QStringLiteral("Check My Answer")), tool,
                                          new QLineEdit(QStringLiteral("Tokyo"))};
        for (QWidget* control : controls) row->addWidget(control);
        auto* other = new QPushButton(QStringLiteral("Other"));
        row->addWidget(other);
        dialog.show();
        // The dialog is made active so that setFocus can take effect and hasFocus hold.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        const QColor window = dialog.grab().toImage().pixelColor(dialog.width() - 2, dialog.height() - 2);
        // Samples the control's left edge at half its height, where the rim lies, from a fresh
        // grab on each call.
        const auto rim = [&dialog](QWidget* w) {
            return dialog.grab().toImage().pixelColor(w->mapTo(&dialog, QPoint(0, w->height() / 2)));
        };
        for (QWidget* control : controls) {
            // Focus moves to the spare button first, so the plain sample is taken unfocused.
            other->setFocus(Qt::TabFocusReason);
            const QColor plain = rim(control);
            control->setFocus(Qt::TabFocusReason);
            QVERIFY(control->hasFocus());
            const QColor focused = rim(control);
            const QString seen = QStringLiteral("%1: rim %2, focused %3, window %4")
                                     .arg(QString::fromLatin1(control->metaObject()->className()), plain.name(),
                                          focused.name(), window.name());
            QCOMPARE(focused, highlight);
            QVERIFY2(contrast(focused, window) >= 3.0, qPrintable(seen));
            // Example: a plain rim contrast of 1.4 requires a focused contrast of at least 2.1
            // here, and at least 3.0 by the check above.
            QVERIFY2(contrast(focused, window) >= 1.5 * contrast(plain, window), qPrintable(seen));
        }
        skins.deactivate();
    }
};

// Creates the application object and runs the private slots in order, initTestCase first.
QTEST_MAIN(StudyLookTest)
#include "study_look_test.moc"
