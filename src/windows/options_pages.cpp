/*
 * Builds the six option pages that OptionsDialog shows as tabs, each as a free function that takes
 * the tab widget as parent and returns the finished page. The pages hold only layout, captions and
 * tool tips: no control gets a value or a connection here. The dialog later finds each control by
 * its object name, so the names here must match its tables exactly. Local helpers make number
 * boxes, exclusive radio groups, two-way choices and folder groups, and set the Tab order where
 * the layout order would differ from the reading order.
 */
#include "windows/options_pages.h"

#include "windows/dialog_parts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A box for a whole number, as typed: the options model judges the text.
QLineEdit* numberField(QWidget* parent, const char* name, const QString& readerName) {
    // At most 12 characters can be typed. The box is only as wide as seven zeros in its own font
    // plus 16 pixels, so longer text scrolls inside it.
    QLineEdit* box = textBox(parent, name, readerName);
    box->setMaxLength(12);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    return box;
}

QWidget* page(QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    // The object name lets the page itself be found by name, like its controls.
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Radio buttons of one choice exclude each other even when they sit in
// different rows of a layout.
void oneOf(QWidget* owner, std::initializer_list<QRadioButton*> choices) {
    // The group is owned by owner and deleted with it. It keeps the buttons exclusive whatever
    // layout cells they sit in.
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* choice : choices) group->addButton(choice);
}

// A choice between two, one under the other.
struct Choice {
    const char* name;
    const char* caption;
    // Null means no tool tip: an empty QString is passed instead.
    const char* tip = nullptr;
};
// Creates no QButtonGroup. The two radio buttons are the only ones made with this group box as
// parent and rely on Qt's auto-exclusive radio buttons under one parent.
QGroupBox* twoChoices(QWidget* parent, const char* name, const QString& title, Choice first, Choice second) {
    QGroupBox* group = groupBox(parent, name, title);
    auto* column = new QVBoxLayout(group);
    // Adds first, then second, one under the other in the group's column.
    for (const Choice& choice : {first, second})
        column->addWidget(radioButton(group, choice.name, QString::fromLatin1(choice.caption),
                                      choice.tip ? QString::fromLatin1(choice.tip) : QString()));
    return group;
}

// Tab visits `controls` in this order.
void tabOrder(std::initializer_list<QWidget*> controls) {
    // Links each control to the next. For {a, b, c}, Tab goes a to b, then b to c; a list of one
    // or none sets nothing.
    QWidget* before = nullptr;
    for (QWidget* control : controls) {
        if (before) QWidget::setTabOrder(before, control);
        before = control;
    }
}

// A folder group: the deck's own folder, or a folder typed or browsed for.
QGroupBox* folderGroup(QWidget* parent, const char* groupName, const QString& title, const char* sameName,
                       const QString& sameCaption, const char* folderName, const QString& folderCaption,
                       const char* boxName, const char* browseName, const QString& what) {
    // The same-folder choice takes the whole first row. The own-folder choice, its text box and
    // Browse share the second row.
    QGroupBox* group = groupBox(parent, groupName, title);
    QRadioButton* same = radioButton(group, sameName, sameCaption);
    QRadioButton* own = radioButton(group, folderName, folderCaption);
    QLineEdit* box = textBox(group, boxName, QStringLiteral("%1 folder").arg(what));
    QPushButton* browse = pushButton(group, browseName, QStringLiteral("Browse"),
                                     QStringLiteral("Browse for the %1 folder").arg(what),
                                     QStringLiteral("Choose the %1 folder").arg(what));
    // The two choices are also put in a button group, so exactly one can be checked.
    oneOf(group, {same, own});
    auto* grid = new QGridLayout(group);
    grid->addWidget(same, 0, 0, 1, 3);
    grid->addWidget(own, 1, 0);
    grid->addWidget(box, 1, 1);
    grid->addWidget(browse, 1, 2);
    // Only the text box column stretches, so it takes the extra width while the choice and Browse
    // stay at their natural size.
    grid->setColumnStretch(1, 1);
    return group;
}

}  // namespace

