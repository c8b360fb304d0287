/*
 * Builds the options dialog from the page builders, fills its controls from the options model's
 * draft and writes each edit back into that draft. Static tables pair a control's object name with
 * a settings field through a member pointer, so showDraft and connectControls walk the same tables
 * to read and write the same field. Controls are found by object name with findChild, so build
 * must run before anything that looks one up. OK asks the model to apply and closes only when it
 * agrees; Cancel, Escape and the close button all tell the model to drop the draft.
 */
#include "windows/options_dialog.h"

#include "platform/skins.h"
#include "state/program.h"
#include "windows/dialog_parts.h"
#include "windows/options_pages.h"
#include "windows/study_look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <string>
#include <utility>

namespace {

// The options dialog's own help topic, for a page without one.
constexpr int kOptionsHelpTopic = 9;

// One tab. The builder makes the page widget under the given parent. A help topic of 0 makes
// helpTopic() fall back to kOptionsHelpTopic.
struct PageInfo {
    const char* caption;
    QWidget* (*build)(QWidget*);
    int helpTopic;  // 0: the page has none
};

// The order here is both the tab order and the order of pageCaptions(), so a caption's index in
// that list is its tab index; openPage and pageCaption rely on this. For example, "&Directories"
// is index 1, the second tab.
const PageInfo kPages[] = {
    {"&Colors/Fonts", buildColoursPage, 29}, {"&Directories", buildFoldersPage, 41},
    {"&Misc/Audio", buildMiscPage, 0},       {"P&air Order/Size", buildOrderPage, 3},
    {"&Q&&A Modes", buildModesPage, 40},     {"&View", buildViewPage, 39},
};
// The page the first showing of a run opens on.
constexpr const char* kFirstPage = "&Q&&A Modes";

// Check boxes that show and set a flag of the deck settings.
struct DeckFlag {
    const char* name;
    // The flag is shown checked only when the field is exactly 1, and a toggle writes 1 or 0.
    int DeckSettings::*key;
};
// A field holding any value other than 1, such as 2, shows unchecked and keeps that value until
// its box is toggled.
constexpr DeckFlag kDeckFlags[] = {
    {"checkCaseBox", &DeckSettings::CheckCase},
    {"checkOrderBox", &DeckSettings::CheckOrder},
    {"clearFillInBox", &DeckSettings::ClearFIB},
    {"randomizeChoicesBox", &DeckSettings::RandomizeMC},
    {"continueOnCorrectBox", &DeckSettings::ContinueOnCorrect},
    {"confirmDeleteBox", &DeckSettings::ConfirmDelete},
    {"enableAudioVideoBox", &DeckSettings::EnableAudioVideo},
    {"autoPlayAudioBox", &DeckSettings::AutoPlayAudio},
    {"enableLinksBox", &DeckSettings::EnableRTFLinks},
    {"flashImageBox", &DeckSettings::FlashCI},
    {"enableCheersBox", &DeckSettings::EnableC},
    {"enableJeersBox", &DeckSettings::EnableJ},
    {"goToModeBox", &DeckSettings::GoToMode},
    {"useTimerBox", &DeckSettings::UseTimer},
    {"showCountdownBox", &DeckSettings::ShowCountdown},
    {"includeDisabledBox", &DeckSettings::IncludeDisabled},
    {"resumeBox", &DeckSettings::Resume},
    {"autopilotBox", &DeckSettings::AutoPilot},
    {"centerBox", &DeckSettings::Center},
    {"centerVerticallyBox", &DeckSettings::CenterV},
    {"noScaleBox", &DeckSettings::NoScale},
    {"questionsOnlyBox", &DeckSettings::QOnly},
    {"enableHintsBox", &DeckSettings::EnableHints},
    {"enableCommentsBox", &DeckSettings::EnableComments},
    {"enableTipsBox", &DeckSettings::EnableTips},
    {"enableGraphicsBox", &DeckSettings::EnableGraphics},
    {"noCommentBox", &DeckSettings::NoComment},
    {"showForAllQuestionsBox", &DeckSettings::ShowForAllQ},
    {"showForAllAnswersBox", &DeckSettings::ShowForAllA},
};

// Check boxes of the application settings the dialog edits.
struct AppFlag {
    const char* name;
    int AppSettings::*key;
};
// The handlers write these into the draft's copy of the application settings, d.app, not into the
// program's settings.
constexpr AppFlag kAppFlags[] = {
    {"colourCodingBox", &AppSettings::AllowColorCoding},
    {"allowMultiBox", &AppSettings::AllowMulti},
    {"multiUserBox", &AppSettings::MultiUser},
    {"storeLocalBox", &AppSettings::StoreLocal},
};

// Two choices of one deck key: the first is checked when the key holds its
// value, the second otherwise.
struct ChoicePair {
    const char* first;
    const char* second;
    int DeckSettings::*key;
    int firstValue;
    int secondValue;
};
// Only firstValue is compared when showing. With Reverse at 0, forwardChoice is checked; at 1, or
// any other value such as 2, reverseChoice is checked. Choosing either button writes its own
// value.
constexpr ChoicePair kChoicePairs[] = {
    {"onePassChoice", "continuousChoice", &DeckSettings::OnePass, 1, 0},
    {"smallPairsChoice", "largePairsChoice", &DeckSettings::TwoKLimit, 1, 0},
    {"numericalChoice", "randomChoice", &DeckSettings::Numerical, 1, 0},
    {"forwardChoice", "reverseChoice", &DeckSettings::Reverse, 0, 1},
    {"graphicsSameChoice", "graphicsFolderChoice", &DeckSettings::UseGraphicsDIR, 0, 1},
    {"soundSameChoice", "soundFolderChoice", &DeckSettings::UseSoundDIR, 0, 1},
    {"cheersSameChoice", "cheersFolderChoice", &DeckSettings::UseCJDIR, 0, 1},
};

// Text boxes of deck and application settings.
struct DeckText {
    const char* name;
    std::string DeckSettings::*key;
};
// The handlers copy the text into the draft on every change, untrimmed and unchecked.
constexpr DeckText kDeckTexts[] = {
    {"graphicsFolderBox", &DeckSettings::GraphicsDIR},
    {"soundFolderBox", &DeckSettings::SoundDIR},
    {"cheersFolderBox", &DeckSettings::CJDIR},
    {"allQuestionsPictureBox", &DeckSettings::AllQGraphic},
    {"allAnswersPictureBox", &DeckSettings::AllAGraphic},
};
struct AppText {
    const char* name;
    std::string AppSettings::*key;
};
constexpr AppText kAppTexts[] = {
    {"startFolderBox", &AppSettings::StartDIR},
    {"textEditorBox", &AppSettings::TextEditor},
    {"graphicsEditorBox", &AppSettings::GraphicsEditor},
};

// The boxes of whole numbers, as typed.
struct NumberText {
    const char* name;
    // The field picks a text slot that d.number() both reads and writes, so the box holds raw
    // text. An entry such as "-" stays in the draft as typed.
    NumberField field;
};
constexpr NumberText kNumberTexts[] = {
    {"secondsBox", NumberField::NumSeconds},       {"lowRangeBox", NumberField::LowRange},
    {"highRangeBox", NumberField::HighRange},      {"lowLeitnerBox", NumberField::LowLeitner},
    {"highLeitnerBox", NumberField::HighLeitner},  {"autoQuestionTimeBox", NumberField::AutoQTime},
    {"autoAnswerTimeBox", NumberField::AutoATime},
};

// The study mode choices, modes 1 to 7.
constexpr const char* kModeChoices[] = {"allEqualChoice", "priorityListChoice", "rangeModeChoice", "historyChoice",
                                        "leitnerChoice",  "browseChoice",       "fastTimedChoice"};

struct RangeChoice {
    const char* name;
    RangeKind kind;
};
// showDraft checks the choice whose rangeKindNumber equals UseNamedRange and leaves the others
// alone when none matches.
constexpr RangeChoice kRangeChoices[] = {
    {"entireFileChoice", RangeKind::EntireDeck},
    {"pairRangeChoice", RangeKind::PairNumbers},
    {"leitnerRangeChoice", RangeKind::LeitnerBoxes},
    {"categoryRangeChoice", RangeKind::ByCategory},
};

struct AutomaticBox {
    const char* name;
    AutomaticType type;
    // The draft field read to show the box. An edit instead goes through model_.setAutomaticType
    // with the type, so the model may change more than this field.
    int OptionsDraft::*value;
};
constexpr AutomaticBox kAutomaticBoxes[] = {
    {"pseudoChoicesBox", AutomaticType::MultipleChoice, &OptionsDraft::pseudoMC},
    {"pseudoFillInBox", AutomaticType::FillIn, &OptionsDraft::pseudoFIB},
    {"fillInAsStandardBox", AutomaticType::FillInAsStandard, &OptionsDraft::fibAsStandard},
};

}  // namespace

