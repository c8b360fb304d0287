#pragma once
// The help window: the program's HTML help pages, shown in a text browser.
//
// The pages live in the help folder ("help/" in the program's folder):
// "index.html" is the contents page, and every help topic number the program
// opens has an anchor "topic<N>" on one of the subject pages (helpTopicPage
// says which). Links are followed only while they stay inside the help folder;
// web addresses and files elsewhere are ignored.

#include <QString>
#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

/// The help folder of a program folder: `programDir` + "help/".
QString helpFolder(const QString& programDir);

/// The page and anchor of help topic `topic`, such as "modes.html#topic40";
/// empty for a number that has no topic.
QString helpTopicPage(int topic);

/// Every topic number that has a page, ascending.
QList<int> helpTopics();

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

    /// Shows the contents page and brings the window to the front.
    void showContents();
    /// Shows help topic `topic` and brings the window to the front; a number
    /// without a topic shows the contents page.
    void showTopic(int topic);
    /// Shows how to use the help itself (the contents page's last section).
    void showHelpOnHelp();

    QTextBrowser* browser() const { return browser_; }
    /// Whether `url` may be shown: a local file inside the help folder (or a
    /// link relative to the page shown, which resolves there).
    bool isInsideHelp(const QUrl& url) const;

protected:
    /// Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPage(const QString& pageAndAnchor);
    void follow(const QUrl& url);
    void bringToFront();

    QString folder_;  // absolute, ends with "/"
    QTextBrowser* browser_;
    QPushButton* contents_;
    QPushButton* back_;
    QPushButton* forward_;
};
