#pragma once
// Whether Tab steps through a window's controls in reading order: within
// each group box (or the page itself, for the controls outside any group),
// every control Tab visits next stands below the one before or, on the same
// row, to its right. Header only (Qt Test programs); the window must have
// been shown, so that its layouts placed the controls.

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QWidget>

/// The controls inside `container` that take the focus by Tab, visible in
/// their window, in the order Tab visits them.
inline QList<QWidget*> tabStops(QWidget* container) {
    QWidget* window = container->window();
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w) || !w->isVisibleTo(window) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        // The box inside a spin box or a combo box is part of it.
        if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())) continue;
        stops << w;
    }
    return stops;
}

/// The Tab steps inside `page` that go against the reading order, as
/// "first > second" by object name; empty when there are none.
inline QStringList stepsAgainstReadingOrder(QWidget* page) {
    const auto groupOf = [page](QWidget* w) {
        for (QWidget* up = w->parentWidget(); up && up != page; up = up->parentWidget())
            if (qobject_cast<QGroupBox*>(up)) return up;
        return page;
    };
    QStringList wrong;
    const QList<QWidget*> stops = tabStops(page);
    for (qsizetype i = 1; i < stops.size(); ++i) {
        QWidget* a = stops[i - 1];
        QWidget* b = stops[i];
        QWidget* group = groupOf(a);
        if (groupOf(b) != group) continue;
        const QRect ra(a->mapTo(group, QPoint(0, 0)), a->size());
        const QRect rb(b->mapTo(group, QPoint(0, 0)), b->size());
        const bool sameRow = std::abs(ra.center().y() - rb.center().y()) < std::min(ra.height(), rb.height()) / 2 + 2;
        const bool above = rb.center().y() < ra.top();
        if (above || (sameRow && rb.left() < ra.left()))
            wrong << a->objectName() + QStringLiteral(" > ") + b->objectName();
    }
    return wrong;
}