const QStringList& OptionsDialog::pageCaptions() {
    // The list is built once, on the first call, as a function-local static and is shared by every
    // dialog.
    static const QStringList captions = [] {
        QStringList list;
        for (const PageInfo& page : kPages) list << QString::fromLatin1(page.caption);
        return list;
    }();
    return captions;
}

// Matches the caption exactly, & marks included. "&Misc/Audio" has topic 0 and an unknown caption
// matches nothing; both return kOptionsHelpTopic.
int OptionsDialog::helpTopic(const QString& pageCaption) {
    for (const PageInfo& page : kPages)
        if (pageCaption == QLatin1String(page.caption) && page.helpTopic != 0) return page.helpTopic;
    return kOptionsHelpTopic;
}

OptionsDialog::OptionsDialog(Program& program, OptionsHost host, QWidget* parent)
    : QDialog(parent), p_(program), model_(program), host_(std::move(host)) {
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("Kardomat Options"));
    setModal(true);
    // mainWindow may be null, in which case the dialog keeps its own font.
    if (host_.mainWindow) setFont(host_.mainWindow->font());
    // Each ask* member defaults to the shared choice dialog with this dialog as parent. They are
    // public std::function members so tests can replace them before any button is pressed.
    askColour = [this](const QColor& initial, CustomColours& custom) { return ::chooseColour(this, initial, custom); };
    askFont = [this](const ColouredFont& start, const QString& caption) { return ::chooseFont(this, start, caption); };
    askFolder = [this](const QString& start) { return ::chooseFolder(this, start); };
    askProgram = [this](const QString& current, const QString& caption) {
        return ::chooseProgram(this, current, kProgramFolder, caption);
    };
    // The pages come first because every later step finds controls by name. openPage({}) comes
    // last and, with an empty caption, opens the kFirstPage tab.
    build();
    fillSkinList();
    connectControls();
    connectButtons();
    showDraft();
    openPage({});
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::build() {
    auto* column = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("optionsPages"));
    pages_->setAccessibleName(QStringLiteral("Options pages"));
    // Each page is built with pages_ as parent and added as a tab under its caption.
    for (const PageInfo& page : kPages) pages_->addTab(page.build(pages_), QString::fromLatin1(page.caption));
    column->addWidget(pages_, 1);
    auto* row = new QHBoxLayout;
    // dialogButtons places OK, Cancel and Help in the row and returns their pointers. The struct
    // is kept on the heap so pressOk and the connections can reach them.
    buttons_ = std::make_unique<DialogButtons>(dialogButtons(this, row));
    column->addLayout(row);

    // The result pictures of the picture set in use.
    const QString programDir = QString::fromStdString(p_.folders.programDir);
    // The pictures come from p_.app.ImageSet, the settings in force, not from the draft. They are
    // set once here.
    control<QLabel>("correctImage")->setPixmap(resultPicture(p_.app.ImageSet, true, programDir));
    control<QLabel>("incorrectImage")->setPixmap(resultPicture(p_.app.ImageSet, false, programDir));
}

