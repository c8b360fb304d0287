#include "windows/question_window.h"

#include "deck/attachments.h"
#include "platform/media_player.h"
#include "state/program.h"
#include "study/run_through.h"
#include "study/window_texts.h"
#include "util/folders.h"
#include "windows/answer_window.h"
#include "windows/status_panel.h"
#include "windows/study_frame.h"
#include "windows/study_look.h"
#include "windows/study_pane.h"
#include "windows/study_windows.h"
#include "windows/zoom_views.h"

#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr const char* kBreak = "\r\n";

QPushButton* button(const QString& name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLabel* label(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

QuestionWindow::QuestionWindow(StudyWindows& windows)
    : QWidget(nullptr, Qt::Window), w_(windows), p_(windows.program()), s_(windows.session()) {
    setObjectName(QStringLiteral("QuestionWindow"));
    build();
}

QuestionWindow::~QuestionWindow() = default;

void QuestionWindow::build() {
    sbHint_ = speedButton(this, "SBHint", QStringLiteral("Hint"), QStringLiteral("Show A Hint"));
    sbToggleBrowse_ = speedButton(this, "SBToggleBrowse", QStringLiteral("Browse"), QStringLiteral("Toggle Browse Mode"));
    const StudyFrame frame =
        buildStudyFrame(this, QStringLiteral("PQNumber"), QStringLiteral("MP1"), sbHint_, sbToggleBrowse_);
    status_ = frame.status;
    pane_ = frame.pane;
    player_ = frame.player;
    panels_ = frame.panels;

    dePanel_ = new QWidget(panels_);
    dePanel_->setObjectName(QStringLiteral("DE"));
    {
        auto* row = new QHBoxLayout(dePanel_);
        bbDispAns_ = button(QStringLiteral("BBDispAns"), QStringLiteral("&Display The Answer"), dePanel_);
        row->addStretch(1);
        row->addWidget(bbDispAns_);
        row->addStretch(1);
    }
    panels_->addWidget(dePanel_);
    panels_->addWidget(buildChoicePanel());
    panels_->addWidget(buildFillInPanel());
    panels_->addWidget(buildBlanksPanel());
    panels_->addWidget(buildBrowsePanel());
    panels_->addWidget(buildTimedPanel());

    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    timer2_ = new QTimer(this);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setTimerType(Qt::PreciseTimer);

    connect(timer1_, &QTimer::timeout, this, &QuestionWindow::hintTick);
    connect(timer2_, &QTimer::timeout, this, &QuestionWindow::questionTick);
    connect(sbHint_, &QToolButton::clicked, this, &QuestionWindow::nextHint);
    connect(sbToggleBrowse_, &QToolButton::clicked, this, [this] { w_.toggleBrowse(); });
    connect(bbDispAns_, &QPushButton::clicked, this, &QuestionWindow::displayAnswer);
    connect(status_, &StatusPanel::resetRequested, this, [this] {
        resetStatusCounts(p_);
        if (built_) status_->show(statusFields(p_, p_.currentPair, s_.category(), w_.previewing(), autopilotOn(p_)));
    });
    w_.connectViews(*pane_, *player_, false);
}

QWidget* QuestionWindow::buildChoicePanel() {
    mcPanel_ = new QWidget(panels_);
    mcPanel_->setObjectName(QStringLiteral("MC"));
    auto* grid = new QGridLayout(mcPanel_);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* words = new QVBoxLayout;
    static const char* const names[] = {"Label2", "Label3", "Label8", "Label9"};
    for (int i = 0; i < 4; ++i) {
        mcLabels_[std::size_t(i)] = label(QString::fromLatin1(names[i]), mcPanel_);
        words->addWidget(mcLabels_[std::size_t(i)]);
    }
    grid->addLayout(words, 0, 0, 2, 1);
    auto* numbers = new QHBoxLayout;
    for (int k = 1; k <= 6; ++k) {
        QPushButton* b = button(QStringLiteral("BBMC%1").arg(k), QStringLiteral("&%1").arg(k), mcPanel_);
        b->setMinimumWidth(36);
        bbMC_[std::size_t(k - 1)] = b;
        numbers->addWidget(b);
        connect(b, &QPushButton::clicked, this, [b] { b->setEnabled(false); });
    }
    grid->addLayout(numbers, 0, 1);
    auto* actions = new QHBoxLayout;
    bbMCAll_ = button(QStringLiteral("BBMCAll"), QStringLiteral("&Check My Answer"), mcPanel_);
    bbMCNone_ = button(QStringLiteral("BBMCNone"), QStringLiteral("&Reenable Buttons"), mcPanel_);
    actions->addWidget(bbMCAll_);
    actions->addWidget(bbMCNone_);
    grid->addLayout(actions, 1, 1);
    connect(bbMCAll_, &QPushButton::clicked, this, &QuestionWindow::checkChoices);
    connect(bbMCNone_, &QPushButton::clicked, this, [this] {
        const QuestionKind kind = s_.kind();
        if (kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
            answerWith(s_.answerTruth(false), false);
            return;
        }
        for (QPushButton* b : bbMC_) b->setEnabled(true);
    });
    return mcPanel_;
}

QWidget* QuestionWindow::buildFillInPanel() {
    fiPanel_ = new QWidget(panels_);
    fiPanel_->setObjectName(QStringLiteral("FI"));
    auto* row = new QHBoxLayout(fiPanel_);
    ebFillIn_ = new QLineEdit(fiPanel_);
    ebFillIn_->setObjectName(QStringLiteral("EBFillIn"));
    bbCheckFI_ = button(QStringLiteral("BBCheckFI"), QStringLiteral("&Check My Answer"), fiPanel_);
    row->addWidget(ebFillIn_, 1);
    row->addWidget(bbCheckFI_);
    connect(bbCheckFI_, &QPushButton::clicked, this, &QuestionWindow::checkFillIn);
    connect(ebFillIn_, &QLineEdit::returnPressed, this, &QuestionWindow::checkFillIn);
    return fiPanel_;
}

QWidget* QuestionWindow::buildBlanksPanel() {
    coPanel_ = new QWidget(panels_);
    coPanel_->setObjectName(QStringLiteral("CO"));
    auto* grid = new QGridLayout(coPanel_);
    for (int k = 1; k <= 6; ++k) {
        QLabel* l = label(QStringLiteral("LFIM%1").arg(k), coPanel_);
        l->setText(QStringLiteral("%1.").arg(k));
        auto* field = new QLineEdit(coPanel_);
        field->setObjectName(QStringLiteral("E%1FIM").arg(k));
        fimLabels_[std::size_t(k - 1)] = l;
        eFIM_[std::size_t(k - 1)] = field;
        const int row = (k - 1) / 3;
        const int col = ((k - 1) % 3) * 2;
        grid->addWidget(l, row, col);
        grid->addWidget(field, row, col + 1);
    }
    bbCheckFIM_ = button(QStringLiteral("BBCheckFIM"), QStringLiteral("&Check My Answer"), coPanel_);
    grid->addWidget(bbCheckFIM_, 0, 6, 2, 1);
    connect(bbCheckFIM_, &QPushButton::clicked, this, &QuestionWindow::checkBlanks);
    return coPanel_;
}

QWidget* QuestionWindow::buildBrowsePanel() {
    brPanel_ = new QWidget(panels_);
    brPanel_->setObjectName(QStringLiteral("BR"));
    auto* row = new QHBoxLayout(brPanel_);
    const struct {
        const char* name;
        const char* text;
    } buttons[] = {
        {"BBFirstQuestion", "&First Question"},  {"BBPreviousQuestion", "&Previous Question"},
        {"BBNextQuestion", "&Next Question"},    {"BBLastQuestion", "&Last Question"},
        {"BBShowAnswer", "&Show Answer"},        {"BBGoToPair", "&Go To Pair..."},
        {"BBFindPair", "F&ind Pair..."},         {"BBFindNext", "Find Ne&xt"},
    };
    for (const auto& b : buttons) row->addWidget(button(QString::fromLatin1(b.name), QString::fromLatin1(b.text), brPanel_));
    connect(browseButton("BBFirstQuestion"), &QPushButton::clicked, this, [this] { browseTo(1); });
    connect(browseButton("BBPreviousQuestion"), &QPushButton::clicked, this, [this] { browseTo(p_.currentPair - 1); });
    connect(browseButton("BBNextQuestion"), &QPushButton::clicked, this, [this] { browseTo(p_.currentPair + 1); });
    connect(browseButton("BBLastQuestion"), &QPushButton::clicked, this, [this] { browseTo(p_.deck.pairCount); });
    connect(browseButton("BBShowAnswer"), &QPushButton::clicked, this, [this] {
        if (!built_) return;
        w_.setAnswer(s_.revealAnswer(), true);
        timer1_->stop();
        w_.showAnswer();
    });
    connect(browseButton("BBGoToPair"), &QPushButton::clicked, this, &QuestionWindow::goToPair);
    // The search commands belong to the editor's search; in browse mode they
    // are hidden, as everywhere in the study windows.
    browseButton("BBFindPair")->hide();
    browseButton("BBFindNext")->hide();
    return brPanel_;
}

QWidget* QuestionWindow::buildTimedPanel() {
    tmPanel_ = new QWidget(panels_);
    tmPanel_->setObjectName(QStringLiteral("TM"));
    auto* row = new QHBoxLayout(tmPanel_);
    bbStartTimed_ = button(QStringLiteral("BBStartTimed"), QStringLiteral("&Start"), tmPanel_);
    bbPauseTimed_ = button(QStringLiteral("BBPauseTimed"), QStringLiteral("&Pause"), tmPanel_);
    bbResetTimed_ = button(QStringLiteral("BBResetTimed"), QStringLiteral("&Reset"), tmPanel_);
    auto* slow = new QLabel(QStringLiteral("Slower"), tmPanel_);
    tb1_ = new QSlider(Qt::Horizontal, tmPanel_);
    tb1_->setObjectName(QStringLiteral("TB1"));
    tb1_->setRange(kFastSpeedMin, kFastSpeedMax);
    tb1_->setValue(kFastSpeedDefault);
    tb1_->setToolTip(QStringLiteral("Speed"));
    auto* fast = new QLabel(QStringLiteral("Faster"), tmPanel_);
    row->addWidget(bbStartTimed_);
    row->addWidget(bbPauseTimed_);
    row->addWidget(bbResetTimed_);
    row->addSpacing(12);
    row->addWidget(slow);
    row->addWidget(tb1_, 1);
    row->addWidget(fast);
    connect(bbStartTimed_, &QPushButton::clicked, this, &QuestionWindow::startTimed);
    connect(bbPauseTimed_, &QPushButton::clicked, this, &QuestionWindow::pauseTimed);
    connect(bbResetTimed_, &QPushButton::clicked, this, &QuestionWindow::resetTimed);
    return tmPanel_;
}

QPushButton* QuestionWindow::browseButton(const char* name) const {
    return brPanel_->findChild<QPushButton*>(QString::fromLatin1(name));
}

QString QuestionWindow::panelName() const { return panels_->currentWidget()->objectName(); }

void QuestionWindow::showPanel(QWidget* panel) { panels_->setCurrentWidget(panel); }

void QuestionWindow::present() {
    leaving_ = false;
    rebuild();
    if (!p_.shell.deckOpen) return;
    show();
    bringToFront(this);
    // The answer field takes the keys at once (also after the answer window).
    if (panels_->currentWidget() == fiPanel_)
        ebFillIn_->setFocus();
    else if (panels_->currentWidget() == coPanel_)
        eFIM_[0]->setFocus();
}

void QuestionWindow::rebuild() {
    const DeckSettings& s = p_.settings;
    const StudyMode mode = s.NoPriority;
    const bool previewing = w_.previewing();
    if (w_.enableExitDeck) w_.enableExitDeck(true);

    // 1. The question clock; the deck's folder is the working folder.
    timer2_->stop();
    clock_.reset();
    if ((s.UseTimer == 1 || autopilotOn(p_)) && mode != StudyMode::FastTimed) {
        timer2_->setInterval(questionTimerMs(mode));
        timer2_->start();
    }
    if (!p_.deck.deckFolder.empty()) QDir::setCurrent(QString::fromStdString(p_.deck.deckFolder));

    // 2., 3. Looks.
    status_->setLook(w_.mainFont(), w_.faceColour.isValid() ? w_.faceColour : palette().color(QPalette::Button),
                     p_.app.AllowColorCoding == 1);
    const QFont questionFont = deckFont(s.QFontName, s.QFontSize, s.QFontStyle);
    const QFont answerFont = deckFont(s.AFontName, s.QFontSize, s.AFontStyle);
    pane_->setTextLook(questionFont, deckColour(s.QFontColor), deckColour(s.QCurBkGndColor), s.Center == 1);
    showTips(this, s.EnableTips == 1);

    // 4. The fill-in fields, unless the question is tried again and kept.
    const bool retry = p_.retrying;
    if (!(retry && s.ClearFIB == 0)) {
        ebFillIn_->clear();
        for (QLineEdit* e : eFIM_) e->clear();
    }

    // 5. Place and size.
    placeStudyWindow(this, questionWindowPlace(p_));

    // 6. Caption.
    setWindowTitle(w_.deckText(studyWindowCaption(p_, StudyWindow::Question, previewing)));

    // 8. The pair.
    built_ = s_.ask();
    hints_.reset();
    timer1_->stop();
    pane_->clear();
    player_->close();
    if (!built_) {
        if (s_.hasPair())
            p_.ui.messageBox(std::string(kQuestionSyntaxErrorCaption), questionSyntaxErrorText(p_.currentPair),
                             MessageIcon::Error, MessageButtons::Ok);
        status_->show(statusFields(p_, p_.currentPair, std::string(), previewing, autopilotOn(p_)));
        sbHint_->setEnabled(false);
        sbToggleBrowse_->setVisible(!isUnscored(mode));
        showPanel(dePanel_);
        pane_->setPaneLayout(PaneLayout::TextOnly);
        clock_.reset();
        return;
    }
    const ParsedSide& side = s_.questionSide();
    const bool answerFirst = s_.asked().form.answerFirst;

    // 9. Fill-in fields take the answer's look (a reversed fill-in the question's).
    const bool reversed = s_.asked().form.reversedFillIn;
    const QFont fieldFont = reversed ? questionFont : answerFont;
    const QColor fieldText = deckColour(reversed ? s.QFontColor : s.AFontColor);
    const QColor fieldBack = deckColour(reversed ? s.QCurBkGndColor : s.ACurBkGndColor);
    for (QLineEdit* e : std::array<QLineEdit*, 7>{ebFillIn_, eFIM_[0], eFIM_[1], eFIM_[2], eFIM_[3], eFIM_[4], eFIM_[5]}) {
        e->setFont(fieldFont);
        e->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background-color: %2; }").arg(fieldText.name(), fieldBack.name()));
    }
    if (answerFirst)
        pane_->setTextLook(deckFont(s.AFontName, s.AFontSize, s.AFontStyle), deckColour(s.AFontColor),
                           deckColour(s.ACurBkGndColor), s.Center == 1);

    // 10., 12. Status bar.
    status_->show(statusFields(p_, p_.currentPair, s_.category(), previewing, autopilotOn(p_)));

    // 11., 17. Picture, page, sound.
    w_.showSideFiles(*pane_, *player_, side, answerFirst, p_.currentPair);

    // 13. Hints flash while there are some.
    hintButtonsOn_ = !s_.hint(1).empty() && s.EnableHints == 1;
    sbHint_->setEnabled(hintButtonsOn_);
    if (hintButtonsOn_) timer1_->start();

    // 14. Answer controls.
    std::string text = side.text;
    sbToggleBrowse_->setVisible(true);
    if (mode == StudyMode::FastTimed && !previewing) {
        showPanel(tmPanel_);
        sbToggleBrowse_->setVisible(false);
    } else if (mode == StudyMode::Browse && !previewing) {
        showPanel(brPanel_);
        browseButton("BBPreviousQuestion")->setEnabled(p_.currentPair > 1);
        browseButton("BBNextQuestion")->setEnabled(p_.currentPair < p_.deck.pairCount);
    } else {
        switch (s_.kind()) {
            case QuestionKind::MultipleChoice:
            case QuestionKind::TrueFalse:
            case QuestionKind::YesNo: {
                setUpChoices();
                if (s_.kind() == QuestionKind::MultipleChoice) {
                    const std::vector<std::string> choices = s_.choiceTexts();
                    if (!text.empty()) text.append(kBreak).append(kBreak);
                    for (std::size_t k = 0; k < choices.size(); ++k) {
                        if (k > 0) text.append(kBreak);
                        text.append(std::to_string(k + 1)).append(". ").append(choices[k]);
                    }
                }
                showPanel(mcPanel_);
                break;
            }
            case QuestionKind::Standard: showPanel(dePanel_); break;
            case QuestionKind::FillInMultiple: {
                const int n = s_.blanks();
                for (int k = 0; k < 6; ++k) {
                    fimLabels_[std::size_t(k)]->setVisible(k < n);
                    eFIM_[std::size_t(k)]->setVisible(k < n);
                }
                showPanel(coPanel_);
                eFIM_[0]->setFocus();
                break;
            }
            case QuestionKind::FillIn:
                showPanel(fiPanel_);
                ebFillIn_->setFocus();
                break;
        }
    }

    // 15. The text; a fill-in question shown answer first shows its fill-in answer.
    if (answerFirst && (s_.kind() == QuestionKind::FillIn || s_.kind() == QuestionKind::FillInMultiple) &&
        !side.choices[0].empty() && !reversed) {
        text.append(kBreak).append(kBreak).append(side.choices[0]);
    }
    pane_->setText(w_.deckText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), s.CenterV == 1);

    // 19.
    clock_.reset();
}

