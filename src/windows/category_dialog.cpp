/*
 * The dialog keeps its own CategorySelection as the only record of which names sit on which side,
 * and the two list widgets are only a view of it. The move buttons and double clicks hand the
 * bytes of the selected names to that selection, then rebuild both lists from it. OK asks the
 * selection for its result and closes only when it gets one, keeping it in `selected_`. Cancel
 * rejects without touching anything outside the dialog.
 */
#include "windows/category_dialog.h"

#include "platform/text_encoding.h"
#include "windows/dialog_parts.h"

#include <QAbstractItemView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The deck bytes of a name ride along with the text shown.
constexpr int kNameRole = Qt::UserRole;

// Extended selection lets the user pick several names with Shift or Ctrl, so one move can carry
// them all across.
QListWidget* nameList(QWidget* parent, const char* name, const QString& readerName) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setAccessibleName(readerName);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(180, 200);
    return list;
}

}  // namespace

// The lists are filled last, in `showLists()`, because both widgets must exist before either is
// filled. `showControlTips` runs after every control with a hint is built, since it only walks the
// children that exist at that moment.
CategoryDialog::CategoryDialog(CategorySelection selection, UserInterface& ui, bool utf8Deck, bool tips,
                               QWidget* parent)
    : QDialog(parent), selection_(std::move(selection)), ui_(ui), utf8_(utf8Deck) {
    setObjectName(QStringLiteral("CategoryDialog"));
    setWindowTitle(QStringLiteral("Select Categories For Inclusion"));
    setModal(true);
    included_ = nameList(this, "includedList", QStringLiteral("Included Categories"));
    excluded_ = nameList(this, "excludedList", QStringLiteral("Excluded Categories"));
    const QString excludeHint = QStringLiteral("Move selected categories to excluded status");
    const QString includeHint = QStringLiteral("Move selected categories to included status");
    exclude_ = pushButton(this, "excludeButton", QStringLiteral("&Exclude >>"), QStringLiteral("Exclude"), excludeHint);
    exclude_->setAccessibleDescription(excludeHint);
    include_ = pushButton(this, "includeButton", QStringLiteral("<< &Include"), QStringLiteral("Include"), includeHint);
    include_->setAccessibleDescription(includeHint);

    auto* grid = new QGridLayout;
    grid->addWidget(label(this, QStringLiteral("Included Categories"), included_), 0, 0);
    grid->addWidget(label(this, QStringLiteral("Excluded Categories"), excluded_), 0, 1);
    grid->addWidget(included_, 1, 0);
    grid->addWidget(excluded_, 1, 1);
    grid->addWidget(exclude_, 2, 0, Qt::AlignRight);
    grid->addWidget(include_, 2, 1, Qt::AlignLeft);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("okButton"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // With auto-default off, a focused Cancel does not take over Enter, so Enter keeps going to
    // OK.
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid, 1);
    column->addLayout(buttons);

    connect(exclude_, &QPushButton::clicked, this, [this] { move(included_, true); });
    connect(include_, &QPushButton::clicked, this, [this] { move(excluded_, false); });
    connect(ok_, &QPushButton::clicked, this, &CategoryDialog::pressOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click moves the name across.
    connect(included_, &QListWidget::itemDoubleClicked, this, [this] { move(included_, true); });
    // Like the buttons, a double click moves every selected name in that list, and the clicked one
    // is among them.
    connect(excluded_, &QListWidget::itemDoubleClicked, this, [this] { move(excluded_, false); });
    showControlTips(this, tips);
    showLists();
}

// The width is fitted at show time, once the layout's size hint is final.
void CategoryDialog::showEvent(QShowEvent* event) {
    fitCaption(this);
    QDialog::showEvent(event);
}

void CategoryDialog::showLists() {
    // `clear()` deletes the old items, so no pointer to an item outlives a refill.
    const auto fill = [this](QListWidget* list, const std::vector<std::string>& names) {
        list->clear();
        for (const std::string& name : names) {
            auto* item = new QListWidgetItem(fromDeckBytes(name, utf8_), list);
            item->setData(kNameRole, QByteArray::fromStdString(name));
        }
    };
    fill(included_, selection_.included());
    fill(excluded_, selection_.excluded());
}

void CategoryDialog::move(QListWidget* from, bool toExcluded) {
    std::vector<std::string> names;
    for (const QListWidgetItem* item : from->selectedItems())
        names.push_back(item->data(kNameRole).toByteArray().toStdString());
    // With nothing selected the call returns before refilling, so neither list changes.
    if (names.empty()) return;
    if (toExcluded)
        selection_.exclude(names);
    else
        selection_.include(names);
    // Every item is rebuilt here, so the old selection is gone and has to be set again below.
    showLists();
    // The names moved stay selected in their new list, to be moved back at once.
    QListWidget* to = toExcluded ? excluded_ : included_;
    // Names are matched by their stored bytes. For example, moving "A" and "C" to excluded leaves
    // exactly those two selected in the excluded list.
    for (int i = 0; i < to->count(); ++i) {
        QListWidgetItem* item = to->item(i);
        const std::string name = item->data(kNameRole).toByteArray().toStdString();
        item->setSelected(std::find(names.begin(), names.end(), name) != names.end());
    }
}

void CategoryDialog::pressOk() {
    // No value from `accept` means the selection was refused, so the dialog stays open and
    // `selected_` keeps its old contents.
    std::optional<std::vector<std::string>> chosen = selection_.accept(ui_);
    if (!chosen) return;
    selected_ = std::move(*chosen);
    accept();
}