void OptionsDialog::openPage(const QString& caption) {
    // An empty or unknown caption gives -1 and falls back to the kFirstPage tab.
    qsizetype index = pageCaptions().indexOf(caption);
    if (index < 0) index = pageCaptions().indexOf(QString::fromLatin1(kFirstPage));
    pages_->setCurrentIndex(int(index));
}

// For an index outside the list, such as -1 with no tab current, value() returns an empty string.
QString OptionsDialog::pageCaption() const { return pageCaptions().value(pages_->currentIndex()); }

void OptionsDialog::showEvent(QShowEvent* event) {
    // The font is taken again on every showing, so a menu font chosen since the last showing also
    // applies here.
    if (host_.mainWindow) setFont(host_.mainWindow->font());
    // Tool tips only while the deck has program tips on.
    showControlTips(this, p_.settings.EnableTips == 1);
    fitCaption(this);
    QDialog::showEvent(event);
}

// ---------------------------------------------------------------------------
// The controls and the draft.

void OptionsDialog::showDraft() {
    // Every setChecked and setText below emits toggled or textChanged. The handlers return early
    // while showing_ is set, so refilling never writes back into the draft or recurses into
    // showDraft.
    showing_ = true;
    const OptionsDraft& d = model_.draft();
    const DeckSettings& s = d.settings;
    for (const DeckFlag& flag : kDeckFlags) control<QCheckBox>(flag.name)->setChecked(s.*flag.key == 1);
    for (const AppFlag& flag : kAppFlags) control<QCheckBox>(flag.name)->setChecked(d.app.*flag.key == 1);
    control<QCheckBox>("syncWindowsBox")->setChecked(s.SyncWin == 1);
    control<QCheckBox>("keepQuestionBox")->setChecked(s.KeepQOpen == 1);
    control<QCheckBox>("answerFirstBox")->setChecked(d.answerFirst);
    // Only the chosen button is set. The other unchecks because the two share an exclusive button
    // group on the modes page.
    control<QRadioButton>(d.answerFirstAtRandom ? "answerFirstRandomChoice" : "answerFirstAlwaysChoice")
        ->setChecked(true);
    for (const AutomaticBox& box : kAutomaticBoxes) control<QCheckBox>(box.name)->setChecked(d.*box.value == 1);
    for (const ChoicePair& pair : kChoicePairs)
        control<QRadioButton>(s.*pair.key == pair.firstValue ? pair.first : pair.second)->setChecked(true);
    // The .KDS folder: neither choice checked leaves both settings as they are.
    if (d.app.UseLastOpenDIR == 1)
        control<QRadioButton>("lastOpenFolderChoice")->setChecked(true);
    else if (d.app.UseStartDIR == 1)
        control<QRadioButton>("startFolderChoice")->setChecked(true);
    for (const DeckText& text : kDeckTexts)
        control<QLineEdit>(text.name)->setText(QString::fromStdString(s.*text.key));
    for (const AppText& text : kAppTexts)
        control<QLineEdit>(text.name)->setText(QString::fromStdString(d.app.*text.key));
    for (const NumberText& number : kNumberTexts)
        control<QLineEdit>(number.name)->setText(QString::fromStdString(d.number(number.field)));
    control<QLineEdit>("cheerRateBox")->setText(QString::number(s.CRate));
    control<QLineEdit>("jeerRateBox")->setText(QString::number(s.JRate));
    const int mode = modeNumber(s.NoPriority);
    // Each choice is set true or false by comparing its number with modeNumber's result. The array
    // index is m - 1, so choice 1 is kModeChoices[0].
    for (int m = 1; m <= 7; ++m) control<QRadioButton>(kModeChoices[m - 1])->setChecked(m == mode);
    for (const RangeChoice& range : kRangeChoices)
        if (s.UseNamedRange == rangeKindNumber(range.kind)) control<QRadioButton>(range.name)->setChecked(true);
    // The flag is cleared before the enabling is shown. Those calls change only enabled states,
    // and enabled states emit none of the signals the handlers watch.
    showing_ = false;
    showEnabling();
    showLook();
}

