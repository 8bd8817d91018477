#include "hosted/find_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace hosted {

namespace {

QToolButton* toolButton(const QString& text, const QString& toolTip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(QWidget* parent)
    : QFrame(parent), text_(new QLineEdit(this)),
      matchCase_(toolButton(QStringLiteral("Aa"), QStringLiteral("Match case"), this)),
      regularExpression_(
          toolButton(QStringLiteral(".*"), QStringLiteral("Regular expression"), this)),
      status_(new QLabel(this))
{
    setObjectName(QStringLiteral("findBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
    text_->setPlaceholderText(QStringLiteral("Find"));
    text_->setAccessibleName(QStringLiteral("Find"));
    text_->setClearButtonEnabled(true);
    text_->installEventFilter(this);
    matchCase_->setCheckable(true);
    regularExpression_->setCheckable(true);
    QToolButton* previous = toolButton(QStringLiteral("↓"), QStringLiteral("Previous match"), this);
    QToolButton* next = toolButton(QStringLiteral("↑"), QStringLiteral("Next match"), this);
    QToolButton* close = toolButton(QStringLiteral("✕"), QStringLiteral("Close"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(text_, 1);
    layout->addWidget(status_);
    layout->addWidget(matchCase_);
    layout->addWidget(regularExpression_);
    layout->addWidget(next);
    layout->addWidget(previous);
    layout->addWidget(close);

    const auto changed = [this] { emit queryChanged(query()); };
    connect(text_, &QLineEdit::textChanged, this, changed);
    connect(matchCase_, &QToolButton::toggled, this, changed);
    connect(regularExpression_, &QToolButton::toggled, this, changed);
    connect(next, &QToolButton::clicked, this, &FindBar::nextRequested);
    connect(previous, &QToolButton::clicked, this, &FindBar::previousRequested);
    connect(close, &QToolButton::clicked, this, &FindBar::close);
    hide();
}

SearchQuery FindBar::query() const
{
    return SearchQuery{text_->text(), matchCase_->isChecked(), regularExpression_->isChecked()};
}

void FindBar::open()
{
    show();
    raise();
    text_->setFocus(Qt::ShortcutFocusReason);
    text_->selectAll();
}

void FindBar::setStatus(const QString& status) { status_->setText(status); }

void FindBar::close()
{
    hide();
    emit closed();
}

bool FindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == text_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (key->modifiers() & Qt::ShiftModifier)
                emit previousRequested();
            else
                emit nextRequested();
            return true;
        case Qt::Key_Escape: close(); return true;
        default: break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace hosted
