#pragma once

#include <QFrame>

#include "hosted/scrollback_search.h"

class QLabel;
class QLineEdit;
class QToolButton;

namespace hosted {

/// The find bar over a terminal: the text to find, the "Match case" and "Regular expression"
/// toggles, next/previous buttons, a close button and a short status ("No matches", "Invalid
/// expression"). Enter asks for the next match (further up the history, where a search starts
/// from the bottom), Shift+Enter for the previous one, Escape closes the bar.
class FindBar : public QFrame {
    Q_OBJECT

public:
    explicit FindBar(QWidget* parent = nullptr);

    SearchQuery query() const;
    /// Opens the bar with its text selected, so typing replaces it.
    void open();
    void setStatus(const QString& status);

signals:
    void queryChanged(const hosted::SearchQuery& query);
    void nextRequested();
    void previousRequested();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void close();

    QLineEdit* text_;
    QToolButton* matchCase_;
    QToolButton* regularExpression_;
    QLabel* status_;
};

} // namespace hosted