void QuestionWindow::setUpChoices() {
    const QuestionKind kind = s_.kind();
    const auto words = [this](const char* a, const char* b, const char* c, const char* d) {
        const char* texts[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i) mcLabels_[std::size_t(i)]->setText(QString::fromLatin1(texts[i]));
    };
    for (QPushButton* b : bbMC_) b->setEnabled(true);
    if (kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
        if (kind == QuestionKind::TrueFalse) {
            words("", "The Above Statement Is:", "", "");
            bbMCAll_->setText(QStringLiteral("&True"));
            bbMCNone_->setText(QStringLiteral("&False"));
        } else {
            words("", "The Answer To", "The Above Question Is:", "");
            bbMCAll_->setText(QStringLiteral("&Yes"));
            bbMCNone_->setText(QStringLiteral("&No"));
        }
        for (QPushButton* b : bbMC_) b->hide();
        return;
    }
    words("FIRST Click On ALL Buttons That Match", "The Number Of A Correct Answer", "(NONE May Be Correct). THEN Click",
          "Check My Answer");
    bbMCAll_->setText(QStringLiteral("&Check My Answer"));
    bbMCNone_->setText(QStringLiteral("&Reenable Buttons"));
    const int n = int(s_.choiceTexts().size());
    for (int k = 0; k < 6; ++k) bbMC_[std::size_t(k)]->setVisible(k < n);
}

