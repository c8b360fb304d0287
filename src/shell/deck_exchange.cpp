/*
 * Ties the main window's import and export commands to the file dialogs and the converters. Two
 * tables map each dialog filter's exact text to a format, and for export to the extension added
 * when the user types none. An import asks for a source file, then for a target deck through
 * chooseImportDeck. It closes the open deck, runs importDeck with an ImportProgressDialog, shows
 * the summary and opens the new deck. ImportProgressDialog maps each phase's progress onto one
 * 0..1000 bar, lets events run at most every 50 ms, and reports cancellation back to the import.
 * An export pauses the study windows' clocks, keeps asking until the target is usable, and writes
 * the deck's stored pairs.
 */
#include "shell/deck_exchange.h"

#include "deck/deck_paths.h"
#include "formats/deck_building.h"
#include "platform/qt_user_interface.h"
#include "shell/main_window.h"
#include "state/program.h"
#include "util/file_names.h"
#include "util/folders.h"
#include "windows/study_windows.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>

#include <algorithm>
#include <array>

namespace {

// A filter without a format leaves the choice of format to importDeck.
struct ImportFilter {
    const char* text;
    std::optional<ImportFormat> format;
};

// Only the first entry and the last carry no format.
const std::array<ImportFilter, 6> kImportFilters = {{
    {"All supported files (*.tsv *.txt *.csv *.kvtml *.xml *.apkg)", std::nullopt},
    {"Tab-separated text (*.tsv *.txt)", ImportFormat::Tsv},
    {"Comma-separated text (*.csv)", ImportFormat::Csv},
    {"KVTML vocabulary files (*.kvtml *.xml)", ImportFormat::Kvtml},
    {"Flash-card packages (*.apkg)", ImportFormat::Apkg},
    {"All files (*)", std::nullopt},
}};

struct ExportFilter {
    const char* text;
    ExportFormat format;
    const char* extension;
};

// The extension is added only when the chosen name has no dot.
const std::array<ExportFilter, 3> kExportFilters = {{
    {"Tab-separated text (*.tsv)", ExportFormat::Tsv, ".tsv"},
    {"Comma-separated text (*.csv)", ExportFormat::Csv, ".csv"},
    {"KVTML vocabulary file (*.kvtml)", ExportFormat::Kvtml, ".kvtml"},
}};

// The progress bar's scale: reading the file is the first tenth, making the
// pairs the next eight, writing the deck and copying its files the last.
constexpr int kScale = 1000;

struct PhaseSpan {
    int from;
    int to;
};

// A value outside the three phases uses the whole bar.
PhaseSpan spanOf(ImportPhase phase) {
    switch (phase) {
        case ImportPhase::Reading: return {0, 100};
        case ImportPhase::Building: return {100, 900};
        case ImportPhase::Writing: return {900, kScale};
    }
    return {0, kScale};
}

// How often, at most, an import lets the windows have their events.
constexpr qint64 kEventsEveryMs = 50;

QString fromPath(const std::string& path) { return QString::fromStdString(path); }

// The file name part of `path` without its last extension.
std::string baseNameOf(const std::string& path) { return QFileInfo(fromPath(path)).completeBaseName().toStdString(); }

// Looks for a dot in fileNameOf(path), so "deck.v2" counts as having an extension.
bool hasExtension(const std::string& path) { return fileNameOf(path).find('.') != std::string::npos; }

}  // namespace

QStringList importFilters() {
    QStringList list;
    for (const ImportFilter& f : kImportFilters) list << QString::fromLatin1(f.text);
    return list;
}

QStringList exportFilters() {
    QStringList list;
    for (const ExportFilter& f : kExportFilters) list << QString::fromLatin1(f.text);
    return list;
}

// Needs an exact text match; any other text gives no format, as do the two catch-all entries.
std::optional<ImportFormat> importFormatOfFilter(const QString& filter) {
    for (const ImportFilter& f : kImportFilters)
        if (filter == QLatin1String(f.text)) return f.format;
    return std::nullopt;
}

std::optional<ExportFormat> exportFormatOfFilter(const QString& filter) {
    for (const ExportFilter& f : kExportFilters)
        if (filter == QLatin1String(f.text)) return f.format;
    return std::nullopt;
}

// A format missing from the table falls back to ".tsv".
std::string exportExtension(ExportFormat format) {
    for (const ExportFilter& f : kExportFilters)
        if (f.format == format) return f.extension;
    return ".tsv";
}

