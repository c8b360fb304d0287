/*
 * Shows Qt's own colour, font-with-colour, folder and program dialogs, each built on the stack
 * over the window that DialogOwner gives. Each one runs with exec, and a cancel returns an empty
 * optional. FontChoiceDialog embeds a button-less QFontDialog as a plain child widget and adds a
 * colour row under it. Its askColour hook opens chooseColour by default, and showSample keeps the
 * swatch and the sample in the chosen font and colour. The folder and program dialogs check their
 * starting folder and return absolute paths.
 */
#include "platform/choice_dialogs.h"

#include "platform/qt_user_interface.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial, CustomColours& custom,
                                   const QString& caption) {
    // The custom colours belong to Qt's colour dialog as a whole: they are
    // put in before each showing and read back after a confirmed one.
    for (int i = 0; i < int(custom.size()); ++i)
        QColorDialog::setCustomColor(i, custom[std::size_t(i)].isValid() ? custom[std::size_t(i)] : QColor(Qt::white));
    const DialogOwner owner(parent);
    QColorDialog dialog(initial, owner.window());
    dialog.setObjectName(QStringLiteral("colourDialog"));
    dialog.setWindowTitle(caption);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On cancel this returns before the read-back, so `custom` keeps what the caller passed.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    for (int i = 0; i < int(custom.size()); ++i) custom[std::size_t(i)] = QColorDialog::customColor(i);
    return dialog.selectedColor();
}

FontChoiceDialog::FontChoiceDialog(const ColouredFont& start, QWidget* parent)
    : QDialog(parent), colour_(start.colour.isValid() ? start.colour : QColor(Qt::black)) {
    setObjectName(QStringLiteral("fontChoiceDialog"));
    // Qt's font dialog without its buttons, inside this one. It starts from
    // the font that is really drawn: a family the system lacks ("Arial" on
    // many desktops) would show as another one, without its style.
    QFont shown = start.font;
    // QFontInfo reports the family actually resolved for the font, which is the one the font part
    // can select.
    shown.setFamily(QFontInfo(start.font).family());
    fontPart_ = new QFontDialog(shown, this);
    fontPart_->setObjectName(QStringLiteral("fontPart"));
    fontPart_->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    // With plain widget flags, the font dialog lays out inside this dialog instead of opening its
    // own window.
    fontPart_->setWindowFlags(Qt::Widget);
    fontPart_->setSizeGripEnabled(false);
    fontPart_->setCurrentFont(shown);
    // Escape in its boxes closes its part only: the whole dialog is meant.
    connect(fontPart_, &QDialog::rejected, this, &QDialog::reject);

    colourButton_ = new QPushButton(QStringLiteral("Colo&r..."), this);
    colourButton_->setObjectName(QStringLiteral("fontColourButton"));
    colourButton_->setAccessibleName(QStringLiteral("Text Color"));
    // Without this, a focused colour button would take Enter instead of OK.
    colourButton_->setAutoDefault(false);
    colourSwatch_ = new QLabel(this);
    colourSwatch_->setObjectName(QStringLiteral("fontColourSwatch"));
    colourSwatch_->setFixedSize(40, 20);
    colourSwatch_->setFrameShape(QFrame::Box);
    // The font part's own sample shows the colour too; where it cannot be
    // found, a sample of ours does.
    for (QGroupBox* group : fontPart_->findChildren<QGroupBox*>())
        if (auto* edit = group->findChild<QLineEdit*>()) sample_ = edit;
    if (!sample_) {
        auto* own = new QLabel(QStringLiteral("AaBbYyZz"), this);
        own->setAccessibleName(QStringLiteral("Sample"));
        own->setAlignment(Qt::AlignCenter);
        sample_ = own;
    }
    sample_->setObjectName(QStringLiteral("fontColourSample"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    okButton_->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(colourButton_);
    colourRow->addWidget(colourSwatch_);
    // The parent tells the two kinds of sample apart. Only this dialog's own label joins the
    // colour row; the embedded sample stays in the font part.
    if (sample_->parent() == this)
        colourRow->addWidget(sample_, 1);
    else
        colourRow->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addWidget(fontPart_, 1);
    column->addLayout(colourRow);
    column->addWidget(buttons);

    // The array is filled from Qt's current custom colours, so chooseColour re-sets the same ones.
    // The array it fills back is then dropped, while the colours stay in Qt's colour dialog state.
    askColour = [this](const QColor& current) {
        CustomColours custom;
        for (int i = 0; i < int(custom.size()); ++i) custom[std::size_t(i)] = QColorDialog::customColor(i);
        return chooseColour(this, current, custom, QStringLiteral("Font Color"));
    };
    // A cancelled colour choice leaves colour_ and the sample unchanged.
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        if (const std::optional<QColor> picked = askColour(colour_)) setColour(*picked);
    });
    connect(fontPart_, &QFontDialog::currentFontChanged, this, &FontChoiceDialog::showSample);
    showSample();
}

