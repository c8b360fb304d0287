#include "windows/page_links.h"

#include "deck/attachments.h"
#include "study/notes.h"
#include "util/user_interface.h"

#include <QDesktopServices>
#include <QProcess>
#include <QTextBrowser>
#include <QUrl>

void followPageLink(const QUrl& link, QTextBrowser& view, const QString& pageFolder, UserInterface* ui) {
    if (link.isRelative() && link.path().isEmpty()) {
        // "#location": a place in this page.
        if (link.hasFragment()) view.scrollToAnchor(link.fragment());
        return;
    }
    const QUrl target = link.isRelative() ? QUrl::fromLocalFile(pageFolder + QLatin1Char('/')).resolved(link) : link;
    if (target.isLocalFile()) {
        // A page must not start a program behind the user's back: the system's
        // open action may run one, so a program is asked for, as a hint's is.
        const std::string path = target.toLocalFile().toStdString();
        if (classifyNote(path, {}, {}).target == NoteTarget::Program) {
            if (ui && ui->messageBox(std::string(kRunProgramCaption), runProgramQuestion(path), MessageIcon::Question,
                                     MessageButtons::YesNo) == MessageResult::Yes &&
                !QProcess::startDetached(target.toLocalFile(), {}))
                showMediaOpenError(*ui, path);
            return;
        }
    }
    QDesktopServices::openUrl(target);
}