void QuestionWindow::answerWith(const AnswerReport& report, bool displayedOnly) {
    w_.setAnswer(report, displayedOnly);
    leave();
}

void QuestionWindow::displayAnswer() {
    if (!built_) {
        // A question that cannot be read: nothing to answer; it counts as asked
        // in this pass, and the next pair comes.
        if (s_.hasPair()) p_.deck.records.record(p_.currentPair).passState = PassState::Asked;
        selectNextOrClose(p_);
        if (p_.shell.deckOpen) present();
        return;
    }
    answerWith(s_.revealAnswer(), true);
}

void QuestionWindow::checkChoices() {
    if (!built_) return;
    const QuestionKind kind = s_.kind();
    if (kind == QuestionKind::TrueFalse || kind == QuestionKind::YesNo) {
        answerWith(s_.answerTruth(true), false);
        return;
    }
    ButtonSelection selected{};
    for (int k = 0; k < 6; ++k) selected[std::size_t(k)] = !bbMC_[std::size_t(k)]->isEnabled();
    answerWith(s_.answerChoices(selected), false);
}

void QuestionWindow::checkFillIn() {
    if (!built_ || panels_->currentWidget() != fiPanel_) return;
    answerWith(s_.answerBlanks({w_.deckBytes(ebFillIn_->text().trimmed())}), false);
}

