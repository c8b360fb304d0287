#pragma once
// The category dialog, "Select Categories For Inclusion": the deck's
// category names in two sorted lists, "Included Categories" and "Excluded
// Categories", with a button under each that moves the names selected in it
// to the other list. The lists show the category selection (editor/
// category_selection.h) and every move goes through it; OK asks it for the
// new selection, which refuses an empty one with its message and keeps the
// dialog open. Cancel changes nothing.

#include "editor/category_selection.h"

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class UserInterface;

class CategoryDialog : public QDialog {
    Q_OBJECT
public:
    /// `utf8Deck`: the names are UTF-8, else Windows-1252 (the deck's
    /// encoding); `tips`: the move buttons show their hints (EnableTips).
    CategoryDialog(CategorySelection selection, UserInterface& ui, bool utf8Deck, bool tips,
                   QWidget* parent = nullptr);

    QListWidget* includedList() const { return included_; }
    QListWidget* excludedList() const { return excluded_; }
    QPushButton* excludeButton() const { return exclude_; }
    QPushButton* includeButton() const { return include_; }
    QPushButton* okButton() const { return ok_; }

    /// The selection OK gave; meaningful once the dialog was accepted.
    const std::vector<std::string>& selected() const { return selected_; }

    /// OK, as its button does.
    void pressOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLists();
    void move(QListWidget* from, bool toExcluded);

    CategorySelection selection_;
    UserInterface& ui_;
    bool utf8_;
    QListWidget* included_;
    QListWidget* excluded_;
    QPushButton* exclude_;
    QPushButton* include_;
    QPushButton* ok_;
    std::vector<std::string> selected_;
};
