#pragma once

#include <QLabel>
#include <QString>

/// A one-line label that shows its whole text when it fits and otherwise drops characters from
/// the middle ("/home/ann/…/deep/folder"), re-fitting whenever the text, font or width changes.
/// It never asks its layout for more width than it is given.
class MiddleElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit MiddleElidedLabel(QWidget* parent = nullptr);

    /// The text before elision.
    QString fullText() const { return fullText_; }
    void setFullText(const QString& text);

    /// As tall as a line, but no width of its own: the layout decides how much of the text shows.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refit();

    QString fullText_;
};