void OptionsDialog::showEnabling() {
    // The model decides each state; the table maps it to named controls. Disabling a group box,
    // such as directionGroup, also disables every control inside it. One flag can drive several
    // controls; for example, pairRangeFields covers both pair number boxes.
    const OptionsEnabling e = model_.enabling();
    const std::pair<const char*, bool> states[] = {
        {"lowRangeBox", e.pairRangeFields},
        {"highRangeBox", e.pairRangeFields},
        {"lowLeitnerBox", e.boxRangeFields},
        {"highLeitnerBox", e.boxRangeFields},
        {"categoryRangeChoice", e.categoryRange},
        {"selectCategoriesButton", e.selectCategories},
        {"directionGroup", e.direction},
        {"modeSettingsButton", e.modeSettings},
        {"orderModeSettingsButton", e.modeSettings},
        {"answerFirstAlwaysChoice", e.answerFirstChoices},
        {"answerFirstRandomChoice", e.answerFirstChoices},
        {"deckFolderGroup", e.startFolderGroup},
        {"graphicsFolderGroup", e.graphicsFolderGroup},
        {"soundFolderGroup", e.soundFolderGroup},
        {"cheersSameChoice", e.cheersFolderChoices},
        {"cheersFolderChoice", e.cheersFolderChoices},
        {"multiUserBox", e.multiUser},
        {"storeLocalBox", e.storeLocal},
        {"imageSetButton", e.imageSetChoice},
        {"flashImageBox", e.flashPicture},
        {"cheersGroup", e.cheersAndJeers},
        {"pseudoChoicesBox", e.automaticQuestionTypes},
        {"pseudoFillInBox", e.automaticQuestionTypes},
        {"fillInAsStandardBox", e.automaticQuestionTypes},
        {"showForAllQuestionsBox", e.pictureForAll},
        {"allQuestionsPictureBox", e.pictureForAll},
        {"allQuestionsPictureBrowse", e.pictureForAll},
        {"showForAllAnswersBox", e.pictureForAll},
        {"allAnswersPictureBox", e.pictureForAll},
        {"allAnswersPictureBrowse", e.pictureForAll},
    };
    for (const auto& [name, on] : states) control<QWidget>(name)->setEnabled(on);
}