// Two groups, colours and fonts, each a grid of buttons with what they set shown beside them.
QWidget* buildColoursPage(QWidget* parent) {
    QWidget* p = page(parent, "coloursPage");
    auto* column = new QVBoxLayout(p);
    // Each button with what it sets beside it: the colour, or a sample of
    // the font in its colour.
    const auto addRow = [](QGridLayout* grid, QWidget* group, QPushButton* button, const char* shownName,
                           const QString& readerName, const QString& sample) {
        // Each call appends a row below those already in the grid, so calls fill rows in their
        // order.
        const int row = grid->rowCount();
        auto* shown = new QLabel(sample, group);
        shown->setObjectName(QString::fromLatin1(shownName));
        shown->setAccessibleName(readerName);
        shown->setAlignment(Qt::AlignCenter);
        shown->setFrameShape(QFrame::Box);
        shown->setAutoFillBackground(true);
        // An empty sample makes a small 48 by 22 colour swatch. A font sample gets 140 by 30 so
        // the text fits. Auto fill makes a background colour set on the label show.
        shown->setMinimumSize(sample.isEmpty() ? QSize(48, 22) : QSize(140, 30));
        grid->addWidget(button, row, 0);
        grid->addWidget(shown, row, 1, Qt::AlignLeft);
    };
    QGroupBox* colours = groupBox(p, "coloursGroup", QStringLiteral("Colors"));
    auto* colourGrid = new QGridLayout(colours);
    addRow(colourGrid, colours,
           pushButton(colours, "mainWindowColourButton", QStringLiteral("Set Main &Window Color"), {},
                      QStringLiteral("The background colour of the main window")),
           "mainWindowColourShown", QStringLiteral("Main window color"), {});
    addRow(colourGrid, colours,
           pushButton(colours, "questionColourButton", QStringLiteral("Set Question &Background Color"), {},
                      QStringLiteral("The background colour of the question text")),
           "questionColourShown", QStringLiteral("Question background color"), {});
    addRow(colourGrid, colours,
           pushButton(colours, "answerColourButton", QStringLiteral("S&et Answer Background Color"), {},
                      QStringLiteral("The background colour of the answer text")),
           "answerColourShown", QStringLiteral("Answer background color"), {});
    // Spans the button and swatch columns, below the last colour row.
    colourGrid->addWidget(checkBox(colours, "colourCodingBox", QStringLiteral("Use Color Codes In Q&&A Status Panels"),
                                   QStringLiteral("Counts in blue, right answers in green, wrong ones in red")),
                          colourGrid->rowCount(), 0, 1, 2);
    // The empty column 2 takes all the extra width, keeping the buttons and swatches packed on the
    // left.
    colourGrid->setColumnStretch(2, 1);
    QGroupBox* fonts = groupBox(p, "fontsGroup", QStringLiteral("Fonts"));
    auto* fontGrid = new QGridLayout(fonts);
    // The text shown in the three font samples.
    const QString sample = QStringLiteral("AaBbYyZz");
    addRow(fontGrid, fonts,
           pushButton(fonts, "questionFontButton", QStringLiteral("Set &Font For Questions"), {},
                      QStringLiteral("Font, size, style and colour of the questions")),
           "questionFontShown", QStringLiteral("Question font"), sample);
    addRow(fontGrid, fonts,
           pushButton(fonts, "answerFontButton", QStringLiteral("Set F&ont For Answers"), {},
                      QStringLiteral("Font, size, style and colour of the answers")),
           "answerFontShown", QStringLiteral("Answer font"), sample);
    addRow(fontGrid, fonts,
           pushButton(fonts, "menuFontButton", QStringLiteral("Set Fo&nt For Menus/Dialogs"), {},
                      QStringLiteral("The font of the main window and the dialogs")),
           "menuFontShown", QStringLiteral("Menu and dialog font"), sample);
    fontGrid->setColumnStretch(2, 1);
    column->addWidget(colours);
    column->addWidget(fonts);
    column->addStretch(1);
    return p;
}