void QuestionWindow::checkBlanks() {
    if (!built_) return;
    std::vector<std::string> fields;
    for (int k = 0; k < s_.blanks(); ++k) fields.push_back(w_.deckBytes(eFIM_[std::size_t(k)]->text()));
    answerWith(s_.answerBlanks(fields), false);
}

void QuestionWindow::leave() {
    if (leaving_) return;
    const DeckSettings& s = p_.settings;
    const StudyMode mode = s.NoPriority;
    timer1_->stop();
    if (s.UseTimer == 1 || autopilotOn(p_) || mode == StudyMode::FastTimed) timer2_->stop();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Question, {x(), y(), width(), height()});
    player_->stop();

    const bool running = p_.shell.deckOpen;
    const bool answerFollows = running && (isScored(mode) || w_.previewing());
    if (s.QOnly == 1 && answerFollows) {
        // Question-only mode: no answer window, the next pair at once.
        selectNextOrClose(p_);
        if (p_.shell.deckOpen) present();
        return;
    }
    if (s.KeepQOpen == 1) {
        // The question stays on show under the answer.
        if (running && isScored(mode)) w_.showAnswer();
        return;
    }
    leaving_ = true;
    hide();
    leaving_ = false;
    if (answerFollows) w_.showAnswer();
}

void QuestionWindow::dismiss() {
    timer1_->stop();
    timer2_->stop();
    player_->close();
    if (isVisible()) storeWindowPlace(p_, StudyWindow::Question, {x(), y(), width(), height()});
    leaving_ = true;
    hide();
    leaving_ = false;
}