void OptionsDialog::connectControls() {
    // The lambdas hold the draft by reference, so they rely on model_.draft() naming the same
    // object for the dialog's life. Every connection uses this as its context, so it ends with the
    // dialog.
    OptionsDraft& d = model_.draft();
    // Each edit goes into the draft at once; what the model changes with it
    // (the other boxes, the enabling) shows after it.
    const auto onCheck = [this](const char* name, auto set) {
        connect(control<QCheckBox>(name), &QCheckBox::toggled, this, [this, set](bool on) {
            // toggled fires for code and user alike, hence the guard. After the write, showDraft
            // runs so that anything the model ties to this flag, and the enabling, show at once.
            if (showing_) return;
            set(on);
            showDraft();
        });
    };
    const auto onChoice = [this](const char* name, auto set) {
        connect(control<QRadioButton>(name), &QRadioButton::toggled, this, [this, set](bool on) {
            // Switching radio buttons emits toggled twice: false on the old one and true on the
            // new one. Skipping !on makes the write run once, for the button now checked.
            if (showing_ || !on) return;
            set();
            showDraft();
        });
    };
    const auto onText = [this](const char* name, auto set) {
        connect(control<QLineEdit>(name), &QLineEdit::textChanged, this, [this, set](const QString& text) {
            // Text edits only store the text and never call showDraft, so no box is refilled while
            // the user types in it.
            if (!showing_) set(text.toStdString());
        });
    };
    for (const DeckFlag& flag : kDeckFlags)
        onCheck(flag.name, [&d, key = flag.key](bool on) { d.settings.*key = on ? 1 : 0; });
    for (const AppFlag& flag : kAppFlags)
        onCheck(flag.name, [&d, key = flag.key](bool on) { d.app.*key = on ? 1 : 0; });
    // These two go through model setters rather than a plain field write, so the model can adjust
    // related settings.
    onCheck("syncWindowsBox", [this](bool on) { model_.setSyncWindows(on); });
    onCheck("keepQuestionBox", [this](bool on) { model_.setKeepQuestionOpen(on); });
    onCheck("answerFirstBox", [&d](bool on) { d.answerFirst = on; });
    onChoice("answerFirstAlwaysChoice", [&d] { d.answerFirstAtRandom = false; });
    onChoice("answerFirstRandomChoice", [&d] { d.answerFirstAtRandom = true; });
    for (const AutomaticBox& box : kAutomaticBoxes)
        onCheck(box.name, [this, type = box.type](bool on) { model_.setAutomaticType(type, on); });
    for (const ChoicePair& pair : kChoicePairs) {
        // The pair is captured by value, since the table entry's loop variable goes away after
        // this loop.
        onChoice(pair.first, [&d, pair] { d.settings.*pair.key = pair.firstValue; });
        onChoice(pair.second, [&d, pair] { d.settings.*pair.key = pair.secondValue; });
    }
    // Each folder choice sets both flags, so after a choice exactly one of them is 1.
    onChoice("lastOpenFolderChoice", [&d] {
        d.app.UseLastOpenDIR = 1;
        d.app.UseStartDIR = 0;
    });
    onChoice("startFolderChoice", [&d] {
        d.app.UseLastOpenDIR = 0;
        d.app.UseStartDIR = 1;
    });
    for (const DeckText& text : kDeckTexts)
        onText(text.name, [&d, key = text.key](std::string value) { d.settings.*key = std::move(value); });
    for (const AppText& text : kAppTexts)
        onText(text.name, [&d, key = text.key](std::string value) { d.app.*key = std::move(value); });
    for (const NumberText& number : kNumberTexts)
        onText(number.name, [&d, field = number.field](std::string value) { d.number(field) = std::move(value); });
    for (int m = 1; m <= 7; ++m)
        onChoice(kModeChoices[m - 1], [&d, m] { d.settings.NoPriority = studyModeOf(m); });
    for (const RangeChoice& range : kRangeChoices) {
        // clicked, unlike toggled, is not emitted by showDraft's setChecked, and it fires even on
        // the choice already checked. chooseRange therefore runs only on a user's click.
        connect(control<QRadioButton>(range.name), &QRadioButton::clicked, this,
                [this, kind = range.kind] { chooseRange(kind); });
    }
    connect(control<QComboBox>("skinList"), &QComboBox::currentTextChanged, this, [this](const QString& name) {
        // Guarded like the other controls, so a skin is applied only when the user picks one from
        // the list.
        if (!showing_) useSkin(name);
    });
}