// Four folder groups, then a grid of the two editor programs, each with its text box and Browse
// button.
QWidget* buildFoldersPage(QWidget* parent) {
    QWidget* p = page(parent, "foldersPage");
    auto* column = new QVBoxLayout(p);
    column->addWidget(folderGroup(p, "deckFolderGroup", QStringLiteral(".KDS Directory"), "lastOpenFolderChoice",
                                  QStringLiteral("&Last Open .KDS File"), "startFolderChoice",
                                  QStringLiteral("D&irectory:"), "startFolderBox", "startFolderBrowse",
                                  QStringLiteral(".KDS")));
    column->addWidget(folderGroup(p, "graphicsFolderGroup", QStringLiteral("Graphics Directory"), "graphicsSameChoice",
                                  QStringLiteral("&Same Directory As .&KDS File"), "graphicsFolderChoice",
                                  QStringLiteral("Direc&tory:"), "graphicsFolderBox", "graphicsFolderBrowse",
                                  QStringLiteral("graphics")));
    column->addWidget(folderGroup(p, "soundFolderGroup", QStringLiteral("Audio/Video Directory"), "soundSameChoice",
                                  QStringLiteral("Same Di&rectory As .KDS File"), "soundFolderChoice",
                                  QStringLiteral("Dir&ectory:"), "soundFolderBox", "soundFolderBrowse",
                                  QStringLiteral("audio/video")));
    // The cheers and jeers group is built like the others, but the dialog enables its two choices
    // one by one rather than the whole group.
    column->addWidget(folderGroup(p, "cheersFolderGroup", QStringLiteral("Cheers && Jeers Directory"),
                                  "cheersSameChoice", QStringLiteral("Same Direct&ory As .KDS File"),
                                  "cheersFolderChoice", QStringLiteral("Director&y:"), "cheersFolderBox",
                                  "cheersFolderBrowse", QStringLiteral("cheers and jeers")));
    auto* editors = new QGridLayout;
    QLineEdit* text = textBox(p, "textEditorBox", QStringLiteral("Text Editor"),
                              QStringLiteral("The program that edits a deck as text; empty: a desktop text editor"));
    QLineEdit* graphics = textBox(p, "graphicsEditorBox", QStringLiteral("Graphics Editor"),
                                  QStringLiteral("The program that edits the pictures of a deck"));
    editors->addWidget(label(p, QStringLiteral("Text Editor"), text), 0, 0);
    editors->addWidget(text, 0, 1);
    editors->addWidget(pushButton(p, "textEditorBrowse", QStringLiteral("Browse"),
                                  QStringLiteral("Browse for the text editor")),
                       0, 2);
    editors->addWidget(label(p, QStringLiteral("Graphics Editor"), graphics), 1, 0);
    editors->addWidget(graphics, 1, 1);
    editors->addWidget(pushButton(p, "graphicsEditorBrowse", QStringLiteral("Browse"),
                                  QStringLiteral("Browse for the graphics editor")),
                       1, 2);
    editors->setColumnStretch(1, 1);
    // The Browse buttons were made inline, so they are found again by name to put each one right
    // after its text box in Tab order.
    tabOrder({text, p->findChild<QPushButton*>(QStringLiteral("textEditorBrowse")), graphics,
              p->findChild<QPushButton*>(QStringLiteral("graphicsEditorBrowse"))});
    column->addLayout(editors);
    column->addStretch(1);
    return p;
}

