#pragma once
// Skins: the program's colour schemes.
//
// A skin is a small INI file "<name>.skn" in the skin folder ("Skins/" in the
// program's folder), section "[Skin]", with six named colours written as
// "#RRGGBB":
//
//   Window=#E4EEF8          background of the windows and dialogs
//   Panel=#CFE0F2           group boxes, tab pages, menus and tool tips
//   Button=#A9C8EC          push buttons, tool buttons and tabs
//   Text=#13253D            text on all of the above
//   Highlight=#2F78C9       selections, the hovered menu item, the default button's
//                           rim, the rim of the control with the keyboard focus
//   MainBackground=#BBD5F1  the skin's face colour: menu bar, tool bars and the
//                           status fields of the study windows
//
// Disabled buttons, text boxes, menu entries and menu titles are drawn flat
// and pale, their text faded towards their face.
//
// A skin becomes an application-wide Qt style sheet. It styles widget kinds
// (windows, dialogs, buttons, menus, text boxes), never plain labels, so a
// widget that colours itself through its palette (the status fields) or its
// own style sheet keeps its colours. The skin name "None" stands for the plain
// style: no style sheet at all.

#include <QColor>
#include <QString>
#include <QStringList>

/// The name that means "no skin".
inline const QString kNoSkin = QStringLiteral("None");

/// The colours of one skin; all valid once loaded.
struct Skin {
    QString name;  // the file name without ".skn"
    QColor window;
    QColor panel;
    QColor button;
    QColor text;
    QColor highlight;
    QColor mainBackground;  // the face colour
};

/// What became of loading a skin file.
enum class SkinLoadStatus {
    Loaded,
    Missing,  ///< no such file (or the name is not a plain file name)
    Damaged,  ///< the file cannot be read, has no "[Skin]" section, or a colour is missing or not "#RRGGBB"
};

struct SkinLoadResult {
    SkinLoadStatus status = SkinLoadStatus::Missing;
    Skin skin;  // meaningful only when status is Loaded

    bool loaded() const { return status == SkinLoadStatus::Loaded; }
};

/// The skin folder of a program folder: `programDir` + "Skins/".
QString skinFolder(const QString& programDir);

/// The names of the skins in `folder`: every "*.skn" file (extension in any
/// case) without its four-character extension, sorted without regard to case.
/// A file named "None.skn" is left out, because that name means no skin.
/// Empty when the folder is missing or holds no skin. The options dialog shows
/// "None" ahead of these.
QStringList listSkins(const QString& folder);

/// Loads the skin `name` from `folder`. The file is "<name>.skn", found
/// without regard to the case of its name. A name that holds "/" or is empty
/// is Missing: a skin name is a file name, never a path.
SkinLoadResult loadSkin(const QString& folder, const QString& name);

/// The application-wide style sheet of `skin`.
QString skinStyleSheet(const Skin& skin);

/// The skinning of the application (the main window owns one for the run):
/// which skin is loaded and whether it is active. Activating puts the skin's
/// style sheet on the application; deactivating takes it off again.
class SkinData {
public:
    /// Loads skin `name` from `folder` and activates it; "None" deactivates
    /// skinning and succeeds. False when the skin file is missing or damaged:
    /// skinning is then off (the plain style), whatever was active before.
    bool useSkin(const QString& folder, const QString& name);
    /// Puts the loaded skin's style sheet on the application; false (and
    /// nothing changes) when no skin is loaded.
    bool activate();
    /// Back to the plain style: the application's style sheet is emptied.
    void deactivate();

    bool isActive() const { return active_; }
    /// The loaded skin's name; "None" when none is loaded.
    QString skinName() const { return loaded_ ? skin_.name : kNoSkin; }
    /// The face colour: the active skin's main background, else the plain
    /// style's button colour. The study windows colour their status fields with
    /// it, the options dialog its skin list.
    QColor faceColor() const;

private:
    Skin skin_;
    bool loaded_ = false;
    bool active_ = false;
};