void OptionsDialog::connectButtons() {
    // Button actions go through this dialog's members and act at once, outside the draft's OK and
    // Cancel.
    const auto onClick = [this](const char* name, auto act) {
        connect(control<QPushButton>(name), &QPushButton::clicked, this, act);
    };
    onClick("mainWindowColourButton", [this] { chooseColour(WindowColour::MainWindow); });
    onClick("questionColourButton", [this] { chooseColour(WindowColour::Question); });
    onClick("answerColourButton", [this] { chooseColour(WindowColour::Answer); });
    onClick("questionFontButton", [this] { chooseStudyFont(StudyFont::Question); });
    onClick("answerFontButton", [this] { chooseStudyFont(StudyFont::Answer); });
    onClick("menuFontButton", [this] { chooseMenuFont(); });
    onClick("startFolderBrowse", [this] { chooseFolder("startFolderBox"); });
    onClick("graphicsFolderBrowse", [this] { chooseFolder("graphicsFolderBox"); });
    onClick("soundFolderBrowse", [this] { chooseFolder("soundFolderBox"); });
    onClick("cheersFolderBrowse", [this] { chooseFolder("cheersFolderBox"); });
    onClick("textEditorBrowse", [this] { chooseProgram("textEditorBox", QStringLiteral("Select Text Editor")); });
    onClick("graphicsEditorBrowse",
            [this] { chooseProgram("graphicsEditorBox", QStringLiteral("Select Graphics Editor")); });
    onClick("selectCategoriesButton", [this] {
        // The draft is shown again whatever chooseCategories returns.
        chooseCategories();
        showDraft();
    });
    onClick("modeSettingsButton", [this] { openModeDialog(); });
    // Both mode settings buttons, on the order page and on the modes page, open the same dialog.
    onClick("orderModeSettingsButton", [this] { openModeDialog(); });
    onClick("reenablePairsButton", [this] { model_.reenableDisabledPairs(); });
    connect(buttons_->ok, &QPushButton::clicked, this, &OptionsDialog::pressOk);
    connect(buttons_->cancel, &QPushButton::clicked, this, &OptionsDialog::pressCancel);
    connect(buttons_->help, &QPushButton::clicked, this, [this] {
        // Uses the help topic of the tab on show. Nothing happens when the host gives no showHelp.
        if (host_.showHelp) host_.showHelp(helpTopic(pageCaption()));
    });
}

// ---------------------------------------------------------------------------
// OK and Cancel.

void OptionsDialog::pressOk() {
    // The model both checks and applies. StayOpen leaves outcome_ unchanged and the dialog open.
    switch (model_.apply()) {
        case OptionsApplyResult::StayOpen:
            // The model may have put a value back (the pair size limit).
            showDraft();
            return;
        case OptionsApplyResult::Applied: outcome_ = OptionsOutcome::Applied; break;
        case OptionsApplyResult::ReopenDeck: outcome_ = OptionsOutcome::ReopenDeck; break;
    }
    // Calls the base accept directly. outcome_ is already set, so whoever ran the dialog reads it
    // after it closes.
    QDialog::accept();
}

void OptionsDialog::pressCancel() {
    // The draft is dropped first. outcome_ is set before the dialog closes so the caller sees
    // Cancelled.
    model_.cancel();
    outcome_ = OptionsOutcome::Cancelled;
    QDialog::reject();
}

// Escape and the close button reach this override, so model_.cancel() runs for them too.
// pressCancel calls QDialog::reject, not this override, so there is no loop.
void OptionsDialog::reject() { pressCancel(); }