// Two columns: the left one has check boxes, the right one has the result pictures and the cheers
// and jeers rates.
QWidget* buildMiscPage(QWidget* parent) {
    QWidget* p = page(parent, "miscPage");
    auto* columns = new QHBoxLayout(p);
    auto* left = new QVBoxLayout;
    left->addWidget(checkBox(p, "checkCaseBox", QStringLiteral("Check Case In &Fill-In-The-Blank Answers")));
    left->addWidget(checkBox(p, "checkOrderBox", QStringLiteral("Check &Order Of Fill-In-The-Blank Answers")));
    left->addWidget(checkBox(p, "clearFillInBox", QStringLiteral("Cl&ear Fill-In-The-Blank Answer On Retry")));
    left->addWidget(checkBox(p, "randomizeChoicesBox", QStringLiteral("&Randomize Order Of Mult. Ch. Answers")));
    left->addWidget(checkBox(p, "continueOnCorrectBox", QStringLiteral("Automatically Continue If Ans&wer Correct")));
    left->addWidget(checkBox(p, "confirmDeleteBox", QStringLiteral("Confirm De&lete")));
    left->addWidget(checkBox(p, "allowMultiBox", QStringLiteral("Allow Mul&tiple Program Instances")));
    // The box is made and laid out but hidden. A hidden widget takes no room in a box layout, yet
    // the dialog can still find it by name.
    QCheckBox* local = checkBox(p, "storeLocalBox", QStringLiteral("&Store .KDD Files In Local Data Director&y"));
    local->setVisible(false);
    left->addWidget(local);
    left->addWidget(checkBox(p, "enableAudioVideoBox", QStringLiteral("Enable Aud&io/Video")));
    left->addWidget(checkBox(p, "autoPlayAudioBox", QStringLiteral("A&uto Play Audio")));
    left->addWidget(checkBox(p, "enableLinksBox", QStringLiteral("Enable Lin&ks In .RTF Files")));
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    QGroupBox* images = groupBox(p, "imagesGroup", QStringLiteral("Correct/Incorrect Images"));
    auto* imageGrid = new QGridLayout(images);
    const struct {
        const char* name;
        const char* caption;
    } pictures[] = {{"correctImage", "Correct"}, {"incorrectImage", "Incorrect"}};
    // Two labels with no picture yet. The dialog's build() gives them the result pictures by these
    // names.
    for (int i = 0; i < 2; ++i) {
        auto* picture = new QLabel(images);
        picture->setObjectName(QString::fromLatin1(pictures[i].name));
        picture->setAccessibleName(QString::fromLatin1(pictures[i].caption));
        picture->setAlignment(Qt::AlignCenter);
        picture->setMinimumSize(52, 52);
        imageGrid->addWidget(picture, 0, i);
        auto* caption = label(images, QString::fromLatin1(pictures[i].caption));
        caption->setAlignment(Qt::AlignCenter);
        imageGrid->addWidget(caption, 1, i);
    }
    // The button spans both picture columns, below the captions.
    imageGrid->addWidget(pushButton(images, "imageSetButton", QStringLiteral("Select Correct/Incorrect Images")), 2, 0,
                         1, 2);
    imageGrid->addWidget(checkBox(images, "flashImageBox", QStringLiteral("Flash Displayed &Bitmap")), 3, 0, 1, 2);
    right->addWidget(images);

    QGroupBox* cheers = groupBox(p, "cheersGroup", QStringLiteral("Cheers And Jeers"));
    auto* cheerGrid = new QGridLayout(cheers);
    // The captions end in a space and read on into the rate box beside them, then "Occurrences".
    QCheckBox* enableCheers = checkBox(cheers, "enableCheersBox", QStringLiteral("E&nable Cheers Every "));
    QLineEdit* cheerRate = numberField(cheers, "cheerRateBox", QStringLiteral("Cheer every so many occurrences"));
    QCheckBox* enableJeers = checkBox(cheers, "enableJeersBox", QStringLiteral("Enable &Jeers Every "));
    QLineEdit* jeerRate = numberField(cheers, "jeerRateBox", QStringLiteral("Jeer every so many occurrences"));
    cheerGrid->addWidget(enableCheers, 0, 0);
    cheerGrid->addWidget(cheerRate, 0, 1);
    cheerGrid->addWidget(label(cheers, QStringLiteral("Occurrences")), 0, 2);
    cheerGrid->addWidget(enableJeers, 1, 0);
    cheerGrid->addWidget(jeerRate, 1, 1);
    cheerGrid->addWidget(label(cheers, QStringLiteral("Occurrences")), 1, 2);
    right->addWidget(cheers);
    right->addStretch(1);
    // The left column takes the extra width; the right keeps its natural width.
    columns->addLayout(left, 1);
    columns->addLayout(right);
    return p;
}

