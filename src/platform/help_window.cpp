#include "platform/help_window.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include <iterator>

namespace {

const QString kContentsPage = QStringLiteral("index.html");

struct Topic {
    int number;
    const char* page;
};

// The topic numbers the menus and dialogs open, and the page of each.
const Topic kTopics[] = {
    {3, "options.html"},    // options: Pair Order/Size page
    {6, "studying.html"},   // Help menu: Tutorial
    {7, "decks.html"},      // file statistics
    {8, "editor.html"},     // the pair editor
    {9, "options.html"},    // the options dialog
    {12, "modes.html"},     // priority list dialog
    {13, "modes.html"},     // range dialog
    {14, "modes.html"},     // history dialog
    {29, "options.html"},   // options: Colors/Fonts page
    {39, "options.html"},   // options: View page
    {40, "modes.html"},     // options: Q&A Modes page
    {41, "options.html"},   // options: Directories page
    {51, "studying.html"},  // Help menu: Make Study More Efficient
    {82, "modes.html"},     // Leitner boxes dialog
};

}  // namespace

QString helpFolder(const QString& programDir) {
    QString folder = programDir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + QStringLiteral("help/");
}

QString helpTopicPage(int topic) {
    for (const Topic& t : kTopics)
        if (t.number == topic) return QStringLiteral("%1#topic%2").arg(QLatin1String(t.page)).arg(topic);
    return QString();
}

QList<int> helpTopics() {
    QList<int> numbers;
    for (const Topic& t : kTopics) numbers << t.number;
    return numbers;
}

HelpWindow::HelpWindow(const QString& folder, QWidget* parent)
    : QWidget(parent, Qt::Window),
      folder_(QDir(folder).absolutePath() + QLatin1Char('/')),
      browser_(new QTextBrowser(this)),
      contents_(new QPushButton(tr("&Contents"), this)),
      back_(new QPushButton(tr("&Back"), this)),
      forward_(new QPushButton(tr("&Forward"), this)) {
    setWindowTitle(QStringLiteral("Kardomat Help"));
    setObjectName(QStringLiteral("HelpWindow"));
    resize(640, 520);

    // Links are ours to follow, so that nothing outside the help is opened.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setSearchPaths({folder_});

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    back_->setEnabled(false);
    forward_->setEnabled(false);
    connect(contents_, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
}

void HelpWindow::showContents() {
    showPage(kContentsPage);
    bringToFront();
}

void HelpWindow::showTopic(int topic) {
    const QString page = helpTopicPage(topic);
    showPage(page.isEmpty() ? kContentsPage : page);
    bringToFront();
}

void HelpWindow::showHelpOnHelp() {
    showPage(kContentsPage + QStringLiteral("#usinghelp"));
    bringToFront();
}

bool HelpWindow::isInsideHelp(const QUrl& url) const {
    if (url.isRelative() && url.path().isEmpty()) return true;  // an anchor on the page shown
    const QUrl resolved = browser_->source().isValid() ? browser_->source().resolved(url) : url;
    if (!resolved.isLocalFile()) return false;
    const QString canonicalFolder = QFileInfo(folder_).canonicalFilePath();
    const QString canonicalFile = QFileInfo(resolved.toLocalFile()).canonicalFilePath();
    return !canonicalFolder.isEmpty() && canonicalFile.startsWith(canonicalFolder + QLatin1Char('/'));
}

void HelpWindow::showPage(const QString& pageAndAnchor) {
    const qsizetype hash = pageAndAnchor.indexOf(QLatin1Char('#'));
    const QString page = hash < 0 ? pageAndAnchor : pageAndAnchor.left(hash);
    const QString path = folder_ + page;
    if (!QFileInfo(path).isFile()) {
        browser_->setHtml(QStringLiteral("<p>The help pages cannot be found. They belong in the folder %1.</p>")
                              .arg(folder_.toHtmlEscaped()));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (hash >= 0) url.setFragment(pageAndAnchor.mid(hash + 1));
    browser_->setSource(url);
}

void HelpWindow::follow(const QUrl& url) {
    if (!isInsideHelp(url)) return;
    browser_->setSource(browser_->source().isValid() ? browser_->source().resolved(url) : url);
}

void HelpWindow::bringToFront() {
    // Asked for from a modal dialog (the options, a study mode dialog), the
    // help stands over that dialog and takes the keyboard and the mouse: a
    // window that belongs to the modal dialog is not blocked by it.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != this) {
        winId();
        modal->winId();
        if (windowHandle() && modal->windowHandle()) windowHandle()->setTransientParent(modal->windowHandle());
    }
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
