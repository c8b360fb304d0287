#include "platform/skins.h"

#include "util/file_names.h"
#include "util/profile_file.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPalette>
#include <QRegularExpression>

#include <algorithm>
#include <optional>
#include <string>

namespace {

const char kSection[] = "Skin";
const QString kExtension = QStringLiteral(".skn");

// "#RRGGBB"; invalid for anything else (Qt's colour names included, so that a
// skin reads the same whatever Qt version shows it).
QColor parseColour(const std::string& value) {
    static const QRegularExpression form(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QString text = QString::fromStdString(value);
    return form.match(text).hasMatch() ? QColor(text) : QColor();
}

// Black or white, whichever reads better on `background`.
QColor textOn(const QColor& background) {
    const double luminance =
        0.299 * background.redF() + 0.587 * background.greenF() + 0.114 * background.blueF();
    return luminance > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}

// `a` mixed with `b`; `share` (0..1) is b's part.
QColor mix(const QColor& a, const QColor& b, double share) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

QString hex(const QColor& colour) { return colour.name(QColor::HexRgb); }

}  // namespace

QString skinFolder(const QString& programDir) {
    QString folder = programDir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("Skins/");
}

QStringList listSkins(const QString& folder) {
    QStringList names;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::NoSort);
    for (const QFileInfo& file : files) {
        const QString fileName = file.fileName();
        if (fileName.size() <= kExtension.size() || !fileName.endsWith(kExtension, Qt::CaseInsensitive)) continue;
        const QString name = fileName.left(fileName.size() - kExtension.size());
        if (name.compare(kNoSkin, Qt::CaseInsensitive) == 0) continue;
        names << name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return names;
}

SkinLoadResult loadSkin(const QString& folder, const QString& name) {
    SkinLoadResult result;
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return result;
    const std::optional<std::string> path = findNoCase(QDir(folder).filePath(name + kExtension).toStdString());
    if (!path || !QFileInfo(QString::fromStdString(*path)).isFile()) return result;

    result.status = SkinLoadStatus::Damaged;
    if (!QFileInfo(QString::fromStdString(*path)).isReadable()) return result;
    const ProfileFile file(*path);
    Skin& skin = result.skin;
    skin.name = name;
    struct Entry {
        const char* key;
        QColor* colour;
    };
    for (const Entry& entry : {Entry{"Window", &skin.window}, Entry{"Panel", &skin.panel},
                               Entry{"Button", &skin.button}, Entry{"Text", &skin.text},
                               Entry{"Highlight", &skin.highlight}, Entry{"MainBackground", &skin.mainBackground}}) {
        *entry.colour = parseColour(file.readString(kSection, entry.key, "", 16));
        if (!entry.colour->isValid()) return result;
    }
    result.status = SkinLoadStatus::Loaded;
    return result;
}

QString skinStyleSheet(const Skin& s) {
    // Derived shades: borders a little darker than what they frame, text boxes
    // nearly white so that typed answers stay easy to read, disabled text
    // halfway to the background.
    const QString border = hex(s.panel.darker(135));
    const QString base = hex(mix(s.window, Qt::white, 0.8));
    const QString onHighlight = hex(textOn(s.highlight));
    const QString disabled = hex(mix(s.text, s.button, 0.55));
    const QString sheet = QStringLiteral(
        "QMainWindow, QDialog { background-color: %1; color: %4; }\n"
        "QMenuBar, QToolBar, QStatusBar { background-color: %6; color: %4; }\n"
        "QMenuBar::item { background: transparent; padding: 3px 8px; }\n"
        "QMenuBar::item:selected, QMenu::item:selected { background-color: %5; color: %9; }\n"
        "QMenu { background-color: %2; color: %4; border: 1px solid %7; }\n"
        "QMenu::item { padding: 4px 22px 4px 22px; }\n"
        "QMenu::item:disabled { color: %10; }\n"
        "QMenu::separator { height: 1px; background: %7; margin: 3px 6px; }\n"
        "QGroupBox { background-color: %2; color: %4; border: 1px solid %7; border-radius: 4px;"
        " margin-top: 1.1em; padding-top: 0.3em; }\n"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }\n"
        "QTabWidget::pane { background-color: %2; border: 1px solid %7; }\n"
        "QTabBar::tab { background-color: %3; color: %4; border: 1px solid %7; padding: 4px 10px;"
        " border-top-left-radius: 4px; border-top-right-radius: 4px; }\n"
        "QTabBar::tab:selected { background-color: %6; }\n"
        "QPushButton, QToolButton { background-color: %3; color: %4; border: 1px solid %7;"
        " border-radius: 4px; padding: 4px 10px; }\n"
        "QPushButton:hover, QToolButton:hover { background-color: %11; }\n"
        "QPushButton:pressed, QToolButton:pressed, QPushButton:checked, QToolButton:checked"
        " { background-color: %12; }\n"
        "QPushButton:default { border: 2px solid %5; }\n"
        "QPushButton:disabled, QToolButton:disabled { color: %10; }\n"
        // The file dialog's tool buttons are icon-sized: padding would leave no room for the icon.
        "QFileDialog QToolButton { padding: 1px; }\n"
        "QLineEdit, QTextEdit, QPlainTextEdit, QTextBrowser, QListView, QTreeView, QTableView"
        " { background-color: %8; color: %4; selection-background-color: %5; selection-color: %9; }\n"
        "QComboBox, QSpinBox { selection-background-color: %5; selection-color: %9; }\n"
        "QToolTip { background-color: %2; color: %4; border: 1px solid %5; }\n");
    return sheet.arg(hex(s.window), hex(s.panel), hex(s.button), hex(s.text), hex(s.highlight),
                     hex(s.mainBackground), border, base, onHighlight)
        .arg(disabled, hex(s.button.lighter(110)), hex(s.button.darker(112)));
}

bool SkinData::useSkin(const QString& folder, const QString& name) {
    if (name == kNoSkin) {
        deactivate();
        loaded_ = false;
        return true;
    }
    SkinLoadResult result = loadSkin(folder, name);
    if (!result.loaded()) {
        deactivate();
        loaded_ = false;
        return false;
    }
    skin_ = result.skin;
    loaded_ = true;
    return activate();
}

bool SkinData::activate() {
    if (!loaded_) return false;
    // Setting the sheet the application has already would restyle every
    // widget for nothing.
    const QString sheet = skinStyleSheet(skin_);
    if (qApp->styleSheet() != sheet) qApp->setStyleSheet(sheet);
    active_ = true;
    return true;
}

void SkinData::deactivate() {
    if (qApp) qApp->setStyleSheet(QString());
    active_ = false;
}

QColor SkinData::faceColor() const {
    if (active_) return skin_.mainBackground;
    return QApplication::palette().color(QPalette::Button);
}