// A two-column grid: four two-way choices in rows 0 and 1, then full-width rows for GOTO, the
// range and the mode settings button.
QWidget* buildOrderPage(QWidget* parent) {
    QWidget* p = page(parent, "orderPage");
    auto* grid = new QGridLayout(p);
    grid->addWidget(twoChoices(p, "repetitionGroup", QStringLiteral("Repetition"),
                               {"onePassChoice", "One &Pass", "Stop after one pass through the pairs"},
                               {"continuousChoice", "C&ontinuous", "Start a new pass after each one"}),
                    0, 0);
    grid->addWidget(twoChoices(p, "pairSizeGroup", QStringLiteral("Pair Size Limit "),
                               {"smallPairsChoice", "&2000 Characters"},
                               {"largePairsChoice", "&8200 Characters",
                                "Long questions and answers; older versions cannot read the deck afterwards"}),
                    0, 1);
    grid->addWidget(twoChoices(p, "orderGroup", QStringLiteral("Order"), {"numericalChoice", "Numerica&l"},
                               {"randomChoice", "Ra&ndom"}),
                    1, 0);
    grid->addWidget(twoChoices(p, "directionGroup", QStringLiteral("Direction"), {"forwardChoice", "&Forward"},
                               {"reverseChoice", "&Reverse"}),
                    1, 1);

    // A group box with no title, used as a frame. The caption is split between the check box and
    // an indented label under it.
    QGroupBox* goTo = groupBox(p, "goToGroup", QString());
    auto* goToColumn = new QVBoxLayout(goTo);
    QCheckBox* goToBox = checkBox(goTo, "goToModeBox", QStringLiteral("GOTO Mode: &In Numerical Mode, Continue With Pair"));
    goToColumn->addWidget(goToBox);
    QLabel* goToRest = label(goTo, QStringLiteral("Following The Pair Accessed With A \"Go To Pair\" Jump"));
    goToRest->setIndent(24);
    goToColumn->addWidget(goToRest);
    // The label's text, passed through plainCaption, becomes the check box's accessible
    // description, so a screen reader hears the whole caption.
    goToBox->setAccessibleDescription(plainCaption(goToRest->text()));
    grid->addWidget(goTo, 2, 0, 1, 2);

    QGroupBox* range = groupBox(p, "rangeGroup", QStringLiteral("Range"));
    auto* rangeGrid = new QGridLayout(range);
    QRadioButton* entire = radioButton(range, "entireFileChoice", QStringLiteral("Use &Entire File"));
    QRadioButton* pairs = radioButton(range, "pairRangeChoice", QStringLiteral("From Ques&tion"),
                                      QStringLiteral("Study only the pairs with these numbers"));
    QRadioButton* boxes = radioButton(range, "leitnerRangeChoice", QStringLiteral("From Leitner Bo&x"),
                                      QStringLiteral("Study only the pairs in these Leitner boxes"));
    QRadioButton* categories = radioButton(range, "categoryRangeChoice", QStringLiteral("&By Category"),
                                           QStringLiteral("Study only the pairs of the categories you select"));
    // All four range choices share one exclusive group across their grid rows.
    oneOf(range, {entire, pairs, boxes, categories});
    QLineEdit* lowPair = numberField(range, "lowRangeBox", QStringLiteral("From pair"));
    QLineEdit* highPair = numberField(range, "highRangeBox", QStringLiteral("To pair"));
    QLineEdit* lowBox = numberField(range, "lowLeitnerBox", QStringLiteral("From Leitner box"));
    QLineEdit* highBox = numberField(range, "highLeitnerBox", QStringLiteral("To Leitner box"));
    // Column 0 holds the choices and columns 1 to 3 their fields. "Use Entire File" has no field,
    // so it spans all four columns.
    rangeGrid->addWidget(entire, 0, 0, 1, 4);
    rangeGrid->addWidget(pairs, 1, 0);
    rangeGrid->addWidget(lowPair, 1, 1);
    rangeGrid->addWidget(label(range, QStringLiteral("To "), highPair), 1, 2, Qt::AlignRight);
    rangeGrid->addWidget(highPair, 1, 3);
    rangeGrid->addWidget(boxes, 2, 0);
    rangeGrid->addWidget(lowBox, 2, 1);
    rangeGrid->addWidget(label(range, QStringLiteral("To "), highBox), 2, 2, Qt::AlignRight);
    rangeGrid->addWidget(highBox, 2, 3);
    rangeGrid->addWidget(categories, 3, 0);
    QPushButton* select = pushButton(range, "selectCategoriesButton", QStringLiteral("Selec&t Categories..."), {},
                                     QStringLiteral("Choose the categories to study"));
    rangeGrid->addWidget(select, 3, 1, 1, 3);
    // Tab follows reading order: each choice, then its own fields, row by row.
    tabOrder({entire, pairs, lowPair, highPair, boxes, lowBox, highBox, categories, select});
    // The empty column 4 takes the extra width, keeping the range controls on the left.
    rangeGrid->setColumnStretch(4, 1);
    grid->addWidget(range, 3, 0, 1, 2);

    auto* modeRow = new QHBoxLayout;
    modeRow->addStretch(1);
    // Same caption and action as modeSettingsButton on the modes page. The dialog connects both to
    // openModeDialog.
    modeRow->addWidget(pushButton(p, "orderModeSettingsButton", QStringLiteral("Mode-Specific Settin&gs"), {},
                                  QStringLiteral("The settings of the study mode chosen")));
    grid->addLayout(modeRow, 4, 0, 1, 2);
    // The empty row 5 takes the extra height and pushes the groups to the top.
    grid->setRowStretch(5, 1);
    return p;
}

