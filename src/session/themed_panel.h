#pragma once

#include <QColor>
#include <QWidget>

/// A plain container that fills itself with one colour, with optionally rounded corners. The
/// colour may be translucent: what lies behind the panel then shows through.
class ThemedPanel : public QWidget {
    Q_OBJECT

public:
    explicit ThemedPanel(QWidget* parent = nullptr);

    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor& color);

    /// In points; 0 gives square corners.
    qreal cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(qreal radius);

signals:
    /// The fill colour became a different one.
    void fillColorChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fillColor_ = Qt::transparent;
    qreal cornerRadius_ = 0;
};
