#pragma once
// Answering the modal dialogs a window test opens: the dialog runs its own
// event loop, so the test acts on it from a timer. Header only (Qt Test
// programs).

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

/// Runs `act` on the next modal dialog once `ready` says it is, polling every
/// 10 ms. `act` must close the dialog (or the test hangs in it).
inline void onModalWhenReady(std::function<bool(QWidget*)> ready, std::function<void(QWidget*)> act) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, ready, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !ready(modal)) return;
        poll->stop();
        poll->deleteLater();
        act(modal);
    });
    poll->start();
}

/// Runs `act` on the next modal dialog of type `Dialog` (object name
/// `name` when given).
template <class Dialog>
void onModal(std::function<void(Dialog*)> act, const char* name = nullptr) {
    onModalWhenReady(
        [name](QWidget* modal) {
            return qobject_cast<Dialog*>(modal) && (!name || modal->objectName() == QLatin1String(name));
        },
        [act](QWidget* modal) { act(qobject_cast<Dialog*>(modal)); });
}