// Two columns: the study mode choices with their settings button, and the settings common to all
// modes.
QWidget* buildModesPage(QWidget* parent) {
    QWidget* p = page(parent, "modesPage");
    auto* columns = new QHBoxLayout(p);
    QGroupBox* modes = groupBox(p, "modeGroup", QStringLiteral("Q&&A Mode"));
    auto* modeColumn = new QVBoxLayout(modes);
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
    } modeChoices[] = {
        {"allEqualChoice", "Ask All Questions &Equally Often", "Every pair once per pass"},
        {"priorityListChoice", "Frequency Based On Priority &List", "Pairs on the priority list come up more often"},
        {"rangeModeChoice", "Frequency Based On Ran&ge", "Pairs in the range come up more often"},
        {"historyChoice", "Frequency Based On Histor&y", "Unlearned pairs come up more often than learned ones"},
        {"leitnerChoice", "Leitner Bo&x System", "Pairs come back after growing intervals"},
        {"browseChoice", "&Browse Mode - Unscored", "Look through the pairs; nothing is scored"},
        {"fastTimedChoice", "Fast Timed Mode - Unsco&red", "The pairs flash by; nothing is scored"},
    };
    // The choices appear in the order of mode numbers 1 to 7, matching the dialog's kModeChoices.
    for (const auto& choice : modeChoices)
        modeColumn->addWidget(radioButton(modes, choice.name, QString::fromLatin1(choice.caption),
                                          QString::fromLatin1(choice.tip)));
    modeColumn->addSpacing(8);
    modeColumn->addWidget(pushButton(modes, "modeSettingsButton", QStringLiteral("Mode-Specific Settin&gs"), {},
                                     QStringLiteral("The settings of the study mode chosen")));
    modeColumn->addStretch(1);

    QGroupBox* common = groupBox(p, "commonGroup", QStringLiteral("Settings Common To All Modes"));
    auto* grid = new QGridLayout(common);
    // When checked, the answer shows first. Always and At Random, indented on the next row, say
    // how often.
    QCheckBox* answerFirst = checkBox(common, "answerFirstBox", QStringLiteral("A &First, Followed By Q -->"),
                                      QStringLiteral("Show the answer and ask for the question"));
    QRadioButton* always = radioButton(common, "answerFirstAlwaysChoice", QStringLiteral("Always"));
    QRadioButton* atRandom = radioButton(common, "answerFirstRandomChoice", QStringLiteral("At Random"));
    oneOf(common, {always, atRandom});
    grid->addWidget(answerFirst, 0, 0, 1, 2);
    auto* answerFirstChoices = new QHBoxLayout;
    // The 24-pixel left margin indents the two choices under the check box.
    answerFirstChoices->setContentsMargins(24, 0, 0, 0);
    answerFirstChoices->addWidget(always);
    answerFirstChoices->addWidget(atRandom);
    answerFirstChoices->addStretch(1);
    grid->addLayout(answerFirstChoices, 1, 0, 1, 3);
    grid->addWidget(checkBox(common, "useTimerBox", QStringLiteral("Display Ans&wer After"),
                             QStringLiteral("Show the answer by itself after a number of seconds")),
                    2, 0);
    grid->addWidget(numberField(common, "secondsBox", QStringLiteral("Seconds before the answer shows")), 2, 1);
    grid->addWidget(label(common, QStringLiteral("Seconds")), 2, 2);
    // Rows 0 and 1 hold the answer-first controls and row 2 the timer, so the check boxes start at
    // row 3.
    int row = 3;
    const struct {
        const char* name;
        const char* caption;
    } boxes[] = {
        {"showCountdownBox", "Show Coun&tdown"},
        {"pseudoChoicesBox", "Aut&omatic Multiple Choice From Standard Pairs"},
        {"pseudoFillInBox", "Automatic Fill-In-The-Blan&k From Standard Pairs"},
        {"fillInAsStandardBox", "Show Fill-&In-The-Blank Pairs As Standard Pairs"},
        {"includeDisabledBox", "I&nclude Disabled Pairs"},
        {"multiUserBox", "M&ulti-user Mode"},
        {"resumeBox", "Resume &Previous Session On Opening .KDS File"},
    };
    for (const auto& box : boxes)
        grid->addWidget(checkBox(common, box.name, QString::fromLatin1(box.caption)), row++, 0, 1, 3);
    // Its tool tip says every disabled pair of the deck is asked again. The dialog runs this on
    // click, outside OK and Cancel.
    grid->addWidget(pushButton(common, "reenablePairsButton", QStringLiteral("Re-enable All &Pairs In This File"), {},
                               QStringLiteral("Every disabled pair of the deck is asked again")),
                    row++, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // The row after the last control stretches, keeping the rows packed at the top.
    grid->setRowStretch(row, 1);
    columns->addWidget(modes);
    columns->addWidget(common, 1);
    return p;
}