// Keeps the first maxLines lines but counts them all. For example, five lines with maxLines 3 show
// three lines and then "... and 2 more". A trailing newline adds no empty line, and empty text
// gives an empty result.
std::string summaryForMessage(const std::string& text, const std::string& command, int maxLines) {
    std::string shown;
    int lines = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (lines < maxLines) {
            if (lines > 0) shown += '\n';
            shown.append(text, at, end - at);
        }
        ++lines;
        // When no newline remains, end is the text's size, so at moves past it and the loop ends.
        at = end + 1;
    }
    if (lines > maxLines)
        shown += "\n... and " + std::to_string(lines - maxLines) + " more (see the list with kardomat-deck " + command +
                 ")";
    return shown;
}

// The dialog is owned through dialog_, and its label shows only the name part of the file.
ImportProgressDialog::ImportProgressDialog(QWidget* parent, const std::string& file)
    : dialog_(std::make_unique<QProgressDialog>(parent)), fileName_(fromPath(fileNameOf(file))) {
    QProgressDialog& d = *dialog_;
    d.setObjectName(QStringLiteral("importProgressDialog"));
    d.setWindowTitle(QStringLiteral("Importing"));
    d.setAccessibleName(QStringLiteral("Importing"));
    d.setWindowModality(Qt::WindowModal);
    // The bar and the button are children of the dialog and go away with it.
    auto* bar = new QProgressBar(&d);
    bar->setObjectName(QStringLiteral("importProgressBar"));
    bar->setAccessibleName(QStringLiteral("Share of the import done"));
    d.setBar(bar);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &d);
    cancel->setObjectName(QStringLiteral("cancelImportButton"));
    cancel->setAccessibleName(QStringLiteral("Cancel the import"));
    d.setCancelButton(cancel);
    d.setRange(0, kScale);
    // The dialog appears only if the import is still running after 300 ms.
    d.setMinimumDuration(300);
    // The dialog goes when the import returns, not when the bar is full.
    d.setAutoClose(false);
    d.setAutoReset(false);
    d.setLabelText(QStringLiteral("Reading %1...").arg(fileName_));
    d.setValue(0);
    // Starts the clock that limits how often report() moves the bar and runs events.
    sinceEvents_.start();
}

ImportProgressDialog::~ImportProgressDialog() = default;

