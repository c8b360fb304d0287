#pragma once
// The choice dialogs the options offer: a colour (with the sixteen custom
// colours the user keeps between runs), a font with its colour, a folder and
// a program. All are Qt's own dialogs, never the desktop's, so that they look
// the same everywhere and tests can drive them; each is application-modal and
// lives only while it is shown.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class QFontDialog;
class QLabel;
class QPushButton;

/// The sixteen custom colours of the colour dialog, in their order.
using CustomColours = std::array<QColor, 16>;

/// Caption of the colour dialog of the colour buttons.
inline const QString kColourDialogCaption = QStringLiteral("Color");

/// Shows the colour dialog over `parent`, starting from `initial`, with
/// `custom` as its custom colours. Confirmed: the chosen colour, and `custom`
/// holds the custom colours as the user left them; cancelled: nothing, and
/// `custom` is unchanged.
std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial, CustomColours& custom,
                                   const QString& caption = kColourDialogCaption);

/// A font with the colour its text is written in.
struct ColouredFont {
    QFont font;
    QColor colour;
};

/// The font dialog with a colour: Qt's font choice (family, style, size,
/// underline and strike-out) and below it a "Colo&r..." button that opens the
/// colour dialog for the text colour; the sample is written in the font and
/// the colour chosen. Escape and Enter act on the whole dialog.
class FontChoiceDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontChoiceDialog(const ColouredFont& start, QWidget* parent = nullptr);

    ColouredFont chosen() const;
    void setColour(const QColor& colour);

    QFontDialog* fontPart() const { return fontPart_; }
    QPushButton* colourButton() const { return colourButton_; }
    /// Where the font shows in its colour.
    QWidget* sample() const { return sample_; }
    QPushButton* okButton() const { return okButton_; }

    /// How the colour button asks for a colour; the colour dialog unless a
    /// test sets its own.
    std::function<std::optional<QColor>(const QColor&)> askColour;

private:
    void showSample();

    QFontDialog* fontPart_;
    QPushButton* colourButton_;
    QLabel* colourSwatch_;
    QWidget* sample_ = nullptr;
    QPushButton* okButton_;
    QColor colour_;
};

/// Shows FontChoiceDialog over `parent`; the font and colour when confirmed.
std::optional<ColouredFont> chooseFont(QWidget* parent, const ColouredFont& start, const QString& caption);

/// Caption of the folder dialog.
inline const QString kFolderDialogCaption = QStringLiteral("Select Directory");

/// Shows a folder dialog (folders only) over `parent`, starting in `start`
/// (the home folder when it is empty or does not exist). The folder chosen,
/// as an absolute path; nothing when cancelled.
std::optional<QString> chooseFolder(QWidget* parent, const QString& start);

/// Shows a file dialog for an outside program over `parent`: the file types
/// "Image files" and "Executable files" (the second chosen at first; on this
/// system a program has no extension, so it shows every file), starting in
/// the folder of `current` when that exists, else in `defaultFolder`. The
/// full path chosen; nothing when cancelled.
std::optional<QString> chooseProgram(QWidget* parent, const QString& current, const QString& defaultFolder,
                                     const QString& caption);

/// The folder the program Browse buttons start in when no program is set.
inline const QString kProgramFolder = QStringLiteral("/usr/bin");