void QuestionWindow::browseTo(int pair) {
    if (pair < 1 || pair > p_.deck.pairCount || !p_.shell.deckOpen) return;
    p_.currentPair = pair;
    present();
}

void QuestionWindow::goToPair() {
    if (!p_.shell.deckOpen) return;
    if (w_.askGoToPair("Enter Number Of Pair To Go To")) present();
}

void QuestionWindow::startTimed() {
    clock_.reset();
    timer2_->setInterval(questionTimerMs(StudyMode::FastTimed));
    timer2_->start();
}

void QuestionWindow::pauseTimed() { timer2_->stop(); }

void QuestionWindow::resetTimed() {
    timer2_->stop();
    p_.currentPair = 1;
    present();
}

void QuestionWindow::questionTick() {
    if (!p_.shell.deckOpen) {
        timer2_->stop();
        return;
    }
    const QuestionClock::Result r = clock_.tick(p_.settings, autopilotOn(p_), tb1_->value());
    if (r.countdown >= 0) status_->showCountdown(r.countdown);
    switch (r.action) {
        case QuestionClock::Action::None: break;
        case QuestionClock::Action::NextFastPair: {
            // The timer keeps running: the next pair shows in place.
            p_.currentPair = p_.currentPair >= p_.deck.pairCount ? 1 : p_.currentPair + 1;
            const bool running = timer2_->isActive();
            present();
            if (running && p_.settings.NoPriority == StudyMode::FastTimed) timer2_->start();
            clock_.reset();
            break;
        }
        case QuestionClock::Action::ShowAnswer:
            if (built_) answerWith(s_.revealAnswer(), true);
            break;
        case QuestionClock::Action::TimeUp:
            // Whatever was chosen or typed is dropped: the answer is empty.
            timer2_->stop();
            if (built_) answerWith(s_.revealAnswer(), true);
            break;
    }
}