bool ImportProgressDialog::report(ImportPhase phase, int done, int total) {
    QProgressDialog& d = *dialog_;
    const bool newPhase = phase != phase_;
    // The label changes only when the phase changes, not on every call.
    if (newPhase) {
        phase_ = phase;
        switch (phase) {
            case ImportPhase::Reading: d.setLabelText(QStringLiteral("Reading %1...").arg(fileName_)); break;
            case ImportPhase::Building: d.setLabelText(QStringLiteral("Making pairs...")); break;
            case ImportPhase::Writing: d.setLabelText(QStringLiteral("Writing the deck...")); break;
        }
    }
    // The callback comes once a card: the bar moves and the events run only
    // now and then, which keeps a large import quick.
    if (newPhase || sinceEvents_.elapsed() >= kEventsEveryMs) {
        const PhaseSpan span = spanOf(phase);
        // done is clamped into 0..total, and a total of 0 leaves the bar at the start of its
        // phase.
        const double share = total > 0 ? double(std::clamp(done, 0, total)) / total : 0.0;
        // For example, Building with 50 of 200 done gives 100 + 0.25 × 800 = 300.
        d.setValue(span.from + int(share * (span.to - span.from)));
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
    // A false answer goes back to importDeck through the callback once Cancel has been pressed.
    return !d.wasCanceled();
}

// ---- The main window's commands ----------------------------------------------

std::optional<ChosenFile> MainWindow::chooseImportDeck(const std::string& importedFile, bool& replace) {
    // For example, importing "cards.tsv" suggests "cards.kds" in the start folder.
    const std::string suggested = joinPath(startFolder(false), baseNameOf(importedFile) + ".kds");
    for (;;) {
        std::optional<ChosenFile> chosen = exchangeDialog(QStringLiteral("Save Imported Cards As New .KDS File"),
                                                          {QStringLiteral("Source files (*.kds *.KDS)")},
                                                          fromPath(suggested), false);
        if (!chosen) return std::nullopt;
        if (!hasExtension(chosen->path)) chosen->path += ".kds";
        replace = false;
        // An existing .kds or its data file counts as the deck already being there.
        if (fileExists(chosen->path) || fileExists(deckDataPath(chosen->path))) {
            const MessageResult answer =
                p_->ui.messageBox("Replace Existing File?",
                                  "The .KDS File " + chosen->path +
                                      " Already Exists.  Replace It With The Imported Cards?",
                                  MessageIcon::Question, MessageButtons::YesNoCancel);
            // No shows the dialog again; Cancel or closing the box gives up the import.
            if (answer == MessageResult::No) continue;
            if (answer != MessageResult::Yes) return std::nullopt;
            // Set only after Yes, and cleared at the top of each round, so an answer from a round
            // abandoned with No never carries over.
            replace = true;
        }
        return chosen;
    }
}

void MainWindow::fileImport() {
    if (!p_) return;
    const std::optional<ChosenFile> source =
        exchangeDialog(QStringLiteral("Import Cards"), importFilters(), fromPath(startFolder(true)), true);
    if (!source) return;
    bool replace = false;
    const std::optional<ChosenFile> target = chooseImportDeck(source->path, replace);
    if (!target) return;
    // Only now that the user has chosen: the open deck closes (writing what a
    // close writes) before a deck of that name may be replaced.
    if (!closeOpenDeck()) return;

    ImportRequest request;
    request.file = source->path;
    // Empty for the catch-all filters, so importDeck decides the format.
    request.format = importFormatOfFilter(source->filter);
    request.deckPath = target->path;
    request.replace = replace;
    // The program's folder may be installed where it cannot be written.
    const std::string tempFolder =
        isFolderWritable(p_->folders.programDir) ? programTempFolder(p_->folders) : systemTempFolder(p_->folders);
    ImportContext context{p_->appFile, p_->app, p_->ui, p_->clock, p_->shuffle, tempFolder};
    ImportSummary summary;
    {
        // The progress dialog lives only in this block, so it is gone before the summary box
        // appears.
        const DialogOwner owner(this);
        ImportProgressDialog progress(owner.window(), source->path);
        // An optional hook that receives the dialog once it exists.
        if (importProgressShown) importProgressShown(progress);
        summary = importDeck(request, context, [&progress](ImportPhase phase, int done, int total) {
            return progress.report(phase, done, total);
        });
    }
    p_->ui.messageBox(summary.ok() ? "Import" : "Import Failed",
                      summaryForMessage(importSummaryText(summary, request.deckPath), "import"),
                      summary.ok() ? MessageIcon::Information : MessageIcon::Warning, MessageButtons::Ok);
    if (!summary.ok()) return;
    // The new deck opens for study.
    recentFileOpened(request.deckPath);
    openDeck(request.deckPath);
}

void MainWindow::fileExport() {
    // Only an open source deck can be exported.
    if (!p_ || !p_->shell.deckOpen || p_->shell.deckKind != DeckKind::Source) return;
    // The study windows' clocks stand still while the dialogs are open.
    std::optional<StudyWindows::PausedClocks> paused;
    if (study_) paused = study_->pauseClocks();
    // Called on every exit after this point, whether the dialog is cancelled or the export
    // finishes.
    const auto resume = [this, &paused] {
        if (paused) study_->resumeClocks(*paused);
    };
    const std::string suggested = joinPath(startFolder(false), baseNameOf(p_->deck.openedPath) + ".tsv");
    std::optional<ChosenFile> target;
    std::optional<ExportFormat> format;
    for (;;) {
        target = exchangeDialog(QStringLiteral("Export Cards"), exportFilters(), fromPath(suggested), false);
        if (!target) {
            resume();
            return;
        }
        format = exportFormatOfFilter(target->filter);
        // The extension follows the chosen filter, or ".tsv" when the filter text is unknown.
        if (!hasExtension(target->path)) target->path += exportExtension(format.value_or(ExportFormat::Tsv));
        // A target that exportTargetProblem objects to brings a warning and the dialog again.
        if (const std::optional<std::string> problem = exportTargetProblem(p_->deck.openedPath, target->path)) {
            p_->ui.messageBox("Export", *problem, MessageIcon::Warning, MessageButtons::Ok);
            continue;
        }
        // A new file ends the loop, while an existing one needs Yes; No asks again.
        if (!fileExists(target->path)) break;
        if (p_->ui.messageBox("Replace Existing File?",
                              "The File " + target->path + " Already Exists.  Replace It With The Exported Cards?",
                              MessageIcon::Question, MessageButtons::YesNo) == MessageResult::Yes)
            break;
    }
    // The deck stays open; the cards are its stored pairs (an edit the
    // editor holds and has not stored is not among them).
    std::string programFolder = p_->folders.programDir;
    // The folder passed to deckCards ends in '/' unless it is empty.
    if (!programFolder.empty() && programFolder.back() != '/') programFolder += '/';
    const DeckCards cards = deckCards(p_->deck, p_->settings, programFolder);
    const ExportSummary summary =
        exportCards(cards, target->path, format.value_or(exportFormatOf(target->path)));
    p_->ui.messageBox(summary.ok() ? "Export" : "Export Failed",
                      summaryForMessage(exportSummaryText(summary, target->path), "export"),
                      summary.ok() ? MessageIcon::Information : MessageIcon::Warning, MessageButtons::Ok);
    resume();
    // Brought to the front after the clocks resume.
    raiseStudyWindow();
}
