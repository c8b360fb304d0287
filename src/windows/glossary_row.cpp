#include "windows/glossary_row.h"

#include "util/app_profile.h"
#include "windows/study_look.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

QString settingsText(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A set selector that changes only with its arrows (buttons, arrow keys,
// wheel): its number cannot be typed over.
class ArrowsOnlySpinBox : public QSpinBox {
public:
    explicit ArrowsOnlySpinBox(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
};

}  // namespace

GlossaryRow::GlossaryRow(GlossaryRowKind kind, AppProfile& settingsFile, const QString& name, QWidget* parent)
    : QWidget(parent), kind_(kind == GlossaryRowKind::Single ? kind : GlossaryRowKind::Several),
      settingsFile_(settingsFile) {
    setObjectName(name);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    for (int k = 1; k <= kGlossaryButtonCount; ++k) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("%1Button%2").arg(name).arg(k));
        // The answer box keeps the focus: the string goes in where the student types.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(24);
        b->setToolTip(QStringLiteral("Inserts This Glossary String Into Your Answer"));
        nameForReaders(b, QStringLiteral("Glossary %1").arg(k));
        buttons_[std::size_t(k - 1)] = b;
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, k] { press(k); });
    }
    row->addStretch(1);
    if (kind_ == GlossaryRowKind::Single) {
        picker_ = new QWidget(this);
        picker_->setObjectName(name + QStringLiteral("SetPicker"));
        nameForReaders(picker_, QStringLiteral("Glossary Set"));
        auto* pair = new QHBoxLayout(picker_);
        pair->setContentsMargins(0, 0, 0, 0);
        setLabel_ = new QLabel(QStringLiteral("Current Glossary Set:"), picker_);
        setLabel_->setObjectName(name + QStringLiteral("SetLabel"));
        selector_ = new ArrowsOnlySpinBox(picker_);
        selector_->setObjectName(name + QStringLiteral("SetSelector"));
        selector_->setRange(1, kGlossarySetCount);
        // Reached with Tab, but a click on its arrows leaves the focus in the answer box.
        selector_->setFocusPolicy(Qt::TabFocus);
        setLabel_->setBuddy(selector_);
        nameForReaders(selector_, QStringLiteral("Current Glossary Set"),
                       QStringLiteral("The glossary set the buttons insert from, 1 to 9"));
        pair->addWidget(setLabel_);
        pair->addWidget(selector_);
        row->addSpacing(8);
        row->addWidget(picker_);
        connect(selector_, &QSpinBox::valueChanged, this, [this](int set) {
            if (set == set_) return;
            showSet(set);
            emit setChosen(set_);
        });
    }
    makeFaces();
}

void GlossaryRow::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (picker_ && picker_->parentWidget() != this) picker_->setVisible(visible);
}

void GlossaryRow::setAnswerBoxes(const QList<QLineEdit*>& boxes) {
    for (const QPointer<QLineEdit>& box : boxes_)
        if (box) box->removeEventFilter(this);
    boxes_.clear();
    for (QLineEdit* box : boxes) {
        boxes_.append(box);
        box->installEventFilter(this);
    }
    lastFocused_ = nullptr;
}

bool GlossaryRow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched)) lastFocused_ = box;
    return QWidget::eventFilter(watched, event);
}

void GlossaryRow::setUp(int set, int useFirstCharacter, GlossarySide faceSide, const QFont& faceFont) {
    useFirstCharacter_ = useFirstCharacter;
    faceSide_ = faceSide;
    faceFont_ = faceFont;
    showSet(set);
}

void GlossaryRow::showSet(int set) {
    set_ = std::clamp(set, 1, kGlossarySetCount);
    strings_ = loadGlossarySet(settingsFile_, set_);
    if (selector_ && selector_->value() != set_) {
        const QSignalBlocker quiet(selector_);
        selector_->setValue(set_);
    }
    makeFaces();
}

void GlossaryRow::makeFaces() {
    const bool text = glossaryFacesShowText(useFirstCharacter_);
    QFont font = faceFont_;
    font.setPointSizeF(QFontInfo(this->font()).pointSizeF());
    const GlossaryStrings& faces = strings_.strings(faceSide_);
    const GlossaryStrings& inserted = strings_.strings(glossaryPressSide(kind_, faceSide_));
    for (int k = 1; k <= kGlossaryButtonCount; ++k) {
        QToolButton* b = buttons_[std::size_t(k - 1)];
        const std::string& face = faces[std::size_t(k - 1)];
        // A face is plain text: "&" shows as itself, never as a mnemonic.
        b->setText(settingsText(glossaryFace(face, k, useFirstCharacter_)).replace(QLatin1Char('&'), QStringLiteral("&&")));
        // The deck font is named in the button's own style sheet, so that a
        // skin's style sheet does not take it back.
        b->setStyleSheet(text ? QStringLiteral("QToolButton { %1 }").arg(fontRule(font)) : QString());
        const std::string& string = inserted[std::size_t(k - 1)];
        b->setAccessibleDescription(string.empty() ? QStringLiteral("Empty") : settingsText(string));
    }
}

QLineEdit* GlossaryRow::target() const {
    // The box with the focus, or the one that gets it when the window is
    // active again.
    for (QWidget* focus : {QApplication::focusWidget(), window()->focusWidget()})
        if (auto* box = qobject_cast<QLineEdit*>(focus); box && boxes_.contains(box)) return box;
    if (lastFocused_ && boxes_.contains(lastFocused_) && lastFocused_->isVisible()) return lastFocused_;
    for (const QPointer<QLineEdit>& box : boxes_)
        if (box && box->isVisible()) return box;
    return nullptr;
}

void GlossaryRow::press(int k) {
    if (k < 1 || k > kGlossaryButtonCount) return;
    const std::string& string = strings_.strings(glossaryPressSide(kind_, faceSide_))[std::size_t(k - 1)];
    const QString text = settingsText(string);
    // On the clipboard as text, as a paste would have it; then straight into
    // the box (an empty string inserts nothing).
    QApplication::clipboard()->setText(text);
    QLineEdit* box = target();
    if (!box) return;
    if (!text.isEmpty() && !box->isReadOnly()) box->insert(text);
    if (!box->hasFocus()) box->setFocus(Qt::OtherFocusReason);
}