ColouredFont FontChoiceDialog::chosen() const { return {fontPart_->currentFont(), colour_}; }

void FontChoiceDialog::setColour(const QColor& colour) {
    if (!colour.isValid()) return;
    colour_ = colour;
    showSample();
}

void FontChoiceDialog::showSample() {
    // The swatch is painted through a style sheet using the colour's "#rrggbb" name.
    colourSwatch_->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(colour_.name()));
    // The font is set only on the dialog's own label; the embedded sample follows the font part by
    // itself.
    if (sample_->parent() == this) sample_->setFont(fontPart_->currentFont());
    // Both roles are set, WindowText for a label sample and Text for a line-edit sample.
    QPalette look = sample_->palette();
    look.setColor(QPalette::WindowText, colour_);
    look.setColor(QPalette::Text, colour_);
    sample_->setPalette(look);
    // A skin's style sheet must not take the sample's colour away.
    sample_->setStyleSheet(QStringLiteral("color: %1;").arg(colour_.name()));
}

std::optional<ColouredFont> chooseFont(QWidget* parent, const ColouredFont& start, const QString& caption) {
    const DialogOwner owner(parent);
    FontChoiceDialog dialog(start, owner.window());
    dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosen();
}

std::optional<QString> chooseFolder(QWidget* parent, const QString& start) {
    const DialogOwner owner(parent);
    // The start folder is used only when it is non-empty and is an existing directory; otherwise
    // the home folder is used.
    const QString folder = !start.isEmpty() && QFileInfo(start).isDir() ? start : QDir::homePath();
    QFileDialog dialog(owner.window(), kFolderDialogCaption, folder);
    dialog.setObjectName(QStringLiteral("folderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    fitFileDialogColumns(dialog);
    // An accept with no selection counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The result is made absolute and cleaned of "." and ".." parts.
    return QDir::cleanPath(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath());
}

std::optional<QString> chooseProgram(QWidget* parent, const QString& current, const QString& defaultFolder,
                                     const QString& caption) {
    const DialogOwner owner(parent);
    const QFileInfo currentFile(current);
    // The folder of `current` is used only when `current` is non-empty, absolute and its folder
    // exists; otherwise `defaultFolder` is used as given.
    const QString folder = !current.isEmpty() && currentFile.dir().exists() && currentFile.isAbsolute()
                               ? currentFile.absolutePath()
                               : defaultFolder;
    const QStringList filters = {
        QStringLiteral("Image files (*.bmp *.cms *.gif *.ico *.jpg *.pcx *.png *.scm *.wmf)"),
        QStringLiteral("Executable files (*)"),
    };
    QFileDialog dialog(owner.window(), caption, folder);
    dialog.setObjectName(QStringLiteral("programDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(filters);
    // The second filter, "Executable files (*)", is active at first, so every file shows.
    dialog.selectNameFilter(filters.at(1));
    fitFileDialogColumns(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The path is made absolute but not cleaned, unlike chooseFolder's result.
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}
