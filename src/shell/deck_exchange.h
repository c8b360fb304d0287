#pragma once
// File > Import and File > Export in the main window: the file kinds their
// dialogs offer, the summary the core reports made short enough for a
// message box, and the progress dialog of an import. The main window runs
// the commands (MainWindow::fileImport, MainWindow::fileExport, written in
// deck_exchange.cpp); the import and the export themselves are the core's
// (session/deck_import.h).

#include "session/deck_import.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <string>

class QProgressDialog;
class QWidget;

/// What a file dialog of the import or export returned: the file and the
/// name filter it showed when the user chose ("" when not known, as from a
/// desktop dialog that does not say: the file's extension decides).
struct ChosenFile {
    std::string path;
    QString filter;
};

/// The name filters of the import's open dialog, "All supported files" first.
QStringList importFilters();
/// The name filters of the export's save dialog, tab-separated text first.
QStringList exportFilters();
/// The format a filter of importFilters() names; nothing for the two that
/// take every kind (the file's extension then decides) and for "".
std::optional<ImportFormat> importFormatOfFilter(const QString& filter);
/// The format a filter of exportFilters() names; nothing for "".
std::optional<ExportFormat> exportFormatOfFilter(const QString& filter);
/// The extension (".tsv", ".csv", ".kvtml") a format's file is given when its
/// name has none.
std::string exportExtension(ExportFormat format);

/// The most lines of a summary a message shows: a note or a skipped row
/// often takes two lines of the box, which then still fits a screen 768
/// pixels high.
constexpr int kSummaryMessageLines = 15;

/// The lines shown in the summary message: `text` (lines ended by "\n")
/// without its last line end; past `maxLines` lines only the first `maxLines`
/// and then "... and N more (see the list with kardomat-deck <command>)".
std::string summaryForMessage(const std::string& text, const std::string& command,
                              int maxLines = kSummaryMessageLines);

/// The window-modal "Importing" dialog over `parent`: its label names the
/// phase, its bar the share done, its Cancel button stops the import. It
/// shows only once the import has taken 300 ms, so small files show nothing.
class ImportProgressDialog {
public:
    ImportProgressDialog(QWidget* parent, const std::string& file);
    ~ImportProgressDialog();
    ImportProgressDialog(const ImportProgressDialog&) = delete;
    ImportProgressDialog& operator=(const ImportProgressDialog&) = delete;

    /// The import's progress callback: false once Cancel was pressed. Lets
    /// the windows paint (and Cancel be pressed) a few times a second.
    bool report(ImportPhase phase, int done, int total);
    QProgressDialog* dialog() const { return dialog_.get(); }

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QString fileName_;
    std::optional<ImportPhase> phase_;
    QElapsedTimer sinceEvents_;  // since the windows last had their events
};
