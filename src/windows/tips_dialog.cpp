/*
 * Builds the "Tip of the Day" dialog and opens it modally. The constructor makes, lays out and
 * wires the widgets. Each showing puts the main skin and font on the dialog, makes a bold heading
 * from that font, and shows the next tip. showNextTip brings the check box into line with
 * EnableStartupTips and moves LastStartupTip on by one tip. Both settings are changed in place
 * through the AppSettings reference; nothing here writes them to a file.
 */
#include "windows/tips_dialog.h"

#include "platform/program_icon.h"
#include "platform/skins.h"
#include "session/startup_tips.h"
#include "settings/app_settings.h"
#include "util/user_interface.h"
#include "windows/study_look.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

TipsDialog::TipsDialog(AppSettings& app, SkinData* skins, const QString& skinFolder, QWidget* parent)
    : QDialog(parent),
      app_(app),
      skins_(skins),
      skinFolder_(skinFolder),
      icon_(new QLabel(this)),
      welcome_(new QLabel(QStringLiteral("Welcome To Kardomat"), this)),
      tipView_(new QTextEdit(this)),
      next_(new QPushButton(QStringLiteral("&Next Tip"), this)),
      startup_(new QCheckBox(QStringLiteral("&Show Tips on Startup"), this)),
      run_(new QPushButton(QStringLiteral("&Run Program"), this)) {
    setObjectName(QStringLiteral("TipsDialog"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowIcon(programIcon());
    setMinimumSize(440, 280);
    resize(500, 320);

    icon_->setObjectName(QStringLiteral("programIcon"));
    icon_->setPixmap(programIconPixmap(48));
    icon_->setAccessibleName(QStringLiteral("Kardomat"));
    welcome_->setObjectName(QStringLiteral("welcomeLabel"));

    tipView_->setObjectName(QStringLiteral("tipView"));
    tipView_->setReadOnly(true);
    tipView_->setAcceptRichText(false);
    // Tab moves focus out of the tip view instead of being taken by the editor, so the tab order
    // set below can be walked starting from the tip.
    tipView_->setTabChangesFocus(true);
    tipView_->setAccessibleName(QStringLiteral("Tip"));

    next_->setObjectName(QStringLiteral("nextTipButton"));
    next_->setToolTip(QStringLiteral("Move to next question"));
    next_->setAccessibleName(QStringLiteral("Next Tip"));
    // With Next Tip not auto-default and Run Program the default, Enter closes the dialog even
    // while Next Tip has focus.
    next_->setAutoDefault(false);
    startup_->setObjectName(QStringLiteral("showTipsOnStartupBox"));
    startup_->setAccessibleName(QStringLiteral("Show Tips on Startup"));
    run_->setObjectName(QStringLiteral("runProgramButton"));
    run_->setAccessibleName(QStringLiteral("Run Program"));
    run_->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(icon_);
    top->addSpacing(8);
    top->addWidget(welcome_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(startup_);
    buttons->addStretch(1);
    buttons->addWidget(next_);
    buttons->addWidget(run_);
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(tipView_, 1);
    column->addLayout(buttons);
    // Focus goes from the tip to the check box, then Next Tip, then Run Program.
    setTabOrder(tipView_, startup_);
    setTabOrder(startup_, next_);
    setTabOrder(next_, run_);

    connect(next_, &QPushButton::clicked, this, &TipsDialog::showNextTip);
    // clicked, not toggled, fires only on the user's click, so the setChecked call in showNextTip
    // never writes the setting back; the setting is stored as 1 or 0.
    connect(startup_, &QCheckBox::clicked, this, [this](bool on) { app_.EnableStartupTips = on ? 1 : 0; });
    connect(run_, &QPushButton::clicked, this, &QDialog::accept);
}

// The skin is put on only when skinning is given and MainSkin names a skin other than kNoSkin; the
// font steps that follow run either way.
void TipsDialog::showEvent(QShowEvent* event) {
    if (skins_ && QString::fromStdString(app_.MainSkin) != kNoSkin)
        skins_->useSkin(skinFolder_, QString::fromStdString(app_.MainSkin));
    setMenuFont(*this, app_);
    keepFontUnderSkin(*this);
    // The greeting stands out in the same font.
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.4);
    welcome_->setFont(heading);
    // A style sheet's font rules override setFont, so when the dialog has a sheet the heading font
    // is repeated as the label's own rule; with none, the label's sheet is cleared.
    welcome_->setStyleSheet(styleSheet().isEmpty() ? QString()
                                                   : QStringLiteral("QLabel { %1 }").arg(fontRule(heading)));
    // Every showing advances one tip, before the base class shows the window.
    showNextTip();
    QDialog::showEvent(event);
}

void TipsDialog::showNextTip() {
    // The box is checked only for exactly 1; a stored 2 leaves it unchecked.
    startup_->setChecked(app_.EnableStartupTips == 1);
    // The tip shown is recorded at once, so the next showing or click continues from it.
    tipShown_ = nextStartupTip(app_.LastStartupTip);
    app_.LastStartupTip = tipShown_;
    tipView_->setPlainText(QString::fromUtf8(startupTipText(tipShown_)));
}

void openTipsDialog(AppSettings& app, UserInterface& ui, SkinData* skins, const QString& skinFolder,
                    QWidget* parent) {
    // Only a stored 0 brings the reminder; any other value, even one that leaves the box
    // unchecked, opens the dialog without it.
    if (app.EnableStartupTips == 0)
        ui.showMessage("If you wish the tips to begin appearing on startup again, check the \"Show Tips On Startup\" "
                       "box before you close the tips dialog.");
    // The dialog lives on the stack for this one exec and is destroyed on return; its changes to
    // app are already made.
    TipsDialog dialog(app, skins, skinFolder, parent);
    dialog.exec();
}