void QuestionWindow::hintTick() {
    if (!hintButtonsOn_) return;
    sbHint_->setEnabled(!sbHint_->isEnabled());
}

void QuestionWindow::nextHint() {
    if (!built_) return;
    const std::array<std::string, 3> notes{s_.hint(1), s_.hint(2), s_.hint(3)};
    const NoteStepper::Step step = hints_.next(notes);
    if (step.index == 0) return;
    if (step.last) {
        timer1_->stop();
        sbHint_->setEnabled(true);
    }
    w_.openNote(NoteKind::Hint, notes[std::size_t(step.index - 1)], step, *player_);
}

void QuestionWindow::closeEvent(QCloseEvent* event) {
    if (leaving_ || !p_.shell.deckOpen) {
        event->accept();
        return;
    }
    if (w_.previewing()) {
        event->ignore();
        return;
    }
    // Closing the question window closes the deck.
    event->ignore();
    if (w_.closeDeck) w_.closeDeck();
}

void QuestionWindow::keyPressEvent(QKeyEvent* event) {
    if (!focusTextOnPageKey(*pane_, event)) QWidget::keyPressEvent(event);
}

void QuestionWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!pane_->geometry().contains(event->pos())) return;
    if (runPairMenu(this, event->globalPos(), false, false) == PairMenuChoice::GoToPair) goToPair();
}