// A grid with Auto Pilot and Skins stacked on the left, alignment on the right spanning both, and
// hints below across both columns.
QWidget* buildViewPage(QWidget* parent) {
    QWidget* p = page(parent, "viewPage");
    auto* grid = new QGridLayout(p);

    QGroupBox* autopilot = groupBox(p, "autopilotGroup", QStringLiteral("Auto Pilot"));
    auto* pilot = new QGridLayout(autopilot);
    pilot->addWidget(checkBox(autopilot, "autopilotBox", QStringLiteral("D&isplay Q's And A's Continuously"),
                              QStringLiteral("Questions and answers follow each other by themselves")),
                     0, 0, 1, 3);
    QLineEdit* questionTime =
        numberField(autopilot, "autoQuestionTimeBox", QStringLiteral("Viewing time for questions, in seconds"));
    QLineEdit* answerTime =
        numberField(autopilot, "autoAnswerTimeBox", QStringLiteral("Viewing time for answers, in seconds"));
    pilot->addWidget(label(autopilot, QStringLiteral("With A Viewing Time (In Seconds) of:")), 1, 0, 1, 3);
    pilot->addWidget(questionTime, 2, 0);
    pilot->addWidget(label(autopilot, QStringLiteral("For Questions"), questionTime), 2, 1);
    pilot->addWidget(answerTime, 3, 0);
    pilot->addWidget(label(autopilot, QStringLiteral("For Answers "), answerTime), 3, 1);
    // A note spanning the group; nothing here disables the controls in History mode.
    pilot->addWidget(label(autopilot, QStringLiteral(" (Not Available In History Mode)")), 4, 0, 1, 3);
    pilot->setColumnStretch(2, 1);
    grid->addWidget(autopilot, 0, 0);

    QGroupBox* skins = groupBox(p, "skinsGroup", QStringLiteral("Skins"));
    auto* skinColumn = new QVBoxLayout(skins);
    // Left empty here; the dialog fills it in fillSkinList and applies a choice at once.
    auto* skinList = new QComboBox(skins);
    skinList->setObjectName(QStringLiteral("skinList"));
    skinList->setAccessibleName(QStringLiteral("Skin"));
    skinList->setToolTip(QStringLiteral("The colour scheme of the windows; None for the desktop's own"));
    skinList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    skinColumn->addWidget(skinList);
    skinColumn->addStretch(1);
    grid->addWidget(skins, 1, 0);

    QGroupBox* alignment = groupBox(p, "alignmentGroup", QStringLiteral("Alignment && Q/A Dialog Control"));
    auto* alignColumn = new QVBoxLayout(alignment);
    alignColumn->addWidget(checkBox(alignment, "syncWindowsBox", QStringLiteral("Wi&ndows For Q&&A  Same Size/Location")));
    alignColumn->addWidget(checkBox(alignment, "keepQuestionBox",
                                    QStringLiteral("&Keep Question Visible When Displaying Answer")));
    alignColumn->addWidget(checkBox(alignment, "centerBox", QStringLiteral("Center Text Hori&zontally")));
    alignColumn->addWidget(checkBox(alignment, "centerVerticallyBox", QStringLiteral("Center &Text Vertically")));
    alignColumn->addWidget(checkBox(alignment, "noScaleBox", QStringLiteral("Do Not Sca&le Graphics")));
    alignColumn->addWidget(checkBox(alignment, "questionsOnlyBox", QStringLiteral("Questions Onl&y"),
                                    QStringLiteral("No answer window: the next question follows")));
    alignColumn->addStretch(1);
    // Spans rows 0 and 1, beside both Auto Pilot and Skins.
    grid->addWidget(alignment, 0, 1, 2, 1);

    QGroupBox* hints = groupBox(p, "hintsGroup", QStringLiteral("Hints, Comments, Tips && Associated Graphics Files"));
    auto* hintGrid = new QGridLayout(hints);
    hintGrid->addWidget(checkBox(hints, "enableHintsBox", QStringLiteral("&Enable Hints")), 0, 0);
    hintGrid->addWidget(checkBox(hints, "enableCommentsBox", QStringLiteral("Ena&ble Comments")), 0, 1);
    hintGrid->addWidget(checkBox(hints, "enableTipsBox", QStringLiteral("Enable &Program Tips"),
                                 QStringLiteral("Tips like this one")),
                        1, 0);
    hintGrid->addWidget(checkBox(hints, "enableGraphicsBox", QStringLiteral("Enable &Graphics")), 1, 1);
    hintGrid->addWidget(checkBox(hints, "noCommentBox", QStringLiteral("Disable C&omment If Answer Is Correct")), 2, 0,
                        1, 2);
    const struct {
        const char* box;
        const char* caption;
        const char* field;
        const char* browse;
        const char* what;
    } pictures[] = {
        {"showForAllQuestionsBox", "Show G&raphic Below For Text-only Questions ", "allQuestionsPictureBox",
         "allQuestionsPictureBrowse", "questions"},
        {"showForAllAnswersBox", "Show Graphic Belo&w For Text-only Answers", "allAnswersPictureBox",
         "allAnswersPictureBrowse", "answers"},
    };
    // Rows 0 to 2 hold the hint boxes. Each picture takes two rows, its check box and then its
    // file row: questions use rows 3 and 4, answers rows 5 and 6.
    int row = 3;
    for (const auto& picture : pictures) {
        const QString what = QString::fromLatin1(picture.what);
        hintGrid->addWidget(checkBox(hints, picture.box, QString::fromLatin1(picture.caption)), row++, 0, 1, 2);
        auto* fileRow = new QHBoxLayout;
        fileRow->setContentsMargins(24, 0, 0, 0);
        // The text box gets stretch 1, so it takes the row's width and leaves Browse at its
        // natural size.
        fileRow->addWidget(textBox(hints, picture.field, QStringLiteral("Graphic for text-only %1").arg(what)), 1);
        fileRow->addWidget(pushButton(hints, picture.browse, QStringLiteral("Browse"),
                                      QStringLiteral("Browse for the graphic for text-only %1").arg(what)));
        hintGrid->addLayout(fileRow, row++, 0, 1, 2);
    }
    grid->addWidget(hints, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Row 3 is empty and takes the extra height, keeping the groups at the top.
    grid->setRowStretch(3, 1);
    return p;
}
